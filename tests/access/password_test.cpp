// The header page and the database password, which libmdb ignores.
#include "access/cabecera_jet.h"
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <array>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Bytes;

constexpr std::size_t OffsetPassword = 0x42;

// Writes `password` into a copy of `origen` as Access would: in the file's
// code page (Jet 3) or UTF-16 (Jet 4), under both masks. Empty clears it.
fs::path ProtejoCopia(const fs::path& origen, const fs::path& destino, const std::string& password)
{
    Bytes b = prueba::LeoBytes(origen);
    // Byte 0x14 is the version byte; 0 means Jet 3, as LeoCabecera's "unknown version" case shows
    // by altering it.
    const bool jet3 = b[0x14] == 0;
    std::span<std::uint8_t> pagina(b.data(), jet3 ? TamPaginaJet3 : TamPaginaJet4);
    // The header mask is undone first and the password mask second, then both are reapplied in
    // reverse order. This leaves the rest of the page as it was.
    AlternoMascaraCabecera(pagina);
    AlternoMascaraPassword(pagina);
    // 20 bytes hold 20 code-page characters in Jet 3; 40 bytes hold 20 UTF-16 characters in Jet 4.
    const std::size_t largo = jet3 ? 20 : 40;
    // The whole slot is zeroed first, so a shorter password leaves no trace of an older one, and
    // an empty one leaves all zeros.
    std::fill_n(pagina.begin() + OffsetPassword, largo, 0);
    gsize n = 0;
    gchar* guardada = jet3 ? g_convert(password.data(), static_cast<gssize>(password.size()), "CP1252", "UTF-8",
                                       nullptr, &n, nullptr)
                           : g_convert(password.data(), static_cast<gssize>(password.size()), "UTF-16LE",
                                       "UTF-8", nullptr, &n, nullptr);
    // A conversion longer than the slot is cut to the slot's length.
    std::copy_n(reinterpret_cast<std::uint8_t*>(guardada), std::min<std::size_t>(n, largo),
                pagina.begin() + OffsetPassword);
    g_free(guardada);
    AlternoMascaraPassword(pagina);
    AlternoMascaraCabecera(pagina);
    prueba::EscriboBytes(destino, b);
    return destino;
}

long NumeroAlAbrir(const fs::path& ruta, const std::string& password)
{
    try {
        OrigenAccess().Abrir(ruta.string(), password);
        return 0;
    } catch (const ErrorJet& e) {
        // The password must never appear in the error text. An empty password is searched as
        // "\x01" because find("") always matches at 0.
        EXPECT_EQ(e.Descripcion.find(password.empty() ? "\x01" : password), std::string::npos)
            << "la descripción muestra la contraseña";
        return e.Numero;
    }
}

TEST(Rc4, MatchesTheKnownVectorAndUndoesItself)
{
    const std::array<std::uint8_t, 3> clave{'K', 'e', 'y'};
    std::array<std::uint8_t, 9> datos{'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
    // RC4 only XORs its keystream into the data, so a second pass with the same key restores the
    // plaintext.
    Rc4(clave, datos);
    EXPECT_EQ(datos, (std::array<std::uint8_t, 9>{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
    Rc4(clave, datos);
    EXPECT_EQ(std::string(datos.begin(), datos.end()), "Plaintext");
}

TEST(Cabecera, RejectsWhatIsNoAccessFileOfASensibleSize)
{
    RUTA_FIXTURE(jet4, "adox_jet4.mdb");
    const Bytes bueno = prueba::LeoBytes(jet4);
    const std::span<const std::uint8_t> inicio(bueno.data(), TamPaginaJet4);
    // LeoCabecera takes the first page and the file's total length separately, so the size rules
    // can be checked without reading the whole file.
    ASSERT_TRUE(LeoCabecera(inicio, bueno.size()));
    EXPECT_EQ(LeoCabecera(inicio, bueno.size())->Version, 1);

    Bytes otraMarca = bueno;
    otraMarca[4] = 'X';
    Bytes versionFutura = bueno;
    versionFutura[0x14] = 7;
    const struct {
        const char* caso;
        std::span<const std::uint8_t> bytes;
        std::uint64_t largo;
    } casos[] = {
        {"vacío", {}, 0},
        {"solo un trozo de la primera página", inicio.first(100), 100},
        {"marca distinta", std::span<const std::uint8_t>(otraMarca.data(), TamPaginaJet4), bueno.size()},
        {"versión desconocida", std::span<const std::uint8_t>(versionFutura.data(), TamPaginaJet4), bueno.size()},
        {"largo que no es de páginas enteras", inicio, bueno.size() - 1},
        {"menos de tres páginas", inicio, 2 * TamPaginaJet4},
        {"más de 2 GB", inicio, (std::uint64_t{2} << 30) + TamPaginaJet4},
    };
    for (const auto& c : casos) EXPECT_FALSE(LeoCabecera(c.bytes, c.largo)) << c.caso;
}

TEST(Password, TheProtectedFixtureOpensOnlyWithItsExactPassword)
{
    RUTA_FIXTURE(ruta, "password.mdb");
    EXPECT_EQ(NumeroAlAbrir(ruta, "ucanaccess"), 0);
    // The match is exact: case, trailing spaces, a missing letter and the empty password are all
    // refused.
    for (const char* mala : {"", "UCANACCESS", "ucanaccess ", "ucanacces", "otra"})
        EXPECT_EQ(NumeroAlAbrir(ruta, mala), error::PasswordInvalida) << mala;
    EXPECT_TRUE(TienePassword(ruta.string()));
    EXPECT_EQ(ProteccionDe(ruta.string()), Proteccion::Password);
}

// Jet 3 keeps code-page bytes, Jet 4 UTF-16 under a second mask: a password
// with a letter outside ASCII checks both conversions.
TEST(Password, ProtectedCopiesOfJet3AndJet4FilesOpenOnlyWithIt)
{
    prueba::CarpetaTemporal temporal;
    for (const char* nombre : {"nwind.mdb", "indexTestV2000.mdb"}) {
        RUTA_FIXTURE(ruta, nombre);
        // ñ becomes a single byte in CP1252 for Jet 3 and two bytes in UTF-16 for Jet 4, so both
        // conversions must agree with what the reader checks.
        const fs::path copia = ProtejoCopia(ruta, temporal / nombre, "Añejo#7");
        EXPECT_TRUE(TienePassword(copia.string())) << nombre;
        EXPECT_EQ(NumeroAlAbrir(copia, "Añejo#7"), 0) << nombre;
        for (const char* mala : {"", "añejo#7", "Anejo#7", "Añejo#", "Añejo#77"})
            EXPECT_EQ(NumeroAlAbrir(copia, mala), error::PasswordInvalida) << nombre << " " << mala;
    }
}

TEST(Password, ADatabaseWithoutOneOpensWithAnyPassword)
{
    prueba::CarpetaTemporal temporal;
    RUTA_FIXTURE(password, "password.mdb");
    // Writing an empty password into a copy of the protected fixture leaves an all-zero slot,
    // which must count as no password.
    const fs::path sinPassword = ProtejoCopia(password, temporal / "sin.mdb", "");
    EXPECT_FALSE(TienePassword(sinPassword.string()));
    for (const char* nombre : {"nwind.mdb", "adox_jet4.mdb"}) {
        RUTA_FIXTURE(ruta, nombre);
        EXPECT_FALSE(TienePassword(ruta.string())) << nombre;
        EXPECT_EQ(ProteccionDe(ruta.string()), Proteccion::Ninguna) << nombre;
        for (const char* cualquiera : {"", "x", "ucanaccess"}) EXPECT_EQ(NumeroAlAbrir(ruta, cualquiera), 0) << nombre;
    }
    for (const char* cualquiera : {"", "ucanaccess"}) EXPECT_EQ(NumeroAlAbrir(sinPassword, cualquiera), 0);
}

// Access 2007 and later encrypt the file when given a password; a header
// that keeps one where Jet does without encrypting is checked as Jet 4's,
// which it matches in place, masks and UTF-16.
TEST(Password, AnAceFileWithAJetPasswordAndNoEncryptionOpensOnlyWithIt)
{
    prueba::CarpetaTemporal temporal;
    RUTA_FIXTURE(ruta, "adox_jet4.mdb");
    const fs::path copia = temporal / "ace.mdb";
    prueba::EscriboBytes(copia, prueba::LeoBytes(ruta));
    // The password is written while byte 0x14 still says Jet 4, so the masks and UTF-16 are
    // applied as Jet 4's. The marker and version are changed only afterwards.
    ProtejoCopia(copia, copia, "clave");
    Bytes b = prueba::LeoBytes(copia);
    // The marker starts at byte 4, which is the same byte that the "marca distinta" case in the
    // header test alters.
    std::copy_n("Standard ACE DB", 15, b.begin() + 4);
    b[0x14] = 2;  // Access 2007; its mask covers the same 128 bytes as Jet 4's
    prueba::EscriboBytes(copia, b);
    EXPECT_TRUE(TienePassword(copia.string()));
    EXPECT_EQ(NumeroAlAbrir(copia, "clave"), 0);
    for (const char* mala : {"", "Clave", "clave "}) EXPECT_EQ(NumeroAlAbrir(copia, mala), error::PasswordInvalida) << mala;
}

}  // namespace
}  // namespace tarvilo
