// Calculated values as Access stores them, in rows written here onto a page
// added to a copy of an Access 2010 file and read through the row reader:
// each result type in its own layout inside the calculated wrapping, a short
// Memo or Text result bare, an empty stored value as NULL.
#include "access/archivo_jet.h"
#include "access/filas_access.h"
#include "access/tipos_jet.h"
#include "copias.h"
#include "fixtures.h"
#include "model/base_datos.h"
#include "model/esquema.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvilo {
namespace {

using prueba::Bytes;
using C = Valor::Clase;

constexpr std::size_t Tam = 4096;
constexpr std::uint32_t Duenio = 0x00ABCDEF;  // the definition page the added page names: no table's

Bytes U16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes U32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
template <typename T>
Bytes De(T x)
{
    Bytes b(sizeof x);
    std::memcpy(b.data(), &x, sizeof x);
    return b;
}
Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Utf16(const std::u16string& s)
{
    Bytes d;
    for (char16_t c : s) d = d + U16(c);
    return d;
}
// Jet 4's compressed text: FF FE, then a byte per character.
Bytes Comprimido(const std::string& s) { return Bytes{0xFF, 0xFE} + Ascii(s); }

// A result inside the wrapping: 16 bytes, its length, the value, 3 bytes.
Bytes Envuelto(const Bytes& valor) { return Bytes(16, 0) + U32(static_cast<std::uint32_t>(valor.size())) + valor + Bytes(3, 0); }
// A Memo's value kept in its row: its length marked so, two empty words, the bytes.
Bytes MemoEnFila(const Bytes& valor) { return U32(static_cast<std::uint32_t>(valor.size()) | 0x80000000u) + U32(0) + U32(0) + valor; }

// A row of one variable-length column holding `valor`: the column count,
// the value, its end and start, the count of variable values, the null mask.
Bytes Fila(const Bytes& valor)
{
    return U16(1) + valor + U16(static_cast<std::uint16_t>(2 + valor.size())) + U16(2) + U16(1) + Bytes{0x01};
}

// A data page of `Duenio` with that one row at its end.
Bytes Pagina(const Bytes& fila)
{
    Bytes p(Tam, 0);
    p[0] = 0x01;
    p[1] = 0x01;
    std::copy_n(U32(Duenio).begin(), 4, p.begin() + 4);
    std::copy_n(U16(1).begin(), 2, p.begin() + 12);
    std::copy_n(U16(static_cast<std::uint16_t>(Tam - fila.size())).begin(), 2, p.begin() + 14);
    std::copy(fila.begin(), fila.end(), p.end() - static_cast<std::ptrdiff_t>(fila.size()));
    return p;
}

struct Caso {
    const char* caso;
    std::uint8_t tipoJet;  // as the column's definition keeps it: the result's
    int modelo;            // the model's type
    Bytes guardado;        // the row's bytes for the column
    Valor::Clase clase;    // Nulo for NULL
    std::string texto{};   // Texto or Decimal
    std::int64_t entero = 0;
    double real = 0;
    std::string danio{};   // in the failure's description, when the value is damage
};

Valor Leo(const std::string& archivo, std::uint64_t pagina, const Caso& c)
{
    const ArchivoJet jet(archivo);
    ColumnaDefinida col;
    col.Tipo = c.tipoJet;
    col.MarcasExtra = 0xC0;
    col.Tamano = 39;
    PlanFilas plan;
    plan.Tabla.Nombre = "Calculada";
    plan.Tabla.Pagina = Duenio;
    plan.Tabla.Def.Filas = 1;
    plan.Tabla.Def.MaxColumnas = 1;
    plan.Tabla.Def.ColumnasVariables = 1;
    plan.Tabla.Def.Uso.Paginas = {pagina};
    plan.Tabla.Def.Columnas = {col};
    plan.Tabla.Columnas.push_back({"Resultado", col, c.modelo, true});
    const auto filas = LeoFilas(jet, std::move(plan));
    std::vector<Valor> fila;
    EXPECT_TRUE(filas->Siguiente(fila));
    return fila.at(0);
}

TEST(Calculadas, EachResultTypeInItsLayoutAndAnEmptyValueAsNull)
{
    const Caso casos[] = {
        {"Yes/No", jet::Boolean, tipo::Boolean, Envuelto({0xFF}), C::Booleano, "", 1},
        {"Integer", jet::Integer, tipo::Integer, Envuelto(De<std::int16_t>(-123)), C::Entero, "", -123},
        {"Long", jet::Long, tipo::Long, Envuelto(De<std::int32_t>(70000)), C::Entero, "", 70000},
        {"Currency", jet::Currency, tipo::Currency, Envuelto(De<std::int64_t>(-12345678)), C::Moneda, "", -12345678},
        {"Single", jet::Single, tipo::Single, Envuelto(De<float>(0.5f)), C::Simple, "", 0, 0.5},
        {"Double", jet::Double, tipo::Double, Envuelto(De<double>(1.0 / 3)), C::Doble, "", 0, 1.0 / 3},
        {"Date/Time", jet::DateTime, tipo::DateTime, Envuelto(De<double>(36526.75)), C::Fecha, "", 0, 36526.75},
        {"Decimal", jet::Decimal, tipo::Decimal, Envuelto(U16(6) + Bytes{2, 0} + U32(12345)), C::Decimal, "123.45"},
        {"Text", jet::Text, tipo::Text, Envuelto(Utf16(u"ACME (A-1)")), C::Texto, "ACME (A-1)"},
        {"Memo", jet::Memo, tipo::Memo, MemoEnFila(Envuelto(Utf16(u"Wayne, Bruce & Kent, Clark"))), C::Texto,
         "Wayne, Bruce & Kent, Clark"},
        // Shorter than the wrapping, Access keeps the text bare.
        {"Memo corto", jet::Memo, tipo::Memo, MemoEnFila(Comprimido("Wayne, Bruce")), C::Texto, "Wayne, Bruce"},
        {"Text corto", jet::Text, tipo::Text, Comprimido("Kent"), C::Texto, "Kent"},
        {"Date/Time vacío", jet::DateTime, tipo::DateTime, Envuelto({}), C::Nulo},
        {"Memo vacío", jet::Memo, tipo::Memo, MemoEnFila(Envuelto({})), C::Nulo},
        {"Yes/No vacío", jet::Boolean, tipo::Boolean, Envuelto({}), C::Nulo},
        {"Double sin bytes", jet::Double, tipo::Double, {}, C::Nulo},
        {"Long más largo que su lugar", jet::Long, tipo::Long, Bytes(16, 0) + U32(40) + Bytes(4, 0), C::Nulo, "", 0, 0,
         "tiene un valor calculado más largo que su lugar"},
        {"Date/Time de 5 bytes", jet::DateTime, tipo::DateTime, Envuelto(Bytes(5, 1)), C::Nulo, "", 0, 0,
         "mide 5 bytes y su tipo 8"},
    };
    RUTA_FIXTURE(ruta, "complexDataTestV2010.accdb");
    prueba::CarpetaTemporal temporal;
    Bytes copia = prueba::LeoBytes(ruta);
    const std::uint64_t primera = copia.size() / Tam;
    for (const Caso& c : casos) copia = copia + Pagina(Fila(c.guardado));
    const std::string archivo = (temporal / "calculadas.accdb").string();
    prueba::EscriboBytes(archivo, copia);
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        const Caso& c = casos[k];
        try {
            const Valor v = Leo(archivo, primera + k, c);
            EXPECT_EQ(c.danio, "") << c.caso << ": se leyó";
            EXPECT_EQ(v.Tipo, c.clase) << c.caso;
            EXPECT_EQ(v.Texto, c.texto) << c.caso;
            EXPECT_EQ(v.Entero, c.entero) << c.caso;
            EXPECT_EQ(v.Real, c.real) << c.caso;
        } catch (const ErrorJet& e) {
            EXPECT_NE(c.danio, "") << c.caso << ": " << e.Descripcion;
            EXPECT_NE(e.Descripcion.find("la columna Resultado de la fila 0 de la página " + std::to_string(primera + k) +
                                         " de la tabla Calculada " + c.danio),
                      std::string::npos)
                << c.caso << ": " << e.Descripcion;
        }
    }
}

}  // namespace
}  // namespace tarvilo
