// Damaged files: each must end in one ErrorJet with a number and a
// description, never in a crash, a hang or a read outside the file.
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Bytes;

void Escribo(const fs::path& ruta, const Bytes& bytes, std::size_t largo)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(largo));
}

// Opens the copy and reads every listed table; a failure must be an ErrorJet
// that says something. Returns the failure number, 0 when it all read.
long LeoTodo(const fs::path& ruta)
{
    try {
        OrigenAccess origen;
        // Any password opens a database without one; password.mdb has this one.
        auto base = origen.Abrir(ruta.string(), "ucanaccess");
        for (const std::string& nombre : NombresListables(*base)) {
            try {
                base->Tabla(nombre);
            } catch (const ErrorJet& e) {
                if (e.Numero != error::ElementoNoEncontrado) throw;
            }
        }
        return 0;
    } catch (const ErrorJet& e) {
        EXPECT_FALSE(e.Descripcion.empty());
        return e.Numero;
    }
}

void Parcho(const fs::path& ruta, const std::vector<std::pair<std::size_t, std::uint8_t>>& cambios)
{
    std::fstream f(ruta, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [posicion, valor] : cambios) {
        f.seekp(static_cast<std::streamoff>(posicion));
        f.put(static_cast<char>(valor));
    }
}

std::size_t TamPagina(const Bytes& b) { return b.size() > 0x14 && b[0x14] == 0 ? 2048 : 4096; }

// Table definition pages, the data pages of the catalog (owned by page 2) and
// the long-value pages, where the catalog keeps the properties.
std::vector<std::size_t> PaginasDeEsquema(const Bytes& b)
{
    const std::size_t tam = TamPagina(b);
    std::vector<std::size_t> paginas;
    for (std::size_t p = 1; p < b.size() / tam; ++p) {
        const std::uint8_t* pg = b.data() + p * tam;
        const std::uint32_t duenio = pg[4] | (pg[5] << 8) | (pg[6] << 16) | (static_cast<std::uint32_t>(pg[7]) << 24);
        const bool largos = std::equal(pg + 4, pg + 8, "LVAL");
        if (pg[0] == 0x02 || (pg[0] == 0x01 && (duenio == 2 || largos))) paginas.push_back(p);
    }
    return paginas;
}

class Robustez : public ::testing::TestWithParam<const char*> {
protected:
    prueba::CarpetaTemporal temporal_;
};

// Cut inside a page, a copy is no database; cut at a page boundary it fails
// unless every page the schema needs survived.
TEST_P(Robustez, TruncatedCopiesFailWithAFormatError)
{
    RUTA_FIXTURE(ruta, GetParam());
    const Bytes original = prueba::LeoBytes(ruta);
    const std::size_t tam = TamPagina(original);
    std::set<std::size_t> largos{0, 1, 0x14, 0x15, 0x80, tam - 1, tam, tam + 1, 2 * tam, 2 * tam + tam / 2, 3 * tam};
    for (std::size_t p : PaginasDeEsquema(original)) {
        largos.insert(p * tam);
        largos.insert(p * tam + 300);
        largos.insert((p + 1) * tam);
    }
    const fs::path copia = temporal_ / "copia.mdb";
    for (std::size_t largo : largos) {
        if (largo >= original.size()) continue;
        Escribo(copia, original, largo);
        const long n = LeoTodo(copia);
        if (largo % tam != 0 || largo < 3 * tam)
            EXPECT_EQ(n, error::FormatoNoReconocido) << "largo " << largo;
        else
            EXPECT_TRUE(n == 0 || n == error::FormatoNoReconocido) << "largo " << largo << " número " << n;
    }
}

TEST_P(Robustez, DamagedSchemaPagesFailCleanly)
{
    RUTA_FIXTURE(ruta, GetParam());
    const Bytes original = prueba::LeoBytes(ruta);
    const std::size_t tam = TamPagina(original);
    const auto paginas = PaginasDeEsquema(original);
    // A longer run, for the sanitizer builds: TARVILO_VUELTAS=1000.
    const char* vueltas = std::getenv("TARVILO_VUELTAS");
    const int cuantas = vueltas ? std::atoi(vueltas) : 25;
    std::mt19937 azar(12345);
    const fs::path copia = temporal_ / "copia.mdb";
    Escribo(copia, original, original.size());
    for (int v = 0; v < cuantas; ++v) {
        const std::size_t pagina = paginas[azar() % paginas.size()];
        const int cambios = 1 + static_cast<int>(azar() % 8);
        std::vector<std::pair<std::size_t, std::uint8_t>> escritos;
        // Counts, offsets and row tables sit near the start of a page: aim there half the time.
        for (int c = 0; c < cambios; ++c) {
            const std::size_t desde = azar() % 2 ? azar() % 128 : azar() % tam;
            escritos.emplace_back(pagina * tam + desde, static_cast<std::uint8_t>(azar()));
        }
        Parcho(copia, escritos);
        const long n = LeoTodo(copia);
        EXPECT_TRUE(n == 0 || n == error::FormatoNoReconocido) << "vuelta " << v << " número " << n;
        for (auto& [posicion, valor] : escritos) valor = original[posicion];
        Parcho(copia, escritos);
    }
}

// Damage aimed at one table's definition: that table fails, the others still read.
TEST(DefinicionDanada, FailsOnlyForItsTable)
{
    RUTA_FIXTURE(ruta, "indexTestV2000.mdb");
    constexpr std::size_t Table1 = 24 * 4096;  // its definition page
    using Parche = std::pair<std::size_t, Bytes>;  // offset in the page, new bytes
    const Parche muchasColumnas{45, {0xFF, 0}};    // more columns than one page holds
    const struct {
        const char* caso;
        std::vector<Parche> parches;
    } casos[] = {
        {"la cadena de páginas vuelve a sí misma", {muchasColumnas, {4, {24, 0, 0, 0}}}},
        {"la siguiente página no existe", {muchasColumnas, {4, {0xFF, 0xFF, 0, 0}}}},
        {"la siguiente página es la cabecera", {muchasColumnas}},
        {"cuenta de índices absurda", {{47, {0xFF, 0xFF, 0xFF, 0x7F}}}},
        {"mapa de uso en una página inexistente", {{55, {0, 0xFF, 0xFF, 0}}}},
        {"clave sobre una columna inexistente", {{306 + 4, {40, 0}}}},
    };
    prueba::CarpetaTemporal temporal;
    const Bytes original = prueba::LeoBytes(ruta);
    for (const auto& c : casos) {
        Bytes danado = original;
        for (const auto& [donde, valor] : c.parches)
            std::copy(valor.begin(), valor.end(), danado.begin() + static_cast<std::ptrdiff_t>(Table1 + donde));
        prueba::EscriboBytes(temporal / "copia.mdb", danado);
        const auto base = OrigenAccess().Abrir((temporal / "copia.mdb").string(), "");
        EXPECT_EQ(base->Tabla("Table2").Name, "Table2") << c.caso;
        try {
            base->Tabla("Table1");
            ADD_FAILURE() << c.caso;
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Robustez,
                         ::testing::ValuesIn(prueba::TodosLosFixtures),
                         [](const auto& info) { return prueba::NombreDeFixture(info); });

}  // namespace
}  // namespace tarvilo
