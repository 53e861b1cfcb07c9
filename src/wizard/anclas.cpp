#include "wizard/anclas.h"

#include <QWidget>

#include <algorithm>

namespace tarvilo {

namespace {

// One axis of a control: where it starts and how long it is, given how much
// its parent grew along it and which of the parent's two ends it keeps to.
void Sigo(int& inicio, int& largo, int crecimiento, bool alInicio, bool alFin)
{
    if (alInicio && alFin)
        largo += crecimiento;
    else if (alFin)
        inicio += crecimiento;
    else if (!alInicio)
        inicio += crecimiento / 2;
}

}  // namespace

Anclas::Anclas(const QWidget& ventana) : ventana_(ventana), disenoVentana_(ventana.size()) {}

void Anclas::Agrego(QWidget* control, Qt::Edges bordes) { anclas_.push_back({control, control->geometry(), bordes}); }

QRect Anclas::Diseno(const QWidget* control) const
{
    const auto a = std::find_if(anclas_.begin(), anclas_.end(), [control](const Ancla& x) { return x.Control == control; });
    return a == anclas_.end() ? control->geometry() : a->Diseno;
}

QSize Anclas::Crecimiento(const QWidget* padre) const
{
    if (padre == &ventana_) return ventana_.size() - disenoVentana_;
    const auto a = std::find_if(anclas_.begin(), anclas_.end(), [padre](const Ancla& x) { return x.Control == padre; });
    return a == anclas_.end() ? QSize(0, 0) : padre->size() - a->Diseno.size();
}

void Anclas::Aplico() const
{
    for (const Ancla& a : anclas_) {
        const QSize crecimiento = Crecimiento(a.Control->parentWidget());
        int x = a.Diseno.x(), y = a.Diseno.y(), ancho = a.Diseno.width(), alto = a.Diseno.height();
        Sigo(x, ancho, crecimiento.width(), a.Bordes.testFlag(Qt::LeftEdge), a.Bordes.testFlag(Qt::RightEdge));
        Sigo(y, alto, crecimiento.height(), a.Bordes.testFlag(Qt::TopEdge), a.Bordes.testFlag(Qt::BottomEdge));
        a.Control->setGeometry(x, y, ancho, alto);
    }
}

}  // namespace tarvilo
