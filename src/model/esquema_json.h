// The schema as JSON: what `describe` prints and `generate` reads back.
#pragma once

#include "model/esquema.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace tarvilo {

nlohmann::ordered_json EsquemaAJson(const std::vector<TableDef>& tablas);

// A malformed document or a missing or mistyped key, with the place it was found.
class ErrorEsquemaJson : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<TableDef> EsquemaDesdeJson(const std::string& texto);

}  // namespace tarvilo
