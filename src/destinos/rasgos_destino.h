// What differs between the targets' SQL where this library writes its own
// statements (the bulk loads, the reading back, the catalog, the drops):
// data per engine, read by the small functions below.
#pragma once

#include "destinos/destino.h"

#include <string>
#include <string_view>

namespace tarvilo::destinos {

// How the engine keeps a name written without quotes.
enum class Pliegue : std::uint8_t { Minusculas, Mayusculas, Igual };

struct RasgosDestino {
    char Abre, Cierra;  // the quotes of a name
    Pliegue Suelto;  // how a name without quotes is kept
    bool DdlTransaccional;
    // %N the object's name, %T its table, both quoted.
    std::string_view BorroTabla, BorroVista, BorroSecuencia, BorroForanea;
};

const RasgosDestino& RasgosDe(MotorDestino m);

// The name the engine keeps for a name as the dialect writes it: quotes
// taken off (their doubling undone) or a bare name folded as the engine
// folds it (ASCII letters only). ErrorDestino (Falla::Uso) for a name that
// is neither a quoted one nor a bare one of letters, digits, "_" and "$".
std::string NombreGuardado(const RasgosDestino& r, std::string_view escrito, const std::string& destino);

// A kept name quoted, its quotes doubled inside.
std::string Cito(const RasgosDestino& r, std::string_view guardado);

// The template with %N and %T replaced.
std::string Relleno(std::string_view plantilla, std::string_view n, std::string_view t);

}  // namespace tarvilo::destinos
