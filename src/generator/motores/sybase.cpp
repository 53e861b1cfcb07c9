// Sybase Adaptive Server Enterprise as the wizard names it, and SAP ASE 16
// today.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// Statements without a terminator and comments in /* */; an identity
// column for the autonumber; the key closes the table's statement.
constexpr RasgosMotor RasgosSybase = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.ComentarioAbre = "/* ";
    r.ComentarioCierra = " */";
    r.Terminador = "";
    r.AutoIncremento = " INTEGER IDENTITY NOT NULL";
    r.SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"};
    r.NuloPermitido = " NULL";
    r.DefaultAntesQueNulo = false;
    r.ClaveEnLinea = false;
    r.ClavePrimaria = "PRIMARY KEY (%F))";
    r.AntesColumnasIndice = "";
    r.LineaTrasIndice = true;
    r.ColumnaGenerada = "";
});

constexpr RasgosMotor RasgosAse16 = Derivado(Actualizado(RasgosSybase), [](RasgosMotor& r) {
    r.AutoIncremento = " %t IDENTITY NOT NULL";
    r.IndexaLargas = false;
});

// ------------------------------------------------------------ foreign keys

// Declarative keys without actions, in every release; the referenced
// columns under any unique index; matching datatypes, an autonumber being
// an INT until its type is the Long's.
constexpr RasgosForanea ForaneasAse16 = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.BorraEnCascada = f.BorraANulo = f.ActualizaEnCascada = false;
    f.Referida = ClaveReferida::IndiceUnico;
    f.Tipos = TiposClave::Iguales;
});

constexpr RasgosForanea ForaneasSybase =
    Derivado(ForaneasAse16, [](RasgosForanea& f) { f.TipoAutonumerico = "INT"; });

// ------------------------------------------------------------- expressions

// Transact-SQL: "+" joins texts and numbers do not turn into text by
// themselves; LIKE has classes; the default sort order tells case apart,
// and a date takes days only through DATEADD. The unseparated date reads
// the same whatever the server's date format.
constexpr SintaxisExpresion SintaxisSybase = ConFunciones(
    SintaxisEstandar,
    {{F::Len, "CHAR_LENGTH(%1)"}, {F::Left, "SUBSTRING(%1, 1, %2)"}, {F::Right, "RIGHT(%1, %2)"},
     {F::Mid2, "SUBSTRING(%1, %2, 255)"}, {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"},
     {F::InStr2, "CHARINDEX(UPPER(%2), UPPER(%1))"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "DATEPART(yy, %1)"},
     {F::Month, "DATEPART(mm, %1)"}, {F::Day, "DATEPART(dd, %1)"},
     {F::Date, "CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"}, {F::Now, "GETDATE()"}, {F::Time, ""},
     {F::Nz, "ISNULL(%1, %2)"}, {F::CCur, "CONVERT(MONEY, %1)"}, {F::CInt, "CONVERT(SMALLINT, %1)"},
     {F::CLng, "CONVERT(INT, %1)"}, {F::CDbl, "CONVERT(FLOAT, %1)"}, {F::CSng, "CONVERT(REAL, %1)"},
     {F::CStr, "CONVERT(VARCHAR(255), %1)"}, {F::CDate, "CONVERT(DATETIME, %1)"}, {F::FormatoAnio, "DATENAME(yy, %1)"},
     {F::Trimestre, "DATEPART(qq, %1)"}, {F::StDev, ""}, {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.Lote = "GO";
        s.Concatena = " + ";
        s.ComoTexto = "CONVERT(VARCHAR(255), %1)";
        s.NoDeterministasEnCheck = true;
        s.Fecha = "CONVERT(DATETIME, '%C')";
        s.FechaHora = "CONVERT(DATETIME, '%C %T')";
        s.ClasesEnLike = true;
        s.Division = "CONVERT(FLOAT, %1) / #2";
        s.Cociente = "CONVERT(INT, %1) / CONVERT(INT, %2)";
        s.Modulo = "#1 % #2";
        s.Potencia = "POWER(CONVERT(FLOAT, %1), %2)";
        s.SumaDias = "DATEADD(dd, %2, %1)";
        s.DiasEntre = "(DATEDIFF(mi, %2, %1) / 1440.0)";
    });

constexpr SintaxisExpresion SintaxisAse16 = ConFunciones(
    SintaxisSybase,
    {{F::Left, "LEFT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 16384)"}, {F::Date, "CONVERT(DATE, GETDATE())"},
     {F::StDev, "STDDEV_SAMP(%1)"}, {F::Var, "VAR_SAMP(%1)"}},
    [](SintaxisExpresion& s) { s.TopInicio = "TOP %1 "; });

// ---------------------------------------------------------------- literals

// Texts and binaries without a length hold one unit; the Unicode types
// count UTF-16 units; DATETIME counts in 1/300 of a second from 1753,
// SMALLDATETIME minutes from 1900 to 2079, BIGDATETIME microseconds from
// year 1; TIMESTAMP is a row version, never a date.
constexpr std::array TiposLiteral{
    TipoTexto("VARCHAR", 1, Unidad::Bytes),
    TipoTexto("CHAR", 1, Unidad::Bytes),
    TipoTexto("NVARCHAR", 1, Unidad::Bytes),
    TipoTexto("NCHAR", 1, Unidad::Bytes),
    TipoTexto("UNIVARCHAR", 1, Unidad::Utf16),
    TipoTexto("UNICHAR", 1, Unidad::Utf16),
    TipoTexto("UNITEXT"),
    TipoBinario("IMAGE"),
    TipoMomento("DATETIME", Familia::FechaHora, 2, 1753),
    TipoMomento("SMALLDATETIME", Familia::FechaHora, 0, 1900, 2078),
    TipoMomento("BIGDATETIME", Familia::FechaHora, 6),
    TipoDeClase("TIMESTAMP", Familia::Libre),
};

// Batches ended by GO, the first after the tables; a transaction each;
// explicit autonumbers between SET IDENTITY_INSERT, the identity going on
// by itself after the largest value inserted; the unseparated date; no
// subnormal doubles; the empty text stored as one blank. A line break of a
// value comes from CHAR(), so that no line of a value can read as GO;
// concatenation keeps 255 bytes, and a longer value keeps its line breaks
// as they are.
constexpr FormatosLiteral LiteralesSybase = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.FilasPorTransaccion = 500;
    f.Empieza = "BEGIN TRANSACTION";
    f.Confirma = "COMMIT TRANSACTION";
    f.Lote = "GO";
    f.Preambulo = "GO";
    f.MenorDoble = 2.2250738585072014e-308;
    f.MenorSimple = 1.17549435e-38;
    f.IdentidadAbre = "SET IDENTITY_INSERT %T ON";
    f.IdentidadCierra = "SET IDENTITY_INSERT %T OFF";
    f.Fecha = "'%Y%m%d'";
    f.FechaHora = "'%Y%m%d %H:%M:%S%f'";
    f.Control = "CHAR(%R)";
    f.Une = " + ";
    f.LargoCorto = 255;
    f.SinTextoVacio = true;
    f.Binario = "0x%X";
    f.Tipos = TiposLiteral;
});

constexpr FormatosLiteral LiteralesAse16 = Derivado(LiteralesSybase, [](FormatosLiteral& f) { f.LargoCorto = 16384; });

// ------------------------------------------------------------------- types

constexpr TablaTipos TiposAse16{
    .Boolean = "TINYINT", .Byte = "TINYINT", .Integer = "SMALLINT", .Long = "INT", .Currency = "MONEY",
    .Single = "REAL", .Double = "DOUBLE PRECISION", .Fecha = "BIGDATETIME", .Binario = "VARBINARY(%n)",
    .Texto = "UNIVARCHAR(%n)", .Memo = "UNITEXT", .Ole = "IMAGE", .Decimal = "NUMERIC(%p,%s)", .Guid = "CHAR(38)",
    .BigInt = "BIGINT", .FechaExtendida = "BIGDATETIME",
};

constexpr std::array<std::string_view, 23> TiposEditor{"BIT", "BINARY", "LONG BINARY", "IMAGE", "TINYINT",
    "SMALLINT", "INT", "BIGINT", "DECIMAL", "NUMERIC", "REAL", "FLOAT", "SMALLDATETIME", "DATE", "DATETIME", "TIME",
    "TIMESTAMP", "CHAR", "VARCHAR", "LONG VARCHAR", "TEXT", "SMALLMONEY", "MONEY"};

// "Reserved words" of the Adaptive Server Enterprise Reference Manual
// (ASE 16), which holds the older releases' words.
constexpr std::string_view Reservadas[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "ARITH_OVERFLOW", "AS", "ASC", "AT", "AUTHORIZATION", "AVG", "BEGIN",
    "BETWEEN", "BREAK", "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHAR_CONVERT", "CHECK", "CHECKPOINT", "CLOSE",
    "CLUSTERED", "COALESCE", "COMMIT", "COMPUTE", "CONFIRM", "CONNECT", "CONSTRAINT", "CONTINUE", "CONTROLROW",
    "CONVERT", "COUNT", "COUNT_BIG", "CREATE", "CURRENT", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE",
    "DECRYPT", "DEFAULT", "DELETE", "DESC", "DETERMINISTIC", "DISK", "DISTINCT", "DOUBLE", "DROP", "DUMMY", "DUMP",
    "ELSE", "ENCRYPT", "END", "ENDTRAN", "ERRLVL", "ERRORDATA", "ERROREXIT", "ESCAPE", "EXCEPT", "EXCLUSIVE",
    "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXP_ROW_SIZE", "EXTERNAL", "FETCH", "FILLFACTOR", "FOR", "FOREIGN",
    "FROM", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY", "IDENTITY_GAP", "IDENTITY_START", "IF",
    "IN", "INDEX", "INOUT", "INSENSITIVE", "INSERT", "INSTALL", "INTERSECT", "INTO", "IS", "ISOLATION", "JAR",
    "JOIN", "KEY", "KILL", "LEVEL", "LIKE", "LINENO", "LOAD", "LOCK", "MATERIALIZED", "MAX", "MAX_ROWS_PER_PAGE",
    "MIN", "MIRROR", "MIRROREXIT", "MODIFY", "NATIONAL", "NEW", "NOHOLDLOCK", "NONCLUSTERED", "NONSCROLLABLE",
    "NON_SENSITIVE", "NOT", "NULL", "NULLIF", "NUMERIC_TRUNCATION", "OF", "OFF", "OFFSETS", "ON", "ONCE", "ONLINE",
    "ONLY", "OPEN", "OPTION", "OR", "ORDER", "OUT", "OUTPUT", "OVER", "PARTITION", "PERM", "PERMANENT", "PLAN",
    "PREPARE", "PRIMARY", "PRINT", "PRIVILEGES", "PROC", "PROCEDURE", "PROCESSEXIT", "PROXY_TABLE", "PUBLIC",
    "QUIESCE", "RAISERROR", "READ", "READPAST", "READTEXT", "RECONFIGURE", "REFERENCES", "REMOVE", "REORG",
    "REPLACE", "REPLICATION", "RESERVEPAGEGAP", "RETURN", "RETURNS", "REVOKE", "ROLE", "ROLLBACK", "ROWCOUNT",
    "ROWS", "RULE", "SAVE", "SCHEMA", "SCROLL", "SELECT", "SEMI_SENSITIVE", "SET", "SETUSER", "SHARED", "SHUTDOWN",
    "SOME", "STATISTICS", "STRINGSIZE", "STRIPE", "SUM", "SYB_IDENTITY", "SYB_RESTREE", "SYB_TERMINATE", "TABLE",
    "TEMP", "TEMPORARY", "TEXTSIZE", "TO", "TRACEFILE", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "TSEQUAL",
    "UNION", "UNIQUE", "UNPARTITION", "UPDATE", "USE", "USER", "USER_OPTION", "USING", "VALUES", "VARYING", "VIEW",
    "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WORK", "WRITETEXT",
};

using A = Ambito;

}  // namespace

// 30 bytes before ASE 12.5; indexes belong to their table and the key has
// no name. A foreign key is a row of sysobjects, as tables are.
constexpr Motor motor::Sybase{
    .Caption = "Sybase",
    .Archivo = "SQLSybase.sql",
    .NombreCorto = "sybase",
    .Tecla = 'y',
    .Nombres = ReglasNombres{true, true, {30, 30, 30, 30, 30, 30},
                             {A::Anota, A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema}, {1, 0, 0, 0, 0, 1},
                             std::nullopt},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "BIT", .Byte = "SMALLINT", .Integer = "INT", .Long = "INT", .Currency = "MONEY", .Single = "REAL",
        .Double = "DOUBLE", .Fecha = "DATETIME", .Binario = "BINARY", .Texto = "VARCHAR", .Memo = "TEXT",
        .Ole = "IMAGE"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 38,
    .Original = Lanzamiento{.Titulo = "Sybase",
                            .Rasgos = RasgosSybase,
                            .Foraneas = ForaneasSybase,
                            .Sintaxis = SintaxisSybase,
                            .Literales = LiteralesSybase,
                            .Tipos = ConEquivalencias({.Decimal = SinTipo, .Guid = SinTipo, .BigInt = "NUMERIC(19)",
                                                       .FechaExtendida = "DATETIME"})},
    .Actual = Lanzamiento{.Titulo = "SAP ASE 16",
                          .Rasgos = RasgosAse16,
                          .Foraneas = ForaneasAse16,
                          .Sintaxis = SintaxisAse16,
                          .Literales = LiteralesAse16,
                          .Tipos = TiposAse16},
};

}  // namespace tarvilo
