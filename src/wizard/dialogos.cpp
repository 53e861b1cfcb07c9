#include "wizard/dialogos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace tarvilo {

namespace {

// The pieces of `palabra` after each of its path separators.
QStringList Trozos(const QString& palabra)
{
    QStringList trozos;
    qsizetype desde = 0;
    for (qsizetype i = 0; i < palabra.size(); ++i)
        if (palabra[i] == u'/' || palabra[i] == u'\\') {
            trozos << palabra.mid(desde, i + 1 - desde);
            desde = i + 1;
        }
    if (desde < palabra.size()) trozos << palabra.mid(desde);
    return trozos;
}

// `trozo` with as much of its start and end as fit in `ancho` around "…".
QString Elido(const QString& trozo, int ancho, const std::function<int(const QString&)>& medida)
{
    for (qsizetype quedan = trozo.size() - 1; quedan > 0; --quedan) {
        const qsizetype fin = quedan / 2;
        QString corto = trozo.left(quedan - fin) + u'…' + trozo.right(fin);
        if (medida(corto) <= ancho) return corto;
    }
    return QStringLiteral("…");
}

// Room for the text in `caja`: QMessageBox wraps its text itself, anywhere
// in a path, once the box would be wider than half the screen or 500
// pixels, so the lines are made to fit within that.
int AnchoTexto(QMessageBox& caja, QLabel& etiqueta)
{
    const QScreen* pantalla = caja.screen();
    const int limite = std::min(pantalla != nullptr ? pantalla->availableGeometry().width() / 2 : 500, 500);
    const QString antes = etiqueta.text();
    etiqueta.setWordWrap(false);
    etiqueta.setText(QString(80, u'x'));
    const int resto = caja.layout()->totalMinimumSize().width() - etiqueta.minimumSizeHint().width();
    etiqueta.setText(antes);
    constexpr int Holgura = 4;
    return limite - resto - Holgura;
}

int MuestroCaja(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
                QMessageBox::StandardButtons botones, QMessageBox::StandardButton porDefecto)
{
    // The error texts carry CR LF pairs; a label draws the CR as a glyph.
    QString visible = texto;
    visible.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox caja(icono, titulo, visible, botones, padre);
    caja.setTextFormat(Qt::PlainText);
    caja.setDefaultButton(porDefecto);
    if (auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics medida = etiqueta->fontMetrics();
        caja.setText(PartoLineas(visible, AnchoTexto(caja, *etiqueta),
                                 [&medida](const QString& t) { return medida.horizontalAdvance(t); }));
    }
    return caja.exec();
}

// The sizes and dates of the files in the default locale's language, which
// Qt's model writes in the system's; the rest as the model gives it.
class ArchivosEnEspanol : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int rol) const override
    {
        constexpr int Tamano = 1;
        constexpr int Fecha = 3;
        const auto* archivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (rol != Qt::DisplayRole || archivos == nullptr || (indice.column() != Tamano && indice.column() != Fecha))
            return QIdentityProxyModel::data(indice, rol);
        const QFileInfo info = archivos->fileInfo(mapToSource(indice));
        if (indice.column() == Fecha) return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
    }
};

}  // namespace

QString PartoLineas(const QString& texto, int ancho, const std::function<int(const QString&)>& medida)
{
    QStringList lineas;
    for (const QString& parrafo : texto.split(u'\n')) {
        QString linea;
        auto Cierro = [&] { lineas << std::exchange(linea, QString()); };
        // `trozo` on the line, after a blank when it begins a word.
        auto Agrego = [&](const QString& trozo, bool tras) {
            const QString junto = linea.isEmpty() ? trozo : linea + (tras ? QStringLiteral(" ") : QString()) + trozo;
            if (medida(junto) <= ancho) {
                linea = junto;
                return;
            }
            if (!linea.isEmpty()) Cierro();
            linea = medida(trozo) <= ancho ? trozo : Elido(trozo, ancho, medida);
        };
        bool primera = true;
        for (const QString& palabra : parrafo.split(u' ')) {
            // A word that fits on a line of its own is not broken.
            const QStringList trozos = medida(palabra) <= ancho ? QStringList{palabra} : Trozos(palabra);
            bool tras = !primera;
            for (const QString& trozo : trozos) {
                Agrego(trozo, tras);
                tras = false;
            }
            primera = false;
        }
        Cierro();
    }
    return lineas.join(u'\n');
}

void PreparoDialogoArchivo(QFileDialog& dialogo)
{
    // Qt's own dialog, whose texts the program translates; a desktop's
    // dialog would speak the desktop's language.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setViewMode(QFileDialog::Detail);
    dialogo.setProxyModel(new ArchivosEnEspanol(&dialogo));
    auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (vista == nullptr) return;
    // Qt sizes the columns for English headings: each at least as wide as
    // its heading, the types as wide as the longest, and the dialog wide
    // enough for all of them.
    QHeaderView& cabecera = *vista->header();
    for (int i = 0; i < cabecera.count(); ++i)
        cabecera.resizeSection(i, std::max(cabecera.sectionSize(i), cabecera.sectionSizeHint(i)));
    constexpr int Tipo = 2;
    cabecera.setSectionResizeMode(Tipo, QHeaderView::ResizeToContents);
    QSize tamano = dialogo.sizeHint().expandedTo(dialogo.size());
    constexpr int LugaresYMargenes = 220;  // the side bar of places, the frame and the scroll bar
    tamano.setWidth(std::max(tamano.width(), cabecera.length() + LugaresYMargenes));
    if (const QScreen* pantalla = dialogo.screen()) tamano = tamano.boundedTo(pantalla->availableGeometry().size());
    dialogo.resize(tamano);
}

QString DialogosQt::ElegirArchivo(QWidget* padre, const QString& filtro, const QString& inicial, bool existente)
{
    QFileDialog dialogo(padre, QStringLiteral("Abrir"), inicial, filtro);
    PreparoDialogoArchivo(dialogo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(existente ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

void DialogosQt::Informar(QWidget* padre, const QString& titulo, const QString& texto)
{
    MuestroCaja(padre, QMessageBox::Information, titulo, texto, QMessageBox::Ok, QMessageBox::Ok);
}

bool DialogosQt::PreguntarSiNo(QWidget* padre, const QString& titulo, const QString& texto, Respuesta porDefecto)
{
    return MuestroCaja(padre, QMessageBox::Information, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                       porDefecto == Respuesta::Si ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void DialogosQt::MostrarError(QWidget* padre, const QString& titulo, const QString& texto)
{
    MuestroCaja(padre, QMessageBox::Critical, titulo, texto, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace tarvilo
