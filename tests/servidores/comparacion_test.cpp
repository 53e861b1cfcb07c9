// The comparison of a loaded catalog with the Access schema, and the reading
// of scripts into statements, without any server.
#include "comparacion.h"
#include "guion.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvilo::prueba {
namespace {

// The Access table every Caso compares against. Its primary key runs (Straße, Id) in that order,
// and its unique index "Eindeutig" covers Betrag and Notiz. The fifth value of a field is
// Required, so only Straße is required; Id is in the key instead. The two values after the default
// give Anteil its precision 10 and scale 2.
TableDef Kunden()
{
    TableDef t;
    t.Name = "Kunden";
    t.Fields = {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
                {"Straße", tipo::Text, 50, 0, true, ""},
                {"Betrag", tipo::Currency, 8, 0, false, "0"},
                {"Anteil", tipo::Decimal, 17, 0, false, "", 10, 2},
                {"Notiz", tipo::Memo, 0, 0, false, ""},
                {"Activo", tipo::Boolean, 1, 0, false, ""},
                {"Menge", tipo::BigInt, 8, 0, false, ""},
                {"Zeit", tipo::DateTimeExt, 8, 0, false, ""}};
    t.Indexes = {{"PrimaryKey", true, true, "+Straße;+Id"}, {"Eindeutig", false, true, "+Betrag;-Notiz"},
                 {"Notiz", false, false, "+Notiz"}};
    return t;
}

// What a server that kept everything holds.
Catalogo Cargado()
{
    // The catalog mirrors Kunden as MayusculaUno upper-cases it, with ß kept, so "STRAßE" matches
    // "Straße". Each column holds its name, whether it is NOT NULL, its type, and its precision
    // and scale where it has them. Each index holds its name, whether it is the primary key,
    // whether it is unique, and its columns in order.
    return {{"KUNDEN",
             {{"ID", true, "INTEGER"},
              {"STRAßE", true, "VARCHAR(50)"},
              {"BETRAG", false, "NUMERIC(19,4)", 19, 4},
              {"ANTEIL", false, "NUMERIC(10,2)", 10, 2},
              {"NOTIZ", false, "TEXT"},
              {"ACTIVO", false, "BOOLEAN"},
              {"MENGE", false, "BIGINT"},
              {"ZEIT", false, "TIMESTAMP(6) WITHOUT TIME ZONE"}},
             {{"PK", true, true, {"STRAßE", "ID"}}, {"EINDEUTIG", false, true, {"BETRAG", "NOTIZ"}}}}};
}

// Looks for the column only in the first table and throws with the name when it is absent, so a
// case that names a column wrongly fails instead of changing nothing.
ColumnaServidor& Columna(Catalogo& c, const std::string& nombre)
{
    for (auto& col : c[0].Columnas)
        if (col.Nombre == nombre) return col;
    throw std::logic_error(nombre);
}

struct Caso {
    const char* Nombre;
    // Runs on a copy of Cargado() and on the comments {"Tabla Kunden"}, and may replace either of
    // them.
    std::function<void(Catalogo&, std::vector<std::string>&)> Cambio;
    bool Moderno;
    const char* Diferencia;  // a text the report must hold; none when nothing is lost
};

// Google Test prints a parameter through this, so a failure shows the case's name rather than its
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre; }

const Caso Casos[] = {
    {"todo_igual", [](Catalogo&, auto&) {}, true, nullptr},
    {"nombres_plegados_a_minusculas",
     [](Catalogo& c, auto&) {
         // Only the first five columns and the table are folded, so lower- and upper-case names
         // mix in one table. They still match, since both upper-case alike.
         c[0].Nombre = "kunden";
         const char* plegados[] = {"id", "straße", "betrag", "anteil", "notiz"};
         for (std::size_t i = 0; i < 5; ++i) c[0].Columnas[i].Nombre = plegados[i];
         c[0].Indices = {{"pk", true, true, {"straße", "id"}}, {"eindeutig", false, true, {"betrag", "notiz"}}};
     },
     false, nullptr},
    {"sharp_s_que_cambia_de_largo", [](Catalogo& c, auto&) { Columna(c, "STRAßE").Nombre = "STRASSE"; }, false,
     "«Kunden»: falta la columna «Straße»"},
    {"nombre_acortado_que_un_comentario_nombra",
     [](Catalogo& c, auto& comentarios) {
         // The key's column is renamed as well, so the only thing the comment has to explain is
         // the name.
         Columna(c, "STRAßE").Nombre = "STR_1A2B";
         c[0].Indices[0].Columnas[0] = "STR_1A2B";
         // A single comment names both the short name and the Access name, which is what lets them
         // match.
         comentarios = {"Tabla Kunden", "STR_1A2B: Straße"};
     },
     false, nullptr},
    {"nombre_acortado_sin_comentario",
     [](Catalogo& c, auto& comentarios) {
         // The key still names STRAßE, so several differences may appear. The case only needs the
         // extra column among them.
         Columna(c, "STRAßE").Nombre = "STR_1A2B";
         comentarios = {"Tabla Kunden"};
     },
     false, "columna de más en el servidor: «STR_1A2B»"},
    {"comentario_que_solo_nombra_el_corto",
     [](Catalogo& c, auto& comentarios) {
         Columna(c, "STRAßE").Nombre = "STR_1A2B";
         // Neither comment names both names, even though "Straßenname" contains "Straße". The
         // short name therefore matches nothing.
         comentarios = {"STR_1A2B", "Straßenname"};
     },
     false, "falta la columna «Straße»"},
    {"tabla_perdida", [](Catalogo& c, auto&) { c.clear(); }, false, "falta la tabla «Kunden»"},
    {"tabla_de_mas", [](Catalogo& c, auto&) { c.push_back({"OTRA", {}, {}}); }, false,
     "tabla de más en el servidor: «OTRA»"},
    {"obligatoria_que_admite_nulos", [](Catalogo& c, auto&) { Columna(c, "STRAßE").NoNulo = false; }, false,
     "admite nulos y en Access es obligatoria"},
    {"clave_que_admite_nulos", [](Catalogo& c, auto&) { Columna(c, "ID").NoNulo = false; }, false,
     "admite nulos y en Access es de la clave primaria"},
    {"not_null_de_mas", [](Catalogo& c, auto&) { Columna(c, "NOTIZ").NoNulo = true; }, false,
     "columna «Notiz» (TEXT) no admite nulos y en Access sí"},
    {"not_null_de_autonumerico_y_si_no",
     [](Catalogo& c, auto&) {
         // Access does not require Activo, yet NOT NULL on it is expected without a report, unlike
         // NOTIZ in not_null_de_mas.
         Columna(c, "ACTIVO").NoNulo = true;
         Columna(c, "ID").NoNulo = true;
     },
     false, nullptr},
    {"clave_en_otro_orden", [](Catalogo& c, auto&) { c[0].Indices[0].Columnas = {"ID", "STRAßE"}; }, false,
     "la clave primaria es (Id, Straße) y en Access (Straße, Id)"},
    {"sin_clave", [](Catalogo& c, auto&) { c[0].Indices.erase(c[0].Indices.begin()); }, false,
     "no tiene clave primaria y en Access es (Straße, Id)"},
    {"sin_clave_que_el_script_omite",
     [](Catalogo& c, auto& comentarios) {
         c[0].Indices.erase(c[0].Indices.begin());
         // The omission comment follows the table's own "Tabla Kunden" comment, so ClaveOmitida
         // accepts Kunden without a key.
         comentarios = {"Tabla Kunden", "Clave primaria (STRAßE, ID) omitida: ocuparía 2550 bytes, más de los 2039"};
     },
     false, nullptr},
    {"clave_que_el_script_omite_en_otra_tabla",
     [](Catalogo& c, auto& comentarios) {
         c[0].Indices.erase(c[0].Indices.begin());
         // The omission comes after "Tabla Kunden_Farben" and before "Tabla Kunden", so it belongs
         // to the other table. A comment that only begins with "Kunden" is not Kunden's own.
         comentarios = {"Tabla Kunden_Farben", "Clave primaria (ID, VALUE) omitida: ocuparía 2550 bytes",
                        "Tabla Kunden"};
     },
     false, "no tiene clave primaria y en Access es (Straße, Id)"},
    {"clave_que_el_script_omite_y_el_servidor_tiene",
     [](Catalogo&, auto& comentarios) {
         // The server keeps its key, so the script's word that it left the key out is reported as
         // a difference.
         comentarios = {"Tabla Kunden", "Clave primaria (STRAßE, ID) omitida: ocuparía 2550 bytes"};
     },
     false, "tiene clave primaria (Straße, Id) y el script dice que la omite"},
    {"indice_unico_perdido", [](Catalogo& c, auto&) { c[0].Indices.pop_back(); }, false,
     "falta el índice único «Eindeutig» (Betrag, Notiz)"},
    {"indice_unico_que_no_lo_es", [](Catalogo& c, auto&) { c[0].Indices.back().Unico = false; }, false,
     "falta el índice único «Eindeutig»"},
    {"currency_sin_escala_sin_modern", [](Catalogo& c, auto&) { Columna(c, "BETRAG") = {"BETRAG", false, "DECIMAL(10,0)", 10, 0}; },
     false, nullptr},
    {"currency_sin_escala_con_modern", [](Catalogo& c, auto&) { Columna(c, "BETRAG") = {"BETRAG", false, "DECIMAL(10,0)", 10, 0}; },
     true, "Currency con escala 0 en vez de 4"},
    {"decimal_sin_su_precision", [](Catalogo& c, auto&) { Columna(c, "ANTEIL") = {"ANTEIL", false, "NUMERIC(18,0)", 18, 0}; },
     true, "Decimal(10,2) con precisión 18 y escala 0"},
    {"bigint_con_ancho", [](Catalogo& c, auto&) { Columna(c, "MENGE").Tipo = "bigint(20)"; }, true, nullptr},
    {"large_number_como_numeric", [](Catalogo& c, auto&) { Columna(c, "MENGE") = {"MENGE", false, "NUMERIC(19,0)", 19, 0}; },
     true, "«Menge» (NUMERIC(19,0)): Large Number sin BIGINT"},
    {"large_number_como_numeric_sin_modern",
     [](Catalogo& c, auto&) { Columna(c, "MENGE") = {"MENGE", false, "NUMERIC(19,0)", 19, 0}; }, false, nullptr},
    {"fecha_extendida_en_datetime6", [](Catalogo& c, auto&) { Columna(c, "ZEIT").Tipo = "datetime(6)"; }, true, nullptr},
    {"fecha_extendida_en_timestamp_sin_digitos", [](Catalogo& c, auto&) { Columna(c, "ZEIT").Tipo = "TIMESTAMP"; }, true,
     nullptr},
    {"fecha_extendida_en_datetime_sin_digitos", [](Catalogo& c, auto&) { Columna(c, "ZEIT").Tipo = "datetime"; }, true,
     "«Zeit» (datetime): Date/Time Extended sin fracciones de segundo"},
    {"fecha_extendida_en_timestamp0",
     [](Catalogo& c, auto&) { Columna(c, "ZEIT").Tipo = "timestamp(0) without time zone"; }, true,
     "Date/Time Extended sin fracciones de segundo"},
};

class Comparacion : public ::testing::TestWithParam<Caso> {};

// No difference where the case expects none, else the one it names among them.
void CompruebaDiferencias(const std::vector<std::string>& d, const char* esperada)
{
    // Every line of the report goes into one text, ended by newlines. A failure shows the whole
    // report, and one search covers all of its lines.
    std::string todas;
    for (const auto& l : d) todas += l + "\n";
    // No expected text means the report must be empty. Otherwise the expected text only has to
    // appear somewhere in it, beside any other lines.
    if (esperada == nullptr)
        EXPECT_TRUE(d.empty()) << todas;
    else
        EXPECT_NE(todas.find(esperada), std::string::npos) << todas;
}

TEST_P(Comparacion, ReportsExactlyWhatWasLost)
{
    Catalogo c = Cargado();
    // The default comments are set before Cambio runs, so a case that needs other comments
    // replaces them.
    std::vector<std::string> comentarios{"Tabla Kunden"};
    GetParam().Cambio(c, comentarios);
    const auto d = Diferencias({Kunden()}, c, comentarios, GetParam().Moderno);
    CompruebaDiferencias(d, GetParam().Diferencia);
}

// The name lambda turns each Caso's Nombre into the test's name. Those names use only ASCII
// letters and underscores, which Google Test accepts.
INSTANTIATE_TEST_SUITE_P(Casos, Comparacion, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.Nombre); });

// A table with every kind of complex column, and what a server holds of it.
TableDef Fotos(bool conClave)
{
    // The table has an attachment, a multi-value and a version-history column. Only the first two
    // have child tables in ConHijas.
    TableDef t;
    t.Name = "Fotos";
    t.Fields = {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""},
                {"Archivos", tipo::Attachment, 0, 0, false, ""},
                {"Colores", tipo::ComplexText, 20, 0, false, ""},
                {"Historia", tipo::VersionHistory, 0, 0, false, ""}};
    // tablas_hijas_con_modern expects no difference, so this unique index over a complex column is
    // not required on any server table.
    t.Indexes = {{"Archivos_1A2B", false, true, "+Archivos"}};
    // With conClave false, Fotos has no primary key, and per Diferencias no child tables are
    // expected then.
    if (conClave) t.Indexes.push_back({"PrimaryKey", true, true, "+Id"});
    return t;
}

Catalogo ConHijas()
{
    // The child tables are "FOTOS_" plus the upper-cased column name. Their keys are (ID,
    // FILENAME) and (ID, VALUE).
    return {{"FOTOS", {{"ID", true, "INTEGER"}}, {{"PK", true, true, {"ID"}}}},
            {"FOTOS_ARCHIVOS",
             {{"ID", true, "INTEGER"},
              {"FILENAME", true, "VARCHAR(255)"},
              {"FILETYPE", false, "VARCHAR(255)"},
              {"FILEDATA", false, "BYTEA"},
              {"FILETIMESTAMP", false, "TIMESTAMP"}},
             {{"FOTOS_ARCHIVOS_PK", true, true, {"ID", "FILENAME"}}}},
            {"FOTOS_COLORES",
             {{"ID", true, "INTEGER"}, {"VALUE", true, "VARCHAR(20)"}},
             {{"FOTOS_COLORES_PK", true, true, {"ID", "VALUE"}}}}};
}

struct CasoComplejas {
    const char* Nombre;
    bool ConClave, Moderno;
    std::function<void(Catalogo&)> Cambio;
    const char* Diferencia;
};

void PrintTo(const CasoComplejas& c, std::ostream* os) { *os << c.Nombre; }

const CasoComplejas CasosComplejas[] = {
    {"tablas_hijas_con_modern", true, true, [](Catalogo&) {}, nullptr},
    {"fuera_sin_modern", true, false, [](Catalogo& c) { c.resize(1); }, nullptr},
    {"tablas_hijas_sin_modern", true, false, [](Catalogo&) {}, "tabla de más en el servidor: «FOTOS_ARCHIVOS»"},
    {"columna_compleja_en_su_tabla", true, false,
     [](Catalogo& c) {
         // Only FOTOS is kept, and the version history is given as an ordinary column of it.
         // Complex columns are never columns of their table, so HISTORIA is reported as extra.
         c.resize(1);
         c[0].Columnas.push_back({"HISTORIA", false, "TEXT"});
     },
     "columna de más en el servidor: «HISTORIA»"},
    {"falta_una_hija", true, true, [](Catalogo& c) { c.pop_back(); }, "falta la tabla «Fotos_Colores»"},
    {"hija_sin_su_clave", true, true, [](Catalogo& c) { c[2].Indices.clear(); },
     "«Fotos_Colores»: no tiene clave primaria y en Access es (Id, Value)"},
    {"valor_que_admite_nulos", true, true, [](Catalogo& c) { c[2].Columnas[1].NoNulo = false; },
     "columna «Value» (VARCHAR(20)) admite nulos"},
    {"sin_clave_no_hay_hijas", false, true,
     [](Catalogo& c) {
         // Without a key, Fotos has neither child tables nor a primary key, so both are removed.
         c.resize(1);
         c[0].Indices.clear();
     },
     nullptr},
};

class Complejas : public ::testing::TestWithParam<CasoComplejas> {};

TEST_P(Complejas, AreTablesOfTheirOwnOnlyWithModern)
{
    Catalogo c = ConHijas();
    GetParam().Cambio(c);
    // No script comments are given, so no name can count as shortened and no key can count as
    // omitted.
    const auto d = Diferencias({Fotos(GetParam().ConClave)}, c, {}, GetParam().Moderno);
    CompruebaDiferencias(d, GetParam().Diferencia);
}

INSTANTIATE_TEST_SUITE_P(Casos, Complejas, ::testing::ValuesIn(CasosComplejas),
                         [](const ::testing::TestParamInfo<CasoComplejas>& i) { return std::string(i.param.Nombre); });

TEST(MayusculaUno, KeepsEveryNameItsLength)
{
    // ß has no single upper-case letter, so it stays ß and the name keeps its six characters.
    EXPECT_EQ(MayusculaUno("Straße"), "STRAßE");
    EXPECT_EQ(MayusculaUno("umsätze"), "UMSÄTZE");
    // 0xff is not valid UTF-8. The text is then treated as bytes, and only ASCII letters are
    // raised.
    EXPECT_EQ(MayusculaUno("a\xff"), "A\xff");  // not UTF-8: ASCII letters only
}

TEST(Guion, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    // Lines end in CR LF. Semicolons inside the block comment, the line comment, the double-quoted
    // name, the single-quoted default and the back-quoted name must not split a statement.
    const Guion g = Analizo(
        "/* a; b */\r\n"
        "-- c; d\r\n"
        "CREATE TABLE \"X;Y\"(\r\n"
        "   A VARCHAR(5) DEFAULT 'p;q',\r\n"
        "   `B;` INT);\r\n"
        "\r\n"
        "CREATE INDEX I ON T (A);\r\n"
        "SIN FIN");
    // The last text has no semicolon, yet it still counts as a statement.
    ASSERT_EQ(g.Sentencias.size(), 3u);
    EXPECT_EQ(g.Sentencias[0].Desde, 3);
    EXPECT_EQ(g.Sentencias[0].Hasta, 5);
    // The statement text has LF in place of CR LF and leaves out the comments before it.
    EXPECT_EQ(g.Sentencias[0].Texto, "CREATE TABLE \"X;Y\"(\n   A VARCHAR(5) DEFAULT 'p;q',\n   `B;` INT);");
    EXPECT_EQ(g.Sentencias[1].Desde, 7);
    EXPECT_EQ(g.Sentencias[1].Hasta, 7);
    EXPECT_EQ(g.Sentencias[2].Texto, "SIN FIN");
    // Comment texts come without their markers and the spaces around them, in script order.
    EXPECT_EQ(g.Comentarios, (std::vector<std::string>{"a; b", "c; d"}));
    EXPECT_EQ(SentenciaEn(g, 1), &g.Sentencias[0]);
    EXPECT_EQ(SentenciaEn(g, 6), &g.Sentencias[1]);
    EXPECT_EQ(LineaDe(g.Sentencias[0], 2), "   A VARCHAR(5) DEFAULT 'p;q',");
}

}  // namespace
}  // namespace tarvilo::prueba
