#include "wizard/traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

namespace tarvilo {

bool CargoTraduccionesQt(QCoreApplication& app)
{
    // Owned by the application, which must outlive every window.
    auto* traductor = new QTranslator(&app);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (traductor->load(QStringLiteral("qtbase_es"), carpeta) && QCoreApplication::installTranslator(traductor))
        return true;
    delete traductor;
    QTextStream(stderr) << "tarvilo: no se encuentra " << carpeta
                        << "/qtbase_es.qm (paquete qt6-translations-l10n): los botones estándar saldrán en inglés\n";
    return false;
}

}  // namespace tarvilo
