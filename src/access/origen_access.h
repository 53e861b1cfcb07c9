// Opens Access (.mdb) files through libmdb.
#pragma once

#include "model/base_datos.h"

namespace tarvilo {

class OrigenAccess : public OrigenDatos {
public:
    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override;
};

}  // namespace tarvilo
