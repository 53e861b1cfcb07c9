#include "wizard/dialogos.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tarvilo {

namespace {

int MuestroCaja(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
                QMessageBox::StandardButtons botones, QMessageBox::StandardButton porDefecto)
{
    // The error texts carry CR LF pairs; a label draws the CR as a glyph.
    QString visible = texto;
    visible.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox caja(icono, titulo, visible, botones, padre);
    caja.setTextFormat(Qt::PlainText);
    caja.setDefaultButton(porDefecto);
    return caja.exec();
}

}  // namespace

QString DialogosQt::ElegirArchivo(QWidget* padre, const QString& filtro, const QString& inicial, bool existente)
{
    QFileDialog dialogo(padre, QStringLiteral("Abrir"), inicial, filtro);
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
