// Names from the database on their way into SQL. Anyone may have written the
// file, so a name that is not a plain identifier is quoted.
#pragma once

#include <string>
#include <string_view>

namespace tarvilo {

// The name upper-cased; bare when plain, else in the engine's quotes with the
// closing quote doubled inside.
std::string Identificador(int cual, std::string_view nombre);

// The name upper-cased and always in the engine's quotes.
std::string Citado(int cual, std::string_view nombre);

// Doubles every occurrence of `c`.
std::string Duplicar(std::string_view texto, char c);

// Text that stands inside a '...' literal: apostrophes doubled.
inline std::string DentroDeLiteral(std::string_view texto) { return Duplicar(texto, '\''); }

// The sequence or generator name of an autonumber field: table "_" field.
std::string NombreSecuencia(std::string_view tabla, std::string_view campo);

}  // namespace tarvilo
