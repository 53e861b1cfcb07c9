/*
 * Drives the CLI's generate command as a child process through Ejecuto and checks the SQL scripts
 * it leaves on disk: one file per registered engine, identical output whether the schema comes
 * from an Access file or from the JSON that describe prints, balanced statements, table and engine
 * lookup in any letter case, where index files land, usage and runtime errors with their exit
 * codes, and the --data and view options. Each test gets its own temporary folder from the
 * Generate fixture. Every run gets the Reloj environment, so output that two runs must match byte
 * for byte does not depend on when or where they ran.
 */
#include "copias.h"
#include "fixtures.h"
#include "generator/motores/registro.h"
#include "proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

namespace tarvilo {
namespace {

namespace fs = std::filesystem;
using prueba::Ejecuto;

using prueba::LeoTexto;

// Passed as the environment of every run. SOURCE_DATE_EPOCH and TZ pin the time and zone the
// scripts may stamp, so comparisons of whole files between runs hold.
const std::map<std::string, std::string> Reloj{{"SOURCE_DATE_EPOCH", "1078495629"}, {"TZ", "UTC"}};

// Fixture that owns a temporary folder for one test; dir must stay declared after carpeta, because
// members are initialised in declaration order and dir reads carpeta.Ruta().
class Generate : public ::testing::Test {
protected:
    // Every engine into `carpeta`, with `extra` options.
    prueba::Resultado Todos(const std::string& base, const fs::path& carpeta, std::vector<std::string> extra = {})
    {
        // Creates nested folders too, such as dir/"mdb", since generate writes into the folder but
        // the tests never make it themselves.
        fs::create_directories(carpeta);
        std::vector<std::string> args{"generate", base};
        // One --engine per registered engine, as short name = carpeta/default file name, so a run
        // without --indices leaves exactly Registro.size() files in the folder.
        for (const Motor* m : Registro) {
            args.push_back("--engine");
            args.push_back(std::string(m->NombreCorto) + "=" + (carpeta / m->Archivo.Valor).string());
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return Ejecuto(args, Reloj);
    }

    prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
};

// Maps each file name directly inside the folder to its text; subfolders are not entered, and
// keying by name makes two folders compare equal regardless of listing order.
std::map<std::string, std::string> Archivos(const fs::path& carpeta)
{
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r[e.path().filename().string()] = LeoTexto(e.path());
    return r;
}

TEST_F(Generate, NwindForEveryEngine)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const auto r = Todos(nwind.string(), dir);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    // Without --data, generate prints nothing on standard output.
    EXPECT_EQ(r.Out, "");
    const auto archivos = Archivos(dir);
    // One file per engine: no index files are written without --indices.
    ASSERT_EQ(archivos.size(), Registro.size());
    // Each engine quotes a name with a space its own way, and the name comes out upper-cased:
    // "Order Details" becomes ORDER DETAILS.
    const std::pair<const char*, const char*> tablas[] = {
        {"SQLServer65.sql", "CREATE TABLE [ORDER DETAILS]("}, {"SQLServer70.sql", "CREATE TABLE [ORDER DETAILS]("},
        {"SQLMySQL.sql", "CREATE TABLE `ORDER DETAILS`("},     {"SQLPostgres.sql", "CREATE TABLE \"ORDER DETAILS\"("},
        {"SQLDB2-82.sql", "CREATE TABLE \"ORDER DETAILS\"("},  {"SQLOracle8.sql", "CREATE TABLE \"ORDER DETAILS\"("},
        {"SQLSQLite.sql", "CREATE TABLE \"ORDER DETAILS\"("},
    };
    for (const auto& [archivo, texto] : tablas) {
        EXPECT_NE(archivos.at(archivo).find(texto), std::string::npos) << archivo;
        // Scripts use CRLF line ends, and a plain name such as Orders is written without quotes.
        EXPECT_NE(archivos.at(archivo).find("\r\nCREATE TABLE ORDERS(\r\n"), std::string::npos) << archivo;
        // Upper-casing also reaches the non-ASCII letter in the Umsätze table.
        EXPECT_NE(archivos.at(archivo).find("CREATE TABLE UMSÄTZE("), std::string::npos) << archivo;
    }
}

TEST_F(Generate, FromTheJsonThatDescribePrintsGivesTheSameFiles)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const auto descrito = Ejecuto({"describe", nwind.string()});
    ASSERT_EQ(descrito.Salida, 0) << descrito.Err;
    const fs::path json = dir / "nwind.json";
    // Binary mode so the JSON reaches the file with no newline translation.
    std::ofstream(json, std::ios::binary) << descrito.Out;
    // Four option sets, each run once from the .mdb and once from its JSON, into separate folders.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"--drop", "--indices", "--grant", "ventas", "--default", "--not-null"},
          {"--foreign-keys", "--indices"}, {"--foreign-keys", "--modern"}}) {
        ASSERT_EQ(Todos(nwind.string(), dir / "mdb", extra).Salida, 0);
        ASSERT_EQ(Todos(json.string(), dir / "json", extra).Salida, 0);
        EXPECT_EQ(Archivos(dir / "mdb"), Archivos(dir / "json"));
        // The relationships reach the run from the JSON too; the keys go to
        // the index file when there is one.
        const auto con = [&](const char* opcion) {
            return std::find(extra.begin(), extra.end(), opcion) != extra.end();
        };
        // With --indices, the foreign keys move to the engine's index file, so the check reads
        // SQLPostgresidx.sql instead.
        const std::string postgres =
            LeoTexto(dir / "json" / (con("--indices") ? "SQLPostgresidx.sql" : "SQLPostgres.sql"));
        const std::string clave = "FOREIGN KEY (ORDERID) REFERENCES ORDERS (ORDERID) ON DELETE CASCADE;";
        // The key appears exactly when --foreign-keys was given.
        EXPECT_EQ(postgres.find(clave) != std::string::npos, con("--foreign-keys")) << testing::PrintToString(extra);
        // Both folders are emptied so the next option set's comparison sees no files left over,
        // such as an idx file from an earlier set.
        fs::remove_all(dir / "mdb");
        fs::remove_all(dir / "json");
    }
}

// Comment lines aside, every parenthesis opened in a table's statements is
// closed by the end of the table, no list ends in a comma, and no line is a
// lone comma.
void EsperoSentenciasCerradas(const std::string& nombre, const std::string& texto)
{
    std::istringstream lineas(texto);
    std::string linea;
    // Open-parenthesis depth, carried across lines; it must come back to zero before each CREATE
    // TABLE and at the end.
    int profundidad = 0;
    // True when the last non-space character seen was a comma; it carries over line ends, so "  ID
    // INT," followed by a line ")" is caught.
    bool comaPendiente = false;
    int n = 0;
    // n is only the line number for failure messages.
    while (std::getline(lineas, linea)) {
        ++n;
        // getline splits on '\n' only, and the scripts end lines with CRLF; a kept '\r' would
        // count as the last character and clear comaPendiente, hiding a comma that ends a list.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // Only lines that begin with a comment are skipped, so parentheses inside them are not
        // counted.
        if (linea.starts_with("/*") || linea.starts_with("--")) continue;
        if (linea.starts_with("CREATE TABLE")) {
            // A table's statement may only start once everything the previous table opened is
            // closed.
            EXPECT_EQ(profundidad, 0) << nombre << ":" << n;
        }
        EXPECT_NE(linea, ",") << nombre << ":" << n;
        for (char c : linea) {
            if (c == ' ') continue;
            if (c == ')') {
                EXPECT_FALSE(comaPendiente) << nombre << ":" << n << ": comma before ')'";
                --profundidad;
            }
            if (c == '(') ++profundidad;
            // Every non-space character resets the flag, the ')' itself included, so "(A,B)"
            // passes and "(A,)" fails.
            comaPendiente = c == ',';
        }
    }
    EXPECT_EQ(profundidad, 0) << nombre;
}

TEST_F(Generate, EveryStatementIsClosed)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"--indices"}, {"--grant", "u"}, {"--indices", "--grant", "u", "--drop"},
          {"--foreign-keys", "--indices", "--grant", "u", "--drop", "--modern"}}) {
        // The folder is named after the option count; the sets have 0, 1, 2, 4 and 6 options, so
        // each gets its own folder.
        const fs::path carpeta = dir / std::to_string(extra.size());
        ASSERT_EQ(Todos(nwind.string(), carpeta, extra).Salida, 0);
        for (const auto& [archivo, texto] : Archivos(carpeta)) EsperoSentenciasCerradas(archivo, texto);
    }
}

TEST_F(Generate, TablesChosenByListNameInListOrder)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    // Engine 8 is picked by number; Shippers is named before Order Details on the command line.
    const auto r = Ejecuto({"generate", nwind.string(), "--engine", "8=" + (dir / "pg.sql").string(), "--table",
                                 "Shippers", "--table", "Order Details"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    const std::string texto = LeoTexto(dir / "pg.sql");
    const auto detalles = texto.find("-- Tabla Order Details");
    const auto shippers = texto.find("-- Tabla Shippers");
    ASSERT_NE(detalles, std::string::npos);
    ASSERT_NE(shippers, std::string::npos);
    // The script follows the database's order of tables, not the command line's: Order Details
    // comes first although named second.
    EXPECT_LT(detalles, shippers);
    // A table not named, even one related to the named ones, is left out.
    EXPECT_EQ(texto.find("-- Tabla Orders"), std::string::npos);
}

TEST_F(Generate, EnginesAndTablesAreFoundWhateverTheCaseOfTheirNames)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    // Engine names, the engine prefix of --type and table names all match in any letter case.
    const auto r = Ejecuto({"generate", nwind.string(), "--engine", "MYSQL=" + (dir / "my.sql").string(), "--engine",
                            "PostgreSQL=" + (dir / "pg.sql").string(), "--type", "POSTGRESQL:Memo=TEXTO",
                            "--table", "shippers", "--table", "ORDER DETAILS", "--table", "umsätze", "--table",
                            "CATEGORIES"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    // Matching by case raises no warning on the error stream.
    EXPECT_EQ(r.Err, "");
    for (const char* archivo : {"my.sql", "pg.sql"}) {
        const std::string texto = LeoTexto(dir / archivo);
        std::vector<std::string> tablas;
        const std::regex comentario(R"((?:--|/\*) Tabla ([^\r]*?)(?: \*/)?\r)");
        for (auto m = std::sregex_iterator(texto.begin(), texto.end(), comentario); m != std::sregex_iterator(); ++m)
            tablas.push_back((*m)[1]);
        // The names come back as the database spells them, not as typed, and in the database's
        // order.
        EXPECT_EQ(tablas, (std::vector<std::string>{"Order Details", "Shippers", "Categories", "Umsätze"})) << archivo;
    }
    // The --type override reaches the Memo column in the PostgreSQL script.
    EXPECT_NE(LeoTexto(dir / "pg.sql").find(" TEXTO NULL"), std::string::npos);
}

TEST_F(Generate, ADatabaseWithoutUserTablesSaysSoAndWritesOnlyTheHeader)
{
    RUTA_FIXTURE(vacia, "adox_jet4.mdb");
    const auto r = Ejecuto({"generate", vacia.string(), "--engine", "8=" + (dir / "pg.sql").string()}, Reloj);
    // An empty database is not a failure: exit 0, with the notice on standard error only.
    EXPECT_EQ(r.Salida, 0) << r.Err;
    EXPECT_EQ(r.Err, "La base de datos '" + vacia.string() +
                         "' no tiene tablas de usuario: los scripts solo llevan la cabecera.\n");
    // Only the header is written: no "Tabla" comment for any table.
    EXPECT_EQ(LeoTexto(dir / "pg.sql").find("Tabla"), std::string::npos);
}

TEST_F(Generate, DefaultFileInTheDatabaseFolder)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    fs::copy_file(nwind, dir / "Ventas.mdb");
    // Engines given without "=path" write their default file name into the database's own folder;
    // one is chosen by name, the other by number.
    const auto r = Ejecuto({"generate", (dir / "Ventas.mdb").string(), "--engine", "db2", "--engine", "5",
                                 "--indices"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_TRUE(fs::exists(dir / "SQLDB2-82.sql"));
    // With --indices, DB2 gets a separate index file, while MySQL's run writes none.
    EXPECT_TRUE(fs::exists(dir / "SQLDB2-82idx.sql"));
    EXPECT_TRUE(fs::exists(dir / "SQLMySQL.sql"));
    EXPECT_FALSE(fs::exists(dir / "SQLMySQLidx.sql"));
}

TEST_F(Generate, TheIndexFileStaysInTheFolderOfItsDataFile)
{
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[
        {"name":"A","type":4,"size":4,"attributes":0,"required":false,"defaultValue":""}],
        "indexes":[{"name":"AIdx","primary":false,"unique":false,"fields":"+A"}]}]})";
    // A folder with a dot in its name, and the folder the dot would have led to.
    fs::create_directories(dir / "a.b");
    // The index file name comes from the file name alone: pg.sql becomes pgidx.sql, and "script",
    // having no extension, becomes scriptIdx. Taking the dot of the folder "a.b" instead would
    // have sent it to aidx.b, which must stay empty.
    fs::create_directories(dir / "aidx.b");
    const auto r = Ejecuto({"generate", json.string(), "--engine", "postgresql=" + (dir / "a.b" / "pg.sql").string(),
                            "--engine", "db2=" + (dir / "a.b" / "script").string(), "--indices"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    EXPECT_NE(LeoTexto(dir / "a.b" / "pgidx.sql").find("CREATE INDEX AIDX ON T (A);"), std::string::npos);
    EXPECT_NE(LeoTexto(dir / "a.b" / "scriptIdx").find("CREATE INDEX AIDX ON T (A);"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir / "aidx.b"));
}

TEST_F(Generate, TypeAndOracleOptions)
{
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[
        {"name":"Id","type":4,"size":4,"attributes":16,"required":false,"defaultValue":""},
        {"name":"M","type":12,"size":0,"attributes":0,"required":false,"defaultValue":""}],
        "indexes":[{"name":"PK","primary":true,"unique":true,"fields":"+Id"}]}]})";
    // Engine 8 is given both by number and by name in --type. The schema and tablespace names
    // carry surrounding spaces, which the expected text shows trimmed and quoted as "Ventas" and
    // "TI".
    const auto r = Ejecuto({"generate", json.string(), "--engine", "8=" + (dir / "pg.sql").string(), "--engine",
                                 "oracle8=" + (dir / "or.sql").string(), "--type", "8:Memo=VARCHAR", "--type",
                                 "postgresql:Long=SERIAL", "--schema", " Ventas ", "--tablespace-tables", "TT",
                                 "--tablespace-indexes", " TI"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    const std::string pg = LeoTexto(dir / "pg.sql");
    EXPECT_NE(pg.find("             M VARCHAR NULL,\r\n"), std::string::npos) << pg;
    // Overriding Long with SERIAL keeps the counter's default from the sequence T_ID.
    EXPECT_NE(pg.find("ID SERIAL DEFAULT NEXTVAL('T_ID')"), std::string::npos) << pg;
    const std::string ora = LeoTexto(dir / "or.sql");
    EXPECT_NE(ora.find("CREATE TABLE \"Ventas\".\"T\"("), std::string::npos) << ora;
    EXPECT_NE(ora.find(")TABLESPACE \"TT\" STORAGE (MAXEXTENTS UNLIMITED);"), std::string::npos) << ora;
    EXPECT_NE(ora.find("TABLESPACE \"TI\" STORAGE (MAXEXTENTS UNLIMITED);"), std::string::npos) << ora;
}

TEST_F(Generate, UsageErrors)
{
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[],"indexes":[]}]})";
    // Every case is a usage error: exit 2, an error starting "Uso incorrecto: " and the usage
    // line. CantidadMotores is one past the highest engine number, and blank or empty values after
    // --grant and --type count as missing.
    const std::vector<std::vector<std::string>> casos{
        {"generate", json.string()},
        {"generate", json.string(), "--engine", "oracle9"},
        {"generate", json.string(), "--engine", std::to_string(CantidadMotores)},
        {"generate", json.string(), "--engine", "0", "--table", "Falta"},
        {"generate", json.string(), "--engine", "0", "--grant", "   "},
        {"generate", json.string(), "--engine", "0", "--type", "0:OLE=BLOB"},
        {"generate", json.string(), "--engine", "0", "--type", "Memo=TEXT"},
        {"generate", json.string(), "--engine", "0", "--type", "5:Memo="},
        {"generate", json.string(), "--engine", "0", "--type", "mysql:Text=   "},
        {"generate", json.string(), "--engine", "0", "--overwrite", "--append"},
        {"generate", json.string(), "--engine", "0", "--engine", "sqlserver65"},
        {"generate", json.string(), "--engine", "0", "--password", "x"},
    };
    for (const auto& args : casos) {
        const auto r = Ejecuto(args, Reloj);
        EXPECT_EQ(r.Salida, 2) << args.back() << "\n" << r.Err;
        EXPECT_TRUE(r.Err.starts_with("Uso incorrecto: ")) << r.Err;
        EXPECT_NE(r.Err.find("\nUso: tarvilo-cli generate [OPCIONES] BASE\n"), std::string::npos) << r.Err;
    }
    // No usage error writes a file, the last case included, where sqlserver65 would have written
    // this file.
    EXPECT_FALSE(fs::exists(dir / "SQLServer65.sql"));
}

TEST_F(Generate, ExistingFileWithoutTerminalOrAnswer)
{
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[],"indexes":[]}]})";
    std::ofstream(dir / "b.sql") << "viejo";
    const std::string a = "0=" + (dir / "a.sql").string();
    const std::string b = "8=" + (dir / "b.sql").string();

    // Without a terminal and without --overwrite or --append, an existing target stops the run
    // with exit 2 before any engine writes, even the engine listed before it.
    auto r = Ejecuto({"generate", json.string(), "--engine", a, "--engine", b}, Reloj);
    EXPECT_EQ(r.Salida, 2) << r.Err;
    EXPECT_NE(r.Err.find("--overwrite"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(dir / "a.sql")) << "nothing is written before stopping";
    EXPECT_EQ(LeoTexto(dir / "b.sql"), "viejo");

    r = Ejecuto({"generate", json.string(), "--engine", b, "--append"}, Reloj);
    EXPECT_EQ(r.Salida, 0) << r.Err;
    // --append adds the new script right after the old bytes, with no separator.
    EXPECT_TRUE(LeoTexto(dir / "b.sql").starts_with("viejo-- Script para la creación"));

    r = Ejecuto({"generate", json.string(), "--engine", b, "--overwrite"}, Reloj);
    EXPECT_EQ(r.Salida, 0) << r.Err;
    EXPECT_TRUE(LeoTexto(dir / "b.sql").starts_with("-- Script para la creación"));

    // Two engines on one file would need the question too.
    r = Ejecuto({"generate", json.string(), "--engine", a, "--engine", "1=" + (dir / "a.sql").string()}, Reloj);
    EXPECT_EQ(r.Salida, 2) << r.Err;
}

TEST_F(Generate, AFailedEngineIsReportedAndTheOthersRun)
{
    const fs::path json = dir / "s.json";
    std::ofstream(json) << R"({"tables":[{"name":"T","attributes":0,"fields":[],"indexes":[]}]})";
    // The folder "no" does not exist, so engine 0 cannot create its file.
    const auto r = Ejecuto({"generate", json.string(), "--engine", "0=" + (dir / "no" / "a.sql").string(),
                                 "--engine", "8=" + (dir / "b.sql").string()},
                           Reloj);
    // A runtime failure gives exit 1 and reports code 76 with the message, while the next engine
    // still writes its script.
    EXPECT_EQ(r.Salida, 1);
    EXPECT_TRUE(r.Err.starts_with("Error Nro.: 76\n\nNo se ha encontrado la ruta de acceso")) << r.Err;
    EXPECT_TRUE(fs::exists(dir / "b.sql"));
}

TEST_F(Generate, MalformedJsonNamesThePlace)
{
    const fs::path json = dir / "s.json";
    const std::pair<const char*, const char*> casos[] = {
        {R"({"tables":[{"name":"T","attributes":0,"fields":[{"name":"A"}],"indexes":[]}]})",
         "$.tables[0].fields[0]: falta la clave \"type\""},
        // A number no double can hold once aborted the program.
        {R"({"tables":[{"name":"T","attributes":1e400,"fields":[],"indexes":[]}]})", "number overflow parsing '1e400'"},
        {R"({"tables":[{"name":"T\nDROP TABLE X","attributes":0,"fields":[],"indexes":[]}]})",
         "$.tables[0].name: nombre con un carácter de control"},
    };
    for (const auto& [texto, mensaje] : casos) {
        // trunc so no tail of a longer earlier case stays in the file.
        std::ofstream(json, std::ios::binary | std::ios::trunc) << texto;
        const auto r = Ejecuto({"generate", json.string(), "--engine", "0=" + (dir / "a.sql").string()}, Reloj);
        EXPECT_EQ(r.Salida, 1) << r.Err;
        // Bad JSON is a runtime error, exit 1 with code 3343, and no script is started.
        EXPECT_TRUE(r.Err.starts_with("Error Nro.: 3343\n\n")) << r.Err;
        EXPECT_NE(r.Err.find(mensaje), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(dir / "a.sql"));
    }
}

// --data: each script's rows in the summary, the rows in the script between
// the tables and the foreign keys; a JSON schema, which has none, refused
// before anything is written.
TEST_F(Generate, DataWritesTheRowsAndSaysHowManyEachScriptLoads)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    const fs::path pg = dir / "pg.sql", my = dir / "my.sql";
    const auto r = Ejecuto({"generate", nwind.string(), "--engine", "postgresql=" + pg.string(), "--engine",
                            "mysql=" + my.string(), "--data", "--foreign-keys", "--table", "Shippers", "--table",
                            "Orders"},
                           Reloj);
    ASSERT_EQ(r.Salida, 0) << r.Err;
    // Shippers 3 rows, Orders 830; in the engines' order. The original
    // MySQL's DECIMAL, as the type table gives Currency, keeps no cents.
    EXPECT_EQ(r.Out, my.string() +
                         ": 833 filas, 824 valores van como NULL (la columna no puede guardarlo; lo dice un "
                         "comentario en el script)\n" +
                         pg.string() + ": 833 filas\n");
    const std::string texto = LeoTexto(pg);
    // rfind takes the last CREATE TABLE, so the rows must follow every table, not just the first.
    const auto tabla = texto.rfind("CREATE TABLE");
    const auto filas = texto.find("INSERT INTO SHIPPERS");
    const auto pedidos = texto.find("INSERT INTO ORDERS");
    const auto foranea = texto.find("FOREIGN KEY");
    ASSERT_NE(filas, std::string::npos);
    ASSERT_NE(pedidos, std::string::npos);
    ASSERT_NE(foranea, std::string::npos);
    EXPECT_LT(tabla, filas);
    // Shippers' rows come before Orders' rows, although Orders was named second.
    EXPECT_LT(filas, pedidos) << "the parent's rows come first";
    EXPECT_LT(pedidos, foranea);
    // After the rows, the Orders counter's sequence is set with SETVAL.
    EXPECT_NE(texto.find("SELECT SETVAL('ORDERS_ORDERID', "), std::string::npos);

    const auto descrito = Ejecuto({"describe", nwind.string()});
    ASSERT_EQ(descrito.Salida, 0) << descrito.Err;
    const fs::path json = dir / "nwind.json";
    std::ofstream(json, std::ios::binary) << descrito.Out;
    const fs::path otro = dir / "json.sql";
    // A schema read from JSON has no rows, so --data is refused as a usage error and no file is
    // created.
    const auto j = Ejecuto({"generate", json.string(), "--engine", "postgresql=" + otro.string(), "--data"}, Reloj);
    EXPECT_EQ(j.Salida, 2);
    EXPECT_NE(j.Err.find("--data necesita una base de datos de Access"), std::string::npos) << j.Err;
    EXPECT_FALSE(fs::exists(otro));
}

// Which tables give their rows and which queries become views: naming every
// one is the same run as the defaults, byte for byte; leaving one out takes
// out its rows or its view and nothing else.
TEST_F(Generate, RowsPerTableAndViewsPerQuery)
{
    RUTA_FIXTURE(nwind, "nwind.mdb");
    // Runs the PostgreSQL engine on the same three tables with the extra options, writing
    // nombre.sql so each run keeps its own file, and returns its text.
    const auto corro = [&](const std::string& nombre, std::vector<std::string> extra) {
        const fs::path pg = dir / (nombre + ".sql");
        std::vector<std::string> args{"generate", nwind.string(), "--engine", "postgresql=" + pg.string(), "--table",
                                      "Shippers", "--table", "Orders", "--table", "Customers"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = Ejecuto(args, Reloj);
        EXPECT_EQ(r.Salida, 0) << nombre << ": " << r.Err;
        return LeoTexto(pg);
    };
    // These tables make two views: Quarterly Orders and Orders Qry.
    const std::string todo = corro("todo", {"--data", "--views"});
    ASSERT_NE(todo.find("INSERT INTO SHIPPERS"), std::string::npos);
    ASSERT_NE(todo.find("CREATE VIEW \"QUARTERLY ORDERS\""), std::string::npos);
    ASSERT_NE(todo.find("CREATE VIEW \"ORDERS QRY\""), std::string::npos);
    // Naming every table and query, in any letter case, gives the same bytes as --data with
    // --views.
    EXPECT_EQ(corro("nombradas", {"--data-table", "shippers", "--data-table", "Orders", "--data-table", "Customers",
                                  "--view", "Quarterly Orders", "--view", "orders qry"}),
              todo);
    // A query that could not be a view anyway changes nothing.
    EXPECT_EQ(corro("invoices", {"--data", "--views", "--no-view", "Invoices"}), todo);

    // --no-data-table drops only that table's rows: ORDERS is still created, and the others keep
    // their rows.
    const std::string sinPedidos = corro("sinPedidos", {"--no-data-table", "ORDERS", "--views"});
    EXPECT_EQ(sinPedidos.find("INSERT INTO ORDERS"), std::string::npos);
    EXPECT_NE(sinPedidos.find("INSERT INTO SHIPPERS"), std::string::npos);
    EXPECT_NE(sinPedidos.find("INSERT INTO CUSTOMERS"), std::string::npos);
    EXPECT_NE(sinPedidos.find("CREATE TABLE ORDERS"), std::string::npos);
    // --data-table alone gives rows for that table only, and no views are made without --views or
    // --view.
    const std::string soloPedidos = corro("soloPedidos", {"--data-table", "Orders"});
    EXPECT_NE(soloPedidos.find("INSERT INTO ORDERS"), std::string::npos);
    EXPECT_EQ(soloPedidos.find("INSERT INTO SHIPPERS"), std::string::npos);
    EXPECT_EQ(soloPedidos.find("CREATE VIEW"), std::string::npos);

    // A query left out says so where its view would have gone.
    const std::string unaVista = corro("unaVista", {"--view", "Orders Qry"});
    EXPECT_EQ(unaVista.find("CREATE VIEW \"QUARTERLY ORDERS\""), std::string::npos);
    EXPECT_NE(unaVista.find("-- La consulta Quarterly Orders no es vista: el usuario la dejó fuera"), std::string::npos);
    EXPECT_NE(unaVista.find("CREATE VIEW \"ORDERS QRY\""), std::string::npos);
    EXPECT_EQ(unaVista.find("INSERT INTO"), std::string::npos);
    const std::string otraVista = corro("otraVista", {"--no-view", "orders QRY"});
    EXPECT_NE(otraVista.find("CREATE VIEW \"QUARTERLY ORDERS\""), std::string::npos);
    EXPECT_EQ(otraVista.find("CREATE VIEW \"ORDERS QRY\""), std::string::npos);

    struct Caso {
        std::vector<std::string> extra;
        std::string error;
    };
    // Each bad name is a usage error, exit 2, and writes no file; --no-data-table may only name
    // tables already chosen with --table.
    const Caso errores[] = {
        {{"--data-table", "Nada"}, "la base de datos no tiene la tabla 'Nada'"},
        {{"--no-data-table", "Customers"}, "la tabla 'Customers' no está entre las de --table"},
        {{"--view", "Nada"}, "la base de datos no tiene la consulta 'Nada'"},
    };
    for (const Caso& c : errores) {
        std::vector<std::string> args{"generate", nwind.string(), "--engine", "postgresql=" + (dir / "x.sql").string(),
                                      "--table", "Orders"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = Ejecuto(args, Reloj);
        EXPECT_EQ(r.Salida, 2) << c.error;
        EXPECT_NE(r.Err.find(c.error), std::string::npos) << r.Err;
        EXPECT_FALSE(fs::exists(dir / "x.sql"));
    }
}

}  // namespace
}  // namespace tarvilo
