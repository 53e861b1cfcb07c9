// The suite's own folder and the programs it runs in it. Every program is the
// leader of a process group of its own that the watcher stops should the
// suite die, and the folder goes with the suite.
#pragma once

#include "vigia.h"

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo::prueba {

// A system account to run a program as.
struct Cuenta {
    uid_t Uid;
    gid_t Gid;
    std::string Nombre;
};

struct Orden {
    explicit Orden(std::vector<std::string> argumentos) : Argumentos(std::move(argumentos)) {}

    std::vector<std::string> Argumentos;  // the program's path first
    std::vector<std::string> Entorno;     // "NAME=value", beside a minimal environment
    std::filesystem::path Entrada = "/dev/null";
    std::optional<Cuenta> Como;
    std::chrono::seconds Limite{60};  // a program that hangs is killed after this
    int SenalFinal = SIGKILL;         // what its group gets when the suite dies
};

struct Salida {
    int Estado = -1;  // exit status; -1 when a signal ended it
    bool Vencida = false;  // killed because it ran past its time limit
    std::string Out, Err;
};

class Arnes {
public:
    // The one harness of the process, made on first use.
    static Arnes& Uno();
    // Stops the watcher and removes the folder; running programs must be
    // stopped before. Nothing happens when the harness was never made.
    static void Termino();

    const std::filesystem::path& Carpeta() const { return carpeta_; }
    // A new empty folder inside the harness's folder.
    std::filesystem::path CarpetaNueva(const std::string& nombre);

    // Runs the program to its end and keeps what it wrote.
    Salida Corro(const Orden& orden);
    // Starts the program and leaves it running; what it writes goes to `registro`.
    pid_t Lanzo(const Orden& orden, const std::filesystem::path& registro);
    // The exit status of a program started with Lanzo once it ends; none if
    // it has not ended within `limite`.
    std::optional<int> Espero(pid_t pid, std::chrono::milliseconds limite);
    // Whether a program started with Lanzo is still running.
    bool Vive(pid_t pid);

private:
    explicit Arnes(std::filesystem::path carpeta);
    pid_t Arranco(const Orden& orden, const std::filesystem::path& out, const std::filesystem::path& err);

    std::filesystem::path carpeta_;
    std::unique_ptr<Vigia> vigia_;
    int salidas_ = 0;
};

// A system account by its name; none when the machine has no such account.
std::optional<Cuenta> CuentaDe(const std::string& nombre);
bool SoyRoot();

}  // namespace tarvilo::prueba
