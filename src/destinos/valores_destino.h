// The reader's values as the targets' client libraries take them, and the
// targets' answers turned back into the reader's values.
#pragma once

#include "model/filas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvilo::destinos {

// A date and time of day; the fraction in units of 100 ns.
struct Momento {
    std::int32_t Anio = 0;
    std::uint8_t Mes = 0, Dia = 0, Hora = 0, Minuto = 0, Segundo = 0;
    std::uint32_t Fraccion = 0;
};

// A Date/Time value (Access's day number, rounded to the second with the
// fraction counted forward from midnight even before 1899-12-30) or a
// Date/Time Extended one ("YYYY-MM-DD HH:MM:SS.fffffff"); false for a
// value of another class or one that is no date.
bool MomentoDe(const Valor& v, Momento& m);
// Access's day number of a moment, to the second.
double DiaDeMomento(const Momento& m);
// Days from 1970-01-01 of the moment's date.
std::int64_t DiasDesde1970(const Momento& m);
// "YYYY-MM-DD HH:MM:SS" and, when the moment has one, "." and its
// fraction without trailing zeros.
void AgregoMomento(std::string& s, const Momento& m);
// Reads "YYYY-MM-DD[ HH:MM:SS[.f...]]" (a "T" for the blank too); false when it is none.
bool MomentoDeTexto(std::string_view t, Momento& m);

// The digits of a number of the classes Booleano, Entero, Moneda, Decimal,
// Simple and Doble: Currency to its four decimals, floats in their
// shortest round-trip form ("inf", "-inf", "nan" for the others).
void AgregoNumero(std::string& s, const Valor& v);

// A Replication ID as Access shows it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string TextoGuid(std::span<const std::uint8_t> bytes);

// The target's text for a value of class `clase`, as a value of that class:
// "t"/"true"/"1" for a Yes/No, digits, a date and time, the 32 hex digits
// of a GUID with or without braces and dashes, any text as it is. Nulo
// when the text does not read as the class.
Valor ValorDeTexto(Valor::Clase clase, std::string_view texto);

// The value in the form the verification compares, the same for what the
// reader gave and what the target gives back (the rules the server suite
// compares by): "~" for NULL, whole numbers as digits, Currency and Decimal
// without trailing zeros, a float in its shortest form and a zero without
// sign, a date and time to the second, Date/Time Extended to its last
// digit that is not zero, texts and binary data as their bytes, GUIDs as
// their hex digits in upper case. The class is part of the form.
std::string FormaComparable(const Valor& v);

}  // namespace tarvilo::destinos
