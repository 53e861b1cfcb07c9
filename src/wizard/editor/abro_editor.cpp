#include "abro_editor.h"

#include "form2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWindow>

namespace tarvilo {

namespace {

bool MotorValido(int cual) { return cual >= 0 && cual < CantidadMotores; }

}  // namespace

void AbroEditorEquivalencias(QWidget* padre, int cual)
{
    if (!MotorValido(cual)) return;
    MotorEquivalencia() = cual;
    {
        Form2 dialogo(ConfiguracionGlobal(), MotorEquivalencia(), padre);
        dialogo.exec();
    }
    if (padre != nullptr) padre->repaint();
}

bool CapturoEditorEquivalencias(int cual, const QString& archivo)
{
    if (!MotorValido(cual)) return false;
    Form2 dialogo(ConfiguracionGlobal(), cual);
    dialogo.show();
    QElapsedTimer espera;
    espera.start();
    while (!dialogo.windowHandle()->isExposed() && espera.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    const bool guardada = dialogo.grab().save(archivo, "PNG");
    dialogo.reject();
    return guardada;
}

}  // namespace tarvilo
