// Running tarvilo-cli as a process and reading what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvilo::prueba {

struct Resultado {
    int salida = -1;
    std::string out;
    std::string err;
};

inline std::string LeoArchivo(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the program with `args`, standard input from /dev/null, and the
// environment changes `entorno` ("NAME=value"; "NAME" alone removes it).
inline Resultado Ejecuto(const std::string& programa, const std::vector<std::string>& args,
                         const std::vector<std::string>& entorno = {})
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path();
    const std::string base = "tarvilo-proceso-" + std::to_string(::getpid());
    const fs::path out = dir / (base + ".out");
    const fs::path err = dir / (base + ".err");
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : entorno) {
            const auto igual = e.find('=');
            if (igual == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, igual).c_str(), e.substr(igual + 1).c_str(), 1);
        }
        if (!freopen("/dev/null", "rb", stdin) || !freopen(out.c_str(), "wb", stdout) ||
            !freopen(err.c_str(), "wb", stderr))
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(programa.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(programa.c_str(), argv.data());
        _exit(127);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    Resultado r;
    r.salida = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    r.out = LeoArchivo(out);
    r.err = LeoArchivo(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

}  // namespace tarvilo::prueba
