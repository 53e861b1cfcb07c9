#include "model/motores.h"

#include <charconv>

namespace tarvilo {

std::optional<int> MotorPorNombre(std::string_view texto)
{
    for (const Motor& m : Motores)
        if (m.NombreCorto == texto) return m.Cual;
    int cual = -1;
    const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), cual);
    if (ec == std::errc() && fin == texto.data() + texto.size() && cual >= 0 && cual < CantidadMotores)
        return cual;
    return std::nullopt;
}

}  // namespace tarvilo
