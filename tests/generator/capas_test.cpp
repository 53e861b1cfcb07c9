// How the program's sources hang together: the generator's files include one
// another in one direction only, from the run down to the engines, the
// engines know nothing of the rest, and nothing under it reaches for Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Fuentes = TARVILO_FUENTES;

std::string Leo(const fs::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A .cpp and its header are one piece, named by the file's stem.
using Grafo = std::map<std::string, std::set<std::string>>;

Grafo Inclusiones(const fs::path& carpeta, const std::string& prefijo)
{
    Grafo g;
    const std::regex inclusion("#include \"" + prefijo + "/(?:[a-z]+/)?([A-Za-z0-9_]+)\\.h\"");
    for (const auto& entrada : fs::recursive_directory_iterator(carpeta)) {
        const fs::path& ruta = entrada.path();
        if (ruta.extension() != ".h" && ruta.extension() != ".cpp") continue;
        const std::string pieza = ruta.stem().string();
        g[pieza];
        const std::string texto = Leo(ruta);
        for (std::sregex_iterator it(texto.begin(), texto.end(), inclusion), fin; it != fin; ++it)
            if ((*it)[1] != pieza) g[pieza].insert((*it)[1]);
    }
    return g;
}

// A cycle of the graph as "a -> b -> a", or "" when there is none.
std::string Ciclo(const Grafo& g)
{
    std::map<std::string, int> estado;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> camino;
    std::string ciclo;
    const auto visito = [&](const auto& self, const std::string& pieza) -> bool {
        estado[pieza] = 1;
        camino.push_back(pieza);
        if (const auto it = g.find(pieza); it != g.end())
            for (const std::string& otra : it->second) {
                if (estado[otra] == 1) {
                    for (auto p = std::find(camino.begin(), camino.end(), otra); p != camino.end(); ++p) ciclo += *p + " -> ";
                    ciclo += otra;
                    return true;
                }
                if (estado[otra] == 0 && self(self, otra)) return true;
            }
        camino.pop_back();
        estado[pieza] = 2;
        return false;
    };
    for (const auto& [pieza, _] : g)
        if (estado[pieza] == 0 && visito(visito, pieza)) return ciclo;
    return "";
}

TEST(Capas, FindsACycleWhereThereIsOne)
{
    EXPECT_EQ(Ciclo({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
    EXPECT_EQ(Ciclo({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
}

TEST(Capas, TheGeneratorsFilesIncludeOneAnotherWithoutACycle)
{
    const Grafo g = Inclusiones(Fuentes / "generator", "generator");
    ASSERT_GT(g.size(), 5u) << "no generator sources under " << Fuentes;
    EXPECT_EQ(Ciclo(g), "");
    // The writers know nothing of the run that calls them, nor of its files.
    for (const char* escritor : {"escritores", "tabla", "prologo", "columnas", "notas", "claves", "foraneas"}) {
        EXPECT_EQ(g.at(escritor).count("corrida"), 0u) << escritor;
        EXPECT_EQ(g.at(escritor).count("salida"), 0u) << escritor;
    }
    EXPECT_EQ(g.at("salida").count("interfaz"), 0u) << "the questions belong to the run";
}

// An engine's file is all there is of it: the engines read nothing of the
// writers or the run, only one another's shapes and the schema's records.
TEST(Capas, TheEnginesIncludeNothingButEnginesAndTheModel)
{
    const std::regex inclusion("#include \"([a-z]+)/");
    for (const auto& entrada : fs::directory_iterator(Fuentes / "generator" / "motores")) {
        const std::string texto = Leo(entrada.path());
        for (std::sregex_iterator it(texto.begin(), texto.end(), inclusion), fin; it != fin; ++it) {
            const std::string ruta = texto.substr(static_cast<std::size_t>(it->position(0)), 40);
            EXPECT_TRUE((*it)[1] == "model" || ruta.starts_with("#include \"generator/motores/"))
                << entrada.path().filename() << ": " << ruta;
        }
    }
}

TEST(Capas, NothingUnderTheGeneratorIncludesQt)
{
    const std::regex qt("#include <Q");
    for (const auto& entrada : fs::recursive_directory_iterator(Fuentes / "generator")) {
        if (!entrada.is_regular_file()) continue;
        const std::string texto = Leo(entrada.path());
        EXPECT_FALSE(std::regex_search(texto, qt)) << entrada.path();
    }
}

// The wizard's run goes on its own thread: nothing turns the event loop by
// hand, which would let the window act in the middle of a run.
TEST(Capas, NothingTurnsTheEventLoopByHand)
{
    for (const auto& entrada : fs::recursive_directory_iterator(Fuentes)) {
        if (!entrada.is_regular_file()) continue;
        EXPECT_EQ(Leo(entrada.path()).find("processEvents"), std::string::npos) << entrada.path();
    }
}

}  // namespace
