#include "wizard/resultados.h"

#include "generator/motores/registro.h"

#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace tarvilo {

namespace {

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

QString Caption(int cual) { return Texto(MotorDe(cual).Caption.Valor); }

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

const QString NoCreado = QStringLiteral("No creado");

QTableWidgetItem* Celda(const QString& texto)
{
    auto* celda = new QTableWidgetItem(texto);
    celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return celda;
}

void AgregoArchivo(QTableWidget& lista, const QString& motor, const QString& ruta, const QString& tamano)
{
    const int fila = lista.rowCount();
    lista.insertRow(fila);
    lista.setItem(fila, 0, Celda(motor));
    QTableWidgetItem* archivo = Celda(ruta);
    archivo->setToolTip(ruta);
    lista.setItem(fila, 1, archivo);
    QTableWidgetItem* cuanto = Celda(tamano);
    cuanto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lista.setItem(fila, 2, cuanto);
}

// By hand: Qt's Spanish locale leaves four digits ungrouped and writes a
// million as "1234.567".
QString MilesQ(std::uint64_t n) { return Texto(Miles(n)); }

// A line under the engine's files, across the path and the size.
QTableWidgetItem* AgregoNota(QTableWidget& lista, const QString& texto)
{
    const int fila = lista.rowCount();
    lista.insertRow(fila);
    lista.setItem(fila, 0, Celda(QString()));
    QTableWidgetItem* nota = Celda(texto);
    nota->setToolTip(texto);
    lista.setItem(fila, 1, nota);
    lista.setSpan(fila, 1, 1, 2);
    return nota;
}

// The failure under the engine's files, across the path and the size.
void AgregoFallo(QTableWidget& lista, const QString& texto)
{
    AgregoNota(lista, texto)->setForeground(QColor(0xa0, 0x10, 0x10));
}

// The rows a data script loads, and the values it loads as NULL.
QString TextoFilas(const ResultadoMotor& r)
{
    QString texto = MilesQ(r.Filas) + (r.Filas == 1 ? QStringLiteral(" fila") : QStringLiteral(" filas"));
    if (r.ValoresNulos > 0)
        texto += QStringLiteral(" (%1 %2 como NULL, cada uno con un comentario en el script)")
                     .arg(MilesQ(r.ValoresNulos), r.ValoresNulos == 1 ? QStringLiteral("valor") : QStringLiteral("valores"));
    return texto;
}

void AgregoMotor(QTableWidget& lista, const ResultadoMotor& r)
{
    const bool escrito = r.Estado == EstadoMotor::Escrito;
    AgregoArchivo(lista, Caption(r.Cual), Texto(r.Datos), escrito ? TextoTamano(r.TamanoDatos) : NoCreado);
    if (escrito && r.ConFilas) AgregoNota(lista, TextoFilas(r));
    if (!r.Indices.empty())
        AgregoArchivo(lista, QString(), Texto(r.Indices), escrito ? TextoTamano(r.TamanoIndices) : NoCreado);
    if (r.Estado == EstadoMotor::Fallido) AgregoFallo(lista, TextoErrorEnLinea(r.NumeroError, r.DescripcionError));
    // What the script names and leaves out, as its comment lines say it.
    if (escrito)
        for (const std::string& aviso : r.Avisos) AgregoNota(lista, Texto(aviso));
}

}  // namespace

void PreparoListaResultados(QTableWidget& lista)
{
    lista.setColumnCount(3);
    lista.setHorizontalHeaderLabels({QStringLiteral("Motor"), QStringLiteral("Archivo"), QStringLiteral("Tamaño")});
    lista.verticalHeader()->hide();
    lista.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView& columnas = *lista.horizontalHeader();
    columnas.setHighlightSections(false);
    columnas.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columnas.setSectionResizeMode(0, QHeaderView::ResizeToContents);
    columnas.setSectionResizeMode(1, QHeaderView::Stretch);
    columnas.setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lista.horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The path column takes what the other two leave; a path longer than
    // that keeps its start and its file name, and shows whole as a tooltip.
    lista.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista.setTextElideMode(Qt::ElideMiddle);
    lista.setWordWrap(false);
    lista.setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista.setSelectionBehavior(QAbstractItemView::SelectRows);
    lista.setSelectionMode(QAbstractItemView::SingleSelection);
    lista.setShowGrid(false);
    lista.setAlternatingRowColors(true);
}

void LlenoResultados(QTableWidget& lista, const std::vector<ResultadoMotor>& resultados)
{
    lista.clearSpans();
    lista.setRowCount(0);
    for (const ResultadoMotor& r : resultados) AgregoMotor(lista, r);
    lista.scrollToTop();
}

QString TextoTamano(std::uintmax_t bytes)
{
    return MilesQ(bytes) + QStringLiteral(" bytes");
}

QString TextoFin(const std::vector<ResultadoMotor>& resultados)
{
    std::uint64_t nulos = 0;
    for (const ResultadoMotor& r : resultados) nulos += r.ValoresNulos;
    QString texto = QStringLiteral("Proceso Terminado");
    if (nulos > 0)
        texto += QStringLiteral("\n\n%1 %2 que la columna del motor no puede guardar %3 como NULL; un comentario "
                                "en el script nombra la tabla, la fila y la columna de cada uno.")
                     .arg(MilesQ(nulos), nulos == 1 ? QStringLiteral("valor") : QStringLiteral("valores"),
                          nulos == 1 ? QStringLiteral("va") : QStringLiteral("van"));
    return texto;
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
