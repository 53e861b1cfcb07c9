// The property block of a catalog row (the LvProp column: Required,
// DefaultValue...), made safe for libmdb's parser, mdb_kkd_to_props.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvilo {

// A copy of the block that mdb_kkd_to_props can walk: libmdb loops forever on
// an entry of length zero and reads fixed-size values (a Long, a date...)
// whole even when the entry is shorter, and Currency values from a buffer of
// its own. Entries of that kind are left out; they are never the ones the
// reader uses. None when the block's structure is damaged.
std::optional<std::vector<std::uint8_t>> LimpioPropiedades(std::span<const std::uint8_t> bloque);

}  // namespace tarvilo
