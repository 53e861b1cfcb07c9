#include "esquemas.h"
#include "generator/corrida.h"
#include "generator/salida.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"
#include "copias.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::L;

std::string Leo(const fs::path& p) { return prueba::LeoTexto(p); }

void Escribo(const fs::path& p, const std::string& texto)
{
    std::ofstream(p, std::ios::binary) << texto;
}

class Corrida : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        origen.tablas = {prueba::ClientesConIndices(), {"Vacia", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {}}};
        p.TXTBaseAccess = "  base.mdb  ";
        p.List1 = {{"Clientes", true}, {"Vacia", false}};
        for (int k = 0; k < CantidadMotores; ++k) p.TXTArchivo[k] = (dir / Motores[k].Archivo).string();
    }
    bool Corro(int cual)
    {
        p.CHKScript[cual] = true;
        return GenerarScrip(cual, p, config, origen, ui);
    }

    prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
    OrigenMemoria origen;
    ParametrosCorrida p;
    Configuracion config;
    prueba::InterfazGuion ui;
};

TEST_F(Corrida, HeaderLinesWithTheClock)
{
    ASSERT_TRUE(Corro(0));
    EXPECT_TRUE(Leo(p.TXTArchivo[0]).starts_with(
        L({"/* Script para la creación de Bases de Datos SQL Server 6.5 Fecha Creacion: 05/03/2004 14:07:09 */",
           "/*  */", "/* Tabla Clientes */", "CREATE TABLE CLIENTES("})));
    EXPECT_EQ(origen.abiertas, 0);
    EXPECT_EQ(ui.progreso, (std::vector<std::string>{"", "Generando Tabla Clientes para SQL Server 6.5", ""}));
}

TEST_F(Corrida, CommentStylesOfTheHeader)
{
    p.Opciones.Indices = true;
    ASSERT_TRUE(Corro(7));
    ASSERT_TRUE(Corro(8));
    ASSERT_TRUE(Corro(10));
    EXPECT_TRUE(Leo(p.TXTArchivo[7]).starts_with("CREATE TABLE CLIENTES(\r\n"));
    EXPECT_TRUE(Leo(dir / "SQLPervasiveidx.sql").starts_with("CREATE UNIQUE INDEX CODIGOIDX"));
    EXPECT_TRUE(Leo(p.TXTArchivo[8]).starts_with(
        L({"-- Script para la creación de Bases de Datos PostGreSQL 7.1 Fecha Creacion: 05/03/2004 14:07:09", "-- ",
           "-- Tabla Clientes"})));
    EXPECT_TRUE(Leo(dir / "SQLPostgresidx.sql")
                    .starts_with(L({"-- Script para la creación de Indices PostGreSQL 7.1 Fecha Creacion: 05/03/2004 14:07:09",
                                    "-- ", "-- Indices"})));
    EXPECT_TRUE(Leo(dir / "SQLDB2-82idx.sql").starts_with("-- Script para la creación de Indices IBM DB2 8.2"));
}

TEST(RutaIndice, DerivedFromTheFirstDot)
{
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\Datos\\SQLServer65.sql", "C:\\Datos\\SQLServer65idx.sql"},
        {"C:\\Datos\\script", "C:\\Datos\\scriptIdx"},
        {"C:\\Datos\\a.b.sql", "C:\\Datos\\aidx.b.sql"},
        {"C:\\Mis.Datos\\s.sql", "C:\\Misidx.Datos\\s.sql"},
        {"/tmp/x.sql", "/tmp/xidx.sql"},
    };
    for (const auto& [datos, indice] : casos) EXPECT_EQ(RutaIndice(datos), indice);
}

TEST_F(Corrida, OverwriteQuestion)
{
    const fs::path ruta = p.TXTArchivo[8];
    Escribo(ruta, "");
    ASSERT_TRUE(Corro(8));
    EXPECT_TRUE(ui.preguntas.empty()) << "an empty file is used without a question";
    const std::string primera = Leo(ruta);

    ui.respuestas = {false};
    ASSERT_TRUE(Corro(8));
    EXPECT_EQ(ui.preguntas, (std::vector<std::string>{"El archivo " + ruta.string() + " ya existe, desea borrarlo ?"}));
    EXPECT_EQ(Leo(ruta), primera + primera) << "No appends after the old last byte";

    ui.respuestas = {true};
    ASSERT_TRUE(Corro(8));
    EXPECT_EQ(Leo(ruta), primera) << "Yes writes the file anew";
}

TEST_F(Corrida, IndexFileAskedSeparately)
{
    p.Opciones.Indices = true;
    Escribo(p.TXTArchivo[1], "viejo");
    Escribo(dir / "SQLServer70idx.sql", "viejo");
    ui.respuestas = {true, false};
    ASSERT_TRUE(Corro(1));
    ASSERT_EQ(ui.preguntas.size(), 2u);
    EXPECT_TRUE(Leo(p.TXTArchivo[1]).starts_with("/* Script para la creación de Bases de Datos"));
    EXPECT_TRUE(Leo(dir / "SQLServer70idx.sql").starts_with("viejo/* Script para la creación de Indices"));
}

TEST_F(Corrida, MySqlNeverGetsAnIndexFile)
{
    p.Opciones.Indices = true;
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "u";
    ASSERT_TRUE(Corro(5));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    const std::string texto = Leo(p.TXTArchivo[5]);
    EXPECT_NE(texto.find("/* Indices */"), std::string::npos);
    EXPECT_TRUE(texto.ends_with(L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON CLIENTES TO u;"})));
}

TEST_F(Corrida, GrantsGoToTheIndexFile)
{
    p.Opciones.Indices = true;
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "ventas";
    ASSERT_TRUE(Corro(8));
    EXPECT_EQ(Leo(p.TXTArchivo[8]).find("Permisos"), std::string::npos);
    EXPECT_TRUE(Leo(dir / "SQLPostgresidx.sql")
                    .ends_with(L({"", "-- Permisos", "GRANT SELECT,INSERT,UPDATE,DELETE ON CLIENTES TO ventas;"})));
}

TEST_F(Corrida, UntickedEngineTouchesNothing)
{
    origen.fallo = ErrorJet(3024, "no");
    EXPECT_TRUE(GenerarScrip(3, p, config, origen, ui));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(origen.aperturas, 0);
    EXPECT_TRUE(ui.errores.empty());
    EXPECT_EQ(ui.progreso, (std::vector<std::string>{"", ""}));
}

TEST_F(Corrida, MissingFolderIsReportedOnce)
{
    p.TXTArchivo[0] = (dir / "no" / "x.sql").string();
    EXPECT_FALSE(Corro(0));
    ASSERT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(ui.errores[0].starts_with("Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso")) << ui.errores[0];
    EXPECT_EQ(origen.aperturas, 0);
}

TEST_F(Corrida, IndexFileFailureLeavesTheDataFileUntouched)
{
    p.Opciones.Indices = true;
    p.TXTArchivo[0] = (dir / "sub.dir" / "x.sql").string();  // the index path goes to "subidx.dir"
    fs::create_directories(dir / "sub.dir");
    EXPECT_FALSE(Corro(0));
    EXPECT_EQ(ui.errores.size(), 1u);
    EXPECT_EQ(Leo(p.TXTArchivo[0]), "");
}

TEST_F(Corrida, DatabaseThatCannotBeOpened)
{
    origen.fallo = ErrorJet(3031, "No es una contraseña válida.");
    p.Opciones.Indices = true;
    EXPECT_FALSE(Corro(2));
    EXPECT_EQ(ui.errores, (std::vector<std::string>{"Error Nro.: 3031\r\n\r\nNo es una contraseña válida."}));
    EXPECT_EQ(Leo(p.TXTArchivo[2]), "");
    EXPECT_EQ(Leo(dir / "SQLOracle8idx.sql"), "");
}

TEST_F(Corrida, TableThatCannotBeFoundEndsTheEngine)
{
    p.List1 = {{"Clientes", true}, {"ab.Falta", true}, {"Vacia", true}};
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "u";
    EXPECT_FALSE(Corro(8));
    EXPECT_EQ(ui.errores, (std::vector<std::string>{"Error Nro.: 3265\r\n\r\nElemento no encontrado en esta colección."}));
    const std::string texto = Leo(p.TXTArchivo[8]);
    EXPECT_NE(texto.find("-- Tabla Clientes"), std::string::npos);
    EXPECT_EQ(texto.find("Falta"), std::string::npos);
    EXPECT_EQ(texto.find("VACIA"), std::string::npos);
    EXPECT_EQ(texto.find("GRANT"), std::string::npos);
    EXPECT_EQ(origen.abiertas, 0);
}

TEST_F(Corrida, AFailedWriteIsAFailure)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    p.TXTArchivo[0] = "/dev/full";
    EXPECT_FALSE(Corro(0));
    ASSERT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(ui.errores[0].starts_with("Error Nro.: 61")) << ui.errores[0];
}

TEST_F(Corrida, StoppingBetweenTablesEndsWithoutAMessage)
{
    p.List1 = {{"Clientes", true}, {"Vacia", true}};
    ui.detenerTrasTablas = 1;
    EXPECT_FALSE(Corro(0));
    EXPECT_TRUE(ui.errores.empty());
    EXPECT_EQ(Leo(p.TXTArchivo[0]).find("VACIA"), std::string::npos);
}

TEST_F(Corrida, AllEnginesFailWhenAnyFails)
{
    for (int k = 0; k < CantidadMotores; ++k) p.CHKScript[k] = true;
    p.TXTArchivo[3] = (dir / "no" / "x.sql").string();
    EXPECT_FALSE(GenerarTodos(p, config, origen, ui));
    EXPECT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(fs::exists(p.TXTArchivo[10]));
}

TEST(FechaHora, TwoDigitsEverywhereButTheYear)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FechaHora(0), "01/01/1970 00:00:00");
    EXPECT_EQ(FechaHora(1078495629), "05/03/2004 14:07:09");
}

TEST(RelojSistema, SourceDateEpochFixesTheClock)
{
    setenv("SOURCE_DATE_EPOCH", "1078495629", 1);
    EXPECT_EQ(RelojSistema(), 1078495629);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_GT(RelojSistema(), 1078495629);
}

TEST(Codifico, InvalidBytesBecomeQuestionMarks)
{
    EXPECT_EQ(Codifico("creación"), CharsetSalida() == "UTF-8" ? "creación" : Codifico("creación"));
    EXPECT_EQ(Codifico("a\xff" "b"), "a?b");
}

}  // namespace
}  // namespace tarvilo
