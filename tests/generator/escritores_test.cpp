/*
 * Checks, engine index by engine index, the text the table writers produce, one stage at a time:
 * the prologue of DROP and autonumber statements, the CREATE TABLE column list, a column's NULL
 * and DEFAULT clause, default literals, quoted identifiers and comment lines. Prologo and Columnas
 * each build a prueba::MotorPrueba for one engine, prepare the table, take its names from
 * m.Nombres and register the table's name with the dialect before calling only the writer under
 * test. EscriboUna and Clausula from the test helpers cover whole tables and single clauses.
 * Expected texts are given as lists of lines to L.
 */
#include "esquemas.h"
#include "generator/escritores/escritores.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

using prueba::Abierto;
using prueba::L;

// The stages of a table up to its CREATE TABLE statement.
std::string Prologo(int cual, const TableDef& t, const OpcionesScript& op, const Configuracion& config = {})
{
    // The table's written name goes through AgregoObjeto first, as in Columnas. Autonumeradores
    // and EscriboDropTabla then append to the same s in that order and share the flag hay, which
    // starts false.
    prueba::MotorPrueba m(cual, op, config);
    const prueba::Preparada p(t);
    const NombresTabla& n = m.Nombres.Nombro(p.T);
    std::string tabla;
    m.D.AgregoObjeto(tabla, n.Tabla, n.TablaEscrita);
    std::string s;
    bool hay = false;
    Autonumeradores(m.C, p.T, n, tabla, s, hay);
    EscriboDropTabla(m.C, s, tabla, hay);
    return s;
}

TEST(Prologo, ExamplesWithDropAndAnAutonumber)
{
    OpcionesScript drop;
    drop.Drop = true;
    const TableDef t = prueba::Clientes();
    // Engine 0 makes Id an IDENTITY column, so Drop gives only the guarded DROP TABLE and a GO,
    // with no autonumber block.
    EXPECT_EQ(Prologo(0, t, drop), L({"IF OBJECT_ID('CLIENTES') IS NOT NULL", "    DROP TABLE CLIENTES", "GO", ""}));
    // Engine 2 writes DROP SEQUENCE without IF EXISTS, then the sequence, then DROP TABLE last.
    // Engine 8 writes its DROP TABLE inside the autonumber block, before the sequence, and nothing
    // after it.
    EXPECT_EQ(Prologo(2, t, drop), L({"", "/* Autonumerador */", "DROP SEQUENCE CLIENTES_ID;",
                                      "CREATE SEQUENCE CLIENTES_ID INCREMENT BY 1;", "", "DROP TABLE CLIENTES;"}));
    EXPECT_EQ(Prologo(8, t, drop), L({"", "-- Autonumerador", "DROP TABLE IF EXISTS CLIENTES;",
                                      "DROP SEQUENCE IF EXISTS CLIENTES_ID;", "CREATE SEQUENCE CLIENTES_ID;", ""}));
    // Engine 9 ends each statement with a period instead of a semicolon.
    EXPECT_EQ(Prologo(9, t, drop), L({"", "/* Autonumerador */", "DROP SEQUENCE IF EXISTS CLIENTES_ID.",
                                      "CREATE SEQUENCE CLIENTES_ID.", "", "DROP TABLE IF EXISTS CLIENTES."}));
}

TEST(Prologo, EachEngineWithAndWithoutDrop)
{
    OpcionesScript drop;
    drop.Drop = true;
    const TableDef t = prueba::Clientes();
    TableDef sinAuto = t;
    sinAuto.Fields[0].Attributes = 0;
    struct Caso {
        int cual;
        std::string conDrop, sinDrop, sinAutonumerico;
    };
    // Each case is checked three ways: Drop with the autonumber, no options, and Drop with Id's
    // attributes cleared. An empty sinDrop means the engine writes nothing without Drop. Only
    // engines 6 and 8 still create their generator or sequence without Drop.
    const Caso casos[] = {
        {1, L({"IF OBJECT_ID('CLIENTES') IS NOT NULL", "    DROP TABLE CLIENTES", "GO", ""}), "",
         L({"IF OBJECT_ID('CLIENTES') IS NOT NULL", "    DROP TABLE CLIENTES", "GO", ""})},
        {3, L({"DROP TABLE CLIENTES"}), "", L({"DROP TABLE CLIENTES"})},
        {4, L({"DROP TABLE CLIENTES"}), "", L({"DROP TABLE CLIENTES"})},
        {5, L({"DROP TABLE IF EXISTS CLIENTES;"}), "", L({"DROP TABLE IF EXISTS CLIENTES;"})},
        {6, L({"", "/* Autonumerador */", "DROP GENERATOR CLIENTES_ID;", "CREATE GENERATOR CLIENTES_ID;", "",
               "DROP TABLE CLIENTES;"}),
         L({"", "/* Autonumerador */", "CREATE GENERATOR CLIENTES_ID;", ""}), L({"DROP TABLE CLIENTES;"})},
        {7, L({"DROP TABLE CLIENTES;"}), "", L({"DROP TABLE CLIENTES;"})},
        {8, L({"", "-- Autonumerador", "DROP TABLE IF EXISTS CLIENTES;", "DROP SEQUENCE IF EXISTS CLIENTES_ID;",
               "CREATE SEQUENCE CLIENTES_ID;", ""}),
         L({"", "-- Autonumerador", "CREATE SEQUENCE CLIENTES_ID;", ""}), L({"DROP TABLE IF EXISTS CLIENTES;"})},
        {10, L({"DROP TABLE CLIENTES;"}), "", L({"DROP TABLE CLIENTES;"})},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Prologo(c.cual, t, drop), c.conDrop) << c.cual;
        EXPECT_EQ(Prologo(c.cual, t, {}), c.sinDrop) << c.cual;
        EXPECT_EQ(Prologo(c.cual, sinAuto, drop), c.sinAutonumerico) << c.cual;
    }
}

TEST(Prologo, TwoAutonumbersGiveTwoBlocksAndAnyOtherFieldNone)
{
    OpcionesScript drop;
    drop.Drop = true;
    // A and C are Long fields with the 0x10 attribute and each gets a block. B carries the same
    // attribute but is an Integer and gets none. Each block repeats DROP TABLE IF EXISTS T, so the
    // table's drop is written once per autonumber.
    TableDef t{"T", 0, {{"A", tipo::Long, 4, 0x10, false, ""}, {"B", tipo::Integer, 2, 0x10, false, ""},
                        {"C", tipo::Long, 4, 0x10, false, ""}}, {}};
    EXPECT_EQ(Prologo(8, t, drop),
              L({"", "-- Autonumerador", "DROP TABLE IF EXISTS T;", "DROP SEQUENCE IF EXISTS T_A;", "CREATE SEQUENCE T_A;",
                 "", "", "-- Autonumerador", "DROP TABLE IF EXISTS T;", "DROP SEQUENCE IF EXISTS T_C;",
                 "CREATE SEQUENCE T_C;", ""}));
}

TEST(Prologo, OracleSchemaQuotesAsTyped)
{
    OpcionesScript drop;
    drop.Drop = true;
    Configuracion config;
    config.Esquema = "Ventas";
    // The configured schema is quoted exactly as typed and keeps its case. The sequence and table
    // names after it stay upper case and are quoted too.
    EXPECT_EQ(Prologo(2, prueba::Clientes(), drop, config),
              L({"", "/* Autonumerador */", "DROP SEQUENCE \"Ventas\".\"CLIENTES_ID\";",
                 "CREATE SEQUENCE \"Ventas\".\"CLIENTES_ID\" INCREMENT BY 1;", "",
                 "DROP TABLE \"Ventas\".\"CLIENTES\";"}));
}

// Same setup as Prologo but runs only EscriboColumnas, so the text starts at CREATE TABLE and
// shows where each engine leaves the end of the column list.
std::string Columnas(int cual, const TableDef& t, const OpcionesScript& op = {}, const Configuracion& config = {})
{
    prueba::MotorPrueba m(cual, op, config);
    const prueba::Preparada p(t);
    const NombresTabla& n = m.Nombres.Nombro(p.T);
    std::string tabla, s;
    m.D.AgregoObjeto(tabla, n.Tabla, n.TablaEscrita);
    EscriboColumnas(m.C, s, p.T, n, tabla);
    return s;
}

TEST(Columnas, ClientesExample)
{
    const TableDef t = prueba::Clientes();
    // Engine 0 closes the list itself, and engine 2 closes it with a STORAGE clause and puts
    // DEFAULT before NULL. Engine 8 takes Id from NEXTVAL of the sequence made in the prologue,
    // without NOT NULL. Engines 8 and 10 leave a trailing comma and the statement open.
    EXPECT_EQ(Columnas(0, t), L({"CREATE TABLE CLIENTES(", "             ID INT IDENTITY(1,1) NOT NULL,",
                                 "             NOMBRE VARCHAR(50) NOT NULL,", "             NOTAS TEXT NULL,",
                                 "             ALTA DATETIME NULL DEFAULT GETDATE()", ")", ""}));
    EXPECT_EQ(Columnas(2, t), L({"CREATE TABLE CLIENTES(", "             ID NUMBER NOT NULL,",
                                 "             NOMBRE VARCHAR2(50) NOT NULL,", "             NOTAS VARCHAR2(4000) NULL,",
                                 "             ALTA DATE DEFAULT SYSDATE NULL", ")STORAGE (MAXEXTENTS UNLIMITED);", ""}));
    EXPECT_EQ(Columnas(8, t), L({"CREATE TABLE CLIENTES(", "             ID INT4 DEFAULT NEXTVAL('CLIENTES_ID'),",
                                 "             NOMBRE VARCHAR(50) NOT NULL,", "             NOTAS TEXT NULL,",
                                 "             ALTA TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,"}));
    EXPECT_EQ(Columnas(10, t),
              L({"CREATE TABLE CLIENTES(",
                 "             ID BIGINT NOT NULL GENERATED BY DEFAULT AS IDENTITY(START WITH +1, INCREMENT BY 1, NO "
                 "CACHE),",
                 "             NOMBRE VARCHAR(50) NOT NULL,", "             NOTAS VARCHAR(1200),",
                 "             ALTA DATE WITH DEFAULT CURRENT TIMESTAMP,"}));
}

TEST(Columnas, AutonumberClauseOfEveryOtherEngine)
{
    // A Long autonumber Id on every engine that ClientesExample leaves out. The search includes
    // the indent and both CRLFs, so the whole line must be exactly this text. Engine 3 has no
    // trailing comma because it closes the list after the last column, as EndOfTheListPerEngine
    // shows.
    const TableDef t{"T", 0, {{"Id", tipo::Long, 4, 0x10, false, ""}}, {{"PK", true, true, "+Id"}}};
    const std::pair<int, const char*> casos[] = {
        {1, "ID INT IDENTITY(1,1) NOT NULL,"}, {3, "ID INT IDENTITY(1,1) NOT NULL"},
        {4, "ID INTEGER IDENTITY NOT NULL,"},   {5, "ID INT UNSIGNED AUTO_INCREMENT NOT NULL,"},
        {6, "ID INTEGER NOT NULL,"},            {7, "ID IDENTITY NOT NULL,"},
        {9, "ID INTEGER DEFAULT 'NEXT-VALUE(T_ID)',"},
    };
    for (const auto& [cual, linea] : casos)
        EXPECT_NE(Columnas(cual, t).find("\r\n             " + std::string(linea) + "\r\n"), std::string::npos)
            << cual << ": " << Columnas(cual, t);
}

TEST(Columnas, EndOfTheListPerEngine)
{
    // One Integer key column. Engines 0 and 3 close with ")". Engine 4 keeps the comma and adds an
    // empty line, and engines 1 and 7 stop right after the comma. Engine 7 spells the type
    // INTEGER.
    const TableDef t{"T", 0, {{"A", tipo::Integer, 2, 0, false, ""}}, {{"PK", true, true, "+A"}}};
    const std::pair<int, std::string> casos[] = {
        {0, L({"CREATE TABLE T(", "             A INT NOT NULL", ")", ""})},
        {3, L({"CREATE TABLE T(", "             A INT NOT NULL", ")", ""})},
        {4, L({"CREATE TABLE T(", "             A INT NOT NULL,", "", ""})},
        {1, L({"CREATE TABLE T(", "             A INT NOT NULL,"})},
        {7, L({"CREATE TABLE T(", "             A INTEGER NOT NULL,"})},
    };
    for (const auto& [cual, texto] : casos) EXPECT_EQ(Columnas(cual, t), texto) << cual;
}

TEST(Columnas, TypeRulesThatDependOnTheCurrentNames)
{
    // Both tables put their only column in the key, hence NOT NULL. Each equivalence set below
    // replaces an engine's type name, and the rules tied to that name follow the one now in force.
    Configuracion config;
    const TableDef memo{"T", 0, {{"M", tipo::Memo, 0, 0, false, ""}}, {{"PK", true, true, "+M"}}};
    const TableDef booleano{"T", 0, {{"B", tipo::Boolean, 1, 0, false, ""}}, {{"PK", true, true, "+B"}}};
    EXPECT_NE(Columnas(2, booleano, {}, config).find("B NUMBER(1) NOT NULL"), std::string::npos);
    // With engine 2's Boolean written as NUMERIC, the (1) that went with NUMBER is no longer
    // added.
    config.Equivalencias(2, 0, 1) = "NUMERIC";
    EXPECT_NE(Columnas(2, booleano, {}, config).find("B NUMERIC NOT NULL"), std::string::npos);

    // A memo mapped to CLOB on engine 2 gains DEFAULT EMPTY_CLOB(), and a VARCHAR memo on engine 0
    // gets a length of 255.
    config.Equivalencias(2, 10, 1) = "CLOB";
    EXPECT_NE(Columnas(2, memo, {}, config).find("M CLOB DEFAULT EMPTY_CLOB() NOT NULL"), std::string::npos);
    config.Equivalencias(0, 10, 1) = "VARCHAR";
    EXPECT_NE(Columnas(0, memo, {}, config).find("M VARCHAR(255) NOT NULL"), std::string::npos);
    // The entries above were set only for engines 2 and 0, so engines 7 and 8 keep their own memo
    // forms.
    EXPECT_NE(Columnas(7, memo, {}, config).find("M VARCHAR(253) NOT NULL CASE,"), std::string::npos);
    EXPECT_NE(Columnas(8, memo, {}, config).find("M TEXT NOT NULL,"), std::string::npos);
}

TEST(Columnas, AuditTimestampsOnlyForDb2)
{
    // Each table holds the field under test plus a Byte column Z, so the field's line always ends
    // with the comma the search includes.
    const auto tabla = [](const char* nombre, const char* campo, int type) {
        return TableDef{nombre, 0, {{campo, static_cast<std::int16_t>(type), 8, 0, false, ""}, {"Z", tipo::Byte, 1, 0, false, ""}}, {}};
    };
    struct Caso {
        const char* tabla;
        const char* campo;
        int type;
        int cual;
        const char* columna;
    };
    // On engine 10, a DateTime named FecAlta or GenerationTime becomes TIMESTAMP in any table, and
    // so does Fecha in the tables Control and auditc, the latter given in lower case. A plain
    // Fecha elsewhere stays DATE, and a Text named FECALTA stays VARCHAR. Engines 8 and 0 use
    // their usual types with NULL.
    const Caso casos[] = {
        {"T", "FecAlta", tipo::DateTime, 10, "FECALTA TIMESTAMP"},
        {"T", "GenerationTime", tipo::DateTime, 10, "GENERATIONTIME TIMESTAMP"},
        {"T", "FecAlta", tipo::DateTime, 8, "FECALTA TIMESTAMP NULL"},
        {"T", "FecAlta", tipo::DateTime, 0, "FECALTA DATETIME NULL"},
        {"Control", "Fecha", tipo::DateTime, 10, "FECHA TIMESTAMP"},
        {"auditc", "fecha", tipo::DateTime, 10, "FECHA TIMESTAMP"},
        {"T", "Fecha", tipo::DateTime, 10, "FECHA DATE"},
        {"T", "FECALTA", tipo::Text, 10, "FECALTA VARCHAR(8)"},
    };
    for (const Caso& c : casos)
        EXPECT_NE(Columnas(c.cual, tabla(c.tabla, c.campo, c.type)).find(std::string(c.columna) + ",\r\n"),
                  std::string::npos)
            << c.tabla << "." << c.campo << " " << c.cual << ": " << Columnas(c.cual, tabla(c.tabla, c.campo, c.type));
}

TEST(Columnas, UnknownTypeIsMarkedAndKeepsTheCommaRule)
{
    // Engine 0 has no type for Decimal or Guid here, so each column shows the *** Desconocido ***
    // mark instead of its type and clauses. The comma still separates all but the last column, and
    // Dec's required flag and default do not appear.
    const TableDef t{"T", 0, {{"Dec", tipo::Decimal, 17, 0, true, "1"}, {"Guid", tipo::Guid, 16, 0, false, ""}}, {}};
    EXPECT_EQ(Columnas(0, t), L({"CREATE TABLE T(", "             DEC *** Desconocido ***,",
                                 "             GUID *** Desconocido ***", ")", ""}));
}

// A field of length 10 with no attributes. The type is cast to std::int16_t to fill the field's
// type member.
Field Campo(int type, bool required = false, const char* defecto = "", const char* nombre = "F")
{
    return {nombre, static_cast<std::int16_t>(type), 10, 0, required, defecto};
}

TEST(NuloDefecto, ClausePerEngineAndOption)
{
    struct Caso {
        const char* que;
        int cual;
        Field campo;
        OpcionesScript opciones;
        const char* lista;
        const char* clausula;
    };
    OpcionesScript notNull;
    notNull.NotNull = true;
    OpcionesScript defecto;
    defecto.Default = true;
    // The list is the key's column entries, each ending in ";"; a bare ";" means no key. The key
    // cases show that a column counts only when an entry is its exact name, case included, after a
    // + or - sign, so "+f;", "+FF;", "+AF;" and an unsigned "F;" do not count. Engines 0, 5 and 9
    // put NOT NULL before DEFAULT, engines 2, 6 and 7 put it after, and engine 10 uses WITH
    // DEFAULT. Engines 6, 7, 9 and 10 write nothing for a plain nullable column.
    const Caso casos[] = {
        {"plain, SQL Server", 0, Campo(tipo::Integer), {}, ";", " NULL"},
        {"plain, PostgreSQL", 8, Campo(tipo::Integer), {}, ";", " NULL"},
        {"plain, InterBase", 6, Campo(tipo::Integer), {}, ";", ""},
        {"plain, Pervasive", 7, Campo(tipo::Integer), {}, ";", ""},
        {"plain, Progress", 9, Campo(tipo::Integer), {}, ";", ""},
        {"plain, DB2", 10, Campo(tipo::Integer), {}, ";", ""},
        {"required text 'x', SQL Server", 0, Campo(tipo::Text, true, "'x'"), {}, ";", " NOT NULL DEFAULT 'x'"},
        {"required text 'x', MySQL", 5, Campo(tipo::Text, true, "'x'"), {}, ";", " NOT NULL DEFAULT 'x'"},
        {"required text 'x', Progress", 9, Campo(tipo::Text, true, "'x'"), {}, ";", " NOT NULL DEFAULT 'x'"},
        {"required text 'x', Oracle", 2, Campo(tipo::Text, true, "'x'"), {}, ";", " DEFAULT 'x' NOT NULL"},
        {"required text 'x', InterBase", 6, Campo(tipo::Text, true, "'x'"), {}, ";", " DEFAULT 'x' NOT NULL"},
        {"required text 'x', Pervasive", 7, Campo(tipo::Text, true, "'x'"), {}, ";", " DEFAULT 'x' NOT NULL"},
        {"required text 'x', DB2", 10, Campo(tipo::Text, true, "'x'"), {}, ";", " NOT NULL WITH DEFAULT 'x'"},
        {"Now(), SQL Server", 0, Campo(tipo::DateTime, false, "Now()"), {}, ";", " NULL DEFAULT GETDATE()"},
        {"Now(), Oracle", 2, Campo(tipo::DateTime, false, "Now()"), {}, ";", " DEFAULT SYSDATE NULL"},
        {"Now(), MySQL", 5, Campo(tipo::DateTime, false, "Now()"), {}, ";", " NULL DEFAULT NOW()"},
        {"Now(), PostgreSQL", 8, Campo(tipo::DateTime, false, "Now()"), {}, ";", " NULL DEFAULT CURRENT_TIMESTAMP"},
        {"Now(), DB2", 10, Campo(tipo::DateTime, false, "Now()"), {}, ";", " WITH DEFAULT CURRENT TIMESTAMP"},
        {"Now(), SQLBase", 3, Campo(tipo::DateTime, false, "Now()"), {}, ";", " NULL DEFAULT SYSDATETIME"},
        {"Now(), Progress", 9, Campo(tipo::DateTime, false, "Now()"), {}, ";", " DEFAULT SYSTIMESTAMP"},
        {"Date(), SQL Server", 0, Campo(tipo::DateTime, false, "=Date()"), {}, ";",
         " NULL DEFAULT CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"},
        {"Date(), DB2's date column", 10, Campo(tipo::DateTime, false, "Date()"), {}, ";", " WITH DEFAULT CURRENT DATE"},
        {"Time(), none on Oracle", 2, Campo(tipo::DateTime, false, "Time()"), {}, ";", " DEFAULT Time() NULL"},
        {"an expression, passed on", 0, Campo(tipo::DateTime, false, "=Date()+1"), {}, ";", " NULL DEFAULT =Date()+1"},
        {"number as stored", 0, Campo(tipo::Integer, false, "0"), {}, ";", " NULL DEFAULT 0"},
        {"yes/no as stored", 0, Campo(tipo::Boolean, false, "=No"), {}, ";", " NULL DEFAULT =No"},
        {"blank default is none", 0, Campo(tipo::Integer, false, "   "), {}, ";", " NULL"},
        {"NotNull: Byte stays nullable", 0, Campo(tipo::Byte), notNull, ";", " NULL"},
        {"NotNull: Boolean", 0, Campo(tipo::Boolean), notNull, ";", " NOT NULL"},
        {"NotNull: Double", 10, Campo(tipo::Double), notNull, ";", " NOT NULL"},
        {"NotNull: Text untouched", 0, Campo(tipo::Text), notNull, ";", " NULL"},
        {"Default: text without default", 0, Campo(tipo::Text), defecto, ";", " NULL DEFAULT ''"},
        {"Default: memo, DB2", 10, Campo(tipo::Memo), defecto, ";", " WITH DEFAULT ''"},
        {"Default: own default kept", 0, Campo(tipo::Text, false, "\"a\""), defecto, ";", " NULL DEFAULT 'a'"},
        {"Default: numbers untouched", 0, Campo(tipo::Integer), defecto, ";", " NULL"},
        {"key column", 0, Campo(tipo::Integer), {}, "+F;", " NOT NULL"},
        {"second key column", 0, Campo(tipo::Integer), {}, "+A;+F;", " NOT NULL"},
        {"descending key column", 0, Campo(tipo::Integer), {}, "-F;", " NOT NULL"},
        {"key compares case", 0, Campo(tipo::Integer), {}, "+f;", " NULL"},
        {"no prefix match", 0, Campo(tipo::Integer), {}, "+FF;", " NULL"},
        {"no suffix match", 0, Campo(tipo::Integer), {}, "+AF;", " NULL"},
        {"a name that only ends a key list", 0, Campo(tipo::Integer), {}, "+A;F;", " NULL"},
        {"Oracle CLOB default needs CLOB", 2, Campo(tipo::Memo), {}, ";", " NULL"},
    };
    for (const Caso& c : casos) EXPECT_EQ(prueba::Clausula(c.cual, c.campo, c.opciones, c.lista), c.clausula) << c.que;
}

TEST(NuloDefecto, OracleEmptyClobUnlessAStoredDefault)
{
    Configuracion config;
    config.Equivalencias(2, 10, 1) = "CLOB";
    // Once engine 2's memo maps to CLOB, a memo without a stored default gets DEFAULT
    // EMPTY_CLOB(), and a stored default replaces it. Engine 8 is not affected by engine 2's
    // entry.
    EXPECT_EQ(prueba::Clausula(2, Campo(tipo::Memo), {}, ";", config), " DEFAULT EMPTY_CLOB() NULL");
    EXPECT_EQ(prueba::Clausula(2, Campo(tipo::Memo, false, "\"x\""), {}, ";", config), " DEFAULT 'x' NULL");
    EXPECT_EQ(prueba::Clausula(8, Campo(tipo::Memo), {}, ";", config), " NULL");
}

TEST(ValorDefaultValue, TextQuoting)
{
    // Stored text defaults become one single-quoted literal. Surrounding double or single quotes
    // are stripped, even unmatched ones, inner apostrophes are doubled and spaces are kept; a lone
    // " or ' gives ''. The results are the same for a Text on engine 0 and a Memo on engine 8.
    const std::pair<const char*, const char*> casos[] = {
        {"\"abc\"", "'abc'"}, {"abc", "'abc'"},   {"'abc'", "'abc'"}, {"\"\"", "''"},
        {"\"", "''"},         {"'", "''"},        {"'abc", "'abc'"},  {"abc'", "'abc'"},
        {" a ", "' a '"},     {"\"it's\"", "'it''s'"}, {"O'Brien", "'O''Brien'"},
        {"x'); DROP TABLE y; --", "'x''); DROP TABLE y; --'"},
    };
    for (const auto& [guardado, valor] : casos) {
        EXPECT_EQ(ValorDefaultValue(prueba::Original(0), Campo(tipo::Text, false, guardado)), valor) << guardado;
        EXPECT_EQ(ValorDefaultValue(prueba::Original(8), Campo(tipo::Memo, false, guardado)), valor) << guardado;
    }
}

TEST(ValorDefaultValue, ABackslashNeitherEndsNorChangesTheLiteral)
{
    struct Caso {
        int cual;
        const char* guardado;
        const char* valor;
    };
    // Engine 5 doubles each backslash as well as the apostrophe. Engine 8 writes each backslash as
    // CHR(92) concatenated between literals, so a lone backslash becomes '' || CHR(92) || ''.
    const Caso casos[] = {
        {5, "\"C:\\tmp\\'x\"", "'C:\\\\tmp\\\\''x'"},
        {5, "a\\' PWNED", "'a\\\\'' PWNED'"},
        // The same value whether the server reads "\" as an escape (7.1) or not.
        {8, "a\\' PWNED", "'a' || CHR(92) || ''' PWNED'"},
        {8, "\"C:\\tmp\"", "'C:' || CHR(92) || 'tmp'"},
        {8, "\\", "'' || CHR(92) || ''"},
        // Engines whose literals hold a backslash as itself.
        {0, "a\\b", "'a\\b'"},
        {2, "a\\b", "'a\\b'"},
        {6, "a\\b", "'a\\b'"},
        {10, "a\\b", "'a\\b'"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorDefaultValue(prueba::Original(c.cual), Campo(tipo::Text, false, c.guardado)), c.valor)
            << c.cual << " " << c.guardado;
}

TEST(ValorDefaultValue, ABackslashInASequenceNameInsideNextval)
{
    // The sequence name is quoted as an identifier and then placed in NEXTVAL's string literal,
    // where its backslash becomes CHR(92) by the same literal rule.
    const TableDef t{"a\\b", 0, {{"Id", tipo::Long, 4, 0x10, false, ""}}, {}};
    const std::string s = prueba::EscriboUna(8, t).datos;
    EXPECT_NE(s.find("DEFAULT NEXTVAL('\"A' || CHR(92) || 'B_ID\"')"), std::string::npos) << s;
}

TEST(NombresSeguros, QuotedWithTheEngineQuotes)
{
    struct Caso {
        int cual;
        const char* nombre;
        const char* escrito;
    };
    // Plain names are upper-cased and written bare. A name with a space, the engine's own quote
    // character, a leading digit or other punctuation is upper-cased and put in the engine's
    // quotes, with that quote character doubled. Non-ASCII letters such as Ä stay bare on engine
    // 8.
    const Caso casos[] = {
        {0, "Orders", "ORDERS"},
        {0, "Order Details", "[ORDER DETAILS]"},
        {1, "a]b", "[A]]B]"},
        {5, "Order Details", "`ORDER DETAILS`"},
        {5, "a`b", "`A``B`"},
        {8, "Order Details", "\"ORDER DETAILS\""},
        {2, "a\"b", "\"A\"\"B\""},
        {8, "x); DROP TABLE y; --", "\"X); DROP TABLE Y; --\""},
        {10, "1abc", "\"1ABC\""},
        {8, "Umsätze", "UMSÄTZE"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(prueba::Original(c.cual).Identificador(c.nombre), c.escrito) << c.cual << " " << c.nombre;
}

TEST(NombresSeguros, EveryStatementOfATableWithAnAwkwardName)
{
    OpcionesScript op;
    op.Drop = true;
    const TableDef t{"Order Details",
                     0,
                     {{"Order ID", tipo::Long, 4, 0x10, false, ""}, {"it's", tipo::Text, 5, 0, false, "it's"}},
                     {{"Primary Key", true, true, "+Order ID"}, {"a+b", false, false, "+it's"}}};
    // The comment headings keep the table's name as given, while statements use the quoted
    // upper-case one. The column default keeps its case and has its apostrophe doubled. On engine
    // 8 the primary key goes inside CREATE TABLE after its comment line, closing the statement
    // with "));".
    EXPECT_EQ(prueba::EscriboUna(0, t, op).datos,
              L({"/* Tabla Order Details */", "IF OBJECT_ID('[ORDER DETAILS]') IS NOT NULL",
                 "    DROP TABLE [ORDER DETAILS]", "GO", "", "CREATE TABLE [ORDER DETAILS](",
                 "             [ORDER ID] INT IDENTITY(1,1) NOT NULL,", "             [IT'S] VARCHAR(5) NULL DEFAULT 'it''s'",
                 ")", "", "/* Clave Primaria */", "ALTER TABLE [ORDER DETAILS] WITH NOCHECK ADD",
                 "CONSTRAINT [PRIMARY KEY] PRIMARY KEY CLUSTERED", "([ORDER ID])", "", "/* Indices */",
                 "CREATE INDEX [A+B] ON [ORDER DETAILS]([IT'S])", ""}));
    EXPECT_EQ(prueba::EscriboUna(8, t, op).datos,
              L({"-- Tabla Order Details", "", "-- Autonumerador", "DROP TABLE IF EXISTS \"ORDER DETAILS\";",
                 "DROP SEQUENCE IF EXISTS \"ORDER DETAILS_ORDER ID\";", "CREATE SEQUENCE \"ORDER DETAILS_ORDER ID\";", "",
                 "CREATE TABLE \"ORDER DETAILS\"(",
                 "             \"ORDER ID\" INT4 DEFAULT NEXTVAL('\"ORDER DETAILS_ORDER ID\"'),",
                 "             \"IT'S\" VARCHAR(5) NULL DEFAULT 'it''s',", "-- Clave Primaria",
                 "             CONSTRAINT \"PRIMARY KEY\" PRIMARY KEY (\"ORDER ID\"));", "-- Indices",
                 "CREATE INDEX \"A+B\" ON \"ORDER DETAILS\" (\"IT'S\");", ""}));
    const TableDef apostrofe{"it's", 0, {{"Id", tipo::Long, 4, 0x10, false, ""}}, {}};
    // Inside OBJECT_ID's string, the bracketed name also has its apostrophe doubled. Engine 9 does
    // the same to the double-quoted sequence name inside its NEXT-VALUE string.
    EXPECT_NE(prueba::EscriboUna(1, apostrofe, op).datos.find("IF OBJECT_ID('[IT''S]') IS NOT NULL"), std::string::npos);
    EXPECT_NE(prueba::EscriboUna(9, apostrofe, op).datos.find("DEFAULT 'NEXT-VALUE(\"IT''S_ID\")'"), std::string::npos);
}

TEST(Comentario, StylePerEngine)
{
    const std::pair<int, std::string> casos[] = {
        {0, L({"/* Tabla X */", "/*  */"})}, {5, L({"/* Tabla X */", "/*  */"})}, {7, ""},
        {8, L({"-- Tabla X", "-- "})},       {10, L({"-- Tabla X", "-- "})},
    };
    for (const auto& [cual, texto] : casos) {
        std::string s;
        const Dialecto d = prueba::Original(cual);
        d.Comentario(s, "Tabla X");
        d.Comentario(s, "");
        EXPECT_EQ(s, texto) << cual;
    }
}

TEST(Comentario, ANameCannotEndTheComment)
{
    std::string s;
    prueba::Original(0).Comentario(s, "Tabla x */ DROP TABLE y; /* z");
    prueba::Original(8).Comentario(s, "Tabla x\r\nDROP TABLE y;");
    EXPECT_EQ(s, L({"/* Tabla x * / DROP TABLE y; / * z */", "-- Tabla x  DROP TABLE y;"}));
}

}  // namespace
}  // namespace tarvilo
