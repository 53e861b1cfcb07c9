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
    ErrorJet(long numero, std::string descripcion)
        : std::runtime_error(descripcion), Numero(numero), Descripcion(std::move(descripcion)) {}
    long Numero;
    std::string Descripcion;
};

namespace error {
inline constexpr long ArchivoNoEncontrado = 3024;
inline constexpr long NoSePuedeAbrir = 3051;
inline constexpr long FormatoNoReconocido = 3343;
inline constexpr long PasswordInvalida = 3031;
inline constexpr long ElementoNoEncontrado = 3265;
}  // namespace error

ErrorJet ErrorElementoNoEncontrado();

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
