// The pictures of the README: the wizard's first page and its engines page,
// taken from the window itself.
#pragma once

#include "model/base_datos.h"

#include <QString>

namespace tarvilo {

// Shows the wizard, saves paso1.png in `carpeta`, goes on with the database
// `base` to the engines page and saves paso3.png. Returns the exit code.
int GuardoCapturas(OrigenDatos& origen, const QString& carpeta, const QString& base);

}  // namespace tarvilo
