// A live target of a migration: one connection to PostgreSQL, MariaDB,
// Firebird or a SQLite file behind one small interface.
//
// Design. The run decides the SQL (the current-release dialect of the
// engine writes every statement, as `generate --modern` does) and this
// library only carries it: statements go in as text, the rows of a table
// go in as the reader gives them (`Valor`, one vector per row, pulled from
// a `FilasTabla` in batches, so that memory stays flat whatever the
// table's size) and come back out the same way for the verification. What
// differs per engine is data (`RasgosDestino`: quoting, name folding, the
// statements that drop an object) read by small functions, and one class
// per engine that knows its client library: its bulk path, its
// transactions, its catalog, its time limits and its errors, which it
// sorts into the kinds of `Falla`.
//
// Each table is described by a small record the run fills from its
// dialect: the name and every column's name as the statements write them,
// the class of value the reader gives for the column, the type the dialect
// wrote for it and its scale. A value comes already fitted to its column:
// one the column cannot hold exactly is given as Nulo by the run, which
// counts it. Every name is quoted again here from the name the engine
// keeps, so no name can change what a statement does.
#pragma once

#include "destinos/destino.h"
#include "destinos/secreto.h"
#include "model/filas.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::destinos {

struct ColumnaDestino {
    std::string Nombre;                      // as the dialect writes it
    Valor::Clase Clase = Valor::Clase::Nulo;  // what the reader gives for it
    std::string Tipo;                        // the type the dialect wrote: "NUMERIC(19,4)"
    std::uint32_t Escala = 0;                // digits after the point (Currency, Decimal)
};

struct TablaDestino {
    std::string Nombre;  // as the dialect writes it
    std::vector<ColumnaDestino> Columnas;
};

// What the run created on an engine whose DDL commits by itself, to be
// dropped, newest first, should the run fail.
enum class ClaseObjeto : std::uint8_t { Tabla, Vista, Secuencia, Foranea };
struct ObjetoCreado {
    ClaseObjeto Clase = ClaseObjeto::Tabla;
    std::string Nombre;  // as the dialect writes it
    std::string Tabla;   // Foranea: the table that holds the key
};

struct Limites {
    std::chrono::seconds Conexion{20};   // to connect and log in
    std::chrono::seconds Sentencia{600}; // without an answer from the server
};

struct Acceso {
    FuentesContrasena Contrasena;
    Limites Tiempos;
};

class Conexion {
public:
    virtual ~Conexion() = default;
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    const Destino& Donde() const { return destino_; }

    // One statement as the dialect wrote it, without its terminator. `tabla`
    // names the table it belongs to in a failure's message.
    virtual void Ejecuto(const std::string& sql, const std::string& tabla = {}) = 0;

    // Whether the engine keeps DDL inside a transaction (PostgreSQL,
    // SQLite): then everything between Empiezo and Confirmo is one
    // transaction. Elsewhere each statement commits by itself, and each
    // table's rows load in one transaction of their own.
    virtual bool DdlTransaccional() const = 0;
    virtual void Empiezo() = 0;
    // Makes what was done the target's: commits, and a SQLite file takes its
    // target's place.
    virtual void Confirmo() = 0;
    // Leaves the target as it was: rolls back the transaction, or drops what
    // Anoto noted, newest first. Says what it did, one line per object, or
    // why it could not.
    std::vector<std::string> Deshago();
    void Anoto(ObjetoCreado objeto) { creados_.push_back(std::move(objeto)); }

    // Whether a table (or a view) of that name, as the dialect writes it, exists.
    virtual bool ExisteTabla(std::string_view nombre) = 0;

    // Loads every row of `origen` into the table through the engine's bulk
    // path; returns how many rows the server took. What `origen` throws
    // comes out of Cargo as it was, the table's rows undone.
    virtual std::uint64_t Cargo(const TablaDestino& tabla, FilasTabla& origen) = 0;

    // The table's rows read back, a value per column in the column's class
    // (Nulo for NULL), ordered by the columns `orden` (positions in
    // Columnas) when given.
    virtual std::unique_ptr<FilasTabla> Leo(const TablaDestino& tabla, std::span<const std::size_t> orden = {}) = 0;

protected:
    explicit Conexion(Destino destino) : destino_(std::move(destino)) {}
    virtual void Revierto() = 0;            // the transaction's rollback
    virtual void Borro(const ObjetoCreado& objeto) = 0;

    Destino destino_;
    std::vector<ObjetoCreado> creados_;
};

// Connects to the target; ErrorDestino when it cannot.
std::unique_ptr<Conexion> Conecto(const Destino& destino, const Acceso& acceso);

}  // namespace tarvilo::destinos
