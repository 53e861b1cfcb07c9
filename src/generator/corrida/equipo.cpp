/*
 * A pool of helper threads that shares one job's pieces with the calling thread. Reparto publishes
 * a round under the mutex and wakes the helpers. Caller and helpers then draw piece numbers from
 * the shared counter in Tomo, and each helper counts itself off when the pieces run out. The
 * caller returns once that count reaches zero.
 */
#include "generator/corrida/equipo.h"

namespace tarvilo {

Equipo::Equipo(unsigned ayudantes)
{
    hilos_.reserve(ayudantes);
    for (unsigned k = 0; k < ayudantes; ++k) hilos_.emplace_back([this] { Ayudo(); });
}

Equipo::~Equipo()
{
    {
        const std::lock_guard cerrojo(m_);
        cierre_ = true;
    }
    hayTrabajo_.notify_all();
    for (std::thread& h : hilos_) h.join();
}

unsigned Equipo::AyudantesUtiles()
{
    const unsigned nucleos = std::thread::hardware_concurrency();
    // One core stays for the caller: 8 cores give 7 helpers, while one core, or an unknown count
    // (0), gives none.
    return nucleos > 1 ? nucleos - 1 : 0;
}

// Every helper takes part in every round, so that a round has ended only
// when each of them is back: the next one cannot start under a late helper.
void Equipo::Reparto(std::size_t n, const std::function<void(std::size_t)>& tarea)
{
    if (hilos_.empty() || n < 2) {
        for (std::size_t k = 0; k < n; ++k) tarea(k);
        return;
    }
    {
        const std::lock_guard cerrojo(m_);
        tarea_ = &tarea;
        total_ = n;
        siguiente_ = 0;
        ocupados_ = static_cast<unsigned>(hilos_.size());
        ++ronda_;
    }
    hayTrabajo_.notify_all();
    Tomo();
    std::unique_lock cerrojo(m_);
    terminaron_.wait(cerrojo, [this] { return ocupados_ == 0; });
    tarea_ = nullptr;
}

void Equipo::Tomo()
{
    std::unique_lock cerrojo(m_);
    while (siguiente_ < total_) {
        const std::size_t k = siguiente_++;
        // Released while the piece runs, so the other threads draw the next pieces meanwhile.
        cerrojo.unlock();
        (*tarea_)(k);
        cerrojo.lock();
    }
}

void Equipo::Ayudo()
{
    std::uint64_t vista = 0;
    std::unique_lock cerrojo(m_);
    for (;;) {
        hayTrabajo_.wait(cerrojo, [&] { return cierre_ || ronda_ != vista; });
        if (cierre_) return;
        vista = ronda_;
        cerrojo.unlock();
        Tomo();
        cerrojo.lock();
        if (--ocupados_ == 0) terminaron_.notify_all();
    }
}

}  // namespace tarvilo
