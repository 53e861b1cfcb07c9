// A script's text cut into the statements a live target takes one by one,
// however the text comes in pieces.
#include "generator/escritores/sentencias.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

// One input script for one engine, with the statements it must split into, each without its
// terminator.
struct Caso {
    const char* Que;
    int Cual;  // engine, at its current release
    std::string Texto;
    std::vector<std::string> Esperadas;
};

// Engines differ in what can hide a semicolon. The cases use 5 for backslash escapes and backtick
// names, 6 for block comments taken out, and 11 for block comments left inside a statement.
std::vector<Caso> Casos()
{
    // A comment inside a statement is cut out. A line comment goes up to and including its CR,
    // leaving the LF, and a block comment on engine 6 becomes one space. Empty statements are
    // dropped, and tail text with no terminator is kept.
    return {
        {"un comentario con terminador y apóstrofo no es sentencia", 8,
         "-- Bon app'; y más\r\nCREATE TABLE A(X INT);\r\n", {"CREATE TABLE A(X INT)"}},
        {"un literal guarda terminador, comentario y comillas dobladas", 8,
         "COMMENT ON TABLE A IS 'x; -- y /* ''z'' */';\r\nDROP TABLE B;", {"COMMENT ON TABLE A IS 'x; -- y /* ''z'' */'", "DROP TABLE B"}},
        {"un nombre citado guarda terminador y comillas dobladas", 8, "CREATE TABLE \"a;\"\"b\"(X INT);",
         {"CREATE TABLE \"a;\"\"b\"(X INT)"}},
        {"un comentario dentro de una sentencia sale de ella", 8,
         "CREATE TABLE A(\r\n X INT,\r\n-- Clave; Primaria\r\n PRIMARY KEY (X));",
         {"CREATE TABLE A(\r\n X INT,\r\n\n PRIMARY KEY (X))"}},
        {"sin barras de escape, la barra no esconde la comilla", 8, "SELECT 'a\\';SELECT 2;",
         {"SELECT 'a\\'", "SELECT 2"}},
        {"con barras de escape, la comilla escapada sigue en el literal", 5,
         "INSERT INTO T VALUES ('a\\'; b', 'c\\\\');INSERT INTO T VALUES ('d');",
         {"INSERT INTO T VALUES ('a\\'; b', 'c\\\\')", "INSERT INTO T VALUES ('d')"}},
        {"nombres entre acentos graves", 5, "CREATE TABLE `a;``b` (x INT);/* fin; ' */",
         {"CREATE TABLE `a;``b` (x INT)"}},
        {"comentarios de bloque, también en medio de una palabra", 6,
         "/* Tabla O'Hara; */\r\nCREATE TABLE A(X INT,/* Clave */PRIMARY KEY (X));",
         {"CREATE TABLE A(X INT, PRIMARY KEY (X))"}},
        {"un comentario de bloque ajeno al dialecto queda en la sentencia, con sus marcas", 11,
         "CREATE TABLE A( /* Calle -- sin apartado; 'x' */\r\n X INT /* y; */);\r\n/* solo; */\r\n",
         {"CREATE TABLE A( /* Calle -- sin apartado; 'x' */\r\n X INT /* y; */)"}},
        {"sentencias vacías y lo que queda sin terminador", 8, ";;\r\n  ;SELECT 1;SELECT 2", {"SELECT 1", "SELECT 2"}},
    };
}

// Every case whole, and cut in two at each of its characters.
TEST(PartoSentencias, CutsWhereTheEngineEndsAStatementWhereverThePiecesEnd)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.Que);
        OpcionesScript op;
        op.Modernas = true;
        const prueba::MotorPrueba m(c.Cual, op);
        EXPECT_EQ(Sentencias(m.D, c.Texto), c.Esperadas);
        for (std::size_t corte = 1; corte < c.Texto.size(); ++corte) {
            PartoSentencias p(m.D);
            std::vector<std::string> halladas;
            p.Agrego(std::string_view(c.Texto).substr(0, corte), halladas);
            p.Agrego(std::string_view(c.Texto).substr(corte), halladas);
            // Text after the last terminator stays in the parser until Resto; the last case needs
            // this for SELECT 2.
            if (std::string resto = p.Resto(); !resto.empty()) halladas.push_back(resto);
            EXPECT_EQ(halladas, c.Esperadas) << "cortado en " << corte;
        }
    }
}

// What the writers write for a table, comments and all, comes out as its statements.
TEST(PartoSentencias, ATablesScriptIsItsStatements)
{
    OpcionesScript op;
    op.Modernas = true;
    op.Comentarios = true;
    // The name and description hold an apostrophe, a semicolon and --, which must neither end a
    // statement nor start a comment during the split.
    TableDef t{"Bon app'; Café", 0, {{"Id", tipo::Long, 4, AtributoAutoIncremento, true, ""}, {"Nota", tipo::Text, 20, 0, false, ""}},
               {{"PrimaryKey", true, true, "+Id"}, {"Nota", false, false, "+Nota"}}};
    t.Description = "Dice: 'hola'; -- y adiós";
    for (int cual : {5, 6, 8, 11}) {
        SCOPED_TRACE(cual);
        prueba::MotorPrueba m(cual, op);
        const prueba::TextoTabla texto = prueba::EscriboUna(cual, t, op);
        const std::vector<std::string> s = Sentencias(m.D, texto.datos);
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(s.front().starts_with("CREATE TABLE")) << s.front();
        for (const std::string& x : s) {
            // Comments are dropped, so no statement may begin with one or keep the comment text
            // that starts with Tabla Bon.
            EXPECT_FALSE(x.starts_with("--") || x.starts_with("/*")) << x;
            EXPECT_EQ(x.find("Tabla Bon"), std::string::npos) << "un comentario quedó dentro: " << x;
        }
        // SQLite keeps a description as a comment of the table's statement, as it is.
        const std::string descripcion = cual == 11 ? "Dice: 'hola'; -- y adiós" : "Dice: ''hola''; -- y adiós";
        // The description must survive whole in one statement; on engines other than 11 it is a
        // literal with its quotes doubled.
        const bool descrita = std::any_of(s.begin(), s.end(), [&](const std::string& x) {
            return x.find(descripcion) != std::string::npos;
        });
        EXPECT_TRUE(descrita) << "la descripción partida o perdida";
    }
}

}  // namespace
}  // namespace tarvilo
