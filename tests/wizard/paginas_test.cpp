/*
 * Drives the migration wizard's window page by page and checks what a user sees: its size,
 * captions, tooltips and layout; the captions and buttons on the way forth and back; the single
 * message each page shows on bad input; opening a database, with or without a password; keeping
 * ticked tables only for the same database file; filling the script file boxes from the database's
 * folder; and how the lists and boxes follow a resize. Each test starts from the Asistente
 * fixture, whose form is the window, origen the fake database, config the settings and dialogos
 * the recorder of message boxes and file choices. LlegoA, Siguiente and Atras move between pages
 * the way the buttons do, so their checks run as well.
 */
#include "access/origen_access.h"
#include "asistente.h"
#include "fixtures.h"
#include "recortes.h"
#include "wizard/foco.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include <optional>
#include <set>

namespace tarvilo::prueba {
namespace {

// Builds the QString from pointer and length, so the view needs no terminating zero; engine
// captions and file names come as views.
QString Nombre(std::string_view archivo) { return QString::fromUtf8(archivo.data(), static_cast<qsizetype>(archivo.size())); }

TEST_F(Asistente, OpensOnTheFirstPageAtTheDesignSizeResizableAndCentred)
{
    // The title follows the page: Caption(1) on the first page, Caption(Paso + 1) after.
    EXPECT_EQ(form->windowTitle(), Caption(1));
    for (int i = 0; i < CantidadPasos; ++i) EXPECT_EQ(form->PANEL[i]->isVisible(), i == 0) << "página " << i;
    // Command1 is the way back, disabled on the first page only.
    EXPECT_FALSE(form->Command1->isEnabled());
    EXPECT_TRUE(form->Command2->isEnabled());
    EXPECT_EQ(Visible(form->Command2->text()), "Siguiente >");
    EXPECT_TRUE(form->Command3->isEnabled());

    // The design's size is the smallest; the user may make it larger.
    EXPECT_EQ(form->size(), QSize(8505 / 15, 7695 / 15));
    // The design's size is also the minimum, while the maximum is larger both ways.
    EXPECT_EQ(form->minimumSize(), form->size());
    EXPECT_GT(form->maximumSize().width(), form->width());
    EXPECT_GT(form->maximumSize().height(), form->height());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QRect pantalla = form->screen()->geometry();
    // The window manager's frame may shift it by its border.
    EXPECT_LE((form->geometry().center() - pantalla.center()).manhattanLength(), 4);
}

TEST_F(Asistente, ControlsStartAsDesignedWithTheirTooltips)
{
    for (int k = 0; k < CantidadMotores; ++k) {
        SCOPED_TRACE(k);
        // Each engine row's caption comes from MotorDe(k), and the row starts unticked with its
        // file box and both buttons disabled.
        EXPECT_EQ(Visible(form->CHKScript[k]->text()), Nombre(MotorDe(k).Caption.Valor));
        EXPECT_FALSE(form->CHKScript[k]->isChecked());
        EXPECT_EQ(form->CHKScript[k]->toolTip(), "Motor de base de datos");
        EXPECT_TRUE(form->TXTArchivo[k]->text().isEmpty());
        EXPECT_FALSE(form->TXTArchivo[k]->isEnabled());
        EXPECT_EQ(form->TXTArchivo[k]->toolTip(), "Archivo para el Script creado");
        EXPECT_FALSE(form->CMDArchivo[k]->isEnabled());
        EXPECT_FALSE(form->CMDEquivalencia[k]->isEnabled());
        EXPECT_EQ(form->CMDEquivalencia[k]->toolTip(), "Equivalencias de tipos de datos");
    }
    // Every option box starts unticked.
    for (QCheckBox* opcion : {form->CHKDrop, form->CHKPermisos, form->CHKIndices, form->CHKDefault, form->CHKNotNull,
                              form->CHKVersionesActuales, form->CHKRelaciones, form->CHKComentarios,
                              form->CHKValidaciones, form->CHKDatos, form->CHKVistas})
        EXPECT_FALSE(opcion->isChecked()) << opcion->text().toStdString();
    EXPECT_EQ(Visible(form->CHKVersionesActuales->text()), "Adaptar a las versiones actuales");
    EXPECT_EQ(Visible(form->CHKRelaciones->text()), "Relaciones (claves foráneas)");
    EXPECT_EQ(Visible(form->CHKComentarios->text()), "Comentarios (descripciones)");
    EXPECT_EQ(Visible(form->CHKValidaciones->text()), "Reglas de validación (CHECK)");
    EXPECT_EQ(Visible(form->CHKDatos->text()), "Datos (filas de las tablas)");
    // The rows option is reached with Alt+F.
    EXPECT_EQ(form->CHKDatos->shortcut(), QKeySequence(QStringLiteral("Alt+F")));
    EXPECT_EQ(Visible(form->CHKVistas->text()), "Consultas como vistas");
    EXPECT_EQ(form->Frame1->title(), "Opciones");
    EXPECT_EQ(form->FrameMigracion->title(), "Migración completa");
    EXPECT_FALSE(form->Label11->isEnabled());
    EXPECT_FALSE(form->TXTUsrPermisos->isEnabled());
    EXPECT_TRUE(form->CMDMarcar->isEnabled());
    EXPECT_TRUE(form->CMDDesmarcar->isEnabled());
    EXPECT_EQ(form->CMDMarcar->shortcut(), QKeySequence(QStringLiteral("Alt+M")));
    EXPECT_EQ(form->CMDDesmarcar->shortcut(), QKeySequence(QStringLiteral("Alt+D")));
    // Each page repeats the same label and a non-empty image.
    for (int i = 0; i < CantidadPasos; ++i) {
        EXPECT_EQ(form->Label9[i]->text(), "VELMARIS");
        EXPECT_FALSE(form->Image1[i]->pixmap().isNull());
    }
    form->TXTPassword->setText(QStringLiteral("clave"));
    // The password box masks its text, one asterisk per character: "clave" shows five.
    EXPECT_EQ(form->TXTPassword->displayText(), "*****");
}

// The design's options in one group, those of the whole migration in
// another under it; in each, the rows in order at one distance from each other.
TEST_F(Asistente, TheOptionsStandInTwoGroupsEvenlySpaced)
{
    // Each group lists its rows from top to bottom; Frame2 counts as one row of the first group.
    const struct {
        QGroupBox* grupo;
        std::vector<QWidget*> filas;
    } grupos[] = {
        {form->Frame1, {form->CHKDrop, form->Frame2, form->CHKIndices, form->CHKDefault, form->CHKNotNull}},
        {form->FrameMigracion,
         {form->CHKVersionesActuales, form->CHKRelaciones, form->CHKComentarios, form->CHKValidaciones, form->CHKDatos,
          form->CHKVistas}},
    };
    // Unset until the second row of the first group; from then on every gap, in both groups, must
    // equal it.
    std::optional<int> separacion;
    for (const auto& g : grupos) {
        SCOPED_TRACE(g.grupo->title().toStdString());
        EXPECT_EQ(g.grupo->parentWidget(), form->PANEL[PaginaOpciones]);
        for (std::size_t i = 0; i < g.filas.size(); ++i) {
            QWidget* fila = g.filas[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(fila->parentWidget(), g.grupo);
            // Each row lies inside its group's contents rectangle, so no border cuts it.
            EXPECT_TRUE(g.grupo->contentsRect().contains(fila->geometry()));
            if (i == 0) continue;
            // QRect::bottom() is top + height - 1, so rows that touch give 1: a row at y 10 and 20
            // high ends at 29, and a next row at y 36 gives 7.
            const int entre = fila->y() - g.filas[i - 1]->geometry().bottom();
            if (!separacion) separacion = entre;
            EXPECT_EQ(entre, *separacion);
        }
    }
    ASSERT_TRUE(separacion);
    // Greater than 1 means at least one free pixel between rows.
    EXPECT_GT(*separacion, 1);
    // The user of the grants, a row of its own under its box, as far from it.
    EXPECT_EQ(form->TXTUsrPermisos->y() - form->CHKPermisos->geometry().bottom(), *separacion);
    // The migration group sits under the first one, with the same x and width, and ends inside the
    // page.
    EXPECT_GT(form->FrameMigracion->y(), form->Frame1->geometry().bottom());
    EXPECT_EQ(form->FrameMigracion->x(), form->Frame1->x());
    EXPECT_EQ(form->FrameMigracion->width(), form->Frame1->width());
    EXPECT_LE(form->FrameMigracion->geometry().bottom(), form->PANEL[PaginaOpciones]->height());
}

TEST_F(Asistente, LoadingTheWindowRestoresTheDefaultEquivalences)
{
    // Two entries of the equivalence table are overwritten; opening the window puts back the
    // defaults, which both read VARCHAR.
    config.Equivalencias(3, 9, 0) = "X";
    config.Equivalencias(3, 9, 1) = "NVARCHAR";
    Abro();
    EXPECT_EQ(config.Equivalencias(3, 9, 0), "VARCHAR");
    EXPECT_EQ(config.Equivalencias(3, 9, 1), "VARCHAR");
}

TEST_F(Asistente, CaptionAndButtonsFollowThePagesForthAndBack)
{
    // Checks one page: its number, its title, that only its panel shows, and the state and caption
    // of the three buttons.
    auto Compruebo = [this](int paso) {
        SCOPED_TRACE(paso);
        EXPECT_EQ(form->Paso, paso);
        EXPECT_EQ(form->windowTitle(), Caption(paso + 1));
        for (int i = 0; i < CantidadPasos; ++i) EXPECT_EQ(form->PANEL[i]->isVisible(), i == paso);
        EXPECT_EQ(form->Command1->isEnabled(), paso != 0);
        // Command2 is disabled on page 5 only, and reads "Terminar" from page 4 on.
        EXPECT_EQ(form->Command2->isEnabled(), paso != 5);
        EXPECT_EQ(Visible(form->Command2->text()), paso >= 4 ? "Terminar" : "Siguiente >");
        EXPECT_TRUE(form->Command3->isEnabled());
    };
    // Forward through all six pages with LlegoA; the last one shows the finished label.
    for (int paso = 0; paso <= 5; ++paso) {
        LlegoA(paso);
        Compruebo(paso);
    }
    EXPECT_EQ(form->Label7->text(), "Proceso Terminado");
    // Then back from page 4 to page 0 with Atras; no message box came up either way.
    for (int paso = 4; paso >= 0; --paso) {
        Atras();
        Compruebo(paso);
    }
    EXPECT_TRUE(dialogos.cajas.empty());
}

TEST_F(Asistente, CancelarClosesTheWindowWithoutAQuestion)
{
    LlegoA(5);
    // Cancelar on the last page closes the window and asks nothing.
    Pulso(form->Command3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogos.cajas.empty());
}

// One bad input on one page: the page, how the input is set up, the expected message and the
// widget that must then hold the focus.
struct CasoControl {
    const char* nombre;
    int paso;
    std::function<void(Form1&)> preparo;
    QString mensaje;
    std::function<QWidget*(Form1&)> foco;  // Command2 where the focus stays put
};

void PrintTo(const CasoControl& caso, std::ostream* os) { *os << caso.nombre; }

// Each case value becomes one run of the test below.
class ControlDePagina : public Asistente, public ::testing::WithParamInterface<CasoControl> {};

TEST_P(ControlDePagina, ShowsOneMessageAndStaysWithTheFocusWhereItBelongs)
{
    const CasoControl& caso = GetParam();
    LlegoA(caso.paso);
    caso.preparo(*form);
    // Siguiente refuses the page: the wizard stays, shows exactly one information box titled with
    // that page's caption, and moves the focus as the case says.
    Siguiente();
    EXPECT_EQ(form->Paso, caso.paso);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Informacion);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(caso.paso + 1));
    EXPECT_EQ(dialogos.cajas[0].texto, caso.mensaje);
    EXPECT_EQ(QApplication::focusWidget(), caso.foco(*form));
}

const QString SinBase = QStringLiteral("No se ha seleccionado la base de datos Access");
const QString SinMotor = QStringLiteral("No se ha seleccionado ninguna base de datos para generar el script");
const QString SinArchivo = QStringLiteral("No se ha seleccionado el archivo de script");

// Page 0 with an empty or blank path, page 1 with no table ticked, page 2 with engine rows lacking
// a tick or a file, page 3 with grants but no user; each name becomes the suffix of its test, so
// names must differ.
INSTANTIATE_TEST_SUITE_P(
    Controles, ControlDePagina,
    ::testing::Values(
        CasoControl{"EmptyPath", 0, [](Form1&) {}, SinBase, [](Form1& f) { return f.TXTBaseAccess; }},
        CasoControl{"BlankPath", 0, [](Form1& f) { f.TXTBaseAccess->setText(QStringLiteral("   ")); }, SinBase,
                    [](Form1& f) { return f.TXTBaseAccess; }},
        CasoControl{"NoTableTicked", 1, [](Form1&) {},
                    QStringLiteral("No se ha seleccionado ninguna tabla para generar el script"),
                    [](Form1& f) { return f.List1; }},
        CasoControl{"NoEngineTickedThoughOneHasAFile", 2,
                    [](Form1& f) { f.TXTArchivo[4]->setText(QStringLiteral("a.sql")); }, SinMotor,
                    [](Form1& f) { return f.Command2; }},
        CasoControl{"TickedEngineWithABlankFile", 2,
                    [](Form1& f) {
                        // Engine 0 is complete; engine 6 has only blanks, which count as no file.
                        f.CHKScript[0]->setChecked(true);
                        f.TXTArchivo[0]->setText(QStringLiteral("a.sql"));
                        f.CHKScript[6]->setChecked(true);
                        f.TXTArchivo[6]->setText(QStringLiteral("  "));
                    },
                    SinArchivo, [](Form1& f) { return f.Command2; }},
        CasoControl{"TwoTickedEnginesWithoutFiles", 2,
                    [](Form1& f) {
                        // Two ticked engines without files still give one message, not two.
                        f.CHKScript[3]->setChecked(true);
                        f.TXTArchivo[3]->clear();
                        f.CHKScript[7]->setChecked(true);
                        f.TXTArchivo[7]->clear();
                    },
                    SinArchivo, [](Form1& f) { return f.Command2; }},
        CasoControl{"PermissionsWithoutAUser", 3,
                    [](Form1& f) {
                        // A single blank for the user counts as no user.
                        f.CHKPermisos->setChecked(true);
                        f.TXTUsrPermisos->setText(QStringLiteral(" "));
                    },
                    QStringLiteral("No se ha ingresado ningun Usuario para otorgarle permisos"),
                    [](Form1& f) { return f.TXTUsrPermisos; }}),
    [](const ::testing::TestParamInfo<CasoControl>& info) { return std::string(info.param.nombre); });

TEST_F(Asistente, UntickedRowsAndAnUntickedPermissionBoxAreNotChecked)
{
    // A row ticked and then unticked is not checked for its file, and neither is an unticked
    // grants box for its user; the wizard reaches page 4 with no box.
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "a.sql"));
    form->CHKScript[9]->setChecked(true);
    form->CHKScript[9]->setChecked(false);
    Siguiente();
    ASSERT_EQ(form->Paso, 3);
    form->CHKPermisos->setChecked(true);
    form->CHKPermisos->setChecked(false);
    Siguiente();
    EXPECT_EQ(form->Paso, 4);
    EXPECT_TRUE(dialogos.cajas.empty());
}

TEST_F(Asistente, AFailedOpeningStaysOnTheFirstPageWithOneErrorAndTheOldList)
{
    LlegoA(1);
    // Item 1 is ticked so the test can show the failed opening keeps it.
    form->List1->item(1)->setCheckState(Qt::Checked);
    Atras();
    config.TablespaceTablas = "TT";
    config.TablespaceIndices = "TI";
    config.Esquema = "ESQ";
    // The next opening fails with this error code and text.
    origen.fallo = ErrorJet(error::PasswordInvalida, "No es una contraseña válida.");
    form->TXTPassword->setText(QStringLiteral("mala"));
    Siguiente();

    EXPECT_EQ(form->Paso, 0);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Error);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(1));
    // The error box reads "Error Nro.: ", the code, two CRLF pairs and the description.
    EXPECT_EQ(dialogos.cajas[0].texto, "Error Nro.: 3031\r\n\r\nNo es una contraseña válida.");
    EXPECT_EQ(QApplication::focusWidget(), form->Command2);
    // The list and its ticks stay as they were, while the three schema settings are emptied even
    // though the opening failed.
    EXPECT_EQ(ListaTablas(), (QStringList{"Clientes", "Pedidos", "Productos"}));
    EXPECT_EQ(form->List1->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(config.TablespaceTablas, "");
    EXPECT_EQ(config.TablespaceIndices, "");
    EXPECT_EQ(config.Esquema, "");
}

// Opened without a password, a database that has one asks for it, with the
// focus in its box; a wrong one is Jet's error 3031.
TEST_F(Asistente, ADatabaseWithAPasswordAsksForItInItsBoxAndAWrongOneIsError3031)
{
    // Two real fixture files, each with the password that opens it and the word the message uses
    // for it.
    const struct {
        const char* archivo;
        const char* password;
        const char* como;
    } casos[] = {{"cifradaV2007.accdb", "Test123", "cifrada"}, {"password.mdb", "ucanaccess", "protegida"}};
    OrigenAccess access;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        RUTA_FIXTURE(ruta, c.archivo);
        // Each file gets a freshly opened window on the real source, and the recorded boxes start
        // empty so the counts below are per file.
        Abro(access);
        dialogos.cajas.clear();
        QTest::keyClicks(form->TXTBaseAccess, Q(ruta));
        // Return in the path box works as Siguiente.
        QTest::keyClick(form->TXTBaseAccess, Qt::Key_Return);
        EXPECT_EQ(form->Paso, PaginaBase);
        ASSERT_EQ(dialogos.cajas.size(), 1u);
        EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Informacion);
        EXPECT_EQ(dialogos.cajas[0].titulo, Caption(1));
        EXPECT_EQ(dialogos.cajas[0].texto, QStringLiteral("La base de datos está %1 con una contraseña. Escríbala en "
                                                          "\"Password\" y pulse \"Siguiente >\".")
                                               .arg(QString::fromUtf8(c.como)));
        // The focus lands in the password box so the user can type at once.
        ASSERT_EQ(QApplication::focusWidget(), form->TXTPassword);

        QTest::keyClicks(form->TXTPassword, QStringLiteral("mala"));
        QTest::keyClick(form->TXTPassword, Qt::Key_Return);
        EXPECT_EQ(form->Paso, PaginaBase);
        // The wrong password adds an error box as the second one.
        ASSERT_EQ(dialogos.cajas.size(), 2u);
        EXPECT_EQ(dialogos.cajas[1].tipo, Caja::Error);
        EXPECT_EQ(dialogos.cajas[1].texto, "Error Nro.: 3031\r\n\r\nNo es una contraseña válida.");

        form->TXTPassword->setText(QString::fromUtf8(c.password));
        // The right password reaches the tables page with no new box.
        Siguiente();
        EXPECT_EQ(form->Paso, PaginaTablas);
        EXPECT_EQ(dialogos.cajas.size(), 2u);
    }
}

TEST_F(Asistente, GoingBackToTheFirstPageAndOnReloadsTheListAndEmptiesTheOracleSettings)
{
    LlegoA(2);
    Atras();
    Atras();
    // A table added to the fake database before going on must appear in the reloaded list.
    origen.tablas.push_back(TablaSimple("Proveedores"));
    config.TablespaceTablas = "TT";
    config.TablespaceIndices = "TI";
    config.Esquema = "ESQ";
    Siguiente();

    ASSERT_EQ(form->Paso, 1);
    EXPECT_EQ(ListaTablas(), (QStringList{"Clientes", "Pedidos", "Productos", "Proveedores"}));
    // The same database keeps the table ticked on the way to page 2.
    for (int i = 0; i < form->List1->count(); ++i)
        EXPECT_EQ(form->List1->item(i)->checkState(), i == 0 ? Qt::Checked : Qt::Unchecked) << i;
    EXPECT_EQ(config.TablespaceTablas, "");
    EXPECT_EQ(config.TablespaceIndices, "");
    EXPECT_EQ(config.Esquema, "");
    // Two openings in all, and none left open afterwards.
    EXPECT_EQ(origen.aperturas, 2);
    EXPECT_EQ(origen.abiertas, 0);
}

// A second path to type after base.mdb, and whether the ticks given for base.mdb must come back.
struct CasoVuelta {
    const char* nombre;
    const char* otra;  // the second path, beside the test folder's base.mdb
    bool conserva;     // whether the ticks of the first stay
};

void PrintTo(const CasoVuelta& caso, std::ostream* os) { *os << caso.nombre; }

class VueltaALaBase : public Asistente, public ::testing::WithParamInterface<CasoVuelta> {};

TEST_P(VueltaALaBase, KeepsTheTickedTablesOfTheSameDatabaseOnly)
{
    const CasoVuelta& caso = GetParam();
    // Real files are needed since the comparison is by file; the link points at dir itself, so
    // enlace/base.mdb names the same file by another path.
    std::ofstream(dir / "base.mdb") << "x";
    std::ofstream(dir / "otra.mdb") << "x";
    fs::create_directory_symlink(dir, dir / "enlace");
    form->TXTBaseAccess->setText(Q(dir / "base.mdb"));
    Siguiente();
    ASSERT_EQ(form->Paso, PaginaTablas);
    // Items 1 and 2 are ticked; item 0 stays unticked.
    form->List1->item(1)->setCheckState(Qt::Checked);
    form->List1->item(2)->setCheckState(Qt::Checked);
    Atras();
    form->TXTBaseAccess->setText(Q(dir / caso.otra));
    Siguiente();

    ASSERT_EQ(form->Paso, PaginaTablas);
    for (int i = 0; i < form->List1->count(); ++i)
        EXPECT_EQ(form->List1->item(i)->checkState(), caso.conserva && i > 0 ? Qt::Checked : Qt::Unchecked) << i;
    // What the user ticks now is what counts on the next way back.
    form->List1->item(2)->setCheckState(Qt::Unchecked);
    Atras();
    Siguiente();
    for (int i = 0; i < form->List1->count(); ++i)
        EXPECT_EQ(form->List1->item(i)->checkState(), caso.conserva && i == 1 ? Qt::Checked : Qt::Unchecked) << i;
}

// "./base.mdb" and the link show that the same file is recognised whatever path names it.
INSTANTIATE_TEST_SUITE_P(
    Casos, VueltaALaBase,
    ::testing::Values(CasoVuelta{"SamePath", "base.mdb", true}, CasoVuelta{"SameFileThroughALink", "enlace/base.mdb", true},
                      CasoVuelta{"SameFileWithADot", "./base.mdb", true},
                      CasoVuelta{"AnotherDatabase", "otra.mdb", false}),
    [](const ::testing::TestParamInfo<CasoVuelta>& info) { return std::string(info.param.nombre); });

TEST_F(Asistente, ADatabaseWithoutUserTablesSaysSoAndTheWizardCannotGoOn)
{
    // The only table carries attributes that keep it out of the list, so List1 stays empty.
    origen.tablas = {TablaSimple("MSysObjects", static_cast<std::int32_t>(0x80000002u))};
    LlegoA(1);
    EXPECT_EQ(form->List1->count(), 0);
    EXPECT_TRUE(form->LabelSinTablas->isVisible());
    EXPECT_EQ(form->LabelSinTablas->text(), "La base de datos no tiene tablas de usuario");
    // The notice lies within the list and is tall enough for its wrapped text: its height is at
    // least heightForWidth of its width.
    EXPECT_TRUE(form->List1->rect().contains(form->LabelSinTablas->geometry()));
    EXPECT_GE(form->LabelSinTablas->height(), form->LabelSinTablas->heightForWidth(form->LabelSinTablas->width()));
    EXPECT_FALSE(form->Command2->isEnabled());
    EXPECT_FALSE(form->CMDMarcar->isEnabled());
    EXPECT_FALSE(form->CMDDesmarcar->isEnabled());
    // The way back has the focus; Enter takes it there.
    EXPECT_EQ(QApplication::focusWidget(), form->Command1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->Paso, 0);
    EXPECT_TRUE(dialogos.cajas.empty());

    // Once the database has a user table, the notice hides and the buttons are enabled again.
    origen.tablas.push_back(TablaSimple("Clientes"));
    Siguiente();
    ASSERT_EQ(form->Paso, 1);
    EXPECT_FALSE(form->LabelSinTablas->isVisible());
    EXPECT_TRUE(form->Command2->isEnabled());
    EXPECT_TRUE(form->CMDMarcar->isEnabled());
    EXPECT_TRUE(form->CMDDesmarcar->isEnabled());
}

TEST_F(Asistente, AClickAnywhereOnATablesRowTicksItAndTheBoxesHaveRoomBetweenThem)
{
    LlegoA(1);
    QListWidget& lista = *form->List1;
    const QRect fila = lista.visualItemRect(lista.item(1));
    // The style option is built as for item 1's row with a check box and text, so the style gives
    // the rectangle of that row's box.
    QStyleOptionViewItem opcion;
    opcion.initFrom(lista.viewport());
    opcion.rect = fila;
    opcion.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opcion.text = lista.item(1)->text();
    const QRect casilla = lista.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcion, &lista);
    ASSERT_TRUE(fila.contains(casilla));
    // Four places on row 1, each of which must toggle it: its text, its right end, its box and its
    // top edge.
    const struct {
        const char* donde;
        QPoint punto;
    } clics[] = {
        {"el nombre", fila.center()},
        {"el final de la fila", {fila.right() - 1, fila.center().y()}},
        {"la casilla", casilla.center()},
        {"el borde de arriba", {fila.center().x(), fila.top() + 1}},
    };
    // Each click flips the expected state: Checked, Unchecked, Checked, Unchecked.
    Qt::CheckState esperado = Qt::Unchecked;
    for (const auto& clic : clics) {
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, clic.punto);
        esperado = esperado == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        EXPECT_EQ(lista.item(1)->checkState(), esperado) << clic.donde;
        // The rows above and below are never touched by these clicks.
        EXPECT_EQ(lista.item(0)->checkState(), Qt::Unchecked) << clic.donde;
        EXPECT_EQ(lista.item(2)->checkState(), Qt::Unchecked) << clic.donde;
    }
    // Between the boxes of two rows, at least a third of a box.
    const int entreCasillas = lista.visualItemRect(lista.item(2)).top() - fila.top() - casilla.height();
    EXPECT_GE(3 * entreCasillas, casilla.height());
}

// What the file dialog answers (empty when cancelled) and the folder the file boxes should then
// start with.
struct CasoBase {
    const char* nombre;
    QString elegido;
    std::optional<QString> carpeta;  // none: the file boxes keep what they had
};

void PrintTo(const CasoBase& caso, std::ostream* os) { *os << caso.nombre; }

class EleccionDeBase : public Asistente, public ::testing::WithParamInterface<CasoBase> {};

// A database chosen before filled the boxes; the user then typed one name
// and emptied another box. Choosing again re-points every box but the
// user's own.
TEST_P(EleccionDeBase, FillsTheFileBoxesFromTheFolderOfTheDatabaseButKeepsTheNamesTheUserGave)
{
    const CasoBase& caso = GetParam();
    // The recorded dialog answers in order: first /antes/anterior.mdb, then the case's choice.
    dialogos.archivos = {QStringLiteral("/antes/anterior.mdb"), caso.elegido};
    // The first choice fills every file box from /antes/.
    Pulso(form->CMDAccess);
    // Box 3 gets the user's own name, box 5 is emptied and the path gets blanks around it.
    form->TXTArchivo[3]->setText(QStringLiteral("a mano.sql"));
    form->TXTArchivo[5]->clear();
    form->TXTBaseAccess->setText(QStringLiteral("  anterior.mdb  "));
    Pulso(form->CMDAccess);

    ASSERT_EQ(dialogos.pedidos.size(), 2u);
    // The second request opens an existing file, starting from the trimmed path.
    EXPECT_EQ(dialogos.pedidos[1].filtro, "Bases de datos de Access (*.mdb *.accdb);;Todos los archivos (*.*)");
    EXPECT_EQ(dialogos.pedidos[1].inicial, "anterior.mdb");
    EXPECT_TRUE(dialogos.pedidos[1].existente);
    const bool elegida = !caso.elegido.isEmpty();
    // A cancelled dialog leaves the path box untouched, blanks included.
    EXPECT_EQ(form->TXTBaseAccess->text(), elegida ? caso.elegido : QStringLiteral("  anterior.mdb  "));
    for (int k = 0; k < CantidadMotores; ++k) {
        // With a folder, every box but 3 gets the folder plus the engine's file name, box 5 too;
        // without one, box 5 stays empty and the others keep /antes/.
        QString esperado = caso.carpeta ? *caso.carpeta + Nombre(MotorDe(k).Archivo.Valor)
                           : k == 5     ? QString()
                                        : QStringLiteral("/antes/") + Nombre(MotorDe(k).Archivo.Valor);
        if (k == 3) esperado = QStringLiteral("a mano.sql");
        EXPECT_EQ(form->TXTArchivo[k]->text(), esperado) << k;
    }
    // The focus moves to the user box after a choice, and stays on the chooser button when
    // cancelled.
    EXPECT_EQ(QApplication::focusWidget(), elegida ? static_cast<QWidget*>(form->TXTUsuario) : form->CMDAccess);
}

// "D:Ventas.mdb" gives "D:" as folder; a bare name or a cancelled dialog leaves the boxes as they
// were.
INSTANTIATE_TEST_SUITE_P(
    Casos, EleccionDeBase,
    ::testing::Values(CasoBase{"WindowsFolder", QStringLiteral("C:\\Datos\\Ventas.mdb"), QStringLiteral("C:\\Datos\\")},
                      CasoBase{"DriveColon", QStringLiteral("D:Ventas.mdb"), QStringLiteral("D:")},
                      CasoBase{"HostFolder", QStringLiteral("/home/u/Ventas.mdb"), QStringLiteral("/home/u/")},
                      CasoBase{"SameFolderAgain", QStringLiteral("/antes/otra.mdb"), QStringLiteral("/antes/")},
                      CasoBase{"NoSeparator", QStringLiteral("Ventas.mdb"), std::nullopt},
                      CasoBase{"Cancelled", QString(), std::nullopt}),
    [](const ::testing::TestParamInfo<CasoBase>& info) { return std::string(info.param.nombre); });

struct CasoEscrita {
    const char* nombre;
    QString escrita;
    QString carpeta;
};

void PrintTo(const CasoEscrita& caso, std::ostream* os) { *os << caso.nombre; }

class BaseEscrita : public Asistente, public ::testing::WithParamInterface<CasoEscrita> {};

TEST_P(BaseEscrita, FillsOnlyTheFileBoxesStillEmptyOnceThePageIsAccepted)
{
    const CasoEscrita& caso = GetParam();
    // Box 3 has the user's name; box 5 has only blanks, which count as empty and are filled.
    form->TXTBaseAccess->setText(caso.escrita);
    form->TXTArchivo[3]->setText(QStringLiteral("a mano.sql"));
    form->TXTArchivo[5]->setText(QStringLiteral("   "));
    // The boxes are filled only once the page is accepted by Siguiente.
    Siguiente();

    ASSERT_EQ(form->Paso, 1);
    for (int k = 0; k < CantidadMotores; ++k)
        EXPECT_EQ(form->TXTArchivo[k]->text(),
                  k == 3 ? QStringLiteral("a mano.sql") : caso.carpeta + Nombre(MotorDe(k).Archivo.Valor))
            << k;
    EXPECT_TRUE(dialogos.cajas.empty());
}

// Blanks around the path are trimmed, a relative folder stays as typed, and a bare name gets the
// working folder plus a slash.
INSTANTIATE_TEST_SUITE_P(
    Casos, BaseEscrita,
    ::testing::Values(CasoEscrita{"HostFolder", QStringLiteral("/home/u/Ventas.mdb"), QStringLiteral("/home/u/")},
                      CasoEscrita{"WindowsFolderWithBlanks", QStringLiteral("  C:\\Datos\\Ventas.mdb "),
                                  QStringLiteral("C:\\Datos\\")},
                      CasoEscrita{"RelativeFolder", QStringLiteral("datos/Ventas.mdb"), QStringLiteral("datos/")},
                      CasoEscrita{"BareNameInTheWorkingFolder", QStringLiteral("Ventas.mdb"),
                                  QDir::currentPath() + u'/'}),
    [](const ::testing::TestParamInfo<CasoEscrita>& info) { return std::string(info.param.nombre); });

TEST_F(Asistente, ARetypedPathRePointsTheFileBoxesTheWizardFilledAndKeepsTheUsersOwn)
{
    QTest::keyClicks(form->TXTBaseAccess, QStringLiteral("/uno/ventas.mdb"));
    // The first typed path fills every box from /uno/.
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_Return);
    ASSERT_EQ(form->Paso, 1);
    Atras();
    form->TXTArchivo[4]->setText(QStringLiteral("/mio/sybase.sql"));
    // Ctrl+A selects the old path, so the new one replaces it instead of being appended.
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->TXTBaseAccess, QStringLiteral("/dos/ventas.mdb"));
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_Return);

    ASSERT_EQ(form->Paso, 1);
    // The retyped path re-points every box to /dos/ except box 4, the user's own.
    for (int k = 0; k < CantidadMotores; ++k)
        EXPECT_EQ(form->TXTArchivo[k]->text(),
                  k == 4 ? QStringLiteral("/mio/sybase.sql") : QStringLiteral("/dos/") + Nombre(MotorDe(k).Archivo.Valor))
            << k;
}

TEST_F(Asistente, ATypedPathThatDoesNotOpenLeavesTheFileBoxesEmpty)
{
    origen.fallo = ErrorJet(error::ArchivoNoEncontrado, "No se encuentra el archivo.");
    form->TXTBaseAccess->setText(QStringLiteral("/datos/falta.mdb"));
    Siguiente();
    EXPECT_EQ(form->Paso, 0);
    // A path that fails to open leaves every file box empty.
    for (int k = 0; k < CantidadMotores; ++k) EXPECT_TRUE(form->TXTArchivo[k]->text().isEmpty()) << k;
}

TEST_F(Asistente, TheScriptFileChooserFillsItsRowAndMovesOn)
{
    LlegoA(2);
    form->CHKScript[3]->setChecked(true);
    form->TXTArchivo[3]->setText(QStringLiteral("  /tmp/anterior.sql "));
    dialogos.archivos = {QStringLiteral("/datos/nuevo.sql")};
    // The chooser starts from the row's trimmed file, asks for a file that need not exist, and
    // puts the answer in the row.
    Pulso(form->CMDArchivo[3]);

    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(dialogos.pedidos[0].filtro, "Archivo de Script (*.sql);;Todos los archivos (*.*)");
    EXPECT_EQ(dialogos.pedidos[0].inicial, "/tmp/anterior.sql");
    EXPECT_FALSE(dialogos.pedidos[0].existente);
    EXPECT_EQ(form->TXTArchivo[3]->text(), "/datos/nuevo.sql");
    // The focus moves on to that row's equivalence button.
    EXPECT_EQ(QApplication::focusWidget(), form->CMDEquivalencia[3]);

    Pulso(form->CMDArchivo[3]);  // cancelled
    // The only recorded answer was used, so this press gets none: the text stays and the focus
    // goes back to the chooser button.
    EXPECT_EQ(form->TXTArchivo[3]->text(), "/datos/nuevo.sql");
    EXPECT_EQ(QApplication::focusWidget(), form->CMDArchivo[3]);
}

TEST_F(Asistente, TickingAnEngineEnablesItsRowAndUntickingKeepsItsFile)
{
    LlegoA(2);
    // The enabled state of a row's file box, file chooser and equivalence button.
    auto Fila = [this](int k) {
        return std::array<bool, 3>{form->TXTArchivo[k]->isEnabled(), form->CMDArchivo[k]->isEnabled(),
                                   form->CMDEquivalencia[k]->isEnabled()};
    };
    // Ticking engine 6 enables all of its row and nothing of row 5.
    Pulso(form->CHKScript[6]);
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Fila(5), (std::array<bool, 3>{false, false, false}));
    form->TXTArchivo[6]->setText(QStringLiteral("ib.sql"));
    Pulso(form->CHKScript[6]);
    // Unticking disables the row but keeps its file, which is there again on the next tick.
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(form->TXTArchivo[6]->text(), "ib.sql");
    Pulso(form->CHKScript[6]);
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(form->TXTArchivo[6]->text(), "ib.sql");
}

TEST_F(Asistente, MarkAllTicksEveryTableAndShowsTheFirstUnmarkAllKeepsTheCurrentOne)
{
    origen.tablas.clear();
    // Forty tables are enough to make the list scroll, so the scroll position can be checked.
    for (int i = 0; i < 40; ++i) origen.tablas.push_back(TablaSimple("Tabla" + std::to_string(i)));
    LlegoA(1);
    form->List1->setCurrentRow(35);
    ASSERT_GT(form->List1->verticalScrollBar()->value(), 0);

    Pulso(form->CMDMarcar);
    // Marcar ticks all forty and brings the first row up, scrolled to the top.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(form->List1->currentRow(), 0);
    EXPECT_EQ(form->List1->verticalScrollBar()->value(), 0);

    form->List1->setCurrentRow(25);
    Pulso(form->CMDDesmarcar);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Unchecked) << i;
    // Desmarcar unticks all and leaves the current row where it was.
    EXPECT_EQ(form->List1->currentRow(), 25);
}

TEST_F(Asistente, ThePermissionsBoxEnablesTheUserAndKeepsItsText)
{
    LlegoA(3);
    Pulso(form->CHKPermisos);
    // Ticking grants enables the user's label and box; unticking disables them and keeps the typed
    // user.
    EXPECT_TRUE(form->Label11->isEnabled());
    EXPECT_TRUE(form->TXTUsrPermisos->isEnabled());
    form->TXTUsrPermisos->setText(QStringLiteral("ventas"));
    Pulso(form->CHKPermisos);
    EXPECT_FALSE(form->Label11->isEnabled());
    EXPECT_FALSE(form->TXTUsrPermisos->isEnabled());
    Pulso(form->CHKPermisos);
    EXPECT_TRUE(form->TXTUsrPermisos->isEnabled());
    EXPECT_EQ(form->TXTUsrPermisos->text(), "ventas");
}

TEST_F(Asistente, TheEButtonOpensTheEditorOfItsEngineOnceTheProgramGivesOne)
{
    LlegoA(2);
    form->CHKScript[2]->setChecked(true);
    // With no editor given, pressing the button changes nothing: the engine number stays 0.
    MotorEquivalencia() = 0;
    Pulso(form->CMDEquivalencia[2]);
    EXPECT_EQ(MotorEquivalencia(), 0);

    std::vector<std::pair<int, Version>> abiertos;
    form->AbroEditor = [&abiertos](int cual, Version version) {
        // The engine number is set before the editor is called, so the editor can read it.
        EXPECT_EQ(MotorEquivalencia(), cual);
        abiertos.emplace_back(cual, version);
    };
    Pulso(form->CMDEquivalencia[2]);
    // With today's releases the editor shows the types the run will use.
    form->CHKVersionesActuales->setChecked(true);
    Pulso(form->CMDEquivalencia[2]);
    // One opening per press, with the original releases before the option is ticked and today's
    // after.
    EXPECT_EQ(abiertos, (std::vector<std::pair<int, Version>>{{2, Version::Original}, {2, Version::Actual}}));
}

TEST_F(Asistente, WithTodaysReleasesTheEngineRowsNameThemAndKeepTheirKeys)
{
    LlegoA(3);
    const QRect archivo = form->TXTArchivo[0]->geometry();
    // The option is on page 3, while the engine rows it renames are on page 2.
    Pulso(form->CHKVersionesActuales);
    Atras();
    std::set<QKeySequence> teclas;
    for (int k = 0; k < CantidadMotores; ++k) {
        SCOPED_TRACE(k);
        const QCheckBox* fila = form->CHKScript[k];
        EXPECT_TRUE(Visible(fila->text()).startsWith(Nombre(Titulo(k, Version::Actual)))) << Visible(fila->text()).toStdString();
        // Today's names without the row's letter (DB2's, Progress's...) show it after them.
        EXPECT_EQ(fila->shortcut(), QKeySequence(QStringLiteral("Alt+") + QChar(MotorDe(k).Tecla.Valor).toUpper()));
        // The shortcut is the engine's own key letter, upper-cased; collecting them shows no two
        // rows share one.
        teclas.insert(fila->shortcut());
        // Each caption is wide enough for its text and ends left of its file box.
        EXPECT_GE(fila->width(), fila->sizeHint().width());
        EXPECT_LT(fila->geometry().right(), form->TXTArchivo[k]->geometry().left());
    }
    EXPECT_EQ(teclas.size(), static_cast<std::size_t>(CantidadMotores));

    Siguiente();
    // Unticking brings back the design's captions, and the file boxes never move or change width.
    Pulso(form->CHKVersionesActuales);
    Atras();
    for (int k = 0; k < CantidadMotores; ++k) {
        EXPECT_EQ(Visible(form->CHKScript[k]->text()), Nombre(MotorDe(k).Caption.Valor)) << k;
        EXPECT_EQ(form->TXTArchivo[k]->x(), archivo.x()) << k;
        EXPECT_EQ(form->TXTArchivo[k]->width(), archivo.width()) << k;
    }
}

TEST_F(Asistente, PongoFocoFocusesOnlyAVisibleEnabledControl)
{
    // A visible enabled control takes the focus; a hidden one, a disabled one or null leave it
    // where it was.
    PongoFoco(form->TXTUsuario);
    EXPECT_EQ(QApplication::focusWidget(), form->TXTUsuario);
    PongoFoco(form->TXTArchivo[0]);  // on a hidden page
    form->TXTPassword->setEnabled(false);
    PongoFoco(form->TXTPassword);
    PongoFoco(nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form->TXTUsuario);
}

TEST_F(Asistente, EnvioTabMovesAlongTheTabOrderOfTheShownPage)
{
    form->TXTBaseAccess->setFocus();
    // Tab walks page 0 in this order and wraps from Command3 back to the path box.
    const std::vector<QWidget*> orden{form->CMDAccess,   form->TXTUsuario, form->TXTPassword,
                                      form->Command2,    form->Command3,   form->TXTBaseAccess};
    for (QWidget* siguiente : orden) {
        EnvioTab(*form);
        EXPECT_EQ(QApplication::focusWidget(), siguiente);
    }
}

TEST_F(Asistente, EveryCaptionShowsWholeInsideItsPageWithoutOverlaps)
{
    // The longest texts are set first so the check sees them at their widest.
    form->Label13->setText(QString::fromStdString(TextoProgreso("Order Details", 3)));
    form->Label7->setText(QStringLiteral("Proceso Terminado"));
    CompruebaQueNadaSeCorta(*form, ControlesDe(*form, *form));
    // Room below the last engine's row for one more, at the same distance.
    const int entreFilas = form->CHKScript[1]->y() - form->CHKScript[0]->y();
    EXPECT_LE(form->TXTArchivo.back()->geometry().bottom() + entreFilas, form->PANEL[PaginaMotores]->height());
}

// At the design's size the pages stand where the design puts them; larger,
// the lists and the file boxes grow with the window, the buttons keep to its
// right and bottom edges and the options to its middle; back at the design's
// size every control is where it was.
TEST_F(Asistente, TheListsAndBoxesGrowWithTheWindowAndComeBackWithIt)
{
    // The design's places, in twips, 15 to a pixel; the heights of text
    // boxes and buttons follow this host's font.
    auto Lugar = [](int x, int y) { return QPoint(x / 15, y / 15); };
    EXPECT_EQ(form->PANEL[PaginaBase]->geometry(), QRect(Lugar(120, 120), QSize(8295 / 15, 6975 / 15)));
    EXPECT_EQ(form->List1->geometry(), QRect(Lugar(1920, 1920), QSize(3255 / 15, 4110 / 15)));
    EXPECT_EQ(form->TXTBaseAccess->pos(), Lugar(1200, 360));
    EXPECT_EQ(form->TXTBaseAccess->width(), 4095 / 15);
    EXPECT_EQ(form->CMDMarcar->pos(), Lugar(5400, 1920));
    for (int k = 0; k < CantidadMotores; ++k) {
        // Rows are 360 twips, that is 24 pixels, apart: row 1 is at (2040 + 360) / 15 = 160.
        EXPECT_EQ(form->TXTArchivo[k]->pos(), Lugar(2400, 2040 + 360 * k)) << k;
        EXPECT_EQ(form->TXTArchivo[k]->width(), 4695 / 15) << k;
        EXPECT_EQ(form->CMDEquivalencia[k]->pos(), Lugar(7680, 2040 + 360 * k)) << k;
    }
    EXPECT_EQ(form->Command1->pos(), Lugar(4560, 7200));
    EXPECT_EQ(form->Command2->pos(), Lugar(5760, 7200));
    EXPECT_EQ(form->Command3->pos(), Lugar(7200, 7200));

    // Every control's geometry is kept before the resize; Antes looks a widget up in the same
    // order.
    const auto controles = ControlesDe(*form, *form);
    std::vector<QRect> antes;
    for (QWidget* w : controles) antes.push_back(w->geometry());
    auto Antes = [&](QWidget* w) { return antes[std::find(controles.begin(), controles.end(), w) - controles.begin()]; };
    // The window grows by 200 by 120 pixels.
    const QSize mas(200, 120);
    form->resize(form->size() + mas);
    // The page and the table list grow by the whole of it.
    EXPECT_EQ(form->PANEL[PaginaTablas]->size(), Antes(form->PANEL[PaginaTablas]).size() + mas);
    EXPECT_EQ(form->List1->size(), Antes(form->List1).size() + mas);
    // Buttons on the right move right by 200 while the boxes beside them grow by 200; the engine
    // check boxes stay put.
    EXPECT_EQ(form->CMDMarcar->pos(), Antes(form->CMDMarcar).topLeft() + QPoint(mas.width(), 0));
    EXPECT_EQ(form->TXTBaseAccess->width(), Antes(form->TXTBaseAccess).width() + mas.width());
    EXPECT_EQ(form->CMDAccess->pos(), Antes(form->CMDAccess).topLeft() + QPoint(mas.width(), 0));
    for (int k = 0; k < CantidadMotores; ++k) {
        EXPECT_EQ(form->TXTArchivo[k]->width(), Antes(form->TXTArchivo[k]).width() + mas.width()) << k;
        EXPECT_EQ(form->CMDEquivalencia[k]->pos(), Antes(form->CMDEquivalencia[k]).topLeft() + QPoint(mas.width(), 0))
            << k;
        EXPECT_EQ(form->CHKScript[k]->geometry(), Antes(form->CHKScript[k])) << k;
    }
    // The bottom buttons move by both 200 and 120.
    for (QPushButton* boton : {form->Command1, form->Command2, form->Command3})
        EXPECT_EQ(boton->pos(), Antes(boton).topLeft() + QPoint(mas.width(), mas.height()));
    // The options frame moves right by half the extra width, 100, so it stays in the middle.
    EXPECT_EQ(form->Frame1->pos(), Antes(form->Frame1).topLeft() + QPoint(mas.width() / 2, 0));
    CompruebaQueNadaSeCorta(*form, controles);

    // Back at the design's size, every control returns to its earlier geometry.
    form->resize(TamanoDiseno);
    for (std::size_t i = 0; i < controles.size(); ++i)
        EXPECT_EQ(controles[i]->geometry(), antes[i]) << Describo(controles[i]);
}

}  // namespace
}  // namespace tarvilo::prueba
