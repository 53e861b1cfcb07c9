// Whole scripts of every engine compared with the expected text kept in
// esperado/. TARVILO_ACTUALIZAR_ESPERADOS=1 rewrites those files instead.
#include "esperados.h"
#include "esquemas.h"
#include "generator/corrida/corrida.h"
#include "copias.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

using prueba::LeoTexto;

std::vector<TableDef> Tablas()
{
    // A table without a primary key. Its only index is non-unique on Numero, and the leading minus
    // asks for a descending order, as the descending-index tests read it.
    TableDef sinClave{"Notas",
                      0,
                      {{"Numero", tipo::Integer, 2, 0, true, "0"},
                       {"Texto", tipo::Memo, 0, 0, false, ""},
                       {"Activa", tipo::Boolean, 1, 0, false, "=Yes"},
                       {"Importe", tipo::Currency, 8, 0, false, ""}},
                      {{"NumeroIdx", false, false, "-Numero"}}};
    // A table whose only index is its primary key, with a quoted text default on Nombre.
    TableDef soloClave{"Pais",
                       0,
                       {{"Codigo", tipo::Text, 2, 0, true, ""}, {"Nombre", tipo::Text, 40, 0, false, "\"s/n\""}},
                       {{"PrimaryKey", true, true, "+Codigo"}}};
    // The scripts list the tables in this order, and the expected files follow it, so reordering
    // these three changes every expected file.
    return {prueba::ClientesConIndices(), sinClave, soloClave};
}

// A small schema for the current releases: every Access type, the default
// expressions they translate or leave out, and indexes they treat apart.
std::vector<TableDef> TablasActuales()
{
    // The index list mixes cases: a composite index on +Cliente and -Alta with mixed directions,
    // an index on a Memo column, and a unique index on the Guid column that is not the key.
    TableDef pedidos{"Pedidos",
                     0,
                     {{"Id", tipo::Long, 4, 0x10, false, ""},
                      {"Cliente", tipo::Long, 4, 0, true, ""},
                      {"Pagado", tipo::Boolean, 1, 0, false, "=Yes"},
                      {"Cantidad", tipo::Byte, 1, 0, false, "1"},
                      {"Orden", tipo::Integer, 2, 0, false, "=No"},
                      {"Importe", tipo::Currency, 8, 0, false, "0"},
                      {"Peso", tipo::Single, 4, 0, false, ""},
                      {"Volumen", tipo::Double, 8, 0, false, "1.5E+3"},
                      {"Alta", tipo::DateTime, 8, 0, false, "Now()"},
                      {"Dia", tipo::DateTime, 8, 0, false, "=Date()"},
                      {"Hora", tipo::DateTime, 8, 0, false, "Time()"},
                      {"Entrega", tipo::DateTime, 8, 0, false, "=Date()+30"},
                      {"Firma", tipo::Binary, 16, 0, false, ""},
                      {"Nota", tipo::Text, 40, 0, false, "\"s/n\""},
                      {"Detalle", tipo::Memo, 0, 0, false, "\"ninguno\""},
                      {"Foto", tipo::LongBinary, 0, 0, false, ""},
                      {"Tasa", tipo::Decimal, 17, 0, false, "0.125"},
                      {"Clave", tipo::Guid, 16, 0, false, "GenGUID()"}},
                     {{"PrimaryKey", true, true, "+Id"},
                      {"Cliente", false, false, "+Cliente;-Alta"},
                      {"Detalle", false, false, "+Detalle"},
                      {"Clave", false, true, "+Clave"}}};
    // Position 16 is Tasa, the Decimal field (count from Id at 0). A field inserted before it
    // would move this precision of 12 and scale of 3 onto the wrong column.
    pedidos.Fields[16].Precision = 12;
    pedidos.Fields[16].Scale = 3;
    return {pedidos, prueba::Clientes()};
}

// One set of script options. Its name heads that run's section in the combined text.
struct Escenario {
    const char* nombre;
    bool drop, indices, permisos;
};

// Both scenarios run for each engine and their texts are joined, so adding a scenario changes
// every expected file.
constexpr Escenario Escenarios[] = {
    {"sin opciones", false, false, false},
    {"drop, indices y permisos", true, true, true},
};

// One run of engine `cual` with the options of `p`, as the text of its
// script and index script, each under a heading with `nombre`.
std::string CorroEscenario(int cual, const fs::path& dir, OrigenDatos& origen, ParametrosCorrida p,
                           std::string_view nombre)
{
    // The folder is cleared before and after each run, so a scriptidx.sql left by an earlier
    // scenario or engine is never read as part of this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // `p` is taken by value, so setting the flag and output path for engine `cual` does not touch
    // the caller's parameters.
    p.CHKScript[cual] = true;
    p.TXTArchivo[cual] = (dir / "script.sql").string();
    // A fixed grantee keeps the GRANT lines the same in the expected files.
    p.Opciones.UsrPermisos = "ventas";
    prueba::InterfazGuion ui;
    // A failed generation is recorded, but the test goes on and reads whatever the run left, so
    // the comparison still shows the difference.
    EXPECT_TRUE(GenerarScrip(cual, p, Configuracion{}, origen, ui));
    std::string todo = "=== " + std::string(nombre) + ": datos ===\n" + LeoTexto(dir / "script.sql");
    // The index section and its heading are added only when the engine wrote a separate index
    // script.
    if (fs::exists(dir / "scriptidx.sql"))
        todo += "=== " + std::string(nombre) + ": indices ===\n" + LeoTexto(dir / "scriptidx.sql");
    fs::remove_all(dir);
    return todo;
}

// Every table is selected. The default uses Tablas(), and `modernas` becomes the Modernas option
// of both scenarios.
std::string Genero(int cual, const fs::path& dir, std::vector<TableDef> tablas = Tablas(), bool modernas = false)
{
    std::vector<EntradaLista> lista;
    // The names are copied before `tablas` is moved into the source, and this order is required:
    // after the move the vector is no longer usable.
    for (const TableDef& t : tablas) lista.push_back({t.Name, true});
    // One in-memory source serves both scenarios.
    OrigenMemoria origen(std::move(tablas));
    std::string todo;
    for (const Escenario& e : Escenarios) {
        // A fresh parameter set for each scenario, so one scenario's options never carry into the
        // next.
        ParametrosCorrida p;
        p.List1 = lista;
        p.Opciones.Modernas = modernas;
        p.Opciones.Drop = e.drop;
        p.Opciones.Indices = e.indices;
        p.Opciones.Permisos = e.permisos;
        todo += CorroEscenario(cual, dir, origen, p, e.nombre);
    }
    return todo;
}

class ScriptCompleto : public ::testing::TestWithParam<int> {};

TEST_P(ScriptCompleto, WholeScriptsAsExpected)
{
    // Fixing the time zone to UTC, then applying it with tzset, keeps any local time the generator
    // formats the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const prueba::CarpetaTemporal carpeta;
    // The empty subfolder selects the top of esperado/.
    prueba::ComparoConEsperado(GetParam(), "", Genero(GetParam(), carpeta / "corrida"));
}

// The same with "Adaptar a las versiones actuales", kept in esperado/actuales/.
class ScriptActual : public ::testing::TestWithParam<int> {};

TEST_P(ScriptActual, WholeScriptsForTheCurrentReleasesAsExpected)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const prueba::CarpetaTemporal carpeta;
    prueba::ComparoConEsperado(GetParam(), "actuales", Genero(GetParam(), carpeta / "corrida", TablasActuales(), true));
}

// An engine of one release (SQLite) writes the same scripts whatever the
// option for the current releases says.
TEST(UnaVersion, TheOptionForTheCurrentReleasesChangesNothing)
{
    setenv("TZ", "UTC", 1);
    tzset();
    // Each Genero call clears and reuses its own folder. The texts of the two folders are compared
    // for both schemas.
    const int cual = *MotorPorNombre("sqlite");
    const prueba::CarpetaTemporal carpeta;
    for (const auto& tablas : {Tablas(), TablasActuales()})
        EXPECT_EQ(Genero(cual, carpeta / "original", tablas, false), Genero(cual, carpeta / "actual", tablas, true));
}

// Three selected tables and one left out, with one relationship of each
// kind: cascade updates, cascade deletes, plain, not enforced, to the table
// left out, and deletes that set null.
std::vector<TableDef> TablasRelacionadas()
{
    // Zonas is the table left out: GeneroForaneas marks it unselected, so ZonasClientes points
    // outside the run.
    TableDef paises{"Paises",
                    0,
                    {{"Codigo", tipo::Text, 2, 0, true, ""}, {"Nombre", tipo::Text, 40, 0, false, ""}},
                    {{"PrimaryKey", true, true, "+Codigo"}}};
    // Clientes has an index named like the relationship on Pais, and none on Zona.
    TableDef clientes{"Clientes",
                      0,
                      {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
                       {"Nombre", tipo::Text, 50, 0, true, ""},
                       {"Pais", tipo::Text, 2, 0, false, ""},
                       {"Zona", tipo::Text, 3, 0, false, ""}},
                      {{"PrimaryKey", true, true, "+Id"}, {"PaisesClientes", false, false, "+Pais"}}};
    // Only Cliente is indexed. Facturar, Vendedor and Envio get foreign keys with no index behind
    // them.
    TableDef pedidos{"Pedidos",
                     0,
                     {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
                      {"Cliente", tipo::Long, 4, 0, true, ""},
                      {"Facturar", tipo::Long, 4, 0, false, ""},
                      {"Vendedor", tipo::Long, 4, 0, false, ""},
                      {"Envio", tipo::Text, 2, 0, false, ""}},
                     {{"PrimaryKey", true, true, "+Id"}, {"ClientesPedidos", false, false, "+Cliente"}}};
    TableDef zonas{"Zonas", 0, {{"Codigo", tipo::Text, 3, 0, true, ""}}, {{"PrimaryKey", true, true, "+Codigo"}}};
    return {paises, clientes, pedidos, zonas};
}

// Each entry gives a name, the referenced table, the referencing table, the flags and the column
// pairs (referenced, referencing). For example, Paises.Codigo is paired with Clientes.Pais.
// Clientes has three distinct relationships to Pedidos.
std::vector<Relation> Relaciones()
{
    return {{"PaisesClientes", "Paises", "Clientes", relacion::ActualizaEnCascada, {{"Codigo", "Pais"}}},
            {"ClientesPedidos", "Clientes", "Pedidos", relacion::BorraEnCascada, {{"Id", "Cliente"}}},
            {"PaisesPedidos", "Paises", "Pedidos", 0, {{"Codigo", "Envio"}}},
            {"VendedoresPedidos", "Clientes", "Pedidos", relacion::NoExigida, {{"Id", "Vendedor"}}},
            {"ZonasClientes", "Zonas", "Clientes", 0, {{"Codigo", "Zona"}}},
            {"FacturasPedidos", "Clientes", "Pedidos", relacion::BorraANulo, {{"Id", "Facturar"}}}};
}

struct EscenarioForaneas {
    const char* nombre;
    bool modernas, indices;
};

// These are the four combinations of Modernas and Indices. Permisos always follows Indices (see
// GeneroForaneas), as the names say.
constexpr EscenarioForaneas EscenariosForaneas[] = {
    {"claves foráneas", false, false},
    {"claves foráneas, indices y permisos", false, true},
    {"claves foráneas y versiones actuales", true, false},
    {"claves foráneas, versiones actuales, indices y permisos", true, true},
};

std::string GeneroForaneas(int cual, const fs::path& dir)
{
    // Tables and relationships are loaded once, and all four scenarios read them.
    OrigenMemoria origen(TablasRelacionadas(), Relaciones());
    std::string todo;
    for (const EscenarioForaneas& e : EscenariosForaneas) {
        ParametrosCorrida p;
        p.List1 = {{"Paises", true}, {"Clientes", true}, {"Pedidos", true}, {"Zonas", false}};
        // Foreign keys are on in every scenario, and Drop is never set.
        p.Opciones.ClavesForaneas = true;
        p.Opciones.Modernas = e.modernas;
        p.Opciones.Indices = e.indices;
        p.Opciones.Permisos = e.indices;
        todo += CorroEscenario(cual, dir, origen, p, e.nombre);
    }
    return todo;
}

// The relationships as foreign keys, kept in esperado/foraneas/.
class ScriptConForaneas : public ::testing::TestWithParam<int> {};

TEST_P(ScriptConForaneas, WholeScriptsWithForeignKeysAsExpected)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const prueba::CarpetaTemporal carpeta;
    prueba::ComparoConEsperado(GetParam(), "foraneas", GeneroForaneas(GetParam(), carpeta / "corrida"));
}

// One test per engine index from 0 to CantidadMotores - 1. Each test is named by the engine's
// NombreCorto, which the registry tests keep as lower-case ASCII letters and digits, as gtest
// names need.
INSTANTIATE_TEST_SUITE_P(Todos, ScriptConForaneas, ::testing::Range(0, CantidadMotores),
                         [](const auto& info) { return std::string(tarvilo::MotorDe(info.param).NombreCorto.Valor); });

INSTANTIATE_TEST_SUITE_P(Todos, ScriptActual, ::testing::Range(0, CantidadMotores),
                         [](const auto& info) { return std::string(tarvilo::MotorDe(info.param).NombreCorto.Valor); });

INSTANTIATE_TEST_SUITE_P(Todos, ScriptCompleto, ::testing::Range(0, CantidadMotores),
                         [](const auto& info) { return std::string(tarvilo::MotorDe(info.param).NombreCorto.Valor); });

}  // namespace
}  // namespace tarvilo
