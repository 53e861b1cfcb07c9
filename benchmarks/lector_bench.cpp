// The Access reader over the bench file of 1,000 tables of 40 fields: opening
// (the catalog) and reading every table's record, as a run does.
#include "access/origen_access.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tarvilo;
namespace fs = std::filesystem;

// The bench file unpacked once into the temporary folder, removed at exit.
struct Desempaquetado {
    std::string Ruta;  // empty when the bench file is missing
    Desempaquetado()
    {
        const fs::path gz = fs::path(TARVILO_BENCH) / "big1000.mdb.gz";
        if (!fs::exists(gz)) return;
        const fs::path destino = fs::temp_directory_path() / ("tarvilo-big1000-" + std::to_string(::getpid()) + ".mdb");
        const std::string orden = "gzip -dc '" + gz.string() + "' > '" + destino.string() + "'";
        if (std::system(orden.c_str()) == 0) Ruta = destino.string();
    }
    ~Desempaquetado()
    {
        std::error_code e;
        if (!Ruta.empty()) fs::remove(Ruta, e);
    }
};

const std::string& Big1000()
{
    static const Desempaquetado archivo;
    return archivo.Ruta;
}

bool HayArchivo(benchmark::State& state)
{
    if (!Big1000().empty()) return true;
    state.SkipWithError(("Sin archivo de tiempos: falta big1000.mdb.gz en " + std::string(TARVILO_BENCH)).c_str());
    return false;
}

void BM_AbroCatalogo(benchmark::State& state)
{
    if (!HayArchivo(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(OrigenAccess().Abrir(Big1000(), "")->TableDefs().size());
}
BENCHMARK(BM_AbroCatalogo)->Unit(benchmark::kMillisecond);

void BM_LeoTodasLasTablas(benchmark::State& state)
{
    if (!HayArchivo(state)) return;
    std::size_t tablas = 0;
    for (auto _ : state) {
        const auto base = OrigenAccess().Abrir(Big1000(), "");
        for (const std::string& nombre : NombresListables(*base)) {
            benchmark::DoNotOptimize(base->Tabla(nombre).Fields.size());
            ++tablas;
        }
        benchmark::DoNotOptimize(base->Relations().size());
    }
    state.counters["tablas/s"] = benchmark::Counter(static_cast<double>(tablas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeoTodasLasTablas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
