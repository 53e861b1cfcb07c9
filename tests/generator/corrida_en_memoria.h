// What a test of whole runs over an in-memory database holds.
#pragma once

#include "copias.h"
#include "generator/corrida/corrida.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"

#include <filesystem>

namespace tarvilo::prueba {

struct CorridaEnMemoria {
    CarpetaTemporal carpeta;  // the scripts' folder
    const std::filesystem::path dir = carpeta.Ruta();
    OrigenMemoria origen;
    ParametrosCorrida p;
    Configuracion config;
    InterfazGuion ui;
};

}  // namespace tarvilo::prueba
