// The wizard's run of the scripts as a worker: it lives on a thread of its
// own, so that the window goes on answering while the tables are written,
// and says when the run is over.
#pragma once

#include "generator/corrida/corrida.h"

#include <QObject>

#include <vector>

namespace tarvilo {

class TrabajoCorrida : public QObject {
    Q_OBJECT

public:
    // The run reads the database through `origen`, the types and the Oracle
    // settings from `configuracion`, and reaches the user through `interfaz`;
    // the window leaves them alone while a run goes on.
    TrabajoCorrida(OrigenDatos& origen, const Configuracion& configuracion, InterfazUsuario& interfaz);

    // Writes the scripts of every ticked engine; on the worker's thread.
    void Corro(const ParametrosCorrida& parametros);

signals:
    void Terminada(const std::vector<tarvilo::ResultadoMotor>& resultados);

private:
    OrigenDatos& origen_;
    const Configuracion& configuracion_;
    InterfazUsuario& interfaz_;
};

}  // namespace tarvilo
