// SQLite 3.31 and later (generated columns came with 3.31): one file, no
// server, one release, so that the option for the current releases changes
// nothing here.
//
// The forms its values take, as SQLite keeps nothing but integers, doubles,
// texts and blobs:
// - dates as the text 'YYYY-MM-DD HH:MM:SS', with the fraction of a
//   Date/Time Extended value to its 100 ns: the form SQLite's own date
//   functions read and write, which sorts as the dates do. Access's days
//   before 1899-12-30 are the days they stand for (-1.75 is 1899-12-29
//   18:00:00);
// - Currency and Decimal as the text of their digits, in a column of
//   declared type DECIMAL TEXT(p,s): a number of SQLite keeps at most 15
//   digits exactly (a text it takes for a number becomes a double), Currency
//   has 19 and Decimal 28. The text keeps every digit, its column takes any
//   text as it is (its affinity is TEXT), and its declared type still names
//   the precision and scale, which a reader (Python's sqlite3 with
//   PARSE_DECLTYPES, for one) takes by its first word. Comparisons in CHECKs
//   and views read the digits as a number;
// - GUIDs as Access shows them, between braces: '{XXXXXXXX-XXXX-...}';
// - Yes/No as 1 and 0, binary data as blobs.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>
#include <limits>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// An autonumber that is the whole primary key is SQLite's INTEGER PRIMARY
// KEY AUTOINCREMENT, which holds the key; any other is a plain integer.
// Foreign keys and CHECKs are clauses of the table, as SQLite adds neither
// later; unique indexes go with their table, since a foreign key needs its
// parent's before the first row. Descriptions are comments within the
// table's statement, which SQLite keeps in its catalog. No users, no grants.
constexpr RasgosMotor RasgosSqlite = Derivado(Actualizado(RasgosEstandar), [](RasgosMotor& r) {
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.AutoIncremento = " %t PRIMARY KEY AUTOINCREMENT";
    r.AutoIncrementoFueraDeClave = " %t NOT NULL";
    r.ClaveEnAutonumerico = true;
    r.ClavePrimaria = "             PRIMARY KEY (%F)";
    r.UnicosConTabla = true;
    r.DefectoExpresionEntreParentesis = true;
    r.DescripcionEnTabla = " /* %D */";
    r.DescripcionEnColumna = " /* %D */";
    r.DescripcionAlAbrir = true;
    r.AgregaRegla = "CONSTRAINT %N CHECK (%X)";
    r.ReglasEnTabla = true;
    r.ColumnaGenerada = " %t GENERATED ALWAYS AS (%X) STORED";
    r.Otorga = "";
});

// ------------------------------------------------------------ foreign keys

// Inside the table; every action; the parent's key or any unique index.
// A key that closes a cycle of relationships is checked at the end of the
// transaction that loads the rows, which go in whatever the order.
constexpr RasgosForanea ForaneasSqlite = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.Sentencia = "CONSTRAINT %N FOREIGN KEY (%F) REFERENCES %P (%R)";
    f.EnTabla = true;
    f.Diferida = " DEFERRABLE INITIALLY DEFERRED";
    f.Referida = ClaveReferida::IndiceUnico;
});

// ------------------------------------------------------------- expressions

// Text compares case by case (BINARY); conditions are numbers; dates are
// texts in SQLite's own form, which its functions read, local time as
// Access's, compared as the Julian days they stand for, so that
// '2000-01-01' and '2000-01-01 00:00:00' are one date. A CHECK takes no function of the clock; GLOB reads Access's
// patterns with classes; no MOD, POWER or FLOOR without the math extension,
// which not every program that reads the file has.
constexpr SintaxisExpresion SintaxisSqlite = ConFunciones(
    SintaxisEstandar,
    {{F::Len, "LENGTH(%1)"}, {F::Left, "SUBSTR(%1, 1, %2)"}, {F::Right, "SUBSTR(%1, MAX(LENGTH(%1) - #2 + 1, 1))"},
     {F::Mid2, "SUBSTR(%1, %2)"}, {F::Mid3, "SUBSTR(%1, %2, %3)"}, {F::InStr2, "INSTR(UPPER(%1), UPPER(%2))"},
     {F::Int, "(CAST(%1 AS INTEGER) - (#1 < CAST(%1 AS INTEGER)))"},
     {F::Year, "CAST(STRFTIME('%Y', %1) AS INTEGER)"}, {F::Month, "CAST(STRFTIME('%m', %1) AS INTEGER)"},
     {F::Day, "CAST(STRFTIME('%d', %1) AS INTEGER)"},
     {F::Date, "DATETIME('now', 'localtime', 'start of day')"}, {F::Now, "DATETIME('now', 'localtime')"},
     {F::Time, "'1899-12-30 ' || TIME('now', 'localtime')"}, {F::Nz, "IFNULL(%1, %2)"},
     {F::CCur, "ROUND(%1, 4)"}, {F::CInt, "CAST(ROUND(%1) AS INTEGER)"}, {F::CLng, "CAST(ROUND(%1) AS INTEGER)"},
     {F::CDbl, "CAST(%1 AS REAL)"}, {F::CSng, "CAST(%1 AS REAL)"}, {F::CStr, "CAST(%1 AS TEXT)"},
     {F::CDate, "DATETIME(%1)"}, {F::FormatoAnio, "STRFTIME('%Y', %1)"},
     {F::Trimestre, "((CAST(STRFTIME('%m', %1) AS INTEGER) + 2) / 3)"}, {F::StDev, ""}, {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "LIMIT %1";
        s.Orden = OrdenVista::Permitido;
        s.ComoTexto = "CAST(%1 AS TEXT)";
        s.ValoresLogicos = true;
        s.MayusculasAscii = true;
        s.Fecha = "'%F %T'";
        s.FechaHora = "'%F %T'";
        s.Patron = "#1 GLOB %2";
        s.Forma = FormaPatron::Glob;
        s.Division = "CAST(%1 AS REAL) / #2";
        s.Modulo = "#1 % #2";
        s.Potencia = "";
        s.SumaDias = "DATETIME(%1, #2 || ' days')";
        s.DiasEntre = "(JULIANDAY(%1) - JULIANDAY(%2))";
        s.DecimalComoNumero = "CAST(%1 AS NUMERIC)";
        s.FechaComparable = "JULIANDAY(%1)";
    });

// ---------------------------------------------------------------- literals

// Every number of SQLite is an integer of 64 bits or a double; a decimal
// goes in as the text of its digits; DATETIME keeps what its text says.
constexpr std::array TiposLiteral{
    TipoDeClase("BOOLEAN", Familia::Booleano),
    TipoEntero("INTEGER", Int64Min, Int64Max),
    TipoReal("REAL", Familia::Real8),
    TipoLiteral{.Nombre = "DECIMAL TEXT", .Clase = Familia::Exacto, .Plantilla = "'%R'"},
    TipoMomento("DATETIME", Familia::FechaHora, 7),
};

// Many rows to an INSERT, every table's rows in one transaction, so that
// the keys that close a cycle are checked once all are in. A text with a
// line break, which the sqlite3 shell would read apart from the text at the
// end of a line, goes in as its bytes: pieces joined around CHAR() would
// pass SQLite's depth of 1,000 for an expression on a memo of many lines.
// 9e999 for the infinities, which SQLite reads as such.
constexpr FormatosLiteral LiteralesSqlite = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 1000;
    f.FilasPorTransaccion = std::numeric_limits<std::uint32_t>::max();
    f.Confirma = "";
    f.Preambulo = "BEGIN TRANSACTION%E";
    f.Epilogo = "COMMIT%E";
    f.Verdadero = "1";
    f.Falso = "0";
    f.Infinito = "9e999";
    f.MenosInfinito = "-9e999";
    f.Control = "CHAR(%R)";
    f.TextoHexadecimal = "CAST(X'%X' AS TEXT)";
    f.Tipos = TiposLiteral;
});

// ------------------------------------------------------------------- types

// Declared types that give each column its affinity and say what it holds.
constexpr TablaTipos Tipos{
    .Boolean = "BOOLEAN", .Byte = "TINYINT", .Integer = "SMALLINT", .Long = "INTEGER",
    .Currency = "DECIMAL TEXT(19,4)", .Single = "REAL", .Double = "DOUBLE", .Fecha = "DATETIME", .Binario = "BLOB",
    .Texto = "VARCHAR(%n)", .Memo = "TEXT", .Ole = "BLOB", .Decimal = "DECIMAL TEXT(%p,%s)", .Guid = "CHAR(38)",
    .BigInt = "BIGINT", .FechaExtendida = "DATETIME(7)",
};

constexpr std::array<std::string_view, 12> TiposEditor{"INTEGER", "REAL", "TEXT", "BLOB", "NUMERIC", "BOOLEAN",
                                                       "TINYINT", "SMALLINT", "BIGINT", "DOUBLE", "DATETIME",
                                                       "VARCHAR"};

// The keywords of SQLite 3.40 (sqlite3_keyword_name), every one quoted
// where it names something: some it takes bare only in some places.
constexpr std::string_view Reservadas[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
    "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE", "COLUMN",
    "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME",
    "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT",
    "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL",
    "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL", "GENERATED", "GLOB", "GROUP", "GROUPS",
    "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD",
    "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST", "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED",
    "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS",
    "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA", "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE",
    "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT",
    "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO",
    "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW",
    "VIRTUAL", "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT",
};

constexpr Lanzamiento Unico{.Titulo = "SQLite 3.31 y posteriores",
                            .Rasgos = RasgosSqlite,
                            .Foraneas = ForaneasSqlite,
                            .Sintaxis = SintaxisSqlite,
                            .Literales = LiteralesSqlite,
                            .Tipos = Tipos};

using A = Ambito;

}  // namespace

// SQLite sets no length to a name. Tables, views and indexes share the
// schema's namespace; the names of constraints are never checked, and the
// key is unnamed.
constexpr Motor motor::Sqlite{
    .Caption = "SQLite 3",
    .Archivo = "SQLSQLite.sql",
    .NombreCorto = "sqlite",
    .Tecla = 'L',
    .Nombres = ReglasNombres{false, false, {65535, 65535, 65535, 65535, 65535, 65535},
                             {A::Anota, A::Tabla, A::Esquema, A::Tabla, A::Tabla, A::Tabla}, {1, 0, 1, 0, 0, 0},
                             std::nullopt},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "BOOLEAN", .Byte = "TINYINT", .Integer = "SMALLINT", .Long = "INTEGER", .Currency = "DECIMAL TEXT",
        .Single = "REAL", .Double = "DOUBLE", .Fecha = "DATETIME", .Binario = "BLOB", .Texto = "VARCHAR",
        .Memo = "TEXT", .Ole = "BLOB"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 28,
    .Original = Unico,
    .Actual = Unico,
};

}  // namespace tarvilo
