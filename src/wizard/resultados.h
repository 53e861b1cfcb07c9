// What the wizard tells the user about each ticked engine once a run is
// over: the list of the last page and the message after a stopped run.
#pragma once

#include "generator/corrida/corrida.h"

#include <QString>

class QTableWidget;

#include <cstdint>
#include <vector>

namespace tarvilo {

// "12.345 bytes".
QString TextoTamano(std::uintmax_t bytes);

// The last page's message: "Proceso Terminado", and how many values went in
// as NULL because their column cannot hold them.
QString TextoFin(const std::vector<ResultadoMotor>& resultados);

// "Error Nro.: " + number + " - " + description, on one line.
QString TextoErrorEnLinea(long numero, const std::string& descripcion);

// The message after a run stopped by closing the window: the engines whose
// scripts were written, with their files, and those whose were not.
QString TextoDetencion(const std::vector<ResultadoMotor>& resultados);

bool HayDetenidos(const std::vector<ResultadoMotor>& resultados);

// Makes `lista` a read-only list with the columns "Motor", "Archivo",
// "Tamaño", "Filas" and "Como NULL", each as wide as its content but the
// path's, which takes the rest and loses its middle when it must.
void PreparoListaResultados(QTableWidget& lista);

// One row per file of each engine, with its full path and its size, or
// "No creado" and a row with the failure; the data file's row with the rows
// it loads and the values that go in as NULL, where the run wrote rows (the
// two columns are hidden otherwise). Under an engine's files, each thing its
// script names and leaves out, whole, wrapped across the path's columns.
void LlenoResultados(QTableWidget& lista, const std::vector<ResultadoMotor>& resultados);

}  // namespace tarvilo
