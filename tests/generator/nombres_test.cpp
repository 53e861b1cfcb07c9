// Names the engines would refuse: taken, reserved, non-ASCII, too long.
#include "generator/escritores/escritores.h"
#include "generator/escritores/nombres.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

using prueba::EscriboVarias;

// This matches a whole line only: the text must have CRLF on both sides. A fragment of a line
// fails, and so does the text's very first line unless the caller prepends "\r\n", as the grant
// check does.
bool Tiene(const std::string& texto, const std::string& linea)
{
    return texto.find("\r\n" + linea + "\r\n") != std::string::npos;
}

// A table with a key named PrimaryKey and an index named ID on its column Id.
TableDef ConIndiceId(const char* nombre, std::int32_t atributos = 0)
{
    // The index name "ID" and the column "Id" both come out as ID. `atributos` goes to Id, so
    // callers can make it an autonumber.
    return {nombre,
            0,
            {{"Id", tipo::Long, 4, atributos, false, ""}, {"A", tipo::Text, 10, 0, false, ""}},
            {{"PrimaryKey", true, true, "+Id"}, {"ID", false, false, "+Id"}}};
}

TEST(NombresUnicos, TwoTablesWithAnIndexIdEach)
{
    struct Caso {
        int cual;
        const char* indice;  // the second table's index statement
        const char* clave;   // the second table's key clause
    };
    // Each case gives an engine, the second table's expected index line, and its key line (nullptr
    // leaves the key unchecked). Engines 1, 0, 5, 9 and 4 keep index names per table, so Table2's
    // index stays ID. The others prefix the table name.
    const Caso casos[] = {
        {8, "CREATE INDEX TABLE2_ID ON TABLE2 (ID);", "             CONSTRAINT TABLE2_PRIMARYKEY PRIMARY KEY (ID));"},
        {6, "CREATE INDEX TABLE2_ID ON TABLE2 (ID);", nullptr},
        {7, "CREATE INDEX TABLE2_ID ON TABLE2 (ID);", nullptr},
        {3, "CREATE INDEX TABLE2_ID ON TABLE2(ID)", "CREATE UNIQUE INDEX TABLE2_PRIMARYKEY ON TABLE2(ID)"},
        {2, "CREATE INDEX \"TABLE2_ID\" ON \"TABLE2\"(ID)",
         "ALTER TABLE \"TABLE2\" ADD( CONSTRAINT \"TABLE2_PRIMARYKEY\" PRIMARY KEY (ID));"},
        // DB2 keeps a duplicate constraint name (the key's index gets a name
        // of its own) but not a duplicate index name.
        {10, "CREATE INDEX TABLE2_ID ON TABLE2 (ID);", "             CONSTRAINT PRIMARYKEY PRIMARY KEY (ID));"},
        // Index names that belong to their table stay.
        {1, "CREATE INDEX ID ON TABLE2(ID)", "             CONSTRAINT TABLE2_PRIMARYKEY PRIMARY KEY CLUSTERED (ID))"},
        {0, "CREATE INDEX ID ON TABLE2(ID)", "CONSTRAINT TABLE2_PRIMARYKEY PRIMARY KEY CLUSTERED"},
        {5, "             INDEX ID (ID)) ENGINE=InnoDB;", nullptr},
        {9, "CREATE INDEX ID ON TABLE2 (ID).", nullptr},
        {4, "CREATE INDEX ID ON TABLE2(ID)", nullptr},
    };
    for (const Caso& c : casos) {
        // `primera` is the text before Table2's heading. If that heading were missing, find gives
        // npos and the whole script is searched, which only makes the check stricter.
        const std::string s = EscriboVarias(c.cual, {ConIndiceId("Table1"), ConIndiceId("Table2")}).datos;
        const std::string primera = s.substr(0, s.find("Tabla Table2"));
        // The first table keeps its names in every quoting style checked: bare, after INDEX, or in
        // double quotes.
        for (const char* renombre : {"TABLE1_PRIMARYKEY", "INDEX TABLE1_ID", "INDEX \"TABLE1_ID\""})
            EXPECT_EQ(primera.find(renombre), std::string::npos) << c.cual << ": the first use keeps its name\n" << s;
        EXPECT_TRUE(Tiene(s, c.indice)) << c.cual << "\n" << s;
        if (c.clave != nullptr) {
            EXPECT_TRUE(Tiene(s, c.clave)) << c.cual << "\n" << s;
        }
    }
}

TEST(NombresUnicos, StillTakenOrATableOfTheRunGetsAHash)
{
    // Table1's second index is already named TABLE2_ID.
    TableDef t1 = ConIndiceId("Table1");
    // This index takes TABLE2_ID first, so Table2's ID index can neither keep ID nor become
    // TABLE2_ID.
    t1.Indexes.push_back({"Table2_Id", false, false, "+A"});
    const std::string s = EscriboVarias(8, {t1, ConIndiceId("Table2")}).datos;
    const auto p = s.find("CREATE INDEX TABLE2_ID_");
    ASSERT_NE(p, std::string::npos) << s;
    // 29 = 13 for "CREATE INDEX ", 9 for "TABLE2_ID", 1 for "_" and 6 hex digits. The 16
    // characters of " ON TABLE2 (ID);" then end exactly at 45.
    EXPECT_EQ(s.substr(p, 45).find(" ON TABLE2 (ID);"), 29u) << s;  // a prefix, "_" and six hex digits
    // The suffix comes from the input, so two runs over the same tables give identical text.
    EXPECT_EQ(s, EscriboVarias(8, {t1, ConIndiceId("Table2")}).datos) << "the same every time";

    // An index named like a table that comes later in the run.
    TableDef a{"A", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {{"B", false, false, "+X"}}};
    TableDef b{"B", 0, {{"Y", tipo::Integer, 2, 0, false, ""}}, {}};
    const std::string ab = EscriboVarias(8, {a, b}).datos;
    EXPECT_TRUE(Tiene(ab, "CREATE INDEX A_B ON A (X);")) << ab;
    EXPECT_TRUE(Tiene(EscriboVarias(5, {a, b}).datos, "             INDEX B (X)) ENGINE=InnoDB;"));
}

TEST(NombresUnicos, SequencesAndGeneratorsShareTheirNamespace)
{
    // The generator of Table1.Id would be TABLE1_ID, which Table0 took as an index name.
    TableDef t0{"Table0", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {{"Table1_Id", false, false, "+X"}}};
    // On engine 8 the sequence for Table1.Id would be TABLE1_ID, which Table0's index already
    // holds. So both the CREATE SEQUENCE and the NEXTVAL default use the renamed TABLE1_TABLE1_ID.
    const std::string pg = EscriboVarias(8, {t0, ConIndiceId("Table1", AtributoAutoIncremento)}).datos;
    const auto p = pg.find("CREATE SEQUENCE TABLE1_TABLE1_ID;");
    EXPECT_NE(p, std::string::npos) << pg;
    EXPECT_NE(pg.find("DEFAULT NEXTVAL('TABLE1_TABLE1_ID')"), std::string::npos) << pg;
    // InterBase generators are apart from its indexes.
    EXPECT_NE(EscriboVarias(6, {t0, ConIndiceId("Table1", AtributoAutoIncremento)}).datos.find("CREATE GENERATOR TABLE1_ID;"),
              std::string::npos);
}

TEST(NombresUnicos, ManyTablesWithTheSameIndexName)
{
    // Enough tables for the register of used names to grow several times.
    std::vector<TableDef> tablas;
    // T0 is written first and keeps ID. Each later Ti gets Ti_ID and Ti_PRIMARYKEY, for example
    // T299_ID on T299.
    for (int i = 0; i < 300; ++i) tablas.push_back(ConIndiceId(("T" + std::to_string(i)).c_str()));
    const std::string s = EscriboVarias(8, tablas).datos;
    EXPECT_TRUE(Tiene(s, "CREATE INDEX ID ON T0 (ID);")) << "the first use keeps its name";
    for (int i = 1; i < 300; ++i) {
        const std::string t = "T" + std::to_string(i);
        EXPECT_TRUE(Tiene(s, "CREATE INDEX " + t + "_ID ON " + t + " (ID);")) << t;
        EXPECT_TRUE(Tiene(s, "             CONSTRAINT " + t + "_PRIMARYKEY PRIMARY KEY (ID));")) << t;
    }
}

TEST(NombresUnicos, ARenamedNameThatIsAReservedWordIsQuoted)
{
    // CURRENT + "_" + DATE is a reserved word where neither half is.
    const TableDef t{"T", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {{"Date", false, false, "+X"}}};
    const TableDef current{"Current", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {{"Date", false, false, "+X"}}};
    const std::pair<int, const char*> casos[] = {
        {8, "CREATE INDEX \"CURRENT_DATE\" ON CURRENT (X);"},
        {10, "CREATE INDEX \"CURRENT_DATE\" ON \"CURRENT\" (X);"},
        {6, "CREATE INDEX \"CURRENT_DATE\" ON \"CURRENT\" (X);"},
    };
    for (const auto& [cual, linea] : casos) {
        const std::string s = EscriboVarias(cual, {t, current}).datos;
        EXPECT_TRUE(Tiene(s, linea)) << cual << "\n" << s;
    }
}

TEST(NombresReservados, EachEngineItsOwnWords)
{
    // Bit k: reserved on engine k.
    const std::pair<const char*, unsigned> casos[] = {
        {"TABLE", 0xFFF},
        {"LEVEL", 0x057},        // SQL Server, Oracle, Sybase, InterBase
        {"ZEROFILL", 0x020},     // MySQL alone
        {"END-EXEC", 0x400},     // DB2 alone
        {"RDB$DB_KEY", 0x040},   // InterBase alone
        {"VACUUM", 0x900},       // PostgreSQL and SQLite
        {"PRAGMA", 0x800},       // SQLite alone
        {"RECID", 0x200},        // Progress alone
        {"TABLES", 0},
        {"table", 0},            // words are given in upper case
        {"", 0},
    };
    for (const auto& [palabra, motores] : casos)
        for (int cual = 0; cual < CantidadMotores; ++cual)
            EXPECT_EQ((MascaraReservada(palabra) >> cual) & 1u, (motores >> cual) & 1u) << palabra << " " << cual;
}

TEST(NombresReservados, ATableNamedTable)
{
    // The table, a column and the index all carry reserved words. Engine 0 quotes with brackets,
    // engine 5 with backticks and the rest with double quotes. Engine 8 quotes TABLE and ORDER but
    // writes the index name INDEX bare.
    const TableDef t{"Table", 0, {{"Order", tipo::Integer, 2, 0, false, ""}, {"Nombre", tipo::Text, 5, 0, false, ""}},
                     {{"Index", false, false, "+Order"}}};
    const std::pair<int, std::vector<const char*>> casos[] = {
        {0, {"CREATE TABLE [TABLE](", "             [ORDER] INT NULL,", "CREATE INDEX [INDEX] ON [TABLE]([ORDER])"}},
        {2, {"CREATE TABLE \"TABLE\"(", "             \"ORDER\" NUMBER NULL,"}},
        {5, {"CREATE TABLE `TABLE`(", "             `ORDER` INT NULL,", "             INDEX `INDEX` (`ORDER`)) ENGINE=InnoDB;"}},
        {6, {"CREATE TABLE \"TABLE\"(", "             \"ORDER\" INTEGER,", "CREATE INDEX \"INDEX\" ON \"TABLE\" (\"ORDER\");"}},
        {8, {"CREATE TABLE \"TABLE\"(", "             \"ORDER\" INTEGER NULL,", "CREATE INDEX INDEX ON \"TABLE\" (\"ORDER\");"}},
        {10, {"CREATE TABLE \"TABLE\"(", "             \"ORDER\" INTEGER,"}},
    };
    for (const auto& [cual, lineas] : casos) {
        const std::string s = prueba::EscriboUna(cual, t).datos;
        for (const char* l : lineas) EXPECT_TRUE(Tiene(s, l)) << cual << ": " << l << "\n" << s;
        // Each listed engine writes the column Nombre unquoted, as NOMBRE.
        EXPECT_NE(s.find("\r\n             NOMBRE VARCHAR"), std::string::npos) << cual << ": a plain name stays bare\n"
                                                                               << s;
    }
    OpcionesScript op;
    op.Permisos = true;
    op.UsrPermisos = "u";
    std::string g;
    // Grants quote the table name the same way. `g` starts without CRLF, so it is prefixed before
    // calling Tiene.
    EscriboPermisos(prueba::MotorPrueba(8, op).C, {{"Table", true}}, g);
    EXPECT_TRUE(Tiene("\r\n" + g, "GRANT SELECT,INSERT,UPDATE,DELETE ON \"TABLE\" TO u;")) << g;
}

TEST(NombresNoAscii, QuotedWhereBareNamesAreAsciiOnly)
{
    OpcionesScript drop;
    drop.Drop = true;
    // Upper-casing turns ä into Ä but leaves ß, as the expected lines show. Engine 6 quotes these
    // names, including its generator. Engines 8, 5 and 10 write them bare.
    const TableDef t{"Umsätze", 0, {{"OrderID", tipo::Long, 4, 0x10, false, ""}, {"Straße", tipo::Text, 10, 0, false, ""}},
                     {{"PrimaryKey", true, true, "+OrderID"}}};
    const std::pair<int, std::vector<const char*>> casos[] = {
        {6, {"CREATE GENERATOR \"UMSÄTZE_ORDERID\";", "DROP TABLE \"UMSÄTZE\";", "CREATE TABLE \"UMSÄTZE\"(",
             "             \"STRAßE\" VARCHAR(10),"}},
        {8, {"CREATE SEQUENCE UMSÄTZE_ORDERID;", "CREATE TABLE UMSÄTZE(", "             STRAßE VARCHAR(10) NULL,"}},
        {5, {"CREATE TABLE UMSÄTZE(", "             STRAßE VARCHAR(10) NULL,"}},
        {10, {"CREATE TABLE UMSÄTZE(", "             STRAßE VARCHAR(10),"}},
    };
    for (const auto& [cual, lineas] : casos) {
        const std::string s = prueba::EscriboUna(cual, t, drop).datos;
        for (const char* l : lineas) EXPECT_TRUE(Tiene(s, l)) << cual << ": " << l << "\n" << s;
    }
}

TEST(IndicesDescendentes, InterBaseWritesTheDirectionOfTheWholeIndex)
{
    // Engine 6 gives one direction to a whole index: all-descending columns give DESCENDING INDEX,
    // and a mix gets a note and is created ascending. Engine 8 writes DESC per column.
    const TableDef t{"T",
                     0,
                     {{"A", tipo::Integer, 2, 0, false, ""}, {"B", tipo::Integer, 2, 0, false, ""}},
                     {{"Bajan", false, false, "-A;-B"}, {"Unica", false, true, "-A"}, {"Mezcla", false, false, "+A;-B"},
                      {"Suben", false, false, "+B"}}};
    const std::string ib = prueba::EscriboUna(6, t).datos;
    EXPECT_TRUE(Tiene(ib, "CREATE DESCENDING INDEX BAJAN ON T (A, B);")) << ib;
    EXPECT_TRUE(Tiene(ib, "CREATE UNIQUE DESCENDING INDEX UNICA ON T (A);")) << ib;
    EXPECT_TRUE(Tiene(ib,
                      "/* El índice MEZCLA mezcla columnas ascendentes y descendentes, que este motor no admite: se "
                      "crea ascendente */\r\nCREATE INDEX MEZCLA ON T (A, B);"))
        << ib;
    EXPECT_TRUE(Tiene(ib, "CREATE INDEX SUBEN ON T (B);")) << ib;
    const std::string pg = prueba::EscriboUna(8, t).datos;
    EXPECT_TRUE(Tiene(pg, "CREATE INDEX MEZCLA ON T (A, B DESC);")) << pg;
    EXPECT_TRUE(Tiene(pg, "CREATE INDEX BAJAN ON T (A DESC, B DESC);")) << pg;
}

TEST(NombresLargos, ShortenedWithinTheLimitAndListedBeforeTheTable)
{
    // largo and parecido share their first 28 characters and differ only after that, so a plain
    // cut at 24 or 28 would make them equal.
    const std::string largo = "Importe_total_de_la_factura_con_impuesto";  // 40 characters
    ASSERT_EQ(largo.size(), 40u);
    const std::string parecido = "Importe_total_de_la_factura_sin_impuesto";
    const std::string acentos = "Descripción_del_artículo_añadido";  // 32 characters, 35 bytes
    const TableDef t{"Facturas",
                     0,
                     {{largo, tipo::Integer, 2, 0, false, ""},
                      {parecido, tipo::Integer, 2, 0, false, ""},
                      {acentos, tipo::Text, 5, 0, false, ""}},
                     {{"PrimaryKey", true, true, "+" + largo}}};
    struct Caso {
        int cual;
        std::size_t limite;
        int acortados;
    };
    // Each case gives an engine, its name limit, and how many of the three columns get shortened.
    // Engines 6, 2 and 0 shorten all three: 35 bytes or 32 characters exceed 31 or 30. The limits
    // of 63 and up shorten none.
    const Caso casos[] = {{6, 31, 3}, {2, 30, 3}, {0, 30, 3}, {8, 63, 0}, {5, 64, 0}, {1, 128, 0}};
    for (const Caso& c : casos) {
        const std::string s = prueba::EscriboUna(c.cual, t).datos;
        const NombresTabla n = prueba::NombresDe(c.cual, t);
        ASSERT_EQ(n.Columnas.size(), 3u);
        EXPECT_NE(n.Columnas[0], n.Columnas[1]) << c.cual;
        for (const std::string& col : n.Columnas) {
            // The length is measured as the engine counts it. The name followed by a space must
            // appear, so the column is written under exactly that name.
            EXPECT_LE(prueba::Original(c.cual).LargoNombre(col), c.limite) << c.cual << " " << col;
            EXPECT_NE(s.find(prueba::Original(c.cual).Identificador(col) + " "), std::string::npos) << c.cual << " " << col << "\n" << s;
        }
        EXPECT_EQ(static_cast<int>(n.Acortados.size()), c.acortados) << c.cual;
        // Each shortened column gets a note that gives its Access name.
        for (const auto& [escrito, original] : n.Acortados)
            EXPECT_NE(s.find("Nombre acortado: " + escrito + " (en Access: " + original + ")"), std::string::npos)
                << c.cual << "\n" << s;
    }
    const NombresTabla ib = prueba::NombresDe(6, t);
    // On engine 6 the 40-character name keeps a 24-character prefix and fills the full limit of
    // 31.
    EXPECT_EQ(ib.Columnas[0].substr(0, 24), "IMPORTE_TOTAL_DE_LA_FACT");
    EXPECT_EQ(ib.Columnas[0].size(), 31u);
    // The key names the shortened column too.
    EXPECT_NE(prueba::EscriboUna(6, t).datos.find("PRIMARY KEY (" + ib.Columnas[0] + ")"), std::string::npos);
}

TEST(NombresLargos, BytesOrCharactersAsTheEngineCounts)
{
    // 30 characters fit a limit of 30 or 31, but 33 bytes do not. So the engines in `casos` that
    // count bytes shorten the name, and those that count characters, or allow 63 or more, keep it.
    const std::string nombre = "Descripción_artículo_añadido_x";  // 30 characters, 33 bytes
    const TableDef t{"T", 0, {{"Id", tipo::Integer, 2, 0, false, ""}, {nombre, tipo::Integer, 2, 0, false, ""}}, {}};
    // Oracle, Sybase, InterBase and DB2 count bytes; SQL Server and Progress characters.
    const std::pair<int, bool> casos[] = {{2, true},  {4, true},  {6, true},  {10, true}, {3, true},
                                          {0, false}, {9, false}, {8, false}, {5, false}};
    for (const auto& [cual, acortado] : casos) {
        const NombresTabla n = prueba::NombresDe(cual, t);
        EXPECT_EQ(n.Columnas[0], "ID") << cual;
        // An unshortened column is simply the upper-cased original.
        EXPECT_EQ(n.Columnas[1] != Mayusculas(nombre), acortado) << cual << " " << n.Columnas[1];
        EXPECT_EQ(n.Acortados.size(), acortado ? 1u : 0u) << cual;
    }
}

TEST(NombresLargos, ALongTableNameIsTheSameInEveryStatement)
{
    const std::string nombre(40, 'T');
    OpcionesScript op;
    op.Drop = true;
    op.Permisos = true;
    op.UsrPermisos = "u";
    const TableDef t{nombre, 0, {{"Id", tipo::Long, 4, 0x10, false, ""}}, {{"PrimaryKey", true, true, "+Id"}}};
    // A table of 40 'T' characters becomes a 31-character name on engine 6, and DROP, CREATE and
    // GRANT must all use that same name.
    const std::string corto = NombreDeTabla(prueba::Original(6), nombre);
    ASSERT_EQ(corto.size(), 31u);
    const std::string s = prueba::EscriboUna(6, t, op).datos;
    EXPECT_TRUE(Tiene(s, "DROP TABLE " + corto + ";")) << s;
    EXPECT_TRUE(Tiene(s, "CREATE TABLE " + corto + "(")) << s;
    std::string g;
    EscriboPermisos(prueba::MotorPrueba(6, op).C, {{nombre, true}}, g);
    EXPECT_NE(g.find(" ON " + corto + " TO u;"), std::string::npos) << g;
    // The generator's name, table "_" field, is shortened on its own.
    const auto p = s.find("CREATE GENERATOR ");
    ASSERT_NE(p, std::string::npos);
    // "CREATE GENERATOR " is 17 characters, so the distance from `p` to the semicolon, minus 17,
    // is the generator name's length.
    EXPECT_EQ(s.find(';', p) - p - 17, 31u) << s;
}

// A note or a rename stands for an object the script writes: where identity
// columns replace sequences, no sequence is named, shortened or dodged.
TEST(NombresFantasma, NoScriptNamesAnObjectItDoesNotWrite)
{
    // A long table and column that would yield a shortened sequence name. T has an index T_ID,
    // which a sequence for T.ID named T_ID would clash with.
    const TableDef largo{"Pedidos_De_Clientes_Grandes",
                         0,
                         {{"IdentificadorPedido", tipo::Long, 4, 0x10, false, ""}},
                         {{"PrimaryKey", true, true, "+IdentificadorPedido"}}};
    const TableDef t{"T", 0, {{"ID", tipo::Long, 4, 0x10, false, ""}}, {{"T_ID", false, false, "+ID"}}};
    for (const bool modernas : {false, true})
        for (int cual = 0; cual < CantidadMotores; ++cual) {
            OpcionesScript op;
            op.Modernas = modernas;
            op.Drop = true;
            const std::string s = prueba::EscriboVarias(cual, {largo, t}, op).datos;
            const std::string_view abre = Rasgos(cual, VersionDe(op)).ComentarioAbre;
            std::string sentencias;
            std::vector<std::string> acortados;
            // This splits the script on CRLF. Lines that begin with the engine's comment opener
            // are notes, and are kept out of `sentencias`. When an engine has no opener, no line
            // counts as a note.
            for (std::size_t ini = 0, fin; ini < s.size(); ini = fin + 2) {
                fin = s.find("\r\n", ini);
                const std::string linea = s.substr(ini, fin - ini);
                const auto nota = linea.find("Nombre acortado: ");
                if (!abre.empty() && linea.rfind(abre, 0) == 0) {
                    if (nota != std::string::npos)
                        acortados.push_back(linea.substr(nota + 17, linea.find(" (en Access:") - nota - 17));
                    continue;
                }
                sentencias += linea + "\n";
            }
            const std::string que = std::to_string(cual) + (modernas ? " actual" : " original") + "\n" + s;
            // Every shortened name a note mentions must appear in some statement.
            for (const std::string& nombre : acortados) EXPECT_NE(sentencias.find(nombre), std::string::npos) << nombre << " " << que;
            // "SEQUENCE T_ID" does not match inside "SEQUENCE T_T_ID", so this is true only when
            // an object kept the exact name T_ID.
            const bool secuencia = sentencias.find("SEQUENCE T_ID") != std::string::npos ||
                                   sentencias.find("GENERATOR T_ID") != std::string::npos;
            // T_T_ID can only come from dodging an object named T_ID, so that object must really
            // be written.
            if (sentencias.find("T_T_ID") != std::string::npos) {
                EXPECT_TRUE(secuencia) << que;
            }
            if (cual == 8) {
                // On engine 8, with Modernas on, the index keeps the name T_ID. With Modernas off,
                // the sequence holds T_ID and the index is renamed.
                EXPECT_EQ(sentencias.find("INDEX T_ID ON T") != std::string::npos, modernas) << que;
            }
        }
}

}  // namespace
}  // namespace tarvilo
