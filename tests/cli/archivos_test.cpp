// What `generate` leaves in the script files when two scripts aim at one
// file, when the run is interrupted, and when a file cannot grow.
#include "copias.h"
#include "proceso.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::LeoTexto;

// The tests compare the text of separate runs for equality, so any time a script carries must be
// the same in every run; SOURCE_DATE_EPOCH and TZ are the standard variables for pinning it, and
// Proceso puts them in every child's environment.
const std::map<std::string, std::string> Reloj{{"SOURCE_DATE_EPOCH", "1078495629"}, {"TZ", "UTC"}};

// A schema of `tablas` tables of three fields, with a key each.
std::string EsquemaJson(int tablas)
{
    // Built by hand: with tablas = 2 the result is {"tables":[{…Tabla0…},{…Tabla1…}]}, and with 0
    // it is {"tables":[]}.
    std::string s = R"j({"tables":[)j";
    for (int t = 0; t < tablas; ++t) {
        // A comma goes before every table but the first, so the array stays valid JSON.
        if (t > 0) s += ',';
        // Tables differ only in their name, "Tabla" followed by the loop index; the three fields
        // and the PrimaryKey index on Id are the same in each.
        s += R"j({"name":"Tabla)j" + std::to_string(t) + R"j(","attributes":0,"fields":[)j"
             R"j({"name":"Id","type":4,"size":4,"attributes":16,"required":false,"defaultValue":""},)j"
             R"j({"name":"Nombre","type":10,"size":50,"attributes":0,"required":true,"defaultValue":"\"x\""},)j"
             R"j({"name":"Alta","type":8,"size":8,"attributes":0,"required":false,"defaultValue":"Now()"}],)j"
             R"j("indexes":[{"name":"PrimaryKey","primary":true,"unique":true,"fields":"+Id"}]})j";
    }
    return s + "]}";
}

// tarvilo-cli started in the background, standard input from /dev/null,
// its outputs into files; `preparo` runs in the child before it starts.
class Proceso {
public:
    Proceso(std::vector<std::string> args, const std::function<void()>& preparo = {},
            const std::string& programa = TARVILO_CLI)
    {
        // The program path becomes argv[0], ahead of the caller's arguments, as execv expects.
        args.insert(args.begin(), programa);
        // mkstemp rewrites the XXXXXX in place, so salida_ and errores_ then hold the real names
        // used for reading back and unlinking; both are opened before fork so the child inherits
        // the descriptors.
        out_ = mkstemp(salida_);
        err_ = mkstemp(errores_);
        // In the child (pid 0) the standard streams are rewired and the program replaces the
        // process; the parent returns at once, leaving the child running until Espero or the
        // destructor.
        pid_ = fork();
        if (pid_ == 0) {
            // With standard input from /dev/null the program has no terminal to ask a password on.
            const int nulo = open("/dev/null", O_RDONLY);
            dup2(nulo, STDIN_FILENO);
            dup2(out_, STDOUT_FILENO);
            dup2(err_, STDERR_FILENO);
            // The environment is set before preparo and execv, so both the hook and the program
            // see it.
            prueba::PreparoEntorno(Reloj);
            // preparo runs in the child after the redirections, so any limit or identity change it
            // makes reaches only the program, never the test process.
            if (preparo) preparo();
            auto argv = prueba::Argumentos(args);
            execv(argv[0], argv.data());
            // _exit skips the atexit handlers and buffered output copied from the test by fork;
            // 127 marks a failed execv.
            _exit(127);
        }
    }
    ~Proceso()
    {
        // A child still running at destruction is killed and reaped so none outlives the test;
        // terminado_ stops a second wait after Espero.
        if (pid_ > 0 && !terminado_) {
            kill(pid_, SIGKILL);
            Espero();
        }
        // The output files are removed whether or not Espero read them.
        unlink(salida_);
        unlink(errores_);
    }
    // A copy would kill, wait on and unlink the same child and files twice.
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    pid_t Pid() const { return pid_; }

    // Exit status, or -(signal) when a signal ended it.
    prueba::Resultado Espero()
    {
        int estado = 0;
        // Blocks until the child ends.
        waitpid(pid_, &estado, 0);
        terminado_ = true;
        prueba::Resultado r;
        // A normal exit gives its status, e.g. 2; a death by signal gives the negated signal
        // number, e.g. -9 after SIGKILL.
        r.Salida = WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
        // The parent's copies of the descriptors are closed; the outputs are then read back by
        // name.
        close(out_);
        close(err_);
        r.Out = prueba::Contenido(salida_);
        r.Err = prueba::Contenido(errores_);
        return r;
    }

private:
    // The array, not a literal, is needed because mkstemp writes into it; 32 bytes hold the
    // 23-character template and its terminator.
    char salida_[32] = "/tmp/tarvilo_out_XXXXXX";
    char errores_[32] = "/tmp/tarvilo_err_XXXXXX";
    int out_ = -1, err_ = -1;
    pid_t pid_ = -1;
    bool terminado_ = false;
};

// Prepends the generate subcommand and runs the program to its end, returning its status and both
// outputs.
prueba::Resultado Genero(const std::vector<std::string>& args, const std::function<void()>& preparo = {},
                         const std::string& programa = TARVILO_CLI)
{
    std::vector<std::string> todos{"generate"};
    todos.insert(todos.end(), args.begin(), args.end());
    Proceso p(todos, preparo, programa);
    return p.Espero();
}

class Archivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder holding s.json, a schema of three tables.
        json = (dir / "s.json").string();
        prueba::EscriboTexto(json, EsquemaJson(3));
    }
    // The script that engine `motor` writes alone, with `extra` options.
    std::string Solo(const std::string& motor, const std::vector<std::string>& extra = {}, bool indices = false)
    {
        // A separate folder keeps the reference run away from the files the test checks.
        const prueba::CarpetaTemporal otra;
        std::vector<std::string> args{json, "--engine", motor + "=" + (otra / "s.sql").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = Genero(args);
        EXPECT_EQ(r.Salida, 0) << r.Err;
        // With indices the index script is read from sidx.sql, the data script's name with idx
        // before the extension; otherwise the data script itself.
        return LeoTexto(otra / (indices ? "sidx.sql" : "s.sql"));
    }

    // carpeta is declared before dir because members are built in declaration order and dir's
    // initializer reads carpeta's path.
    prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
    std::string json;
};

TEST_F(Archivos, TwoScriptsForOneFileAreRefusedUnlessAppended)
{
    const std::string s = (dir / "s.sql").string();
    const std::string a = (dir / "a.sql").string();
    const std::string aidx = (dir / "aidx.sql").string();
    fs::create_directories(dir / "sub");
    // The relative target resolves inside dir, so enlace.sql is s.sql under another name.
    fs::create_symlink("s.sql", dir / "enlace.sql");
    struct Caso {
        const char* nombre;
        std::vector<std::string> args;
        std::string archivo;
        std::vector<std::string> nombrados;  // what the refusal names
        std::string esperado;                // the file's text with --append
    };
    // Each case reaches one file by two routes: the same path spelled through sub/.., a symbolic
    // link, an index script landing on another engine's data file, and the --modern engine names.
    const Caso casos[] = {
        {"two engines",
         {"--engine", "5=" + s, "--engine", "postgresql=" + (dir / "sub" / ".." / "s.sql").string()},
         s,
         {"el script de datos de MySQL ('" + s + "')", "el script de datos de PostGreSQL 7.1 ('"},
         Solo("5") + Solo("8")},
        {"a link to another engine's file",
         {"--engine", "8=" + (dir / "enlace.sql").string(), "--engine", "mysql=" + s},
         s,
         {"MySQL", "PostGreSQL 7.1"},
         Solo("5") + Solo("8")},
        {"an index file onto another engine's data file",
         {"--engine", "8=" + a, "--engine", "0=" + aidx, "--indices"},
         aidx,
         {"el script de datos de SQL Server 6.5 ('" + aidx + "')", "el script de índices de PostGreSQL 7.1 ('" + aidx + "')"},
         Solo("0", {"--indices"}) + Solo("8", {"--indices"}, true)},
        {"today's releases, named as their headers name them",
         {"--engine", "5=" + s, "--engine", "postgresql=" + s, "--modern"},
         s,
         {"el script de datos de MySQL 8.0 y MariaDB 10.11 ('" + s + "')", "el script de datos de PostgreSQL 13-17 ('"},
         Solo("5", {"--modern"}) + Solo("8", {"--modern"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // With --overwrite and without it the clash is refused alike: exit 2, both scripts named,
        // --append suggested, and no file written.
        for (const char* sobre : {"--overwrite", ""}) {
            std::vector<std::string> args{json};
            args.insert(args.end(), c.args.begin(), c.args.end());
            if (*sobre != '\0') args.push_back(sobre);
            const auto r = Genero(args);
            EXPECT_EQ(r.Salida, 2) << r.Err;
            for (const std::string& nombre : c.nombrados) EXPECT_NE(r.Err.find(nombre), std::string::npos) << r.Err;
            EXPECT_NE(r.Err.find("--append"), std::string::npos) << r.Err;
            EXPECT_FALSE(fs::exists(c.archivo));
            // a is the third case's other data file: no script is written when any of them
            // clashes.
            EXPECT_FALSE(fs::exists(a));
        }
        // With --append the same arguments succeed and the shared file holds the concatenation
        // given in esperado.
        std::vector<std::string> args{json, "--append"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Genero(args);
        ASSERT_EQ(r.Salida, 0) << r.Err;
        EXPECT_EQ(LeoTexto(c.archivo), c.esperado);
        // Clearing every output between cases, including aidxidx.sql, the index script of the
        // engine writing aidx.sql, keeps one case's text from being appended to the next.
        fs::remove(s);
        fs::remove(a);
        fs::remove(aidx);
        fs::remove(dir / "aidxidx.sql");
    }
}

TEST_F(Archivos, ASignalMidRunLeavesTheOldFilesAndNoTemporaryOne)
{
    const fs::path grande = dir / "grande.json";
    // 20000 tables make the run long enough to be caught while writing.
    prueba::EscriboTexto(grande, EsquemaJson(20000));
    for (const int senal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(senal);
        // One folder per signal, so what one run leaves cannot pass for the other's.
        const fs::path trabajo = dir / ("senal" + std::to_string(senal));
        fs::create_directories(trabajo);
        // A known old text shows afterwards whether pg.sql was replaced.
        prueba::EscriboTexto(trabajo / "pg.sql", "viejo");
        Proceso p({"generate", grande.string(), "--engine", "8=" + (trabajo / "pg.sql").string(), "--engine",
                   "0=" + (trabajo / "ss.sql").string(), "--indices", "--overwrite"});
        // Waits until a temporary script has received text, then freezes the run there.
        bool aMedias = false;
        // Polls about once a millisecond, up to 20000 times, for a dot-named file with some
        // content; the error_code overload of file_size does not throw if the file disappears
        // between listing and measuring.
        for (int i = 0; i < 20000 && !aMedias; ++i) {
            for (const auto& e : fs::directory_iterator(trabajo)) {
                std::error_code ec;
                if (e.path().filename().string().starts_with(".") && fs::file_size(e.path(), ec) > 0) aMedias = true;
            }
            if (!aMedias) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(aMedias) << "the run never wrote a temporary script";
        // SIGSTOP cannot be caught, so the run stays frozen while the temporary file is checked
        // and the signal is queued.
        kill(p.Pid(), SIGSTOP);
        bool temporal = false;
        for (const std::string& n : prueba::NombresEn(trabajo)) temporal = temporal || n.starts_with(".");
        ASSERT_TRUE(temporal) << "the run ended before the signal: the schema is too small for this machine";
        kill(p.Pid(), senal);
        // The queued signal is delivered once SIGCONT resumes the process.
        kill(p.Pid(), SIGCONT);
        const auto r = p.Espero();
        // A normal exit with 128 plus the signal, e.g. 130 for SIGINT (2), shows the program
        // handled it and cleaned up; being killed outright would show as a negative value.
        EXPECT_EQ(r.Salida, 128 + senal) << r.Err;
        EXPECT_EQ(LeoTexto(trabajo / "pg.sql"), "viejo");
        // Only pg.sql remains: ss.sql, absent before, was not created, and no temporary file is
        // left.
        EXPECT_EQ(prueba::NombresEn(trabajo), std::set<std::string>{"pg.sql"});
    }
}

TEST_F(Archivos, AFileThatCannotGrowFailsTheEngineAndKeepsTheOldText)
{
    const std::string viejo = "viejo";
    prueba::EscriboTexto(dir / "pg.sql", viejo);
    // The file size limit stands in for a full disk: writes past it fail.
    const auto r = Genero({json, "--engine", "8=" + (dir / "pg.sql").string(), "--engine",
                           "5=" + (dir / "my.sql").string(), "--overwrite"},
                          [] {
                              // A 200-byte limit, set only in the child.
                              const rlimit limite{200, 200};
                              setrlimit(RLIMIT_FSIZE, &limite);
                          });
    EXPECT_EQ(r.Salida, 1) << r.Err;
    EXPECT_NE(r.Err.find("Error Nro.: "), std::string::npos) << r.Err;
    EXPECT_EQ(LeoTexto(dir / "pg.sql"), viejo);
    // Neither my.sql nor any temporary file is left in the folder.
    EXPECT_EQ(prueba::NombresEn(dir), (std::set<std::string>{"s.json", "pg.sql"}));

    // /dev/full fails every write for lack of space; without it the rest of the test is skipped.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Without --overwrite: the PostgreSQL script goes to /dev/full while MySQL's still goes to
    // my.sql, which must equal the reference run, so one engine's failure does not stop the other.
    const auto lleno = Genero({json, "--engine", "8=/dev/full", "--engine", "5=" + (dir / "my.sql").string()});
    EXPECT_EQ(lleno.Salida, 1) << lleno.Err;
    EXPECT_TRUE(lleno.Err.starts_with("Error Nro.: 61\n\nDisco lleno '/dev/full'.")) << lleno.Err;
    EXPECT_EQ(LeoTexto(dir / "my.sql"), Solo("5"));
}

TEST_F(Archivos, AFileTheUserCannotWriteIsNotReplaced)
{
    const fs::path ruta = dir / "pg.sql";
    prueba::EscriboTexto(ruta, "viejo");
    std::function<void()> preparo;
    std::string programa = TARVILO_CLI;
    if (geteuid() == 0) {
        // Root may write anything: the run is made by an ordinary user, from a
        // copy of the program that user can reach (a build under /root is not).
        fs::permissions(dir, fs::perms::all);
        // The folder is open to every user and the schema readable, so only pg.sql itself, owned
        // by root, stands in the run's way.
        fs::permissions(json, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        // A copy inside dir is reachable by the other user.
        programa = (dir / "tarvilo-cli").string();
        fs::copy_file(TARVILO_CLI, programa);
        fs::permissions(programa, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                      fs::perms::group_read | fs::perms::others_read);
        preparo = [] {
            // The group is changed before the user, since once the user id is dropped the group
            // may no longer be changeable; either failure exits 126, reported as not becoming an
            // ordinary user.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        };
    } else {
        // For an ordinary user, making the file read-only for its owner is enough.
        fs::permissions(ruta, fs::perms::owner_read);
    }
    const auto r = Genero({json, "--engine", "8=" + ruta.string(), "--overwrite"}, preparo, programa);
    ASSERT_NE(r.Salida, 126) << "cannot become an ordinary user";
    EXPECT_EQ(r.Salida, 1) << r.Err;
    EXPECT_TRUE(r.Err.starts_with("Error Nro.: 75\n\n")) << r.Err;
    EXPECT_EQ(LeoTexto(ruta), "viejo");
    std::set<std::string> esperados{"s.json", "pg.sql"};
    // The copied program sits in dir, so it appears in the listing.
    if (programa != TARVILO_CLI) esperados.insert("tarvilo-cli");
    EXPECT_EQ(prueba::NombresEn(dir), esperados);
}

}  // namespace
}  // namespace tarvilo
