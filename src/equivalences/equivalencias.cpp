#include "equivalences/equivalencias.h"

namespace tarvilo {

namespace {

using Fila = std::array<std::string_view, CantidadMotores>;

// Cell by cell as shipped; no rule generates it.
constexpr std::array<Fila, FilasEquivalencia> Predeterminados{{
    /* Boolean  */ {"BIT", "BIT", "NUMBER", "BIT", "BIT", "INT", "INTEGER", "INTEGER", "BOOLEAN", "LOGICAL", "INTEGER"},
    /* Byte     */ {"SMALLINT", "SMALLINT", "NUMBER", "SMALLINT", "SMALLINT", "MEDIUMINT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "SMALLINT"},
    /* Integer  */ {"INT", "INT", "NUMBER", "INT", "INT", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"},
    /* Long     */ {"INT", "INT", "NUMBER", "INT", "INT", "BIGINT", "INTEGER", "INTEGER", "INT4", "INTEGER", "BIGINT"},
    /* Currency */ {"MONEY", "MONEY", "NUMBER", "MONEY", "MONEY", "DECIMAL", "VARCHAR", "VARCHAR", "VARCHAR", "DECIMAL", "DECIMAL"},
    /* Single   */ {"REAL", "REAL", "NUMBER", "REAL", "REAL", "FLOAT", "FLOAT", "FLOAT", "FLOAT4", "DECIMAL", "FLOAT"},
    /* Double   */ {"FLOAT", "FLOAT", "NUMBER", "FLOAT", "DOUBLE", "DOUBLE", "DOUBLE", "DOUBLE", "FLOAT8", "DECIMAL", "DOUBLE"},
    /* Date     */ {"DATETIME", "DATETIME", "DATE", "DATETIME", "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATE", "DATE"},
    /* Binary   */ {"BINARY", "BINARY", "NUMBER", "BINARY", "BINARY", "BINARY", "INTEGER", "BINARY", "BINARY", "INTEGER", "SMALLINT"},
    /* Text     */ {"VARCHAR", "VARCHAR", "VARCHAR2", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "CHARACTER", "VARCHAR"},
    /* Memo     */ {"TEXT", "TEXT", "VARCHAR2", "VARCHAR", "TEXT", "TEXT", "VARCHAR", "VARCHAR", "TEXT", "CHARACTER", "VARCHAR"},
    /* OLE      */ {"IMAGE", "IMAGE", "BLOB", "IMAGE", "IMAGE", "LONGBLOB", "IMAGE", "IMAGE", "BYTEA", "IMAGE", "BLOB"},
}};

// Types that keep the data on each engine's current release (SQL Server 2019,
// Oracle 19c, SQLBase 12, SAP ASE 16, MySQL 8.0 and MariaDB 10.11, Firebird
// 3 to 5, Actian Zen 15, PostgreSQL 13 to 17, OpenEdge 12, Db2 11.5).
// Long has the autonumber's very type, so keys and the columns that refer
// to them match.
constexpr std::array<Fila, FilasModernas> Modernos{{
    /* Boolean  */ {"BIT", "BIT", "NUMBER(1)", "SMALLINT", "TINYINT", "BOOLEAN", "BOOLEAN", "BIT", "BOOLEAN", "BIT", "SMALLINT"},
    /* Byte     */ {"TINYINT", "TINYINT", "NUMBER(3)", "SMALLINT", "TINYINT", "TINYINT UNSIGNED", "SMALLINT", "UTINYINT", "SMALLINT", "SMALLINT", "SMALLINT"},
    /* Integer  */ {"SMALLINT", "SMALLINT", "NUMBER(5)", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT", "SMALLINT"},
    /* Long     */ {"INT", "INT", "NUMBER(10)", "INTEGER", "INT", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"},
    /* Currency */ {"MONEY", "MONEY", "NUMBER(19,4)", "DECIMAL(15,4)", "MONEY", "DECIMAL(19,4)", "NUMERIC(18,4)", "CURRENCY", "NUMERIC(19,4)", "NUMERIC(19,4)", "DECIMAL(19,4)"},
    /* Single   */ {"REAL", "REAL", "BINARY_FLOAT", "FLOAT", "REAL", "FLOAT", "FLOAT", "REAL", "REAL", "REAL", "REAL"},
    /* Double   */ {"FLOAT", "FLOAT", "BINARY_DOUBLE", "DOUBLE PRECISION", "DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", "FLOAT", "DOUBLE"},
    /* Date     */ {"DATETIME2", "DATETIME2", "DATE", "DATETIME", "BIGDATETIME", "DATETIME", "TIMESTAMP", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP"},
    /* Binary   */ {"VARBINARY(%n)", "VARBINARY(%n)", "RAW(%n)", "LONG BINARY", "VARBINARY(%n)", "VARBINARY(%n)", "VARCHAR(%n) CHARACTER SET OCTETS", "BINARY(%n)", "BYTEA", "VARBINARY(%n)", "VARBINARY(%n)"},
    /* Text     */ {"NVARCHAR(%n)", "NVARCHAR(%n)", "NVARCHAR2(%n)", "VARCHAR(%n)", "UNIVARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n CODEUNITS32)"},
    /* Memo     */ {"NVARCHAR(MAX)", "NVARCHAR(MAX)", "NCLOB", "LONG VARCHAR", "UNITEXT", "LONGTEXT", "BLOB SUB_TYPE TEXT", "LONGVARCHAR", "TEXT", "CLOB", "CLOB(1G)"},
    /* OLE      */ {"VARBINARY(MAX)", "VARBINARY(MAX)", "BLOB", "LONG BINARY", "IMAGE", "LONGBLOB", "BLOB SUB_TYPE BINARY", "LONGVARBINARY", "BYTEA", "BLOB", "BLOB(1G)"},
    /* Decimal  */ {"DECIMAL(%p,%s)", "DECIMAL(%p,%s)", "NUMBER(%p,%s)", "DECIMAL(%p,%s)", "NUMERIC(%p,%s)", "DECIMAL(%p,%s)", "NUMERIC(%p,%s)", "DECIMAL(%p,%s)", "NUMERIC(%p,%s)", "NUMERIC(%p,%s)", "DECIMAL(%p,%s)"},
    /* GUID     */ {"UNIQUEIDENTIFIER", "UNIQUEIDENTIFIER", "CHAR(38)", "CHAR(38)", "CHAR(38)", "CHAR(38)", "CHAR(38)", "UNIQUEIDENTIFIER", "UUID", "CHAR(38)", "CHAR(38)"},
    /* BigInt   */ {"BIGINT", "BIGINT", "NUMBER(19)", "NUMBER", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT", "BIGINT"},
    /* Date/Time Extended: every engine's finest fraction, years 1 to 9999. */
    /* DateExt  */ {"DATETIME2(7)", "DATETIME2(7)", "TIMESTAMP(7)", "TIMESTAMP", "BIGDATETIME", "DATETIME(6)", "TIMESTAMP", "DATETIME", "TIMESTAMP(6)", "TIMESTAMP", "TIMESTAMP(7)"},
}};

// Past the equivalence table, on the releases the captions name: no type
// for Decimal and Replication ID (the unknown-type marker, as ever); for
// Large Number the closest exact type of the time, which holds ±2^63-1
// (SQL Server got BIGINT in 2000, ASE in 15.0; InterBase's NUMERIC(18) is a
// 64-bit integer; SQLBase's NUMBER keeps 22 digits); for Date/Time Extended
// the finest date and time type of the time.
constexpr std::array<Fila, FilasModernas - FilasEquivalencia> Originales{{
    /* Decimal  */ {},
    /* GUID     */ {},
    /* BigInt   */ {"DECIMAL(19)", "DECIMAL(19)", "NUMBER(19)", "NUMBER", "NUMERIC(19)", "BIGINT", "NUMERIC(18)", "BIGINT", "BIGINT", "DECIMAL(19)", "BIGINT"},
    /* DateExt  */ {"DATETIME", "DATETIME", "DATE", "TIMESTAMP", "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP"},
}};

constexpr std::array<int, CantidadMotores> Precisiones{38, 38, 38, 15, 38, 65, 18, 64, 1000, 50, 31};

constexpr std::array<std::string_view, FilasEditables> NombresAccess{
    "Boolean", "Byte", "Integer", "Long", "Currency", "Single", "Double", "Date/Time", "Binary", "Text", "Memo"};

}  // namespace

void TablaEquivalencias::CargoEquivalencias()
{
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (int fila = 0; fila < FilasEquivalencia; ++fila) {
            const std::string nombre(NombrePredeterminado(cual, fila));
            e_[cual][fila][0] = nombre;
            e_[cual][fila][1] = nombre;
        }
}

std::string_view NombrePredeterminado(int cual, int fila) { return Predeterminados[fila][cual]; }

std::string_view TipoModerno(int cual, int fila) { return Modernos.at(fila).at(cual); }

std::string_view TipoOriginal(int cual, int fila) { return Originales.at(fila - FilasEquivalencia).at(cual); }

int PrecisionMaxima(int cual) { return Precisiones.at(cual); }

std::string_view NombreTipoAccess(int fila) { return NombresAccess.at(fila); }

int FilaPorNombreAccess(std::string_view nombre)
{
    for (int fila = 0; fila < FilasEditables; ++fila)
        if (NombresAccess[fila] == nombre) return fila;
    return -1;
}

Configuracion& ConfiguracionGlobal()
{
    static Configuracion global;
    return global;
}

int& MotorEquivalencia()
{
    static int motor = 0;
    return motor;
}

}  // namespace tarvilo
