// Access 2007 and later files encrypted by Office: the description of the
// encryption in the header, the key that the password gives, and the pages
// decrypted as they are read.
#include "access/cabecera_jet.h"
#include "access/cifrado_office.h"
#include "access/origen_access.h"
#include "copias.h"
#include "fixtures.h"
#include "model/base_datos.h"
#include "model/esquema_json.h"

#include <glib.h>
#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Bytes;

// Where the header page keeps the encryption description, with its two-byte length first.
constexpr std::size_t OffsetCifrado = 0x299;
// Where the header page keeps the key that each page's number is XORed with; CifroCopia writes it
// here.
constexpr std::size_t OffsetClave = 0x3E;

// A fixture file, its password and the one table the tests below expect it to list.
struct Cifrada {
    const char* archivo;
    const char* password;
    const char* tabla;
};
// Both agile: AES-128 with SHA-1, and AES-256 with SHA-512.
constexpr Cifrada Cifradas[] = {
    {"cifradaV2007.accdb", "Test123", "Table1"},
    {"cifradaV2013.accdb", "1234", "Customers"},
};

// Returns the error that opening the file with that password throws, or number 0 with an empty
// description when it opens.
ErrorJet FalloAlAbrir(const fs::path& ruta, const std::string& password)
{
    try {
        OrigenAccess().Abrir(ruta.string(), password);
    } catch (const ErrorJet& e) {
        return e;
    }
    return ErrorJet(0, "");
}

// The failure of opening an encryption described by `descripcion` (its length
// first), 0 when it opened.
ErrorJet FalloAlDescifrar(const Bytes& descripcion, const std::string& password = "1234")
{
    // A header built by hand: version 3, an arbitrary key and the description under test, so only
    // the description decides the outcome.
    CabeceraJet c;
    c.Version = 3;
    c.ClaveCifrado = 0x1234;
    c.Cifrado = descripcion;
    // Zero-padded to the rest of a page, the span that follows the offset in a real header.
    c.Cifrado.resize(TamPaginaJet4 - OffsetCifrado);
    try {
        // Only the description is parsed and a key derived; no file lies behind it, and "x.accdb"
        // is the name the errors must show.
        AbroCifradoOffice(c, password, "x.accdb");
    } catch (const ErrorJet& e) {
        // Every failure, whatever its kind, is also checked not to quote the password it was
        // given.
        EXPECT_EQ(e.Descripcion.find(password), std::string::npos) << "la descripción muestra la contraseña";
        return e;
    }
    return ErrorJet(0, "");
}

// Serialises every listable table and the relationships to JSON text, so an encrypted copy can be
// compared whole with its plain source.
std::string Esquema(const fs::path& ruta, const std::string& password)
{
    auto base = OrigenAccess().Abrir(ruta.string(), password);
    std::vector<TableDef> tablas;
    for (const std::string& nombre : NombresListables(*base)) tablas.push_back(base->Tabla(nombre));
    return EsquemaAJson(tablas, base->Relations()).dump();
}

// The description as the header holds it: its length, then itself.
Bytes ConLargo(const Bytes& descripcion)
{
    // Low byte first: a 300-byte description starts 2C 01.
    Bytes b{static_cast<std::uint8_t>(descripcion.size()), static_cast<std::uint8_t>(descripcion.size() >> 8)};
    b.insert(b.end(), descripcion.begin(), descripcion.end());
    return b;
}

Bytes DescripcionDe(const Bytes& archivo)
{
    // Reads back the length ConLargo writes and returns the bytes after it, so a test can start
    // from a fixture's real description.
    const std::size_t largo = archivo[OffsetCifrado] | (archivo[OffsetCifrado + 1] << 8);
    const auto inicio = archivo.begin() + OffsetCifrado + 2;
    return Bytes(inicio, inicio + static_cast<std::ptrdiff_t>(largo));
}

TEST(CifradoOffice, DecryptsAPageOfEachFixtureWithThePageItsOwnKey)
{
    for (const Cifrada& c : Cifradas) {
        RUTA_FIXTURE(ruta, c.archivo);
        const Bytes b = prueba::LeoBytes(ruta);
        // Only the first page, the header, is parsed; the file's full size goes along with it.
        const auto cabecera = LeoCabecera(std::span(b.data(), TamPaginaJet4), b.size());
        ASSERT_TRUE(cabecera && cabecera->CifradaPorOffice()) << c.archivo;
        const auto cifrado = AbroCifradoOffice(*cabecera, c.password, ruta.string());
        // Copies page `numero` out of the file, numero * TamPaginaJet4 bytes in.
        const auto pagina = [&](std::size_t numero) {
            return Bytes(b.begin() + static_cast<std::ptrdiff_t>(numero * TamPaginaJet4),
                         b.begin() + static_cast<std::ptrdiff_t>((numero + 1) * TamPaginaJet4));
        };
        // Page 1 is a data page, page 2 the catalog's definition; each page
        // starts with its type and 01.
        for (const auto& [numero, tipo] : {std::pair{1, 0x01}, std::pair{2, 0x02}}) {
            Bytes p = pagina(numero);
            // Checked before decryption, so the test cannot pass on a page that was never
            // encrypted.
            EXPECT_FALSE(p[0] == tipo && p[1] == 0x01) << c.archivo << " página " << numero << " en claro";
            cifrado->Descifro(numero, p);
            EXPECT_EQ(p[0], tipo) << c.archivo << " página " << numero;
            EXPECT_EQ(p[1], 0x01) << c.archivo << " página " << numero;
        }
        // Decrypted as another page's, it is not that page.
        Bytes ajena = pagina(2);
        cifrado->Descifro(3, ajena);
        EXPECT_FALSE(ajena[0] == 0x02 && ajena[1] == 0x01) << c.archivo;
    }
}

TEST(CifradoOffice, TheFixturesListAndDescribeTheirTablesWithTheirPassword)
{
    for (const Cifrada& c : Cifradas) {
        RUTA_FIXTURE(ruta, c.archivo);
        // Both checks work from the path alone, before any password is given.
        EXPECT_TRUE(TienePassword(ruta.string())) << c.archivo;
        EXPECT_EQ(ProteccionDe(ruta.string()), Proteccion::Cifrado) << c.archivo;
        auto base = OrigenAccess().Abrir(ruta.string(), c.password);
        EXPECT_EQ(NombresListables(*base), std::vector<std::string>{c.tabla}) << c.archivo;
        // Opened with its password, each fixture must show the same schema: an autoincrement Long
        // ID, a 255-character Text, and one primary index on ID.
        const TableDef t = base->Tabla(c.tabla);
        ASSERT_EQ(t.Fields.size(), 2U) << c.archivo;
        EXPECT_EQ(t.Fields[0].Name, "ID");
        EXPECT_EQ(t.Fields[0].Type, tipo::Long);
        EXPECT_EQ(t.Fields[0].Attributes, AtributoAutoIncremento);
        EXPECT_EQ(t.Fields[1].Name, "Field1");
        EXPECT_EQ(t.Fields[1].Type, tipo::Text);
        EXPECT_EQ(t.Fields[1].Size, 255);
        ASSERT_EQ(t.Indexes.size(), 1U) << c.archivo;
        EXPECT_TRUE(t.Indexes[0].Primary);
        EXPECT_EQ(t.Indexes[0].Fields, "+ID");
        // The relationships are read from the decrypted pages too.
        EXPECT_FALSE(base->Relations().empty()) << c.archivo;
    }
}

TEST(CifradoOffice, AnyOtherPasswordIs3031AndNeverShown)
{
    for (const Cifrada& c : Cifradas) {
        RUTA_FIXTURE(ruta, c.archivo);
        const std::string correcta = c.password;
        // The wrong candidates are empty, the right one with a trailing space, the right one
        // without its first character, a lower-case variant, a byte that is not valid UTF-8, and
        // the file's own name.
        for (const std::string& mala : {std::string(), correcta + " ", correcta.substr(1), std::string("test123"),
                                        std::string("1234\xff"), std::string(c.archivo)}) {
            const ErrorJet e = FalloAlAbrir(ruta, mala);
            EXPECT_EQ(e.Numero, error::PasswordInvalida) << c.archivo << " «" << mala << "» " << e.Descripcion;
            // An empty password is skipped, since finding an empty string always matches at
            // position 0.
            if (!mala.empty()) {
                EXPECT_EQ(e.Descripcion.find(mala), std::string::npos);
            }
        }
    }
}

// Kinds that are not read are named; they fail before any key is derived.
TEST(CifradoOffice, AnEncryptionThatCannotBeReadIsNamed)
{
    RUTA_FIXTURE(ruta, "cifradaV2013.accdb");
    const Bytes agil = DescripcionDe(prueba::LeoBytes(ruta));
    // The XML starts after an 8-byte head: the major version at 0, the minor at 2 and a reserved
    // word at 4.
    const std::string xml(agil.begin() + 8, agil.end());
    const auto conXml = [&](const std::string& de, const std::string& a) {
        std::string otro = xml;
        // Replaces every occurrence and resumes after the inserted text, so a replacement that
        // contains the searched text is not scanned again.
        for (std::size_t p = otro.find(de); p != std::string::npos; p = otro.find(de, p + a.size()))
            otro.replace(p, de.size(), a);
        // The fixture's 8-byte head stays as it is ahead of the edited XML.
        Bytes d(agil.begin(), agil.begin() + 8);
        d.insert(d.end(), otro.begin(), otro.end());
        return ConLargo(d);
    };
    // Builds just the 8-byte head with no XML, so the version alone must decide the error.
    const auto version = [](std::uint8_t mayor, std::uint8_t menor) {
        return ConLargo({mayor, 0, menor, 0, 0, 0, 0, 0});
    };
    const struct {
        const char* caso;
        Bytes descripcion;
        const char* dice;
    } casos[] = {
        {"extensible", version(4, 3), "el cifrado extensible de Office (versión 4.3)"},
        {"versión futura", version(5, 1), "un cifrado de Office desconocido (versión 5.1)"},
        {"ágil con DES", conXml("\"AES\"", "\"DES\""), "el cifrado ágil de Office con el algoritmo «DES»"},
        {"ágil en modo CFB", conXml("ChainingModeCBC", "ChainingModeCFB"),
         "el cifrado ágil de Office en el modo «ChainingModeCFB»"},
        {"ágil con MD5", conXml("SHA512", "MD5"), "el cifrado ágil de Office con el resumen «MD5»"},
        {"ágil solo con certificado", conXml("keyEncryptor/password\">", "keyEncryptor/certificate\">"),
         "el cifrado ágil de Office con un certificado y sin contraseña"},
    };
    for (const auto& c : casos) {
        const ErrorJet e = FalloAlDescifrar(c.descripcion);
        // An unreadable kind is NoSePuedeAbrir, not damage, and its message names the kind by its
        // version or by the XML value that rules it out.
        EXPECT_EQ(e.Numero, error::NoSePuedeAbrir) << c.caso;
        EXPECT_NE(e.Descripcion.find(std::string("está cifrada con ") + c.dice), std::string::npos)
            << c.caso << ": " << e.Descripcion;
        EXPECT_NE(e.Descripcion.find("x.accdb"), std::string::npos) << c.caso;
    }
}

// A damaged description is 3343, whatever part of it is wrong or missing:
// never a read outside it, a key taken from nothing or a long wait.
TEST(CifradoOffice, ADamagedAgileDescriptionIsDamage)
{
    RUTA_FIXTURE(ruta, "cifradaV2013.accdb");
    const Bytes agil = DescripcionDe(prueba::LeoBytes(ruta));
    const std::string xml(agil.begin() + 8, agil.end());
    // Replaces only the first occurrence and flags a search text missing from the fixture, so no
    // case can pass merely because its edit changed nothing.
    const auto conXml = [&](const std::string& de, const std::string& a) {
        std::string otro = xml;
        const std::size_t p = otro.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        if (p != std::string::npos) otro.replace(p, de.size(), a);
        Bytes d(agil.begin(), agil.begin() + 8);
        d.insert(d.end(), otro.begin(), otro.end());
        return ConLargo(d);
    };
    Bytes reservado = agil;
    // Byte 4 starts the reserved word after the version; 0x41 makes it a value other than the
    // fixture's.
    reservado[4] = 0x41;
    Bytes largoImposible = ConLargo(agil);
    // A length of 65535, more than the page holds after the offset.
    largoImposible[0] = largoImposible[1] = 0xFF;
    const std::vector<std::pair<const char*, Bytes>> casos = {
        {"vacía", ConLargo({})},
        {"más larga que la página", largoImposible},
        {"otro valor reservado", ConLargo(reservado)},
        {"sin XML", ConLargo(Bytes(agil.begin(), agil.begin() + 8))},
        {"XML que no es UTF-8", conXml("2006/encryption", "2006/\xff")},
        {"sin keyData", conXml("<keyData ", "<otroDato ")},
        {"sin encryptedKey", conXml("<p:encryptedKey ", "<p:otraClave ")},
        {"sin spinCount", conXml("spinCount=", "spinCuenta=")},
        {"spinCount enorme", conXml("spinCount=\"100000\"", "spinCount=\"4000000000\"")},
        {"spinCount negativo", conXml("spinCount=\"100000\"", "spinCount=\"-1\"")},
        {"sal que no es Base64", conXml("saltValue=\"3MF5", "saltValue=\"!MF5")},
        {"sal más corta que saltSize", conXml("saltSize=\"16\"", "saltSize=\"17\"")},
        {"clave de 100 bits", conXml("keyBits=\"256\"", "keyBits=\"100\"")},
        {"bloque de 8", conXml("blockSize=\"16\"", "blockSize=\"8\"")},
        {"hashSize que no es el de SHA-512", conXml("hashSize=\"64\"", "hashSize=\"20\"")},
        {"clave cifrada corta", conXml("encryptedKeyValue=\"QubEoYk8CHTRtilBk6x3Reet6nNYPdIWVGe9nedugdM=\"",
                                       "encryptedKeyValue=\"QubEoYk8CHTRtilBk6x3RQ==\"")},
        {"verificador corto", conXml("encryptedVerifierHashValue=\"Cuwbj9YRMPQdGo72XYiE0qAha9XAxmfjRZEHZZ0Yv71RCUIWoQ8N"
                                     "qXk6pEtUBk7FKReaNSbkRWZ34cLoksDwIg==\"",
                                     "encryptedVerifierHashValue=\"Cuwbj9YRMPQdGo72XYiE0g==\"")},
    };
    for (const auto& [caso, descripcion] : casos) {
        const ErrorJet e = FalloAlDescifrar(descripcion);
        // Each change must be FormatoNoReconocido with the damaged-description message, never a
        // request for another password.
        EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << caso << ": " << e.Descripcion;
        EXPECT_NE(e.Descripcion.find("está dañada: la descripción de su cifrado"), std::string::npos)
            << caso << ": " << e.Descripcion;
    }
    // Cut anywhere, the XML is not whole.
    for (std::size_t largo = 0; largo < agil.size(); largo += 11) {
        const ErrorJet e =
            FalloAlDescifrar(ConLargo(Bytes(agil.begin(), agil.begin() + static_cast<std::ptrdiff_t>(largo))));
        EXPECT_EQ(e.Numero, error::FormatoNoReconocido) << largo << ": " << e.Descripcion;
    }
}

// ---- The standard encryption and the RC4 of Office 97 to 2003, which no fixture has ----
//
// Descriptions, and copies of a plain .accdb, encrypted here as Access 2007
// writes them, with the reader's own RC4 (that of Jet's masks) and OpenSSL's
// AES and hashes.

Bytes Hash(const EVP_MD* md, std::initializer_list<Bytes> partes)
{
    // Digests the parts in the order given; the output is as long as the algorithm's digest, 20
    // bytes for SHA-1 and 16 for MD5.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md, nullptr);
    for (const Bytes& p : partes) EVP_DigestUpdate(ctx, p.data(), p.size());
    Bytes h(static_cast<std::size_t>(EVP_MD_get_size(md)));
    EVP_DigestFinal_ex(ctx, h.data(), nullptr);
    EVP_MD_CTX_free(ctx);
    return h;
}

Bytes Le32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

Bytes Mas(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Cuts `a` to `largo` bytes, or pads it with zeros when it is shorter.
Bytes Corto(Bytes a, std::size_t largo)
{
    a.resize(largo);
    return a;
}

// Encrypts in place with no padding, so `largo` must be a whole number of 16-byte blocks; a
// 16-byte key picks AES-128, any other AES-256.
void CifroAesEcb(const Bytes& clave, std::uint8_t* datos, std::size_t largo)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* cifra = clave.size() == 16 ? EVP_aes_128_ecb() : EVP_aes_256_ecb();
    int n = 0;
    EVP_EncryptInit_ex(ctx, cifra, nullptr, clave.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, datos, &n, datos, static_cast<int>(largo));
    EVP_CIPHER_CTX_free(ctx);
}

// AesSinCompatibilidad writes flags without 0x20 and derives its key without the 50000 rounds;
// Rc4Office97 builds the older, shorter description.
enum class Tipo { Rc4CryptoApi, Aes, AesSinCompatibilidad, Rc4Office97 };

struct Estandar {
    const char* caso;
    Tipo tipo;
    std::uint32_t algoritmo;
    std::uint32_t bits;  // as the header says; 0 for the provider's default
    std::size_t bytesClave;
    const char* proveedor;
};

// Written into every copy's header; each page n > 0 is encrypted with the key of ClaveCabecera XOR
// n.
constexpr std::uint32_t ClaveCabecera = 0x5A3C9E17;
// Fixed salt and verifier, so a description built here is the same every time for a given kind and
// password.
const Bytes Sal{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F};
const Bytes Verificador{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 20, 30, 40, 50, 60};

// Converts UTF-8 to UTF-16LE through GLib, with no terminator: "1234" gives 8 bytes.
Bytes Utf16(const std::string& texto)
{
    gsize n = 0;
    gchar* u = g_convert(texto.data(), static_cast<gssize>(texto.size()), "UTF-16LE", "UTF-8", nullptr, &n, nullptr);
    Bytes b(reinterpret_cast<std::uint8_t*>(u), reinterpret_cast<std::uint8_t*>(u) + n);
    g_free(u);
    return b;
}

// The key of each block (the page number mixed into the header's key).
std::function<Bytes(const Bytes&)> Claves(const Estandar& e, const Bytes& password)
{
    switch (e.tipo) {
    case Tipo::Rc4CryptoApi:
        // SHA-1 of salt and password, hashed again with the block's 4 bytes and cut to bytesClave;
        // a 5-byte key is padded with zeros to 16.
        return [&e, base = Hash(EVP_sha1(), {Sal, password})](const Bytes& bloque) {
            Bytes clave = Corto(Hash(EVP_sha1(), {base, bloque}), e.bytesClave);
            if (clave.size() == 5) clave.resize(16, 0);
            return clave;
        };
    case Tipo::Aes:
    case Tipo::AesSinCompatibilidad: {
        Bytes h = Hash(EVP_sha1(), {Sal, password});
        // Only Aes rehashes 50000 times, each round with a little-endian counter in front of the
        // previous hash.
        for (std::uint32_t i = 0; e.tipo == Tipo::Aes && i < 50000; ++i) h = Hash(EVP_sha1(), {Le32(i), h});
        return [&e, h](const Bytes& bloque) {
            const Bytes final = Hash(EVP_sha1(), {h, bloque});
            // The block hash is XORed into 64 bytes of 0x36 and into 64 of 0x5C. Each is hashed,
            // and the two 20-byte hashes are joined into 40 bytes, of which the key takes the
            // first 16 or 32.
            Bytes x1(64, 0x36), x2(64, 0x5C);
            for (std::size_t i = 0; i < final.size(); ++i) x1[i] ^= final[i], x2[i] ^= final[i];
            return Corto(Mas(Hash(EVP_sha1(), {x1}), Hash(EVP_sha1(), {x2})), e.bytesClave);
        };
    }
    case Tipo::Rc4Office97: {
        // The password's MD5, cut to 5 bytes and followed by the salt, is repeated 16 times; that
        // is hashed and cut to 5 again, and each block's key is the full MD5 of that with the
        // block.
        const Bytes truncado = Corto(Hash(EVP_md5(), {password}), 5);
        Bytes intermedio;
        for (int i = 0; i < 16; ++i) intermedio = Mas(Mas(intermedio, truncado), Sal);
        return [base = Corto(Hash(EVP_md5(), {intermedio}), 5)](const Bytes& bloque) {
            return Hash(EVP_md5(), {base, bloque});
        };
    }
    }
    return {};
}

// AES kinds encrypt with ECB; the RC4 kinds use the reader's own Rc4 over the same bytes.
void Cifro(const Estandar& e, const Bytes& clave, std::uint8_t* datos, std::size_t largo)
{
    if (e.tipo == Tipo::Aes || e.tipo == Tipo::AesSinCompatibilidad)
        CifroAesEcb(clave, datos, largo);
    else
        Rc4(clave, std::span(datos, largo));
}

// The description, with the verifier encrypted with block 0's key.
Bytes DescripcionEstandar(const Estandar& e, const Bytes& password)
{
    const bool aes = e.tipo == Tipo::Aes || e.tipo == Tipo::AesSinCompatibilidad;
    const Bytes hash = e.tipo == Tipo::Rc4Office97 ? Hash(EVP_md5(), {Verificador}) : Hash(EVP_sha1(), {Verificador});
    Bytes prueba = Mas(Verificador, hash);
    // Verifier (16) plus SHA-1 hash (20) makes 36 bytes, zero-padded to 48 so AES encrypts whole
    // blocks; RC4 takes the 36 as they are.
    if (aes) prueba.resize(16 + 32, 0);
    // The verifier and its hash are encrypted in one pass with block 0's key, so the RC4 keystream
    // runs on from one into the other.
    Cifro(e, Claves(e, password)(Le32(0)), prueba.data(), prueba.size());
    // Version 1.1, the salt, then the encrypted verifier and hash, with no size fields.
    if (e.tipo == Tipo::Rc4Office97) return Mas(Mas({1, 0, 1, 0}, Sal), prueba);

    const std::uint32_t flags = 0x04 | (e.tipo == Tipo::Aes ? 0x20 : 0);
    // Flags, a zero, the algorithm, the hash field, the key bits, a value that differs between AES
    // and RC4, then two zeros.
    Bytes cabecera = Mas(Mas(Mas(Le32(flags), Le32(0)), Mas(Le32(e.algoritmo), Le32(0x8004))),
                         Mas(Mas(Le32(e.bits), Le32(aes ? 0x18 : 0x01)), Mas(Le32(0), Le32(0))));
    // The provider's name follows in UTF-16 with a two-byte terminator; an empty name leaves only
    // the terminator.
    cabecera = Mas(Mas(cabecera, Utf16(e.proveedor)), {0, 0});
    // Version 3.2, the flags again and the header's size take 12 bytes, so the header's flags land
    // at 12, which the test below relies on.
    Bytes d = Mas(Mas({3, 0, 2, 0}, Le32(flags)), Le32(static_cast<std::uint32_t>(cabecera.size())));
    // Salt size and salt, then the 16 encrypted verifier bytes, then 20 and the encrypted hash,
    // which for AES runs to 32 bytes with its padding.
    d = Mas(Mas(d, cabecera), Mas(Le32(16), Sal));
    return Mas(Mas(d, Bytes(prueba.begin(), prueba.begin() + 16)),
               Mas(Le32(20), Bytes(prueba.begin() + 16, prueba.end())));
}

fs::path CifroCopia(const fs::path& plano, const fs::path& destino, const Estandar& e, const std::string& password)
{
    Bytes b = prueba::LeoBytes(plano);
    const Bytes utf16 = Utf16(password);
    std::span<std::uint8_t> cabecera(b.data(), TamPaginaJet4);
    // The same call both removes and restores the header's mask, so the key ends up stored masked,
    // as in a real file.
    AlternoMascaraCabecera(cabecera);
    std::copy_n(Le32(ClaveCabecera).begin(), 4, cabecera.begin() + OffsetClave);
    AlternoMascaraCabecera(cabecera);
    const Bytes descripcion = ConLargo(DescripcionEstandar(e, utf16));
    // The description, length first, overwrites the plain copy's bytes at OffsetCifrado.
    std::copy(descripcion.begin(), descripcion.end(), b.begin() + OffsetCifrado);
    const auto clave = Claves(e, utf16);
    // Page 0 stays in clear; every other page is encrypted whole, page 3 for instance with the key
    // of 0x5A3C9E14.
    for (std::size_t n = 1; n < b.size() / TamPaginaJet4; ++n)
        Cifro(e, clave(Le32(ClaveCabecera ^ static_cast<std::uint32_t>(n))), b.data() + n * TamPaginaJet4,
              TamPaginaJet4);
    prueba::EscriboBytes(destino, b);
    return destino;
}

// The case names double as look-up keys for the test below.
const Estandar Estandares[] = {
    {"RC4 CryptoAPI de 40 bits, los del proveedor base", Tipo::Rc4CryptoApi, 0x6801, 0, 5,
     "Microsoft Base Cryptographic Provider v1.0"},
    {"RC4 CryptoAPI de 56 bits", Tipo::Rc4CryptoApi, 0x6801, 56, 7, "Microsoft Enhanced Cryptographic Provider v1.0"},
    {"RC4 CryptoAPI de 128 bits", Tipo::Rc4CryptoApi, 0x6801, 128, 16,
     "Microsoft Enhanced Cryptographic Provider v1.0"},
    {"AES de 128 bits", Tipo::Aes, 0x660E, 128, 16, "Microsoft Enhanced RSA and AES Cryptographic Provider"},
    {"AES de 256 bits", Tipo::Aes, 0x6610, 256, 32, "Microsoft Enhanced RSA and AES Cryptographic Provider"},
    {"AES sin el modo de compatibilidad", Tipo::AesSinCompatibilidad, 0x660E, 128, 16, ""},
    {"RC4 de Office 97 a 2003", Tipo::Rc4Office97, 0, 0, 16, ""},
};

TEST(CifradoOffice, StandardEncryptionsOpenWithTheirPasswordLikeThePlainFile)
{
    RUTA_FIXTURE(plano, "complexDataTestV2010.accdb");
    prueba::CarpetaTemporal temporal;
    // The unencrypted file, opened with an empty password, gives the schema every encrypted copy
    // must reproduce.
    const std::string esperado = Esquema(plano, "");
    for (const Estandar& e : Estandares) {
        const fs::path copia = CifroCopia(plano, temporal / "cifrada.accdb", e, "Añejo#7");
        EXPECT_TRUE(TienePassword(copia.string())) << e.caso;
        EXPECT_EQ(Esquema(copia, "Añejo#7"), esperado) << e.caso;
        // A missing password, a lowered first letter, or ñ written as n must each fail; the last
        // shows that the key comes from the password's UTF-16 text.
        for (const char* mala : {"", "añejo#7", "Anejo#7"})
            EXPECT_EQ(FalloAlAbrir(copia, mala).Numero, error::PasswordInvalida) << e.caso << " " << mala;
    }
}

TEST(CifradoOffice, ADamagedOrUnknownStandardDescriptionIsNeverTakenForAKey)
{
    const Bytes password = Utf16("1234");
    // Looks a kind up by its case name; the name must be one of Estandares, since a miss would
    // dereference the end iterator.
    const auto estandar = [](std::string_view caso) -> const Estandar& {
        return *std::find_if(std::begin(Estandares), std::end(Estandares),
                             [&](const Estandar& e) { return e.caso == caso; });
    };
    const Estandar& rc4 = estandar("RC4 CryptoAPI de 128 bits");
    const Estandar& aes = estandar("AES de 128 bits");
    const Bytes buena = DescripcionEstandar(aes, password);
    // The unchanged AES description must open, so each failure below comes from its one change.
    ASSERT_EQ(FalloAlDescifrar(ConLargo(buena)).Numero, 0);
    // Offsets in the description: flags at 12, the algorithm at 20, its
    // hash at 24, the key size at 28; the verifier after the provider's name.
    const std::size_t verificador = 12 + (buena[8] | (buena[9] << 8));
    // Overwrites the 32-bit value at `donde` in a copy and puts the length in front.
    const auto cambio = [](Bytes d, std::size_t donde, std::uint32_t valor) {
        std::copy_n(Le32(valor).begin(), 4, d.begin() + static_cast<std::ptrdiff_t>(donde));
        return ConLargo(d);
    };
    // Unknown kinds, such as another provider, no CryptoAPI flag, another algorithm or another
    // hash, are NoSePuedeAbrir. Impossible sizes and contradictory flags are FormatoNoReconocido.
    const struct {
        const char* caso;
        Bytes descripcion;
        long numero;
        const char* dice;
    } casos[] = {
        {"proveedor externo", cambio(buena, 12, 0x04 | 0x20 | 0x10), error::NoSePuedeAbrir, "proveedor externo"},
        {"sin CryptoAPI", cambio(buena, 12, 0x20), error::NoSePuedeAbrir, "sin CryptoAPI"},
        {"RC2", cambio(buena, 20, 0x6602), error::NoSePuedeAbrir, "con el algoritmo 0x6602"},
        {"MD5", cambio(buena, 24, 0x8003), error::NoSePuedeAbrir, "con el resumen 0x8003"},
        {"AES con clave de 192 bits", cambio(buena, 28, 192), error::FormatoNoReconocido, "clave de 192 bits"},
        {"RC4 con clave de 20 bits", cambio(DescripcionEstandar(rc4, password), 28, 20), error::FormatoNoReconocido,
         "clave de 20 bits"},
        {"RC4 y AES a la vez", cambio(DescripcionEstandar(rc4, password), 12, 0x04 | 0x20), error::FormatoNoReconocido,
         "RC4 y AES a la vez"},
        {"sal de 8 bytes", cambio(buena, verificador, 8), error::FormatoNoReconocido, "sal"},
        // A verifier of no bytes would let any password through.
        {"verificador de 0 bytes", cambio(buena, verificador + 36, 0), error::FormatoNoReconocido, "verificador"},
        {"cabecera más larga que la descripción", cambio(buena, 8, 5000), error::FormatoNoReconocido, "incompleta"},
    };
    for (const auto& c : casos) {
        const ErrorJet e = FalloAlDescifrar(c.descripcion);
        EXPECT_EQ(e.Numero, c.numero) << c.caso << ": " << e.Descripcion;
        EXPECT_NE(e.Descripcion.find(c.dice), std::string::npos) << c.caso << ": " << e.Descripcion;
    }
    // Every prefix of the AES, RC4 CryptoAPI and older RC4 descriptions, from empty up to one byte
    // short, must count as damage and never yield a key.
    for (const Bytes& d : {buena, DescripcionEstandar(rc4, password),
                           DescripcionEstandar(estandar("RC4 de Office 97 a 2003"), password)})
        for (std::size_t largo = 0; largo < d.size(); ++largo)
            EXPECT_EQ(
                FalloAlDescifrar(ConLargo(Bytes(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(largo)))).Numero,
                error::FormatoNoReconocido)
                << largo;
}

}  // namespace
}  // namespace tarvilo
