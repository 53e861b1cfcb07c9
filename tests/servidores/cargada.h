// A fixture's scripts loaded into a new database of a server, once per
// server, fixture and options, with what the tests that look inside it need:
// the Access schema, and the names the server gave the Access tables and
// columns.
#pragma once

#include "catalogo.h"
#include "servidor.h"

#include "model/esquema.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::prueba {

struct Cargada {
    Servidor* S = nullptr;
    int Motor = 0;
    std::string Base;
    Resultado Carga;  // of the data script, then of the index script
    std::vector<TableDef> Access;
    std::vector<std::string> Comentarios;  // of the scripts
    Catalogo Tablas;                       // what the server holds, read once loaded

    // The name the server keeps for an Access table or column, found as the
    // catalog comparison finds it (whatever the case of its letters); empty
    // when the server has none.
    std::string Tabla(std::string_view access) const;
    std::string Columna(std::string_view tabla, std::string_view columna) const;
    // A server name as a statement must write it to keep its letters.
    std::string Cito(const std::string& nombre) const;
    // Statements that change rows, committed (Firebird's isql keeps nothing
    // uncommitted).
    Resultado Cambio(std::string sql) const;
};

// The scripts of `fixture` for the server's engine with `opciones`, loaded;
// the same object on every call with the same arguments.
const Cargada& CargoFixture(Servidor& servidor, std::string_view fixture, std::string_view password,
                            const std::vector<std::string>& opciones);

}  // namespace tarvilo::prueba
