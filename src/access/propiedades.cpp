/*
 * Makes an Access property block safe for libmdb, then reads it for one table. LimpioPropiedades
 * walks the block's length-prefixed chunks and keeps the name lists and the value chunks that
 * follow one. It rebuilds each value chunk without the entries libmdb would misread or leak, and
 * rewrites every length it changes. LeoPropiedades splits that cleaned copy into name lists and
 * blocks of typed values, each tied to the last list before it. PropiedadesDeTabla matches the
 * properties it uses by name and decodes their values through libmdb, filling the table's own
 * properties and one set for each column.
 */
#include "access/propiedades.h"

#include "access/errores_access.h"
#include "access/silencio_libmdb.h"
#include "access/texto_jet.h"

#include <algorithm>
#include <array>

namespace tarvilo {

namespace {

constexpr std::size_t Cabecera = 4;          // "KKD\0" (Jet 3) or "MR2\0"
constexpr std::size_t CabeceraTrozo = 6;     // length (4), kind (2)
// The code reads an entry's 16-bit length at offset 0, its type at 3, its name number at 4 and its
// value length at 6.
constexpr std::size_t CabeceraValor = 8;     // length, DDL flag, type, name number, value length
constexpr std::uint16_t TrozoNombres = 0x80;
constexpr std::uint8_t TipoCurrency = 5;

std::uint16_t Lee16(std::span<const std::uint8_t> b, std::size_t o)
{
    return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}

std::uint32_t Lee32(std::span<const std::uint8_t> b, std::size_t o)
{
    return static_cast<std::uint32_t>(Lee16(b, o)) | (static_cast<std::uint32_t>(Lee16(b, o + 2)) << 16);
}

void Pongo16(std::vector<std::uint8_t>& b, std::size_t o, std::size_t v)
{
    b[o] = static_cast<std::uint8_t>(v);
    b[o + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Pongo32(std::vector<std::uint8_t>& b, std::size_t o, std::size_t v)
{
    Pongo16(b, o, v & 0xFFFF);
    Pongo16(b, o + 2, v >> 16);
}

// The bytes libmdb reads of a value of each type, whatever its stated length.
std::size_t LargoLeido(std::uint8_t tipo)
{
    // LimpioValores drops a value shorter than the count given here; 0 sets no minimum.
    switch (tipo) {
    case 1:  // Boolean: its first byte
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 6:
    case 18: return 4;
    case 7:
    case 8: return 8;
    case 15: return 16;
    default: return 0;
    }
}

using Nombres = std::vector<std::span<const std::uint8_t>>;

// The names, or none when the list does not fill its chunk exactly.
std::optional<Nombres> LeoNombres(std::span<const std::uint8_t> trozo)
{
    Nombres nombres;
    // Each name is a 16-bit length and then its bytes. A chunk of 3,0 + 3 bytes + 0,0 gives two
    // names, of 3 and 0 bytes; one stray byte at the end fails the whole list.
    for (std::size_t p = 0; p < trozo.size();) {
        if (p + 2 > trozo.size()) return std::nullopt;
        const std::size_t largo = Lee16(trozo, p);
        if (p + 2 + largo > trozo.size()) return std::nullopt;
        nombres.push_back(trozo.subspan(p + 2, largo));
        p += 2 + largo;
    }
    return nombres;
}

bool MismoNombre(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A value chunk without the entries libmdb cannot read safely, nor a second
// value for the same name, which libmdb's table would leak.
std::optional<std::vector<std::uint8_t>> LimpioValores(std::span<const std::uint8_t> trozo, const Nombres& nombres)
{
    Nombres usados;
    if (trozo.size() < 6) return std::nullopt;
    // The chunk opens with a 4-byte length and a 16-bit name length. With a 10-byte name the
    // entries start at 16. These leading bytes are copied as they are, and the length is fixed at
    // the end.
    const std::size_t inicio = 6 + Lee16(trozo, 4);  // block length, then its name
    if (inicio > trozo.size()) return std::nullopt;
    std::vector<std::uint8_t> limpio(trozo.begin(), trozo.begin() + static_cast<std::ptrdiff_t>(inicio));
    for (std::size_t p = inicio; p < trozo.size();) {
        if (p + CabeceraValor > trozo.size()) return std::nullopt;
        const std::size_t largo = Lee16(trozo, p);
        const std::uint8_t tipo = trozo[p + 3];
        const std::size_t nombre = Lee16(trozo, p + 4);
        const std::size_t valor = Lee16(trozo, p + 6);
        // Because largo must be at least 8 plus the value's length, p always advances. A name
        // number past the list, or an entry that overruns the chunk, rejects the whole block.
        if (largo < CabeceraValor + valor || p + largo > trozo.size() || nombre >= nombres.size()) return std::nullopt;
        const bool repetido = std::any_of(usados.begin(), usados.end(),
                                          [&](const auto& u) { return MismoNombre(u, nombres[nombre]); });
        // An entry is kept only when it is not Currency, its value has at least the bytes libmdb
        // reads for its type, and no earlier kept entry has the same name bytes. The first entry
        // for a repeated name wins.
        if (tipo != TipoCurrency && valor >= LargoLeido(tipo) && !repetido) {
            usados.push_back(nombres[nombre]);
            const std::size_t donde = limpio.size();
            limpio.insert(limpio.end(), trozo.begin() + static_cast<std::ptrdiff_t>(p),
                          trozo.begin() + static_cast<std::ptrdiff_t>(p + CabeceraValor + valor));
            // Bytes past the value are not copied, so the length becomes header plus value: a
            // 20-byte entry with a 4-byte value becomes 12.
            Pongo16(limpio, donde, CabeceraValor + valor);
        }
        p += largo;
    }
    // The chunk's leading length now counts only what was kept.
    Pongo32(limpio, 0, limpio.size());
    return limpio;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> LimpioPropiedades(std::span<const std::uint8_t> bloque)
{
    static constexpr std::array<std::uint8_t, 4> jet3{'K', 'K', 'D', 0}, jet4{'M', 'R', '2', 0};
    // A block shorter than the signature, or with any other signature, is refused as a whole.
    if (bloque.size() < Cabecera || !(std::equal(jet3.begin(), jet3.end(), bloque.begin()) ||
                                      std::equal(jet4.begin(), jet4.end(), bloque.begin())))
        return std::nullopt;

    std::vector<std::uint8_t> limpio(bloque.begin(), bloque.begin() + Cabecera);
    std::optional<Nombres> nombres;
    for (std::size_t p = Cabecera; p < bloque.size();) {
        if (p + CabeceraTrozo > bloque.size()) return std::nullopt;
        const std::size_t largo = Lee32(bloque, p);
        // A chunk shorter than its own header, or one running past the block, rejects it. Since
        // largo is at least 6, the walk always advances.
        if (largo < CabeceraTrozo || largo > bloque.size() - p) return std::nullopt;
        const std::uint16_t tipo = Lee16(bloque, p + 4);
        const auto contenido = bloque.subspan(p + CabeceraTrozo, largo - CabeceraTrozo);
        std::vector<std::uint8_t> trozo;
        // A name list replaces the one before it. Value chunks after it refer to its names by
        // number.
        if (tipo == TrozoNombres) {
            nombres = LeoNombres(contenido);
            if (!nombres) return std::nullopt;
            trozo.assign(contenido.begin(), contenido.end());
        } else if (tipo <= 2 && nombres) {
            auto valores = LimpioValores(contenido, *nombres);
            if (!valores) return std::nullopt;
            trozo = std::move(*valores);
        }
        // Chunks of other kinds, or values before any names, libmdb skips: so does the copy.
        if (tipo == TrozoNombres || (tipo <= 2 && nombres)) {
            const std::size_t donde = limpio.size();
            limpio.resize(donde + CabeceraTrozo);
            // The length is rewritten because a cleaned value chunk can be shorter than the
            // original.
            Pongo32(limpio, donde, CabeceraTrozo + trozo.size());
            Pongo16(limpio, donde + 4, tipo);
            limpio.insert(limpio.end(), trozo.begin(), trozo.end());
        }
        p += largo;
    }
    return limpio;
}

// Every length in `limpio` was checked when it was made.
Propiedades LeoPropiedades(std::span<const std::uint8_t> limpio)
{
    Propiedades p;
    // These checks only stop the walk. LimpioPropiedades has already refused any block where they
    // would fail.
    for (std::size_t pos = Cabecera; pos + CabeceraTrozo <= limpio.size();) {
        const std::size_t largo = Lee32(limpio, pos);
        if (largo < CabeceraTrozo || largo > limpio.size() - pos) break;
        const auto trozo = limpio.subspan(pos + CabeceraTrozo, largo - CabeceraTrozo);
        if (Lee16(limpio, pos + 4) == TrozoNombres) {
            // Every name list gets a slot, even an unreadable one, so Lista indexes match both
            // Listas and the lugares built from it.
            p.Listas.push_back(LeoNombres(trozo).value_or(Nombres{}));
        } else if (!p.Listas.empty() && trozo.size() >= 6) {
            BloquePropiedades& b = p.Bloques.emplace_back();
            b.Clase = Lee16(limpio, pos + 4);
            // This is the last name list seen, which the value name numbers refer to.
            b.Lista = p.Listas.size() - 1;
            const std::size_t nombre = Lee16(trozo, 4);
            // The name length is clamped to the bytes left, so a bad length cannot read past the
            // chunk.
            b.Nombre = trozo.subspan(6, std::min(nombre, trozo.size() - 6));
            for (std::size_t v = 6 + b.Nombre.size(); v + CabeceraValor <= trozo.size();) {
                const std::size_t largoValor = Lee16(trozo, v);
                const std::size_t bytes = Lee16(trozo, v + 6);
                if (largoValor < CabeceraValor + bytes || v + largoValor > trozo.size()) break;
                b.Valores.push_back({Lee16(trozo, v + 4), trozo[v + 3], trozo.subspan(v + CabeceraValor, bytes)});
                v += largoValor;
            }
        }
        pos += largo;
    }
    return p;
}

namespace {

// A name decoded as libmdb's property reader decodes it: up to three bytes
// out for each byte in.
std::string NombrePropiedad(MdbHandle* mdb, std::span<const std::uint8_t> crudo)
{
    // The output has room for three bytes for each input byte plus a terminator: a 10-byte name
    // gets 31.
    return TextoJet(mdb, reinterpret_cast<const char*>(crudo.data()), crudo.size(), 3 * crudo.size() + 1);
}

std::optional<std::string> ValorDe(MdbHandle* mdb, const ValorPropiedad& v, const std::string& ruta)
{
    // A Boolean becomes "yes" or "no" from its first byte alone.
    if (v.Tipo == MDB_BOOL) return std::string(v.Bytes[0] != 0 ? "yes" : "no");
    // A Memo value is decoded as Text.
    const int tipo = v.Tipo == MDB_MEMO ? static_cast<int>(MDB_TEXT) : v.Tipo;
    const auto valor = [&] {
        return mdb_col_to_string(mdb, const_cast<std::uint8_t*>(v.Bytes.data()), 0, tipo,
                                 static_cast<int>(v.Bytes.size()));
    };
    char* texto = nullptr;
    if (tipo == MDB_TEXT) {
        texto = valor();
    } else {
        // libmdb may complain about a value of another type.
        SilencioLibmdb silencio;
        texto = valor();
        // Any warning libmdb gave while decoding becomes a damage error instead of a value.
        if (const std::string aviso = silencio.Aviso(); !aviso.empty())
            throw ErrorDanio(ruta, "libmdb avisó «" + aviso + "»");
    }
    // A null result leaves the property unset. Otherwise the text is copied before g_free releases
    // it.
    if (texto == nullptr) return std::nullopt;
    std::string r(texto);
    g_free(texto);
    return r;
}

// Each property the reader uses, by its name in the block.
constexpr std::pair<const char*, std::optional<std::string> PropiedadesCampo::*> Usadas[] = {
    {"Required", &PropiedadesCampo::Required},
    {"DefaultValue", &PropiedadesCampo::DefaultValue},
    {"Description", &PropiedadesCampo::Description},
    {"ValidationRule", &PropiedadesCampo::ValidationRule},
    {"ValidationText", &PropiedadesCampo::ValidationText},
    {"AllowZeroLength", &PropiedadesCampo::AllowZeroLength},
    {"Expression", &PropiedadesCampo::Expression},
    {"ResultType", &PropiedadesCampo::ResultType},
};

}  // namespace

PropiedadesTabla PropiedadesDeTabla(MdbHandle* mdb, std::span<const std::uint8_t> limpio, const std::string& ruta)
{
    const Propiedades p = LeoPropiedades(limpio);
    // Per name list, the place of its name of each property used; -1 when it has none.
    std::vector<std::array<int, std::size(Usadas)>> lugares;
    for (const auto& lista : p.Listas) {
        auto& lugar = lugares.emplace_back();
        lugar.fill(-1);
        for (std::size_t k = 0; k < lista.size(); ++k) {
            const std::string n = NombrePropiedad(mdb, lista[k]);
            for (std::size_t u = 0; u < std::size(Usadas); ++u)
                if (n == Usadas[u].first && lugar[u] < 0) lugar[u] = static_cast<int>(k);
        }
    }
    const auto leo = [&](const BloquePropiedades& b, PropiedadesCampo& destino) {
        const auto& lugar = lugares[b.Lista];
        for (const ValorPropiedad& v : b.Valores)
            for (std::size_t u = 0; u < std::size(Usadas); ++u)
                if (static_cast<int>(v.Nombre) == lugar[u]) destino.*Usadas[u].second = ValorDe(mdb, v, ruta);
    };
    PropiedadesTabla tabla;
    bool propias = false;
    for (const BloquePropiedades& b : p.Bloques) {
        if (b.Nombre.empty()) {
            // Unnamed blocks describe the table itself. Only the first one of class 0 is read, and
            // the rest are passed over.
            if (b.Clase == 0 && !propias) {
                leo(b, tabla.Propias);
                propias = true;
            }
            continue;
        }
        // try_emplace keeps the first block for a column name. Later blocks that decode to the
        // same name are ignored.
        const auto [it, nuevo] = tabla.Columnas.try_emplace(NombrePropiedad(mdb, b.Nombre));
        if (nuevo) leo(b, it->second);
    }
    return tabla;
}

}  // namespace tarvilo
