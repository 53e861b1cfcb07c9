// Damaged copies of every fixture, made here from a fixed seed, each through
// `tables` and `generate` as a user would run them, and through the row
// reader, which reads every row of every table. A copy may fail, with one
// number and a description; it must never crash, hang (the runner kills a
// run after its time bound), or succeed with fewer tables or fewer rows than
// the sound file. Tables are counted, not named: a table whose name was
// damaged cannot be told from a renamed one; rows are counted over all tables.
#include "copias.h"
#include "fixtures.h"
#include "proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>

namespace tarvilo {
namespace {

using prueba::Bytes;

std::size_t TamPagina(const Bytes& b) { return b.size() > 0x14 && b[0x14] == 0 ? 2048 : 4096; }

std::uint32_t Lee32(const Bytes& b, std::size_t o)
{
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

// Pages of the catalog (data pages owned by page 2) and table definitions.
std::vector<std::size_t> PaginasDe(const Bytes& b, bool catalogo)
{
    const std::size_t tam = TamPagina(b);
    std::vector<std::size_t> paginas;
    for (std::size_t p = 1; p < b.size() / tam; ++p) {
        const std::size_t o = p * tam;
        if (catalogo ? b[o] == 0x01 && Lee32(b, o + 4) == 2 : b[o] == 0x02) paginas.push_back(p);
    }
    return paginas;
}

enum class Danio { Bits, BytesCatalogo, BytesDefinicion, PaginaACeros, PaginasCambiadas, Corte };
constexpr Danio Danios[] = {Danio::Bits,         Danio::BytesCatalogo,    Danio::BytesDefinicion,
                            Danio::PaginaACeros, Danio::PaginasCambiadas, Danio::Corte};

void BytesAlAzar(Bytes& b, const std::vector<std::size_t>& paginas, std::mt19937& azar)
{
    if (paginas.empty()) return;
    const std::size_t tam = TamPagina(b);
    const std::size_t pagina = paginas[azar() % paginas.size()];
    for (unsigned n = 1 + azar() % 8; n > 0; --n) {
        // Counts, offsets and row tables sit near the start of a page: aim there half the time.
        const std::size_t dentro = azar() % 2 ? azar() % 128 : azar() % tam;
        b[pagina * tam + dentro] = static_cast<std::uint8_t>(azar());
    }
}

Bytes Daño(Bytes b, Danio tipo, std::mt19937& azar)
{
    const std::size_t tam = TamPagina(b);
    const std::size_t paginas = b.size() / tam;
    switch (tipo) {
    case Danio::Bits:
        for (unsigned n = 1 + azar() % 4; n > 0; --n) b[azar() % b.size()] ^= static_cast<std::uint8_t>(1u << (azar() % 8));
        break;
    case Danio::BytesCatalogo: BytesAlAzar(b, PaginasDe(b, true), azar); break;
    case Danio::BytesDefinicion: BytesAlAzar(b, PaginasDe(b, false), azar); break;
    case Danio::PaginaACeros: {
        const std::size_t p = 1 + azar() % (paginas - 1);
        std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(p * tam), tam, 0);
        break;
    }
    case Danio::PaginasCambiadas: {
        const std::size_t p = 1 + azar() % (paginas - 1), q = 1 + azar() % (paginas - 1);
        std::swap_ranges(b.begin() + static_cast<std::ptrdiff_t>(p * tam),
                         b.begin() + static_cast<std::ptrdiff_t>((p + 1) * tam),
                         b.begin() + static_cast<std::ptrdiff_t>(q * tam));
        break;
    }
    case Danio::Corte: b.resize(azar() % b.size()); break;
    }
    return b;
}

std::size_t Lineas(const std::string& texto) { return static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n')); }

// The rows the row reader printed, over all tables: one "count<TAB>name" line each.
std::size_t Filas(const std::string& salida)
{
    std::istringstream lineas(salida);
    std::size_t n = 0;
    for (std::string linea; std::getline(lineas, linea);) n += std::strtoull(linea.c_str(), nullptr, 10);
    return n;
}

std::size_t Creates(const std::string& script)
{
    std::size_t n = 0;
    for (std::size_t p = 0; (p = script.find("CREATE TABLE ", p)) != std::string::npos; ++p) ++n;
    return n;
}

class Mutacion : public ::testing::TestWithParam<const char*> {
protected:
    prueba::CarpetaTemporal temporal_;
    // Any password opens a database without one; password.mdb has this one.
    const std::map<std::string, std::string> entorno_{{"TARVILO_PASSWORD", "ucanaccess"}};

    prueba::Resultado Tablas(const std::string& ruta) { return prueba::Ejecuto({"tables", ruta}, entorno_); }
    prueba::Resultado LeoFilas(const std::string& ruta) { return prueba::EjecutoPrograma(TARVILO_LEO_FILAS, {ruta}, entorno_); }
    prueba::Resultado Genero(const std::string& ruta)
    {
        return prueba::Ejecuto({"generate", ruta, "--engine", "8=" + (temporal_ / "s.sql").string(), "--overwrite"},
                               entorno_);
    }
};

TEST_P(Mutacion, DamagedCopiesNeverCrashHangOrLoseTablesOrRowsSilently)
{
    RUTA_FIXTURE(ruta, GetParam());
    const Bytes original = prueba::LeoBytes(ruta);
    const auto sano = Tablas(ruta.string());
    ASSERT_EQ(sano.Salida, 0) << sano.Err;
    const std::size_t tablas = Lineas(sano.Out);
    const auto sanas = LeoFilas(ruta.string());
    ASSERT_EQ(sanas.Salida, 0) << sanas.Err;
    const std::size_t filas = Filas(sanas.Out);

    const char* copias = std::getenv("TARVILO_COPIAS");
    const int cuantas = copias ? std::atoi(copias) : 36;
    const std::string nombre = GetParam();
    std::seed_seq semilla(nombre.begin(), nombre.end());
    std::mt19937 azar(semilla);
    const std::string copia = (temporal_ / "copia.mdb").string();
    std::map<int, int> salidas, generadas, leidas;  // exit status of `tables`, of `generate`, of the rows → copies
    for (int n = 0; n < cuantas; ++n) {
        const Danio tipo = Danios[static_cast<std::size_t>(n) % std::size(Danios)];
        prueba::EscriboBytes(copia, Daño(original, tipo, azar));
        const std::string caso = std::string(GetParam()) + " copia " + std::to_string(n);

        const auto t = Tablas(copia);
        ++salidas[t.Salida];
        EXPECT_TRUE(t.Salida == 0 || t.Salida == 1) << caso << ": " << t.Salida << " " << t.Err;
        if (t.Salida == 0) {
            EXPECT_GE(Lineas(t.Out), tablas) << caso << ": tablas perdidas sin aviso";
        }
        if (t.Salida == 1) {
            EXPECT_EQ(t.Err.rfind("Error Nro.: ", 0), 0u) << caso << ": " << t.Err;
        }

        std::filesystem::remove(temporal_ / "s.sql");
        const auto g = Genero(copia);
        ++generadas[g.Salida];
        EXPECT_TRUE(g.Salida == 0 || g.Salida == 1) << caso << " generate: " << g.Salida << " " << g.Err;
        if (g.Salida == 0) {
            EXPECT_GE(Creates(prueba::LeoTexto(temporal_ / "s.sql")), tablas) << caso << ": generate perdió tablas";
        }

        const auto f = LeoFilas(copia);
        ++leidas[f.Salida];
        EXPECT_TRUE(f.Salida == 0 || f.Salida == 1) << caso << " filas: " << f.Salida << " " << f.Err;
        if (f.Salida == 0) {
            EXPECT_GE(Filas(f.Out), filas) << caso << ": filas perdidas sin aviso";
        }
        if (f.Salida == 1) {
            EXPECT_EQ(f.Err.rfind("Error Nro.: ", 0), 0u) << caso << ": " << f.Err;
        }
    }
    std::cout << GetParam() << ": " << cuantas << " copias; tables salió con 0 en " << salidas[0] << ", con 1 en "
              << salidas[1] << "; generate con 0 en " << generadas[0] << ", con 1 en " << generadas[1]
              << "; las filas se leyeron en " << leidas[0] << ", fallaron en " << leidas[1] << '\n';
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mutacion,
                         ::testing::ValuesIn(prueba::TodosLosFixtures),
                         [](const auto& info) { return prueba::NombreDeFixture(info); });

}  // namespace
}  // namespace tarvilo
