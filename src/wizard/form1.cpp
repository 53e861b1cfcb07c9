#include "wizard/form1.h"

#include "access/cargo_tablas.h"
#include "access/origen_access.h"
#include "model/texto.h"
#include "wizard/anclas.h"
#include "wizard/dialogos.h"
#include "wizard/elecciones.h"
#include "wizard/foco.h"
#include "wizard/interfaz_asistente.h"
#include "wizard/resultados.h"
#include "wizard/trabajo_corrida.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcutEvent>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace tarvilo {

namespace {

const QString FiltroAccess = QStringLiteral("Bases de datos de Access (*.mdb *.accdb);;Todos los archivos (*.*)");
const QString FiltroScript = QStringLiteral("Archivo de Script (*.sql);;Todos los archivos (*.*)");
const QString ComoSeguir = QStringLiteral(
    "No se pudieron crear todos los Scripts. Con \"< Atras\" puede volver, cambiar lo elegido y crearlos de nuevo.");
const QString PreguntaCancelar =
    QStringLiteral("¿Desea salir del asistente? Se perderá lo que eligió y no se creará ningún Script más.");
const QString PreguntaDetener =
    QStringLiteral("Los Scripts se están creando. ¿Desea detener el proceso y salir? Los Scripts sin terminar no se "
                   "crearán y sus archivos quedarán como estaban.");

// A button's Alt key clicks it at once: Qt's own click comes a tenth of a
// second later, behind an Enter typed straight after the Alt key.
class ClicAlInstante : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Shortcut) return false;
        auto* boton = qobject_cast<QAbstractButton*>(objeto);
        if (boton == nullptr || static_cast<QShortcutEvent*>(evento)->isAmbiguous()) return false;
        if (boton->isCheckable()) boton->setFocus(Qt::ShortcutFocusReason);
        boton->click();
        return true;
    }
};

QString Recorto(const QString& texto)
{
    return QString::fromStdString(std::string(Recortar(texto.toStdString())));
}

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

// Length of the folder part of a path, its last separator included; 0 when
// it has none. A Windows path may reach us as typed, so ":" and "\" count
// as well as this host's "/".
qsizetype LargoCarpeta(const QString& ruta)
{
    for (qsizetype i = ruta.size(); i > 0; --i) {
        const QChar c = ruta[i - 1];
        if (c == u':' || c == u'\\' || c == u'/') return i;
    }
    return 0;
}

// The database file at `ruta`, however the path reaches it: the same file
// named through a link or another folder is the same database.
QString IdentidadBase(const QString& ruta)
{
    const QFileInfo archivo(ruta);
    const QString canonica = archivo.canonicalFilePath();
    return canonica.isEmpty() ? archivo.absoluteFilePath() : canonica;
}

// What the first page says of a database that needs a password.
QString TextoPidoPassword(const QString& ruta)
{
    const bool cifrada = ProteccionDe(ruta.toStdString()) == Proteccion::Cifrado;
    return QStringLiteral("La base de datos está %1 con una contraseña. Escríbala en \"Password\" y pulse "
                          "\"Siguiente >\".")
        .arg(cifrada ? QStringLiteral("cifrada") : QStringLiteral("protegida"));
}

// The folder the scripts of the database at `ruta` go to by default: the
// path's own folder part, or the working folder, where a bare name is found.
QString CarpetaPropuesta(const QString& ruta)
{
    const qsizetype n = LargoCarpeta(ruta);
    return n > 0 ? ruta.left(n) : QDir::currentPath() + u'/';
}

}  // namespace

Form1::Form1(OrigenDatos& origen, Dialogos& dialogos, Configuracion& configuracion, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      origen_(origen), dialogos_(dialogos), configuracion_(configuracion)
{
    // The design's 8-point Windows font; the host's own is larger.
    QFont letra = font();
    letra.setPointSizeF(8.25);
    setFont(letra);
    CreoPaginas();
    CreoBotones();
    AjustoAlTexto();
    resize(TamanoDiseno);
    anclas_ = std::make_unique<Anclas>(*this);
    AncloControles();
    // The window is never smaller than the design, nor than the options
    // need where this host's font makes their rows taller.
    constexpr int MargenPie = 8;  // pixels between the options and the page's foot
    const int falta =
        std::max(0, FrameMigracion->geometry().bottom() + 1 + MargenPie - PANEL[PaginaOpciones]->height());
    setMinimumSize(TamanoDiseno + QSize(0, falta));
    resize(minimumSize());
    Reubico();
    interfaz_ = std::make_unique<InterfazAsistente>(*this, dialogos_, *Label13, *ProgressBar1);
    trabajo_ = new TrabajoCorrida(origen_, configuracion_, *interfaz_);
    trabajo_->moveToThread(&hilo_);
    connect(&hilo_, &QThread::finished, trabajo_, &QObject::deleteLater);
    connect(trabajo_, &TrabajoCorrida::Terminada, this, &Form1::TerminoCorrida);
    hilo_.start();
    Conecto();
    Cargo();
}

// The window goes away during a run only when the program ends some other
// way than by the close box: the run stops at its next table, and what it
// asks meanwhile finds no one to answer.
Form1::~Form1()
{
    interfaz_->PidoDetener();
    hilo_.quit();
    while (!hilo_.wait(QDeadlineTimer(50))) interfaz_->Desatiendo();
}

void Form1::Conecto()
{
    auto* alInstante = new ClicAlInstante(this);
    for (QAbstractButton* boton : findChildren<QAbstractButton*>()) boton->installEventFilter(alInstante);
    // As a dialog shows it: while another push button has the focus, that
    // one takes Enter and is drawn as the default.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        auto* boton = qobject_cast<QPushButton*>(ahora);
        QPushButton* porDefecto = BotonPorDefecto();
        porDefecto->setDefault(boton == nullptr || boton == porDefecto || boton->window() != this);
    });
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(CMDAccess, &QToolButton::clicked, this, &Form1::CMDAccess_Click);
    connect(CMDMarcar, &QPushButton::clicked, this, &Form1::CMDMarcar_Click);
    connect(CMDDesmarcar, &QPushButton::clicked, this, &Form1::CMDDesmarcar_Click);
    connect(CHKPermisos, &QCheckBox::toggled, this, &Form1::CHKPermisos_Click);
    connect(CHKVersionesActuales, &QCheckBox::toggled, this, &Form1::CHKVersionesActuales_Click);
    connect(CHKDatos, &QCheckBox::toggled, CMDFilas, &QWidget::setEnabled);
    connect(CHKVistas, &QCheckBox::toggled, CMDVistas, &QWidget::setEnabled);
    connect(CMDFilas, &QPushButton::clicked, this, &Form1::CMDFilas_Click);
    connect(CMDVistas, &QPushButton::clicked, this, &Form1::CMDVistas_Click);
    for (int k = 0; k < CantidadMotores; ++k) {
        connect(CHKScript[k], &QCheckBox::toggled, this, [this, k] { CHKScript_Click(k); });
        connect(CMDArchivo[k], &QToolButton::clicked, this, [this, k] { CMDArchivo_Click(k); });
        connect(CMDEquivalencia[k], &QToolButton::clicked, this, [this, k] { CMDEquivalencia_Click(k); });
    }
}

// What the window does once, before it is first shown.
void Form1::Cargo()
{
    for (int k = 0; k < CantidadMotores; ++k) {
        CHKScript[k]->setToolTip(QStringLiteral("Motor de base de datos"));
        TXTArchivo[k]->setToolTip(QStringLiteral("Archivo para el Script creado"));
        CMDEquivalencia[k]->setToolTip(QStringLiteral("Equivalencias de tipos de datos"));
    }
    Paso = PaginaBase;
    configuracion_.Equivalencias.CargoEquivalencias();
    HabilitoPaneles();
    Centro();
}

void Form1::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (anclas_) Reubico();
}

void Form1::Reubico()
{
    anclas_->Aplico();
    ColocoArchivos();
    // The text that goes with the results stands where the page's prompt
    // does, as tall as its lines at the page's width: the summary on page 5,
    // how to go on after a failure on page 4, whose prompt is hidden then.
    QLabel* arriba = TextoDeResultados();
    const QRect prompt = anclas_->Diseno(Label14);
    arriba->setGeometry(arriba->x(), prompt.y(), arriba->width(),
                        std::max(prompt.height(), arriba->heightForWidth(arriba->width())));
    ColocoResultados();
}

void Form1::ColocoArchivos()
{
    // A tick box's width already holds a margin after its text.
    int fin = 0;
    for (const QCheckBox* casilla : CHKScript) fin = std::max(fin, casilla->geometry().right() + 1);
    for (QLineEdit* caja : TXTArchivo) {
        QRect r = caja->geometry();
        r.setLeft(std::max(anclas_->Diseno(caja).x(), fin));
        caja->setGeometry(r);
    }
}

QLabel* Form1::TextoDeResultados() const
{
    const bool trasUnFallo = LSTResultados->parentWidget() == PANEL[PaginaCorrida] && !LSTResultados->isHidden();
    return trasUnFallo ? Label13 : Label7;
}

void Form1::ColocoResultados()
{
    QWidget* pagina = LSTResultados->parentWidget();
    const QLabel* arriba = TextoDeResultados();
    constexpr int Separacion = 8;  // pixels above the list, and below it to the page's foot
    const int y = arriba->geometry().bottom() + 1 + Separacion;
    const QRect diseno = anclas_->Diseno(LSTResultados);
    LSTResultados->setGeometry(diseno.x(), y, pagina->width() - 2 * diseno.x(),
                               std::max(0, pagina->height() - Separacion - y));
}

void Form1::Centro()
{
    const QScreen* pantalla = screen();
    if (pantalla == nullptr) return;
    // The window's own area, as the frame's size is the window manager's
    // and unknown before the first show.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), pantalla->geometry()));
}

void Form1::HabilitoPaneles()
{
    for (int i = 0; i < CantidadPasos; ++i) PANEL[i]->setVisible(i == Paso);
    Command1->setEnabled(Paso != PaginaBase);
    setWindowTitle(QStringLiteral("Tarvilo Paso %1 de %2 - Versión %3.%4.%5")
                       .arg(Paso + 1)
                       .arg(static_cast<int>(PANEL.size()))
                       .arg(TARVILO_VERSION_MAJOR)
                       .arg(TARVILO_VERSION_MINOR)
                       .arg(TARVILO_VERSION_PATCH));
    Command3->setText(Paso == PaginaFin ? TextoCerrar : TextoCancelar);
    Command2->setDefault(BotonPorDefecto() == Command2);
    Command3->setDefault(BotonPorDefecto() == Command3);
    if (Paso == PaginaFin) {
        Label7->setText(QStringLiteral("Proceso Terminado"));
        Label7->repaint();
        Command2->setEnabled(false);
    } else {
        Command2->setText(Paso == PaginaCorrida ? TextoTerminar : TextoSiguiente);
        // With no table to choose there is nothing to go on with.
        Command2->setEnabled(Paso != PaginaTablas || List1->count() > 0);
    }
    // Before the window is first shown, the focus it will have.
    if (QWidget* campo = PrimerCampo(); campo->isEnabled()) campo->setFocus(Qt::OtherFocusReason);
}

QWidget* Form1::PrimerCampo() const
{
    switch (Paso) {
    case PaginaBase:
        return TXTBaseAccess;
    case PaginaTablas:
        return List1->count() > 0 ? static_cast<QWidget*>(List1) : Command1;
    case PaginaMotores:
        return CHKScript[0];
    case PaginaOpciones:
        return CHKDrop;
    case PaginaCorrida:
        return Command2;
    default:
        return Command3;
    }
}

QPushButton* Form1::BotonPorDefecto() const { return Paso == PaginaFin ? Command3 : Command2; }

void Form1::keyPressEvent(QKeyEvent* evento)
{
    // Escape that no control took leaves as "Cancelar" does, or asks to
    // stop a run as the close box does.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        Cancelo();
        return;
    }
    // Enter that no control took (a text box, a tick box, the list) accepts
    // the page as its default button would. A focused push button takes
    // Enter itself.
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(evento);
        return;
    }
    QPushButton* porDefecto = BotonPorDefecto();
    if (porDefecto->isVisible() && porDefecto->isEnabled()) porDefecto->click();
}

void Form1::Command1_Click()
{
    --Paso;
    // The bar and the list show the last run only until the user turns back from it.
    ProgressBar1->setValue(ProgressBar1->minimum());
    OcultoResultados();
    HabilitoPaneles();
}

void Form1::Command2_Click()
{
    if (Controles()) {
        ++Paso;
        HabilitoPaneles();
    }
}

// The wizard is the program's only window: closing it ends the program.
void Form1::Command3_Click() { Cancelo(); }

void Form1::Cancelo()
{
    // During a run the close itself asks whether to stop; after a finished
    // run, or before any choice, there is nothing to lose. Enter keeps the
    // wizard open.
    if (!corriendo_ && Paso != PaginaFin && HayElecciones() &&
        !dialogos_.PreguntarSiNo(this, windowTitle(), PreguntaCancelar, Respuesta::No))
        return;
    close();
}

bool Form1::HayElecciones() const
{
    const auto textos = findChildren<QLineEdit*>();
    const auto casillas = findChildren<QCheckBox*>();
    if (std::any_of(textos.begin(), textos.end(), [](const QLineEdit* t) { return !Recorto(t->text()).isEmpty(); }) ||
        std::any_of(casillas.begin(), casillas.end(), [](const QCheckBox* c) { return c->isChecked(); }) ||
        !TablasMarcadas().isEmpty())
        return true;
    const Configuracion& c = configuracion_;
    if (!c.Esquema.empty() || !c.TablespaceTablas.empty() || !c.TablespaceIndices.empty()) return true;
    for (int k = 0; k < CantidadMotores; ++k)
        for (int fila = 0; fila < FilasEquivalencia; ++fila)
            if (c.Equivalencias.Propia(k, fila)) return true;
    return false;
}

void Form1::closeEvent(QCloseEvent* evento)
{
    if (!corriendo_) {
        evento->accept();
        return;
    }
    // Closing now would cut a script in the middle: once the user agrees,
    // the run stops before its next table, says what it wrote and what it
    // left as it was, and then the window closes. The run goes on while the
    // question is up.
    evento->ignore();
    if (cierrePedido_ || preguntando_) return;
    preguntando_ = true;
    // Enter keeps the run going: stopping it loses the scripts not yet finished.
    const bool detengo = dialogos_.PreguntarSiNo(this, windowTitle(), PreguntaDetener, Respuesta::No);
    preguntando_ = false;
    if (detengo) {
        cierrePedido_ = true;
        interfaz_->PidoDetener();
    }
    // A run that ended meanwhile ends now, with the answer known; out of
    // this close, which would refuse a close of its own.
    if (auto resultados = std::exchange(finEnEspera_, std::nullopt))
        QMetaObject::invokeMethod(
            this, [this, resultados = std::move(*resultados)] { TerminoCorrida(resultados); }, Qt::QueuedConnection);
}

void Form1::Informo(const QString& texto, QWidget* foco)
{
    dialogos_.Informar(this, windowTitle(), texto);
    PongoFoco(foco);
}

bool Form1::Controles()
{
    switch (Paso) {
    case PaginaBase:
        return ControloBase();
    case PaginaTablas:
        return ControloTablas();
    case PaginaMotores:
        return ControloMotores();
    case PaginaOpciones:
        return ControloOpciones();
    case PaginaCorrida:
        CorroScripts();
        return false;
    default:
        return true;
    }
}

bool Form1::ControloBase()
{
    if (Recorto(TXTBaseAccess->text()).isEmpty()) {
        Informo(QStringLiteral("No se ha seleccionado la base de datos Access"), TXTBaseAccess);
        return false;
    }
    const bool Ok = CargoTablas();
    configuracion_.TablespaceTablas.clear();
    configuracion_.TablespaceIndices.clear();
    configuracion_.Esquema.clear();
    // A typed path has not been through the chooser: its scripts get the
    // names the chooser would give them.
    if (Ok) PropongoArchivos(CarpetaPropuesta(Recorto(TXTBaseAccess->text())));
    return Ok;
}

bool Form1::ControloTablas()
{
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) return true;
    Informo(QStringLiteral("No se ha seleccionado ninguna tabla para generar el script"), List1);
    return false;
}

bool Form1::ControloMotores()
{
    if (std::none_of(CHKScript.begin(), CHKScript.end(), [](const QCheckBox* c) { return c->isChecked(); })) {
        Informo(QStringLiteral("No se ha seleccionado ninguna base de datos para generar el script"), nullptr);
        return false;
    }
    for (int k = 0; k < CantidadMotores; ++k)
        if (CHKScript[k]->isChecked() && Recorto(TXTArchivo[k]->text()).isEmpty()) {
            Informo(QStringLiteral("No se ha seleccionado el archivo de script"), nullptr);
            return false;
        }
    return true;
}

bool Form1::ControloOpciones()
{
    if (!CHKPermisos->isChecked() || !Recorto(TXTUsrPermisos->text()).isEmpty()) return true;
    Informo(QStringLiteral("No se ha ingresado ningun Usuario para otorgarle permisos"), TXTUsrPermisos);
    return false;
}

bool Form1::CargoTablas()
{
    bool Ok = true;
    try {
        const auto nombres = tarvilo::CargoTablas(origen_, TXTBaseAccess->text().toStdString(),
                                                  TXTPassword->text().toStdString());
        // The same database again keeps what the user ticked in it; another
        // one starts with nothing ticked.
        const QString base = IdentidadBase(Recorto(TXTBaseAccess->text()));
        const QSet<QString> marcadas = base == baseCargada_ ? TablasMarcadas() : QSet<QString>();
        if (base != baseCargada_) {
            sinFilas_.clear();
            sinVista_.clear();
        }
        baseCargada_ = base;
        List1->clear();
        for (const std::string& nombre : nombres) {
            auto* entrada = new QListWidgetItem(QString::fromStdString(nombre), List1);
            entrada->setFlags(entrada->flags() | Qt::ItemIsUserCheckable);
            entrada->setCheckState(marcadas.contains(entrada->text()) ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const ErrorJet& e) {
        // Without a password, Jet's "not a valid password" means the
        // database has one: the user is asked for it where it goes.
        if (e.Numero == error::PasswordInvalida && Recorto(TXTPassword->text()).isEmpty())
            Informo(TextoPidoPassword(Recorto(TXTBaseAccess->text())), TXTPassword);
        else
            dialogos_.MostrarError(this, windowTitle(), QString::fromStdString(TextoError(e.Numero, e.Descripcion)));
        Ok = false;
    }
    const bool hayEntradas = List1->count() > 0;
    CMDMarcar->setEnabled(hayEntradas);
    CMDDesmarcar->setEnabled(hayEntradas);
    LabelSinTablas->setVisible(!hayEntradas);
    return Ok;
}

QSet<QString> Form1::TablasMarcadas() const
{
    QSet<QString> marcadas;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) marcadas.insert(List1->item(i)->text());
    return marcadas;
}

ParametrosCorrida Form1::ParametrosDeLaCorrida() const
{
    ParametrosCorrida p;
    for (int k = 0; k < CantidadMotores; ++k) {
        p.CHKScript[k] = CHKScript[k]->isChecked();
        p.TXTArchivo[k] = TXTArchivo[k]->text().toStdString();
    }
    p.Opciones.Drop = CHKDrop->isChecked();
    p.Opciones.Indices = CHKIndices->isChecked();
    p.Opciones.Default = CHKDefault->isChecked();
    p.Opciones.NotNull = CHKNotNull->isChecked();
    p.Opciones.Modernas = CHKVersionesActuales->isChecked();
    p.Opciones.ClavesForaneas = CHKRelaciones->isChecked();
    p.Opciones.Comentarios = CHKComentarios->isChecked();
    p.Opciones.Validaciones = CHKValidaciones->isChecked();
    p.Opciones.Datos = CHKDatos->isChecked();
    p.Opciones.Vistas = CHKVistas->isChecked();
    p.Opciones.Permisos = CHKPermisos->isChecked();
    p.Opciones.UsrPermisos = TXTUsrPermisos->text().toStdString();
    p.TXTBaseAccess = TXTBaseAccess->text().toStdString();
    p.TXTPassword = TXTPassword->text().toStdString();
    for (int i = 0; i < List1->count(); ++i)
        p.List1.push_back({List1->item(i)->text().toStdString(), List1->item(i)->checkState() == Qt::Checked});
    if (p.Opciones.Datos)
        for (const EntradaLista& e : p.List1)
            if (e.Seleccionada && sinFilas_.contains(Mayusculas(e.Nombre))) p.SinFilas.insert(Mayusculas(e.Nombre));
    if (p.Opciones.Vistas) p.SinVista = sinVista_;
    return p;
}

void Form1::CorroScripts()
{
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    ParametrosCorrida p = ParametrosDeLaCorrida();
    const auto motores = std::count(p.CHKScript.begin(), p.CHKScript.end(), true);
    const auto tablas =
        std::count_if(p.List1.begin(), p.List1.end(), [](const EntradaLista& e) { return e.Seleccionada; });
    interfaz_->EmpiezoCorrida(static_cast<int>(motores), static_cast<int>(tablas), p.Opciones.Datos);
    corriendo_ = true;
    QMetaObject::invokeMethod(
        trabajo_, [trabajo = trabajo_, p = std::move(p)] { trabajo->Corro(p); }, Qt::QueuedConnection);
}

void Form1::TerminoCorrida(const std::vector<ResultadoMotor>& resultados)
{
    if (preguntando_) {
        finEnEspera_ = resultados;
        return;
    }
    corriendo_ = false;
    interfaz_->TerminoCorrida();

    Command1->setEnabled(true);
    Command3->setEnabled(true);
    if (cierrePedido_) {
        cierrePedido_ = false;
        detenida_ = HayDetenidos(resultados);
        dialogos_.Informar(this, windowTitle(), TextoDetencion(resultados));
        close();
    }
    // Every engine's outcome counts: one that failed before a later success
    // must not pass for a finished run.
    const bool Ok = TodosEscritos(resultados);
    if (Ok) {
        ++Paso;
        HabilitoPaneles();
    }
    MuestroResultados(resultados, Ok ? PaginaFin : PaginaCorrida);
    // The run disabled the focused button: the focus goes to the way out
    // after a success, to "< Atras" after a failure.
    PongoFoco(Ok ? Command3 : Command1);
    emit CorridaTerminada();
}

void Form1::MuestroResultados(const std::vector<ResultadoMotor>& resultados, Pagina pagina)
{
    LSTResultados->setParent(PANEL[pagina]);
    if (pagina == PaginaCorrida) {
        // "Terminar" stays off until the user goes back, so its prompt gives
        // way to how to go on; the full bar would say nothing more than the list.
        Label14->hide();
        ProgressBar1->hide();
        Label13->setText(ComoSeguir);
    } else {
        Label7->setText(TextoFin(resultados));
    }
    LSTResultados->show();
    Reubico();
    LlenoResultados(*LSTResultados, resultados);
}

void Form1::OcultoResultados()
{
    LSTResultados->hide();
    Label14->show();
    ProgressBar1->show();
    Label13->clear();
    Reubico();
}

void Form1::CMDAccess_Click()
{
    const QString nombre = dialogos_.ElegirArchivo(this, FiltroAccess, Recorto(TXTBaseAccess->text()), true);
    if (nombre.isEmpty()) return;
    TXTBaseAccess->setText(nombre);
    if (const qsizetype n = LargoCarpeta(nombre); n > 0) PropongoArchivos(nombre.left(n));
    EnvioTab(*this);
}

void Form1::PropongoArchivos(const QString& carpeta)
{
    for (int k = 0; k < CantidadMotores; ++k) {
        const QString actual = TXTArchivo[k]->text();
        if (!Recorto(actual).isEmpty() && actual != propuestos_[k]) continue;
        propuestos_[k] = carpeta + Texto(MotorDe(k).Archivo.Valor);
        TXTArchivo[k]->setText(propuestos_[k]);
    }
}

void Form1::CMDArchivo_Click(int k)
{
    const QString nombre = dialogos_.ElegirArchivo(this, FiltroScript, Recorto(TXTArchivo[k]->text()), false);
    if (nombre.isEmpty()) return;
    TXTArchivo[k]->setText(nombre);
    EnvioTab(*this);
}

void Form1::CHKScript_Click(int k)
{
    const bool marcado = CHKScript[k]->isChecked();
    TXTArchivo[k]->setEnabled(marcado);
    CMDArchivo[k]->setEnabled(marcado);
    CMDEquivalencia[k]->setEnabled(marcado);
}

void Form1::CMDEquivalencia_Click(int k)
{
    if (!AbroEditor) return;
    MotorEquivalencia() = k;
    AbroEditor(k, CHKVersionesActuales->isChecked() ? Version::Actual : Version::Original);
}

void Form1::CMDMarcar_Click()
{
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Checked);
    List1->repaint();
    if (List1->count() > 0) List1->setCurrentRow(0);
}

void Form1::CMDDesmarcar_Click()
{
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Unchecked);
}

void Form1::CHKVersionesActuales_Click()
{
    const Version version = CHKVersionesActuales->isChecked() ? Version::Actual : Version::Original;
    for (int k = 0; k < CantidadMotores; ++k) {
        CHKScript[k]->setText(CaptionMotor(k, version));
        CHKScript[k]->resize(std::max(CHKScript[k]->sizeHint().width(), AnchoCasillaMotor), CHKScript[k]->height());
    }
    Reubico();
}

void Form1::CHKPermisos_Click()
{
    const bool marcado = CHKPermisos->isChecked();
    Label11->setEnabled(marcado);
    TXTUsrPermisos->setEnabled(marcado);
}

void Form1::CMDFilas_Click()
{
    std::vector<OpcionEleccion> tablas;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked) tablas.push_back({List1->item(i)->text(), QString()});
    DialogoEleccion dialogo(this, windowTitle(), QStringLiteral("Las tablas cuyas filas se escriben:"), tablas,
                            sinFilas_);
    if (dialogo.exec() == QDialog::Accepted) sinFilas_ = dialogo.Fuera();
}

void Form1::CMDVistas_Click()
{
    ParametrosCorrida p = ParametrosDeLaCorrida();
    // The first ticked engine, at the release the run writes, says which
    // queries can be views.
    const auto motor = std::find(p.CHKScript.begin(), p.CHKScript.end(), true);
    const int cual = motor == p.CHKScript.end() ? 0 : static_cast<int>(motor - p.CHKScript.begin());
    std::vector<OpcionEleccion> consultas;
    try {
        const auto base = origen_.Abrir(p.TXTBaseAccess, p.TXTPassword);
        for (const VistaPosible& v : VistasPosibles(cual, p, configuracion_, *base))
            consultas.push_back({QString::fromStdString(v.Consulta), QString::fromStdString(v.Motivo)});
    } catch (const ErrorJet& e) {
        dialogos_.MostrarError(this, windowTitle(), QString::fromStdString(TextoError(e.Numero, e.Descripcion)));
        return;
    }
    const QString indicacion = consultas.empty()
                                   ? QStringLiteral("La base de datos no tiene consultas guardadas.")
                                   : QStringLiteral("Las consultas que se escriben como vistas en %1:")
                                         .arg(CaptionMotor(cual, VersionDe(p.Opciones)));
    DialogoEleccion dialogo(this, windowTitle(), indicacion, consultas, sinVista_);
    if (dialogo.exec() == QDialog::Accepted) sinVista_ = dialogo.Fuera();
}

}  // namespace tarvilo
