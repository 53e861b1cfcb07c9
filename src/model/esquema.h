// Records of the Access schema as the generator sees it, and the few values
// derived from them that several stages share.
#pragma once

#include "model/consultas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// Access field type codes, as the Jet object model (DAO) numbers them, and
// one of the project's own for the one kind DAO gives no code. A code read
// from a file's own column records never passes through unchecked.
namespace tipo {
inline constexpr int Boolean = 1;
inline constexpr int Byte = 2;
inline constexpr int Integer = 3;
inline constexpr int Long = 4;
inline constexpr int Currency = 5;
inline constexpr int Single = 6;
inline constexpr int Double = 7;
inline constexpr int DateTime = 8;
inline constexpr int Binary = 9;
inline constexpr int Text = 10;
inline constexpr int LongBinary = 11;
inline constexpr int Memo = 12;
inline constexpr int Guid = 15;     // Replication ID
inline constexpr int BigInt = 16;   // Large Number (Access 2016)
inline constexpr int Decimal = 20;
inline constexpr int DateTimeExt = 26;  // Date/Time Extended (Access 2019)
// Access's complex columns, whose values live in a hidden table of their own.
inline constexpr int Attachment = 101;
// Multi-value columns, by the type of their values.
inline constexpr int ComplexByte = 102;
inline constexpr int ComplexInteger = 103;
inline constexpr int ComplexLong = 104;
inline constexpr int ComplexSingle = 105;
inline constexpr int ComplexDouble = 106;
inline constexpr int ComplexGuid = 107;
inline constexpr int ComplexDecimal = 108;
inline constexpr int ComplexText = 109;
// The history of an append-only memo (DAO shows the memo alone): the
// project's own code.
inline constexpr int VersionHistory = 1001;
}  // namespace tipo

// Attachment, multi-value and version-history columns.
bool EsComplejo(int type);
// The type of a multi-value column's values (ComplexText: Text, ...).
std::optional<int> TipoDeValores(int type);

// Bit of a Long field's Attributes that marks it as an autonumber.
inline constexpr std::int32_t AtributoAutoIncremento = 0x10;
// Bits of a table's Attributes that mark a system table.
inline constexpr std::uint32_t AtributosSistema = 0x80000002u;

struct Field {
    std::string Name;
    std::int16_t Type = 0;
    std::int32_t Size = 0;
    std::int32_t Attributes = 0;
    bool Required = false;
    std::string DefaultValue;
    // Decimal fields only: digits in all and after the point.
    std::uint8_t Precision = 0;
    std::uint8_t Scale = 0;
    // A calculated field (Access 2010 and later): its Access expression.
    // Type, Size, Precision and Scale are then those of its result.
    std::string Expression{};
    // What the table designer keeps besides: the description, the
    // validation rule and its text, and whether a Text or Memo field takes
    // the empty string.
    std::string Description{};
    std::string ValidationRule{};
    std::string ValidationText{};
    bool AllowZeroLength = true;
};

struct Index {
    std::string Name;
    bool Primary = false;
    bool Unique = false;
    std::string Fields;  // "+A;+B", "-" before a descending column
};

struct TableDef {
    std::string Name;
    std::int32_t Attributes = 0;
    std::vector<Field> Fields;
    std::vector<Index> Indexes;
    std::string Description{};
    std::string ValidationRule{};
    std::string ValidationText{};
};

// A relationship: the columns of ForeignTable (the "many" side) that refer
// to those of Table (the "one" side), paired in key order.
struct RelationField {
    std::string Name;         // column of Table
    std::string ForeignName;  // column of ForeignTable
};

struct Relation {
    std::string Name;
    std::string Table;
    std::string ForeignTable;
    std::int32_t Attributes = 0;  // bits of namespace relacion
    std::vector<RelationField> Fields;
};

// What a database holds for the generator: its tables, their relationships
// and its saved queries.
struct EsquemaBase {
    std::vector<TableDef> Tablas;
    std::vector<Relation> Relaciones;
    std::vector<Consulta> Consultas{};
};

// Bits of a relationship's Attributes; the join kinds are of no use here.
namespace relacion {
inline constexpr std::int32_t Unica = 0x1;
inline constexpr std::int32_t NoExigida = 0x2;
inline constexpr std::int32_t ActualizaEnCascada = 0x100;
inline constexpr std::int32_t BorraEnCascada = 0x1000;
inline constexpr std::int32_t BorraANulo = 0x2000;
}  // namespace relacion

// The equivalence row of a field type; none for codes outside 1..12.
// Memo (12) and long binary (11) cross over: rows 10 and 11.
std::optional<int> FilaDeTipo(int type);

bool EsAutonumerico(const Field& campo);
bool EsTablaDeSistema(std::int32_t attributes);

// The name under which a table is listed: the text after the last ".".
std::string NombreLista(std::string_view name);

// Upper case by Unicode rules, so letters outside basic Latin follow too;
// one character becomes one character.
std::string Mayusculas(std::string_view texto);

// True for a name made only of letters (any alphabet), digits and "_",
// not starting with a digit: such a name needs no identifier quotes.
bool EsIdentificadorSimple(std::string_view nombre);

}  // namespace tarvilo
