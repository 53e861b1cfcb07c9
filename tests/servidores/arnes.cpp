#include "arnes.h"

#include "copias.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::unique_ptr<Arnes>& Instancia()
{
    static std::unique_ptr<Arnes> arnes;
    return arnes;
}

// Server sockets live in the folder: their paths must fit in a socket
// address, and when the suite runs as root the postgres account must be able
// to reach it. Without dots, an index file's name never depends on the folder.
bool BaseUtil(const fs::path& base)
{
    if (base.string().size() > 60 || base.string().find('.') != std::string::npos) return false;
    if (!SoyRoot()) return true;
    for (fs::path p = fs::absolute(base); ; p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
        if (p == p.parent_path()) return true;
    }
}

fs::path CreoCarpeta()
{
    fs::path base = fs::temp_directory_path();
    if (!BaseUtil(base)) base = "/tmp";
    std::string plantilla = (base / "tarvilo_servidores_XXXXXX").string();
    if (mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp: " + plantilla);
    // Others may pass through to their own subfolders, not list it.
    chmod(plantilla.c_str(), 0711);
    return plantilla;
}

std::vector<std::string> EntornoDe(const Orden& orden, const fs::path& carpeta)
{
    std::vector<std::string> entorno{"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C",
                                     "HOME=" + carpeta.string(), "TMPDIR=" + carpeta.string()};
    entorno.insert(entorno.end(), orden.Entorno.begin(), orden.Entorno.end());
    return entorno;
}

std::vector<char*> Punteros(std::vector<std::string>& textos)
{
    std::vector<char*> r;
    for (std::string& t : textos) r.push_back(t.data());
    r.push_back(nullptr);
    return r;
}

// In the child, between fork and exec.
[[noreturn]] void Ejecuto(const Orden& orden, char* const* argv, char* const* envp, const fs::path& out,
                          const fs::path& err, pid_t padre, int senal)
{
    setpgid(0, 0);
    const int entrada = open(orden.Entrada.c_str(), O_RDONLY);
    const int salida = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    const int errores = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (entrada < 0 || salida < 0 || errores < 0) _exit(126);
    dup2(entrada, STDIN_FILENO);
    dup2(salida, STDOUT_FILENO);
    dup2(errores, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    signal(SIGPIPE, SIG_DFL);
    if (orden.Como) {
        if (setgroups(0, nullptr) != 0 || setgid(orden.Como->Gid) != 0 || setuid(orden.Como->Uid) != 0) _exit(126);
    }
    // Set after the change of user, which clears it.
    prctl(PR_SET_PDEATHSIG, senal);
    if (getppid() != padre) _exit(126);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

Arnes& Arnes::Uno()
{
    auto& arnes = Instancia();
    if (!arnes) arnes.reset(new Arnes(CreoCarpeta()));
    return *arnes;
}

void Arnes::Termino()
{
    auto& arnes = Instancia();
    if (!arnes) return;
    std::error_code e;
    fs::remove_all(arnes->carpeta_, e);
    arnes.reset();
}

Arnes::Arnes(fs::path carpeta) : carpeta_(std::move(carpeta)), vigia_(std::make_unique<Vigia>(carpeta_)) {}

fs::path Arnes::CarpetaNueva(const std::string& nombre)
{
    const fs::path ruta = carpeta_ / nombre;
    fs::remove_all(ruta);
    fs::create_directories(ruta);
    return ruta;
}

pid_t Arnes::Arranco(const Orden& orden, const fs::path& out, const fs::path& err)
{
    std::vector<std::string> args = orden.Argumentos;
    std::vector<std::string> entorno = EntornoDe(orden, carpeta_);
    const auto argv = Punteros(args);
    const auto envp = Punteros(entorno);
    const pid_t padre = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) Ejecuto(orden, argv.data(), envp.data(), out, err, padre, orden.SenalFinal);
    setpgid(pid, pid);
    vigia_->Vigilo(pid, orden.SenalFinal);
    return pid;
}

pid_t Arnes::Lanzo(const Orden& orden, const fs::path& registro) { return Arranco(orden, registro, registro); }

std::optional<int> Arnes::Espero(pid_t pid, std::chrono::milliseconds limite)
{
    const auto fin = std::chrono::steady_clock::now() + limite;
    auto pausa = 1ms;
    for (;;) {
        int estado = 0;
        const pid_t r = waitpid(pid, &estado, WNOHANG);
        if (r == pid) {
            // Whatever the program left behind in its group goes with it.
            kill(-pid, SIGKILL);
            vigia_->Olvido(pid);
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        }
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > fin) return std::nullopt;
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(20));
    }
}

bool Arnes::Vive(pid_t pid)
{
    int estado = 0;
    return waitpid(pid, &estado, WNOHANG) == 0;
}

Salida Arnes::Corro(const Orden& orden)
{
    const std::string n = std::to_string(++salidas_);
    const fs::path out = carpeta_ / ("salida" + n + ".out");
    const fs::path err = carpeta_ / ("salida" + n + ".err");
    const pid_t pid = Arranco(orden, out, err);
    Salida s;
    auto estado = Espero(pid, orden.Limite);
    if (!estado) {
        kill(-pid, SIGKILL);
        s.Vencida = true;
        estado = Espero(pid, 10s);
    }
    s.Estado = estado.value_or(-1);
    s.Out = LeoTexto(out);
    s.Err = LeoTexto(err);
    fs::remove(out);
    fs::remove(err);
    return s;
}

std::optional<Cuenta> CuentaDe(const std::string& nombre)
{
    const passwd* pw = getpwnam(nombre.c_str());
    if (pw == nullptr) return std::nullopt;
    return Cuenta{pw->pw_uid, pw->pw_gid, nombre};
}

bool SoyRoot() { return geteuid() == 0; }

}  // namespace tarvilo::prueba
