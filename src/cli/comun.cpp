/*
 * Shared helpers of the command-line subcommands: registering a subcommand and its database
 * options, choosing the reader by file extension, resolving the password, and reporting errors and
 * damage. The password comes from a file's first line, from an environment variable, or from a
 * prompt with echo off. SinEco guards that prompt, and it keeps the terminal's modes in a global
 * so that the signal handler can restore them too. Ejecuto wraps a subcommand's work. It shows an
 * ErrorJet or bad_alloc and returns SalidaFallo. MuestroOmisiones prints and then throws
 * SalidaOmisiones, which Ejecuto turns into SalidaFallo without printing again.
 */
#include "cli/comun.h"

#include "access/errores_access.h"
#include "access/origen_access.h"
#include "model/esquema.h"
#include "model/esquema_json.h"

#include <glib.h>

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tarvilo::cli {

namespace {

// Reads bytes up to the first newline or end of file, so a file with no newline gives all its
// bytes and an empty file gives an empty string. A missing file or path component is
// ErrorArchivoNoEncontrado; any other open failure is ErrorNoSePuedeAbrir with the system's
// reason.
std::string PrimeraLinea(const std::string& archivo)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(archivo.c_str(), "rb"), &std::fclose);
    if (!f && (errno == ENOENT || errno == ENOTDIR)) throw ErrorArchivoNoEncontrado(archivo);
    if (!f) throw ErrorNoSePuedeAbrir(archivo, MotivoSistema(errno));
    std::string linea;
    for (int c = std::fgetc(f.get()); c != EOF && c != '\n'; c = std::fgetc(f.get())) linea += static_cast<char>(c);
    // fgetc returns EOF both at end of file and on a read error, so only ferror tells the two
    // apart.
    if (std::ferror(f.get())) throw ErrorNoSePuedeAbrir(archivo, MotivoSistema(errno));
    // One trailing CR is dropped so that a file saved with CRLF endings gives the same password:
    // "abc\r\n" yields "abc".
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    return linea;
}

// The terminal's modes before the prompt, for the signal handler too.
termios modosTerminal{};

// A signal that ends the program at the prompt must not leave the terminal
// without echo.
void RestauroYTermino(int senal)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &modosTerminal);
    // The default action is put back before raising, so the signal ends the process as it normally
    // would instead of entering this handler again.
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

// Echo stays off only while the password is typed, whatever happens. The
// modes change at once (TCSANOW), so what was typed ahead is kept.
class SinEco {
public:
    // tcgetattr fails when standard input is not a terminal; activo_ is then false, and neither
    // the signals nor the modes are touched.
    SinEco() : activo_(tcgetattr(STDIN_FILENO, &modosTerminal) == 0)
    {
        if (!activo_) return;
        for (std::size_t i = 0; i < Senales.size(); ++i) {
            anteriores_[i] = std::signal(Senales[i], RestauroYTermino);
            // A signal that was ignored on entry stays ignored, and that SIG_IGN is what the
            // destructor puts back.
            if (anteriores_[i] == SIG_IGN) std::signal(Senales[i], SIG_IGN);  // as under nohup
        }
        termios sinEco = modosTerminal;
        // Only ECHO is cleared: canonical mode stays, so getline still receives a whole edited
        // line.
        sinEco.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
    }
    ~SinEco()
    {
        if (!activo_) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &modosTerminal);
        for (std::size_t i = 0; i < Senales.size(); ++i) std::signal(Senales[i], anteriores_[i]);
    }
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;

private:
    static constexpr std::array<int, 4> Senales{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::array<void (*)(int), Senales.size()> anteriores_{};
    bool activo_;
};

}  // namespace

std::optional<std::string> PidoSecreto(const std::string& pregunta)
{
    std::string secreto;
    bool leido = false;
    {
        // Echo goes off before the prompt shows: nothing typed after it is seen.
        SinEco sinEco;
        std::cerr << pregunta << std::flush;
        leido = static_cast<bool>(std::getline(std::cin, secreto));
    }
    // The user's Enter was not echoed, so this newline makes later output start on a fresh line.
    std::cerr << '\n';
    // At end of input there is no secret, which differs from an empty line.
    if (!leido) return std::nullopt;
    return secreto;
}

CLI::App* AgregoSubcomando(CLI::App& app, const std::string& nombre, const std::string& descripcion)
{
    CLI::App* sub = app.add_subcommand(nombre, descripcion);
    sub->group("Subcomandos");
    // Made again so that it falls in the subcommand's own "Opciones" group.
    sub->set_help_flag("-h,--help", "Muestra esta ayuda y termina");
    return sub;
}

void AgregoOpcionesBase(CLI::App& sub, OpcionesBase& opciones)
{
    sub.add_option("BASE", opciones.Base, "Base de datos de Access (.mdb, .accdb), o esquema JSON de describe")
        ->required()
        ->type_name("");
    sub.add_option("--password-file", opciones.ArchivoPassword,
                   "Archivo cuya primera línea es la contraseña de la base de datos")
        ->type_name("ARCHIVO");
}

int ErrorDeUso(const CLI::App& app, const std::string& motivo)
{
    const CLI::App* raiz = &app;
    while (raiz->get_parent() != nullptr) raiz = raiz->get_parent();
    // For a subcommand, the root's name is passed as the prefix of its help, so its usage line
    // starts with the program's name.
    std::cerr << "Uso incorrecto: " << motivo << "\n\n" << (raiz == &app ? app.help() : app.help(raiz->get_name()));
    return SalidaUso;
}

EntradaLista* BuscoTabla(std::vector<EntradaLista>& lista, const std::string& pedida)
{
    // An exact match is tried over the whole list first. Only then is case ignored, and the first
    // entry in list order wins: with {"Clientes", "CLIENTES"}, "clientes" finds "Clientes", while
    // "CLIENTES" finds the second.
    for (EntradaLista& e : lista)
        if (e.Nombre == pedida) return &e;
    const std::string buscada = Mayusculas(pedida);
    for (EntradaLista& e : lista)
        if (Mayusculas(e.Nombre) == buscada) return &e;
    return nullptr;
}

std::vector<EntradaLista> LeoTablas(const std::vector<std::string>& pedidas, const std::vector<std::string>& nombres)
{
    std::vector<EntradaLista> lista;
    // Every entry starts ticked only when nothing was asked for. A name asked twice just ticks the
    // same entry again.
    for (const std::string& nombre : nombres) lista.push_back({nombre, pedidas.empty()});
    for (const std::string& pedida : pedidas) {
        EntradaLista* tabla = BuscoTabla(lista, pedida);
        if (tabla == nullptr) throw ErrorUso{"la base de datos no tiene la tabla '" + pedida + "'"};
        tabla->Seleccionada = true;
    }
    return lista;
}

std::unique_ptr<OrigenDatos> AbroOrigen(const std::string& ruta)
{
    // A schema saved by `describe` (and maybe edited) stands for its database.
    const bool json = ruta.size() >= 5 && g_ascii_strcasecmp(ruta.c_str() + ruta.size() - 5, ".json") == 0;
    if (json) return std::make_unique<OrigenJson>();
    return std::make_unique<OrigenAccess>();
}

std::string PasswordPara(const std::string& ruta, const std::string& archivoPassword)
{
    // An empty --password-file counts as not given. A TARVILO_PASSWORD that is set but empty is
    // still used, and no prompt is shown.
    if (!archivoPassword.empty()) return PrimeraLinea(archivoPassword);
    if (const char* variable = std::getenv("TARVILO_PASSWORD")) return variable;
    const Proteccion proteccion = ProteccionDe(ruta);
    if (proteccion == Proteccion::Ninguna) return {};
    // End of input at the prompt gives an empty password.
    if (isatty(STDIN_FILENO)) return PidoSecreto("Contraseña de la base de datos: ").value_or("");
    // Jet's number for a password that does not open the file, with the
    // ways to give one that nobody gave.
    throw ErrorJet(error::PasswordInvalida,
                   "La base de datos '" + ruta + "' está " + (proteccion == Proteccion::Cifrado ? "cifrada" : "protegida") +
                       " con una contraseña y no se ha dado ninguna: désela con --password-file ARCHIVO (su primera "
                       "línea) o en la variable de entorno TARVILO_PASSWORD; en una terminal se pide.");
}

void AvisoSinTablas(const std::string& ruta, const std::string& consecuencia)
{
    std::cerr << "La base de datos '" << ruta << "' no tiene tablas de usuario"
              << (consecuencia.empty() ? "" : ": " + consecuencia) << ".\n";
}

void MuestroError(const ErrorJet& e)
{
    std::cerr << "Error Nro.: " << e.Numero << "\n\n" << e.Descripcion << std::endl;
}

void MuestroOmisiones(const std::string& ruta, const std::vector<Omision>& omisiones)
{
    if (omisiones.empty()) return;
    std::string texto = "La base de datos '" + ruta + "' está dañada en parte: lo demás salió, y se omitió";
    // A single omission follows a bare colon; several follow "lo siguiente:".
    texto += omisiones.size() == 1 ? ":" : " lo siguiente:";
    for (const Omision& o : omisiones) texto += "\n" + o.Objeto + " (" + o.Motivo + ")";
    MuestroError(ErrorJet(error::FormatoNoReconocido, texto));
    // The run has already finished its output; throwing makes Ejecuto return SalidaFallo without
    // showing the error a second time.
    throw SalidaOmisiones{};
}

int Ejecuto(const std::function<void()>& trabajo)
{
    try {
        trabajo();
        return 0;
    } catch (const SalidaOmisiones&) {
        return SalidaFallo;
    } catch (const ErrorJet& e) {
        MuestroError(e);
    } catch (const std::bad_alloc&) {
        // Not a Jet failure: the number is the one Basic gives for running out of memory.
        MuestroError(ErrorJet(7, "Memoria insuficiente."));
    }
    // Reached after an ErrorJet or a memory failure has been shown. Any other exception, ErrorUso
    // included, leaves Ejecuto uncaught.
    return SalidaFallo;
}

}  // namespace tarvilo::cli
