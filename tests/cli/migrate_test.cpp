// `migrate` as a user runs it, into a SQLite file, which needs no server:
// what it refuses before touching anything, and what it shows on standard
// output, on standard error and on a terminal.
#include "copias.h"
#include "fixtures.h"
#include "proceso.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Ejecuto;

class Migrate : public ::testing::Test {
protected:
    prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
    const std::string destino = "sqlite:" + (dir / "n.sqlite").string();
};

TEST_F(Migrate, UsageErrorsWriteNothing)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[],"indexes":[]}]})";
    const struct {
        const char* Que;
        std::vector<std::string> Args;
    } casos[] = {
        {"sin destino", {"migrate", nwind.string()}},
        {"la contraseña en la dirección", {"migrate", nwind.string(), "postgresql://ana:secreta@localhost/ventas"}},
        {"un motor que no es destino", {"migrate", nwind.string(), "oracle://localhost/ventas"}},
        {"una tabla que no existe", {"migrate", nwind.string(), destino, "--table", "Falta"}},
        {"un usuario de blancos", {"migrate", nwind.string(), destino, "--grant", "  "}},
        {"filas de un esquema JSON", {"migrate", json.string(), destino}},
        {"una espera fuera de rango", {"migrate", nwind.string(), destino, "--connect-timeout", "0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Que);
        const auto r = Ejecuto(c.Args);
        EXPECT_EQ(r.Salida, 2) << r.Err;
        EXPECT_TRUE(r.Err.starts_with("Uso incorrecto: ")) << r.Err;
        EXPECT_NE(r.Err.find("Uso: tarvilo-cli migrate [OPCIONES] BASE DESTINO"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("secreta"), std::string::npos) << "la contraseña en el mensaje";
        EXPECT_EQ(r.Out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "n.sqlite"));
}

// Without a terminal: one line per finished table on standard error, the
// end table and the last word on standard output; a second run is refused.
TEST_F(Migrate, IntoSqliteTheEndTableAndOneLinePerTable)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const auto r = Ejecuto({"migrate", nwind.string(), destino, "--table", "Shippers", "Orders", "--views"});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(r.Err.find('\r'), std::string::npos) << "avance en el lugar sin terminal";
    for (const char* linea : {"Shippers: 3 filas cargadas (", "Orders: 830 filas cargadas (",
                              "Shippers: 3 filas verificadas (", "Orders: 830 filas verificadas ("})
        EXPECT_NE(r.Err.find(linea), std::string::npos) << linea << "\n" << r.Err;
    EXPECT_TRUE(r.Out.starts_with("Tabla     Leídas  Cargadas  Verificadas  Como NULL  Tiempo\n")) << r.Out;
    EXPECT_NE(r.Out.find("\nShippers       3         3            3          0  "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\nTotal        833       833          833          0  "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\nMigrada a " + destino + ": todas las filas llegaron iguales.\n"), std::string::npos)
        << r.Out;

    const auto otra = Ejecuto({"migrate", nwind.string(), destino, "--table", "Orders"});
    EXPECT_EQ(otra.Salida, 1);
    EXPECT_NE(otra.Err.find(destino + " ya tiene la tabla ORDERS: no se escribió nada"), std::string::npos) << otra.Err;
    EXPECT_EQ(otra.Out, "");
}

// On a terminal the table being loaded is one line, written over in place.
TEST_F(Migrate, OnATerminalTheProgressIsOneLineInPlace)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const auto r = prueba::EjecutoEnTerminal({"migrate", nwind.string(), destino, "--table", "Orders"}, "", "");
    ASSERT_EQ(r.Salida, 0) << r.Out;
    EXPECT_NE(r.Out.find("\r\033[KCargando Orders: "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\r\033[KVerificando Orders: "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Orders: 830 filas verificadas ("), std::string::npos) << r.Out;
}

}  // namespace
}  // namespace tarvilo
