// Firebird embedded: isql-fb opens database files itself through the engine
// library, so there is no server process; its lock files go to its own folder.
#include "arranque.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;

// The engine that embedded access needs, under the multiarch folder.
fs::path MotorEmbebido()
{
    std::vector<fs::path> candidatos;
    for (const auto& e : fs::directory_iterator("/usr/lib"))
        candidatos.push_back(e.path() / "firebird/3.0/plugins/libEngine12.so");
    candidatos.insert(candidatos.begin(), "/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/libEngine12.so");
    return Busco(candidatos, "firebird3.0-server");
}

// Separates the results of several queries in one run of isql.
const std::string Separador = "FIN_DE_CONSULTA";

// isql's SET LIST output: one "NAME value" line per column, a blank line
// between rows; a row of the column Separador ends one query's rows.
std::vector<Filas> Listado(const std::string& texto)
{
    std::vector<Filas> consultas(1);
    std::vector<std::string> fila;
    const auto CierroFila = [&] {
        if (fila.empty()) return;
        consultas.back().push_back(std::move(fila));
        fila.clear();
    };
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea)) {
        const auto fin = linea.find_last_not_of(' ');
        if (fin == std::string::npos) {
            CierroFila();
            continue;
        }
        linea.resize(fin + 1);
        const auto espacio = linea.find(' ');
        if (linea.substr(0, espacio) == Separador) {
            consultas.emplace_back();
            continue;
        }
        std::string valor = espacio == std::string::npos ? "" : linea.substr(linea.find_first_not_of(' ', espacio));
        if (valor == "<null>") valor.clear();
        fila.push_back(std::move(valor));
    }
    CierroFila();
    return consultas;
}

const char* const ConsultaTablas =
    "SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY RDB$RELATION_ID";

// Exact numerics are the integer types with a NUMERIC or DECIMAL subtype or a scale.
const char* const ConsultaColumnas =
    "SELECT TRIM(rf.RDB$RELATION_NAME) AS T, TRIM(rf.RDB$FIELD_NAME) AS C, "
    "IIF(COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1, 'NO', 'YES') AS N, "
    "CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND (f.RDB$FIELD_SUB_TYPE IN (1, 2) OR f.RDB$FIELD_SCALE < 0) "
    "THEN 'NUMERIC' ELSE DECODE(f.RDB$FIELD_TYPE, 7, 'SMALLINT', 8, 'INTEGER', 16, 'BIGINT', 10, 'FLOAT', "
    "27, 'DOUBLE PRECISION', 12, 'DATE', 13, 'TIME', 35, 'TIMESTAMP', 14, 'CHAR', 37, 'VARCHAR', 261, 'BLOB', "
    "23, 'BOOLEAN', 'TIPO ' || f.RDB$FIELD_TYPE) END AS TY, "
    "IIF(f.RDB$FIELD_TYPE IN (7, 8, 16) AND (f.RDB$FIELD_SUB_TYPE IN (1, 2) OR f.RDB$FIELD_SCALE < 0), "
    "CAST(f.RDB$FIELD_PRECISION AS VARCHAR(10)), '') AS P, "
    "IIF(f.RDB$FIELD_TYPE IN (7, 8, 16) AND (f.RDB$FIELD_SUB_TYPE IN (1, 2) OR f.RDB$FIELD_SCALE < 0), "
    "CAST(-f.RDB$FIELD_SCALE AS VARCHAR(10)), '') AS S "
    "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
    "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL "
    "ORDER BY r.RDB$RELATION_ID, rf.RDB$FIELD_POSITION";

const char* const ConsultaIndices =
    "SELECT TRIM(i.RDB$RELATION_NAME) AS T, TRIM(i.RDB$INDEX_NAME) AS I, "
    "IIF(c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY', '1', '0') AS P, IIF(i.RDB$UNIQUE_FLAG = 1, '1', '0') AS U, "
    "TRIM(s.RDB$FIELD_NAME) AS C "
    "FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "LEFT JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 "
    "ORDER BY i.RDB$RELATION_NAME, i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION";

class Firebird : public Servidor {
public:
    Firebird()
        : isql_(Busco({"/usr/bin/isql-fb"}, "firebird3.0-utils")),
          gfix_(Busco({"/usr/bin/gfix"}, "firebird3.0-utils")),
          motor_(MotorEmbebido()),
          carpeta_(Arnes::Uno().CarpetaNueva("firebird"))
    {
        fs::create_directories(carpeta_ / "bloqueos");
        CreoPlantilla();
    }

    std::string Nombre() const override { return "Firebird 3"; }
    int Motor() const override { return 6; }

    // A copy of an empty database file is a new empty database, and far
    // quicker than creating one.
    std::string CreoBase() override
    {
        const fs::path base = carpeta_ / ("b" + std::to_string(++bases_) + ".fdb");
        fs::copy_file(Plantilla(), base);
        return base.string();
    }

    // isql echoes every line it reads (-e) into the same stream as its errors
    // (-m), so the lines echoed before the error are those up to the end of
    // the failing statement: its own line numbers go astray on CR LF files.
    Resultado CargoScript(const std::string& base, const fs::path& script) override
    {
        const Salida s = Arnes::Uno().Corro(Cliente({"-b", "-e", "-m", "-i", script.string(), base}));
        if (s.Estado == 0) return Cargado(script);
        const auto fallo = s.Out.find("Statement failed");
        if (fallo == std::string::npos) return Fallo(script, 0, s.Out + s.Err);
        const int linea = static_cast<int>(std::count(s.Out.begin(), s.Out.begin() + fallo, '\n'));
        static const std::regex posicion(R"(^(At|After) line \d+ in file .*\n?)", std::regex::multiline);
        return Fallo(script, linea, std::regex_replace(s.Out.substr(fallo), posicion, "") + s.Err);
    }

    Filas Consulto(const std::string& base, const std::string& sql) override { return Consultas(base, {sql})[0]; }

    Catalogo LeoCatalogo(const std::string& base) override
    {
        const auto r = Consultas(base, {ConsultaTablas, ConsultaColumnas, ConsultaIndices});
        return ArmoCatalogo(r[0], r[1], r[2]);
    }

    // The embedded engine in this process takes the same folders and user
    // as isql does, through Firebird's own variables.
    std::string Destino(const std::string& base) override
    {
        setenv("FIREBIRD_LOCK", (carpeta_ / "bloqueos").c_str(), 1);
        setenv("FIREBIRD_TMP", carpeta_.c_str(), 1);
        setenv("ISC_USER", "SYSDBA", 1);
        return base;
    }

    void Detengo() override {}

private:
    fs::path Plantilla() const { return carpeta_ / "plantilla.fdb"; }

    // Without forced writes: every commit of a script would wait for the disk.
    void CreoPlantilla()
    {
        const fs::path crea = ArchivoSql("CREATE DATABASE '" + Plantilla().string() +
                                         "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n");
        CompruebaSalida(Arnes::Uno().Corro(Cliente({"-b", "-i", crea.string()})), Nombre() + ": CREATE DATABASE");
        Orden gfix{{gfix_.string(), "-user", "SYSDBA", "-write", "async", Plantilla().string()}};
        gfix.Entorno = Cliente({}).Entorno;
        CompruebaSalida(Arnes::Uno().Corro(gfix), "gfix -write async");
    }

    // Several queries in one run of isql, which takes long to start.
    std::vector<Filas> Consultas(const std::string& base, const std::vector<std::string>& sql)
    {
        std::string texto = "SET LIST ON;\n";
        for (const std::string& s : sql)
            texto += s + ";\nSELECT 1 AS " + Separador + " FROM RDB$DATABASE;\n";
        const Salida s = Arnes::Uno().Corro(Cliente({"-b", "-i", ArchivoSql(texto).string(), base}));
        CompruebaSalida(s, Nombre() + ": " + sql.front());
        auto r = Listado(s.Out);
        if (r.size() != sql.size() + 1) throw std::runtime_error(Nombre() + ": salida de isql inesperada:\n" + s.Out);
        return r;
    }

    // UTF8 as the connection's character set, so that names outside ASCII
    // arrive as the script has them.
    Orden Cliente(std::vector<std::string> args) const
    {
        Orden o{{isql_.string(), "-q", "-ch", "UTF8", "-user", "SYSDBA"}};
        o.Argumentos.insert(o.Argumentos.end(), args.begin(), args.end());
        o.Entorno = {"FIREBIRD_LOCK=" + (carpeta_ / "bloqueos").string(), "FIREBIRD_TMP=" + carpeta_.string()};
        return o;
    }

    fs::path isql_, gfix_, motor_;
    fs::path carpeta_;
};

}  // namespace

std::unique_ptr<Servidor> ArrancoFirebird() { return std::make_unique<Firebird>(); }

}  // namespace tarvilo::prueba
