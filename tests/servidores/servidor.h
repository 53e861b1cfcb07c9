// The real servers that scripts are loaded into: PostgreSQL, MariaDB and
// Firebird from Debian's packages, each started on first use inside the
// harness's folder and stopped at the end of the suite, and SQLite's shell.
#pragma once

#include "arnes.h"
#include "catalogo.h"
#include "fixtures.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvilo::prueba {

// The outcome of loading a script, or of running a few statements.
struct Resultado {
    bool Ok = true;
    std::string Archivo;    // the script's file name
    int Linea = 0;          // the script line the server's report points at; 0 when none
    int Desde = 0, Hasta = 0;  // the lines of the failing statement
    std::string Sentencia;  // the failing statement as the script has it
    std::string Error;      // the server's own report
};

// One paragraph for a failure message: server, script, statement and error.
std::string Describo(const Resultado& r, std::string_view servidor);

// A server's package is not installed.
class FaltaPaquete : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Servidor {
public:
    virtual ~Servidor() = default;
    virtual std::string Nombre() const = 0;  // with its version, for messages
    virtual int Motor() const = 0;           // the engine whose scripts it takes

    // A new empty database; what it returns names it to the other calls.
    virtual std::string CreoBase() = 0;
    // Loads a script file as tarvilo-cli writes it, stopping at the first error.
    virtual Resultado CargoScript(const std::string& base, const std::filesystem::path& script) = 0;
    // Runs statements, each ended by ";", as a script.
    Resultado Ejecuto(const std::string& base, const std::string& sql);
    // The rows of a query, every value as text; NULL gives the empty text.
    // Throws std::runtime_error with the server's report when it fails.
    virtual Filas Consulto(const std::string& base, const std::string& sql) = 0;
    virtual Catalogo LeoCatalogo(const std::string& base) = 0;
    // The database as tarvilo-cli's TARGET names it, to connect to it from
    // this process.
    virtual std::string Destino(const std::string& base) = 0;

    // Stops it and waits until it is gone. One never stopped is stopped by
    // the watcher once the suite ends.
    virtual void Detengo() = 0;

protected:
    static Resultado Cargado(const std::filesystem::path& script);
    // The script's failing statement, found from the line the server reported.
    static Resultado Fallo(const std::filesystem::path& script, int linea, std::string error);
    int bases_ = 0;
};

// The server of that short name ("postgresql", "mariadb", "firebird", "sqlite"), started
// on first use. Throws FaltaPaquete when its package is missing, and
// std::runtime_error, then and on every later call, when it fails to start.
Servidor& ServidorDe(std::string_view nombre);
// Stops every server started, then removes the harness's folder.
void DetengoServidores();

// The servers, for the tables of cases: short name and engine. SQLite's is
// no server but its shell over a file, which the cases treat alike.
struct ServidorPrueba {
    std::string_view Nombre;
    int Motor;
};
inline constexpr ServidorPrueba ServidoresPrueba[] = {{"postgresql", 8}, {"mariadb", 5}, {"firebird", 6}, {"sqlite", 11}};
inline void PrintTo(const ServidorPrueba& s, std::ostream* os) { *os << s.Nombre; }

}  // namespace tarvilo::prueba

// Declares `var` as the server `nombre`, or skips the test (fails it under
// CI) when its package is missing; a server that does not start fails it.
#define SERVIDOR(var, nombre)                                                        \
    ::tarvilo::prueba::Servidor* var = nullptr;                                      \
    try {                                                                            \
        var = &::tarvilo::prueba::ServidorDe(nombre);                                \
    } catch (const ::tarvilo::prueba::FaltaPaquete& falta) {                         \
        if (::tarvilo::prueba::EnCI()) FAIL() << falta.what();                       \
        GTEST_SKIP() << falta.what();                                                \
    } catch (const std::exception& error) {                                          \
        FAIL() << error.what();                                                      \
    }
