// Where a migration goes: the TARGET of the command line read into its
// parts, and the failures every target reports in one form.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvilo::destinos {

enum class MotorDestino : std::uint8_t { PostgreSQL, MariaDB, Firebird, SQLite };

struct Destino {
    MotorDestino Motor = MotorDestino::SQLite;
    std::string Usuario;         // empty: the engine's own default
    std::string Servidor;        // host; empty: the local socket, or Firebird embedded
    std::uint16_t Puerto = 0;    // 0: the engine's own default
    std::string Base;            // the database's name, or its file (Firebird, SQLite)
    // What follows "?", decoded: libpq's keywords for PostgreSQL, "socket"
    // for MariaDB.
    std::vector<std::pair<std::string, std::string>> Parametros;
    std::string Texto;           // as the user wrote it, for messages: it holds no password

    // The value of a parameter; empty when it is not given.
    std::string Parametro(std::string_view nombre) const;
};

// The engine's name for messages: "PostgreSQL", "MariaDB", ...
std::string_view NombreMotor(MotorDestino m);

// Reads one of:
//   postgresql://[USER@]HOST[:PORT]/DATABASE[?KEY=VALUE&...]   (postgres:// too;
//       HOST may be empty and ?host=/socket/dir give libpq's socket)
//   mysql://[USER@]HOST[:PORT]/DATABASE[?socket=/path/server.sock]   (mariadb:// too)
//   firebird://[USER@]HOST[:PORT]/PATH.fdb   (PATH as the server names it:
//       firebird://host//var/db/a.fdb for an absolute one)
//   PATH.fdb   (a database file opened by Firebird's embedded engine)
//   sqlite:PATH
// %XX escapes are decoded in the user, the database and the parameters.
// Throws ErrorDestino (Falla::Uso) saying what is wrong, and, for a
// password inside the URL, where to put it instead.
Destino LeoDestino(std::string_view texto);

// Why an operation on a target failed, for the caller to tell them apart.
enum class Falla : std::uint8_t {
    Uso,              // the target or a source of its password is wrongly given
    Conexion,         // no server answers there, or it refused the connection
    Autenticacion,    // the user or the password was refused
    BaseInexistente,  // the server has no such database
    Perdida,          // the connection broke after it was made
    Restriccion,      // the server refused a value or a row for a constraint or a type
    Espacio,          // the disk is full
    Tiempo,           // the server took longer than the time allowed
    Servidor,         // any other refusal, with the server's own words
};

// One message in Spanish, naming the target and the table (when there is
// one); Detalle keeps the server's own words.
class ErrorDestino : public std::runtime_error {
public:
    ErrorDestino(Falla tipo, std::string destino, std::string tabla, std::string detalle);
    Falla Tipo() const { return tipo_; }
    const std::string& Destino() const { return destino_; }
    const std::string& Tabla() const { return tabla_; }
    const std::string& Detalle() const { return detalle_; }

private:
    Falla tipo_;
    std::string destino_, tabla_, detalle_;
};

}  // namespace tarvilo::destinos
