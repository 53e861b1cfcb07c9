// How a run reaches the user. The wizard shows message boxes; the CLI uses
// the terminal; tests script the answers. Nothing else of the generator
// speaks to the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace tarvilo {

class InterfazUsuario {
public:
    virtual ~InterfazUsuario() = default;
    // The overwrite question; true for Yes.
    virtual bool PreguntarSiNo(const std::string& texto) = 0;
    // The "Error Nro.: " box.
    virtual void MostrarError(long numero, const std::string& descripcion) = 0;
    // The progress text; the empty text clears it.
    virtual void MostrarProgreso(const std::string& texto) = 0;
    // With the rows (OpcionesScript::Datos), after every table's statements:
    // the rows read so far of the `tabla`-th table whose rows are written
    // (from 0), and how many it says it has (0 when unknown).
    virtual void AvanceFilas(std::size_t tabla, std::uint64_t filas, std::uint64_t previstas)
    {
        (void)tabla, (void)filas, (void)previstas;
    }
    // The clock of the header lines.
    virtual std::time_t Ahora();
    // Start and end of the run's busy time (a busy cursor). A failure's
    // message box comes between an end and a new start.
    virtual void InicioMotor() {}
    virtual void FinMotor() {}
    // Asked before each table: true stops every engine still running, with
    // no message and nothing put in place.
    virtual bool Detener() { return false; }
};

// The system clock, or the instant of SOURCE_DATE_EPOCH when it is set.
std::time_t RelojSistema();

// "DD/MM/YYYY HH:MM:SS" in local time.
std::string FechaHora(std::time_t instante);

// "Error Nro.: " + number + CR LF CR LF + description.
std::string TextoError(long numero, const std::string& descripcion);

}  // namespace tarvilo
