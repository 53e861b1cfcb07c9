#include "wizard/interfaz_asistente.h"

#include "wizard/dialogos.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace tarvilo {

InterfazAsistente::InterfazAsistente(QWidget& ventana, Dialogos& dialogos, QLabel& progreso, QProgressBar& barra)
    : ventana_(ventana), dialogos_(dialogos), progreso_(progreso), barra_(barra)
{
}

bool InterfazAsistente::PreguntarSiNo(const std::string& texto)
{
    return dialogos_.PreguntarSiNo(&ventana_, ventana_.windowTitle(), QString::fromStdString(texto));
}

void InterfazAsistente::MostrarError(long numero, const std::string& descripcion)
{
    dialogos_.MostrarError(&ventana_, ventana_.windowTitle(), QString::fromStdString(TextoError(numero, descripcion)));
}

void InterfazAsistente::MostrarProgreso(const std::string& texto)
{
    if (!texto.empty()) {
        // An engine starts a table: the one written before it, if any, is done.
        if (tablaEnCurso_) barra_.setValue(barra_.value() + 1);
        tablaEnCurso_ = true;
    }
    progreso_.setText(QString::fromStdString(texto));
    // A large run shows thousands of texts a second: painting each at once
    // cost more than the run. The others are painted with the window's next
    // events, which the run lets through before every table.
    constexpr qint64 PausaPintado = 40;  // ms
    if (!pintado_.isValid() || pintado_.elapsed() >= PausaPintado || texto.empty()) {
        progreso_.repaint();
        pintado_.start();
    }
}

void InterfazAsistente::InicioMotor()
{
    ventana_.setCursor(Qt::WaitCursor);
    ocupado_ = true;
    QApplication::processEvents();
}

void InterfazAsistente::FinMotor()
{
    // The run ends its busy time before each failure's message box and once
    // more at its end.
    if (!ocupado_) return;
    ventana_.unsetCursor();
    ocupado_ = false;
}

bool InterfazAsistente::Detener()
{
    QApplication::processEvents();
    return detener_;
}

void InterfazAsistente::EmpiezoCorrida(int motores, int tablas)
{
    tablaEnCurso_ = false;
    detener_ = false;
    barra_.setRange(0, motores * tablas);
    barra_.setValue(0);
}

void InterfazAsistente::TerminoCorrida()
{
    tablaEnCurso_ = false;
    barra_.setValue(barra_.maximum());
}

}  // namespace tarvilo
