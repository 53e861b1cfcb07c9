// Damage that libmdb would pass over with a warning or in silence, losing
// tables or rows: each is a failure that says what is damaged.
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvilo {
namespace {

using prueba::Bytes;

constexpr std::size_t Tam = 2048;  // nwind.mdb is a Jet 3 file
constexpr std::size_t CuentaFilas = 8;
// Data pages of nwind.mdb's catalog (MSysObjects), as its usage map lists them.
constexpr std::size_t Catalogo1 = 18, Catalogo3 = 22;

std::uint16_t Lee16(const Bytes& b, std::size_t o) { return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8)); }
void Pongo16(Bytes& b, std::size_t o, std::uint16_t v)
{
    b[o] = static_cast<std::uint8_t>(v);
    b[o + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::size_t Offset(std::size_t pagina, std::size_t fila) { return pagina * Tam + CuentaFilas + 2 + fila * 2; }

// Writes `por` over every occurrence of `texto` on pages of kind `tipo`.
void Reemplazo(Bytes& b, std::uint8_t tipo, const std::string& buscado, const std::string& por)
{
    const Bytes texto(buscado.begin(), buscado.end());
    for (std::size_t p = 1; p < b.size() / Tam; ++p) {
        if (b[p * Tam] != tipo) continue;
        const auto inicio = b.begin() + static_cast<std::ptrdiff_t>(p * Tam);
        for (auto it = inicio; (it = std::search(it, inicio + Tam, texto.begin(), texto.end())) != inicio + Tam;)
            it = std::copy(por.begin(), por.end(), it);
    }
}

struct Caso {
    const char* caso;
    std::function<void(Bytes&)> danio;
    const char* tabla;      // read after opening; none when opening must fail
    std::string esperado;   // in the failure's description
};

TEST(Danio, EachDamageFailsSayingWhere)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Caso casos[] = {
        {"página del catálogo a ceros",
         [](Bytes& b) { std::fill_n(b.begin() + Catalogo3 * Tam, Tam, 0); }, nullptr,
         "la página 22 de la tabla MSysObjects no es una de sus páginas de datos"},
        {"página del catálogo cambiada por otra",
         [](Bytes& b) {
             std::swap_ranges(b.begin() + Catalogo3 * Tam, b.begin() + (Catalogo3 + 1) * Tam, b.begin() + 30 * Tam);
         },
         nullptr, "la página 22 de la tabla MSysObjects no es una de sus páginas de datos"},
        {"fila que sale de su página", [](Bytes& b) { Pongo16(b, Offset(Catalogo1, 2), 0x0FFF); }, nullptr,
         "la fila 2 de la página 18 de la tabla MSysObjects sale de su página"},
        {"fila de un byte, sin sitio para sus columnas",
         [](Bytes& b) { Pongo16(b, Offset(Catalogo1, 2), Lee16(b, Offset(Catalogo1, 1)) - 1); }, nullptr,
         "la fila 2 de la página 18 de la tabla MSysObjects no tiene la forma de una fila de la tabla"},
        {"fila con más columnas que su tabla",
         [](Bytes& b) { b[Catalogo1 * Tam + (Lee16(b, Offset(Catalogo1, 2)) & 0x1FFF)] = 0xFF; }, nullptr,
         "la fila 2 de la página 18 de la tabla MSysObjects no tiene la forma de una fila de la tabla"},
        {"más filas de las que caben en la página",
         [](Bytes& b) { Pongo16(b, Catalogo1 * Tam + CuentaFilas, 2000); }, nullptr, "de la página 18 de la tabla MSysObjects"},
        {"nombre de tabla con un carácter de control",
         [](Bytes& b) { Reemplazo(b, 0x01, "Ums\xE4tze", "Um\x01\xE4tze"); }, nullptr, "tiene caracteres de control"},
        {"nombre de columna con un carácter de control",
         [](Bytes& b) { Reemplazo(b, 0x02, "ShipVia", "Ship\x7Fia"); }, "Orders",
         "el nombre de la columna 7 de la tabla Orders tiene caracteres de control"},
        {"nombre de índice con un carácter de control",
         [](Bytes& b) { Reemplazo(b, 0x02, "ShippedDate", "Shipped\x02" "ate"); }, "Orders",
         "de la tabla Orders tiene caracteres de control"},
    };
    prueba::CarpetaTemporal temporal;
    const Bytes original = prueba::LeoBytes(ruta);
    for (const Caso& c : casos) {
        Bytes copia = original;
        c.danio(copia);
        const std::string danada = (temporal / "copia.mdb").string();
        prueba::EscriboBytes(danada, copia);
        try {
            const auto base = OrigenAccess().Abrir(danada, "");
            ASSERT_NE(c.tabla, nullptr) << c.caso << ": se abrió";
            base->Tabla(c.tabla);
            ADD_FAILURE() << c.caso << ": se leyó";
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
            EXPECT_NE(e.Descripcion.find(c.esperado), std::string::npos) << c.caso << ": " << e.Descripcion;
            EXPECT_EQ(e.Descripcion.rfind("La base de datos '" + danada + "' está dañada: ", 0), 0u) << e.Descripcion;
        }
    }
}

}  // namespace
}  // namespace tarvilo
