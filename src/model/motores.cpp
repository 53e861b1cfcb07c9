#include "model/motores.h"

#include <algorithm>
#include <charconv>

namespace tarvilo {

namespace {

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return MinusculaAscii(x) == MinusculaAscii(y); });
}

}  // namespace

std::optional<int> MotorPorNombre(std::string_view texto)
{
    for (const Motor& m : Motores)
        if (IgualSinMayusculas(m.NombreCorto, texto)) return m.Cual;
    int cual = -1;
    const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), cual);
    if (ec == std::errc() && fin == texto.data() + texto.size() && cual >= 0 && cual < CantidadMotores)
        return cual;
    return std::nullopt;
}

}  // namespace tarvilo
