// Long values: kept in the row, in one page row, or in a chain of rows; a
// chain that loops or breaks off is damage, not a reason to hang.
#include "access/archivo_jet.h"
#include "access/valor_largo.h"
#include "model/base_datos.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

using prueba::Bytes;

constexpr std::uint32_t PaginaLarga = 15;  // the last page of adox_jet4.mdb
constexpr std::size_t Tam = 4096;

Bytes U32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

Bytes Texto(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::uint32_t Puntero(std::uint32_t fila) { return (PaginaLarga << 8) | fila; }

// A Jet 4 long-value page holding `filas`, stored from the end of the page back.
Bytes PaginaDeValores(const std::vector<Bytes>& filas)
{
    Bytes p(Tam, 0);
    p[0] = 0x01;
    p[1] = 0x01;
    std::copy_n("LVAL", 4, p.begin() + 4);
    p[12] = static_cast<std::uint8_t>(filas.size());
    std::size_t fin = Tam;
    for (std::size_t i = 0; i < filas.size(); ++i) {
        fin -= filas[i].size();
        std::copy(filas[i].begin(), filas[i].end(), p.begin() + static_cast<std::ptrdiff_t>(fin));
        p[14 + 2 * i] = static_cast<std::uint8_t>(fin);
        p[15 + 2 * i] = static_cast<std::uint8_t>(fin >> 8);
    }
    return p;
}

Bytes Campo(std::uint32_t marca, std::uint32_t puntero) { return U32(marca) + U32(puntero) + U32(0); }

class ValorLargo : public ::testing::Test {
protected:
    // A copy of a Jet 4 fixture whose last page holds `filas`.
    const ArchivoJet& Archivo(const std::vector<Bytes>& filas)
    {
        const auto ruta = prueba::CarpetaFixtures() / "adox_jet4.mdb";
        Bytes b = prueba::LeoBytes(ruta);
        const Bytes pagina = PaginaDeValores(filas);
        std::copy(pagina.begin(), pagina.end(), b.begin() + PaginaLarga * Tam);
        prueba::EscriboBytes(temporal_ / "valores.mdb", b);
        archivo_ = std::make_unique<ArchivoJet>((temporal_ / "valores.mdb").string());
        return *archivo_;
    }

    void SetUp() override
    {
        RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    }

    prueba::CarpetaTemporal temporal_;
    std::unique_ptr<ArchivoJet> archivo_;
};

std::string Leido(const ArchivoJet& archivo, const Bytes& campo)
{
    const auto v = LeoValorLargo(archivo, campo);
    return std::string(v.begin(), v.end());
}

TEST_F(ValorLargo, ReadsEachWayOfKeepingAValue)
{
    const ArchivoJet& a = Archivo({U32(Puntero(1)) + Texto("abc"), U32(0) + Texto("de"), Texto("hola!")});
    EXPECT_EQ(Leido(a, Campo(0x80000003u, 0) + Texto("xyz")), "xyz");
    EXPECT_EQ(Leido(a, Campo(0x40000005u, Puntero(2))), "hola!");
    EXPECT_EQ(Leido(a, Campo(5, Puntero(0))), "abcde");
    // The stated length wins over what the rows hold beyond it.
    EXPECT_EQ(Leido(a, Campo(4, Puntero(0))), "abcd");
}

TEST_F(ValorLargo, DamageIsAFormatError)
{
    const ArchivoJet& a = Archivo({U32(Puntero(1)) + Texto("abc"), U32(Puntero(0)) + Texto("de"), Bytes{1, 2}});
    const struct {
        const char* caso;
        Bytes campo;
    } casos[] = {
        {"cadena que vuelve sobre sí misma", Campo(100, Puntero(0))},
        {"fila más corta que su puntero", Campo(100, Puntero(2))},
        {"fila que la página no tiene", Campo(0x40000005u, Puntero(7))},
        {"página fuera del archivo", Campo(0x40000005u, (500u << 8) | 0)},
        {"página cero", Campo(0x40000005u, 0)},
        {"página que no es de valores largos (la definición del catálogo)", Campo(0x40000001u, (2u << 8) | 0)},
        {"valor más largo que el archivo", Campo(0x3FFFFFFFu, Puntero(0))},
        {"valor en la fila más largo que ella", Campo(0x80000009u, 0) + Texto("xyz")},
        {"cabecera cortada", Bytes{1, 2, 3}},
    };
    for (const auto& c : casos) {
        try {
            LeoValorLargo(a, c.campo);
            ADD_FAILURE() << c.caso;
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
        }
    }
}

}  // namespace
}  // namespace tarvilo
