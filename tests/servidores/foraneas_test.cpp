// The relationships of the shared fixtures as foreign keys on each real
// server, with the scripts for the current releases: they load, the catalog
// holds one key per relationship Access enforces, with its columns and
// actions, and the server enforces them.
#include "comparacion.h"
#include "copias.h"
#include "fixtures.h"
#include "servidor.h"
#include "tarvilo.h"

#include "model/esquema_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;

// A foreign key as the test compares it: tables and columns upper-cased,
// each action "CASCADE", "SET NULL" or empty for none.
struct Foranea {
    std::string Hija, Padre;
    std::vector<std::pair<std::string, std::string>> Columnas;  // (referencing, referenced)
    std::string AlBorrar, AlActualizar;

    auto Clave() const { return std::tie(Hija, Padre, Columnas, AlBorrar, AlActualizar); }
    bool operator<(const Foranea& o) const { return Clave() < o.Clave(); }
    bool operator==(const Foranea& o) const { return Clave() == o.Clave(); }
};

void PrintTo(const Foranea& f, std::ostream* os)
{
    *os << f.Hija << " (";
    for (const auto& [h, p] : f.Columnas) *os << h << "->" << p << " ";
    *os << ") -> " << f.Padre << " [" << f.AlBorrar << "|" << f.AlActualizar << "]";
}

bool Tiene(const std::vector<TableDef>& tablas, const std::string& nombre)
{
    return std::any_of(tablas.begin(), tablas.end(), [&](const TableDef& t) { return t.Name == nombre; });
}

// The keys the relationships Access enforces between the listed tables must become.
std::vector<Foranea> Esperadas(const std::vector<Relation>& relaciones, const std::vector<TableDef>& tablas)
{
    std::vector<Foranea> r;
    for (const Relation& rel : relaciones) {
        if ((rel.Attributes & relacion::NoExigida) != 0) continue;
        if (!Tiene(tablas, rel.Table) || !Tiene(tablas, rel.ForeignTable)) continue;
        Foranea f{MayusculaUno(rel.ForeignTable), MayusculaUno(rel.Table), {}, "", ""};
        for (const RelationField& c : rel.Fields)
            f.Columnas.emplace_back(MayusculaUno(c.ForeignName), MayusculaUno(c.Name));
        if ((rel.Attributes & relacion::BorraEnCascada) != 0)
            f.AlBorrar = "CASCADE";
        else if ((rel.Attributes & relacion::BorraANulo) != 0)
            f.AlBorrar = "SET NULL";
        if ((rel.Attributes & relacion::ActualizaEnCascada) != 0) f.AlActualizar = "CASCADE";
        std::sort(f.Columnas.begin(), f.Columnas.end());
        r.push_back(std::move(f));
    }
    std::sort(r.begin(), r.end());
    return r;
}

// "CASCADE" and "SET NULL" as they are; restricting rules as none.
std::string Regla(const std::string& r)
{
    if (r == "c" || r == "CASCADE") return "CASCADE";
    if (r == "n" || r == "SET NULL") return "SET NULL";
    return "";
}

std::vector<Foranea> Halladas(const Filas& filas)
{
    std::map<std::string, Foranea> porNombre;
    for (const auto& f : filas) {
        if (f.size() != 7) continue;
        Foranea& k = porNombre[f[0] + "\n" + f[1]];
        k.Hija = MayusculaUno(f[0]);
        k.Padre = MayusculaUno(f[2]);
        k.AlBorrar = Regla(f[3]);
        k.AlActualizar = Regla(f[4]);
        k.Columnas.emplace_back(MayusculaUno(f[5]), MayusculaUno(f[6]));
    }
    std::vector<Foranea> r;
    for (auto& [nombre, k] : porNombre) {
        std::sort(k.Columnas.begin(), k.Columnas.end());
        r.push_back(std::move(k));
    }
    std::sort(r.begin(), r.end());
    return r;
}

struct Caso {
    std::string_view Fixture;
    std::size_t Claves;  // the enforced relationships between its listed tables
    ServidorPrueba Servidor;
    bool Indices;
    std::string Nombre() const
    {
        std::string b(Fixture.substr(0, Fixture.rfind('.')));
        return std::string(Servidor.Nombre) + "_" + b + (Indices ? "_indices" : "");
    }
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre(); }

// The shared fixtures that have relationships.
std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const auto& [fixture, claves] : {std::pair<std::string_view, std::size_t>{"nwind.mdb", 7},
                                          {"indexTestV2000.mdb", 2}})
        for (const ServidorPrueba& s : ServidoresPrueba)
            for (bool indices : {false, true}) casos.push_back({fixture, claves, s, indices});
    return casos;
}

class ForaneasEnServidor : public ::testing::TestWithParam<Caso> {
protected:
    // A table name as the scripts write it: bare, or quoted the server's way when it has a blank.
    std::string Tabla(const std::string& nombre) const
    {
        if (nombre.find(' ') == std::string::npos) return nombre;
        return GetParam().Servidor.Motor == 5 ? "`" + nombre + "`" : "\"" + nombre + "\"";
    }

    // Statements that change rows; Firebird's isql keeps them only once committed.
    Resultado Cambio(Servidor& s, const std::string& base, std::string sql) const
    {
        if (GetParam().Servidor.Motor == 6) sql += "COMMIT;\n";
        return s.Ejecuto(base, sql);
    }

    // The fixture's scripts with the option, for today's releases, loaded.
    void Carga(Servidor& s, const std::string& base, const fs::path& ruta, bool drop = false) const
    {
        std::vector<std::string> opciones{"--foreign-keys", "--modern"};
        if (GetParam().Indices) opciones.push_back("--indices");
        if (drop) opciones.push_back("--drop");
        const Guiones g = Genero(ruta, "", GetParam().Servidor.Motor,
                                 Arnes::Uno().CarpetaNueva("foraneas_" + GetParam().Nombre() + (drop ? "_drop" : "")),
                                 opciones);
        Resultado r = s.CargoScript(base, g.Datos);
        if (r.Ok && g.Indices) r = s.CargoScript(base, *g.Indices);
        ASSERT_TRUE(r.Ok) << Describo(r, s.Nombre());
    }

    std::string Detalles(Servidor& s, const std::string& base) const
    {
        const Filas f = s.Consulto(base, "SELECT COUNT(*) FROM " + Tabla("ORDER DETAILS"));
        return f.empty() || f[0].empty() ? "" : f[0].back();
    }
};

TEST_P(ForaneasEnServidor, LoadsWithOneKeyPerEnforcedRelationship)
{
    const Caso& caso = GetParam();
    SERVIDOR(s, caso.Servidor.Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.Fixture));
    const std::string base = s->CreoBase();
    Carga(*s, base, ruta);
    if (HasFatalFailure()) return;
    const std::vector<Foranea> esperadas = Esperadas(RelacionesDe(ruta, ""), EsquemaDe(ruta, ""));
    ASSERT_EQ(esperadas.size(), caso.Claves);
    EXPECT_EQ(Halladas(s->Consulto(base, ConsultaForaneas(caso.Servidor.Nombre))), esperadas);

    if (caso.Fixture != "nwind.mdb") return;
    // The server enforces them: an order line needs its order, and goes with it.
    const std::string detalle = "INSERT INTO " + Tabla("ORDER DETAILS") +
                                " (ORDERID, PRODUCTID, UNITPRICE, QUANTITY, DISCOUNT) VALUES (";
    Resultado r = Cambio(*s, base,
                         "INSERT INTO " + Tabla("PRODUCTS") + " (PRODUCTID, PRODUCTNAME) VALUES (1, 'Te');\n" +
                             "INSERT INTO " + Tabla("ORDERS") + " (ORDERID) VALUES (1);\n" + detalle +
                             "1, 1, 0, 1, 0);\n");
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    EXPECT_EQ(Detalles(*s, base), "1");

    r = Cambio(*s, base, detalle + "2, 1, 0, 1, 0);\n");
    EXPECT_FALSE(r.Ok) << "una línea de un pedido que no existe entró en " << s->Nombre();
    EXPECT_EQ(Detalles(*s, base), "1");

    r = Cambio(*s, base, "DELETE FROM " + Tabla("ORDERS") + " WHERE ORDERID = 1;\n");
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    EXPECT_EQ(Detalles(*s, base), "0") << "borrar el pedido no borró sus líneas";
}

// A script with DROP is meant to be run again on the same database: the keys
// of the first run must not stop the second from dropping the tables. The
// fixture's tables in reverse order put parents before their children.
TEST_P(ForaneasEnServidor, WithDropLoadsAgainOverItsOwnKeys)
{
    const Caso& caso = GetParam();
    SERVIDOR(s, caso.Servidor.Nombre);
    RUTA_FIXTURE(ruta, std::string(caso.Fixture));
    std::vector<TableDef> tablas = EsquemaDe(ruta, "");
    const std::vector<Relation> relaciones = RelacionesDe(ruta, "");
    std::reverse(tablas.begin(), tablas.end());
    const fs::path json = Arnes::Uno().CarpetaNueva("invertida_" + caso.Nombre()) / "esquema.json";
    EscriboTexto(json, EsquemaAJson(tablas, relaciones).dump());

    const std::string base = s->CreoBase();
    Carga(*s, base, json, true);
    if (HasFatalFailure()) return;
    Carga(*s, base, json, true);
    if (HasFatalFailure()) return;
    std::reverse(tablas.begin(), tablas.end());
    EXPECT_EQ(Halladas(s->Consulto(base, ConsultaForaneas(caso.Servidor.Nombre))), Esperadas(relaciones, tablas));
}

INSTANTIATE_TEST_SUITE_P(Relaciones, ForaneasEnServidor, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return i.param.Nombre(); });

}  // namespace
}  // namespace tarvilo::prueba
