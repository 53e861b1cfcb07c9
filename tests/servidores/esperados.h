// What each shared fixture's scripts do on each server today: they load, or
// they fail for a named cause. Update a row when a change to the scripts
// changes what a server does with them.
#pragma once

#include "causas.h"

#include <array>
#include <span>
#include <string_view>

namespace tarvilo::prueba {

struct Esperado {
    std::string_view Fixture;
    std::string_view Password;
    // By server, in the order of ServidoresPrueba: PostgreSQL, MySQL, InterBase, SQLite.
    std::array<Causa, std::size(ServidoresPrueba)> Hoy;      // default options
    std::array<Causa, std::size(ServidoresPrueba)> Moderno;  // with --modern
};

// One row per shared fixture.
std::span<const Esperado> Esperados();

// What a fixture's scripts with --modern do on the server of that short name.
Causa PrevistaModerna(std::string_view fixture, std::string_view servidor);

}  // namespace tarvilo::prueba
