// The checklists of the options page: which ticked tables give their rows
// and which saved queries become views.
#include "asistente.h"
#include "access/origen_access.h"
#include "fixtures.h"
#include "wizard/elecciones.h"

#include <QTimer>

#include <functional>

namespace tarvilo::prueba {
namespace {

// Opens the checklist with `abro` and, once it is up, hands it to `hago`,
// which answers it; false when no checklist came up.
bool EnLaLista(const std::function<void()>& abro, const std::function<void(DialogoEleccion&)>& hago)
{
    // visto is set inside the timer callback while abro's modal loop runs and is read only after
    // abro returns, so it tells whether any checklist came up at all.
    bool visto = false;
    // A zero-delay single shot runs from the event loop, so it fires only once abro has shown the
    // modal dialog and its nested loop is spinning; calling hago directly here would find no
    // dialog yet.
    QTimer::singleShot(0, [&] {
        // Only a DialogoEleccion that is the active modal widget counts; any other modal window,
        // or none, leaves visto false and hago uncalled.
        auto* dialogo = qobject_cast<DialogoEleccion*>(QApplication::activeModalWidget());
        if (dialogo == nullptr) return;
        visto = true;
        hago(*dialogo);
        // When hago neither accepted nor rejected the dialog, it is rejected here so that abro's
        // modal loop ends and the test cannot hang.
        if (dialogo->isVisible()) dialogo->reject();
    });
    abro();
    return visto;
}

// Gives the shown texts of the rows in list order; it serves both for comparing a whole list and
// as the failure message when an expected row is missing.
QStringList Entradas(const DialogoEleccion& d)
{
    QStringList nombres;
    for (int i = 0; i < d.Lista->count(); ++i) nombres << d.Lista->item(i)->text();
    return nombres;
}

// Looks a row up by the name kept under Qt::UserRole rather than by its shown text, which for a
// query that cannot become a view carries an added reason; null when no row has that name.
QListWidgetItem* Entrada(const DialogoEleccion& d, const QString& nombre)
{
    for (int i = 0; i < d.Lista->count(); ++i)
        if (d.Lista->item(i)->data(Qt::UserRole).toString() == nombre) return d.Lista->item(i);
    return nullptr;
}

// Presses Alt with the mnemonic letter of a caption, as a keyboard user would: for "&Tablas",
// QKeySequence::mnemonic gives Alt+T and only the key of its first combination is sent, with Alt,
// to the focused widget.
void Tecla(const QString& texto)
{
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(tecla[0].key()), Qt::AltModifier);
}

// Adds to the wizard fixture a way onto the options page with both checklist buttons enabled, and
// a keyboard-only way of unticking rows.
class Elecciones : public Asistente {
protected:
    // The options page with every table ticked, and rows and views asked for.
    void LlegoAOpciones()
    {
        // Every table is ticked on the tables page first; with none ticked, Siguiente would stay
        // there with a message.
        LlegoA(PaginaTablas);
        Pulso(form->CMDMarcar);
        LlegoA(PaginaOpciones);
        // Both options must be ticked, since each checklist button stays disabled until its option
        // is on.
        form->CHKDatos->setChecked(true);
        form->CHKVistas->setChecked(true);
    }
    // Unticks the tables named, from the keyboard alone, and accepts.
    void DesmarcoFilas(const QStringList& tablas)
    {
        // The focus is put on the options page so that the Alt key sent by Tecla reaches a widget
        // of that page.
        form->CHKDatos->setFocus();
        ASSERT_TRUE(EnLaLista([&] { Tecla(form->CMDFilas->text()); },
                              [&](DialogoEleccion& d) {
                                  for (int i = 0; i < d.Lista->count(); ++i) {
                                      // Each row is made current before any key press, because
                                      // Space toggles the current row; rows whose text is listed
                                      // are toggled, the rest are only passed over.
                                      d.Lista->setCurrentRow(i);
                                      if (tablas.contains(d.Lista->item(i)->text()))
                                          QTest::keyClick(d.Lista, Qt::Key_Space);
                                  }
                                  // Return accepts the list, so the choices reach the form and
                                  // EnLaLista has nothing left to reject.
                                  QTest::keyClick(d.Lista, Qt::Key_Return);
                              }));
    }
};

TEST_F(Elecciones, TheButtonsFollowTheirOptionsAndTheDefaultsLeaveNothingOut)
{
    LlegoA(PaginaTablas);
    Pulso(form->CMDMarcar);
    LlegoA(PaginaOpciones);
    // With neither option ticked both buttons are disabled; each one follows only its own option.
    EXPECT_FALSE(form->CMDFilas->isEnabled());
    EXPECT_FALSE(form->CMDVistas->isEnabled());
    form->CHKDatos->setChecked(true);
    EXPECT_TRUE(form->CMDFilas->isEnabled());
    EXPECT_FALSE(form->CMDVistas->isEnabled());
    form->CHKVistas->setChecked(true);
    EXPECT_TRUE(form->CMDVistas->isEnabled());

    // Opened and accepted untouched, each list leaves everything in.
    EXPECT_TRUE(EnLaLista([&] { Pulso(form->CMDFilas); },
                          [](DialogoEleccion& d) {
                              // The list holds every table of the fixture database in order, all
                              // ticked.
                              EXPECT_EQ(Entradas(d), (QStringList{"Clientes", "Pedidos", "Productos"}));
                              for (int i = 0; i < d.Lista->count(); ++i)
                                  EXPECT_EQ(d.Lista->item(i)->checkState(), Qt::Checked);
                              d.accept();
                          }));
    EXPECT_TRUE(EnLaLista([&] { Pulso(form->CMDVistas); }, [](DialogoEleccion& d) { d.accept(); }));
    // Both sets are empty after untouched lists were accepted, so the run leaves out no rows and
    // no views.
    const ParametrosCorrida p = form->ParametrosDeLaCorrida();
    EXPECT_TRUE(p.SinFilas.empty());
    EXPECT_TRUE(p.SinVista.empty());
}

TEST_F(Elecciones, TheTablesLeftOutReachTheRunAndStayWithTheSameDatabase)
{
    LlegoAOpciones();
    DesmarcoFilas({"Pedidos"});
    // The run receives the names in upper case: unticking "Pedidos" gives "PEDIDOS".
    EXPECT_EQ(form->ParametrosDeLaCorrida().SinFilas, (std::set<std::string>{"PEDIDOS"}));

    // Cancelled, the list changes nothing.
    EXPECT_TRUE(EnLaLista([&] { Pulso(form->CMDFilas); },
                          [](DialogoEleccion& d) {
                              // The earlier choice shows up again when the list is reopened.
                              EXPECT_EQ(Entrada(d, "Pedidos")->checkState(), Qt::Unchecked);
                              Entrada(d, "Clientes")->setCheckState(Qt::Unchecked);
                              QTest::keyClick(d.Lista, Qt::Key_Escape);
                          }));
    EXPECT_EQ(form->ParametrosDeLaCorrida().SinFilas, (std::set<std::string>{"PEDIDOS"}));

    // Without the rows, or with the table unticked, nothing is left out.
    form->CHKDatos->setChecked(false);
    // The choice is kept but only applies while rows are asked for; ticking the option again
    // brings it back, as checked further down.
    EXPECT_TRUE(form->ParametrosDeLaCorrida().SinFilas.empty());
    form->CHKDatos->setChecked(true);
    while (form->Paso > PaginaTablas) Atras();
    // Item 1 is Pedidos, in the order Clientes, Pedidos, Productos; a table that is not migrated
    // has no rows to leave out, so the set is empty.
    form->List1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(form->ParametrosDeLaCorrida().SinFilas.empty());
    form->List1->item(1)->setCheckState(Qt::Checked);

    // Back to the first page and on with the same database, the choice stays;
    // with another one it is gone.
    Atras();
    // Reopening the same database keeps the choice.
    LlegoA(PaginaOpciones);
    EXPECT_EQ(form->ParametrosDeLaCorrida().SinFilas, (std::set<std::string>{"PEDIDOS"}));
    while (form->Paso > PaginaBase) Atras();
    // Another file name drops the choice, while the rows option itself stays ticked.
    form->TXTBaseAccess->setText(QStringLiteral("otra.mdb"));
    LlegoA(PaginaTablas);
    Pulso(form->CMDMarcar);
    LlegoA(PaginaOpciones);
    EXPECT_TRUE(form->CHKDatos->isChecked());
    EXPECT_TRUE(form->ParametrosDeLaCorrida().SinFilas.empty());
}

TEST_F(Elecciones, AQueryThatCannotBeAViewShowsWhyAndTheOthersCanBeLeftOut)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    OrigenAccess access;
    // The window is reset and opened again on the file-backed source, so the lists show the real
    // queries of the fixture file.
    form.reset();
    Abro(access);
    form->TXTBaseAccess->setText(Q(nwind));
    LlegoAOpciones();
    QString otra;
    ASSERT_TRUE(EnLaLista([&] { Pulso(form->CMDVistas); },
                          [&](DialogoEleccion& d) {
                              // This query asks for a parameter, so it cannot become a view.
                              const QListWidgetItem* ventas = Entrada(d, "Employee Sales by Country");
                              ASSERT_NE(ventas, nullptr) << Entradas(d).join('\n').toStdString();
                              EXPECT_EQ(ventas->checkState(), Qt::Unchecked);
                              // It is neither checkable nor enabled, so the user cannot tick it.
                              EXPECT_FALSE(ventas->flags() & Qt::ItemIsUserCheckable);
                              EXPECT_FALSE(ventas->flags() & Qt::ItemIsEnabled);
                              EXPECT_TRUE(ventas->text().contains(QStringLiteral("pide parámetros: [Beginning Date]")))
                                  << ventas->text().toStdString();
                              // Takes the first query that can be ticked, unticks it and stops;
                              // otra remembers its stored name.
                              for (int i = 0; i < d.Lista->count() && otra.isEmpty(); ++i)
                                  if (d.Lista->item(i)->flags() & Qt::ItemIsUserCheckable) {
                                      EXPECT_EQ(d.Lista->item(i)->checkState(), Qt::Checked);
                                      otra = d.Lista->item(i)->data(Qt::UserRole).toString();
                                      d.Lista->item(i)->setCheckState(Qt::Unchecked);
                                  }
                              d.accept();
                          }));
    ASSERT_FALSE(otra.isEmpty());
    // The set holds the stored name upper-cased through Mayusculas, as with the tables.
    EXPECT_EQ(form->ParametrosDeLaCorrida().SinVista, (std::set<std::string>{Mayusculas(otra.toStdString())}));
    form->CHKVistas->setChecked(false);
    EXPECT_TRUE(form->ParametrosDeLaCorrida().SinVista.empty());
}

}  // namespace
}  // namespace tarvilo::prueba
