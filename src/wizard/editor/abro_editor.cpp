#include "abro_editor.h"

#include "form2.h"

#include <QDeadlineTimer>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

namespace tarvilo {

namespace {

bool MotorValido(int cual) { return cual >= 0 && cual < CantidadMotores; }

}  // namespace

void AbroEditorEquivalencias(QWidget* padre, int cual, Version version)
{
    if (!MotorValido(cual)) return;
    MotorEquivalencia() = cual;
    {
        Form2 dialogo(ConfiguracionGlobal(), MotorEquivalencia(), padre, version);
        dialogo.exec();
    }
    if (padre != nullptr) padre->repaint();
}

bool CapturoEditorEquivalencias(int cual, const QString& archivo)
{
    if (!MotorValido(cual)) return false;
    Form2 dialogo(ConfiguracionGlobal(), cual);
    // Drawn from the dialog's own loop once the window system shows it, as
    // the user sees it; after two seconds without that, as it is.
    bool guardada = false;
    QTimer mirada;
    const QDeadlineTimer limite(2000);
    QObject::connect(&mirada, &QTimer::timeout, &dialogo, [&] {
        if (!dialogo.windowHandle()->isExposed() && !limite.hasExpired()) return;
        mirada.stop();
        guardada = dialogo.grab().save(archivo, "PNG");
        dialogo.reject();
    });
    mirada.start(20);
    dialogo.exec();
    return guardada;
}

}  // namespace tarvilo
