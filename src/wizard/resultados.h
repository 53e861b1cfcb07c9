// What the wizard tells the user about each ticked engine once a run is
// over: the list of the last page and the message after a stopped run.
#pragma once

#include "generator/corrida.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tarvilo {

// "12.345 bytes".
QString TextoTamano(std::uintmax_t bytes);

// "Error Nro.: " + number + " - " + description, on one line.
QString TextoErrorEnLinea(long numero, const std::string& descripcion);

// The message after a run stopped by closing the window: the engines whose
// scripts were written, with their files, and those whose were not.
QString TextoDetencion(const std::vector<ResultadoMotor>& resultados);

bool HayDetenidos(const std::vector<ResultadoMotor>& resultados);

}  // namespace tarvilo
