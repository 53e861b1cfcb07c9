// The threads that share out a job: every piece runs once, every round
// ends only when its pieces have, and rounds follow one another without a
// helper left behind or waking twice.
#include "generator/corrida/equipo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tarvilo {
namespace {

TEST(Equipo, EveryPieceOfEveryRoundRunsOnceBeforeTheRoundEnds)
{
    for (unsigned ayudantes : {0u, 1u, 3u}) {
        Equipo equipo(ayudantes);
        for (std::size_t ronda = 0; ronda < 2000; ++ronda) {
            const std::size_t n = ronda % 13;
            std::vector<std::atomic<int>> veces(n);
            equipo.Reparto(n, [&](std::size_t k) { veces[k].fetch_add(1); });
            for (std::size_t k = 0; k < n; ++k)
                ASSERT_EQ(veces[k].load(), 1) << ayudantes << " ayudantes, ronda " << ronda << ", pieza " << k;
        }
    }
}

TEST(Equipo, PiecesRunOnMoreThanOneThread)
{
    Equipo equipo(1);
    std::set<std::thread::id> hilos;
    std::mutex m;
    std::atomic<int> esperando{0};
    // Each of the two pieces waits for the other, which only a second thread can run.
    equipo.Reparto(2, [&](std::size_t) {
        {
            const std::lock_guard l(m);
            hilos.insert(std::this_thread::get_id());
        }
        esperando.fetch_add(1);
        while (esperando.load() < 2) std::this_thread::yield();
    });
    EXPECT_EQ(hilos.size(), 2u);
}

}  // namespace
}  // namespace tarvilo
