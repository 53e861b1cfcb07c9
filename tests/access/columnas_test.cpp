// What the table designer keeps besides types and keys (descriptions,
// validation rules), read from the files.
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tarvilo {
namespace {

using prueba::Bytes;

std::unique_ptr<BaseDatos> Abro(const std::filesystem::path& ruta) { return OrigenAccess().Abrir(ruta.string(), ""); }

const Field& Campo(const TableDef& t, const std::string& nombre)
{
    const auto it = std::find_if(t.Fields.begin(), t.Fields.end(), [&](const Field& f) { return f.Name == nombre; });
    if (it == t.Fields.end()) throw std::runtime_error("falta el campo " + nombre);
    return *it;
}

// What the README of the fixtures says of propiedadesV2016.accdb.
TEST(Columnas, TheTableDesignersPropertiesOfTheAccdbFixtures)
{
    for (const char* archivo : {"propiedadesV2016.accdb"}) {
        RUTA_FIXTURE(ruta, archivo);
        const TableDef t = Abro(ruta)->Tabla("Artículos");
        EXPECT_EQ(t.Description, "Catálogo de artículos a la venta") << archivo;
        EXPECT_EQ(t.ValidationRule, "[Precio] >= [Costo]") << archivo;
        EXPECT_EQ(t.ValidationText, "El precio no puede ser menor que el costo") << archivo;
        EXPECT_EQ(Campo(t, "Nombre").Description, "Nombre tal como sale en la factura, con 'comillas'") << archivo;
        EXPECT_FALSE(Campo(t, "Nombre").AllowZeroLength) << archivo;
        EXPECT_TRUE(Campo(t, "Código").AllowZeroLength) << archivo;
        const std::pair<const char*, const char*> reglas[] = {
            {"Costo", ">=0"},
            {"Precio", "Between 0 And 1000000"},
            {"Código", "Like \"[A-Z][A-Z]-####\" Or Is Null"},
            {"Categoría", "In (\"Hogar\",\"Oficina\",\"Jardín\")"},
            {"Alta", ">=#1/1/2000#"},
            {"Id", ""},
        };
        for (const auto& [campo, regla] : reglas) EXPECT_EQ(Campo(t, campo).ValidationRule, regla) << campo;
        EXPECT_EQ(Campo(t, "Código").ValidationText, "Dos letras, un guion y cuatro cifras") << archivo;
        EXPECT_EQ(Campo(t, "Categoría").DefaultValue, "\"Hogar\"") << archivo;
    }
}

// nwind.mdb keeps 58 descriptions, 8 validation rules with their texts, and
// 54 Text and Memo fields that refuse the empty string.
TEST(Columnas, NorthwindsDescriptionsRulesAndEmptyStrings)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto base = Abro(ruta);
    int descripciones = 0, reglas = 0, textos = 0, sinVacio = 0;
    std::map<std::string, std::string> descripcionesDeTabla;
    for (const std::string& nombre : NombresListables(*base)) {
        const TableDef t = base->Tabla(nombre);
        descripciones += !t.Description.empty();
        reglas += !t.ValidationRule.empty();
        descripcionesDeTabla[t.Name] = t.Description;
        for (const Field& f : t.Fields) {
            descripciones += !f.Description.empty();
            reglas += !f.ValidationRule.empty();
            textos += !f.ValidationText.empty();
            sinVacio += !f.AllowZeroLength;
            if (!f.AllowZeroLength) {
                EXPECT_TRUE(f.Type == tipo::Text || f.Type == tipo::Memo) << t.Name << "." << f.Name;
            }
        }
    }
    EXPECT_EQ(descripciones, 58);
    EXPECT_EQ(reglas, 8);
    EXPECT_EQ(textos, 8);
    EXPECT_EQ(sinVacio, 54);
    EXPECT_EQ(descripcionesDeTabla["Shippers"], "Shippers' names and phone numbers.");
    const TableDef detalles = base->Tabla("Order Details");
    EXPECT_EQ(Campo(detalles, "UnitPrice").ValidationRule, ">=0");
    EXPECT_EQ(Campo(detalles, "UnitPrice").ValidationText, "You must enter a positive number.");
    EXPECT_EQ(Campo(detalles, "OrderID").Description, "Same as Order ID in Orders table.");
    EXPECT_FALSE(Campo(base->Tabla("Shippers"), "CompanyName").AllowZeroLength);
}

}  // namespace
}  // namespace tarvilo
