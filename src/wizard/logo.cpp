#include "wizard/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvilo {

QPixmap DibujoLogo(int lado)
{
    QPixmap logo(lado, lado);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = lado / 12.0;
    const QRectF caja(m, m, lado - 2 * m, lado - 2 * m);
    QLinearGradient fondo(caja.topLeft(), caja.bottomRight());
    fondo.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    fondo.setColorAt(1, QColor(0x12, 0x2e, 0x5c));
    p.setPen(QPen(QColor(0x0b, 0x1f, 0x40), lado / 32.0));
    p.setBrush(fondo);
    p.drawRoundedRect(caja, lado / 6.0, lado / 6.0);

    // A V drawn as a wave, for the sea in the maker's name.
    QPainterPath v;
    v.moveTo(lado * 0.25, lado * 0.28);
    v.lineTo(lado * 0.5, lado * 0.74);
    v.lineTo(lado * 0.75, lado * 0.28);
    p.setPen(QPen(Qt::white, lado / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    QPainterPath ola;
    ola.moveTo(lado * 0.2, lado * 0.84);
    ola.cubicTo(lado * 0.35, lado * 0.76, lado * 0.45, lado * 0.92, lado * 0.6, lado * 0.84);
    ola.cubicTo(lado * 0.7, lado * 0.78, lado * 0.75, lado * 0.82, lado * 0.8, lado * 0.84);
    p.setPen(QPen(QColor(0x9f, 0xd3, 0xf5), lado / 18.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ola);
    return logo;
}

QPixmap DibujoCarpeta(int lado)
{
    QPixmap carpeta(lado, lado);
    carpeta.fill(Qt::transparent);
    QPainter p(&carpeta);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x10), 1));
    p.setBrush(QColor(0xf2, 0xc8, 0x4b));
    const qreal a = lado;
    QPainterPath forma;
    forma.moveTo(a * 0.06, a * 0.22);
    forma.lineTo(a * 0.4, a * 0.22);
    forma.lineTo(a * 0.5, a * 0.34);
    forma.lineTo(a * 0.94, a * 0.34);
    forma.lineTo(a * 0.94, a * 0.86);
    forma.lineTo(a * 0.06, a * 0.86);
    forma.closeSubpath();
    p.drawPath(forma);
    return carpeta;
}

}  // namespace tarvilo
