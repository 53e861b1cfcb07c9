// The property block is checked and cleaned before libmdb parses it.
#include "access/mdb.h"
#include "access/propiedades.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace tarvilo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Little-endian: U16(0x1234) is {0x34, 0x12}, and U32 is the low U16 followed by the high one.
Bytes U16(std::size_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes U32(std::size_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// Only valid for ASCII text: each character is followed by a zero byte.
Bytes Utf16(const std::string& ascii)
{
    Bytes b;
    for (char c : ascii) b = b + Bytes{static_cast<std::uint8_t>(c), 0};
    return b;
}

// The chunk length counts its own 6-byte header (a 4-byte length plus a 2-byte kind). For example,
// 10 bytes of content give a length of 16.
Bytes Trozo(std::uint16_t tipo, const Bytes& contenido) { return U32(6 + contenido.size()) + U16(tipo) + contenido; }

Bytes Nombres(const std::vector<std::string>& nombres)
{
    Bytes b;
    // Each name is preceded by its length in bytes, twice its character count. For example,
    // "Required" gets 16.
    for (const std::string& n : nombres) b = b + U16(n.size() * 2) + Utf16(n);
    return Trozo(0x80, b);
}

struct Valor {
    std::uint8_t Tipo;
    std::uint16_t Nombre;
    Bytes Dato;
    // Nombre is an index into the name list, so 0 is "Required" and 1 is "DefaultValue" in
    // NombresBuenos.
    int Largo = -1;  // the entry's stated length; -1 for the right one
};

// The values of a column, or with `clase` 0 and no name those of the table itself.
Bytes Valores(const std::string& columna, const std::vector<Valor>& valores, std::uint16_t clase = 1)
{
    // The leading U32(0) is the block header's length; the cleaner rewrites it, and the tests
    // either recompute it or zero it.
    Bytes b = U32(0) + U16(columna.size() * 2) + Utf16(columna);
    for (const Valor& v : valores)
        b = b + U16(v.Largo < 0 ? 8 + v.Dato.size() : static_cast<std::size_t>(v.Largo)) + Bytes{0, v.Tipo} +
            U16(v.Nombre) + U16(v.Dato.size()) + v.Dato;
    return Trozo(clase, b);
}

const Bytes Mr2{'M', 'R', '2', 0};
const Bytes NombresBuenos = Nombres({"Required", "DefaultValue", "ColumnWidth", "Description", "ValidationRule",
                                     "ValidationText", "AllowZeroLength", "Expression", "ResultType"});
const Valor Requerido{1, 0, {1}};
const Valor Defecto{10, 1, Utf16("=No")};

TEST(Propiedades, ASoundBlockComesOutAsItWent)
{
    const Bytes bloque = Mr2 + NombresBuenos + Valores("Activo", {Requerido, Defecto, {3, 2, {0x10, 0x0E}}});
    const auto limpio = LimpioPropiedades(bloque);
    ASSERT_TRUE(limpio);
    // The block header's own length is rewritten; libmdb does not read it.
    Bytes esperado = bloque;
    // This is the offset of the U32(0) placeholder: after the marker, the names chunk and the
    // values chunk's 6-byte header. The rewritten value counts from the placeholder to the end of
    // the block.
    const std::size_t cabecera = Mr2.size() + NombresBuenos.size() + 6;
    std::copy_n(U32(bloque.size() - cabecera).begin(), 4, esperado.begin() + static_cast<std::ptrdiff_t>(cabecera));
    EXPECT_EQ(*limpio, esperado);
}

TEST(Propiedades, ADamagedStructureIsRefused)
{
    const struct {
        const char* caso;
        Bytes bloque;
    } casos[] = {
        {"otra marca", Bytes{'X', 'Y', 'Z', 0} + NombresBuenos},
        {"vacío", {}},
        // libmdb would never leave this entry.
        {"entrada de largo cero", Mr2 + NombresBuenos + Valores("c", {{1, 0, {1}, 0}})},
        {"entrada más corta que su valor", Mr2 + NombresBuenos + Valores("c", {{10, 1, Utf16("abc"), 9}})},
        {"entrada que pasa del trozo", Mr2 + NombresBuenos + Valores("c", {{10, 1, Utf16("abc"), 40}})},
        {"nombre inexistente", Mr2 + NombresBuenos + Valores("c", {{1, 9, {1}}})},
        {"nombre que pasa del trozo", Mr2 + Trozo(0x80, U16(20) + Utf16("ab"))},
        {"trozo de largo menor que su cabecera", Mr2 + U32(3) + U16(0x80)},
        {"trozo que pasa del bloque", Mr2 + U32(500) + U16(0x80) + U16(0)},
        {"cabecera de trozo cortada", Mr2 + U32(6)},
    };
    for (const auto& c : casos) EXPECT_FALSE(LimpioPropiedades(c.bloque)) << c.caso;
}

// Each of these values is dropped on its own while the block as a whole is accepted. Only Defecto
// survives, and the repeated DefaultValue loses to the first one.
TEST(Propiedades, ValuesLibmdbWouldReadPastAreLeftOut)
{
    const Bytes bloque = Mr2 + NombresBuenos +
                         Valores("c", {
                                          {1, 0, {}},                // Boolean without its byte
                                          {4, 2, {1, 2}},            // Long of two bytes
                                          {5, 2, Bytes(8, 0)},       // Currency: read from libmdb's page buffer
                                          Defecto,
                                          {10, 1, Utf16("=Sí")},     // the same name again
                                      });
    const Bytes esperado = Mr2 + NombresBuenos + Valores("c", {Defecto});
    const auto limpio = LimpioPropiedades(bloque);
    ASSERT_TRUE(limpio);
    Bytes sinCabecera = *limpio, esperadoSinCabecera = esperado;
    const auto cabecera = static_cast<std::ptrdiff_t>(Mr2.size() + NombresBuenos.size() + 6);
    // The header length differs once entries are dropped, so both copies zero it and compare
    // everything else.
    std::fill_n(sinCabecera.begin() + cabecera, 4, 0);
    std::fill_n(esperadoSinCabecera.begin() + cabecera, 4, 0);
    EXPECT_EQ(sinCabecera, esperadoSinCabecera);
}

TEST(Propiedades, ValuesBeforeAnyNamesAreLeftOut)
{
    // The values chunk comes before any name list, so its indices refer to nothing and the whole
    // chunk is dropped.
    const auto limpio = LimpioPropiedades(Mr2 + Valores("c", {Requerido}) + NombresBuenos);
    ASSERT_TRUE(limpio);
    EXPECT_EQ(*limpio, Mr2 + NombresBuenos);
}

// The cleaned block is one libmdb reads back into the values it holds.
TEST(Propiedades, LibmdbReadsTheCleanedBlock)
{
    RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    MdbHandle* mdb = mdb_open(ruta.c_str(), MDB_NOFLAGS);
    ASSERT_NE(mdb, nullptr);
    // The one-byte Long is dropped by the cleaner, so libmdb ends up with no ColumnWidth and only
    // the two good values.
    auto limpio = LimpioPropiedades(Mr2 + NombresBuenos + Valores("Activo", {Requerido, {4, 2, {1}}, Defecto}));
    ASSERT_TRUE(limpio);
    GPtrArray* props = mdb_kkd_to_props(mdb, limpio->data(), limpio->size());
    ASSERT_NE(props, nullptr);
    // Only one named block goes in, so libmdb must make exactly one properties entry.
    ASSERT_EQ(props->len, 1u);
    auto* p = static_cast<MdbProperties*>(g_ptr_array_index(props, 0));
    EXPECT_STREQ(p->name, "Activo");
    EXPECT_STREQ(static_cast<const char*>(g_hash_table_lookup(p->hash, "Required")), "yes");
    EXPECT_STREQ(static_cast<const char*>(g_hash_table_lookup(p->hash, "DefaultValue")), "=No");
    EXPECT_EQ(g_hash_table_lookup(p->hash, "ColumnWidth"), nullptr);
    mdb_free_props(p);
    g_ptr_array_free(props, TRUE);
    mdb_close(mdb);
}

// What the reader takes of a block is what libmdb's own parser makes of it.
TEST(Propiedades, ColumnsGetWhatLibmdbsParserGivesThem)
{
    RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    MdbHandle* mdb = mdb_open(ruta.c_str(), MDB_NOFLAGS);
    ASSERT_NE(mdb, nullptr);
    const Valor noRequerido{1, 0, {0}};
    const Valor requeridoComoTexto{10, 0, Utf16("yes")};
    const Valor defectoMemo{12, 1, Utf16("Now()")};
    const Valor defectoLargo{4, 1, {7, 0, 0, 0}};
    const Valor defectoVacio{10, 1, {}};
    const std::vector<Valor> diseno{{12, 3, Utf16("Precio de venta")}, {10, 4, Utf16(">=0")},
                                    {10, 5, Utf16("Sin negativos")}, {1, 6, {0}}};
    const std::vector<Valor> calculada{{12, 7, Utf16("[A]*2")}, {2, 8, {5}}};
    const std::pair<const char*, Bytes> casos[] = {
        {"description, validation rule and text, no zero length", NombresBuenos + Valores("A", diseno)},
        {"a calculated column's expression and result type", NombresBuenos + Valores("A", calculada)},
        {"both values", NombresBuenos + Valores("A", {Requerido, Defecto})},
        {"not required", NombresBuenos + Valores("A", {noRequerido})},
        {"required written as text", NombresBuenos + Valores("A", {requeridoComoTexto})},
        {"a memo default", NombresBuenos + Valores("A", {defectoMemo})},
        {"a Long default", NombresBuenos + Valores("A", {defectoLargo})},
        {"an empty default", NombresBuenos + Valores("A", {defectoVacio})},
        {"the table's own block has no name", NombresBuenos + Valores("", {Requerido}) + Valores("A", {Defecto})},
        {"the first block of a name is the column's",
         NombresBuenos + Valores("A", {Defecto}) + Valores("A", {Requerido}) + Valores("B", {noRequerido})},
        {"a later name list",
         NombresBuenos + Valores("A", {Requerido}) + Nombres({"DefaultValue", "Required"}) + Valores("B", {Requerido})},
    };
    for (const auto& [que, bloque] : casos) {
        auto limpio = LimpioPropiedades(Mr2 + bloque);
        ASSERT_TRUE(limpio) << que;
        // The reader's own parse and libmdb's are run on the same cleaned block and compared entry
        // by entry.
        const auto nuestras = PropiedadesDeTabla(mdb, *limpio, ruta.string()).Columnas;
        GPtrArray* props = mdb_kkd_to_props(mdb, limpio->data(), limpio->size());
        ASSERT_NE(props, nullptr) << que;
        std::size_t conNombre = 0;
        for (guint i = 0; i < props->len; ++i) {
            auto* p = static_cast<MdbProperties*>(g_ptr_array_index(props, i));
            // Blocks without a name belong to the table itself and are compared in the next test,
            // not here.
            if (p->name == nullptr) continue;
            const auto it = nuestras.find(p->name);
            ASSERT_NE(it, nuestras.end()) << que << ": " << p->name;
            // When a name repeats, only its first block is compared, matching the reader, which
            // keeps the first block per column.
            if (std::any_of(props->pdata, props->pdata + i, [&](gpointer q) {
                    const char* n = static_cast<MdbProperties*>(q)->name;
                    return n != nullptr && std::string(n) == p->name;
                }))
                continue;  // a column takes the first block of its name
            ++conNombre;
            const PropiedadesCampo& c = it->second;
            for (const auto& [clave, nuestro] :
                 {std::pair{"Required", c.Required}, std::pair{"DefaultValue", c.DefaultValue},
                  std::pair{"Description", c.Description}, std::pair{"ValidationRule", c.ValidationRule},
                  std::pair{"ValidationText", c.ValidationText}, std::pair{"AllowZeroLength", c.AllowZeroLength},
                  std::pair{"Expression", c.Expression}, std::pair{"ResultType", c.ResultType}}) {
                const auto* suyo = static_cast<const char*>(g_hash_table_lookup(p->hash, clave));
                // Each property must be present in both parses or absent from both. When present,
                // the text must be equal.
                EXPECT_EQ(nuestro.has_value(), suyo != nullptr) << que << ": " << p->name << " " << clave;
                if (nuestro && suyo) {
                    EXPECT_EQ(*nuestro, suyo) << que << ": " << p->name << " " << clave;
                }
            }
        }
        // The reader may hold no columns beyond the distinct named blocks that libmdb produced.
        EXPECT_EQ(nuestras.size(), conNombre) << que;
        // Each properties entry is freed before the array that holds it.
        for (guint i = 0; i < props->len; ++i) mdb_free_props(static_cast<MdbProperties*>(g_ptr_array_index(props, i)));
        g_ptr_array_free(props, TRUE);
    }
    mdb_close(mdb);
}

// The table's own values are in its block of kind 0 without a name: not in a
// column's block, not in an unnamed block of another kind, not in a second one.
TEST(Propiedades, TheTablesOwnAreInItsUnnamedBlockOfKindZero)
{
    RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    MdbHandle* mdb = mdb_open(ruta.c_str(), MDB_NOFLAGS);
    ASSERT_NE(mdb, nullptr);
    const Valor descripcion{12, 3, Utf16("Clientes")};
    const Valor regla{10, 4, Utf16("[A]<[B]")};
    const struct {
        const char* caso;
        Bytes bloque;
        std::optional<std::string> descripcion, regla;
    } casos[] = {
        {"its own block", Valores("", {descripcion, regla}, 0) + Valores("A", {Requerido}), "Clientes", "[A]<[B]"},
        {"after the columns", Valores("A", {Requerido}) + Valores("", {regla}, 0), std::nullopt, "[A]<[B]"},
        {"an unnamed block of a column's kind", Valores("", {descripcion}, 1), std::nullopt, std::nullopt},
        {"the first of two", Valores("", {regla}, 0) + Valores("", {descripcion}, 0), std::nullopt, "[A]<[B]"},
        {"a column's", Valores("A", {descripcion, regla}), std::nullopt, std::nullopt},
    };
    for (const auto& c : casos) {
        const auto limpio = LimpioPropiedades(Mr2 + NombresBuenos + c.bloque);
        ASSERT_TRUE(limpio) << c.caso;
        const PropiedadesTabla p = PropiedadesDeTabla(mdb, *limpio, ruta.string());
        EXPECT_EQ(p.Propias.Description, c.descripcion) << c.caso;
        EXPECT_EQ(p.Propias.ValidationRule, c.regla) << c.caso;
        // The table's own values must never also be stored as a column with an empty name.
        EXPECT_FALSE(p.Columnas.contains("")) << c.caso;
    }
    mdb_close(mdb);
}

}  // namespace
}  // namespace tarvilo
