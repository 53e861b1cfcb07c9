// A migration: an Access database straight into a live PostgreSQL,
// MariaDB/MySQL, Firebird or SQLite database, through the run of
// `generate --modern --data` for the target's engine (one code path decides
// the SQL; the target only changes how it travels), every table then read
// back and compared, and nothing half-done left looking done. The command
// line's `migrate` and the wizard's "migrar a una base de datos" are thin
// front ends over Migro.
#pragma once

#include "destinos/conexion.h"
#include "generator/corrida/corrida.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo::migracion {

struct Peticion {
    std::string Destino;       // the TARGET as the user wrote it
    destinos::Acceso Acceso;   // where its password comes from, and the time limits
    // The database, its password, the tables and the options of `generate`
    // (Drop, ClavesForaneas, Vistas, Comentarios, Validaciones, Permisos,
    // and Datos unless only the schema goes); the current releases always.
    ParametrosCorrida Parametros;
    bool Verifica = true;
};

// One line of the end table: a table (or a complex column's table) or a view.
struct FilaInforme {
    std::string Nombre;  // the Access list name; a view by its name on the target
    bool Vista = false;
    std::optional<std::uint64_t> Leidas, Cargadas, Verificadas, Nulos;
    double Segundos = 0;  // loading and verifying
    // Where the verification found a difference: how many rows, and the first.
    std::uint64_t Distintas = 0;
    std::string Diferencia;
};

enum class Final : std::uint8_t {
    Hecha,      // everything asked for arrived (and was verified)
    Rechazada,  // the target already has tables of those names: nothing was written
    Fallida,    // a failure, or a value that differs; the target left as it was where it could be
    Detenida,   // the user stopped it; the target left as it was
    Uso,        // the target or its password's sources are wrongly given
};

struct Informe {
    std::string Destino;  // as the user wrote it
    std::string Motor;    // "PostgreSQL", ...
    Final Estado = Final::Fallida;
    std::vector<FilaInforme> Filas;
    // Rechazada: the tables the target already has, as the statements write them.
    std::vector<std::string> Existentes;
    std::string Error;  // why it did not end well, in Spanish
    // What was done to leave the target as it was, one line each.
    std::vector<std::string> Deshecho;
    bool Verificada = false;
    double Segundos = 0;
};

// The progress of a migration, beside what every run tells its front end.
class InterfazMigracion : public InterfazUsuario {
public:
    // A table's rows start to load, or to be verified; `previstas`: the rows
    // it says it has (0 when unknown).
    virtual void EmpiezoTabla(const std::string& tabla, std::uint64_t previstas, bool verificando)
    {
        (void)tabla, (void)previstas, (void)verificando;
    }
    virtual void AvanzoTabla(std::uint64_t filas) { (void)filas; }
    // The table's rows are in (or verified).
    virtual void TerminoTabla(const FilaInforme& fila) { (void)fila; }
};

// The engine whose current release a target's dialect is ("postgresql",
// "mysql", "interbase", "sqlite"), by its index; none where the program
// has no such engine.
std::optional<int> MotorDeDestino(destinos::MotorDestino m);

// Runs the migration. `origen` opens the database of p.Parametros. Never
// throws for the target's faults or the database's: the report says what
// happened and what state the target was left in.
Informe Migro(const Peticion& p, OrigenDatos& origen, InterfazMigracion& ui);

// The end table, one line per table and view and the totals, in columns;
// "-" where a figure does not apply.
std::vector<std::string> TablaFinal(const Informe& informe);

// 1.5 as "1,50 s".
std::string Segundos(double s);

}  // namespace tarvilo::migracion
