// The progress text and bar of page 4 as the run's calls come in.
#include "wizard/interfaz_asistente.h"

#include "asistente.h"

#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <thread>

namespace tarvilo::prueba {
namespace {

// A call of the run: engine `cual` begins `tabla`, or, with `cual` < 0, a
// failure is reported.
struct Llamada {
    std::string tabla;
    int cual;
    Version version = Version::Original;
};

struct CasoAvance {
    const char* nombre;
    int motores;
    std::vector<Llamada> llamadas;
    QString texto;  // on show once the calls are made
    int hechas;     // tables the bar counts done
};

void PrintTo(const CasoAvance& caso, std::ostream* os) { *os << caso.nombre; }

class Avance : public ::testing::TestWithParam<CasoAvance> {};

TEST_P(Avance, NamesTheTableAndTheEngineWritingItAndCountsTables)
{
    const CasoAvance& caso = GetParam();
    QWidget ventana;
    QLabel texto(&ventana);
    QProgressBar barra(&ventana);
    DialogosGuion dialogos;
    InterfazAsistente interfaz(ventana, dialogos, texto, barra);
    constexpr int Tablas = 10;
    interfaz.EmpiezoCorrida(caso.motores, Tablas);

    // From a thread of its own, as the run calls; a failure waits for its box.
    std::atomic<bool> hecho = false;
    std::thread corrida([&] {
        for (const Llamada& l : caso.llamadas)
            if (l.cual < 0)
                interfaz.MostrarError(61, "Disco lleno.");
            else
                interfaz.MostrarProgreso(TextoProgreso(l.tabla, l.cual, l.version));
        hecho = true;
    });
    const bool termino = QTest::qWaitFor([&] { return hecho.load(); }, EsperaLarga);
    corrida.join();
    ASSERT_TRUE(termino);
    EXPECT_TRUE(QTest::qWaitFor([&] { return texto.text() == caso.texto && barra.value() == caso.hechas; }));
    EXPECT_EQ(texto.text(), caso.texto);
    EXPECT_EQ(barra.value(), caso.hechas);
    EXPECT_EQ(barra.maximum(), Tablas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Avance,
    ::testing::Values(
        CasoAvance{"OneEngineIsNamed", 1, {{"Clientes", 5}, {"Pedidos", 5}}, "Generando Tabla Pedidos para MySQL", 1},
        CasoAvance{"ElevenEnginesAreCounted",
                   11,
                   {{"Clientes", 0}, {"Clientes", 1}, {"Clientes", 2}, {"Clientes", 3}, {"Clientes", 4},
                    {"Clientes", 5}, {"Clientes", 6}, {"Clientes", 7}, {"Clientes", 8}, {"Clientes", 9},
                    {"Clientes", 10}, {"Pedidos", 0}, {"Pedidos", 1}},
                   "Generando Tabla Pedidos para SQL Server 7.0 (motor 2 de 11)",
                   1},
        CasoAvance{"AFailedEngineNoLongerCounts",
                   3,
                   {{"Clientes", 0}, {"Clientes", 2}, {"", -1}, {"Clientes", 8}, {"Pedidos", 0}, {"Pedidos", 8}},
                   "Generando Tabla Pedidos para PostGreSQL 7.1 (motor 2 de 2)",
                   1},
        CasoAvance{"OneEngineLeftIsNamed", 2, {{"", -1}, {"Clientes", 8}}, "Generando Tabla Clientes para PostGreSQL 7.1",
                   0},
        CasoAvance{"TwoEnginesWhoseReleaseTodayBearsOneName",
                   2,
                   {{"Clientes", 0, Version::Actual}, {"Clientes", 1, Version::Actual}, {"Pedidos", 0, Version::Actual}},
                   "Generando Tabla Pedidos para SQL Server 2019 (motor 1 de 2)",
                   1},
        CasoAvance{"ATableNamedLikeTheRunsWords",
                   2,
                   {{"A", 1}, {"A", 5}, {"X para MySQL", 1}, {"X para MySQL", 5}},
                   "Generando Tabla X para MySQL para MySQL (motor 2 de 2)",
                   1}),
    [](const ::testing::TestParamInfo<CasoAvance>& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace tarvilo::prueba
