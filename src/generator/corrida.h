// The script run: every ticked engine in one pass over the tables, what it
// needs from the front end that starts it, and what it tells it back.
#pragma once

#include "equivalences/equivalencias.h"
#include "model/base_datos.h"
#include "model/motores.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tarvilo {

struct OpcionesScript {
    bool Drop = false;
    bool Indices = false;
    bool Default = false;
    bool NotNull = false;
    bool Permisos = false;
    std::string UsrPermisos;
    // "Adaptar a las versiones actuales": scripts for each engine's current release.
    bool Modernas = false;
    // "Relaciones (claves foráneas)": the enforced relationships as foreign keys.
    bool ClavesForaneas = false;
};

struct EntradaLista {
    std::string Nombre;  // list name
    bool Seleccionada = false;
};

// Everything a run reads of the wizard's pages, gathered by the front end.
struct ParametrosCorrida {
    std::array<bool, CantidadMotores> CHKScript{};
    std::array<std::string, CantidadMotores> TXTArchivo;  // used exactly as typed
    OpcionesScript Opciones;
    std::string TXTBaseAccess;
    std::string TXTPassword;
    std::vector<EntradaLista> List1;
};

// How a run reaches the user. The wizard shows message boxes; the CLI uses
// the terminal; tests script the answers.
class InterfazUsuario {
public:
    virtual ~InterfazUsuario() = default;
    // The overwrite question; true for Yes.
    virtual bool PreguntarSiNo(const std::string& texto) = 0;
    // The "Error Nro.: " box.
    virtual void MostrarError(long numero, const std::string& descripcion) = 0;
    // The progress text; the empty text clears it.
    virtual void MostrarProgreso(const std::string& texto) = 0;
    // The clock of the header lines.
    virtual std::time_t Ahora();
    // Start and end of the run's busy time: busy cursor, pending events. A
    // failure's message box comes between an end and a new start.
    virtual void InicioMotor() {}
    virtual void FinMotor() {}
    // Asked before each table: true stops every engine still running, with
    // no message and nothing put in place.
    virtual bool Detener() { return false; }
};

enum class EstadoMotor { Escrito, Fallido, Detenido };

// What a run did with one ticked engine, for the front end to show. Paths
// are absolute, as the user gave them; a size is the file's after the run
// (the bytes written when it is not a regular file). The error is the one
// reported for the engine, or for the whole run when it ended every engine.
struct ResultadoMotor {
    int Cual = 0;
    std::string Datos;
    std::string Indices;  // empty when the engine has no separate index file
    std::uintmax_t TamanoDatos = 0;
    std::uintmax_t TamanoIndices = 0;
    EstadoMotor Estado = EstadoMotor::Fallido;
    long NumeroError = 0;
    std::string DescripcionError;
};

// The system clock, or the instant of SOURCE_DATE_EPOCH when it is set.
std::time_t RelojSistema();

// "DD/MM/YYYY HH:MM:SS" in local time.
std::string FechaHora(std::time_t instante);

// "Error Nro.: " + number + CR LF CR LF + description.
std::string TextoError(long numero, const std::string& descripcion);

// "Generando Tabla <name> para <caption>".
std::string TextoProgreso(const std::string& tabla, int cual);

// Writes the scripts of every ticked engine: the database is opened once and
// each selected table is read once and written by engines 0 to 10 in turn.
// One result per ticked engine, in engine order.
std::vector<ResultadoMotor> GenerarMotores(const ParametrosCorrida& parametros, const Configuracion& configuracion,
                                           OrigenDatos& origen, InterfazUsuario& interfaz);

// The same run for engine Cual alone, when it is ticked. Returns Ok: false
// when an output file could not be opened or a failure was reported.
bool GenerarScrip(int Cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                  OrigenDatos& origen, InterfazUsuario& interfaz);

// GenerarMotores; true when every ticked engine was written.
bool GenerarTodos(const ParametrosCorrida& parametros, const Configuracion& configuracion, OrigenDatos& origen,
                  InterfazUsuario& interfaz);
bool TodosEscritos(const std::vector<ResultadoMotor>& resultados);

}  // namespace tarvilo
