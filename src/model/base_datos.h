// The seam through which everything reads an Access database: an opener and
// an open database. The libmdb reader and the in-memory schema implement it.
#pragma once

#include "model/esquema.h"
#include "model/filas.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvilo {

// A failure with the Jet engine's number and a Spanish description.
class ErrorJet : public std::runtime_error {
public:
    ErrorJet(long numero, std::string descripcion, std::string detalle = {})
        : std::runtime_error(descripcion), Numero(numero), Descripcion(std::move(descripcion)), Detalle(std::move(detalle))
    {
    }
    long Numero;
    std::string Descripcion;
    // Damage: what is damaged, without the database's path ("la página 81
    // de la tabla Customers no es una de sus páginas de datos"); empty otherwise.
    std::string Detalle;
};

namespace error {
inline constexpr long ArchivoNoEncontrado = 3024;
inline constexpr long NoSePuedeAbrir = 3051;
inline constexpr long FormatoNoReconocido = 3343;
inline constexpr long PasswordInvalida = 3031;
inline constexpr long ElementoNoEncontrado = 3265;
}  // namespace error

ErrorJet ErrorElementoNoEncontrado();

// Damage confined to one object of a database (a table, its rows, the
// relationships) leaves that object out and the rest is read: whether the
// failure is such damage.
inline bool EsDanio(const ErrorJet& e) { return e.Numero == error::FormatoNoReconocido; }
// What is damaged, without the path; the whole description when it does not say.
inline const std::string& DetalleDe(const ErrorJet& e) { return e.Detalle.empty() ? e.Descripcion : e.Detalle; }

// Something left out because damage confined to it keeps it from being read.
struct Omision {
    std::string Objeto;  // "la tabla Customers", "las relaciones"
    std::string Motivo;  // what is damaged
    bool operator==(const Omision&) const = default;
};

// Left out for the damage `e` (EsDanio).
Omision OmisionDe(std::string objeto, const ErrorJet& e);

// "Se omite la tabla Customers por daño en la base de datos: la página 81 ...".
std::string TextoOmision(const Omision& o);

// One entry of the database's table catalog, enough to fill the table list.
struct EntradaTabla {
    std::string Name;
    std::int32_t Attributes = 0;
};

class BaseDatos {
public:
    virtual ~BaseDatos() = default;
    // Local tables in catalog order, system tables included.
    virtual const std::vector<EntradaTabla>& TableDefs() = 0;
    // The whole record of the table with that stored name; ErrorJet 3265 when none.
    virtual TableDef Tabla(const std::string& nombre) = 0;
    // The relationships between the database's tables, in catalog order.
    virtual const std::vector<Relation>& Relations() = 0;
    // Whether the database holds rows at all (a schema read from JSON does not).
    virtual bool TieneFilas() const { return true; }
    // The rows of the table with that stored name, in storage order;
    // ErrorJet 3265 when none.
    virtual std::unique_ptr<FilasTabla> Filas(const std::string& nombre) = 0;
    // The saved queries, in catalog order; none where the database keeps none.
    // Read when asked for, not when the database opens.
    virtual std::vector<Consulta> Consultas() { return {}; }
    // What the reading so far has left out for damage confined to it, each
    // once, in the order met; Tabla and Filas throw their own damage instead.
    virtual std::vector<Omision> Omisiones() const { return {}; }
};

class OrigenDatos {
public:
    virtual ~OrigenDatos() = default;
    // Opens the database; throws ErrorJet on failure. Path and password are
    // used as given (callers trim them).
    virtual std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) = 0;
};

// The list names of the tables that are not system tables, in catalog order.
std::vector<std::string> NombresListables(BaseDatos& base);

}  // namespace tarvilo
