// Generated text against the expected files under esperado/; with
// TARVILO_ACTUALIZAR_ESPERADOS set, the file is written anew instead and the
// test is skipped.
#pragma once

#include "copias.h"
#include "generator/motores/registro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvilo::prueba {

inline bool ReescriboEsperado(const std::filesystem::path& esperado, const std::string& texto)
{
    if (std::getenv("TARVILO_ACTUALIZAR_ESPERADOS") == nullptr) return false;
    std::filesystem::create_directories(esperado.parent_path());
    std::ofstream(esperado, std::ios::binary) << texto;
    return true;
}

// A whole script: esperado/<carpeta>/<engine>.txt.
inline void ComparoConEsperado(int cual, const std::filesystem::path& carpeta, const std::string& texto)
{
    const std::filesystem::path esperado = std::filesystem::path(TARVILO_TEST_DATA) / "esperado" / carpeta /
                                           (std::string(MotorDe(cual).NombreCorto.Valor) + ".txt");
    if (ReescriboEsperado(esperado, texto)) GTEST_SKIP() << "reescrito " << esperado;
    ASSERT_TRUE(std::filesystem::exists(esperado)) << esperado;
    EXPECT_EQ(texto, LeoTexto(esperado));
}

// A table of cases, line by line, each difference named with the case
// ("## ...") it belongs to.
inline void ComparoLineasConEsperado(const std::string& archivo, const std::string& tabla)
{
    const std::filesystem::path esperado = std::filesystem::path(TARVILO_TEST_DATA) / "esperado" / archivo;
    if (ReescriboEsperado(esperado, tabla)) GTEST_SKIP() << "reescrito " << esperado;
    ASSERT_TRUE(std::filesystem::exists(esperado)) << esperado;
    std::ifstream f(esperado, std::ios::binary);
    std::istringstream hecha(tabla);
    std::string linea, guardada, caso;
    for (int n = 1; std::getline(hecha, linea); ++n) {
        if (linea.starts_with("## ")) caso = linea;
        ASSERT_TRUE(std::getline(f, guardada)) << "falta en " << esperado << ": " << linea;
        EXPECT_EQ(linea, guardada) << esperado << ":" << n << " " << caso;
    }
    EXPECT_FALSE(std::getline(f, guardada)) << "sobra en " << esperado << ": " << guardada;
}

}  // namespace tarvilo::prueba
