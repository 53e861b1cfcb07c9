// Qt's own texts (standard buttons, the file dialog, the context menus of
// the text boxes) in Spanish, like the rest of the wizard.
#pragma once

class QCoreApplication;

namespace tarvilo {

// Installs Qt's Spanish catalogue whatever the user's locale; false, after a
// warning on standard error, when the catalogue is not installed (the
// program then runs with Qt's English texts).
bool CargoTraduccionesQt(QCoreApplication& app);

}  // namespace tarvilo
