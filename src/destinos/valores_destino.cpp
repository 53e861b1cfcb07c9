/*
 * Converts values between the reader's Valor classes and the text forms the targets take and give
 * back: numbers, Currency, dates and GUIDs are written as text and parsed again by class. Dates
 * pass through Momento, and Access day numbers are reached through days since 1970, worked out by
 * a civil-date algorithm. FormaComparable builds one string per value, so that what the reader
 * gave and what a target returns can be compared byte for byte.
 */
#include "destinos/valores_destino.h"

#include "model/calendario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tarvilo::destinos {

namespace {

// Access counts days from 1899-12-30, 25,569 days before 1970-01-01.

// Days from 1970-01-01 of a civil date (Howard Hinnant's algorithm, the
// inverse of CivilDeDias).
std::int64_t DiasDeCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Worked for 1970-01-01: the year counts from March, so y becomes 1969; then era is 4, yoe
    // 369, doy 306 and doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Floor division for negative years, so each era is a whole 400-year cycle.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly n decimal digits starting at desde; false when the text is too short or any of
// them is not a digit.
bool Cifras(std::string_view t, std::size_t desde, std::size_t n, std::uint32_t& r)
{
    if (desde + n > t.size()) return false;
    r = 0;
    for (std::size_t i = desde; i < desde + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        r = r * 10 + static_cast<std::uint32_t>(t[i] - '0');
    }
    return true;
}

// Writes two digits with a leading zero; n must be below 100.
void AgregoDos(std::string& s, unsigned n)
{
    s += static_cast<char>('0' + n / 10);
    s += static_cast<char>('0' + n % 10);
}

template <typename T>
void AgregoReal(std::string& s, T x)
{
    // to_chars writes the shortest text that reads back to the same value, and "inf" or "-inf" for
    // infinities; NaN is written as "nan" here whatever its sign.
    if (std::isnan(x)) {
        s += "nan";
        return;
    }
    char b[64];
    s.append(b, std::to_chars(b, b + sizeof b, x).ptr);
}

// "-12.3400" as "-12.34", "-0" as "0".
std::string SinCerosFinales(std::string s)
{
    // Zeros are trimmed only after a point, so "100" stays as it is.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// Ten-thousandths from "-123.45"; false when it is no such number.
bool MonedaDeTexto(std::string_view t, std::int64_t& r)
{
    const bool menos = !t.empty() && t[0] == '-';
    if (menos) t.remove_prefix(1);
    const auto punto = t.find('.');
    const std::string_view entera = t.substr(0, punto);
    std::string_view fraccion = punto == std::string_view::npos ? std::string_view{} : t.substr(punto + 1);
    while (fraccion.size() > 4 && fraccion.back() == '0') fraccion.remove_suffix(1);
    if (entera.empty() || fraccion.size() > 4) return false;
    std::string cifras(entera);
    cifras += fraccion;
    // Example: "-123.45" gives the digits "12345", padded to "1234500", so r is -1234500; "12."
    // gives 120000.
    cifras.append(4 - fraccion.size(), '0');
    if (menos) cifras.insert(cifras.begin(), '-');
    const auto [fin, error] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), r);
    // from_chars rejects a leading "+" and any text after the digits, and an overflow gives false.
    return error == std::errc() && fin == cifras.data() + cifras.size();
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <typename T>
bool RealDeTexto(std::string_view t, T& x)
{
    // Spellings that from_chars would not take, such as a leading "+", are matched first.
    if (t == "Infinity" || t == "inf" || t == "+inf") x = std::numeric_limits<T>::infinity();
    else if (t == "-Infinity" || t == "-inf") x = -std::numeric_limits<T>::infinity();
    else if (t == "NaN" || t == "nan") x = std::numeric_limits<T>::quiet_NaN();
    else {
        const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), x);
        return error == std::errc() && fin == t.data() + t.size();
    }
    return true;
}

}  // namespace

std::int64_t DiasDesde1970(const Momento& m) { return DiasDeCivil(m.Anio, m.Mes, m.Dia); }

bool MomentoDe(const Valor& v, Momento& m)
{
    if (v.Tipo == Valor::Clase::FechaExtendida) return MomentoDeTexto(v.Texto, m);
    // The Real of a Fecha is a day number; a value that is not finite, or lies more than 3e6 days
    // from day zero, is refused before conversion.
    if (v.Tipo != Valor::Clase::Fecha || !std::isfinite(v.Real) || std::fabs(v.Real) > 3e6) return false;
    const MomentoCivil c = CivilDeDiaAccess(v.Real);
    m.Anio = c.Fecha.Anio;
    m.Mes = c.Fecha.Mes;
    m.Dia = c.Fecha.Dia;
    m.Hora = c.Hora;
    m.Minuto = c.Minuto;
    m.Segundo = c.Segundo;
    // A Fecha has no fraction: its time is whole seconds.
    m.Fraccion = 0;
    return true;
}

double DiaDeMomento(const Momento& m)
{
    const std::int64_t dias = DiasDesde1970(m) - DiaCeroAccess;
    // Example: 1899-12-29 12:00 gives dias -1 and hora 0.5, so the day number is -1.5.
    const double hora = (m.Hora * 3600.0 + m.Minuto * 60.0 + m.Segundo) / 86400.0;
    // Before 1899-12-30 the time still counts forward from midnight.
    return dias >= 0 ? static_cast<double>(dias) + hora : static_cast<double>(dias) - hora;
}

void AgregoMomento(std::string& s, const Momento& m)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-", static_cast<int>(m.Anio));
    s += b;
    AgregoDos(s, m.Mes);
    s += '-';
    AgregoDos(s, m.Dia);
    s += ' ';
    AgregoDos(s, m.Hora);
    s += ':';
    AgregoDos(s, m.Minuto);
    s += ':';
    AgregoDos(s, m.Segundo);
    if (m.Fraccion == 0) return;
    // The fraction is written as seven digits and its trailing zeros are then cut: 5000000 becomes
    // ".5000000", then ".5".
    std::snprintf(b, sizeof b, ".%07u", static_cast<unsigned>(m.Fraccion));
    std::string_view f(b);
    while (f.back() == '0') f.remove_suffix(1);
    s += f;
}

bool MomentoDeTexto(std::string_view t, Momento& m)
{
    // m is reset first, so it holds zeros whenever the result is false.
    m = {};
    std::uint32_t anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
    if (!Cifras(t, 0, 4, anio) || t.size() < 10 || t[4] != '-' || !Cifras(t, 5, 2, mes) || t[7] != '-' ||
        !Cifras(t, 8, 2, dia))
        return false;
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || !Cifras(t, 11, 2, hora) || t.size() < 19 || t[13] != ':' ||
            !Cifras(t, 14, 2, minuto) || t[16] != ':' || !Cifras(t, 17, 2, segundo))
            return false;
        if (t.size() > 19) {
            if (t[19] != '.' || t.size() == 20) return false;
            // The first decimal is worth 1,000,000 units of 100 ns, so ".25" gives 2,500,000.
            std::uint32_t escala = 1000000, fraccion = 0;
            for (std::size_t i = 20; i < t.size(); ++i) {
                if (t[i] < '0' || t[i] > '9') return false;
                if (escala == 0 && t[i] != '0') return false;  // finer than 100 ns
                fraccion += static_cast<std::uint32_t>(t[i] - '0') * escala;
                escala /= 10;
            }
            m.Fraccion = fraccion;
        }
    }
    // The day is checked only against 31, not against the length of its month.
    if (mes < 1 || mes > 12 || dia < 1 || dia > 31 || hora > 23 || minuto > 59 || segundo > 59) return false;
    m.Anio = static_cast<std::int32_t>(anio);
    m.Mes = static_cast<std::uint8_t>(mes);
    m.Dia = static_cast<std::uint8_t>(dia);
    m.Hora = static_cast<std::uint8_t>(hora);
    m.Minuto = static_cast<std::uint8_t>(minuto);
    m.Segundo = static_cast<std::uint8_t>(segundo);
    return true;
}

void AgregoNumero(std::string& s, const Valor& v)
{
    char b[48];
    switch (v.Tipo) {
    case Valor::Clase::Booleano:
    case Valor::Clase::Entero: s.append(b, std::to_chars(b, b + sizeof b, v.Entero).ptr); break;
    case Valor::Clase::Moneda: {
        // The magnitude is taken in unsigned arithmetic, so the lowest int64 does not overflow;
        // -1234500 prints as "-123.4500".
        const std::uint64_t a = v.Entero < 0 ? 0 - static_cast<std::uint64_t>(v.Entero) : static_cast<std::uint64_t>(v.Entero);
        std::snprintf(b, sizeof b, "%s%llu.%04llu", v.Entero < 0 ? "-" : "", static_cast<unsigned long long>(a / 10000),
                      static_cast<unsigned long long>(a % 10000));
        s += b;
        break;
    }
    case Valor::Clase::Decimal: s += v.Texto; break;
    case Valor::Clase::Simple: AgregoReal(s, static_cast<float>(v.Real)); break;
    case Valor::Clase::Doble: AgregoReal(s, v.Real); break;
    default: break;
    }
}

std::string TextoGuid(std::span<const std::uint8_t> bytes)
{
    static constexpr char H[] = "0123456789ABCDEF";
    std::string s = "{";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // Dashes go before bytes 4, 6, 8 and 10, which gives the 8-4-4-4-12 grouping for 16 bytes.
        if (k == 4 || k == 6 || k == 8 || k == 10) s += '-';
        s += H[bytes[k] >> 4];
        s += H[bytes[k] & 15];
    }
    return s + "}";
}

Valor ValorDeTexto(Valor::Clase clase, std::string_view t)
{
    Valor v;
    v.Tipo = clase;
    bool bien = true;
    switch (clase) {
    case Valor::Clase::Booleano:
        if (t == "t" || t == "true" || t == "TRUE" || t == "1") v.Entero = 1;
        else bien = t == "f" || t == "false" || t == "FALSE" || t == "0";
        break;
    case Valor::Clase::Entero: {
        const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), v.Entero);
        bien = error == std::errc() && fin == t.data() + t.size();
        break;
    }
    case Valor::Clase::Moneda: bien = MonedaDeTexto(t, v.Entero); break;
    case Valor::Clase::Decimal: v.Texto = std::string(t); break;
    case Valor::Clase::Simple: {
        float x = 0;
        bien = RealDeTexto(t, x);
        v.Real = x;
        break;
    }
    case Valor::Clase::Doble: bien = RealDeTexto(t, v.Real); break;
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: {
        Momento m;
        bien = MomentoDeTexto(t, m);
        if (clase == Valor::Clase::Fecha) {
            v.Real = DiaDeMomento(m);
        } else {
            // An Extended date is normalised to a seven-digit fraction, so "2020-01-02" becomes
            // "2020-01-02 00:00:00.0000000".
            char b[40];
            std::snprintf(b, sizeof b, "%04d-%02u-%02u %02u:%02u:%02u.%07u", static_cast<int>(m.Anio), m.Mes, m.Dia,
                          m.Hora, m.Minuto, m.Segundo, static_cast<unsigned>(m.Fraccion));
            v.Texto = b;
        }
        break;
    }
    case Valor::Clase::Texto: v.Texto = std::string(t); break;
    case Valor::Clase::Binario: v.Bytes.assign(t.begin(), t.end()); break;
    case Valor::Clase::Guid:
        // Braces and dashes are skipped wherever they appear; every other character must begin a
        // pair of hex digits, and exactly 16 bytes must result.
        for (std::size_t i = 0; i < t.size() && bien; ++i) {
            if (t[i] == '{' || t[i] == '}' || t[i] == '-') continue;
            const int alto = Hex(t[i]), bajo = i + 1 < t.size() ? Hex(t[i + 1]) : -1;
            bien = alto >= 0 && bajo >= 0;
            v.Bytes.push_back(static_cast<std::uint8_t>(alto * 16 + bajo));
            ++i;
        }
        bien = bien && v.Bytes.size() == 16;
        break;
    default: bien = false; break;
    }
    return bien ? v : Valor{};
}

std::string FormaComparable(const Valor& v)
{
    std::string s;
    switch (v.Tipo) {
    // The prefixes "~", "'" and "x" keep the classes apart, so the text "5" and the number 5 never
    // compare as equal.
    case Valor::Clase::Nulo: return "~";
    case Valor::Clase::Booleano:
    case Valor::Clase::Entero:
    case Valor::Clase::Moneda:
    case Valor::Clase::Decimal:
        AgregoNumero(s, v);
        // Currency -1234500 gives "-123.4500", then "-123.45"; a Decimal "12.3400" gives "12.34".
        return SinCerosFinales(std::move(s));
    case Valor::Clase::Simple:
    case Valor::Clase::Doble: {
        Valor sinSigno = v;
        if (sinSigno.Real == 0) sinSigno.Real = 0;  // the sign of a zero is not compared
        AgregoNumero(s, sinSigno);
        return s;
    }
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: {
        Momento m;
        // A date that cannot be read compares by its raw text behind "?".
        if (!MomentoDe(v, m)) return "?" + v.Texto;
        AgregoMomento(s, m);
        return s;
    }
    case Valor::Clase::Texto: return "'" + v.Texto;
    case Valor::Clase::Binario: return "x" + std::string(v.Bytes.begin(), v.Bytes.end());
    case Valor::Clase::Guid: return TextoGuid(v.Bytes);
    case Valor::Clase::Compleja: break;
    }
    return "?";
}

}  // namespace tarvilo::destinos
