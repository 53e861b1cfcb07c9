#include "wizard/resultados.h"

#include "model/motores.h"

#include <QStringList>

#include <algorithm>

namespace tarvilo {

namespace {

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

QString Caption(int cual) { return Texto(Motores.at(static_cast<std::size_t>(cual)).Caption); }

// One engine on one line of the message.
QString LineaDetencion(const ResultadoMotor& r)
{
    QString linea = Caption(r.Cual) + QStringLiteral(": ") + Texto(r.Datos);
    if (r.Estado == EstadoMotor::Escrito) {
        linea += QStringLiteral(" (%1)").arg(TextoTamano(r.TamanoDatos));
        if (!r.Indices.empty())
            linea += QStringLiteral(", %1 (%2)").arg(Texto(r.Indices), TextoTamano(r.TamanoIndices));
    } else {
        if (!r.Indices.empty()) linea += QStringLiteral(", ") + Texto(r.Indices);
        if (r.Estado == EstadoMotor::Fallido)
            linea += QStringLiteral(" (%1)").arg(TextoErrorEnLinea(r.NumeroError, r.DescripcionError));
    }
    return linea;
}

}  // namespace

QString TextoTamano(std::uintmax_t bytes)
{
    // Spanish groups of three with ".", also in a four-digit number.
    QString cifras = QString::number(bytes);
    for (qsizetype i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, u'.');
    return cifras + QStringLiteral(" bytes");
}

QString TextoErrorEnLinea(long numero, const std::string& descripcion)
{
    return QStringLiteral("Error Nro.: %1 - %2").arg(numero).arg(Texto(descripcion));
}

bool HayDetenidos(const std::vector<ResultadoMotor>& resultados)
{
    return std::any_of(resultados.begin(), resultados.end(),
                       [](const ResultadoMotor& r) { return r.Estado == EstadoMotor::Detenido; });
}

QString TextoDetencion(const std::vector<ResultadoMotor>& resultados)
{
    QStringList creados;
    QStringList noCreados;
    for (const ResultadoMotor& r : resultados)
        (r.Estado == EstadoMotor::Escrito ? creados : noCreados) << LineaDetencion(r);

    // A stop asked for after the last table finds nothing left to stop.
    QString texto = HayDetenidos(resultados)
                        ? QStringLiteral("Se detuvo el proceso: los Scripts sin terminar no se crearon y sus "
                                         "archivos quedan como estaban.")
                        : QStringLiteral("Proceso Terminado");
    if (!creados.isEmpty()) texto += QStringLiteral("\n\nCreados:\n") + creados.join(u'\n');
    if (!noCreados.isEmpty()) texto += QStringLiteral("\n\nNo creados:\n") + noCreados.join(u'\n');
    return texto;
}

}  // namespace tarvilo
