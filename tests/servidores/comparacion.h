// What a server lost of the Access schema when its scripts were loaded.
#pragma once

#include "catalogo.h"
#include "model/esquema.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::prueba {

// Upper case one character for one, as names must keep their length: ß stays ß.
std::string MayusculaUno(std::string_view texto);

// One line per loss: a table or column missing or renamed, NOT NULL missing
// where Access has Required or a key (or present where Access takes Null),
// another primary key, a unique index missing; with `moderno`, Currency
// without scale 4, Decimal without its precision and scale, Large Number
// without BIGINT and Date/Time Extended without fractions of a second.
//
// Complex columns are never columns of their table; with `moderno` the
// multi-value and attachment columns of a table with a primary key are
// tables of their own, "table_column".
//
// A server name matches an Access name when both upper-case alike, so that
// case folding does not count. A name the script had to shorten matches
// only when one of its comments names both the short and the Access name.
// A table the script says it wrote without its key (ClaveOmitida) is
// expected without one.
// Whether the script says it wrote table `tabla` (its Access list name)
// without its primary key, longer than the engine builds: a comment
// "Clave primaria (...) omitida" after the table's own "Tabla" comment and
// before the next table's.
bool ClaveOmitida(const std::vector<std::string>& comentarios, std::string_view tabla);

std::vector<std::string> Diferencias(const std::vector<TableDef>& access, const Catalogo& servidor,
                                     const std::vector<std::string>& comentarios, bool moderno);

}  // namespace tarvilo::prueba
