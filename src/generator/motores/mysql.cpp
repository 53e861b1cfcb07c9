// MySQL as the wizard names it (the 3.23 to 5.0 of its time), and MySQL 8.0
// and MariaDB 10.11 today.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"
#include "model/esquema.h"

#include <algorithm>
#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ----------------------------------------------------------- InnoDB's rows

// Bytes of a column in an InnoDB row of utf8mb4 text: inline, and as the
// 65,535-byte limit counts it. Columns longer than 255 bytes may leave the
// page, and then only a pointer stays.
struct Huella {
    std::size_t EnPagina;
    std::size_t EnFila;
    bool Variable;
};

constexpr std::size_t Puntero = 42;
constexpr Huella FueraDePagina{Puntero, 12, true};  // TEXT and BLOB types

Huella HuellaInnoDB(const Field& campo)
{
    if (EsComplejo(campo.Type)) return {0, 0, false};
    const auto variable = [&](std::size_t bytes) {
        return Huella{bytes > 255 ? Puntero : bytes, bytes + (bytes > 255 ? 2 : 1), true};
    };
    switch (campo.Type) {
    case tipo::Boolean:
    case tipo::Byte: return {1, 1, false};
    case tipo::Integer: return {2, 2, false};
    case tipo::Long:
    case tipo::Single: return {4, 4, false};
    case tipo::Double:
    case tipo::BigInt:
    case tipo::DateTime:
    case tipo::DateTimeExt: return {8, 8, false};
    case tipo::Currency: return {9, 9, false};
    case tipo::Decimal: return {16, 16, false};
    case tipo::Guid: return variable(152);
    case tipo::Text: return variable(4 * static_cast<std::size_t>(std::max(campo.Size, 0)));
    case tipo::Binary: return variable(static_cast<std::size_t>(std::max(campo.Size, 0)));
    default: return FueraDePagina;  // Memo, OLE object
    }
}

// The unindexed text columns that become TEXT, longest first, until the
// row fits a page of 16 KB (half of it, less the record's headers) and the
// 65,535 bytes of a row.
std::vector<bool> FueraDeFilaInnoDB(const TableDef& tdf, const std::vector<bool>& indexados)
{
    std::vector<bool> aTexto(tdf.Fields.size(), false);
    std::vector<Huella> huellas;
    for (const Field& campo : tdf.Fields) huellas.push_back(HuellaInnoDB(campo));
    const auto cabe = [&] {
        std::size_t enPagina = 5 + 13 + 6 + (tdf.Fields.size() + 7) / 8, enFila = 0;
        for (const Huella& h : huellas) {
            enPagina += h.EnPagina + (h.Variable ? 2 : 0);
            enFila += h.EnFila;
        }
        return enPagina <= 8000 && enFila <= 65000;
    };
    while (!cabe()) {
        std::size_t mayor = tdf.Fields.size();
        for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
            const Field& f = tdf.Fields[i];
            if (f.Type != tipo::Text || aTexto[i] || indexados[i]) continue;
            if (mayor == tdf.Fields.size() || f.Size > tdf.Fields[mayor].Size) mayor = i;
        }
        if (mayor == tdf.Fields.size()) break;
        aTexto[mayor] = true;
        huellas[mayor] = FueraDePagina;
    }
    return aTexto;
}

// ------------------------------------------------------------------ traits

// Names in backquotes, comments in /* */; backslashes are escapes within
// literals; indexes and descriptions inside the table's own statement,
// which names its storage engine.
constexpr RasgosMotor RasgosMySql = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.ComentarioAbre = "/* ";
    r.ComentarioCierra = " */";
    r.ComillaAbre = r.ComillaCierra = '`';
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.AutoIncremento = " INT UNSIGNED AUTO_INCREMENT NOT NULL";
    r.SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"};
    r.NuloPermitido = " NULL";
    r.BarraInvertida = "\\\\";
    r.DefaultAntesQueNulo = false;
    r.ClavePrimaria = "             PRIMARY KEY (%F)";
    r.IndicesEnLinea = true;
    r.FinTablaEnLinea = ") ENGINE=InnoDB";
    r.DescripcionEnTabla = " COMMENT=%V";
    r.DescripcionEnColumna = " COMMENT %V";
    r.LargoDescripcionTabla = 60;  // 4.1 and 5.0; 2048 from 5.5
    r.LargoDescripcionColumna = 255;
    r.ColumnaGenerada = "";
});

// Today: signed autonumbers of the Long type, utf8mb4 tables, columns it
// computes and stores. An index takes a large column by a prefix; InnoDB
// wants the autonumber leading an index and keeps keys of 3,072 bytes (4
// a character) with its DYNAMIC rows.
constexpr RasgosMotor RasgosMySql8 = Derivado(Actualizado(RasgosMySql), [](RasgosMotor& r) {
    r.AutoIncremento = " %t AUTO_INCREMENT NOT NULL";
    r.FinTablaEnLinea = ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
    r.LargoDescripcionTabla = 2048;
    r.LargoDescripcionColumna = 1024;
    r.DefectoTextoLargoEntreParentesis = true;
    r.DefectoExpresionEntreParentesis = true;
    r.IndexaLargas = false;
    r.PrefijoLarga = "(255)";  // what Access itself indexes of a memo
    r.AutonumericoEnIndice = true;
    r.FueraDeFila = {FueraDeFilaInnoDB, "TEXT", "Columnas escritas como TEXT para que la fila quepa en InnoDB: "};
    r.ColumnaGenerada = " %t GENERATED ALWAYS AS (%X) STORED";
    r.LargoClave = 3072;
    r.BytesPorLetra = 4;
});

// ------------------------------------------------------------ foreign keys

// InnoDB: every action; any unique index as parent; integers of the same
// size and sign, an autonumber being unsigned until its type is the Long's.
// MySQL 8.0 and MariaDB refuse an action on a column that a CHECK or a
// generated column reads; the old release had neither.
constexpr RasgosForanea ForaneasMySql8 = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.Referida = ClaveReferida::IndiceUnico;
    f.Tipos = TiposClave::SinLargo;
    f.AccionesSobreLeidas = false;
});

constexpr RasgosForanea ForaneasMySql = Derivado(ForaneasMySql8, [](RasgosForanea& f) {
    f.TipoAutonumerico = "INT UNSIGNED";
    f.AccionesSobreLeidas = true;
});

// ------------------------------------------------------------- expressions

// CONCAT, REGEXP and a collation that ignores case; conditions are
// numbers. Old releases read a date from its text wherever a date is due.
constexpr SintaxisExpresion SintaxisMySql = ConFunciones(
    SintaxisEstandar,
    {{F::Left, "LEFT(%1, %2)"}, {F::Right, "RIGHT(%1, %2)"}, {F::Mid2, "SUBSTRING(%1, %2)"},
     {F::Mid3, "SUBSTRING(%1, %2, %3)"}, {F::InStr2, "LOCATE(%2, %1)"}, {F::InStr3, "LOCATE(%3, %2, %1)"},
     {F::Year, "YEAR(%1)"}, {F::Month, "MONTH(%1)"}, {F::Day, "DAYOFMONTH(%1)"}, {F::Date, "CURDATE()"},
     {F::Now, "NOW()"}, {F::Time, "CURTIME()"}, {F::Nz, "IFNULL(%1, %2)"}, {F::CInt, "CAST(%1 AS SIGNED)"}, {F::CLng, "CAST(%1 AS SIGNED)"},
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
constexpr SintaxisExpresion SintaxisMySql8 = ConFunciones(SintaxisMySql, {}, [](SintaxisExpresion& s) {
    s.Vistas = true;
    s.NoDeterministasEnCheck = false;
    s.Fecha = "DATE '%F'";
    s.FechaHora = "TIMESTAMP '%F %T'";
    s.DiasEntre = "(TIMESTAMPDIFF(SECOND, %2, %1) / 86400)";
});

// ---------------------------------------------------------------- literals

// TINYINT is signed; FLOAT is single and REAL double precision; DECIMAL is
// (10,0) unless given; TEXT and BLOB hold 65,535 bytes. DATETIME reads
// years 1 to 999 back as written, though the manual promises the range
// from 1000 only.
constexpr std::array TiposLiteral{
    TipoEntero("TINYINT", -128, 127),
    TipoExacto("DECIMAL", 10, 0),
    TipoExacto("DEC", 10, 0),
    TipoExacto("NUMERIC", 10, 0),
    TipoReal("FLOAT", Familia::Real4),
    TipoReal("REAL", Familia::Real8),
    TipoTexto("TINYTEXT", 255, Unidad::Bytes),
    TipoTexto("TEXT", 65535, Unidad::Bytes),
    TipoTexto("MEDIUMTEXT", 16777215, Unidad::Bytes),
    TipoBinario("TINYBLOB", 255),
    TipoBinario("BLOB", 65535),
    TipoBinario("MEDIUMBLOB", 16777215),
    TipoMomento("TIMESTAMP", Familia::FechaHora, 0, 1970, 2037),
};

// Within a literal, backslash escapes of the characters that would break a
// line or end the text for the client.
constexpr std::pair<char, std::string_view> Escapes[] = {
    {'\r', "\\r"}, {'\n', "\\n"}, {'\0', "\\0"}, {'\x1a', "\\Z"},
};

// Backslash escapes, many rows to an INSERT under the client's packet, and
// AUTO_INCREMENT set past the largest value.
constexpr FormatosLiteral LiteralesMySql = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.FilasPorSentencia = 1000;
    f.BytesPorSentencia = 256u << 10;
    f.Empieza = "START TRANSACTION";
    f.Continua = "ALTER TABLE %T AUTO_INCREMENT = %W%E";
    f.Escapes = Escapes;
    f.Tipos = TiposLiteral;
});

// MySQL 8.0 and MariaDB: a zero is an autonumber's value like any other.
constexpr FormatosLiteral LiteralesMySql8 = Derivado(LiteralesMySql, [](FormatosLiteral& f) {
    f.BytesPorSentencia = 1u << 20;
    f.Preambulo = "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')%E";
    f.SimpleComoDoble = true;
});

// ------------------------------------------------------------------- types

constexpr TablaTipos TiposMySql8{
    .Boolean = "BOOLEAN", .Byte = "TINYINT UNSIGNED", .Integer = "SMALLINT", .Long = "INT",
    .Currency = "DECIMAL(19,4)", .Single = "FLOAT", .Double = "DOUBLE", .Fecha = "DATETIME",
    .Binario = "VARBINARY(%n)", .Texto = "VARCHAR(%n)", .Memo = "LONGTEXT", .Ole = "LONGBLOB",
    .Decimal = "DECIMAL(%p,%s)", .Guid = "CHAR(38)", .BigInt = "BIGINT", .FechaExtendida = "DATETIME(6)",
};

constexpr std::array<std::string_view, 11> TiposEditor{"INT", "BINARY", "SMALLINT", "BIGINT", "DECIMAL", "NUMERIC",
                                                       "FLOAT", "DOUBLE", "DATETIME", "CHAR", "VARCHAR"};

// MySQL 8.0 Reference Manual, "Keywords and Reserved Words" (the words marked
// R), joined with MariaDB's "Reserved Words" (10.11).
constexpr std::string_view Reservadas[] = {
    "ACCESSIBLE", "ADD", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ASENSITIVE", "BEFORE", "BETWEEN",
    "BIGINT", "BINARY", "BLOB", "BOTH", "BY", "CALL", "CASCADE", "CASE", "CHANGE", "CHAR", "CHARACTER", "CHECK",
    "COLLATE", "COLUMN", "CONDITION", "CONSTRAINT", "CONTINUE", "CONVERT", "CREATE", "CROSS", "CUBE", "CUME_DIST",
    "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE",
    "DATABASES", "DAY_HOUR", "DAY_MICROSECOND", "DAY_MINUTE", "DAY_SECOND", "DEC", "DECIMAL", "DECLARE", "DEFAULT",
    "DELAYED", "DELETE", "DELETE_DOMAIN_ID", "DENSE_RANK", "DESC", "DESCRIBE", "DETERMINISTIC", "DISTINCT",
    "DISTINCTROW", "DIV", "DO_DOMAIN_IDS", "DOUBLE", "DROP", "DUAL", "EACH", "ELSE", "ELSEIF", "EMPTY", "ENCLOSED",
    "ESCAPED", "EXCEPT", "EXISTS", "EXIT", "EXPLAIN", "FALSE", "FETCH", "FIRST_VALUE", "FLOAT", "FLOAT4", "FLOAT8",
    "FOR", "FORCE", "FOREIGN", "FROM", "FULLTEXT", "FUNCTION", "GENERAL", "GENERATED", "GET", "GRANT", "GROUP",
    "GROUPING", "GROUPS", "HAVING", "HIGH_PRIORITY", "HOUR_MICROSECOND", "HOUR_MINUTE", "HOUR_SECOND", "IF",
    "IGNORE", "IGNORE_DOMAIN_IDS", "IGNORE_SERVER_IDS", "IN", "INDEX", "INFILE", "INNER", "INOUT", "INSENSITIVE",
    "INSERT", "INT", "INT1", "INT2", "INT3", "INT4", "INT8", "INTEGER", "INTERSECT", "INTERVAL", "INTO",
    "IO_AFTER_GTIDS", "IO_BEFORE_GTIDS", "IS", "ITERATE", "JOIN", "JSON_TABLE", "KEY", "KEYS", "KILL", "LAG",
    "LAST_VALUE", "LATERAL", "LEAD", "LEADING", "LEAVE", "LEFT", "LIKE", "LIMIT", "LINEAR", "LINES", "LOAD",
    "LOCALTIME", "LOCALTIMESTAMP", "LOCK", "LONG", "LONGBLOB", "LONGTEXT", "LOOP", "LOW_PRIORITY", "MASTER_BIND",
    "MASTER_HEARTBEAT_PERIOD", "MASTER_SSL_VERIFY_SERVER_CERT", "MATCH", "MAXVALUE", "MEDIUMBLOB", "MEDIUMINT",
    "MEDIUMTEXT", "MIDDLEINT", "MINUTE_MICROSECOND", "MINUTE_SECOND", "MOD", "MODIFIES", "NATURAL", "NOT",
    "NO_WRITE_TO_BINLOG", "NTH_VALUE", "NTILE", "NULL", "NUMERIC", "OF", "OFFSET", "ON", "OPTIMIZE",
    "OPTIMIZER_COSTS", "OPTION", "OPTIONALLY", "OR", "ORDER", "OUT", "OUTER", "OUTFILE", "OVER", "PAGE_CHECKSUM",
    "PARSE_VCOL_EXPR", "PARTITION", "PERCENT_RANK", "POSITION", "PRECISION", "PRIMARY", "PROCEDURE", "PURGE",
    "RANGE", "RANK", "READ", "READS", "READ_WRITE", "REAL", "RECURSIVE", "REFERENCES", "REF_SYSTEM_ID", "REGEXP",
    "RELEASE", "RENAME", "REPEAT", "REPLACE", "REQUIRE", "RESIGNAL", "RESTRICT", "RETURN", "RETURNING", "REVOKE",
    "RIGHT", "RLIKE", "ROW", "ROWS", "ROW_NUMBER", "SCHEMA", "SCHEMAS", "SECOND_MICROSECOND", "SELECT",
    "SENSITIVE", "SEPARATOR", "SET", "SHOW", "SIGNAL", "SLOW", "SMALLINT", "SPATIAL", "SPECIFIC", "SQL",
    "SQLEXCEPTION", "SQLSTATE", "SQLWARNING", "SQL_BIG_RESULT", "SQL_CALC_FOUND_ROWS", "SQL_SMALL_RESULT", "SSL",
    "STARTING", "STATS_AUTO_RECALC", "STATS_PERSISTENT", "STATS_SAMPLE_PAGES", "STORED", "STRAIGHT_JOIN", "SYSTEM",
    "TABLE", "TERMINATED", "THEN", "TINYBLOB", "TINYINT", "TINYTEXT", "TO", "TRAILING", "TRIGGER", "TRUE", "UNDO",
    "UNION", "UNIQUE", "UNLOCK", "UNSIGNED", "UPDATE", "USAGE", "USE", "USING", "UTC_DATE", "UTC_TIME",
    "UTC_TIMESTAMP", "VALUES", "VARBINARY", "VARCHAR", "VARCHARACTER", "VARYING", "VIRTUAL", "WHEN", "WHERE",
    "WHILE", "WINDOW", "WITH", "WRITE", "XOR", "YEAR_MONTH", "ZEROFILL",
};

using A = Ambito;

}  // namespace

// 64 characters; indexes belong to their table, the key is PRIMARY;
// foreign key names are unique in the database.
constexpr Motor motor::MySql{
    .Caption = "MySQL",
    .Archivo = "SQLMySQL.sql",
    .NombreCorto = "mysql",
    .Tecla = 'M',
    .Nombres = ReglasNombres{false, false, {64, 64, 64, 64, 64, 64},
                             {A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema}, {0, 0, 0, 0, 0, 1},
                             std::nullopt},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "INT", .Byte = "MEDIUMINT", .Integer = "INT", .Long = "BIGINT", .Currency = "DECIMAL",
        .Single = "FLOAT", .Double = "DOUBLE", .Fecha = "DATETIME", .Binario = "BINARY", .Texto = "VARCHAR",
        .Memo = "TEXT", .Ole = "LONGBLOB"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 65,
    .Original = Lanzamiento{.Titulo = "MySQL",
                            .Rasgos = RasgosMySql,
                            .Foraneas = ForaneasMySql,
                            .Sintaxis = SintaxisMySql,
                            .Literales = LiteralesMySql,
                            .Tipos = ConEquivalencias({.Decimal = SinTipo, .Guid = SinTipo, .BigInt = "BIGINT",
                                                       .FechaExtendida = "DATETIME"})},
    .Actual = Lanzamiento{.Titulo = "MySQL 8.0 y MariaDB 10.11",
                          .Rasgos = RasgosMySql8,
                          .Foraneas = ForaneasMySql8,
                          .Sintaxis = SintaxisMySql8,
                          .Literales = LiteralesMySql8,
                          .Tipos = TiposMySql8},
};

}  // namespace tarvilo
