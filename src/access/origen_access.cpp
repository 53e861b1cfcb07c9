#include "access/origen_access.h"

namespace tarvilo {

std::unique_ptr<BaseDatos> OrigenAccess::Abrir(const std::string& ruta, const std::string&)
{
    throw ErrorJet(error::NoSePuedeAbrir, "No se puede abrir '" + ruta + "'.");
}

}  // namespace tarvilo
