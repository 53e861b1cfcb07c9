// What a statement of the run is about, read from its first words: the
// object it creates (for the undoing on an engine whose DDL commits by
// itself) and the table or view it touches (for a failure's message). The
// statements are the dialect's own, so their heads are few and known.
#pragma once

#include "destinos/conexion.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvilo::migracion {

struct Cabeza {
    std::optional<destinos::ObjetoCreado> Crea;
    // The table or view the statement names, as written; empty for none.
    std::string Tabla;
};

// `abre` and `cierra`: the engine's quotes of a name.
Cabeza LeoCabeza(std::string_view sentencia, char abre, char cierra);

}  // namespace tarvilo::migracion
