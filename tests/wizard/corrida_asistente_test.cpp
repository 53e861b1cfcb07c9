#include "asistente.h"

#include "access/cargo_tablas.h"
#include "access/origen_access.h"
#include "cli/proceso.h"
#include "fixtures.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdlib>
#include <map>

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
        unsetenv("SOURCE_DATE_EPOCH");
        Asistente::TearDown();
    }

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
        form->CHKPermisos->setChecked(opciones.Permisos);
        form->TXTUsrPermisos->setText(QString::fromStdString(opciones.UsrPermisos));
        Siguiente();
        ASSERT_EQ(form->Paso, 4);
        Siguiente();
    }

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
            p.TXTArchivo[k] = (carpeta / Motores[k].Archivo).string();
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

TEST_F(CorridaAsistente, TheCurrentReleasesOptionReachesTheRun)
{
    OpcionesScript actuales = todas;
    actuales.Modernas = true;
    const std::vector<int> motores{5, 8};
    fs::create_directories(dir / "asistente");
    CorroComoUsuario(dir / "asistente" / "ventas.mdb", motores, actuales);
    EXPECT_EQ(form->Paso, 5);
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, actuales, dir / "nucleo");
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, todas, dir / "clasico");
    const auto escritos = Scripts(dir / "asistente");
    EXPECT_EQ(escritos, Scripts(dir / "nucleo"));
    EXPECT_NE(escritos, Scripts(dir / "clasico"));
}

TEST_F(CorridaAsistente, TheRelationshipsOptionReachesTheRun)
{
    origen.relaciones = {{"ClientesPedidos", "Clientes", "Pedidos", 0, {{"Id", "Id"}}}};
    OpcionesScript foraneas = todas;
    foraneas.ClavesForaneas = true;
    const std::vector<int> motores{5, 8};
    fs::create_directories(dir / "asistente");
    CorroComoUsuario(dir / "asistente" / "ventas.mdb", motores, foraneas);
    EXPECT_EQ(form->Paso, 5);
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, foraneas, dir / "nucleo");
    CorroNucleo(origen, dir / "asistente" / "ventas.mdb", motores, todas, dir / "sin");
    const auto escritos = Scripts(dir / "asistente");
    EXPECT_EQ(escritos, Scripts(dir / "nucleo"));
    EXPECT_NE(escritos, Scripts(dir / "sin"));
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
    EXPECT_EQ(escritos.size(), 21u);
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

TEST_F(CorridaAsistente, AFailedEngineKeepsThePageEvenWhenALaterOneSucceeds)
{
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "falta" / "SQLServer65.sql"));
    LlegoA(4);
    Siguiente();

    EXPECT_EQ(form->Paso, 4);
    EXPECT_FALSE(form->Command2->isEnabled());
    EXPECT_EQ(form->Command2->text(), "Terminar");
    EXPECT_TRUE(form->Command1->isEnabled());
    EXPECT_TRUE(form->Command3->isEnabled());
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].tipo, Caja::Error);
    EXPECT_EQ(dialogos.cajas[0].titulo, Caption(5));
    EXPECT_EQ(dialogos.cajas[0].texto, "Error Nro.: 76\r\n\r\nNo se ha encontrado la ruta de acceso '" +
                                           Q(dir / "falta" / "SQLServer65.sql") + "'.");
    EXPECT_TRUE(Leo(dir / "SQLServer70.sql").find("CREATE TABLE CLIENTES") != std::string::npos);
    EXPECT_TRUE(form->Label13->text().isEmpty());

    Atras();
    EXPECT_EQ(form->Paso, 3);
    EXPECT_TRUE(form->Command2->isEnabled());
    EXPECT_EQ(form->Command2->text(), "Siguiente >");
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

TEST_F(CorridaAsistente, TheProgressBarAdvancesTableByTableOverEveryTickedEngine)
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
    EXPECT_EQ(form->ProgressBar1->maximum(), 6);
    std::vector<int> valores;
    for (const QList<QVariant>& senal : avance) valores.push_back(senal.at(0).toInt());
    EXPECT_EQ(valores, (std::vector<int>{1, 2, 3, 4, 5, 6}));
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

TEST_F(CorridaAsistente, ClosingTheWindowDuringTheRunStopsCleanlyAndThenCloses)
{
    LlegoA(1);
    Pulso(form->CMDMarcar);
    LlegoA(2);
    form->CHKScript[0]->setChecked(true);
    form->TXTArchivo[0]->setText(Q(dir / "SQLServer65.sql"));
    LlegoA(4);
    // The close box reaches the window when the run lets it handle its
    // pending events, at the start of engine 0.
    QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
    Siguiente();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Paso, 4);
    EXPECT_TRUE(dialogos.cajas.empty());
    EXPECT_EQ(origen.abiertas, 0);
    // A stopped engine puts nothing in place and leaves no temporary file.
    for (const auto& e : fs::directory_iterator(dir)) ADD_FAILURE() << e.path();
}

}  // namespace
}  // namespace tarvilo::prueba
