#include "generator/literales.h"

#include <array>
#include <limits>

namespace tarvilo {

namespace {

using F = Familia;
using U = Unidad;

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

constexpr TipoLiteral Clase(std::string_view nombre, Familia clase) { return {.Nombre = nombre, .Clase = clase}; }

constexpr TipoLiteral Entero(std::string_view nombre, std::int64_t minimo, std::int64_t maximo)
{
    return {.Nombre = nombre, .Clase = F::Entero, .Minimo = minimo, .Maximo = maximo};
}

constexpr TipoLiteral Exacto(std::string_view nombre, std::uint32_t precision, std::uint32_t escala)
{
    return {.Nombre = nombre, .Clase = F::Exacto, .Primera = precision, .Segunda = escala};
}

constexpr TipoLiteral EnEnteros(std::string_view nombre, std::uint32_t precision)
{
    return {.Nombre = nombre, .Clase = F::Exacto, .Primera = precision, .PrecisionMinima = true};
}

constexpr TipoLiteral Texto(std::string_view nombre, std::uint32_t largo = 0, Unidad cuenta = U::Caracteres,
                            std::string_view largoDe = {})
{
    return {.Nombre = nombre, .Clase = F::Texto, .Primera = largo, .Cuenta = cuenta, .Largo = largoDe};
}

constexpr TipoLiteral Binario(std::string_view nombre, std::uint32_t largo = 0, std::string_view plantilla = {})
{
    return {.Nombre = nombre, .Clase = F::Binario, .Primera = largo, .Cuenta = U::Bytes, .Plantilla = plantilla};
}

constexpr TipoLiteral Real(std::string_view nombre, Familia clase, std::uint8_t simpleHasta = 0,
                           std::string_view plantilla = {})
{
    return {.Nombre = nombre, .Clase = clase, .SimpleHasta = simpleHasta, .Plantilla = plantilla};
}

constexpr TipoLiteral Momento(std::string_view nombre, Familia clase, std::uint32_t fraccion, std::int32_t desde = 1,
                              std::int32_t hasta = 9999, std::string_view plantilla = {})
{
    return {.Nombre = nombre,
            .Clase = clase,
            .Primera = fraccion,
            .AnioMinimo = desde,
            .AnioMaximo = hasta,
            .Plantilla = plantilla};
}

// The names most engines read alike; each engine's own list overrides them.
// Without figures a decimal type is DECIMAL(18,0), as SQL Server and
// Sybase take it; a text or binary type takes any length.
constexpr std::array Comunes{
    Clase("BOOLEAN", F::Booleano),
    Clase("BOOL", F::Booleano),
    Clase("BIT", F::Bit),
    Entero("TINYINT", 0, 255),
    Entero("TINYINT UNSIGNED", 0, 255),
    Entero("UTINYINT", 0, 255),
    Entero("SMALLINT", -32768, 32767),
    Entero("MEDIUMINT", -8388608, 8388607),
    Entero("INT", Int32Min, Int32Max),
    Entero("INTEGER", Int32Min, Int32Max),
    Entero("INT4", Int32Min, Int32Max),
    Entero("BIGINT", Int64Min, Int64Max),
    Entero("INT8", Int64Min, Int64Max),
    Exacto("DECIMAL", 18, 0),
    Exacto("DEC", 18, 0),
    Exacto("NUMERIC", 18, 0),
    Exacto("MONEY", 19, 4),
    Exacto("SMALLMONEY", 10, 4),
    Exacto("CURRENCY", 19, 4),
    Real("REAL", F::Real4),
    Real("FLOAT4", F::Real4),
    Real("FLOAT", F::Real8, 24),
    Real("FLOAT8", F::Real8),
    Real("DOUBLE", F::Real8),
    Real("DOUBLE PRECISION", F::Real8),
    Texto("VARCHAR"),
    Texto("CHARACTER VARYING"),
    Texto("CHAR"),
    Texto("CHARACTER"),
    Texto("NVARCHAR"),
    Texto("NCHAR"),
    Texto("TEXT"),
    Texto("NTEXT"),
    Texto("CLOB"),
    Texto("NCLOB"),
    Texto("LONGTEXT"),
    Texto("LONG VARCHAR"),
    Texto("LONGVARCHAR"),
    Texto("BLOB SUB_TYPE TEXT"),
    Texto("BLOB SUB_TYPE 1"),
    Binario("BINARY", 1),
    Binario("VARBINARY", 1),
    Binario("BLOB"),
    Binario("BYTEA"),
    Binario("LONGBLOB"),
    Binario("LONG BINARY"),
    Binario("LONGVARBINARY"),
    Binario("BLOB SUB_TYPE BINARY"),
    Binario("BLOB SUB_TYPE 0"),
    Momento("DATE", F::Fecha, 0),
    Momento("TIMESTAMP", F::FechaHora, 6),
    Momento("DATETIME", F::FechaHora, 0),
    Momento("DATETIME2", F::FechaHora, 7),
    Clase("UNIQUEIDENTIFIER", F::Guid),
    Clase("UUID", F::Guid),
};

// SQL Server: texts and binaries without a length hold one unit; DATETIME
// counts in 1/300 of a second, exact to the hundredth, from 1753;
// SMALLDATETIME holds minutes from 1900 to 2079; TIMESTAMP is a row
// version, never a date.
constexpr std::array TiposSqlServer{
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Texto("NVARCHAR", 1, U::Utf16),
    Texto("NCHAR", 1, U::Utf16),
    Binario("IMAGE"),
    Momento("DATETIME", F::FechaHora, 2, 1753),
    Momento("SMALLDATETIME", F::FechaHora, 0, 1900, 2078),
    Clase("TIMESTAMP", F::Libre),
};

// Sybase ASE: as SQL Server; the Unicode types count UTF-16 units and
// BIGDATETIME keeps microseconds from year 1.
constexpr std::array TiposSybase{
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Texto("NVARCHAR", 1, U::Bytes),
    Texto("NCHAR", 1, U::Bytes),
    Texto("UNIVARCHAR", 1, U::Utf16),
    Texto("UNICHAR", 1, U::Utf16),
    Texto("UNITEXT"),
    Binario("IMAGE"),
    Momento("DATETIME", F::FechaHora, 2, 1753),
    Momento("SMALLDATETIME", F::FechaHora, 0, 1900, 2078),
    Momento("BIGDATETIME", F::FechaHora, 6),
    Clase("TIMESTAMP", F::Libre),
};

// Oracle: NUMBER without figures holds 38 digits from 1E-130 to below
// 1E126, and so does FLOAT; texts count bytes but for the national types;
// DATE keeps the time to the second.
constexpr TipoLiteral NumeroOracle{.Nombre = "NUMBER", .Clase = F::Exacto, .Minimo = -130, .Maximo = 125};
constexpr TipoLiteral FloatOracle{.Nombre = "FLOAT", .Clase = F::Exacto, .Minimo = -130, .Maximo = 125};
constexpr std::array TiposOracle{
    NumeroOracle,
    FloatOracle,
    Exacto("DECIMAL", 38, 0),
    Exacto("NUMERIC", 38, 0),
    Entero("INTEGER", Int64Min, Int64Max),
    Entero("INT", Int64Min, Int64Max),
    Entero("SMALLINT", Int64Min, Int64Max),
    Texto("VARCHAR2", 1, U::Bytes),
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Texto("NVARCHAR2", 1, U::Utf16),
    Texto("NCHAR", 1, U::Utf16),
    Texto("LONG"),
    Texto("NCLOB", 0, U::Caracteres, "TO_NCLOB(%V)"),
    Binario("RAW", 1),
    Binario("LONG RAW"),
    Real("BINARY_FLOAT", F::Real4, 0, "%Rf"),
    Real("BINARY_DOUBLE", F::Real8, 0, "%Rd"),
    Momento("DATE", F::FechaHora, 0, -4712),
    Momento("TIMESTAMP", F::FechaHora, 6, -4712, 9999, "TIMESTAMP '%Y-%m-%d %H:%M:%S%f'"),
};

// SQLBase: DECIMAL is (5,0) unless given; NUMBER holds any decimal number;
// DATETIME keeps microseconds; texts count bytes.
constexpr std::array TiposSqlBase{
    Exacto("DECIMAL", 5, 0),
    Exacto("DEC", 5, 0),
    Exacto("NUMBER", 0, 0),
    Real("FLOAT", F::Real8, 21),
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Momento("DATETIME", F::FechaHora, 6),
    Momento("TIMESTAMP", F::FechaHora, 6),
};

// MySQL and MariaDB: TINYINT is signed; FLOAT is single and REAL double
// precision; DECIMAL is (10,0) unless given; TEXT and BLOB hold 65,535
// bytes. DATETIME reads years 1 to 999 back as written, though the manual
// promises the range from 1000 only.
constexpr std::array TiposMySql{
    Entero("TINYINT", -128, 127),
    Exacto("DECIMAL", 10, 0),
    Exacto("DEC", 10, 0),
    Exacto("NUMERIC", 10, 0),
    Real("FLOAT", F::Real4),
    Real("REAL", F::Real8),
    Texto("TINYTEXT", 255, U::Bytes),
    Texto("TEXT", 65535, U::Bytes),
    Texto("MEDIUMTEXT", 16777215, U::Bytes),
    Binario("TINYBLOB", 255),
    Binario("BLOB", 65535),
    Binario("MEDIUMBLOB", 16777215),
    Momento("TIMESTAMP", F::FechaHora, 0, 1970, 2037),
};

// InterBase and Firebird: FLOAT is single precision; NUMERIC is (9,0)
// unless given, and holds what the SMALLINT, INTEGER or BIGINT behind it
// holds; TIMESTAMP keeps a ten-thousandth of a second; binary text columns
// are VARCHAR ... CHARACTER SET OCTETS.
constexpr std::array TiposInterBase{
    Real("FLOAT", F::Real4),
    EnEnteros("NUMERIC", 9),
    EnEnteros("DECIMAL", 9),
    Momento("TIMESTAMP", F::FechaHora, 4),
    Binario("VARCHAR CHARACTER SET OCTETS", 1),
    Binario("CHAR CHARACTER SET OCTETS", 1),
};

// Pervasive.SQL and Zen: TINYINT is signed; texts count bytes; TIMESTAMP
// keeps seven digits of a second and DATETIME three.
constexpr std::array TiposPervasive{
    Entero("TINYINT", -128, 127),
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Momento("TIMESTAMP", F::FechaHora, 7),
    Momento("DATETIME", F::FechaHora, 3),
};

// PostgreSQL: NUMERIC without figures holds any number; TIMESTAMP keeps
// microseconds from 4713 BC; BINARY, in the shipped table, is no type of it.
constexpr std::array TiposPostgreSql{
    Clase("BINARY", F::Libre),
    Exacto("NUMERIC", 0, 0),
    Exacto("DECIMAL", 0, 0),
    Momento("TIMESTAMP", F::FechaHora, 6, -4712, 294275),
    Momento("DATE", F::Fecha, 0, -4712, 5874896),
};

// OpenEdge SQL: TINYINT is signed; NUMERIC is (32,0) unless given;
// TIMESTAMP keeps milliseconds; LOGICAL, in the shipped table, takes 1 and 0.
constexpr std::array TiposProgress{
    Entero("TINYINT", -128, 127),
    Exacto("NUMERIC", 32, 0),
    Exacto("DECIMAL", 32, 0),
    Clase("LOGICAL", F::Bit),
    Momento("TIMESTAMP", F::FechaHora, 3),
};

// DB2: DECIMAL is (5,0) unless given; texts count bytes (CODEUNITS32:
// characters); CLOB and BLOB hold a megabyte unless given; VARBINARY takes
// the binary string constant.
constexpr std::array TiposDb2{
    Exacto("DECIMAL", 5, 0),
    Exacto("DEC", 5, 0),
    Exacto("NUMERIC", 5, 0),
    Texto("VARCHAR", 1, U::Bytes),
    Texto("CHAR", 1, U::Bytes),
    Texto("CHARACTER", 1, U::Bytes),
    Texto("LONG VARCHAR", 32700, U::Bytes),
    Texto("CLOB", 1048576, U::Bytes),
    Binario("BLOB", 1048576),
    Binario("VARBINARY", 1, "BX'%X'"),
    Binario("BINARY", 1, "BX'%X'"),
};

// Rows one at a time, a transaction every ten thousand of them, and the
// SQL-92 literals.
constexpr FormatosLiteral Estandar{
    .Inserta = "INSERT INTO %T (%C) VALUES",
    .FilasPorSentencia = 1,
    .BytesPorSentencia = 1u << 20,
    .FilasPorTransaccion = 10000,
    .Empieza = "",
    .Confirma = "COMMIT",
    .Lote = "",
    .Preambulo = "",
    .IdentidadAbre = "",
    .IdentidadCierra = "",
    .Continua = "",
    .Volcado = "",
    .FinVolcado = "",
    .LineaMaxima = 0,
    .LargoAnexo = 0,
    .Anexa = "",
    .Verdadero = "TRUE",
    .Falso = "FALSE",
    .Fecha = "'%Y-%m-%d'",
    .FechaHora = "'%Y-%m-%d %H:%M:%S%f'",
    .RealCientifico = false,
    .RealExacto = "",
    .Infinito = "",
    .MenosInfinito = "",
    .NoNumero = "",
    .MenorDoble = 0,
    .MenorSimple = 0,
    .Guid = "'%G'",
    .EscapesEnLiteral = false,
    .Control = "",
    .Une = " || ",
    .Trozo = 0,
    .LargoCorto = 0,
    .Largo = "",
    .SinTextoVacio = false,
    .Binario = "X'%X'",
    .TrozoBinario = 0,
    .LargoBinarioCorto = 0,
    .BinarioLargo = "",
    .UneBinario = "",
    .MaximoBinario = 0,
    .Tipos = {},
};

constexpr FormatosLiteral Derivado(FormatosLiteral base, auto&&... cambios)
{
    (cambios(base), ...);
    return base;
}

// SQL Server 6.5 and 7.0: batches ended by GO, the first after the tables,
// which a batch that loads them must follow; a transaction each; explicit
// autonumbers between SET IDENTITY_INSERT; the unseparated date reads the
// same whatever the server's date format; no subnormal doubles. A line
// break of a value comes from CHAR(), so that no line of a value can read
// as GO; concatenation keeps 255 bytes on 6.5 and 8,000 on 7.0, and a
// longer value keeps its line breaks as they are.
constexpr FormatosLiteral SqlServer65 = Derivado(Estandar, [](FormatosLiteral& f) {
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
    f.Tipos = TiposSqlServer;
});

constexpr FormatosLiteral SqlServer70 = Derivado(SqlServer65, [](FormatosLiteral& f) { f.LargoCorto = 8000; });

// SQL Server 2019: a thousand rows in one INSERT; national texts, which
// become NVARCHAR(MAX) before they pass 4,000 characters.
constexpr FormatosLiteral SqlServer2019 = Derivado(SqlServer70, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 1000;
    f.FilasPorTransaccion = 10000;
    f.Control = "NCHAR(%R)";
    f.LargoCorto = 4000;
    f.Largo = "CAST(%V AS NVARCHAR(MAX))";
});

// Oracle through SQL*Plus: no substitution variables, lines under its
// limit, literals of at most 4,000 bytes (longer texts are built from
// CLOB pieces), RAW of at most 2,000 bytes. The empty text is NULL.
constexpr FormatosLiteral Oracle8 = Derivado(Estandar, [](FormatosLiteral& f) {
    f.Preambulo = "SET DEFINE OFF";
    f.Continua = "DROP SEQUENCE %S%E\nCREATE SEQUENCE %S START WITH %W INCREMENT BY 1%E";
    f.LineaMaxima = 2000;
    f.Fecha = "TO_DATE('%Y-%m-%d', 'YYYY-MM-DD')";
    f.FechaHora = "TO_DATE('%Y-%m-%d %H:%M:%S', 'YYYY-MM-DD HH24:MI:SS')";
    f.Control = "CHR(%R)";
    f.Trozo = 1000;
    f.LargoCorto = 4000;
    f.Largo = "TO_CLOB(%V)";
    f.SinTextoVacio = true;
    f.Binario = "HEXTORAW(%V)";
    f.TrozoBinario = 500;
    f.MaximoBinario = 2000;
    f.Tipos = TiposOracle;
});

constexpr FormatosLiteral Oracle19 = Derivado(Oracle8, [](FormatosLiteral& f) {
    f.Continua = "ALTER TABLE %T MODIFY (%C GENERATED BY DEFAULT AS IDENTITY (START WITH LIMIT VALUE))%E";
});

// SQLBase: its own timestamp form; no binary literal a script can hold;
// the empty text is NULL.
constexpr FormatosLiteral SqlBase = Derivado(Estandar, [](FormatosLiteral& f) {
    f.FechaHora = "'%Y-%m-%d-%H.%M.%S%f'";
    f.SinTextoVacio = true;
    f.Binario = "";
    f.Tipos = TiposSqlBase;
});

// Sybase ASE: as SQL Server, the identity continuing by itself after the
// largest value inserted; the empty text is stored as one blank.
constexpr FormatosLiteral Sybase = Derivado(SqlServer65, [](FormatosLiteral& f) {
    f.Continua = "";
    f.SinTextoVacio = true;
    f.Tipos = TiposSybase;
});

constexpr FormatosLiteral Ase16 = Derivado(Sybase, [](FormatosLiteral& f) { f.LargoCorto = 16384; });

// MySQL: backslash escapes, many rows to an INSERT under the client's
// packet, and AUTO_INCREMENT set past the largest value.
constexpr FormatosLiteral MySql = Derivado(Estandar, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 1000;
    f.BytesPorSentencia = 256u << 10;
    f.Empieza = "START TRANSACTION";
    f.Continua = "ALTER TABLE %T AUTO_INCREMENT = %W%E";
    f.EscapesEnLiteral = true;
    f.Tipos = TiposMySql;
});

// MySQL 8.0 and MariaDB: a zero is an autonumber's value like any other.
constexpr FormatosLiteral MySql8 = Derivado(MySql, [](FormatosLiteral& f) {
    f.BytesPorSentencia = 1u << 20;
    f.Preambulo = "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')%E";
});

// InterBase 6: its generator set to the largest value; no binary literal.
// Doubles with an exponent, which the engine reads as DOUBLE PRECISION;
// a subnormal one is "numeric value is out of range" to Firebird 3.
constexpr FormatosLiteral InterBase6 = Derivado(Estandar, [](FormatosLiteral& f) {
    f.MenorDoble = 2.2250738585072014e-308;
    f.MenorSimple = 1.17549435e-38;
    f.Continua = "SET GENERATOR %S TO %V%E";
    f.RealCientifico = true;
    f.Binario = "";
    f.Tipos = TiposInterBase;
});

// Firebird 3 to 5: typed timestamps, line breaks from ASCII_CHAR, binary
// strings. Firebird 3 reads some decimals into the neighbouring double, and
// some near the ends of the range not at all ("numeric value is out of
// range"): such doubles, subnormal ones included, are built exactly. A UTF8
// text counts four bytes a character against the 32 KB of a VARCHAR, its
// line breaks' pieces included: past 4,000 bytes a text is joined from BLOB
// pieces. Firebird 3 takes statements of 64 KB: a value of more than 16 KB
// goes in as its first 16 KB and grows by UPDATEs of 16 KB each, BLOB ||
// piece, on the row's key. The identity restarts one past the largest
// value: on Firebird 3 the next value is one more again, a gap that never
// collides.
constexpr FormatosLiteral Firebird = Derivado(InterBase6, [](FormatosLiteral& f) {
    f.LargoAnexo = 16000;
    f.Anexa = "UPDATE %T SET %C = %C || %V WHERE %K%E";
    f.Continua = "ALTER TABLE %T ALTER COLUMN %C RESTART WITH %W%E";
    f.FechaHora = "TIMESTAMP '%Y-%m-%d %H:%M:%S%f'";
    f.Fecha = "DATE '%Y-%m-%d'";
    f.Control = "ASCII_CHAR(%R)";
    f.Trozo = 8000;
    f.LargoCorto = 4000;
    f.Largo = "CAST(%V AS BLOB SUB_TYPE TEXT)";
    f.Binario = "X'%X'";
    f.TrozoBinario = 16000;
    f.LargoBinarioCorto = 32000;
    f.BinarioLargo = "CAST(%V AS BLOB SUB_TYPE BINARY)";
    f.UneBinario = " || ";
    f.RealExacto = "CAST(%M AS DOUBLE PRECISION) * POWER(2e0, %P)";
    f.MenorDoble = 0;
    f.MenorSimple = 0;
});

// Pervasive.SQL and Zen: ODBC's date escapes, binary as hex text, no
// transactions outside procedures.
constexpr FormatosLiteral Pervasive = Derivado(Estandar, [](FormatosLiteral& f) {
    f.Confirma = "";
    f.Fecha = "{d '%Y-%m-%d'}";
    f.FechaHora = "{ts '%Y-%m-%d %H:%M:%S%f'}";
    f.Binario = "'%X'";
    f.Tipos = TiposPervasive;
});

// PostgreSQL 7.1: line breaks from CHR, binary from DECODE, which 7.1 and
// today's releases read alike; its sequence set to the largest value.
constexpr FormatosLiteral PostgreSql71 = Derivado(Estandar, [](FormatosLiteral& f) {
    f.Empieza = "BEGIN";
    f.Continua = "SELECT SETVAL('%Q', %V)%E";
    f.FechaHora = "TIMESTAMP '%Y-%m-%d %H:%M:%S%f'";
    f.Infinito = "'Infinity'";
    f.MenosInfinito = "'-Infinity'";
    f.NoNumero = "'NaN'";
    f.Control = "CHR(%R)";
    f.Binario = "DECODE('%X', 'hex')";
    f.Tipos = TiposPostgreSql;
});

// PostgreSQL 13 to 17: the rows through COPY, which psql reads from the
// script itself, a transaction per table; a new COPY after each megabyte,
// so that the run's memory does not grow with a table of long values.
constexpr FormatosLiteral PostgreSql = Derivado(PostgreSql71, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 10000;
    f.BytesPorSentencia = 1u << 20;
    f.FilasPorTransaccion = 1000000;
    f.Continua = "ALTER TABLE %T ALTER COLUMN %C RESTART WITH %W%E";
    f.Volcado = "COPY %T (%C) FROM stdin;";
    f.FinVolcado = "\\.";
});

// OpenEdge SQL: ODBC's date escapes, CHR and "||", x'...' binaries; its
// sequence made again to start past the largest value.
constexpr FormatosLiteral Progress = Derivado(Estandar, [](FormatosLiteral& f) {
    f.Confirma = "COMMIT WORK";
    f.Continua = "DROP SEQUENCE %S%E\nCREATE SEQUENCE %S START WITH %W, INCREMENT BY 1%E";
    f.Fecha = "{d '%Y-%m-%d'}";
    f.FechaHora = "{ts '%Y-%m-%d %H:%M:%S%f'}";
    f.Control = "CHR(%R)";
    f.Tipos = TiposProgress;
});

// DB2: a hundred rows to an INSERT; its own timestamp form; literals of
// 16,000 bytes, longer values joined from CLOB and BLOB pieces; doubles
// from 2.225E-307 and floats from 1.175E-37.
constexpr FormatosLiteral Db2 = Derivado(Estandar, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 100;
    f.MenorDoble = 2.225e-307;
    f.MenorSimple = 1.175e-37;
    f.Continua = "ALTER TABLE %T ALTER COLUMN %C RESTART WITH %W%E";
    f.FechaHora = "'%Y-%m-%d-%H.%M.%S%f'";
    f.Control = "CHR(%R)";
    f.Trozo = 16000;
    f.LargoCorto = 32000;
    f.Largo = "CLOB(%V)";
    f.Binario = "BLOB(X'%X')";
    f.TrozoBinario = 16000;
    f.LargoBinarioCorto = 16000;
    f.UneBinario = " || ";
    f.Tipos = TiposDb2;
});

constexpr std::array<FormatosLiteral, CantidadMotores> Originales{
    SqlServer65, SqlServer70, Oracle8, SqlBase, Sybase, MySql, InterBase6, Pervasive, PostgreSql71, Progress, Db2,
};

constexpr std::array<FormatosLiteral, CantidadMotores> Actuales{
    SqlServer2019, SqlServer2019, Oracle19, SqlBase, Ase16, MySql8, Firebird, Pervasive, PostgreSql, Progress, Db2,
};

}  // namespace

const FormatosLiteral& FormatosDe(int cual, Version version)
{
    return version == Version::Actual ? Actuales.at(cual) : Originales.at(cual);
}

std::span<const TipoLiteral> TiposComunes() { return Comunes; }

}  // namespace tarvilo
