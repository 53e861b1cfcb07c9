// What the naming step asks of a name, whatever the engine: worked out once
// per name and read by every engine's script.
#pragma once

#include "generator/motores/registro.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvilo {

struct FormaNombre {
    std::string Mayusculas;
    // Characters of the upper-case form, or its bytes when it is not UTF-8:
    // what a limit in characters counts.
    std::size_t Caracteres = 0;
    bool SimpleAscii = false;    // ASCII letters, digits and "_", not starting with a digit
    bool Simple = false;         // the same with letters of any alphabet
    MascaraMotores Reservada = 0; // MascaraReservada of the upper-case form
    std::uint64_t Hash = 0;      // of the upper-case form, as the registers of used names keep it
};
FormaNombre FormaDe(std::string_view nombre);

// How a settled name is written on one engine: bare, in its quotes, or
// left for the engine's Identificador to decide (a name made by the naming step).
enum class Escritura : std::uint8_t { Desnudo, Citado, PorVer };

// Characters of a name, or its bytes when it is not UTF-8.
std::size_t Caracteres(std::string_view nombre);

// FNV-1a: the same value on every host and run, so shortened names and
// renames are reproducible.
std::uint64_t Hash(std::string_view texto, std::uint64_t h = 14695981039346656037ull);

// table + "_" + name: a sequence's name, and what a taken name becomes.
std::string NombreCompuesto(std::string_view tabla, std::string_view nombre);

}  // namespace tarvilo
