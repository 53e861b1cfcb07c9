#include "wizard/foco.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tarvilo {

void EnvioTab(QWidget& form)
{
    // A real key press: the control that has the focus decides, as it would
    // for the user's Tab, whether the focus moves on.
    QWidget* destino = form.window()->focusWidget();
    if (destino == nullptr) destino = form.window();
    QKeyEvent pulsacion(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &pulsacion);
    QKeyEvent liberacion(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &liberacion);
}

void PongoFoco(QWidget* control)
{
    if (control != nullptr && control->isVisible() && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace tarvilo
