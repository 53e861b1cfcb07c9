/*
 * Turns one source value into the text a target engine reads for it, either as a literal in a
 * script or as a field in a dump, given the column type as written for the target. CapacidadDe
 * reads that written type into a Capacidad by looking its words up first in the engine's own table
 * and then in the common one. Preparo runs a Preparador, which checks the value against the
 * Capacidad and fills a ValorListo with a form plus its digits, text, bytes or moment; it returns
 * a Spanish note saying why the value does not fit, or an empty string when it does. AgregoLiteral
 * and AgregoCampoVolcado then write from the ValorListo alone, so they rely on Preparo having
 * filled it for the same value. Mostrado names a value for the notes, and InstanteDeDia and
 * InstanteDeTexto turn day numbers and date texts into an Instante.
 */
#include "generator/escritores/valores.h"

#include "generator/escritores/escritores.h"
#include "generator/motores/estandar.h"
#include "model/calendario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace tarvilo {

namespace {

// ---------------------------------------------------------------------------
// Type names.

// A written type as the table of names reads it: its words outside
// parentheses, and the figures between the first pair.
struct NombreTipo {
    // Uppercased words found outside any parentheses, with each run of spaces and tabs cut to one
    // space and none kept at either end; for "numeric (10, 2) not null" it is "NUMERIC NOT NULL".
    std::string Palabras;
    // The first group's figures as written, uppercased with their spaces kept and split at commas:
    // "10" and " 2" in that example.
    std::array<std::string, 2> Cifras;
    // How many figure slots the first group opened: 0 with no parentheses, 1 for "()" or "(10)",
    // and never more than 2.
    std::size_t Cuantas = 0;
};

// Walks the text once, tracking the parenthesis depth and how many top-level groups have opened.
// Only characters at depth one of the first group feed the figures, and a third comma there drops
// everything after it in that group. Later groups and nested parentheses add nothing to either
// field.
NombreTipo Descompongo(std::string_view escrito)
{
    NombreTipo n;
    int nivel = 0, grupos = 0;
    bool espacio = false, lleno = false;
    for (char x : escrito) {
        // Only ASCII letters are uppercased; UTF-8 bytes pass through unchanged.
        const char m = x >= 'a' && x <= 'z' ? static_cast<char>(x - 'a' + 'A') : x;
        if (m == '(') {
            // Only the first opening at depth zero starts the figures, by opening slot one, so
            // Cuantas stays 0 when the type has no parentheses.
            if (nivel++ == 0 && ++grupos == 1) n.Cuantas = 1;
            continue;
        }
        if (m == ')') {
            // A stray closing parenthesis at depth zero is dropped rather than driving the depth
            // negative.
            if (nivel > 0) --nivel;
            continue;
        }
        if (nivel > 0) {
            // Skips characters in later groups, characters nested deeper, and everything after the
            // overflow comma.
            if (grupos != 1 || nivel != 1 || lleno) continue;
            if (m != ',')
                n.Cifras[n.Cuantas - 1] += m;
            else if (n.Cuantas < n.Cifras.size())
                ++n.Cuantas;
            else
                lleno = true;
            continue;
        }
        if (m == ' ' || m == '\t') {
            // A blank only marks a pending space, and only after some word has started, so leading
            // and trailing blanks vanish and inner runs become one space.
            espacio = !n.Palabras.empty();
            continue;
        }
        if (espacio) n.Palabras += ' ';
        espacio = false;
        n.Palabras += m;
    }
    return n;
}

// The number a figure starts with, times its K, M or G, into `n`; false
// for none.
bool Figura(std::string_view cifra, std::uint64_t& n)
{
    // n is reset first, so a false return leaves it at 0.
    n = 0;
    // Leading spaces, as in " 2" after a comma, are skipped; from_chars takes no sign for an
    // unsigned type, so "-1" gives false.
    std::size_t i = cifra.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    const auto [fin, ec] = std::from_chars(cifra.data() + i, cifra.data() + cifra.size(), n);
    if (ec != std::errc()) return false;
    const std::string_view resto = cifra.substr(static_cast<std::size_t>(fin - cifra.data()));
    // Only the character right after the digits counts, and it multiplies by powers of 1024: "2K"
    // gives 2048 and "1M" 1048576, while "2 K" stays 2 because of the space.
    if (!resto.empty() && resto[0] == 'K') n <<= 10;
    if (!resto.empty() && resto[0] == 'M') n <<= 20;
    if (!resto.empty() && resto[0] == 'G') n <<= 30;
    return true;
}

// Exact, case-sensitive match against the uppercased words, and the first entry with that name
// wins. Because CapacidadDe searches the engine table before the common one, an engine entry
// overrides a common entry of the same name.
const TipoLiteral* Busco(std::span<const TipoLiteral> tipos, std::string_view palabras)
{
    for (const TipoLiteral& t : tipos)
        if (t.Nombre == palabras) return &t;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Dates.

int DiasDelMes(std::int32_t anio, int mes)
{
    // Days of each month in a common year, January first; mes must be 1 to 12.
    static constexpr std::array<int, 12> Dias{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    return mes == 2 && bisiesto ? 29 : Dias[static_cast<std::size_t>(mes - 1)];
}


// Writes n in decimal, padded with zeros to at least `ancho` digits after the sign: -5 at width 4
// gives "-0005", and 12345 at width 4 gives "12345".
void AgregoCifras(std::string& s, std::int64_t n, int ancho)
{
    char b[24];
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 gets its digits
    // without signed overflow.
    const std::uint64_t magnitud = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const auto fin = std::to_chars(b, b + sizeof b, magnitud).ptr;
    if (n < 0) s += '-';
    for (auto k = fin - b; k < ancho; ++k) s += '0';
    s.append(b, fin);
}

// "." and the fraction's digits up to `digitos`, without trailing zeros;
// nothing for none.
void AgregoFraccion(std::string& s, std::uint32_t fraccion, std::uint32_t digitos)
{
    // The fraction counts ten-millionths of a second, seven digits in all; a zero fraction writes
    // nothing at all, not even the point.
    if (digitos == 0 || fraccion == 0) return;
    char b[8];
    // Writes exactly seven digits, right to left with leading zeros, so 1230000 is "1230000" and 5
    // is "0000005".
    for (int k = 6; k >= 0; --k, fraccion /= 10) b[k] = static_cast<char>('0' + fraccion % 10);
    // Keeps at most `digitos` of those digits, then trims zeros: 1230000 with 3 digits gives
    // ".123", while 5 with 3 digits gives nothing.
    std::size_t n = std::min<std::size_t>(digitos, 7);
    while (n > 0 && b[n - 1] == '0') --n;
    if (n == 0) return;
    s += '.';
    s.append(b, n);
}

void AgregoInstante(std::string& s, const Instante& m, std::uint32_t digitos, bool soloFecha)
{
    // The year is padded to four digits and every other field to two, as in "0100-01-01 00:00:00".
    AgregoCifras(s, m.Anio, 4);
    s += '-';
    AgregoCifras(s, m.Mes, 2);
    s += '-';
    AgregoCifras(s, m.Dia, 2);
    if (soloFecha) return;
    s += ' ';
    AgregoCifras(s, m.Hora, 2);
    s += ':';
    AgregoCifras(s, m.Minuto, 2);
    s += ':';
    AgregoCifras(s, m.Segundo, 2);
    AgregoFraccion(s, m.Fraccion, digitos);
}

// ---------------------------------------------------------------------------
// Numbers.

// Whether the fraction has digits past `digitos` that are not zero.
bool FraccionMasFina(std::uint32_t fraccion, std::uint32_t digitos)
{
    // Seven or more digits keep every ten-millionth, so no digit lies past them.
    if (digitos >= 7) return false;
    std::uint32_t unidad = 1;
    // unidad becomes 10^(7 - digitos). With 3 digits it is 10000: 1234000 leaves 4000, so it is
    // finer, while 1230000 leaves 0.
    for (std::uint32_t k = digitos; k < 7; ++k) unidad *= 10;
    return fraccion % unidad != 0;
}

// A number's decimal digits, normalized: no leading zeros before the point,
// none trailing after it, "0" for zero and no sign for it.
struct Decimal {
    bool Negativo = false;
    std::size_t Entera = 0;    // digits before the point (0 for zero)
    std::size_t Fraccion = 0;  // digits after it
    int Exponente = 0;         // of the first significant digit
    // Significant digits: an integer's trailing zeros do not count, but every digit after the
    // point does.
    std::size_t Significativas = 0;
};

// Normalizes "[-+]digits[.digits]" into `s`; false when it is not such a number.
bool Normalizo(std::string_view texto, std::string& s, Decimal& d)
{
    // d is reset so that a false return leaves no stale fields; s is only touched once the text
    // has parsed.
    d = {};
    std::size_t i = 0;
    // A leading '+' is accepted and dropped.
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) d.Negativo = texto[i++] == '-';
    const std::size_t iniEntera = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
    std::string_view entera = texto.substr(iniEntera, i - iniEntera);
    std::string_view fraccion;
    if (i < texto.size() && texto[i] == '.') {
        const std::size_t ini = ++i;
        while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
        fraccion = texto.substr(ini, i - ini);
    }
    // Rejects anything after the digits, including an exponent as in "1e5", and any text without
    // digits, such as "", "-" or "."; ".5" and "5." both pass.
    if (i != texto.size() || (entera.empty() && fraccion.empty())) return false;
    while (!entera.empty() && entera.front() == '0') entera.remove_prefix(1);
    while (!fraccion.empty() && fraccion.back() == '0') fraccion.remove_suffix(1);
    s.clear();
    // Every form of zero, "-0.000" included, becomes "0" with no sign.
    if (entera.empty() && fraccion.empty()) {
        d.Negativo = false;
        s = "0";
        return true;
    }
    if (d.Negativo) s += '-';
    // A number below one gets its leading "0": ".50" becomes "0.5".
    s += entera.empty() ? std::string_view("0") : entera;
    if (!fraccion.empty()) {
        s += '.';
        s += fraccion;
    }
    d.Entera = entera.size();
    d.Fraccion = fraccion.size();
    if (!entera.empty()) {
        // "1200" has exponent 3 and 2 significant digits; "12.50" is written "12.5" and has
        // exponent 1 and 3 significant digits.
        d.Exponente = static_cast<int>(entera.size()) - 1;
        d.Significativas = fraccion.empty() ? entera.find_last_not_of('0') + 1 : entera.size() + fraccion.size();
    } else {
        // With no integer digits, the fraction's leading zeros set the exponent: "0.00120" keeps
        // "0012", whose 2 zeros give exponent -3 and 2 significant digits.
        const std::size_t ceros = fraccion.find_first_not_of('0');
        d.Exponente = -static_cast<int>(ceros) - 1;
        d.Significativas = fraccion.size() - ceros;
    }
    return true;
}

// The shortest text that reads back as the same float or double; with an
// exponent where `cientifico`.
template <typename T>
void AgregoReal(std::string& s, T x, bool cientifico)
{
    char b[64];
    // Without a precision, to_chars writes the shortest digits that read back exactly; the
    // scientific form keeps that shortness and adds an exponent.
    const auto fin = cientifico ? std::to_chars(b, b + sizeof b, x, std::chars_format::scientific).ptr
                                : std::to_chars(b, b + sizeof b, x).ptr;
    s.append(b, fin);
}

// Whether a decimal in scientific form ("d.ddde-XX") reads as the nearest
// double however the engine goes about it: its digits an integer a double
// holds and its power of ten one a double holds, so that the one product
// or quotient of the two rounds once.
bool LecturaSegura(std::string_view t)
{
    // The text comes from scientific to_chars, so it always has an 'e'.
    const std::size_t e = t.find('e');
    std::uint64_t digitos = 0;
    int cuantas = 0;
    for (char c : t.substr(0, e))
        if (c >= '0' && c <= '9') {
            digitos = digitos * 10 + static_cast<unsigned>(c - '0');
            // Eighteen or more digits already pass 2^53, so the answer is false at once; this also
            // keeps `digitos` from overflowing.
            if (++cuantas > 17) return false;
        }
    int exponente = 0;
    // from_chars accepts a '-' but not a '+', so a '+' after the 'e' is skipped.
    std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exponente);
    // This is the power that turns the digit string into the value: "1.25e-3" has the digits 125,
    // three of them, and exponent -3, so the value is 125 × 10^-5.
    const int potencia = exponente - (cuantas - 1);
    // Every integer up to 2^53 is exact in a double, and 10^22 is the largest exact power of ten;
    // a negative power means dividing by its exact positive counterpart.
    return digitos <= (std::uint64_t{1} << 53) && potencia >= -22 && potencia <= 22;
}

// A float or double as its literal for the engine: the shortest digits, or
// the exact product of its significand and a power of two where the engine
// could misread the digits.
// Whether a float's shortest digits, read as a double, pass the largest float.
bool PasaDelMayorSimple(float x)
{
    char b[32];
    const auto fin = std::to_chars(b, b + sizeof b, x).ptr;
    double d = 0;
    std::from_chars(b, fin, d);
    // For the largest float itself, the shortest digits 3.4028235e+38 read as a double lie above
    // it, so it returns true.
    return std::fabs(d) > std::numeric_limits<float>::max();
}

// A float that the engine reads as a double, and whose digits would pass the float range, is
// written as that double instead; the double holds the same value, and its longer digits read back
// to it. Otherwise the shortest digits are written, in scientific form where the engine asks for
// it or has a RealExacto template. With such a template, digits that LecturaSegura cannot vouch
// for are replaced by the template filled with an odd integer significand and a power of two.
template <typename T>
void AgregoRealLiteral(std::string& s, T x, const FormatosLiteral& f)
{
    if constexpr (std::is_same_v<T, float>) {
        if (f.SimpleComoDoble && PasaDelMayorSimple(x)) {
            AgregoRealLiteral(s, static_cast<double>(x), f);
            return;
        }
    }
    const std::size_t desde = s.size();
    // With a RealExacto template the digits are always scientific, so that LecturaSegura can read
    // the exponent.
    AgregoReal(s, x, f.RealCientifico || !f.RealExacto.empty());
    // Zero returns here, because its significand would be 0 and the halving loop below would never
    // end.
    if (f.RealExacto.empty() || x == 0 || LecturaSegura(std::string_view(s).substr(desde))) return;
    s.resize(desde);
    int exponente = 0;
    // frexp gives a fraction in [0.5, 1); scaled by 2^53 it becomes an integer of at most 53 bits,
    // which is exact for any double and so for any float.
    const double fraccion = std::frexp(static_cast<double>(x), &exponente);
    auto significando = static_cast<std::int64_t>(std::ldexp(fraccion, 53));
    exponente -= 53;
    // Halves until the significand is odd: 0.75 starts as 3 × 2^51 with power -53 and ends as 3
    // with power -2. A negative value keeps its sign in the significand.
    while (significando % 2 == 0) {
        significando /= 2;
        ++exponente;
    }
    // Buffers sized for the decimal digits of an int64 significand and of the power.
    char m[24], p[8];
    Relleno(s, f.RealExacto, {{'M', std::string_view(m, std::to_chars(m, m + sizeof m, significando).ptr)},
                              {'P', std::string_view(p, std::to_chars(p, p + sizeof p, exponente).ptr)}});
}

// The shortest digits of a float or double written out without an exponent.
template <typename T>
void DecimalDeReal(std::string& s, T x)
{
    char b[64];
    const auto fin = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific).ptr;
    const std::string_view t(b, static_cast<std::size_t>(fin - b));
    // The scientific form gives the digits and the power of the first digit, which are then placed
    // around the point: 1.5e-3 gives "0.0015", 1.2e5 gives "120000", and 1.25e1 gives "12.5".
    const std::size_t e = t.find('e');
    int exponente = 0;
    std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exponente);
    std::string digitos;
    for (char c : t.substr(0, e))
        if (c >= '0' && c <= '9') digitos += c;
    s.clear();
    // The sign comes from the text, so -0.0 writes "-0"; Normalizo later drops that sign.
    if (t[0] == '-') s += '-';
    if (exponente >= 0) {
        const auto enteras = static_cast<std::size_t>(exponente) + 1;
        if (digitos.size() <= enteras) {
            s += digitos;
            s.append(enteras - digitos.size(), '0');
        } else {
            s.append(digitos, 0, enteras);
            s += '.';
            s.append(digitos, enteras);
        }
    } else {
        s += "0.";
        s.append(static_cast<std::size_t>(-exponente - 1), '0');
        s += digitos;
    }
}

// What Access calls the value, for the notes.
std::string QueEs(const Valor& v, std::string_view cifras)
{
    // Spanish subject of a note. A boolean is named by its value, while dates and numbers carry
    // their digits where these are given.
    switch (v.Tipo) {
    case Valor::Clase::Booleano: return v.Entero != 0 ? "el valor Sí" : "el valor No";
    case Valor::Clase::Texto: return "un texto";
    case Valor::Clase::Binario: return "datos binarios";
    case Valor::Clase::Guid: return "un Id. de réplica";
    case Valor::Clase::Compleja: return "una lista de valores";
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: return "la fecha " + std::string(cifras);
    default: return cifras.empty() ? std::string("el número") : "el número " + std::string(cifras);
    }
}

std::string NoCabe(const Valor& v, std::string_view cifras, const Capacidad& c, std::string_view porque = {})
{
    // Binary data take the plural verb. c.Nombre is the type as written for the target, so a note
    // reads like "el número 300 no cabe en " followed by that type.
    std::string m = QueEs(v, cifras) + (v.Tipo == Valor::Clase::Binario ? " no caben en " : " no cabe en ") + c.Nombre;
    if (!porque.empty()) {
        m += ", ";
        m += porque;
    }
    return m;
}

std::size_t Largo(std::string_view texto, Unidad cuenta)
{
    // Bytes counts raw bytes; the other units count UTF-8 sequences by skipping continuation bytes
    // of the form 10xxxxxx.
    if (cuenta == Unidad::Bytes) return texto.size();
    std::size_t n = 0;
    for (unsigned char c : texto) {
        if ((c & 0xC0) != 0x80) ++n;
        // In UTF-16 units, a four-byte sequence, whose lead byte is 0xF0 or above, takes a
        // surrogate pair and so counts twice: "a😀" is 2 characters but 3 UTF-16 units.
        if (cuenta == Unidad::Utf16 && c >= 0xF0) ++n;
    }
    return n;
}

std::string_view NombreUnidad(Unidad cuenta, std::size_t n)
{
    // Singular for exactly one, as in "1 byte"; zero takes the plural.
    if (cuenta == Unidad::Bytes) return n == 1 ? "byte" : "bytes";
    return n == 1 ? "carácter" : "caracteres";
}

void AgregoGuid(std::string& s, std::span<const std::uint8_t> b)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (std::size_t k = 0; k < b.size(); ++k) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping for 16 bytes, which keep
        // the order given and are written in uppercase.
        if (k == 4 || k == 6 || k == 8 || k == 10) s += '-';
        s += Hex[b[k] >> 4];
        s += Hex[b[k] & 15];
    }
}

void AgregoHex(std::string& s, std::span<const std::uint8_t> b, bool minusculas = false)
{
    const char* hex = minusculas ? "0123456789abcdef" : "0123456789ABCDEF";
    const std::size_t ini = s.size();
    // The string grows once and is filled in place with two digits per byte, high nibble first.
    s.resize(ini + 2 * b.size());
    char* p = s.data() + ini;
    for (std::uint8_t x : b) {
        *p++ = hex[x >> 4];
        *p++ = hex[x & 15];
    }
}

// The escape of a character within a literal, where the engine has one.
std::optional<std::string_view> EscapeDe(const FormatosLiteral& f, char x)
{
    // The first entry for the character wins; an empty optional means the character goes in as it
    // is.
    for (const auto& [caracter, escape] : f.Escapes)
        if (caracter == x) return escape;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Preparing a value for its column.

class Preparador {
public:
    // Binds the engine's formats, the column's capacity, the value and the result by reference;
    // all four must outlive the Preparador, and only r_ is written.
    Preparador(const FormatosLiteral& f, const Capacidad& c, const Valor& v, ValorListo& r)
        : f_(f), c_(c), v_(v), r_(r)
    {
    }

    // Returns an empty string when the value fits, or a note saying why it does not; r_ is
    // complete only after the empty return.
    std::string Preparo()
    {
        // Every call starts from Nulo, so a refused value leaves the Nulo form behind, although
        // fields such as Cifras may still hold work from the checks.
        r_.F = ValorListo::Forma::Nulo;
        r_.SoloFecha = false;
        // A null fits any column and gets no note.
        if (v_.Tipo == Valor::Clase::Nulo) return {};
        // A list of values fits no column at all.
        if (v_.Tipo == Valor::Clase::Compleja) return NoCabe(v_, "", c_);
        switch (c_.Clase) {
        case Familia::Libre: return Libre();
        case Familia::Booleano:
        case Familia::Bit: return Logico();
        case Familia::Entero: return Entero();
        case Familia::Exacto: return Exacto();
        case Familia::Real4:
        case Familia::Real8: return Real();
        case Familia::Texto: return Texto();
        case Familia::Binario: return Binario();
        case Familia::Fecha:
        case Familia::FechaHora: return Momento();
        case Familia::Guid: return Guid();
        }
        // Reached only for a family outside the cases above; it leaves the Nulo form and no note.
        return {};
    }

private:
    bool EsNumero() const
    {
        // Booleans count as numbers, 1 or 0.
        switch (v_.Tipo) {
        case Valor::Clase::Booleano:
        case Valor::Clase::Entero:
        case Valor::Clase::Moneda:
        case Valor::Clase::Simple:
        case Valor::Clase::Doble:
        case Valor::Clase::Decimal: return true;
        default: return false;
        }
    }

    bool EsReal() const { return v_.Tipo == Valor::Clase::Simple || v_.Tipo == Valor::Clase::Doble; }

    // The value's exact decimal digits into r_.Cifras; false when it is not
    // a finite number.
    bool Cifras(Decimal& d)
    {
        // s aliases r_.Cifras, where the raw digits are built first.
        std::string& s = r_.Cifras;
        s.clear();
        switch (v_.Tipo) {
        case Valor::Clase::Booleano: s = v_.Entero != 0 ? "1" : "0"; break;
        case Valor::Clase::Entero: AgregoCifras(s, v_.Entero, 1); break;
        case Valor::Clase::Moneda: {
            const bool negativo = v_.Entero < 0;
            // Moneda holds ten-thousandths in Entero: 12345 becomes "1.2345" and -5 becomes
            // "-0.0005", with the magnitude taken in unsigned arithmetic.
            const std::uint64_t a = negativo ? 0 - static_cast<std::uint64_t>(v_.Entero) : static_cast<std::uint64_t>(v_.Entero);
            char b[32];
            auto fin = std::to_chars(b, b + sizeof b, a / 10000).ptr;
            if (negativo) s += '-';
            s.append(b, fin);
            s += '.';
            fin = std::to_chars(b, b + sizeof b, a % 10000).ptr;
            // Pads the fractional part to four digits.
            s.append(static_cast<std::size_t>(4 - (fin - b)), '0');
            s.append(b, fin);
            break;
        }
        case Valor::Clase::Simple:
            // Simple values are kept in the double field and narrowed here, so the digits are the
            // float's own shortest ones.
            if (!std::isfinite(static_cast<float>(v_.Real))) return false;
            DecimalDeReal(s, static_cast<float>(v_.Real));
            break;
        case Valor::Clase::Doble:
            if (!std::isfinite(v_.Real)) return false;
            DecimalDeReal(s, v_.Real);
            break;
        // Decimal text goes through as written; text with an exponent or any other sign fails
        // Normalizo below.
        case Valor::Clase::Decimal: s = v_.Texto; break;
        default: return false;
        }
        // The raw digits move to r_.Crudo, and Normalizo writes the normal form back into
        // r_.Cifras. On success r_.Cifras therefore has no '+', no leading zeros and no trailing
        // fractional zeros.
        r_.Crudo.swap(s);
        return Normalizo(r_.Crudo, s, d);
    }

    // The number as the notes show it: a Single or Double in its shortest form.
    std::string Corto() const
    {
        // Other numbers show the normalized digits their caller has already left in r_.Cifras.
        if (!EsReal()) return r_.Cifras;
        std::string s;
        if (v_.Tipo == Valor::Clase::Simple)
            AgregoReal(s, static_cast<float>(v_.Real), false);
        else
            AgregoReal(s, v_.Real, false);
        return s;
    }

    std::string NoEsNumero()
    {
        if (EsReal()) {
            const double x = v_.Tipo == Valor::Clase::Simple ? static_cast<float>(v_.Real) : v_.Real;
            const std::string_view nombre = std::isnan(x) ? "NaN" : x > 0 ? "Infinity" : "-Infinity";
            const std::string_view plantilla = std::isnan(x) ? f_.NoNumero : x > 0 ? f_.Infinito : f_.MenosInfinito;
            // A special real fits only a float or Libre column, and only where the engine has a
            // literal for that special or a dump format. r_.Cifras then keeps "NaN", "Infinity" or
            // "-Infinity" for the writers to match on.
            if ((c_.Clase == Familia::Real4 || c_.Clase == Familia::Real8 || c_.Clase == Familia::Libre) &&
                (!plantilla.empty() || !f_.Volcado.empty())) {
                r_.F = ValorListo::Forma::Especial;
                r_.Cifras = nombre;
                return {};
            }
            return NoCabe(v_, nombre, c_);
        }
        // For any other value the note quotes v_.Texto, the text that did not read as a number.
        return "«" + v_.Texto + "» no es un número";
    }

    std::string Numero()
    {
        Decimal d;
        // After Cifras the normalized digits stay in r_.Cifras, where AgregoLiteral takes them.
        if (!Cifras(d)) return NoEsNumero();
        r_.F = ValorListo::Forma::Numero;
        return {};
    }

    // A Libre column takes each kind of value in its own form: text as text, binary data where the
    // engine has a binary literal or a dump, replica ids as braced text, dates as moments, reals
    // through Real, and other numbers as digits.
    std::string Libre()
    {
        switch (v_.Tipo) {
        case Valor::Clase::Texto:
            r_.F = ValorListo::Forma::Texto;
            r_.Texto = v_.Texto;
            return {};
        case Valor::Clase::Binario:
            if (f_.Binario.empty() && f_.Volcado.empty())
                return "este motor no toma datos binarios en un script";
            r_.F = ValorListo::Forma::Binario;
            r_.Bytes = v_.Bytes;
            return {};
        case Valor::Clase::Guid: return Texto();
        case Valor::Clase::Fecha:
        case Valor::Clase::FechaExtendida: return Momento();
        case Valor::Clase::Simple:
        case Valor::Clase::Doble: return Real();
        default: return Numero();
        }
    }

    std::string Logico()
    {
        const bool booleano = v_.Tipo == Valor::Clase::Booleano;
        // Besides booleans, only the integers 0 and 1 fit; 2 is refused rather than read as true.
        const bool ceroUno = v_.Tipo == Valor::Clase::Entero && (v_.Entero == 0 || v_.Entero == 1);
        if (!booleano && !ceroUno) {
            Decimal d;
            const bool numero = Cifras(d);
            // The note shows the digits whenever the value is a number at all.
            return NoCabe(v_, numero ? std::string_view(r_.Cifras) : std::string_view(), c_);
        }
        // Boolean columns get the engine's true and false words; bit columns get "1" or "0".
        if (c_.Clase == Familia::Booleano) {
            r_.F = ValorListo::Forma::Logico;
            r_.Verdad = v_.Entero != 0;
        } else {
            r_.F = ValorListo::Forma::Numero;
            r_.Cifras = v_.Entero != 0 ? "1" : "0";
        }
        return {};
    }

    std::string Entero()
    {
        // Access's own whole numbers need no decimal reading.
        if (v_.Tipo == Valor::Clase::Entero || v_.Tipo == Valor::Clase::Booleano) {
            // A boolean counts as 0 or 1. Minimo and Maximo come from the type table through
            // CapacidadDe.
            const std::int64_t n = v_.Tipo == Valor::Clase::Booleano ? v_.Entero != 0 : v_.Entero;
            r_.Cifras.clear();
            AgregoCifras(r_.Cifras, n, 1);
            if (n < c_.Minimo || n > c_.Maximo) return NoCabe(v_, Corto(), c_);
            r_.F = ValorListo::Forma::Numero;
            return {};
        }
        // Texts, binary data and the like are refused, and the note names a date where there is
        // one.
        if (!EsNumero()) return NoCabe(v_, Mostrado(), c_);
        Decimal d;
        if (!Cifras(d)) return NoEsNumero();
        std::int64_t n = 0;
        // The normalized digits must read whole as an int64. A fraction, as in 2.5, or more digits
        // than an int64 holds, refuses the value, while Moneda 30000, normalized to "3", fits.
        const auto [fin, ec] = std::from_chars(r_.Cifras.data(), r_.Cifras.data() + r_.Cifras.size(), n);
        if (d.Fraccion > 0 || ec != std::errc() || fin != r_.Cifras.data() + r_.Cifras.size() || n < c_.Minimo ||
            n > c_.Maximo)
            return NoCabe(v_, Corto(), c_);
        r_.F = ValorListo::Forma::Numero;
        return {};
    }

    std::string Exacto()
    {
        if (!EsNumero()) return NoCabe(v_, Mostrado(), c_);
        Decimal d;
        if (!Cifras(d)) return NoEsNumero();
        if (c_.PrecisionMinima) {
            // Types of minimum precision are checked against the integer that stores them; see
            // CabeEnEntero.
            if (d.Fraccion > c_.Escala || !CabeEnEntero(d)) return NoCabe(v_, Corto(), c_);
        } else if (c_.Precision > 0) {
            // With a precision and a scale, the integer part gets Precision minus Escala digits:
            // in (5,2), 123.45 fits with 3 + 2 digits, while 1234.5 does not, since 4 + 2 is over
            // 5.
            if (d.Fraccion > c_.Escala || d.Entera + c_.Escala > c_.Precision) return NoCabe(v_, Corto(), c_);
        } else if (c_.Minimo != 0 || c_.Maximo != 0) {
            // Oracle's NUMBER: 38 significant digits within its powers of ten.
            if (r_.Cifras != "0" && (d.Exponente < c_.Minimo || d.Exponente > c_.Maximo || d.Significativas > 38))
                return NoCabe(v_, Corto(), c_);
        }
        // A type with neither a precision nor bounds takes any finite number.
        r_.F = ValorListo::Forma::Numero;
        return {};
    }

    // The digits without the point, scaled to the column's scale, within
    // the integer that stores a column of its precision.
    bool CabeEnEntero(const Decimal& d) const
    {
        // The digits without the point, padded to the scale: "12.5" at scale 4 becomes "125000",
        // which at precision 4 passes the 32767 bound and is refused.
        std::string escalado;
        for (char x : r_.Cifras)
            if (x != '.') escalado += x;
        // Escala minus d.Fraccion cannot wrap, because Exacto tests d.Fraccion > c_.Escala before
        // calling this.
        escalado.append(c_.Escala - d.Fraccion, '0');
        std::int64_t n = 0;
        const auto [fin, ec] = std::from_chars(escalado.data(), escalado.data() + escalado.size(), n);
        if (ec != std::errc() || fin != escalado.data() + escalado.size()) return false;
        // The bound follows the precision: a 16-bit range up to 4 digits, a 32-bit range up to 9,
        // and a 64-bit range beyond.
        const std::int64_t limite = c_.Precision <= 4 ? 32767 : c_.Precision <= 9 ? 2147483647 : INT64_MAX;
        // The negative bound is one lower, as in two's complement.
        return n <= limite && n >= -limite - 1;
    }

    std::string Real()
    {
        if (!EsNumero()) return NoCabe(v_, Mostrado(), c_);
        // Only Real4 columns take floats; every other family that reaches here, Libre included, is
        // treated as double.
        const bool simple = c_.Clase == Familia::Real4;
        std::string& s = r_.Cifras;
        if (EsReal()) {
            const bool deSimple = v_.Tipo == Valor::Clase::Simple;
            const double x = deSimple ? static_cast<float>(v_.Real) : v_.Real;
            if (!std::isfinite(x)) return NoEsNumero();
            const double menor = simple ? f_.MenorSimple : f_.MenorDoble;
            // A nonzero magnitude below MenorSimple or MenorDoble is refused; zero always passes
            // this test.
            if (x != 0 && std::fabs(x) < menor) return NoCabe(v_, Corto(), c_);
            s.clear();
            if (deSimple) {
                AgregoRealLiteral(s, static_cast<float>(x), f_);
            } else if (simple) {
                const auto f = static_cast<float>(x);
                // A double goes into a Real4 column only where its conversion to float is exact.
                // 0.5 passes, but 0.1 as a double does not, and the note then shows its shortest
                // digits.
                if (!std::isfinite(f) || static_cast<double>(f) != x) {
                    AgregoReal(s, x, false);
                    return NoCabe(v_, s, c_);
                }
                AgregoRealLiteral(s, f, f_);
            } else {
                AgregoRealLiteral(s, x, f_);
            }
            r_.F = ValorListo::Forma::Numero;
            return {};
        }
        // An exact number goes in where the float or double that reads it
        // back writes it the same.
        Decimal d;
        if (!Cifras(d)) return NoEsNumero();
        // Copied here because r_.Cifras is rewritten with the literal below.
        const std::string exacto = s;
        std::string vuelta;
        Decimal dv;
        if (simple) {
            float f = 0;
            // from_chars rounds to the nearest value. A number out of range leaves f at 0, whose
            // digits then differ, so the number is refused as not exact.
            std::from_chars(exacto.data(), exacto.data() + exacto.size(), f);
            DecimalDeReal(vuelta, f);
            s.clear();
            AgregoRealLiteral(s, f, f_);
        } else {
            double x = 0;
            std::from_chars(exacto.data(), exacto.data() + exacto.size(), x);
            DecimalDeReal(vuelta, x);
            s.clear();
            AgregoRealLiteral(s, x, f_);
        }
        std::string normal;
        // "0.1" reads back as the double whose digits are "0.1", so it fits; 9007199254740993
        // reads back as 9007199254740992 and is refused as not exact.
        if (!Normalizo(vuelta, normal, dv) || normal != exacto) return NoCabe(v_, exacto, c_, "no exacto");
        // On success r_.Cifras holds the engine's literal for the float or double, not the exact
        // digits.
        r_.F = ValorListo::Forma::Numero;
        return {};
    }

    // The value as a text, where a text column takes it.
    std::string Texto()
    {
        std::string_view texto;
        switch (v_.Tipo) {
        case Valor::Clase::Texto: texto = v_.Texto; break;
        case Valor::Clase::Guid:
            if (v_.Bytes.size() != 16) return "el Id. de réplica no tiene 16 bytes";
            // Replica ids become uppercase hex in braces, built in r_.Propio.
            r_.Propio = "{";
            AgregoGuid(r_.Propio, v_.Bytes);
            r_.Propio += '}';
            texto = r_.Propio;
            break;
        case Valor::Clase::Fecha:
        case Valor::Clase::FechaExtendida: {
            // Dates are checked by the member Instante into r_.Momento, then written with up to
            // seven fractional digits and no trailing zeros.
            const std::string porque = Instante(r_.Momento);
            if (!porque.empty()) return porque;
            r_.Propio.clear();
            AgregoInstante(r_.Propio, r_.Momento, 7, false);
            texto = r_.Propio;
            break;
        }
        // Binary data never fit a text.
        case Valor::Clase::Binario: return NoCabe(v_, "", c_);
        default: {
            Decimal d;
            if (!Cifras(d)) return NoEsNumero();
            // Numbers go in as normalized digits, with reals fully expanded by DecimalDeReal.
            r_.Propio = r_.Cifras;
            texto = r_.Propio;
        }
        }
        if (texto.empty() && f_.SinTextoVacio) return "este motor no guarda el texto vacío";
        // A NUL goes in only where the engine has an escape for it.
        if (texto.find('\0') != std::string_view::npos && !EscapeDe(f_, '\0'))
            return "el texto lleva el carácter NUL, que este motor no guarda en un literal";
        if (LineaDeLote(texto))
            return "una línea del texto dice " + std::string(f_.Lote) +
                   ", que el cliente del motor leería como fin de lote";
        // Only Texto columns with a length are measured, in the column's own unit; Libre columns
        // and unbounded ones skip this check.
        if (c_.Clase == Familia::Texto && c_.Largo > 0) {
            const std::size_t largo = tarvilo::Largo(texto, c_.Cuenta);
            if (largo > c_.Largo)
                return "un texto de " + std::to_string(largo) + " " + std::string(NombreUnidad(c_.Cuenta, largo)) +
                       " no cabe en " + c_.Nombre;
        }
        r_.F = ValorListo::Forma::Texto;
        r_.Texto = texto;
        return {};
    }

    // Whether the text goes into the script with its line breaks as they
    // are and one of its lines would end the client's batch.
    bool LineaDeLote(std::string_view texto) const
    {
        // Mirrors the case in AgregoTexto where a long text has no long-value template and so
        // keeps its line breaks: the text needs a batch word and a control template, and must be
        // longer than LargoCorto.
        if (f_.Lote.empty() || f_.Control.empty() || f_.LargoCorto == 0 || texto.size() <= f_.LargoCorto ||
            !f_.Largo.empty() || !c_.PlantillaLarga.empty())
            return false;
        std::size_t ini = 0;
        // ini may equal the size, so the empty line after a final break is checked too.
        while (ini <= texto.size()) {
            std::size_t fin = texto.find_first_of("\r\n", ini);
            if (fin == std::string_view::npos) fin = texto.size();
            std::string_view linea = texto.substr(ini, fin - ini);
            while (!linea.empty() && (linea.front() == ' ' || linea.front() == '\t')) linea.remove_prefix(1);
            while (!linea.empty() && (linea.back() == ' ' || linea.back() == '\t')) linea.remove_suffix(1);
            // Each trimmed line is compared to Lote with the line uppercased, ASCII only. With
            // Lote "GO", the lines "go", " GO 3 " and "Go  12" match, while "GOTO" does not.
            if (linea.size() >= f_.Lote.size() &&
                std::equal(f_.Lote.begin(), f_.Lote.end(), linea.begin(), [](char a, char b) {
                    return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
                }) &&
                linea.substr(f_.Lote.size()).find_first_not_of("0123456789 ") == std::string_view::npos)
                return true;
            // CR LF leaves an empty line between the two, and an empty line never matches.
            ini = fin + 1;
        }
        return false;
    }

    std::string Binario()
    {
        // Replica ids may go into a binary column as their raw bytes.
        if (v_.Tipo != Valor::Clase::Binario && v_.Tipo != Valor::Clase::Guid) return NoCabe(v_, Mostrado(), c_);
        if (f_.Binario.empty() && f_.Volcado.empty()) return "este motor no toma datos binarios en un script";
        const std::size_t n = v_.Bytes.size();
        if (n == 0 && f_.SinTextoVacio) return "este motor no guarda datos binarios vacíos";
        // A MaximoBinario of zero means no limit, and so does a column length of zero, as
        // CapacidadDe gives for MAX types.
        if (f_.MaximoBinario > 0 && n > f_.MaximoBinario)
            return "los " + std::to_string(n) + " bytes pasan de los " + std::to_string(f_.MaximoBinario) +
                   " que toma un literal de este motor";
        if (c_.Largo > 0 && n > c_.Largo)
            return "datos binarios de " + std::to_string(n) + " bytes no caben en " + c_.Nombre;
        r_.F = ValorListo::Forma::Binario;
        r_.Bytes = v_.Bytes;
        return {};
    }

    // The value's date and time, or why it has none Access would hold.
    std::string Instante(tarvilo::Instante& m)
    {
        // A Fecha holds a day number in Real; an extended date holds its text in Texto.
        if (v_.Tipo == Valor::Clase::Fecha) {
            if (!InstanteDeDia(v_.Real, m)) {
                std::string s;
                AgregoReal(s, v_.Real, false);
                return "el día " + s + " no es una fecha de Access";
            }
            return {};
        }
        if (!InstanteDeTexto(v_.Texto, m)) return "«" + v_.Texto + "» no es una fecha";
        return {};
    }

    std::string Momento()
    {
        if (v_.Tipo != Valor::Clase::Fecha && v_.Tipo != Valor::Clase::FechaExtendida)
            return NoCabe(v_, Mostrado(), c_);
        tarvilo::Instante& m = r_.Momento;
        const std::string porque = Instante(m);
        if (!porque.empty()) return porque;
        std::string mostrado;
        AgregoInstante(mostrado, m, 7, false);
        // The year bounds come from the type table.
        if (m.Anio < c_.AnioMinimo)
            return NoCabe(v_, mostrado, c_, "que empieza en el año " + std::to_string(c_.AnioMinimo));
        if (m.Anio > c_.AnioMaximo)
            return NoCabe(v_, mostrado, c_, "que acaba en el año " + std::to_string(c_.AnioMaximo));
        const bool soloFecha = c_.Clase == Familia::Fecha;
        // A date-only column refuses any time of day, even a single second.
        if (soloFecha && (m.Hora != 0 || m.Minuto != 0 || m.Segundo != 0 || m.Fraccion != 0))
            return NoCabe(v_, mostrado, c_, "que no guarda la hora");
        // With 3 decimals, for example, .1234 is refused and .123 fits.
        if (FraccionMasFina(m.Fraccion, c_.Fraccion))
            return NoCabe(v_, mostrado, c_, "que guarda " + std::to_string(c_.Fraccion) + " decimales de segundo");
        r_.F = ValorListo::Forma::Momento;
        // SoloFecha tells AgregoMomento and AgregoCampoVolcado to drop the time.
        r_.SoloFecha = soloFecha;
        return {};
    }

    std::string Guid()
    {
        if (v_.Tipo != Valor::Clase::Guid) return NoCabe(v_, Mostrado(), c_);
        if (v_.Bytes.size() != 16) return "el Id. de réplica no tiene 16 bytes";
        r_.F = ValorListo::Forma::Guid;
        r_.Bytes = v_.Bytes;
        return {};
    }

public:
    // The value as the notes name it, where it is a number or a date.
    std::string Mostrado()
    {
        // A date shows as "YYYY-MM-DD HH:MM:SS" with its fraction, and an invalid date shows as
        // empty; a number shows its normalized digits; anything else shows as empty.
        if (v_.Tipo == Valor::Clase::Fecha || v_.Tipo == Valor::Clase::FechaExtendida) {
            tarvilo::Instante m;
            if (!Instante(m).empty()) return {};
            std::string s;
            AgregoInstante(s, m, 7, false);
            return s;
        }
        Decimal d;
        return EsNumero() && Cifras(d) ? r_.Cifras : std::string();
    }

private:
    // References held for the short life of a Preparador, which is built once per value.
    const FormatosLiteral& f_;
    const Capacidad& c_;
    const Valor& v_;
    ValorListo& r_;
};

// ---------------------------------------------------------------------------
// Literals.

bool EsControl(char x) { return x == '\r' || x == '\n'; }

// Pieces of one value joined by an operator; where a line would pass the
// client's limit, it ends after the operator.
class Juntura {
public:
    // inicio_ starts at the current end of s, so text already in s before the Juntura does not
    // count toward the first line's length.
    Juntura(std::string& s, std::string_view une, std::uint32_t maxima)
        : s_(s), une_(une), maxima_(maxima), inicio_(s.size())
    {
    }
    void Agrego(std::string_view pieza)
    {
        if (!primera_) {
            // The measure covers the current line, the operator and the next piece. Over the
            // limit, the operator ends the line without its trailing spaces and the piece starts
            // the next line. With une " || " and a limit of 10, the pieces "'abcd'" and "'ef'"
            // give "'abcd' ||", a line break, then "'ef'". A piece longer than the limit still
            // goes in whole.
            if (maxima_ > 0 && s_.size() - inicio_ + une_.size() + pieza.size() > maxima_) {
                std::string_view operador = une_;
                while (!operador.empty() && operador.back() == ' ') operador.remove_suffix(1);
                s_ += operador;
                s_ += FinLinea;
                inicio_ = s_.size();
            } else {
                s_ += une_;
            }
        }
        primera_ = false;
        s_ += pieza;
    }

private:
    std::string& s_;
    std::string_view une_;
    std::uint32_t maxima_;
    std::size_t inicio_;
    // The first piece takes no operator.
    bool primera_ = true;
};

// A text as the engine reads it back: one literal, or pieces joined where a
// line break of the value or the engine's limits ask for them.
void AgregoTexto(std::string& s, const Dialecto& d, const Capacidad& c, std::string_view texto)
{
    const FormatosLiteral& f = d.Literales;
    // Engines with escapes take the whole text as one quoted literal: quotes are doubled,
    // backslashes become R.BarraInvertida, and listed characters become their escapes. Such a text
    // is never cut into pieces or checked against length limits.
    if (!f.Escapes.empty()) {
        s += d.R.PrefijoTexto;
        s += '\'';
        for (char x : texto) {
            if (x == '\'') {
                s += "''";
            } else if (x == '\\') {
                s += d.R.BarraInvertida;
            } else if (const auto e = EscapeDe(f, x)) {
                s += *e;
            } else {
                s += x;
            }
        }
        s += '\'';
        return;
    }
    // The column type's long-value template wins over the engine's.
    const std::string_view largo = !c.PlantillaLarga.empty() ? c.PlantillaLarga : f.Largo;
    // The text counts as long when it has more bytes than LargoCorto; a LargoCorto of zero makes
    // no text long.
    const bool esLargo = f.LargoCorto > 0 && texto.size() > f.LargoCorto;
    // Where a long value cannot be joined from pieces, its line breaks stay as they are.
    bool conControl = !f.Control.empty() && std::any_of(texto.begin(), texto.end(), EsControl);
    if (esLargo && largo.empty()) conControl = false;
    // Where the engine has a hex-text template, any text with line breaks goes in whole as
    // uppercase hex of its UTF-8 bytes.
    if (conControl && !f.TextoHexadecimal.empty()) {
        std::string hex;
        AgregoHex(hex, std::span(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()));
        Relleno(s, f.TextoHexadecimal, {{'X', hex}});
        return;
    }
    // A text longer than Trozo bytes is cut into pieces of at most that size.
    const bool enTrozos = f.Trozo > 0 && texto.size() > f.Trozo;
    if (!conControl && !enTrozos) {
        d.AgregoLiteral(s, texto);
        return;
    }
    Juntura junta(s, f.Une, f.LineaMaxima);
    std::string pieza, envuelta;
    // The first piece alone makes the whole a large object: the rest joins
    // it as it is.
    bool envolver = esLargo && !largo.empty();
    // Writes one piece through the Juntura, wrapping it in the long-value template only while
    // envolver is still set.
    const auto agrego = [&] {
        if (!envolver) {
            junta.Agrego(pieza);
            return;
        }
        envuelta.clear();
        Relleno(envuelta, largo, {{'V', pieza}});
        junta.Agrego(envuelta);
        envolver = false;
    };
    std::size_t i = 0;
    while (i < texto.size()) {
        // Each CR or LF becomes a piece of its own from the Control template, with its character
        // code, 13 or 10.
        if (conControl && EsControl(texto[i])) {
            const std::string codigo = std::to_string(static_cast<int>(texto[i]));
            pieza.clear();
            Relleno(pieza, f.Control, {{'R', codigo}});
            agrego();
            ++i;
            continue;
        }
        const std::size_t tope = enTrozos ? std::min(texto.size(), i + f.Trozo) : texto.size();
        std::size_t j = i;
        while (j < tope && !(conControl && EsControl(texto[j]))) ++j;
        // A piece ends between characters.
        if (j < texto.size() && j == tope) {
            // Only a cut that Trozo makes inside the text is moved, back over UTF-8 continuation
            // bytes to a lead byte. With Trozo 4 and "abcé", whose é starts at byte 3, the piece
            // is "abc". A piece made only of continuation bytes keeps the cut where it was.
            std::size_t k = j;
            while (k > i && (static_cast<unsigned char>(texto[k]) & 0xC0) == 0x80) --k;
            if (k > i) j = k;
        }
        pieza.clear();
        // Each piece is quoted by the dialect's own literal writer.
        d.AgregoLiteral(pieza, texto.substr(i, j - i));
        agrego();
        i = j;
    }
}

void AgregoBinario(std::string& s, const Dialecto& d, const Capacidad& c, std::span<const std::uint8_t> bytes)
{
    const FormatosLiteral& f = d.Literales;
    // The column's template wins over the engine's.
    const std::string_view plantilla = !c.Plantilla.empty() ? c.Plantilla : f.Binario;
    std::string hex;
    // A template with V takes quoted hex pieces joined by Une, so line limits apply between the
    // pieces.
    if (plantilla.find("%V") != std::string_view::npos) {
        // Hex digits as text pieces, which the engine's function reads as one.
        std::string piezas, pieza;
        Juntura junta(piezas, f.Une, f.LineaMaxima);
        // Without TrozoBinario, one piece holds all the bytes; the do-while still writes a single
        // "''" piece when there are no bytes.
        const std::size_t trozo = f.TrozoBinario > 0 ? f.TrozoBinario : bytes.size() + 1;
        std::size_t i = 0;
        do {
            const std::size_t n = std::min(trozo, bytes.size() - i);
            pieza = "'";
            AgregoHex(pieza, bytes.subspan(i, n));
            pieza += '\'';
            junta.Agrego(pieza);
            i += n;
        } while (i < bytes.size());
        Relleno(s, plantilla, {{'V', piezas}});
        return;
    }
    // Short data, or an engine without a piece size, goes in as one hex literal.
    if (f.LargoBinarioCorto == 0 || bytes.size() <= f.LargoBinarioCorto || f.TrozoBinario == 0) {
        AgregoHex(hex, bytes);
        Relleno(s, plantilla, {{'X', hex}});
        return;
    }
    std::string pieza, envuelta;
    Juntura junta(s, f.UneBinario, f.LineaMaxima);
    // Longer data are cut into TrozoBinario-byte pieces, each filled into the template and each
    // wrapped in BinarioLargo where it exists, unlike text, where only the first piece is wrapped.
    for (std::size_t i = 0; i < bytes.size(); i += f.TrozoBinario) {
        hex.clear();
        AgregoHex(hex, bytes.subspan(i, std::min<std::size_t>(f.TrozoBinario, bytes.size() - i)));
        pieza.clear();
        Relleno(pieza, plantilla, {{'X', hex}});
        if (f.BinarioLargo.empty()) {
            junta.Agrego(pieza);
        } else {
            envuelta.clear();
            Relleno(envuelta, f.BinarioLargo, {{'V', pieza}});
            junta.Agrego(envuelta);
        }
    }
}

void AgregoMomento(std::string& s, const FormatosLiteral& f, const Capacidad& c, const ValorListo& v)
{
    const Instante& m = v.Momento;
    std::string_view plantilla = v.SoloFecha ? f.Fecha : f.FechaHora;
    // The column's template serves date-time values only; date-only values keep the engine's date
    // template.
    if (!c.Plantilla.empty() && !v.SoloFecha) plantilla = c.Plantilla;
    std::string Y, mo, d, H, M, S, fr;
    AgregoCifras(Y, m.Anio, 4);
    AgregoCifras(mo, m.Mes, 2);
    AgregoCifras(d, m.Dia, 2);
    AgregoCifras(H, m.Hora, 2);
    AgregoCifras(M, m.Minuto, 2);
    AgregoCifras(S, m.Segundo, 2);
    // The fraction digits follow the column; a Fecha column's Fraccion is 0, so it gets none.
    AgregoFraccion(fr, m.Fraccion, c.Fraccion);
    Relleno(s, plantilla, {{'Y', Y}, {'m', mo}, {'d', d}, {'H', H}, {'M', M}, {'S', S}, {'f', fr}});
}

}  // namespace

Capacidad CapacidadDe(const FormatosLiteral& f, std::string_view tipoEscrito)
{
    Capacidad c;
    // The type as written names the column in the notes.
    c.Nombre = std::string(tipoEscrito);
    const NombreTipo n = Descompongo(tipoEscrito);
    const TipoLiteral* t = Busco(f.Tipos, n.Palabras);
    if (t == nullptr) t = Busco(TiposComunes(), n.Palabras);
    // An unknown type leaves a Capacidad that has only its name, with every other field at its
    // default.
    if (t == nullptr) return c;
    c.Clase = t->Clase;
    c.Plantilla = t->Plantilla;
    c.PlantillaLarga = t->Largo;
    std::uint64_t primera = 0, segunda = 0;
    const bool hayPrimera = n.Cuantas > 0 && Figura(n.Cifras[0], primera);
    // A missing or unreadable second figure leaves segunda at 0, so "(10)" means scale 0.
    if (n.Cuantas > 1) Figura(n.Cifras[1], segunda);
    switch (t->Clase) {
    case Familia::Entero:
        c.Minimo = t->Minimo;
        c.Maximo = t->Maximo;
        break;
    case Familia::Exacto:
        // Written figures give the precision and scale. Without them the table's defaults apply,
        // including Minimo and Maximo, which Exacto uses as bounds on the power of ten.
        if (hayPrimera) {
            c.Precision = static_cast<std::uint32_t>(primera);
            c.Escala = static_cast<std::uint32_t>(segunda);
        } else {
            c.Precision = t->Primera;
            c.Escala = t->Segunda;
            c.Minimo = t->Minimo;
            c.Maximo = t->Maximo;
        }
        c.PrecisionMinima = t->PrecisionMinima;
        break;
    case Familia::Real4:
    case Familia::Real8:
        // With SimpleHasta at 24, say, FLOAT(10) becomes Real4 and FLOAT(53) becomes Real8; with
        // no figure, the table's family stands.
        if (hayPrimera && t->SimpleHasta > 0) c.Clase = primera <= t->SimpleHasta ? Familia::Real4 : Familia::Real8;
        break;
    case Familia::Texto:
    case Familia::Binario: {
        c.Cuenta = t->Cuenta;
        const std::string_view cifra = n.Cuantas > 0 ? std::string_view(n.Cifras[0]) : std::string_view();
        // A MAX length means no limit. Otherwise the length is the written one or the table's
        // default: "VARCHAR(10 CHAR)" gives 10, since Figura stops at the space.
        if (cifra.find("MAX") != std::string_view::npos)
            c.Largo = 0;
        else
            c.Largo = hayPrimera ? primera : t->Primera;
        // Unit words in the figure override the table's unit: CHAR or CODEUNITS32 count
        // characters, CODEUNITS16 counts UTF-16 units, and BYTE counts bytes.
        if (cifra.find("CODEUNITS32") != std::string_view::npos || cifra.find("CHAR") != std::string_view::npos)
            c.Cuenta = Unidad::Caracteres;
        else if (cifra.find("CODEUNITS16") != std::string_view::npos)
            c.Cuenta = Unidad::Utf16;
        else if (cifra.find("BYTE") != std::string_view::npos)
            c.Cuenta = Unidad::Bytes;
        break;
    }
    case Familia::Fecha:
    case Familia::FechaHora:
        c.AnioMinimo = t->AnioMinimo;
        c.AnioMaximo = t->AnioMaximo;
        // Date columns keep no fractional seconds; date-time columns take the written digits, such
        // as 3 for "TIMESTAMP(3)", or else the table's default.
        c.Fraccion = t->Clase == Familia::Fecha ? 0 : hayPrimera ? static_cast<std::uint32_t>(primera) : t->Primera;
        break;
    default: break;
    }
    return c;
}

bool InstanteDeDia(double dia, Instante& r)
{
    // Access holds 100-01-01 (day -657434) to 9999-12-31.
    if (!std::isfinite(dia) || dia < -657435.0 || dia > 2958466.0) return false;
    const MomentoCivil m = CivilDeDiaAccess(dia);
    r.Anio = m.Fecha.Anio;
    r.Mes = m.Fecha.Mes;
    r.Dia = m.Fecha.Dia;
    r.Hora = m.Hora;
    r.Minuto = m.Minuto;
    r.Segundo = m.Segundo;
    // The fraction is always 0 for a day number.
    r.Fraccion = 0;
    // The day bounds only sift out far values; the year of the converted date decides.
    return r.Anio >= 100 && r.Anio <= 9999;
}

bool InstanteDeTexto(std::string_view t, Instante& r)
{
    // Reads exactly `cuantos` ASCII digits starting at `desde` into the destination's own type; a
    // sign, a space or a missing character makes it fail.
    const auto numero = [&](std::size_t desde, std::size_t cuantos, auto& destino) {
        if (desde + cuantos > t.size()) return false;
        unsigned n = 0;
        for (std::size_t k = desde; k < desde + cuantos; ++k) {
            if (t[k] < '0' || t[k] > '9') return false;
            n = n * 10 + static_cast<unsigned>(t[k] - '0');
        }
        destino = static_cast<std::remove_reference_t<decltype(destino)>>(n);
        return true;
    };
    r = {};
    // Checks the fixed layout "YYYY-MM-DD HH:MM:SS" by its separator positions before any digit is
    // read.
    if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
    if (!numero(0, 4, r.Anio) || !numero(5, 2, r.Mes) || !numero(8, 2, r.Dia) || !numero(11, 2, r.Hora) ||
        !numero(14, 2, r.Minuto) || !numero(17, 2, r.Segundo))
        return false;
    if (t.size() > 19) {
        // An optional fraction: a point followed by one to seven digits.
        if (t[19] != '.' || t.size() == 20 || t.size() > 27) return false;
        std::uint32_t fraccion = 0;
        if (!numero(20, t.size() - 20, fraccion)) return false;
        // Scales the fraction to seven digits: ".5" becomes 5000000 and ".123" becomes 1230000.
        for (std::size_t k = t.size() - 20; k < 7; ++k) fraccion *= 10;
        r.Fraccion = fraccion;
    }
    // Accepts year 1 onward and real calendar days only, with no second 60.
    return r.Anio >= 1 && r.Mes >= 1 && r.Mes <= 12 && r.Dia >= 1 && r.Dia <= DiasDelMes(r.Anio, r.Mes) &&
           r.Hora < 24 && r.Minuto < 60 && r.Segundo < 60;
}

std::string Mostrado(const Valor& v)
{
    std::string s;
    switch (v.Tipo) {
    case Valor::Clase::Nulo: return "NULL";
    case Valor::Clase::Texto:
        s = "'";
        // Texts up to 40 bytes show whole. Longer ones are cut at 40 bytes, moved back to the
        // start of a UTF-8 character, and end in "...".
        if (v.Texto.size() <= 40) {
            s += v.Texto;
        } else {
            std::size_t corte = 40;
            while (corte > 0 && (static_cast<unsigned char>(v.Texto[corte]) & 0xC0) == 0x80) --corte;
            s.append(v.Texto, 0, corte);
            s += "...";
        }
        return s + "'";
    case Valor::Clase::Guid:
        s = "{";
        AgregoGuid(s, v.Bytes);
        return s + "}";
    // Binary data are shown only by their size.
    case Valor::Clase::Binario: return std::to_string(v.Bytes.size()) + " bytes";
    case Valor::Clase::Compleja: return "(lista)";
    default: break;
    }
    ValorListo r;
    const Capacidad libre;
    // Preparador::Mostrado reads only the value, so any engine's formats and a default Capacidad
    // serve here.
    s = Preparador(FormatosDe(0, Version::Original), libre, v, r).Mostrado();
    // "?" stands for an invalid date or a value that is not a number.
    return s.empty() ? "?" : s;
}

std::string Preparo(const FormatosLiteral& f, const Capacidad& c, const Valor& v, ValorListo& r)
{
    return Preparador(f, c, v, r).Preparo();
}

void AgregoLiteral(std::string& s, const Dialecto& d, const Capacidad& c, const ValorListo& v)
{
    const FormatosLiteral& f = d.Literales;
    switch (v.F) {
    case ValorListo::Forma::Nulo: s += "NULL"; return;
    case ValorListo::Forma::Logico: s += v.Verdad ? f.Verdadero : f.Falso; return;
    case ValorListo::Forma::Numero:
        // The type's own form: a double's suffix, a decimal kept as text.
        if ((c.Clase == Familia::Real4 || c.Clase == Familia::Real8 || c.Clase == Familia::Exacto) &&
            !c.Plantilla.empty())
            Relleno(s, c.Plantilla, {{'R', v.Cifras}});
        else
            s += v.Cifras;
        return;
    case ValorListo::Forma::Especial:
        // The name that Preparo stored picks the engine's NaN, infinity or minus-infinity literal.
        s += v.Cifras == "NaN" ? f.NoNumero : v.Cifras == "Infinity" ? f.Infinito : f.MenosInfinito;
        return;
    case ValorListo::Forma::Texto: AgregoTexto(s, d, c, v.Texto); return;
    case ValorListo::Forma::Binario: AgregoBinario(s, d, c, v.Bytes); return;
    case ValorListo::Forma::Momento: AgregoMomento(s, f, c, v); return;
    case ValorListo::Forma::Guid: {
        std::string g;
        AgregoGuid(g, v.Bytes);
        Relleno(s, f.Guid, {{'G', g}});
        return;
    }
    }
}

// Writes one field of a text dump: \N for null, t or f for booleans, and backslash, CR, LF and tab
// each escaped with a backslash. Moments take the plain "YYYY-MM-DD HH:MM:SS" form, and replica
// ids are written without braces.
void AgregoCampoVolcado(std::string& s, const ValorListo& v)
{
    switch (v.F) {
    case ValorListo::Forma::Nulo: s += "\\N"; return;
    case ValorListo::Forma::Logico: s += v.Verdad ? 't' : 'f'; return;
    case ValorListo::Forma::Numero:
    // Specials are written by name: "NaN", "Infinity" or "-Infinity".
    case ValorListo::Forma::Especial: s += v.Cifras; return;
    case ValorListo::Forma::Texto:
        for (char x : v.Texto) {
            switch (x) {
            case '\\': s += "\\\\"; break;
            case '\r': s += "\\r"; break;
            case '\n': s += "\\n"; break;
            case '\t': s += "\\t"; break;
            default: s += x;
            }
        }
        return;
    case ValorListo::Forma::Binario:
        // The C++ literal is two backslashes and an x, so the dump reads an escaped backslash
        // followed by x and then the lowercase hex.
        s += "\\\\x";
        AgregoHex(s, v.Bytes, true);
        return;
    // Up to seven fractional digits with trailing zeros dropped; date-only values lose the time.
    case ValorListo::Forma::Momento: AgregoInstante(s, v.Momento, 7, v.SoloFecha); return;
    case ValorListo::Forma::Guid: AgregoGuid(s, v.Bytes); return;
    }
}

}  // namespace tarvilo
