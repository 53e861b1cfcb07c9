/*
 * Tests the Qt-backed dialogs by showing real modal windows and answering them from a timer.
 * AlAbrirse waits for the active modal window of a given type and runs a callback on it, so each
 * test arms it first and then makes the call that blocks in the modal loop. That callback copies
 * what the window shows into the test's locals and closes the window, and the checks run after the
 * call returns. Parameterised cases cover the message boxes' title, icon, buttons, captions and
 * default. PartoLineas is checked on its own with a character-count width. The last tests cover
 * the file dialog's filters, mode, initial name, Spanish texts and column widths.
 */
#include "asistente.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

namespace tarvilo::prueba {
namespace {

// Runs `respuesta` on the modal window that `abro` shows, once it is up.
template <class Ventana>
void AlAbrirse(std::function<void(Ventana&)> respuesta)
{
    // The timer has no parent and deletes itself with deleteLater once a matching window is found.
    // The 10 ms polling lets the caller reach the modal loop, from which the callback then runs.
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, respuesta] {
        // qobject_cast gives null while no modal window is up or while the one up is of another
        // type, so the tick does nothing and the next one tries again.
        if (auto* ventana = qobject_cast<Ventana*>(QApplication::activeModalWidget())) {
            // Stopping comes before the callback because a callback may spin the event loop, as
            // QTest::qWaitFor does. Without it, the timer could fire again and run the answer a
            // second time on the same window.
            espera->stop();
            espera->deleteLater();
            respuesta(*ventana);
        }
    });
    espera->start(10);
}

// What a message box showed, read while it was up; compared field by field with a case's
// expectation.
struct Vista {
    QString titulo;
    QString texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QMessageBox::StandardButtons botones;
    QStringList textos;  // of the buttons, in the order of the standard-button values
    QMessageBox::StandardButton porDefecto = QMessageBox::NoButton;
};

// Qt's own captions, which the Spanish catalogue translates.
QStringList TextosBotones(QMessageBox& caja)
{
    // The buttons are read in the fixed order Ok, Yes, No, not in the order the box lays them out,
    // so a Yes/No box always yields {"&Sí", "&No"}.
    QStringList textos;
    for (const QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No})
        if (caja.standardButtons().testFlag(b)) textos << caja.button(b)->text();
    return textos;
}

// One message-box case: muestro calls one Dialogos method. Boxes that are not questions return
// false, so their respuesta is false.
struct CasoCaja {
    const char* nombre;
    std::function<bool(Dialogos&)> muestro;  // the answer, for the Yes/No box
    QMessageBox::StandardButton pulso;        // NoButton: the user presses Enter
    Vista esperada;
    bool respuesta;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoCaja& caso, std::ostream* os) { *os << caso.nombre; }

class CajaQt : public ::testing::TestWithParam<CasoCaja> {};

TEST_P(CajaQt, ShowsTheTitleIconAndButtonsItNames)
{
    const CasoCaja& caso = GetParam();
    Vista vista;
    // The snapshot is taken before any key or click, because pressing a button closes the box and
    // its widgets go away.
    AlAbrirse<QMessageBox>([&](QMessageBox& caja) {
        vista = {caja.windowTitle(), caja.text(),         caja.icon(),
                 caja.standardButtons(), TextosBotones(caja), caja.standardButton(caja.defaultButton())};
        // Enter goes to the focused widget, as a user's key would, so the box's default button
        // decides the answer. The box itself receives it when nothing inside has focus.
        if (caso.pulso == QMessageBox::NoButton)
            QTest::keyClick(caja.focusWidget() != nullptr ? caja.focusWidget() : &caja, Qt::Key_Return);
        else
            QTest::mouseClick(caja.button(caso.pulso), Qt::LeftButton);
    });
    // The callback is armed before this point, so it fires once the box below enters its modal
    // loop.
    DialogosQt dialogos;
    // muestro returns only after the callback has closed the box, so vista is filled by the time
    // the next checks read it.
    EXPECT_EQ(caso.muestro(dialogos), caso.respuesta);
    EXPECT_EQ(vista.titulo, caso.esperada.titulo);
    EXPECT_EQ(vista.texto, caso.esperada.texto);
    EXPECT_EQ(vista.icono, caso.esperada.icono);
    EXPECT_EQ(vista.botones, caso.esperada.botones);
    EXPECT_EQ(vista.textos, caso.esperada.textos);
    EXPECT_EQ(vista.porDefecto, caso.esperada.porDefecto);
}

// One title shared by every case.
const QString Titulo = Caption(5);

// The last argument names each test after the case's nombre, e.g.
// CajaQt.ShowsTheTitleIconAndButtonsItNames/QuestionYes. QuestionYes has No as the default and
// clicks Yes, so a click overrides the default. The two Enter cases show that Enter returns
// whatever the default button is.
INSTANTIATE_TEST_SUITE_P(
    Cajas, CajaQt,
    ::testing::Values(
        CasoCaja{"PageCheck", [](Dialogos& d) { d.Informar(nullptr, Titulo, QStringLiteral("Aviso")); return false; },
                 QMessageBox::NoButton,
                 {Titulo, QStringLiteral("Aviso"), QMessageBox::Information, QMessageBox::Ok, {"Aceptar"},
                  QMessageBox::Ok},
                 false},
        CasoCaja{"QuestionYes",
                 [](Dialogos& d) { return d.PreguntarSiNo(nullptr, Titulo, QStringLiteral("¿Sí?"), Respuesta::No); },
                 QMessageBox::Yes,
                 {Titulo, QStringLiteral("¿Sí?"), QMessageBox::Information, QMessageBox::Yes | QMessageBox::No,
                  {"&Sí", "&No"}, QMessageBox::No},
                 true},
        CasoCaja{"QuestionNo",
                 [](Dialogos& d) { return d.PreguntarSiNo(nullptr, Titulo, QStringLiteral("¿Sí?"), Respuesta::Si); },
                 QMessageBox::No,
                 {Titulo, QStringLiteral("¿Sí?"), QMessageBox::Information, QMessageBox::Yes | QMessageBox::No,
                  {"&Sí", "&No"}, QMessageBox::Yes},
                 false},
        CasoCaja{"EnterAnswersYesWhereYesIsTheDefault",
                 [](Dialogos& d) { return d.PreguntarSiNo(nullptr, Titulo, QStringLiteral("¿Sí?"), Respuesta::Si); },
                 QMessageBox::NoButton,
                 {Titulo, QStringLiteral("¿Sí?"), QMessageBox::Information, QMessageBox::Yes | QMessageBox::No,
                  {"&Sí", "&No"}, QMessageBox::Yes},
                 true},
        CasoCaja{"EnterAnswersNoWhereNoIsTheDefault",
                 [](Dialogos& d) { return d.PreguntarSiNo(nullptr, Titulo, QStringLiteral("¿Sí?"), Respuesta::No); },
                 QMessageBox::NoButton,
                 {Titulo, QStringLiteral("¿Sí?"), QMessageBox::Information, QMessageBox::Yes | QMessageBox::No,
                  {"&Sí", "&No"}, QMessageBox::No},
                 false},
        CasoCaja{"ErrorWithItsLineBreaks",
                 [](Dialogos& d) {
                     // The "\r\n" pairs must reach the box as plain "\n", as the expected text of
                     // this case shows.
                     d.MostrarError(nullptr, Titulo, QStringLiteral("Error Nro.: 76\r\n\r\nNo se ha encontrado"));
                     return false;
                 },
                 QMessageBox::Ok,
                 {Titulo, QStringLiteral("Error Nro.: 76\n\nNo se ha encontrado"), QMessageBox::Critical,
                  QMessageBox::Ok, {"Aceptar"}, QMessageBox::Ok},
                 false}),
    [](const ::testing::TestParamInfo<CasoCaja>& info) { return std::string(info.param.nombre); });

// One PartoLineas case: the input, the width in characters, and the expected text joined with
// "\n".
struct CasoLineas {
    const char* nombre;
    QString texto;
    int ancho;  // in characters
    QString lineas;
};

// Prints the case by name when it fails.
void PrintTo(const CasoLineas& caso, std::ostream* os) { *os << caso.nombre; }

class Lineas : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(Lineas, BreakAtBlanksAndPathSeparatorsAndNeverInsideAName)
{
    const CasoLineas& caso = GetParam();
    // The measure counts characters, so ancho is a character count. For example, with "uno dos
    // tres cuatro" at 9, "uno dos" is 7 long and adding " tres" would make 12, so the line breaks
    // there.
    EXPECT_EQ(PartoLineas(caso.texto, caso.ancho, [](const QString& t) { return static_cast<int>(t.size()); }),
              caso.lineas);
}

// In ALongerPathBreaksAfterASeparator, "en /tmp/datos/" is 14 characters and "SQLServer65idx.sql,"
// is exactly 19, so the name fills a whole line. In ANameWiderThanALineLosesItsMiddle, the
// 19-character name is cut to "ABCDE….sql": 5 + 1 + 4 = 10 characters.
INSTANTIATE_TEST_SUITE_P(
    Casos, Lineas,
    ::testing::Values(
        CasoLineas{"AShortTextStays", QStringLiteral("Error Nro.: 76"), 20, QStringLiteral("Error Nro.: 76")},
        CasoLineas{"WordsGoOnAtBlanks", QStringLiteral("uno dos tres cuatro"), 9,
                   QStringLiteral("uno dos\ntres\ncuatro")},
        CasoLineas{"APathThatFitsALineMovesWhole", QStringLiteral("ruta '/a/b/c.sql'."), 13,
                   QStringLiteral("ruta\n'/a/b/c.sql'.")},
        CasoLineas{"ALongerPathBreaksAfterASeparator", QStringLiteral("en /tmp/datos/SQLServer65idx.sql, 2"), 19,
                   QStringLiteral("en /tmp/datos/\nSQLServer65idx.sql,\n2")},
        CasoLineas{"WindowsSeparatorsAndAHyphenInAName", QStringLiteral("C:\\Datos\\Ventas\\SQLDB2-82.sql"), 13,
                   QStringLiteral("C:\\Datos\\\nVentas\\\nSQLDB2-82.sql")},
        CasoLineas{"ANameWiderThanALineLosesItsMiddle", QStringLiteral("/d/ABCDEFGHIJKLMNOP.sql"), 10,
                   QStringLiteral("/d/\nABCDE….sql")},
        CasoLineas{"TheTextsOwnLineBreaksStay", QStringLiteral("a\n\nb c"), 3, QStringLiteral("a\n\nb c")}),
    [](const ::testing::TestParamInfo<CasoLineas>& info) { return std::string(info.param.nombre); });

// A message with a path deeper than the box is wide, in the real box.
TEST(CajaQtConRuta, ShowsThePathOnLinesThatEndAtItsSeparatorsAndTheFileNameWhole)
{
    // Two 40-character folder names make the path far wider than the box, so the path cannot fit
    // on one line.
    const QString carpeta = QStringLiteral("/home/usuario/") + QString(40, u'c') + u'/' + QString(40, u'd') + u'/';
    const QString texto = "Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso '" + carpeta +
                          "SQLServer65idx.sql'.";
    QStringList lineas;
    // Starts true so that a label that is never found cannot pass the wordWrap check.
    bool envuelto = true;
    int ancho = 0;
    int masAncha = 0;
    AlAbrirse<QMessageBox>([&](QMessageBox& caja) {
        // The box's text label is looked up by this object name. If it is missing, lineas stays
        // empty and the ASSERT below stops the test.
        auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (etiqueta != nullptr) {
            lineas = etiqueta->text().split(u'\n');
            envuelto = etiqueta->wordWrap();
            ancho = etiqueta->contentsRect().width();
            // masAncha is the widest line in pixels, measured with the label's own font, to
            // compare with the label's content width.
            for (const QString& l : lineas) masAncha = std::max(masAncha, etiqueta->fontMetrics().horizontalAdvance(l));
        }
        QTest::keyClick(&caja, Qt::Key_Return);
    });
    // Blocks until the callback presses Return.
    DialogosQt().MostrarError(nullptr, Titulo, texto);

    // More than three lines means the path itself was split, and not only the "\r\n\r\n" of the
    // message.
    ASSERT_GT(lineas.size(), 3);
    // With word wrap off, every line break comes from DialogosQt, so the checks below test its own
    // breaking.
    EXPECT_FALSE(envuelto) << "la caja parte el texto por su cuenta";
    EXPECT_LE(masAncha, ancho);
    EXPECT_TRUE(lineas.contains(QStringLiteral("SQLServer65idx.sql'."))) << lineas.join(u'|').toStdString();
    // Put back together, a line that ends in a separator goes straight on
    // and any other went on after a blank.
    QString junto = lineas[0];
    // Rebuilds the text from the shown lines. For example, "Error Nro.: 76", "" and "No se ha…"
    // join with no blanks into "Error Nro.: 76No se ha…", which matches esperado once the "\r\n"
    // pairs are removed. A break inside a word, other than after '/', would make the comparison
    // fail.
    for (qsizetype i = 1; i < lineas.size(); ++i)
        junto += (lineas[i - 1].endsWith(u'/') || lineas[i - 1].isEmpty() || lineas[i].isEmpty() ? QString() : QStringLiteral(" ")) +
                 lineas[i];
    QString esperado = texto;
    esperado.replace(QStringLiteral("\r\n"), QString());
    EXPECT_EQ(junto, esperado);
}

// The captions of the labels and buttons of Qt's own file dialog.
QStringList TextosDialogo(QFileDialog& dialogo)
{
    QStringList textos;
    for (const QLabel* etiqueta : dialogo.findChildren<QLabel*>()) textos << etiqueta->text();
    for (const QAbstractButton* boton : dialogo.findChildren<QPushButton*>()) textos << boton->text();
    return textos;
}

// The fixture gives these tests its dir and form.
class DialogoArchivoQt : public Asistente {};

TEST_F(DialogoArchivoQt, OffersTheFiltersAndTheInitialNameAndReturnsTheChoice)
{
    // The file must exist for a dialog that accepts only existing files to return it.
    std::ofstream(dir / "ventas.mdb") << "x";
    DialogosQt real;
    QStringList filtros;
    QFileDialog::FileMode modo{};
    QStringList inicial;
    QStringList textos;
    // Everything is read before accepting, because accepting closes the dialog.
    AlAbrirse<QFileDialog>([&](QFileDialog& d) {
        filtros = d.nameFilters();
        modo = d.fileMode();
        inicial = d.selectedFiles();
        textos = TextosDialogo(d);
        static_cast<QDialog&>(d).accept();  // the dialog's own accept is protected
    });
    // The filter string splits at ";;" into the two filters checked below. Accepting with the
    // initial name still selected returns that name.
    EXPECT_EQ(real.ElegirArchivo(form.get(),
                                 QStringLiteral("Bases de datos de Access (*.mdb *.accdb);;Todos los archivos (*.*)"),
                                 Q(dir / "ventas.mdb"), true),
              Q(dir / "ventas.mdb"));
    EXPECT_EQ(filtros, (QStringList{"Bases de datos de Access (*.mdb *.accdb)", "Todos los archivos (*.*)"}));
    // existente true gives ExistingFile.
    EXPECT_EQ(modo, QFileDialog::ExistingFile);
    EXPECT_EQ(inicial, QStringList{Q(dir / "ventas.mdb")});
    // The Spanish captions, with their '&' access-key markers, must each appear somewhere among
    // the dialog's labels and buttons.
    for (const char* texto : {"Ver en:", "&Nombre de archivo:", "Archivos de tipo:", "&Abrir", "Cancelar"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(texto))) << texto << " en " << textos.join(u'|').toStdString();

    // A script may be a new file; cancelling gives no name.
    AlAbrirse<QFileDialog>([&](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    // With existente false, a name that does not exist is returned as chosen.
    EXPECT_EQ(real.ElegirArchivo(form.get(), QString(), Q(dir / "nuevo.sql"), false), Q(dir / "nuevo.sql"));
    AlAbrirse<QFileDialog>([&](QFileDialog& d) { d.reject(); });
    // Rejecting returns an empty QString.
    EXPECT_EQ(real.ElegirArchivo(form.get(), QString(), Q(dir / "nuevo.sql"), false), QString());
}

// Every text of the dialog that a user may read or hear: captions, tool
// tips, what a screen reader says, the choices, the column headings and
// the menus.
QStringList TodosLosTextos(QFileDialog& dialogo)
{
    // Gathers from every child widget. Widgets without a tool tip or accessible text add empty
    // strings, which removeAll drops at the end.
    QStringList textos;
    for (QWidget* w : dialogo.findChildren<QWidget*>()) {
        textos << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* etiqueta = qobject_cast<QLabel*>(w)) textos << etiqueta->text();
        if (auto* boton = qobject_cast<QAbstractButton*>(w)) textos << boton->text();
        if (auto* lista = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < lista->count(); ++i) textos << lista->itemText(i);
        // The header's model is checked for null before its headings are read.
        if (auto* cabecera = qobject_cast<QHeaderView*>(w); cabecera != nullptr && cabecera->model() != nullptr)
            for (int i = 0; i < cabecera->count(); ++i)
                textos << cabecera->model()->headerData(i, cabecera->orientation()).toString();
    }
    // Actions carry the texts of the context menus and tool buttons.
    for (const QAction* accion : dialogo.findChildren<QAction*>()) textos << accion->text() << accion->toolTip();
    textos.removeAll(QString());
    return textos;
}

TEST_F(DialogoArchivoQt, SpeaksSpanishThroughoutWithItsColumnsAsWideAsTheirHeadings)
{
    // Qt's dialog sizes its columns as it left them last time, when it can.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
    // A folder, so that the type column shows the type of a folder.
    fs::create_directories(dir / "datos");
    // 3000 bytes, so the size cell can be compared with formattedDataSize(3000).
    std::ofstream(dir / "ventas.mdb") << std::string(3000, 'x');
    QStringList textos;
    QStringList encabezados;
    std::vector<std::pair<int, int>> anchos;  // of each column, and what its heading needs
    QString tipoCarpeta;
    QStringList tamanoYFecha;
    bool tiposEnteros = false;
    bool detalle = false;
    AlAbrirse<QFileDialog>([&](QFileDialog& d) {
        // "treeView" is the object name of the dialog's detail view.
        auto* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* modelo = d.findChild<QFileSystemModel*>();
        if (vista != nullptr && modelo != nullptr) {
            detalle = vista->isVisible();
            // What the view shows of an entry.
            auto Celda = [&](const fs::path& ruta, int columna) {
                // Columns 1, 2 and 3 are size, type and date, per the headings checked below. The
                // index goes through the view's proxy when it has one, so what is read is what the
                // view shows.
                const QModelIndex enModelo = modelo->index(Q(ruta)).siblingAtColumn(columna);
                const auto* intermedio = qobject_cast<QAbstractProxyModel*>(vista->model());
                return (intermedio != nullptr ? intermedio->mapFromSource(enModelo) : enModelo).data().toString();
            };
            // The file system model fills in its cells without blocking, so the test waits until
            // the folder's type cell has text.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Celda(dir / "datos", 2).isEmpty(); }));
            tipoCarpeta = Celda(dir / "datos", 2);
            tamanoYFecha = QStringList{Celda(dir / "ventas.mdb", 1), Celda(dir / "ventas.mdb", 3)};
            const QHeaderView& cabecera = *vista->header();
            // The widest type the view shows fits its column.
            auto TipoMasAncho = [&] {
                int ancho = 0;
                for (int i = 0; i < vista->model()->rowCount(vista->rootIndex()); ++i)
                    ancho = std::max(ancho, vista->sizeHintForIndex(vista->model()->index(i, 2, vista->rootIndex())).width());
                return ancho;
            };
            // Waits, because the type column can widen after its rows load.
            tiposEnteros = QTest::qWaitFor([&] { return cabecera.sectionSize(2) >= TipoMasAncho(); });
            for (int i = 0; i < cabecera.count(); ++i) {
                encabezados << cabecera.model()->headerData(i, Qt::Horizontal).toString();
                anchos.emplace_back(cabecera.sectionSize(i), cabecera.sectionSizeHint(i));
            }
        }
        textos = TodosLosTextos(d);
        // Rejecting closes the dialog; the empty name returned below is not needed.
        d.reject();
    });
    DialogosQt().ElegirArchivo(form.get(),
                               QStringLiteral("Bases de datos de Access (*.mdb *.accdb);;Todos los archivos (*.*)"),
                               Q(dir / "ventas.mdb"), true);

    EXPECT_TRUE(detalle);
    EXPECT_EQ(encabezados, (QStringList{"Nombre", "Tamaño", "Tipo", "Fecha de modificación"}));
    // On failure, the column index is printed.
    for (std::size_t i = 0; i < anchos.size(); ++i) EXPECT_GE(anchos[i].first, anchos[i].second) << i;
    EXPECT_TRUE(tiposEnteros) << "la columna de los tipos los corta";
    EXPECT_EQ(tipoCarpeta, "Carpeta");
    // Sizes and dates as Spanish writes them, whatever the system's language.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_EQ(tamanoYFecha,
              (QStringList{QLocale().formattedDataSize(3000),
                           QLocale().toString(QFileInfo(Q(dir / "ventas.mdb")).lastModified(), QLocale::ShortFormat)}));
    ASSERT_FALSE(textos.isEmpty());
    // No text may use "fichero" in any case.
    for (const QString& texto : textos) EXPECT_FALSE(texto.contains(QStringLiteral("fichero"), Qt::CaseInsensitive)) << texto.toStdString();
    // Qt's English words, and a Spanish one the catalogue cuts short.
    for (const char* ingles :
         {"Look in:", "Back", "Go back", "Forward", "Parent Directory", "Go to the parent directory", "Create New Folder",
          "List View", "Detail View", "Sidebar", "Files", "File &name:", "Files of type:", "Folder", "Date Modified",
          "&Open", "Cancel", "r al directorio superior"})
        EXPECT_FALSE(textos.contains(QString::fromUtf8(ingles))) << ingles;
}

}  // namespace
}  // namespace tarvilo::prueba
