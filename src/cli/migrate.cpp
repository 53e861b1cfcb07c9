/*
 * Implements the migrate subcommand. RegistroMigrate binds a positional destination and the
 * options to a shared OpcionesMigrate, and its runner calls Migro. Migro builds a
 * migracion::Peticion, opens the source, selects the tables and hands them to migracion::Migro
 * through InterfazTerminal. Meanwhile OigoSenales turns SIGINT, SIGTERM and SIGHUP into a stop
 * request stored in senalRecibida, which Detener reports and Migro also uses to choose the exit
 * code. The report goes to standard output as a table and a closing line, and what still needs
 * explaining goes to standard error.
 */
#include "cli/migrate.h"

#include "migracion/migracion.h"
#include "model/texto.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>

namespace tarvilo::cli {

namespace {

using Reloj = std::chrono::steady_clock;

// Filled by CLI11 during parsing; the two waits default to 20 and 600 seconds, as the help texts
// say.
struct OpcionesMigrate : OpcionesBase {
    std::string Destino;
    std::vector<std::string> Tablas;
    bool Drop = false, Foraneas = false, Comentarios = false, Validaciones = false, Vistas = false, SoloEsquema = false,
         SinVerificar = false;
    std::string Usuario;
    std::string ArchivoClaveDestino;
    int EsperaConexion = 20, EsperaSentencia = 600;
};

// The signal that asked the run to stop; 0 while none did.
std::atomic<int> senalRecibida{0};

// Only records which signal arrived. The run notices it through Detener and stops by itself, so
// undoing its work happens outside the handler.
extern "C" void AnotoSenal(int senal)
{
    senalRecibida = senal;
    // A second one ends the program at once.
    std::signal(senal, SIG_DFL);
}

// SIGINT, SIGTERM and SIGHUP stop the run before its next thousand rows,
// so that what it did is undone; restarted calls keep the connection whole.
class OigoSenales {
public:
    OigoSenales()
    {
        struct sigaction a {};
        a.sa_handler = AnotoSenal;
        a.sa_flags = SA_RESTART;
        sigemptyset(&a.sa_mask);
        // The previous actions are saved, so the destructor can restore them.
        for (std::size_t i = 0; i < Senales.size(); ++i) sigaction(Senales[i], &a, &antes_[i]);
    }
    ~OigoSenales()
    {
        // Once Migro returns, each signal acts again as it did before the run.
        for (std::size_t i = 0; i < Senales.size(); ++i) sigaction(Senales[i], &antes_[i], nullptr);
    }
    OigoSenales(const OigoSenales&) = delete;
    OigoSenales& operator=(const OigoSenales&) = delete;

private:
    static constexpr std::array<int, 3> Senales{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, Senales.size()> antes_{};
};

// "quedan 1 min 5 s", "quedan 4 s".
std::string Quedan(double segundos)
{
    // Rounds to the nearest second: 64.6 becomes 65, shown as "quedan 1 min 5 s", and 59.4 becomes
    // 59, shown in seconds only.
    const auto s = static_cast<long long>(segundos + 0.5);
    if (s >= 60) return "quedan " + std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    return "quedan " + std::to_string(s) + " s";
}

// The progress on standard error: on a terminal one line per table, updated
// in place at most ten times a second; elsewhere one line per table once
// its rows are in (or verified).
class InterfazTerminal : public migracion::InterfazMigracion {
public:
    // Standard error is checked once. When it is not a terminal no in-place line is drawn, and
    // only TerminoTabla writes.
    InterfazTerminal() : terminal_(isatty(STDERR_FILENO) != 0) {}

    // Any question the migration asks is answered no, without a prompt.
    bool PreguntarSiNo(const std::string&) override { return false; }
    void MostrarError(long numero, const std::string& descripcion) override
    {
        Limpio();
        MuestroError(ErrorJet(numero, descripcion));
    }
    void MostrarProgreso(const std::string& texto) override
    {
        // Empty texts are ignored here; Limpio is what erases the line.
        if (!terminal_ || texto.empty() || !Toca()) return;
        Muestro(texto);
    }
    // Polled by the migration, and true from the first signal onward.
    bool Detener() override { return senalRecibida != 0; }

    void EmpiezoTabla(const std::string& tabla, std::uint64_t previstas, bool verificando) override
    {
        tabla_ = tabla;
        previstas_ = previstas;
        verificando_ = verificando;
        inicio_ = Reloj::now();
        // With mostrado_ cleared, the first update with rows passes Toca; the zero-row line drawn
        // next skips Toca altogether.
        mostrado_ = {};
        AvanzoTabla(0);
    }

    void AvanzoTabla(std::uint64_t filas) override
    {
        // The zero-row call from EmpiezoTabla is always drawn; later calls pass only through Toca.
        if (!terminal_ || (filas > 0 && !Toca())) return;
        const double segundos = std::chrono::duration<double>(Reloj::now() - inicio_).count();
        std::string l = std::string(verificando_ ? "Verificando " : "Cargando ") + tabla_ + ": " + Miles(filas);
        if (previstas_ > 0) l += " de " + Miles(previstas_);
        l += " filas";
        // filas > 0 keeps ritmo above zero for the division in Quedan. For example, 5,000 of
        // 20,000 rows in 2 s give 2,500 filas/s and "quedan 6 s".
        if (segundos > 0.5 && filas > 0) {
            const double ritmo = static_cast<double>(filas) / segundos;
            l += ", " + Miles(static_cast<std::uint64_t>(ritmo)) + " filas/s";
            if (previstas_ > filas) l += ", " + Quedan(static_cast<double>(previstas_ - filas) / ritmo);
        }
        Muestro(l);
    }

    void TerminoTabla(const migracion::FilaInforme& f) override
    {
        // The in-place line is erased, so the table's final line replaces it and stays.
        Limpio();
        std::string l = f.Vista ? "Vista " + f.Nombre : f.Nombre;
        // A view shows its verified rows or only that it was created; a table shows verified rows
        // when it was read back, or else the rows loaded.
        if (f.Vista) l += f.Verificadas ? ": se lee, " + Miles(*f.Verificadas) + " filas" : ": creada";
        else if (f.Verificadas) l += ": " + Miles(*f.Verificadas) + " filas verificadas";
        else l += ": " + Miles(f.Cargadas.value_or(0)) + " filas cargadas";
        if (f.Distintas > 0) l += ", " + Miles(f.Distintas) + " distintas";
        // NULL counts appear only for tables that were loaded and not verified.
        if (!f.Vista && !f.Verificadas && f.Nulos.value_or(0) > 0) l += ", " + Miles(*f.Nulos) + " valores como NULL";
        std::cerr << l << " (" << migracion::Segundos(f.Segundos) << ")\n" << std::flush;
    }

    // Public because Migro calls it after the run, before printing to standard output.
    void Limpio()
    {
        if (linea_) std::cerr << "\r\033[K" << std::flush;
        linea_ = false;
    }

private:
    bool Toca()
    {
        const auto ahora = Reloj::now();
        // At most ten lines a second: an update within 100 ms of the last line drawn is dropped
        // while that line is showing.
        if (linea_ && ahora - mostrado_ < std::chrono::milliseconds(100)) return false;
        mostrado_ = ahora;
        return true;
    }
    void Muestro(const std::string& l)
    {
        std::cerr << "\r\033[K" << l << std::flush;
        linea_ = true;
    }

    bool terminal_;
    bool linea_ = false;
    std::string tabla_;
    std::uint64_t previstas_ = 0;
    bool verificando_ = false;
    Reloj::time_point inicio_, mostrado_;
};

// Maps the options onto the request: rows are copied unless --schema-only is given, and read back
// unless --no-verify is given.
migracion::Peticion Peticion(const OpcionesMigrate& o)
{
    migracion::Peticion p;
    p.Destino = o.Destino;
    p.Verifica = !o.SinVerificar;
    p.Acceso.Contrasena.Archivo = o.ArchivoClaveDestino;
    // The password can be asked for only when stdin is a terminal; otherwise Pregunta stays unset.
    if (isatty(STDIN_FILENO)) p.Acceso.Contrasena.Pregunta = PidoSecreto;
    p.Acceso.Tiempos.Conexion = std::chrono::seconds(o.EsperaConexion);
    p.Acceso.Tiempos.Sentencia = std::chrono::seconds(o.EsperaSentencia);
    OpcionesScript& op = p.Parametros.Opciones;
    op.Drop = o.Drop;
    op.ClavesForaneas = o.Foraneas;
    op.Comentarios = o.Comentarios;
    op.Validaciones = o.Validaciones;
    op.Vistas = o.Vistas;
    op.Datos = !o.SoloEsquema;
    op.Permisos = !o.Usuario.empty();
    op.UsrPermisos = o.Usuario;
    // The check uses the trimmed name, while UsrPermisos keeps the name as typed.
    if (op.Permisos && Recortar(o.Usuario).empty()) throw ErrorUso{"--grant necesita un usuario que no sea solo blancos"};
    return p;
}

// What is left to say after the end table, on standard error.
void Explico(const migracion::Informe& r)
{
    for (const migracion::FilaInforme& f : r.Filas)
        if (f.Distintas > 0)
            std::cerr << f.Nombre << ": " << Miles(f.Distintas) << (f.Distintas == 1 ? " fila distinta" : " filas distintas")
                      << "; " << f.Diferencia << "\n";
    if (!r.Error.empty()) std::cerr << r.Error << "\n";
    // For a refused run, a hint about --drop follows the error.
    if (r.Estado == migracion::Final::Rechazada)
        std::cerr << "Con --drop esas tablas se reemplazan.\n";
    for (const std::string& l : r.Deshecho) std::cerr << l << "\n";
    std::cerr << std::flush;
}

int Migro(const OpcionesMigrate& o, const CLI::App& sub)
{
    migracion::Peticion p = Peticion(o);
    const std::string ruta(Recortar(o.Base));
    p.Parametros.TXTBaseAccess = o.Base;
    p.Parametros.TXTPassword = PasswordPara(ruta, o.ArchivoPassword);
    auto base = AbroOrigen(ruta)->Abrir(ruta, std::string(Recortar(p.Parametros.TXTPassword)));
    // Without rows in the source only --schema-only can work, so the run is refused before the
    // migration starts.
    if (p.Parametros.Opciones.Datos && !base->TieneFilas())
        throw ErrorUso{"el esquema JSON '" + ruta + "' no tiene filas: para migrar solo las tablas use --schema-only"};
    p.Parametros.List1 = LeoTablas(o.Tablas, NombresListables(*base));
    if (p.Parametros.List1.empty()) AvisoSinTablas(ruta, "no hay nada que migrar");
    OrigenAbierto origen(std::move(base));
    InterfazTerminal interfaz;
    const OigoSenales senales;
    const migracion::Informe r = migracion::Migro(p, origen, interfaz);
    // Erases any progress line still showing before the report goes to standard output.
    interfaz.Limpio();
    // A usage problem found by the migration is reported like a command-line error.
    if (r.Estado == migracion::Final::Uso) return ErrorDeUso(sub, r.Error);
    // No table to show when no row moved and no view was made.
    if (!r.Filas.empty()) {
        for (const std::string& l : migracion::TablaFinal(r)) std::cout << l << "\n";
        std::cout << std::flush;
    }
    if (r.Estado == migracion::Final::Hecha) {
        // --schema-only decides the closing text first, and then whether verification passed.
        std::cout << "Migrada a " << r.Destino
                  << (o.SoloEsquema    ? ": solo el esquema, sin filas."
                      : r.Verificada ? ": todas las filas llegaron iguales."
                                     : ", sin verificar.")
                  << std::endl;
        return 0;
    }
    Explico(r);
    // When a signal stopped the run, the status is 128 plus the signal's number, as shells report
    // a process ended by a signal; SIGINT gives 130.
    if (r.Estado == migracion::Final::Detenida && senalRecibida != 0) return 128 + senalRecibida;
    return SalidaFallo;
}

}  // namespace

Subcomando RegistroMigrate(CLI::App& app)
{
    auto o = std::make_shared<OpcionesMigrate>();
    CLI::App* sub = AgregoSubcomando(
        app, "migrate", "Lleva la base de datos a un PostgreSQL, MariaDB/MySQL, Firebird o SQLite en marcha y lo verifica");
    AgregoOpcionesBase(*sub, *o);
    sub->add_option("DESTINO", o->Destino,
                    "postgresql://[USUARIO@]SERVIDOR[:PUERTO]/BASE, mysql://... o mariadb://..., "
                    "firebird://[USUARIO@]SERVIDOR[:PUERTO]/RUTA.fdb, RUTA.fdb o sqlite:RUTA; sin contraseña")
        ->required()
        ->type_name("");
    sub->add_option("--table", o->Tablas,
                    "Tabla a migrar, por su nombre de lista, sin distinguir mayúsculas; sin ninguna, todas")
        ->type_name("TABLA")
        ->take_all();
    sub->add_flag("--drop", o->Drop, "Reemplazar las tablas del mismo nombre que el destino ya tenga");
    sub->add_flag("--foreign-keys", o->Foraneas, "Relaciones: las que Access exige, como FOREIGN KEY tras las filas");
    sub->add_flag("--comments", o->Comentarios, "Comentarios: las descripciones de tablas y columnas");
    sub->add_flag("--checks", o->Validaciones,
                  "Reglas de validación: como restricciones CHECK, y los textos que no admiten la cadena vacía");
    sub->add_flag("--views", o->Vistas, "Consultas como vistas: las de selección y unión que leen solo tablas elegidas");
    sub->add_option("--grant", o->Usuario, "Otorgar permisos sobre las tablas a este usuario")->type_name("USUARIO");
    sub->add_flag("--schema-only", o->SoloEsquema, "Solo las tablas y lo demás del esquema, sin las filas");
    sub->add_flag("--no-verify", o->SinVerificar, "No leer de vuelta cada tabla para compararla con Access");
    sub->add_option("--db-password-file", o->ArchivoClaveDestino,
                    "Archivo cuya primera línea es la contraseña del destino (o la variable TARVILO_DB_PASSWORD; "
                    "sin ellas, ~/.pgpass, ~/.my.cnf o ISC_PASSWORD, y si no, se pide en la terminal)")
        ->type_name("ARCHIVO");
    // CLI::Range rejects values outside 1 to 3600 at parse time, so a zero or negative wait never
    // reaches the request.
    sub->add_option("--connect-timeout", o->EsperaConexion, "Segundos de espera para conectar (20)")
        ->type_name("SEGUNDOS")
        ->check(CLI::Range(1, 3600));
    sub->add_option("--statement-timeout", o->EsperaSentencia,
                    "Segundos de espera a que el servidor responda a una sentencia (600)")
        ->type_name("SEGUNDOS")
        ->check(CLI::Range(1, 86400));
    sub->footer("\nEjemplos:\n  tarvilo-cli migrate nwind.mdb sqlite:nwind.sqlite\n"
                "  tarvilo-cli migrate nwind.mdb postgresql://ana@localhost/ventas --foreign-keys --views\n");
    return {sub, [o, sub] {
                try {
                    int salida = 0;
                    // Migro receives the subcommand so it can report usage errors that the
                    // migration finds.
                    const int r = Ejecuto([&] { salida = Migro(*o, *sub); });
                    return r != 0 ? r : salida;
                } catch (const ErrorUso& e) {
                    return ErrorDeUso(*sub, e.Mensaje);
                }
            }};
}

}  // namespace tarvilo::cli
