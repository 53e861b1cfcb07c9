// The controls of the six pages, placed as designed in twips.
#include "wizard/form1.h"

#include "wizard/anclas.h"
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
#include <initializer_list>

namespace tarvilo {

namespace {

// `texto` with its first `letra` marked as the control's Alt key.
QString ConTecla(QString texto, QChar letra)
{
    if (const qsizetype donde = texto.indexOf(letra); donde >= 0) texto.insert(donde, u'&');
    return texto;
}

}  // namespace

QString CaptionMotor(int cual, Version version)
{
    const std::string_view caption = CaptionDe(cual, version);
    const QString texto = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    const QChar letra(MotorDe(cual).Tecla.Valor);
    if (version == Version::Original) return ConTecla(texto, letra);
    // Today's name may lack the row's key: it keeps the key all the same,
    // found in either case, or shown after the name.
    if (texto.contains(letra)) return ConTecla(texto, letra);
    if (const qsizetype donde = texto.indexOf(letra, 0, Qt::CaseInsensitive); donde >= 0)
        return ConTecla(texto, texto[donde]);
    return texto + QStringLiteral(" (&") + letra.toUpper() + u')';
}

namespace {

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

// Pixels between two rows of the options page, and between its two groups
// twice as many.
constexpr int SeparacionOpciones = 5;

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

// Puts `filas` one under the other in `marco`, SeparacionOpciones pixels
// apart from the frame's caption down, and makes the frame as tall as they need.
void Apilo(QGroupBox& marco, std::initializer_list<QWidget*> filas)
{
    int y = marco.contentsRect().top() + SeparacionOpciones;
    for (QWidget* fila : filas) {
        fila->move(fila->x(), y);
        y += fila->height() + SeparacionOpciones;
    }
    marco.resize(marco.width(), y);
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
    // One row per engine, all alike: the page has room for a twelfth.
    for (int k = 0; k < CantidadMotores; ++k) {
        const int y = 2040 + 360 * k;
        CHKScript[k] = CreoCasilla(p, CaptionMotor(k, Version::Original), 120, y, 975, 255);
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
    // The design's options, and under them those that take the rest of the
    // database along; ApiloOpciones puts the rows of both in place.
    Frame1 = CreoMarco(p, QStringLiteral("Opciones"), 1320, 1500, 5775, 3375);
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
                             1920, 4935, 255);
    CHKDefault = CreoCasilla(Frame1, QStringLiteral("Forzar &DEFAULT '' en los campos de texto"), 240, 2280, 3495, 255);
    CHKNotNull = CreoCasilla(Frame1, QStringLiteral("Forzar &NOT NULL en los campos numéricos"), 240, 2640, 3615, 255);

    FrameMigracion = CreoMarco(p, QStringLiteral("Migración completa"), 1320, 5000, 5775, 2400);
    QWidget* m = FrameMigracion;
    CHKVersionesActuales = CreoCasilla(m, QStringLiteral("Adaptar a las &versiones actuales"), 240, 360, 3615, 255);
    CHKRelaciones = CreoCasilla(m, QStringLiteral("&Relaciones (claves foráneas)"), 240, 720, 3615, 255);
    CHKComentarios = CreoCasilla(m, QStringLiteral("Co&mentarios (descripciones)"), 240, 1080, 3615, 255);
    CHKComentarios->setToolTip(QStringLiteral("Las descripciones de tablas y columnas, como las guarda cada motor"));
    CHKValidaciones = CreoCasilla(m, QStringLiteral("R&eglas de validación (CHECK)"), 240, 1440, 3615, 255);
    CHKValidaciones->setToolTip(
        QStringLiteral("Las reglas de validación como restricciones CHECK, y los textos que no admiten la cadena vacía"));
    CHKDatos = CreoCasilla(m, QStringLiteral("Datos (&filas de las tablas)"), 240, 1800, 3615, 255);
    CHKDatos->setToolTip(QStringLiteral(
        "Las filas de cada tabla como sentencias INSERT, tras las tablas y antes de las claves foráneas y los permisos"));
    CMDFilas = CreoBoton(m, QStringLiteral("Ta&blas…"), 3960, 1800, 1575, 255);
    CMDFilas->setToolTip(QStringLiteral("Elegir las tablas cuyas filas se escriben"));
    CMDFilas->setEnabled(false);
    CHKVistas = CreoCasilla(m, QStringLiteral("Consu&ltas como vistas"), 240, 2160, 3615, 255);
    CHKVistas->setToolTip(QStringLiteral(
        "Las consultas de selección y de unión que leen solo tablas elegidas, como vistas; las demás se nombran con "
        "su motivo"));
    CMDVistas = CreoBoton(m, QStringLiteral("Consul&tas…"), 3960, 2160, 1575, 255);
    CMDVistas->setToolTip(QStringLiteral("Elegir las consultas que se escriben como vistas"));
    CMDVistas->setEnabled(false);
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
    // The summary right under the header, as tall as its text; the list of
    // what the run wrote under it, down to the page's foot.
    Label7 = CreoIndicacion(PANEL[PaginaFin], QString(), 240, 1080, 7815, 375);
    LSTResultados = Ubico(new QTableWidget(PANEL[PaginaFin]), 240, 1560, 7815, 5175);
    PreparoListaResultados(*LSTResultados);
    LSTResultados->hide();
}

void Form1::CreoBotones()
{
    Command1 = CreoBoton(this, TextoAtras, 4560, 7200, 1215, 375);
    Command2 = CreoBoton(this, TextoSiguiente, 5760, 7200, 1215, 375);
    Command3 = CreoBoton(this, TextoCancelar, 7200, 7200, 1215, 375);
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
    ApiloOpciones();
}

void Form1::ApiloOpciones()
{
    // The user of the grants is a row of its own, under its tick box.
    const int usuario = CHKPermisos->geometry().bottom() + 1 + SeparacionOpciones;
    TXTUsrPermisos->move(TXTUsrPermisos->x(), usuario);
    Label11->move(Label11->x(), usuario);
    AlineoConCaja(Label11, TXTUsrPermisos);
    Frame2->resize(Frame2->width(), TXTUsrPermisos->geometry().bottom() + 1 + SeparacionOpciones);

    Apilo(*Frame1, {CHKDrop, Frame2, CHKIndices, CHKDefault, CHKNotNull});
    Apilo(*FrameMigracion,
          {CHKVersionesActuales, CHKRelaciones, CHKComentarios, CHKValidaciones, CHKDatos, CHKVistas});
    // Each checklist's button beside its option, at the frame's right.
    for (auto [casilla, boton] : {std::pair{CHKDatos, CMDFilas}, std::pair{CHKVistas, CMDVistas}}) {
        const int alto = std::max(casilla->height(), boton->sizeHint().height());
        boton->setGeometry(boton->x(), casilla->y() + (casilla->height() - alto) / 2, boton->width(), alto);
    }
    // One width for both, in the middle of the page.
    const int ancho = std::max(Frame1->width(), FrameMigracion->width());
    const int x = (PANEL[PaginaOpciones]->width() - ancho) / 2;
    Frame1->setGeometry(x, Frame1->y(), ancho, Frame1->height());
    FrameMigracion->setGeometry(x, Frame1->geometry().bottom() + 1 + 2 * SeparacionOpciones, ancho,
                                FrameMigracion->height());
}

void Form1::AncloControles()
{
    constexpr Qt::Edges Ancho = Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge;
    constexpr Qt::Edges Todo = Ancho | Qt::BottomEdge;
    constexpr Qt::Edges Derecha = Qt::RightEdge | Qt::TopEdge;
    for (QWidget* panel : PANEL) anclas_->Agrego(panel, Todo);
    for (QPushButton* boton : {Command1, Command2, Command3}) anclas_->Agrego(boton, Qt::RightEdge | Qt::BottomEdge);
    // The prompts keep their text centred on the wider page.
    for (QWidget* indicacion : {Label1, Label8, Label5, Label10, Label14, Label13, Label7})
        anclas_->Agrego(indicacion, Ancho);

    anclas_->Agrego(Frame[0], Ancho);
    for (QWidget* caja : {TXTBaseAccess, TXTUsuario, TXTPassword}) anclas_->Agrego(caja, Ancho);
    anclas_->Agrego(CMDAccess, Derecha);

    anclas_->Agrego(List1, Todo);
    anclas_->Agrego(LabelSinTablas, Todo);
    anclas_->Agrego(CMDMarcar, Derecha);
    anclas_->Agrego(CMDDesmarcar, Derecha);

    anclas_->Agrego(SSPanel1, Ancho);
    for (int k = 0; k < CantidadMotores; ++k) {
        anclas_->Agrego(TXTArchivo[k], Ancho);
        anclas_->Agrego(CMDArchivo[k], Derecha);
        anclas_->Agrego(CMDEquivalencia[k], Derecha);
    }

    // The options stay together, in the middle of the page.
    anclas_->Agrego(Frame1, Qt::TopEdge);
    anclas_->Agrego(FrameMigracion, Qt::TopEdge);

    anclas_->Agrego(ProgressBar1, Ancho);
    // Its height and place follow the text above it (ColocoResultados).
    anclas_->Agrego(LSTResultados, Ancho);
}

}  // namespace tarvilo
