// Finding the Access files that tests read. Outside CI a missing folder
// skips the test with a visible message; under CI it fails it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvilo::prueba {

inline bool EnCI()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

inline std::filesystem::path CarpetaFixtures() { return TARVILO_FIXTURES; }

}  // namespace tarvilo::prueba

// Declares `var` as the path of fixture `nombre`, or skips (fails under CI).
#define RUTA_FIXTURE(var, nombre)                                                                       \
    const std::filesystem::path var = ::tarvilo::prueba::CarpetaFixtures() / (nombre);                 \
    if (!std::filesystem::exists(var)) {                                                               \
        if (::tarvilo::prueba::EnCI())                                                                 \
            FAIL() << "Falta el archivo de prueba " << var << " (TARVILO_FIXTURES)";                   \
        else                                                                                           \
            GTEST_SKIP() << "Sin archivos de prueba: falta " << var << " (ajuste TARVILO_FIXTURES)";   \
    }
