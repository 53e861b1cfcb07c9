// The columns of Access 2010 and later: Large Number, Date/Time Extended,
// calculated columns and the complex columns (multi-value, attachment,
// version history), on both releases of every engine.
#include "corrida_en_memoria.h"
#include "generator/escritores/escritores.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

// Whether texto occurs anywhere in s.
bool Tiene(const std::string& s, std::string_view texto) { return s.find(texto) != std::string::npos; }

// The script without its comment lines.
std::string Sentencias(const std::string& s)
{
    std::string r;
    for (std::size_t ini = 0, fin; ini < s.size(); ini = fin + 2) {
        // A last line without CRLF ends at s.size(). ini then jumps past the end and the loop
        // stops.
        fin = std::min(s.find("\r\n", ini), s.size());
        const std::string_view linea(s.data() + ini, fin - ini);
        if (!linea.starts_with("/*") && !linea.starts_with("--")) r.append(linea) += '\n';
    }
    return r;
}

OpcionesScript Actuales()
{
    // Only Modernas is set: the current release of each engine, with every other option left at
    // its default.
    OpcionesScript op;
    op.Modernas = true;
    return op;
}

// For each engine index, a BigInt column and a Date/Time Extended column are written twice: once
// with default options and once with Modernas. Each write must give the type named in that
// engine's row of casos.
TEST(TiposNuevos, LargeNumberAndDateTimeExtendedOnEveryEngine)
{
    const TableDef t{"T",
                     0,
                     {{"Grande", tipo::BigInt, 8, 0, false, ""}, {"Cuando", tipo::DateTimeExt, 42, 0, false, ""}},
                     {}};
    struct Caso {
        int cual;
        const char *grande, *cuando;  // the original release
        const char *grandeActual, *cuandoActual;
    };
    const Caso casos[] = {
        {0, "DECIMAL(19)", "DATETIME", "BIGINT", "DATETIME2(7)"},
        {1, "DECIMAL(19)", "DATETIME", "BIGINT", "DATETIME2(7)"},
        {2, "NUMBER(19)", "DATE", "NUMBER(19)", "TIMESTAMP(7)"},
        {3, "NUMBER", "TIMESTAMP", "NUMBER", "TIMESTAMP"},
        {4, "NUMERIC(19)", "DATETIME", "BIGINT", "BIGDATETIME"},
        {5, "BIGINT", "DATETIME", "BIGINT", "DATETIME(6)"},
        {6, "NUMERIC(18)", "TIMESTAMP", "BIGINT", "TIMESTAMP"},
        {7, "BIGINT", "TIMESTAMP", "BIGINT", "DATETIME"},
        {8, "BIGINT", "TIMESTAMP", "BIGINT", "TIMESTAMP(6)"},
        {9, "DECIMAL(19)", "TIMESTAMP", "BIGINT", "TIMESTAMP"},
        {10, "BIGINT", "TIMESTAMP", "BIGINT", "TIMESTAMP(7)"},
    };
    for (const Caso& c : casos) {
        // Default options select the original release, which is checked against the first pair of
        // each case.
        const std::string viejo = prueba::EscriboUna(c.cual, t).datos;
        const std::string actual = prueba::EscriboUna(c.cual, t, Actuales()).datos;
        EXPECT_TRUE(Tiene(viejo, std::string("GRANDE ") + c.grande)) << c.cual << "\n" << viejo;
        EXPECT_TRUE(Tiene(viejo, std::string("CUANDO ") + c.cuando)) << c.cual << "\n" << viejo;
        EXPECT_TRUE(Tiene(actual, std::string("GRANDE ") + c.grandeActual)) << c.cual << "\n" << actual;
        EXPECT_TRUE(Tiene(actual, std::string("CUANDO ") + c.cuandoActual)) << c.cual << "\n" << actual;
        EXPECT_FALSE(Tiene(viejo + actual, "Desconocido")) << c.cual;
    }
}

TEST(Calculadas, APlainColumnOfTheResultTypeWithItsExpressionInAComment)
{
    TableDef t{"Articulos", 0, {{"Precio", tipo::Currency, 8, 0, false, ""}, {"Neto", tipo::Currency, 8, 0, false, ""}}, {}};
    t.Fields[1].Expression = "[Precio]-[Costo] */ DROP TABLE x; /*";
    const std::string s = prueba::EscriboUna(8, t).datos;
    // Engine 8 puts the expression in a -- comment, which ends only at the line break, so the text
    // stays whole. NETO is still written as an ordinary column.
    EXPECT_TRUE(Tiene(s, "-- Columna calculada NETO, en Access [Precio]-[Costo] */ DROP TABLE x; /*\r\n")) << s;
    EXPECT_TRUE(Tiene(s, "             NETO VARCHAR NULL")) << s;
    const std::string ss = prueba::EscriboUna(0, t).datos;
    EXPECT_TRUE(Tiene(ss, "/* Columna calculada NETO, en Access [Precio]-[Costo] * / DROP TABLE x; / * */")) << ss;
}

// A table with a key, a memo, a multi-value, an attachment and a version
// history column, and a unique index on the multi-value column.
TableDef ConComplejas()
{
    // Besides the key on Id, a unique index covers the multi-value column Colores. The original
    // releases leave that index out and write a note saying so.
    return {"Tabla1",
            0,
            {{"Id", tipo::Long, 4, 0x10, false, ""},
             {"Colores", tipo::ComplexText, 50, 0, false, ""},
             {"Nota", tipo::Memo, 0, 0, false, ""},
             {"Adjuntos", tipo::Attachment, 0, 0, false, ""},
             {"Historia", tipo::VersionHistory, 0, 0, false, ""}},
            {{"PrimaryKey", true, true, "+Id"}, {"Colores", false, true, "+Colores"}}};
}

// On every engine's original release, complex column names may appear only on comment lines, never
// in a statement. The notes tell which columns were written elsewhere and which were left out, and
// why.
TEST(Complejas, OutOfTheTableWithACommentOnTheOriginalReleases)
{
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        const std::string s = prueba::EscriboUna(cual, ConComplejas()).datos;
        for (const char* columna : {"COLORES", "ADJUNTOS", "HISTORIA"})
            EXPECT_FALSE(Tiene(Sentencias(s), columna)) << cual << "\n" << s;
        EXPECT_FALSE(Tiene(s, "Desconocido")) << cual << "\n" << s;
        if (cual == 7) continue;  // Pervasive's scripts carry no comments
        // An engine whose one release keeps what Access holds (SQLite) writes them as tables.
        const std::string_view suerte = Rasgos(cual, Version::Original).ConservaAccess ? "escrita como la tabla" : "omitida";
        EXPECT_TRUE(Tiene(s, "Columna COLORES " + std::string(suerte))) << cual << "\n" << s;
        EXPECT_TRUE(Tiene(s, "Columna ADJUNTOS " + std::string(suerte))) << cual << "\n" << s;
        EXPECT_TRUE(Tiene(s, "Columna HISTORIA omitida: guarda el historial de versiones")) << cual << "\n" << s;
        EXPECT_TRUE(Tiene(s, "El índice COLORES no se crea")) << cual << "\n" << s;
    }
    // The statement still closes where the complex columns were the last ones.
    EXPECT_TRUE(Tiene(prueba::EscriboUna(0, ConComplejas()).datos, "             NOTA TEXT NULL\r\n)\r\n"));
}

// Writes Tabla1 with only engine 8 checked, on its current release and with drops. Corro runs
// GenerarTodos over every checked engine and reads back the PostgreSQL file.
class ComplejasActuales : public ::testing::Test, protected prueba::CorridaEnMemoria {
protected:
    void SetUp() override
    {
        origen = OrigenMemoria({ConComplejas()}, {});
        p.List1 = {{"Tabla1", true}};
        p.CHKScript[8] = true;
        p.TXTArchivo[8] = (dir / "pg.sql").string();
        p.Opciones.Modernas = true;
        p.Opciones.Drop = true;
    }
    std::string Corro()
    {
        EXPECT_TRUE(GenerarTodos(p, config, origen, ui));
        return prueba::LeoTexto(p.TXTArchivo[8]);
    }
};

// With foreign keys and grants for user u, each child table gets a compound key made of the
// parent's Id plus its own value or file name. It also gets a cascading foreign key to TABLA1 and
// the same grants, and it is created before the parent.
TEST_F(ComplejasActuales, MultiValueAndAttachmentColumnsBecomeTablesBeforeTheirParent)
{
    p.Opciones.ClavesForaneas = true;
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "u";
    const std::string s = Corro();
    const auto colores = s.find("CREATE TABLE TABLA1_COLORES(\r\n             ID INTEGER NOT NULL,\r\n"
                                "             VALUE VARCHAR(50) NOT NULL,");
    const auto adjuntos = s.find("CREATE TABLE TABLA1_ADJUNTOS(\r\n             ID INTEGER NOT NULL,\r\n"
                                 "             FILENAME VARCHAR(255) NOT NULL,\r\n             FILETYPE VARCHAR(255) NULL,\r\n"
                                 "             FILEDATA BYTEA NULL,\r\n             FILETIMESTAMP TIMESTAMP NULL,");
    const auto padre = s.find("CREATE TABLE TABLA1(");
    ASSERT_NE(colores, std::string::npos) << s;
    ASSERT_NE(adjuntos, std::string::npos) << s;
    // Offsets in the file show the order in which the tables are created.
    EXPECT_LT(colores, padre);
    EXPECT_LT(adjuntos, padre);
    EXPECT_TRUE(Tiene(s, "PRIMARY KEY (ID, VALUE)")) << s;
    EXPECT_TRUE(Tiene(s, "PRIMARY KEY (ID, FILENAME)")) << s;
    EXPECT_TRUE(Tiene(s, "-- Columna COLORES escrita como la tabla TABLA1_COLORES")) << s;
    EXPECT_TRUE(Tiene(s, "-- Columna HISTORIA omitida")) << s;
    EXPECT_TRUE(Tiene(s, "CONSTRAINT PRIMARYKEY PRIMARY KEY (ID)")) << "the parent's key keeps its name\n" << s;
    EXPECT_TRUE(Tiene(s, "FOREIGN KEY (ID) REFERENCES TABLA1 (ID) ON DELETE CASCADE ON UPDATE CASCADE;")) << s;
    EXPECT_TRUE(Tiene(s, "GRANT SELECT,INSERT,UPDATE,DELETE ON TABLA1_ADJUNTOS TO u;")) << s;
}

TEST_F(ComplejasActuales, WithoutForeignKeysTheTablesStandAlone)
{
    const std::string s = Corro();
    EXPECT_TRUE(Tiene(s, "CREATE TABLE TABLA1_COLORES(")) << s;
    EXPECT_FALSE(Tiene(s, "FOREIGN KEY")) << s;
}

// With its indexes cleared, Tabla1 has no primary key for a child table to reference, so the
// complex columns get only a note.
TEST_F(ComplejasActuales, ATableWithoutAKeyKeepsItsComplexColumnsOut)
{
    TableDef sinClave = ConComplejas();
    sinClave.Indexes.clear();
    origen = OrigenMemoria({sinClave}, {});
    const std::string s = Corro();
    EXPECT_FALSE(Tiene(s, "TABLA1_COLORES")) << s;
    EXPECT_TRUE(Tiene(s, "Columna COLORES omitida: la tabla no tiene clave primaria")) << s;
}

// A child's key is checked against the longest the engine builds, with the
// types the script writes: over it, the table goes without its key and says why.
TEST_F(ComplejasActuales, AChildsKeyLongerThanTheEngineBuildsIsLeftOutWithAComment)
{
    struct Caso {
        const char* que;
        int cual;
        std::int32_t clave;  // the parent's key: a text of this size, or a Long when 0
        std::int32_t valores;
        const char* nota;    // empty: the key is written
    };
    // The Firebird sizes work out to 5 bytes per character of the key's texts. 255+255 gives 2550
    // and 255+155 gives 2050, both over 2039, while 255+150 gives 2025, which is under the limit.
    const Caso casos[] = {
        // Firebird pads each column of a compound key to groups of 4 bytes, plus one.
        {"Firebird, two texts of 255", 6, 255, 255,
         "/* Clave primaria (CLAVE, VALUE) omitida: ocuparía 2550 bytes, más de los 2039 que admite este motor en una clave */"},
        {"Firebird, just over", 6, 255, 155, "ocuparía 2050 bytes, más de los 2039"},
        {"Firebird, just under", 6, 255, 150, ""},
        {"Firebird, a number and a text", 6, 0, 255, ""},
        {"MySQL, two texts of 255", 5, 255, 255, ""},
        {"PostgreSQL: no limit", 8, 255, 255, ""},
        {"SQL Server: it only warns", 1, 255, 255, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case writes its own file, named by its index in casos.
        const auto archivo = dir / (std::to_string(&c - casos) + ".sql");
        TableDef t{"Tabla1",
                   0,
                   {{"Clave", static_cast<std::int16_t>(c.clave == 0 ? tipo::Long : tipo::Text), c.clave == 0 ? 4 : c.clave, 0, true, ""},
                    {"Colores", tipo::ComplexText, c.valores, 0, false, ""}},
                   {{"PrimaryKey", true, true, "+Clave"}}};
        origen = OrigenMemoria({t}, {});
        // Clears every engine's check, so only this case's engine runs.
        p.CHKScript = {};
        p.CHKScript[c.cual] = true;
        p.TXTArchivo[c.cual] = archivo.string();
        ASSERT_TRUE(GenerarTodos(p, config, origen, ui));
        const std::string s = prueba::LeoTexto(p.TXTArchivo[c.cual]);
        // Child tables come before the parent, so the text ahead of the parent's CREATE TABLE is
        // the child table's part.
        const std::string hija = s.substr(0, s.find("CREATE TABLE TABLA1("));
        ASSERT_TRUE(Tiene(hija, "TABLA1_COLORES")) << s;
        const bool omitida = *c.nota != '\0';
        // Only statements count here, so a comment line cannot stand in for a written key.
        EXPECT_EQ(Tiene(Sentencias(hija), "PRIMARY KEY"), !omitida) << s;
        EXPECT_EQ(Tiene(hija, "omitida: ocuparía"), omitida) << s;
        // An empty nota is found at position 0, so this check always passes when the key is
        // written.
        EXPECT_TRUE(Tiene(hija, c.nota)) << s;
        // The parent's own key must be written whatever happened to the child's key.
        EXPECT_TRUE(Tiene(Sentencias(s.substr(hija.size())), "PRIMARY KEY")) << "the parent keeps its own\n" << s;
    }
}

}  // namespace
}  // namespace tarvilo
