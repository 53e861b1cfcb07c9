/*
 * The modal editor of one engine's data-type equivalences, over the settings held by `editor_`.
 * The constructor creates the controls in tab order, fills the three Oracle boxes from the
 * editor's initial texts, shows their frame only when the editor has a schema, places everything
 * by design coordinates and centres the dialog. It then filters the whole application's keys until
 * destruction, so Enter inside this window goes through TeclaEnter. Aceptar first ends any open
 * cell edit in the grid, then hands the three box texts to the editor before closing.
 */
#include "form2.h"

#include "wizard/foco.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>

namespace tarvilo {

namespace {

// Design coordinates are twips, 15 to a pixel: Px(1200) is 80. Integer division truncates, so
// Px(285) is 19, not 19.
constexpr int TwipsPorPixel = 15;
// The last editable row: Enter on it leaves the grid instead of moving down.
constexpr int UltimaFila = FilasEditables - 1;

int Px(int twips) { return twips / TwipsPorPixel; }

QString Texto(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Where the design puts a control. A control whose text needs more room than
// the design gave it (fonts differ from the original) grows right and down;
// a wrapping label only grows down.
void Coloco(QWidget* control, int x, int y, int ancho, int alto)
{
    int a = Px(ancho);
    int h = Px(alto);
    // A wrapping label keeps the design width and only gets taller. Label5 is 401 by 41 pixels by
    // design, and taller if its text needs more lines at 401.
    if (control->hasHeightForWidth()) {
        h = std::max(h, control->heightForWidth(a));
    } else {
        // Other controls take their size hint in each direction where it is larger, and never
        // shrink below the design.
        a = std::max(a, control->sizeHint().width());
        h = std::max(h, control->sizeHint().height());
    }
    control->setGeometry(Px(x), Px(y), a, h);
}

QStringList TiposDelMotor(int motor)
{
    QStringList tipos;
    for (std::string_view tipo : ListaTiposMotor(motor)) tipos << Texto(tipo);
    return tipos;
}

QLineEdit* CajaOracle(QWidget* padre)
{
    auto* caja = new QLineEdit(padre);
    // The settings are written between double quotes, and Oracle names hold
    // neither quotes nor control characters: such a name would break every
    // statement that carries it.
    static const QRegularExpression Permitido(QStringLiteral("[^\"\\x00-\\x1f\\x7f]*"));
    // The validator is parented to the box, so Qt deletes it with the box.
    caja->setValidator(new QRegularExpressionValidator(Permitido, caja));
    return caja;
}

}  // namespace

Form2::Form2(Configuracion& configuracion, int motor, QWidget* padre, Version version)
    : QDialog(padre), editor_(configuracion, motor, version)
{
    const QString caption = Texto(CaptionDe(motor, version));
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Equivalencias de tipos de datos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    CreoControles(caption);

    Label5->setText(QStringLiteral("Seleccione las equivalencias de tipos de datos entre MSAccess y") + " " + caption);
    const TextosOracle cajas = editor_.TextosIniciales();
    Text3->setText(QString::fromStdString(cajas.Esquema));
    Text1->setText(QString::fromStdString(cajas.Tablas));
    Text2->setText(QString::fromStdString(cajas.Indices));
    Frame1->setVisible(editor_.ConEsquema());

    ColocoControles();
    CentroEnPantalla();
    // Column 1 is the column with the engine's types delegate.
    Tabla->setCurrentIndex(modelo_->index(0, 1));
    Tabla->setFocus(Qt::OtherFocusReason);
    // Installed on the application so that keys reach eventFilter whichever child has the focus.
    // The destructor removes it, since the filter points at this dialog.
    qApp->installEventFilter(this);
}

Form2::~Form2() { qApp->removeEventFilter(this); }

void Form2::CreoControles(const QString& caption)
{
    // Created in the tab order.
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setWordWrap(true);
    QFont negrita = Label5->font();
    negrita.setBold(true);
    negrita.setPointSizeF(9.75);
    Label5->setFont(negrita);

    Tabla = new GrillaEquivalencias(this);
    Tabla->setObjectName(QStringLiteral("Tabla"));
    modelo_ = new ModeloFilasEdicion(editor_.Filas(), caption, this);
    Tabla->setModel(modelo_);
    Tabla->setItemDelegateForColumn(1, new DelegadoTipos(TiposDelMotor(editor_.Motor()), Tabla));

    Frame1 = new QGroupBox(QStringLiteral("TableSpace"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = new QLabel(QStringLiteral("Esquema"), Frame1);
    Text3 = CajaOracle(Frame1);
    Label1 = new QLabel(QStringLiteral("Tablas"), Frame1);
    Text1 = CajaOracle(Frame1);
    Label2 = new QLabel(QStringLiteral("Indices"), Frame1);
    Text2 = CajaOracle(Frame1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));

    CMDProximos = new QPushButton(QStringLiteral("&Valores Predeterminados"), this);
    CMDAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CMDCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CMDProximos->setObjectName(QStringLiteral("CMDProximos"));
    CMDAceptar->setObjectName(QStringLiteral("CMDAceptar"));
    CMDCancelar->setObjectName(QStringLiteral("CMDCancelar"));
    // No button takes Enter as the default; eventFilter handles Enter instead.
    for (QPushButton* boton : {CMDProximos, CMDAceptar, CMDCancelar}) boton->setAutoDefault(false);
    connect(CMDProximos, &QPushButton::clicked, this, &Form2::CMDProximos_Click);
    connect(CMDAceptar, &QPushButton::clicked, this, &Form2::CMDAceptar_Click);
    connect(CMDCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Form2::ColocoControles()
{
    Coloco(Label5, 120, 240, 6015, 615);
    // At least the design height of 249 pixels, and taller when all the rows need more.
    Tabla->setGeometry(Px(120), Px(1320), Px(3375), std::max(Px(3735), Tabla->AltoParaTodasLasFilas()));
    Tabla->resizeColumnToContents(0);
    // Column 0 fits its contents plus 8 pixels.
    Tabla->setColumnWidth(0, Tabla->columnWidth(0) + Px(120));

    Coloco(Label3, 120, 360, 2055, 240);
    Coloco(Text3, 120, 600, 2055, 285);
    Coloco(Label1, 120, 960, 2055, 240);
    Coloco(Text1, 120, 1200, 2055, 285);
    Coloco(Label2, 120, 1560, 2055, 240);
    Coloco(Text2, 120, 1800, 2055, 285);
    int anchoMarco = Px(2295);
    // With the design box, x 8 and width 137, right() is 144. Adding 1 and the 8-pixel margin
    // gives 153, which is Px(2295). So the frame widens only when a box grew past its design
    // width.
    for (QWidget* caja : {Text3, Text1, Text2}) anchoMarco = std::max(anchoMarco, caja->geometry().right() + 1 + Px(120));
    // Text2 by design spans y 120 to 138, which gives 147. The design height of 153 wins unless
    // the boxes grew.
    Frame1->setGeometry(Px(3720), Px(1200), anchoMarco, std::max(Px(2295), Text2->geometry().bottom() + 1 + Px(120)));

    Coloco(CMDProximos, 3720, 3600, 2295, 375);
    Coloco(CMDAceptar, 4200, 4200, 1455, 375);
    Coloco(CMDCancelar, 4200, 4680, 1455, 375);

    QRect ocupado;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) ocupado |= control->geometry();
    // The fixed size covers every direct child plus an 8-pixel margin, and is never below the
    // design's 413 by 345 pixels.
    setFixedSize(std::max(Px(6195), ocupado.right() + 1 + Px(120)), std::max(Px(5175), ocupado.bottom() + 1 + Px(120)));
}

void Form2::CentroEnPantalla()
{
    // Centres on the parent's screen, or on the primary screen without a parent, over the full
    // screen geometry.
    QScreen* pantalla = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (pantalla == nullptr) return;
    const QRect r = pantalla->geometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
}

void Form2::CargoTabla(int Colu)
{
    // With no current cell the row is -1, and row 0 is kept.
    const int fila = std::max(Tabla->currentIndex().row(), 0);
    editor_.CargoTabla(Colu);
    modelo_->Releo();
    Tabla->setCurrentIndex(modelo_->index(fila, 1));
}

void Form2::CMDProximos_Click()
{
    // Ends a cell edit still open before the defaults are loaded.
    Tabla->ConfirmoEdicion();
    CargoTabla(0);
    PongoFoco(Tabla);
}

void Form2::CMDAceptar_Click()
{
    // An access key presses the button without taking the focus from the
    // grid, so a cell still being edited is delivered here.
    Tabla->ConfirmoEdicion();
    editor_.Aceptar({Text3->text().toStdString(), Text1->text().toStdString(), Text2->text().toStdString()});
    accept();
}

bool Form2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const auto* control = qobject_cast<QWidget*>(objeto);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter with Ctrl or Alt passes on untouched.
        const bool conModificador = (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
        // Drop-down lists are windows of their own and keep their Enter.
        if (enter && !conModificador && control != nullptr && control->window() == this) {
            TeclaEnter();
            // Returning true consumes the key, so the focused widget never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Form2::TeclaEnter()
{
    QWidget* activo = QApplication::focusWidget();
    // The focus is on the grid itself or inside it, such as a cell's editor.
    if (activo != nullptr && (activo == Tabla || Tabla->isAncestorOf(activo))) {
        Tabla->ConfirmoEdicion();
        const QString marcador = Tabla->currentIndex().data(ModeloFilasEdicion::RolMarcador).toString();
        const auto fila = FilaDeMarcador(marcador.toStdString());
        // Only a row the marker maps to, and not the last one, moves down to column 1 of the next
        // row.
        if (fila && *fila < UltimaFila) {
            Tabla->setCurrentIndex(modelo_->index(*fila + 1, 1));
            return;
        }
    }
    // Anywhere else, and on the last row, the key goes to EnvioTab for this dialog.
    EnvioTab(*this);
}

}  // namespace tarvilo
