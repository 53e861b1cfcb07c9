// The TARGET of the command line, the password's sources and the names as
// the engines keep them: plain functions, each checked with a table of cases.
#include "destinos/destino.h"
#include "destinos/rasgos_destino.h"
#include "destinos/secreto.h"

#include "copias.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tarvilo::destinos {
namespace {

struct CasoDestino {
    const char* Texto;
    MotorDestino Motor;
    const char* Usuario;
    const char* Servidor;
    std::uint16_t Puerto;
    const char* Base;
    const char* Parametros;  // "k=v;k=v"
};

std::string Parametros(const Destino& d)
{
    std::string s;
    for (const auto& [k, v] : d.Parametros) s += k + "=" + v + ";";
    return s;
}

TEST(LeoDestino, ReadsEveryFormOfTarget)
{
    const CasoDestino casos[] = {
        {"postgresql://ana@db.example:5433/ventas?sslmode=require", MotorDestino::PostgreSQL, "ana", "db.example", 5433,
         "ventas", "sslmode=require;"},
        {"postgres://localhost/ventas", MotorDestino::PostgreSQL, "", "localhost", 0, "ventas", ""},
        {"postgresql://ana@/ventas?host=/run/pg&port=5444", MotorDestino::PostgreSQL, "ana", "", 0, "ventas",
         "host=/run/pg;port=5444;"},
        {"postgresql://[::1]:6000/b%C3%A1sica", MotorDestino::PostgreSQL, "", "::1", 6000, "básica", ""},
        {"postgresql://ana%40corp@h/d", MotorDestino::PostgreSQL, "ana@corp", "h", 0, "d", ""},
        {"mysql://root@localhost/tienda?socket=/tmp/m.sock", MotorDestino::MariaDB, "root", "localhost", 0, "tienda",
         "socket=/tmp/m.sock;"},
        {"mariadb://h:3307/tienda", MotorDestino::MariaDB, "", "h", 3307, "tienda", ""},
        {"firebird://SYSDBA@fb:3051//var/lib/firebird/v.fdb", MotorDestino::Firebird, "SYSDBA", "fb", 3051,
         "/var/lib/firebird/v.fdb", ""},
        {"firebird://fb/alias", MotorDestino::Firebird, "", "fb", 0, "alias", ""},
        {"/tmp/datos/Ventas.FDB", MotorDestino::Firebird, "", "", 0, "/tmp/datos/Ventas.FDB", ""},
        {"ventas.fdb", MotorDestino::Firebird, "", "", 0, "ventas.fdb", ""},
        {"sqlite:nwind.sqlite", MotorDestino::SQLite, "", "", 0, "nwind.sqlite", ""},
        {"sqlite:/tmp/a b/c.db", MotorDestino::SQLite, "", "", 0, "/tmp/a b/c.db", ""},
    };
    for (const CasoDestino& c : casos) {
        SCOPED_TRACE(c.Texto);
        const Destino d = LeoDestino(c.Texto);
        EXPECT_EQ(d.Motor, c.Motor);
        EXPECT_EQ(d.Usuario, c.Usuario);
        EXPECT_EQ(d.Servidor, c.Servidor);
        EXPECT_EQ(d.Puerto, c.Puerto);
        EXPECT_EQ(d.Base, c.Base);
        EXPECT_EQ(Parametros(d), c.Parametros);
        EXPECT_EQ(d.Texto, c.Texto);
    }
}

TEST(LeoDestino, RefusesWhatIsNoTargetSayingWhy)
{
    const struct {
        const char* Texto;
        const char* Motivo;  // a part of the message
    } casos[] = {
        {"postgresql://ana:secreta@h/d", "TARVILO_DB_PASSWORD"},
        {"postgresql://ana:@h/d", "--db-password-file"},
        {"postgresql://ana:secreta@[::1]:5/d?password=secreta", "TARVILO_DB_PASSWORD"},
        {"mysql://h/d?password=secreta&socket=s", "TARVILO_DB_PASSWORD"},
        {"postgresql://h:0/d", "puerto «0»"},
        {"postgresql://h:70000/d", "puerto «70000»"},
        {"postgresql://h:x1/d", "puerto «x1»"},
        {"postgresql://h", "falta el nombre de la base"},
        {"mysql://h/", "falta el nombre de la base"},
        {"mysql://h/d?ssl=1", "no admite el parámetro «ssl»"},
        {"firebird:///x.fdb", "falta el servidor"},
        {"firebird://h", "falta la ruta"},
        {"sqlite:", "falta la ruta"},
        {"postgresql://h/d%2", "«%»"},
        {"postgresql://h/d%00", "carácter nulo"},
        {"postgresql://[::1/d", "«]»"},
        {"oracle://h/d", "no es postgresql://"},
        {"ventas.mdb", "no es postgresql://"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        try {
            LeoDestino(c.Texto);
            ADD_FAILURE() << "aceptado";
        } catch (const ErrorDestino& e) {
            EXPECT_EQ(e.Tipo(), Falla::Uso);
            EXPECT_NE(std::string(e.what()).find(c.Motivo), std::string::npos) << e.what();
            // The password written in the URL is never repeated in the message.
            EXPECT_EQ(std::string(e.what()).find("secreta"), std::string::npos);
        }
    }
}

TEST(ErrorDestino, NamesTheTargetAndTheTable)
{
    const ErrorDestino con(Falla::Restriccion, "sqlite:a.db", "CLIENTES", "UNIQUE constraint failed");
    EXPECT_STREQ(con.what(), "sqlite:a.db rechazó una fila (tabla CLIENTES): UNIQUE constraint failed");
    const ErrorDestino sin(Falla::Conexion, "mysql://h/d", "", "Connection refused");
    EXPECT_STREQ(sin.what(), "No se pudo conectar con mysql://h/d: Connection refused");
}

// The variable is the process's: each case sets it and puts it back.
class Variable {
public:
    Variable(const char* nombre, const char* valor) : nombre_(nombre)
    {
        if (const char* antes = std::getenv(nombre)) antes_ = antes;
        if (valor != nullptr) {
            setenv(nombre, valor, 1);
        } else {
            unsetenv(nombre);
        }
    }
    ~Variable()
    {
        if (antes_) {
            setenv(nombre_, antes_->c_str(), 1);
        } else {
            unsetenv(nombre_);
        }
    }

private:
    const char* nombre_;
    std::optional<std::string> antes_;
};

TEST(ContrasenaDada, TakesTheFileFirstThenTheVariable)
{
    const prueba::CarpetaTemporal carpeta;
    const auto archivo = carpeta / "clave";
    std::ofstream(archivo) << "de archivo\r\nsegunda línea\n";
    const auto vacio = carpeta / "vacio";
    std::ofstream{vacio};
    const Destino d = LeoDestino("sqlite:x.db");
    const struct {
        const char* Archivo;
        const char* Variable;
        std::optional<std::string> Esperada;
    } casos[] = {
        {"clave", "de variable", "de archivo"},
        {"vacio", "de variable", ""},
        {"", "de variable", "de variable"},
        {"", "", ""},
        {"", nullptr, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.Archivo) + " / " + (c.Variable ? c.Variable : "(sin variable)"));
        const Variable v("TARVILO_DB_PASSWORD", c.Variable);
        FuentesContrasena f;
        if (*c.Archivo) f.Archivo = (carpeta / c.Archivo).string();
        const auto dada = ContrasenaDada(f, d);
        ASSERT_EQ(dada.has_value(), c.Esperada.has_value());
        if (dada) {
            EXPECT_EQ(dada->Texto(), *c.Esperada);
        }
    }
    FuentesContrasena falta;
    falta.Archivo = (carpeta / "no-existe").string();
    try {
        ContrasenaDada(falta, d);
        ADD_FAILURE() << "aceptado";
    } catch (const ErrorDestino& e) {
        EXPECT_EQ(e.Tipo(), Falla::Uso);
        EXPECT_NE(std::string(e.what()).find("no-existe"), std::string::npos) << e.what();
    }
}

TEST(NombreGuardado, UnquotesOrFoldsAsEachEngineKeepsNames)
{
    const struct {
        MotorDestino Motor;
        const char* Escrito;
        const char* Guardado;
        const char* Citado;
    } casos[] = {
        {MotorDestino::PostgreSQL, "CLIENTES", "clientes", "\"clientes\""},
        {MotorDestino::PostgreSQL, "\"ORDER DETAILS\"", "ORDER DETAILS", "\"ORDER DETAILS\""},
        {MotorDestino::PostgreSQL, "\"a\"\"b\"", "a\"b", "\"a\"\"b\""},
        {MotorDestino::PostgreSQL, "LÍNEAS", "lÍneas", "\"lÍneas\""},
        {MotorDestino::Firebird, "clientes", "CLIENTES", "\"CLIENTES\""},
        {MotorDestino::Firebird, "\"Líneas de Pedido\"", "Líneas de Pedido", "\"Líneas de Pedido\""},
        {MotorDestino::MariaDB, "`Order Details`", "Order Details", "`Order Details`"},
        {MotorDestino::MariaDB, "`a``b`", "a`b", "`a``b`"},
        {MotorDestino::MariaDB, "Clientes", "Clientes", "`Clientes`"},
        {MotorDestino::SQLite, "Clientes", "Clientes", "\"Clientes\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Escrito);
        const std::string g = NombreGuardado(RasgosDe(c.Motor), c.Escrito, "d");
        EXPECT_EQ(g, c.Guardado);
        EXPECT_EQ(Cito(RasgosDe(c.Motor), g), c.Citado);
    }
    // What could end the name and add to the statement is refused.
    for (const char* malo : {"", "a b", "x; DROP TABLE y", "\"a\"b\"", "\"\"", "\"a", "t--", "`a`", "a\"b"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(NombreGuardado(RasgosDe(MotorDestino::PostgreSQL), malo, "d"), ErrorDestino);
    }
}

}  // namespace
}  // namespace tarvilo::destinos
