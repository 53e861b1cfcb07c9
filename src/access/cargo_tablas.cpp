/*
 * Opens the database through OrigenDatos with the trimmed path and password, and returns the names
 * NombresListables gives.
 */
#include "access/cargo_tablas.h"

#include "model/texto.h"

namespace tarvilo {

std::vector<std::string> CargoTablas(OrigenDatos& origen, std::string_view baseAccess, std::string_view password)
{
    const auto base = origen.Abrir(std::string(Recortar(baseAccess)), std::string(Recortar(password)));
    return NombresListables(*base);
}

}  // namespace tarvilo
