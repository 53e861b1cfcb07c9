#include "asistente.h"

#include "access/cargo_tablas.h"
#include "access/origen_access.h"
#include "cli/proceso.h"
#include "filas_prueba.h"
#include "fixtures.h"
#include "model/texto.h"
#include "origen_pausado.h"
#include "recortes.h"
#include "wizard/resultados.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <optional>

namespace tarvilo::prueba {
namespace {

// The core run as another front end would make it: no questions, errors kept.
class InterfazMuda : public InterfazUsuario {
public:
    bool PreguntarSiNo(const std::string&) override { return false; }
    void MostrarError(long numero, const std::string& descripcion) override
    {
        errores.push_back(TextoError(numero, descripcion));
    }
    void MostrarProgreso(const std::string&) override {}
    std::vector<std::string> errores;
};

// The texts of a list's rows in the columns on show; a cell that another spans is "".
std::vector<QStringList> Filas(const QTableWidget& lista)
{
    std::vector<QStringList> filas;
    for (int fila = 0; fila < lista.rowCount(); ++fila) {
        QStringList textos;
        for (int columna = 0; columna < lista.columnCount(); ++columna)
            if (!lista.isColumnHidden(columna))
                textos << (lista.item(fila, columna) != nullptr ? lista.item(fila, columna)->text() : QString());
        filas.push_back(textos);
    }
    return filas;
}

QStringList Encabezados(const QTableWidget& lista)
{
    QStringList textos;
    for (int columna = 0; columna < lista.columnCount(); ++columna)
        if (!lista.isColumnHidden(columna)) textos << lista.horizontalHeaderItem(columna)->text();
    return textos;
}

std::string NombreTabla(int i) { return QStringLiteral("T%1").arg(i, 4, 10, QChar(u'0')).toStdString(); }

// `n` tables T0001, T0002, and so on: a run long enough to be caught midway.
std::vector<TableDef> MuchasTablas(int n)
{
    std::vector<TableDef> tablas;
    for (int i = 1; i <= n; ++i) tablas.push_back(TablaSimple(NombreTabla(i)));
    return tablas;
}

// Waits, with this thread's event loop turning, until `hilo` is done with
// what it was doing and what it sent this thread meanwhile has arrived: a
// call there, whose answer comes back behind it.
bool VueltaPorElHilo(QThread* hilo)
{
    auto vuelta = std::make_shared<bool>(false);
    auto* alla = new QObject;
    alla->moveToThread(hilo);
    QMetaObject::invokeMethod(alla, [alla, vuelta] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [vuelta] { *vuelta = true; }, Qt::QueuedConnection);
        alla->deleteLater();
    }, Qt::QueuedConnection);
    return QTest::qWaitFor([vuelta] { return *vuelta; }, EsperaLarga);
}

std::map<std::string, std::string> Scripts(const fs::path& carpeta)
{
    std::map<std::string, std::string> scripts;
    for (const auto& entrada : fs::directory_iterator(carpeta))
        if (entrada.path().extension() != ".mdb") scripts[entrada.path().filename().string()] = Leo(entrada.path());
    return scripts;
}

class CorridaAsistente : public Asistente {
protected:
    void SetUp() override
    {
        Asistente::SetUp();
        setenv("SOURCE_DATE_EPOCH", "1078495629", 1);
    }
    void TearDown() override
    {
        // A test that failed midway must not leave its run waiting for ever.
        pausado.Sigo();
        unsetenv("SOURCE_DATE_EPOCH");
        Asistente::TearDown();
    }

    // A timer of the window's thread: once the run waits at the pause and
    // `visto` holds of the window, the user closes the window (the question
    // is answered as scripted), and the run is let go on.
    void CierroEnLaPausa(std::function<bool()> visto, std::function<void()> cierro = {})
    {
        cierre.callOnTimeout(form.get(), [this, visto, cierro] {
            if (!pausado.Llego() || !visto()) return;
            cierre.stop();
            const bool corria = form->Corriendo();
            if (cierro)
                cierro();
            else
                form->close();
            enLaPausa = EnLaPausa{corria, form->Corriendo(), form->isVisible()};
            pausado.Sigo();
        });
        cierre.start(10);
    }

    struct EnLaPausa {
        bool corria;          // when the timer fired
        bool sigueCorriendo;  // once the question was answered
        bool visible;
    };
    std::optional<EnLaPausa> enLaPausa;
    QTimer cierre;
    OrigenPausado pausado{origen, EsperaLarga};

    // The whole wizard as a user goes through it: the database chosen in
    // the dialog (its folder names the scripts), every table marked, the
    // engines ticked, the options given, and "Terminar".
    void CorroComoUsuario(const fs::path& base, const std::vector<int>& motores, const OpcionesScript& opciones)
    {
        dialogos.archivos = {Q(base)};
        Pulso(form->CMDAccess);
        Siguiente();
        Pulso(form->CMDMarcar);
        Siguiente();
        for (int k : motores) form->CHKScript[k]->setChecked(true);
        Siguiente();
        form->CHKDrop->setChecked(opciones.Drop);
        form->CHKIndices->setChecked(opciones.Indices);
        form->CHKDefault->setChecked(opciones.Default);
        form->CHKNotNull->setChecked(opciones.NotNull);
        form->CHKVersionesActuales->setChecked(opciones.Modernas);
        form->CHKRelaciones->setChecked(opciones.ClavesForaneas);
        form->CHKComentarios->setChecked(opciones.Comentarios);
        form->CHKValidaciones->setChecked(opciones.Validaciones);
        form->CHKVistas->setChecked(opciones.Vistas);
        form->CHKDatos->setChecked(opciones.Datos);
        form->CHKPermisos->setChecked(opciones.Permisos);
        form->TXTUsrPermisos->setText(QString::fromStdString(opciones.UsrPermisos));
        Siguiente();
        ASSERT_EQ(form->Paso, 4);
        Siguiente();
    }

    void CompruebaQueLlegaALaCorrida(const OpcionesScript& conOpcion);

    // The same choices run by the core alone into `carpeta`.
    void CorroNucleo(OrigenDatos& base, const fs::path& ruta, const std::vector<int>& motores,
                     const OpcionesScript& opciones, const fs::path& carpeta)
    {
        fs::create_directories(carpeta);
        ParametrosCorrida p;
        p.TXTBaseAccess = ruta.string();
        for (const std::string& nombre : CargoTablas(base, p.TXTBaseAccess, "")) p.List1.push_back({nombre, true});
        for (int k : motores) {
            p.CHKScript[k] = true;
            p.TXTArchivo[k] = (carpeta / MotorDe(k).Archivo.Valor).string();
        }
        p.Opciones = opciones;
        Configuracion nueva;
        InterfazMuda interfaz;
        EXPECT_TRUE(GenerarTodos(p, nueva, base, interfaz));
        EXPECT_EQ(interfaz.errores, std::vector<std::string>{});
    }

    const OpcionesScript todas{true, true, true, true, true, "ventas"};
};

TEST_F(CorridaAsistente, TerminarWritesWhatTheCoreWritesAndShowsTheEnd)
{
    const std::vector<int> motores{0, 1, 2, 5, 7, 8, 10};
    fs::create_directories(dir / "asistente");
    CorroComoUsuario(dir / "asistente" / "ventas.mdb", motores, todas);

    EXPECT_EQ(form->Paso, 5);
    EXPECT_EQ(form->Label7->text(), "Proceso Terminado");
    EXPECT_TRUE(dialogos.cajas.empty());
    EXPECT_EQ(origen.abiertas, 0);
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, todas, dir / "nucleo");
    const auto escritos = Scripts(dir / "asistente");
    EXPECT_EQ(escritos.size(), 13u);  // engine 5 keeps its indexes inline
    EXPECT_EQ(escritos, Scripts(dir / "nucleo"));
}

// The wizard's run with one option more than `todas` writes what the core
// writes with it, and not what it writes without it.
void CorridaAsistente::CompruebaQueLlegaALaCorrida(const OpcionesScript& conOpcion)
{
    const std::vector<int> motores{5, 8};
    fs::create_directories(dir / "asistente");
    CorroComoUsuario(dir / "asistente" / "ventas.mdb", motores, conOpcion);
    EXPECT_EQ(form->Paso, 5);
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, conOpcion, dir / "nucleo");
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, todas, dir / "sin");
    const auto escritos = Scripts(dir / "asistente");
    EXPECT_EQ(escritos, Scripts(dir / "nucleo"));
    EXPECT_NE(escritos, Scripts(dir / "sin"));
}

TEST_F(CorridaAsistente, TheCurrentReleasesOptionReachesTheRun)
{
    OpcionesScript actuales = todas;
    actuales.Modernas = true;
    CompruebaQueLlegaALaCorrida(actuales);
}

TEST_F(CorridaAsistente, TheRelationshipsOptionReachesTheRun)
{
    origen.relaciones = {{"ClientesPedidos", "Clientes", "Pedidos", 0, {{"Id", "Id"}}}};
    OpcionesScript foraneas = todas;
    foraneas.ClavesForaneas = true;
    CompruebaQueLlegaALaCorrida(foraneas);
}

TEST_F(CorridaAsistente, TheDescriptionsOptionReachesTheRun)
{
    ASSERT_FALSE(origen.tablas.empty());
    origen.tablas.front().Description = "Descripción de la tabla";
    OpcionesScript comentarios = todas;
    comentarios.Comentarios = true;
    CompruebaQueLlegaALaCorrida(comentarios);
}

TEST_F(CorridaAsistente, TheValidationRulesOptionReachesTheRun)
{
    ASSERT_FALSE(origen.tablas.empty() || origen.tablas.front().Fields.empty());
    origen.tablas.front().Fields.front().ValidationRule = "Is Not Null";
    OpcionesScript reglas = todas;
    reglas.Validaciones = true;
    CompruebaQueLlegaALaCorrida(reglas);
}

TEST_F(CorridaAsistente, TheViewsOptionReachesTheRun)
{
    ASSERT_FALSE(origen.tablas.empty() || origen.tablas.front().Fields.empty());
    Consulta c;
    c.Name = "Todo";
    c.Todos = true;
    c.Tablas = {{origen.tablas.front().Name}};
    origen.consultas = {c};
    OpcionesScript vistas = todas;
    vistas.Vistas = true;
    CompruebaQueLlegaALaCorrida(vistas);
}

// The rows option writes what the core writes with it; the last page gives
// each data script's rows, and says how many values went in as NULL.
TEST_F(CorridaAsistente, TheRowsOptionReachesTheRunAndTheLastPageCountsTheRows)
{
    ASSERT_FALSE(origen.tablas.empty() || origen.tablas.front().Fields.empty());
    const TableDef& tabla = origen.tablas.front();
    std::vector<Valor> fila(tabla.Fields.size());
    origen.filas[Mayusculas(tabla.Name)] = {fila, fila, fila};
    OpcionesScript datos = todas;
    datos.Datos = true;
    CompruebaQueLlegaALaCorrida(datos);
    EXPECT_EQ(Encabezados(*form->LSTResultados), (QStringList{"Motor", "Archivo", "Tamaño", "Filas", "Como NULL"}));
    const fs::path a = dir / "asistente";
    auto Fila = [&a](const char* motor, const char* archivo, QString filas, QString nulos) {
        return QStringList{motor, Q(a / archivo), TextoTamano(fs::file_size(a / archivo)), filas, nulos};
    };
    EXPECT_EQ(Filas(*form->LSTResultados),
              (std::vector<QStringList>{Fila("MySQL", "SQLMySQL.sql", "3", "0"),
                                        Fila("PostGreSQL 7.1", "SQLPostgres.sql", "3", "0"),
                                        Fila("", "SQLPostgresidx.sql", "", "")}));
    EXPECT_EQ(form->Label7->text(), "Proceso Terminado");
}

TEST_F(CorridaAsistente, AValueTheColumnCannotHoldIsCountedOnTheLastPage)
{
    origen.tablas = {{"Fechas", 0, {prueba::FCampo("Cuando", tipo::DateTime, 8)}, {}}};
    Valor antigua;
    antigua.Tipo = Valor::Clase::Fecha;
    antigua.Real = -657434;  // the year 100: before SQL Server's DATETIME
    origen.filas["FECHAS"] = {{antigua}};
    OpcionesScript datos;
    datos.Datos = true;
    fs::create_directories(dir / "asistente");
    CorroComoUsuario(dir / "asistente" / "ventas.mdb", {1}, datos);
    ASSERT_EQ(form->Paso, 5);
    EXPECT_EQ(form->Label7->text().toStdString(),
              "Proceso Terminado\n\n1 valor que la columna del motor no puede guardar va como NULL; un comentario "
              "en el script nombra la tabla, la fila y la columna de cada uno.");
    EXPECT_EQ(form->LSTResultados->item(0, 3)->text(), "1");
    EXPECT_EQ(form->LSTResultados->item(0, 4)->text(), "1");
    EXPECT_EQ(form->LSTResultados->rowCount(), 1);
}

TEST_F(CorridaAsistente, AWholeRunOnTheSampleDatabaseMatchesTheCoreByteForByte)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    fs::create_directories(dir / "asistente");
    const fs::path base = dir / "asistente" / "nwind.mdb";
    fs::copy_file(nwind, base);
    OrigenAccess access;
    form = std::make_unique<Form1>(access, dialogos, config);
    form->show();
    std::vector<int> motores(CantidadMotores);
    for (int k = 0; k < CantidadMotores; ++k) motores[k] = k;

    CorroComoUsuario(base, motores, todas);
    for (const Caja& caja : dialogos.cajas) ADD_FAILURE() << caja.texto.toStdString();
    ASSERT_EQ(form->Paso, 5);
    EXPECT_EQ(form->List1->count(), 9);
    CorroNucleo(access, base, motores, todas, dir / "nucleo");
    const auto escritos = Scripts(dir / "asistente");
    // A script and an index file for each engine but MySQL, which keeps its indexes inline.
    EXPECT_EQ(escritos.size(), 2u * CantidadMotores - 1);
    EXPECT_EQ(escritos, Scripts(dir / "nucleo"));

    // The command line with the same choices writes the same files.
    fs::create_directories(dir / "cli");
    const fs::path copia = dir / "cli" / "nwind.mdb";
    fs::copy_file(nwind, copia);
    std::vector<std::string> args{"generate", copia.string(), "--drop", "--indices", "--default", "--not-null",
                                  "--grant", "ventas"};
    for (int k : motores) args.insert(args.end(), {"--engine", std::to_string(k)});
    const auto r = Ejecuto(args, {{"SOURCE_DATE_EPOCH", "1078495629"}});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(escritos, Scripts(dir / "cli"));
}

// The pages with the longest texts, with nothing cut: eleven engines, every
// option, and the last page of a run over the sample database, whose summary
// counts values that went in as NULL and whose notes name saved queries and
// why they are no views. At the design's size, and larger.
TEST_F(CorridaAsistente, WithElevenEnginesAndEveryOptionNoTextIsCutAtAnySize)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    fs::create_directories(dir / "asistente");
    const fs::path base = dir / "asistente" / "nwind.mdb";
    fs::copy_file(nwind, base);
    OrigenAccess access;
    Abro(access);
    auto NadaSeCorta = [this](int pagina) {
        for (const QSize mas : {QSize(0, 0), QSize(300, 200)}) {
            SCOPED_TRACE(mas.width());
            form->resize(TamanoDiseno + mas);
            // The list's rows take their height once its columns have their width.
            QTest::qWait(20);
            CompruebaQueNadaSeCorta(*form, ControlesDe(*form, *form->PANEL[pagina]));
            if (form->LSTResultados->isVisible()) CompruebaQueLasNotasSeVenEnteras(*form->LSTResultados);
        }
    };
    dialogos.archivos = {Q(base)};
    Pulso(form->CMDAccess);
    Siguiente();
    Pulso(form->CMDMarcar);
    Siguiente();
    for (QCheckBox* motor : form->CHKScript) motor->setChecked(true);
    NadaSeCorta(PaginaMotores);
    Siguiente();
    for (QCheckBox* opcion : form->PANEL[PaginaOpciones]->findChildren<QCheckBox*>()) opcion->setChecked(true);
    form->TXTUsrPermisos->setText(QStringLiteral("ventas"));
    NadaSeCorta(PaginaOpciones);
    Siguiente();
    Siguiente();
    for (const Caja& caja : dialogos.cajas) ADD_FAILURE() << caja.texto.toStdString();
    ASSERT_EQ(form->Paso, PaginaFin);
    EXPECT_TRUE(form->Label7->text().contains(QStringLiteral("como NULL"))) << form->Label7->text().toStdString();
    NadaSeCorta(PaginaFin);
    // The summary above the list, the list below it down to the page's foot.
    EXPECT_GT(form->LSTResultados->y(), form->Label7->geometry().bottom());
    EXPECT_GT(form->LSTResultados->height(), form->PANEL[PaginaFin]->height() / 2);
}

TEST_F(CorridaAsistente, AFailedEngineKeepsThePageEvenWhenALaterOneSucceedsAndListsTheFailure)
{
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "falta" / "SQLServer65.sql"));
    LlegoA(4);
    Siguiente();

    EXPECT_EQ(form->Paso, 4);
    EXPECT_FALSE(form->Command2->isEnabled());
    EXPECT_EQ(Visible(form->Command2->text()), "Terminar");
    EXPECT_TRUE(form->Command1->isEnabled());
    EXPECT_TRUE(form->Command3->isEnabled());
    const QString falta = Q(dir / "falta" / "SQLServer65.sql");
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Error);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(5));
    EXPECT_EQ(dialogos.cajas[0].texto, "Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso '" + falta + "'.");
    const fs::path escrito = dir / "SQLServer70.sql";
    EXPECT_TRUE(Leo(escrito).find("CREATE TABLE CLIENTES") != std::string::npos);

    // The page says what was written, what failed and how to go on, in
    // place of the full bar.
    const QString error = "Error Nro.: 76 - No se ha encontrado la ruta de acceso '" + falta + "'.";
    EXPECT_EQ(Filas(*form->LSTResultados),
              (std::vector<QStringList>{{"SQL Server 6.5", falta, "No creado"},
                                        {"", error, ""},
                                        {"SQL Server 7.0", Q(escrito), TextoTamano(fs::file_size(escrito))}}));
    // Across the path and every column after it.
    EXPECT_EQ(form->LSTResultados->columnSpan(1, 1), form->LSTResultados->columnCount() - 1);
    EXPECT_EQ(form->LSTResultados->item(1, 1)->toolTip(), error);
    EXPECT_TRUE(form->LSTResultados->isVisible());
    EXPECT_TRUE(form->PANEL[4]->isAncestorOf(form->LSTResultados));
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    EXPECT_FALSE(form->Label14->isVisible());  // "Seleccione Terminar ...", which is off
    EXPECT_EQ(form->Label13->text(), "No se pudieron crear todos los Scripts. Con \"< Atras\" puede volver, cambiar "
                                     "lo elegido y crearlos de nuevo.");
    EXPECT_GE(form->Label13->height(), form->Label13->heightForWidth(form->Label13->width()));
    EXPECT_FALSE(form->LSTResultados->geometry().intersects(form->Label13->geometry()));
    EXPECT_TRUE(form->PANEL[4]->rect().contains(form->LSTResultados->geometry()));

    Atras();
    EXPECT_EQ(form->Paso, 3);
    EXPECT_TRUE(form->Command2->isEnabled());
    EXPECT_EQ(Visible(form->Command2->text()), "Siguiente >");
    Siguiente();
    EXPECT_EQ(form->Paso, 4);
    EXPECT_FALSE(form->LSTResultados->isVisible());
    EXPECT_TRUE(form->ProgressBar1->isVisible());
    EXPECT_TRUE(form->Label14->isVisible());
    EXPECT_TRUE(form->Label13->text().isEmpty());
    // The progress text is back between the prompt and the bar.
    EXPECT_GT(form->Label13->y(), form->Label14->geometry().bottom());
    EXPECT_LT(form->Label13->geometry().bottom(), form->ProgressBar1->y());
}

TEST_F(CorridaAsistente, TheLastPageListsEveryScriptWithItsFullPathAndSizeBelowTheEnd)
{
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[5]->setChecked(true);
    form->TXTArchivo[5]->setText(Q(dir / "SQLMySQL.sql"));
    form->CHKScript[8]->setChecked(true);
    form->TXTArchivo[8]->setText(Q(dir / "SQLPostgres.sql"));
    LlegoA(3);
    form->CHKIndices->setChecked(true);
    LlegoA(4);
    Siguiente();

    ASSERT_EQ(form->Paso, 5);
    EXPECT_EQ(form->Label7->text(), "Proceso Terminado");
    auto Fila = [this](const char* motor, const char* archivo) {
        return QStringList{motor, Q(dir / archivo), TextoTamano(fs::file_size(dir / archivo))};
    };
    const std::vector<QStringList> filas{Fila("SQL Server 7.0", "SQLServer70.sql"), Fila("", "SQLServer70idx.sql"),
                                         Fila("MySQL", "SQLMySQL.sql"), Fila("PostGreSQL 7.1", "SQLPostgres.sql"),
                                         Fila("", "SQLPostgresidx.sql")};
    EXPECT_EQ(Filas(*form->LSTResultados), filas);
    for (int fila = 0; fila < form->LSTResultados->rowCount(); ++fila)
        EXPECT_EQ(form->LSTResultados->item(fila, 1)->toolTip(), filas[fila][1]);
    EXPECT_EQ(Encabezados(*form->LSTResultados), (QStringList{"Motor", "Archivo", "Tamaño"}));
    EXPECT_TRUE(form->LSTResultados->isVisible());
    EXPECT_TRUE(form->PANEL[5]->rect().contains(form->LSTResultados->geometry()));
    EXPECT_GE(form->LSTResultados->y(), form->Label7->geometry().bottom());
    EXPECT_EQ(QApplication::focusWidget(), form->Command3);

    // Back to the run and on again: the list is the new run's alone.
    Atras();
    EXPECT_FALSE(form->LSTResultados->isVisible());
    Siguiente();
    ASSERT_EQ(form->Paso, 5);
    EXPECT_EQ(form->LSTResultados->rowCount(), 5);
}

TEST_F(CorridaAsistente, AScriptNamedWithoutAFolderIsListedWithTheFolderItWentTo)
{
    const fs::path antes = fs::current_path();
    fs::current_path(dir);
    LlegoA(2);
    form->TXTArchivo[1]->setText(QStringLiteral("SQLServer70.sql"));
    LlegoA(4);
    Siguiente();
    fs::current_path(antes);

    ASSERT_EQ(form->Paso, 5);
    ASSERT_EQ(form->LSTResultados->rowCount(), 1);
    EXPECT_EQ(form->LSTResultados->item(0, 1)->text(), Q(dir / "SQLServer70.sql"));
}

TEST_F(CorridaAsistente, LongPathsAndEveryEngineFitTheListWhichScrollsDownOnly)
{
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    const fs::path honda = dir / std::string(60, 'c') / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(honda);
    for (int k = 0; k < CantidadMotores; ++k) {
        form->CHKScript[k]->setChecked(true);
        form->TXTArchivo[k]->setText(Q(honda / MotorDe(k).Archivo.Valor));
    }
    LlegoA(3);
    form->CHKIndices->setChecked(true);
    LlegoA(4);
    Siguiente();

    ASSERT_EQ(form->Paso, 5);
    QTableWidget& lista = *form->LSTResultados;
    EXPECT_EQ(lista.rowCount(), 2 * CantidadMotores - 1);  // MySQL keeps its indexes inline
    QApplication::processEvents();
    // Every column within sight: nothing to scroll sideways.
    EXPECT_LE(lista.horizontalHeader()->length(), lista.viewport()->width());
    for (int c = 0; c < 3; ++c) EXPECT_GT(lista.columnWidth(c), 0) << c;
    EXPECT_GE(lista.columnWidth(0), lista.fontMetrics().horizontalAdvance(QStringLiteral("CENTURA SQLBase 6.0")));
    EXPECT_EQ(lista.item(0, 1)->toolTip(), Q(honda / "SQLServer65.sql"));
    // The last row is reached by scrolling down.
    EXPECT_GT(lista.verticalScrollBar()->maximum(), 0);
    lista.scrollToBottom();
    EXPECT_TRUE(lista.viewport()->rect().contains(lista.visualItemRect(lista.item(lista.rowCount() - 1, 1))));
}

TEST_F(CorridaAsistente, DuringTheRunTheButtonsAreOffAndItsQuestionsCarryTheCaption)
{
    LlegoA(4);
    const fs::path script = dir / "SQLServer70.sql";
    std::ofstream(script, std::ios::binary) << "anterior\r\n";
    std::vector<std::array<bool, 3>> botones;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    dialogos.mientrasSeMuestra = [&](const Caja&) {
        botones.push_back({form->Command1->isEnabled(), form->Command2->isEnabled(), form->Command3->isEnabled()});
        cursor = form->cursor().shape();
    };
    dialogos.respuestas = {true};
    Siguiente();

    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Pregunta);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(5));
    EXPECT_EQ(dialogos.cajas[0].texto, "El archivo " + Q(script) + " ya existe, desea borrarlo ?");
    EXPECT_EQ(botones, (std::vector<std::array<bool, 3>>{{false, false, false}}));
    EXPECT_EQ(cursor, Qt::WaitCursor);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form->Paso, 5);
    EXPECT_TRUE(Leo(script).starts_with("/* Script para la creación de Bases de Datos SQL Server 7.0"));
}

TEST_F(CorridaAsistente, TheProgressBarAdvancesTableByTableForAllTheTickedEnginesAtOnce)
{
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[6]->setChecked(true);
    form->TXTArchivo[6]->setText(Q(dir / "SQLInterBase.sql"));
    LlegoA(4);
    QSignalSpy avance(form->ProgressBar1, &QProgressBar::valueChanged);
    Siguiente();

    ASSERT_EQ(form->Paso, 5);
    EXPECT_EQ(form->ProgressBar1->maximum(), 3);
    // The window shows the latest table when it gets to it: a value may be
    // passed over, never shown twice or taken back.
    std::vector<int> valores;
    for (const QList<QVariant>& senal : avance) valores.push_back(senal.at(0).toInt());
    ASSERT_FALSE(valores.empty());
    EXPECT_EQ(std::adjacent_find(valores.begin(), valores.end(), std::greater_equal<>()), valores.end())
        << ::testing::PrintToString(valores);
    EXPECT_EQ(valores.back(), 3);
}

// Two thousand tables go by while the window's thread is busy: they reach
// it as a few queued calls that show the latest table, not one per table.
TEST_F(CorridaAsistente, ThousandsOfTablesReachABusyWindowAsAFewQueuedCalls)
{
    constexpr int Pausa = 1000;
    origen.tablas = MuchasTablas(2 * Pausa);
    Abro(pausado);
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[8]->setChecked(true);
    form->TXTArchivo[8]->setText(Q(dir / "SQLPostgres.sql"));
    LlegoA(4);
    pausado.PausoEn(NombreTabla(Pausa));
    QSignalSpy fin(form.get(), &Form1::CorridaTerminada);
    Pulso(form->Command2);
    // The window's thread is held up here, as a busy one would be, while
    // the run writes its first 999 tables.
    ASSERT_TRUE(pausado.EsperoLlegada(EsperaLarga));

    struct : QObject {
        bool eventFilter(QObject*, QEvent* evento) override
        {
            if (evento->type() == QEvent::MetaCall) ++llamadas;
            return false;
        }
        int llamadas = 0;
    } cola;
    QApplication::instance()->installEventFilter(&cola);
    // Both engines have written 999 tables and begun the 1000th.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return form->ProgressBar1->value() == Pausa - 1 &&
                   form->Label13->text() == "Generando Tabla T1000 para SQL Server 7.0 (motor 1 de 2)";
        },
        EsperaLarga));
    QApplication::instance()->removeEventFilter(&cola);
    EXPECT_LT(cola.llamadas, 10);

    pausado.Sigo();
    EsperoFin(fin);
    EXPECT_EQ(form->Paso, PaginaFin);
    EXPECT_NE(Leo(dir / "SQLPostgres.sql").find("CREATE TABLE T2000"), std::string::npos);
}

struct CasoFinal {
    const char* nombre;
    const char* carpeta;  // of engine 1's script, under the test folder
    int paso;             // where the run leaves the wizard
};

void PrintTo(const CasoFinal& caso, std::ostream* os) { *os << caso.nombre; }

class FinDeCorrida : public CorridaAsistente, public ::testing::WithParamInterface<CasoFinal> {};

TEST_P(FinDeCorrida, LeavesTheFocusOnAButtonAndGoingBackEmptiesTheBar)
{
    const CasoFinal& caso = GetParam();
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(3);
    form->TXTArchivo[1]->setText(Q(dir / caso.carpeta / "SQLServer70.sql"));
    LlegoA(4);
    Siguiente();
    ASSERT_EQ(form->Paso, caso.paso);
    EXPECT_EQ(QApplication::focusWidget(), caso.paso == 5 ? form->Command3 : form->Command1);

    Atras();
    EXPECT_EQ(form->ProgressBar1->value(), form->ProgressBar1->minimum());
    if (form->Paso == 4) {
        EXPECT_TRUE(form->PANEL[4]->isVisible());
        EXPECT_EQ(form->ProgressBar1->text(), "0%");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FinDeCorrida, ::testing::Values(CasoFinal{"Success", ".", 5}, CasoFinal{"FailedEngine", "falta", 4}),
    [](const ::testing::TestParamInfo<CasoFinal>& info) { return std::string(info.param.nombre); });

const QString PreguntaDetener =
    QStringLiteral("Los Scripts se están creando. ¿Desea detener el proceso y salir? Los Scripts sin terminar no se "
                   "crearán y sus archivos quedarán como estaban.");

struct CasoCierre {
    const char* nombre;
    bool detengo;  // the answer to the question
};

void PrintTo(const CasoCierre& caso, std::ostream* os) { *os << caso.nombre; }

class CierreDuranteLaCorrida : public CorridaAsistente, public ::testing::WithParamInterface<CasoCierre> {};

// A thousand tables for three engines: SQL Server 6.5 fails to open its
// file, SQL Server 7.0 replaces an older script, PostgreSQL writes a new
// one. The user closes the window while the run is at table 500, with its
// progress on show.
TEST_P(CierreDuranteLaCorrida, AsksWhileTheRunGoesOnAndStopsBeforeTheNextTableOnlyOnYes)
{
    const CasoCierre& caso = GetParam();
    constexpr int Tablas = 1000;
    constexpr int Pausa = 500;
    origen.tablas = MuchasTablas(Tablas);
    Abro(pausado);
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "falta" / "SQLServer65.sql"));
    form->CHKScript[8]->setChecked(true);
    form->TXTArchivo[8]->setText(Q(dir / "SQLPostgres.sql"));
    LlegoA(4);
    std::ofstream(dir / "SQLServer70.sql", std::ios::binary) << "anterior\r\n";
    dialogos.respuestas = {true, caso.detengo};
    pausado.PausoEn(NombreTabla(Pausa));
    // The two engines still running have written 499 tables and begun the 500th.
    CierroEnLaPausa([this] {
        return form->ProgressBar1->value() == Pausa - 1 &&
               form->Label13->text() == "Generando Tabla T0500 para SQL Server 7.0 (motor 1 de 2)";
    });
    Siguiente();

    // The timer fired and the question was answered with the run going on;
    // the window waited for its end either way.
    ASSERT_TRUE(enLaPausa);
    EXPECT_TRUE(enLaPausa->corria);
    EXPECT_TRUE(enLaPausa->sigueCorriendo);
    EXPECT_TRUE(enLaPausa->visible);
    const QString falta = Q(dir / "falta" / "SQLServer65.sql");
    const QString error = "Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso '" + falta + "'.";
    std::vector<Caja::Tipo> tipos;
    for (const Caja& c : dialogos.cajas) tipos.push_back(c.tipo);
    ASSERT_GE(dialogos.cajas.size(), 3u);
    EXPECT_EQ(dialogos.cajas[0].texto, error);
    // Enter deletes the old script, as it always did, but never stops the run.
    EXPECT_EQ(dialogos.cajas[1].porDefecto, Respuesta::Si);
    EXPECT_EQ(dialogos.cajas[2].tipo, Caja::Pregunta);
    EXPECT_EQ(dialogos.cajas[2].titulo, Caption(5));
    EXPECT_EQ(dialogos.cajas[2].texto, PreguntaDetener);
    EXPECT_EQ(dialogos.cajas[2].porDefecto, Respuesta::No);
    EXPECT_EQ(origen.abiertas, 0);
    EXPECT_EQ(form->Paso, 4);  // SQL Server 6.5 failed either way

    if (caso.detengo) {
        const auto leidas = pausado.Leidas();
        EXPECT_EQ(leidas.size(), std::size_t{Pausa});
        EXPECT_EQ(leidas.back(), NombreTabla(Pausa));
        EXPECT_EQ(tipos, (std::vector<Caja::Tipo>{Caja::Error, Caja::Pregunta, Caja::Pregunta, Caja::Informacion}));
        EXPECT_EQ(dialogos.cajas[3].titulo, Caption(5));
        EXPECT_EQ(dialogos.cajas[3].texto,
                  "Se detuvo el proceso: los Scripts sin terminar no se crearon y sus archivos quedan como estaban."
                  "\n\nNo creados:\nSQL Server 6.5: " +
                      falta + " (Error Nro.: 76 - No se ha encontrado la ruta de acceso '" + falta +
                      "'.)\nSQL Server 7.0: " + Q(dir / "SQLServer70.sql") +
                      "\nPostGreSQL 7.1: " + Q(dir / "SQLPostgres.sql"));
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->EstadoSalida(), SalidaCorridaDetenida);
        // A stopped engine puts nothing in place and leaves no temporary file.
        EXPECT_EQ(Leo(dir / "SQLServer70.sql"), "anterior\r\n");
        std::vector<std::string> quedan;
        for (const auto& e : fs::directory_iterator(dir)) quedan.push_back(e.path().filename().string());
        EXPECT_EQ(quedan, std::vector<std::string>{"SQLServer70.sql"});
    } else {
        EXPECT_EQ(pausado.Leidas().size(), std::size_t{Tablas});
        EXPECT_EQ(tipos, (std::vector<Caja::Tipo>{Caja::Error, Caja::Pregunta, Caja::Pregunta}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->EstadoSalida(), 0);
        for (const char* script : {"SQLServer70.sql", "SQLPostgres.sql"}) {
            const std::string texto = Leo(dir / script);
            EXPECT_FALSE(texto.starts_with("anterior")) << script;
            EXPECT_NE(texto.find("CREATE TABLE T1000"), std::string::npos) << script;
        }
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(dialogos.cajas.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CierreDuranteLaCorrida,
    ::testing::Values(CasoCierre{"AnsweredYes", true}, CasoCierre{"AnsweredNo", false}),
    [](const ::testing::TestParamInfo<CasoCierre>& info) { return std::string(info.param.nombre); });

// The program's own question box, with the user at the keyboard: Enter on
// it keeps the run going to its end.
TEST_F(CorridaAsistente, EnterOnTheRealCloseQuestionKeepsTheRunGoing)
{
    struct : DialogosGuion {
        bool PreguntarSiNo(QWidget* padre, const QString& titulo, const QString& texto, Respuesta porDefecto) override
        {
            if (texto != PreguntaDetener) return DialogosGuion::PreguntarSiNo(padre, titulo, texto, porDefecto);
            return DialogosQt().PreguntarSiNo(padre, titulo, texto, porDefecto);
        }
    } reales;
    constexpr int Tablas = 20;
    origen.tablas = MuchasTablas(Tablas);
    form = std::make_unique<Form1>(pausado, reales, config);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(4);
    pausado.PausoEn(NombreTabla(Tablas / 2));
    std::optional<QString> porDefecto;
    QTimer enter;
    enter.callOnTimeout([&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caja == nullptr) return;
        enter.stop();
        porDefecto = caja->defaultButton()->text();
        QTest::keyClick(caja->focusWidget() != nullptr ? caja->focusWidget() : caja, Qt::Key_Return);
    });
    enter.start(10);
    CierroEnLaPausa([] { return true; });
    Siguiente();

    EXPECT_EQ(porDefecto, std::optional<QString>(QStringLiteral("&No")));
    ASSERT_TRUE(enLaPausa);
    EXPECT_TRUE(enLaPausa->sigueCorriendo);
    EXPECT_EQ(form->Paso, PaginaFin);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(pausado.Leidas().size(), std::size_t{Tablas});
    EXPECT_EQ(form->EstadoSalida(), 0);
}

// During the run Enter closes nothing, and Escape asks whether to stop as
// the close box does.
TEST_F(CorridaAsistente, DuringTheRunEnterDoesNothingAndEscapeAsksToStop)
{
    Abro(pausado);
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(4);
    pausado.PausoEn("Pedidos");
    std::optional<bool> corriaTrasEnter;
    CierroEnLaPausa([] { return true; }, [this, &corriaTrasEnter] {
        QWidget* destino = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get();
        QTest::keyClick(destino, Qt::Key_Return);
        corriaTrasEnter = form->Corriendo() && form->isVisible() && dialogos.cajas.empty();
        QTest::keyClick(destino, Qt::Key_Escape);
    });
    Siguiente();

    EXPECT_EQ(corriaTrasEnter, std::optional<bool>(true));
    ASSERT_TRUE(enLaPausa);
    EXPECT_TRUE(enLaPausa->sigueCorriendo);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].texto, PreguntaDetener);
    EXPECT_EQ(form->Paso, PaginaFin);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(pausado.Leidas().size(), 3u);
}

TEST_F(CorridaAsistente, ClosingAtTheStartOfTheRunWritesNothingAndSaysSo)
{
    Abro(pausado);
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "SQLServer65.sql"));
    LlegoA(4);
    // The close comes while the run opens the database, before its first table.
    pausado.PausoEn({});
    dialogos.respuestas = {true};
    CierroEnLaPausa([] { return true; });
    Siguiente();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Paso, 4);
    ASSERT_EQ(dialogos.cajas.size(), 2u);
    EXPECT_EQ(dialogos.cajas[0].texto, PreguntaDetener);
    EXPECT_EQ(dialogos.cajas[1].texto,
              "Se detuvo el proceso: los Scripts sin terminar no se crearon y sus archivos quedan como estaban."
              "\n\nNo creados:\nSQL Server 6.5: " +
                  Q(dir / "SQLServer65.sql") + "\nSQL Server 7.0: " + Q(dir / "SQLServer70.sql"));
    EXPECT_EQ(form->EstadoSalida(), SalidaCorridaDetenida);
    EXPECT_EQ(origen.abiertas, 0);
    EXPECT_EQ(pausado.Leidas(), std::vector<std::string>{});
    // A stopped engine puts nothing in place and leaves no temporary file.
    for (const auto& e : fs::directory_iterator(dir)) ADD_FAILURE() << e.path();
}

// The run ends while the close question is up, its last table already
// begun: the answer still counts. "Sí" finds every script written, which
// the window says before it closes, and the exit status stays 0.
TEST_F(CorridaAsistente, ARunThatEndsWhileTheCloseQuestionIsUpEndsWithTheAnswer)
{
    Abro(pausado);
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(4);
    pausado.PausoEn("Productos");
    dialogos.respuestas = {true};
    std::optional<bool> corriaTrasElFin;
    dialogos.mientrasSeMuestra = [&](const Caja& caja) {
        if (caja.texto != PreguntaDetener) return;
        pausado.Sigo();
        ASSERT_TRUE(VueltaPorElHilo(pausado.Hilo()));
        corriaTrasElFin = form->Corriendo();
    };
    CierroEnLaPausa([] { return true; });
    Siguiente();

    // The end waited for the answer.
    EXPECT_EQ(corriaTrasElFin, std::optional<bool>(true));
    const fs::path script = dir / "SQLServer70.sql";
    ASSERT_EQ(dialogos.cajas.size(), 2u);
    EXPECT_EQ(dialogos.cajas[1].tipo, Caja::Informacion);
    EXPECT_EQ(dialogos.cajas[1].texto, "Proceso Terminado\n\nCreados:\nSQL Server 7.0: " + Q(script) + " (" +
                                           TextoTamano(fs::file_size(script)) + ")");
    EXPECT_NE(Leo(script).find("CREATE TABLE PRODUCTOS"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->EstadoSalida(), 0);
}

// The program may end some other way than by the close box while the run
// asks whether to delete a script: the window goes without waiting for an
// answer, and the run stops with the file as it was.
TEST_F(CorridaAsistente, AWindowThatGoesAwayDuringTheRunDoesNotWaitForItsQuestion)
{
    LlegoA(4);
    std::ofstream(dir / "SQLServer70.sql", std::ios::binary) << "anterior\r\n";
    Pulso(form->Command2);
    ASSERT_TRUE(form->Corriendo());
    form.reset();
    EXPECT_TRUE(dialogos.cajas.empty());
    EXPECT_EQ(Leo(dir / "SQLServer70.sql"), "anterior\r\n");
    EXPECT_EQ(origen.abiertas, 0);
}

TEST_F(CorridaAsistente, AWholeRunOrAFailedOneLeavesTheExitStatusAtZero)
{
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "falta" / "SQLServer65.sql"));
    LlegoA(4);
    Siguiente();
    ASSERT_EQ(form->Paso, 4);
    EXPECT_EQ(form->EstadoSalida(), 0);
    Atras();
    Atras();
    form->CHKScript[0]->setChecked(false);
    LlegoA(5);
    EXPECT_EQ(form->EstadoSalida(), 0);
    form->close();
    EXPECT_EQ(form->EstadoSalida(), 0);
}

}  // namespace
}  // namespace tarvilo::prueba
