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

// The values of one object: a column, or the table itself when unnamed.
struct BloquePropiedades {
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

// The two properties of a column that the reader uses.
struct PropiedadesCampo {
    std::optional<std::string> Required;
    std::optional<std::string> DefaultValue;
};

// Required and DefaultValue of each named object of a block as LimpioPropiedades
// leaves it, by the object's name, as libmdb's property reader gives them to a
// column: names and values decoded by libmdb, the first block of a name the one
// a column of that name takes. ErrorJet 3343 naming `ruta` when libmdb
// complains about a value.
std::unordered_map<std::string, PropiedadesCampo> PropiedadesColumnas(MdbHandle* mdb,
                                                                      std::span<const std::uint8_t> limpio,
                                                                      const std::string& ruta);

}  // namespace tarvilo
