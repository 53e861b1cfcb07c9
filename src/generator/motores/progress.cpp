// Progress's SQL-92 engine as the wizard names it, and OpenEdge 12 today.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// Statements end with "."; comments in /* */; sequences for autonumbers,
// which take their next value as the column's default; the key as a UNIQUE
// clause.
constexpr RasgosMotor RasgosProgress = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.ComentarioAbre = "/* ";
    r.ComentarioCierra = " */";
    r.Terminador = ".";
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.SecuenciaBorra = "DROP SEQUENCE IF EXISTS ";
    r.SecuenciaCrea = "CREATE SEQUENCE ";
    r.AutoIncremento = " %t DEFAULT 'NEXT-VALUE(%s)'";
    r.SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"};
    r.DefaultAntesQueNulo = false;
    r.ClavePrimaria = "             UNIQUE (%F)";
    r.ColumnaGenerada = "";
});

constexpr RasgosMotor RasgosOpenEdge = Derivado(Actualizado(RasgosProgress), [](RasgosMotor& r) {
    r.IndexaLargas = false;
});

// ------------------------------------------------------------ foreign keys

// A parent key in use cannot be deleted or updated: no actions.
constexpr RasgosForanea ForaneasProgress = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.BorraEnCascada = f.BorraANulo = f.ActualizaEnCascada = false;
    f.Tipos = TiposClave::Iguales;
});

// ------------------------------------------------------------- expressions

// ODBC's functions and literals; character columns compare without regard
// to case. The current date and time through SYSDATE, SYSTIME and
// SYSTIMESTAMP, the only functions a column's default takes.
constexpr SintaxisExpresion SintaxisProgress = ConFunciones(
    SintaxisEstandar,
    {{F::Len, "LENGTH(%1)"}, {F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTR(%1, %2)"},
     {F::Mid3, "SUBSTR(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"}, {F::InStr2, "INSTR(%1, %2)"},
     {F::InStr3, "INSTR(%2, %3, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"},
     {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "SYSDATE"}, {F::Now, "SYSTIMESTAMP"}, {F::Time, "SYSTIME"}, {F::Nz, "IFNULL(%1, %2)"},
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

// ---------------------------------------------------------------- literals

// TINYINT is signed; NUMERIC is (32,0) unless given; TIMESTAMP keeps
// milliseconds; LOGICAL, in the shipped table, takes 1 and 0.
constexpr std::array TiposLiteral{
    TipoEntero("TINYINT", -128, 127),
    TipoExacto("NUMERIC", 32, 0),
    TipoExacto("DECIMAL", 32, 0),
    TipoDeClase("LOGICAL", Familia::Bit),
    TipoMomento("TIMESTAMP", Familia::FechaHora, 3),
};

// ODBC's date escapes, CHR and "||", x'...' binaries; its sequence made
// again to start past the largest value.
constexpr FormatosLiteral LiteralesProgress = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.Confirma = "COMMIT WORK";
    f.Continua = "DROP SEQUENCE %S%E\nCREATE SEQUENCE %S START WITH %W, INCREMENT BY 1%E";
    f.Fecha = "{d '%Y-%m-%d'}";
    f.FechaHora = "{ts '%Y-%m-%d %H:%M:%S%f'}";
    f.Control = "CHR(%R)";
    f.Tipos = TiposLiteral;
});

// ------------------------------------------------------------------- types

constexpr TablaTipos TiposOpenEdge{
    .Boolean = "BIT", .Byte = "SMALLINT", .Integer = "SMALLINT", .Long = "INTEGER", .Currency = "NUMERIC(19,4)",
    .Single = "REAL", .Double = "FLOAT", .Fecha = "TIMESTAMP", .Binario = "VARBINARY(%n)", .Texto = "VARCHAR(%n)",
    .Memo = "CLOB", .Ole = "BLOB", .Decimal = "NUMERIC(%p,%s)", .Guid = "CHAR(38)", .BigInt = "BIGINT",
    .FechaExtendida = "TIMESTAMP",
};

constexpr std::array<std::string_view, 5> TiposEditor{"CHARACTER", "INTEGER", "DECIMAL", "DATE", "LOGICAL"};

// OpenEdge SQL Reference, "OpenEdge SQL Reserved Words" (release 12).
constexpr std::string_view Reservadas[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AVG", "BEGIN", "BETWEEN", "BIGINT", "BINARY", "BIT", "BLOB",
    "BY", "CALL", "CASCADE", "CASE", "CAST", "CHAR", "CHARACTER", "CHECK", "CLOB", "CLOSE", "COLUMN", "COMMIT",
    "CONNECT", "CONSTRAINT", "CONTAINS", "CONTINUE", "COUNT", "CREATE", "CROSS", "CURRENT", "CURSOR", "DATE",
    "DATETIME", "DAY", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DOUBLE", "DROP",
    "ELSE", "END", "ESCAPE", "EXCLUSIVE", "EXEC", "EXISTS", "FETCH", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL",
    "GRANT", "GROUP", "HAVING", "HOUR", "IDENTITY", "IF", "IN", "INDEX", "INNER", "INSERT", "INTEGER", "INTERSECT",
    "INTO", "IS", "JOIN", "KEY", "LEFT", "LIKE", "LOCK", "LOGICAL", "LONG", "MAX", "MIN", "MINUTE", "MODE", "MONTH",
    "NOT", "NOWAIT", "NULL", "NUMBER", "NUMERIC", "OF", "ON", "OPEN", "OPTION", "OR", "ORDER", "OUTER", "PRIMARY",
    "PRIVILEGES", "PROCEDURE", "PUBLIC", "REAL", "RECID", "REFERENCES", "RESOURCE", "REVOKE", "RIGHT", "ROLLBACK",
    "ROWID", "SECOND", "SELECT", "SEQUENCE", "SET", "SHARE", "SMALLINT", "SOME", "SUM", "SYNONYM", "SYSDATE",
    "TABLE", "THEN", "TIME", "TIMESTAMP", "TINYINT", "TO", "TOP", "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USER",
    "VALUES", "VARBINARY", "VARCHAR", "VARYING", "VIEW", "WHEN", "WHERE", "WITH", "WORK", "YEAR",
};

using A = Ambito;

}  // namespace

// OpenEdge SQL: 32 characters; indexes belong to their table, sequences
// and foreign keys to the schema.
constexpr Motor motor::Progress{
    .Caption = "ProGress",
    .Archivo = "SQLProgress.sql",
    .NombreCorto = "progress",
    .Tecla = 'r',
    .Nombres = ReglasNombres{true, false, {32, 32, 32, 32, 32, 32},
                             {A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema, A::Esquema}, {0, 0, 0, 0, 1, 2},
                             std::nullopt},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "LOGICAL", .Byte = "INTEGER", .Integer = "INTEGER", .Long = "INTEGER", .Currency = "DECIMAL",
        .Single = "DECIMAL", .Double = "DECIMAL", .Fecha = "DATE", .Binario = "INTEGER", .Texto = "CHARACTER",
        .Memo = "CHARACTER", .Ole = "IMAGE"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 50,
    .Original = Lanzamiento{.Titulo = "ProGress",
                            .Rasgos = RasgosProgress,
                            .Foraneas = ForaneasProgress,
                            .Sintaxis = SintaxisProgress,
                            .Literales = LiteralesProgress,
                            .Tipos = ConEquivalencias({.Decimal = SinTipo, .Guid = SinTipo, .BigInt = "DECIMAL(19)",
                                                       .FechaExtendida = "TIMESTAMP"})},
    .Actual = Lanzamiento{.Titulo = "OpenEdge 12",
                          .Rasgos = RasgosOpenEdge,
                          .Foraneas = ForaneasProgress,
                          .Sintaxis = SintaxisProgress,
                          .Literales = LiteralesProgress,
                          .Tipos = TiposOpenEdge},
};

}  // namespace tarvilo
