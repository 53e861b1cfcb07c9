// The wizard window: six pages shown one at a time, their checks, and the
// run of the scripts from "Terminar".
#pragma once

#include "equivalences/equivalencias.h"
#include "generator/corrida/corrida.h"
#include "model/base_datos.h"
#include "generator/motores/registro.h"

#include <QSet>
#include <QThread>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvilo {

class Anclas;
class Dialogos;
class InterfazAsistente;
class TrabajoCorrida;

// The pages in the order the wizard shows them; Paso holds one of them.
enum Pagina : int { PaginaBase, PaginaTablas, PaginaMotores, PaginaOpciones, PaginaCorrida, PaginaFin };

inline constexpr int CantidadPasos = PaginaFin + 1;

// The window's size in the design: 8505 × 7695 twips, 15 to a pixel.
inline constexpr QSize TamanoDiseno{8505 / 15, 7695 / 15};

// The program's exit status when the user stopped a run by closing the window.
inline constexpr int SalidaCorridaDetenida = 2;

// The navigation buttons' captions; "&" marks the Alt key, and is not shown.
inline const QString TextoAtras = QStringLiteral("< &Atras");
inline const QString TextoSiguiente = QStringLiteral("&Siguiente >");
inline const QString TextoTerminar = QStringLiteral("&Terminar");
inline const QString TextoCancelar = QStringLiteral("&Cancelar");
// "Cancelar" once a run has written every script: nothing is left to cancel.
inline const QString TextoCerrar = QStringLiteral("&Cerrar");

// An engine's row on the engines page: its name for the release the run
// writes, with the row's Alt key marked.
QString CaptionMotor(int cual, Version version);

// The design's width of an engine's tick box, in pixels.
inline constexpr int AnchoCasillaMotor = 975 / 15;

class Form1 : public QWidget {
    Q_OBJECT

public:
    // The database is always opened through `origen`; `dialogos` shows the
    // file dialog and the message boxes.
    Form1(OrigenDatos& origen, Dialogos& dialogos, Configuracion& configuracion = ConfiguracionGlobal(),
          QWidget* parent = nullptr);
    ~Form1() override;

    // Opens the equivalence editor for engine `cual` with the types of the
    // release the run will write; set by the program. Until it is set the
    // "E" buttons do nothing.
    std::function<void(int cual, Version version)> AbroEditor;

    int Paso = PaginaBase;

    void HabilitoPaneles();
    // Checks page Paso; on page 0 it also loads the tables. Returns Ok. On
    // page 4 it starts the run and returns false: the wizard moves on, or
    // stays, when the run is over.
    bool Controles();

    // From "Terminar" until the run is over and the wizard has moved on.
    bool Corriendo() const { return corriendo_; }

    // Everything the run reads of the pages.
    ParametrosCorrida ParametrosDeLaCorrida() const;

    // For the program's exit: 0, or SalidaCorridaDetenida once a run was
    // stopped by closing the window.
    int EstadoSalida() const { return detenida_ ? SalidaCorridaDetenida : 0; }

    // The pages and the navigation buttons.
    std::array<QWidget*, CantidadPasos> PANEL{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

    // The header of every page.
    std::array<QLabel*, CantidadPasos> Image1{};
    std::array<QLabel*, CantidadPasos> Label9{};

    // Page 0.
    QLabel* Label1 = nullptr;
    std::array<QGroupBox*, 1> Frame{};
    QLabel* Label2 = nullptr;
    QLineEdit* TXTBaseAccess = nullptr;
    QToolButton* CMDAccess = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TXTUsuario = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TXTPassword = nullptr;

    // Page 1.
    QLabel* Label8 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* LabelSinTablas = nullptr;  // over the list while it is empty
    QPushButton* CMDMarcar = nullptr;
    QPushButton* CMDDesmarcar = nullptr;

    // Page 2.
    QLabel* Label5 = nullptr;
    QWidget* SSPanel1 = nullptr;
    std::array<QCheckBox*, CantidadMotores> CHKScript{};
    std::array<QLineEdit*, CantidadMotores> TXTArchivo{};
    std::array<QToolButton*, CantidadMotores> CMDArchivo{};
    std::array<QToolButton*, CantidadMotores> CMDEquivalencia{};

    // Page 3.
    QLabel* Label10 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* CHKDrop = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* CHKPermisos = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* TXTUsrPermisos = nullptr;
    QCheckBox* CHKIndices = nullptr;
    QCheckBox* CHKDefault = nullptr;
    QCheckBox* CHKNotNull = nullptr;
    // What takes the rest of the database along, under the design's options.
    QGroupBox* FrameMigracion = nullptr;
    QCheckBox* CHKVersionesActuales = nullptr;
    QCheckBox* CHKRelaciones = nullptr;
    QCheckBox* CHKComentarios = nullptr;
    QCheckBox* CHKValidaciones = nullptr;
    QCheckBox* CHKVistas = nullptr;
    QCheckBox* CHKDatos = nullptr;
    // Which of the ticked tables give their rows, and which saved queries
    // become views: each opens a checklist while its option is ticked.
    QPushButton* CMDFilas = nullptr;
    QPushButton* CMDVistas = nullptr;

    // Page 4.
    QLabel* Label14 = nullptr;
    QLabel* Label13 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Page 5.
    QLabel* Label7 = nullptr;  // "Proceso Terminado" and the run's summary
    // What the last run did with each ticked engine: on page 5 below Label7,
    // or on page 4 below Label13 in place of the bar when an engine failed.
    QTableWidget* LSTResultados = nullptr;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void CMDAccess_Click();
    void CMDArchivo_Click(int k);
    void CHKScript_Click(int k);
    void CMDEquivalencia_Click(int k);
    void CMDMarcar_Click();
    void CMDDesmarcar_Click();
    void CHKPermisos_Click();
    // The engines' rows name the release the run will write.
    void CHKVersionesActuales_Click();
    void CMDFilas_Click();
    void CMDVistas_Click();

signals:
    // The run started from "Terminar" is over and the wizard is where it
    // leaves it: on page 5, on page 4 after a failure, or closed after a stop.
    void CorridaTerminada();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CreoPaginas();
    void CreoCabecera(int pagina);
    void CreoPagina0();
    void CreoPagina1();
    void CreoPagina2();
    void CreoPagina3();
    void CreoPagina4();
    void CreoPagina5();
    void CreoBotones();
    void AjustoAlTexto();
    // The options page's rows, evenly spaced in its two groups.
    void ApiloOpciones();
    // Which controls follow the window's edges when it grows.
    void AncloControles();
    // Every control where the window's size and the texts on show put it.
    void Reubico();
    // The file boxes past the engines' names.
    void ColocoArchivos();
    // The results list under the text above it, down to its page's foot.
    void ColocoResultados();
    // The text above the results list: Label7 on page 5, Label13 on page 4.
    QLabel* TextoDeResultados() const;
    void Conecto();
    void Cargo();
    void Centro();
    // Where the focus goes when page Paso is shown.
    QWidget* PrimerCampo() const;
    // The button Enter presses on page Paso when no control takes it: one
    // that loses nothing, "Cerrar" after a finished run.
    QPushButton* BotonPorDefecto() const;
    // "Cancelar" and Escape: the window closes, once the user agrees when
    // that would lose the choices made and not yet written.
    void Cancelo();
    // Something was typed or ticked on the pages, or an equivalence changed.
    bool HayElecciones() const;

    bool ControloBase();
    bool ControloTablas();
    bool ControloMotores();
    bool ControloOpciones();
    bool CargoTablas();
    // The list names of the ticked tables.
    QSet<QString> TablasMarcadas() const;
    // Each engine's default file name in `carpeta` (which ends in its
    // separator), in every file box that is empty or still holds the name
    // proposed last; a name the user gave stays.
    void PropongoArchivos(const QString& carpeta);
    void CorroScripts();
    void TerminoCorrida(const std::vector<ResultadoMotor>& resultados);
    // Shows the run's list on page `pagina`; after a failure, page 4 says how to go on.
    void MuestroResultados(const std::vector<ResultadoMotor>& resultados, Pagina pagina);
    void OcultoResultados();
    void Informo(const QString& texto, QWidget* foco);

    OrigenDatos& origen_;
    Dialogos& dialogos_;
    Configuracion& configuracion_;
    std::unique_ptr<InterfazAsistente> interfaz_;
    std::unique_ptr<Anclas> anclas_;
    // The run's thread, and its worker that lives there.
    QThread hilo_;
    TrabajoCorrida* trabajo_ = nullptr;
    bool corriendo_ = false;
    bool preguntando_ = false;  // the close question is up
    // The end of a run that came while the close question was up.
    std::optional<std::vector<ResultadoMotor>> finEnEspera_;
    bool cierrePedido_ = false;
    bool detenida_ = false;
    // What the user left out in the checklists, by upper-cased name; kept
    // with the database, as the ticked tables are.
    std::set<std::string> sinFilas_;
    std::set<std::string> sinVista_;
    // What PropongoArchivos last put in each file box.
    std::array<QString, CantidadMotores> propuestos_;
    // The database whose tables the list holds, as IdentidadBase names it.
    QString baseCargada_;
};

}  // namespace tarvilo
