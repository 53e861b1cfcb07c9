// Where a finished script goes: the file its path names, with the mode a
// plain creation or the old file gives it, and nothing else in the folder.
#include "copias.h"
#include "corrida_en_memoria.h"
#include "esquemas.h"
#include "generator/corrida/corrida.h"
#include "generator/corrida/salida.h"
#include "interfaz_guion.h"
#include "model/base_memoria.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;

// Reads the whole file, to compare what a run wrote with what Solo writes.
std::string Leo(const fs::path& p) { return prueba::LeoTexto(p); }

// Uses lstat, so on a symlink the mode and inode are the link's own. A failed call records a test
// failure and returns the zeroed struct.
struct stat Estado(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Each test runs against the temporary folder dir, the scripted answers in ui, and the one table
// set up below.
class Colocacion : public ::testing::Test, protected prueba::CorridaEnMemoria {
protected:
    void SetUp() override
    {
        // tzset makes the C library reread TZ, so the zone is fixed for any local time formatted
        // afterwards, both in the run and in Solo.
        setenv("TZ", "UTC", 1);
        tzset();
        origen.tablas = {prueba::ClientesConIndices()};
        // Only Clientes is selected for the run.
        p.List1 = {{"Clientes", true}};
    }
    // Runs the engines given with their paths; the answers are scripted.
    std::vector<ResultadoMotor> Corro(const std::vector<std::pair<int, std::string>>& motores)
    {
        // Clearing first means only the engines passed now are run; otherwise engines selected by
        // earlier calls would stay selected.
        p.CHKScript = {};
        for (const auto& [cual, ruta] : motores) {
            p.CHKScript[cual] = true;
            p.TXTArchivo[cual] = ruta;
        }
        return GenerarMotores(p, config, origen, ui);
    }
    // The script engine `cual` writes alone into a new file.
    std::string Solo(int cual, bool indices = false)
    {
        // A folder of its own and a silent interface, so the reference text touches neither dir
        // nor the answers scripted for the run under test. The file is read before the folder is
        // destroyed on return.
        const prueba::CarpetaTemporal otra;
        ParametrosCorrida solo = p;
        solo.CHKScript = {};
        solo.CHKScript[cual] = true;
        solo.TXTArchivo[cual] = (otra / "s.sql").string();
        prueba::InterfazGuion silencio;
        EXPECT_TRUE(GenerarScrip(cual, solo, config, origen, silencio));
        // With indices the index file is read. The tests expect its name to be the data name with
        // idx before the extension: s.sql gives sidx.sql.
        return Leo(otra / (indices ? "sidx.sql" : "s.sql"));
    }
    // The exact text of the overwrite question. Tests compare the questions asked against it, with
    // the path spelled as given.
    std::string Pregunta(const fs::path& ruta) { return "El archivo " + ruta.string() + " ya existe, desea borrarlo ?"; }
};

TEST_F(Colocacion, ANewFileGetsTheModeOfAPlainCreation)
{
    // Each mask must give 0666 minus the masked bits: 022 gives 0644, 027 gives 0640, 077 gives
    // 0600.
    for (const mode_t mascara : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t antes = umask(mascara);
        const fs::path ruta = dir / ("m" + std::to_string(mascara) + ".sql");
        const bool escrito = TodosEscritos(Corro({{8, ruta.string()}}));
        // Restored before the assertion, so a failing case does not leave the process with the
        // test's mask.
        umask(antes);
        ASSERT_TRUE(escrito);
        EXPECT_EQ(Estado(ruta).st_mode & 07777, 0666 & ~mascara) << mascara;
    }
}

TEST_F(Colocacion, AnExistingFileKeepsItsModeAndAnAppendKeepsTheFileItself)
{
    struct Caso {
        const char* nombre;
        std::string antes;
        std::optional<bool> respuesta;  // none: no question
        bool agregado;
    };
    // Yes replaces the old text, No appends to it, and an empty file is appended to without a
    // question.
    const Caso casos[] = {
        {"Yes", "viejo", true, false},
        {"No", "viejo", false, true},
        {"empty", "", std::nullopt, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path ruta = dir / (std::string(c.nombre) + ".sql");
        prueba::EscriboTexto(ruta, c.antes);
        // A distinctive mode, checked again after the run whatever the answer was.
        ASSERT_EQ(chmod(ruta.c_str(), 0604), 0);
        const ino_t inodo = Estado(ruta).st_ino;
        ui = {};
        if (c.respuesta) ui.respuestas = {*c.respuesta};
        ASSERT_TRUE(TodosEscritos(Corro({{5, ruta.string()}})));
        EXPECT_EQ(ui.preguntas.size(), c.respuesta ? 1u : 0u);
        // A replaced file holds just the new script; an appended one holds the old text followed
        // by it.
        EXPECT_EQ(Leo(ruta), (c.agregado ? c.antes : "") + Solo(5));
        EXPECT_EQ(Estado(ruta).st_mode & 07777, 0604u);
        // Only an append must write into the same inode. A replacement may put a new file in its
        // place, as long as the mode is carried over.
        if (c.agregado) {
            EXPECT_EQ(Estado(ruta).st_ino, inodo);
        }
    }
    // No temporary or leftover file may remain beside the three.
    EXPECT_EQ(prueba::NombresEn(dir), (std::set<std::string>{"Yes.sql", "No.sql", "empty.sql"}));
}

TEST_F(Colocacion, ALinkKeepsPointingAtTheFileThatGetsTheScript)
{
    fs::create_directories(dir / "real");
    prueba::EscriboTexto(dir / "real" / "s.sql", "viejo");
    // A relative link to an existing file, then an absolute link to a file not yet created.
    fs::create_symlink("real/s.sql", dir / "enlace.sql");
    fs::create_symlink(dir / "real" / "nuevo.sql", dir / "colgante.sql");  // names a file still to come
    ui.respuestas = {true};
    ASSERT_TRUE(TodosEscritos(Corro({{0, (dir / "enlace.sql").string()}, {8, (dir / "colgante.sql").string()}})));
    // Only the link whose target exists asks, and the question names the path as given, not its
    // target.
    EXPECT_EQ(ui.preguntas, std::vector<std::string>{Pregunta(dir / "enlace.sql")});
    // Both links stay links: the scripts go into their targets, and the dangling link's target is
    // created.
    EXPECT_TRUE(fs::is_symlink(dir / "enlace.sql"));
    EXPECT_TRUE(fs::is_symlink(dir / "colgante.sql"));
    EXPECT_EQ(Leo(dir / "real" / "s.sql"), Solo(0));
    EXPECT_EQ(Leo(dir / "real" / "nuevo.sql"), Solo(8));
    EXPECT_EQ(prueba::NombresEn(dir / "real"), (std::set<std::string>{"s.sql", "nuevo.sql"}));
}

TEST_F(Colocacion, WhatIsNotARegularFileIsWrittenStraightAndNeverReplaced)
{
    const fs::path fifo = dir / "tubo";
    // Opening a FIFO for writing blocks until a reader opens it, so the reader below must start on
    // its own thread first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Two engines into one FIFO: one script after the other, not table by table.
    auto leido = std::async(std::launch::async, [&] { return Leo(fifo); });
    // Answers are queued, but none may be used: nothing but a regular file is ever asked about.
    ui.respuestas = {true, true};
    // /dev/null takes the other two engines' scripts and is left as it is.
    const auto resultados = Corro({{0, fifo.string()}, {5, "/dev/null"}, {8, fifo.string()}, {10, "/dev/null"}});
    ASSERT_TRUE(TodosEscritos(resultados));
    EXPECT_TRUE(ui.preguntas.empty());
    const std::string texto = leido.get();
    // Both scripts reach the reader whole and in order, not interleaved.
    EXPECT_EQ(texto, Solo(0) + Solo(8));
    // The reported size is that of the engine's own script, not the total the pipe carried.
    EXPECT_EQ(resultados[0].TamanoDatos, Solo(0).size());
    EXPECT_TRUE(fs::is_fifo(fifo));
    // No temporary file was made beside the FIFO.
    EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"tubo"});
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Colocacion, ASecondScriptOfTheRunForTheSameFileAsksWhenItIsPlaced)
{
    const fs::path ruta = dir / "a.sql";
    const fs::path indice = dir / "aidx.sql";
    // The same file as ruta, spelled through . and sub/.., so the run must see it as one file; sub
    // is created so this spelling resolves.
    const std::string mismo = (dir / "." / "sub" / ".." / "a.sql").string();
    fs::create_directories(dir / "sub");
    // Says which text the file must end with, as an index into esperados below.
    enum Esperado { S0S8, S8, ViejoS0S8, S0I8 };
    struct Caso {
        const char* nombre;
        bool indices;
        std::vector<std::pair<int, std::string>> motores;
        std::string antes;
        std::deque<bool> respuestas;
        std::vector<fs::path> preguntas;
        Esperado esperado;
    };
    // In the first two cases the file is new, so only the second script asks: No appends it after
    // the first, Yes leaves only the second. With an old file both scripts ask. In the last case,
    // engine 8's index file is the path engine 0 used for its data.
    const Caso casos[] = {
        {"No", false, {{0, ruta.string()}, {8, mismo}}, "", {false}, {mismo}, S0S8},
        {"Yes", false, {{0, ruta.string()}, {8, mismo}}, "", {true}, {mismo}, S8},
        {"old file, No twice", false, {{0, ruta.string()}, {8, mismo}}, "viejo", {false, false}, {ruta, mismo}, ViejoS0S8},
        {"index into another engine's data file", true, {{0, indice.string()}, {8, ruta.string()}}, "", {false}, {indice},
         S0I8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only regular files are removed, so sub survives for the next case's spelling.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) fs::remove(e.path());
        if (!c.antes.empty()) prueba::EscriboTexto(ruta, c.antes);
        p.Opciones.Indices = c.indices;
        // Computed before ui is reset; Solo runs with its own silent interface in any case.
        const std::string s0 = Solo(0), s8 = Solo(8), i8 = Solo(8, true);
        const std::string esperados[] = {s0 + s8, s8, "viejo" + s0 + s8, s0 + i8};
        ui = {};
        ui.respuestas = c.respuestas;
        ASSERT_TRUE(TodosEscritos(Corro(c.motores)));
        std::vector<std::string> preguntas;
        for (const fs::path& q : c.preguntas) preguntas.push_back(Pregunta(q));
        EXPECT_EQ(ui.preguntas, preguntas);
        EXPECT_EQ(Leo(c.motores[0].second), esperados[c.esperado]);
        // No hidden working file may be left behind in dir.
        for (const std::string& nombre : prueba::NombresEn(dir)) EXPECT_FALSE(nombre.starts_with(".")) << nombre;
    }
}

TEST_F(Colocacion, AFailedAppendLeavesTheFileAtItsOldLength)
{
    const fs::path ruta = dir / "grande.sql";
    const std::string viejo(100000, 'x');
    prueba::EscriboTexto(ruta, viejo);
    ui.respuestas = {false};
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    std::vector<ResultadoMotor> resultados;
    {
        const ProtejoSenales senales;  // a write past the limit fails instead of ending the process
        rlimit limite = antes;
        // Only 100 bytes past the old length are allowed, so appending the script must fail
        // partway.
        limite.rlim_cur = viejo.size() + 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        resultados = Corro({{8, ruta.string()}});
        // The limit is restored inside the block, before any assertion can leave it lowered.
        setrlimit(RLIMIT_FSIZE, &antes);
    }
    ASSERT_EQ(resultados.size(), 1u);
    EXPECT_EQ(resultados[0].Estado, EstadoMotor::Fallido);
    EXPECT_EQ(ui.errores.size(), 1u);
    // The failed append is rolled back to the old 100000 bytes, and no temporary file remains.
    EXPECT_EQ(Leo(ruta), viejo);
    EXPECT_EQ(prueba::NombresEn(dir), std::set<std::string>{"grande.sql"});
}

TEST(ClaveArchivo, OneKeyForEveryPathToTheSameFile)
{
    const prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
    fs::create_directories(dir / "sub");
    prueba::EscriboTexto(dir / "a.sql", "a");
    prueba::EscriboTexto(dir / "b.sql", "b");
    fs::create_symlink("a.sql", dir / "enlace.sql");
    fs::create_hard_link(dir / "a.sql", dir / "duro.sql");
    fs::create_symlink(dir / "falta.sql", dir / "colgante.sql");
    const fs::path anterior = fs::current_path();
    // Relative paths below resolve from sub, so ".." reaches dir; the old working directory is
    // restored at the end.
    fs::current_path(dir / "sub");
    const std::string a = ClaveArchivo((dir / "a.sql").string());
    // A relative path, one with dot segments, a symlink and a hard link all name a.sql, so all
    // must share its key.
    for (const std::string igual : {"../a.sql", "./../sub/../a.sql", "../enlace.sql", "../duro.sql"})
        EXPECT_EQ(ClaveArchivo(igual), a) << igual;
    EXPECT_NE(ClaveArchivo("../b.sql"), a);
    // A dangling link is keyed like the missing file it names. A missing file is keyed by its
    // normalised path, so different missing names get different keys.
    EXPECT_EQ(ClaveArchivo("../colgante.sql"), ClaveArchivo((dir / "falta.sql").string()));
    EXPECT_EQ(ClaveArchivo("../falta.sql"), ClaveArchivo((dir / "sub" / ".." / "falta.sql").string()));
    EXPECT_NE(ClaveArchivo("../falta.sql"), ClaveArchivo("../otra.sql"));
    fs::current_path(anterior);
}

TEST(Conversor, EachCharacterTheSetCannotHoldBecomesOneQuestionMark)
{
    struct Caso {
        const char* charset;
        const char* entrada;
        const char* salida;
    };
    // Each byte that is not valid UTF-8 becomes one question mark, even both bytes of a cut
    // sequence. A character the target set lacks, like the euro sign in ISO-8859-1, also becomes
    // one.
    const Caso casos[] = {
        {"UTF-8", "creación", "creación"},
        {"UTF-8", "a\xff" "b", "a?b"},
        {"UTF-8", "abcdefghij\xc3" "klmnopqrstu", "abcdefghij?klmnopqrstu"},  // a sequence cut by ASCII
        {"UTF-8", "añ\xe2\x82" "b€", "añ??b€"},
        {"ISO-8859-1", "creación", "creaci\xf3n"},
        {"ISO-8859-1", "€ y Ä", "? y \xc4"},
        {"ISO-8859-1", "a\xff" "ñ", "a?\xf1"},
        {"ASCII", "UMSÄTZE", "UMS?TZE"},
        {"ISO-8859-15", "€", "\xa4"},
    };
    for (const Caso& c : casos) {
        const Conversor conversor(c.charset);
        // The leading "<" checks that Agrego appends to what destino already holds.
        std::string destino = "<";
        conversor.Agrego(destino, c.entrada);
        EXPECT_EQ(destino, std::string("<") + c.salida) << c.charset << " " << c.entrada;
    }
}

}  // namespace
}  // namespace tarvilo
