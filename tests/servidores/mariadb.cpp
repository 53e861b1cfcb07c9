// MariaDB: mariadb-install-db and mariadbd without networking, on a socket in
// its own folder, with none of the machine's option files.
#include "arranque.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <regex>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;
// utf8mb4 as Debian's own server configuration sets it; the rest trades
// durability, worthless here, for a quick start.
std::vector<std::string> OpcionesServidor(const fs::path& datos)
{
    std::vector<std::string> o{"--no-defaults",
                               "--datadir=" + datos.string(),
                               "--character-set-server=utf8mb4",
                               "--collation-server=utf8mb4_general_ci",
                               "--skip-name-resolve",
                               "--skip-log-bin",
                               "--innodb-log-file-size=4M",
                               "--innodb-buffer-pool-size=16M",
                               "--innodb-flush-log-at-trx-commit=0",
                               "--innodb-doublewrite=0",
                               "--innodb-flush-method=nosync",
                               // Several servers at once could exhaust the kernel's asynchronous I/O contexts.
                               "--innodb-use-native-aio=0"};
    if (SoyRoot()) o.push_back("--user=root");
    return o;
}

bool AceptaConexiones(const fs::path& socket)
{
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    std::strncpy(direccion.sun_path, socket.c_str(), sizeof direccion.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool si = connect(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) == 0;
    close(s);
    return si;
}

const char* const ConsultaTablas =
    "SELECT TABLE_NAME FROM information_schema.TABLES "
    "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME";

const char* const ConsultaColumnas =
    "SELECT TABLE_NAME, COLUMN_NAME, IS_NULLABLE, COLUMN_TYPE, "
    "IF(DATA_TYPE = 'decimal', NUMERIC_PRECISION, ''), IF(DATA_TYPE = 'decimal', NUMERIC_SCALE, '') "
    "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (SELECT TABLE_NAME FROM "
    "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE') "
    "ORDER BY TABLE_NAME, ORDINAL_POSITION";

const char* const ConsultaIndices =
    "SELECT TABLE_NAME, INDEX_NAME, IF(INDEX_NAME = 'PRIMARY', '1', '0'), IF(NON_UNIQUE = 0, '1', '0'), "
    "COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
    "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX";

class MariaDB : public Servidor {
public:
    MariaDB()
        : servidor_(Busco({"/usr/sbin/mariadbd"}, "mariadb-server")),
          instalador_(Busco({"/usr/bin/mariadb-install-db"}, "mariadb-server")),
          cliente_(Busco({"/usr/bin/mariadb"}, "mariadb-client")),
          carpeta_(Arnes::Uno().CarpetaNueva(CarpetaPropia("mariadb")))
    {
        Orden instalo{{instalador_.string(), "--auth-root-authentication-method=normal", "--skip-test-db"}};
        const auto opciones = OpcionesServidor(carpeta_ / "datos");
        instalo.Argumentos.insert(instalo.Argumentos.begin() + 1, opciones.begin(), opciones.end());
        CompruebaSalida(Arnes::Uno().Corro(instalo), "mariadb-install-db");
        Arranco();
        const Filas version = Consulto("", "SELECT VERSION()");
        static const std::regex mayor(R"(^\d+\.\d+)");
        std::smatch m;
        if (!version.empty() && std::regex_search(version[0][0], m, mayor)) version_ = " " + m.str();
    }

    std::string Nombre() const override { return "MariaDB" + version_; }
    int Motor() const override { return 5; }

    std::string CreoBase() override
    {
        const std::string base = "b" + std::to_string(++bases_);
        Consulto("", "CREATE DATABASE " + base);
        return base;
    }

    Resultado CargoScript(const std::string& base, const fs::path& script) override
    {
        Orden o = Cliente(base, {});
        o.Entrada = script;
        const Salida s = Arnes::Uno().Corro(o);
        if (s.Estado == 0) return Cargado(script);
        // "ERROR 1064 (42000) at line 47: text"
        static const std::regex error(R"(ERROR (\d+) \(([^)]*)\) at line (\d+): )");
        std::smatch m;
        if (!std::regex_search(s.Err, m, error)) return Fallo(script, 0, s.Out + s.Err);
        return Fallo(script, std::stoi(m[3]), "ERROR " + m[1].str() + " (" + m[2].str() + "): " + m.suffix().str());
    }

    Filas Consulto(const std::string& base, const std::string& sql) override
    {
        const Salida s = Arnes::Uno().Corro(Cliente(base, {"-N", "-B", "-r", "-e", sql}));
        CompruebaSalida(s, Nombre() + ": " + sql);
        Filas filas = Tabulado(s.Out);
        for (auto& fila : filas)
            for (auto& valor : fila)
                if (valor == "NULL") valor.clear();
        return filas;
    }

    Catalogo LeoCatalogo(const std::string& base) override
    {
        return ArmoCatalogo(Consulto(base, ConsultaTablas), Consulto(base, ConsultaColumnas),
                            Consulto(base, ConsultaIndices));
    }

    std::string Destino(const std::string& base) override
    {
        return "mysql://root@localhost/" + base + "?socket=" + Socket().string();
    }

    void Detengo() override { proceso_.Detengo(); }

private:
    fs::path Socket() const { return carpeta_ / "mariadb.sock"; }
    fs::path Registro() const { return carpeta_ / "servidor.log"; }

    void Arranco()
    {
        Orden o{{servidor_.string()}};
        const auto opciones = OpcionesServidor(carpeta_ / "datos");
        o.Argumentos.insert(o.Argumentos.end(), opciones.begin(), opciones.end());
        o.Argumentos.insert(o.Argumentos.end(), {"--skip-networking", "--socket=" + Socket().string(),
                                                 "--pid-file=" + (carpeta_ / "mariadb.pid").string(),
                                                 "--tmpdir=" + carpeta_.string()});
        proceso_.Arranco(o, Registro(), [this] { return AceptaConexiones(Socket()); }, Nombre());
    }

    Orden Cliente(const std::string& base, std::vector<std::string> args) const
    {
        Orden o{{cliente_.string(), "--no-defaults", "--socket=" + Socket().string(), "--user=root",
                 "--default-character-set=utf8mb4", "--skip-print-query-on-error"}};
        o.Argumentos.insert(o.Argumentos.end(), args.begin(), args.end());
        if (!base.empty()) o.Argumentos.push_back(base);
        return o;
    }

    fs::path servidor_, instalador_, cliente_;
    fs::path carpeta_;
    std::string version_;
    ProcesoServidor proceso_{SIGTERM};
};

}  // namespace

std::unique_ptr<Servidor> ArrancoMariaDB() { return std::make_unique<MariaDB>(); }

}  // namespace tarvilo::prueba
