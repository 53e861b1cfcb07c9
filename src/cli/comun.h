// What every subcommand of tarvilo-cli shares: opening a database given by
// path, finding its password, reporting failures.
#pragma once

#include "generator/corrida/opciones.h"
#include "model/base_datos.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarvilo::cli {

// A subcommand registered on the application; Ejecutar runs it once the
// command line has been parsed and returns the exit status.
struct Subcomando {
    CLI::App* App = nullptr;
    std::function<int()> Ejecutar;
};

// A command line that cannot be run as given.
struct ErrorUso {
    std::string Mensaje;
};

inline constexpr int SalidaFallo = 1;
inline constexpr int SalidaUso = 2;

// The database operand and the password options of a subcommand.
struct OpcionesBase {
    std::string Base;
    std::string ArchivoPassword;
};

// A subcommand of `app`, with its help worded in Spanish like the rest.
CLI::App* AgregoSubcomando(CLI::App& app, const std::string& nombre, const std::string& descripcion);

// Adds the BASE operand and --password-file to `sub`.
void AgregoOpcionesBase(CLI::App& sub, OpcionesBase& opciones);

// "Uso incorrecto: " + `motivo` and the help of `app`, or of its subcommand
// that was given, under the program's name, on standard error. Returns
// SalidaUso.
int ErrorDeUso(const CLI::App& app, const std::string& motivo);

// A table as Access finds it, whatever the case of its letters; a name
// written exactly as listed wins over one that differs only in case.
EntradaLista* BuscoTabla(std::vector<EntradaLista>& lista, const std::string& pedida);

// The database's tables for a run, ticked as `pedidas` asks (each found as
// Access finds it, whatever the case of its letters; a name written exactly
// as listed wins over one that differs only in case), or all of them when
// none is asked for. ErrorUso for a table the database does not have.
std::vector<EntradaLista> LeoTablas(const std::vector<std::string>& pedidas, const std::vector<std::string>& nombres);

// The database the table list came from, handed on to the run: a command
// reads the database once.
class OrigenAbierto : public OrigenDatos {
public:
    explicit OrigenAbierto(std::unique_ptr<BaseDatos> base) : base_(std::move(base)) {}
    std::unique_ptr<BaseDatos> Abrir(const std::string&, const std::string&) override
    {
        if (!base_) throw ErrorJet(error::NoSePuedeAbrir, "La base de datos ya fue leída.");
        return std::move(base_);
    }

private:
    std::unique_ptr<BaseDatos> base_;
};

// The reader for the file at `ruta`.
std::unique_ptr<OrigenDatos> AbroOrigen(const std::string& ruta);

// The password: the first line of --password-file, else TARVILO_PASSWORD,
// else, when the database has one, asked for without echo on a terminal;
// else empty. Without a terminal, a database that has one is ErrorJet 3031,
// which says how to give it.
std::string PasswordPara(const std::string& ruta, const std::string& archivoPassword);

// Asks on the terminal for a secret without echo, `pregunta` as the
// prompt on standard error; nothing at the end of the input. The Access
// password and a live target's password are asked this way.
std::optional<std::string> PidoSecreto(const std::string& pregunta);

// Says on standard error that the database at `ruta` has no tables besides
// the system ones, followed by `consecuencia` when it is not empty.
void AvisoSinTablas(const std::string& ruta, const std::string& consecuencia);

// "Error Nro.: " + number, an empty line and the description, on standard error.
void MuestroError(const ErrorJet& e);

// What was left out of the database at `ruta` for damage confined to it,
// after everything else came out: as an error (3343) that lists each thing
// and why, on standard error. Throws SalidaOmisiones when there is any.
void MuestroOmisiones(const std::string& ruta, const std::vector<Omision>& omisiones);

// The run went to its end, leaving out what damage kept from being read:
// its exit status is SalidaFallo, its error already shown.
struct SalidaOmisiones {};

// Runs a subcommand's work, turning its failures into the exit status.
int Ejecuto(const std::function<void()>& trabajo);

}  // namespace tarvilo::cli
