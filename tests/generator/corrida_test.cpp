/*
 * Checks whole runs of the generator over an in-memory database, with every script written into a
 * temporary folder. It covers one engine through GenerarScrip and all ticked engines in one pass
 * through GenerarMotores and GenerarTodos. InterfazGuion records progress lines, questions and
 * errors, and answers each question from its respuestas queue. The checks cover overwrite
 * questions, which come before any table is written; failures, which leave existing files as they
 * were; and the database, which is opened once, read once per table and closed at the end
 * (origen.aperturas, origen.abiertas).
 */
#include "esquemas.h"
#include "generator/corrida/corrida.h"
#include "generator/corrida/salida.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"
#include "copias.h"
#include "corrida_en_memoria.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::L;

std::string Leo(const fs::path& p) { return prueba::LeoTexto(p); }

class Corrida : public ::testing::Test, protected prueba::CorridaEnMemoria {
protected:
    void SetUp() override
    {
        // The header's date is checked as text, so the time zone is pinned to UTC; tzset makes the
        // C library read TZ again.
        setenv("TZ", "UTC", 1);
        tzset();
        // Two tables: Clientes with a key and indexes, and Vacia with one field and no index.
        origen.tablas = {prueba::ClientesConIndices(), {"Vacia", 0, {{"X", tipo::Integer, 2, 0, false, ""}}, {}}};
        p.TXTBaseAccess = "  base.mdb  ";
        // Vacia is not ticked, so by default only Clientes is written (see the progress check in
        // HeaderLinesWithTheClock).
        p.List1 = {{"Clientes", true}, {"Vacia", false}};
        // Every engine's file goes into the temporary folder under its default file name.
        for (int k = 0; k < CantidadMotores; ++k) p.TXTArchivo[k] = (dir / MotorDe(k).Archivo.Valor).string();
    }
    bool Corro(int cual)
    {
        // Ticks stay set, so later calls in the same test also keep the engines ticked earlier.
        p.CHKScript[cual] = true;
        return GenerarScrip(cual, p, config, origen, ui);
    }
};

TEST_F(Corrida, HeaderLinesWithTheClock)
{
    ASSERT_TRUE(Corro(0));
    EXPECT_TRUE(Leo(p.TXTArchivo[0]).starts_with(
        L({"/* Script para la creación de Bases de Datos SQL Server 6.5 Fecha Creacion: 05/03/2004 14:07:09 */",
           "/*  */", "/* Tabla Clientes */", "CREATE TABLE CLIENTES("})));
    EXPECT_EQ(origen.abiertas, 0);
    // Progress is an empty line, then one line per table and engine, then an empty line.
    EXPECT_EQ(ui.progreso, (std::vector<std::string>{"", "Generando Tabla Clientes para SQL Server 6.5", ""}));
}

TEST_F(Corrida, CommentStylesOfTheHeader)
{
    p.Opciones.Indices = true;
    ASSERT_TRUE(Corro(7));
    ASSERT_TRUE(Corro(8));
    ASSERT_TRUE(Corro(10));
    // Engine 7 writes no header comment, and its index file starts straight with the first index
    // statement.
    EXPECT_TRUE(Leo(p.TXTArchivo[7]).starts_with("CREATE TABLE CLIENTES(\r\n"));
    EXPECT_TRUE(Leo(dir / "SQLPervasiveidx.sql").starts_with("CREATE UNIQUE INDEX CODIGOIDX"));
    EXPECT_TRUE(Leo(p.TXTArchivo[8]).starts_with(
        L({"-- Script para la creación de Bases de Datos PostGreSQL 7.1 Fecha Creacion: 05/03/2004 14:07:09", "-- ",
           "-- Tabla Clientes"})));
    // Index files get their own header, which names indexes instead of databases.
    EXPECT_TRUE(Leo(dir / "SQLPostgresidx.sql")
                    .starts_with(L({"-- Script para la creación de Indices PostGreSQL 7.1 Fecha Creacion: 05/03/2004 14:07:09",
                                    "-- ", "-- Indices"})));
    EXPECT_TRUE(Leo(dir / "SQLDB2-82idx.sql").starts_with("-- Script para la creación de Indices IBM DB2 8.2"));
}

TEST(RutaIndice, IdxBeforeTheFirstDotOfTheFileName)
{
    // "idx" goes before the first dot of the file name only; dots in folder names are ignored. A
    // name without a dot gets "Idx" appended. Both kinds of separator are handled.
    const std::pair<const char*, const char*> casos[] = {
        {"C:\\Datos\\SQLServer65.sql", "C:\\Datos\\SQLServer65idx.sql"},
        {"C:\\Datos\\script", "C:\\Datos\\scriptIdx"},
        {"C:\\Datos\\a.b.sql", "C:\\Datos\\aidx.b.sql"},
        {"C:\\Mis.Datos\\s.sql", "C:\\Mis.Datos\\sidx.sql"},
        {"/tmp/x.sql", "/tmp/xidx.sql"},
        {"/tmp/a.b/pg.sql", "/tmp/a.b/pgidx.sql"},
        {"/home/ana.lopez/script", "/home/ana.lopez/scriptIdx"},
        {"a.b/c.d/e", "a.b/c.d/eIdx"},
        {"s.sql", "sidx.sql"},
        {"script", "scriptIdx"},
    };
    for (const auto& [datos, indice] : casos) EXPECT_EQ(RutaIndice(datos), indice) << datos;
}

TEST_F(Corrida, OverwriteQuestion)
{
    const fs::path ruta = p.TXTArchivo[8];
    // An existing but empty file is used without asking.
    prueba::EscriboTexto(ruta, "");
    ASSERT_TRUE(Corro(8));
    EXPECT_TRUE(ui.preguntas.empty()) << "an empty file is used without a question";
    const std::string primera = Leo(ruta);

    // Answering No appends the new script after the old content.
    ui.respuestas = {false};
    ASSERT_TRUE(Corro(8));
    EXPECT_EQ(ui.preguntas, (std::vector<std::string>{"El archivo " + ruta.string() + " ya existe, desea borrarlo ?"}));
    EXPECT_EQ(Leo(ruta), primera + primera) << "No appends after the old last byte";

    // Answering Yes replaces the file.
    ui.respuestas = {true};
    ASSERT_TRUE(Corro(8));
    EXPECT_EQ(Leo(ruta), primera) << "Yes writes the file anew";
}

TEST_F(Corrida, IndexFileAskedSeparately)
{
    p.Opciones.Indices = true;
    prueba::EscriboTexto(p.TXTArchivo[1], "viejo");
    prueba::EscriboTexto(dir / "SQLServer70idx.sql", "viejo");
    // Two questions in order, data file then index file: Yes replaces the data file, and No
    // appends the index script after "viejo".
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
    // Only one file in the folder: engine 5 keeps its indexes and grants in the data file even
    // with Indices set.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    const std::string texto = Leo(p.TXTArchivo[5]);
    EXPECT_NE(texto.find("/* Indices */"), std::string::npos);
    EXPECT_TRUE(texto.ends_with(L({"/* Permisos */", "GRANT SELECT,INSERT,UPDATE,DELETE ON CLIENTES TO u;"})));
}

TEST_F(Corrida, GrantsGoToTheIndexFile)
{
    // With a separate index file, the grants go at its end after a blank line, and the data file
    // has none.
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
    // The database would fail if opened, but an unticked engine returns true without opening it,
    // creating a file or reporting anything.
    origen.fallo = ErrorJet(3024, "no");
    EXPECT_TRUE(GenerarScrip(3, p, config, origen, ui));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(origen.aperturas, 0);
    EXPECT_TRUE(ui.errores.empty());
    EXPECT_EQ(ui.progreso, (std::vector<std::string>{"", ""}));
}

TEST_F(Corrida, MissingFolderIsReportedOnce)
{
    // A missing folder is found before the database is opened, and error 76 is shown once.
    p.TXTArchivo[0] = (dir / "no" / "x.sql").string();
    EXPECT_FALSE(Corro(0));
    ASSERT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(ui.errores[0].starts_with("Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso")) << ui.errores[0];
    EXPECT_EQ(origen.aperturas, 0);
}

TEST_F(Corrida, IndexFileFailureLeavesTheDataFileUntouched)
{
    p.Opciones.Indices = true;
    prueba::EscriboTexto(p.TXTArchivo[0], "viejo");
    // A folder in the way makes the index file impossible to open, giving error 75.
    fs::create_directories(dir / "SQLServer65idx.sql");  // a folder where the index file should go
    ui.respuestas = {true};
    EXPECT_FALSE(Corro(0));
    ASSERT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(ui.errores[0].starts_with("Error Nro.: 75")) << ui.errores[0];
    // The data file keeps its old text although Yes was answered, and the folder holds nothing but
    // what was there before.
    EXPECT_EQ(Leo(p.TXTArchivo[0]), "viejo") << "the Yes takes effect only for a finished script";
    EXPECT_EQ(prueba::NombresEn(dir), (std::set<std::string>{"SQLServer65.sql", "SQLServer65idx.sql"}));
    EXPECT_EQ(origen.aperturas, 0);
}

TEST_F(Corrida, DatabaseThatCannotBeOpened)
{
    // Jet error 3031 on opening is shown as its number and text, and neither script gets any
    // content.
    origen.fallo = ErrorJet(3031, "No es una contraseña válida.");
    p.Opciones.Indices = true;
    EXPECT_FALSE(Corro(2));
    EXPECT_EQ(ui.errores, (std::vector<std::string>{"Error Nro.: 3031\r\n\r\nNo es una contraseña válida."}));
    EXPECT_EQ(Leo(p.TXTArchivo[2]), "");
    EXPECT_EQ(Leo(dir / "SQLOracle8idx.sql"), "");
}

TEST_F(Corrida, TableThatCannotBeFoundEndsTheEngineWithoutTouchingItsFile)
{
    // A ticked table missing from the database ends the engine with 3265; the old file stays as it
    // was, no other file is left behind and the database is closed.
    p.List1 = {{"Clientes", true}, {"ab.Falta", true}, {"Vacia", true}};
    p.Opciones.Permisos = true;
    p.Opciones.UsrPermisos = "u";
    prueba::EscriboTexto(p.TXTArchivo[8], "viejo");
    ui.respuestas = {true};
    EXPECT_FALSE(Corro(8));
    EXPECT_EQ(ui.errores, (std::vector<std::string>{"Error Nro.: 3265\r\n\r\nElemento no encontrado en esta colección."}));
    EXPECT_EQ(Leo(p.TXTArchivo[8]), "viejo");
    EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"SQLPostgres.sql"});
    EXPECT_EQ(origen.abiertas, 0);
}

TEST_F(Corrida, AFailedWriteIsAFailure)
{
    // Writing to /dev/full fails for lack of space and is reported as error 61.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    p.TXTArchivo[0] = "/dev/full";
    EXPECT_FALSE(Corro(0));
    ASSERT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(ui.errores[0].starts_with("Error Nro.: 61")) << ui.errores[0];
}

TEST_F(Corrida, StoppingBetweenTablesEndsWithoutAMessageAndPutsNothingInPlace)
{
    p.List1 = {{"Clientes", true}, {"Vacia", true}};
    p.CHKScript[0] = p.CHKScript[5] = true;
    prueba::EscriboTexto(p.TXTArchivo[0], "viejo");
    ui.respuestas = {true};
    // The interface asks to stop after one table. Both engines end as Detenido with no message,
    // the old file is kept and engine 5's file is never created.
    ui.detenerTrasTablas = 1;
    const auto resultados = GenerarMotores(p, config, origen, ui);
    EXPECT_TRUE(ui.errores.empty());
    ASSERT_EQ(resultados.size(), 2u);
    for (const ResultadoMotor& r : resultados) EXPECT_EQ(r.Estado, EstadoMotor::Detenido) << r.Cual;
    EXPECT_EQ(Leo(p.TXTArchivo[0]), "viejo");
    EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"SQLServer65.sql"});
    EXPECT_EQ(origen.abiertas, 0);
}

TEST_F(Corrida, AllEnginesFailWhenAnyFails)
{
    for (int k = 0; k < CantidadMotores; ++k) p.CHKScript[k] = true;
    // One bad path makes GenerarTodos return false with one error, yet engine 10 still writes its
    // file.
    p.TXTArchivo[3] = (dir / "no" / "x.sql").string();
    EXPECT_FALSE(GenerarTodos(p, config, origen, ui));
    EXPECT_EQ(ui.errores.size(), 1u);
    EXPECT_TRUE(fs::exists(p.TXTArchivo[10]));
}

// Counts what a run asks of the database.
class OrigenContado : public OrigenDatos {
public:
    // Wraps the in-memory source, so its opens still count in origen.aperturas, and records each
    // table read.
    explicit OrigenContado(OrigenMemoria& origen) : origen_(origen) {}
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override
    {
        return std::make_unique<Base>(origen_.Abrir(ruta, password), lecturas);
    }
    // Filled by every Base this source opens, through a reference, so the OrigenContado must
    // outlive them.
    std::vector<std::string> lecturas;  // the tables asked for, in order

private:
    // Forwards every call to the opened base and only adds the name to lecturas in Tabla.
    class Base : public BaseDatos {
    public:
        Base(std::unique_ptr<BaseDatos> base, std::vector<std::string>& lecturas)
            : base_(std::move(base)), lecturas_(lecturas) {}
        const std::vector<EntradaTabla>& TableDefs() override { return base_->TableDefs(); }
        TableDef Tabla(const std::string& nombre) override
        {
            lecturas_.push_back(nombre);
            return base_->Tabla(nombre);
        }
        const std::vector<Relation>& Relations() override { return base_->Relations(); }
        std::unique_ptr<FilasTabla> Filas(const std::string& nombre) override { return base_->Filas(nombre); }

    private:
        std::unique_ptr<BaseDatos> base_;
        std::vector<std::string>& lecturas_;
    };
    OrigenMemoria& origen_;
};

class UnaPasada : public Corrida {
protected:
    // Each engine of `motores` run alone into its own folder: what the one pass must write.
    std::map<std::string, std::string> SoloCadaUno(const std::vector<int>& motores)
    {
        std::map<std::string, std::string> scripts;
        for (int cual : motores) {
            ParametrosCorrida solo = p;
            solo.CHKScript = {};
            solo.CHKScript[cual] = true;
            const fs::path carpeta = dir / ("solo" + std::to_string(cual));
            fs::create_directories(carpeta);
            solo.TXTArchivo[cual] = (carpeta / MotorDe(cual).Archivo.Valor).string();
            prueba::InterfazGuion otra;
            EXPECT_TRUE(GenerarScrip(cual, solo, config, origen, otra));
            // Files are keyed by file name so the map compares directly with Scripts() of the
            // shared folder.
            for (const auto& e : fs::directory_iterator(carpeta)) scripts[e.path().filename().string()] = Leo(e.path());
            // The subfolder is removed so the shared folder holds only the one pass's files.
            fs::remove_all(carpeta);
        }
        return scripts;
    }
    std::map<std::string, std::string> Scripts()
    {
        std::map<std::string, std::string> scripts;
        for (const auto& e : fs::directory_iterator(dir)) scripts[e.path().filename().string()] = Leo(e.path());
        return scripts;
    }
};

TEST_F(UnaPasada, ReadsTheDatabaseOnceAndEachTableOnceForEveryEngine)
{
    const std::vector<int> motores{0, 5, 7, 8};
    for (int k : motores) p.CHKScript[k] = true;
    // "Falta" is unticked and missing from the database, so it must never be read.
    p.List1 = {{"Clientes", true}, {"Falta", false}, {"Vacia", true}};
    p.Opciones = {true, true, true, true, true, "ventas"};
    const auto esperados = SoloCadaUno(motores);

    OrigenContado contado(origen);
    const auto antes = origen.aperturas;
    ASSERT_TRUE(TodosEscritos(GenerarMotores(p, config, contado, ui)));
    // One pass opens the database once for all four engines and reads each ticked table once, yet
    // writes the same files as four separate runs.
    EXPECT_EQ(origen.aperturas - antes, 1);
    EXPECT_EQ(contado.lecturas, (std::vector<std::string>{"Clientes", "Vacia"}));
    EXPECT_EQ(Scripts(), esperados);
    std::vector<std::string> progreso{""};
    // Progress goes table by table, with every engine for the first table before the second.
    for (const char* tabla : {"Clientes", "Vacia"})
        for (int k : motores) progreso.push_back(TextoProgreso(tabla, k));
    progreso.push_back("");
    EXPECT_EQ(ui.progreso, progreso);
}

TEST_F(UnaPasada, AllQuestionsComeBeforeTheFirstTable)
{
    p.Opciones.Indices = true;
    for (int k : {1, 8}) {
        p.CHKScript[k] = true;
        prueba::EscriboTexto(p.TXTArchivo[k], "viejo");
    }
    prueba::EscriboTexto(dir / "SQLPostgresidx.sql", "viejo");
    // Questions are asked for engine 1's data file, then engine 8's data file and index file;
    // engine 1's index file does not exist yet, so it brings no question.
    ui.respuestas = {true, false, true};
    ASSERT_TRUE(GenerarTodos(p, config, origen, ui));
    EXPECT_EQ(ui.preguntas, (std::vector<std::string>{
                                "El archivo " + p.TXTArchivo[1] + " ya existe, desea borrarlo ?",
                                "El archivo " + p.TXTArchivo[8] + " ya existe, desea borrarlo ?",
                                "El archivo " + (dir / "SQLPostgresidx.sql").string() + " ya existe, desea borrarlo ?",
                            }));
    EXPECT_TRUE(Leo(p.TXTArchivo[1]).starts_with("/* Script"));
    // No kept engine 8's old text, and its script was appended after it.
    EXPECT_TRUE(Leo(p.TXTArchivo[8]).starts_with("viejo-- Script"));
    EXPECT_TRUE(Leo(dir / "SQLPostgresidx.sql").starts_with("-- Script"));
}

// Nobody answers a question about one engine's file before learning that
// another engine's folder cannot take its script.
TEST_F(UnaPasada, AFolderThatCannotTakeTheScriptFailsItsEngineBeforeAnyQuestion)
{
    // Records whether each question or error comes first.
    struct EnOrden : prueba::InterfazGuion {
        std::vector<std::string> sucesos;
        bool PreguntarSiNo(const std::string& texto) override
        {
            sucesos.push_back("pregunta");
            return InterfazGuion::PreguntarSiNo(texto);
        }
        void MostrarError(long numero, const std::string& descripcion) override
        {
            sucesos.push_back("error");
            InterfazGuion::MostrarError(numero, descripcion);
        }
    } orden;
    p.CHKScript[0] = p.CHKScript[8] = true;
    prueba::EscriboTexto(p.TXTArchivo[0], "viejo");
    p.TXTArchivo[8] = (dir / "no" / "x.sql").string();
    orden.respuestas = {true};
    const auto resultados = GenerarMotores(p, config, origen, orden);
    // The error for engine 8's missing folder comes before the question about engine 0's file, and
    // engine 0 is still written.
    EXPECT_EQ(orden.sucesos, (std::vector<std::string>{"error", "pregunta"}));
    ASSERT_EQ(resultados.size(), 2u);
    EXPECT_EQ(resultados[0].Estado, EstadoMotor::Escrito);
    EXPECT_EQ(resultados[1].Estado, EstadoMotor::Fallido);
    EXPECT_TRUE(Leo(p.TXTArchivo[0]).starts_with("/* Script"));
}

TEST_F(UnaPasada, AFailureOfTheRunIsReportedOnceAndTouchesNoFile)
{
    struct Caso {
        const char* nombre;
        std::optional<ErrorJet> fallo;
        std::vector<EntradaLista> lista;
        const char* error;
    };
    const Caso casos[] = {
        {"database", ErrorJet(3031, "No es una contraseña válida."), {{"Clientes", true}},
         "Error Nro.: 3031\r\n\r\nNo es una contraseña válida."},
        {"table", std::nullopt, {{"Clientes", true}, {"Falta", true}},
         "Error Nro.: 3265\r\n\r\nElemento no encontrado en esta colección."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from an empty folder and its own interface, so no files or answers
        // carry over.
        fs::remove_all(dir);
        fs::create_directories(dir);
        origen.fallo = c.fallo;
        p.List1 = c.lista;
        p.Opciones.Indices = true;
        for (int k : {0, 5, 8}) p.CHKScript[k] = true;
        prueba::EscriboTexto(p.TXTArchivo[0], "viejo");
        prueba::InterfazGuion ui2;
        ui2.respuestas = {true};
        const auto resultados = GenerarMotores(p, config, origen, ui2);
        EXPECT_EQ(ui2.errores, std::vector<std::string>{c.error});
        ASSERT_EQ(resultados.size(), 3u);
        for (const ResultadoMotor& r : resultados) {
            EXPECT_EQ(r.Estado, EstadoMotor::Fallido);
            // A failure of the run is shared: each of the three engines holds the same error,
            // though it is shown only once.
            EXPECT_EQ(TextoError(r.NumeroError, r.DescripcionError), c.error);
        }
        // Only the file written before the run remains, unchanged.
        EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"SQLServer65.sql"});
        EXPECT_EQ(Leo(p.TXTArchivo[0]), "viejo");
        EXPECT_EQ(origen.abiertas, 0);
    }
}

TEST_F(UnaPasada, AnEngineThatFailsLeavesTheOthersWriting)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (int k : {0, 3, 8}) p.CHKScript[k] = true;
    // Engine 0 fails while writing (61) and engine 3 before starting (76), and each reports its
    // own error.
    p.TXTArchivo[0] = "/dev/full";
    p.TXTArchivo[3] = (dir / "no" / "x.sql").string();
    const auto resultados = GenerarMotores(p, config, origen, ui);
    ASSERT_EQ(resultados.size(), 3u);
    EXPECT_EQ(resultados[0].Estado, EstadoMotor::Fallido);
    EXPECT_EQ(resultados[0].NumeroError, 61);
    EXPECT_EQ(resultados[1].Estado, EstadoMotor::Fallido);
    EXPECT_EQ(resultados[1].NumeroError, 76);
    EXPECT_EQ(resultados[2].Estado, EstadoMotor::Escrito);
    EXPECT_EQ(ui.errores.size(), 2u);
    EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"SQLPostgres.sql"});
    // Engine 8 still writes exactly what it writes alone.
    EXPECT_EQ(Scripts(), SoloCadaUno({8}));
}

TEST_F(UnaPasada, EachResultNamesItsFilesWithTheirSizes)
{
    p.Opciones.Indices = true;
    for (int k : {5, 8}) p.CHKScript[k] = true;
    const fs::path anterior = fs::current_path();
    // Relative paths in p are taken from the current folder while the run works.
    fs::current_path(dir);
    fs::create_directory("sub");
    p.TXTArchivo[8] = "sub/../pg.sql";
    const auto resultados = GenerarMotores(p, config, origen, ui);
    // The folder is restored before any ASSERT can leave the test early.
    fs::current_path(anterior);
    ASSERT_EQ(resultados.size(), 2u);
    const ResultadoMotor& mysql = resultados[0];
    EXPECT_EQ(mysql.Cual, 5);
    EXPECT_EQ(mysql.Estado, EstadoMotor::Escrito);
    EXPECT_EQ(mysql.Datos, p.TXTArchivo[5]);
    // Engine 5 has no index file, so its index path is empty.
    EXPECT_EQ(mysql.Indices, "");
    EXPECT_EQ(mysql.TamanoDatos, fs::file_size(p.TXTArchivo[5]));
    const ResultadoMotor& pg = resultados[1];
    EXPECT_EQ(pg.Cual, 8);
    // The result holds the path made absolute with "sub/.." resolved, and the index path is
    // derived from it.
    EXPECT_EQ(pg.Datos, (dir / "pg.sql").string());
    EXPECT_EQ(pg.Indices, (dir / "pgidx.sql").string());
    EXPECT_EQ(pg.TamanoDatos, fs::file_size(dir / "pg.sql"));
    EXPECT_EQ(pg.TamanoIndices, fs::file_size(dir / "pgidx.sql"));
    EXPECT_GT(pg.TamanoIndices, 0u);
    EXPECT_EQ(pg.NumeroError, 0);
}

TEST(FechaHora, TwoDigitsEverywhereButTheYear)
{
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FechaHora(0), "01/01/1970 00:00:00");
    // Day, month, year: 1078495629 seconds falls on the 65th day of 2004, 5 March, at 14:07:09
    // UTC.
    EXPECT_EQ(FechaHora(1078495629), "05/03/2004 14:07:09");
}

TEST(RelojSistema, SourceDateEpochFixesTheClock)
{
    // SOURCE_DATE_EPOCH, when set, is returned as the clock; once it is unset the real clock,
    // which is later, comes back.
    setenv("SOURCE_DATE_EPOCH", "1078495629", 1);
    EXPECT_EQ(RelojSistema(), 1078495629);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_GT(RelojSistema(), 1078495629);
}

TEST(Codifico, InvalidBytesBecomeQuestionMarks)
{
    // Only a UTF-8 output keeps the accented text as written; with any other charset the check
    // only asks for the same result twice.
    EXPECT_EQ(Codifico("creación"), CharsetSalida() == "UTF-8" ? "creación" : Codifico("creación"));
    // A byte that is not valid in the input becomes one question mark.
    EXPECT_EQ(Codifico("a\xff" "b"), "a?b");
}

}  // namespace
}  // namespace tarvilo
