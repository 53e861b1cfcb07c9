// Descriptions of tables and columns, as each engine keeps them.
#include "generator/escritores/escritores.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

// Plain substring search; the callers append "\r\n" so that a match must run up to the end of a
// line.
bool Tiene(const std::string& s, std::string_view texto) { return s.find(texto) != std::string::npos; }

// Builds a Clientes table with Id as its primary key and a Nombre text column. The two texts
// become the table's description and Nombre's description, and an empty text leaves that
// description empty, so a test can set only the column's description.
TableDef Descrita(std::string tabla, std::string columna)
{
    TableDef t{"Clientes", 0, {{"Id", tipo::Long, 4, 0, false, ""}, {"Nombre", tipo::Text, 50, 0, false, ""}},
               {{"PrimaryKey", true, true, "+Id"}}};
    t.Description = std::move(tabla);
    t.Fields[1].Description = std::move(columna);
    return t;
}

// Comentarios is the switch the descriptions depend on, as WithoutTheOptionNothingChanges checks.
// Modernas selects each engine's newer form, which changes where a description goes or drops it;
// for example, engine 8 then keeps only the table's description.
OpcionesScript ConComentarios(bool modernas)
{
    OpcionesScript op;
    op.Comentarios = true;
    op.Modernas = modernas;
    return op;
}

TEST(Descripciones, AsEachEngineKeepsThem)
{
    const TableDef t = Descrita("Los clientes", "Nombre completo");
    struct Caso {
        int cual;
        bool modernas;
        std::vector<const char*> lineas;
    };
    // Each case lists lines that must appear, each followed by "\r\n". Engines 0 and 9, and engine
    // 6 without modernas, get only comment lines. Engine 5 puts the column's description in its
    // column clause and the table's after ENGINE, and engine 3's statement has no semicolon.
    const Caso casos[] = {
        {8, false, {"COMMENT ON TABLE CLIENTES IS 'Los clientes';", "COMMENT ON COLUMN CLIENTES.NOMBRE IS 'Nombre completo';"}},
        {8, true, {"COMMENT ON TABLE CLIENTES IS 'Los clientes';"}},
        {2, false, {"COMMENT ON TABLE CLIENTES IS 'Los clientes';", "COMMENT ON COLUMN CLIENTES.NOMBRE IS 'Nombre completo';"}},
        {10, false, {"COMMENT ON COLUMN CLIENTES.NOMBRE IS 'Nombre completo';"}},
        {3, false, {"COMMENT ON TABLE CLIENTES IS 'Los clientes'"}},
        {6, true, {"COMMENT ON COLUMN CLIENTES.NOMBRE IS 'Nombre completo';"}},
        {6, false, {"/* Descripción de CLIENTES: Los clientes */", "/* Descripción de CLIENTES.NOMBRE: Nombre completo */"}},
        {5, false, {"             NOMBRE VARCHAR(50) NULL COMMENT 'Nombre completo',", ") ENGINE=InnoDB COMMENT='Los clientes';"}},
        {5, true, {") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='Los clientes';"}},
        {0, false, {"/* Descripción de CLIENTES: Los clientes */"}},
        {1, true,
         {"EXEC sp_addextendedproperty 'MS_Description', N'Los clientes', 'SCHEMA', 'dbo', 'TABLE', N'CLIENTES'",
          "EXEC sp_addextendedproperty 'MS_Description', N'Nombre completo', 'SCHEMA', 'dbo', 'TABLE', N'CLIENTES', "
          "'COLUMN', N'NOMBRE'"}},
        {4, true, {"/* Descripción de CLIENTES.NOMBRE: Nombre completo */"}},
        {9, false, {"/* Descripción de CLIENTES: Los clientes */"}},
    };
    for (const Caso& c : casos) {
        const std::string s = prueba::EscriboUna(c.cual, t, ConComentarios(c.modernas)).datos;
        for (const char* l : c.lineas) EXPECT_TRUE(Tiene(s, std::string(l) + "\r\n")) << c.cual << ": " << l << "\n" << s;
        // The statements come after the table's own.
        if (Tiene(s, "COMMENT ON")) {
            // Both finds give the first occurrence. If the primary-key heading were missing, its
            // find would give npos and this check would fail too.
            EXPECT_GT(s.find("COMMENT ON"), s.find("Clave Primaria")) << s;
        }
    }
}

// MySQL keeps a column's description in the column's own clause, and the
// clause of an autonumber or of a computed column is written apart.
TEST(Descripciones, OfAutonumbersAndComputedColumnsInTheColumnsClause)
{
    // Descrita with empty texts, so only the two descriptions set below can appear. Id becomes an
    // autonumber and Doble a computed column from [Id]*2.
    TableDef t = Descrita("", "");
    t.Fields[0].Attributes = AtributoAutoIncremento;
    t.Fields[0].Description = "El número";
    Field doble{"Doble", tipo::Long, 4, 0, false, ""};
    doble.Expression = "[Id]*2";
    doble.Description = "Dos veces el número";
    t.Fields.push_back(doble);
    // Without modernas, the computed column is written as a plain nullable BIGINT and still keeps
    // its COMMENT. With modernas it becomes GENERATED ALWAYS AS (ID * 2) STORED, and the COMMENT
    // follows STORED.
    const std::pair<bool, std::vector<const char*>> casos[] = {
        {false, {"ID INT UNSIGNED AUTO_INCREMENT NOT NULL COMMENT 'El número',", "DOBLE BIGINT NULL COMMENT 'Dos veces el número',"}},
        {true, {"ID INT AUTO_INCREMENT NOT NULL COMMENT 'El número',",
                "DOBLE INT GENERATED ALWAYS AS (ID * 2) STORED COMMENT 'Dos veces el número',"}},
    };
    for (const auto& [modernas, lineas] : casos) {
        const std::string s = prueba::EscriboUna(5, t, ConComentarios(modernas)).datos;
        for (const char* l : lineas) EXPECT_TRUE(Tiene(s, std::string(l) + "\r\n")) << modernas << ": " << l << "\n" << s;
    }
}

TEST(Descripciones, WithoutTheOptionNothingChanges)
{
    const TableDef t = Descrita("Los clientes", "Nombre completo");
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        TableDef sin = t;
        sin.Description.clear();
        sin.Fields[1].Description.clear();
        // The text with descriptions is compared against the one without, under default options.
        // With Comentarios off, the descriptions must leave every engine's output byte for byte
        // the same.
        EXPECT_EQ(prueba::EscriboUna(cual, t).datos, prueba::EscriboUna(cual, sin).datos) << cual;
    }
}

TEST(Descripciones, TheTextWordForWordWhateverItHolds)
{
    // Holds an apostrophe, a backslash, a CRLF and non-ASCII letters. Every engine doubles the
    // apostrophe and keeps the CRLF and letters as they are. The backslash becomes a concatenated
    // CHR(92) on engine 8, stays as it is on engine 2, and is doubled on engine 5.
    const TableDef t = Descrita("it's \\ a\r\nsegunda línea Ωμέγα", "");
    const std::pair<int, const char*> casos[] = {
        {8, "COMMENT ON TABLE CLIENTES IS 'it''s ' || CHR(92) || ' a\r\nsegunda línea Ωμέγα';"},
        {2, "COMMENT ON TABLE CLIENTES IS 'it''s \\ a\r\nsegunda línea Ωμέγα';"},
        {5, "COMMENT='it''s \\\\ a\r\nsegunda línea Ωμέγα';"},
    };
    for (const auto& [cual, texto] : casos) {
        const std::string s = prueba::EscriboUna(cual, t, ConComentarios(false)).datos;
        EXPECT_TRUE(Tiene(s, texto)) << cual << "\n" << s;
    }
    // A comment line cannot be broken or ended early by the text.
    const std::string s = prueba::EscriboUna(0, Descrita("a */ DROP TABLE x; /*\r\nb", ""), ConComentarios(false)).datos;
    EXPECT_TRUE(Tiene(s, "/* Descripción de CLIENTES: a * / DROP TABLE x; / *\r\nb */")) << s;
}

TEST(Descripciones, CutToTheEnginesLimitWithACommentSayingSo)
{
    // 1100 characters pass engine 5's limit of 1024 characters. The COMMENT holds exactly 1024
    // x's, and a separate comment line says the text was cut.
    const std::string largo(1100, 'x');
    const TableDef t = Descrita("", largo);
    const std::string s = prueba::EscriboUna(5, t, ConComentarios(true)).datos;
    EXPECT_TRUE(Tiene(s, "COMMENT '" + std::string(1024, 'x') + "',")) << s;
    EXPECT_FALSE(Tiene(s, std::string(1025, 'x')));
    EXPECT_TRUE(Tiene(s, "/* Descripción de NOMBRE cortada a 1024 caracteres: este motor no guarda más */")) << s;
    // DB2 counts bytes, and never cuts a character in two.
    const std::string acentos(200, 'a');
    // 240 one-byte a's plus seven two-byte ñ's make 254 bytes, which fit engine 10's limit whole.
    const TableDef d = Descrita("", acentos + std::string(40, 'a') + "ñññññññ");
    const std::string db2 = prueba::EscriboUna(10, d, ConComentarios(false)).datos;
    EXPECT_TRUE(Tiene(db2, "IS '" + std::string(240, 'a') + "ñññññññ';")) << "254 bytes fit whole\n" << db2;
    // 253 bytes plus a two-byte ñ make 255, one past 254. Since the ñ cannot be split, it is
    // dropped whole, leaving 253 bytes.
    const TableDef e = Descrita("", std::string(253, 'a') + "ñ");
    const std::string cortado = prueba::EscriboUna(10, e, ConComentarios(false)).datos;
    EXPECT_TRUE(Tiene(cortado, "IS '" + std::string(253, 'a') + "';")) << cortado;
    EXPECT_TRUE(Tiene(cortado, "-- Descripción de NOMBRE cortada a 254 bytes")) << cortado;
}

}  // namespace
}  // namespace tarvilo
