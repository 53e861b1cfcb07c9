// The translator of Access expressions: how it reads validation rules and
// calculated columns, and what each engine and release makes of them. The
// whole table of constructs by engine is kept in esperado/expresiones.txt;
// TARVILO_ACTUALIZAR_ESPERADOS=1 rewrites it instead.
#include "esperados.h"
#include "generator/expresiones/expresiones.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

// The table "Artículos" of the fixtures and a few fields more.
const std::map<std::string, ClaseValor, std::less<>> Campos{
    {"Precio", ClaseValor::Numero}, {"Costo", ClaseValor::Numero},  {"Cantidad", ClaseValor::Numero},
    {"Nombre", ClaseValor::Texto},  {"Código", ClaseValor::Texto},  {"Categoría", ClaseValor::Texto},
    {"Alta", ClaseValor::Fecha},    {"Activo", ClaseValor::Logica},
};

// Pairs an engine index, counted from 0 up to CantidadMotores as Tabla loops, with the release
// that the Dialecto is built for.
struct Motor {
    int cual;
    Version version;
};

// Builds a Dialecto for the engine, release and config, and hands the translator two lookups over
// the fixture fields in Campos. The name lookup gives nullopt for any field not in Campos, which
// comes back as a reason such as "el campo [Otro] no está en la tabla". With conClases false the
// kind lookup stays an empty std::function, so the translator must judge kinds from the expression
// alone. An empty columna means a rule on the whole table; a column name makes a column rule,
// where a bare value compares with that column.
ExpresionTraducida Traduzco(Motor m, std::string_view access, UsoExpresion uso, std::string_view columna = "",
                            bool conClases = true, const Configuracion& config = {})
{
    const Dialecto d(m.cual, m.version, config);
    // Resolves a field to the dialect's own spelling of its identifier, for example "Precio" to
    // PRECIO on engine 8.
    const auto nombre = [&](std::string_view campo) -> std::optional<std::string> {
        if (!Campos.contains(campo)) return std::nullopt;
        return d.Identificador(campo);
    };
    std::function<ClaseValor(std::string_view)> clase;
    // Gives each field the kind listed for it in Campos; set only when kinds are wanted.
    if (conClases) clase = [](std::string_view campo) { return Campos.find(campo)->second; };
    return TraduzcoExpresion(d, access, uso, columna, nombre, clase);
}

// Folds success and failure into one string so tables and tests compare both alike: the SQL text,
// or "!! " plus the reason when no text was produced, as in "!! la función Foo no existe en este
// motor".
std::string Texto(const ExpresionTraducida& t) { return t.Texto.empty() ? "!! " + t.Motivo : t.Texto; }

// Engine 8 in its current release; most of the reading tests below check against it alone.
constexpr Motor PostgreSql{8, Version::Actual};

// ---------------------------------------------------------------- every construct on every engine

struct Construccion {
    // Where the text will go: a CHECK rule, a generated column or a view, which decides for
    // example whether Date() is allowed.
    UsoExpresion uso;
    // Column the rule belongs to; an empty string marks a rule on the whole table.
    const char* columna;
    const char* access;
};

// From Access's documentation of validation rules, expressions and Like,
// and the rules and calculated columns of the fixtures.
constexpr Construccion Construcciones[] = {
    {UsoExpresion::Check, "Cantidad", ">=0"},
    {UsoExpresion::Check, "Precio", "Between 0 And 1000000"},
    {UsoExpresion::Check, "Código", "Like \"[A-Z][A-Z]-####\" Or Is Null"},
    {UsoExpresion::Check, "Categoría", "In (\"Hogar\",\"Oficina\",\"Jardín\")"},
    {UsoExpresion::Check, "Alta", ">=#1/1/2000#"},
    {UsoExpresion::Check, "Alta", ">=#1/1/2000 1:45 PM# And <#12/31/2030#"},
    {UsoExpresion::Check, "Alta", "<=Date()"},
    {UsoExpresion::Check, "Alta", "<Now()"},
    {UsoExpresion::Check, "Cantidad", "0 Or >100"},
    {UsoExpresion::Check, "Nombre", "\"M\" Or \"F\""},
    {UsoExpresion::Check, "Nombre", "Like \"*@*.com\""},
    {UsoExpresion::Check, "Nombre", "Like \"P[A-F]###\""},
    {UsoExpresion::Check, "Nombre", "Not Like \"*[!a-z]*\""},
    {UsoExpresion::Check, "Nombre", "Like \"100%*\""},
    {UsoExpresion::Check, "Activo", "=Yes"},
    {UsoExpresion::Check, "Nombre", "Is Not Null"},
    {UsoExpresion::Check, "", "[Precio] >= [Costo]"},
    {UsoExpresion::Check, "", "[Activo] Or [Precio] > 0"},
    {UsoExpresion::Check, "", "[Activo] Xor [Cantidad] Mod 2 = 0"},
    {UsoExpresion::Check, "", "[Alta] + 30 >= #2/1/2000#"},
    {UsoExpresion::Check, "", "Year([Alta]) >= 2000 And Month([Alta]) <= 6 And Day([Alta]) <> 31"},
    {UsoExpresion::Check, "", "Left([Nombre], 1) = \"A\" Or Right([Nombre], 2) = \"zz\""},
    {UsoExpresion::Check, "", "Mid([Nombre], 2, 1) = \"b\" Or Mid([Nombre], 3) <> \"x\""},
    {UsoExpresion::Check, "", "Trim([Nombre]) <> \"\" And LTrim([Nombre]) = RTrim([Nombre])"},
    {UsoExpresion::Check, "", "Len([Nombre]) <= 40"},
    {UsoExpresion::Check, "", "InStr([Nombre], \"@\") > 1"},
    {UsoExpresion::Check, "", "InStr(2, [Nombre], \".\") > 0"},
    {UsoExpresion::Check, "", "Abs([Precio] - [Costo]) < 100 And Int([Precio]) = Round([Precio])"},
    {UsoExpresion::Check, "", "Round([Costo], 2) = [Costo]"},
    {UsoExpresion::Check, "", "IIf([Activo], [Precio], 0) >= 0"},
    {UsoExpresion::Check, "", "Nz([Costo], 0) <= [Precio] Or IsNull([Costo])"},
    {UsoExpresion::Check, "", "[Precio] / [Cantidad] > 1.5"},
    {UsoExpresion::Check, "", "[Cantidad] \\ 2 < 10"},
    {UsoExpresion::Check, "", "2 ^ [Cantidad] < 1024"},
    {UsoExpresion::Check, "", "[Nombre] <> \"Caja\" & [Código]"},
    {UsoExpresion::Check, "", "[Alta] - #1/1/2000# > 0.5"},
    {UsoExpresion::Generada, "", "[Precio]-[Costo]"},
    {UsoExpresion::Generada, "", "UCase([Nombre]) & \" (\" & [Código] & \")\""},
    {UsoExpresion::Generada, "", "[Cantidad] & \" unidades\""},
    {UsoExpresion::Generada, "", "[Precio] > [Costo]"},
    {UsoExpresion::Generada, "", "[Alta] + 1"},
    {UsoExpresion::Generada, "", "Date()"},
    {UsoExpresion::Vista, "", "Now()"},
};

// Within a saved query: the fields of two tables, Artículos (A) and
// Ventas (V), named through their table or alone.
ExpresionTraducida TraduzcoEnVista(Motor m, std::string_view access, bool condicion)
{
    // Each call builds its own default configuration and dialect, so every engine and release in
    // the table is translated with no user mapping.
    const Configuracion config;
    const Dialecto d(m.cual, m.version, config);
    ContextoConsulta contexto;
    // Resolves a possibly qualified field: an empty table name means A, any table but A or V is
    // unknown, and "*" gives the table's star with no kind.
    contexto.Campo = [&](std::string_view tabla, std::string_view campo) -> std::optional<CampoConsulta> {
        const std::string t = tabla.empty() ? "A" : std::string(tabla);
        if (t != "A" && t != "V") return std::nullopt;
        if (campo == "*") return CampoConsulta{t + ".*"};
        // Ventas knows only Importe, always numeric; any other field of V falls through to
        // nullopt.
        if (t == "V" && campo == "Importe") return CampoConsulta{"V.IMPORTE", ClaseValor::Numero};
        const auto c = Campos.find(campo);
        // A field of A resolves only when Campos lists it, written as "A." plus the dialect's
        // identifier and carrying its kind.
        if (t != "A" || c == Campos.end()) return std::nullopt;
        return CampoConsulta{"A." + d.Identificador(campo), c->second};
    };
    // Subqueries are not translated here: their SELECT text comes back between angle brackets, so
    // the expected lines show where a subquery was handed off and with what text.
    contexto.Subconsulta = [](std::string_view select, std::string&) -> std::optional<std::string> {
        return "<" + std::string(select) + ">";
    };
    // condicion picks a criterion, which must be a condition, over a column value.
    return TraduzcoEnConsulta(d, access, condicion, contexto);
}

// What a saved query's columns and criteria hold, from nwind's queries and
// Access's documentation of query expressions.
constexpr std::pair<bool, const char*> ConstruccionesDeConsulta[] = {
    {false, "[A].[Precio] * [Cantidad]"},
    {false, "A.*"},
    {false, "Count(*)"},
    {false, "Sum(CCur([A].[Precio]*[Cantidad]*(1-[V].[Importe])/100)*100)"},
    {false, "Avg([Precio]) + Min([Costo]) - Max([Costo])"},
    {false, "StDev([Precio]) + Var([Precio])"},
    {false, "CInt([Precio]) + CLng([Costo]) + CDbl([Cantidad]) + CSng([Cantidad])"},
    {false, "CStr([Precio]) & \" \" & CDate(\"2001-02-03\")"},
    {false, "Format([Alta],\"yyyy\")"},
    {false, "Format([Alta],\"mmm d\")"},
    {false, "DatePart(\"q\",[Alta],1,0)"},
    {false, "\"Qtr \" & DatePart(\"m\",[Alta])"},
    {false, "[Nombre] & \" \" & [Código]"},
    {false, "IIf([Activo], \"Sí\", \"No\")"},
    {false, "Nz([V].[Importe], 0)"},
    {false, "First([Nombre])"},
    {true, "(([A].[Alta]) Between #1/1/95# And #12/31/95#)"},
    {true, "[A].[Activo]=No"},
    {true, "[A].[Precio]>(SELECT AVG([Precio]) FROM A)"},
    {true, "[A].[Código] In (SELECT [Código] FROM V)"},
    {true, "Exists (SELECT * FROM V WHERE V.Importe > 0)"},
    {true, "[A].[Nombre] Like \"C*\""},
    {true, "[A].[Nombre] Like \"[!a-c]?#\""},
    {true, "[A].[Precio] = [Forms]![Pedidos]![Precio]"},
    {true, "[Desconocido] > 0"},
};

// Builds the text kept in esperado/expresiones.txt: for each construct a "## " header, which
// ComparoLineasConEsperado names in every difference, then one line per engine for the Original
// release and again for Actual, each as "<index> <title>: <text or !! reason>", then a blank line.
// Each case thus takes 2 × CantidadMotores + 2 lines, and adding an engine or a construct changes
// the expected file.
std::string Tabla()
{
    std::string s;
    for (const Construccion& c : Construcciones) {
        // The header label for the use, for example "## CHECK de Cantidad: >=0" or "## vista:
        // Now()".
        const char* uso = c.uso == UsoExpresion::Check ? "CHECK" : c.uso == UsoExpresion::Generada ? "columna generada" : "vista";
        s += "## ";
        s += uso;
        // Only a non-empty column adds " de <column>"; testing the first character is enough.
        if (*c.columna) s += std::string(" de ") + c.columna;
        s += ": " + std::string(c.access) + "\n";
        for (Version v : {Version::Original, Version::Actual})
            for (int cual = 0; cual < CantidadMotores; ++cual) {
                // This dialect only supplies the engine's title for the line; Traduzco builds its
                // own for the translation.
                const Configuracion config;
                const Dialecto d(cual, v, config);
                s += std::to_string(cual) + " " + std::string(d.Titulo()) + ": ";
                s += Texto(Traduzco({cual, v}, c.access, c.uso, c.columna)) + "\n";
            }
        s += "\n";
    }
    // Query constructs follow the rules and columns, headed "## consulta, condición: …" or "##
    // consulta, columna: …".
    for (const auto& [condicion, access] : ConstruccionesDeConsulta) {
        s += std::string("## consulta, ") + (condicion ? "condición" : "columna") + ": " + access + "\n";
        for (Version v : {Version::Original, Version::Actual})
            for (int cual = 0; cual < CantidadMotores; ++cual) {
                const Configuracion config;
                const Dialecto d(cual, v, config);
                s += std::to_string(cual) + " " + std::string(d.Titulo()) + ": ";
                s += Texto(TraduzcoEnVista({cual, v}, access, condicion)) + "\n";
            }
        s += "\n";
    }
    return s;
}

// What belongs to queries stays out of rules and calculated columns, which
// read as before: a qualified name, an aggregate, a conversion, a subquery.
TEST(ExpresionesDeConsulta, OnlyAViewReadsThem)
{
    // Each of these reads fine in a saved query: a table-qualified name, an aggregate, a
    // conversion, a subquery, a Format call. As a CHECK rule each must give no text and a
    // non-empty reason.
    for (const char* access : {"[A].[Precio] > 0", "Sum([Precio]) > 0", "CLng([Precio]) > 0",
                               "[Precio] > (SELECT AVG([Precio]) FROM A)", "Format([Alta],\"yyyy\") = \"2000\""}) {
        const ExpresionTraducida t = Traduzco(PostgreSql, access, UsoExpresion::Check);
        EXPECT_TRUE(t.Texto.empty()) << access << ": " << t.Texto;
        EXPECT_FALSE(t.Motivo.empty()) << access;
    }
}

// Any change in what an engine makes of a construct shows as a failed line naming its "## " case;
// with TARVILO_ACTUALIZAR_ESPERADOS set the file is rewritten and the test is skipped.
TEST(ExpresionesPorMotor, EveryConstructOnEveryEngineAndRelease)
{
    prueba::ComparoLineasConEsperado("expresiones.txt", Tabla());
}

// A template with a stray mark or an unbalanced parenthesis shows on no
// single case of the table: every function and operator, everywhere.
TEST(ExpresionesPorMotor, EveryTemplateWritesWholeText)
{
    // Functions and operators checked one by one on every engine and release, so a template error
    // shows even where no table case uses that call.
    const char* llamadas[] = {"Len([Nombre])", "Left([Nombre], 2)", "Right([Nombre], 2)", "Mid([Nombre], 2)",
                              "Mid([Nombre], 2, 3)", "UCase([Nombre])", "LCase([Nombre])", "Trim([Nombre])",
                              "LTrim([Nombre])", "RTrim([Nombre])", "InStr([Nombre], \"a\")", "InStr(2, [Nombre], \"a\")",
                              "Abs([Precio])", "Int([Precio])", "Round([Precio])", "Round([Precio], 2)", "Year([Alta])",
                              "Month([Alta])", "Day([Alta])", "Date()", "Now()", "IIf([Activo], 1, 2)", "Nz([Costo], 0)",
                              "[Precio] / 2", "[Precio] \\ 2", "[Precio] Mod 2", "[Precio] ^ 2", "[Alta] + 1",
                              "[Alta] - [Alta]", "#1/2/2003#", "#1/2/2003 4:05:06#", "[Nombre] & [Precio]"};
    for (Version v : {Version::Original, Version::Actual})
        for (int cual = 0; cual < CantidadMotores; ++cual)
            for (const char* c : llamadas) {
                // Wrapping the call as -(…) <> 0 puts its template inside an enclosing expression,
                // so its parentheses must balance against the outer ones; Vista is used because it
                // is the use that takes Date() and Now() on the engines tested below.
                const ExpresionTraducida t = Traduzco({cual, v}, std::string("-(") + c + ") <> 0", UsoExpresion::Vista);
                // A call may be refused only when the reason says this engine lacks it; any other
                // failure is reported.
                if (t.Texto.empty()) {
                    EXPECT_NE(t.Motivo.find("este motor"), std::string::npos) << cual << " " << c << ": " << t.Motivo;
                    continue;
                }
                // Scans the SQL outside single-quoted strings: each quote flips the state, so a
                // doubled quote as in 'it''s' flips four times and ends outside.
                int abiertos = 0;
                bool comillas = false;
                for (std::size_t i = 0; i < t.Texto.size(); ++i) {
                    const char x = t.Texto[i];
                    if (x == '\'') comillas = !comillas;
                    if (comillas) continue;
                    // Depth rises at "(" and falls at ")"; it must never go below zero and must
                    // end at zero.
                    abiertos += x == '(' ? 1 : x == ')' ? -1 : 0;
                    EXPECT_GE(abiertos, 0) << cual << " " << c << ": " << t.Texto;
                    // A "%" or "#" right before a digit outside a string counts as a template mark
                    // left in the output, as in "%1".
                    const bool marca = (x == '%' || x == '#') && i + 1 < t.Texto.size() && std::isdigit(t.Texto[i + 1]);
                    EXPECT_FALSE(marca) << cual << " " << c << ": " << t.Texto;
                }
                EXPECT_EQ(abiertos, 0) << cual << " " << c << ": " << t.Texto;
                EXPECT_FALSE(comillas) << cual << " " << c << ": " << t.Texto;
            }
}

// ---------------------------------------------------------------- reading

TEST(ExpresionLectura, AccessPrecedenceAndLiterals)
{
    // PostgreSQL text for reading rules. "-2^2" raises before negating, and "7 Mod 2 * 3" becomes
    // MOD(7, 2 * 3) because * binds tighter than Mod. Comparisons with a text literal uppercase
    // both sides. Two-digit years read 03 as 2003 and 45 as 1945.
    const std::pair<const char*, const char*> casos[] = {
        // Access raises before it negates, and ranks \ and Mod between * and +.
        {"-2^2", "-POWER(CAST(2 AS DOUBLE PRECISION), 2)"},
        {"2^-1", "POWER(CAST(2 AS DOUBLE PRECISION), -1)"},
        {"1 + 2 * 3", "1 + 2 * 3"},
        {"(1 + 2) * 3", "(1 + 2) * 3"},
        {"5 - (3 - 1)", "5 - (3 - 1)"},
        {"5 - 3 - 1", "5 - 3 - 1"},
        {"7 Mod 2 * 3", "MOD(7, 2 * 3)"},
        {"- -1", "-(-1)"},
        {"[Nombre] & [Precio] + 1", "COALESCE(NOMBRE, '') || COALESCE(CAST(PRECIO + 1 AS TEXT), '')"},
        {"Not [Precio] = 1 And [Costo] = 2", "NOT PRECIO = 1 AND COSTO = 2"},
        {"[Precio] = 1 Or [Costo] = 2 And [Cantidad] = 3", "PRECIO = 1 OR COSTO = 2 AND CANTIDAD = 3"},
        {"([Precio] = 1 Or [Costo] = 2) And [Cantidad] = 3", "(PRECIO = 1 OR COSTO = 2) AND CANTIDAD = 3"},
        {"[Activo] Eqv [Precio] > 0", "ACTIVO AND PRECIO > 0 OR NOT ACTIVO AND NOT PRECIO > 0"},
        {"[Activo] Imp [Precio] > 0", "NOT ACTIVO OR PRECIO > 0"},
        // Literals.
        {"\"di \"\"hola\"\"\" = [Nombre]", "'DI \"HOLA\"' = UPPER(NOMBRE)"},
        {"'it''s' = [Nombre]", "'IT''S' = UPPER(NOMBRE)"},
        {"[Precio] > .5", "PRECIO > 0.5"},
        {"[Precio] < 1.5E+3", "PRECIO < 1.5E+3"},
        {"[Alta] > #2/3/2003#", "ALTA > DATE '2003-02-03'"},
        {"[Alta] > #2003-02-03 13:45#", "ALTA > TIMESTAMP '2003-02-03 13:45:00'"},
        {"[Alta] > #2/3/03 1:05:09 PM#", "ALTA > TIMESTAMP '2003-02-03 13:05:09'"},
        {"[Alta] > #2/3/45 12:00 AM#", "ALTA > TIMESTAMP '1945-02-03 00:00:00'"},
        {"[Alta] > #2/29/2004#", "ALTA > DATE '2004-02-29'"},
        {"[Activo] = Yes Or [Activo] = Off", "ACTIVO = TRUE OR ACTIVO = FALSE"},
        {"[Costo] Is Null Or [Costo] Not In (1, 2)", "COSTO IS NULL OR COSTO NOT IN (1, 2)"},
        {"[Precio] Not Between 1 And 2", "PRECIO NOT BETWEEN 1 AND 2"},
        {"ucase$([Nombre]) = \"A\"", "UPPER(NOMBRE) = 'A'"},
    };
    // Read as view expressions with no implicit column.
    for (const auto& [access, sql] : casos)
        EXPECT_EQ(Texto(Traduzco(PostgreSql, access, UsoExpresion::Vista)), sql) << access;
}

// In a column's rule the column is implicit, and a bare value means equal to it.
TEST(ExpresionLectura, TheColumnOfAColumnRule)
{
    // Column rule on Precio: a leading operator or a bare value takes the column as its left side,
    // so "0 Or >100" gives two comparisons with PRECIO.
    const std::pair<const char*, const char*> casos[] = {
        {">=0", "PRECIO >= 0"},
        {"0 Or >100", "PRECIO = 0 OR PRECIO > 100"},
        {">=0 And <=100", "PRECIO >= 0 AND PRECIO <= 100"},
        {"Null Or >0", "PRECIO IS NULL OR PRECIO > 0"},
        {"Is Not Null", "PRECIO IS NOT NULL"},
        {"Not In (1, 2)", "NOT PRECIO IN (1, 2)"},
        {"Not Between 1 And 2", "NOT PRECIO BETWEEN 1 AND 2"},
        {"Not 5", "NOT PRECIO = 5"},
        {"<> 0 And Not Is Null", "PRECIO <> 0 AND NOT PRECIO IS NULL"},
        {"[Precio] >= [Costo]", "PRECIO >= COSTO"},
        {"Abs([Costo])", "PRECIO = ABS(COSTO)"},
    };
    for (const auto& [access, sql] : casos)
        EXPECT_EQ(Texto(Traduzco(PostgreSql, access, UsoExpresion::Check, "Precio")), sql) << access;
    // On a text column, bare text values compare case-insensitively through UPPER on the column.
    EXPECT_EQ(Texto(Traduzco(PostgreSql, "\"M\" Or \"F\"", UsoExpresion::Check, "Nombre")),
              "UPPER(NOMBRE) = 'M' OR UPPER(NOMBRE) = 'F'");
}

// Nothing malformed crashes or passes: each gives the reason.
TEST(ExpresionLectura, MalformedInputGivesAReason)
{
    // Each input must give no text and a reason containing the fragment. The long inputs cover
    // depth limits four ways: parentheses, a run of minus signs, a run of Not, and a flat chain of
    // 20000 additions that still trips the bound.
    const std::pair<std::string, const char*> casos[] = {
        {"", "vacía"},
        {"   ", "vacía"},
        {"[Precio", "corchete"},
        {"[Nombre] = \"abc", "comilla"},
        {"[Alta] > #1/1/2000", "#"},
        {"[Alta] > #13/45/2000#", "fecha no reconocida"},
        {"[Alta] > #2/29/2003#", "fecha no reconocida"},
        {"[Alta] > #1/1/2000 25:00#", "fecha no reconocida"},
        {"([Precio] + 2", "paréntesis"},
        {"[Precio] +", "falta un valor"},
        {"[Precio] = And 1", "falta un valor antes de «And»"},
        {"[Precio] Between 1", "Between sin su And"},
        {"[Precio] In 1, 2", "In sin su lista"},
        {"[Precio] In (1, 2", "paréntesis"},
        {"[Precio] Is 5", "Is sin Null"},
        {"Len([Nombre]", "paréntesis"},
        {"[Precio] 2", "sobra «2»"},
        {"[Precio] = 1 )", "sobra «)»"},
        {"[Precio] ~ 2", "carácter inesperado «~»"},
        {"[Precio] > 12abc", "número mal escrito"},
        {">= 0", "falta el valor a la izquierda"},
        {"[T]!", "falta el campo"},
        {std::string(5000, '(') + "1" + std::string(5000, ')'), "anida demasiado"},
        {std::string(100000, '-') + "1", "anida demasiado"},
        {[] {
             // Immediately invoked lambdas build the long inputs in place inside the array.
             std::string s;
             for (int i = 0; i < 20000; ++i) s += "Not ";
             return s + "[Activo]";
         }(),
         "anida demasiado"},
        {[] {
             std::string s = "1";
             for (int i = 0; i < 20000; ++i) s += "+1";
             return s;
         }(),
         "anida demasiado"},
    };
    // Cut to 60 characters so failures on the huge inputs stay readable.
    for (const auto& [access, motivo] : casos) {
        const ExpresionTraducida t = Traduzco(PostgreSql, access, UsoExpresion::Check);
        EXPECT_TRUE(t.Texto.empty()) << access.substr(0, 60) << ": " << t.Texto.substr(0, 60);
        EXPECT_NE(t.Motivo.find(motivo), std::string::npos) << access.substr(0, 60) << ": " << t.Motivo;
    }
    // Within the bound, a deep expression still translates.
    const std::string hondo = std::string(60, '(') + "[Precio]" + std::string(60, ')') + " > 0";
    // Sixty levels fall within the bound, and the redundant parentheses leave nothing in the
    // output.
    EXPECT_EQ(Texto(Traduzco(PostgreSql, hondo, UsoExpresion::Check)), "PRECIO > 0");
}

// Reasons for well-formed input the table or engine cannot take, compared whole rather than by
// fragment: unknown fields, another table's field, an unknown function, wrong argument counts, a
// Like pattern that is not a fixed text, and a text used as a condition.
TEST(ExpresionLectura, WhatTheTableDoesNotHave)
{
    const std::pair<const char*, const char*> casos[] = {
        {"[Otro] > 0", "el campo [Otro] no está en la tabla"},
        {"[Clientes]![Precio] > 0", "la referencia [Clientes].[Precio] nombra otra tabla"},
        {"Foo([Precio]) > 0", "la función Foo no existe en este motor"},
        {"Mid([Nombre]) = \"a\"", "la función Mid no lleva 1 argumentos"},
        {"InStr(1, [Nombre], \"a\", 1) > 0", "la función InStr no lleva 4 argumentos"},
        {"[Nombre] Like [Código]", "el patrón de Like no es un texto fijo"},
        {"[Nombre]", "un texto o una fecha no es una condición"},
    };
    for (const auto& [access, motivo] : casos)
        EXPECT_EQ(Texto(Traduzco(PostgreSql, access, UsoExpresion::Check)), std::string("!! ") + motivo) << access;
}

// ---------------------------------------------------------------- Like

TEST(ExpresionLike, PatternsAsLikeAsRegularExpressionOrNot)
{
    // One expected result per engine family, each named by its field; the loop below fixes which
    // engine index and release each uses.
    struct Caso {
        const char* patron;
        const char* sqlServer;  // LIKE with classes
        const char* postgres;   // LIKE, else "~"
        const char* firebird;   // LIKE, else SIMILAR TO
        const char* db2;        // LIKE, or nothing (8.2)
    };
    // Engine 0 keeps case; the others uppercase both sides, or wrap the pattern in UPPER when it
    // holds a non-ASCII letter, as in "año*". Patterns that need character classes fall to "~" or
    // SIMILAR TO, and engine 10's Original release gives "!!".
    const Caso casos[] = {
        {"a*b?", "X LIKE 'a%b_'", "UPPER(X) LIKE 'A%B_'", "UPPER(X) LIKE 'A%B_'", "UPPER(X) LIKE 'A%B_'"},
        {"a**", "X LIKE 'a%'", "UPPER(X) LIKE 'A%'", "UPPER(X) LIKE 'A%'", "UPPER(X) LIKE 'A%'"},
        // Outside a class, ANSI-89's "%", "_" and "!" are themselves.
        {"5%_!", "X LIKE '5[%][_]!'", "X LIKE '5!%!_!!' ESCAPE '!'", "X LIKE '5!%!_!!' ESCAPE '!'",
         "X LIKE '5!%!_!!' ESCAPE '!'"},
        {"[*][?][#][[]a]", "X LIKE '*?#[[]a]'", "UPPER(X) LIKE '*?#[A]'", "UPPER(X) LIKE '*?#[A]'", "UPPER(X) LIKE '*?#[A]'"},
        {"#[!a-c][-x]", "X LIKE '[0-9][^a-c][-x]'", "UPPER(X) ~ '^[0-9][^A-C][X-]$'",
         "UPPER(X) SIMILAR TO '[0-9][^A-C][\\-X]' ESCAPE '\\'", "!!"},
        {"[^a]", "X LIKE '[a^]'", "UPPER(X) ~ '^[A^]$'", "UPPER(X) SIMILAR TO '[\\^A]' ESCAPE '\\'", "!!"},
        {"*.com", "X LIKE '%.com'", "UPPER(X) LIKE '%.COM'", "UPPER(X) LIKE '%.COM'", "UPPER(X) LIKE '%.COM'"},
        {"[a-z]*.(c)", "X LIKE '[a-z]%.(c)'", "UPPER(X) ~ '^[A-Z].*[.][(]C[)]$'",
         "UPPER(X) SIMILAR TO '[A-Z]%.\\(C\\)' ESCAPE '\\'", "!!"},
        {"[]a", "X LIKE 'a'", "UPPER(X) LIKE 'A'", "UPPER(X) LIKE 'A'", "UPPER(X) LIKE 'A'"},
        {"año*", "X LIKE 'año%'", "UPPER(X) LIKE UPPER('año%')", "UPPER(X) LIKE UPPER('año%')",
         "UPPER(X) LIKE UPPER('año%')"},
    };
    // Every field name resolves to X and no kinds are given, so the rule reads as a column rule on
    // X.
    const auto nombre = [](std::string_view) -> std::optional<std::string> { return "X"; };
    const Configuracion config;
    // Translates Like "<pattern>" as a CHECK on column X and gives "!!" on failure, dropping the
    // reason.
    const auto uno = [&](int cual, Version v, const char* patron) {
        const Dialecto d(cual, v, config);
        const ExpresionTraducida t =
            TraduzcoExpresion(d, std::string("Like \"") + patron + "\"", UsoExpresion::Check, "X", nombre);
        return t.Texto.empty() ? std::string("!!") : t.Texto;
    };
    // Engine 0 and 8 in Original, 6 in Actual, 10 in Original, matching the four fields of Caso.
    for (const Caso& c : casos) {
        EXPECT_EQ(uno(0, Version::Original, c.patron), c.sqlServer) << c.patron;
        EXPECT_EQ(uno(8, Version::Original, c.patron), c.postgres) << c.patron;
        EXPECT_EQ(uno(6, Version::Actual, c.patron), c.firebird) << c.patron;
        EXPECT_EQ(uno(10, Version::Original, c.patron), c.db2) << c.patron;
    }
    // Where a backslash cannot be helped, each engine writes it its way.
    EXPECT_EQ(uno(8, Version::Actual, "[a-z]*[[]"), "UPPER(X) ~ UPPER(('^[a-z].*' || CHR(92) || '[$'))");
    // Engine 5 writes a regular expression with the backslash doubled inside the literal.
    EXPECT_EQ(uno(5, Version::Actual, "[a-z]*[[]"), "X REGEXP '^[a-z].*\\\\[$'");
    EXPECT_EQ(uno(6, Version::Actual, "#*[[]"), "X SIMILAR TO '[0-9]%\\[' ESCAPE '\\'");

    // Broken patterns are checked only for the reason, on engine 8 Actual.
    const std::pair<const char*, const char*> malos[] = {
        {"[a-z", "corchete sin cerrar"},
        {"[z-a]", "rango al revés"},
    };
    for (const auto& [patron, motivo] : malos) {
        const Dialecto d(8, Version::Actual, config);
        const ExpresionTraducida t =
            TraduzcoExpresion(d, std::string("Like \"") + patron + "\"", UsoExpresion::Check, "X", nombre);
        EXPECT_NE(t.Motivo.find(motivo), std::string::npos) << patron << ": " << t.Motivo;
    }
}

// ---------------------------------------------------------------- where the text goes

TEST(ExpresionUso, NonDeterministicFunctionsWhereTheEngineTakesThem)
{
    struct Caso {
        Motor motor;
        UsoExpresion uso;
        const char* resultado;
    };
    // The same rule "[Alta] <= Date()" in each use. Engine 8 takes it in CHECK and view but not in
    // a generated column; engines 2 and 5 refuse it in CHECK. Engine 2's view wraps the condition
    // in CASE, giving 1, 0 or, when the comparison is unknown, NULL. Engine 0 Original truncates
    // GETDATE() to a day through CONVERT.
    const Caso casos[] = {
        {{8, Version::Actual}, UsoExpresion::Check, "ALTA <= CURRENT_DATE"},
        {{8, Version::Actual}, UsoExpresion::Generada, "!! Date() no puede ir en una columna generada"},
        {{8, Version::Actual}, UsoExpresion::Vista, "ALTA <= CURRENT_DATE"},
        {{2, Version::Actual}, UsoExpresion::Check, "!! Date() no puede ir en una restricción CHECK de este motor"},
        {{2, Version::Actual}, UsoExpresion::Vista,
         "CASE WHEN ALTA <= TRUNC(SYSDATE) THEN 1 WHEN NOT (ALTA <= TRUNC(SYSDATE)) THEN 0 END"},
        {{5, Version::Actual}, UsoExpresion::Check, "!! Date() no puede ir en una restricción CHECK de este motor"},
        {{0, Version::Original}, UsoExpresion::Check, "ALTA <= CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Texto(Traduzco(c.motor, "[Alta] <= Date()", c.uso)), c.resultado) << c.motor.cual;
}

// A Yes/No literal is written as the script writes the Yes/No column.
TEST(ExpresionUso, YesAndNoFollowTheTypeOfTheYesNoColumn)
{
    // Engine 8's default Yes/No column writes Yes as TRUE.
    EXPECT_EQ(Texto(Traduzco({8, Version::Original}, "=Yes", UsoExpresion::Check, "Activo")), "ACTIVO = TRUE");
    Configuracion config;
    // Overriding this entry of engine 8's equivalences with SMALLINT makes the same rule compare
    // with 1.
    config.Equivalencias(8, 0, 1) = "SMALLINT";
    EXPECT_EQ(Texto(Traduzco({8, Version::Original}, "=Yes", UsoExpresion::Check, "Activo", true, config)),
              "ACTIVO = 1");
    // Engine 0 writes No as 0.
    EXPECT_EQ(Texto(Traduzco({0, Version::Actual}, "=No", UsoExpresion::Check, "Activo")), "ACTIVO = 0");
}

// Without the fields' kinds: what the expression alone shows decides.
TEST(ExpresionUso, WithoutTheKindsOfTheFields)
{
    // With no kinds, Nz on a bare field is refused because its default depends on the field's
    // type, while Nz on Len is numeric and takes 0. A text literal still brings UPPER, but two
    // fields compare as they are.
    const std::pair<const char*, const char*> casos[] = {
        {"[Activo] And [Precio] > 0", "ACTIVO AND PRECIO > 0"},
        {"[Alta] + 30 > [Alta]", "ALTA + 30 > ALTA"},
        {"Nz([Costo]) > 0", "!! Nz sin su segundo argumento: el tipo del campo decide si Null vale 0 o texto vacío"},
        {"Nz(Len([Nombre])) > 0", "COALESCE(CHAR_LENGTH(NOMBRE), 0) > 0"},
        {"[Nombre] = \"a\"", "UPPER(NOMBRE) = 'A'"},
        {"[Nombre] = [Código]", "NOMBRE = CÓDIGO"},
    };
    for (const auto& [access, sql] : casos)
        EXPECT_EQ(Texto(Traduzco(PostgreSql, access, UsoExpresion::Check, "", false)), sql) << access;
    // A field taken as a condition where conditions are no values.
    EXPECT_EQ(Texto(Traduzco({0, Version::Actual}, "[Activo] And [Precio] > 0", UsoExpresion::Check, "", false)),
              "ACTIVO <> 0 AND PRECIO > 0");
}

}  // namespace
}  // namespace tarvilo
