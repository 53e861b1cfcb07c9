#include "generator/sintaxis.h"

#include <initializer_list>
#include <utility>

namespace tarvilo {

namespace {

using F = FuncionAccess;
using Cambios = std::initializer_list<std::pair<FuncionAccess, std::string_view>>;

constexpr SintaxisExpresion Con(SintaxisExpresion s, Cambios funciones, auto&&... cambios)
{
    for (const auto& [f, plantilla] : funciones) s.Funciones[static_cast<std::size_t>(f)] = plantilla;
    (cambios(s), ...);
    return s;
}

// The functions as SQL-92 names them; each engine changes what it spells
// otherwise. Access's InStr compares texts without regard to case.
constexpr SintaxisExpresion Estandar = Con(
    SintaxisExpresion{
        .Concatena = " || ", .ConcatenaEnFuncion = false, .ConcatenaNulo = true,
        .ComoTexto = "CAST(%1 AS VARCHAR(255))",
        .ValoresLogicos = false, .DistingueMayusculas = true, .NoDeterministasEnCheck = false,
        .Fecha = "DATE '%F'", .FechaHora = "TIMESTAMP '%F %T'",
        .ClasesEnLike = false, .EscapeEnLike = true, .Patron = "", .Forma = FormaPatron::Posix,
        .Division = "CAST(%1 AS DOUBLE PRECISION) / #2", .Cociente = "CAST(%1 AS INTEGER) / CAST(%2 AS INTEGER)",
        .Modulo = "MOD(%1, %2)", .Potencia = "POWER(%1, %2)", .SumaDias = "", .DiasEntre = "",
        .Funciones = {},
        .Vistas = true, .TopInicio = "", .TopFinal = "FETCH FIRST %1 ROWS ONLY", .PorcientoInicio = "",
        .PorcientoFinal = "", .Orden = OrdenVista::No, .AliasTabla = " AS ", .Lote = "",
    },
    {{F::Len, "CHAR_LENGTH(%1)"}, {F::Left, "SUBSTRING(%1 FROM 1 FOR %2)"},
     {F::Right, "SUBSTRING(%1 FROM CHAR_LENGTH(%1) - #2 + 1)"}, {F::Mid2, "SUBSTRING(%1 FROM %2)"},
     {F::Mid3, "SUBSTRING(%1 FROM %2 FOR %3)"}, {F::UCase, "UPPER(%1)"}, {F::LCase, "LOWER(%1)"},
     {F::Trim, "TRIM(%1)"}, {F::LTrim, "LTRIM(%1)"}, {F::RTrim, "RTRIM(%1)"},
     {F::InStr2, "POSITION(UPPER(%2) IN UPPER(%1))"}, {F::InStr3, ""}, {F::Abs, "ABS(%1)"}, {F::Int, "FLOOR(%1)"},
     {F::Round1, "ROUND(%1)"}, {F::Round2, "ROUND(%1, %2)"}, {F::Year, "EXTRACT(YEAR FROM %1)"},
     {F::Month, "EXTRACT(MONTH FROM %1)"}, {F::Day, "EXTRACT(DAY FROM %1)"}, {F::Date, "CURRENT_DATE"},
     {F::Now, "CURRENT_TIMESTAMP"}, {F::IIf, "CASE WHEN %1 THEN %2 ELSE %3 END"}, {F::Nz, "COALESCE(%1, %2)"},
     {F::CCur, "CAST(%1 AS DECIMAL(19, 4))"}, {F::CInt, "CAST(%1 AS SMALLINT)"}, {F::CLng, "CAST(%1 AS INTEGER)"},
     {F::CDbl, "CAST(%1 AS DOUBLE PRECISION)"}, {F::CSng, "CAST(%1 AS REAL)"}, {F::CStr, "CAST(%1 AS VARCHAR(255))"},
     {F::CDate, "CAST(%1 AS TIMESTAMP)"}, {F::FormatoAnio, "CAST(EXTRACT(YEAR FROM %1) AS VARCHAR(4))"},
     {F::Trimestre, "((EXTRACT(MONTH FROM %1) + 2) / 3)"}, {F::Sum, "SUM(%1)"}, {F::Avg, "AVG(%1)"},
     {F::Count, "COUNT(%1)"}, {F::Min, "MIN(%1)"}, {F::Max, "MAX(%1)"}, {F::StDev, "STDDEV_SAMP(%1)"},
     {F::Var, "VAR_SAMP(%1)"}});

// SQL Server 6.5 and 7.0: "+" joins texts and numbers do not turn into
// text by themselves; LIKE has classes; the default collation ignores case.
// The unseparated date reads the same whatever the server's date format.
constexpr SintaxisExpresion SqlServer65 = Con(
    Estandar,
    {{F::Len, "DATALENGTH(%1)"}, {F::Left, "SUBSTRING(%1, 1, %2)"}, {F::Right, "RIGHT(%1, %2)"},
     {F::Mid2, "SUBSTRING(%1, %2, 255)"}, {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"},
     {F::InStr2, "CHARINDEX(%2, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "DATEPART(yy, %1)"},
     {F::Month, "DATEPART(mm, %1)"}, {F::Day, "DATEPART(dd, %1)"},
     {F::Date, "CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"}, {F::Now, "GETDATE()"},
     {F::Nz, "ISNULL(%1, %2)"}, {F::CCur, "CONVERT(MONEY, %1)"}, {F::CInt, "CONVERT(SMALLINT, %1)"},
     {F::CLng, "CONVERT(INT, %1)"}, {F::CDbl, "CONVERT(FLOAT, %1)"}, {F::CSng, "CONVERT(REAL, %1)"},
     {F::CStr, "CONVERT(VARCHAR(255), %1)"}, {F::CDate, "CONVERT(DATETIME, %1)"}, {F::FormatoAnio, "DATENAME(yy, %1)"},
     {F::Trimestre, "DATEPART(qq, %1)"}, {F::StDev, "STDEV(%1)"}, {F::Var, "VAR(%1)"}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.Lote = "GO";
        s.Concatena = " + ";
        s.ComoTexto = "CONVERT(VARCHAR(255), %1)";
        s.DistingueMayusculas = false;
        s.NoDeterministasEnCheck = true;
        s.Fecha = "CONVERT(DATETIME, '%C')";
        s.FechaHora = "CONVERT(DATETIME, '%C %T')";
        s.ClasesEnLike = true;
        s.Division = "CONVERT(FLOAT, %1) / #2";
        s.Cociente = "CONVERT(INT, %1) / CONVERT(INT, %2)";
        s.Modulo = "#1 % #2";
        s.Potencia = "POWER(CONVERT(FLOAT, %1), %2)";
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "CONVERT(FLOAT, #1 - #2)";
    });

constexpr SintaxisExpresion SqlServer70 = Con(
    SqlServer65, {{F::Left, "LEFT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 8000)"}, {F::InStr3, "CHARINDEX(%3, %2, %1)"}},
    [](SintaxisExpresion& s) {
        s.TopInicio = "TOP %1 ";
        s.PorcientoInicio = "TOP %1 PERCENT ";
        s.Orden = OrdenVista::ConTop;
    });

// SQL Server 2019: CONCAT takes Null for "" and numbers as text.
constexpr SintaxisExpresion SqlServer2019 = Con(
    SqlServer70,
    {{F::Len, "(LEN(%1 + N'.') - 1)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 2147483647)"},
     {F::Date, "CAST(GETDATE() AS DATE)"}},
    [](SintaxisExpresion& s) {
        s.Concatena = "CONCAT";
        s.ConcatenaEnFuncion = true;
        s.ConcatenaNulo = false;
        s.ComoTexto = "";
        s.Fecha = "CONVERT(DATETIME2, '%F', 120)";
        s.FechaHora = "CONVERT(DATETIME2, '%F %T', 120)";
        s.SumaDias = "DATEADD(day, %2, %1)";
        s.DiasEntre = "(DATEDIFF_BIG(second, %2, %1) / 86400.0)";
    });

// Oracle: "||" takes Null for ""; DATE counts in days; TO_DATE with its
// format is allowed in a CHECK, SYSDATE is not.
constexpr SintaxisExpresion Oracle8 = Con(
    Estandar,
    {{F::Len, "LENGTH(%1)"}, {F::Left, "SUBSTR(%1, 1, %2)"}, {F::Right, "SUBSTR(%1, GREATEST(LENGTH(%1) - #2 + 1, 1))"},
     {F::Mid2, "SUBSTR(%1, %2)"}, {F::Mid3, "SUBSTR(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"},
     {F::InStr2, "INSTR(UPPER(%1), UPPER(%2))"}, {F::InStr3, "INSTR(UPPER(%2), UPPER(%3), %1)"},
     {F::Year, "TO_NUMBER(TO_CHAR(%1, 'YYYY'))"}, {F::Month, "TO_NUMBER(TO_CHAR(%1, 'MM'))"},
     {F::Day, "TO_NUMBER(TO_CHAR(%1, 'DD'))"}, {F::Date, "TRUNC(SYSDATE)"}, {F::Now, "SYSDATE"},
     {F::Nz, "NVL(%1, %2)"}, {F::CCur, "CAST(%1 AS NUMBER(19, 4))"}, {F::CInt, "CAST(%1 AS NUMBER(5))"},
     {F::CLng, "CAST(%1 AS NUMBER(10))"}, {F::CDbl, "CAST(%1 AS FLOAT)"}, {F::CSng, "CAST(%1 AS FLOAT(63))"},
     {F::CStr, "TO_CHAR(%1)"}, {F::CDate, "CAST(%1 AS DATE)"}, {F::FormatoAnio, "TO_CHAR(%1, 'YYYY')"},
     {F::Trimestre, "TO_NUMBER(TO_CHAR(%1, 'Q'))"}, {F::StDev, "STDDEV(%1)"}, {F::Var, "VARIANCE(%1)"}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.AliasTabla = " ";
        s.ConcatenaNulo = false;
        s.ComoTexto = "";
        s.Fecha = "TO_DATE('%F', 'YYYY-MM-DD')";
        s.FechaHora = "TO_DATE('%F %T', 'YYYY-MM-DD HH24:MI:SS')";
        s.Division = "#1 / #2";
        s.Cociente = "TRUNC(%1 / %2)";
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "(#1 - #2)";
    });

constexpr SintaxisExpresion Oracle19 = Con(
    Oracle8,
    {{F::Trim, "TRIM(%1)"}, {F::Year, "EXTRACT(YEAR FROM %1)"}, {F::Month, "EXTRACT(MONTH FROM %1)"},
     {F::Day, "EXTRACT(DAY FROM %1)"}},
    [](SintaxisExpresion& s) {
        s.Patron = "REGEXP_LIKE(%1, %2)";
        s.TopFinal = "FETCH FIRST %1 ROWS ONLY";
        s.PorcientoFinal = "FETCH FIRST %1 PERCENT ROWS ONLY";
        s.Orden = OrdenVista::Permitido;
    });

// SQLBase: its own @ functions; @MID counts from 0, @YEARNO gives the whole
// year. @TRIM also folds the blanks inside, @INT cuts toward zero and @IF
// takes a number, not a condition: none of them is Access's.
constexpr SintaxisExpresion SqlBase = Con(
    Estandar,
    {{F::Len, "@LENGTH(%1)"}, {F::Left, "@LEFT(%1, %2)"}, {F::Right, "@RIGHT(%1, %2)"},
     {F::Mid2, "@MID(%1, #2 - 1, @LENGTH(%1))"}, {F::Mid3, "@MID(%1, #2 - 1, %3)"}, {F::UCase, "@UPPER(%1)"},
     {F::LCase, "@LOWER(%1)"}, {F::Trim, ""}, {F::LTrim, ""}, {F::RTrim, ""}, {F::InStr2, ""}, {F::Abs, "@ABS(%1)"},
     {F::Int, ""}, {F::Round1, "@ROUND(%1, 0)"}, {F::Round2, "@ROUND(%1, %2)"}, {F::Year, "@YEARNO(%1)"},
     {F::Month, "@MONTH(%1)"}, {F::Day, "@DAY(%1)"}, {F::Date, "SYSDATE"}, {F::Now, "SYSDATETIME"}, {F::IIf, ""},
     {F::Nz, "@NULLVALUE(%1, %2)"}, {F::FormatoAnio, ""}, {F::Trimestre, "@QUARTER(%1)"}, {F::StDev, "@SDV(%1)"},
     {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.ComoTexto = "";
        s.Fecha = "'%F'";
        s.FechaHora = "";
        s.EscapeEnLike = false;
        s.Division = "#1 / #2";
        s.Cociente = "@INT(%1 / %2)";
        s.Modulo = "@MOD(%1, %2)";
        s.Potencia = "";
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "(#1 - #2)";
    });

// Sybase ASE: as SQL Server, but its default sort order tells case apart
// and a date takes days only through DATEADD.
constexpr SintaxisExpresion Sybase = Con(
    SqlServer65,
    {{F::Len, "CHAR_LENGTH(%1)"}, {F::InStr2, "CHARINDEX(UPPER(%2), UPPER(%1))"}, {F::StDev, ""}, {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.DistingueMayusculas = true;
        s.SumaDias = "DATEADD(dd, %2, %1)";
        s.DiasEntre = "(DATEDIFF(mi, %2, %1) / 1440.0)";
    });

constexpr SintaxisExpresion Ase16 = Con(
    Sybase,
    {{F::Left, "LEFT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 16384)"}, {F::Date, "CONVERT(DATE, GETDATE())"},
     {F::StDev, "STDDEV_SAMP(%1)"}, {F::Var, "VAR_SAMP(%1)"}},
    [](SintaxisExpresion& s) { s.TopInicio = "TOP %1 "; });

// MySQL: CONCAT, REGEXP and a collation that ignores case; conditions are
// numbers. Old releases read a date from its text wherever a date is due.
constexpr SintaxisExpresion MySql = Con(
    Estandar,
    {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2)"},
     {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::InStr2, "LOCATE(%2, %1)"}, {F::InStr3, "LOCATE(%3, %2, %1)"},
     {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"}, {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "CURDATE()"},
     {F::Now, "NOW()"}, {F::Nz, "IFNULL(%1, %2)"}, {F::CInt, "CAST(%1 AS SIGNED)"}, {F::CLng, "CAST(%1 AS SIGNED)"},
     {F::CDbl, "CAST(%1 AS DOUBLE)"}, {F::CSng, "CAST(%1 AS FLOAT)"}, {F::CStr, "CAST(%1 AS CHAR)"},
     {F::CDate, "CAST(%1 AS DATETIME)"}, {F::FormatoAnio, "DATE_FORMAT(%1, '%Y')"}, {F::Trimestre, "QUARTER(%1)"}},
    [](SintaxisExpresion& s) {
        // Views came with 5.0.
        s.Vistas = false;
        s.TopFinal = "LIMIT %1";
        s.Orden = OrdenVista::Permitido;
        s.Concatena = "CONCAT";
        s.ConcatenaEnFuncion = true;
        s.ComoTexto = "";
        s.ValoresLogicos = true;
        s.DistingueMayusculas = false;
        s.NoDeterministasEnCheck = true;  // the old releases parse CHECK and ignore it
        s.Fecha = "'%F'";
        s.FechaHora = "'%F %T'";
        s.Patron = "#1 REGEXP %2";
        s.Division = "#1 / #2";
        s.Cociente = "TRUNCATE(%1 / %2, 0)";
        s.SumaDias = "DATE_ADD(%1, INTERVAL %2 DAY)";
    });

// MySQL 8.0 and MariaDB refuse CURDATE() and NOW() in a CHECK.
constexpr SintaxisExpresion MySql8 = Con(MySql, {}, [](SintaxisExpresion& s) {
    s.Vistas = true;
    s.NoDeterministasEnCheck = false;
    s.Fecha = "DATE '%F'";
    s.FechaHora = "TIMESTAMP '%F %T'";
    s.DiasEntre = "(TIMESTAMPDIFF(SECOND, %2, %1) / 86400)";
});

// InterBase 6: beyond UPPER, EXTRACT and CAST its functions come from
// libraries of user functions, which a script cannot count on.
constexpr SintaxisExpresion InterBase6 = Con(
    Estandar,
    {{F::Len, ""}, {F::Left, ""}, {F::Right, ""}, {F::Mid2, ""}, {F::Mid3, ""}, {F::LCase, ""}, {F::Trim, ""},
     {F::LTrim, ""}, {F::RTrim, ""}, {F::InStr2, ""}, {F::Abs, ""}, {F::Int, ""}, {F::Round1, ""}, {F::Round2, ""},
     {F::IIf, ""}, {F::Nz, ""}, {F::FormatoAnio, ""}, {F::StDev, ""}, {F::Var, ""},
     {F::CCur, "CAST(%1 AS DECIMAL(18, 4))"}},  // 18 digits at most
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.NoDeterministasEnCheck = true;
        s.Fecha = "CAST('%F' AS TIMESTAMP)";
        s.FechaHora = "CAST('%F %T' AS TIMESTAMP)";
        s.Modulo = "";
        s.Potencia = "";
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "(#1 - #2)";
    });

// Firebird 3 to 5: a Boolean type, SIMILAR TO, the SQL functions.
constexpr SintaxisExpresion Firebird = Con(
    Estandar,
    {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::LTrim, "TRIM(LEADING FROM %1)"},
     {F::RTrim, "TRIM(TRAILING FROM %1)"}, {F::InStr3, "POSITION(UPPER(%3), UPPER(%2), %1)"}, {F::StDev, ""},
     {F::Var, ""}, {F::CCur, "CAST(%1 AS DECIMAL(18, 4))"}},  // Firebird 3 takes 18 digits at most
    [](SintaxisExpresion& s) {
        s.TopInicio = "FIRST %1 ";
        s.TopFinal = "";
        s.Orden = OrdenVista::Permitido;
        s.ValoresLogicos = true;
        s.NoDeterministasEnCheck = true;
        s.Patron = "#1 SIMILAR TO %2 ESCAPE '\\'";
        s.Forma = FormaPatron::Similar;
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "(#1 - #2)";
    });

// Pervasive.SQL: ODBC's functions and literals; text columns are written
// CASE, which compares without regard to case.
constexpr SintaxisExpresion Pervasive = Con(
    Estandar,
    {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, CHAR_LENGTH(%1))"},
     {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"}, {F::InStr2, "LOCATE(%2, %1)"},
     {F::InStr3, "LOCATE(%3, %2, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"},
     {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "CURDATE()"}, {F::Now, "NOW()"}, {F::IIf, ""}, {F::Nz, "IFNULL(%1, %2)"},
     {F::CStr, "CONVERT(%1, SQL_VARCHAR)"}, {F::FormatoAnio, "CONVERT(YEAR(%1), SQL_VARCHAR)"},
     {F::Trimestre, "QUARTER(%1)"}, {F::StDev, "STDEV(%1)"}, {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.Concatena = " + ";
        s.ComoTexto = "CONVERT(%1, SQL_VARCHAR)";
        s.DistingueMayusculas = false;
        s.Fecha = "{d '%F'}";
        s.FechaHora = "{ts '%F %T'}";
        s.EscapeEnLike = false;
        s.Division = "#1 / #2";
        s.Cociente = "";
    });

constexpr SintaxisExpresion Zen = Con(Pervasive, {{F::IIf, "CASE WHEN %1 THEN %2 ELSE %3 END"}},
                                     [](SintaxisExpresion& s) { s.TopInicio = "TOP %1 "; });

// PostgreSQL: a Boolean type and "~"; 7.1 has neither LEFT nor RIGHT.
constexpr SintaxisExpresion PostgreSql71 = Con(
    Estandar,
    {{F::Round2, "ROUND(CAST(%1 AS NUMERIC), %2)"}, {F::FormatoAnio, "TO_CHAR(%1, 'YYYY')"},
     {F::Trimestre, "EXTRACT(QUARTER FROM %1)"}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "LIMIT %1";
        s.Orden = OrdenVista::Permitido;
        s.ComoTexto = "CAST(%1 AS TEXT)";
        s.ValoresLogicos = true;
        s.NoDeterministasEnCheck = true;
        s.Patron = "#1 ~ %2";
        s.Potencia = "POW(CAST(%1 AS DOUBLE PRECISION), %2)";
        s.SumaDias = "#1 + #2 * INTERVAL '1 day'";
        s.DiasEntre = "(DATE_PART('epoch', #1 - #2) / 86400)";
    });

constexpr SintaxisExpresion PostgreSql = Con(
    PostgreSql71, {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}},
    [](SintaxisExpresion& s) {
        s.Potencia = "POWER(CAST(%1 AS DOUBLE PRECISION), %2)";
        s.DiasEntre = "(EXTRACT(EPOCH FROM #1 - #2) / 86400)";
    });

// Progress (OpenEdge SQL): ODBC's functions and literals; character
// columns compare without regard to case.
constexpr SintaxisExpresion Progress = Con(
    Estandar,
    {{F::Len, "LENGTH(%1)"}, {F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTR(%1, %2)"},
     {F::Mid3, "SUBSTR(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"}, {F::InStr2, "INSTR(%1, %2)"},
     {F::InStr3, "INSTR(%2, %3, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"},
     {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "CURDATE()"}, {F::Now, "NOW()"}, {F::Nz, "IFNULL(%1, %2)"},
     {F::Trimestre, "QUARTER(%1)"}, {F::StDev, "STDEV(%1)"}, {F::Var, "VARIANCE(%1)"}},
    [](SintaxisExpresion& s) {
        s.TopInicio = "TOP %1 ";
        s.TopFinal = "";
        s.DistingueMayusculas = false;
        s.Fecha = "{d '%F'}";
        s.FechaHora = "{ts '%F %T'}";
        s.Division = "#1 / #2";
        s.Cociente = "";
    });

// DB2: labelled durations, special registers that a CHECK refuses, and
// numbers that "||" does not take before 9.7.
constexpr SintaxisExpresion Db2 = Con(
    Estandar,
    {{F::Len, "LENGTH(%1)"}, {F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTR(%1, %2)"},
     {F::Mid3, "SUBSTR(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"}, {F::InStr2, "LOCATE(UPPER(%2), UPPER(%1))"},
     {F::InStr3, "LOCATE(UPPER(%3), UPPER(%2), %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "YEAR(%1)"},
     {F::Month, "MONTH(%1)"}, {F::Day, "DAY(%1)"}, {F::Date, "CURRENT DATE"}, {F::Now, "CURRENT TIMESTAMP"},
     {F::CDbl, "DOUBLE(%1)"}, {F::FormatoAnio, "CHAR(YEAR(%1))"}, {F::Trimestre, "QUARTER(%1)"},
     {F::StDev, ""}, {F::Var, ""}},
    [](SintaxisExpresion& s) {
        // A fullselect takes FETCH FIRST and ORDER BY from 9.7.
        s.TopFinal = "";
        s.Fecha = "DATE('%F')";
        s.FechaHora = "TIMESTAMP('%F %T')";
        s.Division = "DOUBLE(%1) / #2";
        s.Cociente = "INTEGER(%1) / INTEGER(%2)";
        s.SumaDias = "#1 + #2 DAYS";
    });

// Db2 11.5: SUBSTRING stops at the end of the text, where SUBSTR fails.
constexpr SintaxisExpresion Db2115 = Con(
    Db2,
    {{F::Mid2, "SUBSTRING(%1, %2, CODEUNITS32)"}, {F::Mid3, "SUBSTRING(%1, %2, %3, CODEUNITS32)"},
     {F::Trim, "TRIM(%1)"}},
    [](SintaxisExpresion& s) {
        s.Patron = "REGEXP_LIKE(%1, %2)";
        s.TopFinal = "FETCH FIRST %1 ROWS ONLY";
        s.Orden = OrdenVista::Permitido;
    });

constexpr std::array<SintaxisExpresion, CantidadMotores> Originales{
    SqlServer65, SqlServer70, Oracle8, SqlBase, Sybase, MySql, InterBase6, Pervasive, PostgreSql71, Progress, Db2,
};

constexpr std::array<SintaxisExpresion, CantidadMotores> Actuales{
    SqlServer2019, SqlServer2019, Oracle19, SqlBase, Ase16, MySql8, Firebird, Zen, PostgreSql, Progress, Db2115,
};

}  // namespace

const SintaxisExpresion& Sintaxis(int cual, Version version)
{
    return version == Version::Actual ? Actuales.at(cual) : Originales.at(cual);
}

}  // namespace tarvilo
