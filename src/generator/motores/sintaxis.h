// How each engine writes what an Access expression says: operators,
// literals, patterns and functions, as data for the expression printer.
// Templates take their arguments as %1..%9, written as they are, or as
// #1..#9, between parentheses when the argument is an operation: "#" marks
// the places where an operator stands beside the argument. An empty
// template: the engine has nothing that says it.
#pragma once

#include "generator/motores/rasgos.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvilo {

// The Access functions the translator knows, one entry per number of arguments.
enum class FuncionAccess : std::uint8_t {
    Len, Left, Right, Mid2, Mid3, UCase, LCase, Trim, LTrim, RTrim, InStr2, InStr3,
    Abs, Int, Round1, Round2, Year, Month, Day, Date, Now, Time, IIf, Nz,
    // Only in a view: the conversions, Format(x, "yyyy"), DatePart("q", x)
    // and the aggregates.
    CCur, CInt, CLng, CDbl, CSng, CStr, CDate, FormatoAnio, Trimestre,
    Sum, Avg, Count, Min, Max, StDev, Var,
};
inline constexpr std::size_t CantidadFunciones = static_cast<std::size_t>(FuncionAccess::Var) + 1;

// Whether a view may keep its query's ORDER BY.
enum class OrdenVista : std::uint8_t {
    Permitido,
    ConTop,  // only beside TOP (SQL Server)
    No,
};

// How a Like pattern reads as a regular expression.
enum class FormaPatron : std::uint8_t {
    Posix,    // anchored with ^ and $, ".*" and "." (PostgreSQL, MySQL, Oracle, Db2)
    Similar,  // SIMILAR TO: the whole text, "%" and "_" (Firebird)
    Glob,     // GLOB: the whole text, "*", "?" and classes, as Access's own (SQLite)
};

struct SintaxisExpresion {
    // Access's "&": an infix operator (" || ", " + ") or, when EnFuncion, a
    // function of any number of arguments ("CONCAT").
    std::string_view Concatena;
    bool ConcatenaEnFuncion;
    // A Null operand makes the whole concatenation Null, where Access takes
    // it for "": each operand that may be Null goes through Nz's template.
    bool ConcatenaNulo;
    // An operand of "&" not known to be a text, where the engine does not
    // turn it into one by itself, or where Nz's template needs a text.
    std::string_view ComoTexto;

    // Conditions are values and values conditions (a true Boolean type).
    bool ValoresLogicos;
    // A Currency or Decimal column read as a number, where the engine keeps
    // its digits as text; empty where they are a number already.
    std::string_view DecimalComoNumero;
    // Each side of a comparison with a date, where the engine keeps dates as
    // texts that may be written more than one way; empty: as they are.
    std::string_view FechaComparable;
    // Text compares case by case, where Access does not: both sides of a
    // comparison of texts, and a Like, go through UCase's template.
    bool DistingueMayusculas;
    // UPPER and LOWER change the letters of ASCII alone: a comparison goes
    // through them all the same, both sides alike, but UCase and LCase give
    // no value for a column or a view to keep.
    bool MayusculasAscii;
    // Date(), Now() and Time() are allowed in a CHECK constraint.
    bool NoDeterministasEnCheck;
    // A column's default takes the current date and time only of the
    // column's own type (Db2's special registers): Date() only where the
    // column holds a date alone, Time() nowhere the script writes.
    bool DefectoDelTipo;

    // Date literals: %F the date (yyyy-mm-dd), %C the same without dashes,
    // %T the time (hh:mm:ss). Without the time of day, Fecha.
    std::string_view Fecha;
    std::string_view FechaHora;

    // Like: character classes ([a-z], [^a-z]) within LIKE (SQL Server,
    // Sybase); an ESCAPE clause for "%" and "_" that stand for themselves;
    // the regular expression form (%1 the text, %2 the pattern) where LIKE
    // does not reach.
    bool ClasesEnLike;
    bool EscapeEnLike;
    std::string_view Patron;
    FormaPatron Forma;

    // Operators whose form differs: "/" (Access divides as Double), "\",
    // Mod, "^"; a number of days added to a date, and the days between two dates.
    std::string_view Division;
    std::string_view Cociente;
    std::string_view Modulo;
    std::string_view Potencia;
    std::string_view SumaDias;
    std::string_view DiasEntre;

    std::array<std::string_view, CantidadFunciones> Funciones;

    // Views. Whether the engine has them at all; TOP n (%1 the n) after
    // SELECT or after the whole statement, and TOP n PERCENT the same way;
    // both empty where the engine has no such limit.
    bool Vistas;
    std::string_view TopInicio, TopFinal;
    std::string_view PorcientoInicio, PorcientoFinal;
    OrdenVista Orden;
    // Between a table and its alias (" AS ", or a blank where AS is refused);
    // the line that ends a batch where CREATE VIEW must start one.
    std::string_view AliasTabla;
    std::string_view Lote;

    std::string_view Funcion(FuncionAccess f) const { return Funciones[static_cast<std::size_t>(f)]; }
};

}  // namespace tarvilo
