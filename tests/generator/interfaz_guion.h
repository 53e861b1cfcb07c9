// A user interface whose answers a test scripts and whose messages it reads.
#pragma once

#include "generator/corrida/corrida.h"

#include <deque>
#include <string>
#include <vector>

namespace tarvilo::prueba {

class InterfazGuion : public InterfazUsuario {
public:
    std::deque<bool> respuestas;       // answers to the overwrite question, in order
    std::vector<std::string> preguntas;
    std::vector<std::string> errores;  // as the error box shows them
    std::vector<std::string> progreso;
    std::time_t reloj = 1078495629;    // 05/03/2004 14:07:09 UTC
    int inicios = 0;
    int detenerTrasTablas = -1;        // stop after this many tables

    bool PreguntarSiNo(const std::string& texto) override
    {
        preguntas.push_back(texto);
        if (respuestas.empty()) return false;
        const bool r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    void MostrarError(long numero, const std::string& descripcion) override
    {
        errores.push_back(TextoError(numero, descripcion));
    }
    void MostrarProgreso(const std::string& texto) override { progreso.push_back(texto); }
    std::time_t Ahora() override { return reloj; }
    void InicioMotor() override { ++inicios; }
    bool Detener() override { return detenerTrasTablas >= 0 && tablas_++ >= detenerTrasTablas; }

private:
    int tablas_ = 0;
};

}  // namespace tarvilo::prueba
