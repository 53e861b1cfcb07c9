// The script run for one engine, GenerarScrip, and what it needs from the
// front end that starts it.
#pragma once

#include "equivalences/equivalencias.h"
#include "model/base_datos.h"
#include "model/motores.h"

#include <array>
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
    // Start and end of one engine's call: busy cursor, pending events.
    virtual void InicioMotor() {}
    virtual void FinMotor() {}
    // Asked before each table: true stops the engine cleanly, as a failure
    // without a message.
    virtual bool Detener() { return false; }
};

// The system clock, or the instant of SOURCE_DATE_EPOCH when it is set.
std::time_t RelojSistema();

// "DD/MM/YYYY HH:MM:SS" in local time.
std::string FechaHora(std::time_t instante);

// "Error Nro.: " + number + CR LF CR LF + description.
std::string TextoError(long numero, const std::string& descripcion);

// "Generando Tabla <name> para <caption>".
std::string TextoProgreso(const std::string& tabla, int cual);

// Writes the scripts of engine Cual when it is ticked. Returns Ok: false when
// an output file could not be opened or a failure was reported.
bool GenerarScrip(int Cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                  OrigenDatos& origen, InterfazUsuario& interfaz);

// Runs engines 0 to 10 in order; false when any ticked engine failed.
bool GenerarTodos(const ParametrosCorrida& parametros, const Configuracion& configuracion, OrigenDatos& origen,
                  InterfazUsuario& interfaz);

}  // namespace tarvilo
