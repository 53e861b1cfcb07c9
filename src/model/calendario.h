// Dates of the proleptic Gregorian calendar, which Access counts in for
// every year it holds.
#pragma once

#include <cmath>
#include <cstdint>

namespace tarvilo {

struct DiaCivil {
    std::int32_t Anio = 0;
    std::uint8_t Mes = 0, Dia = 0;
};

// Days from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t DiasHasta1970 = 719162;

// The date `dias` days after 1970-01-01 (before it when negative), counting
// 400-year eras from 0000-03-01 (Howard Hinnant's algorithm).
constexpr DiaCivil CivilDeDias(std::int64_t dias)
{
    const std::int64_t z = dias + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t diaEra = z - era * 146097;
    const std::int64_t anioEra = (diaEra - diaEra / 1460 + diaEra / 36524 - diaEra / 146096) / 365;
    const std::int64_t diaAnio = diaEra - (365 * anioEra + anioEra / 4 - anioEra / 100);
    const std::int64_t mesMarzo = (5 * diaAnio + 2) / 153;
    DiaCivil r;
    r.Dia = static_cast<std::uint8_t>(diaAnio - (153 * mesMarzo + 2) / 5 + 1);
    r.Mes = static_cast<std::uint8_t>(mesMarzo < 10 ? mesMarzo + 3 : mesMarzo - 9);
    r.Anio = static_cast<std::int32_t>(anioEra + era * 400 + (r.Mes <= 2 ? 1 : 0));
    return r;
}

static_assert(CivilDeDias(0).Anio == 1970 && CivilDeDias(-DiasHasta1970).Dia == 1);

// Access's day 0, 1899-12-30, in days from 1970-01-01.
inline constexpr std::int64_t DiaCeroAccess = -25569;

struct MomentoCivil {
    DiaCivil Fecha;
    std::uint8_t Hora = 0, Minuto = 0, Segundo = 0;
};

// A date as Access keeps it, to the nearest second: the whole days from its
// day 0, and a fraction that is the time of that day whatever the sign, so
// that -1.75 is 1899-12-29 18:00. `dia` must be finite and within a few
// million days.
inline MomentoCivil CivilDeDiaAccess(double dia)
{
    const double entero = std::trunc(dia);
    const auto segundos = static_cast<std::int64_t>(std::llround(std::fabs(dia - entero) * 86400.0));
    const std::int64_t total = static_cast<std::int64_t>(entero) * 86400 + segundos;
    std::int64_t dias = total / 86400;
    std::int64_t resto = total % 86400;
    if (resto < 0) {
        resto += 86400;
        --dias;
    }
    MomentoCivil m;
    m.Fecha = CivilDeDias(dias + DiaCeroAccess);
    m.Hora = static_cast<std::uint8_t>(resto / 3600);
    m.Minuto = static_cast<std::uint8_t>(resto / 60 % 60);
    m.Segundo = static_cast<std::uint8_t>(resto % 60);
    return m;
}

}  // namespace tarvilo
