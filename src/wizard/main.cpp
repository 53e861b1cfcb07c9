#include "access/origen_access.h"
#include "wizard/capturas.h"
#include "wizard/dialogos.h"
#include "wizard/editor/abro_editor.h"
#include "wizard/form1.h"
#include "wizard/logo.h"
#include "wizard/traducciones.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Qt's messages are held back while the application starts: when no display
// can be opened Qt ends in an abort after a page of English, and the user is
// told instead in one line what to do.
QStringList retenidos;

// Lets the held-back messages out on standard error.
void Suelto()
{
    for (const QString& r : std::exchange(retenidos, {})) std::fputs(r.toLocal8Bit().constData(), stderr);
}

void MensajeAlArrancar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    retenidos << qFormatLogMessage(tipo, contexto, texto) + u'\n';
    if (tipo != QtFatalMsg) return;
    std::fputs("tarvilo: el asistente necesita una sesión gráfica y no ha podido abrirla; sin ella use tarvilo-cli, "
               "por ejemplo: tarvilo-cli tables base.mdb (tarvilo-cli --help da la ayuda)\n",
               stderr);
    // With a display named, the reason is not a missing session: Qt's own words follow.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) Suelto();
    std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(MensajeAlArrancar);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    Suelto();
    tarvilo::CargoTraduccionesQt(app);
    // The desktop entry's name, which ties the window to its icon under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvilo"));
    QIcon icono;
    for (const int lado : tarvilo::LadosIcono) icono.addPixmap(tarvilo::DibujoLogo(lado));
    QApplication::setWindowIcon(icono);
    tarvilo::OrigenAccess origen;

    // Only the README's pictures are made from the command line.
    const QStringList argumentos = QApplication::arguments();
    if (argumentos.size() == 5 && argumentos[1] == QStringLiteral("--capturas"))
        return tarvilo::GuardoCapturas(origen, argumentos[2], argumentos[3], argumentos[4]);

    tarvilo::DialogosQt dialogos;
    tarvilo::Form1 form(origen, dialogos);
    form.AbroEditor = [&form](int cual, tarvilo::Version version) {
        tarvilo::AbroEditorEquivalencias(&form, cual, version);
    };
    form.show();
    const int salida = QApplication::exec();
    return salida != 0 ? salida : form.EstadoSalida();
}
