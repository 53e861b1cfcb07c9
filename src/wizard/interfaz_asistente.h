// How a run started from the wizard reaches the user: message boxes titled
// with the window's caption, the progress text and bar of page 4, the busy
// cursor, and the stop that a close of the window asks for.
#pragma once

#include "generator/corrida.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QWidget;

namespace tarvilo {

class Dialogos;

class InterfazAsistente : public InterfazUsuario {
public:
    InterfazAsistente(QWidget& ventana, Dialogos& dialogos, QLabel& progreso, QProgressBar& barra);

    bool PreguntarSiNo(const std::string& texto) override;
    void MostrarError(long numero, const std::string& descripcion) override;
    void MostrarProgreso(const std::string& texto) override;
    void InicioMotor() override;
    void FinMotor() override;
    bool Detener() override;

    // A new run over `tablas` tables for each of `motores` engines.
    void EmpiezoCorrida(int motores, int tablas);
    // The run has ended, whether or not every engine wrote all its tables.
    void TerminoCorrida();
    // From now on every engine stops before its next table. The window
    // sees its close box between tables, where Detener lets it handle its
    // pending events.
    void PidoDetener() { detener_ = true; }

private:
    QWidget& ventana_;
    Dialogos& dialogos_;
    QLabel& progreso_;
    QProgressBar& barra_;
    bool tablaEnCurso_ = false;
    QElapsedTimer pintado_;  // since the label was last painted at once
    bool ocupado_ = false;
    bool detener_ = false;
};

}  // namespace tarvilo
