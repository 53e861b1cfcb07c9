// The literal of every kind of Access value on every engine and release,
// for the very type the script gives its column; and what a column cannot
// hold. The whole table by engine is kept in esperado/literales.txt;
// TARVILO_ACTUALIZAR_ESPERADOS=1 rewrites it instead.
#include "esperados.h"
#include "generator/escritores/valores.h"
#include "filas_prueba.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::VBytes, prueba::VDecimal, prueba::VDoble, prueba::VEntero, prueba::VFecha, prueba::VFechaExtendida,
    prueba::VGuid, prueba::VMoneda, prueba::VNulo, prueba::VSi, prueba::VSimple, prueba::VTexto;

// A Replication ID as Access keeps it.
Valor GuidDePrueba()
{
    // Each call builds the same sixteen bytes, so the table row for the Replication ID and the
    // COPY case below check one fixed value.
    return VGuid({0x6F, 0x96, 0x19, 0xFF, 0x8B, 0x86, 0xD0, 0x11, 0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF});
}

// Sets only the parts of a Field the literal code reads here. A size of 0 is the default for types
// the cases give no width, such as Boolean or Memo. The type code is narrowed to int16 to fit
// Field::Type.
Field Campo(std::string nombre, int tipo, std::int32_t size = 0, std::uint8_t precision = 0, std::uint8_t escala = 0)
{
    Field f;
    f.Name = std::move(nombre);
    f.Type = static_cast<std::int16_t>(tipo);
    f.Size = size;
    f.Precision = precision;
    f.Scale = escala;
    return f;
}

// The literal of `v` in a column of `campo`'s type on one engine, or "NULL
// -- " and why the column cannot hold it.
std::string Literal(int cual, Version version, const Field& campo, const Valor& v)
{
    // Version only changes the Modernas option, so Original and Actual differ in that flag alone.
    // The column is built as a one-field table "T" and prepared, and its written type name decides
    // what the value may become.
    OpcionesScript op;
    op.Modernas = version == Version::Actual;
    // A new MotorPrueba is built on every call, so each literal starts from fresh engine state.
    // The round-trip test below pays this once per value, thousands of times.
    const prueba::MotorPrueba m(cual, op);
    const TableDef t{"T", 0, {campo}, {}};
    const prueba::Preparada p(t);
    // The capacity is parsed from the type name actually written for column 0, not from the Access
    // size. That is why a Text(1) column is judged as NVARCHAR2(1) on engine 2.
    const Capacidad c = CapacidadDe(m.D.Literales, TipoDeColumna(m.C, p.T, 0, false).Nombre);
    ValorListo listo;
    // An empty result means the value fits and `listo` is filled. Otherwise the result is the
    // reason, in Spanish, as in "el número 0.1 no cabe en REAL".
    const std::string porque = Preparo(m.D.Literales, c, v, listo);
    if (!porque.empty()) return "NULL -- " + porque;
    std::string s;
    // AgregoLiteral appends to `s`. Because `s` starts empty, only the literal comes back.
    AgregoLiteral(s, m.D, c, listo);
    return s;
}

// Prepares the value the same way as Literal, but always on engine 8 with modern options. It then
// writes the field in COPY's text form rather than as a literal.
std::string Volcado(const Field& campo, const Valor& v)
{
    OpcionesScript op;
    op.Modernas = true;
    const prueba::MotorPrueba m(8, op);
    const TableDef t{"T", 0, {campo}, {}};
    const prueba::Preparada p(t);
    const Capacidad c = CapacidadDe(m.D.Literales, TipoDeColumna(m.C, p.T, 0, false).Nombre);
    ValorListo listo;
    // The reason is dropped. The COPY cases only use values that fit, so "no cabe" is enough to
    // show a failure.
    if (!Preparo(m.D.Literales, c, v, listo).empty()) return "no cabe";
    std::string s;
    AgregoCampoVolcado(s, listo);
    return s;
}

// ---------------------------------------------------------------- every type on every engine

struct Caso {
    // `que` becomes the "## " heading of the case's section in literales.txt. `campo` and `valor`
    // are the column and the value written into it.
    const char* que;
    Field campo;
    Valor valor;
};

// The order of this list fixes the order of the sections in literales.txt. Reordering, adding or
// removing a case changes the expected file.
std::vector<Caso> Casos()
{
    // 5000 bytes is far past Texto(50). Its literal is long enough to be cut short in the table.
    const std::string largo(5000, 'x');
    return {
        {"Sí/No: Sí", Campo("C", tipo::Boolean), VSi(true)},
        {"Sí/No: No", Campo("C", tipo::Boolean), VSi(false)},
        {"Byte: 255", Campo("C", tipo::Byte), VEntero(255)},
        {"Entero: -32768", Campo("C", tipo::Integer), VEntero(-32768)},
        {"Entero largo: -2147483648", Campo("C", tipo::Long), VEntero(-2147483648LL)},
        {"Número grande: 9223372036854775807", Campo("C", tipo::BigInt), VEntero(9223372036854775807LL)},
        {"Moneda: -922337203685477.5808", Campo("C", tipo::Currency), VMoneda(std::numeric_limits<std::int64_t>::min())},
        {"Moneda: 12.34", Campo("C", tipo::Currency), VMoneda(123400)},
        {"Simple: 0.1", Campo("C", tipo::Single), VSimple(0.1f)},
        {"Simple: el mayor", Campo("C", tipo::Single), VSimple(std::numeric_limits<float>::max())},
        {"Doble: 0.1", Campo("C", tipo::Double), VDoble(0.1)},
        {"Doble: el mayor", Campo("C", tipo::Double), VDoble(std::numeric_limits<double>::max())},
        {"Doble: el menor subnormal", Campo("C", tipo::Double), VDoble(std::numeric_limits<double>::denorm_min())},
        {"Doble: infinito", Campo("C", tipo::Double), VDoble(std::numeric_limits<double>::infinity())},
        {"Fecha: 2004-03-05 14:07:09", Campo("C", tipo::DateTime), VFecha(38051.588298611111)},
        {"Fecha: -1.75, 1899-12-29 18:00", Campo("C", tipo::DateTime), VFecha(-1.75)},
        {"Fecha: 0100-01-01", Campo("C", tipo::DateTime), VFecha(-657434)},
        {"Fecha: 9999-12-31 23:59:59", Campo("C", tipo::DateTime), VFecha(2958465.999988426)},
        {"Fecha y hora extendida: 0001-01-01 00:00:00.0000001", Campo("C", tipo::DateTimeExt),
         VFechaExtendida("0001-01-01 00:00:00.0000001")},
        {"Fecha y hora extendida: 2004-03-05 14:07:09.5", Campo("C", tipo::DateTimeExt),
         VFechaExtendida("2004-03-05 14:07:09.5000000")},
        {"Decimal(28,6): -12.3400", Campo("C", tipo::Decimal, 0, 28, 6), VDecimal("-12.340000")},
        {"Decimal(28,0): 28 nueves", Campo("C", tipo::Decimal, 0, 28, 0), VDecimal(std::string(28, '9'))},
        {"Texto(50): comillas y barra", Campo("C", tipo::Text, 50), VTexto("O'Brien \\ C:\\tmp")},
        {"Texto(50): CR LF y tabulador", Campo("C", tipo::Text, 50), VTexto("uno\r\ndos\tres")},
        {"Texto(50): fuera del plano básico", Campo("C", tipo::Text, 50), VTexto("Año 😀 ñ")},
        {"Texto(50): vacío", Campo("C", tipo::Text, 50), VTexto("")},
        {"Texto(5): seis caracteres", Campo("C", tipo::Text, 5), VTexto("abcdef")},
        {"Memo: 5000 bytes", Campo("C", tipo::Memo), VTexto(largo)},
        {"Binario(16): 00 FF 10", Campo("C", tipo::Binary, 16), VBytes({0x00, 0xFF, 0x10})},
        {"Objeto OLE: 00 FF 10", Campo("C", tipo::LongBinary), VBytes({0x00, 0xFF, 0x10})},
        {"Id. de réplica", Campo("C", tipo::Guid), GuidDePrueba()},
        {"Nulo en un texto", Campo("C", tipo::Text, 50), VNulo()},
    };
}

// For each case, writes a heading and then one line per release and engine, Original first,
// engines 0 to CantidadMotores-1. Each line reads "number title type: literal".
std::string Tabla()
{
    std::string s;
    for (const Caso& c : Casos()) {
        s += "## " + std::string(c.que) + "\n";
        for (Version v : {Version::Original, Version::Actual})
            for (int cual = 0; cual < CantidadMotores; ++cual) {
                OpcionesScript op;
                op.Modernas = v == Version::Actual;
                // This engine and prepared table are built only to print the engine's title and
                // the column type. Literal builds its own.
                const prueba::MotorPrueba m(cual, op);
                const TableDef t{"T", 0, {c.campo}, {}};
                const prueba::Preparada p(t);
                std::string literal = Literal(cual, v, c.campo, c.valor);
                // Only literals over 300 characters are shortened, to their first and last 140
                // characters around " [...] ". A 5000-character memo literal therefore shows as
                // 140 + 7 + 140 characters, and the expected file stays readable.
                if (literal.size() > 300) literal = literal.substr(0, 140) + " [...] " + literal.substr(literal.size() - 140);
                // Each CR LF becomes one ⏎, so a literal stays on one line of the file. `k` is not
                // moved on after a replacement, but the search still cannot loop, because ⏎ holds
                // no CR LF. A lone CR or LF is left as it is.
                for (std::size_t k = 0; (k = literal.find("\r\n", k)) != std::string::npos;) literal.replace(k, 2, "⏎");
                s += std::to_string(cual) + " " + std::string(m.D.Titulo()) + " " +
                     TipoDeColumna(m.C, p.T, 0, false).Nombre + ": " + literal + "\n";
            }
        s += "\n";
    }
    return s;
}

TEST(LiteralesPorMotor, EveryKindOfValueOnEveryEngineAndRelease)
{
    // The whole table is checked in one comparison, so a change on any engine shows up as a
    // differing line.
    prueba::ComparoLineasConEsperado("literales.txt", Tabla());
}

// ---------------------------------------------------------------- dates

TEST(InstanteDeDia, AccessDayNumbersToTheSecond)
{
    // The integer part counts days from 1899-12-30. The fraction is the time of day, counted
    // forward whatever the sign. For -1.75 that is day -1 at 0.75 × 24 = 18:00. For
    // 38051.588298611111 the fraction × 86400 gives 50829 s, which is 14:07:09.
    const std::pair<double, const char*> casos[] = {
        {0, "1899-12-30 00:00:00"},
        {-1.75, "1899-12-29 18:00:00"},  // the time counts forward even before day 0
        {-0.5, "1899-12-30 12:00:00"},
        {1.5, "1899-12-31 12:00:00"},
        {38051.588298611111, "2004-03-05 14:07:09"},
        {-657434, "0100-01-01 00:00:00"},
        {2958465.999988426, "9999-12-31 23:59:59"},
        {-1.99999999, "1899-12-30 00:00:00"},  // rounded to the second, into the next day
        {36526.999999999, "2000-01-02 00:00:00"},
        {60, "1900-02-28 00:00:00"},  // Access knows no 1900-02-29
        {61, "1900-03-01 00:00:00"},
    };
    // For -1.99999999, the fraction 0.99999999 × 86400 = 86399.999 s rounds to 86400 s. That is a
    // whole day forward from day -1, which lands on day 0.
    for (const auto& [dia, esperado] : casos) {
        Instante m;
        ASSERT_TRUE(InstanteDeDia(dia, m)) << dia;
        char texto[32];
        // The %04d pads years below 1000, so year 100 prints as 0100.
        std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d", m.Anio, m.Mes, m.Dia, m.Hora, m.Minuto,
                      m.Segundo);
        EXPECT_EQ(std::string(texto), esperado) << dia;
    }
    Instante m;
    // The rejected values sit one day before 0100-01-01 (-657434) and one day after 9999-12-31
    // (2958465.x), plus NaN, infinity and a huge finite number. The same Instante is reused, since
    // only the return value is checked.
    for (double fuera : {-657435.0, 2958466.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_FALSE(InstanteDeDia(fuera, m)) << fuera;
}

TEST(InstanteDeTexto, DateTimeExtendedTakesItsFractionAndNothingElse)
{
    Instante m;
    // The fraction is counted in units of 10^-7 s. Seven digits "0000001" give 1, and ".5" is
    // padded on the right to 5000000.
    ASSERT_TRUE(InstanteDeTexto("0001-01-01 00:00:00.0000001", m));
    EXPECT_EQ(m.Anio, 1);
    EXPECT_EQ(m.Fraccion, 1u);
    ASSERT_TRUE(InstanteDeTexto("2004-02-29 23:59:59.5", m));
    EXPECT_EQ(m.Fraccion, 5000000u);
    // With no fraction the value is 0, so a reused Instante must not keep the 5000000 from the
    // line before.
    ASSERT_TRUE(InstanteDeTexto("9999-12-31 23:59:59", m));
    EXPECT_EQ(m.Fraccion, 0u);
    // These are refused: Feb 29 of a non-leap year, month 13, hour 24, a 'T' separator, a dot with
    // no digits, eight fraction digits, year 0, an empty string and plain letters.
    for (const char* malo : {"2003-02-29 00:00:00", "2004-13-01 00:00:00", "2004-01-01 24:00:00", "2004-01-01T00:00:00",
                             "2004-01-01 00:00:00.", "2004-01-01 00:00:00.12345678", "0000-01-01 00:00:00", "", "abc"})
        EXPECT_FALSE(InstanteDeTexto(malo, m)) << malo;
}

// ---------------------------------------------------------------- type names

TEST(CapacidadDe, ReadsTheFiguresAndUnitsOfTheWrittenType)
{
    // `largo` and `cuenta` are checked only for the text and binary families. Other rows carry 0
    // and Caracteres as fillers.
    struct Caso {
        int cual;
        Version version;
        const char* tipo;
        Familia clase;
        std::uint64_t largo;
        Unidad cuenta;
    };
    // Worked cases: "CLOB(1G)" reads as 1 << 30 bytes. A bare "VARCHAR" on engine 0 Original reads
    // as length 1. "NVARCHAR(MAX)" gives 0 in UTF-16 units. Names are read case-insensitively,
    // with doubled spaces, as in "tinyint  unsigned". A bare "FLOAT" is Real4 on engines 5 and 6
    // but Exacto on engine 2.
    const Caso casos[] = {
        {10, Version::Actual, "VARCHAR(50 CODEUNITS32)", Familia::Texto, 50, Unidad::Caracteres},
        {10, Version::Original, "VARCHAR(50)", Familia::Texto, 50, Unidad::Bytes},
        {10, Version::Actual, "CLOB(1G)", Familia::Texto, 1u << 30, Unidad::Bytes},
        {0, Version::Actual, "NVARCHAR(MAX)", Familia::Texto, 0, Unidad::Utf16},
        {0, Version::Original, "VARCHAR", Familia::Texto, 1, Unidad::Bytes},
        {2, Version::Original, "VARCHAR2(4000 CHAR)", Familia::Texto, 4000, Unidad::Caracteres},
        {6, Version::Actual, "VARCHAR(16) CHARACTER SET OCTETS", Familia::Binario, 16, Unidad::Bytes},
        {5, Version::Actual, "tinyint  unsigned", Familia::Entero, 0, Unidad::Caracteres},
        {5, Version::Original, "TEXT", Familia::Texto, 65535, Unidad::Bytes},
        {8, Version::Original, "TEXT", Familia::Texto, 0, Unidad::Caracteres},
        {8, Version::Original, "GEOMETRY", Familia::Libre, 0, Unidad::Caracteres},
        {0, Version::Original, "FLOAT(24)", Familia::Real4, 0, Unidad::Caracteres},
        {0, Version::Original, "FLOAT(53)", Familia::Real8, 0, Unidad::Caracteres},
        {5, Version::Original, "FLOAT", Familia::Real4, 0, Unidad::Caracteres},
        {6, Version::Original, "FLOAT", Familia::Real4, 0, Unidad::Caracteres},
        {2, Version::Original, "FLOAT", Familia::Exacto, 0, Unidad::Caracteres},
    };
    for (const Caso& c : casos) {
        // FormatosDe gives an engine's literal formats straight from its number and release, with
        // no MotorPrueba.
        const Capacidad k = CapacidadDe(FormatosDe(c.cual, c.version), c.tipo);
        EXPECT_EQ(k.Clase, c.clase) << c.cual << " " << c.tipo;
        if (c.clase == Familia::Texto || c.clase == Familia::Binario) {
            EXPECT_EQ(k.Largo, c.largo) << c.cual << " " << c.tipo;
            EXPECT_EQ(k.Cuenta, c.cuenta) << c.cual << " " << c.tipo;
        }
    }
    // Precision and scale come from the figures in the name. Bare DECIMAL on engine 10 Original
    // falls back to precision 5. Fraction digits come from DATETIME2(3) and TIMESTAMP(6). DATETIME
    // on engine 0 Original sets 1753 as its earliest year.
    const Capacidad decimal = CapacidadDe(FormatosDe(2, Version::Actual), "NUMBER(19,4)");
    EXPECT_EQ(decimal.Precision, 19u);
    EXPECT_EQ(decimal.Escala, 4u);
    EXPECT_EQ(CapacidadDe(FormatosDe(10, Version::Original), "DECIMAL").Precision, 5u);
    EXPECT_EQ(CapacidadDe(FormatosDe(0, Version::Actual), "DATETIME2(3)").Fraccion, 3u);
    EXPECT_EQ(CapacidadDe(FormatosDe(8, Version::Actual), "TIMESTAMP(6)").Fraccion, 6u);
    EXPECT_EQ(CapacidadDe(FormatosDe(0, Version::Original), "DATETIME").AnioMinimo, 1753);
}

// ---------------------------------------------------------------- numbers

// A literal as Firebird 3 reads it at best: the integer of its digits times
// or over a power of ten, each rounded to a double, then one rounding of
// the product (its reading of digits a double does not hold as an integer,
// or of powers past 10^22, can be one unit off); or the exact product of a
// significand and a power of two.
double LeoComoFirebird(const std::string& l)
{
    // A literal in the power-of-two form is read exactly, as ldexp of its integer significand.
    // There is no decimal rounding on that path.
    long long m = 0;
    int p = 0;
    if (std::sscanf(l.c_str(), "CAST(%lld AS DOUBLE PRECISION) * POWER(2e0, %d)", &m, &p) == 2)
        return std::ldexp(static_cast<double>(m), p);
    // Otherwise the digits before any 'e' are gathered, with the point dropped. For "1.25e3",
    // `digitos` is "125" and `decimales` is 2, so `potencia` is 3 - 2 = 1 and the result is 125 ×
    // 10 = 1250.
    const std::size_t e = l.find('e');
    std::string digitos;
    int decimales = 0;
    bool fraccion = false;
    for (char c : l.substr(0, e)) {
        if (c == '.') fraccion = true;
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        digitos += c;
        // Adds 1 for each digit seen after the point, since `fraccion` converts to 0 or 1.
        decimales += fraccion;
    }
    const int potencia = (e == std::string::npos ? 0 : std::atoi(l.c_str() + e + 1)) - decimales;
    // The sign is taken only from the first character. The '-' itself was skipped as a non-digit.
    const double entero = std::strtod(digitos.c_str(), nullptr) * (l[0] == '-' ? -1 : 1);
    const double diez = std::pow(10.0, std::abs(potencia));
    // A negative power divides by 10^n rather than multiplying by 10^-n. The power 10^n is a whole
    // number, exact in a double up to 10^22, while 10^-n never is.
    return potencia < 0 ? entero / diez : entero * diez;
}

// Every double and float written comes back as the very same bits, in the
// plain form and in the one with an exponent; on Firebird, read as it reads
// decimals.
TEST(LiteralReal, ReadsBackAsTheSameBinaryValue)
{
    // The fixed values cover the range's edges, subnormals, both signs and a few that need all
    // seventeen digits. The random ones are added to these.
    std::vector<double> dobles{std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max(),
                               0.1, 1.0 / 3, 123456789012345678.0, 5e-324, 1e23, 9007199254740993.0,
                               -1.8924565392061935e-13, 9.641532750770685e+5, 1.9815130555069182e-296};
    std::vector<float> simples{std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), 0.1f, 1.0f / 3, 16777217.0f, -3.5e-20f};
    // A fixed seed makes the 5000 bit patterns the same on every run, so a failing literal can be
    // reproduced.
    std::uint64_t semilla = 88172645463325252ull;
    for (int i = 0; i < 5000; ++i) {
        // Three shift-and-xor steps give the next 64-bit state. All of it is reused as a double,
        // and its top 32 bits as a float.
        semilla ^= semilla << 13;
        semilla ^= semilla >> 7;
        semilla ^= semilla << 17;
        double d;
        std::memcpy(&d, &semilla, sizeof d);
        // Only finite patterns are kept. NaN and infinity are left out of the round trip.
        if (std::isfinite(d)) dobles.push_back(d);
        float f;
        const auto bits = static_cast<std::uint32_t>(semilla >> 32);
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) simples.push_back(f);
    }
    // Both engines run at the current release. Engine 6 is read the way LeoComoFirebird reads, and
    // engine 8 with from_chars.
    for (const auto& [cual, version] : {std::pair{8, Version::Actual}, std::pair{6, Version::Actual}}) {
        for (double d : dobles) {
            const std::string l = Literal(cual, version, Campo("C", tipo::Double), VDoble(d));
            double vuelta = 0;
            if (cual == 6)
                vuelta = LeoComoFirebird(l);
            else
                std::from_chars(l.data(), l.data() + l.size(), vuelta);
            // Bits are compared rather than values, so -0.0 and 0.0 would count as different. That
            // is stricter than ==.
            EXPECT_EQ(std::memcmp(&vuelta, &d, sizeof d), 0) << l;
        }
        for (float f : simples) {
            const std::string l = Literal(cual, version, Campo("C", tipo::Single), VSimple(f));
            float vuelta = 0;
            if (cual == 6)
                vuelta = static_cast<float>(LeoComoFirebird(l));
            else
                std::from_chars(l.data(), l.data() + l.size(), vuelta);
            EXPECT_EQ(std::memcmp(&vuelta, &f, sizeof f), 0) << l;
        }
    }
}

TEST(LiteralReal, GoesOnlyWhereTheColumnHoldsItExactly)
{
    // A double that no float holds, into a float column; an exact number
    // that no double holds, into a double one; subnormals where the engine
    // has none.
    const Field real{"C", tipo::Double, 8, 0, false, ""};
    // This overrides one of engine 8's equivalences with REAL. The Double column is then written
    // as REAL, as the expected reason on the line below shows.
    Configuracion config;
    config.Equivalencias(8, 6, 1) = "REAL";
    OpcionesScript op;
    const prueba::MotorPrueba pg(8, op, config);
    const TableDef t{"T", 0, {real}, {}};
    const prueba::Preparada p(t);
    const Capacidad c = CapacidadDe(pg.D.Literales, TipoDeColumna(pg.C, p.T, 0, false).Nombre);
    ValorListo listo;
    // 0.5 is exactly a float, so it fits. The double nearest 0.1 is not a float value, so it is
    // refused.
    EXPECT_EQ(Preparo(pg.D.Literales, c, VDoble(0.5), listo), "");
    EXPECT_EQ(Preparo(pg.D.Literales, c, VDoble(0.1), listo), "el número 0.1 no cabe en REAL");
    // Currency counts ten-thousandths (123400 is 12.34), so 1 is 0.0001, written "1e-04" in a
    // Double column.
    EXPECT_EQ(Literal(8, Version::Actual, Campo("C", tipo::Double), VMoneda(1)), "1e-04");
    EXPECT_EQ(Literal(0, Version::Actual, Campo("C", tipo::Double), VDoble(5e-324)),
              "NULL -- el número 5e-324 no cabe en FLOAT");
    // 1e-307 is a normal double, above the smallest normal of about 2.2e-308. Engine 10's DOUBLE
    // still refuses it, so the limit checked there is the engine's own.
    EXPECT_EQ(Literal(10, Version::Actual, Campo("C", tipo::Double), VDoble(1e-307)),
              "NULL -- el número 1e-307 no cabe en DOUBLE");
}

// ---------------------------------------------------------------- long values

// A text literal as the engine reads it: its quoted pieces and the
// characters functions give, joined; and the longest piece and line.
struct Leido {
    // `Texto` is what the engine would build. `MayorPieza` counts the bytes between the quotes of
    // a piece, and `MayorLinea` counts source characters per line.
    std::string Texto;
    std::size_t MayorPieza = 0, MayorLinea = 0;
};

// Leo walks the literal once. A CR or LF closes a line. A quote opens a piece that runs to a lone
// quote. A function with a number adds one character. Anything else, such as joins, commas or
// casts, is skipped but still counted on the line.
Leido Leo(std::string_view l)
{
    Leido r;
    std::size_t linea = 0;
    for (std::size_t i = 0; i < l.size();) {
        if (l[i] == '\r' || l[i] == '\n') {
            r.MayorLinea = std::max(r.MayorLinea, linea);
            linea = 0;
            ++i;
            continue;
        }
        if (l[i] == '\'') {
            std::size_t pieza = 0;
            ++i;
            while (i < l.size()) {
                // A quote followed by another is an escaped quote, not the end. A quote as the
                // very last character of `l` ends the piece.
                if (l[i] == '\'' && (i + 1 == l.size() || l[i + 1] != '\'')) break;
                // For a doubled quote, the first is skipped but counted on the line, and the
                // second is kept as text.
                if (l[i] == '\'') ++i, ++linea;
                r.Texto += l[i++];
                ++pieza;
                ++linea;
            }
            // Skips the closing quote, then counts both quotes on the line.
            ++i;
            linea += 2;
            r.MayorPieza = std::max(r.MayorPieza, pieza);
            continue;
        }
        // The call counts only if a digit follows the parenthesis. Only the code's low byte is
        // appended, so this reads back single-byte codes.
        for (std::string_view funcion : {"ASCII_CHAR(", "NCHAR(", "CHAR(", "CHR("}) {
            if (l.substr(i, funcion.size()) != funcion || i + funcion.size() >= l.size() ||
                !std::isdigit(static_cast<unsigned char>(l[i + funcion.size()])))
                continue;
            int codigo = 0;
            const auto fin = std::from_chars(l.data() + i + funcion.size(), l.data() + l.size(), codigo).ptr;
            r.Texto += static_cast<char>(codigo);
            // The line grows by the name and the number. The ')' is left for the step below.
            linea += static_cast<std::size_t>(fin - (l.data() + i));
            i = static_cast<std::size_t>(fin - l.data());
            break;
        }
        // This step does not move past a quote or a line break, which the next pass handles. After
        // a function, it skips the ')'.
        if (i < l.size() && l[i] != '\'' && l[i] != '\r' && l[i] != '\n') ++i, ++linea;
    }
    // The last line counts even without a trailing break.
    r.MayorLinea = std::max(r.MayorLinea, linea);
    return r;
}

TEST(LiteralLargo, AMemoPastEveryLimitIsJoinedBackWhole)
{
    // A limit of 0 means the piece or line length is not checked for that engine. Only the join
    // back to the whole memo is checked then.
    struct Caso {
        int cual;
        Version version;
        std::size_t mayorPieza, mayorLinea;
    };
    // Oracle: literals of 4,000 bytes and SQL*Plus lines of 2,499; Firebird
    // 32,765 bytes a literal; DB2 32,672.
    const Caso casos[] = {{2, Version::Actual, 4000, 2499}, {6, Version::Actual, 32765, 0},
                          {10, Version::Actual, 32672, 0},  {0, Version::Actual, 0, 0},
                          {8, Version::Original, 0, 0},     {9, Version::Actual, 0, 0}};
    const std::string memo = prueba::MemoLargo();
    for (const Caso& c : casos) {
        const std::string l = Literal(c.cual, c.version, Campo("C", tipo::Memo), VTexto(memo));
        const Leido r = Leo(l);
        // The joined text must equal the memo byte for byte: splitting into pieces neither loses
        // nor adds anything.
        EXPECT_EQ(r.Texto, memo) << c.cual;
        if (c.mayorPieza > 0) {
            EXPECT_LE(r.MayorPieza, c.mayorPieza) << c.cual;
        }
        if (c.mayorLinea > 0) {
            EXPECT_LE(r.MayorLinea, c.mayorLinea) << c.cual;
        }
    }
    // A long value is wrapped in an N-type conversion on engines 2 and 0.
    EXPECT_NE(Literal(2, Version::Actual, Campo("C", tipo::Memo), VTexto(memo)).find("TO_NCLOB('"), std::string::npos);
    EXPECT_NE(Literal(0, Version::Actual, Campo("C", tipo::Memo), VTexto(memo)).find("CAST(N'"), std::string::npos);
}

TEST(LiteralLargo, BinaryDataInPiecesOrNotAtAll)
{
    // Byte i is i × 7 mod 256. Since 7 is odd, every 256 bytes hold each byte value once.
    std::vector<std::uint8_t> foto(40000);
    for (std::size_t i = 0; i < foto.size(); ++i) foto[i] = static_cast<std::uint8_t>(i * 7);
    std::string hex;
    // Two upper-case hex digits per byte, 80000 in all, as the quoted pieces must read back.
    for (std::uint8_t b : foto) {
        static constexpr char H[] = "0123456789ABCDEF";
        hex += H[b >> 4];
        hex += H[b & 15];
    }
    for (int cual : {6, 10}) {
        const std::string l = Literal(cual, Version::Actual, Campo("C", tipo::LongBinary), VBytes(foto));
        const Leido r = Leo(l);
        EXPECT_EQ(r.Texto, hex) << cual;
        EXPECT_LE(r.MayorPieza, 32672u) << cual;
    }
    // Engine 2 refuses the value outright rather than writing it in pieces.
    EXPECT_EQ(Literal(2, Version::Actual, Campo("C", tipo::LongBinary), VBytes(foto)),
              "NULL -- los 40000 bytes pasan de los 2000 que toma un literal de este motor");
    // At exactly 2000 bytes engine 2 takes it. Its 4000 hex digits must still keep to 2499
    // characters a line.
    foto.resize(2000);
    const std::string oracle = Literal(2, Version::Actual, Campo("C", tipo::LongBinary), VBytes(foto));
    EXPECT_EQ(Leo(oracle).Texto, hex.substr(0, 4000));
    EXPECT_LE(Leo(oracle).MayorLinea, 2499u);
}

// ---------------------------------------------------------------- texts

TEST(LiteralTexto, EscapesWhatTheEngineReadsAndRefusesWhatItCannotTake)
{
    // Engine 5 escapes NUL as \0 and byte 0x1A as \Z inside the quotes. Engine 8 refuses any NUL.
    EXPECT_EQ(Literal(5, Version::Actual, Campo("C", tipo::Text, 20), VTexto(std::string("a\0b\x1a", 4))),
              "'a\\0b\\Z'");
    EXPECT_EQ(Literal(8, Version::Actual, Campo("C", tipo::Text, 20), VTexto(std::string("a\0b", 3))),
              "NULL -- el texto lleva el carácter NUL, que este motor no guarda en un literal");
    // Access counts UTF-16 units: one character outside the BMP is two of them.
    EXPECT_EQ(Literal(2, Version::Actual, Campo("C", tipo::Text, 2), VTexto("😀")), "'😀'");
    // One character outside the BMP counts as 2. It fits a size of 2 but not 1, and the reason
    // gives the count as 2 characters.
    EXPECT_EQ(Literal(2, Version::Actual, Campo("C", tipo::Text, 1), VTexto("😀")),
              "NULL -- un texto de 2 caracteres no cabe en NVARCHAR2(1)");
    // SQL Server 6.5 keeps a long value's line breaks as they are: a line
    // that reads as the end of a batch cannot go in.
    std::string conGo(300, 'x');
    // 300 'x' come first so the value is long. The "go" line is lower case, so the check is not
    // case-sensitive.
    conGo += "\r\ngo\r\nfin";
    EXPECT_EQ(Literal(0, Version::Original, Campo("C", tipo::Memo), VTexto(conGo)),
              "NULL -- una línea del texto dice GO, que el cliente del motor leería como fin de lote");
    // Size - 5 falls just after "go", turning that line into "go 2".
    conGo.insert(conGo.size() - 5, " 2");  // "go 2": a batch run twice
    EXPECT_EQ(Literal(0, Version::Original, Campo("C", tipo::Memo), VTexto(conGo)).substr(0, 4), "NULL");
    // A line that only starts with "go", like "golf", does not count, so the literal is written.
    EXPECT_EQ(Literal(0, Version::Original, Campo("C", tipo::Memo), VTexto(std::string(300, 'x') + "\r\ngolf")).substr(0, 3),
              "'xx");
}

// ---------------------------------------------------------------- PostgreSQL's COPY

TEST(CampoVolcado, PostgreSqlsTextFormat)
{
    // Backslash, tab, CR and LF become backslash escapes, while the quote stays. An empty text is
    // empty, but NULL is \N. Bytes become \\x and lower-case hex, with the backslash itself
    // doubled. A DateTimeExt fraction loses its trailing zeros, so .1230000 becomes .123. Currency
    // -5 is -0.0005.
    const std::pair<Caso, const char*> casos[] = {
        {{"", Campo("C", tipo::Text, 50), VTexto("a\\b\tc\r\nd'e")}, "a\\\\b\\tc\\r\\nd'e"},
        {{"", Campo("C", tipo::Text, 50), VTexto("")}, ""},
        {{"", Campo("C", tipo::Text, 50), VNulo()}, "\\N"},
        {{"", Campo("C", tipo::Boolean), VSi(true)}, "t"},
        {{"", Campo("C", tipo::LongBinary), VBytes({0x00, 0xAB, 0x5C})}, "\\\\x00ab5c"},
        {{"", Campo("C", tipo::LongBinary), VBytes({})}, "\\\\x"},
        {{"", Campo("C", tipo::DateTime), VFecha(-1.75)}, "1899-12-29 18:00:00"},
        {{"", Campo("C", tipo::DateTimeExt), VFechaExtendida("2004-03-05 14:07:09.1230000")}, "2004-03-05 14:07:09.123"},
        {{"", Campo("C", tipo::Guid), GuidDePrueba()}, "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
        {{"", Campo("C", tipo::Double), VDoble(-std::numeric_limits<double>::infinity())}, "-Infinity"},
        {{"", Campo("C", tipo::Currency), VMoneda(-5)}, "-0.0005"},
    };
    // Each case is checked on its own, so one failure does not hide the others.
    for (const auto& [c, esperado] : casos) EXPECT_EQ(Volcado(c.campo, c.valor), esperado);
}


}  // namespace
}  // namespace tarvilo
