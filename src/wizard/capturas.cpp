#include "wizard/capturas.h"

#include "wizard/dialogos.h"
#include "wizard/editor/abro_editor.h"
#include "wizard/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

namespace tarvilo {

namespace {

// Answers the file dialog with the database; any message box means the
// pictures would not show what the README says.
class DialogosCaptura : public Dialogos {
public:
    explicit DialogosCaptura(QString base) : base_(std::move(base)) {}
    QString ElegirArchivo(QWidget*, const QString&, const QString&, bool) override { return base_; }
    void Informar(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool PreguntarSiNo(QWidget*, const QString&, const QString& texto) override
    {
        Fallo(texto);
        return false;
    }
    void MostrarError(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool fallo = false;

private:
    void Fallo(const QString& texto)
    {
        QTextStream(stderr) << texto << '\n';
        fallo = true;
    }
    QString base_;
};

bool GuardoVentana(Form1& form, const QDir& carpeta, const QString& nombre)
{
    QApplication::processEvents();
    const QString ruta = carpeta.filePath(nombre);
    if (!form.grab().save(ruta)) {
        QTextStream(stderr) << "No se pudo guardar " << ruta << '\n';
        return false;
    }
    QTextStream(stdout) << ruta << '\n';
    return true;
}

}  // namespace

int GuardoCapturas(OrigenDatos& origen, const QString& carpeta, const QString& base)
{
    const QDir destino(carpeta);
    if (!destino.mkpath(QStringLiteral("."))) return 1;
    DialogosCaptura dialogos(base);
    Form1 form(origen, dialogos);
    form.show();
    if (!GuardoVentana(form, destino, QStringLiteral("paso1.png"))) return 1;

    // As a user would: the database through its chooser, every table, and
    // a few engines ticked.
    form.CMDAccess->click();
    form.Command2->click();
    if (dialogos.fallo || form.Paso != 1) return 1;
    form.CMDMarcar->click();
    form.Command2->click();
    if (dialogos.fallo || form.Paso != 2) return 1;
    for (int k : {1, 2, 5, 8}) form.CHKScript[k]->setChecked(true);
    if (!GuardoVentana(form, destino, QStringLiteral("paso3.png"))) return 1;
    const QString editor = destino.filePath(QStringLiteral("editor-oracle.png"));
    if (!CapturoEditorEquivalencias(2, editor)) return 1;
    QTextStream(stdout) << editor << '\n';
    return 0;
}

}  // namespace tarvilo
