// The property block of a catalog row (the LvProp column: Required,
// DefaultValue...), made safe for libmdb's parser, mdb_kkd_to_props, and the
// values the reader uses decoded from it as that parser decodes them.
#pragma once

#include "access/mdb.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvilo {

// A copy of the block that mdb_kkd_to_props can walk: libmdb loops forever on
// an entry of length zero and reads fixed-size values (a Long, a date...)
// whole even when the entry is shorter, and Currency values from a buffer of
// its own. Entries of that kind are left out; they are never the ones the
// reader uses. None when the block's structure is damaged.
std::optional<std::vector<std::uint8_t>> LimpioPropiedades(std::span<const std::uint8_t> bloque);

// One value of a block: its name's place in the block's name list, its type
// and its bytes.
struct ValorPropiedad {
    std::uint16_t Nombre = 0;
    std::uint8_t Tipo = 0;
    std::span<const std::uint8_t> Bytes;
};

// The values of one object: a column, or the table itself.
struct BloquePropiedades {
    std::uint16_t Clase = 0;               // the chunk's kind: 0 the table's own, 1 and 2 a column's
    std::span<const std::uint8_t> Nombre;  // as stored; empty when there is none
    std::size_t Lista = 0;                 // the name list its values refer to
    std::vector<ValorPropiedad> Valores;
};

// A block as LimpioPropiedades leaves it, walked as libmdb walks it: each
// name list, and each object's values after the last list before them.
struct Propiedades {
    std::vector<std::vector<std::span<const std::uint8_t>>> Listas;
    std::vector<BloquePropiedades> Bloques;
};
Propiedades LeoPropiedades(std::span<const std::uint8_t> limpio);

// The properties of a table or a column that the reader uses, as text:
// Boolean ones "yes" or "no", numbers in decimals. None when it has not got it.
struct PropiedadesCampo {
    std::optional<std::string> Required;
    std::optional<std::string> DefaultValue;
    std::optional<std::string> Description;
    std::optional<std::string> ValidationRule;
    std::optional<std::string> ValidationText;
    std::optional<std::string> AllowZeroLength;
    // A calculated column's expression and the file's type code of its result.
    std::optional<std::string> Expression;
    std::optional<std::string> ResultType;
};

struct PropiedadesTabla {
    PropiedadesCampo Propias;  // the table's own
    std::unordered_map<std::string, PropiedadesCampo> Columnas;
};

// The properties of a block as LimpioPropiedades leaves it: the table's own
// from its first block of kind 0 that has no name, and each column's by the
// object's name as libmdb's property reader gives them to a column: names and
// values decoded by libmdb, the first block of a name the one a column of that
// name takes. ErrorJet 3343 naming `ruta` when libmdb complains about a value.
PropiedadesTabla PropiedadesDeTabla(MdbHandle* mdb, std::span<const std::uint8_t> limpio, const std::string& ruta);

}  // namespace tarvilo
