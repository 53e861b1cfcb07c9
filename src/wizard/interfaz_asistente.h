// How a run started from the wizard reaches the user. The run calls it on
// its own thread; the window changes only on the window's thread: the
// questions and failures come there by blocking calls and are answered in
// message boxes titled with the window's caption, the progress text and bar
// of page 4 and the busy cursor follow by queued signals.
#pragma once

#include "generator/corrida/corrida.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QWidget;

namespace tarvilo {

class Dialogos;

class InterfazAsistente : public QObject, public InterfazUsuario {
    Q_OBJECT

public:
    // Made on the window's thread, where it stays.
    InterfazAsistente(QWidget& ventana, Dialogos& dialogos, QLabel& progreso, QProgressBar& barra);

    // On the run's thread.
    bool PreguntarSiNo(const std::string& texto) override;
    void MostrarError(long numero, const std::string& descripcion) override;
    void MostrarProgreso(const std::string& texto) override;
    void InicioMotor() override;
    void FinMotor() override;
    bool Detener() override;

    void AvanceFilas(std::size_t tabla, std::uint64_t filas, std::uint64_t previstas) override;

    // On the window's thread: a new run over `tablas` tables for each of
    // `motores` engines, before it starts. The bar counts tables; the text
    // names the table and the engine writing it, and while more than one
    // engine is running, which of them it is. With `conFilas` the bar's second half counts
    // the rows of the tables, a long table moving it as its rows are read.
    void EmpiezoCorrida(int motores, int tablas, bool conFilas = false);
    // The run has ended, whether or not every engine wrote all its tables.
    void TerminoCorrida();
    // From now on every engine stops before its next table; callable from any thread.
    void PidoDetener() { detener_ = true; }
    // What the run is waiting for the window to show is dropped unshown: a
    // question counts as No. For a window that goes away during a run.
    void Desatiendo();

signals:
    // There is progress to show; one at a time waits in the window's queue.
    void HayAvance();
    void Ocupado(bool ocupado);

private:
    void MuestroAvance();

    QWidget& ventana_;
    Dialogos& dialogos_;
    QLabel& progreso_;
    QProgressBar& barra_;
    // A large run writes thousands of tables a second: the window shows
    // the latest progress at most once in each pause.
    QTimer pausa_;
    std::atomic<bool> avisoPendiente_{false};
    std::atomic<bool> detener_{false};

    // The run's progress text of each engine, split around the table's name.
    struct Molde {
        int cual;
        std::string antes;
        std::string despues;
    };
    std::vector<Molde> moldes_;

    std::mutex mutex_;  // guards the progress below, written by the run
    std::string texto_;
    std::string tabla_;   // the table being written
    int ultimoMotor_ = -1;  // the engine that began writing it last
    int enTabla_ = 0;       // how many engines have begun writing it
    int vivos_ = 0;       // engines still running
    int hechas_ = 0;      // tables written by every engine still running
    // With the rows: the bar in thousandths of a table, and where the rows
    // pass has got to (-1 before it starts).
    int escala_ = 1;
    int tablas_ = 0;
    long long avanceFilas_ = -1;
    bool tablaEnCurso_ = false;
};

}  // namespace tarvilo
