// The verifier against rows whose difference is known: it must find every
// row missing, left over or changed, whatever the order the target gives
// them in, and name the first by its key and column.
#include "filas_prueba.h"
#include "migracion/verificacion.h"

#include <gtest/gtest.h>

namespace tarvilo::migracion {
namespace {

using namespace prueba;
using Filas = std::vector<std::vector<Valor>>;

class EnMemoria : public FilasTabla {
public:
    explicit EnMemoria(Filas filas) : filas_(std::move(filas)) {}
    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (i_ == filas_.size()) return false;
        fila = filas_[i_++];
        return true;
    }

private:
    Filas filas_;
    std::size_t i_ = 0;
};

LectorFilas Lector(const Filas& filas)
{
    return [filas] { return std::make_unique<EnMemoria>(filas); };
}

TablaViva Clientes(bool conClave)
{
    TablaViva t{"Clientes", "CLIENTES", {}, {}};
    t.Columnas.push_back({"ID", Valor::Clase::Entero, "INTEGER", 0});
    t.Columnas.push_back({"NOMBRE", Valor::Clase::Texto, "VARCHAR(20)", 0});
    t.Columnas.push_back({"SALDO", Valor::Clase::Moneda, "NUMERIC(19,4)", 4});
    if (conClave) t.Clave = {0};
    return t;
}

const Filas Dadas{
    {VEntero(1), VTexto("Ana"), VMoneda(12345)},
    {VEntero(2), VTexto("Luis"), VNulo()},
    {VEntero(3), VTexto(""), VMoneda(-1)},
};

TEST(Comparo, FindsWhatDiffersWhateverTheOrderOfTheRows)
{
    const struct {
        const char* Que;
        bool ConClave;
        Filas Halladas;
        std::uint64_t Distintas;
        std::vector<std::string> EnMensaje;
    } casos[] = {
        {"las mismas en otro orden", true, {Dadas[2], Dadas[0], Dadas[1]}, 0, {}},
        {"un valor cambiado", true,
         {Dadas[0], {VEntero(2), VTexto("Luiz"), VNulo()}, Dadas[2]}, 1,
         {"la fila ID = 2 difiere en la columna NOMBRE", "Luis", "Luiz"}},
        {"NULL en lugar del texto vacío", true,
         {Dadas[0], Dadas[1], {VEntero(3), VNulo(), VMoneda(-1)}}, 1, {"ID = 3", "NOMBRE"}},
        {"una fila que falta", true, {Dadas[1], Dadas[0]}, 1, {"falta en el destino la fila ID = 3"}},
        {"una fila de más", true, {Dadas[0], Dadas[1], Dadas[2], {VEntero(4), VTexto("X"), VNulo()}}, 1,
         {"sobra en el destino la fila ID = 4"}},
        {"sin clave, una fila repetida y otra que falta", false, {Dadas[0], Dadas[1], Dadas[1]}, 2,
         {"sobra en el destino la fila (2, 'Luis', NULL)"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Que);
        const Comprobacion r = Comparo(Clientes(c.ConClave), Lector(Dadas), Lector(c.Halladas));
        EXPECT_EQ(r.Filas, c.Halladas.size());
        EXPECT_EQ(r.Distintas, c.Distintas) << r.Primera;
        EXPECT_EQ(r.Primera.empty(), c.Distintas == 0) << r.Primera;
        for (const std::string& parte : c.EnMensaje) EXPECT_NE(r.Primera.find(parte), std::string::npos) << r.Primera;
    }
}

// Rows that are the same values in the compared form: a trailing zero of a
// decimal, a float and the same float read back.
TEST(Comparo, ValuesEqualInTheComparedFormAreEqual)
{
    TablaViva t{"T", "T", {{"D", Valor::Clase::Decimal, "NUMERIC(28,6)", 6}, {"S", Valor::Clase::Simple, "REAL", 0}}, {}};
    const Filas dadas{{VDecimal("1.500000"), VSimple(0.1f)}};
    const Filas halladas{{VDecimal("1.5"), VSimple(0.1f)}};
    const Comprobacion r = Comparo(t, Lector(dadas), Lector(halladas));
    EXPECT_EQ(r.Distintas, 0u) << r.Primera;
}

}  // namespace
}  // namespace tarvilo::migracion
