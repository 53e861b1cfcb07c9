// Microsoft SQL Server: 6.5 and 7.0 as the wizard names them, and SQL
// Server 2019 as today's release of both.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// Statements end with nothing but the batches that need GO; comments in
// /* */; names in brackets. 6.5 closes the table after its columns and adds
// the key apart.
constexpr RasgosMotor Rasgos65 = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.ComentarioAbre = "/* ";
    r.ComentarioCierra = " */";
    r.ComillaAbre = '[';
    r.ComillaCierra = ']';
    r.Terminador = "";
    r.BorraTabla = "IF OBJECT_ID('%L') IS NOT NULL\n    DROP TABLE %T\nGO\n";
    r.AutoIncremento = " %t IDENTITY(1,1) NOT NULL";
    r.SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"};
    r.NuloPermitido = " NULL";
    r.DefaultAntesQueNulo = false;
    r.ClaveEnLinea = false;
    r.ComaTrasUltimaColumna = false;
    r.CierreColumnas = ")";
    r.ClavePrimaria = "ALTER TABLE %T WITH NOCHECK ADD\nCONSTRAINT %N PRIMARY KEY CLUSTERED\n(%F)";
    r.AntesColumnasIndice = "";
    r.LineaTrasIndice = true;
    r.ColumnaGenerada = "";
});

constexpr RasgosMotor Rasgos70 = Derivado(Rasgos65, [](RasgosMotor& r) {
    r.ClaveEnLinea = true;
    r.ComaTrasUltimaColumna = true;
    r.CierreColumnas = "";
    r.ClavePrimaria = "             CONSTRAINT %N PRIMARY KEY CLUSTERED (%F)";
});

// SQL Server 2019 keeps descriptions as extended properties, in nvarchar
// within a sql_variant of 8,000 bytes, and national texts; it computes
// columns and cannot index the large types.
constexpr RasgosMotor En2019(RasgosMotor r)
{
    r = Actualizado(r);
    r.IndexaLargas = false;
    r.DescripcionTabla = "EXEC sp_addextendedproperty 'MS_Description', %V, 'SCHEMA', 'dbo', 'TABLE', %t";
    r.DescripcionColumna =
        "EXEC sp_addextendedproperty 'MS_Description', %V, 'SCHEMA', 'dbo', 'TABLE', %t, 'COLUMN', %c";
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 3750;
    r.PrefijoTexto = "N";
    r.ColumnaGenerada = " AS (%X) PERSISTED";
    return r;
}

// ------------------------------------------------------------ foreign keys

// 6.5 and 7.0: declarative keys without actions (cascades came with SQL
// Server 2000); the referenced columns a key or UNIQUE constraint; the two
// columns of the same type and length.
constexpr RasgosForanea ForaneasViejas = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.BorraEnCascada = f.BorraANulo = f.ActualizaEnCascada = false;
    f.Tipos = TiposClave::Iguales;
});

// 2019: every action, a unique index as parent, one path of cascades.
constexpr RasgosForanea Foraneas2019 = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.Referida = ClaveReferida::IndiceUnico;
    f.Tipos = TiposClave::Iguales;
    f.CascadasEnArbol = true;
});

// ------------------------------------------------------------- expressions

// "+" joins texts and numbers do not turn into text by themselves; LIKE has
// classes; the default collation ignores case. The unseparated date reads
// the same whatever the server's date format.
constexpr SintaxisExpresion Sintaxis65 = ConFunciones(
    SintaxisEstandar,
    {{F::Len, "DATALENGTH(%1)"}, {F::Left, "SUBSTRING(%1, 1, %2)"}, {F::Right, "RIGHT(%1, %2)"},
     {F::Mid2, "SUBSTRING(%1, %2, 255)"}, {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::Trim, "LTRIM(RTRIM(%1))"},
     {F::InStr2, "CHARINDEX(%2, %1)"}, {F::Round1, "ROUND(%1, 0)"}, {F::Year, "DATEPART(yy, %1)"},
     {F::Month, "DATEPART(mm, %1)"}, {F::Day, "DATEPART(dd, %1)"},
     {F::Date, "CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"}, {F::Now, "GETDATE()"},
     {F::Time, "CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 108))"},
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

constexpr SintaxisExpresion Sintaxis70 = ConFunciones(
    Sintaxis65, {{F::Left, "LEFT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 8000)"}, {F::InStr3, "CHARINDEX(%3, %2, %1)"}},
    [](SintaxisExpresion& s) {
        s.TopInicio = "TOP %1 ";
        s.PorcientoInicio = "TOP %1 PERCENT ";
        s.Orden = OrdenVista::ConTop;
    });

// 2019: CONCAT takes Null for "" and numbers as text.
constexpr SintaxisExpresion Sintaxis2019 = ConFunciones(
    Sintaxis70,
    {{F::Len, "(LEN(%1 + N'.') - 1)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2, 2147483647)"},
     {F::Date, "CAST(GETDATE() AS DATE)"}, {F::Time, "CAST(GETDATE() AS TIME)"}},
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

// ---------------------------------------------------------------- literals

// Texts and binaries without a length hold one unit; DATETIME counts in
// 1/300 of a second, exact to the hundredth, from 1753; SMALLDATETIME holds
// minutes from 1900 to 2079; TIMESTAMP is a row version, never a date.
constexpr std::array TiposLiteral{
    TipoTexto("VARCHAR", 1, Unidad::Bytes),
    TipoTexto("CHAR", 1, Unidad::Bytes),
    TipoTexto("NVARCHAR", 1, Unidad::Utf16),
    TipoTexto("NCHAR", 1, Unidad::Utf16),
    TipoBinario("IMAGE"),
    TipoMomento("DATETIME", Familia::FechaHora, 2, 1753),
    TipoMomento("SMALLDATETIME", Familia::FechaHora, 0, 1900, 2078),
    TipoDeClase("TIMESTAMP", Familia::Libre),
};

// Batches ended by GO, the first after the tables, which a batch that loads
// them must follow; a transaction each; explicit autonumbers between SET
// IDENTITY_INSERT; the unseparated date reads the same whatever the
// server's date format; no subnormal doubles. A line break of a value comes
// from CHAR(), so that no line of a value can read as GO; concatenation
// keeps 255 bytes on 6.5 and 8,000 on 7.0, and a longer value keeps its
// line breaks as they are.
constexpr FormatosLiteral Literales65 = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.FilasPorTransaccion = 500;
    f.Empieza = "BEGIN TRANSACTION";
    f.Confirma = "COMMIT TRANSACTION";
    f.Lote = "GO";
    f.Preambulo = "GO";
    f.MenorDoble = 2.2250738585072014e-308;
    f.MenorSimple = 1.17549435e-38;
    f.IdentidadAbre = "SET IDENTITY_INSERT %T ON";
    f.IdentidadCierra = "SET IDENTITY_INSERT %T OFF";
    f.Continua = "DBCC CHECKIDENT ('%L', RESEED, %V)";
    f.Fecha = "'%Y%m%d'";
    f.FechaHora = "'%Y%m%d %H:%M:%S%f'";
    f.Control = "CHAR(%R)";
    f.Une = " + ";
    f.LargoCorto = 255;
    f.Binario = "0x%X";
    f.Tipos = TiposLiteral;
});

constexpr FormatosLiteral Literales70 = Derivado(Literales65, [](FormatosLiteral& f) { f.LargoCorto = 8000; });

// 2019: a thousand rows in one INSERT; national texts, which become
// NVARCHAR(MAX) before they pass 4,000 characters.
constexpr FormatosLiteral Literales2019 = Derivado(Literales70, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 1000;
    f.FilasPorTransaccion = 10000;
    f.Control = "NCHAR(%R)";
    f.LargoCorto = 4000;
    f.Largo = "CAST(%V AS NVARCHAR(MAX))";
});

// ------------------------------------------------------------------- types

constexpr NombresEquivalencia Equivalencias{
    .Boolean = "BIT", .Byte = "SMALLINT", .Integer = "INT", .Long = "INT", .Currency = "MONEY", .Single = "REAL",
    .Double = "FLOAT", .Fecha = "DATETIME", .Binario = "BINARY", .Texto = "VARCHAR", .Memo = "TEXT", .Ole = "IMAGE",
};

// Past the equivalence table: BIGINT came with SQL Server 2000.
constexpr TablaTipos TiposViejos = ConEquivalencias({
    .Decimal = SinTipo, .Guid = SinTipo, .BigInt = "DECIMAL(19)", .FechaExtendida = "DATETIME",
});

// Long has the autonumber's very type, so keys and the columns that refer
// to them match.
constexpr TablaTipos Tipos2019{
    .Boolean = "BIT", .Byte = "TINYINT", .Integer = "SMALLINT", .Long = "INT", .Currency = "MONEY", .Single = "REAL",
    .Double = "FLOAT", .Fecha = "DATETIME2", .Binario = "VARBINARY(%n)", .Texto = "NVARCHAR(%n)",
    .Memo = "NVARCHAR(MAX)", .Ole = "VARBINARY(MAX)", .Decimal = "DECIMAL(%p,%s)", .Guid = "UNIQUEIDENTIFIER",
    .BigInt = "BIGINT", .FechaExtendida = "DATETIME2(7)",
};

constexpr std::array<std::string_view, 18> TiposEditor{"BIT", "BINARY", "IMAGE", "TINYINT", "SMALLINT", "INT",
    "DECIMAL", "NUMERIC", "REAL", "FLOAT", "SMALLDATETIME", "DATETIME", "TIMESTAMP", "CHAR", "VARCHAR", "TEXT",
    "SMALLMONEY", "MONEY"};

// "Reserved Keywords (Transact-SQL)", current release, and the SQL Server
// 6.5 Transact-SQL reference's list of keywords.
constexpr std::string_view Reservadas[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
    "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE", "COLLATE",
    "COLUMN", "COMMIT", "COMMITTED", "COMPUTE", "CONFIRM", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE",
    "CONTROLROW", "CONVERT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "CURSOR", "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC",
    "DISK", "DISTINCT", "DISTRIBUTED", "DOUBLE", "DROP", "DUMMY", "DUMP", "ELSE", "END", "ERRLVL", "ERROREXIT",
    "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT", "EXTERNAL", "FETCH", "FILE", "FILLFACTOR", "FLOPPY",
    "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING",
    "HOLDLOCK", "IDENTITY", "IDENTITYCOL", "IDENTITY_INSERT", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT",
    "INTO", "IS", "ISOLATION", "JOIN", "KEY", "KILL", "LEFT", "LEVEL", "LIKE", "LINENO", "LOAD", "MERGE",
    "MIRROREXIT", "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON",
    "ONCE", "ONLY", "OPEN", "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER",
    "OUTER", "OVER", "PERCENT", "PERM", "PERMANENT", "PIPE", "PIVOT", "PLAN", "PRECISION", "PREPARE", "PRIMARY",
    "PRINT", "PRIVILEGES", "PROC", "PROCEDURE", "PROCESSEXIT", "PUBLIC", "RAISERROR", "READ", "READTEXT",
    "RECONFIGURE", "REFERENCES", "REPEATABLE", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT", "REVOKE",
    "RIGHT", "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT",
    "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE", "SERIALIZABLE",
    "SESSION_USER", "SET", "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TABLESAMPLE",
    "TAPE", "TEMP", "TEMPORARY", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE",
    "TRY_CONVERT", "TSEQUAL", "UNCOMMITTED", "UNION", "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER",
    "VALUES", "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WITHIN", "WORK", "WRITETEXT",
};

using C = ClaseNombre;
using A = Ambito;

// Tables and constraints are rows of sysobjects, indexes belong to their
// table; 6.5 names have 30 characters, sysname from 7.0 on 128.
constexpr ReglasNombres ReglasSqlServer(std::uint16_t largo)
{
    return {false, false, {largo, largo, largo, largo, largo, largo},
            {A::Anota, A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Esquema}, {1, 0, 0, 1, 1, 1}, C::Restriccion};
}

constexpr Lanzamiento Hoy2019(const Lanzamiento& viejo)
{
    return {.Titulo = "SQL Server 2019",
            .Rasgos = En2019(viejo.Rasgos),
            .Foraneas = Foraneas2019,
            .Sintaxis = Sintaxis2019,
            .Literales = Literales2019,
            .Tipos = Tipos2019};
}

constexpr Lanzamiento Original65{.Titulo = "SQL Server 6.5",
                                 .Rasgos = Rasgos65,
                                 .Foraneas = ForaneasViejas,
                                 .Sintaxis = Sintaxis65,
                                 .Literales = Literales65,
                                 .Tipos = TiposViejos};

constexpr Lanzamiento Original70{.Titulo = "SQL Server 7.0",
                                 .Rasgos = Rasgos70,
                                 .Foraneas = ForaneasViejas,
                                 .Sintaxis = Sintaxis70,
                                 .Literales = Literales70,
                                 .Tipos = TiposViejos};

}  // namespace

constexpr Motor motor::SqlServer65{
    .Caption = "SQL Server 6.5",
    .Archivo = "SQLServer65.sql",
    .NombreCorto = "sqlserver65",
    .Tecla = '6',
    .Nombres = ReglasSqlServer(30),
    .Reservadas = Reservadas,
    .Equivalencias = Equivalencias,
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 38,
    .Original = Original65,
    .Actual = Hoy2019(Original65),
};

constexpr Motor motor::SqlServer70{
    .Caption = "SQL Server 7.0",
    .Archivo = "SQLServer70.sql",
    .NombreCorto = "sqlserver70",
    .Tecla = '7',
    .Nombres = ReglasSqlServer(128),
    .Reservadas = Reservadas,
    .Equivalencias = Equivalencias,
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 38,
    .Original = Original70,
    .Actual = Hoy2019(Original70),
};

}  // namespace tarvilo
