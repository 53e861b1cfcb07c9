// Qt's own texts (standard buttons, the file dialog, the context menus of
// the text boxes) in Spanish, like the rest of the wizard.
#pragma once

class QCoreApplication;

namespace tarvilo {

// Installs Qt's Spanish catalogue whatever the user's locale, with the
// program's own words over it ("archivo", never "fichero"), and makes
// Spanish the default locale's language; false, after a warning on
// standard error, when the catalogue is not installed (the program then
// runs with Qt's English texts but for its own words).
bool CargoTraduccionesQt(QCoreApplication& app);

}  // namespace tarvilo
