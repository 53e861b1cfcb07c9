/*
 * Works out, once per name, what the naming step reads: the upper-case form, its length in
 * characters, whether it is a simple identifier, which engines reserve it, and a stable hash.
 */
#include "generator/escritores/formas.h"

#include "generator/motores/registro.h"
#include "model/esquema.h"

#include <glib.h>

#include <algorithm>

namespace tarvilo {

namespace {

bool EsAsciiSimple(std::string_view nombre)
{
    if (nombre.empty() || (nombre[0] >= '0' && nombre[0] <= '9')) return false;
    for (char c : nombre) {
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letra && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace

std::size_t Caracteres(std::string_view nombre)
{
    // Invalid UTF-8 is counted in bytes rather than passed to g_utf8_strlen.
    if (!g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr)) return nombre.size();
    return static_cast<std::size_t>(g_utf8_strlen(nombre.data(), static_cast<gssize>(nombre.size())));
}

std::uint64_t Hash(std::string_view texto, std::uint64_t h)
{
    for (unsigned char c : texto) {
        h ^= c;
        // Each byte is xored, then multiplied. Since h carries over, Hash(b, Hash(a)) equals
        // Hash(a + b).
        h *= 1099511628211ull;
    }
    return h;
}

FormaNombre FormaDe(std::string_view nombre)
{
    FormaNombre f;
    f.Mayusculas = Mayusculas(nombre);
    const std::string& m = f.Mayusculas;
    const bool ascii = std::all_of(m.begin(), m.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // An all-ASCII name has one byte per character and takes the ASCII identifier test, which also
    // sets SimpleAscii.
    if (ascii) {
        f.Caracteres = m.size();
        f.SimpleAscii = f.Simple = EsAsciiSimple(m);
    } else {
        f.Caracteres = Caracteres(m);
        f.Simple = EsIdentificadorSimple(m);
    }
    // Reserved words are plain ASCII words.
    if (f.SimpleAscii) f.Reservada = MascaraReservada(m);
    f.Hash = Hash(m);
    return f;
}

std::string NombreCompuesto(std::string_view tabla, std::string_view nombre)
{
    // For example, tabla "Pedidos" and nombre "Id" give "Pedidos_Id".
    std::string compuesto(tabla);
    compuesto += '_';
    compuesto += nombre;
    return compuesto;
}

}  // namespace tarvilo
