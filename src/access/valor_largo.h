// Long values (memo and OLE fields) read from their pages with every pointer
// checked. libmdb's own reader follows a chain of long-value pages without
// looking back, so a chain that loops reads forever.
#pragma once

#include "access/archivo_jet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarvilo {

// The whole value of a long-value field whose bytes in its row are `campo`:
// a 12-byte header (length and kind, then where the value lies) and, for a
// value kept in the row, the value. ErrorJet 3343 when anything is out of place.
std::vector<std::uint8_t> LeoValorLargo(const ArchivoJet& archivo, std::span<const std::uint8_t> campo);

}  // namespace tarvilo
