/*
 * Reads the format header from page 0 of a Jet or ACE file and checks a candidate password against
 * the password stored there. LeoCabecera first checks the signature, the version and the file's
 * length. It then copies the page, removes the RC4 header mask and, for Jet 4 and later, the
 * date-derived password mask, and only after that reads the code page, encryption key and password
 * from the copy. PasswordCoincide compares a UTF-8 candidate with that stored password: through
 * the file's code page for Jet 3, and by UTF-16 code units for later versions. Rc4 is the stream
 * cipher behind both masks.
 */
#include "access/cabecera_jet.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace tarvilo {

namespace {

// The mask starts at InicioMascara, so the version byte at OffsetVersion lies before it and can be
// read while masked. The code page, key, password and creation date lie inside the masked span and
// are read only from an unmasked copy. OffsetCifrado lies past the mask.
constexpr std::size_t InicioMascara = 0x18;
constexpr std::size_t OffsetVersion = 0x14;
constexpr std::size_t OffsetCodePage = 0x3C;
constexpr std::size_t OffsetClave = 0x3E;
constexpr std::size_t OffsetPassword = 0x42;
constexpr std::size_t OffsetFechaCreacion = 0x72;
constexpr std::size_t OffsetCifrado = 0x299;
constexpr int UltimaVersion = 6;  // Access 2019, the last one libmdb knows
// Jet 4 and ACE files stop at 2 GB; anything longer is not a database.
constexpr std::uint64_t LargoMaximo = std::uint64_t{2} << 30;
// The catalog's definition lives on page 2.
constexpr std::uint64_t PaginasMinimas = 3;

// Version 0 masks 126 bytes and keeps a 20-byte single-byte password field. Every later version
// masks 128 bytes and keeps a 40-byte field of 20 UTF-16 units.
std::size_t LargoMascara(int version) { return version == 0 ? 126 : 128; }
std::size_t LargoPassword(int version) { return version == 0 ? 20 : 40; }

// Little-endian. The caller keeps o+1 inside b; every use here reads a fixed offset of a page that
// is at least TamPaginaJet3 long.
std::uint16_t Lee16(std::span<const std::uint8_t> b, std::size_t o)
{
    return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}

std::uint32_t Lee32(std::span<const std::uint8_t> b, std::size_t o)
{
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

// Needs at least 20 bytes: 4 fixed bytes and a 16-byte name. LeoCabecera checks the size before
// calling. The explicit length of 16 keeps the trailing NUL in the comparison, so a name that
// carries on past it does not match.
bool MarcaValida(std::span<const std::uint8_t> b)
{
    static constexpr std::array<std::uint8_t, 4> inicio{0x00, 0x01, 0x00, 0x00};
    if (!std::equal(inicio.begin(), inicio.end(), b.begin())) return false;
    const std::string_view marca(reinterpret_cast<const char*>(b.data() + 4), 16);
    return marca == std::string_view("Standard Jet DB\0", 16) || marca == std::string_view("Standard ACE DB\0", 16);
}

// The 32-bit integer part of the creation date, as Jet 4 masks the password with it.
std::array<std::uint8_t, 4> MascaraFecha(std::span<const std::uint8_t> pagina0)
{
    double fecha = 0;
    // The date is copied byte by byte into a double instead of being read through a cast pointer,
    // because offset 0x72 of the buffer need not be aligned for a double.
    std::memcpy(&fecha, pagina0.data() + OffsetFechaCreacion, sizeof fecha);
    std::int64_t entero = 0;
    // A NaN, an infinity or a value outside int64 would make the cast undefined, so such a date
    // leaves the mask at zero. Example: 44000.75 gives 44000 = 0xABE0, so the mask bytes are E0 AB
    // 00 00.
    if (std::isfinite(fecha) && std::fabs(fecha) < 9.0e18) entero = static_cast<std::int64_t>(fecha);
    const auto bajo = static_cast<std::uint32_t>(entero);
    return {static_cast<std::uint8_t>(bajo), static_cast<std::uint8_t>(bajo >> 8),
            static_cast<std::uint8_t>(bajo >> 16), static_cast<std::uint8_t>(bajo >> 24)};
}

// Version 0 stops at the first zero byte. Later versions step by two-byte units and stop only at a
// zero unit, so the zero high byte of an ASCII letter is kept. Neither loop reads past the 20- or
// 40-byte field.
std::vector<std::uint8_t> PasswordGuardada(std::span<const std::uint8_t> pagina0, int version)
{
    const auto campo = pagina0.subspan(OffsetPassword, LargoPassword(version));
    std::vector<std::uint8_t> password;
    if (version == 0) {
        for (std::uint8_t c : campo) {
            if (c == 0) break;
            password.push_back(c);
        }
    } else {
        for (std::size_t i = 0; i + 1 < campo.size(); i += 2) {
            if (campo[i] == 0 && campo[i + 1] == 0) break;
            password.push_back(campo[i]);
            password.push_back(campo[i + 1]);
        }
    }
    return password;
}

// Frees what g_convert and g_utf8_to_utf16 return.
struct LiberaG {
    void operator()(void* p) const { g_free(p); }
};

// Jet 3 keeps the password as bytes of the file's code page.
bool CoincideJet3(const CabeceraJet& c, std::string_view password)
{
    const char* datos = reinterpret_cast<const char*>(c.Password.data());
    const auto largo = static_cast<gssize>(c.Password.size());
    // Tries the header's code page first and CP1252 only when that conversion fails. The first
    // conversion that succeeds decides the result. If neither converts, the raw bytes are
    // compared.
    for (const std::string& juego : {"CP" + std::to_string(c.CodePage), std::string("CP1252")}) {
        gsize escritos = 0;
        std::unique_ptr<char, LiberaG> utf8(
            g_convert(datos, largo, "UTF-8", juego.c_str(), nullptr, &escritos, nullptr));
        if (utf8) return std::string_view(utf8.get(), escritos) == password;
    }
    return std::string_view(datos, c.Password.size()) == password;
}

bool CoincideJet4(const CabeceraJet& c, std::string_view password)
{
    // A candidate that is not valid UTF-8 never matches. The length test comes first, so a prefix
    // fails: "abc" is 3 units, or 6 bytes, against a stored "abcd" of 8 bytes.
    glong unidades = 0;
    std::unique_ptr<gunichar2, LiberaG> utf16(g_utf8_to_utf16(
        password.data(), static_cast<glong>(password.size()), nullptr, &unidades, nullptr));
    if (!utf16) return false;
    if (static_cast<std::size_t>(unidades) * 2 != c.Password.size()) return false;
    for (glong i = 0; i < unidades; ++i)
        if (utf16.get()[i] != Lee16(c.Password, static_cast<std::size_t>(i) * 2)) return false;
    return true;
}

}  // namespace

// Key scheduling, then a keystream XOR, so a second call with the same key restores datos. The key
// bytes are used cyclically over the 256 entries, so a 4-byte key supplies bytes 0,1,2,3,0,1,… The
// key must not be empty.
void Rc4(std::span<const std::uint8_t> clave, std::span<std::uint8_t> datos)
{
    std::array<std::uint8_t, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + clave[i % clave.size()]);
        std::swap(s[i], s[j]);
    }
    std::uint8_t a = 0;
    j = 0;
    for (std::uint8_t& byte : datos) {
        a = static_cast<std::uint8_t>(a + 1);
        j = static_cast<std::uint8_t>(j + s[a]);
        std::swap(s[a], s[j]);
        byte ^= s[static_cast<std::uint8_t>(s[a] + s[j])];
    }
}

void AlternoMascaraCabecera(std::span<std::uint8_t> pagina0)
{
    static constexpr std::array<std::uint8_t, 4> clave{0xC7, 0xDA, 0x39, 0x6B};
    // The length comes from the version byte, which lies before InicioMascara and so is readable
    // while the page is masked.
    Rc4(clave, pagina0.subspan(InicioMascara, LargoMascara(pagina0[OffsetVersion])));
}

void AlternoMascaraPassword(std::span<std::uint8_t> pagina0)
{
    // Must run after AlternoMascaraCabecera, because the creation date it reads is inside the
    // header mask. Each of the 40 password bytes is XORed with the 4-byte date mask, cycled.
    if (pagina0[OffsetVersion] == 0) return;
    const auto mascara = MascaraFecha(pagina0);
    auto campo = pagina0.subspan(OffsetPassword, LargoPassword(1));
    for (std::size_t i = 0; i < campo.size(); ++i) campo[i] ^= mascara[i % mascara.size()];
}

std::optional<CabeceraJet> LeoCabecera(std::span<const std::uint8_t> inicio, std::uint64_t largo)
{
    // The checks run in this order: size and signature, then version, then page size against both
    // the bytes given and the length, then page count. Example: a Jet 4 file of 8192 bytes has 2
    // pages and is rejected; one of 12288 bytes has 3 and passes.
    if (inicio.size() < TamPaginaJet3 || !MarcaValida(inicio)) return std::nullopt;
    CabeceraJet c;
    c.Version = inicio[OffsetVersion];
    if (c.Version > UltimaVersion) return std::nullopt;
    c.TamPagina = c.EsJet3() ? TamPaginaJet3 : TamPaginaJet4;
    if (inicio.size() < c.TamPagina || largo % c.TamPagina != 0 || largo > LargoMaximo) return std::nullopt;
    c.Paginas = largo / c.TamPagina;
    if (c.Paginas < PaginasMinimas) return std::nullopt;

    // The masks are removed from a copy, so `inicio` stays as read.
    std::vector<std::uint8_t> pagina(inicio.begin(), inicio.begin() + static_cast<std::ptrdiff_t>(c.TamPagina));
    AlternoMascaraCabecera(pagina);
    if (!c.EsJet3()) AlternoMascaraPassword(pagina);
    c.CodePage = Lee16(pagina, OffsetCodePage);
    c.ClaveCifrado = Lee32(pagina, OffsetClave);
    c.Password = PasswordGuardada(pagina, c.Version);
    // For an encrypted ACE file, keeps the unmasked tail of the page from OffsetCifrado to the
    // page's end.
    if (c.CifradaPorOffice()) c.Cifrado.assign(pagina.begin() + OffsetCifrado, pagina.end());
    return c;
}

bool PasswordCoincide(const CabeceraJet& cabecera, std::string_view password)
{
    // An empty stored password accepts any candidate, including an empty one.
    if (cabecera.Password.empty()) return true;
    return cabecera.EsJet3() ? CoincideJet3(cabecera, password) : CoincideJet4(cabecera, password);
}

}  // namespace tarvilo
