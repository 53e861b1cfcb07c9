/*
 * Checks the key, index and grant stages of the script writers, engine by engine, by passing small
 * TableDef values through a test engine and comparing the SQL text with expected lines. Etapas
 * names the table first and then writes the key and the indexes, because both writers take the
 * names from that one naming step. Clave writes only the key into one string. ListaDe cuts a
 * column list out of the engine 0 text. Engines appear only by number; the test names give some of
 * them (2 Oracle, 5 MySQL, 8 PostgreSQL).
 */
#include "esquemas.h"
#include "generator/escritores/escritores.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

using prueba::Abierto;
using prueba::L;

// The key and index stages of a table, after its naming step (the columns
// are not written); `clave`: the key stage too.
void Etapas(int cual, const TableDef& t, const OpcionesScript& op, const Configuracion& config, Destino& d,
            bool clave = true)
{
    // The test engine is built from the engine number, the options and the configuration; its C
    // member goes to every writer, and its Nombres member names the table.
    prueba::MotorPrueba m(cual, op, config);
    const prueba::Preparada p(t);
    // The names are computed once and shared by the key and the index writers, so both name the
    // same table and constraints.
    const NombresTabla& n = m.Nombres.Nombro(p.T);
    // The key always goes to the data stream, while EscriboIndices takes the whole Destino so it
    // can send indexes to the separate stream when one is set.
    if (clave) EscriboClavePrimaria(m.C, p.T, n, d.Datos);
    EscriboIndices(m.C, p.T, n, d);
}

// Uses default options; the configuration is passed through for the Oracle schema and tablespace
// cases.
std::string Clave(int cual, const TableDef& t, const Configuracion& config = {})
{
    prueba::MotorPrueba m(cual, {}, config);
    const prueba::Preparada p(t);
    std::string s;
    EscriboClavePrimaria(m.C, p.T, m.Nombres.Nombro(p.T), s);
    return s;
}

// The column list of a key (`desc` false) or of an index on `fields`, as
// SQL Server 6.5 writes it.
std::string ListaDe(std::string_view fields, bool desc)
{
    // A table with no fields and one index named I: primary and unique for a key list, or a plain
    // index when `desc` is true, since a key drops the DESC marker.
    const TableDef t{"T", 0, {}, {{"I", !desc, !desc, std::string(fields)}}};
    std::string s;
    // The data and index streams are the same string, so everything lands in s.
    Destino d{s, s};
    Etapas(0, t, {}, {}, d);
    // Each form opens its list differently: the key form ends a line with CLUSTERED and opens the
    // parenthesis on the next line, and the index form opens it right after the table name.
    const std::string inicio = desc ? "CREATE INDEX I ON T(" : "CLUSTERED\r\n(";
    // The list ends at the first ")\r\n" after its start; for "+A;-B" as an index, "CREATE INDEX I
    // ON T(A, B DESC)\r\n" gives "A, B DESC".
    const auto ini = s.find(inicio) + inicio.size();
    return s.substr(ini, s.find(")\r\n", ini) - ini);
}

TableDef ConClave(const char* fields)
{
    // Clientes with one Long field Id and one primary, unique index named PrimaryKey on `fields`.
    return {"Clientes", 0, {{"Id", tipo::Long, 4, 0, false, ""}}, {{"PrimaryKey", true, true, fields}}};
}

TEST(ListaCamposIndice, EntriesThroughTheSafeForm)
{
    struct Caso {
        const char* fields;
        bool desc;
        const char* lista;
    };
    // Names are upper-cased and a name holding a space or another odd character goes in brackets.
    // An entry without a leading sign joins the entry before it ("+a;b;+c" gives "[A;B], C"), and
    // "+a+b" stays one name.
    const Caso casos[] = {
        {"+Id;+Codigo", false, "ID, CODIGO"},
        {"+Id", false, "ID"},
        {"+A;-B", true, "A, B DESC"},
        {"-A;+B", false, "A, B"},
        {"+Order ID;+x", false, "[ORDER ID], X"},
        {"+a+b", false, "[A+B]"},
        {"+a;b;+c", false, "[A;B], C"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ListaDe(c.fields, c.desc), c.lista) << c.fields;
}

TEST(ClavePrimaria, Examples)
{
    const TableDef t = ConClave("+Id;+Codigo");
    // Engine 0 adds the key with a separate ALTER TABLE spread over lines, and engine 8 writes it
    // as an inline constraint with a "--" heading.
    EXPECT_EQ(Clave(0, t), L({"/* Clave Primaria */", "ALTER TABLE CLIENTES WITH NOCHECK ADD",
                              "CONSTRAINT PRIMARYKEY PRIMARY KEY CLUSTERED", "(ID, CODIGO)", ""}));
    EXPECT_EQ(Clave(8, t), Abierto({"-- Clave Primaria", "             CONSTRAINT PRIMARYKEY PRIMARY KEY (ID, CODIGO)"}));
}

TEST(ClavePrimaria, EveryOtherEngine)
{
    const TableDef t = ConClave("+Id");
    // Each engine has its own form. Engine 3 writes a unique index instead of a constraint, engine
    // 4 closes the table's parenthesis on the key line, engine 7 has no heading and engine 9
    // writes UNIQUE. Engine 2 has a test of its own.
    const std::pair<int, std::string> casos[] = {
        {0, L({"/* Clave Primaria */", "ALTER TABLE CLIENTES WITH NOCHECK ADD",
               "CONSTRAINT PRIMARYKEY PRIMARY KEY CLUSTERED", "(ID)", ""})},
        {1, Abierto({"/* Clave Primaria */", "             CONSTRAINT PRIMARYKEY PRIMARY KEY CLUSTERED (ID)"})},
        {3, L({"/* Clave Primaria */", "CREATE UNIQUE INDEX PRIMARYKEY ON CLIENTES(ID)", ""})},
        {4, L({"/* Clave Primaria */", "PRIMARY KEY (ID))", ""})},
        {5, Abierto({"/* Clave Primaria */", "             PRIMARY KEY (ID)"})},
        {6, Abierto({"/* Clave Primaria */", "             PRIMARY KEY (ID)"})},
        {7, "             PRIMARY KEY (ID)"},
        {9, Abierto({"/* Clave Primaria */", "             UNIQUE (ID)"})},
        {10, Abierto({"-- Clave Primaria", "             CONSTRAINT PRIMARYKEY PRIMARY KEY (ID)"})},
    };
    for (const auto& [cual, texto] : casos) EXPECT_EQ(Clave(cual, t), texto) << cual;
}

TEST(ClavePrimaria, OnlyTheFirstPrimaryIndexAndWithoutDesc)
{
    // The earlier non-primary "Otro" and the later second primary "Segunda" are both ignored, and
    // "-Fecha" loses its DESC marker in the key.
    TableDef t = ConClave("+Id;-Fecha");
    t.Indexes.insert(t.Indexes.begin(), {"Otro", false, true, "+X"});
    t.Indexes.push_back({"Segunda", true, true, "+Y"});
    EXPECT_EQ(Clave(5, t), Abierto({"/* Clave Primaria */", "             PRIMARY KEY (ID, FECHA)"}));
}

TEST(ClavePrimaria, OracleFourForms)
{
    struct Caso {
        const char* esquema;
        const char* tablespace;
        std::string texto;
    };
    // The schema qualifies both the index and the table in double quotes, and the index tablespace
    // adds a TABLESPACE clause before STORAGE. The tablespace keeps its case and spaces ("Idx
    // Data"), while the table name is upper-cased.
    const Caso casos[] = {
        {"", "", L({"/* Clave Primaria */", "CREATE UNIQUE INDEX \"PRIMARYKEY\" ON \"CLIENTES\"(ID)",
                    "STORAGE (MAXEXTENTS UNLIMITED);",
                    "ALTER TABLE \"CLIENTES\" ADD( CONSTRAINT \"PRIMARYKEY\" PRIMARY KEY (ID));", ""})},
        {"", "Idx Data", L({"/* Clave Primaria */", "CREATE UNIQUE INDEX \"PRIMARYKEY\" ON \"CLIENTES\"(ID)",
                            "TABLESPACE \"Idx Data\" STORAGE (MAXEXTENTS UNLIMITED);",
                            "ALTER TABLE \"CLIENTES\" ADD( CONSTRAINT \"PRIMARYKEY\" PRIMARY KEY (ID));", ""})},
        {"Ventas", "", L({"/* Clave Primaria */",
                          "CREATE UNIQUE INDEX \"Ventas\".\"PRIMARYKEY\" ON \"Ventas\".\"CLIENTES\"(ID)",
                          "STORAGE (MAXEXTENTS UNLIMITED);",
                          "ALTER TABLE \"Ventas\".\"CLIENTES\" ADD( CONSTRAINT \"PRIMARYKEY\" PRIMARY KEY (ID));", ""})},
        {"Ventas", "IDX", L({"/* Clave Primaria */",
                             "CREATE UNIQUE INDEX \"Ventas\".\"PRIMARYKEY\" ON \"Ventas\".\"CLIENTES\"(ID)",
                             "TABLESPACE \"IDX\" STORAGE (MAXEXTENTS UNLIMITED);",
                             "ALTER TABLE \"Ventas\".\"CLIENTES\" ADD( CONSTRAINT \"PRIMARYKEY\" PRIMARY KEY (ID));",
                             ""})},
    };
    for (const Caso& c : casos) {
        // A fresh configuration for each case, so no schema or tablespace carries over.
        Configuracion config;
        config.Esquema = c.esquema;
        config.TablespaceIndices = c.tablespace;
        EXPECT_EQ(Clave(2, ConClave("+Id"), config), c.texto) << c.esquema << "/" << c.tablespace;
    }
}

// From the key clause to the end of the table (the columns are not shown).
prueba::TextoTabla FinDeTabla(int cual, bool separado, const Configuracion& config = {})
{
    // A table with a key and two further indexes; op.Indices decides whether index text gets its
    // own stream.
    const TableDef t = prueba::ClientesConIndices();
    OpcionesScript op;
    op.Indices = separado;
    prueba::TextoTabla r;
    // Without a separate file, index text goes into the same string as the data.
    Destino d{r.datos, separado ? r.indices : r.datos};
    Etapas(cual, t, op, config, d);
    return r;
}

TEST(Indices, ExamplesForEngines1And5And9)
{
    // Engine 1 closes the table at the key and writes CREATE INDEX statements after it. Engine 5
    // keeps the indexes as clauses inside CREATE TABLE and ends with ENGINE=InnoDB. Engine 9 ends
    // each statement with a dot.
    EXPECT_EQ(FinDeTabla(1, false).datos,
              L({"/* Clave Primaria */", "             CONSTRAINT PRIMARYKEY PRIMARY KEY CLUSTERED (ID))",
                 "/* Indices */", "CREATE UNIQUE INDEX CODIGOIDX ON CLIENTES(CODIGO)", "",
                 "CREATE INDEX NOMBREIDX ON CLIENTES(NOMBRE, APELLIDO)", "", ""}));
    EXPECT_EQ(FinDeTabla(5, false).datos,
              L({"/* Clave Primaria */", "             PRIMARY KEY (ID),", "/* Indices */",
                 "             UNIQUE CODIGOIDX (CODIGO),",
                 "             INDEX NOMBREIDX (NOMBRE, APELLIDO)) ENGINE=InnoDB;", ""}));
    EXPECT_EQ(FinDeTabla(9, false).datos,
              L({"/* Clave Primaria */", "             UNIQUE (ID)).", "/* Indices */",
                 "CREATE UNIQUE INDEX CODIGOIDX ON CLIENTES (CODIGO).",
                 "CREATE INDEX NOMBREIDX ON CLIENTES (NOMBRE, APELLIDO).", ""}));
}

TEST(Indices, PostgreSqlWithASeparateIndexFile)
{
    // With the separate file, the key's line closes the table with ");" in the data stream, and
    // the indexes go only to the index stream.
    const auto r = FinDeTabla(8, true);
    EXPECT_EQ(r.datos, L({"-- Clave Primaria", "             CONSTRAINT PRIMARYKEY PRIMARY KEY (ID));"}));
    EXPECT_EQ(r.indices, L({"-- Indices", "CREATE UNIQUE INDEX CODIGOIDX ON CLIENTES (CODIGO);",
                            "CREATE INDEX NOMBREIDX ON CLIENTES (NOMBRE, APELLIDO);", ""}));
}

TEST(Indices, OracleWritesUniqueAndItsStorage)
{
    Configuracion config;
    config.Esquema = "S";
    config.TablespaceIndices = "TI";
    const auto r = FinDeTabla(2, true, config);
    // Both the unique and the plain index are qualified with schema S and stored in tablespace TI.
    EXPECT_EQ(r.indices, L({"/* Indices */", "CREATE UNIQUE INDEX \"S\".\"CODIGOIDX\" ON \"S\".\"CLIENTES\"(CODIGO)",
                            "TABLESPACE \"TI\" STORAGE (MAXEXTENTS UNLIMITED);", "",
                            "CREATE INDEX \"S\".\"NOMBREIDX\" ON \"S\".\"CLIENTES\"(NOMBRE, APELLIDO)",
                            "TABLESPACE \"TI\" STORAGE (MAXEXTENTS UNLIMITED);", ""}));
}

TEST(Indices, OracleSchemaAndTablespaceStayOneNameWhateverTheyHold)
{
    Configuracion config;
    // A double quote inside a value is doubled, so the schema and both tablespaces stay one quoted
    // identifier each.
    config.Esquema = "a\"; DROP TABLE x; --";
    config.TablespaceIndices = "t\"s";
    config.TablespaceTablas = "u\"v";
    // EscriboUna writes the whole table, so the CREATE TABLE line and the table's tablespace are
    // checked as well.
    const std::string s = prueba::EscriboUna(2, ConClave("+Id"), {}, config).datos;
    EXPECT_TRUE(s.find("CREATE TABLE \"a\"\"; DROP TABLE x; --\".\"CLIENTES\"(") != std::string::npos) << s;
    EXPECT_TRUE(s.find(")TABLESPACE \"u\"\"v\" STORAGE (MAXEXTENTS UNLIMITED);") != std::string::npos) << s;
    EXPECT_TRUE(s.find("\r\nTABLESPACE \"t\"\"s\" STORAGE (MAXEXTENTS UNLIMITED);\r\nALTER TABLE") != std::string::npos) << s;
}

TEST(Indices, DescendingColumnsAndAnIndexBeforeTheKey)
{
    // A plain index named Desc on a descending column, listed before the primary key, which is on
    // the same descending column.
    TableDef t{"T", 0, {{"A", tipo::Integer, 2, 0, false, ""}},
               {{"Desc", false, false, "-A"}, {"PK", true, true, "-A"}}};
    std::string s;
    Destino d{s, s};
    Etapas(8, t, {}, {}, d);
    // The key is still written first and drops DESC. The index keeps "A DESC", and its name DESC,
    // which is also an SQL keyword, is quoted.
    EXPECT_EQ(s, L({"-- Clave Primaria", "             CONSTRAINT PK PRIMARY KEY (A));", "-- Indices",
                    "CREATE INDEX \"DESC\" ON T (A DESC);", ""}));
    std::string m;
    Destino dm{m, m};
    Etapas(5, t, {}, {}, dm);
    // Engine 5 quotes the same name with backquotes.
    EXPECT_NE(m.find("             INDEX `DESC` (A DESC)) ENGINE=InnoDB;"), std::string::npos) << m;
}

TEST(Indices, OnlyAKeyClosesTheStatement)
{
    const TableDef t = ConClave("+Id");
    // With the key stage skipped and no other index, the index stage alone writes whatever closes
    // the CREATE TABLE: nothing for engines 0 and 3, and a terminator for the others.
    const std::pair<int, std::string> casos[] = {
        {0, ""}, {3, ""},
        {1, "\r\n"}, {5, ") ENGINE=InnoDB;\r\n\r\n"}, {6, ");\r\n\r\n"}, {7, ");\r\n\r\n"},
        {8, ");\r\n\r\n"}, {9, ").\r\n\r\n"}, {10, ");\r\n\r\n"},
    };
    for (const auto& [cual, texto] : casos) {
        std::string s;
        Destino d{s, s};
        Etapas(cual, t, {}, {}, d, false);
        // Engine 1 writes an extra ")\r\n" before its closing text.
        EXPECT_EQ(s, cual == 1 ? ")\r\n" + texto : texto) << cual;
    }
}

// A table without a primary index still gives a valid statement.
TEST(SinClavePrimaria, EveryEngineClosesItsStatement)
{
    const TableDef sinIndices{"Notas", 0, {{"Id", tipo::Integer, 2, 0, false, ""}, {"Texto", tipo::Text, 20, 0, false, ""}}, {}};
    TableDef conIndice = sinIndices;
    conIndice.Indexes = {{"TextoIdx", false, false, "+Texto"}};
    struct Caso {
        int cual;
        std::string sinIndices, conIndice;
    };
    // Engine 9's header (cabI) writes INTEGER without NULL; engines 5 and 8 spell theirs out in
    // full.
    const std::string cab = "CREATE TABLE NOTAS(\r\n             ID INT NULL,\r\n";
    const std::string cabI = "CREATE TABLE NOTAS(\r\n             ID INTEGER,\r\n";
    const Caso casos[] = {
        {0, cab + L({"             TEXTO VARCHAR(20) NULL", ")", ""}),
         cab + L({"             TEXTO VARCHAR(20) NULL", ")", "", "/* Indices */", "CREATE INDEX TEXTOIDX ON NOTAS(TEXTO)", ""})},
        {1, cab + L({"             TEXTO VARCHAR(20) NULL)", ""}),
         cab + L({"             TEXTO VARCHAR(20) NULL)", "/* Indices */", "CREATE INDEX TEXTOIDX ON NOTAS(TEXTO)", "", ""})},
        {4, cab + L({"             TEXTO VARCHAR(20) NULL", "", "", ")", ""}),
         cab + L({"             TEXTO VARCHAR(20) NULL", "", "", ")", "", "/* Indices */",
                  "CREATE INDEX TEXTOIDX ON NOTAS(TEXTO)", ""})},
        {5, "CREATE TABLE NOTAS(\r\n             ID INT NULL,\r\n" +
                L({"             TEXTO VARCHAR(20) NULL) ENGINE=InnoDB;", ""}),
         "CREATE TABLE NOTAS(\r\n             ID INT NULL,\r\n" +
             L({"             TEXTO VARCHAR(20) NULL,", "/* Indices */", "             INDEX TEXTOIDX (TEXTO)) ENGINE=InnoDB;", ""})},
        {8, "CREATE TABLE NOTAS(\r\n             ID INTEGER NULL,\r\n" + L({"             TEXTO VARCHAR(20) NULL);", ""}),
         "CREATE TABLE NOTAS(\r\n             ID INTEGER NULL,\r\n" +
             L({"             TEXTO VARCHAR(20) NULL);", "-- Indices", "CREATE INDEX TEXTOIDX ON NOTAS (TEXTO);", ""})},
        {9, cabI + L({"             TEXTO CHARACTER(20)).", ""}),
         cabI + L({"             TEXTO CHARACTER(20)).", "/* Indices */", "CREATE INDEX TEXTOIDX ON NOTAS (TEXTO).", ""})},
    };
    for (const Caso& c : casos) {
        // Cuts off the leading table comment so only the statements are compared.
        const auto quitaComentario = [](std::string s) { return s.substr(s.find("CREATE TABLE")); };
        // With an index, engine 5 ends the last column with a comma and closes the table after its
        // INDEX clause.
        EXPECT_EQ(quitaComentario(prueba::EscriboUna(c.cual, sinIndices).datos), c.sinIndices) << c.cual;
        EXPECT_EQ(quitaComentario(prueba::EscriboUna(c.cual, conIndice).datos), c.conIndice) << c.cual;
    }
}

TEST(Permisos, ExampleForEngines8And0)
{
    // Only ticked entries get a grant; "Otra" is skipped.
    const std::vector<EntradaLista> lista{{"Clientes", true}, {"Otra", false}, {"Facturas", true}};
    OpcionesScript op;
    op.Permisos = true;
    op.UsrPermisos = "ventas";
    std::string s8, s0;
    EscriboPermisos(prueba::MotorPrueba(8, op).C, lista, s8);
    EscriboPermisos(prueba::MotorPrueba(0, op).C, lista, s0);
    // Engine 8 ends each grant with ";" under a "--" heading, and engine 0 writes no terminator.
    EXPECT_EQ(s8, L({"-- Permisos", "GRANT SELECT,INSERT,UPDATE,DELETE ON CLIENTES TO ventas;",
                     "GRANT SELECT,INSERT,UPDATE,DELETE ON FACTURAS TO ventas;"}));
    EXPECT_EQ(s0, L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON CLIENTES TO ventas",
                     "GRANT SELECT,INSERT,UPDATE,DELETE ON FACTURAS TO ventas"}));
}

TEST(Permisos, TerminatorsSchemaAndTheUserAsTyped)
{
    const std::vector<EntradaLista> lista{{"Order Details", true}};
    OpcionesScript op;
    op.Permisos = true;
    // The user is written exactly as typed, surrounding spaces included, which gives two spaces
    // after TO.
    op.UsrPermisos = " Ventas ";
    Configuracion config;
    // A table name with a space is quoted as each engine quotes names: double quotes for 7 and 9,
    // brackets for 1. Engine 7 writes no heading.
    const std::pair<int, std::string> casos[] = {
        {7, L({"GRANT SELECT,INSERT,UPDATE,DELETE ON \"ORDER DETAILS\" TO  Ventas ;"})},
        {9, L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON \"ORDER DETAILS\" TO  Ventas ."})},
        {1, L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON [ORDER DETAILS] TO  Ventas "})},
    };
    for (const auto& [cual, texto] : casos) {
        std::string s;
        EscriboPermisos(prueba::MotorPrueba(cual, op, config).C, lista, s);
        EXPECT_EQ(s, texto) << cual;
    }
    // The schema is set only after the loop, so only the Oracle grant is qualified with it.
    config.Esquema = "Esq";
    std::string s;
    EscriboPermisos(prueba::MotorPrueba(2, op, config).C, {{"Clientes", true}}, s);
    EXPECT_EQ(s, L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON \"Esq\".\"CLIENTES\" TO  Ventas ;"}));
}

}  // namespace
}  // namespace tarvilo
