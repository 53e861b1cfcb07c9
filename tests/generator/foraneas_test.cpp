// Relationships as foreign keys: what each kind of relationship becomes on
// the engines that show it, taken from whole runs as the block that the
// option adds to the end of the script.
#include "copias.h"
#include "generator/corrida/corrida.h"
#include "generator/escritores/nombres.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

using prueba::L;

// Guion holds the two scripts of one engine's run. Bloque expects sin to be the start of con,
// because the option should only append text.
struct Guion {
    std::string sin, con;  // without and with the option
};

// Both scripts of a run of engine `cual` over every listed table but those
// in `sinElegir`, the index file (when separate) after the data file.
Guion Corro(int cual, bool modernas, const std::vector<TableDef>& tablas, const std::vector<Relation>& relaciones,
            const std::set<std::string>& sinElegir = {}, bool indices = false, const Configuracion& config = {})
{
    // The temporary folder lasts through both runs. The "sin" and "con" subfolders give each run
    // its own script.sql, so the second run cannot overwrite the first.
    const prueba::CarpetaTemporal carpeta;
    // Both runs share one in-memory origin. The only difference between the two scripts is
    // therefore the ClavesForaneas option.
    OrigenMemoria origen(tablas, relaciones);
    Guion g;
    // The false pass fills g.sin and the true pass fills g.con, both through the reference taken
    // below.
    for (bool foraneas : {false, true}) {
        const fs::path dir = carpeta / (foraneas ? "con" : "sin");
        fs::create_directories(dir);
        ParametrosCorrida p;
        // Only engine `cual` is switched on and given a file. Every other engine of the run stays
        // off.
        p.CHKScript[cual] = true;
        p.TXTArchivo[cual] = (dir / "script.sql").string();
        // System tables never reach the list. Each other table is listed under NombreLista of its
        // name and is selected unless that raw name is in sinElegir.
        for (const TableDef& t : tablas)
            if (!EsTablaDeSistema(t.Attributes)) p.List1.push_back({NombreLista(t.Name), sinElegir.count(t.Name) == 0});
        p.Opciones.Modernas = modernas;
        p.Opciones.Indices = indices;
        p.Opciones.ClavesForaneas = foraneas;
        prueba::InterfazGuion ui;
        // EXPECT rather than ASSERT, so a failed run still reads whatever script it left behind
        // and the comparison below can report.
        EXPECT_TRUE(GenerarScrip(cual, p, config, origen, ui));
        std::string& texto = foraneas ? g.con : g.sin;
        texto = prueba::LeoTexto(dir / "script.sql");
        // The index file is joined after the data file. A block the option writes into the index
        // file still ends up at the end of the joined text.
        if (fs::exists(dir / "scriptidx.sql")) texto += prueba::LeoTexto(dir / "scriptidx.sql");
    }
    return g;
}

// What the option added: the script without it must be the beginning of the one with it.
std::string Bloque(const Guion& g)
{
    // If con is shorter than sin, substr yields all of con, and this check fails instead of
    // throwing.
    EXPECT_EQ(g.con.substr(0, g.sin.size()), g.sin);
    // std::min keeps substr in range when con is shorter than sin, and the result is then empty.
    // For example, with sin of 100 characters and con of 140, this returns con's last 40.
    return g.con.substr(std::min(g.sin.size(), g.con.size()));
}

// Clientes has Id as its primary key and CodigoIdx as a unique index on Codigo. Codigo is
// therefore a non-primary key that relationships may reference, while Nombre is neither.
TableDef Clientes()
{
    return {"Clientes",
            0,
            {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
             {"Codigo", tipo::Text, 5, 0, false, ""},
             {"Nombre", tipo::Text, 30, 0, false, ""}},
            {{"PrimaryKey", true, true, "+Id"}, {"CodigoIdx", false, true, "+Codigo"}}};
}

// In Pedidos, Cliente is required (the true field) and Alterno is not, which the set-null cases
// rely on. largoCodigo lets Codigo differ from the length 5 it has in Clientes, as the
// type-mismatch cases need.
TableDef Pedidos(int largoCodigo = 5)
{
    return {"Pedidos",
            0,
            {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
             {"Cliente", tipo::Long, 4, 0, true, ""},
             {"Codigo", tipo::Text, largoCodigo, 0, false, ""},
             {"Alterno", tipo::Long, 4, 0, false, ""},
             {"Nombre", tipo::Text, 30, 0, false, ""}},
            {{"PrimaryKey", true, true, "+Id"}}};
}

// Each field pair is {parent column, child column}: {{"Id","Cliente"}} becomes FOREIGN KEY
// (CLIENTE) REFERENCES CLIENTES (ID). The name defaults to "R", hence CONSTRAINT R in most
// expected statements.
Relation Rel(std::string padre, std::string hija, std::int32_t atributos,
             std::vector<RelationField> campos, std::string nombre = "R")
{
    return {std::move(nombre), std::move(padre), std::move(hija), atributos, std::move(campos)};
}

// One parametrised case: engine `cual`, the Modernas option, the tables and relationships, and the
// whole block expected. `que` is both the description and, after the generator below, the test's
// name.
struct Caso {
    const char* que;
    int cual;
    bool modernas;
    std::vector<TableDef> tablas;
    std::vector<Relation> relaciones;
    std::string esperado;
};

// gtest finds this PrintTo through the argument's namespace, so failure messages show the case's
// description rather than its raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.que; }

// Dos is built once and shared by most cases: Clientes as parent and Pedidos as child.
const std::vector<TableDef> Dos{Clientes(), Pedidos()};

// The block as the engines with "--" comments, and those with "/* */", write it.
std::string ConGuiones(std::initializer_list<std::string_view> lineas)
{
    return L({"-- Claves foráneas"}) + L(lineas) + L({""});
}

std::string ConBarras(std::initializer_list<std::string_view> lineas)
{
    return L({"/* Claves foráneas */"}) + L(lineas) + L({""});
}

std::vector<Caso> Casos()
{
    using namespace relacion;
    // Lineas' primary key lists Pedido before Numero, while Envios has them the other way round.
    // The first case checks that the statement follows the parent key's order, not the
    // relationship's.
    const TableDef lineas{"Lineas",
                          0,
                          {{"Pedido", tipo::Long, 4, 0, true, ""}, {"Numero", tipo::Integer, 2, 0, true, ""}},
                          {{"PrimaryKey", true, true, "+Pedido;+Numero"}}};
    const TableDef envios{"Envios",
                          0,
                          {{"Numero", tipo::Integer, 2, 0, false, ""}, {"Pedido", tipo::Long, 4, 0, false, ""}},
                          {}};
    // This table carries AtributosSistema, so Corro leaves it out of the list, and the expected
    // note names it as a system table.
    const TableDef sistema{"MSysObjects",
                           static_cast<std::int32_t>(AtributosSistema),
                           {{"Id", tipo::Long, 4, 0, true, ""}},
                           {{"PrimaryKey", true, true, "+Id"}}};
    // porCodigo references Codigo, which is unique in Clientes through CodigoIdx but is not its
    // primary key. Engines differ on whether such a column may be referenced.
    const std::vector<Relation> porCodigo{Rel("Clientes", "Pedidos", 0, {{"Codigo", "Codigo"}})};
    const std::string_view porCodigoPg =
        "ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO);";
    // This is the shared tail of the SQL Server notes about dropped cascade actions. Each note
    // concatenates it after a prefix that names the key and the action left out.
    const std::string_view dosCaminos =
        " este motor no admite dos caminos de acciones en cascada hasta una tabla */";
    // In the Pervasive case neither helper is used: the expected text has no header, only B's
    // statement and an empty line, and A (NoExigida) yields nothing at all.
    return {
        {"the columns follow the referenced key's order", 8, false, {lineas, envios},
         {Rel("Lineas", "Envios", 0, {{"Numero", "Numero"}, {"Pedido", "Pedido"}})},
         ConGuiones({"ALTER TABLE ENVIOS ADD CONSTRAINT R FOREIGN KEY (PEDIDO, NUMERO) "
                     "REFERENCES LINEAS (PEDIDO, NUMERO);"})},
        {"a unique index is a key to PostgreSQL", 8, false, Dos, porCodigo, ConGuiones({porCodigoPg})},
        {"so is it to Sybase", 4, false, Dos, porCodigo,
         ConBarras({"ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO)"})},
        {"InterBase wants a key or unique constraint", 6, false, Dos, porCodigo,
         ConBarras({"/* Clave foránea R sin crear: (CODIGO) no es la clave primaria ni una restricción única "
                    "de CLIENTES en este script */",
                    "/* ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO); */"})},
        {"columns that are no key of the parent", 8, false, Dos,
         {Rel("Clientes", "Pedidos", 0, {{"Nombre", "Nombre"}})},
         ConGuiones({"-- Clave foránea R sin crear: (NOMBRE) no es la clave primaria ni un índice único "
                     "de CLIENTES en este script",
                     "-- ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (NOMBRE) REFERENCES CLIENTES (NOMBRE);"})},
        {"set null on a required column", 8, false, Dos, {Rel("Clientes", "Pedidos", BorraANulo, {{"Id", "Cliente"}})},
         ConGuiones({"-- Clave foránea R sin ON DELETE SET NULL: la columna CLIENTE no admite nulos",
                     "ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (ID);"})},
        {"cascade deletes win over set null", 8, false, Dos,
         {Rel("Clientes", "Pedidos", BorraEnCascada | BorraANulo | ActualizaEnCascada, {{"Id", "Alterno"}})},
         ConGuiones({"-- Clave foránea R sin ON DELETE SET NULL: la relación pide también ON DELETE CASCADE",
                     "ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (ALTERNO) REFERENCES CLIENTES (ID) "
                     "ON DELETE CASCADE ON UPDATE CASCADE;"})},
        {"a column the table does not have", 8, false, Dos, {Rel("Clientes", "Pedidos", 0, {{"Id", "Falta"}})},
         ConGuiones({"-- Relación R sin clave foránea: la columna Falta no está en la tabla Pedidos"})},
        {"a relationship without columns", 8, false, Dos, {Rel("Clientes", "Pedidos", 0, {})},
         ConGuiones({"-- Relación R sin clave foránea: no tiene columnas"})},
        {"a system table", 8, false, {Pedidos(), sistema}, {Rel("MSysObjects", "Pedidos", 0, {{"Id", "Alterno"}})},
         ConGuiones({"-- Relación R sin clave foránea: MSysObjects es una tabla de sistema"})},
        {"a table the database does not have", 8, false, Dos, {Rel("Borrada", "Pedidos", 0, {{"Id", "Alterno"}})},
         ConGuiones({"-- Relación R sin clave foránea: la tabla Borrada no está en la base de datos"})},
        {"tables and columns found whatever the case of their letters", 8, false, Dos,
         {Rel("CLIENTES", "pedidos", 0, {{"ID", "cliente"}})},
         ConGuiones({"ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (ID);"})},
        {"a key name taken by an index is its table's on PostgreSQL", 8, false, Dos,
         {Rel("Clientes", "Pedidos", 0, {{"Id", "Cliente"}}, "CodigoIdx")},
         ConGuiones({"ALTER TABLE PEDIDOS ADD CONSTRAINT CODIGOIDX FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (ID);"})},
        {"and shares the index namespace on InterBase", 6, false, Dos,
         {Rel("Clientes", "Pedidos", 0, {{"Id", "Cliente"}}, "CodigoIdx")},
         ConBarras({"ALTER TABLE PEDIDOS ADD CONSTRAINT PEDIDOS_CODIGOIDX FOREIGN KEY (CLIENTE) "
                    "REFERENCES CLIENTES (ID);"})},
        {"SQL Server refuses a cascade that closes a cycle", 1, true, Dos,
         {Rel("Pedidos", "Pedidos", BorraEnCascada, {{"Id", "Alterno"}})},
         ConBarras({"/* Clave foránea R sin ON DELETE CASCADE:" + std::string(dosCaminos),
                    "ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (ALTERNO) REFERENCES PEDIDOS (ID)"})},
        {"or a second path between two tables, of the same kind only", 1, true, Dos,
         {Rel("Clientes", "Pedidos", BorraEnCascada, {{"Id", "Cliente"}}, "A"),
          Rel("Clientes", "Pedidos", ActualizaEnCascada, {{"Id", "Alterno"}}, "B"),
          Rel("Clientes", "Pedidos", BorraANulo | ActualizaEnCascada, {{"Id", "Alterno"}}, "C")},
         ConBarras({"ALTER TABLE PEDIDOS ADD CONSTRAINT A FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (ID) "
                    "ON DELETE CASCADE",
                    "",
                    "ALTER TABLE PEDIDOS ADD CONSTRAINT B FOREIGN KEY (ALTERNO) REFERENCES CLIENTES (ID) "
                    "ON UPDATE CASCADE",
                    "",
                    "/* Clave foránea C sin ON DELETE SET NULL:" + std::string(dosCaminos),
                    "/* Clave foránea C sin ON UPDATE CASCADE:" + std::string(dosCaminos),
                    "ALTER TABLE PEDIDOS ADD CONSTRAINT C FOREIGN KEY (ALTERNO) REFERENCES CLIENTES (ID)"})},
        {"PostgreSQL takes any cascade", 8, true, Dos, {Rel("Pedidos", "Pedidos", BorraEnCascada, {{"Id", "Alterno"}})},
         ConGuiones({"ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (ALTERNO) REFERENCES PEDIDOS (ID) "
                     "ON DELETE CASCADE;"})},
        {"MySQL lets text lengths differ", 5, false, {Clientes(), Pedidos(8)}, porCodigo,
         ConBarras({"ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO);"})},
        {"SQL Server does not", 1, true, {Clientes(), Pedidos(8)}, porCodigo,
         ConBarras({"/* Clave foránea R sin crear: PEDIDOS.CODIGO es NVARCHAR(8) y CLIENTES.CODIGO es NVARCHAR(5): "
                    "este motor exige el mismo tipo */",
                    "/* ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO) */"})},
        {"SQLBase declares a parent's key once, before its first foreign key", 3, false, Dos,
         {Rel("Clientes", "Pedidos", 0, {{"Id", "Cliente"}}, "A"),
          Rel("Clientes", "Pedidos", 0, {{"Id", "Alterno"}}, "B")},
         ConBarras({"ALTER TABLE CLIENTES PRIMARY KEY (ID)", "",
                    "ALTER TABLE PEDIDOS FOREIGN KEY A (CLIENTE) REFERENCES CLIENTES", "",
                    "ALTER TABLE PEDIDOS FOREIGN KEY B (ALTERNO) REFERENCES CLIENTES"})},
        {"Pervasive writes only the keys, without what it lacks", 7, false, Dos,
         {Rel("Clientes", "Pedidos", NoExigida, {{"Id", "Cliente"}}, "A"),
          Rel("Clientes", "Pedidos", ActualizaEnCascada, {{"Id", "Alterno"}}, "B")},
         L({"ALTER TABLE PEDIDOS ADD CONSTRAINT B FOREIGN KEY (ALTERNO) REFERENCES CLIENTES (ID);", ""})},
    };
}

// The fixture has no members; it only ties the parameter type Caso to the suite.
class Foraneas : public ::testing::TestWithParam<Caso> {};

TEST_P(Foraneas, EachRelationshipBecomesWhatTheEngineTakes)
{
    const Caso& c = GetParam();
    // Each case runs with every table selected, no separate index file and a default
    // Configuracion.
    EXPECT_EQ(Bloque(Corro(c.cual, c.modernas, c.tablas, c.relaciones)), c.esperado);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// for example, "so is it to Sybase" becomes so_is_it_to_Sybase.
INSTANTIATE_TEST_SUITE_P(Casos, Foraneas, ::testing::ValuesIn(Casos()), [](const auto& info) {
    std::string nombre = info.param.que;
    // The cast to unsigned char keeps isalnum's argument in range for any byte of the text.
    for (char& c : nombre)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return nombre;
});

TEST(ForaneasCorrida, WithoutTheOptionRelationshipsChangeNoScript)
{
    // A single cascading relationship is run on every engine and with both values of Modernas.
    const std::vector<Relation> relaciones{Rel("Clientes", "Pedidos", relacion::BorraEnCascada, {{"Id", "Cliente"}})};
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        SCOPED_TRACE(cual);
        for (bool modernas : {false, true})
            EXPECT_EQ(Corro(cual, modernas, Dos, relaciones).sin, Corro(cual, modernas, Dos, {}).sin);
    }
}

TEST(ForaneasCorrida, NothingIsAddedWhenNoRelationshipReachesASelectedTable)
{
    // No relationship touches Otra.
    const TableDef otra{"Otra", 0, {{"Id", tipo::Long, 4, 0, true, ""}}, {{"PrimaryKey", true, true, "+Id"}}};
    const std::vector<TableDef> tablas{Clientes(), Pedidos(), otra};
    const std::vector<Relation> relaciones{Rel("Clientes", "Pedidos", 0, {{"Id", "Cliente"}})};
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        SCOPED_TRACE(cual);
        // With Clientes and Pedidos unselected, only Otra is written, the one relationship reaches
        // no selected table, and the block must be empty. The second check gives no relationships
        // at all, with the option still on.
        EXPECT_EQ(Bloque(Corro(cual, false, tablas, relaciones, {"Clientes", "Pedidos"})), "");
        EXPECT_EQ(Bloque(Corro(cual, false, tablas, {})), "");
    }
}

// A name too long for the engine is shortened as every other name, the
// comment giving the Access name, and the statement uses the short one.
TEST(ForaneasCorrida, ALongKeyNameIsShortenedAndNamed)
{
    // The name has 29 characters, more than the 18 checked below for engine 10.
    const std::string largo = "ClientesDeCadaUnoDeLosPedidos";
    const std::string bloque =
        Bloque(Corro(10, false, Dos, {Rel("Clientes", "Pedidos", 0, {{"Id", "Cliente"}}, largo)}));
    // The note carries the short name right after this marker, up to the next space.
    const std::string marca = "-- Nombre acortado: ";
    const auto nota = bloque.find(marca);
    ASSERT_NE(nota, std::string::npos) << bloque;
    const auto inicio = nota + marca.size();
    // If no space follows, find gives npos, and substr takes the rest of the block as the name.
    const std::string corto = bloque.substr(inicio, bloque.find(' ', inicio) - inicio);
    // The shortened name must fit in 18 characters.
    EXPECT_LE(corto.size(), 18u);
    // The note must also give the full relationship name as Access has it.
    EXPECT_NE(bloque.find("(en Access: " + largo + ")"), std::string::npos) << bloque;
    // The statement must use the short name, which proves the shortening reached the SQL as well
    // as the note.
    EXPECT_NE(bloque.find("ADD CONSTRAINT " + corto + " FOREIGN KEY"), std::string::npos) << bloque;
}

// Oracle's keys name their tables under the schema, as its key statements
// do; the key's own name is never qualified.
TEST(ForaneasCorrida, OracleKeysNameTheirTablesUnderTheSchema)
{
    Configuracion config;
    config.Esquema = "Ventas";
    const std::vector<Relation> relaciones{Rel("Clientes", "Pedidos", relacion::BorraEnCascada, {{"Id", "Cliente"}})};
    // The table names are quoted and qualified with the schema. The key name "R" is quoted but
    // unqualified. The column names stay bare.
    EXPECT_EQ(Bloque(Corro(2, false, Dos, relaciones, {}, false, config)),
              L({"/* Claves foráneas */",
                 "ALTER TABLE \"Ventas\".\"PEDIDOS\" ADD CONSTRAINT \"R\" FOREIGN KEY (CLIENTE) "
                 "REFERENCES \"Ventas\".\"CLIENTES\" (ID) ON DELETE CASCADE;",
                 ""}));
}

// With a separate index file the keys come after every index, in that file.
TEST(ForaneasCorrida, KeysGoToTheIndexFileAfterEveryIndex)
{
    const std::vector<Relation> relaciones{Rel("Clientes", "Pedidos", 0, {{"Codigo", "Codigo"}})};
    // Passing true for indices makes the run write scriptidx.sql, which Corro appends after
    // script.sql.
    const Guion g = Corro(8, false, Dos, relaciones, {}, true);
    const std::string bloque = Bloque(g);
    EXPECT_EQ(bloque, L({"-- Claves foráneas",
                         "ALTER TABLE PEDIDOS ADD CONSTRAINT R FOREIGN KEY (CODIGO) REFERENCES CLIENTES (CODIGO);",
                         ""}));
    // The header is checked against the last CREATE UNIQUE INDEX CODIGOIDX in the text, so the
    // keys must follow that index. A missing header would give npos and pass this line, but the
    // check on the block above would already fail.
    EXPECT_GT(g.con.find("-- Claves foráneas"), g.con.rfind("CREATE UNIQUE INDEX CODIGOIDX"));
    // The header must also follow the index script's title, which places the keys in the index
    // file's part of the joined text.
    EXPECT_GT(g.con.find("-- Claves foráneas"), g.con.find("Script para la creación de Indices"));
}

// The tables in the order the PostgreSQL script creates them.
std::string OrdenCreado(const std::vector<std::string>& nombres, const std::vector<Relation>& relaciones, bool drop,
                        const std::set<std::string>& sinElegir = {})
{
    // Every table gets a required Id as its primary key and a plain Otro column. The relationships
    // run from each child's Otro to its parent's Id.
    std::vector<TableDef> tablas;
    for (const std::string& n : nombres)
        tablas.push_back({n, 0, {{"Id", tipo::Long, 4, 0, true, ""}, {"Otro", tipo::Long, 4, 0, false, ""}},
                          {{"PrimaryKey", true, true, "+Id"}}});
    const prueba::CarpetaTemporal carpeta;
    OrigenMemoria origen(tablas, relaciones);
    ParametrosCorrida p;
    // This is the engine of the PostgreSQL cases. Unlike Corro, the list uses the raw names, and
    // the run stops after one pass with the option on.
    p.CHKScript[8] = true;
    p.TXTArchivo[8] = (carpeta / "script.sql").string();
    for (const std::string& n : nombres) p.List1.push_back({n, sinElegir.count(n) == 0});
    p.Opciones.Drop = drop;
    p.Opciones.ClavesForaneas = true;
    prueba::InterfazGuion ui;
    EXPECT_TRUE(GenerarScrip(8, p, {}, origen, ui));
    const std::string texto = prueba::LeoTexto(carpeta / "script.sql");
    std::string orden;
    // The leading newline limits matches to CREATE TABLE at the start of a line. Each name is the
    // text up to the next '(', and the names are joined by single spaces.
    const std::string marca = "\nCREATE TABLE ";
    // Searching from i + 1 moves past the current match, so each statement is counted once.
    for (auto i = texto.find(marca); i != std::string::npos; i = texto.find(marca, i + 1)) {
        const auto inicio = i + marca.size();
        orden += (orden.empty() ? "" : " ") + texto.substr(inicio, texto.find('(', inicio) - inicio);
    }
    return orden;
}

// A script with DROP runs again over the keys of its earlier run, and a
// parent cannot be dropped while its children stand: each table is written
// after every table that refers to it.
TEST(ForaneasCorrida, WithDropChildrenComeBeforeTheTablesTheyReferTo)
{
    using namespace relacion;
    // Each relationship is named parent plus child; for example, ref("A", "B") is "AB". Several
    // relationships in one case therefore never share a name.
    const auto ref = [](std::string padre, std::string hija, std::int32_t atributos = 0) {
        return Rel(std::move(padre), std::move(hija), atributos, {{"Id", "Otro"}}, padre + hija);
    };
    // Traces of the cases: in the cycle, A and B wait on each other, so C comes first and A, B
    // follow in list order. In the unrelated case, A waits for B, while X and B are ready in list
    // order, giving X B A. A self-reference and an unselected child hold nobody back, and
    // NoExigida orders nothing.
    const struct {
        const char* que;
        std::vector<std::string> tablas;
        std::vector<Relation> relaciones;
        bool drop;
        std::set<std::string> sinElegir;
        std::string orden;
    } casos[] = {
        {"a chain, children first", {"A", "B", "C"}, {ref("A", "B"), ref("B", "C")}, true, {}, "C B A"},
        {"without DROP the list's order", {"A", "B", "C"}, {ref("A", "B"), ref("B", "C")}, false, {}, "A B C"},
        {"unrelated tables keep their place among the ready ones", {"A", "X", "B"}, {ref("A", "B")}, true, {}, "X B A"},
        {"a parent of two children after both", {"P", "H1", "H2"}, {ref("P", "H2"), ref("P", "H1")}, true, {}, "H1 H2 P"},
        {"an unenforced relationship orders nothing", {"A", "B"}, {ref("A", "B", NoExigida)}, true, {}, "A B"},
        {"a table referring to itself", {"A", "B"}, {ref("A", "A")}, true, {}, "A B"},
        {"a child left out of the run", {"A", "B"}, {ref("A", "B")}, true, {"B"}, "A"},
        {"a cycle falls back to the list's order", {"A", "B", "C"}, {ref("A", "B"), ref("B", "A")}, true, {}, "C A B"},
    };
    // SCOPED_TRACE names the failing case, since the eight cases share one test.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        EXPECT_EQ(OrdenCreado(caso.tablas, caso.relaciones, caso.drop, caso.sinElegir), caso.orden);
    }
}

}  // namespace
}  // namespace tarvilo
