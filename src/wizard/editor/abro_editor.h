// How the wizard opens the equivalence editor.
#pragma once

#include "generator/motores/rasgos.h"

class QString;
class QWidget;

namespace tarvilo {

// The "E" button of engine row `cual`: makes it the engine being edited and
// shows Form2 modally over the program's settings. Returns when it closes.
void AbroEditorEquivalencias(QWidget* padre, int cual, Version version = Version::Original);

// For the screenshots: shows Form2 for engine `cual` over the program's
// settings, draws it into the PNG `archivo` and closes it without storing.
// False for an unknown engine or a file that could not be written.
bool CapturoEditorEquivalencias(int cual, const QString& archivo);

}  // namespace tarvilo
