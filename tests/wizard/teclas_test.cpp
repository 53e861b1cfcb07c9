// The wizard driven by the keyboard alone, as a hurried user drives it.
#include "asistente.h"

#include <QLabel>
#include <QTableWidget>

#include <map>

namespace tarvilo::prueba {
namespace {

// Reads the focus from the whole application rather than from the form, so a focus that moved to
// another window, or to no widget at all, shows up as a mismatch.
QWidget* Foco() { return QApplication::focusWidget(); }

// The exact text the exit confirmation must carry; tests compare each recorded box against it
// character for character.
const QString PreguntaCancelar =
    QStringLiteral("¿Desea salir del asistente? Se perderá lo que eligió y no se creará ningún Script más.");

// A key as the user types it: to the control that has the focus.
void Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    // Keys go to whatever holds the focus rather than to a chosen widget, so the tests meet the
    // same tab order and default button as a user; with no focused widget the test stops here.
    QWidget* destino = QApplication::focusWidget();
    ASSERT_NE(destino, nullptr);
    QTest::keyClick(destino, static_cast<Qt::Key>(tecla), modificadores);
}

// The Alt key that `texto` marks with "&".
void Tecla(const QString& texto)
{
    // mnemonic gives Alt plus the letter after "&", so a text like "&Siguiente >" gives Alt+S; an
    // empty sequence means the text has no marked letter, and the assertion prints that text.
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    ASSERT_FALSE(tecla.isEmpty()) << texto.toStdString();
    // Only the first key of the sequence is sent, split into key and modifiers because keyClick
    // takes them separately.
    Tecla(tecla[0].key(), tecla[0].keyboardModifiers());
}

TEST_F(Asistente, TheKeyboardAloneTakesTheUserFromThePathToTheScripts)
{
    EXPECT_EQ(Foco(), form->TXTBaseAccess);
    QTest::keyClicks(form->TXTBaseAccess, Q(dir / "ventas.mdb"));
    // Return in the path box goes to the default button, "Siguiente >", which validates the path
    // and moves to the tables page.
    Tecla(Qt::Key_Return);
    ASSERT_EQ(form->Paso, PaginaTablas);
    EXPECT_EQ(Foco(), form->List1);

    // "Marcar Todas", and on.
    Tecla(Qt::Key_M, Qt::AltModifier);
    // After Alt+M has ticked every table, Return moves on, and the loop below confirms that no
    // item was left unticked.
    Tecla(Qt::Key_Return);
    ASSERT_EQ(form->Paso, PaginaMotores);
    for (int i = 0; i < form->List1->count(); ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(Foco(), form->CHKScript[0]);

    Tecla(Qt::Key_P, Qt::AltModifier);  // PostGreSQL 7.1
    EXPECT_TRUE(form->CHKScript[8]->isChecked());
    EXPECT_EQ(Foco(), form->CHKScript[8]);
    // Qt reports the keypad key as Key_Enter, a different code from Key_Return, so this checks
    // that the default button answers to both.
    Tecla(Qt::Key_Enter);  // the keypad's
    ASSERT_EQ(form->Paso, PaginaOpciones);
    EXPECT_EQ(Foco(), form->CHKDrop);

    // Space toggles the focused tick box, here CHKDrop.
    Tecla(Qt::Key_Space);
    EXPECT_TRUE(form->CHKDrop->isChecked());
    Tecla(Qt::Key_Return);
    ASSERT_EQ(form->Paso, PaginaCorrida);
    // On the run page the focus sits on "Siguiente >" itself, so the next Return presses it
    // directly and starts generation.
    EXPECT_EQ(Foco(), form->Command2);

    // The spy is attached before the key press so the finishing signal cannot fire unseen;
    // EsperoFin waits on it.
    QSignalSpy fin(form.get(), &Form1::CorridaTerminada);
    Tecla(Qt::Key_Return);
    EsperoFin(fin);
    EXPECT_EQ(form->Paso, PaginaFin);
    EXPECT_TRUE(dialogos.cajas.empty());
    // The ticked drop option must show up in the written PostgreSQL script as a guarded DROP for
    // the CLIENTES table.
    EXPECT_NE(Leo(dir / "SQLPostgres.sql").find("DROP TABLE IF EXISTS CLIENTES;"), std::string::npos);
}

TEST_F(Asistente, EnterChecksThePageAsItsButtonDoesAndAFocusedButtonTakesItItself)
{
    // Return on an empty path gives the same message as the button, stays on the first page and
    // returns the focus to the path box.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(form->Paso, PaginaBase);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].texto, "No se ha seleccionado la base de datos Access");
    EXPECT_EQ(Foco(), form->TXTBaseAccess);

    QTest::keyClicks(form->TXTBaseAccess, QStringLiteral("base.mdb"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(form->Paso, PaginaTablas);
    Tecla(Qt::Key_Return);  // no table ticked
    EXPECT_EQ(form->Paso, PaginaTablas);
    ASSERT_EQ(dialogos.cajas.size(), 2u);
    EXPECT_EQ(dialogos.cajas[1].texto, "No se ha seleccionado ninguna tabla para generar el script");

    // "< Atras" with the focus takes Enter, and "Siguiente >" is the
    // default again once the focus leaves it.
    for (int i = 0; i < 10 && Foco() != form->Command1; ++i) Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), form->Command1) << "el orden de tabulación no pasa por \"< Atras\"";
    EXPECT_FALSE(form->Command2->isDefault());
    Tecla(Qt::Key_Return);
    EXPECT_EQ(form->Paso, PaginaBase);
    EXPECT_EQ(Foco(), form->TXTBaseAccess);
    EXPECT_TRUE(form->Command2->isDefault());
}

// Every control the user gives something to, on every page, with the
// navigation buttons that share the page.
std::vector<QWidget*> ControlesDePagina(Form1& form, int pagina)
{
    // The navigation buttons come first, so when a page control reuses one of their keys, the
    // duplicate is reported against the page control, with the button's text as the first owner;
    // findChildren searches the whole panel, nested widgets included.
    std::vector<QWidget*> controles{form.Command1, form.Command2, form.Command3};
    for (QWidget* w : form.PANEL[pagina]->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr ||
            qobject_cast<QLineEdit*>(w) != nullptr)
            controles.push_back(w);
    return controles;
}

TEST_F(Asistente, EveryButtonFieldAndOptionHasAnAltKeyOfItsOwnOnItsPage)
{
    const auto& filas = form->TXTArchivo;
    for (int pagina = PaginaBase; pagina <= PaginaFin; ++pagina) {
        LlegoA(pagina);
        SCOPED_TRACE(pagina);
        // Each key keeps the first text that claimed it; emplace fails on a second claim, and the
        // expectation prints both texts.
        std::map<QString, QString> teclas;  // key, control
        std::vector<QWidget*> rotulados;
        for (QWidget* w : ControlesDePagina(*form, pagina)) {
            QString texto;
            // Only labels that have a buddy take part, and their buddies are remembered for the
            // check below; other labels and any other kind of widget are skipped.
            if (auto* etiqueta = qobject_cast<QLabel*>(w); etiqueta != nullptr && etiqueta->buddy() != nullptr) {
                texto = etiqueta->text();
                rotulados.push_back(etiqueta->buddy());
            } else if (qobject_cast<QPushButton*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr) {
                texto = static_cast<QAbstractButton*>(w)->text();
            } else {
                continue;
            }
            const QString tecla = QKeySequence::mnemonic(texto).toString();
            EXPECT_FALSE(tecla.isEmpty()) << texto.toStdString();
            // A missing key is already reported above; skipping it keeps two unmarked texts from
            // also appearing as a clash on the empty key.
            if (tecla.isEmpty()) continue;
            const auto [otro, nueva] = teclas.emplace(tecla, texto);
            EXPECT_TRUE(nueva) << tecla.toStdString() << ": " << texto.toStdString() << " / "
                               << otro->second.toStdString();
        }
        // Each text box but an engine row's file box, which follows its
        // engine's tick box, has a label that takes the focus to it.
        for (QWidget* w : ControlesDePagina(*form, pagina)) {
            auto* caja = qobject_cast<QLineEdit*>(w);
            if (caja == nullptr || std::find(filas.begin(), filas.end(), caja) != filas.end()) continue;
            // The message gives the box's height within the form, which locates a box whose text
            // cannot name it.
            EXPECT_NE(std::find(rotulados.begin(), rotulados.end(), caja), rotulados.end())
                << caja->mapTo(form.get(), QPoint()).y();
        }
    }
}

TEST_F(Asistente, EachAltKeyTicksItsOptionOrTakesTheFocusToItsField)
{
    for (int pagina = PaginaBase; pagina <= PaginaOpciones; ++pagina) {
        LlegoA(pagina);
        SCOPED_TRACE(pagina);
        for (QWidget* w : ControlesDePagina(*form, pagina)) {
            // Disabled controls are skipped because their keys are expected to do nothing.
            if (!w->isEnabled()) continue;
            if (auto* casilla = qobject_cast<QCheckBox*>(w)) {
                const bool antes = casilla->isChecked();
                Tecla(casilla->text());
                EXPECT_NE(casilla->isChecked(), antes) << Visible(casilla->text()).toStdString();
                EXPECT_EQ(Foco(), casilla) << Visible(casilla->text()).toStdString();
                // The second press toggles the box back, so each page is left as it was found
                // before the next control is tried.
                Tecla(casilla->text());
                EXPECT_EQ(casilla->isChecked(), antes) << Visible(casilla->text()).toStdString();
            } else if (auto* etiqueta = qobject_cast<QLabel*>(w); etiqueta != nullptr && etiqueta->buddy()) {
                Tecla(etiqueta->text());
                EXPECT_EQ(Foco(), etiqueta->buddy()) << Visible(etiqueta->text()).toStdString();
            }
        }
    }
    // The user of the grants, once "Otorgar Permisos" is ticked.
    Tecla(form->CHKPermisos->text());
    // With the grants box ticked, Label11's key must take the focus to the user box; once a user
    // is typed, Return moves on to the run page.
    Tecla(form->Label11->text());
    EXPECT_EQ(Foco(), form->TXTUsrPermisos);
    QTest::keyClicks(form->TXTUsrPermisos, QStringLiteral("ventas"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(form->Paso, PaginaCorrida);

    // The navigation buttons.
    Tecla(form->Command1->text());
    EXPECT_EQ(form->Paso, PaginaOpciones);
    Tecla(form->Command2->text());
    EXPECT_EQ(form->Paso, PaginaCorrida);
    // A queued Yes answers the cancel question, so Command3's key closes the window after exactly
    // one box.
    dialogos.respuestas = {true};
    Tecla(form->Command3->text());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].texto, PreguntaCancelar);
}

// One way of leaving the wizard, with the state reached before leaving and whether a question is
// expected.
struct CasoSalida {
    const char* nombre;
    int paso;                          // where the user leaves
    std::function<void(Form1&)> elijo;  // what the user chose before
    bool escape;                       // Escape rather than "Cancelar"
    bool pregunta;                     // whether leaving asks
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const CasoSalida& caso, std::ostream* os) { *os << caso.nombre; }

class Salida : public Asistente, public ::testing::WithParamInterface<CasoSalida> {};

// "Cancelar" and Escape ask before they lose choices not yet written, with
// No as the answer Enter gives; No leaves the wizard as it was, Yes closes it.
TEST_P(Salida, AsksOnlyWhenChoicesWouldBeLost)
{
    const CasoSalida& caso = GetParam();
    LlegoA(caso.paso);
    caso.elijo(*form);
    QWidget* foco = Foco();
    // No is tried first, and must leave the form where it was so that the Yes pass starts from the
    // same state; a case that never asks closes the form on the first pass and returns.
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "Sí" : "No");
        dialogos.cajas.clear();
        dialogos.respuestas = {si};
        if (caso.escape) {
            Tecla(Qt::Key_Escape);
        } else {
            Pulso(form->Command3);
        }
        if (!caso.pregunta) {
            EXPECT_TRUE(dialogos.cajas.empty());
            EXPECT_FALSE(form->isVisible());
            return;
        }
        ASSERT_EQ(dialogos.cajas.size(), 1u);
        EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Pregunta);
        EXPECT_EQ(dialogos.cajas[0].titulo, Caption(caso.paso + 1));
        EXPECT_EQ(dialogos.cajas[0].texto, PreguntaCancelar);
        // No must be the default, so an Enter in the box keeps the wizard open.
        EXPECT_EQ(dialogos.cajas[0].porDefecto, Respuesta::No);
        EXPECT_EQ(form->isVisible(), !si);
        if (!si) {
            EXPECT_EQ(form->Paso, caso.paso);
            if (caso.escape) {
                // Only Escape is checked for the focus: after No it must return to the control it
                // was pressed from.
                EXPECT_EQ(Foco(), foco);
            }
        }
    }
}

// The name generator uses nombre, so every case needs a unique name that is valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Casos, Salida,
    ::testing::Values(
        CasoSalida{"NothingChosen", 0, [](Form1&) {}, false, false},
        CasoSalida{"NothingChosenEscape", 0, [](Form1&) {}, true, false},
        CasoSalida{"APathTypedEscape", 0,
                   [](Form1& f) { QTest::keyClicks(f.TXTBaseAccess, QStringLiteral("ventas.mdb")); }, true, true},
        CasoSalida{"ATableTicked", 2, [](Form1&) {}, false, true},
        CasoSalida{"ATableTickedEscapeFromTheList", 1,
                   [](Form1& f) {
                       f.List1->item(0)->setCheckState(Qt::Checked);
                       // The list is focused so Escape is pressed from inside it, and that is the
                       // focus the No pass expects back.
                       f.List1->setFocus();
                   },
                   true, true},
        CasoSalida{"AnOptionTickedEscapeFromItsBox", 3,
                   [](Form1& f) {
                       f.CHKDrop->setChecked(true);
                       f.CHKDrop->setFocus();
                   },
                   true, true},
        CasoSalida{"AfterTheRun", 5, [](Form1&) {}, false, false},
        CasoSalida{"AfterTheRunEscape", 5, [](Form1&) {}, true, false}),
    [](const ::testing::TestParamInfo<CasoSalida>& info) { return std::string(info.param.nombre); });

TEST_F(Asistente, AnEquivalenceOrAnOracleSettingTheUserChangedCountsAsAChoice)
{
    // A single changed equivalence cell is enough to make "Cancelar" ask.
    config.Equivalencias(8, 9, 1) = "TEXT";
    Pulso(form->Command3);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].texto, PreguntaCancelar);
    config.Equivalencias.CargoEquivalencias();
    config.Esquema = "VENTAS";
    // After CargoEquivalencias, a changed Esquema alone must still ask, and the wizard stays open
    // with no Yes queued.
    Pulso(form->Command3);
    EXPECT_EQ(dialogos.cajas.size(), 2u);
    EXPECT_TRUE(form->isVisible());
}

// After a finished run the way out is the default: Enter from wherever no
// control takes it closes the window, which loses nothing.
TEST_F(Asistente, OnTheLastPageEnterClosesThroughCerrar)
{
    LlegoA(PaginaFin);
    EXPECT_EQ(Foco(), form->Command3);
    EXPECT_EQ(Visible(form->Command3->text()), "Cerrar");
    EXPECT_TRUE(form->Command3->isDefault());
    EXPECT_FALSE(form->Command2->isDefault());
    // Moving the focus to the results list shows that Return reaches "Cerrar" through its default
    // status, not through its own focus.
    form->LSTResultados->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogos.cajas.empty());
}

TEST_F(Asistente, BackFromTheLastPageCerrarIsCancelarAgainAndSiguienteTheDefault)
{
    LlegoA(PaginaFin);
    // Leaving the last page must give Command3 back its "Cancelar" text and make "Siguiente >" the
    // default again.
    Atras();
    EXPECT_EQ(Visible(form->Command3->text()), "Cancelar");
    EXPECT_TRUE(form->Command2->isDefault());
    EXPECT_FALSE(form->Command3->isDefault());
}

}  // namespace
}  // namespace tarvilo::prueba
