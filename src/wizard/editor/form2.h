// Form2, "Equivalencias de tipos de datos": one engine's type names and,
// for Oracle, the schema and the tablespaces.
#pragma once

#include "equivalences/editor.h"
#include "grilla_equivalencias.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvilo {

class Form2 : public QDialog {
    Q_OBJECT
public:
    // Opens over `configuracion`, which only "Aceptar" changes, with the
    // types of release `version`. Throws std::out_of_range for an engine
    // outside 0..10.
    Form2(Configuracion& configuracion, int motor, QWidget* padre = nullptr, Version version = Version::Original);
    ~Form2() override;

    // Refills the working rows from the defaults (0) or current names (1).
    void CargoTabla(int Colu);

    const FilasEdicion& Filas() const { return editor_.Filas(); }
    ModeloFilasEdicion* Modelo() const { return modelo_; }

    QLabel* Label5;
    GrillaEquivalencias* Tabla;
    QGroupBox* Frame1;
    QLabel* Label3;
    QLineEdit* Text3;  // Esquema
    QLabel* Label1;
    QLineEdit* Text1;  // TablespaceTablas
    QLabel* Label2;
    QLineEdit* Text2;  // TablespaceIndices
    QPushButton* CMDProximos;
    QPushButton* CMDAceptar;
    QPushButton* CMDCancelar;

protected:
    // The dialog sees every key before its controls, for Enter.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreoControles(const QString& caption);
    void ColocoControles();
    void CentroEnPantalla();
    void CMDProximos_Click();
    void CMDAceptar_Click();
    void TeclaEnter();

    EditorEquivalencias editor_;
    ModeloFilasEdicion* modelo_ = nullptr;
};

}  // namespace tarvilo
