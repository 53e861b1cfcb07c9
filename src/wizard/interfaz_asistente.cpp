#include "wizard/interfaz_asistente.h"

#include "wizard/dialogos.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace tarvilo {

InterfazAsistente::InterfazAsistente(QWidget& ventana, Dialogos& dialogos, QLabel& progreso, QProgressBar& barra)
    : ventana_(ventana), dialogos_(dialogos), progreso_(progreso), barra_(barra)
{
    // The run's own words, so that they are read back as it writes them.
    const std::string marca(1, '\0');
    for (int k = 0; k < CantidadMotores; ++k)
        for (const Version version : {Version::Original, Version::Actual}) {
            const std::string molde = TextoProgreso(marca, k, version);
            const auto donde = molde.find(marca);
            moldes_.push_back({k, molde.substr(0, donde), molde.substr(donde + marca.size())});
        }

    constexpr int PausaPintado = 40;  // ms
    pausa_.setSingleShot(true);
    pausa_.setInterval(PausaPintado);
    connect(this, &InterfazAsistente::HayAvance, this, [this] {
        MuestroAvance();
        pausa_.start();
    }, Qt::QueuedConnection);
    // The pause is over: what the run did meanwhile is shown, and its next
    // progress may ask again.
    connect(&pausa_, &QTimer::timeout, this, [this] {
        avisoPendiente_ = false;
        MuestroAvance();
    });
    connect(this, &InterfazAsistente::Ocupado, this, [this](bool ocupado) {
        if (ocupado)
            ventana_.setCursor(Qt::WaitCursor);
        else
            ventana_.unsetCursor();
    }, Qt::QueuedConnection);
}

bool InterfazAsistente::PreguntarSiNo(const std::string& texto)
{
    bool si = false;
    QMetaObject::invokeMethod(
        this,
        [this, &texto] {
            return dialogos_.PreguntarSiNo(&ventana_, ventana_.windowTitle(), QString::fromStdString(texto),
                                           Respuesta::Si);
        },
        Qt::BlockingQueuedConnection, &si);
    return si;
}

void InterfazAsistente::MostrarError(long numero, const std::string& descripcion)
{
    {
        // Each failure ends one engine, or the whole run.
        const std::lock_guard bloqueo(mutex_);
        if (vivos_ > 0) --vivos_;
    }
    QMetaObject::invokeMethod(
        this,
        [this, numero, &descripcion] {
            dialogos_.MostrarError(&ventana_, ventana_.windowTitle(),
                                   QString::fromStdString(TextoError(numero, descripcion)));
        },
        Qt::BlockingQueuedConnection);
}

void InterfazAsistente::MostrarProgreso(const std::string& texto)
{
    {
        const std::lock_guard bloqueo(mutex_);
        // Engine `cual` starts the table between the run's words. Today's
        // release of two engines may bear one name (SQL Server 6.5 and 7.0
        // both write 2019): of the engines it fits, the first after the
        // last one that wrote, as the run takes them in order.
        const Molde* molde = nullptr;
        std::string_view tabla;
        for (const Molde& m : moldes_) {
            if (texto.size() <= m.antes.size() + m.despues.size() || !texto.starts_with(m.antes) ||
                !texto.ends_with(m.despues))
                continue;
            if (molde != nullptr && (molde->cual > ultimoMotor_ || m.cual <= ultimoMotor_)) continue;
            molde = &m;
            tabla = std::string_view(texto).substr(m.antes.size(), texto.size() - m.antes.size() - m.despues.size());
        }
        if (molde == nullptr) {
            texto_ = texto;
        } else {
            // The engines write each table in their order: an engine that
            // is not after the last one, or another table, begins the next
            // table, and the one before it is done.
            if (!tablaEnCurso_ || molde->cual <= ultimoMotor_ || tabla != tabla_) {
                if (tablaEnCurso_) ++hechas_;
                tablaEnCurso_ = true;
                tabla_ = tabla;
                enTabla_ = 0;
            }
            ++enTabla_;
            ultimoMotor_ = molde->cual;
            // Which of the engines still running has the table now.
            texto_ = vivos_ > 1 ? texto + " (motor " + std::to_string(std::min(enTabla_, vivos_)) + " de " +
                                      std::to_string(vivos_) + ")"
                                : texto;
        }
    }
    if (!avisoPendiente_.exchange(true)) emit HayAvance();
}

void InterfazAsistente::InicioMotor() { emit Ocupado(true); }

// The run ends its busy time before each failure's message box and once
// more at its end.
void InterfazAsistente::FinMotor() { emit Ocupado(false); }

bool InterfazAsistente::Detener() { return detener_; }

void InterfazAsistente::AvanceFilas(std::size_t tabla, std::uint64_t filas, std::uint64_t previstas)
{
    {
        const std::lock_guard bloqueo(mutex_);
        const long long parte = previstas == 0 ? 0 : static_cast<long long>(std::min(filas, previstas) * 1000 / previstas);
        avanceFilas_ = static_cast<long long>(tabla) * 1000 + parte;
    }
    if (!avisoPendiente_.exchange(true)) emit HayAvance();
}

void InterfazAsistente::EmpiezoCorrida(int motores, int tablas, bool conFilas)
{
    {
        const std::lock_guard bloqueo(mutex_);
        escala_ = conFilas ? 1000 : 1;
        tablas_ = tablas;
        avanceFilas_ = -1;
        texto_.clear();
        tabla_.clear();
        ultimoMotor_ = -1;
        vivos_ = motores;
        hechas_ = 0;
        tablaEnCurso_ = false;
        enTabla_ = 0;
    }
    avisoPendiente_ = false;
    detener_ = false;
    barra_.setRange(0, conFilas ? 2 * tablas * 1000 : tablas);
    barra_.setValue(0);
}

void InterfazAsistente::TerminoCorrida()
{
    // The run's last progress came before its end: it is shown now, and
    // nothing later takes the bar back from full.
    pausa_.stop();
    avisoPendiente_ = false;
    MuestroAvance();
    barra_.setValue(barra_.maximum());
}

void InterfazAsistente::Desatiendo() { QCoreApplication::removePostedEvents(this, QEvent::MetaCall); }

void InterfazAsistente::MuestroAvance()
{
    QString texto;
    int hechas = 0;
    {
        const std::lock_guard bloqueo(mutex_);
        texto = QString::fromStdString(texto_);
        hechas = avanceFilas_ < 0 ? hechas_ * escala_ : static_cast<int>(tablas_ * escala_ + avanceFilas_);
    }
    progreso_.setText(texto);
    barra_.setValue(hechas);
}

}  // namespace tarvilo
