// The pictures of the README: the wizard's first page, its file dialog, its
// engines page, the equivalence editor, the question before a script is
// overwritten, the last page after the run and the tables page of a
// database without user tables, taken from the windows themselves.
#pragma once

#include "model/base_datos.h"

#include <QString>

namespace tarvilo {

// Shows the wizard, saves paso1.png in `carpeta`, chooses the database
// `base` in the file dialog and saves dialogo-archivo.png, goes on to the
// engines page and saves paso3.png and editor-oracle.png, then runs with one
// script already there and saves pregunta.png and, once the run is over,
// paso6.png; back on the first page it goes on with the database `vacia`,
// which has no user tables, and saves paso2-vacia.png. Returns the exit code.
int GuardoCapturas(OrigenDatos& origen, const QString& carpeta, const QString& base, const QString& vacia);

}  // namespace tarvilo
