// A watcher process that outlives the suite: when the suite ends in any way,
// even killed, it stops every process group the suite left running and
// removes the suite's folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tarvilo::prueba {

class Vigia {
public:
    // Starts watching `carpeta`, which it removes once the suite is gone.
    explicit Vigia(std::filesystem::path carpeta);
    // Tells the watcher the suite is gone and waits for it to finish.
    ~Vigia();
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // The group led by `grupo` gets `senal` if the suite dies while it lives.
    void Vigilo(pid_t grupo, int senal);
    // The group ended normally: nothing to do for it any more.
    void Olvido(pid_t grupo);

private:
    void Envio(const std::string& linea);

    int escritura_ = -1;
    pid_t vigia_ = -1;
};

}  // namespace tarvilo::prueba
