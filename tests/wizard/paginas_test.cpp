#include "asistente.h"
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

namespace tarvilo::prueba {
namespace {

QString Nombre(std::string_view archivo) { return QString::fromUtf8(archivo.data(), static_cast<qsizetype>(archivo.size())); }

TEST_F(Asistente, OpensOnTheFirstPageFixedInSizeAndCentred)
{
    EXPECT_EQ(form->windowTitle(), Caption(1));
    for (int i = 0; i < CantidadPasos; ++i) EXPECT_EQ(form->PANEL[i]->isVisible(), i == 0) << "página " << i;
    EXPECT_FALSE(form->Command1->isEnabled());
    EXPECT_TRUE(form->Command2->isEnabled());
    EXPECT_EQ(Visible(form->Command2->text()), "Siguiente >");
    EXPECT_TRUE(form->Command3->isEnabled());

    // Two rows taller than the original window, for the data and view options.
    EXPECT_EQ(form->size(), QSize(8505 / 15, 7695 / 15));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QRect pantalla = form->screen()->geometry();
    // The window manager's frame may shift it by its border.
    EXPECT_LE((form->geometry().center() - pantalla.center()).manhattanLength(), 4);
}

TEST_F(Asistente, ControlsStartAsDesignedWithTheirTooltips)
{
    for (int k = 0; k < CantidadMotores; ++k) {
        SCOPED_TRACE(k);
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
    for (QCheckBox* opcion : {form->CHKDrop, form->CHKPermisos, form->CHKIndices, form->CHKDefault, form->CHKNotNull,
                              form->CHKVersionesActuales, form->CHKRelaciones, form->CHKComentarios,
                              form->CHKValidaciones, form->CHKDatos, form->CHKVistas})
        EXPECT_FALSE(opcion->isChecked()) << opcion->text().toStdString();
    EXPECT_EQ(Visible(form->CHKVersionesActuales->text()), "Adaptar a las versiones actuales");
    EXPECT_EQ(form->CHKVersionesActuales->parentWidget(), form->Frame1);
    // Below the last option, inside the frame, with room for one more row.
    EXPECT_GE(form->CHKVersionesActuales->y(), form->CHKNotNull->geometry().bottom());
    EXPECT_GE(form->Frame1->height() - form->CHKVersionesActuales->geometry().bottom(),
              form->CHKVersionesActuales->height());
    EXPECT_EQ(Visible(form->CHKRelaciones->text()), "Relaciones (claves foráneas)");
    EXPECT_EQ(form->CHKRelaciones->parentWidget(), form->Frame1);
    EXPECT_GE(form->CHKRelaciones->y(), form->CHKVersionesActuales->geometry().bottom());
    EXPECT_LE(form->CHKRelaciones->geometry().bottom(), form->Frame1->height());
    EXPECT_EQ(Visible(form->CHKComentarios->text()), "Comentarios (descripciones)");
    EXPECT_EQ(Visible(form->CHKValidaciones->text()), "Reglas de validación (CHECK)");
    EXPECT_GE(form->CHKValidaciones->y(), form->CHKComentarios->geometry().bottom());
    EXPECT_LE(form->CHKValidaciones->geometry().bottom(), form->Frame1->height());
    EXPECT_EQ(Visible(form->CHKDatos->text()), "Datos (filas de las tablas)");
    EXPECT_EQ(form->CHKDatos->shortcut(), QKeySequence(QStringLiteral("Alt+F")));
    EXPECT_EQ(form->CHKDatos->parentWidget(), form->Frame1);
    EXPECT_GE(form->CHKDatos->y(), form->CHKValidaciones->geometry().bottom());
    EXPECT_LE(form->CHKDatos->geometry().bottom(), form->Frame1->height());
    // The views come last, inside the frame.
    EXPECT_EQ(Visible(form->CHKVistas->text()), "Consultas como vistas");
    EXPECT_EQ(form->CHKVistas->parentWidget(), form->Frame1);
    EXPECT_GE(form->CHKVistas->y(), form->CHKDatos->geometry().bottom());
    EXPECT_LE(form->CHKVistas->geometry().bottom(), form->Frame1->height());
    EXPECT_LE(form->Frame1->geometry().bottom(), form->Frame1->parentWidget()->height());
    EXPECT_FALSE(form->Label11->isEnabled());
    EXPECT_FALSE(form->TXTUsrPermisos->isEnabled());
    EXPECT_TRUE(form->CMDMarcar->isEnabled());
    EXPECT_TRUE(form->CMDDesmarcar->isEnabled());
    EXPECT_EQ(form->CMDMarcar->shortcut(), QKeySequence(QStringLiteral("Alt+M")));
    EXPECT_EQ(form->CMDDesmarcar->shortcut(), QKeySequence(QStringLiteral("Alt+D")));
    for (int i = 0; i < CantidadPasos; ++i) {
        EXPECT_EQ(form->Label9[i]->text(), "VELMARIS");
        EXPECT_FALSE(form->Image1[i]->pixmap().isNull());
    }
    form->TXTPassword->setText(QStringLiteral("clave"));
    EXPECT_EQ(form->TXTPassword->displayText(), "*****");
}

TEST_F(Asistente, LoadingTheWindowRestoresTheDefaultEquivalences)
{
    config.Equivalencias(3, 9, 0) = "X";
    config.Equivalencias(3, 9, 1) = "NVARCHAR";
    Abro();
    EXPECT_EQ(config.Equivalencias(3, 9, 0), "VARCHAR");
    EXPECT_EQ(config.Equivalencias(3, 9, 1), "VARCHAR");
}

TEST_F(Asistente, CaptionAndButtonsFollowThePagesForthAndBack)
{
    auto Compruebo = [this](int paso) {
        SCOPED_TRACE(paso);
        EXPECT_EQ(form->Paso, paso);
        EXPECT_EQ(form->windowTitle(), Caption(paso + 1));
        for (int i = 0; i < CantidadPasos; ++i) EXPECT_EQ(form->PANEL[i]->isVisible(), i == paso);
        EXPECT_EQ(form->Command1->isEnabled(), paso != 0);
        EXPECT_EQ(form->Command2->isEnabled(), paso != 5);
        EXPECT_EQ(Visible(form->Command2->text()), paso >= 4 ? "Terminar" : "Siguiente >");
        EXPECT_TRUE(form->Command3->isEnabled());
    };
    for (int paso = 0; paso <= 5; ++paso) {
        LlegoA(paso);
        Compruebo(paso);
    }
    EXPECT_EQ(form->Label7->text(), "Proceso Terminado");
    for (int paso = 4; paso >= 0; --paso) {
        Atras();
        Compruebo(paso);
    }
    EXPECT_TRUE(dialogos.cajas.empty());
}

TEST_F(Asistente, CancelarClosesTheWindowWithoutAQuestion)
{
    LlegoA(5);
    Pulso(form->Command3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogos.cajas.empty());
}

struct CasoControl {
    const char* nombre;
    int paso;
    std::function<void(Form1&)> preparo;
    QString mensaje;
    std::function<QWidget*(Form1&)> foco;  // Command2 where the focus stays put
};

void PrintTo(const CasoControl& caso, std::ostream* os) { *os << caso.nombre; }

class ControlDePagina : public Asistente, public ::testing::WithParamInterface<CasoControl> {};

TEST_P(ControlDePagina, ShowsOneMessageAndStaysWithTheFocusWhereItBelongs)
{
    const CasoControl& caso = GetParam();
    LlegoA(caso.paso);
    caso.preparo(*form);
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
                        f.CHKScript[0]->setChecked(true);
                        f.TXTArchivo[0]->setText(QStringLiteral("a.sql"));
                        f.CHKScript[6]->setChecked(true);
                        f.TXTArchivo[6]->setText(QStringLiteral("  "));
                    },
                    SinArchivo, [](Form1& f) { return f.Command2; }},
        CasoControl{"TwoTickedEnginesWithoutFiles", 2,
                    [](Form1& f) {
                        f.CHKScript[3]->setChecked(true);
                        f.TXTArchivo[3]->clear();
                        f.CHKScript[7]->setChecked(true);
                        f.TXTArchivo[7]->clear();
                    },
                    SinArchivo, [](Form1& f) { return f.Command2; }},
        CasoControl{"PermissionsWithoutAUser", 3,
                    [](Form1& f) {
                        f.CHKPermisos->setChecked(true);
                        f.TXTUsrPermisos->setText(QStringLiteral(" "));
                    },
                    QStringLiteral("No se ha ingresado ningun Usuario para otorgarle permisos"),
                    [](Form1& f) { return f.TXTUsrPermisos; }}),
    [](const ::testing::TestParamInfo<CasoControl>& info) { return std::string(info.param.nombre); });

TEST_F(Asistente, UntickedRowsAndAnUntickedPermissionBoxAreNotChecked)
{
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
    form->List1->item(1)->setCheckState(Qt::Checked);
    Atras();
    config.TablespaceTablas = "TT";
    config.TablespaceIndices = "TI";
    config.Esquema = "ESQ";
    origen.fallo = ErrorJet(error::PasswordInvalida, "No es una contraseña válida.");
    form->TXTPassword->setText(QStringLiteral("mala"));
    Siguiente();

    EXPECT_EQ(form->Paso, 0);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Error);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(1));
    EXPECT_EQ(dialogos.cajas[0].texto, "Error Nro.: 3031\r\n\r\nNo es una contraseña válida.");
    EXPECT_EQ(QApplication::focusWidget(), form->Command2);
    EXPECT_EQ(ListaTablas(), (QStringList{"Clientes", "Pedidos", "Productos"}));
    EXPECT_EQ(form->List1->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(config.TablespaceTablas, "");
    EXPECT_EQ(config.TablespaceIndices, "");
    EXPECT_EQ(config.Esquema, "");
}

TEST_F(Asistente, GoingBackToTheFirstPageAndOnReloadsTheListAndEmptiesTheOracleSettings)
{
    LlegoA(2);
    Atras();
    Atras();
    origen.tablas.push_back(TablaSimple("Proveedores"));
    config.TablespaceTablas = "TT";
    config.TablespaceIndices = "TI";
    config.Esquema = "ESQ";
    Siguiente();

    ASSERT_EQ(form->Paso, 1);
    EXPECT_EQ(ListaTablas(), (QStringList{"Clientes", "Pedidos", "Productos", "Proveedores"}));
    for (int i = 0; i < form->List1->count(); ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(config.TablespaceTablas, "");
    EXPECT_EQ(config.TablespaceIndices, "");
    EXPECT_EQ(config.Esquema, "");
    EXPECT_EQ(origen.aperturas, 2);
    EXPECT_EQ(origen.abiertas, 0);
}

TEST_F(Asistente, ADatabaseWithoutUserTablesSaysSoAndTheWizardCannotGoOn)
{
    origen.tablas = {TablaSimple("MSysObjects", static_cast<std::int32_t>(0x80000002u))};
    LlegoA(1);
    EXPECT_EQ(form->List1->count(), 0);
    EXPECT_TRUE(form->LabelSinTablas->isVisible());
    EXPECT_EQ(form->LabelSinTablas->text(), "La base de datos no tiene tablas de usuario");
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
    QStyleOptionViewItem opcion;
    opcion.initFrom(lista.viewport());
    opcion.rect = fila;
    opcion.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opcion.text = lista.item(1)->text();
    const QRect casilla = lista.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcion, &lista);
    ASSERT_TRUE(fila.contains(casilla));
    const struct {
        const char* donde;
        QPoint punto;
    } clics[] = {
        {"el nombre", fila.center()},
        {"el final de la fila", {fila.right() - 1, fila.center().y()}},
        {"la casilla", casilla.center()},
        {"el borde de arriba", {fila.center().x(), fila.top() + 1}},
    };
    Qt::CheckState esperado = Qt::Unchecked;
    for (const auto& clic : clics) {
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, clic.punto);
        esperado = esperado == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        EXPECT_EQ(lista.item(1)->checkState(), esperado) << clic.donde;
        EXPECT_EQ(lista.item(0)->checkState(), Qt::Unchecked) << clic.donde;
        EXPECT_EQ(lista.item(2)->checkState(), Qt::Unchecked) << clic.donde;
    }
    // Between the boxes of two rows, at least a third of a box.
    const int entreCasillas = lista.visualItemRect(lista.item(2)).top() - fila.top() - casilla.height();
    EXPECT_GE(3 * entreCasillas, casilla.height());
}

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
    dialogos.archivos = {QStringLiteral("/antes/anterior.mdb"), caso.elegido};
    Pulso(form->CMDAccess);
    form->TXTArchivo[3]->setText(QStringLiteral("a mano.sql"));
    form->TXTArchivo[5]->clear();
    form->TXTBaseAccess->setText(QStringLiteral("  anterior.mdb  "));
    Pulso(form->CMDAccess);

    ASSERT_EQ(dialogos.pedidos.size(), 2u);
    EXPECT_EQ(dialogos.pedidos[1].filtro, "Bases de datos de Access (*.mdb *.accdb);;Todos los archivos (*.*)");
    EXPECT_EQ(dialogos.pedidos[1].inicial, "anterior.mdb");
    EXPECT_TRUE(dialogos.pedidos[1].existente);
    const bool elegida = !caso.elegido.isEmpty();
    EXPECT_EQ(form->TXTBaseAccess->text(), elegida ? caso.elegido : QStringLiteral("  anterior.mdb  "));
    for (int k = 0; k < CantidadMotores; ++k) {
        QString esperado = caso.carpeta ? *caso.carpeta + Nombre(MotorDe(k).Archivo.Valor)
                           : k == 5     ? QString()
                                        : QStringLiteral("/antes/") + Nombre(MotorDe(k).Archivo.Valor);
        if (k == 3) esperado = QStringLiteral("a mano.sql");
        EXPECT_EQ(form->TXTArchivo[k]->text(), esperado) << k;
    }
    EXPECT_EQ(QApplication::focusWidget(), elegida ? static_cast<QWidget*>(form->TXTUsuario) : form->CMDAccess);
}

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
    form->TXTBaseAccess->setText(caso.escrita);
    form->TXTArchivo[3]->setText(QStringLiteral("a mano.sql"));
    form->TXTArchivo[5]->setText(QStringLiteral("   "));
    Siguiente();

    ASSERT_EQ(form->Paso, 1);
    for (int k = 0; k < CantidadMotores; ++k)
        EXPECT_EQ(form->TXTArchivo[k]->text(),
                  k == 3 ? QStringLiteral("a mano.sql") : caso.carpeta + Nombre(MotorDe(k).Archivo.Valor))
            << k;
    EXPECT_TRUE(dialogos.cajas.empty());
}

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
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_Return);
    ASSERT_EQ(form->Paso, 1);
    Atras();
    form->TXTArchivo[4]->setText(QStringLiteral("/mio/sybase.sql"));
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->TXTBaseAccess, QStringLiteral("/dos/ventas.mdb"));
    QTest::keyClick(form->TXTBaseAccess, Qt::Key_Return);

    ASSERT_EQ(form->Paso, 1);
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
    for (int k = 0; k < CantidadMotores; ++k) EXPECT_TRUE(form->TXTArchivo[k]->text().isEmpty()) << k;
}

TEST_F(Asistente, TheScriptFileChooserFillsItsRowAndMovesOn)
{
    LlegoA(2);
    form->CHKScript[3]->setChecked(true);
    form->TXTArchivo[3]->setText(QStringLiteral("  /tmp/anterior.sql "));
    dialogos.archivos = {QStringLiteral("/datos/nuevo.sql")};
    Pulso(form->CMDArchivo[3]);

    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(dialogos.pedidos[0].filtro, "Archivo de Script (*.sql);;Todos los archivos (*.*)");
    EXPECT_EQ(dialogos.pedidos[0].inicial, "/tmp/anterior.sql");
    EXPECT_FALSE(dialogos.pedidos[0].existente);
    EXPECT_EQ(form->TXTArchivo[3]->text(), "/datos/nuevo.sql");
    EXPECT_EQ(QApplication::focusWidget(), form->CMDEquivalencia[3]);

    Pulso(form->CMDArchivo[3]);  // cancelled
    EXPECT_EQ(form->TXTArchivo[3]->text(), "/datos/nuevo.sql");
    EXPECT_EQ(QApplication::focusWidget(), form->CMDArchivo[3]);
}

TEST_F(Asistente, TickingAnEngineEnablesItsRowAndUntickingKeepsItsFile)
{
    LlegoA(2);
    auto Fila = [this](int k) {
        return std::array<bool, 3>{form->TXTArchivo[k]->isEnabled(), form->CMDArchivo[k]->isEnabled(),
                                   form->CMDEquivalencia[k]->isEnabled()};
    };
    Pulso(form->CHKScript[6]);
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Fila(5), (std::array<bool, 3>{false, false, false}));
    form->TXTArchivo[6]->setText(QStringLiteral("ib.sql"));
    Pulso(form->CHKScript[6]);
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(form->TXTArchivo[6]->text(), "ib.sql");
    Pulso(form->CHKScript[6]);
    EXPECT_EQ(Fila(6), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(form->TXTArchivo[6]->text(), "ib.sql");
}

TEST_F(Asistente, MarkAllTicksEveryTableAndShowsTheFirstUnmarkAllKeepsTheCurrentOne)
{
    origen.tablas.clear();
    for (int i = 0; i < 40; ++i) origen.tablas.push_back(TablaSimple("Tabla" + std::to_string(i)));
    LlegoA(1);
    form->List1->setCurrentRow(35);
    ASSERT_GT(form->List1->verticalScrollBar()->value(), 0);

    Pulso(form->CMDMarcar);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(form->List1->currentRow(), 0);
    EXPECT_EQ(form->List1->verticalScrollBar()->value(), 0);

    form->List1->setCurrentRow(25);
    Pulso(form->CMDDesmarcar);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(form->List1->item(i)->checkState(), Qt::Unchecked) << i;
    EXPECT_EQ(form->List1->currentRow(), 25);
}

TEST_F(Asistente, ThePermissionsBoxEnablesTheUserAndKeepsItsText)
{
    LlegoA(3);
    Pulso(form->CHKPermisos);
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
    MotorEquivalencia() = 0;
    Pulso(form->CMDEquivalencia[2]);
    EXPECT_EQ(MotorEquivalencia(), 0);

    std::vector<int> abiertos;
    form->AbroEditor = [&abiertos](int cual) {
        EXPECT_EQ(MotorEquivalencia(), cual);
        abiertos.push_back(cual);
    };
    Pulso(form->CMDEquivalencia[2]);
    EXPECT_EQ(abiertos, std::vector<int>{2});
}

TEST_F(Asistente, PongoFocoFocusesOnlyAVisibleEnabledControl)
{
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
    const std::vector<QWidget*> orden{form->CMDAccess,   form->TXTUsuario, form->TXTPassword,
                                      form->Command2,    form->Command3,   form->TXTBaseAccess};
    for (QWidget* siguiente : orden) {
        EnvioTab(*form);
        EXPECT_EQ(QApplication::focusWidget(), siguiente);
    }
}

bool EsPagina(Form1& form, QWidget* w) { return std::find(form.PANEL.begin(), form.PANEL.end(), w) != form.PANEL.end(); }

// Every child of a page, a frame or the window, with a name for messages.
std::vector<QWidget*> ControlesDe(Form1& form)
{
    std::vector<QWidget*> controles;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QWidget* padre = w->parentWidget();
        if (padre == &form || qobject_cast<QGroupBox*>(padre) != nullptr || EsPagina(form, padre))
            controles.push_back(w);
    }
    return controles;
}

std::string Describo(QWidget* w)
{
    QString texto;
    if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texto = g->title();
    return std::string(w->metaObject()->className()) + " \"" + texto.toStdString() + "\"";
}

TEST_F(Asistente, EveryCaptionShowsWholeInsideItsPageWithoutOverlaps)
{
    form->Label13->setText(QString::fromStdString(TextoProgreso("Order Details", 3)));
    form->Label7->setText(QStringLiteral("Proceso Terminado"));
    const auto controles = ControlesDe(*form);
    for (QWidget* w : controles) {
        SCOPED_TRACE(Describo(w));
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
        if (auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->wordWrap()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        } else if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr) {
            EXPECT_TRUE(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            EXPECT_GE(g->width(), g->minimumSizeHint().width());
        }
    }
    // Neighbours may touch, as the design's buttons do, but not cover text.
    for (QWidget* a : controles)
        for (QWidget* b : controles) {
            if (a >= b || a->parentWidget() != b->parentWidget()) continue;
            if (EsPagina(*form, a) && EsPagina(*form, b)) continue;  // the pages share one place
            const QRect comun = a->geometry().intersected(b->geometry());
            EXPECT_FALSE(comun.width() > 1 && comun.height() > 1) << Describo(a) << " / " << Describo(b);
        }
}

}  // namespace
}  // namespace tarvilo::prueba
