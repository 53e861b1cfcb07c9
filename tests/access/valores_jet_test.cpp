// Values decoded from the bytes a row keeps: exact, and bytes that cannot be
// a value of their type refused rather than read as something else.
#include "access/valores_jet.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace tarvilo {
namespace {

using Datos = std::vector<std::uint8_t>;

Datos U32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

Datos operator+(Datos a, const Datos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Datos Ascii(const std::string& s) { return Datos(s.begin(), s.end()); }

Datos Utf16(const std::u16string& s)
{
    Datos d;
    for (char16_t c : s) {
        d.push_back(static_cast<std::uint8_t>(c));
        d.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return d;
}

// A Decimal: the sign, then the integer in three words, the most significant first, after an empty one.
Datos Decimal(bool negativo, std::uint32_t alta, std::uint32_t media, std::uint32_t baja)
{
    return Datos{static_cast<std::uint8_t>(negativo ? 0x80 : 0)} + U32(0) + U32(alta) + U32(media) + U32(baja);
}

std::string Texto(const std::function<void(std::string&)>& lee)
{
    std::string t = "lo de antes";
    lee(t);
    return t;
}

TEST(ValoresJet, UnicodeTextInBothOfJet4sForms)
{
    const struct {
        const char* caso;
        Datos bytes;
        std::string esperado;
    } casos[] = {
        {"vacío", {}, ""},
        {"UTF-16", Utf16(u"Añ€"), "Añ€"},
        {"fuera del plano básico", Utf16(u"a\U0001F600b"), "a\U0001F600b"},
        {"comprimido", Datos{0xFF, 0xFE} + Ascii("abc"), "abc"},
        {"comprimido con un tramo sin comprimir", Datos{0xFF, 0xFE, 'a', 0} + Utf16(u"中") + Datos{0, 'b'}, "a中b"},
        {"comprimido y vacío", {0xFF, 0xFE}, ""},
        {"CR LF y tabuladores", Utf16(u"a\r\n\tb"), "a\r\n\tb"},
    };
    for (const auto& c : casos) EXPECT_EQ(Texto([&](std::string& t) { TextoUnicode(c.bytes, t); }), c.esperado) << c.caso;
    // The compressed form keeps Latin-1 characters as one byte each: ü is FC.
    EXPECT_EQ(Texto([](std::string& t) { TextoUnicode(Datos{0xFF, 0xFE, 'Z', 0xFC}, t); }), "Zü");
}

TEST(ValoresJet, UnicodeTextThatIsNoTextIsRefused)
{
    const struct {
        const char* caso;
        Datos bytes;
    } casos[] = {
        {"número impar de bytes", {'a', 0, 'b'}},
        {"mitad alta sola al final", Utf16(u"a") + Datos{0x3D, 0xD8}},
        {"mitad alta seguida de otra cosa", Datos{0x3D, 0xD8} + Utf16(u"a")},
        {"mitad baja sola", Datos{0x00, 0xDE}},
        {"comprimido que acaba a mitad de una unidad", {0xFF, 0xFE, 'a', 0, 0x2D}},
    };
    for (const auto& c : casos) {
        std::string t;
        EXPECT_THROW(TextoUnicode(c.bytes, t), ValorIlegible) << c.caso;
    }
}

TEST(ValoresJet, Jet3TextInTheCodePageOfTheHeader)
{
    const struct {
        std::uint16_t pagina;
        Datos bytes;
        std::string esperado;
    } casos[] = {
        {0, {'a', 'b'}, "ab"},
        {0, {0xE9, 0x80}, "é€"},
        {1252, {'M', 0xE9, 'x', 'i', 'c', 'o'}, "México"},
        // A byte that 1252 leaves undefined, as Windows reads it.
        {1252, {0x81}, "\u0081"},
        {1251, {0xCC, 0xEE, 0xF1}, "Мос"},
        {1253, {0xC5, 0xEB}, "Ελ"},
    };
    for (const auto& c : casos) {
        TextoPaginaCodigos codigos(c.pagina);
        EXPECT_EQ(Texto([&](std::string& t) { codigos.Convierto(c.bytes, t); }), c.esperado) << c.pagina;
    }
    TextoPaginaCodigos japones(932);
    std::string t;
    EXPECT_THROW(japones.Convierto(Datos{0x81}, t), ValorIlegible);
}

TEST(ValoresJet, DecimalIsTheExactNumberWithItsScale)
{
    const struct {
        Datos bytes;
        int decimales;
        std::string esperado;
    } casos[] = {
        {Decimal(true, 0, 0, 123400), 4, "-12.3400"},
        {Decimal(false, 0, 0, 12), 4, "0.0012"},
        {Decimal(false, 0, 0, 5), 0, "5"},
        {Decimal(true, 0, 0, 0), 2, "0.00"},
        {Decimal(false, 0, 1, 0), 0, "4294967296"},
        {Decimal(false, 0x204FCE5E, 0x3E250261, 0x0FFFFFFF), 0, "9999999999999999999999999999"},
        {Decimal(true, 0x204FCE5E, 0x3E250261, 0x0FFFFFFF), 28, "-0.9999999999999999999999999999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto([&](std::string& t) { TextoDecimal(c.bytes, c.decimales, t); }), c.esperado) << c.esperado;

    const struct {
        const char* caso;
        Datos bytes;
    } malos[] = {
        {"29 cifras", Decimal(false, 0x204FCE5E, 0x3E250261, 0x10000000)},
        {"la palabra alta ocupada", Datos{0} + U32(1) + U32(0) + U32(0) + U32(1)},
        {"signo desconocido", Datos{0x01} + U32(0) + U32(0) + U32(0) + U32(1)},
        {"16 bytes", Datos(16, 0)},
    };
    for (const auto& m : malos) {
        std::string t;
        EXPECT_THROW(TextoDecimal(m.bytes, 2, t), ValorIlegible) << m.caso;
    }
}

TEST(ValoresJet, CalculatedDecimalKeepsItsOwnScale)
{
    // Length of what follows it, scale, sign, then the integer.
    const auto calculado = [](std::uint16_t largo, std::uint8_t escala, bool negativo, const Datos& entero) {
        return Datos{static_cast<std::uint8_t>(largo), static_cast<std::uint8_t>(largo >> 8), escala,
                     static_cast<std::uint8_t>(negativo ? 0x80 : 0)} +
               entero;
    };
    const struct {
        Datos bytes;
        std::string esperado;
    } casos[] = {
        {calculado(6, 2, false, U32(12345)), "123.45"},
        {calculado(10, 0, true, U32(5) + U32(1)), "-4294967301"},
        // A first word of 4 bytes, then one of 8: 2^70 + 5.
        {calculado(14, 0, false, U32(64) + U32(5) + U32(0)), "1180591620717411303429"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto([&](std::string& t) { TextoDecimalCalculado(c.bytes, t); }), c.esperado) << c.esperado;
    std::string t;
    EXPECT_THROW(TextoDecimalCalculado(calculado(7, 0, false, U32(1)), t), ValorIlegible);
    EXPECT_THROW(TextoDecimalCalculado(calculado(10, 0, false, U32(1)), t), ValorIlegible);
}

TEST(ValoresJet, ReplicationIdInPrintOrder)
{
    Datos guid;
    BytesGuid(Datos{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, guid);
    EXPECT_EQ(guid, (Datos{3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_THROW(BytesGuid(Datos(15, 0), guid), ValorIlegible);
}

TEST(ValoresJet, ExtendedDateAsCivilDateAndTimeTo100Nanoseconds)
{
    const auto extendida = [](const std::string& dias, const std::string& centenas) {
        return Ascii(dias + ":" + centenas + ":7") + Datos{0};
    };
    const struct {
        Datos bytes;
        std::string esperado;
    } casos[] = {
        {extendida("0000000000000000000", "0000000000000000000"), "0001-01-01 00:00:00.0000000"},
        {extendida("0000000000000730849", "0000000863991234567"), "2001-12-31 23:59:59.1234567"},
        {extendida("0000000000000730178", "0000000000000000001"), "2000-02-29 00:00:00.0000001"},
        {extendida("0000000000000693654", "0000000036000000000"), "1900-03-01 01:00:00.0000000"},
        {extendida("0000000000003652058", "0000000863999999999"), "9999-12-31 23:59:59.9999999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto([&](std::string& t) { TextoFechaExtendida(c.bytes, t); }), c.esperado) << c.esperado;

    const struct {
        const char* caso;
        Datos bytes;
    } malos[] = {
        {"el año 10000", extendida("0000000000003652059", "0000000000000000000")},
        {"un día de más de 24 horas", extendida("0000000000000000000", "0000000864000000000")},
        {"una letra", extendida("00000000000000000x0", "0000000000000000000")},
        {"sin el NUL", Ascii("0000000000000000000:0000000000000000000:77")},
        {"corta", Ascii("0000000000000000000:0")},
    };
    for (const auto& m : malos) {
        std::string t;
        EXPECT_THROW(TextoFechaExtendida(m.bytes, t), ValorIlegible) << m.caso;
    }
}

TEST(ValoresJet, CalculatedValueInsideItsWrapping)
{
    const Datos valor = Datos(16, 0xAA) + U32(3) + Datos{1, 2, 3} + Datos(3, 0xBB);
    const Bytes dentro = ValorCalculado(valor);
    EXPECT_EQ(Datos(dentro.begin(), dentro.end()), (Datos{1, 2, 3}));
    EXPECT_THROW(ValorCalculado(Datos(16, 0) + U32(10) + Datos{1, 2}), ValorIlegible);
    // Shorter than the wrapping: the value bare.
    const Datos corto = Ascii("\xFF\xFEWayne, Bruce");
    const Bytes desnudo = ValorCalculado(corto);
    EXPECT_EQ(Datos(desnudo.begin(), desnudo.end()), corto);
    EXPECT_TRUE(ValorCalculado(Datos(16, 0) + U32(0) + Datos(3, 0)).empty());
}

TEST(ValoresJet, AttachmentIsTheFileWithoutAccesssWrapping)
{
    // Header: its length, a flag, the extension's length and the extension in UTF-16 with its NUL.
    const Datos cabecera = U32(12 + 8) + U32(1) + U32(4) + Utf16(u"txt") + Datos{0, 0};
    const Datos archivo = Ascii("contenido del archivo adjunto\n");
    const Datos contenido = cabecera + archivo;
    const auto largo = static_cast<std::uint32_t>(contenido.size());

    Datos comprimido(compressBound(contenido.size()));
    uLongf tam = comprimido.size();
    ASSERT_EQ(compress2(comprimido.data(), &tam, contenido.data(), contenido.size(), 3), Z_OK);
    comprimido.resize(tam);

    Datos leido;
    DatosAdjunto(U32(0) + U32(largo) + contenido, leido);
    EXPECT_EQ(leido, archivo);
    DatosAdjunto(U32(1) + U32(largo) + comprimido, leido);
    EXPECT_EQ(leido, archivo);

    Datos roto = comprimido;
    roto[roto.size() / 2] ^= 0xFF;
    const struct {
        const char* caso;
        Datos bytes;
    } malos[] = {
        {"forma desconocida", U32(2) + U32(largo) + contenido},
        {"sin crudo suficiente", U32(0) + U32(largo + 1) + contenido},
        {"comprimido dañado", U32(1) + U32(largo) + roto},
        {"comprimido más corto de lo que dice", U32(1) + U32(largo + 1) + comprimido},
        {"cabecera más larga que todo", U32(0) + U32(8) + U32(100) + U32(0)},
        {"sin cabecera", U32(0) + U32(0)},
    };
    for (const auto& m : malos) EXPECT_THROW(DatosAdjunto(m.bytes, leido), ValorIlegible) << m.caso;
}

}  // namespace
}  // namespace tarvilo
