/*
 * Finds an engine in the registry by index or by name, and reads the parts of one of its releases.
 * MotorDe checks the index and is the only place that reads Registro; every other accessor goes
 * through it or through LanzamientoDe. MotorPorNombre tries the short names first and decimal text
 * second.
 */
#include "generator/motores/registro.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace tarvilo {

namespace {

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal gives false when the lengths differ, and only ASCII letters
    // fold, so "MySQL" matches "mysql".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return MinusculaAscii(x) == MinusculaAscii(y); });
}

}  // namespace

const Motor& MotorDe(int cual)
{
    if (cual < 0 || cual >= CantidadMotores)
        throw std::out_of_range("motor de base de datos inexistente: " + std::to_string(cual));
    return *Registro[static_cast<std::size_t>(cual)];
}

std::optional<int> MotorPorNombre(std::string_view texto)
{
    for (int cual = 0; cual < CantidadMotores; ++cual)
        if (IgualSinMayusculas(MotorDe(cual).NombreCorto, texto)) return cual;
    int cual = -1;
    // The whole text must be digits: "5x" stops at 'x', so fin falls short and the text is
    // refused; "-1" parses but fails the range check.
    const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), cual);
    if (ec == std::errc() && fin == texto.data() + texto.size() && cual >= 0 && cual < CantidadMotores)
        return cual;
    return std::nullopt;
}

const Lanzamiento& LanzamientoDe(int cual, Version version) { return MotorDe(cual).De(version); }
const RasgosMotor& Rasgos(int cual, Version version) { return LanzamientoDe(cual, version).Rasgos; }
const RasgosForanea& Foraneas(int cual, Version version) { return LanzamientoDe(cual, version).Foraneas; }
const SintaxisExpresion& Sintaxis(int cual, Version version) { return LanzamientoDe(cual, version).Sintaxis; }
const FormatosLiteral& FormatosDe(int cual, Version version) { return LanzamientoDe(cual, version).Literales; }
std::string_view Titulo(int cual, Version version) { return LanzamientoDe(cual, version).Titulo; }
std::string_view CaptionDe(int cual, Version version)
{
    // The original release shows the caption stored on the engine record, and today's release
    // shows its title.
    return version == Version::Actual ? Titulo(cual, version) : MotorDe(cual).Caption.Valor;
}
const ReglasNombres& Reglas(int cual) { return MotorDe(cual).Nombres; }

}  // namespace tarvilo
