// The registry of the target engines: one list, in the order of their index
// Cual (the wizard's rows and the command line's numbers). Everything else
// about an engine is read from its record, found here by that index or by
// its name; an engine is added by its own file and one entry below.
#pragma once

#include "generator/motores/motor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvilo {

namespace motor {
extern const Motor SqlServer65, SqlServer70, Oracle8, SqlBase, Sybase, MySql, InterBase, Pervasive, PostgreSql,
    Progress, Db2, Sqlite;
}  // namespace motor

inline constexpr std::array Registro{
    &motor::SqlServer65, &motor::SqlServer70, &motor::Oracle8,    &motor::SqlBase,  &motor::Sybase, &motor::MySql,
    &motor::InterBase,   &motor::Pervasive,   &motor::PostgreSql, &motor::Progress, &motor::Db2,
    &motor::Sqlite,
};

inline constexpr int CantidadMotores = static_cast<int>(Registro.size());

// The engine of index `cual`; throws std::out_of_range for any other.
const Motor& MotorDe(int cual);

// Accepts the index as decimal text or the short name in any case (MYSQL).
std::optional<int> MotorPorNombre(std::string_view texto);

// One release of engine `cual`, and its parts.
const Lanzamiento& LanzamientoDe(int cual, Version version);
const RasgosMotor& Rasgos(int cual, Version version);
const RasgosForanea& Foraneas(int cual, Version version);
const SintaxisExpresion& Sintaxis(int cual, Version version);
const FormatosLiteral& FormatosDe(int cual, Version version);
// What the header calls the release.
std::string_view Titulo(int cual, Version version);
// The engine as the user sees it when the run writes `version`: the
// wizard's caption for the original release, today's as the header calls it.
std::string_view CaptionDe(int cual, Version version);
const ReglasNombres& Reglas(int cual);

// The engines for which the word (in upper case) is reserved: bit Cual set
// for each.
using MascaraMotores = std::uint64_t;
static_assert(CantidadMotores <= 64, "la máscara de palabras reservadas tiene un bit por motor");
MascaraMotores MascaraReservada(std::string_view mayusculas);

}  // namespace tarvilo
