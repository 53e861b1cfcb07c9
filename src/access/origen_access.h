// Opens Access files (.mdb, .accdb) through libmdb.
#pragma once

#include "model/base_datos.h"

namespace tarvilo {

class OrigenAccess : public OrigenDatos {
public:
    // Each call opens its own connection; the database closes it when destroyed.
    // ErrorJet 3024, 3051, 3343 or 3031.
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override;
};

// How an Access file is protected by its password: kept in its header (Jet),
// or encrypting the whole file (Access 2007 and later).
enum class Proteccion { Ninguna, Password, Cifrado };

// The protection of the file at `ruta`; Ninguna also when it cannot be read.
Proteccion ProteccionDe(const std::string& ruta);

// True when the file is an Access database protected by a password: kept in
// its header (Jet) or encrypting it (Access 2007 and later); false otherwise,
// including when it cannot be read.
bool TienePassword(const std::string& ruta);

}  // namespace tarvilo
