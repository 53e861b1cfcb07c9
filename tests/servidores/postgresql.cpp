// PostgreSQL: initdb and the postgres server, as the postgres account when
// the suite runs as root (the server refuses root), listening only on a
// socket in its own folder.
#include "arranque.h"
#include "copias.h"

#include <unistd.h>

#include <regex>
#include <sstream>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;
// Debian's 15 when it is there, else the newest version installed.
fs::path CarpetaBinarios()
{
    const fs::path raiz = "/usr/lib/postgresql";
    fs::path elegida = raiz / "15" / "bin";
    if (!fs::exists(elegida / "postgres") && fs::exists(raiz)) {
        int mayor = 0;
        for (const auto& e : fs::directory_iterator(raiz)) {
            const std::string v = e.path().filename().string();
            if (v.find_first_not_of("0123456789") == std::string::npos && fs::exists(e.path() / "bin" / "postgres") &&
                std::stoi(v) > mayor) {
                mayor = std::stoi(v);
                elegida = e.path() / "bin";
            }
        }
    }
    Busco({elegida / "initdb"}, "postgresql-15");
    Busco({elegida / "postgres"}, "postgresql-15");
    Busco({elegida / "psql"}, "postgresql-client-15");
    return elegida;
}

const char* const ConsultaTablas =
    "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') ORDER BY c.oid";

const char* const ConsultaColumnas =
    "SELECT c.relname, a.attname, CASE WHEN a.attnotnull THEN 'NO' ELSE 'YES' END, "
    "format_type(a.atttypid, a.atttypmod), "
    "CASE WHEN a.atttypid = 'numeric'::regtype AND a.atttypmod >= 4 "
    "THEN (((a.atttypmod - 4) >> 16) & 65535)::text ELSE '' END, "
    "CASE WHEN a.atttypid = 'numeric'::regtype AND a.atttypmod >= 4 "
    "THEN ((a.atttypmod - 4) & 65535)::text ELSE '' END "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
    "ORDER BY c.oid, a.attnum";

const char* const ConsultaIndices =
    "SELECT t.relname, i.relname, CASE WHEN x.indisprimary THEN '1' ELSE '0' END, "
    "CASE WHEN x.indisunique THEN '1' ELSE '0' END, a.attname "
    "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
    "JOIN pg_namespace n ON n.oid = t.relnamespace "
    "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(num, orden) "
    "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.num "
    "WHERE n.nspname = 'public' AND t.relkind IN ('r', 'p') ORDER BY t.oid, i.oid, k.orden";

class Postgres : public Servidor {
public:
    Postgres() : bin_(CarpetaBinarios()), carpeta_(Arnes::Uno().CarpetaNueva(CarpetaPropia("postgresql")))
    {
        if (SoyRoot()) {
            cuenta_ = CuentaDe("postgres");
            if (!cuenta_) throw FaltaPaquete("Falta la cuenta postgres: instale el paquete postgresql-15");
            if (chown(carpeta_.c_str(), cuenta_->Uid, cuenta_->Gid) != 0)
                throw std::runtime_error("chown " + carpeta_.string());
        }
        Inicio();
        Arranco();
    }

    std::string Nombre() const override { return "PostgreSQL " + bin_.parent_path().filename().string(); }
    int Motor() const override { return 8; }

    std::string CreoBase() override
    {
        const std::string base = "b" + std::to_string(++bases_);
        Consulto("postgres", "CREATE DATABASE " + base);
        return base;
    }

    Resultado CargoScript(const std::string& base, const fs::path& script) override
    {
        const Salida s = Arnes::Uno().Corro(Cliente(base, {"-v", "ON_ERROR_STOP=1", "-f", script.string()}));
        if (s.Estado == 0) return Cargado(script);
        // "psql:FILE:LINE: ERROR:  text", then the lines that show where.
        static const std::regex error(R"(^psql:.*:(\d+): (ERROR|FATAL):  )");
        std::istringstream in(s.Err);
        std::string linea, texto;
        int donde = 0;
        while (std::getline(in, linea)) {
            std::smatch m;
            if (std::regex_search(linea, m, error)) {
                if (donde != 0) break;
                donde = std::stoi(m[1]);
                linea = m[2].str() + ": " + m.suffix().str();
            } else if (linea.rfind("psql:", 0) == 0)
                continue;
            texto += linea + "\n";
        }
        return Fallo(script, donde, texto.empty() ? s.Out + s.Err : texto);
    }

    Filas Consulto(const std::string& base, const std::string& sql) override
    {
        const Salida s = Arnes::Uno().Corro(Cliente(base, {"-v", "ON_ERROR_STOP=1", "-A", "-t", "-F", "\t", "-c", sql}));
        CompruebaSalida(s, Nombre() + ": " + sql);
        return Tabulado(s.Out);
    }

    Catalogo LeoCatalogo(const std::string& base) override
    {
        return ArmoCatalogo(Consulto(base, ConsultaTablas), Consulto(base, ConsultaColumnas),
                            Consulto(base, ConsultaIndices));
    }

    std::string Destino(const std::string& base) override
    {
        return "postgresql://postgres@/" + base + "?host=" + carpeta_.string();
    }

    void Detengo() override { proceso_.Detengo(); }

private:
    fs::path Datos() const { return carpeta_ / "datos"; }
    fs::path Registro() const { return carpeta_ / "servidor.log"; }

    void Inicio()
    {
        // Sorted as C, but with the letters of Unicode: UPPER() of "í" is
        // "Í" there, as on any server of a real locale and as Access has it.
        Orden o{{(bin_ / "initdb").string(), "-D", Datos().string(), "-A", "trust", "-U", "postgres", "-N", "-E",
                 "UTF8", "--locale=C", "--lc-ctype=C.UTF-8"}};
        o.Como = cuenta_;
        CompruebaSalida(Arnes::Uno().Corro(o), "initdb");
    }

    // Durability buys nothing in a throwaway cluster; shared memory in the
    // data folder goes away with it even after a kill.
    void Arranco()
    {
        Orden o{{(bin_ / "postgres").string(), "-D", Datos().string(), "-k", carpeta_.string(), "-c",
                 "listen_addresses=", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                 "full_page_writes=off", "-c", "dynamic_shared_memory_type=mmap", "-c", "max_connections=20"}};
        o.Como = cuenta_;
        o.SenalFinal = SIGQUIT;  // immediate shutdown, children included
        proceso_.Arranco(o, Registro(), [this] { return Listo(); }, Nombre());
    }

    // The eighth line of postmaster.pid says "ready" once it takes connections.
    bool Listo() const
    {
        std::istringstream in(LeoTexto(Datos() / "postmaster.pid"));
        std::string linea;
        int n = 0;
        while (n < 8 && std::getline(in, linea)) ++n;
        return n == 8 && linea.rfind("ready", 0) == 0;
    }

    Orden Cliente(const std::string& base, std::vector<std::string> args) const
    {
        Orden o{{(bin_ / "psql").string(), "-X", "-q", "-h", carpeta_.string(), "-U", "postgres", "-d", base}};
        o.Argumentos.insert(o.Argumentos.end(), args.begin(), args.end());
        o.Entorno = {"PGCLIENTENCODING=UTF8", "PGOPTIONS=-c client_min_messages=warning"};
        return o;
    }

    fs::path bin_;
    fs::path carpeta_;
    std::optional<Cuenta> cuenta_;
    ProcesoServidor proceso_{SIGINT};  // fast shutdown: no waiting for clients
};

}  // namespace

std::unique_ptr<Servidor> ArrancoPostgres() { return std::make_unique<Postgres>(); }

}  // namespace tarvilo::prueba
