// The pictures of the README: the wizard's first page, its engines page, the
// equivalence editor, the question before a script is overwritten and the
// last page after the run, taken from the windows themselves.
#pragma once

#include "model/base_datos.h"

#include <QString>

namespace tarvilo {

// Shows the wizard, saves paso1.png in `carpeta`, goes on with the database
// `base` to the engines page and saves paso3.png and editor-oracle.png, then
// runs with one script already there and saves pregunta.png and, once the
// run is over, paso6.png. Returns the exit code.
int GuardoCapturas(OrigenDatos& origen, const QString& carpeta, const QString& base);

}  // namespace tarvilo
