// Pervasive.SQL 2000i as the wizard names it, and Actian Zen 15 today.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// Its SQL editor takes no comments; identity columns; text columns compare
// without regard to case when written CASE; a memo of VARCHAR takes its
// largest length; no CHECK.
constexpr RasgosMotor RasgosPervasive = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.Comentarios = false;
    r.ComentarioAbre = r.ComentarioCierra = "";
    r.AutoIncremento = " IDENTITY NOT NULL";
    r.SufijoMemo = {Condicion::Siempre, "", "(253)"};
    r.SufijoCase = " CASE";
    r.ClavePrimaria = "             PRIMARY KEY (%F)";
    r.AgregaRegla = "";
    r.ColumnaGenerada = "";
});

constexpr RasgosMotor RasgosZen = Derivado(Actualizado(RasgosPervasive), [](RasgosMotor& r) {
    r.IndexaLargas = false;
});

// ------------------------------------------------------------ foreign keys

// The parent's primary key; ON DELETE CASCADE, and updates restricted; the
// same types.
constexpr RasgosForanea ForaneasPervasive = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.BorraANulo = f.ActualizaEnCascada = false;
    f.Referida = ClaveReferida::Primaria;
    f.Tipos = TiposClave::Iguales;
    f.TipoAutonumerico = "INTEGER";
});

// ------------------------------------------------------------- expressions

// ODBC's functions and literals; text columns are written CASE, which
// compares without regard to case.
constexpr SintaxisExpresion SintaxisPervasive = ConFunciones(
    SintaxisEstandar,
    {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, CHAR_LENGTH(%1))"},
     {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"}, {F::InStr2, "LOCATE(%2, %1)"},
     {F::InStr3, "LOCATE(%3, %2, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"},
     {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "CURDATE()"}, {F::Now, "NOW()"}, {F::Time, "CURTIME()"}, {F::IIf, ""}, {F::Nz, "IFNULL(%1, %2)"},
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

constexpr SintaxisExpresion SintaxisZen =
    ConFunciones(SintaxisPervasive, {{F::IIf, "CASE WHEN %1 THEN %2 ELSE %3 END"}},
                 [](SintaxisExpresion& s) { s.TopInicio = "TOP %1 "; });

// ---------------------------------------------------------------- literals

// TINYINT is signed; texts count bytes; TIMESTAMP keeps seven digits of a
// second and DATETIME three.
constexpr std::array TiposLiteral{
    TipoEntero("TINYINT", -128, 127),
    TipoTexto("VARCHAR", 1, Unidad::Bytes),
    TipoTexto("CHAR", 1, Unidad::Bytes),
    TipoMomento("TIMESTAMP", Familia::FechaHora, 7),
    TipoMomento("DATETIME", Familia::FechaHora, 3),
};

// ODBC's date escapes, binary as hex text, no transactions outside
// procedures.
constexpr FormatosLiteral LiteralesPervasive = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.Confirma = "";
    f.Fecha = "{d '%Y-%m-%d'}";
    f.FechaHora = "{ts '%Y-%m-%d %H:%M:%S%f'}";
    f.Binario = "'%X'";
    f.Tipos = TiposLiteral;
});

// ------------------------------------------------------------------- types

constexpr TablaTipos TiposZen{
    .Boolean = "BIT", .Byte = "UTINYINT", .Integer = "SMALLINT", .Long = "INTEGER", .Currency = "CURRENCY",
    .Single = "REAL", .Double = "DOUBLE", .Fecha = "DATETIME", .Binario = "BINARY(%n)", .Texto = "VARCHAR(%n)",
    .Memo = "LONGVARCHAR", .Ole = "LONGVARBINARY", .Decimal = "DECIMAL(%p,%s)", .Guid = "UNIQUEIDENTIFIER",
    .BigInt = "BIGINT", .FechaExtendida = "DATETIME",
};

constexpr std::array<std::string_view, 8> TiposEditor{"BINARY", "INTEGER", "DECIMAL", "FLOAT",
                                                      "DOUBLE", "TIMESTAMP", "CHAR",    "VARCHAR"};

// Pervasive.SQL 2000i SQL Engine Reference and Actian Zen 15 SQL Engine
// Reference, "Reserved Words".
constexpr std::string_view Reservadas[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTOINC", "AVG", "BEGIN", "BETWEEN", "BFLOAT4", "BFLOAT8",
    "BIGIDENTITY", "BIGINT", "BINARY", "BIT", "BLOB", "BY", "CALL", "CASCADE", "CASE", "CHAR", "CHARACTER",
    "CHECK", "CLOSE", "COLUMN", "COMMIT", "CONSTRAINT", "CONTINUE", "COUNT", "CREATE", "CROSS", "CURRENCY",
    "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURSOR", "DATABASE", "DATE", "DATETIME",
    "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC", "DICTIONARY", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END",
    "ESCAPE", "EXISTS", "EXIT", "FETCH", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GRANT", "GROUP",
    "HAVING", "IDENTITY", "IF", "IN", "INDEX", "INNER", "INSERT", "INTEGER", "INTERSECT", "INTO", "IS", "JOIN",
    "KEY", "LEFT", "LIKE", "LOGICAL", "LONGVARBINARY", "LONGVARCHAR", "MAX", "MIN", "MODIFY", "MONEY", "NOT",
    "NULL", "NUMERIC", "NUMERICSA", "NUMERICSTS", "OF", "ON", "OPEN", "OR", "ORDER", "OUTER", "PRIMARY",
    "PROCEDURE", "PUBLIC", "REAL", "REFERENCES", "RESTRICT", "REVOKE", "RIGHT", "ROLLBACK", "SELECT", "SET",
    "SMALLIDENTITY", "SMALLINT", "SUM", "TABLE", "THEN", "TIME", "TIMESTAMP", "TINYINT", "TO", "TRIGGER", "UBIGINT",
    "UINTEGER", "UNION", "UNIQUE", "UNIQUEIDENTIFIER", "UPDATE", "USER", "USMALLINT", "UTINYINT", "VALUES",
    "VARCHAR", "VIEW", "WHEN", "WHERE", "WHILE", "WITH",
};

using A = Ambito;

}  // namespace

// 20-character names; index names are unique in the database's dictionary,
// and a foreign key brings an index of its own.
constexpr Motor motor::Pervasive{
    .Caption = "Pervasive.SQL 2000i",
    .Archivo = "SQLPervasive.sql",
    .NombreCorto = "pervasive",
    .Tecla = 'v',
    .Nombres = ReglasNombres{true, false, {20, 20, 20, 20, 20, 20},
                             {A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Tabla, A::Esquema}, {0, 0, 1, 1, 0, 1},
                             std::nullopt},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "INTEGER", .Byte = "INTEGER", .Integer = "INTEGER", .Long = "INTEGER", .Currency = "VARCHAR",
        .Single = "FLOAT", .Double = "DOUBLE", .Fecha = "TIMESTAMP", .Binario = "BINARY", .Texto = "VARCHAR",
        .Memo = "VARCHAR", .Ole = "IMAGE"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 64,
    .Original = Lanzamiento{.Titulo = "Pervasive.SQL 2000i",
                            .Rasgos = RasgosPervasive,
                            .Foraneas = ForaneasPervasive,
                            .Sintaxis = SintaxisPervasive,
                            .Literales = LiteralesPervasive,
                            .Tipos = ConEquivalencias({.Decimal = SinTipo, .Guid = SinTipo, .BigInt = "BIGINT",
                                                       .FechaExtendida = "TIMESTAMP"})},
    .Actual = Lanzamiento{.Titulo = "Actian Zen 15",
                          .Rasgos = RasgosZen,
                          .Foraneas = ForaneasPervasive,
                          .Sintaxis = SintaxisZen,
                          .Literales = LiteralesPervasive,
                          .Tipos = TiposZen},
};

}  // namespace tarvilo
