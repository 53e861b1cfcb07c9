#include "vigia.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool GrupoVivo(pid_t grupo) { return kill(-grupo, 0) == 0 || errno == EPERM; }

// Waits until none of the groups is alive; false when time ran out.
bool EsperoGrupos(const std::map<pid_t, int>& grupos, std::chrono::milliseconds limite)
{
    const auto fin = std::chrono::steady_clock::now() + limite;
    for (;;) {
        bool alguno = false;
        for (const auto& [grupo, senal] : grupos) alguno = alguno || GrupoVivo(grupo);
        if (!alguno) return true;
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(20ms);
    }
}

void Detengo(const std::map<pid_t, int>& grupos)
{
    for (const auto& [grupo, senal] : grupos) kill(-grupo, senal);
    if (EsperoGrupos(grupos, 15s)) return;
    for (const auto& [grupo, senal] : grupos) kill(-grupo, SIGKILL);
    EsperoGrupos(grupos, 5s);
}

// Lines "+GROUP SIGNAL" and "-GROUP" until the suite closes its end.
std::map<pid_t, int> LeoGrupos(int lectura)
{
    std::map<pid_t, int> grupos;
    std::string pendiente;
    char buf[256];
    for (;;) {
        const ssize_t n = read(lectura, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return grupos;
        pendiente.append(buf, static_cast<std::size_t>(n));
        for (auto fin = pendiente.find('\n'); fin != std::string::npos; fin = pendiente.find('\n')) {
            const std::string linea = pendiente.substr(0, fin);
            pendiente.erase(0, fin + 1);
            const pid_t grupo = static_cast<pid_t>(std::stol(linea.substr(1)));
            if (linea[0] == '+')
                grupos[grupo] = std::stoi(linea.substr(linea.find(' ') + 1));
            else
                grupos.erase(grupo);
        }
    }
}

// The watcher's whole life. It is a session of its own, so that neither a
// Ctrl+C meant for the suite nor a kill of the suite's group reaches it, and
// holds none of the suite's descriptors, so that whoever reads the suite's
// output does not wait for it.
[[noreturn]] void VigiloHastaElFin(int lectura, const fs::path& carpeta)
{
    setsid();
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    const int nulo = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(nulo, fd);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != lectura) close(fd);
    Detengo(LeoGrupos(lectura));
    std::error_code e;
    fs::remove_all(carpeta, e);
    _exit(0);
}

}  // namespace

Vigia::Vigia(fs::path carpeta)
{
    int extremos[2];
    if (pipe2(extremos, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
    vigia_ = fork();
    if (vigia_ < 0) throw std::runtime_error("fork");
    if (vigia_ == 0) VigiloHastaElFin(extremos[0], carpeta);
    close(extremos[0]);
    escritura_ = extremos[1];
}

Vigia::~Vigia()
{
    close(escritura_);
    int estado = 0;
    while (waitpid(vigia_, &estado, 0) < 0 && errno == EINTR) {
    }
}

void Vigia::Vigilo(pid_t grupo, int senal) { Envio("+" + std::to_string(grupo) + " " + std::to_string(senal) + "\n"); }

void Vigia::Olvido(pid_t grupo) { Envio("-" + std::to_string(grupo) + "\n"); }

void Vigia::Envio(const std::string& linea)
{
    // Short lines into a pipe are written whole.
    while (write(escritura_, linea.data(), linea.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace tarvilo::prueba
