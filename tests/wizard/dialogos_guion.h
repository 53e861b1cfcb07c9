// Dialogs whose answers a test scripts and whose boxes it reads.
#pragma once

#include "wizard/dialogos.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace tarvilo::prueba {

struct Caja {
    enum Tipo { Informacion, Pregunta, Error } tipo;
    QString titulo;
    QString texto;
    Respuesta porDefecto = Respuesta::Si;  // of a question
};

struct PedidoArchivo {
    QString filtro;
    QString inicial;
    bool existente;
};

class DialogosGuion : public Dialogos {
public:
    std::deque<QString> archivos;  // names the file dialog returns, in order; "" when it runs out
    std::deque<bool> respuestas;   // answers to Yes/No boxes; No when it runs out
    std::vector<PedidoArchivo> pedidos;
    std::vector<Caja> cajas;
    std::function<void(const Caja&)> mientrasSeMuestra;  // runs while a box is up

    QString ElegirArchivo(QWidget*, const QString& filtro, const QString& inicial, bool existente) override
    {
        pedidos.push_back({filtro, inicial, existente});
        if (archivos.empty()) return {};
        QString nombre = archivos.front();
        archivos.pop_front();
        return nombre;
    }
    void Informar(QWidget*, const QString& titulo, const QString& texto) override
    {
        Muestro({Caja::Informacion, titulo, texto});
    }
    bool PreguntarSiNo(QWidget*, const QString& titulo, const QString& texto, Respuesta porDefecto) override
    {
        Muestro({Caja::Pregunta, titulo, texto, porDefecto});
        if (respuestas.empty()) return false;
        const bool si = respuestas.front();
        respuestas.pop_front();
        return si;
    }
    void MostrarError(QWidget*, const QString& titulo, const QString& texto) override
    {
        Muestro({Caja::Error, titulo, texto});
    }

private:
    void Muestro(const Caja& caja)
    {
        cajas.push_back(caja);
        if (mientrasSeMuestra) mientrasSeMuestra(caja);
    }
};

}  // namespace tarvilo::prueba
