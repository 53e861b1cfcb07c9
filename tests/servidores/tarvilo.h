// tarvilo-cli as the suite runs it: the scripts of one engine and the schema
// that `describe` shows, for a fixture.
#pragma once

#include "arnes.h"
#include "model/esquema.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo::prueba {

struct Guiones {
    std::filesystem::path Datos;
    std::optional<std::filesystem::path> Indices;  // the separate index file, when there is one
};

// tarvilo-cli with those arguments, the Access password in its variable
// when there is one, and `entorno` ("NAME=value") beside.
Salida CorroTarvilo(std::vector<std::string> args, const std::string& password, std::vector<std::string> entorno = {});

// Whether `generate` takes --modern.
bool AceptaModern();

// Whether the engine's scripts keep what Access holds without --modern too
// (one release, as SQLite's): the catalog then holds what --modern gives.
bool SiempreActual(int motor);

// The tables of `describe`, named by their list names as the scripts name them.
std::vector<TableDef> EsquemaDe(const std::filesystem::path& base, const std::string& password);

// The relationships of `describe`, their tables by their list names.
std::vector<Relation> RelacionesDe(const std::filesystem::path& base, const std::string& password);

// `generate` for one engine into the empty folder `carpeta`. Throws with
// what tarvilo-cli said when it fails.
Guiones Genero(const std::filesystem::path& base, const std::string& password, int motor,
               const std::filesystem::path& carpeta, const std::vector<std::string>& opciones);

}  // namespace tarvilo::prueba
