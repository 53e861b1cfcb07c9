// SQLite: the sqlite3 shell of Debian's package over a file of the
// harness's folder for each database, with foreign keys enforced. A script
// loads only when, once in, the file passes PRAGMA integrity_check and
// PRAGMA foreign_key_check: rows that break a key deferred to the end of the
// transaction fail the load there.
#include "arranque.h"
#include "copias.h"

#include "generator/motores/registro.h"

#include <regex>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;

const char* const ConsultaTablas =
    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid";

// The precision and scale of a declared type, from its figures. Generated
// columns are hidden from table_info, not from table_xinfo.
const char* const ConsultaColumnas =
    "SELECT m.name, p.name, CASE WHEN p.\"notnull\" OR p.pk > 0 THEN 'NO' ELSE 'YES' END, p.type, "
    "CASE WHEN instr(p.type, '(') > 0 AND instr(p.type, ',') > 0 "
    "THEN CAST(substr(p.type, instr(p.type, '(') + 1) AS INTEGER) ELSE '' END, "
    "CASE WHEN instr(p.type, '(') > 0 AND instr(p.type, ',') > 0 "
    "THEN CAST(substr(p.type, instr(p.type, ',') + 1) AS INTEGER) ELSE '' END "
    "FROM sqlite_schema m JOIN pragma_table_xinfo(m.name) p "
    "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND p.hidden <> 1 ORDER BY m.rowid, p.cid";

// The primary key from the table's own columns, where an INTEGER PRIMARY
// KEY has no index of its own; every other index but the key's. Each
// index's columns in their order.
const char* const ConsultaIndices =
    "SELECT t, n, p, u, c FROM ("
    "SELECT m.name t, 'PRIMARY' n, '1' p, '1' u, p.name c, p.pk o "
    "FROM sqlite_schema m JOIN pragma_table_info(m.name) p "
    "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND p.pk > 0 "
    "UNION ALL SELECT m.name, l.name, '0', CASE WHEN l.\"unique\" THEN '1' ELSE '0' END, i.name, i.seqno "
    "FROM sqlite_schema m JOIN pragma_index_list(m.name) l JOIN pragma_index_info(l.name) i "
    "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND l.origin <> 'pk') "
    "ORDER BY t, n, o";

class Sqlite : public Servidor {
public:
    Sqlite() : shell_(Busco({"/usr/bin/sqlite3"}, "sqlite3")), carpeta_(Arnes::Uno().CarpetaNueva("sqlite"))
    {
        const Filas version = Consulto(":memory:", "SELECT sqlite_version()");
        static const std::regex mayor(R"(^\d+\.\d+)");
        std::smatch m;
        if (!version.empty() && std::regex_search(version[0][0], m, mayor)) version_ = " " + m.str();
    }

    std::string Nombre() const override { return "SQLite" + version_; }
    int Motor() const override { return *MotorPorNombre("sqlite"); }

    std::string CreoBase() override { return (carpeta_ / ("b" + std::to_string(++bases_) + ".db")).string(); }

    Resultado CargoScript(const std::string& base, const fs::path& script) override
    {
        Orden o = Shell({"-bail", "-cmd", "PRAGMA foreign_keys = ON"}, base, "");
        o.Entrada = script;
        const Salida s = Arnes::Uno().Corro(o);
        if (s.Estado != 0) {
            // "Parse error near line 47: text" or "Runtime error near line 47: text"
            static const std::regex error(R"((Parse|Runtime) error near line (\d+): )");
            std::smatch m;
            if (!std::regex_search(s.Err, m, error)) return Fallo(script, 0, s.Out + s.Err);
            return Fallo(script, std::stoi(m[2]), m[1].str() + " error: " + m.suffix().str());
        }
        const Filas integridad = Consulto(base, "PRAGMA integrity_check");
        if (integridad.size() != 1 || integridad[0] != std::vector<std::string>{"ok"})
            return Fallo(script, 0, "PRAGMA integrity_check:\n" + Texto(integridad));
        const Filas foraneas = Consulto(base, "PRAGMA foreign_key_check");
        if (!foraneas.empty()) return Fallo(script, 0, "PRAGMA foreign_key_check:\n" + Texto(foraneas));
        return Cargado(script);
    }

    Filas Consulto(const std::string& base, const std::string& sql) override
    {
        const Salida s = Arnes::Uno().Corro(Shell({"-list", "-separator", "\t", "-nullvalue", ""}, base, sql));
        CompruebaSalida(s, Nombre() + ": " + sql);
        if (!s.Err.empty()) throw std::runtime_error(Nombre() + ": " + sql + "\n" + s.Err);
        return Tabulado(s.Out);
    }

    Catalogo LeoCatalogo(const std::string& base) override
    {
        return ArmoCatalogo(Consulto(base, ConsultaTablas), Consulto(base, ConsultaColumnas),
                            Consulto(base, ConsultaIndices));
    }

    std::string Destino(const std::string& base) override { return "sqlite:" + base; }

    void Detengo() override {}

private:
    static std::string Texto(const Filas& filas)
    {
        std::string r;
        for (const auto& fila : filas) {
            for (const std::string& v : fila) r += v + "\t";
            r += "\n";
        }
        return r;
    }

    // The shell's options, the database file, and the SQL it runs when not from its input.
    Orden Shell(const std::vector<std::string>& opciones, const std::string& base, const std::string& sql) const
    {
        Orden o{{shell_.string(), "-batch", "-noheader"}};
        o.Argumentos.insert(o.Argumentos.end(), opciones.begin(), opciones.end());
        o.Argumentos.push_back(base);
        if (!sql.empty()) o.Argumentos.push_back(sql);
        return o;
    }

    fs::path shell_;
    fs::path carpeta_;
    std::string version_;
};

}  // namespace

std::unique_ptr<Servidor> ArrancoSqlite() { return std::make_unique<Sqlite>(); }

}  // namespace tarvilo::prueba
