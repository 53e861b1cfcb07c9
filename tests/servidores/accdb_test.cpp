// What the scripts for today's releases make of the column kinds of Access
// 2007 and later, on the real servers: multi-value and attachment columns as
// tables that follow their parent row, Large Number and Date/Time Extended
// values kept whole.
#include "cargada.h"
#include "causas.h"
#include "comparacion.h"
#include "esperados.h"
#include "fixtures.h"
#include "servidor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace tarvilo::prueba {
namespace {

std::string Nombre(const ::testing::TestParamInfo<ServidorPrueba>& i) { return std::string(i.param.Nombre); }

// The server's place in ServidoresPrueba, as the rows of Esperados count them.
std::size_t Indice(const ServidorPrueba& s)
{
    const auto i = std::find_if(std::begin(ServidoresPrueba), std::end(ServidoresPrueba),
                                [&](const ServidorPrueba& x) { return x.Nombre == s.Nombre; });
    return static_cast<std::size_t>(i - std::begin(ServidoresPrueba));
}

// A foreign key as (referencing table, referenced table, column pairs,
// delete rule, update rule), names upper-cased, rules as each server words
// them made one: "CASCADE" or what the server said.
using Foranea = std::tuple<std::string, std::string, std::set<std::pair<std::string, std::string>>, std::string,
                           std::string>;

std::string Regla(const std::string& r) { return r == "c" ? "CASCADE" : r; }

std::set<Foranea> Foraneas(const Cargada& c, std::string_view servidor)
{
    std::map<std::string, Foranea> porNombre;
    for (const auto& f : c.S->Consulto(c.Base, ConsultaForaneas(servidor))) {
        if (f.size() != 7) continue;
        Foranea& k = porNombre[f[0] + "\n" + f[1]];
        std::get<0>(k) = MayusculaUno(f[0]);
        std::get<1>(k) = MayusculaUno(f[2]);
        std::get<2>(k).emplace(MayusculaUno(f[5]), MayusculaUno(f[6]));
        std::get<3>(k) = Regla(f[3]);
        std::get<4>(k) = Regla(f[4]);
    }
    std::set<Foranea> r;
    for (auto& [nombre, k] : porNombre) r.insert(k);
    return r;
}

class HijasEnServidor : public ::testing::TestWithParam<ServidorPrueba> {};

// complexDataTestV2010.accdb: Table1 (key "id", Text) with a multi-value
// column of texts and an attachment column.
TEST_P(HijasEnServidor, FollowTheirParentRow)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(ruta, "complexDataTestV2010.accdb");
    const Cargada& c = CargoFixture(*s, "complexDataTestV2010.accdb", "", {"--modern", "--foreign-keys", "--indices"});
    // Where the fixture's own row says it does not load yet, for that cause only.
    if (const Causa prevista = PrevistaModerna("complexDataTestV2010.accdb", GetParam().Nombre); prevista != Causa::Carga) {
        EXPECT_EQ(DatosDe(Clasifico(c.Motor, c.Carga)).Nombre, DatosDe(prevista).Nombre) << Describo(c.Carga, s->Nombre());
        return;
    }
    ASSERT_TRUE(c.Carga.Ok) << Describo(c.Carga, s->Nombre());
    std::string perdidas;
    for (const auto& d : Diferencias(c.Access, c.Tablas, c.Comentarios, true)) perdidas += "  " + d + "\n";
    EXPECT_TRUE(perdidas.empty()) << perdidas;

    const std::set<std::pair<std::string, std::string>> porId{{"ID", "ID"}};
    const std::set<Foranea> esperadas{{"TABLE1_ATTACH-DATA", "TABLE1", porId, "CASCADE", "CASCADE"},
                                      {"TABLE1_MULTI-VALUE-DATA", "TABLE1", porId, "CASCADE", "CASCADE"}};
    EXPECT_EQ(Foraneas(c, GetParam().Nombre), esperadas);

    const std::string padre = c.Cito(c.Tabla("Table1")), valores = c.Cito(c.Tabla("Table1_multi-value-data")),
                      adjuntos = c.Cito(c.Tabla("Table1_attach-data"));
    const auto col = [&](std::string_view t, std::string_view n) { return c.Cito(c.Columna(t, n)); };
    const std::string id = col("Table1", "id");
    Resultado r = c.Cambio("INSERT INTO " + padre + " (" + id + ") VALUES ('a');\n" + "INSERT INTO " + valores + " (" +
                           col("Table1_multi-value-data", "id") + ", " + col("Table1_multi-value-data", "Value") +
                           ") VALUES ('a', 'rojo');\n" + "INSERT INTO " + valores + " VALUES ('a', 'verde');\n" +
                           "INSERT INTO " + adjuntos + " (" + col("Table1_attach-data", "id") + ", " +
                           col("Table1_attach-data", "FileName") + ", " + col("Table1_attach-data", "FileType") +
                           ") VALUES ('a', 'foto.png', 'png');\n");
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    const auto cuantas = [&](const std::string& t) { return s->Consulto(c.Base, "SELECT COUNT(*) FROM " + t).at(0).at(0); };
    EXPECT_EQ(cuantas(valores), "2");

    r = c.Cambio("INSERT INTO " + valores + " VALUES ('b', 'rojo');\n");
    EXPECT_FALSE(r.Ok) << "un valor de una fila que no existe entró";
    // Where the script says the engine cannot build the key, nothing keeps a value once per row.
    const bool sinClave = ClaveOmitida(c.Comentarios, "Table1_multi-value-data");
    r = c.Cambio("INSERT INTO " + valores + " VALUES ('a', 'rojo');\n");
    EXPECT_EQ(r.Ok, sinClave) << (sinClave ? "el script omite la clave y el valor repetido no entró" : "el mismo valor entró dos veces en la misma fila");
    EXPECT_EQ(cuantas(valores), sinClave ? "3" : "2");

    r = c.Cambio("DELETE FROM " + padre + ";\n");
    ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
    EXPECT_EQ(cuantas(valores), "0") << "borrar la fila no borró sus valores";
    EXPECT_EQ(cuantas(adjuntos), "0") << "borrar la fila no borró sus adjuntos";
}

INSTANTIATE_TEST_SUITE_P(Servidores, HijasEnServidor, ::testing::ValuesIn(ServidoresPrueba), Nombre);

// A value written and read back as the server prints it: Large Number to
// its ends, Date/Time Extended's first year and as many fractional digits
// as the server keeps (Firebird: four).
struct Valor {
    std::string_view Columna, Escrito;
    std::array<std::string_view, std::size(ServidoresPrueba)> Leido;  // PostgreSQL, MariaDB, Firebird, SQLite
};

const Valor Valores[] = {
    {"Unidades", "9223372036854775807",
     {"9223372036854775807", "9223372036854775807", "9223372036854775807", "9223372036854775807"}},
    {"Unidades", "-9223372036854775808",
     {"-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"}},
    {"Revisado",
     "'2001-12-31 23:59:59.1234'",
     {"2001-12-31 23:59:59.1234", "2001-12-31 23:59:59.123400", "2001-12-31 23:59:59.1234", "2001-12-31 23:59:59.1234"}},
    {"Revisado", "'1601-01-01 00:00:00.5'",
     {"1601-01-01 00:00:00.5", "1601-01-01 00:00:00.500000", "1601-01-01 00:00:00.5000", "1601-01-01 00:00:00.5"}},
};

class TiposNuevosEnServidor : public ::testing::TestWithParam<ServidorPrueba> {};

TEST_P(TiposNuevosEnServidor, KeepTheirValuesWhole)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(ruta, "propiedadesV2019.accdb");
    const Cargada& c = CargoFixture(*s, "propiedadesV2019.accdb", "", {"--modern"});
    ASSERT_TRUE(c.Carga.Ok) << Describo(c.Carga, s->Nombre());
    const std::size_t servidor = Indice(GetParam());
    const std::string tabla = c.Cito(c.Tabla("Artículos"));
    for (const Valor& v : Valores) {
        SCOPED_TRACE(std::string(v.Columna) + " = " + std::string(v.Escrito));
        const std::string columna = c.Cito(c.Columna("Artículos", v.Columna));
        const Resultado r = c.Cambio("INSERT INTO " + tabla + " (" + c.Cito(c.Columna("Artículos", "Nombre")) + ", " +
                                     columna + ") VALUES ('x', " + std::string(v.Escrito) + ");\n");
        ASSERT_TRUE(r.Ok) << Describo(r, s->Nombre());
        const Filas f = s->Consulto(c.Base, "SELECT " + columna + " FROM " + tabla);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].at(0), v.Leido[servidor]);
        ASSERT_TRUE(c.Cambio("DELETE FROM " + tabla + ";\n").Ok);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, TiposNuevosEnServidor, ::testing::ValuesIn(ServidoresPrueba), Nombre);

}  // namespace
}  // namespace tarvilo::prueba
