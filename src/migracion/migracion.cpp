/*
 * Runs a migration straight into a live database. Migro reads the destination, maps its engine to
 * a generator number, connects, and runs MigroMotor with Conectado as its output, so each
 * statement is run on the connection rather than written out. Conectado holds statements back
 * until TablasEscritas, refuses tables that already exist unless dropping is asked for, then loads
 * and optionally verifies each table's rows. Per-table figures and any failure go into the
 * Informe. The run is confirmed only when writing ended and no table differs; every other ending
 * calls Deshago. TablaFinal lays the report out as aligned text lines.
 */
#include "migracion/migracion.h"

#include "destinos/rasgos_destino.h"
#include "migracion/cabeza.h"
#include "migracion/verificacion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace tarvilo::migracion {

namespace {

using Reloj = std::chrono::steady_clock;

// Seconds elapsed since inicio, on the steady clock.
double Desde(Reloj::time_point inicio) { return std::chrono::duration<double>(Reloj::now() - inicio).count(); }

// The user stopped the run while rows were on their way.
class Detenida : public std::runtime_error {
public:
    Detenida() : std::runtime_error("migración detenida") {}
};

// The target already has tables of the names the run creates.
class Rechazo : public std::runtime_error {
public:
    explicit Rechazo(std::vector<std::string> tablas) : std::runtime_error("tablas existentes"), Tablas(std::move(tablas))
    {
    }
    std::vector<std::string> Tablas;
};

// A table's rows on their way, counted for the progress, and the place where
// a stop asked for by the user is heard.
class ConAvance : public FilasTabla {
public:
    ConAvance(FilasTabla& filas, InterfazMigracion& ui) : filas_(filas), ui_(ui) {}
    // The stop request is checked only every 1000 rows, after that count is reported: at 1000,
    // 2000 and so on, and once more with the final count when rows run out.
    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (!filas_.Siguiente(fila)) {
            ui_.AvanzoTabla(n_);
            return false;
        }
        if (++n_ % 1000 == 0) {
            ui_.AvanzoTabla(n_);
            if (ui_.Detener()) throw Detenida();
        }
        return true;
    }
    std::uint64_t Previstas() const override { return filas_.Previstas(); }

private:
    FilasTabla& filas_;
    InterfazMigracion& ui_;
    std::uint64_t n_ = 0;
};

class ConAvancePropio : public ConAvance {
public:
    // The base is built from *filas before the pointer is moved into filas_; the object pointed to
    // stays the same, so the base's reference still holds.
    ConAvancePropio(std::unique_ptr<FilasTabla> filas, InterfazMigracion& ui) : ConAvance(*filas, ui), filas_(std::move(filas)) {}

private:
    std::unique_ptr<FilasTabla> filas_;
};

std::string SinComillas(const std::string& nombre, char abre, char cierra)
{
    // A name that is not wrapped in these quotes comes back unchanged.
    if (nombre.size() < 2 || nombre.front() != abre || nombre.back() != cierra) return nombre;
    std::string s;
    for (std::size_t i = 1; i + 1 < nombre.size(); ++i) {
        s += nombre[i];
        // A doubled closing quote gives one: "a""b" becomes a"b.
        if (nombre[i] == cierra) ++i;
    }
    return s;
}

destinos::TablaDestino DestinoDe(const TablaViva& t)
{
    destinos::TablaDestino d{t.Nombre, {}};
    for (const ColumnaViva& c : t.Columnas) d.Columnas.push_back({c.Nombre, c.Clase, c.Tipo, c.Escala});
    return d;
}

// The run's statements and rows, carried to the connection.
class Conectado : public SalidaViva {
public:
    Conectado(destinos::Conexion& c, destinos::MotorDestino motor, InterfazMigracion& ui, Informe& informe, bool drop,
              bool verifica)
        : c_(c), rasgos_(destinos::RasgosDe(motor)), ui_(ui), informe_(informe), drop_(drop), verifica_(verifica)
    {
    }

    void Ejecuto(const std::string& sentencia, const std::string& tabla) override
    {
        // Statements given before TablasEscritas are only queued, each with its table.
        if (!escritas_) {
            pendientes_.emplace_back(sentencia, tabla);
            return;
        }
        Corro(sentencia, tabla);
    }

    // Nothing is written before the target is known to hold none of the tables.
    void TablasEscritas() override
    {
        // Set before the check, so statements given after a rejection would be run at once.
        escritas_ = true;
        if (!drop_) {
            std::vector<std::string> existentes;
            for (const auto& [sentencia, tabla] : pendientes_) {
                const Cabeza cabeza = LeoCabeza(sentencia, rasgos_.Abre, rasgos_.Cierra);
                // Only queued CREATE TABLE statements are checked, by their names as written; the
                // names of those that exist go into the rejection.
                if (cabeza.Crea && cabeza.Crea->Clase == destinos::ClaseObjeto::Tabla && c_.ExisteTabla(cabeza.Crea->Nombre))
                    existentes.push_back(cabeza.Crea->Nombre);
            }
            // Thrown before any queued statement runs, so a rejection leaves the target untouched.
            if (!existentes.empty()) throw Rechazo(std::move(existentes));
        }
        for (const auto& [sentencia, tabla] : pendientes_) Corro(sentencia, tabla);
        pendientes_.clear();
    }

    std::uint64_t Cargo(const TablaViva& t, FilasVivas& filas) override
    {
        const auto inicio = Reloj::now();
        ui_.EmpiezoTabla(t.Lista, filas.Previstas(), false);
        ConAvance avance(filas, ui_);
        // The rows reach the connection through ConAvance, so a stop surfaces here as Detenida.
        const std::uint64_t n = c_.Cargo(DestinoDe(t), avance);
        // One report line per loaded table, named by its list name; Verifico later finds it by
        // that name.
        FilaInforme& f = informe_.Filas.emplace_back();
        f.Nombre = t.Lista;
        f.Leidas = filas.Dadas();
        f.Cargadas = n;
        f.Nulos = filas.Nulos();
        f.Segundos = Desde(inicio);
        ui_.TerminoTabla(f);
        return n;
    }

    bool Verifica() const override { return verifica_; }

    void Verifico(const TablaViva& t, const std::function<std::unique_ptr<FilasTabla>()>& fuente) override
    {
        const auto inicio = Reloj::now();
        FilaInforme* f = Fila(t.Lista);
        // The expected count for the progress is the number loaded, or 0 when unknown.
        ui_.EmpiezoTabla(t.Lista, f != nullptr && f->Cargadas ? *f->Cargadas : 0, true);
        const destinos::TablaDestino d = DestinoDe(t);
        bool primera = true;
        const Comprobacion r = Comparo(t, fuente, [&]() -> std::unique_ptr<FilasTabla> {
            // The first reading is the one the progress follows.
            if (!std::exchange(primera, false)) return c_.Leo(d);
            return std::make_unique<ConAvancePropio>(c_.Leo(d), ui_);
        });
        // With no report line for the table, the comparison's result is not recorded.
        if (f == nullptr) return;
        // Rows that matched, never below zero: 10 rows with 3 differing give 7, and 12 differing
        // give 0.
        f->Verificadas = r.Filas - std::min(r.Filas, r.Distintas);
        f->Distintas = r.Distintas;
        f->Diferencia = r.Primera;
        f->Segundos += Desde(inicio);
        diferentes_ += r.Distintas > 0 ? 1 : 0;
        ui_.TerminoTabla(*f);
    }

    // A view proves it runs on the target by giving its rows.
    void VerificoVistas()
    {
        for (FilaInforme& f : informe_.Filas) {
            if (!f.Vista) continue;
            const auto inicio = Reloj::now();
            // The line's position in informe_.Filas is the key Corro stored; at throws
            // std::out_of_range if that line was not added by Corro.
            const destinos::TablaDestino d{escritas_vistas_.at(&f - informe_.Filas.data()), {}};
            ui_.EmpiezoTabla(f.Nombre, 0, true);
            auto filas = c_.Leo(d);
            std::vector<Valor> fila;
            std::uint64_t n = 0;
            while (filas->Siguiente(fila)) ++n;
            f.Verificadas = n;
            f.Segundos += Desde(inicio);
            ui_.TerminoTabla(f);
        }
    }

    int Diferentes() const { return diferentes_; }

private:
    void Corro(const std::string& sentencia, const std::string& tabla)
    {
        const Cabeza cabeza = LeoCabeza(sentencia, rasgos_.Abre, rasgos_.Cierra);
        const auto inicio = Reloj::now();
        // Without a given table, the name for the connection is read from the statement's head,
        // quotes removed.
        c_.Ejecuto(sentencia, tabla.empty() ? SinComillas(cabeza.Tabla, rasgos_.Abre, rasgos_.Cierra) : tabla);
        if (!cabeza.Crea) return;
        // Every created object is noted on the connection for Deshago.
        c_.Anoto(*cabeza.Crea);
        if (cabeza.Crea->Clase != destinos::ClaseObjeto::Vista) return;
        FilaInforme& f = informe_.Filas.emplace_back();
        f.Nombre = SinComillas(cabeza.Crea->Nombre, rasgos_.Abre, rasgos_.Cierra);
        f.Vista = true;
        f.Segundos = Desde(inicio);
        // Keyed by position because the report lines are a vector that keeps growing.
        escritas_vistas_[informe_.Filas.size() - 1] = cabeza.Crea->Nombre;
    }

    FilaInforme* Fila(const std::string& lista)
    {
        for (FilaInforme& f : informe_.Filas)
            if (!f.Vista && f.Nombre == lista) return &f;
        return nullptr;
    }

    destinos::Conexion& c_;
    const destinos::RasgosDestino& rasgos_;
    InterfazMigracion& ui_;
    Informe& informe_;
    const bool drop_, verifica_;
    bool escritas_ = false;
    std::vector<std::pair<std::string, std::string>> pendientes_;
    // The views' names as written, by their line in the report.
    std::map<std::size_t, std::string> escritas_vistas_;
    int diferentes_ = 0;
};

// What the run tells its front end, passed on; its failures kept for the report.
class Intermediaria : public InterfazUsuario {
public:
    Intermediaria(InterfazMigracion& ui, Informe& informe) : ui_(ui), informe_(informe) {}
    bool PreguntarSiNo(const std::string& texto) override { return ui_.PreguntarSiNo(texto); }
    void MostrarError(long numero, const std::string& descripcion) override
    {
        // Only the first error shown is kept in the report.
        if (informe_.Error.empty()) informe_.Error = descripcion + " (Error Nro. " + std::to_string(numero) + ")";
    }
    void MostrarProgreso(const std::string& texto) override { ui_.MostrarProgreso(texto); }
    std::time_t Ahora() override { return ui_.Ahora(); }
    void InicioMotor() override { ui_.InicioMotor(); }
    void FinMotor() override { ui_.FinMotor(); }
    bool Detener() override { return ui_.Detener(); }

private:
    InterfazMigracion& ui_;
    Informe& informe_;
};

std::string Lista(const std::vector<std::string>& nombres)
{
    std::string s;
    for (std::size_t i = 0; i < nombres.size(); ++i) s += (i == 0 ? "" : ", ") + nombres[i];
    return s;
}

void Migro(const Peticion& p, OrigenDatos& origen, InterfazMigracion& ui, destinos::Conexion& c,
           destinos::MotorDestino motor, int cual, Informe& informe)
{
    ParametrosCorrida parametros = p.Parametros;
    // These two options are set here whatever the request says.
    parametros.Opciones.Modernas = true;
    parametros.Opciones.Indices = false;
    Conectado destino(c, motor, ui, informe, parametros.Opciones.Drop, p.Verifica);
    Intermediaria intermediaria(ui, informe);
    try {
        c.Empiezo();
        const ResultadoMotor r = MigroMotor(cual, parametros, Configuracion{}, origen, intermediaria, destino);
        // A stop reported by the generator takes the same path as one thrown while loading.
        if (r.Estado == EstadoMotor::Detenido) throw Detenida();
        if (r.Estado == EstadoMotor::Escrito && p.Verifica) destino.VerificoVistas();
        // Confirmation needs writing to have ended and no table to differ.
        if (r.Estado == EstadoMotor::Escrito && destino.Diferentes() == 0) {
            c.Confirmo();
            informe.Estado = Final::Hecha;
            return;
        }
        informe.Estado = Final::Fallida;
        if (r.Estado == EstadoMotor::Escrito)
            informe.Error = destino.Diferentes() == 1 ? "Una tabla no llegó igual a " + p.Destino
                                                      : std::to_string(destino.Diferentes()) + " tablas no llegaron iguales a " + p.Destino;
    } catch (const Rechazo& e) {
        informe.Estado = Final::Rechazada;
        informe.Existentes = e.Tablas;
        informe.Error = p.Destino + " ya tiene " + (e.Tablas.size() == 1 ? "la tabla " : "las tablas ") + Lista(e.Tablas) +
                        ": no se escribió nada";
    } catch (const Detenida&) {
        informe.Estado = Final::Detenida;
        informe.Error = "Migración detenida";
    } catch (const destinos::ErrorDestino& e) {
        informe.Estado = Final::Fallida;
        informe.Error = e.what();
    } catch (const ErrorJet& e) {
        informe.Estado = Final::Fallida;
        informe.Error = e.Descripcion + " (Error Nro. " + std::to_string(e.Numero) + ")";
    }
    // Reached after every caught failure and every unconfirmed ending; a confirmed run returns
    // before it.
    informe.Deshecho = c.Deshago();
}

}  // namespace

std::optional<int> MotorDeDestino(destinos::MotorDestino m)
{
    static constexpr std::string_view Nombres[] = {"postgresql", "mysql", "interbase", "sqlite"};
    // The engine's enum value indexes these four names, and MotorPorNombre looks the name up.
    return MotorPorNombre(Nombres[static_cast<int>(m)]);
}

Informe Migro(const Peticion& p, OrigenDatos& origen, InterfazMigracion& ui)
{
    Informe informe;
    informe.Destino = p.Destino;
    informe.Verificada = p.Verifica;
    const auto inicio = Reloj::now();
    try {
        const destinos::Destino d = destinos::LeoDestino(p.Destino);
        informe.Motor = destinos::NombreMotor(d.Motor);
        const std::optional<int> cual = MotorDeDestino(d.Motor);
        if (!cual) {
            // An engine with no generator ends the run with Final::Uso, before any connection is
            // made.
            informe.Estado = Final::Uso;
            informe.Error = "Esta versión de Tarvilo no escribe aún para " + informe.Motor;
            return informe;
        }
        const std::unique_ptr<destinos::Conexion> c = destinos::Conecto(d, p.Acceso);
        Migro(p, origen, ui, *c, d.Motor, *cual, informe);
    } catch (const destinos::ErrorDestino& e) {
        // Failures reading the destination or connecting are Uso when the error says so, Fallida
        // otherwise.
        informe.Estado = e.Tipo() == destinos::Falla::Uso ? Final::Uso : Final::Fallida;
        informe.Error = e.what();
    }
    // Set on every path that reaches it, including a failed one.
    informe.Segundos = Desde(inicio);
    return informe;
}

std::string Segundos(double s)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f s", s);
    std::string t = b;
    // Two decimals with a comma as the decimal mark: 1.5 gives "1,50 s".
    if (const auto punto = t.find('.'); punto != std::string::npos) t[punto] = ',';
    return t;
}

std::vector<std::string> TablaFinal(const Informe& informe)
{
    const auto Cifra = [](const std::optional<std::uint64_t>& n) { return n ? Miles(*n) : std::string("-"); };
    std::vector<std::vector<std::string>> filas{{"Tabla", "Leídas", "Cargadas", "Verificadas", "Como NULL", "Tiempo"}};
    std::uint64_t leidas = 0, cargadas = 0, verificadas = 0, nulos = 0;
    for (const FilaInforme& f : informe.Filas) {
        filas.push_back({f.Vista ? "vista " + f.Nombre : f.Nombre, Cifra(f.Leidas), Cifra(f.Cargadas), Cifra(f.Verificadas),
                         Cifra(f.Nulos), Segundos(f.Segundos)});
        // View lines appear in the table but add nothing to the totals.
        if (f.Vista) continue;
        leidas += f.Leidas.value_or(0);
        cargadas += f.Cargadas.value_or(0);
        verificadas += f.Verificadas.value_or(0);
        nulos += f.Nulos.value_or(0);
    }
    // With no line carrying rows read, the totals show "-"; the verified total also needs the run
    // to be verified.
    const bool conFilas = std::any_of(informe.Filas.begin(), informe.Filas.end(), [](const FilaInforme& f) { return f.Leidas.has_value(); });
    filas.push_back({"Total", conFilas ? Miles(leidas) : "-", conFilas ? Miles(cargadas) : "-",
                     conFilas && informe.Verificada ? Miles(verificadas) : "-", conFilas ? Miles(nulos) : "-",
                     Segundos(informe.Segundos)});
    // Names to the left, figures to the right, each column as wide as its widest.
    const auto Ancho = [](const std::string& s) {
        std::size_t n = 0;
        // Counts UTF-8 characters by skipping continuation bytes, so "Leídas" is 6 wide, not 7.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::vector<std::size_t> anchos(filas.front().size(), 0);
    for (const auto& f : filas)
        for (std::size_t k = 0; k < f.size(); ++k) anchos[k] = std::max(anchos[k], Ancho(f[k]));
    std::vector<std::string> lineas;
    for (const auto& f : filas) {
        std::string l;
        for (std::size_t k = 0; k < f.size(); ++k) {
            const std::string relleno(anchos[k] - Ancho(f[k]), ' ');
            if (k > 0) l += "  ";
            // The first column is padded on the right, the others on the left, with two spaces
            // between columns; trailing spaces are then trimmed.
            l += k == 0 ? f[k] + relleno : relleno + f[k];
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        lineas.push_back(std::move(l));
    }
    return lineas;
}

}  // namespace tarvilo::migracion
