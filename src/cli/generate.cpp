/*
 * Implements the generate subcommand. RegistroGenerate binds the options to a shared
 * OpcionesGenerate, and its runner calls Genero. Genero copies the flags into ParametrosCorrida
 * and Configuracion and reads the --engine and --type pairs. It lists the output files and refuses
 * colliding outputs, or an overwrite question nobody could answer, before it opens the database.
 * It then selects the tables, the tables without rows and the queries without views, and runs
 * GenerarMotores through InterfazTerminal, which answers overwrite questions and limits how often
 * progress is drawn. Row summaries, warnings and omissions are printed last; any ErrorUso thrown
 * along the way becomes the subcommand's usage message.
 */
#include "cli/generate.h"

#include "generator/corrida/corrida.h"
#include "generator/corrida/salida.h"
#include "model/esquema.h"
#include "model/texto.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

namespace tarvilo::cli {

namespace {

namespace fs = std::filesystem;

// Every value the command line sets. CLI11 writes into it while parsing and Genero reads it
// afterwards, so it is held by a shared_ptr that the runner captures.
struct OpcionesGenerate : OpcionesBase {
    // LeoMotores parses each entry, and an engine may appear only once.
    std::vector<std::string> Motores;  // ENGINE[=FILE]
    std::vector<std::string> Tablas;
    // The tables whose rows go (all when none) and those whose rows do not;
    // likewise the saved queries that become views.
    std::vector<std::string> ConFilas, SinFilas, ConVista, SinVista;
    std::vector<std::string> Tipos;    // ENGINE:ACCESSTYPE=NAME
    bool Drop = false, Indices = false, Default = false, NotNull = false, Modernas = false, Foraneas = false,
         Comentarios = false, Validaciones = false, Datos = false, Vistas = false;
    // All three are trimmed in Genero before they reach Configuracion.
    std::string Esquema, TablespaceTablas, TablespaceIndices;
    // A non-empty value turns permissions on; a value made only of blanks is refused in Genero.
    std::string Usuario;
    // CLI11 refuses the two together; Genero turns them into the fixed answer InterfazTerminal
    // gives to overwrite questions.
    bool Sobrescribir = false, Agregar = false;
};

// "0 a 10" and the engines' names, as the registry lists them; `todos`
// names every engine, else the first and the last.
std::string NombresMotores(bool todos)
{
    std::string r = "0 a " + std::to_string(CantidadMotores - 1) + " o ";
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        if (!todos && cual > 0 && cual < CantidadMotores - 1) {
            if (cual == 1) r += ", ...";
            continue;
        }
        if (cual > 0) r += ", ";
        r += MotorDe(cual).NombreCorto.Valor;
    }
    return r;
}

// Turns an engine name or number into its index through MotorPorNombre, or stops with a usage
// error that lists the first and last engines.
int CualDe(const std::string& texto)
{
    const auto cual = MotorPorNombre(texto);
    if (!cual) throw ErrorUso{"motor desconocido: '" + texto + "' (" + NombresMotores(false) + ")"};
    return *cual;
}

// The folder of the database as an absolute path ending in its separator.
std::string CarpetaDe(const std::string& base)
{
    // absolute anchors a relative path to the working folder, lexically_normal drops "." and ".."
    // without touching the disk, and appending an empty component adds the separator:
    // "datos/nwind.mdb" run from /home/x gives "/home/x/datos/".
    return (fs::absolute(fs::path(base)).lexically_normal().parent_path() / "").string();
}

// Marks each engine given to --engine in CHKScript and sets its file in TXTArchivo. The text after
// the first '=' is used as typed; without an '=' the file is the engine's default name in the
// database's folder.
void LeoMotores(const OpcionesGenerate& o, ParametrosCorrida& p)
{
    const std::string carpeta = CarpetaDe(o.Base);
    for (const std::string& pedido : o.Motores) {
        // For "postgresql=out.sql" igual is 10; with no '=', substr(0, npos) takes the whole text
        // as the engine name.
        const auto igual = pedido.find('=');
        const int cual = CualDe(pedido.substr(0, igual));
        // CHKScript doubles as the set of engines already seen, so an engine named twice is
        // refused, even when it is spelled differently.
        if (p.CHKScript[cual]) throw ErrorUso{"motor repetido: '" + pedido + "'"};
        p.CHKScript[cual] = true;
        p.TXTArchivo[cual] =
            igual == std::string::npos ? carpeta + std::string(MotorDe(cual).Archivo.Valor) : pedido.substr(igual + 1);
        // "postgresql=" leaves an empty path, which is refused here instead of failing when the
        // file is written.
        if (p.TXTArchivo[cual].empty()) throw ErrorUso{"falta el archivo del motor: '" + pedido + "'"};
    }
}

// Applies each --type to the equivalence table of one engine and one Access type, replacing the
// type name written for it.
void LeoTipos(const OpcionesGenerate& o, Configuracion& config)
{
    for (const std::string& pedido : o.Tipos) {
        const auto dos = pedido.find(':');
        // The '=' is searched from the ':' onward, so only an '=' after the engine part counts.
        // For "8:Memo=TEXT", dos is 1 and igual is 6, which gives the Access type "Memo" and the
        // name "TEXT".
        const auto igual = pedido.find('=', dos == std::string::npos ? 0 : dos);
        if (dos == std::string::npos || igual == std::string::npos)
            throw ErrorUso{"--type espera MOTOR:TIPOACCESS=NOMBRE: '" + pedido + "'"};
        const int cual = CualDe(pedido.substr(0, dos));
        const int fila = FilaPorNombreAccess(pedido.substr(dos + 1, igual - dos - 1));
        if (fila < 0) throw ErrorUso{"tipo de Access desconocido en '" + pedido + "' (Boolean, Byte, ..., Memo)"};
        const std::string nombre = pedido.substr(igual + 1);
        // A column without a type would make the whole statement fail on the server.
        if (Recortar(nombre).empty()) throw ErrorUso{"--type necesita un nombre de tipo tras '=': '" + pedido + "'"};
        config.Equivalencias(cual, fila, 1) = nombre;
        config.Equivalencias.MarcoPropia(cual, fila);
    }
}

// The upper-cased names of `todos` left out by `--X NAME` (`con`: only
// those named go in) and `--no-X NAME` (`sin`), each name found as
// `busco` finds it or refused.
template <typename Busco>
std::set<std::string> Excluidos(const std::vector<std::string>& todos, const std::vector<std::string>& con,
                                const std::vector<std::string>& sin, Busco busco)
{
    std::set<std::string> fuera;
    if (!con.empty())
        for (const std::string& nombre : todos) fuera.insert(Mayusculas(nombre));
    // busco runs before the erase or insert, so an unknown name throws instead of being ignored.
    for (const std::string& pedido : con) fuera.erase(Mayusculas(busco(pedido)));
    for (const std::string& pedido : sin) fuera.insert(Mayusculas(busco(pedido)));
    return fuera;
}

// --data-table and --no-data-table, among the tables the run writes.
std::set<std::string> TablasSinFilas(const OpcionesGenerate& o, std::vector<EntradaLista> lista)
{
    // Only tables selected by --table count. The lambda also refuses a table that exists but is
    // not selected, so --data-table cannot add one.
    std::vector<std::string> elegidas;
    for (const EntradaLista& e : lista)
        if (e.Seleccionada) elegidas.push_back(e.Nombre);
    return Excluidos(elegidas, o.ConFilas, o.SinFilas, [&](const std::string& pedida) {
        const EntradaLista* tabla = BuscoTabla(lista, pedida);
        if (tabla == nullptr) throw ErrorUso{"la base de datos no tiene la tabla '" + pedida + "'"};
        if (!tabla->Seleccionada) throw ErrorUso{"la tabla '" + pedida + "' no está entre las de --table"};
        return tabla->Nombre;
    });
}

// --view and --no-view, among the saved queries, found whatever the case of their letters.
std::set<std::string> ConsultasSinVista(const OpcionesGenerate& o, const std::vector<Consulta>& consultas)
{
    std::vector<std::string> nombres;
    for (const Consulta& c : consultas) nombres.push_back(c.Name);
    // The lambda returns the stored spelling of the first query whose upper-cased name matches, so
    // Excluidos upper-cases the same text for both lists.
    return Excluidos(nombres, o.ConVista, o.SinVista, [&](const std::string& pedida) {
        for (const std::string& nombre : nombres)
            if (Mayusculas(nombre) == Mayusculas(pedida)) return nombre;
        throw ErrorUso{"la base de datos no tiene la consulta '" + pedida + "'"};
    });
}

// One script file of the run, in the order the run writes them.
struct Salida {
    int Cual;
    bool Indices;
    std::string Ruta;
    // SalidasDe reads it once from the run's options, so every file of a run carries the same
    // version; in this file it serves only to caption the engine in messages.
    Version Escrita;
};

// Lists the files in engine-index order. Each data script is followed by its index script when
// ConArchivoIndices says so for that engine, and that script's path is RutaIndice of the data
// path.
std::vector<Salida> SalidasDe(const ParametrosCorrida& p)
{
    std::vector<Salida> salidas;
    for (int cual = 0; cual < CantidadMotores; ++cual) {
        if (!p.CHKScript[cual]) continue;
        const Version version = VersionDe(p.Opciones);
        salidas.push_back({cual, false, p.TXTArchivo[cual], version});
        if (ConArchivoIndices(cual, p.Opciones))
            salidas.push_back({cual, true, RutaIndice(p.TXTArchivo[cual]), version});
    }
    return salidas;
}

// Gives text such as "el script de índices de <caption> ('out.sql')" for the collision message.
std::string Describo(const Salida& s)
{
    return std::string("el script de ") + (s.Indices ? "índices" : "datos") + " de " +
           std::string(CaptionDe(s.Cual, s.Escrita)) + " ('" + s.Ruta + "')";
}

// Two scripts that would end in one file (whatever the paths that lead
// there) are refused: one would silently replace the other. With --append
// both are kept, one after the other.
void CompruebaColisiones(const std::vector<Salida>& salidas, bool agregar)
{
    // With --append two scripts may share a file, so nothing is checked.
    if (agregar) return;
    std::map<std::string, const Salida*> vistas;
    for (const Salida& s : salidas) {
        // ClaveArchivo gives one key for paths that reach the same file. emplace keeps the first
        // Salida, so the message names the earlier script first.
        const auto [previa, nueva] = vistas.emplace(ClaveArchivo(s.Ruta), &s);
        if (!nueva)
            throw ErrorUso{"dos scripts irían al mismo archivo: " + Describo(*previa->second) + " y " + Describo(s) +
                           "; use --append para escribirlos en él uno tras otro"};
    }
}

bool ConContenido(const std::string& ruta)
{
    std::error_code ec;
    // The error_code overloads make a missing or unreadable path count as empty instead of
    // throwing; an existing empty file does not stop the run here.
    return fs::is_regular_file(ruta, ec) && fs::file_size(ruta, ec) > 0;
}

// Without a terminal nobody can answer the overwrite question: stop before
// writing anything when it would be asked.
void CompruebaSinPregunta(const std::vector<Salida>& salidas)
{
    for (const Salida& s : salidas)
        if (ConContenido(s.Ruta))
            throw ErrorUso{"el archivo " + s.Ruta +
                           " ya existe, y no hay terminal para preguntar si se borra: use --overwrite o --append"};
}

// Answers the generator's overwrite questions from --overwrite or --append, or else from the user,
// and keeps one progress line on standard error that later output replaces.
class InterfazTerminal : public InterfazUsuario {
public:
    enum class Respuesta { Preguntar, Si, No };
    // Progress is drawn only when standard error is a terminal, so redirected output gets no
    // escape sequences.
    explicit InterfazTerminal(Respuesta r) : respuesta_(r), progreso_(isatty(STDERR_FILENO) != 0) {}

    bool PreguntarSiNo(const std::string& texto) override
    {
        // --overwrite answers yes and --append answers no, without asking.
        if (respuesta_ != Respuesta::Preguntar) return respuesta_ == Respuesta::Si;
        // Without a terminal the question cannot be answered, so the run stops with an ErrorJet
        // instead of taking an empty read as no.
        if (!isatty(STDIN_FILENO))
            throw ErrorJet(75, texto + " (no hay terminal para responder: use --overwrite o --append)");
        // The progress line is erased first so that the question does not land after it.
        Limpio();
        std::cerr << texto << " [s/N] " << std::flush;
        std::string linea;
        std::getline(std::cin, linea);
        const std::string r(Recortar(linea));
        // Any other answer, including an empty line or the end of input, means no.
        return r == "s" || r == "S" || r == "si" || r == "sí" || r == "y" || r == "yes";
    }
    void MostrarError(long numero, const std::string& descripcion) override
    {
        Limpio();
        MuestroError(ErrorJet(numero, descripcion));
    }
    // At most twenty progress lines a second: one for each table and engine
    // would cost the terminal more than the run itself on a large database.
    void MostrarProgreso(const std::string& texto) override
    {
        if (!progreso_) return;
        const auto ahora = std::chrono::steady_clock::now();
        // An empty text always passes, to clear the line. A non-empty one is dropped while a line
        // is showing and less than 50 ms have passed: lines at 0, 30 and 60 ms show the first and
        // the third.
        if (!texto.empty() && linea_ && ahora - mostrado_ < std::chrono::milliseconds(50)) return;
        mostrado_ = ahora;
        // "\r\033[K" returns to the start of the line and erases it, so each line replaces the one
        // before.
        std::cerr << "\r\033[K" << texto << std::flush;
        // After an empty text no line is left showing.
        linea_ = !texto.empty();
    }

private:
    // Erases a progress line before other output, so questions and errors start on a clean line.
    void Limpio()
    {
        if (linea_) std::cerr << "\r\033[K" << std::flush;
        linea_ = false;
    }
    Respuesta respuesta_;
    bool progreso_;
    bool linea_ = false;
    // Time of the last progress line drawn. It is unset until then, which does no harm because
    // linea_ starts false.
    std::chrono::steady_clock::time_point mostrado_;
};

// What each script left out, on the error stream: stdout may be a script.
void AvisosDe(const std::vector<ResultadoMotor>& resultados)
{
    for (const ResultadoMotor& r : resultados)
        for (const std::string& aviso : r.Avisos) std::cerr << CaptionDe(r.Cual, r.VersionEscrita) << ": " << aviso << "\n";
    std::cerr << std::flush;
}

// With --data, one line per script written: its rows, and the values that
// went in as NULL because their column cannot hold them.
void ResumoFilas(const std::vector<ResultadoMotor>& resultados)
{
    for (const ResultadoMotor& r : resultados) {
        // Only scripts that were written and that carry rows get a line; a failed script gets
        // none.
        if (r.Estado != EstadoMotor::Escrito || !r.ConFilas) continue;
        // Exactly one row takes the singular "fila".
        std::cout << r.Datos << ": " << Miles(r.Filas) << (r.Filas == 1 ? " fila" : " filas");
        if (r.ValoresNulos > 0)
            std::cout << ", " << Miles(r.ValoresNulos) << (r.ValoresNulos == 1 ? " valor va" : " valores van")
                      << " como NULL (la columna no puede guardarlo; lo dice un comentario en el script)";
        std::cout << '\n';
    }
    std::cout << std::flush;
}

// All checks that need only the command line (engines, types, outputs, collisions, a missing
// terminal) run before the database is opened, and every check runs before anything is written.
int Genero(const OpcionesGenerate& o)
{
    ParametrosCorrida p;
    Configuracion config;
    p.Opciones.Drop = o.Drop;
    p.Opciones.Indices = o.Indices;
    p.Opciones.Default = o.Default;
    p.Opciones.NotNull = o.NotNull;
    p.Opciones.Modernas = o.Modernas;
    p.Opciones.ClavesForaneas = o.Foraneas;
    p.Opciones.Comentarios = o.Comentarios;
    p.Opciones.Validaciones = o.Validaciones;
    // Choosing which tables give their rows, or which queries become views, asks for them.
    p.Opciones.Datos = o.Datos || !o.ConFilas.empty() || !o.SinFilas.empty();
    p.Opciones.Vistas = o.Vistas || !o.ConVista.empty() || !o.SinVista.empty();
    // The blank check below uses the trimmed name, while UsrPermisos keeps the name as typed.
    p.Opciones.Permisos = !o.Usuario.empty();
    p.Opciones.UsrPermisos = o.Usuario;
    if (p.Opciones.Permisos && Recortar(o.Usuario).empty())
        throw ErrorUso{"--grant necesita un usuario que no sea solo blancos"};
    config.Esquema = Recortar(o.Esquema);
    config.TablespaceTablas = Recortar(o.TablespaceTablas);
    config.TablespaceIndices = Recortar(o.TablespaceIndices);
    LeoMotores(o, p);
    LeoTipos(o, config);
    using R = InterfazTerminal::Respuesta;
    // --overwrite is tested first, although CLI11 already refuses it together with --append.
    const R respuesta = o.Sobrescribir ? R::Si : o.Agregar ? R::No : R::Preguntar;
    const std::vector<Salida> salidas = SalidasDe(p);
    CompruebaColisiones(salidas, o.Agregar);
    // An existing non-empty file is an early usage error only when the user would be asked and
    // stdin cannot answer.
    if (respuesta == R::Preguntar && !isatty(STDIN_FILENO)) CompruebaSinPregunta(salidas);

    p.TXTBaseAccess = o.Base;
    // The trimmed path opens the database, while TXTBaseAccess keeps the text as typed.
    const std::string ruta(Recortar(o.Base));
    p.TXTPassword = PasswordPara(ruta, o.ArchivoPassword);
    auto base = AbroOrigen(ruta)->Abrir(ruta, std::string(Recortar(p.TXTPassword)));
    // A source without rows cannot serve --data, so it is refused before any table is listed.
    if (p.Opciones.Datos && !base->TieneFilas())
        throw ErrorUso{"--data necesita una base de datos de Access: el esquema JSON '" + ruta +
                       "' no tiene filas que copiar"};
    p.List1 = LeoTablas(o.Tablas, NombresListables(*base));
    // Must follow List1, because --data-table may name only tables selected there.
    p.SinFilas = TablasSinFilas(o, p.List1);
    // Queries are read only when a view option names one; otherwise SinVista stays as it was.
    if (!o.ConVista.empty() || !o.SinVista.empty()) p.SinVista = ConsultasSinVista(o, base->Consultas());
    // The opened base moves into OrigenAbierto, and the local pointer is not used afterwards.
    OrigenAbierto origen(std::move(base));
    // An empty selection still writes each script, with only its header.
    if (p.List1.empty()) AvisoSinTablas(ruta, "los scripts solo llevan la cabecera");
    InterfazTerminal interfaz(respuesta);
    // Kept alive for the whole of GenerarMotores.
    const ProtejoSenales senales;
    const std::vector<ResultadoMotor> resultados = GenerarMotores(p, config, origen, interfaz);
    if (p.Opciones.Datos) {
        // The empty text erases the last progress line before the row summary goes to standard
        // output.
        interfaz.MostrarProgreso("");
        ResumoFilas(resultados);
    }
    AvisosDe(resultados);
    // What damage left out is the same for every script: said once, and the run did not give everything.
    for (const ResultadoMotor& r : resultados)
        if (!r.Omisiones.empty()) MuestroOmisiones(ruta, r.Omisiones);
    // If any script was not written, the command ends with SalidaFallo.
    return TodosEscritos(resultados) ? 0 : SalidaFallo;
}

}  // namespace

// Registers the options and returns the runner. The options sit in a shared_ptr captured by the
// runner, because CLI11 fills them during parsing and Genero reads them later.
Subcomando RegistroGenerate(CLI::App& app)
{
    auto o = std::make_shared<OpcionesGenerate>();
    CLI::App* sub = AgregoSubcomando(app, "generate", "Escribe los scripts de creación de las tablas para cada motor");
    AgregoOpcionesBase(*sub, *o);
    // Required, so a run without any --engine fails at parse time; take_all collects every value
    // given.
    sub->add_option("--engine", o->Motores,
                    "Motor (" + NombresMotores(true) +
                        ", sin distinguir mayúsculas) y, tras '=', su archivo; sin él, el nombre predeterminado en la "
                        "carpeta de la base")
        ->type_name("MOTOR[=ARCHIVO]")
        ->required()
        ->take_all();
    sub->add_option("--table", o->Tablas,
                    "Tabla a incluir, por su nombre de lista, sin distinguir mayúsculas; sin ninguna, todas")
        ->type_name("TABLA")
        ->take_all();
    sub->add_flag("--drop", o->Drop, "Generar DROP antes de crear cada tabla");
    sub->add_flag("--indices", o->Indices, "Crear el script de índices en un archivo independiente");
    sub->add_flag("--default", o->Default, "Forzar DEFAULT '' en los campos de texto");
    sub->add_flag("--not-null", o->NotNull, "Forzar NOT NULL en los campos numéricos");
    sub->add_flag("--modern", o->Modernas,
                  "Adaptar a las versiones actuales de cada motor (tipos, valores predeterminados, autonuméricos)");
    sub->add_flag("--foreign-keys", o->Foraneas,
                  "Relaciones: las que Access exige, como FOREIGN KEY tras la última tabla");
    sub->add_flag("--comments", o->Comentarios,
                  "Comentarios: las descripciones de tablas y columnas, como las guarda cada motor");
    sub->add_flag("--data", o->Datos,
                  "Datos: las filas de cada tabla como INSERT (COPY en PostgreSQL con --modern), tras las tablas y "
                  "antes de las relaciones y los permisos; no con un esquema JSON");
    sub->add_flag("--checks", o->Validaciones,
                  "Reglas de validación: como restricciones CHECK, y los textos que no admiten la cadena vacía");
    sub->add_flag("--views", o->Vistas,
                  "Consultas como vistas: las de selección y unión que leen solo tablas elegidas, como CREATE VIEW "
                  "tras las tablas; las demás quedan nombradas con su motivo");
    sub->add_option("--data-table", o->ConFilas,
                    "Tabla cuyas filas se escriben (implica --data); sin ninguna, las de todas las tablas elegidas")
        ->type_name("TABLA")
        ->take_all();
    sub->add_option("--no-data-table", o->SinFilas, "Tabla cuyas filas no se escriben (implica --data)")
        ->type_name("TABLA")
        ->take_all();
    sub->add_option("--view", o->ConVista,
                    "Consulta que se escribe como vista (implica --views); sin ninguna, todas las que pueden serlo")
        ->type_name("CONSULTA")
        ->take_all();
    sub->add_option("--no-view", o->SinVista, "Consulta que no se escribe como vista (implica --views)")
        ->type_name("CONSULTA")
        ->take_all();
    sub->add_option("--grant", o->Usuario, "Otorgar permisos sobre las tablas a este usuario")->type_name("USUARIO");
    sub->add_option("--schema", o->Esquema, "Esquema de Oracle")->type_name("ESQUEMA");
    sub->add_option("--tablespace-tables", o->TablespaceTablas, "TableSpace de Oracle para las tablas")
        ->type_name("TABLESPACE");
    sub->add_option("--tablespace-indexes", o->TablespaceIndices, "TableSpace de Oracle para los índices")
        ->type_name("TABLESPACE");
    sub->add_option("--type", o->Tipos, "Cambia una equivalencia (por ejemplo 8:Memo=TEXT)")
        ->type_name("MOTOR:TIPOACCESS=NOMBRE")
        ->take_all();
    auto* si = sub->add_flag("--overwrite", o->Sobrescribir, "Borrar sin preguntar los archivos que ya existen");
    auto* no = sub->add_flag("--append", o->Agregar, "Agregar sin preguntar a los archivos que ya existen");
    // CLI11 refuses --overwrite together with --append at parse time, with an "excludes" error.
    si->excludes(no);
    return {sub, [o, sub] {
                try {
                    int salida = 0;
                    // A nonzero result from Ejecuto takes precedence; otherwise Genero's status is
                    // returned, and an ErrorUso that gets here becomes the subcommand's usage
                    // message.
                    const int r = Ejecuto([&] { salida = Genero(*o); });
                    return r != 0 ? r : salida;
                } catch (const ErrorUso& e) {
                    return ErrorDeUso(*sub, e.Mensaje);
                }
            }};
}

}  // namespace tarvilo::cli
