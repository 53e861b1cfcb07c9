// Names and texts of the file decoded as libmdb decodes them (Jet 3 code-page
// bytes, Jet 4 UTF-16 that may be compressed), with plain ASCII, nearly every
// name there is, decoded here without a trip through iconv.
#pragma once

#include "access/mdb.h"

#include <cstddef>
#include <string>

namespace tarvilo {

// What mdb_unicode2ascii leaves, up to its first NUL, when told the buffer
// holds `capacidad` bytes.
std::string TextoJet(MdbHandle* mdb, const char* crudo, std::size_t largo, std::size_t capacidad);

}  // namespace tarvilo
