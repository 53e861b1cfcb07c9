/*
 * Helpers over Access field type codes and attribute bits, plus upper-casing and an identifier
 * test built on GLib's UTF-8 functions. These two text helpers drive the case-insensitive name
 * matching and the bracketing of names in the query code.
 */
#include "model/esquema.h"

#include <glib.h>


namespace tarvilo {

// Codes 1..12 map to code minus one (Boolean 1 to 0, Text 10 to 9), except LongBinary 11 to 11 and
// Memo 12 to 10.
std::optional<int> FilaDeTipo(int type)
{
    if (type < tipo::Boolean || type > tipo::Memo) return std::nullopt;
    if (type == tipo::LongBinary) return 11;
    if (type == tipo::Memo) return 10;
    return type - 1;
}

bool EsComplejo(int type)
{
    // Goes through TipoDeValores, so any code mapped there counts as complex.
    return type == tipo::Attachment || TipoDeValores(type).has_value() || type == tipo::VersionHistory;
}

std::optional<int> TipoDeValores(int type)
{
    switch (type) {
    case tipo::ComplexByte: return tipo::Byte;
    case tipo::ComplexInteger: return tipo::Integer;
    case tipo::ComplexLong: return tipo::Long;
    case tipo::ComplexSingle: return tipo::Single;
    case tipo::ComplexDouble: return tipo::Double;
    case tipo::ComplexGuid: return tipo::Guid;
    case tipo::ComplexDecimal: return tipo::Decimal;
    case tipo::ComplexText: return tipo::Text;
    default: return std::nullopt;
    }
}

bool EsAutonumerico(const Field& campo)
{
    // The 0x10 bit means autonumber only on a Long field.
    return campo.Type == tipo::Long && (campo.Attributes & AtributoAutoIncremento) != 0;
}

bool EsTablaDeSistema(std::int32_t attributes)
{
    // The cast lets the top bit, 0x80000000, be tested on a negative int32.
    return (static_cast<std::uint32_t>(attributes) & AtributosSistema) != 0;
}

std::string NombreLista(std::string_view name)
{
    // "dbo.Orders" gives "Orders" and "a.b.c" gives "c".
    const auto punto = name.rfind('.');
    if (punto == std::string_view::npos) return std::string(name);
    return std::string(name.substr(punto + 1));
}

std::string Mayusculas(std::string_view texto)
{
    bool ascii = true;
    for (unsigned char c : texto) ascii = ascii && c < 0x80;
    // Pure ASCII, or text that is not valid UTF-8, takes the byte path: only a–z change and other
    // bytes stay.
    if (ascii || !g_utf8_validate(texto.data(), static_cast<gssize>(texto.size()), nullptr)) {
        std::string r(texto);
        for (char& c : r)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return r;
    }
    // Character by character, by the simple mapping: a name keeps its number
    // of characters (ß stays ß instead of growing into SS).
    std::string r;
    r.reserve(texto.size());
    const char* fin = texto.data() + texto.size();
    for (const char* p = texto.data(); p < fin; p = g_utf8_next_char(p)) {
        // Six bytes hold any character g_unichar_to_utf8 writes.
        char cod[6];
        r.append(cod, static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(p)), cod)));
    }
    return r;
}

bool EsIdentificadorSimple(std::string_view nombre)
{
    if (nombre.empty()) return false;
    if (!g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr)) return false;
    const char* p = nombre.data();
    const char* fin = p + nombre.size();
    bool primero = true;
    while (p < fin) {
        const gunichar c = g_utf8_get_char(p);
        const bool letra = g_unichar_isalpha(c) || c == '_';
        // Letters of any alphabet count, but only ASCII digits do.
        const bool digito = c >= '0' && c <= '9';
        if (!(letra || (digito && !primero))) return false;
        primero = false;
        p = g_utf8_next_char(p);
    }
    return true;
}

}  // namespace tarvilo
