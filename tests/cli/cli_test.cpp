// tarvilo-cli as a process: what it prints, where, and how it exits.
#include "copias.h"
#include "fixtures.h"
#include "model/esquema_json.h"
#include "proceso.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Ejecuto;

// Gives the exact standard error of a failure: Fallo(3024, "X.") gives "Error Nro.: 3024\n\nX.\n".
std::string Fallo(long numero, const std::string& descripcion)
{
    return "Error Nro.: " + std::to_string(numero) + "\n\n" + descripcion + "\n";
}

// A database that needs a password, opened without one and without a terminal to ask on.
std::string SinPassword(const fs::path& ruta, const std::string& como)
{
    // como says how the file is protected, "protegida" for the Jet file and "cifrada" for the
    // encrypted ACCDB files, as the tests below pass it.
    return Fallo(3031, "La base de datos '" + ruta.string() + "' está " + como +
                           " con una contraseña y no se ha dado ninguna: désela con --password-file ARCHIVO (su "
                           "primera línea) o en la variable de entorno TARVILO_PASSWORD; en una terminal se pide.");
}

TEST(Tables, PrintsTheListNamesOneALine)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const auto r = Ejecuto({"tables", nwind.string()});
    EXPECT_EQ(r.Salida, 0);
    // Names come in catalogue order, not sorted, one per line with a final newline, and the
    // non-ASCII name byte for byte.
    EXPECT_EQ(r.Out, "Order Details\nOrders\nProducts\nShippers\nCategories\nCustomers\nEmployees\nSuppliers\nUmsätze\n");
    EXPECT_EQ(r.Err, "");
    // Databases with no user tables still exit 0: nothing on standard output, a notice on standard
    // error.
    for (const char* vacia : {"adox_jet4.mdb", "linked.mdb"}) {
        RUTA_FIXTURE(ruta, vacia);
        const auto v = Ejecuto({"tables", ruta.string()});
        EXPECT_EQ(v.Salida, 0) << vacia << v.Err;
        EXPECT_EQ(v.Out, "") << vacia;
        EXPECT_EQ(v.Err, "La base de datos '" + ruta.string() + "' no tiene tablas de usuario.\n") << vacia;
    }
}

TEST(Password, ComesFromTheFileThenTheEnvironment)
{
    RUTA_FIXTURE(ruta, "password.mdb");
    prueba::CarpetaTemporal temporal;
    // Writes the text as raw bytes, so each line ending is exactly as given, and returns its path.
    const auto archivo = [&](const std::string& nombre, const std::string& texto) {
        prueba::EscriboBytes(temporal / nombre, prueba::Bytes(texto.begin(), texto.end()));
        return (temporal / nombre).string();
    };
    // Only the first line counts as the password; the second line is there to prove that.
    const std::string buena = archivo("buena", "ucanaccess\nla segunda línea no cuenta\n");
    // The CR before the LF must be dropped too, or the password would not match.
    const std::string windows = archivo("windows", "ucanaccess\r\n");
    const std::string mala = archivo("mala", "secreto-1\n");
    const std::string equivocada = Fallo(3031, "No es una contraseña válida.");
    // The cases set the order: --password-file wins over TARVILO_PASSWORD whichever of them is
    // wrong, and an empty variable counts as a wrong password, not as none.
    const struct {
        const char* caso;
        std::vector<std::string> args;
        std::map<std::string, std::string> entorno;
        std::string error;  // none: it opens
    } casos[] = {
        {"archivo", {"--password-file", buena}, {}, ""},
        {"archivo con fin de línea de Windows", {"--password-file", windows}, {}, ""},
        {"variable", {}, {{"TARVILO_PASSWORD", "ucanaccess"}}, ""},
        {"el archivo manda sobre la variable", {"--password-file", buena}, {{"TARVILO_PASSWORD", "secreto-2"}}, ""},
        {"archivo equivocado", {"--password-file", mala}, {{"TARVILO_PASSWORD", "ucanaccess"}}, equivocada},
        {"variable equivocada", {}, {{"TARVILO_PASSWORD", "secreto-3"}}, equivocada},
        {"variable vacía", {}, {{"TARVILO_PASSWORD", ""}}, equivocada},
        {"ninguna, sin terminal", {}, {}, SinPassword(ruta, "protegida")},
    };
    // Every wrong password contains "secreto", so the search after each run catches any of them
    // echoed on either stream.
    for (const auto& c : casos) {
        std::vector<std::string> args{"tables", ruta.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Ejecuto(args, c.entorno);
        // Exit 0 when the case opens, 1 for any error.
        EXPECT_EQ(r.Salida, c.error.empty() ? 0 : 1) << c.caso << r.Err;
        if (!c.error.empty()) {
            EXPECT_EQ(r.Err, c.error) << c.caso;
        }
        // The password is never shown.
        EXPECT_EQ((r.Out + r.Err).find("secreto"), std::string::npos) << c.caso;
    }
}

TEST(Password, AMissingPasswordFileIsAFailure)
{
    RUTA_FIXTURE(ruta, "password.mdb");
    // A password file that cannot be found is a failure of its own, exit 1 with the not-found
    // message.
    const auto r = Ejecuto({"tables", ruta.string(), "--password-file", "/no/existe"});
    EXPECT_EQ(r.Salida, 1);
    EXPECT_EQ(r.Err, Fallo(3024, "No se encuentra el archivo '/no/existe'."));
}

TEST(Password, IsAskedForWithoutEchoOnATerminalAndKeepsWhatWasTypedAhead)
{
    RUTA_FIXTURE(ruta, "password.mdb");
    const std::string pregunta = "Contraseña de la base de datos: ";
    const struct {
        const char* caso;
        std::string espero;  // empty: typed before the program prints anything
        std::string escribo;
        bool sinEco;  // what is typed once the prompt is shown is never shown
        int salida;   // -1: ended by the signal
    } casos[] = {
        {"tras la pregunta", pregunta, "ucanaccess\n", true, 0},
        {"antes de la pregunta", "", "ucanaccess\n", false, 0},
        {"Ctrl-C en la pregunta", pregunta, "\x03", true, -1},
    };
    // Whatever the case, including the Ctrl-C that ends the program by its signal, echo must be on
    // again at the end.
    for (const auto& c : casos) {
        const auto r = prueba::EjecutoEnTerminal({"tables", ruta.string()}, c.espero, c.escribo);
        EXPECT_EQ(r.Salida, c.salida) << c.caso << r.Out;
        // The prompt appears in every case, even when the answer was typed before it.
        EXPECT_NE(r.Out.find(pregunta), std::string::npos) << c.caso << r.Out;
        // Text typed before the prompt may be echoed before echo is turned off, so only the other
        // cases check for it.
        if (c.sinEco) {
            EXPECT_EQ(r.Out.find("ucanaccess"), std::string::npos) << c.caso << r.Out;
        }
        EXPECT_TRUE(r.EcoAlFinal) << c.caso;
    }

    // A database without a password never prompts.
    RUTA_FIXTURE(sin, "nwind.mdb");
    const auto n = prueba::EjecutoEnTerminal({"tables", sin.string()}, "", "");
    EXPECT_EQ(n.Salida, 0);
    EXPECT_EQ(n.Out.find("Contraseña"), std::string::npos) << n.Out;
}

// Access 2007 and later encrypt the whole file with the database password,
// which comes the same ways as for Jet files.
TEST(Password, OpensTheEncryptedAccdbFilesAndRefusesAnyOther)
{
    const struct {
        const char* archivo;
        std::string password;
        std::string tablas;
    } cifradas[] = {
        {"cifradaV2007.accdb", "Test123", "Table1\n"},
        {"cifradaV2013.accdb", "1234", "Customers\n"},
    };
    prueba::CarpetaTemporal temporal;
    for (const auto& c : cifradas) {
        RUTA_FIXTURE(ruta, c.archivo);
        // Each encrypted file is opened three ways: the variable, a password file (with describe),
        // and the terminal prompt.
        const auto variable = Ejecuto({"tables", ruta.string()}, {{"TARVILO_PASSWORD", c.password}});
        EXPECT_EQ(variable.Salida, 0) << c.archivo << variable.Err;
        EXPECT_EQ(variable.Out, c.tablas) << c.archivo;

        prueba::EscriboTexto(temporal / "clave", c.password + "\n");
        const auto archivo = Ejecuto({"describe", ruta.string(), "--password-file", (temporal / "clave").string()});
        EXPECT_EQ(archivo.Salida, 0) << c.archivo << archivo.Err;
        EXPECT_NE(archivo.Out.find("\"name\": \"Field1\""), std::string::npos) << c.archivo << archivo.Out;

        const auto terminal =
            prueba::EjecutoEnTerminal({"tables", ruta.string()}, "Contraseña de la base de datos: ", c.password + "\n");
        EXPECT_EQ(terminal.Salida, 0) << c.archivo << terminal.Out;
        // The terminal ends its lines with CR LF.
        EXPECT_NE(terminal.Out.find(c.tablas.substr(0, c.tablas.size() - 1) + "\r\n"), std::string::npos)
            << c.archivo << terminal.Out;
        EXPECT_EQ(terminal.Out.find(c.password), std::string::npos) << c.archivo << terminal.Out;

        // A wrong password gives the same message as for the Jet file.
        const auto mala = Ejecuto({"tables", ruta.string()}, {{"TARVILO_PASSWORD", "secreto-5"}});
        EXPECT_EQ(mala.Salida, 1) << c.archivo;
        EXPECT_EQ(mala.Err, Fallo(3031, "No es una contraseña válida.")) << c.archivo;
        EXPECT_EQ((mala.Out + mala.Err).find("secreto"), std::string::npos) << c.archivo;
        // Without any password and no terminal to ask on, every subcommand says how to give one.
        const std::string script = (temporal / "script.sql").string();
        // Every subcommand fails the same way before writing anything, so generate leaves no
        // script.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"tables", ruta.string()}, {"describe", ruta.string()}, {"queries", ruta.string()},
              {"generate", ruta.string(), "--engine", "8=" + script}}) {
            const auto ninguna = Ejecuto(args);
            EXPECT_EQ(ninguna.Salida, 1) << c.archivo << " " << args[0];
            EXPECT_EQ(ninguna.Out, "") << c.archivo << " " << args[0];
            EXPECT_EQ(ninguna.Err, SinPassword(ruta, "cifrada")) << c.archivo << " " << args[0];
        }
        EXPECT_FALSE(fs::exists(script)) << c.archivo;
    }
}

TEST(Describe, PrintsTheRecordsAsTheJsonSchemaReadsThem)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    // "orders" still finds Orders, and the output follows the order asked for, not the
    // catalogue's, where Order Details comes first.
    const auto r = Ejecuto({"describe", ruta.string(), "orders", "Order Details"});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // Reading the output back with EsquemaDesdeJson shows it is the schema format.
    const auto tablas = EsquemaDesdeJson(r.Out).Tablas;
    ASSERT_EQ(tablas.size(), 2u);
    EXPECT_EQ(tablas[0].Name, "Orders");
    EXPECT_EQ(tablas[0].Fields[0].Name, "OrderID");
    EXPECT_EQ(tablas[0].Fields[0].Attributes, 16);
    EXPECT_EQ(tablas[1].Name, "Order Details");
    // Index fields are listed with a + before each and separated by semicolons.
    EXPECT_EQ(tablas[1].Indexes[2].Fields, "+OrderID;+ProductID");
    EXPECT_NE(r.Out.find("\"listName\": \"Orders\""), std::string::npos);
}

TEST(Describe, WithoutTablesDescribesTheWholeListInOrder)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    const auto r = Ejecuto({"describe", ruta.string()});
    ASSERT_EQ(r.Salida, 0) << r.Err;
    std::vector<std::string> nombres;
    // With no names, describe gives every table in the order tables prints them.
    for (const TableDef& t : EsquemaDesdeJson(r.Out).Tablas) nombres.push_back(t.Name);
    EXPECT_EQ(nombres, (std::vector<std::string>{"Order Details", "Orders", "Products", "Shippers", "Categories",
                                                 "Customers", "Employees", "Suppliers", "Umsätze"}));
}

TEST(Describe, ATableNoneHasIsAFailure)
{
    RUTA_FIXTURE(ruta, "nwind.mdb");
    // One unknown name fails the whole command: nothing is printed even for Orders.
    const auto r = Ejecuto({"describe", ruta.string(), "Orders", "Pedidos"});
    EXPECT_EQ(r.Salida, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, Fallo(3265, "Elemento no encontrado en esta colección."));
}

// Damage confined to one object leaves it out: the command gives the rest,
// and exits with 1 and the list of what it left out when that was needed
// for what was asked, with 0 when it was not.
TEST(Omisiones, WhatIsNeededAndLeftOutMakesTheExitStatus)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    // Pages are 2048 bytes; the error texts below confirm page 77 as Customers' definition and
    // page 81 as one of its data pages.
    constexpr std::size_t Tam = 2048, DefinicionClientes = 77, DatosClientes = 81;
    prueba::CarpetaTemporal temporal;
    const prueba::Bytes original = prueba::LeoBytes(nwind);
    // Customers' definition page holding the catalog's; a page of its rows emptied.
    prueba::Bytes definicion = original, filas = original;
    // Page 2 is copied over page 77, starting at byte 77 * 2048 = 157696, so Customers' definition
    // page holds another table's.
    std::copy_n(original.begin() + 2 * Tam, Tam, definicion.begin() + DefinicionClientes * Tam);
    // Zeroing page 81, bytes 165888 to 167935, makes it no longer a data page of Customers.
    std::fill_n(filas.begin() + DatosClientes * Tam, Tam, 0);
    const std::string sinDefinicion = (temporal / "definicion.mdb").string();
    const std::string sinFilas = (temporal / "filas.mdb").string();
    prueba::EscriboBytes(sinDefinicion, definicion);
    prueba::EscriboBytes(sinFilas, filas);
    const std::string script = (temporal / "s.sql").string();
    // Builds a generate command to PostgreSQL with --overwrite plus the given extras.
    const auto genero = [&](const std::string& base, std::vector<std::string> mas) {
        std::vector<std::string> a{"generate", base, "--engine", "postgresql=" + script, "--overwrite"};
        a.insert(a.end(), mas.begin(), mas.end());
        return a;
    };
    // Fragments the error must contain when each object is left out.
    const std::string tabla = "la tabla Customers (la página 77, donde el catálogo pone la definición de la tabla "
                              "Customers, tiene la de otra tabla: ";
    const std::string susFilas = "las filas de la tabla Customers tras sus 30 primeras (la página 81 de la tabla "
                                 "Customers no es una de sus páginas de datos)";
    // Only the cases that need the damaged object end with 1: tables and describe of another table
    // do not read Customers' definition, and without --data generate does not read its rows.
    const struct {
        const char* caso;
        std::vector<std::string> argumentos;
        int salida;
        std::string omitido;  // in the error, when the status is 1
    } casos[] = {
        {"tables lee solo el catálogo", {"tables", sinDefinicion}, 0, ""},
        {"describe de toda la base", {"describe", sinDefinicion}, 1, tabla},
        {"describe de otra tabla", {"describe", sinDefinicion, "Orders"}, 0, ""},
        {"generate de todas las tablas", genero(sinDefinicion, {}), 1, tabla},
        {"generate de otra tabla", genero(sinDefinicion, {"--table", "Orders"}), 0, ""},
        {"describe no lee las filas", {"describe", sinFilas}, 0, ""},
        {"generate sin las filas", genero(sinFilas, {}), 0, ""},
        {"generate con las filas", genero(sinFilas, {"--data"}), 1, susFilas},
    };
    for (const auto& c : casos) {
        const auto r = Ejecuto(c.argumentos);
        EXPECT_EQ(r.Salida, c.salida) << c.caso << ": " << r.Err;
        if (c.salida == 0) continue;
        // The database path is the second argument in every case, generate's included.
        const std::string base = c.argumentos[1];
        // rfind from position 0 returns 0 only when the text begins with the prefix.
        EXPECT_EQ(r.Err.rfind("Error Nro.: 3343\n\nLa base de datos '" + base +
                                  "' está dañada en parte: lo demás salió, y se omitió:\n",
                              0),
                  0u)
            << c.caso << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.omitido), std::string::npos) << c.caso << ": " << r.Err;
    }
    // What describe leaves out is all it leaves out of its document.
    const auto descrita = Ejecuto({"describe", sinDefinicion});
    std::vector<std::string> nombres;
    for (const TableDef& t : EsquemaDesdeJson(descrita.Out).Tablas) nombres.push_back(t.Name);
    EXPECT_EQ(nombres, (std::vector<std::string>{"Order Details", "Orders", "Products", "Shippers", "Categories",
                                                 "Employees", "Suppliers", "Umsätze"}));
}

// One failure and nothing else: no libmdb noise, no partial output.
TEST(Fallos, EachBadFileGivesOneFailure)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    prueba::CarpetaTemporal temporal;
    const std::string falta = (temporal / "falta.mdb").string();
    const std::string vacio = (temporal / "vacio.mdb").string();
    const std::string cortado = (temporal / "cortado.mdb").string();
    const std::string texto = (temporal / "texto.mdb").string();
    prueba::EscriboBytes(vacio, {});
    prueba::Bytes parte = prueba::LeoBytes(nwind);
    // Two whole pages and 1000 bytes more, 5096 bytes in all.
    parte.resize(2 * 2048 + 1000);
    prueba::EscriboBytes(cortado, parte);
    // A file of 3000 'x' bytes: plain text, not a database.
    const std::string lineas(3000, 'x');
    prueba::EscriboBytes(texto, prueba::Bytes(lineas.begin(), lineas.end()));
    // A missing file gives 3024; empty, truncated and text files all give 3343 with one message.
    const std::pair<std::string, std::string> casos[] = {
        {falta, Fallo(3024, "No se encuentra el archivo '" + falta + "'.")},
        {vacio, Fallo(3343, "Formato de base de datos no reconocido '" + vacio + "'.")},
        {cortado, Fallo(3343, "Formato de base de datos no reconocido '" + cortado + "'.")},
        {texto, Fallo(3343, "Formato de base de datos no reconocido '" + texto + "'.")},
    };
    // For both subcommands, exit 1, nothing on standard output, exactly one failure on standard
    // error.
    for (const auto& [ruta, error] : casos)
        for (const char* sub : {"tables", "describe"}) {
            const auto r = Ejecuto({sub, ruta});
            EXPECT_EQ(r.Salida, 1) << sub << " " << ruta;
            EXPECT_EQ(r.Out, "") << sub << " " << ruta;
            EXPECT_EQ(r.Err, error) << sub << " " << ruta;
        }
}

// Words of CLI11's own English that must never reach the user.
const char* const Ingles[] = {"Usage", "Options", "Subcommands", "Positionals", "required", "missing",
                              "excludes", "expected", " TEXT", "REQUIRED", "DATABASE", "not "};

// Each English word found fails the check once, naming the case and the text.
void EsperoSoloEspanol(const std::string& texto, const std::string& caso)
{
    for (const char* palabra : Ingles) EXPECT_EQ(texto.find(palabra), std::string::npos) << caso << ": " << texto;
}

TEST(Uso, BadUsageSaysWhyInSpanishAndShowsTheUsageUnderTheProgramsName)
{
    const struct {
        std::vector<std::string> args;
        std::string motivo;
        std::string uso;
    } casos[] = {
        {{}, "falta el subcomando", "Uso: tarvilo-cli [OPCIONES] SUBCOMANDO"},
        {{"tables"}, "falta BASE", "Uso: tarvilo-cli tables [OPCIONES] BASE"},
        {{"listar", "x.mdb"},
         "subcomando desconocido: 'listar' (los subcomandos son tables, describe, queries, generate o migrate)\n",
         "Uso: tarvilo-cli [OPCIONES] SUBCOMANDO"},
        // A word after an option that does not exist may be its value: it is never named.
        {{"--password", "clave", "tables"}, "", "Uso: tarvilo-cli"},
        {{"tables", "x.mdb", "--password", "clave"}, "sobran argumentos", "Uso: tarvilo-cli tables"},
        {{"describe", "--password-file"}, "falta el valor de --password-file", "Uso: tarvilo-cli describe"},
        {{"generate", "x.mdb"}, "falta --engine", "Uso: tarvilo-cli generate [OPCIONES] BASE"},
        {{"generate", "x.mdb", "--engine"}, "falta el valor de --engine", "Uso: tarvilo-cli generate"},
        {{"generate", "x.mdb", "--engine", "0", "--overwrite", "--append"},
         "--overwrite y --append no pueden ir juntas", "Uso: tarvilo-cli generate"},
        {{"generate", "x.mdb", "--engine", "0", "--drop=clave"}, "valor no válido para --drop",
         "Uso: tarvilo-cli generate"},
        {{"generate", "x.mdb", "--engine", "oracle9"}, "motor desconocido: 'oracle9'", "Uso: tarvilo-cli generate"},
    };
    for (const auto& c : casos) {
        const std::string caso = testing::PrintToString(c.args);
        const auto r = Ejecuto(c.args);
        // Bad usage always exits 2, printing only to standard error.
        EXPECT_EQ(r.Salida, 2) << caso;
        EXPECT_EQ(r.Out, "") << caso;
        // The reason follows "Uso incorrecto: " at the very start; an empty motivo accepts any
        // reason.
        EXPECT_TRUE(r.Err.starts_with("Uso incorrecto: " + c.motivo)) << caso << ": " << r.Err;
        // The usage line starts a line of its own under the reason.
        EXPECT_NE(r.Err.find("\n" + c.uso), std::string::npos) << caso << ": " << r.Err;
        // A value given on the command line, such as a password, never reaches the message.
        EXPECT_EQ(r.Err.find("clave"), std::string::npos) << caso << ": " << r.Err;
        EsperoSoloEspanol(r.Err, caso);
    }
}

TEST(Uso, TheHelpOfEverySubcommandIsSpanish)
{
    // Every help exits 0 on standard output, with nothing on standard error, under the program's
    // name.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"tables", "--help"},
                                                 {"describe", "--help"}, {"generate", "--help"},
                                                 {"migrate", "--help"}}) {
        const std::string caso = testing::PrintToString(args);
        const auto r = Ejecuto(args);
        EXPECT_EQ(r.Salida, 0) << caso;
        EXPECT_EQ(r.Err, "") << caso;
        EXPECT_NE(r.Out.find("Uso: tarvilo-cli"), std::string::npos) << caso << ": " << r.Out;
        EsperoSoloEspanol(r.Out, caso);
    }
    const auto ayuda = Ejecuto({"--help"});
    // The general help lists each subcommand at the start of a line, indented two spaces and
    // followed by a space.
    for (const char* sub : {"tables", "describe", "generate", "migrate"})
        EXPECT_NE(ayuda.Out.find("\n  " + std::string(sub) + " "), std::string::npos) << sub << ": " << ayuda.Out;
    // The one-line migrations, first thing a user may want.
    for (const char* ejemplo : {"\n  tarvilo-cli migrate nwind.mdb sqlite:nwind.sqlite\n",
                                "\n  tarvilo-cli migrate nwind.mdb postgresql://ana@localhost/ventas"})
        EXPECT_NE(ayuda.Out.find(ejemplo), std::string::npos) << ayuda.Out;
    // The help asked of a subcommand that does not exist is the general one.
    const auto desconocido = Ejecuto({"exporta", "--help"});
    // Help asked of an unknown subcommand exits 0 with the general help, not a usage error.
    EXPECT_EQ(desconocido.Salida, 0);
    EXPECT_EQ(desconocido.Out, ayuda.Out);
    EXPECT_EQ(desconocido.Err, "");
}

}  // namespace
}  // namespace tarvilo
