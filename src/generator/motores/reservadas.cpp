// Every engine's reserved words in one flat table built once: a look-up
// hashes the word and reads a place or two.
#include "generator/motores/registro.h"

#include <cstdint>
#include <vector>

namespace tarvilo {

namespace {

struct Reservada {
    std::string_view Palabra;  // empty: a free place
    MascaraMotores Mascara = 0;
};

constexpr std::size_t LugaresReservadas = 4096;  // far more than the words: short searches

std::size_t LugarDe(std::string_view palabra)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : palabra) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h) & (LugaresReservadas - 1);
}

const std::vector<Reservada>& Reservadas()
{
    static const auto tabla = [] {
        std::vector<Reservada> t(LugaresReservadas);
        for (int cual = 0; cual < CantidadMotores; ++cual)
            for (std::string_view palabra : MotorDe(cual).Reservadas.Valor) {
                std::size_t i = LugarDe(palabra);
                while (!t[i].Palabra.empty() && t[i].Palabra != palabra) i = (i + 1) & (LugaresReservadas - 1);
                t[i].Palabra = palabra;
                t[i].Mascara |= MascaraMotores{1} << cual;
            }
        return t;
    }();
    return tabla;
}

}  // namespace

MascaraMotores MascaraReservada(std::string_view mayusculas)
{
    const auto& tabla = Reservadas();
    if (mayusculas.empty()) return 0;
    for (std::size_t i = LugarDe(mayusculas); !tabla[i].Palabra.empty(); i = (i + 1) & (LugaresReservadas - 1))
        if (tabla[i].Palabra == mayusculas) return tabla[i].Mascara;
    return 0;
}

}  // namespace tarvilo
