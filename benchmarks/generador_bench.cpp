// The whole run for the eleven engines, writing real script files: over
// 1,000 in-memory tables of 40 fields, and over JSON schemas of 1,000 to
// 100,000 tables of 10 fields read from a file as `tarvilo-cli generate`
// reads them. The counter tablas/s counts the schema's tables per second
// of wall-clock time (each of them written by all eleven engines).
#include "generator/corrida/corrida.h"
#include "model/base_memoria.h"
#include "model/esquema_json.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace tarvilo;
namespace fs = std::filesystem;

TableDef TablaGrande(int t, int campos)
{
    static const int tipos[] = {tipo::Long,    tipo::Text,   tipo::Memo,   tipo::DateTime, tipo::Currency,
                                tipo::Boolean, tipo::Double, tipo::Integer, tipo::Byte,     tipo::LongBinary};
    TableDef tabla{"Tabla" + std::to_string(t), 0, {}, {}};
    for (int c = 0; c < campos; ++c) {
        const int type = tipos[c % std::size(tipos)];
        tabla.Fields.push_back({"Campo" + std::to_string(c), static_cast<std::int16_t>(type), 50, c == 0 ? 0x10 : 0,
                                c % 3 == 0, c % 5 == 1 ? "\"x\"" : ""});
    }
    tabla.Indexes = {{"PrimaryKey", true, true, "+Campo0"},
                     {"Indice1", false, true, "+Campo1"},
                     {"Indice2", false, false, "+Campo3;+Campo4"}};
    return tabla;
}

std::vector<TableDef> EsquemaGrande(int tablas, int campos)
{
    std::vector<TableDef> esquema;
    for (int t = 0; t < tablas; ++t) esquema.push_back(TablaGrande(t, campos));
    return esquema;
}

// The schema written table by table, so that the benchmark itself never
// holds it whole: the run alone decides the memory the timing sees.
void EscriboEsquemaJson(const fs::path& ruta, int tablas, int campos)
{
    std::ofstream json(ruta, std::ios::binary);
    json << R"({"tables":[)";
    for (int t = 0; t < tablas; ++t)
        json << (t > 0 ? "," : "") << EsquemaAJson({TablaGrande(t, campos)})["tables"][0].dump();
    json << "]}";
}

class Silenciosa : public InterfazUsuario {
public:
    bool PreguntarSiNo(const std::string&) override { return true; }
    void MostrarError(long, const std::string&) override { fallos++; }
    void MostrarProgreso(const std::string&) override {}
    int fallos = 0;
};

// A folder of its own for the scripts, emptied before each run.
class Carpeta {
public:
    Carpeta() : ruta_(fs::temp_directory_path() / ("tarvilo-bench-" + std::to_string(::getpid()))) { Vacio(); }
    ~Carpeta() { fs::remove_all(ruta_); }
    void Vacio()
    {
        fs::remove_all(ruta_);
        fs::create_directories(ruta_ / "scripts");
    }
    const fs::path& Ruta() const { return ruta_; }
    std::uintmax_t Bytes() const
    {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(ruta_ / "scripts")) bytes += e.file_size();
        return bytes;
    }

private:
    fs::path ruta_;
};

ParametrosCorrida TodosLosMotores(const fs::path& carpeta, const std::string& base,
                                  const std::vector<std::string>& tablas, bool opciones)
{
    ParametrosCorrida p;
    p.TXTBaseAccess = base;
    for (int k = 0; k < CantidadMotores; ++k) {
        p.CHKScript[k] = true;
        p.TXTArchivo[k] = (carpeta / "scripts" / MotorDe(k).Archivo.Valor).string();
    }
    p.Opciones.Drop = opciones;
    p.Opciones.Indices = opciones;
    for (const std::string& t : tablas) p.List1.push_back({t, true});
    return p;
}

// Runs `p` over `origen` once per iteration into fresh script files.
void Corro(benchmark::State& state, Carpeta& carpeta, const ParametrosCorrida& p, OrigenDatos& origen, int tablas)
{
    const Configuracion config;
    Silenciosa ui;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(carpeta.Ruta() / "scripts");
        fs::create_directories(carpeta.Ruta() / "scripts");
        state.ResumeTiming();
        if (!GenerarTodos(p, config, origen, ui)) {
            state.SkipWithError("la corrida falló");
            return;
        }
        state.PauseTiming();
        bytes += carpeta.Bytes();
        state.ResumeTiming();
    }
    state.counters["tablas/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tablas, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_OnceMotores(benchmark::State& state)
{
    constexpr int Tablas = 1000;
    OrigenMemoria origen(EsquemaGrande(Tablas, 40));
    Carpeta carpeta;
    std::vector<std::string> nombres;
    for (const TableDef& t : origen.tablas) nombres.push_back(t.Name);
    Corro(state, carpeta, TodosLosMotores(carpeta.Ruta(), "", nombres, state.range(0) != 0), origen, Tablas);
}
BENCHMARK(BM_OnceMotores)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EsquemaJson(benchmark::State& state)
{
    const int tablas = static_cast<int>(state.range(0));
    Carpeta carpeta;
    const fs::path json = carpeta.Ruta() / "esquema.json";
    EscriboEsquemaJson(json, tablas, 10);
    std::vector<std::string> nombres;
    for (int t = 0; t < tablas; ++t) nombres.push_back("Tabla" + std::to_string(t));
    OrigenJson origen;
    Corro(state, carpeta, TodosLosMotores(carpeta.Ruta(), json.string(), nombres, state.range(1) != 0), origen, tablas);
}
BENCHMARK(BM_EsquemaJson)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->ArgNames({"tablas", "drop_indices"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
