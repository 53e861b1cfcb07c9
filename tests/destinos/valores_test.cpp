// The values as the targets take them and give them back, and the form in
// which the verification compares what went with what came back.
#include "destinos/valores_destino.h"

#include "filas_prueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvilo::destinos {
namespace {

using namespace prueba;

std::string Texto(const Momento& m)
{
    std::string s;
    AgregoMomento(s, m);
    return s;
}

TEST(Momento, ReadsAccessDaysAndExtendedTexts)
{
    const struct {
        Valor V;
        const char* Esperado;
    } casos[] = {
        {VFecha(0), "1899-12-30 00:00:00"},
        {VFecha(-1.75), "1899-12-29 18:00:00"},  // Access's negative days: the time counts forward
        {VFecha(-0.5), "1899-12-30 12:00:00"},
        {VFecha(-657434), "0100-01-01 00:00:00"},
        {VFecha(2958465.999988426), "9999-12-31 23:59:59"},
        {VFecha(38051.588298611111), "2004-03-05 14:07:09"},
        {VFecha(1.0 / 86400 * 0.6), "1899-12-30 00:00:01"},  // rounded to the second
        {VFechaExtendida("2024-02-29 23:59:59.1234567"), "2024-02-29 23:59:59.1234567"},
        {VFechaExtendida("0001-01-01 00:00:00.0000000"), "0001-01-01 00:00:00"},
        {VFechaExtendida("2000-01-01 10:00:00.5000000"), "2000-01-01 10:00:00.5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Esperado);
        Momento m;
        ASSERT_TRUE(MomentoDe(c.V, m));
        EXPECT_EQ(Texto(m), c.Esperado);
        if (c.V.Tipo == Valor::Clase::Fecha) {
            // And back to the day number the reader gives, to the second.
            Momento otra;
            ASSERT_TRUE(MomentoDe(VFecha(DiaDeMomento(m)), otra));
            EXPECT_EQ(Texto(otra), c.Esperado);
        }
    }
    Momento m;
    for (const Valor& malo : {VFecha(std::numeric_limits<double>::infinity()), VFechaExtendida("2024-13-01 00:00:00"),
                              VFechaExtendida("2024-01-01 00:00:00.12345678"), VTexto("2024-01-01"), VNulo()})
        EXPECT_FALSE(MomentoDe(malo, m)) << malo.Texto;
}

TEST(ValorDeTexto, ReadsEachTargetsTextAsTheColumnsClass)
{
    const struct {
        Valor::Clase Clase;
        const char* Texto;
        Valor Esperado;
    } casos[] = {
        {Valor::Clase::Booleano, "t", VSi(true)},
        {Valor::Clase::Booleano, "0", VSi(false)},
        {Valor::Clase::Entero, "-9223372036854775808", VEntero(std::numeric_limits<std::int64_t>::min())},
        {Valor::Clase::Moneda, "-922337203685477.5808", VMoneda(std::numeric_limits<std::int64_t>::min())},
        {Valor::Clase::Moneda, "12.5", VMoneda(125000)},
        {Valor::Clase::Moneda, "12.500000", VMoneda(125000)},
        {Valor::Clase::Decimal, "-12.3400", VDecimal("-12.34")},
        {Valor::Clase::Doble, "5e-324", VDoble(std::numeric_limits<double>::denorm_min())},
        {Valor::Clase::Doble, "-Infinity", VDoble(-std::numeric_limits<double>::infinity())},
        {Valor::Clase::Simple, "3.4028235e+38", VSimple(std::numeric_limits<float>::max())},
        {Valor::Clase::Fecha, "1899-12-29 18:00:00", VFecha(-1.75)},
        {Valor::Clase::FechaExtendida, "2024-02-29 23:59:59.123456", VFechaExtendida("2024-02-29 23:59:59.123456")},
        {Valor::Clase::FechaExtendida, "2024-02-29T23:59:59", VFechaExtendida("2024-02-29 23:59:59")},
        {Valor::Clase::Guid, "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
         VGuid({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9})},
        {Valor::Clase::Guid, "0A1B2C3D4E5F60718293A4B5C6D7E8F9",
         VGuid({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9})},
        {Valor::Clase::Texto, "ñ\r\n😀", VTexto("ñ\r\n😀")},
        // What is not of the class is no value at all, and shows as a difference.
        {Valor::Clase::Entero, "12x", VNulo()},
        {Valor::Clase::Moneda, "1.23456", VNulo()},
        {Valor::Clase::Booleano, "maybe", VNulo()},
        {Valor::Clase::Guid, "{0a1b}", VNulo()},
        {Valor::Clase::Fecha, "ayer", VNulo()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(FormaComparable(ValorDeTexto(c.Clase, c.Texto)), FormaComparable(c.Esperado));
    }
}

TEST(FormaComparable, EqualWhereTheServerSuiteCallsValuesEqual)
{
    const struct {
        Valor A, B;
        bool Iguales;
    } casos[] = {
        {VDecimal("-12.3400"), VDecimal("-12.34"), true},
        {VDecimal("-0.000"), VDecimal("0"), true},
        {VDecimal("12.34"), VDecimal("12.35"), false},
        {VMoneda(10000), VMoneda(10001), false},
        {VDoble(-0.0), VDoble(0.0), true},
        {VDoble(0.1), VDoble(0.1 + 1e-17), false},
        {VDoble(0.1), VDoble(std::nextafter(0.1, 1.0)), false},
        {VSimple(0.1f), VSimple(std::nextafter(0.1f, 1.0f)), false},
        {VFecha(1.5), VFecha(1.5 + 0.4 / 86400), true},  // to the second, as Access rounds
        {VFecha(1.5), VFecha(1.5 + 1.0 / 86400), false},
        {VFechaExtendida("2000-01-01 00:00:00.1000000"), VFechaExtendida("2000-01-01 00:00:00.1"), true},
        {VFechaExtendida("2000-01-01 00:00:00.1000001"), VFechaExtendida("2000-01-01 00:00:00.1"), false},
        {VTexto(""), VNulo(), false},
        {VTexto("a"), VTexto("a "), false},
        {VBytes({}), VNulo(), false},
        {VBytes({0, 255}), VBytes({0, 255}), true},
        {VGuid(std::vector<std::uint8_t>(16, 0xab)), VGuid(std::vector<std::uint8_t>(16, 0xab)), true},
        {VSi(true), VSi(false), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(FormaComparable(c.A) + " / " + FormaComparable(c.B));
        EXPECT_EQ(FormaComparable(c.A) == FormaComparable(c.B), c.Iguales);
    }
}

}  // namespace
}  // namespace tarvilo::destinos
