/*
 * Turns the encryption description on page 0 of an encrypted ACE file, together with the user's
 * password, into an object that decrypts each later page. AbroCifradoOffice reads the
 * description's length and version and passes a Lector over the description to one of three
 * readers: Estandar for the binary standard encryption, Rc4Office for the older RC4, and Agile for
 * the XML agile encryption. Each reader checks its parameters and derives keys from the password
 * with Resumen. It proves the password by decrypting a verifier and comparing hashes in constant
 * time, and only then returns an Rc4PorPagina, AesPorPagina or Agil. Those objects mix the
 * header's ClaveCifrado with the page number to key or initialise each page. Password hashes and
 * keys are kept in Secreto buffers, which are wiped when their storage is freed.
 */
#include "access/cifrado_office.h"

#include "access/errores_access.h"

#include <glib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace tarvilo {

namespace {

// Hashes of the password and keys, wiped when their storage is given back.
template <typename T>
struct Borrado : std::allocator<T> {
    using value_type = T;
    // rebind and the converting constructor let a container allocate its other types through the
    // same wiping allocator.
    template <typename U>
    struct rebind {
        using other = Borrado<U>;
    };
    Borrado() = default;
    template <typename U>
    Borrado(const Borrado<U>&)
    {
    }
    // A vector's growth frees its old buffer through this function too, so earlier copies are
    // wiped as well, not only the final one.
    void deallocate(T* p, std::size_t n)
    {
        OPENSSL_cleanse(p, n * sizeof(T));
        std::allocator<T>::deallocate(p, n);
    }
};
using Secreto = std::vector<std::uint8_t, Borrado<std::uint8_t>>;
using Bytes = std::span<const std::uint8_t>;

// The header's flags of the standard encryption.
constexpr std::uint32_t FlagCryptoApi = 0x04;
constexpr std::uint32_t FlagExterno = 0x10;
constexpr std::uint32_t FlagAes = 0x20;
constexpr std::uint32_t AlgRc4 = 0x6801;
constexpr std::uint32_t AlgAes128 = 0x660E;
constexpr std::uint32_t AlgAes192 = 0x660F;
constexpr std::uint32_t AlgAes256 = 0x6610;
constexpr std::uint32_t AlgSha1 = 0x8004;
constexpr std::uint32_t IteracionesEstandar = 50000;
constexpr std::size_t LargoSha1 = 20;
constexpr std::size_t LargoSalEstandar = 16;
constexpr std::size_t LargoVerificador = 16;
// The agile encryption's reserved value after its version.
constexpr std::uint32_t ReservadoAgil = 0x40;
// Office writes at most this many iterations and salts of 1 to 65,536 bytes:
// more is damage, and would keep the reader hashing for hours.
constexpr std::uint64_t MaxIteraciones = 10'000'000;
constexpr std::uint64_t MaxSal = 65536;
constexpr std::size_t BloqueAes = 16;
// CryptoAPI hands RC4 a 40-bit key padded with zeros to 128 bits.
constexpr std::size_t Clave40Bits = 5;
constexpr std::size_t Clave128Bits = 16;

// The only key encryptor whose key this reader unlocks with a password. Any other uri sets
// OtroEncriptador.
constexpr const char* UriPassword = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";
// The block keys of the agile encryption's three values encrypted with the password.
constexpr std::array<std::uint8_t, 8> BloqueEntradaVerificador{0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
constexpr std::array<std::uint8_t, 8> BloqueValorVerificador{0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
constexpr std::array<std::uint8_t, 8> BloqueClave{0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};

// Danada reports a damaged description; Ilegible reports a kind of encryption this reader does not
// handle. Both always throw, so a function that ends with one of them needs no return.
[[noreturn]] void Danada(const std::string& ruta, const std::string& que)
{
    throw ErrorDanio(ruta, "la descripción de su cifrado " + que);
}

[[noreturn]] void Ilegible(const std::string& ruta, const std::string& cifrado)
{
    throw ErrorNoSePuedeAbrir(ruta, "la base de datos está cifrada con " + cifrado + ", que no se puede leer");
}

[[noreturn]] void FallaOpenSsl(const std::string& ruta)
{
    throw ErrorNoSePuedeAbrir(ruta, "la biblioteca de cifrado OpenSSL no pudo descifrarla");
}

std::string Version(std::uint16_t mayor, std::uint16_t menor)
{
    return "(versión " + std::to_string(mayor) + "." + std::to_string(menor) + ")";
}

std::string Hex(std::uint32_t valor)
{
    // At least four hex digits: 0x6801 stays 0x6801 and 0x10 becomes 0x0010. Sixteen chars hold
    // any 32-bit value with its prefix.
    char texto[16];
    std::snprintf(texto, sizeof texto, "0x%04X", valor);
    return texto;
}

// A name that the file gives, quoted, what cannot be shown as it is as '?'.
std::string Nombrado(const std::string& nombre)
{
    // The name is cut to 40 bytes before the replacement, so text from the file cannot make the
    // message long. Each byte that is not a printable, non-space ASCII character becomes '?',
    // including each byte of a multi-byte UTF-8 character.
    std::string mostrado = nombre.substr(0, 40);
    for (char& c : mostrado)
        if (!g_ascii_isgraph(c)) c = '?';
    return "«" + mostrado + "»";
}

// The page's block key: the header's key with the page number mixed in.
std::array<std::uint8_t, 4> BloqueDePagina(std::uint32_t clave, std::uint64_t numero)
{
    // Only the low 32 bits of the page number count. Example: key 0x11223344 on page 1 gives
    // 0x11223345, stored as bytes 45 33 22 11.
    const auto v = clave ^ static_cast<std::uint32_t>(numero);
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

// Reads the binary description, every read within it.
class Lector {
public:
    Lector(Bytes datos, const std::string& ruta) : datos_(datos), ruta_(ruta) { }

    Bytes Toma(std::size_t n)
    {
        // Written as n > size - posicion because posicion never passes size, so the subtraction
        // cannot wrap, even when the file gives a huge n. A short description throws instead of
        // being read past.
        if (n > datos_.size() - posicion_) Danada(ruta_, "está incompleta");
        const Bytes b = datos_.subspan(posicion_, n);
        posicion_ += n;
        return b;
    }
    std::uint16_t U16()
    {
        const Bytes b = Toma(2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t U32()
    {
        const Bytes b = Toma(4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    // Takes all that remains; any read after it throws.
    Bytes Resto() { return Toma(datos_.size() - posicion_); }

private:
    Bytes datos_;
    std::size_t posicion_ = 0;
    // A reference: the path must outlive the Lector, as each caller's parameter does.
    const std::string& ruta_;
};

class Resumen {
public:
    // One digest context is reused for every hash this object makes. A failed allocation throws at
    // once.
    Resumen(const EVP_MD* md, const std::string& ruta) : md_(md), ctx_(EVP_MD_CTX_new()), ruta_(ruta)
    {
        if (ctx_ == nullptr) FallaOpenSsl(ruta_);
    }
    ~Resumen() { EVP_MD_CTX_free(ctx_); }
    Resumen(const Resumen&) = delete;
    Resumen& operator=(const Resumen&) = delete;

    std::size_t Largo() const { return static_cast<std::size_t>(EVP_MD_get_size(md_)); }

    // The hash of `a` followed by `b`.
    Secreto De(Bytes a, Bytes b = {})
    {
        Secreto h(Largo());
        Calculo(a, b, h.data());
        return h;
    }

    // h = H(i, h) for each i below `vueltas`, i as 4 bytes little-endian.
    void Itero(Secreto& h, std::uint32_t vueltas)
    {
        // The work buffer holds a 4-byte counter followed by the current hash. Each round writes
        // its result back over the hash part, so round i+1 hashes i+1 followed by the result of
        // round i. With vueltas 0, h comes back unchanged.
        std::array<std::uint8_t, 4 + EVP_MAX_MD_SIZE> trabajo{};
        std::copy(h.begin(), h.end(), trabajo.begin() + 4);
        const Bytes entrada(trabajo.data(), 4 + h.size());
        for (std::uint32_t i = 0; i < vueltas; ++i) {
            for (std::size_t b = 0; b < 4; ++b) trabajo[b] = static_cast<std::uint8_t>(i >> (8 * b));
            Calculo(entrada, {}, trabajo.data() + 4);
        }
        std::copy_n(trabajo.begin() + 4, h.size(), h.begin());
        // Wipes the buffer because it held the final key material.
        OPENSSL_cleanse(trabajo.data(), trabajo.size());
    }

private:
    // Any OpenSSL failure throws. An empty b adds nothing to the hash.
    void Calculo(Bytes a, Bytes b, std::uint8_t* destino)
    {
        unsigned int n = 0;
        if (EVP_DigestInit_ex2(ctx_, md_, nullptr) != 1 || EVP_DigestUpdate(ctx_, a.data(), a.size()) != 1 ||
            EVP_DigestUpdate(ctx_, b.data(), b.size()) != 1 || EVP_DigestFinal_ex(ctx_, destino, &n) != 1)
            FallaOpenSsl(ruta_);
    }

    const EVP_MD* md_;
    EVP_MD_CTX* ctx_;
    const std::string& ruta_;
};

// Truncated, or padded with `relleno`, to `largo` bytes.
Secreto Ajustado(Secreto h, std::size_t largo, std::uint8_t relleno)
{
    // Example: a 20-byte SHA-1 hash resized to a 32-byte AES-256 key gains 12 bytes of relleno;
    // resized to 16 bytes it loses its last 4.
    h.resize(largo, relleno);
    return h;
}

// Decrypts `datos` in place, whole blocks without padding.
void Descifro(const EVP_CIPHER* cifra, Bytes clave, Bytes iv, std::span<std::uint8_t> datos, const std::string& ruta)
{
    struct Libera {
        void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, Libera> ctx(EVP_CIPHER_CTX_new());
    // The context is set up twice: first with the cipher alone, so the key length can be set, then
    // with the key and IV. With padding off, block-cipher data that is not whole blocks makes the
    // final step fail, and that throws.
    int n = 0;
    int fin = 0;
    // RC4's key length is the key's own; an AES key's is already the cipher's.
    const bool ok =
        ctx && EVP_DecryptInit_ex2(ctx.get(), cifra, nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(clave.size())) == 1 &&
        EVP_DecryptInit_ex2(ctx.get(), nullptr, clave.data(), iv.empty() ? nullptr : iv.data(), nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
        EVP_DecryptUpdate(ctx.get(), datos.data(), &n, datos.data(), static_cast<int>(datos.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), datos.data() + n, &fin) == 1;
    if (!ok) FallaOpenSsl(ruta);
}

// RC4 lives in OpenSSL's legacy provider, which the default library context
// does not load: a context of its own loads it, and the rest of the program
// keeps OpenSSL's defaults. None when this OpenSSL lacks that provider.
const EVP_CIPHER* CifraRc4()
{
    // A function-local static, so it is built once, on the first call, even from several threads.
    // The context and cipher are kept for the life of the program; the context is freed only when
    // the fetch fails.
    static const EVP_CIPHER* const rc4 = []() -> const EVP_CIPHER* {
        OSSL_LIB_CTX* contexto = OSSL_LIB_CTX_new();
        if (contexto == nullptr) return nullptr;
        const EVP_CIPHER* cifra = nullptr;
        if (OSSL_PROVIDER_load(contexto, "legacy") != nullptr) cifra = EVP_CIPHER_fetch(contexto, "RC4", nullptr);
        if (cifra == nullptr) OSSL_LIB_CTX_free(contexto);
        return cifra;
    }();
    return rc4;
}

const EVP_CIPHER* Rc4Para(const std::string& ruta, const std::string& cifrado)
{
    const EVP_CIPHER* rc4 = CifraRc4();
    if (rc4 == nullptr)
        throw ErrorNoSePuedeAbrir(ruta, "la base de datos está cifrada con " + cifrado +
                                            ", y el OpenSSL de este sistema no trae RC4 (su proveedor «legacy»)");
    return rc4;
}

// Office hashes the password as UTF-16LE without a terminator. Text that is
// not UTF-8 is no password.
Secreto PasswordUtf16(std::string_view password)
{
    // Example: "ab" gives the 4 bytes 61 00 62 00. A character outside the Basic Multilingual
    // Plane takes two units, so 4 bytes.
    glong unidades = 0;
    gunichar2* utf16 =
        g_utf8_to_utf16(password.data(), static_cast<glong>(password.size()), nullptr, &unidades, nullptr);
    if (utf16 == nullptr) throw ErrorPasswordInvalida();
    Secreto bytes(static_cast<std::size_t>(unidades) * 2);
    for (glong i = 0; i < unidades; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(utf16[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(utf16[i] >> 8);
    }
    // The GLib copy is wiped before it is freed; the returned copy is wiped by its allocator.
    OPENSSL_cleanse(utf16, bytes.size());
    g_free(utf16);
    return bytes;
}

// Once the lengths match, the comparison takes the same time whichever byte differs.
bool Iguales(Bytes a, Bytes b) { return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

// RC4 with a key per page, the hash of a base key and the page's block key:
// the standard encryption with RC4, and the RC4 of Office 97 to 2003.
class Rc4PorPagina final : public CifradoOffice {
public:
    Rc4PorPagina(const EVP_CIPHER* rc4, const EVP_MD* md, Secreto base, std::size_t largoClave, std::uint32_t clave,
                 std::string ruta)
        : rc4_(rc4), md_(md), base_(std::move(base)), largoClave_(largoClave), clave_(clave), ruta_(std::move(ruta))
    {
    }

    void Descifro(std::uint64_t numero, std::span<std::uint8_t> pagina) const override
    {
        DescifroBloque(BloqueDePagina(clave_, numero), pagina);
    }

    void DescifroBloque(Bytes bloque, std::span<std::uint8_t> datos) const
    {
        Resumen r(md_, ruta_);
        // A fresh key for each call: the hash of base_ and the 4-byte block, cut to largoClave_.
        // For the standard RC4, largoClave_ is bits/8; for the older RC4 it is MD5's full 16
        // bytes.
        Secreto clave = Ajustado(r.De(base_, bloque), largoClave_, 0);
        if (largoClave_ == Clave40Bits) clave.resize(Clave128Bits, 0);
        tarvilo::Descifro(rc4_, clave, {}, datos, ruta_);
    }

private:
    const EVP_CIPHER* rc4_;
    const EVP_MD* md_;
    Secreto base_;
    std::size_t largoClave_;
    std::uint32_t clave_;
    std::string ruta_;
};

// The standard encryption with AES: each page in ECB mode with a key of its
// own, derived from the iterated hash of the salt and the password.
class AesPorPagina final : public CifradoOffice {
public:
    AesPorPagina(const EVP_CIPHER* aes, Secreto iterado, std::size_t largoClave, std::uint32_t clave, std::string ruta)
        : aes_(aes), iterado_(std::move(iterado)), largoClave_(largoClave), clave_(clave), ruta_(std::move(ruta))
    {
    }

    void Descifro(std::uint64_t numero, std::span<std::uint8_t> pagina) const override
    {
        DescifroBloque(BloqueDePagina(clave_, numero), pagina);
    }

    void DescifroBloque(Bytes bloque, std::span<std::uint8_t> datos) const
    {
        // ECB needs no IV. Each page differs from the others only through its block key.
        tarvilo::Descifro(aes_, ClaveDeBloque(bloque), {}, datos, ruta_);
    }

private:
    // The key is the two hashes of the block's hash under CryptoAPI's two
    // 64-byte pads, cut to the key's length.
    Secreto ClaveDeBloque(Bytes bloque) const
    {
        // Two SHA-1 results make 40 bytes. AES-128 keeps the first 16 of them, AES-256 the first
        // 32.
        Resumen r(EVP_sha1(), ruta_);
        const Secreto resumenBloque = r.De(iterado_, bloque);
        Secreto clave;
        for (const std::uint8_t relleno : {std::uint8_t{0x36}, std::uint8_t{0x5C}}) {
            Secreto x(64, relleno);
            for (std::size_t i = 0; i < resumenBloque.size(); ++i) x[i] ^= resumenBloque[i];
            const Secreto h = r.De(x);
            clave.insert(clave.end(), h.begin(), h.end());
        }
        return Ajustado(std::move(clave), largoClave_, 0);
    }

    const EVP_CIPHER* aes_;
    Secreto iterado_;
    std::size_t largoClave_;
    std::uint32_t clave_;
    std::string ruta_;
};

// The agile encryption: every page in CBC mode with the one key the password
// unlocks and an initialisation vector of its own.
class Agil final : public CifradoOffice {
public:
    Agil(const EVP_CIPHER* cifra, const EVP_MD* md, Secreto clave, std::vector<std::uint8_t> sal, std::size_t bloque,
         std::uint32_t claveCabecera, std::string ruta)
        : cifra_(cifra), md_(md), clave_(std::move(clave)), sal_(std::move(sal)), bloque_(bloque),
          claveCabecera_(claveCabecera), ruta_(std::move(ruta))
    {
    }

    void Descifro(std::uint64_t numero, std::span<std::uint8_t> pagina) const override
    {
        Resumen r(md_, ruta_);
        // The IV is the hash of the keyData salt and the page's block key, cut or padded with 0x36
        // to the block size. Example: a 64-byte SHA-512 hash is cut to 16 bytes.
        const Secreto iv = Ajustado(r.De(sal_, BloqueDePagina(claveCabecera_, numero)), bloque_, 0x36);
        tarvilo::Descifro(cifra_, clave_, iv, pagina, ruta_);
    }

private:
    const EVP_CIPHER* cifra_;
    const EVP_MD* md_;
    Secreto clave_;
    std::vector<std::uint8_t> sal_;
    std::size_t bloque_;
    std::uint32_t claveCabecera_;
    std::string ruta_;
};

// ---- The standard encryption (versions 2.2, 3.2 and 4.2) ----

std::unique_ptr<CifradoOffice> Estandar(Lector& l, const CabeceraJet& c, std::string_view password,
                                        const std::string& ruta)
{
    // The description gives the flags' copy, the header's size and the header, then the salt and
    // verifier. The header gets a Lector of its own, so its provider name cannot run into the
    // fields after it.
    l.U32();  // a copy of the header's flags
    Lector cabecera(l.Toma(l.U32()), ruta);
    const std::uint32_t flags = cabecera.U32();
    cabecera.U32();  // size of the extra data, which nothing uses
    const std::uint32_t algoritmo = cabecera.U32();
    const std::uint32_t resumen = cabecera.U32();
    std::uint32_t bits = cabecera.U32();
    cabecera.Toma(12);  // provider type and two reserved values
    // The provider's name (UTF-16) sets the default key size of RC4.
    std::string proveedor;
    const Bytes nombre = cabecera.Resto();
    for (std::size_t i = 0; i + 1 < nombre.size(); i += 2) {
        if (nombre[i] == 0 && nombre[i + 1] == 0) break;
        // Keeps only units whose high byte is zero, lower-cased; any other unit becomes '?'. That
        // is enough for the " base " test below.
        proveedor += nombre[i + 1] == 0 ? g_ascii_tolower(static_cast<char>(nombre[i])) : '?';
    }

    if ((flags & FlagExterno) != 0) Ilegible(ruta, "el cifrado estándar de Office con un proveedor externo");
    if ((flags & FlagCryptoApi) == 0) Ilegible(ruta, "un cifrado estándar de Office sin CryptoAPI");
    if (resumen != 0 && resumen != AlgSha1)
        Ilegible(ruta, "el cifrado estándar de Office con el resumen " + Hex(resumen));
    bool aes = false;
    std::uint32_t bitsAes = 128;
    switch (algoritmo) {
    // Algorithm 0 leaves the choice to the AES flag.
    case 0: aes = (flags & FlagAes) != 0; break;
    case AlgRc4: break;
    case AlgAes128: aes = true; break;
    case AlgAes192: aes = true, bitsAes = 192; break;
    case AlgAes256: aes = true, bitsAes = 256; break;
    default: Ilegible(ruta, "el cifrado estándar de Office con el algoritmo " + Hex(algoritmo));
    }
    if (!aes && (flags & FlagAes) != 0) Danada(ruta, "dice RC4 y AES a la vez");
    // A size of 0 means the default. For AES it is the algorithm's size. For RC4 it is 40 bits
    // when the provider is unnamed or its name contains " base ", and 128 bits otherwise.
    if (bits == 0)
        bits = aes ? bitsAes : (proveedor.empty() || proveedor.find(" base ") != std::string::npos) ? 40 : 128;
    // A stated size must equal the AES size or, for RC4, be whole bytes from 40 to 128 bits.
    // Example: 56 passes; 44 fails.
    if (aes ? (bits != bitsAes) : (bits < 40 || bits > 128 || bits % 8 != 0))
        Danada(ruta, "tiene una clave de " + std::to_string(bits) + " bits");

    if (l.U32() != LargoSalEstandar) Danada(ruta, "tiene una sal de un largo imposible");
    const Bytes sal = l.Toma(LargoSalEstandar);
    const Bytes verificador = l.Toma(LargoVerificador);
    if (l.U32() != LargoSha1) Danada(ruta, "tiene un verificador de un largo imposible");
    // The verifier's hash, encrypted: AES pads it to two blocks.
    const Bytes resumenVerificador = l.Toma(aes ? 2 * BloqueAes : LargoSha1);

    Resumen sha1(EVP_sha1(), ruta);
    // base = SHA-1(salt followed by the UTF-16LE password), before any iteration.
    Secreto base = sha1.De(sal, PasswordUtf16(password));
    // The verifier and its hash are joined because RC4 decrypts them as one stream, with the
    // hash's keystream carrying on where the verifier's ends. ECB treats each 16-byte block on its
    // own, so joining them changes nothing for AES.
    Secreto prueba(verificador.begin(), verificador.end());
    prueba.insert(prueba.end(), resumenVerificador.begin(), resumenVerificador.end());
    constexpr std::array<std::uint8_t, 4> bloqueCero{};
    std::unique_ptr<CifradoOffice> cifrado;
    if (aes) {
        const EVP_CIPHER* ecb = bitsAes == 128   ? EVP_aes_128_ecb()
                                : bitsAes == 192 ? EVP_aes_192_ecb()
                                                 : EVP_aes_256_ecb();
        // Databases written with Office's compatibility mode off hash once;
        // they say AES only in the algorithm, not in the flags.
        sha1.Itero(base, (flags & FlagAes) != 0 ? IteracionesEstandar : 0);
        auto aesPorPagina = std::make_unique<AesPorPagina>(ecb, std::move(base), bits / 8, c.ClaveCifrado, ruta);
        aesPorPagina->DescifroBloque(bloqueCero, prueba);
        cifrado = std::move(aesPorPagina);
    } else {
        auto rc4 = std::make_unique<Rc4PorPagina>(Rc4Para(ruta, "el cifrado RC4 CryptoAPI de Office"), EVP_sha1(),
                                                  std::move(base), bits / 8, c.ClaveCifrado, ruta);
        rc4->DescifroBloque(bloqueCero, prueba);
        cifrado = std::move(rc4);
    }
    // The password is right when SHA-1 of the decrypted 16-byte verifier equals the next 20 bytes.
    // Under AES, the last 12 bytes of the two blocks are ignored.
    const Secreto esperado = sha1.De(Bytes(prueba).first(LargoVerificador));
    if (!Iguales(esperado, Bytes(prueba).subspan(LargoVerificador, LargoSha1))) throw ErrorPasswordInvalida();
    return cifrado;
}

// ---- The RC4 of Office 97 to 2003 (version 1.1) ----

std::unique_ptr<CifradoOffice> Rc4Office(Lector& l, const CabeceraJet& c, std::string_view password,
                                         const std::string& ruta)
{
    // The MD5 of the password, cut to 5 bytes, is written 16 times, each time followed by the
    // 16-byte salt: 336 bytes. Their MD5, cut to 5 bytes, is the base. Each page key is then MD5
    // of the base and the block, kept at all 16 bytes.
    constexpr std::size_t LargoBase = 5;
    const Bytes sal = l.Toma(LargoSalEstandar);
    const Bytes verificador = l.Toma(LargoVerificador);
    const Bytes resumenVerificador = l.Toma(LargoVerificador);

    Resumen md5(EVP_md5(), ruta);
    const Secreto truncado = Ajustado(md5.De(PasswordUtf16(password)), LargoBase, 0);
    Secreto intermedio;
    for (int i = 0; i < 16; ++i) {
        intermedio.insert(intermedio.end(), truncado.begin(), truncado.end());
        intermedio.insert(intermedio.end(), sal.begin(), sal.end());
    }
    auto rc4 =
        std::make_unique<Rc4PorPagina>(Rc4Para(ruta, "el cifrado RC4 de Office 97 a 2003 " + Version(1, 1)), EVP_md5(),
                                       Ajustado(md5.De(intermedio), LargoBase, 0), md5.Largo(), c.ClaveCifrado, ruta);
    Secreto prueba(verificador.begin(), verificador.end());
    prueba.insert(prueba.end(), resumenVerificador.begin(), resumenVerificador.end());
    rc4->DescifroBloque(std::array<std::uint8_t, 4>{}, prueba);
    const Secreto esperado = md5.De(Bytes(prueba).first(LargoVerificador));
    // Here all 16 decrypted hash bytes must match the 16 bytes of MD5.
    if (!Iguales(esperado, Bytes(prueba).subspan(LargoVerificador))) throw ErrorPasswordInvalida();
    return rc4;
}

// ---- The agile encryption (version 4.4): an XML description ----

using Atributos = std::map<std::string, std::string>;

struct DescripcionAgil {
    std::optional<Atributos> DatosClave;     // keyData: how the pages are encrypted
    std::optional<Atributos> ClavePassword;  // the password's encryptedKey
    bool OtroEncriptador = false;            // a key encrypted otherwise (with a certificate)
    std::vector<std::string> Abiertos;       // the elements open, by local name
    std::string Uri;                         // of the key encryptor open
};

std::string NombreLocal(const gchar* nombre)
{
    const char* dos = std::strrchr(nombre, ':');
    return dos != nullptr ? dos + 1 : nombre;
}

void Abro(GMarkupParseContext*, const gchar* elemento, const gchar** nombres, const gchar** valores, gpointer datos,
          GError**)
{
    // Keeps only the first keyData directly under encryption, and the first encryptedKey directly
    // under a password keyEncryptor. Names are compared without their namespace prefix.
    auto* d = static_cast<DescripcionAgil*>(datos);
    Atributos atributos;
    // When an attribute name repeats, try_emplace keeps the first value.
    for (std::size_t i = 0; nombres[i] != nullptr; ++i) atributos.try_emplace(nombres[i], valores[i]);
    const std::string local = NombreLocal(elemento);
    const std::string padre = d->Abiertos.empty() ? std::string() : d->Abiertos.back();
    if (local == "keyData" && padre == "encryption" && !d->DatosClave) {
        d->DatosClave = std::move(atributos);
    } else if (local == "keyEncryptor" && padre == "keyEncryptors") {
        // Set at each keyEncryptor, so the encryptedKey test below sees the encryptor it sits in,
        // since its parent must be that element.
        d->Uri = atributos["uri"];
        if (d->Uri != UriPassword) d->OtroEncriptador = true;
    } else if (local == "encryptedKey" && padre == "keyEncryptor" && d->Uri == UriPassword && !d->ClavePassword) {
        d->ClavePassword = std::move(atributos);
    }
    d->Abiertos.push_back(local);
}

void Cierro(GMarkupParseContext*, const gchar*, gpointer datos, GError**)
{
    // Each end element matches a start element that pushed its name, so the pop has something to
    // remove.
    static_cast<DescripcionAgil*>(datos)->Abiertos.pop_back();
}

DescripcionAgil LeoXml(Bytes xml, const std::string& ruta)
{
    static constexpr GMarkupParser parser{Abro, Cierro, nullptr, nullptr, nullptr};
    DescripcionAgil d;
    GMarkupParseContext* contexto = g_markup_parse_context_new(&parser, GMarkupParseFlags{}, &d, nullptr);
    GError* error = nullptr;
    // end_parse is needed as well as parse: it catches a document that stops before its elements
    // close. GLib's error text is dropped; the message only says the XML is not valid.
    const bool ok = g_markup_parse_context_parse(contexto, reinterpret_cast<const gchar*>(xml.data()),
                                                 static_cast<gssize>(xml.size()), &error) &&
                    g_markup_parse_context_end_parse(contexto, &error);
    g_markup_parse_context_free(contexto);
    if (error != nullptr) g_error_free(error);
    if (!ok) Danada(ruta, "no es XML válido");
    return d;
}

// Reads the attributes of one element of the description.
class Elemento {
public:
    // Holds references to the attributes, the element name and the path, which must outlive it, as
    // they do in Agile.
    Elemento(const Atributos& a, const char* nombre, const std::string& ruta) : a_(a), nombre_(nombre), ruta_(ruta) { }

    const std::string& Texto(const char* atributo) const
    {
        const auto it = a_.find(atributo);
        if (it == a_.end()) Danada(ruta_, std::string("no dice el «") + atributo + "» de «" + nombre_ + "»");
        return it->second;
    }

    std::uint64_t Numero(const char* atributo, std::uint64_t minimo, std::uint64_t maximo) const
    {
        const std::string& t = Texto(atributo);
        std::uint64_t n = 0;
        // from_chars must consume the whole text, so "12a", " 12", "-1" and the empty text are
        // rejected, as is any value outside [minimo, maximo].
        const auto [fin, e] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (e != std::errc() || fin != t.data() + t.size() || n < minimo || n > maximo) Imposible(atributo);
        return n;
    }

    std::vector<std::uint8_t> Base64(const char* atributo) const
    {
        const std::string& t = Texto(atributo);
        // g_base64_decode does not check its input.
        const auto relleno = t.find('=');
        // Requires a length that is a multiple of 4 and the standard alphabet. '=' may appear only
        // in the last two places, with nothing but '=' after the first one. Example: "AAAA" and
        // "AA==" pass; "A=AA" and "AAA" fail.
        const bool valida =
            !t.empty() && t.size() % 4 == 0 && (relleno == std::string::npos || relleno + 2 >= t.size()) &&
            std::all_of(t.begin(), t.end(),
                        [](char c) { return g_ascii_isalnum(c) || c == '+' || c == '/' || c == '='; }) &&
            std::all_of(t.begin() + static_cast<std::ptrdiff_t>(std::min(relleno, t.size())), t.end(),
                        [](char c) { return c == '='; });
        if (!valida) Imposible(atributo);
        gsize largo = 0;
        guchar* bytes = g_base64_decode(t.c_str(), &largo);
        std::vector<std::uint8_t> v(bytes, bytes + largo);
        g_free(bytes);
        return v;
    }

    [[noreturn]] void Imposible(const char* atributo) const
    {
        Danada(ruta_, std::string("tiene un «") + atributo + "» imposible en «" + nombre_ + "»");
    }

private:
    const Atributos& a_;
    const char* nombre_;
    const std::string& ruta_;
};

// The cipher, hash and sizes that one element of the description gives.
struct ParametrosAgiles {
    const EVP_CIPHER* Cifra = nullptr;
    const EVP_MD* Md = nullptr;
    std::size_t LargoClave = 0;
    std::size_t Bloque = 0;
    std::vector<std::uint8_t> Sal;
};

ParametrosAgiles LeoParametros(const Elemento& e, const std::string& ruta)
{
    const std::string cifrado = "el cifrado ágil de Office";
    ParametrosAgiles p;
    const std::string& algoritmo = e.Texto("cipherAlgorithm");
    // Accepts only AES in CBC mode with SHA-1 or a SHA-2 hash. Names taken from the file reach the
    // message only through Nombrado.
    if (algoritmo != "AES") Ilegible(ruta, cifrado + " con el algoritmo " + Nombrado(algoritmo));
    const std::string& encadenado = e.Texto("cipherChaining");
    if (encadenado != "ChainingModeCBC") Ilegible(ruta, cifrado + " en el modo " + Nombrado(encadenado));
    const std::string& resumen = e.Texto("hashAlgorithm");
    const std::map<std::string, const EVP_MD*> resumenes{
        {"SHA1", EVP_sha1()}, {"SHA256", EVP_sha256()}, {"SHA384", EVP_sha384()}, {"SHA512", EVP_sha512()}};
    const auto md = resumenes.find(resumen);
    if (md == resumenes.end()) Ilegible(ruta, cifrado + " con el resumen " + Nombrado(resumen));
    p.Md = md->second;
    // keyBits picks the cipher, and LargoClave follows from it: 256 gives a 32-byte key.
    switch (e.Numero("keyBits", 0, 1024)) {
    case 128: p.Cifra = EVP_aes_128_cbc(); break;
    case 192: p.Cifra = EVP_aes_192_cbc(); break;
    case 256: p.Cifra = EVP_aes_256_cbc(); break;
    default: e.Imposible("keyBits");
    }
    p.LargoClave = static_cast<std::size_t>(EVP_CIPHER_get_key_length(p.Cifra));
    // blockSize must be exactly 16, and hashSize exactly the chosen hash's length, for instance 64
    // for SHA512.
    p.Bloque = e.Numero("blockSize", BloqueAes, BloqueAes);
    e.Numero("hashSize", static_cast<std::uint64_t>(EVP_MD_get_size(p.Md)),
             static_cast<std::uint64_t>(EVP_MD_get_size(p.Md)));
    p.Sal = e.Base64("saltValue");
    // The decoded salt's length must equal saltSize, and saltSize must lie between 1 and MaxSal.
    if (p.Sal.size() != e.Numero("saltSize", 1, MaxSal)) e.Imposible("saltValue");
    return p;
}

// Encrypted in whole blocks, holding at least `minimo` bytes; decrypted in place.
Secreto Cifrado(const Elemento& e, const char* atributo, std::size_t minimo, std::size_t bloque)
{
    const std::vector<std::uint8_t> v = e.Base64(atributo);
    // Example: with a 16-byte salt, the verifier input needs at least 16 bytes in whole 16-byte
    // blocks; a 20-byte SHA-1 value arrives as 32 bytes.
    if (v.size() < minimo || v.size() % bloque != 0) e.Imposible(atributo);
    return Secreto(v.begin(), v.end());
}

std::unique_ptr<CifradoOffice> Agile(Lector& l, const CabeceraJet& c, std::string_view password,
                                     const std::string& ruta)
{
    if (l.U32() != ReservadoAgil) Danada(ruta, "no es la del cifrado ágil que dice ser");
    const DescripcionAgil d = LeoXml(l.Resto(), ruta);
    if (!d.DatosClave) Danada(ruta, "no dice cómo se cifran las páginas");
    // A description with no password encryptor but a certificate one is reported as unreadable
    // rather than damaged.
    if (!d.ClavePassword) {
        if (d.OtroEncriptador) Ilegible(ruta, "el cifrado ágil de Office con un certificado y sin contraseña");
        Danada(ruta, "no dice cómo se cifra su clave");
    }
    const Elemento datos(*d.DatosClave, "keyData", ruta);
    // keyData gives the page cipher, hash and salt; encryptedKey gives those that, with spinCount,
    // unlock the page key.
    const ParametrosAgiles paginas = LeoParametros(datos, ruta);
    const Elemento clave(*d.ClavePassword, "encryptedKey", ruta);
    const ParametrosAgiles p = LeoParametros(clave, ruta);
    const auto vueltas = static_cast<std::uint32_t>(clave.Numero("spinCount", 0, MaxIteraciones));
    const std::size_t largoResumen = static_cast<std::size_t>(EVP_MD_get_size(p.Md));
    Secreto entrada = Cifrado(clave, "encryptedVerifierHashInput", p.Sal.size(), p.Bloque);
    Secreto valor = Cifrado(clave, "encryptedVerifierHashValue", largoResumen, p.Bloque);
    Secreto claveValor = Cifrado(clave, "encryptedKeyValue", paginas.LargoClave, p.Bloque);

    Resumen r(p.Md, ruta);
    // iterado = H(salt followed by the password), then spinCount rounds of Itero. Each of the
    // three values gets its own key, H(iterado followed by its block key) cut or padded with 0x36.
    // All three use the encryptedKey salt, adjusted to one block, as IV.
    Secreto iterado = r.De(p.Sal, PasswordUtf16(password));
    r.Itero(iterado, vueltas);
    const auto claveDe = [&](Bytes bloque) { return Ajustado(r.De(iterado, bloque), p.LargoClave, 0x36); };
    const Secreto iv = Ajustado(Secreto(p.Sal.begin(), p.Sal.end()), p.Bloque, 0x36);
    Descifro(p.Cifra, claveDe(BloqueEntradaVerificador), iv, entrada, ruta);
    Descifro(p.Cifra, claveDe(BloqueValorVerificador), iv, valor, ruta);
    // The password is checked before the key is decrypted. The hash of the first saltSize bytes of
    // the decrypted input must equal the first hash-length bytes of the decrypted value.
    const Secreto esperado = r.De(Bytes(entrada).first(p.Sal.size()));
    if (!Iguales(esperado, Bytes(valor).first(largoResumen))) throw ErrorPasswordInvalida();
    Descifro(p.Cifra, claveDe(BloqueClave), iv, claveValor, ruta);
    // Drops any bytes past the page cipher's key length.
    claveValor.resize(paginas.LargoClave);
    return std::make_unique<Agil>(paginas.Cifra, paginas.Md, std::move(claveValor), paginas.Sal, paginas.Bloque,
                                  c.ClaveCifrado, ruta);
}

}  // namespace

std::unique_ptr<CifradoOffice> AbroCifradoOffice(const CabeceraJet& cabecera, std::string_view password,
                                                 const std::string& ruta)
{
    Lector pagina(cabecera.Cifrado, ruta);
    // U16 throws when fewer than two bytes exist, so the size()-2 below cannot wrap. The length is
    // checked against the bytes that follow it, so the description handed on never runs past the
    // page.
    const std::uint16_t largo = pagina.U16();
    if (largo > cabecera.Cifrado.size() - 2) Danada(ruta, "no cabe en la página de la cabecera");
    Lector l(pagina.Toma(largo), ruta);
    const std::uint16_t mayor = l.U16();
    const std::uint16_t menor = l.U16();
    // Version 4.4 is agile; 2.2, 3.2 and 4.2 are standard; 1.1 is the older RC4. 3.3 and 4.3 are
    // reported as extensible, anything else as unknown. Each reader gets l positioned just after
    // the version.
    if (mayor == 4 && menor == 4) return Agile(l, cabecera, password, ruta);
    if (mayor >= 2 && mayor <= 4 && menor == 2) return Estandar(l, cabecera, password, ruta);
    if (mayor == 1 && menor == 1) return Rc4Office(l, cabecera, password, ruta);
    if ((mayor == 3 || mayor == 4) && menor == 3)
        Ilegible(ruta, "el cifrado extensible de Office " + Version(mayor, menor));
    Ilegible(ruta, "un cifrado de Office desconocido " + Version(mayor, menor));
}

}  // namespace tarvilo
