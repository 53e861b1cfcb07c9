/*
 * Runs the generation of every ticked engine's scripts while a ProtejoSenales guard is held, then
 * hands all the results on through the Terminada signal.
 */
#include "wizard/trabajo_corrida.h"

#include "generator/corrida/salida.h"

namespace tarvilo {

TrabajoCorrida::TrabajoCorrida(OrigenDatos& origen, const Configuracion& configuracion, InterfazUsuario& interfaz)
    : origen_(origen), configuracion_(configuracion), interfaz_(interfaz)
{
}

void TrabajoCorrida::Corro(const ParametrosCorrida& parametros)
{
    std::vector<ResultadoMotor> resultados;
    {
        // The block ends before the emit, so the guard is already gone when Terminada reaches its
        // receivers.
        const ProtejoSenales senales;
        resultados = GenerarMotores(parametros, configuracion_, origen_, interfaz_);
    }
    emit Terminada(resultados);
}

}  // namespace tarvilo
