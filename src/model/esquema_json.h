// The schema as JSON: what `describe` prints and `generate` reads back.
#pragma once

#include "model/base_datos.h"
#include "model/esquema.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// The queries go under "queries", which is left out when there are none.
nlohmann::ordered_json EsquemaAJson(const std::vector<TableDef>& tablas, const std::vector<Relation>& relaciones = {},
                                    const std::vector<Consulta>& consultas = {});

// A malformed document or a missing or mistyped key, with the place it was found.
class ErrorEsquemaJson : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Documents written before relationships and decimal sizes were kept have
// no "relations", "precision" or "scale": they read as none and 0. Nor have
// they a field's "complex", "expression", "description", "validationRule",
// "validationText" or "allowZeroLength", or a table's "description",
// "validationRule" or "validationText": those read as empty and true. Nor
// have they "queries", which reads as none; in a query, every key but "name"
// and "type" may be missing, and reads as empty, false or none. The writer
// leaves them out when they are so. A query that does not hold together as
// Access would save it is refused.
EsquemaBase EsquemaDesdeJson(std::string_view texto);

// What "complex" says of a complex column: "attachment", "multivalue" or
// "versionhistory"; none for any other type.
std::optional<std::string_view> ClaseCompleja(int type);

// Opens a JSON schema file as a database: its tables are the database's.
// A file that is missing, unreadable or malformed fails like a database would.
class OrigenJson : public OrigenDatos {
public:
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override;
};

}  // namespace tarvilo
