// Controls placed by the design's coordinates that follow the edges of a
// window the user makes larger: at the design's size every control stands
// where the design puts it.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace tarvilo {

class Anclas {
public:
    // `ventana` at its design size, which its controls' places are for.
    explicit Anclas(const QWidget& ventana);

    // `control`, now at its design place, keeps its distance to each of
    // `bordes` of its parent as the parent grows: to the left and right
    // edges it widens, to the right edge alone it moves with it, to neither
    // it stays centred (and likewise for top and bottom). A parent that is
    // neither the window nor anchored itself does not grow. Parents go
    // before their children.
    void Agrego(QWidget* control, Qt::Edges bordes);

    // Every control where the window's size puts it.
    void Aplico() const;

    // The control's place at the window's design size.
    QRect Diseno(const QWidget* control) const;

private:
    struct Ancla {
        QWidget* Control;
        QRect Diseno;
        Qt::Edges Bordes;
    };
    // How much larger than at the design size `padre` is now.
    QSize Crecimiento(const QWidget* padre) const;

    const QWidget& ventana_;
    QSize disenoVentana_;
    std::vector<Ancla> anclas_;
};

}  // namespace tarvilo
