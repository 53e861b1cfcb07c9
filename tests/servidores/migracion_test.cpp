// `tarvilo-cli migrate` into the suite's servers, run as a user runs it:
// every fixture with every option, then the catalog and every value read
// by the server's own functions and compared with the reader apart from
// the command's own verification (so that a fault of the verifier cannot
// hide one of the loader); and what the command does with a target that
// already holds the tables, with a run that fails half-way and with one
// that is stopped.
#include "comparacion.h"
#include "copias.h"
#include "filas_servidor.h"
#include "fixtures.h"
#include "guion.h"
#include "servidor.h"
#include "tarvilo.h"

#include "access/origen_access.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the child process needs to reach the database as this process does
// (Firebird's embedded engine finds its lock folder through them).
std::vector<std::string> EntornoDestino()
{
    std::vector<std::string> e;
    for (const char* v : {"FIREBIRD_LOCK", "FIREBIRD_TMP", "ISC_USER"})
        if (const char* valor = std::getenv(v)) e.push_back(std::string(v) + "=" + valor);
    return e;
}

Salida Migro(const fs::path& base, const std::string& password, const std::string& destino,
             const std::vector<std::string>& opciones, std::vector<std::string> entorno = {})
{
    std::vector<std::string> args{"migrate", base.string(), destino};
    args.insert(args.end(), opciones.begin(), opciones.end());
    for (std::string& e : EntornoDestino()) entorno.push_back(std::move(e));
    return CorroTarvilo(args, password, entorno);
}

std::string Lineas(const std::vector<std::string>& lineas)
{
    std::string r;
    for (const std::string& l : lineas) r += "  " + l + "\n";
    return r;
}

const std::vector<std::string> TodasLasOpciones{"--foreign-keys", "--views", "--comments", "--checks"};

struct Caso {
    const ArchivoPrueba* A;
    std::size_t Servidor;  // in ServidoresPrueba
    const ServidorPrueba& Destino() const { return ServidoresPrueba[Servidor]; }
    std::string Nombre() const
    {
        std::string b = A->Nombre;
        b = b.substr(0, b.find('.'));
        for (char& c : b)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
        return std::string(Destino().Nombre) + "_" + b;
    }
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.Nombre(); }

std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const ArchivoPrueba& a : ArchivosPrueba)
        for (std::size_t s = 0; s < std::size(ServidoresPrueba); ++s) casos.push_back({&a, s});
    return casos;
}

class MigracionCompleta : public ::testing::TestWithParam<Caso> {};

TEST_P(MigracionCompleta, EveryTableAndValueArrivesWithEveryOption)
{
    const Caso& caso = GetParam();
    SERVIDOR(servidor, caso.Destino().Nombre);
    const CarpetaTemporal carpeta;
    ARCHIVO(ruta, *caso.A, carpeta.Ruta());
    const std::string bd = servidor->CreoBase();
    const std::string destino = servidor->Destino(bd);
    const Salida r = Migro(*ruta, caso.A->Password, destino, TodasLasOpciones);
    ASSERT_EQ(r.Estado, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("todas las filas llegaron iguales"), std::string::npos) << r.Out;

    // The script of the same options tells which keys the engine cannot build.
    std::vector<std::string> opciones{"--modern", "--data"};
    opciones.insert(opciones.end(), TodasLasOpciones.begin(), TodasLasOpciones.end());
    fs::create_directories(carpeta / "scripts");
    const Guiones g = Genero(*ruta, caso.A->Password, caso.Destino().Motor, carpeta / "scripts", opciones);
    const auto diferencias = Diferencias(EsquemaDe(*ruta, caso.A->Password), servidor->LeoCatalogo(bd),
                                         Analizo(LeoTexto(g.Datos)).Comentarios, true);
    EXPECT_TRUE(diferencias.empty()) << "lo migrado no es lo que Access tiene:\n" << Lineas(diferencias);

    OrigenAccess origen;
    const auto access = origen.Abrir(ruta->string(), caso.A->Password);
    ComparoFilas(*servidor, bd, caso.Destino().Nombre, *access);
}

INSTANTIATE_TEST_SUITE_P(Todos, MigracionCompleta, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return info.param.Nombre(); });

// ------------------------------------------------------- a target in use

class MigracionDestino : public ::testing::TestWithParam<ServidorPrueba> {};

std::size_t CuantasTablas(Servidor& s, const std::string& bd) { return s.LeoCatalogo(bd).size(); }

// A target that holds the tables is refused untouched; --drop replaces them.
TEST_P(MigracionDestino, ATargetWithTheTablesIsRefusedUntouchedAndDropReplacesThem)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const std::string bd = s->CreoBase();
    const std::string destino = s->Destino(bd);
    const std::vector<std::string> opciones{"--foreign-keys", "--checks", "--no-verify"};
    ASSERT_EQ(Migro(nwind, "", destino, opciones).Estado, 0);
    const std::size_t tablas = CuantasTablas(*s, bd);

    const Salida otra = Migro(nwind, "", destino, opciones);
    EXPECT_EQ(otra.Estado, 1);
    EXPECT_NE(otra.Err.find(destino + " ya tiene las tablas"), std::string::npos) << otra.Err;
    EXPECT_NE(otra.Err.find("ORDERS"), std::string::npos) << otra.Err;
    EXPECT_NE(otra.Err.find("--drop"), std::string::npos) << otra.Err;
    EXPECT_EQ(CuantasTablas(*s, bd), tablas);

    const Salida drop = Migro(nwind, "", destino, {"--foreign-keys", "--checks", "--drop"});
    ASSERT_EQ(drop.Estado, 0) << drop.Out << drop.Err;
    EXPECT_EQ(CuantasTablas(*s, bd), tablas);
    OrigenAccess origen;
    ComparoFilas(*s, bd, GetParam().Nombre, *origen.Abrir(nwind.string(), ""));
}

// --schema-only creates the tables without rows; the end table says so.
TEST_P(MigracionDestino, SchemaOnlyCreatesEmptyTables)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const std::string bd = s->CreoBase();
    const Salida r = Migro(nwind, "", s->Destino(bd), {"--schema-only", "--foreign-keys", "--table", "Orders", "Customers"});
    ASSERT_EQ(r.Estado, 0) << r.Out << r.Err;
    const Catalogo c = s->LeoCatalogo(bd);
    ASSERT_EQ(c.size(), 2u);
    for (const TablaServidor& t : c) {
        const std::string citada = GetParam().Nombre == "mariadb" ? "`" + t.Nombre + "`" : "\"" + t.Nombre + "\"";
        EXPECT_EQ(s->Consulto(bd, "SELECT COUNT(*) FROM " + citada)[0][0], "0") << t.Nombre;
    }
    EXPECT_NE(r.Out.find("solo el esquema"), std::string::npos) << r.Out;
}

// A run that fails once its tables are in leaves the target as it was: a
// table of the name of one of its views is there before it, and stays alone.
TEST_P(MigracionDestino, AFailureHalfWayLeavesTheTargetAsItWas)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const std::string bd = s->CreoBase();
    ASSERT_TRUE(s->Ejecuto(bd, "CREATE TABLE INVOICES (A INTEGER);").Ok);
    const Salida r = Migro(nwind, "", s->Destino(bd), TodasLasOpciones);
    EXPECT_EQ(r.Estado, 1) << r.Out << r.Err;
    EXPECT_NE(r.Err.find(s->Destino(bd)), std::string::npos) << r.Err;
    const Catalogo c = s->LeoCatalogo(bd);
    ASSERT_EQ(c.size(), 1u) << "quedan tablas de la migración fallida";
    EXPECT_EQ(MayusculaUno(c[0].Nombre), "INVOICES");
    // What was undone is said: the transaction, or each object dropped.
    EXPECT_TRUE(r.Err.find("Deshecha la transacción") != std::string::npos || r.Err.find("Borrad") != std::string::npos)
        << r.Err;
}

// Every refused connection is one message naming the target, without the
// password, and exit status 1; a password in the TARGET is a usage error.
TEST_P(MigracionDestino, ARefusedConnectionNamesTheTarget)
{
    SERVIDOR(s, GetParam().Nombre);
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const std::string nombre(GetParam().Nombre);
    const std::string bd = s->CreoBase();
    struct Fallo {
        const char* Que;
        std::string Destino;
        std::vector<std::string> Entorno;
        int Estado;
    };
    std::vector<Fallo> fallos;
    if (nombre == "postgresql") {
        fallos.push_back({"sin servidor", "postgresql://postgres@/" + bd + "?host=/nonexistent", {}, 1});
        fallos.push_back({"una base que no existe", s->Destino("no_existe"), {}, 1});
        fallos.push_back({"la contraseña en la dirección", "postgresql://postgres:mala@localhost/" + bd, {}, 2});
    } else if (nombre == "mariadb") {
        s->Ejecuto(bd, "CREATE USER IF NOT EXISTS 'ana'@'localhost' IDENTIFIED BY 'buena';");
        std::string ana = s->Destino(bd);
        ana.replace(ana.find("root@"), 5, "ana@");
        fallos.push_back({"una contraseña equivocada", ana, {"TARVILO_DB_PASSWORD=mala"}, 1});
        fallos.push_back({"sin servidor", "mysql://root@localhost/" + bd + "?socket=/nonexistent.sock", {}, 1});
        fallos.push_back({"una base que no existe", s->Destino("no_existe"), {}, 1});
    } else if (nombre == "sqlite") {
        EscriboTexto(bd, "esto no es una base de datos SQLite");
        fallos.push_back({"un archivo que no es de SQLite", s->Destino(bd), {}, 1});
        fallos.push_back({"una carpeta que no existe", s->Destino(bd + ".no/existe.sqlite"), {}, 1});
    } else {
        fallos.push_back({"un archivo que no existe", (fs::path(bd).parent_path() / "no_existe.fdb").string(), {}, 1});
        fallos.push_back({"sin servidor", "firebird://127.0.0.1:1/" + bd, {}, 1});
    }
    for (const Fallo& f : fallos) {
        SCOPED_TRACE(f.Que);
        const Salida r = Migro(nwind, "", f.Destino, {"--connect-timeout", "5"}, f.Entorno);
        EXPECT_EQ(r.Estado, f.Estado) << r.Err;
        EXPECT_EQ(r.Err.find("mala"), std::string::npos) << "la contraseña en el mensaje: " << r.Err;
        if (f.Estado == 1) {
            EXPECT_NE(r.Err.find(f.Destino), std::string::npos) << r.Err;
        }
        EXPECT_EQ(r.Out, "") << "una tabla final sin nada hecho";
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, MigracionDestino, ::testing::ValuesIn(ServidoresPrueba),
                         [](const auto& i) { return std::string(i.param.Nombre); });

// Stopped by a signal while a table's rows are on their way, the run
// leaves the target as it was and ends with the signal's status: the
// targets that hold the whole run in one transaction.
class MigracionDetenida : public ::testing::TestWithParam<ServidorPrueba> {};
constexpr ServidorPrueba Transaccionales[] = {ServidoresPrueba[0], ServidoresPrueba[3]};

TEST_P(MigracionDetenida, AnInterruptedRunLeavesTheTargetAsItWas)
{
    SERVIDOR(s, GetParam().Nombre);
    const CarpetaTemporal carpeta;
    const ArchivoPrueba& big = ArchivosPrueba[std::size(ArchivosPrueba) - 1];
    ARCHIVO(ruta, big, carpeta.Ruta());
    const std::string bd = s->CreoBase();
    Orden o{{TARVILO_CLI, "migrate", ruta->string(), s->Destino(bd)}};
    const fs::path registro = carpeta / "registro";
    const pid_t pid = Arnes::Uno().Lanzo(o, registro);
    // Its first table's line says that rows are moving.
    const auto limite = std::chrono::steady_clock::now() + 120s;
    while (LeoTexto(registro).find("filas cargadas") == std::string::npos && Arnes::Uno().Vive(pid) &&
           std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(Arnes::Uno().Vive(pid)) << LeoTexto(registro);
    kill(pid, SIGINT);
    const std::optional<int> estado = Arnes::Uno().Espero(pid, 60s);
    ASSERT_TRUE(estado.has_value()) << "no terminó";
    EXPECT_EQ(*estado, 128 + SIGINT) << LeoTexto(registro);
    EXPECT_NE(LeoTexto(registro).find("Deshecha la transacción"), std::string::npos) << LeoTexto(registro);
    if (GetParam().Nombre == "sqlite") {
        EXPECT_FALSE(fs::exists(bd));
        for (const auto& e : fs::directory_iterator(fs::path(bd).parent_path()))
            EXPECT_FALSE(e.path().filename().string().starts_with("." + fs::path(bd).filename().string()))
                << "queda junto al destino " << e.path();
        return;
    }
    EXPECT_TRUE(s->LeoCatalogo(bd).empty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, MigracionDetenida, ::testing::ValuesIn(Transaccionales),
                         [](const auto& i) { return std::string(i.param.Nombre); });

}  // namespace
}  // namespace tarvilo::prueba
