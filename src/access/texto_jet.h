// Names and texts of the file decoded as libmdb decodes them (Jet 3 code-page
// bytes, Jet 4 UTF-16 that may be compressed), with plain ASCII, nearly every
// name there is, decoded here without a trip through iconv.
#pragma once

#include "access/mdb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvilo {

// What mdb_unicode2ascii leaves, up to its first NUL, when told the buffer
// holds `capacidad` bytes.
std::string TextoJet(MdbHandle* mdb, const char* crudo, std::size_t largo, std::size_t capacidad);

// Makes libmdb decode a Jet 3 file's text in Windows code page `pagina`, the
// one its header names, rather than always in 1252; 0 names none and keeps
// 1252. False, with libmdb left as it was, when the system cannot convert it.
bool UsoPaginaDeCodigos(MdbHandle* mdb, std::uint16_t pagina);

}  // namespace tarvilo
