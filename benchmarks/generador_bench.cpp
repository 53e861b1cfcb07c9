// The whole run for the eleven engines over 1,000 tables of 40 fields,
// writing real script files.
#include "generator/corrida.h"
#include "model/base_memoria.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

using namespace tarvilo;
namespace fs = std::filesystem;

constexpr int Tablas = 1000;
constexpr int Campos = 40;

std::vector<TableDef> EsquemaGrande()
{
    static const int tipos[] = {tipo::Long,    tipo::Text,   tipo::Memo,   tipo::DateTime, tipo::Currency,
                                tipo::Boolean, tipo::Double, tipo::Integer, tipo::Byte,     tipo::LongBinary};
    std::vector<TableDef> tablas;
    for (int t = 0; t < Tablas; ++t) {
        TableDef tabla{"Tabla" + std::to_string(t), 0, {}, {}};
        for (int c = 0; c < Campos; ++c) {
            const int type = tipos[c % std::size(tipos)];
            tabla.Fields.push_back({"Campo" + std::to_string(c), static_cast<std::int16_t>(type), 50,
                                    c == 0 ? 0x10 : 0, c % 3 == 0, c % 5 == 1 ? "\"x\"" : ""});
        }
        tabla.Indexes = {{"PrimaryKey", true, true, "+Campo0"},
                         {"Indice1", false, true, "+Campo1"},
                         {"Indice2", false, false, "+Campo3;+Campo4"}};
        tablas.push_back(std::move(tabla));
    }
    return tablas;
}

class Silenciosa : public InterfazUsuario {
public:
    bool PreguntarSiNo(const std::string&) override { return true; }
    void MostrarError(long, const std::string&) override { fallos++; }
    void MostrarProgreso(const std::string&) override {}
    int fallos = 0;
};

void BM_OnceMotores(benchmark::State& state)
{
    OrigenMemoria origen(EsquemaGrande());
    const fs::path dir = fs::temp_directory_path() / ("tarvilo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ParametrosCorrida p;
    for (int k = 0; k < CantidadMotores; ++k) {
        p.CHKScript[k] = true;
        p.TXTArchivo[k] = (dir / Motores[k].Archivo).string();
    }
    p.Opciones.Drop = state.range(0) != 0;
    p.Opciones.Indices = state.range(0) != 0;
    for (const TableDef& t : origen.tablas) p.List1.push_back({t.Name, true});
    const Configuracion config;
    Silenciosa ui;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!GenerarTodos(p, config, origen, ui)) state.SkipWithError("la corrida falló");
        state.PauseTiming();
        for (const auto& e : fs::directory_iterator(dir)) bytes += e.file_size();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.counters["tablas/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Tablas * CantidadMotores, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_OnceMotores)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
