// A few threads kept for the length of a run, that share out the pieces
// of one job with the thread that asks for it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvilo {

class Equipo {
public:
    // `ayudantes` threads besides the caller's; 0: every job on the caller's.
    explicit Equipo(unsigned ayudantes);
    ~Equipo();
    Equipo(const Equipo&) = delete;
    Equipo& operator=(const Equipo&) = delete;

    // Runs tarea(0) to tarea(n - 1), each once and in no set order or
    // thread, and returns when all have ended. `tarea` must not throw.
    void Reparto(std::size_t n, const std::function<void(std::size_t)>& tarea);

    // The helpers worth having beside the caller on this machine.
    static unsigned AyudantesUtiles();

private:
    void Ayudo();
    void Tomo();

    std::mutex m_;
    std::condition_variable hayTrabajo_, terminaron_;
    const std::function<void(std::size_t)>* tarea_ = nullptr;
    std::size_t total_ = 0, siguiente_ = 0;
    unsigned ocupados_ = 0;
    std::uint64_t ronda_ = 0;
    bool cierre_ = false;
    std::vector<std::thread> hilos_;
};

}  // namespace tarvilo
