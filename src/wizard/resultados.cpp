#include "wizard/resultados.h"

#include "generator/motores/registro.h"

#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace tarvilo {

namespace {

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

// The engine by the release its script was written for.
QString Caption(const ResultadoMotor& r) { return Texto(CaptionDe(r.Cual, r.VersionEscrita)); }

// One engine on one line of the message.
QString LineaDetencion(const ResultadoMotor& r)
{
    QString linea = Caption(r) + QStringLiteral(": ") + Texto(r.Datos);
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

// The list's columns; those of the rows are shown only after a run with them.
enum Columna { ColMotor, ColArchivo, ColTamano, ColFilas, ColNulos, CantidadColumnas };

// A line under an engine's files that spans the path and every column after
// it, and wraps there instead of being cut.
constexpr int RolNota = Qt::UserRole + 1;

QTableWidgetItem* Celda(const QString& texto)
{
    auto* celda = new QTableWidgetItem(texto);
    celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return celda;
}

QTableWidgetItem* CeldaNumero(const QString& texto)
{
    QTableWidgetItem* celda = Celda(texto);
    celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return celda;
}

int AgregoFila(QTableWidget& lista, const QString& motor)
{
    const int fila = lista.rowCount();
    lista.insertRow(fila);
    lista.setItem(fila, ColMotor, Celda(motor));
    return fila;
}

int AgregoArchivo(QTableWidget& lista, const QString& motor, const QString& ruta, const QString& tamano)
{
    const int fila = AgregoFila(lista, motor);
    QTableWidgetItem* archivo = Celda(ruta);
    archivo->setToolTip(ruta);
    lista.setItem(fila, ColArchivo, archivo);
    lista.setItem(fila, ColTamano, CeldaNumero(tamano));
    return fila;
}

// By hand: Qt's Spanish locale leaves four digits ungrouped and writes a
// million as "1234.567".
QString MilesQ(std::uint64_t n) { return Texto(Miles(n)); }

QTableWidgetItem* AgregoNota(QTableWidget& lista, const QString& texto)
{
    const int fila = AgregoFila(lista, QString());
    QTableWidgetItem* nota = Celda(texto);
    nota->setToolTip(texto);
    nota->setData(RolNota, true);
    lista.setItem(fila, ColArchivo, nota);
    lista.setSpan(fila, ColArchivo, 1, CantidadColumnas - ColArchivo);
    return nota;
}

// The failure under the engine's files.
void AgregoFallo(QTableWidget& lista, const QString& texto)
{
    AgregoNota(lista, texto)->setForeground(QColor(0xa0, 0x10, 0x10));
}

void AgregoMotor(QTableWidget& lista, const ResultadoMotor& r)
{
    const bool escrito = r.Estado == EstadoMotor::Escrito;
    const int datos =
        AgregoArchivo(lista, Caption(r), Texto(r.Datos), escrito ? TextoTamano(r.TamanoDatos) : NoCreado);
    // The rows a data script loads, and the values it loads as NULL.
    if (escrito && r.ConFilas) {
        lista.setItem(datos, ColFilas, CeldaNumero(MilesQ(r.Filas)));
        lista.setItem(datos, ColNulos, CeldaNumero(MilesQ(r.ValoresNulos)));
    }
    if (!r.Indices.empty())
        AgregoArchivo(lista, QString(), Texto(r.Indices), escrito ? TextoTamano(r.TamanoIndices) : NoCreado);
    if (r.Estado == EstadoMotor::Fallido) AgregoFallo(lista, TextoErrorEnLinea(r.NumeroError, r.DescripcionError));
    // What the script names and leaves out, as its comment lines say it.
    if (escrito)
        for (const std::string& aviso : r.Avisos) AgregoNota(lista, Texto(aviso));
    if (escrito)
        for (const Omision& o : r.Omisiones) AgregoFallo(lista, Texto(TextoOmision(o)));
}

// Paths keep one line and lose their middle where the column is too narrow;
// a note wraps across the columns it spans, as tall as its words need.
class DelegadoResultados : public QStyledItemDelegate {
public:
    explicit DelegadoResultados(QTableWidget& lista) : QStyledItemDelegate(&lista), lista_(lista) {}

    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        if (!EsNota(indice)) return QStyledItemDelegate::sizeHint(opcion, indice);
        // The style wraps only within a valid rectangle; its height is what it measures.
        QStyleOptionViewItem ancha(opcion);
        ancha.rect = QRect(0, 0, AnchoNota(indice), QWIDGETSIZE_MAX);
        return QStyledItemDelegate::sizeHint(ancha, indice);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (!EsNota(indice)) return;
        opcion->features |= QStyleOptionViewItem::WrapText;
        opcion->textElideMode = Qt::ElideNone;
    }

private:
    static bool EsNota(const QModelIndex& indice) { return indice.data(RolNota).toBool(); }
    int AnchoNota(const QModelIndex& indice) const
    {
        int ancho = 0;
        const int desde = indice.column();
        for (int c = desde; c < desde + lista_.columnSpan(indice.row(), desde); ++c) ancho += lista_.columnWidth(c);
        return ancho;
    }
    QTableWidget& lista_;
};

}  // namespace

void PreparoListaResultados(QTableWidget& lista)
{
    lista.setColumnCount(CantidadColumnas);
    lista.setHorizontalHeaderLabels({QStringLiteral("Motor"), QStringLiteral("Archivo"), QStringLiteral("Tamaño"),
                                     QStringLiteral("Filas"), QStringLiteral("Como NULL")});
    lista.horizontalHeaderItem(ColNulos)->setToolTip(
        QStringLiteral("Valores que la columna del motor no puede guardar: van como NULL, cada uno con un comentario "
                       "en el script"));
    lista.verticalHeader()->hide();
    QHeaderView& columnas = *lista.horizontalHeader();
    columnas.setHighlightSections(false);
    columnas.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < CantidadColumnas; ++c) columnas.setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int c : {ColTamano, ColFilas, ColNulos})
        lista.horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The path column takes what the others leave; a path longer than that
    // keeps its start and its file name, and shows whole as a tooltip.
    columnas.setSectionResizeMode(ColArchivo, QHeaderView::Stretch);
    lista.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista.setTextElideMode(Qt::ElideMiddle);
    lista.setWordWrap(false);
    lista.setItemDelegate(new DelegadoResultados(lista));
    // A note's height follows the width the columns leave it, once the
    // header has given every column its new width (it tells of each one
    // while the others still have their old).
    auto* alto = new QTimer(&lista);
    alto->setSingleShot(true);
    alto->setInterval(0);
    QObject::connect(alto, &QTimer::timeout, &lista, [&lista] { lista.resizeRowsToContents(); });
    QObject::connect(&columnas, &QHeaderView::sectionResized, alto, qOverload<>(&QTimer::start));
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
    const bool conFilas =
        std::any_of(resultados.begin(), resultados.end(), [](const ResultadoMotor& r) { return r.ConFilas; });
    lista.setColumnHidden(ColFilas, !conFilas);
    lista.setColumnHidden(ColNulos, !conFilas);
    for (const ResultadoMotor& r : resultados) AgregoMotor(lista, r);
    lista.resizeRowsToContents();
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
