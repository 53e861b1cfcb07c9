// Damage that libmdb would pass over with a warning or in silence, losing
// tables or rows: each is a failure that says what is damaged.
#include "access/definicion_tabla.h"
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace tarvilo {
namespace {

using prueba::Bytes;

// `original` with `danio` done to it, written as copia.mdb in `carpeta`.
template <typename Danio>
std::string CopiaDanada(const Bytes& original, const Danio& danio, const prueba::CarpetaTemporal& carpeta)
{
    Bytes copia = original;
    danio(copia);
    const std::string ruta = (carpeta / "copia.mdb").string();
    prueba::EscriboBytes(ruta, copia);
    return ruta;
}

constexpr std::size_t Tam = 2048;  // nwind.mdb is a Jet 3 file
constexpr std::size_t CuentaFilas = 8;
// Data pages of nwind.mdb's catalog (MSysObjects), as its usage map lists them.
constexpr std::size_t Catalogo1 = 18, Catalogo3 = 22;

std::uint16_t Lee16(const Bytes& b, std::size_t o) { return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8)); }
// The table definition that data page `p` belongs to (its 24-bit owner).
std::uint32_t DuenaDe(const Bytes& b, std::size_t p)
{
    return static_cast<std::uint32_t>(Lee16(b, p * Tam + 4) | (b[p * Tam + 6] << 16));
}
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
        const std::string danada = CopiaDanada(original, c.danio, temporal);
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

// nwind.mdb's Customers: its definition on page 77, its 91 rows on pages 79
// to 85; Employees' memos and OLE photos on long-value pages, the notes of
// the first employee on page 107, part of her photo on page 100.
constexpr std::size_t DefinicionClientes = 77, Clientes1 = 79, Clientes3 = 81, NotasDavolio = 107, Foto = 100;
constexpr std::size_t FilasDefinicion = 12;  // where a Jet 3 definition keeps its row count

std::size_t InicioFila(const Bytes& b, std::size_t pagina, std::size_t fila)
{
    return pagina * Tam + (Lee16(b, Offset(pagina, fila)) & 0x1FFF);
}
std::size_t FinFila(const Bytes& b, std::size_t pagina, std::size_t fila)
{
    return fila == 0 ? (pagina + 1) * Tam : pagina * Tam + (Lee16(b, Offset(pagina, fila - 1)) & 0x1FFF);
}
void Pongo32(Bytes& b, std::size_t o, std::uint32_t v)
{
    Pongo16(b, o, static_cast<std::uint16_t>(v));
    Pongo16(b, o + 2, static_cast<std::uint16_t>(v >> 16));
}
// True when `descripcion` holds the parts of `esperado` in order; "…" in
// `esperado` stands for any words between two parts.
bool DiceEnOrden(const std::string& descripcion, const std::string& esperado)
{
    const std::string puntos = "…";
    std::size_t desde = 0;
    for (std::size_t parte = 0;;) {
        const std::size_t fin = esperado.find(puntos, parte);
        desde = descripcion.find(esperado.substr(parte, fin == std::string::npos ? fin : fin - parte), desde);
        if (desde == std::string::npos) return false;
        if (fin == std::string::npos) return true;
        parte = fin + puntos.size();
    }
}

// Where the catalog row of the table `nombre` keeps its column `columna`
// (a fixed-size one: Id, Type) in a copy of nwind.mdb, as MSysObjects'
// own definition places it.
std::size_t EnCatalogo(const Bytes& b, const std::filesystem::path& ruta, const std::string& nombre,
                       const std::string& columna)
{
    const ArchivoJet archivo(ruta.string());
    const DefinicionTabla def = LeoDefinicion(archivo, 2, "MSysObjects");
    std::size_t tipo = 0, buscada = 0;
    for (const ColumnaDefinida& c : def.Columnas) {
        if (c.NombreCrudo == "Type") tipo = c.OffsetFijo;
        if (c.NombreCrudo == columna) buscada = c.OffsetFijo;
    }
    for (std::uint64_t pagina : def.Uso.Paginas) {
        const std::vector<std::uint8_t> p(b.begin() + static_cast<std::ptrdiff_t>(pagina * Tam),
                                          b.begin() + static_cast<std::ptrdiff_t>((pagina + 1) * Tam));
        for (std::size_t fila = 0; fila < Lee16(p, CuentaFilas); ++fila) {
            const auto u = UbicoFila(p, true, fila);
            // Not the place of a row moved elsewhere; the row where it went carries the deleted bit.
            if (!u || (Lee16(p, CuentaFilas + 2 + fila * 2) & 0x4000) != 0) continue;
            const auto inicio = p.begin() + static_cast<std::ptrdiff_t>(u->Inicio);
            const auto fin = inicio + static_cast<std::ptrdiff_t>(u->Largo);
            // A table's row: type 1, its name among its values.
            if (Lee16(p, u->Inicio + 1 + tipo) != 1 || std::search(inicio, fin, nombre.begin(), nombre.end()) == fin)
                continue;
            return pagina * Tam + u->Inicio + 1 + buscada;
        }
    }
    throw std::runtime_error("MSysObjects no tiene la tabla " + nombre);
}

// Damage in the catalog that would lose a table without a word; and a
// table's definition that is another table's.
TEST(Danio, DamageInTheCatalogNamesWhatItLoses)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Bytes original = prueba::LeoBytes(ruta);
    const ArchivoJet archivo(ruta.string());
    const auto tipoDe = [&](const char* tabla) { return EnCatalogo(original, ruta, tabla, "Type"); };
    const auto idDe = [&](const char* tabla) { return EnCatalogo(original, ruta, tabla, "Id"); };
    // MSysObjects' usage map: page and row as its definition on page 2 points to them.
    const std::uint32_t mapa = static_cast<std::uint32_t>(Lee16(original, 2 * Tam + 35)) |
                               (static_cast<std::uint32_t>(Lee16(original, 2 * Tam + 37)) << 16);
    const std::size_t paginaMapa = mapa >> 8;
    const auto filaMapa = UbicoFila(archivo.Pagina(paginaMapa), true, mapa & 0xFF);
    ASSERT_TRUE(filaMapa);
    const struct {
        const char* caso;
        std::function<void(Bytes&)> danio;
        std::function<void(BaseDatos&)> leo;  // after opening; none when opening must fail
        std::string esperado;
    } casos[] = {
        {"tabla de un tipo de objeto que Access no tiene",
         [&](Bytes& b) { Pongo16(b, tipoDe("Customers"), 8193); }, nullptr,
         "el objeto Customers de la fila …de la tabla MSysObjects es de un tipo que Access no tiene (8193)"},
        {"dos tablas en una definición",
         [&](Bytes& b) { std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(idDe("Customers")), 4, b.begin() + static_cast<std::ptrdiff_t>(idDe("Orders"))); },
         nullptr,
         "tiene su definición en la página 77, la de otra tabla del catálogo"},
        {"mapa de uso del catálogo vacío",
         [&](Bytes& b) {
             std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(paginaMapa * Tam + filaMapa->Inicio + 5),
                         filaMapa->Largo - 5, 0);
         },
         nullptr, "la tabla MSysObjects dice tener "},
        {"página del mapa de uso del catálogo cambiada por una de datos",
         [&](Bytes& b) { std::copy_n(b.begin() + Clientes1 * Tam, Tam, b.begin() + static_cast<std::ptrdiff_t>(paginaMapa * Tam)); },
         nullptr, "de la tabla MSysObjects"},
        {"definición de una tabla cambiada por la del catálogo",
         [](Bytes& b) { std::copy_n(b.begin() + 2 * Tam, Tam, b.begin() + DefinicionClientes * Tam); },
         [](BaseDatos& d) { d.Tabla("Customers"); },
         "la página 77, donde el catálogo pone la definición de la tabla Customers, tiene la de otra tabla: "},
    };
    prueba::CarpetaTemporal temporal;
    for (const auto& c : casos) {
        const std::string danada = CopiaDanada(original, c.danio, temporal);
        try {
            const auto base = OrigenAccess().Abrir(danada, "");
            ASSERT_TRUE(c.leo) << c.caso << ": se abrió";
            c.leo(*base);
            ADD_FAILURE() << c.caso << ": se leyó";
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
            EXPECT_TRUE(DiceEnOrden(e.Descripcion, c.esperado)) << c.caso << ": " << e.Descripcion;
            EXPECT_EQ(e.Descripcion.rfind("La base de datos '" + danada + "' está dañada: ", 0), 0u) << e.Descripcion;
        }
    }
}

// A table's count of rows is a figure Access keeps on the side: pages that
// hold more rows than it says are read whole, of system and user tables
// alike; fewer rows than it says were lost with their pages, which is damage.
TEST(Danio, TheCountOfRowsIsAHintTheRowsAreTheTruth)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Bytes original = prueba::LeoBytes(ruta);
    const auto definicion = [&](const char* tabla) {
        const std::size_t id = EnCatalogo(original, ruta, tabla, "Id");
        return (Lee16(original, id) | (static_cast<std::size_t>(original[id + 2]) << 16)) * Tam;
    };
    const auto cuenta = [&](const char* tabla, int cambio) {
        return [=](Bytes& b) {
            const std::size_t o = definicion(tabla) + FilasDefinicion;
            Pongo32(b, o, static_cast<std::uint32_t>(static_cast<int>(Lee16(b, o)) + cambio));
        };
    };
    const auto filas = [](BaseDatos& d, const char* tabla) {
        const auto leidas = d.Filas(tabla);
        std::vector<Valor> fila;
        std::size_t n = 0;
        while (leidas->Siguiente(fila)) ++n;
        return n;
    };
    const auto problemas = [](BaseDatos& d) {
        std::set<std::string> p;
        for (const Consulta& c : d.Consultas()) p.insert(c.Problema);
        return p;
    };
    const auto sana = OrigenAccess().Abrir(ruta.string(), "");
    const std::size_t tablas = sana->TableDefs().size(), clientes = filas(*sana, "Customers");
    const struct {
        const char* caso;
        std::function<void(Bytes&)> danio;
        std::function<void(BaseDatos&)> compruebo;  // none when opening must fail
        std::string esperado;                       // in the failure's description
    } casos[] = {
        {"el catálogo cuenta 5 filas de menos", cuenta("MSysObjects", -5),
         [&](BaseDatos& d) { EXPECT_EQ(d.TableDefs().size(), tablas); }, ""},
        {"MSysQueries cuenta 8 filas de menos", cuenta("MSysQueries", -8),
         [&](BaseDatos& d) { EXPECT_EQ(problemas(d), std::set<std::string>{""}); }, ""},
        {"Customers cuenta 3 filas de menos", cuenta("Customers", -3),
         [&](BaseDatos& d) { EXPECT_EQ(filas(d, "Customers"), clientes); }, ""},
        {"el catálogo cuenta una fila de más", cuenta("MSysObjects", 1), nullptr, "la tabla MSysObjects dice tener "},
        {"MSysQueries cuenta una fila de más", cuenta("MSysQueries", 1),
         [&](BaseDatos& d) {
             const auto p = problemas(d);
             ASSERT_EQ(p.size(), 1u);
             EXPECT_TRUE(DiceEnOrden(*p.begin(), "no se puede leer: la tabla MSysQueries dice tener …filas y sus "
                                                 "páginas guardan"))
                 << *p.begin();
         },
         ""},
    };
    prueba::CarpetaTemporal temporal;
    for (const auto& c : casos) {
        const std::string danada = CopiaDanada(original, c.danio, temporal);
        try {
            const auto base = OrigenAccess().Abrir(danada, "");
            ASSERT_TRUE(c.compruebo) << c.caso << ": se abrió";
            c.compruebo(*base);
        } catch (const ErrorJet& e) {
            EXPECT_FALSE(c.compruebo) << c.caso << ": " << e.Descripcion;
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
            EXPECT_NE(e.Descripcion.find(c.esperado), std::string::npos) << c.caso << ": " << e.Descripcion;
        }
    }
}

// Damage in MSysRelationships leaves out the relationship whose row it
// hits, or all of them when no row can be told to be whole; the tables are
// read, without the indexes of the relationships left out, and the reader
// says what it left out.
TEST(Danio, DamageInTheRelationshipsLeavesThemOut)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const Bytes original = prueba::LeoBytes(ruta);
    const auto definicion = [&](const char* tabla) {
        const std::size_t id = EnCatalogo(original, ruta, tabla, "Id");
        return static_cast<std::uint32_t>(Lee16(original, id) | (original[id + 2] << 16));
    };
    const std::uint32_t relaciones = definicion("MSysRelationships");
    // `por` over `buscado` in MSysRelationships' rows only.
    const auto enRelaciones = [=](std::string buscado, std::string por) {
        return [=](Bytes& b) {
            for (std::size_t p = 1; p < b.size() / Tam; ++p) {
                if (b[p * Tam] != 0x01 || DuenaDe(b, p) != relaciones) continue;
                const auto inicio = b.begin() + static_cast<std::ptrdiff_t>(p * Tam);
                for (auto it = inicio; (it = std::search(it, inicio + Tam, buscado.begin(), buscado.end())) != inicio + Tam;)
                    it = std::copy(por.begin(), por.end(), it);
            }
        };
    };
    const auto indices = [](BaseDatos& d) {
        std::vector<std::string> nombres;
        for (const Index& i : d.Tabla("Orders").Indexes) nombres.push_back(i.Name);
        return nombres;
    };
    const auto sana = OrigenAccess().Abrir(ruta.string(), "");
    const std::size_t todas = sana->Relations().size();
    const std::size_t indicesOrders = indices(*sana).size();
    const struct {
        const char* caso;
        std::function<void(Bytes&)> danio;
        std::size_t quedan;       // relationships read
        std::string objeto;       // what is left out
        std::string motivo;       // why, in order
        std::size_t sinIndices;   // relationship indexes of Orders gone
    } casos[] = {
        {"MSysRelationships hecha un contenedor",
         [&](Bytes& b) { Pongo16(b, EnCatalogo(original, ruta, "MSysRelationships", "Type"), 3); }, 0, "las relaciones",
         "el catálogo no tiene la tabla de sistema MSysRelationships", 3},
        {"columna de una relación con un carácter de control", enRelaciones("ShipVia", "Ship\x7Fia"), todas - 1,
         "la relación ShippersOrders", "el nombre de la relación ShippersOrders de la fila …tiene caracteres de control",
         1},
        {"nombre de una relación con un carácter de control", enRelaciones("EmployeesOrders", "Employees\x01rders"), 0,
         "las relaciones", "el nombre de la relación de la fila …tiene caracteres de control", 3},
        {"página de MSysRelationships a ceros",
         [&](Bytes& b) {
             for (std::size_t p = 1; p < b.size() / Tam; ++p)
                 if (b[p * Tam] == 0x01 && DuenaDe(b, p) == relaciones)
                     std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(p * Tam), Tam, 0);
         },
         0, "las relaciones", "de la tabla MSysRelationships", 3},
    };
    prueba::CarpetaTemporal temporal;
    for (const auto& c : casos) {
        const std::string danada = CopiaDanada(original, c.danio, temporal);
        const auto base = OrigenAccess().Abrir(danada, "");
        EXPECT_EQ(indices(*base).size(), indicesOrders - c.sinIndices) << c.caso;
        EXPECT_EQ(base->Relations().size(), c.quedan) << c.caso;
        const auto omisiones = base->Omisiones();
        ASSERT_EQ(omisiones.size(), 1u) << c.caso;
        EXPECT_EQ(omisiones[0].Objeto, c.objeto) << c.caso;
        EXPECT_TRUE(DiceEnOrden(omisiones[0].Motivo, c.motivo)) << c.caso << ": " << omisiones[0].Motivo;
        EXPECT_EQ(omisiones[0].Motivo.find(danada), std::string::npos) << omisiones[0].Motivo;
    }
}

// A table's definition overwritten by that of a table without rows or
// indexes, whose pages cannot tell: the usage map, each table's own, does.
TEST(Danio, ADefinitionOverwrittenByThatOfAnEmptyTableIsDamage)
{
    RUTA_FIXTURE(ruta, "githubIssue16.accdb");
    // Where the catalog puts the definitions of Designation and of the empty MSysComplexType_UnsignedByte.
    constexpr std::size_t TamAce = 4096, Designation = 42, Vacia = 23;
    Bytes copia = prueba::LeoBytes(ruta);
    std::copy_n(copia.begin() + Vacia * TamAce, TamAce, copia.begin() + Designation * TamAce);
    prueba::CarpetaTemporal temporal;
    const std::string danada = (temporal / "copia.accdb").string();
    prueba::EscriboBytes(danada, copia);
    const auto base = OrigenAccess().Abrir(danada, "");
    for (const char* tabla : {"Designation", "MSysComplexType_UnsignedByte"})
        try {
            base->Filas(tabla);
            ADD_FAILURE() << tabla << ": se leyó";
        } catch (const ErrorJet& e) {
            EXPECT_NE(e.Descripcion.find("tiene el mapa de uso de la tabla"), std::string::npos) << e.Descripcion;
        }
    EXPECT_EQ(base->Tabla("Donor").Name, "Donor");
}

// Makes row `fila` of `pagina` a row moved elsewhere: its place marked, its bytes where it went.
void Muevo(Bytes& b, std::size_t pagina, std::size_t fila, std::uint32_t adonde)
{
    Pongo16(b, Offset(pagina, fila), Lee16(b, Offset(pagina, fila)) | 0x4000);
    Pongo32(b, InicioFila(b, pagina, fila), adonde);
}

// Damage in the rows: a page, a row, the table of a row's values, a moved
// row, a long value, the hidden table of a complex column. libmdb would
// pass over most of them, leaving rows out or values cut.
TEST(Danio, DamagedRowsFailNamingTheTable)
{
    const Caso casos[] = {
        {"página de datos a ceros", [](Bytes& b) { std::fill_n(b.begin() + Clientes3 * Tam, Tam, 0); }, "Customers",
         "la página 81 de la tabla Customers no es una de sus páginas de datos"},
        {"página de datos de otra tabla", [](Bytes& b) { Pongo32(b, Clientes3 * Tam + 4, 2); }, "Customers",
         "la página 81 de la tabla Customers no es una de sus páginas de datos"},
        {"fila que sale de su página", [](Bytes& b) { Pongo16(b, Offset(Clientes1, 2), 0x0FFF); }, "Customers",
         "la fila 2 de la página 79 de la tabla Customers sale de su página"},
        {"fila con más columnas que su tabla", [](Bytes& b) { b[InicioFila(b, Clientes1, 2)] = 0xFF; }, "Customers",
         "la fila 2 de la página 79 de la tabla Customers no tiene la forma de una fila de la tabla"},
        {"cuenta de valores variables imposible",
         [](Bytes& b) {
             const std::size_t mascara = (b[InicioFila(b, Clientes1, 2)] + 7) / 8;
             b[FinFila(b, Clientes1, 2) - mascara - 1] = 0xFE;
         },
         "Customers", "la fila 2 de la página 79 de la tabla Customers no tiene la forma de una fila de la tabla"},
        {"fila borrada sin descontarla", [](Bytes& b) { Pongo16(b, Offset(Clientes1, 2), Lee16(b, Offset(Clientes1, 2)) | 0x8000); },
         "Customers", "la tabla Customers dice tener 91 filas y sus páginas guardan 90"},
        {"una fila de más en la cuenta", [](Bytes& b) { Pongo32(b, DefinicionClientes * Tam + FilasDefinicion, 92); },
         "Customers", "la tabla Customers dice tener 92 filas y sus páginas guardan 91"},
        {"fila movida a una fila que no existe", [](Bytes& b) { Muevo(b, Clientes1, 2, (Clientes1 << 8) | 200); },
         "Customers", "la fila 2 de la página 79 de la tabla Customers fue movida a una fila que no existe"},
        {"fila movida fuera del archivo", [](Bytes& b) { Muevo(b, Clientes1, 2, 0xFFFFFF00u); }, "Customers",
         "la página 16777215 de la tabla Customers no existe"},
        {"fila movida a la página de otra tabla", [](Bytes& b) { Muevo(b, Clientes1, 2, 2u << 8); }, "Customers",
         "la página 2 de la tabla Customers no es una de sus páginas de datos"},
        {"fila movida a sí misma", [](Bytes& b) { Muevo(b, Clientes1, 2, (Clientes1 << 8) | 2); }, "Customers",
         "la fila 2 de la página 79 de la tabla Customers fue movida más veces de las que Access la mueve"},
        {"memo en una página que no es de valores largos",
         [](Bytes& b) { std::copy_n("XXXX", 4, b.begin() + NotasDavolio * Tam + 4); }, "Employees",
         "de la tabla Employees tiene un valor largo dañado"},
        {"foto con una página de su cadena a ceros", [](Bytes& b) { std::fill_n(b.begin() + Foto * Tam, Tam, 0); },
         "Employees", "la columna Photo de la fila"},
    };
    RUTA_FIXTURE(ruta, "nwind.mdb");
    prueba::CarpetaTemporal temporal;
    const Bytes original = prueba::LeoBytes(ruta);
    for (const Caso& c : casos) {
        const std::string danada = CopiaDanada(original, c.danio, temporal);
        try {
            const auto base = OrigenAccess().Abrir(danada, "");
            const auto filas = base->Filas(c.tabla);
            std::vector<Valor> fila;
            while (filas->Siguiente(fila)) {
            }
            ADD_FAILURE() << c.caso << ": se leyó";
        } catch (const ErrorJet& e) {
            EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << c.caso;
            EXPECT_NE(e.Descripcion.find(c.esperado), std::string::npos) << c.caso << ": " << e.Descripcion;
            EXPECT_EQ(e.Descripcion.rfind("La base de datos '" + danada + "' está dañada: ", 0), 0u) << e.Descripcion;
        }
    }
}

// The hidden table of an attachment column: its damage names it and the column.
TEST(Danio, DamagedValuesOfAComplexColumnNameTheColumnsTable)
{
    RUTA_FIXTURE(ruta, "complexDataTestV2010.accdb");
    constexpr std::size_t TamAce = 4096, PaginaAdjuntos = 49;
    Bytes copia = prueba::LeoBytes(ruta);
    std::fill_n(copia.begin() + PaginaAdjuntos * TamAce, TamAce, 0);
    prueba::CarpetaTemporal temporal;
    const std::string danada = (temporal / "copia.accdb").string();
    prueba::EscriboBytes(danada, copia);
    try {
        OrigenAccess().Abrir(danada, "")->Filas("Table1");
        ADD_FAILURE() << "se leyó";
    } catch (const ErrorJet& e) {
        EXPECT_EQ(e.Numero, error::FormatoNoReconocido);
        EXPECT_NE(e.Descripcion.find("(los valores de la columna attach-data de la tabla Table1) no es una de sus "
                                     "páginas de datos"),
                  std::string::npos)
            << e.Descripcion;
    }
}

// A row that grew and no longer fit its page is moved: its place keeps where
// it went, and the row there is marked deleted so that a scan meets it once.
// libmdb passes over both.
TEST(Danio, MovedRowIsReadWhereItWent)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto ids = [](const std::string& archivo) {
        const auto base = OrigenAccess().Abrir(archivo, "");
        const auto filas = base->Filas("Customers");
        std::vector<std::string> r;
        std::vector<Valor> fila;
        while (filas->Siguiente(fila)) r.push_back(fila[0].Texto);
        return r;
    };
    std::vector<std::string> esperados = ids(ruta.string());
    Bytes copia = prueba::LeoBytes(ruta);
    // Row 5 of the first page goes to the place of row 3, whose own row is gone.
    Muevo(copia, Clientes1, 3, (Clientes1 << 8) | 5);
    Pongo16(copia, Offset(Clientes1, 5), Lee16(copia, Offset(Clientes1, 5)) | 0x8000);
    Pongo32(copia, DefinicionClientes * Tam + FilasDefinicion, 90);
    esperados[3] = esperados[5];
    esperados.erase(esperados.begin() + 5);

    prueba::CarpetaTemporal temporal;
    const std::string movida = (temporal / "movida.mdb").string();
    prueba::EscriboBytes(movida, copia);
    EXPECT_EQ(ids(movida), esperados);
}

}  // namespace
}  // namespace tarvilo
