#include "access/valores_jet.h"
#include "model/calendario.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarvilo {

namespace {

__extension__ typedef unsigned __int128 Entero128;

std::uint32_t Lee32(Bytes b, std::size_t o)
{
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

void AgregoUtf8(char32_t c, std::string& texto)
{
    if (c < 0x80) {
        texto.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        texto.push_back(static_cast<char>(0xC0 | (c >> 6)));
        texto.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        texto.push_back(static_cast<char>(0xE0 | (c >> 12)));
        texto.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        texto.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        texto.push_back(static_cast<char>(0xF0 | (c >> 18)));
        texto.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        texto.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        texto.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 units to UTF-8, a character outside the BMP from its two halves.
class Utf16 {
public:
    explicit Utf16(std::string& texto) : texto_(texto) {}
    void Unidad(char16_t u)
    {
        if (alta_ != 0) {
            if (u < 0xDC00 || u > 0xDFFF) throw ValorIlegible{"no es texto Unicode válido"};
            AgregoUtf8(0x10000 + ((static_cast<char32_t>(alta_) - 0xD800) << 10) + (u - 0xDC00), texto_);
            alta_ = 0;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            alta_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            throw ValorIlegible{"no es texto Unicode válido"};
        } else {
            AgregoUtf8(u, texto_);
        }
    }
    void Fin() const
    {
        if (alta_ != 0) throw ValorIlegible{"no es texto Unicode válido"};
    }

private:
    std::string& texto_;
    char16_t alta_ = 0;
};

// The decimal digits of `n`, at least `minimo` of them.
std::string Digitos(Entero128 n, std::size_t minimo)
{
    char buffer[48];
    std::size_t i = sizeof buffer;
    do {
        buffer[--i] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    std::string d(buffer + i, buffer + sizeof buffer);
    if (d.size() < minimo) d.insert(0, minimo - d.size(), '0');
    return d;
}

constexpr int MaxDigitos = 28;

Entero128 DiezA(int n)
{
    Entero128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

void TextoDeEntero(Entero128 magnitud, bool negativo, int decimales, std::string& texto)
{
    // Access keeps at most 28 digits in a Decimal.
    if (magnitud >= DiezA(MaxDigitos)) throw ValorIlegible{"tiene un Decimal de más de 28 cifras"};
    if (decimales < 0 || decimales > MaxDigitos) throw ValorIlegible{"tiene un Decimal de más de 28 decimales"};
    const std::string d = Digitos(magnitud, static_cast<std::size_t>(decimales) + 1);
    texto.clear();
    if (negativo && magnitud != 0) texto.push_back('-');
    texto.append(d, 0, d.size() - static_cast<std::size_t>(decimales));
    if (decimales > 0) {
        texto.push_back('.');
        texto.append(d, d.size() - static_cast<std::size_t>(decimales), std::string::npos);
    }
}

bool SignoDecimal(std::uint8_t signo)
{
    if (signo != 0x00 && signo != 0x80) throw ValorIlegible{"tiene un Decimal de signo ilegible"};
    return signo == 0x80;
}

}  // namespace

void TextoUnicode(Bytes bytes, std::string& texto)
{
    texto.clear();
    Utf16 utf16(texto);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        texto.reserve(bytes.size());
        bool comprimido = true;
        for (std::size_t i = 2; i < bytes.size();) {
            if (bytes[i] == 0) {
                comprimido = !comprimido;
                ++i;
            } else if (comprimido) {
                utf16.Unidad(bytes[i++]);
            } else {
                if (i + 1 >= bytes.size()) throw ValorIlegible{"no es texto Unicode válido"};
                utf16.Unidad(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
                i += 2;
            }
        }
    } else {
        if (bytes.size() % 2 != 0) throw ValorIlegible{"no es texto Unicode válido"};
        texto.reserve(bytes.size() / 2);
        for (std::size_t i = 0; i < bytes.size(); i += 2) utf16.Unidad(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    utf16.Fin();
}

TextoPaginaCodigos::TextoPaginaCodigos(std::uint16_t pagina)
{
    const std::uint16_t p = pagina == 0 ? 1252 : pagina;
    const std::string nombre = "CP" + std::to_string(p);
    const iconv_t c = iconv_open("UTF-8", nombre.c_str());
    if (c == reinterpret_cast<iconv_t>(-1)) throw ValorIlegible{"está en la página de códigos " + nombre + ", que no existe"};
    conversor_ = c;
    // The East Asian code pages take two bytes for most characters.
    unByte_ = p != 932 && p != 936 && p != 949 && p != 950 && p != 1361;
}

TextoPaginaCodigos::~TextoPaginaCodigos() { iconv_close(static_cast<iconv_t>(conversor_)); }

void TextoPaginaCodigos::Convierto(Bytes bytes, std::string& texto)
{
    texto.clear();
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; })) {
        texto.assign(bytes.begin(), bytes.end());
        return;
    }
    const auto c = static_cast<iconv_t>(conversor_);
    iconv(c, nullptr, nullptr, nullptr, nullptr);
    texto.resize(bytes.size() * 4);
    char* entrada = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t quedan = bytes.size();
    char* salida = texto.data();
    std::size_t libres = texto.size();
    while (quedan > 0) {
        if (iconv(c, &entrada, &quedan, &salida, &libres) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ && unByte_) {
            // A byte the code page leaves undefined: Windows reads it as the character of that number.
            std::string propio;
            AgregoUtf8(static_cast<unsigned char>(*entrada), propio);
            std::memcpy(salida, propio.data(), propio.size());
            salida += propio.size();
            libres -= propio.size();
            ++entrada;
            --quedan;
            continue;
        }
        throw ValorIlegible{"no es texto de la página de códigos de la base de datos"};
    }
    texto.resize(static_cast<std::size_t>(salida - texto.data()));
}

void TextoDecimal(Bytes bytes, int decimales, std::string& texto)
{
    if (bytes.size() != 17) throw ValorIlegible{"tiene un Decimal de " + std::to_string(bytes.size()) + " bytes"};
    const bool negativo = SignoDecimal(bytes[0]);
    Entero128 magnitud = 0;
    for (std::size_t palabra = 0; palabra < 4; ++palabra) magnitud = (magnitud << 32) | Lee32(bytes, 1 + palabra * 4);
    TextoDeEntero(magnitud, negativo, decimales, texto);
}

void TextoDecimalCalculado(Bytes bytes, std::string& texto)
{
    // Its length (of what follows it), its scale and its sign, then the
    // integer without leading zero words: a first 4-byte word when they are
    // not a multiple of 8, then 8-byte words, each little-endian.
    if (bytes.size() < 4) throw ValorIlegible{"tiene un Decimal calculado incompleto"};
    const std::size_t largo = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
    if (largo < 2 || (largo - 2) % 4 != 0 || largo - 2 > 16 || 2 + largo > bytes.size())
        throw ValorIlegible{"tiene un Decimal calculado de largo ilegible"};
    const int decimales = bytes[2];
    const bool negativo = SignoDecimal(bytes[3]);
    const Bytes entero = bytes.subspan(4, largo - 2);
    Entero128 magnitud = 0;
    std::size_t o = 0;
    if (entero.size() % 8 != 0) {
        magnitud = Lee32(entero, 0);
        o = 4;
    }
    for (; o < entero.size(); o += 8)
        magnitud = (magnitud << 64) | (static_cast<std::uint64_t>(Lee32(entero, o + 4)) << 32) | Lee32(entero, o);
    TextoDeEntero(magnitud, negativo, decimales, texto);
}

void BytesGuid(Bytes bytes, std::vector<std::uint8_t>& guid)
{
    if (bytes.size() != 16) throw ValorIlegible{"tiene un Id. de réplica de " + std::to_string(bytes.size()) + " bytes"};
    static constexpr std::uint8_t Orden[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    guid.resize(16);
    for (std::size_t i = 0; i < 16; ++i) guid[i] = bytes[Orden[i]];
}

void TextoFechaExtendida(Bytes bytes, std::string& texto)
{
    const auto ilegible = ValorIlegible{"tiene una fecha extendida ilegible"};
    // 19 digits of days, ':', 19 digits of 100 ns, ':', the digits of the fraction, NUL.
    if (bytes.size() != 42 || bytes[19] != ':' || bytes[39] != ':' || bytes[41] != 0) throw ilegible;
    const auto numero = [&](std::size_t desde, std::size_t cuantos) {
        std::uint64_t n = 0;
        for (std::size_t i = desde; i < desde + cuantos; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9') throw ilegible;
            n = n * 10 + (bytes[i] - '0');
        }
        return n;
    };
    const std::uint64_t dias = numero(0, 19);
    const std::uint64_t centenas = numero(20, 19);
    numero(40, 1);
    constexpr std::uint64_t HastaElAnio10000 = 3652059;  // days from 0001-01-01 to 10000-01-01
    constexpr std::uint64_t CentenasDia = 864000000000;
    if (dias >= HastaElAnio10000 || centenas >= CentenasDia) throw ilegible;

    const DiaCivil fecha = CivilDeDias(static_cast<std::int64_t>(dias) - DiasHasta1970);

    const std::uint64_t segundos = centenas / 10000000;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%04llu-%02llu-%02llu %02llu:%02llu:%02llu.%07llu",
                  static_cast<unsigned long long>(fecha.Anio), static_cast<unsigned long long>(fecha.Mes),
                  static_cast<unsigned long long>(fecha.Dia), static_cast<unsigned long long>(segundos / 3600),
                  static_cast<unsigned long long>(segundos / 60 % 60), static_cast<unsigned long long>(segundos % 60),
                  static_cast<unsigned long long>(centenas % 10000000));
    texto.assign(buffer);
}

Bytes ValorCalculado(Bytes bytes)
{
    constexpr std::size_t Largo = 16, Inicio = 20;
    // Shorter than the wrapping, the value is kept bare (Access does so with
    // a short Memo result).
    if (bytes.size() < Inicio) return bytes;
    const std::size_t largo = Lee32(bytes, Largo);
    if (largo > bytes.size() - Inicio) throw ValorIlegible{"tiene un valor calculado más largo que su lugar"};
    return bytes.subspan(Inicio, largo);
}

void DatosAdjunto(Bytes bytes, std::vector<std::uint8_t>& datos)
{
    // Whether the rest is deflated, and how long it is once inflated: the
    // header (its own length first) and the file.
    constexpr std::uint32_t Crudo = 0, Comprimido = 1;
    if (bytes.size() < 8) throw ValorIlegible{"tiene un adjunto incompleto"};
    const std::uint32_t forma = Lee32(bytes, 0);
    const std::size_t largo = Lee32(bytes, 4);
    const Bytes resto = bytes.subspan(8);
    datos.clear();
    if (forma == Crudo) {
        if (resto.size() < largo) throw ValorIlegible{"tiene un adjunto más corto de lo que dice"};
        datos.assign(resto.begin(), resto.begin() + static_cast<std::ptrdiff_t>(largo));
    } else if (forma == Comprimido) {
        z_stream z{};
        if (inflateInit(&z) != Z_OK) throw ValorIlegible{"tiene un adjunto que no se puede descomprimir"};
        z.next_in = const_cast<Bytef*>(resto.data());
        z.avail_in = static_cast<uInt>(resto.size());
        int r = Z_OK;
        // In steps, so that a damaged length asks for no more memory than the data inflates to.
        while (r == Z_OK && datos.size() < largo) {
            const std::size_t antes = datos.size();
            datos.resize(std::min(largo, antes + (std::size_t{1} << 16)));
            z.next_out = datos.data() + antes;
            z.avail_out = static_cast<uInt>(datos.size() - antes);
            r = inflate(&z, Z_NO_FLUSH);
            datos.resize(datos.size() - z.avail_out);
        }
        inflateEnd(&z);
        if ((r != Z_OK && r != Z_STREAM_END) || datos.size() < largo)
            throw ValorIlegible{"tiene un adjunto comprimido dañado"};
    } else {
        throw ValorIlegible{"tiene un adjunto de forma desconocida (" + std::to_string(forma) + ")"};
    }
    if (datos.size() < 4) throw ValorIlegible{"tiene un adjunto incompleto"};
    const std::size_t cabecera = Lee32(datos, 0);
    if (cabecera < 4 || cabecera > datos.size()) throw ValorIlegible{"tiene un adjunto de cabecera ilegible"};
    datos.erase(datos.begin(), datos.begin() + static_cast<std::ptrdiff_t>(cabecera));
}

}  // namespace tarvilo
