// Column types of their own for every Access type, calculated and complex
// columns, and what the table designer keeps besides (descriptions,
// validation rules): read from the files, and damage in them refused.
#include "access/origen_access.h"
#include "access/tipos_jet.h"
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

TEST(TiposJet, NoFileCodeComesOutAsAnotherTypesCode)
{
    const std::pair<std::uint8_t, std::optional<int>> casos[] = {
        {0x01, tipo::Boolean}, {0x04, tipo::Long},   {0x0A, tipo::Text},   {0x0C, tipo::Memo},
        {0x0F, tipo::Guid},    {0x10, tipo::Decimal}, {0x13, tipo::BigInt}, {0x14, tipo::DateTimeExt},
        // MSysAccessObjects keeps its data in a long binary of fixed size.
        {0x11, tipo::LongBinary},
        // Only the hidden tables say what a complex column is.
        {0x12, std::nullopt},
        // No Access type.
        {0x00, std::nullopt},  {0x0D, std::nullopt},  {0x0E, std::nullopt},
        {0x15, std::nullopt},  {28, std::nullopt},    {32, std::nullopt},   {74, std::nullopt},
        {244, std::nullopt},   {247, std::nullopt},
    };
    for (const auto& [jet, dao] : casos) EXPECT_EQ(TipoSimple(jet), dao) << int{jet};
    // Every other code that reads as a type reads as a type no other code reads as.
    std::set<int> dados;
    for (int n = 0; n <= 0xFF; ++n) {
        const auto t = TipoSimple(static_cast<std::uint8_t>(n));
        if (t && n != jet::LongBinaryFijo) {
            EXPECT_TRUE(dados.insert(*t).second) << n;
        }
    }
    EXPECT_EQ(dados.size(), 16u);
}

TEST(TiposJet, TheKindOfAComplexColumnFromItsTypeTable)
{
    using namespace jet;
    const std::vector<std::uint8_t> adjuntos{Memo, Text, Text, LongBinary, DateTime, Long};
    const std::pair<std::vector<std::uint8_t>, std::optional<int>> casos[] = {
        {{Text}, tipo::ComplexText},
        {{Byte}, tipo::ComplexByte},
        {{Decimal}, tipo::ComplexDecimal},
        {{Guid}, tipo::ComplexGuid},
        {adjuntos, tipo::Attachment},
        {{Memo, DateTime}, tipo::VersionHistory},
        // One value of a type a multi-value column cannot hold.
        {{Memo}, std::nullopt},
        {{Boolean}, std::nullopt},
        {{Complejo}, std::nullopt},
        // An attachment without its file data is no attachment, nor a history.
        {{Memo, Text, Text, Binary, Long, Long}, std::nullopt},
        {{Text, Text}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [tipos, esperado] : casos)
        EXPECT_EQ(TipoComplejo(tipos), esperado) << testing::PrintToString(tipos);
}

// What the README of the fixtures says of propiedadesV2016.accdb, and the
// same table with one column more in propiedadesV2019.accdb.
TEST(Columnas, TheTableDesignersPropertiesOfTheAccdbFixtures)
{
    for (const char* archivo : {"propiedadesV2016.accdb", "propiedadesV2019.accdb"}) {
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
        EXPECT_EQ(Campo(t, "Margen").Expression, "[Precio]-[Costo]") << archivo;
        EXPECT_EQ(Campo(t, "Nombre").Expression, "") << archivo;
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

// Where the definition of the table that has column `columna` keeps that
// column's entry, in a copy of a Jet 4 or later file.
std::size_t EntradaDeColumna(const Bytes& b, const std::string& columna)
{
    constexpr std::size_t Tam = 4096;
    Bytes buscado;
    for (char c : columna) buscado.insert(buscado.end(), {static_cast<std::uint8_t>(c), 0});
    const auto lee16 = [&](std::size_t o) { return static_cast<std::size_t>(b[o] | (b[o + 1] << 8)); };
    for (std::size_t p = 1; p < b.size() / Tam; ++p) {
        const std::size_t inicio = p * Tam;
        if (b[inicio] != 0x02) continue;
        const std::size_t columnas = lee16(inicio + 45);
        const std::size_t entradas = inicio + 63 + lee16(inicio + 51) * 12;
        std::size_t nombre = entradas + columnas * 25;
        for (std::size_t c = 0; c < columnas && nombre + 2 < inicio + Tam; ++c) {
            const std::size_t largo = lee16(nombre);
            if (largo == buscado.size() && nombre + 2 + largo <= inicio + Tam &&
                std::equal(buscado.begin(), buscado.end(), b.begin() + static_cast<std::ptrdiff_t>(nombre + 2)))
                return entradas + c * 25;
            nombre += 2 + largo;
        }
    }
    throw std::runtime_error("no hay columna " + columna);
}

// The column's entry: type at 0, flags at 15, extra flags at 16, size at 23, ComplexID at 11.
struct Parche {
    const char* caso;
    const char* archivo;
    const char* tabla;
    const char* columna;
    std::size_t donde;  // in the column's entry
    Bytes bytes;
    std::string esperado;  // the failure's description after the path; empty when the copy reads
};

TEST(Columnas, DamageInAColumnsDefinitionNamesItsTableAndColumn)
{
    const Parche casos[] = {
        {"tipo 247", "propiedadesV2016.accdb", "Artículos", "Costo", 0, {247},
         "la columna Costo de la tabla Artículos es de un tipo que Access no tiene (247)"},
        {"tipo 13, que Access no usa", "propiedadesV2016.accdb", "Artículos", "Costo", 0, {0x0D},
         "la columna Costo de la tabla Artículos es de un tipo que Access no tiene (13)"},
        {"marca de calculada sin expresión", "propiedadesV2016.accdb", "Artículos", "Costo", 16, {0xC0},
         "la columna calculada Costo de la tabla Artículos no tiene expresión"},
        {"texto calculado sin sitio para su resultado", "propiedadesV2016.accdb", "Artículos", "Etiqueta", 23,
         {20, 0}, "la columna calculada Etiqueta de la tabla Artículos no tiene lugar para su resultado"},
        {"compleja que MSysComplexColumns no tiene", "complexDataTestV2010.accdb", "Table1", "multi-value-data", 11,
         {99, 0, 0, 0}, "la columna compleja multi-value-data de la tabla Table1 no está en MSysComplexColumns"},
        {"compleja de otra tabla", "complexDataTestV2010.accdb", "Table1", "attach-data", 11, {1, 0, 0, 0},
         "la columna compleja attach-data de la tabla Table1 es de otra tabla según MSysComplexColumns"},
        {"tipo complejo en una columna de texto", "propiedadesV2016.accdb", "Artículos", "Nombre", 0, {0x12},
         "la columna compleja Nombre de la tabla Artículos mide 120 bytes, que no son los de su tipo"},
        {"texto de más de 255 caracteres", "propiedadesV2016.accdb", "Artículos", "Nombre", 23, {0x32, 0x80},
         "la columna Nombre de la tabla Artículos mide 16409 caracteres, más de los 255 que admite Access"},
        {"texto de 255 caracteres justos", "propiedadesV2016.accdb", "Artículos", "Nombre", 23, {0xFF, 0x01}, ""},
        {"marca de autonumérico en un texto", "propiedadesV2016.accdb", "Artículos", "Nombre", 15, {0x06},
         "la columna Nombre de la tabla Artículos lleva la marca de autonumérico, que su tipo no admite"},
        {"número grande de 4 bytes", "propiedadesV2016.accdb", "Artículos", "Unidades", 23, {4, 0},
         "la columna Unidades de la tabla Artículos mide 4 bytes, que no son los de su tipo"},
        {"compleja de 8 bytes", "complexDataTestV2010.accdb", "Table1", "attach-data", 23, {8, 0},
         "la columna compleja attach-data de la tabla Table1 mide 8 bytes, que no son los de su tipo"},
        {"tipo 244", "propiedadesV2016.accdb", "Artículos", "Costo", 0, {244},
         "la columna Costo de la tabla Artículos es de un tipo que Access no tiene (244)"},
        {"tipo 74", "propiedadesV2016.accdb", "Artículos", "Alta", 0, {74},
         "la columna Alta de la tabla Artículos es de un tipo que Access no tiene (74)"},
        {"tipo 32", "propiedadesV2016.accdb", "Artículos", "Unidades", 0, {32},
         "la columna Unidades de la tabla Artículos es de un tipo que Access no tiene (32)"},
        {"tipo 28", "propiedadesV2016.accdb", "Artículos", "Nombre", 0, {28},
         "la columna Nombre de la tabla Artículos es de un tipo que Access no tiene (28)"},
        {"decimal de 32785 bytes", "fixedNumericTestV2000.mdb", "test", "col2", 23, {0x11, 0x80},
         "la columna col2 de la tabla test mide 32785 bytes, que no son los de su tipo"},
        // Columns come in the order of their numbers: a damaged one reorders them.
        {"número de columna 46081", "propiedadesV2016.accdb", "Artículos", "Costo", 5, {0x01, 0xB4},
         "la columna Costo de la tabla Artículos tiene el número 46081, y las filas de su tabla tienen 10 columnas"},
        {"número de otra columna", "propiedadesV2016.accdb", "Artículos", "Costo", 5, {4, 0},
         "la columna Precio de la tabla Artículos tiene el número 4, el mismo que la columna Costo"},
        {"lugar variable que las filas no tienen", "propiedadesV2016.accdb", "Artículos", "Nombre", 7, {0, 1},
         "la columna Nombre de la tabla Artículos guarda su valor en el lugar 256 de los de largo variable, y las "
         "filas de su tabla tienen 5"},
        {"valor fijo fuera de la página", "propiedadesV2016.accdb", "Artículos", "Costo", 21, {0xFC, 0x0F},
         "la columna Costo de la tabla Artículos guarda su valor a 4092 bytes del comienzo de la fila, fuera de la "
         "página"},
    };
    prueba::CarpetaTemporal temporal;
    for (const Parche& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        Bytes copia = prueba::LeoBytes(ruta);
        const std::size_t entrada = EntradaDeColumna(copia, c.columna);
        std::copy(c.bytes.begin(), c.bytes.end(), copia.begin() + static_cast<std::ptrdiff_t>(entrada + c.donde));
        const auto danada = temporal / "copia.accdb";
        prueba::EscriboBytes(danada, copia);
        try {
            Abro(danada)->Tabla(c.tabla);
            EXPECT_EQ(c.esperado, "") << c.caso << ": se leyó";
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
            EXPECT_EQ(e.Descripcion, "La base de datos '" + danada.string() + "' está dañada: " + c.esperado + ".")
                << c.caso;
        }
    }
}

// A name is text Unicode assigns: one bit flipped in a UTF-16 name lands on
// an unassigned code point more often than not.
TEST(Columnas, ANameWithAnUnassignedCodePointIsDamage)
{
    RUTA_FIXTURE(ruta, "propiedadesV2016.accdb");
    Bytes copia = prueba::LeoBytes(ruta);
    // The name as the table's definition keeps it, after its length, on a definition page.
    const Bytes costo{10, 0, 'C', 0, 'o', 0, 's', 0, 't', 0, 'o', 0};
    auto it = copia.begin();
    while ((it = std::search(it, copia.end(), costo.begin(), costo.end())) != copia.end() &&
           copia[static_cast<std::size_t>(it - copia.begin()) / 4096 * 4096] != 0x02)
        ++it;
    ASSERT_NE(it, copia.end());
    it += 2;
    // U+0378, between Greek letters, has never been assigned.
    it[0] = 0x78;
    it[1] = 0x03;
    prueba::CarpetaTemporal temporal;
    const auto danada = temporal / "copia.accdb";
    prueba::EscriboBytes(danada, copia);
    try {
        Abro(danada)->Tabla("Artículos");
        ADD_FAILURE() << "se leyó";
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, error::FormatoNoReconocido);
        EXPECT_NE(e.Descripcion.find("de la tabla Artículos tiene el carácter U+0378, que Unicode no asigna"),
                  std::string::npos)
            << e.Descripcion;
    }
}

// Access indexes the key a complex column holds into its hidden table with
// a unique index of its own; no engine can have it, and it is not listed.
TEST(Columnas, TheIndexAccessKeepsOnAComplexColumnIsNotListed)
{
    RUTA_FIXTURE(ruta, "complexDataTestV2010.accdb");
    const TableDef t = Abro(ruta)->Tabla("Table1");
    ASSERT_EQ(t.Indexes.size(), 1u);
    EXPECT_EQ(t.Indexes[0].Name, "PrimaryKey");
    EXPECT_EQ(t.Indexes[0].Fields, "+id");
}

}  // namespace
}  // namespace tarvilo
