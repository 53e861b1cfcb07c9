// Whether the wizard shows its texts whole: no caption cut by its control's
// size or by a neighbour, no note of the results list cut by its row.
#pragma once

#include "asistente.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvilo::prueba {

inline bool EsPagina(Form1& form, QWidget* w)
{
    return std::find(form.PANEL.begin(), form.PANEL.end(), w) != form.PANEL.end();
}

// The controls under `raiz` that stand on the window, a page or a frame (not
// the parts of a list or a box), with the pages themselves when `raiz` is the
// window.
inline std::vector<QWidget*> ControlesDe(Form1& form, QWidget& raiz)
{
    std::vector<QWidget*> controles;
    for (QWidget* w : raiz.findChildren<QWidget*>()) {
        QWidget* padre = w->parentWidget();
        if (padre == &form || qobject_cast<QGroupBox*>(padre) != nullptr || EsPagina(form, padre))
            controles.push_back(w);
    }
    return controles;
}

inline std::string Describo(QWidget* w)
{
    QString texto;
    if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texto = g->title();
    return std::string(w->metaObject()->className()) + " \"" + texto.toStdString() + "\"";
}

// Every control inside its parent, each caption as large as its text needs
// (a wrapping one as tall as its lines at its width), and no two neighbours
// covering each other's text. Controls hidden on purpose do not count.
inline void CompruebaQueNadaSeCorta(Form1& form, const std::vector<QWidget*>& controles)
{
    std::vector<QWidget*> vistos;
    std::copy_if(controles.begin(), controles.end(), std::back_inserter(vistos),
                 [](QWidget* w) { return !w->isHidden(); });
    for (QWidget* w : vistos) {
        SCOPED_TRACE(Describo(w));
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
        if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->wordWrap()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        } else if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr) {
            EXPECT_TRUE(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            EXPECT_GE(g->width(), g->minimumSizeHint().width());
        }
    }
    // Neighbours may touch, as the design's buttons do, but not cover text.
    for (QWidget* a : vistos)
        for (QWidget* b : vistos) {
            if (a >= b || a->parentWidget() != b->parentWidget()) continue;
            if (EsPagina(form, a) && EsPagina(form, b)) continue;  // the pages share one place
            const QRect comun = a->geometry().intersected(b->geometry());
            EXPECT_FALSE(comun.width() > 1 && comun.height() > 1) << Describo(a) << " / " << Describo(b);
        }
}

// In the results list, every column but the path's as wide as its widest
// text, and every note (a cell that spans the path's column and those after
// it) as tall as its words wrapped at the width of those columns.
inline void CompruebaQueLasNotasSeVenEnteras(const QTableWidget& lista)
{
    int notas = 0;
    for (int c = 0; c < lista.columnCount(); ++c) {
        if (lista.isColumnHidden(c) || c == 1) continue;
        for (int f = 0; f < lista.rowCount(); ++f) {
            const QTableWidgetItem* celda = lista.item(f, c);
            if (celda == nullptr || lista.columnSpan(f, c) != 1) continue;
            EXPECT_GE(lista.columnWidth(c), lista.fontMetrics().horizontalAdvance(celda->text()))
                << celda->text().toStdString();
        }
    }
    EXPECT_GT(lista.columnWidth(1), 0);
    for (int f = 0; f < lista.rowCount(); ++f) {
        const QTableWidgetItem* celda = lista.item(f, 1);
        if (celda == nullptr || lista.columnSpan(f, 1) == 1) continue;
        ++notas;
        int ancho = 0;
        for (int c = 1; c < 1 + lista.columnSpan(f, 1); ++c) ancho += lista.columnWidth(c);
        // The item's margins, on both sides: a few pixels in every style.
        constexpr int Margenes = 10;
        const QRect lineas = lista.fontMetrics().boundingRect(QRect(0, 0, ancho - Margenes, 100000),
                                                                      Qt::TextWordWrap, celda->text());
        EXPECT_GE(lista.rowHeight(f), lineas.height()) << celda->text().toStdString() << " en " << ancho << " px";
    }
    EXPECT_GT(notas, 0) << "la lista no tiene notas";
}

}  // namespace tarvilo::prueba
