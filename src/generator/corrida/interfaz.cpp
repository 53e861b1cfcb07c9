/*
 * Supplies the header clock, which SOURCE_DATE_EPOCH can pin, and the date and error texts shown
 * to the user.
 */
#include "generator/corrida/interfaz.h"

#include <cstdio>
#include <cstdlib>

namespace tarvilo {

std::time_t InterfazUsuario::Ahora() { return RelojSistema(); }

std::time_t RelojSistema()
{
    if (const char* epoca = std::getenv("SOURCE_DATE_EPOCH"); epoca != nullptr && *epoca != '\0') {
        char* fin = nullptr;
        const long long segundos = std::strtoll(epoca, &fin, 10);
        // Only a whole non-negative number counts: "12x" or "-5" fall back to the system clock.
        if (*fin == '\0' && segundos >= 0) return static_cast<std::time_t>(segundos);
    }
    return std::time(nullptr);
}

std::string FechaHora(std::time_t instante)
{
    std::tm t{};
    localtime_r(&instante, &t);
    char texto[64];
    // tm counts months from 0 and years from 1900, hence the additions.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return texto;
}

std::string TextoError(long numero, const std::string& descripcion)
{
    return "Error Nro.: " + std::to_string(numero) + "\r\n\r\n" + descripcion;
}

}  // namespace tarvilo
