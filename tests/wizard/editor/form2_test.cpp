/*
 * Qt Test suite for Form2, the editor that maps Access type names, in the table's first column, to
 * an engine's names in the second. The Oracle engine, index 2, also gets schema and tablespace
 * boxes. Abro shows and activates the form so that focus and key events behave as for a user. The
 * tests check that Configuracion changes only through Aceptar, and that CMDProximos fills the
 * second column with the defaults. They also check that Enter moves the focus, and that the layout
 * is fixed and centred with nothing clipped. The last tests cover the entry points
 * AbroEditorEquivalencias and CapturoEditorEquivalencias.
 */
#include "abro_editor.h"
#include "form2.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tarvilo;

namespace {

// Shown and active, so that focus and keys behave as for a user.
std::unique_ptr<Form2> Abro(Configuracion& config, int motor)
{
    auto form = std::make_unique<Form2>(config, motor);
    form->show();
    form->activateWindow();
    // Only warns, so the test goes on and fails at its own checks if focus is wrong.
    if (!QTest::qWaitForWindowActive(form.get())) qWarning("Form2 did not become active");
    return form;
}

// The text shown in the second column of a row.
QString Celda(const Form2& form, int fila) { return form.Modelo()->index(fila, 1).data().toString(); }

// Opens the drop-down editor of a cell of the second column.
QComboBox* EditoCelda(Form2& form, int fila)
{
    // The cell is made current and focused before edit(), as a user's click would. The result is
    // null when no combo editor opened, which the callers check.
    const QModelIndex indice = form.Modelo()->index(fila, 1);
    form.Tabla->setCurrentIndex(indice);
    form.Tabla->setFocus();
    form.Tabla->edit(indice);
    return qobject_cast<QComboBox*>(form.Tabla->indexWidget(indice));
}

QStringList Opciones(const QComboBox& combo)
{
    QStringList l;
    for (int i = 0; i < combo.count(); ++i) l << combo.itemText(i);
    return l;
}

QStringList ListaEsperada(int motor)
{
    QStringList l;
    // The explicit size is used because a string_view need not end in a null character.
    for (std::string_view t : ListaTiposMotor(motor)) l << QString::fromUtf8(t.data(), t.size());
    return l;
}

// MySQL with two names already changed by an earlier "Aceptar".
Configuracion MySqlCambiado()
{
    // Rows 0 and 10 of engine 5 differ from the defaults INT and TEXT that CMDProximos restores,
    // so a restore or a store can be seen.
    Configuracion config;
    config.Equivalencias(5, 0, 1) = "TINYINT";
    config.Equivalencias(5, 10, 1) = "LONGTEXT";
    return config;
}

QString Enfocado()
{
    // An empty name when nothing has focus.
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName() : QString();
}

}  // namespace

class PruebaForm2 : public QObject {
    Q_OBJECT

private slots:
    void frameOnlyForOracle_data()
    {
        QTest::addColumn<int>("motor");
        // One row for each engine index, from 0 to CantidadMotores - 1, named by its number.
        for (int k = 0; k < CantidadMotores; ++k) QTest::addRow("%d", k) << k;
    }
    void frameOnlyForOracle()
    {
        QFETCH(int, motor);
        Configuracion config{TablaEquivalencias{}, "TT", "TI", "ESQ"};
        auto form = Abro(config, motor);
        // Frame1 shows only for engine 2.
        QCOMPARE(form->Frame1->isVisible(), motor == 2);
        // Aceptar on every engine must leave the three box settings as they were, including those
        // whose boxes are hidden.
        form->CMDAceptar->click();
        // The boxes go back to the settings they came from, or not at all.
        QCOMPARE(config.Esquema, "ESQ");
        QCOMPARE(config.TablespaceTablas, "TT");
        QCOMPARE(config.TablespaceIndices, "TI");
    }

    // Text3 holds the schema, Text1 the tables' tablespace and Text2 the indices' tablespace, with
    // the spaces around each value removed.
    void oracleBoxesOpenWithTheSettingsTrimmed()
    {
        Configuracion config;
        config.Esquema = "  VENTAS ";
        config.TablespaceTablas = " DATOS";
        auto form = Abro(config, 2);
        QCOMPARE(form->Frame1->title(), "TableSpace");
        QCOMPARE(form->Text3->text(), "VENTAS");
        QCOMPARE(form->Text1->text(), "DATOS");
        QCOMPARE(form->Text2->text(), "");
    }

    void headingAndColumnsForMySql()
    {
        Configuracion config;
        auto form = Abro(config, 5);
        QCOMPARE(form->windowTitle(), "Equivalencias de tipos de datos");
        QCOMPARE(form->Label5->text(), "Seleccione las equivalencias de tipos de datos entre MSAccess y MySQL");
        QCOMPARE(form->Modelo()->headerData(0, Qt::Horizontal).toString(), "Access");
        QCOMPARE(form->Modelo()->headerData(1, Qt::Horizontal).toString(), "MySQL");
        // Eleven rows: the long binary row is never shown.
        QCOMPARE(form->Modelo()->rowCount(), 11);
        QCOMPARE(form->Modelo()->index(0, 0).data().toString(), "Boolean");
        QCOMPARE(form->Modelo()->index(10, 0).data().toString(), "Memo");
        QCOMPARE(Celda(*form, 1), "MEDIUMINT");
        QCOMPARE(form->Tabla->currentIndex(), form->Modelo()->index(0, 1));
        // The Access column cannot be edited.
        QVERIFY(!(form->Modelo()->flags(form->Modelo()->index(3, 0)) & Qt::ItemIsEditable));
    }

    void openingTwiceRepeatsNothing()
    {
        Configuracion config;
        // Opening twice on the same settings must not repeat the heading or the combo's choices.
        for (int vez = 0; vez < 2; ++vez) {
            auto form = Abro(config, 5);
            QCOMPARE(form->Label5->text(), "Seleccione las equivalencias de tipos de datos entre MSAccess y MySQL");
            QComboBox* combo = EditoCelda(*form, 2);
            QVERIFY(combo != nullptr);
            QCOMPARE(Opciones(*combo), ListaEsperada(5));
            // Closes the first form before the second opens.
            form->reject();
        }
    }

    void defaultsThenCancel_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Cancelar") << "Cancelar";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "cierre";
    }
    void defaultsThenCancel()
    {
        QFETCH(QString, como);
        Configuracion config = MySqlCambiado();
        auto form = Abro(config, 5);
        // After a restore, the second column shows the defaults and the focus returns to the
        // table.
        QTest::mouseClick(form->CMDProximos, Qt::LeftButton);
        QCOMPARE(Celda(*form, 0), "INT");
        QCOMPARE(Celda(*form, 10), "TEXT");
        QCOMPARE(Enfocado(), "Tabla");

        if (como == "Cancelar")
            QTest::mouseClick(form->CMDCancelar, Qt::LeftButton);
        else if (como == "Esc")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        // However the form is closed, the settings keep the changed names.
        QCOMPARE(config.Equivalencias(5, 0, 1), "TINYINT");
        QCOMPARE(config.Equivalencias(5, 10, 1), "LONGTEXT");
    }

    void defaultsThenAceptar()
    {
        Configuracion config = MySqlCambiado();
        auto form = Abro(config, 5);
        QTest::mouseClick(form->CMDProximos, Qt::LeftButton);
        QTest::mouseClick(form->CMDAceptar, Qt::LeftButton);
        QCOMPARE(form->result(), int(QDialog::Accepted));
        // After a restore and Aceptar, every stored row, hidden ones included, equals its default
        // in column 0.
        for (int r = 0; r < FilasEquivalencia; ++r)
            QCOMPARE(config.Equivalencias(5, r, 1), config.Equivalencias(5, r, 0));
    }

    void changedCellStoredByImmediateAceptar_data()
    {
        QTest::addColumn<bool>("escrito");
        QTest::addColumn<bool>("conTeclaDeAcceso");
        QTest::addColumn<QString>("esperado");
        // Typed in lower case next to a listed "TEXT": kept as typed, and a
        // prefix is not completed into a mixed-case name.
        QTest::newRow("typed, mouse") << true << false << "text";
        QTest::newRow("typed prefix, mouse") << true << false << "tex";
        QTest::newRow("typed, Alt+A") << true << true << "text";
        QTest::newRow("picked, mouse") << false << false << "DECIMAL";
        QTest::newRow("picked, Alt+A") << false << true << "DECIMAL";
    }
    // Engine 0 starts row 4 as "MONEY". Typing after selectAll replaces the whole text, and the
    // stored value must match the typed case exactly.
    void changedCellStoredByImmediateAceptar()
    {
        QFETCH(bool, escrito);
        QFETCH(bool, conTeclaDeAcceso);
        QFETCH(QString, esperado);
        Configuracion config;
        auto form = Abro(config, 0);
        QComboBox* combo = EditoCelda(*form, 4);
        QVERIFY(combo != nullptr);
        QCOMPARE(combo->currentText(), "MONEY");
        if (escrito) {
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, esperado);
        } else {
            combo->setCurrentIndex(combo->findText(esperado));
        }
        // Alt+A reaches the combo that still has focus, so the cell must be committed before the
        // form stores and closes.
        if (conTeclaDeAcceso)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        else
            QTest::mouseClick(form->CMDAceptar, Qt::LeftButton);
        // QTRY, because the form may close only after events are processed.
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(config.Equivalencias(0, 4, 1), esperado.toStdString());
    }

    void enterKey_data()
    {
        QTest::addColumn<int>("motor");
        QTest::addColumn<QString>("desde");  // a control, or "Tabla" at row `fila`
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<int>("filaFinal");
        // In the table, Enter moves down one row and into column 1. From the last row, row 10, it
        // leaves the table: to Text3 on Oracle, to CMDProximos on MySQL. From a box or a button it
        // goes to the next control. A fila of -1 leaves the current row at 0.
        QTest::newRow("row 0") << 5 << "Tabla" << 0 << int(Qt::Key_Return) << "Tabla" << 1;
        QTest::newRow("row 5, keypad") << 5 << "Tabla" << 5 << int(Qt::Key_Enter) << "Tabla" << 6;
        QTest::newRow("row 9") << 5 << "Tabla" << 9 << int(Qt::Key_Return) << "Tabla" << 10;
        QTest::newRow("row 10, Oracle") << 2 << "Tabla" << 10 << int(Qt::Key_Return) << "Text3" << 10;
        QTest::newRow("row 10, MySQL") << 5 << "Tabla" << 10 << int(Qt::Key_Return) << "CMDProximos" << 10;
        QTest::newRow("Esquema box") << 2 << "Text3" << -1 << int(Qt::Key_Return) << "Text1" << 0;
        QTest::newRow("defaults button") << 5 << "CMDProximos" << -1 << int(Qt::Key_Return) << "CMDAceptar" << 0;
        QTest::newRow("Aceptar button") << 5 << "CMDAceptar" << -1 << int(Qt::Key_Return) << "CMDCancelar" << 0;
    }
    void enterKey()
    {
        QFETCH(int, motor);
        QFETCH(QString, desde);
        QFETCH(int, fila);
        QFETCH(int, tecla);
        QFETCH(QString, foco);
        QFETCH(int, filaFinal);
        Configuracion config = MySqlCambiado();
        auto form = Abro(config, motor);
        // Column 0 is set here; the check below expects column 1 after the move.
        if (fila >= 0) form->Tabla->setCurrentIndex(form->Modelo()->index(fila, 0));
        form->findChild<QWidget*>(desde)->setFocus();
        QCOMPARE(Enfocado(), desde);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
        QCOMPARE(Enfocado(), foco);
        QCOMPARE(form->Tabla->currentIndex().row(), filaFinal);
        if (fila >= 0 && fila < 10) QCOMPARE(form->Tabla->currentIndex().column(), 1);
        // Enter moves the focus; it presses no button.
        QVERIFY(form->isVisible());
        // The first cell keeps its value, TINYINT on MySQL and the default NUMBER on Oracle, which
        // shows that no button was pressed.
        QCOMPARE(Celda(*form, 0), motor == 5 ? "TINYINT" : "NUMBER");
    }

    // Enter in an open editor closes it, writes the typed text to the model and moves to row 5,
    // column 1. The stored settings keep their defaults until Aceptar.
    void enterCommitsTheCellBeingEdited()
    {
        Configuracion config;
        auto form = Abro(config, 5);
        QComboBox* combo = EditoCelda(*form, 4);
        QVERIFY(combo != nullptr);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, "NUMERIC");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form->Tabla->indexWidget(form->Modelo()->index(4, 1)), nullptr);
        QCOMPARE(Celda(*form, 4), "NUMERIC");
        QCOMPARE(form->Tabla->currentIndex(), form->Modelo()->index(5, 1));
        QCOMPARE(config.Equivalencias(5, 4, 1), "DECIMAL");  // stored only by Aceptar
    }

    // Tab from a cell editor commits the text and moves on to Text3.
    void tabInACellLeavesTheGrid()
    {
        Configuracion config;
        auto form = Abro(config, 2);
        QComboBox* combo = EditoCelda(*form, 3);
        QVERIFY(combo != nullptr);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, "LONG");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Enfocado(), "Text3");
        QCOMPARE(Celda(*form, 3), "LONG");
    }

    // A quote typed into a box is dropped as it is typed, and the values are stored without spaces
    // around them. The cleared box stores an empty string in place of "VIEJO".
    void oracleBoxesStoredTrimmed()
    {
        Configuracion config;
        config.TablespaceIndices = "VIEJO";
        auto form = Abro(config, 2);
        QTest::keyClicks(form->Text3, "  VENTAS  ");
        QTest::keyClicks(form->Text1, " DA\"TOS\t ");
        form->Text2->clear();
        QCOMPARE(form->Text1->text(), " DATOS ");  // no quote reaches a quoted name
        QTest::mouseClick(form->CMDAceptar, Qt::LeftButton);
        QCOMPARE(config.Esquema, "VENTAS");
        QCOMPARE(config.TablespaceTablas, "DATOS");
        QCOMPARE(config.TablespaceIndices, "");
    }

    void fixedCentredAndNothingClipped_data()
    {
        QTest::addColumn<int>("motor");
        QTest::newRow("Oracle 8") << 2;
        QTest::newRow("Pervasive.SQL 2000i") << 7;
    }
    void fixedCentredAndNothingClipped()
    {
        QFETCH(int, motor);
        Configuracion config;
        Form2 form(config, motor);
        // The form has a fixed size of at least 413 x 345 pixels, after integer division, centred
        // on the primary screen to within one pixel.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.width() >= 6195 / 15 && form.height() >= 5175 / 15);
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(form.geometry().center().x() - pantalla.center().x()) <= 1);
        QVERIFY(qAbs(form.geometry().center().y() - pantalla.center().y()) <= 1);

        // Only direct children of the form and of Frame1 are checked to lie within their parent.
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (w->parentWidget() != &form && w->parentWidget() != form.Frame1) continue;
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        for (QPushButton* b : form.findChildren<QPushButton*>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        for (QLineEdit* caja : {form.Text3, form.Text1, form.Text2})
            QVERIFY(caja->height() >= caja->sizeHint().height());
        QVERIFY(form.Label5->height() >= form.Label5->heightForWidth(form.Label5->width()));
        // The table must be tall enough to show all its rows without scrolling.
        QVERIFY(form.Tabla->height() >= form.Tabla->AltoParaTodasLasFilas());
    }

    void entryPointEditsTheProgramSettings()
    {
        // Starts from empty global settings.
        ConfiguracionGlobal() = Configuracion{};
        int abiertos = 0;
        // The single shot fires inside the form's modal loop. It edits row 10 through the model
        // and presses Aceptar.
        QTimer::singleShot(0, [&abiertos] {
            auto* form = qobject_cast<Form2*>(QApplication::activeModalWidget());
            if (form == nullptr) return;
            ++abiertos;
            form->Modelo()->setData(form->Modelo()->index(10, 1), "VARCHAR");
            form->CMDAceptar->click();
        });
        // Blocks until the shot's click closes the form.
        AbroEditorEquivalencias(nullptr, 8);
        QCOMPARE(abiertos, 1);
        // MotorEquivalencia reports the engine that was last opened.
        QCOMPARE(MotorEquivalencia(), 8);
        QCOMPARE(ConfiguracionGlobal().Equivalencias(8, 10, 1), "VARCHAR");

        // An engine that does not exist opens nothing.
        QTimer guardia;
        // A guard closes and counts any modal window, so the test ends instead of hanging if one
        // opens.
        QObject::connect(&guardia, &QTimer::timeout, [&abiertos] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ++abiertos;
                w->close();
            }
        });
        guardia.start(200);
        // For an out-of-range engine, no window opens and the engine that was last opened stays 8.
        AbroEditorEquivalencias(nullptr, CantidadMotores);
        QCOMPARE(abiertos, 1);
        QCOMPARE(MotorEquivalencia(), 8);
        // Resets the global settings so later tests start from defaults.
        ConfiguracionGlobal() = Configuracion{};
    }

    void captureWritesThePicture()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archivo = dir.filePath("editor.png");
        // The picture has the size of a Form2 for engine 2. Capturing fails for a folder that does
        // not exist and for an out-of-range engine.
        QVERIFY(CapturoEditorEquivalencias(2, archivo));
        const QImage imagen(archivo);
        QCOMPARE(imagen.size(), Form2(ConfiguracionGlobal(), 2).size());
        QVERIFY(!CapturoEditorEquivalencias(2, dir.filePath("no/existe/editor.png")));
        QVERIFY(!CapturoEditorEquivalencias(CantidadMotores, archivo));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this file.
QTEST_MAIN(PruebaForm2)
#include "form2_test.moc"
