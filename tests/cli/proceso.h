// Runs the built tarvilo-cli as a process, as a user or a script would.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo::prueba {

struct Resultado {
    int Salida = -1;  // the exit status; -1 when a signal ended it
    std::string Out, Err;
    bool EcoAlFinal = false;  // on a terminal: whether it echoes again once the program has ended
};

// Seconds after which a hung run is killed, so that a hang fails instead of stalling.
inline constexpr unsigned Limite = 20;

inline std::vector<char*> Argumentos(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

inline void PreparoEntorno(const std::map<std::string, std::string>& entorno,
                           const std::vector<std::string>& sinVariables = {})
{
    unsetenv("TARVILO_PASSWORD");
    for (const std::string& variable : sinVariables) unsetenv(variable.c_str());
    for (const auto& [clave, valor] : entorno) setenv(clave.c_str(), valor.c_str(), 1);
    alarm(Limite);
}

inline int Estado(pid_t pid)
{
    int estado = 0;
    waitpid(pid, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

inline std::string Contenido(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs `programa` with the environment changed by `entorno` and without the
// variables `sinVariables`. Standard input is /dev/null, so never a terminal.
inline Resultado EjecutoPrograma(const std::string& programa, std::vector<std::string> args,
                                 const std::map<std::string, std::string>& entorno,
                                 const std::vector<std::string>& sinVariables = {})
{
    args.insert(args.begin(), programa);
    char salida[] = "/tmp/tarvilo_out_XXXXXX";
    char errores[] = "/tmp/tarvilo_err_XXXXXX";
    const int out = mkstemp(salida);
    const int err = mkstemp(errores);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nulo = open("/dev/null", O_RDONLY);
        dup2(nulo, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        PreparoEntorno(entorno, sinVariables);
        auto argv = Argumentos(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Resultado r;
    r.Salida = Estado(pid);
    close(out);
    close(err);
    r.Out = Contenido(salida);
    r.Err = Contenido(errores);
    unlink(salida);
    unlink(errores);
    return r;
}

// tarvilo-cli, as Ejecuto(args) in a test reads.
inline Resultado Ejecuto(std::vector<std::string> args, const std::map<std::string, std::string>& entorno = {})
{
    return EjecutoPrograma(TARVILO_CLI, std::move(args), entorno);
}

// Runs it on a terminal; `escribo` is typed once `espero` has appeared, or
// at once, before the program has printed anything, when `espero` is empty.
// All that the terminal shows comes back in Out.
inline Resultado EjecutoEnTerminal(std::vector<std::string> args, const std::string& espero, const std::string& escribo)
{
    args.insert(args.begin(), TARVILO_CLI);
    int maestro = -1;
    const pid_t pid = forkpty(&maestro, nullptr, nullptr, nullptr);
    if (pid == 0) {
        PreparoEntorno({});
        auto argv = Argumentos(args);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Resultado r;
    bool escrito = espero.empty();
    if (escrito) (void)!write(maestro, escribo.data(), escribo.size());
    char buf[256];
    for (;;) {
        const ssize_t n = read(maestro, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the child has closed the terminal
        r.Out.append(buf, static_cast<std::size_t>(n));
        if (!escrito && r.Out.find(espero) != std::string::npos) {
            (void)!write(maestro, escribo.data(), escribo.size());
            escrito = true;
        }
    }
    r.Salida = Estado(pid);
    termios modos{};
    r.EcoAlFinal = tcgetattr(maestro, &modos) == 0 && (modos.c_lflag & ECHO) != 0;
    close(maestro);
    return r;
}

}  // namespace tarvilo::prueba
