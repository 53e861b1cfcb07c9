// The script run: every ticked engine in one pass over the tables, what it
// needs from the front end that starts it, and what it tells it back.
#pragma once

#include "equivalences/equivalencias.h"
#include "generator/corrida/interfaz.h"
#include "generator/corrida/opciones.h"
#include "generator/corrida/viva.h"
#include "model/base_datos.h"
#include "model/texto.h"
#include "generator/motores/registro.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

enum class EstadoMotor { Escrito, Fallido, Detenido };

// What a run did with one ticked engine, for the front end to show. Paths
// are absolute, as the user gave them; a size is the file's after the run
// (the bytes written when it is not a regular file). The error is the one
// reported for the engine, or for the whole run when it ended every engine.
struct ResultadoMotor {
    int Cual = 0;
    // The release the script was written for, which names the engine to the user.
    Version VersionEscrita = Version::Original;
    std::string Datos;
    std::string Indices;  // empty when the engine has no separate index file
    std::uintmax_t TamanoDatos = 0;
    std::uintmax_t TamanoIndices = 0;
    EstadoMotor Estado = EstadoMotor::Fallido;
    long NumeroError = 0;
    std::string DescripcionError;
    // What the script leaves out and says so in a comment: each saved
    // query that is no view, with the reason.
    std::vector<std::string> Avisos;
    // What damage confined to it kept out of the script, each with a comment
    // line where it would have gone: a table, the rows of a table from one
    // on, the relationships. The rest of the script is whole.
    std::vector<Omision> Omisiones;
    // With the rows (OpcionesScript::Datos): how many the data file loads,
    // the tables of complex columns included, and how many values go in as
    // NULL because the column cannot hold them, named in comment lines (the
    // first hundred of a column one by one, the rest counted).
    bool ConFilas = false;
    std::uint64_t Filas = 0;
    std::uint64_t ValoresNulos = 0;
};

// "Generando Tabla <name> para <caption>", the caption that of the release written.
std::string TextoProgreso(const std::string& tabla, int cual, Version version = Version::Original);

// "Generando filas de Tabla <name> para <captions>: <rows> filas", the rows
// grouped by thousands with "." (the rows of one table, for every engine
// still running at once: up to three named, "A, B y 9 más" past that).
std::string TextoProgresoFilas(const std::string& tabla, std::uint64_t filas,
                               const std::vector<std::string_view>& motores);

// Whether engine Cual writes a separate index file with these options.
bool ConArchivoIndices(int cual, const OpcionesScript& opciones);

// Writes the scripts of every ticked engine: the database is opened once and
// each selected table is read once and written by engines 0 to 10 in turn.
// One result per ticked engine, in engine order.
std::vector<ResultadoMotor> GenerarMotores(const ParametrosCorrida& parametros, const Configuracion& configuracion,
                                           OrigenDatos& origen, InterfazUsuario& interfaz);

// The run of `generate` for engine Cual alone (the options as given, the
// engine whatever the ticks say), its statements and rows going to a live
// target instead of files: the tables' own statements, the rows, then what
// waits for them (keys and indexes written apart, CHECKs, descriptions),
// the foreign keys, views and grants; with the target's asking, every
// table's rows again at the end. What the target throws comes out as it was.
ResultadoMotor MigroMotor(int cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                          OrigenDatos& origen, InterfazUsuario& interfaz, SalidaViva& conexion);

// The same run for engine Cual alone, when it is ticked. Returns Ok: false
// when an output file could not be opened or a failure was reported.
bool GenerarScrip(int Cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                  OrigenDatos& origen, InterfazUsuario& interfaz);

// GenerarMotores; true when every ticked engine was written.
bool GenerarTodos(const ParametrosCorrida& parametros, const Configuracion& configuracion, OrigenDatos& origen,
                  InterfazUsuario& interfaz);
bool TodosEscritos(const std::vector<ResultadoMotor>& resultados);

// A saved query as the run's views would take it: Motivo empty when it can
// be a view, or the reason it cannot.
struct VistaPosible {
    std::string Consulta;
    std::string Motivo;
};

// Every saved query of `base`, in catalog order, judged by engine Cual with
// the run's options and ticked tables as the views would write them. A
// table that cannot be read counts as absent.
std::vector<VistaPosible> VistasPosibles(int cual, const ParametrosCorrida& parametros,
                                         const Configuracion& configuracion, BaseDatos& base);

}  // namespace tarvilo
