/*
 * Holds the type names that many engines read alike, each with its family and the figures it takes
 * when written without them, and hands them out as a read-only span. Each engine's own Tipos list
 * overrides these entries by name, so an entry here decides only the columns whose engine does not
 * list that name.
 */
#include "generator/motores/estandar.h"

#include <array>

namespace tarvilo {

namespace {

using F = Familia;

// Names are upper-cased and single-spaced, as TipoLiteral's Nombre requires, so "DOUBLE PRECISION"
// matches only in that form. FLOAT's 24 makes FLOAT(24) and below single precision, while a plain
// FLOAT stays double.
constexpr std::array Comunes{
    TipoDeClase("BOOLEAN", F::Booleano),
    TipoDeClase("BOOL", F::Booleano),
    TipoDeClase("BIT", F::Bit),
    TipoEntero("TINYINT", 0, 255),
    TipoEntero("TINYINT UNSIGNED", 0, 255),
    TipoEntero("UTINYINT", 0, 255),
    TipoEntero("SMALLINT", -32768, 32767),
    TipoEntero("MEDIUMINT", -8388608, 8388607),
    TipoEntero("INT", Int32Min, Int32Max),
    TipoEntero("INTEGER", Int32Min, Int32Max),
    TipoEntero("INT4", Int32Min, Int32Max),
    TipoEntero("BIGINT", Int64Min, Int64Max),
    TipoEntero("INT8", Int64Min, Int64Max),
    TipoExacto("DECIMAL", 18, 0),
    TipoExacto("DEC", 18, 0),
    TipoExacto("NUMERIC", 18, 0),
    TipoExacto("MONEY", 19, 4),
    TipoExacto("SMALLMONEY", 10, 4),
    TipoExacto("CURRENCY", 19, 4),
    TipoReal("REAL", F::Real4),
    TipoReal("FLOAT4", F::Real4),
    TipoReal("FLOAT", F::Real8, 24),
    TipoReal("FLOAT8", F::Real8),
    TipoReal("DOUBLE", F::Real8),
    TipoReal("DOUBLE PRECISION", F::Real8),
    TipoTexto("VARCHAR"),
    TipoTexto("CHARACTER VARYING"),
    TipoTexto("CHAR"),
    TipoTexto("CHARACTER"),
    TipoTexto("NVARCHAR"),
    TipoTexto("NCHAR"),
    TipoTexto("TEXT"),
    TipoTexto("NTEXT"),
    TipoTexto("CLOB"),
    TipoTexto("NCLOB"),
    TipoTexto("LONGTEXT"),
    TipoTexto("LONG VARCHAR"),
    TipoTexto("LONGVARCHAR"),
    TipoTexto("BLOB SUB_TYPE TEXT"),
    TipoTexto("BLOB SUB_TYPE 1"),
    TipoBinario("BINARY", 1),
    TipoBinario("VARBINARY", 1),
    TipoBinario("BLOB"),
    TipoBinario("BYTEA"),
    TipoBinario("LONGBLOB"),
    TipoBinario("LONG BINARY"),
    TipoBinario("LONGVARBINARY"),
    TipoBinario("BLOB SUB_TYPE BINARY"),
    TipoBinario("BLOB SUB_TYPE 0"),
    TipoMomento("DATE", F::Fecha, 0),
    TipoMomento("TIMESTAMP", F::FechaHora, 6),
    TipoMomento("DATETIME", F::FechaHora, 0),
    TipoMomento("DATETIME2", F::FechaHora, 7),
    TipoDeClase("UNIQUEIDENTIFIER", F::Guid),
    TipoDeClase("UUID", F::Guid),
};

}  // namespace

// The span views a namespace-scope constexpr array, so it stays valid for the whole run and needs
// no copy.
std::span<const TipoLiteral> TiposComunes() { return Comunes; }

}  // namespace tarvilo
