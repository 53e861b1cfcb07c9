/*
 * Names the cause of a failed script load from the server's error text and the failing statement.
 * Clasifico first finds the token where the server says it stopped reading (FichaDelError, with
 * one pattern per engine number), then tries message patterns and token tests in a fixed order, so
 * the first match wins and Otra is the fallback. DatosDe gives each cause's fixed name,
 * description and DeLasPartes flag from the Datos table.
 */
#include "causas.h"

#include "guion.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace tarvilo::prueba {

namespace {

// One row per Causa value; DatosDe dereferences its search without a check, so each enumerator
// needs a row here.
const DatosCausa Datos[] = {
    {Causa::Carga, "Carga", "carga", false},
    {Causa::MarcaDesconocido, "MarcaDesconocido", "campo de tipo sin equivalencia: *** Desconocido ***", true},
    {Causa::TipoInexistente, "TipoInexistente", "tipo de la tabla de equivalencias que el motor no tiene", true},
    {Causa::DefectoAccess, "DefectoAccess", "valor por defecto de Access copiado tal cual (=No, Now())", true},
    {Causa::FilaInnoDB, "FilaInnoDB", "fila más larga de lo que admite InnoDB", true},
    {Causa::NombreRepetido, "NombreRepetido", "nombre de índice, restricción o generador ya usado en la base", false},
    {Causa::DescEnIndice, "DescEnIndice", "DESC dentro de la lista de columnas de un índice", false},
    {Causa::PalabraReservada, "PalabraReservada", "nombre que es palabra reservada del motor, sin comillas", false},
    {Causa::NombreNoAscii, "NombreNoAscii", "nombre con letras fuera de ASCII, sin comillas", false},
    {Causa::NombreLargo, "NombreLargo", "nombre más largo de lo que admite el motor", false},
    {Causa::ClaveLarga, "ClaveLarga", "clave de índice más larga de lo que admite el motor", false},
    {Causa::Otra, "Otra", "causa no reconocida", false},
};

// Bytes from 0x80 count as name letters, so a UTF-8 name stays one token.
bool EsDeNombre(unsigned char c) { return c >= 0x80 || c == '_' || std::isalnum(c) != 0; }

// The token that starts `texto`, blanks skipped: a name, a number, a run of
// "*", or one sign.
std::string PrimeraFicha(std::string_view texto)
{
    const auto i = texto.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return {};
    // A token holds at least one byte, so a sign such as "," or ")" stands alone: "  DESC, x"
    // gives "DESC", "***x" gives "***".
    auto fin = i + 1;
    const auto c = static_cast<unsigned char>(texto[i]);
    if (EsDeNombre(c))
        while (fin < texto.size() && EsDeNombre(static_cast<unsigned char>(texto[fin]))) ++fin;
    else if (c == '*')
        while (fin < texto.size() && texto[fin] == '*') ++fin;
    return std::string(texto.substr(i, fin - i));
}

// Where the server says it stopped reading, as the token found there.
std::string FichaDelError(int motor, const Resultado& r)
{
    std::smatch m;
    // The capture admits doubled quotes inside the quoted text.
    static const std::regex postgres(R"re(at or near "((?:[^"]|"")*)")re");
    // [\s\S]* is greedy and crosses line breaks, so the capture runs to the last "' at line N" of
    // the message; only its first token is kept.
    static const std::regex mysql(R"(near '([\s\S]*)' at line \d+)");
    static const std::regex firebird(R"(Token unknown - line (\d+), column (\d+))");
    // Each engine number has its own pattern; any other engine, or a message that does not match,
    // gives an empty token.
    if (motor == 8 && std::regex_search(r.Error, m, postgres)) return PrimeraFicha(m[1].str());
    if (motor == 5 && std::regex_search(r.Error, m, mysql)) return PrimeraFicha(m[1].str());
    if (motor == 6 && std::regex_search(r.Error, m, firebird)) {
        // Lines of the statement and byte columns, both from 1.
        const std::string linea = LineaDe(Sentencia{0, 0, r.Sentencia}, std::stoi(m[1]));
        const auto columna = static_cast<std::size_t>(std::stoi(m[2]));
        // A column outside the line gives no token instead of reading past it: column 5 of "ab"
        // gives "".
        return columna >= 1 && columna <= linea.size() ? PrimeraFicha(std::string_view(linea).substr(columna - 1))
                                                        : std::string{};
    }
    return {};
}

bool Hay(const std::string& texto, const char* patron)
{
    // Case-insensitive; the pattern is compiled on every call.
    return std::regex_search(texto, std::regex(patron, std::regex::icase));
}

// Puts a backslash before each regex metacharacter so a token is matched literally; "$&" writes
// the matched character back after it.
std::string Escapo(const std::string& t) { return std::regex_replace(t, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"); }

// The token stands where the statement names a table, column, index or generator.
bool EnLugarDeNombre(const std::string& sentencia, const std::string& ficha)
{
    // Only tokens that start with a letter, underscore or non-ASCII byte can be names; numbers and
    // signs are refused.
    if (ficha.empty() || !EsDeNombre(static_cast<unsigned char>(ficha[0])) || std::isdigit(static_cast<unsigned char>(ficha[0])))
        return false;
    // The token is a name when it opens a line, follows CREATE [UNIQUE]
    // TABLE/INDEX/SEQUENCE/GENERATOR, follows ON, or follows "(" or ","; it must end before a
    // non-name character or the end of text.
    const std::regex lugar(
        R"(((^|\n)[ \t]*|CREATE\s+(UNIQUE\s+)?(TABLE|INDEX|SEQUENCE|GENERATOR)\s+|\bON\s+|[(,]\s*))" + Escapo(ficha) +
            R"(([^A-Za-z0-9_]|$))",
        std::regex::icase);
    return std::regex_search(sentencia, lugar);
}

// An Access function called by a default that the server does not have
// (PostgreSQL: "function date() does not exist"), or one it has with other
// arguments (MySQL stops inside the call, on the line of the default).
bool FuncionEnDefecto(int motor, const std::string& error, const std::string& sentencia)
{
    std::smatch m;
    static const std::regex funcion(R"(function (\w+)\(.*\) does not exist)");
    // The name from the message, e.g. "date", must appear in the statement as "DEFAULT date(".
    if (std::regex_search(error, m, funcion))
        return Hay(sentencia, (R"(DEFAULT\s+)" + Escapo(m[1].str()) + R"(\s*\()").c_str());
    static const std::regex mysql(R"(near '\)[\s\S]*' at line (\d+))");
    // The stop is at ")" on line N, and that line of the statement must hold an empty call after
    // DEFAULT, such as "DEFAULT Now()".
    if (motor == 5 && std::regex_search(error, m, mysql))
        return Hay(LineaDe(Sentencia{0, 0, sentencia}, std::stoi(m[1])), R"(DEFAULT\s+\w+\s*\(\s*\))");
    return false;
}

}  // namespace

const DatosCausa& DatosDe(Causa c)
{
    return *std::find_if(std::begin(Datos), std::end(Datos), [c](const DatosCausa& d) { return d.Valor == c; });
}

Causa Clasifico(int motor, const Resultado& r)
{
    // A successful load has no cause, whatever its text.
    if (r.Ok) return Causa::Carga;
    const std::string& e = r.Error;
    const std::string& s = r.Sentencia;
    const std::string ficha = FichaDelError(motor, r);
    // Message tests come before token tests, and order decides: a name clash is NombreRepetido
    // even when the statement also holds the unknown-type marker.
    if (Hay(e, "Row size too large")) return Causa::FilaInnoDB;
    if (Hay(e, R"(already exists|Duplicate key name)")) return Causa::NombreRepetido;
    if (Hay(e, R"(key size exceeds implementation restriction)")) return Causa::ClaveLarga;
    if (Hay(e, R"(Name longer than database column size|Identifier name .* is too long)")) return Causa::NombreLargo;
    // The stop at a run of "*" together with the marker text in the statement.
    if (ficha.rfind('*', 0) == 0 && s.find("*** Desconocido ***") != std::string::npos) return Causa::MarcaDesconocido;
    if (Hay(e, R"(type "[^"]*" does not exist|Unknown data type|Specified domain or source column \S+ does not exist)"))
        return Causa::TipoInexistente;
    // A known default message, the stop token right after DEFAULT in the statement, or a function
    // call in a default.
    if (Hay(e, R"(column reference in DEFAULT expression|default expression is of type|Unknown column '[^']*' in 'DEFAULT')") ||
        (!ficha.empty() && Hay(s, (R"(DEFAULT\s+)" + Escapo(ficha)).c_str())) || FuncionEnDefecto(motor, e, s))
        return Causa::DefectoAccess;
    // Only these two spellings match, not mixed case.
    if (ficha == "DESC" || ficha == "desc") return Causa::DescEnIndice;
    // A type that needs a length or a second word, and got neither.
    if ((ficha == "," || ficha == ")" || ficha == "DEFAULT" || ficha == "NOT" || ficha == "NULL") &&
        Hay(s, R"(\b(VARCHAR|DOUBLE)\s*(,|\)|DEFAULT\b|NOT\b|NULL\b))"))
        return Causa::TipoInexistente;
    // A token starting with a non-ASCII byte means the server stopped at a bare non-ASCII name.
    if (!ficha.empty() && static_cast<unsigned char>(ficha[0]) >= 0x80) return Causa::NombreNoAscii;
    // Any other name-like token standing where a name goes is taken as a reserved word.
    if (EnLugarDeNombre(s, ficha)) return Causa::PalabraReservada;
    return Causa::Otra;
}

}  // namespace tarvilo::prueba
