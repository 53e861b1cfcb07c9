// What the wizard says about each engine once a run is over.
#include "wizard/resultados.h"

#include "asistente.h"

#include <QTableWidget>

namespace tarvilo::prueba {
namespace {

TEST(Resultados, SizesGroupTheirDigitsInThreesWithADot)
{
    const struct {
        std::uintmax_t bytes;
        const char* texto;
    } casos[] = {
        {0, "0 bytes"},           {999, "999 bytes"},           {1000, "1.000 bytes"},
        {1234, "1.234 bytes"},    {123456, "123.456 bytes"},    {1234567, "1.234.567 bytes"},
        {10000000000ULL, "10.000.000.000 bytes"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoTamano(c.bytes), QString::fromUtf8(c.texto)) << c.bytes;
}

ResultadoMotor Resultado(int cual, EstadoMotor estado, std::string datos, std::string indices = {})
{
    ResultadoMotor r;
    r.Cual = cual;
    r.Estado = estado;
    r.Datos = std::move(datos);
    r.Indices = std::move(indices);
    return r;
}

TEST(Resultados, TheStopMessageSeparatesTheWrittenEnginesFromTheOthers)
{
    ResultadoMotor escrito = Resultado(1, EstadoMotor::Escrito, "/d/SQLServer70.sql", "/d/SQLServer70idx.sql");
    escrito.TamanoDatos = 12345;
    escrito.TamanoIndices = 678;
    ResultadoMotor fallido = Resultado(2, EstadoMotor::Fallido, "/x/SQLOracle8.sql", "/x/SQLOracle8idx.sql");
    fallido.NumeroError = 61;
    fallido.DescripcionError = "Disco lleno.";
    const ResultadoMotor detenido = Resultado(5, EstadoMotor::Detenido, "/d/SQLMySQL.sql");

    EXPECT_EQ(TextoDetencion({escrito, fallido, detenido}),
              "Se detuvo el proceso: los Scripts sin terminar no se crearon y sus archivos quedan como estaban.\n\n"
              "Creados:\n"
              "SQL Server 7.0: /d/SQLServer70.sql (12.345 bytes), /d/SQLServer70idx.sql (678 bytes)\n\n"
              "No creados:\n"
              "Oracle 8: /x/SQLOracle8.sql, /x/SQLOracle8idx.sql (Error Nro.: 61 - Disco lleno.)\n"
              "MySQL: /d/SQLMySQL.sql");
    // Asked for after the last table, the stop finds every engine done.
    EXPECT_EQ(TextoDetencion({escrito}),
              "Proceso Terminado\n\nCreados:\n"
              "SQL Server 7.0: /d/SQLServer70.sql (12.345 bytes), /d/SQLServer70idx.sql (678 bytes)");
}

// Under a written script, the queries it names and what damage in the
// database left out of it, as its comment lines say them.
TEST(Resultados, WhatAScriptLeavesOutComesUnderItsFiles)
{
    ResultadoMotor r = Resultado(8, EstadoMotor::Escrito, "/d/SQLPostgres.sql");
    r.Avisos = {"La consulta Q no es vista: pide parámetros: [Desde]"};
    r.Omisiones = {{"la tabla Clientes", "la página 4 no es una de sus páginas de datos"}};
    QTableWidget lista;
    PreparoListaResultados(lista);
    LlenoResultados(lista, {r});
    ASSERT_EQ(lista.rowCount(), 3);
    EXPECT_EQ(lista.item(1, 1)->text(), QString::fromStdString(r.Avisos[0]));
    EXPECT_EQ(lista.item(2, 1)->text(), QString::fromUtf8("Se omite la tabla Clientes por daño en la base de datos: la "
                                                          "página 4 no es una de sus páginas de datos"));
}

}  // namespace
}  // namespace tarvilo::prueba
