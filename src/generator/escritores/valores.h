// One value of a row as the literal an engine reads back exactly, for the
// type its script gave the column; or why that column cannot hold it.
#pragma once

#include "generator/escritores/dialecto.h"
#include "generator/motores/registro.h"
#include "model/filas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvilo {

// What a column's written type holds, with the figures it was written with.
struct Capacidad {
    Familia Clase = Familia::Libre;
    std::int64_t Minimo = 0, Maximo = 0;      // Entero; Exacto of any precision: powers of ten
    std::uint32_t Precision = 0, Escala = 0;  // Exacto; precision 0: any
    bool PrecisionMinima = false;             // TipoLiteral::PrecisionMinima
    std::uint64_t Largo = 0;                  // Texto, Binario; 0: any
    Unidad Cuenta = Unidad::Caracteres;
    std::int32_t AnioMinimo = 1, AnioMaximo = 9999;
    std::uint32_t Fraccion = 7;               // FechaHora: digits of a second
    std::string_view Plantilla, PlantillaLarga;  // TipoLiteral::Plantilla and Largo
    std::string Nombre;                       // the written type, for the notes
};

// The written type (TipoColumna::Nombre) as the engine's formats read it;
// a name they do not know is Familia::Libre.
Capacidad CapacidadDe(const FormatosLiteral& f, std::string_view tipoEscrito);

// A date and time of day; the fraction in units of 100 ns.
struct Instante {
    std::int32_t Anio = 0;
    std::uint8_t Mes = 0, Dia = 0, Hora = 0, Minuto = 0, Segundo = 0;
    std::uint32_t Fraccion = 0;
};

// Access's day number (days from 1899-12-30, the fraction the time of day
// counted forward even before that day) to the second; false outside the
// years 100 to 9999 that Access holds.
bool InstanteDeDia(double dia, Instante& r);
// "YYYY-MM-DD HH:MM:SS.fffffff", as Date/Time Extended values come.
bool InstanteDeTexto(std::string_view texto, Instante& r);

// A value made ready for one column: checked against what the column
// holds, and reduced to what its literal needs. Kept between values so that
// its storage is reused.
struct ValorListo {
    enum class Forma : std::uint8_t { Nulo, Logico, Numero, Especial, Texto, Binario, Momento, Guid };
    Forma F = Forma::Nulo;
    bool Verdad = false;               // Logico
    bool DeReal = false;               // Numero from a Single or Double: the type's template applies
    std::string Cifras;                // Numero: the number; Especial: Infinity, -Infinity or NaN
    std::string Propio;                // Texto made from a value that is not a text
    std::string Crudo;                 // the digits before they are normalized
    std::string_view Texto;            // Texto
    std::span<const std::uint8_t> Bytes;  // Binario, Guid
    Instante Momento;                  // Momento
    bool SoloFecha = false;
};

// Prepares `v` for a column that holds `c`; returns why the column cannot
// hold it exactly, or the empty text. `f` says what literals the engine has.
std::string Preparo(const FormatosLiteral& f, const Capacidad& c, const Valor& v, ValorListo& r);

// A value as a comment line names it: a number or date as written, a text
// in quotes and cut after 40 bytes.
std::string Mostrado(const Valor& v);

// The literal of a prepared value as the INSERT statements write it.
void AgregoLiteral(std::string& s, const Dialecto& d, const Capacidad& c, const ValorListo& v);
// The same as a field of the bulk form (FormatosLiteral::Volcado): the text
// format of PostgreSQL's COPY.
void AgregoCampoVolcado(std::string& s, const ValorListo& v);

}  // namespace tarvilo
