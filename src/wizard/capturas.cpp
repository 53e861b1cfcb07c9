#include "wizard/capturas.h"

#include "wizard/dialogos.h"
#include "wizard/editor/abro_editor.h"
#include "wizard/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <utility>

namespace tarvilo {

namespace {

// Runs the window's events until the window system shows `ventana`, or for
// two seconds when it never says so: by then what it had pending (a view's
// delayed layout among them) is done, and a picture shows it as the user sees it.
void EsperoQueSeMuestre(QWidget& ventana)
{
    QEventLoop bucle;
    QTimer mirada;
    const QDeadlineTimer limite(2000);
    QObject::connect(&mirada, &QTimer::timeout, &bucle, [&] {
        if (ventana.windowHandle()->isExposed() || limite.hasExpired()) bucle.quit();
    });
    mirada.start(20);
    bucle.exec();
}

// The box drawn where it stands over the window, inside a thin border as a
// window manager would frame it; a box larger than the window shows whole,
// on the desktop's grey.
bool GuardoSobreVentana(QWidget& ventana, QWidget& caja, const QString& ruta)
{
    const QPoint lugarCaja = caja.mapToGlobal(QPoint(0, 0)) - ventana.mapToGlobal(QPoint(0, 0));
    const QRect todo = ventana.rect().united(QRect(lugarCaja, caja.size()).adjusted(-1, -1, 0, 0));
    QPixmap foto(todo.size());
    foto.fill(QColor(0x80, 0x80, 0x80));
    QPainter pintor(&foto);
    pintor.drawPixmap(-todo.topLeft(), ventana.grab());
    const QPoint lugar = lugarCaja - todo.topLeft();
    pintor.drawPixmap(lugar, caja.grab());
    pintor.setPen(QColor(0x40, 0x40, 0x40));
    pintor.drawRect(QRect(lugar, caja.size()).adjusted(-1, -1, 0, 0));
    pintor.end();
    if (!foto.save(ruta)) {
        QTextStream(stderr) << "No se pudo guardar " << ruta << '\n';
        return false;
    }
    QTextStream(stdout) << ruta << '\n';
    return true;
}

// Answers the file dialog with the database; the dialog a picture is
// taken of is shown for real, photographed over the window once it lists
// its folder, and accepted with the database chosen. A message box means
// the pictures would not show what the README says, except the one
// question a picture is taken of: that one is shown for real,
// photographed over the window, and answered "Sí".
class DialogosCaptura : public Dialogos {
public:
    explicit DialogosCaptura(QString base) : base_(std::move(base)) {}
    QString ElegirArchivo(QWidget* padre, const QString& filtro, const QString&, bool existente) override
    {
        if (dialogoArchivo.isEmpty() || padre == nullptr) return base_;
        FotografioDialogo(*padre->window(), std::exchange(dialogoArchivo, QString()));
        return DialogosQt().ElegirArchivo(padre, filtro, base_, existente);
    }
    void Informar(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool PreguntarSiNo(QWidget* padre, const QString& titulo, const QString& texto, Respuesta porDefecto) override
    {
        if (responderSi) return true;
        if (pregunta.isEmpty() || padre == nullptr) {
            Fallo(texto);
            return false;
        }
        FotografioAlAbrirse(*padre->window(), pregunta);
        pregunta.clear();
        return DialogosQt().PreguntarSiNo(padre, titulo, texto, porDefecto);
    }
    void MostrarError(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool fallo = false;
    bool responderSi = false;  // every question answered "Sí" without a picture
    QString pregunta;        // the picture of the next question, when one is expected
    QString dialogoArchivo;  // the picture of the next file dialog, when one is wanted

private:
    void Fallo(const QString& texto)
    {
        QTextStream(stderr) << texto << '\n';
        fallo = true;
    }
    void FotografioAlAbrirse(QWidget& ventana, const QString& ruta)
    {
        auto* espera = new QTimer;
        QObject::connect(espera, &QTimer::timeout, [this, espera, &ventana, ruta] {
            // Taken from the box's own loop once the window system shows it.
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (caja == nullptr || !caja->windowHandle()->isExposed()) return;
            espera->stop();
            espera->deleteLater();
            if (!GuardoSobreVentana(ventana, *caja, ruta)) fallo = true;
            caja->button(QMessageBox::Yes)->click();
        });
        espera->start(20);
    }
    void FotografioDialogo(QWidget& ventana, const QString& ruta)
    {
        auto* espera = new QTimer;
        QObject::connect(espera, &QTimer::timeout, [this, espera, &ventana, ruta] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialogo == nullptr || !dialogo->windowHandle()->isExposed() || !ListaSuCarpeta(*dialogo)) return;
            espera->stop();
            espera->deleteLater();
            if (!GuardoSobreVentana(ventana, *dialogo, ruta)) fallo = true;
            static_cast<QDialog*>(dialogo)->accept();
        });
        espera->start(20);
    }
    // The folder's entries are listed, each with its type.
    static bool ListaSuCarpeta(QFileDialog& dialogo)
    {
        const auto* vista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (vista == nullptr || vista->model() == nullptr) return true;
        const QAbstractItemModel& modelo = *vista->model();
        const int filas = modelo.rowCount(vista->rootIndex());
        for (int i = 0; i < filas; ++i)
            if (modelo.index(i, 2, vista->rootIndex()).data().toString().isEmpty()) return false;
        return filas > 0;
    }
    QString base_;
};

bool GuardoVentana(Form1& form, const QDir& carpeta, const QString& nombre)
{
    EsperoQueSeMuestre(form);
    const QString ruta = carpeta.filePath(nombre);
    if (!form.grab().save(ruta)) {
        QTextStream(stderr) << "No se pudo guardar " << ruta << '\n';
        return false;
    }
    QTextStream(stdout) << ruta << '\n';
    return true;
}

// "Terminar", and the window's events until the run is over.
void Termino(Form1& form)
{
    QEventLoop bucle;
    QObject::connect(&form, &Form1::CorridaTerminada, &bucle, &QEventLoop::quit);
    form.Command2->click();
    if (form.Corriendo()) bucle.exec();
}

// The same database once more with every engine and every option, the
// longest texts the pages hold: each page at the window's smallest size,
// then the whole way again with the window enlarged as a user would.
bool CapturoMigracionCompleta(Form1& form, DialogosCaptura& dialogos, const QDir& destino)
{
    while (form.Paso > PaginaBase) form.Command1->click();
    const QSize menor = form.minimumSize();
    for (const auto& [tamano, sufijo] : {std::pair{menor, QString()},
                                         std::pair{QSize(menor.width() * 3 / 2, menor.height() * 4 / 3),
                                                   QStringLiteral("-grande")}}) {
        form.resize(tamano);
        const auto foto = [&](const char* nombre) {
            return GuardoVentana(form, destino, QLatin1String(nombre) + sufijo + QStringLiteral(".png"));
        };
        if (!sufijo.isEmpty() && !foto("paso1")) return false;
        form.Command2->click();
        if (dialogos.fallo || form.Paso != PaginaTablas) return false;
        form.CMDMarcar->click();
        if (!foto("paso2")) return false;
        form.Command2->click();
        for (QCheckBox* motor : form.CHKScript) motor->setChecked(true);
        if (!sufijo.isEmpty() && !foto("paso3")) return false;
        form.Command2->click();
        if (dialogos.fallo || form.Paso != PaginaOpciones) return false;
        for (QCheckBox* opcion : {form.CHKDrop, form.CHKIndices, form.CHKDefault, form.CHKNotNull, form.CHKPermisos,
                                  form.CHKVersionesActuales, form.CHKRelaciones, form.CHKComentarios,
                                  form.CHKValidaciones, form.CHKDatos, form.CHKVistas})
            opcion->setChecked(true);
        form.TXTUsrPermisos->setText(QStringLiteral("ventas"));
        if (!foto("paso4")) return false;
        form.Command2->click();
        if (dialogos.fallo || form.Paso != PaginaCorrida || !foto("paso5")) return false;
        // Every script is there from the first pass or this one: each is replaced.
        dialogos.responderSi = true;
        Termino(form);
        dialogos.responderSi = false;
        if (dialogos.fallo || form.Paso != PaginaFin || !foto("paso6-completa")) return false;
        while (form.Paso > PaginaBase) form.Command1->click();
    }
    form.resize(menor);
    return true;
}

}  // namespace

int GuardoCapturas(OrigenDatos& origen, const QString& carpeta, const QString& base, const QString& vacia)
{
    const QDir destino(carpeta);
    if (!destino.mkpath(QStringLiteral("."))) return 1;
    DialogosCaptura dialogos(base);
    Form1 form(origen, dialogos);
    form.show();
    if (!GuardoVentana(form, destino, QStringLiteral("paso1.png"))) return 1;

    // As a user would: the database through its chooser, every table, and
    // a few engines ticked.
    dialogos.dialogoArchivo = destino.filePath(QStringLiteral("dialogo-archivo.png"));
    form.CMDAccess->click();
    if (dialogos.fallo || !dialogos.dialogoArchivo.isEmpty()) return 1;
    form.Command2->click();
    if (dialogos.fallo || form.Paso != PaginaTablas) return 1;
    form.CMDMarcar->click();
    form.Command2->click();
    if (dialogos.fallo || form.Paso != PaginaMotores) return 1;
    for (int k : {1, 2, 5, 8}) form.CHKScript[k]->setChecked(true);
    if (!GuardoVentana(form, destino, QStringLiteral("paso3.png"))) return 1;
    const QString editor = destino.filePath(QStringLiteral("editor-oracle.png"));
    if (!CapturoEditorEquivalencias(2, editor)) return 1;
    QTextStream(stdout) << editor << '\n';

    // On to the run, the indexes in files of their own, with the script of
    // SQL Server 7.0 already there: the question whether to delete it.
    form.Command2->click();
    form.CHKIndices->setChecked(true);
    form.Command2->click();
    if (dialogos.fallo || form.Paso != PaginaCorrida) return 1;
    QFile anterior(form.TXTArchivo[1]->text());
    if (!anterior.open(QIODevice::WriteOnly) || anterior.write("-- anterior\r\n") < 0) return 1;
    anterior.close();
    dialogos.pregunta = destino.filePath(QStringLiteral("pregunta.png"));
    Termino(form);
    if (dialogos.fallo || !dialogos.pregunta.isEmpty() || form.Paso != PaginaFin) return 1;
    if (!GuardoVentana(form, destino, QStringLiteral("paso6.png"))) return 1;

    if (!CapturoMigracionCompleta(form, dialogos, destino)) return 1;

    // Back to the first page, and on with a database without user tables.
    while (form.Paso > PaginaBase) form.Command1->click();
    form.TXTBaseAccess->setText(vacia);
    form.Command2->click();
    if (dialogos.fallo || form.Paso != PaginaTablas || !form.LabelSinTablas->isVisible()) return 1;
    return GuardoVentana(form, destino, QStringLiteral("paso2-vacia.png")) ? 0 : 1;
}

}  // namespace tarvilo
