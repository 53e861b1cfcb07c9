// The controls of the six pages, placed as designed in twips.
#include "wizard/form1.h"

#include "wizard/logo.h"
#include "wizard/resultados.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace tarvilo {

namespace {

// `texto` with its first `letra` marked as the control's Alt key.
QString ConTecla(QString texto, QChar letra)
{
    texto.insert(texto.indexOf(letra), u'&');
    return texto;
}

// The rows of the table list: a click anywhere on a row ticks or unticks
// its table, not only a click on its box, and the boxes have room between
// them.
class FilaMarcable : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        constexpr int Aire = 6;  // pixels between two boxes
        return QStyledItemDelegate::sizeHint(opcion, indice) + QSize(0, Aire);
    }

    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                     const QModelIndex& indice) override
    {
        const bool suelta = evento->type() == QEvent::MouseButtonRelease;
        if (!suelta && evento->type() != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(evento, modelo, opcion, indice);
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() != Qt::LeftButton || !opcion.rect.contains(raton->position().toPoint()) ||
            !modelo->flags(indice).testFlag(Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(evento, modelo, opcion, indice);
        // The second click of a double click ticks once more, as a box does.
        if (!suelta) return true;
        const bool marcada = indice.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return modelo->setData(indice, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

// The design is in twips, 15 to a pixel.
QRect Twips(int x, int y, int ancho, int alto) { return {x / 15, y / 15, ancho / 15, alto / 15}; }

template <class Control>
Control* Ubico(Control* control, int x, int y, int ancho, int alto)
{
    control->setGeometry(Twips(x, y, ancho, alto));
    return control;
}

QLabel* CreoEtiqueta(QWidget* padre, const QString& texto, int x, int y, int ancho, int alto)
{
    return Ubico(new QLabel(texto, padre), x, y, ancho, alto);
}

// The centred, bold prompt of a page.
QLabel* CreoIndicacion(QWidget* padre, const QString& texto, int x, int y, int ancho, int alto)
{
    QLabel* etiqueta = CreoEtiqueta(padre, texto, x, y, ancho, alto);
    QFont letra = etiqueta->font();
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    etiqueta->setFont(letra);
    etiqueta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

QLineEdit* CreoTexto(QWidget* padre, int x, int y, int ancho, int alto)
{
    return Ubico(new QLineEdit(padre), x, y, ancho, alto);
}

QCheckBox* CreoCasilla(QWidget* padre, const QString& texto, int x, int y, int ancho, int alto)
{
    return Ubico(new QCheckBox(texto, padre), x, y, ancho, alto);
}

QPushButton* CreoBoton(QWidget* padre, const QString& texto, int x, int y, int ancho, int alto)
{
    return Ubico(new QPushButton(texto, padre), x, y, ancho, alto);
}

QToolButton* CreoBotonDibujo(QWidget* padre, int x, int y, int ancho, int alto)
{
    auto* boton = Ubico(new QToolButton(padre), x, y, ancho, alto);
    boton->setIcon(QIcon(DibujoCarpeta(16)));
    boton->setIconSize(QSize(14, 14));
    boton->setFocusPolicy(Qt::StrongFocus);
    return boton;
}

QGroupBox* CreoMarco(QWidget* padre, const QString& titulo, int x, int y, int ancho, int alto)
{
    return Ubico(new QGroupBox(titulo, padre), x, y, ancho, alto);
}

// Grows a control whose text this host's font would cut, and then the frame
// that holds it; the design's sizes were made for a smaller Windows font.
void AgrandoLoCortado(QWidget* control)
{
    for (QObject* hijo : control->children())
        if (auto* w = qobject_cast<QWidget*>(hijo); w != nullptr && !w->isWindow()) AgrandoLoCortado(w);

    QSize tamano = control->size();
    if (auto* etiqueta = qobject_cast<QLabel*>(control); etiqueta != nullptr && !etiqueta->text().isEmpty()) {
        if (etiqueta->wordWrap())
            tamano.setHeight(std::max(tamano.height(), etiqueta->heightForWidth(tamano.width())));
        else
            tamano = tamano.expandedTo(etiqueta->sizeHint());
    } else if (qobject_cast<QCheckBox*>(control) != nullptr || qobject_cast<QPushButton*>(control) != nullptr ||
               qobject_cast<QToolButton*>(control) != nullptr) {
        tamano = tamano.expandedTo(control->sizeHint());
    } else if (qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QProgressBar*>(control) != nullptr) {
        tamano.setHeight(std::max(tamano.height(), control->sizeHint().height()));
    } else if (auto* marco = qobject_cast<QGroupBox*>(control)) {
        tamano = tamano.expandedTo(marco->minimumSizeHint());
        for (QObject* hijo : marco->children())
            if (auto* w = qobject_cast<QWidget*>(hijo))
                tamano = tamano.expandedTo(QSize(w->geometry().right() + 8, w->geometry().bottom() + 4));
    }
    control->resize(tamano);
}

// Puts a box's label beside the box's middle: the boxes grew taller than
// the design's labels.
void AlineoConCaja(QLabel* etiqueta, const QWidget* caja)
{
    etiqueta->setGeometry(etiqueta->x(), caja->y(), etiqueta->width(), std::max(etiqueta->height(), caja->height()));
    etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

void Form1::CreoPaginas()
{
    for (int i = 0; i < CantidadPasos; ++i) {
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // 720 twips taller than the design: two more rows of options.
        panel->setGeometry(Twips(120, 120, 8295, 6975));
        PANEL[i] = panel;
        CreoCabecera(i);
    }
    CreoPagina0();
    CreoPagina1();
    CreoPagina2();
    CreoPagina3();
    CreoPagina4();
    CreoPagina5();
}

void Form1::CreoCabecera(int pagina)
{
    QWidget* p = PANEL[pagina];
    Image1[pagina] = Ubico(new QLabel(p), 120, 120, 720, 720);
    Image1[pagina]->setPixmap(DibujoLogo(Twips(0, 0, 720, 720).width()));
    Label9[pagina] = CreoEtiqueta(p, QStringLiteral("VELMARIS"), 960, 240, 1215, 495);
    QFont letra(QStringLiteral("Times New Roman"));
    letra.setStyleHint(QFont::Serif);
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    Label9[pagina]->setFont(letra);
    Label9[pagina]->setWordWrap(true);
}

void Form1::CreoPagina0()
{
    QWidget* p = PANEL[PaginaBase];
    Label1 = CreoIndicacion(
        p, QStringLiteral("Seleccione la base de datos MSAccess que desea tomar como modelo para crear el Script"), 1080,
        1080, 5895, 495);
    Frame[0] = CreoMarco(p, QStringLiteral("Base de datos MSAccess"), 1080, 2160, 5895, 1575);
    QWidget* f = Frame[0];
    Label2 = CreoEtiqueta(f, QStringLiteral("&Nombre"), 120, 360, 975, 255);
    TXTBaseAccess = CreoTexto(f, 1200, 360, 4095, 285);
    Label2->setBuddy(TXTBaseAccess);
    CMDAccess = CreoBotonDibujo(f, 5400, 360, 375, 255);
    Label3 = CreoEtiqueta(f, QStringLiteral("&Usuario"), 120, 720, 975, 255);
    TXTUsuario = CreoTexto(f, 1200, 720, 4095, 285);
    Label3->setBuddy(TXTUsuario);
    Label4 = CreoEtiqueta(f, QStringLiteral("&Password"), 120, 1080, 975, 255);
    TXTPassword = CreoTexto(f, 1200, 1080, 4095, 285);
    Label4->setBuddy(TXTPassword);
    TXTPassword->setEchoMode(QLineEdit::Password);
    TXTPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

void Form1::CreoPagina1()
{
    QWidget* p = PANEL[PaginaTablas];
    Label8 = CreoIndicacion(p, QStringLiteral("Seleccione las &tablas para las que desea crear el Script"), 1680,
                            1080, 3735, 495);
    List1 = Ubico(new QListWidget(p), 1920, 1920, 3255, 4110);
    List1->setItemDelegate(new FilaMarcable(List1));
    List1->setUniformItemSizes(true);
    Label8->setBuddy(List1);
    // In the empty list itself, where the tables would be.
    LabelSinTablas = new QLabel(QStringLiteral("La base de datos no tiene tablas de usuario"), List1);
    LabelSinTablas->setGeometry(List1->rect().adjusted(8, 8, -8, -8));
    LabelSinTablas->setAlignment(Qt::AlignCenter);
    LabelSinTablas->setWordWrap(true);
    LabelSinTablas->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelSinTablas->hide();
    CMDMarcar = CreoBoton(p, QStringLiteral("&Marcar Todas"), 5400, 1920, 1575, 375);
    CMDDesmarcar = CreoBoton(p, QStringLiteral("&Desmarcar Todas"), 5400, 2400, 1575, 375);
}

void Form1::CreoPagina2()
{
    QWidget* p = PANEL[PaginaMotores];
    Label5 = CreoIndicacion(p, QStringLiteral("Seleccione las bases de datos para las que desea crear el Script"), 240,
                            1080, 7815, 495);
    auto* regla = Ubico(new QFrame(p), 120, 1800, 8055, 30);
    regla->setFrameShape(QFrame::HLine);
    regla->setFrameShadow(QFrame::Sunken);
    SSPanel1 = regla;
    for (int k = 0; k < CantidadMotores; ++k) {
        const int y = 2040 + 360 * k;
        const Motor& motor = MotorDe(k);
        const std::string_view caption = motor.Caption;
        CHKScript[k] = CreoCasilla(p, ConTecla(QString::fromUtf8(caption.data(), caption.size()), QChar(motor.Tecla.Valor)),
                                   120, y, 975, 255);
        TXTArchivo[k] = CreoTexto(p, 2400, y, 4695, 285);
        TXTArchivo[k]->setEnabled(false);
        CMDArchivo[k] = CreoBotonDibujo(p, 7200, y, 375, 255);
        CMDArchivo[k]->setEnabled(false);
        CMDEquivalencia[k] = Ubico(new QToolButton(p), 7680, y, 375, 255);
        CMDEquivalencia[k]->setText(QStringLiteral("E"));
        CMDEquivalencia[k]->setFocusPolicy(Qt::StrongFocus);
        CMDEquivalencia[k]->setEnabled(false);
    }
}

void Form1::CreoPagina3()
{
    QWidget* p = PANEL[PaginaOpciones];
    Label10 = CreoIndicacion(p, QStringLiteral("Seleccione las opciones para la creación de los Scripts"), 1200, 1080,
                             6015, 375);
    // Taller than the design, and higher on the page: one row for the
    // current releases, one for the relationships, one for the
    // descriptions, one for the validation rules, one for the rows and one
    // for the views.
    Frame1 = CreoMarco(p, QStringLiteral("Opciones"), 1320, 1500, 5775, 5295);
    CHKDrop = CreoCasilla(Frame1, QStringLiteral("&Generar DROP (ordena al motor eliminar la tabla antes de crearla)"),
                          240, 360, 5055, 255);
    Frame2 = CreoMarco(Frame1, QStringLiteral(" "), 120, 720, 3015, 975);
    // The tick box stands on the frame's top edge, as the frame's caption.
    CHKPermisos = CreoCasilla(Frame2, QStringLiteral("&Otorgar Permisos"), 120, 0, 1575, 255);
    Label11 = CreoEtiqueta(Frame2, QStringLiteral("&Usuario:"), 120, 480, 615, 255);
    Label11->setEnabled(false);
    TXTUsrPermisos = CreoTexto(Frame2, 840, 480, 1935, 285);
    TXTUsrPermisos->setEnabled(false);
    Label11->setBuddy(TXTUsrPermisos);
    CHKIndices = CreoCasilla(Frame1, QStringLiteral("Crear el script de índices en un archivo &independiente"), 240,
                             1920, 4935, 375);
    CHKDefault = CreoCasilla(Frame1, QStringLiteral("Forzar &DEFAULT '' en los campos de texto"), 240, 2280, 3495, 375);
    CHKNotNull = CreoCasilla(Frame1, QStringLiteral("Forzar &NOT NULL en los campos numéricos"), 240, 2640, 3615, 375);
    CHKVersionesActuales =
        CreoCasilla(Frame1, QStringLiteral("Adaptar a las &versiones actuales"), 240, 3000, 3615, 375);
    CHKRelaciones = CreoCasilla(Frame1, QStringLiteral("&Relaciones (claves foráneas)"), 240, 3360, 3615, 375);
    CHKComentarios = CreoCasilla(Frame1, QStringLiteral("Co&mentarios (descripciones)"), 240, 3720, 3615, 375);
    CHKComentarios->setToolTip(QStringLiteral("Las descripciones de tablas y columnas, como las guarda cada motor"));
    CHKValidaciones = CreoCasilla(Frame1, QStringLiteral("R&eglas de validación (CHECK)"), 240, 4080, 3615, 375);
    CHKValidaciones->setToolTip(
        QStringLiteral("Las reglas de validación como restricciones CHECK, y los textos que no admiten la cadena vacía"));
    CHKDatos = CreoCasilla(Frame1, QStringLiteral("Datos (&filas de las tablas)"), 240, 4440, 3615, 255);
    CHKDatos->setToolTip(QStringLiteral(
        "Las filas de cada tabla como sentencias INSERT, tras las tablas y antes de las claves foráneas y los permisos"));
    CHKVistas = CreoCasilla(Frame1, QStringLiteral("Consu&ltas como vistas"), 240, 4800, 3615, 375);
    CHKVistas->setToolTip(QStringLiteral(
        "Las consultas de selección y de unión que leen solo tablas elegidas, como vistas; las demás se nombran con "
        "su motivo"));
}

void Form1::CreoPagina4()
{
    QWidget* p = PANEL[PaginaCorrida];
    Label14 = CreoIndicacion(p, QStringLiteral("Seleccione Terminar para comenzar a crear los Scripts seleccionados"),
                             1320, 1080, 5415, 615);
    Label13 = CreoIndicacion(p, QString(), 1080, 2520, 6015, 975);
    ProgressBar1 = Ubico(new QProgressBar(p), 1080, 3600, 6015, 300);
    ProgressBar1->setValue(0);
}

void Form1::CreoPagina5()
{
    Label7 = CreoIndicacion(PANEL[PaginaFin], QString(), 720, 2520, 6855, 1095);
    LSTResultados = Ubico(new QTableWidget(PANEL[PaginaFin]), 240, 3660, 7815, 2475);
    PreparoListaResultados(*LSTResultados);
    LSTResultados->hide();
}

void Form1::CreoBotones()
{
    Command1 = CreoBoton(this, TextoAtras, 4560, 7200, 1215, 375);
    Command2 = CreoBoton(this, TextoSiguiente, 5760, 7200, 1215, 375);
    Command3 = CreoBoton(this, QStringLiteral("&Cancelar"), 7200, 7200, 1215, 375);
    // As in a dialog: Enter presses the focused push button, and from
    // anywhere else "Siguiente >" or "Terminar".
    Command2->setDefault(true);
    for (QPushButton* boton : findChildren<QPushButton*>())
        if (boton != Command2) boton->setAutoDefault(true);
}

void Form1::AjustoAlTexto()
{
    AgrandoLoCortado(this);
    AlineoConCaja(Label2, TXTBaseAccess);
    AlineoConCaja(Label3, TXTUsuario);
    AlineoConCaja(Label4, TXTPassword);
    AlineoConCaja(Label11, TXTUsrPermisos);
}

}  // namespace tarvilo
