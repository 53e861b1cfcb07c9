// Writes the program's icon, the window's logo, as the PNG files of the
// freedesktop icon theme: CARPETA/NxN/apps/tarvilo.png for every size.
// Used by the build; it needs no display (QT_QPA_PLATFORM=offscreen).
#include "wizard/logo.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "Uso: tarvilo-icono CARPETA\n";
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    for (const int lado : tarvilo::LadosIcono) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(lado);
        const QString ruta = carpeta.filePath(apps + QStringLiteral("/tarvilo.png"));
        if (!carpeta.mkpath(apps) || !tarvilo::DibujoLogo(lado).save(ruta)) {
            QTextStream(stderr) << "No se pudo escribir " << ruta << '\n';
            return 1;
        }
    }
    return 0;
}
