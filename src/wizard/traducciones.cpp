#include "wizard/traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstring>

namespace tarvilo {

namespace {

// Qt's texts that its Spanish catalogue says otherwise than the program,
// or leaves in English: "archivo" where the catalogue says "fichero", the
// type of a folder in the file dialog, and the heading of its date column.
struct Traduccion {
    const char* contexto;
    const char* original;
    const char* texto;
};

constexpr Traduccion Propias[] = {
    {"QFileDialog", "File &name:", "&Nombre de archivo:"},
    {"QFileDialog", "Files of type:", "Archivos de tipo:"},
    {"QFileDialog", "All Files (*)", "Todos los archivos (*)"},
    {"QFileDialog", "All files (*)", "Todos los archivos (*)"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nArchivo no encontrado.\nVerifique que el nombre del archivo es correcto."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "El archivo %1 ya existe.\n¿Desea reemplazarlo?"},
    {"QFileDialog", "Show &hidden files", "Mostrar los arc&hivos ocultos"},
    {"QFileDialog", "Go to the parent directory", "Ir al directorio superior"},
    {"QFileSystemModel", "Date Modified", "Fecha de modificación"},
    {"QFileSystemModel", "Invalid filename", "Nombre de archivo no válido"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File Folder", "Carpeta de archivos"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
};

class TraductorPropio : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* original, const char* /*desambiguacion*/,
                      int /*n*/) const override
    {
        if (contexto == nullptr || original == nullptr) return {};
        for (const Traduccion& t : Propias)
            if (std::strcmp(t.contexto, contexto) == 0 && std::strcmp(t.original, original) == 0)
                return QString::fromUtf8(t.texto);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool CargoTraduccionesQt(QCoreApplication& app)
{
    // The types of the files in the file dialog come from the system's
    // descriptions in the language of the default locale: Spanish, in the
    // user's country.
    if (QLocale().language() != QLocale::Spanish)
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::system().territory()));

    // Owned by the application, which must outlive every window.
    auto* traductor = new QTranslator(&app);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool hay = traductor->load(QStringLiteral("qtbase_es"), carpeta) && QCoreApplication::installTranslator(traductor);
    if (!hay) {
        delete traductor;
        QTextStream(stderr) << "tarvilo: no se encuentra " << carpeta
                            << "/qtbase_es.qm (paquete qt6-translations-l10n): los botones estándar saldrán en inglés\n";
    }
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new TraductorPropio(&app));
    return hay;
}

}  // namespace tarvilo
