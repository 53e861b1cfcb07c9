// MariaDB and MySQL through MariaDB Connector/C. Rows go through one
// prepared INSERT executed once per batch of rows with array binding
// (MariaDB's bulk protocol), inside one transaction per table; a server
// without that protocol (MySQL) takes the same statement once per row.
// Array binding was measured against LOAD DATA LOCAL INFILE fed by the
// program from the rows as they are read: over bigdata.mdb's 150,000 rows
// it cost the server about a quarter less processor time for the same wall
// time, it reports a refused row as an error where LOCAL makes it a
// warning, and it needs no local_infile on the server (off by default on
// MySQL 8). Rows come back unbuffered.
#include "destinos/motores_destino.h"
#include "destinos/valores_destino.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <chrono>
#include <cstring>
#include <optional>

namespace tarvilo::destinos {

namespace {

using Reloj = std::chrono::steady_clock;

Falla FallaDe(unsigned codigo)
{
    switch (codigo) {
    case ER_ACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR: return Falla::Autenticacion;
    case ER_BAD_DB_ERROR: return Falla::BaseInexistente;
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_UNKNOWN_HOST:
    case CR_IPSOCK_ERROR: return Falla::Conexion;
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case ER_SERVER_SHUTDOWN:
    case ER_CONNECTION_KILLED: return Falla::Perdida;
    case ER_DUP_ENTRY:
    case ER_BAD_NULL_ERROR:
    case ER_NO_REFERENCED_ROW_2:
    case ER_ROW_IS_REFERENCED_2:
    case ER_DATA_TOO_LONG:
    case ER_WARN_DATA_OUT_OF_RANGE:
    case ER_TRUNCATED_WRONG_VALUE:
    case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
    case ER_CONSTRAINT_FAILED: return Falla::Restriccion;
    case ER_RECORD_FILE_FULL:
    case ER_DISK_FULL: return Falla::Espacio;
    case ER_LOCK_WAIT_TIMEOUT:
    case ER_STATEMENT_TIMEOUT: return Falla::Tiempo;
    default: return Falla::Servidor;
    }
}

// A value as the text the server reads for its column; texts and binary
// data go as their bytes.
std::string_view TextoDe(const Valor& v, std::string& x)
{
    x.clear();
    switch (v.Tipo) {
    case Valor::Clase::Texto: return v.Texto;
    case Valor::Clase::Binario: return {reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size()};
    case Valor::Clase::Guid: x = TextoGuid(v.Bytes); break;
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: {
        Momento m;
        if (MomentoDe(v, m)) AgregoMomento(x, m);
        break;
    }
    case Valor::Clase::Simple: {
        // MariaDB reads a float's shortest digits as a double, which for the
        // largest floats passes FLOAT's range: the float's own value goes.
        Valor doble = v;
        doble.Tipo = Valor::Clase::Doble;
        AgregoNumero(x, doble);
        break;
    }
    default: AgregoNumero(x, v);
    }
    return x;
}

// One column of a batch: its values' texts, as array binding takes them.
struct ColumnaLote {
    std::vector<std::string> Textos;
    std::vector<char*> Punteros;
    std::vector<unsigned long> Largos;
    std::vector<char> Indicadores;
    std::vector<my_bool> Nulos;

    void Lleno(std::span<std::vector<Valor>> lote, std::size_t c)
    {
        const std::size_t n = lote.size();
        Textos.resize(n);
        Punteros.resize(n);
        Largos.resize(n);
        Indicadores.resize(n);
        Nulos.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const Valor& v = c < lote[k].size() ? lote[k][c] : Nulo;
            const bool nulo = v.Tipo == Valor::Clase::Nulo || v.Tipo == Valor::Clase::Compleja;
            const std::string_view t = nulo ? std::string_view{} : TextoDe(v, Textos[k]);
            // The bytes stay where they are unless they had to be written.
            Punteros[k] = const_cast<char*>(t.data() != nullptr ? t.data() : "");
            Largos[k] = t.size();
            Indicadores[k] = nulo ? STMT_INDICATOR_NULL : STMT_INDICATOR_NONE;
            Nulos[k] = nulo;
        }
    }

    static inline const Valor Nulo{};
};

class MariaDB : public Conexion {
public:
    MariaDB(const Destino& d, const Acceso& a) : Conexion(d), limite_(a.Tiempos.Sentencia)
    {
        std::optional<Secreto> clave = ContrasenaDada(a.Contrasena, d);
        if (!Intento(a, clave) && mysql_errno(m_) == ER_ACCESS_DENIED_ERROR && !clave && a.Contrasena.Pregunta) {
            const std::string usuario = d.Usuario;
            if (auto dada = a.Contrasena.Pregunta(PreguntaPara(d, usuario))) {
                clave = Secreto(std::move(*dada));
                Intento(a, clave);
            }
        }
        if (mysql_errno(m_) != 0) {
            const unsigned codigo = mysql_errno(m_);
            const std::string m = mysql_error(m_);
            mysql_close(m_);
            m_ = nullptr;
            const Falla f = FallaDe(codigo);
            throw ErrorDestino(f == Falla::Perdida ? Falla::Conexion : f, d.Texto, {}, m);
        }
        // Refusals are errors, not warnings, and a 0 is a key like any other.
        Ejecuto("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                "'STRICT_ALL_TABLES,NO_AUTO_VALUE_ON_ZERO,NO_ENGINE_SUBSTITUTION')",
                {});
    }

    ~MariaDB() override { mysql_close(m_); }

    void Ejecuto(const std::string& sql, const std::string& tabla) override
    {
        inicio_ = Reloj::now();
        if (mysql_real_query(m_, sql.data(), sql.size()) != 0) Fallo(tabla);
        do {
            if (MYSQL_RES* r = mysql_store_result(m_)) mysql_free_result(r);
            else if (mysql_field_count(m_) != 0) Fallo(tabla);
        } while (mysql_next_result(m_) == 0);
        if (mysql_errno(m_) != 0) Fallo(tabla);
    }

    bool DdlTransaccional() const override { return false; }
    void Empiezo() override {}
    void Confirmo() override {}

    bool ExisteTabla(std::string_view nombre) override
    {
        const std::string guardado = Guardado(MotorDestino::MariaDB, nombre, destino_.Texto);
        std::string escapado(guardado.size() * 2 + 1, '\0');
        escapado.resize(mysql_real_escape_string(m_, escapado.data(), guardado.data(), guardado.size()));
        const std::string sql = "SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                "TABLE_NAME = '" + escapado + "'";
        if (mysql_real_query(m_, sql.data(), sql.size()) != 0) Fallo({});
        MYSQL_RES* r = mysql_store_result(m_);
        if (r == nullptr) Fallo({});
        const bool existe = mysql_num_rows(r) > 0;
        mysql_free_result(r);
        return existe;
    }

    std::uint64_t Cargo(const TablaDestino& t, FilasTabla& origen) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::MariaDB);
        std::string sql = "INSERT INTO " + Cito(r, Guardado(MotorDestino::MariaDB, t.Nombre, destino_.Texto)) + " " +
                          ListaColumnas(r, t, destino_.Texto) + " VALUES (";
        for (std::size_t i = 0; i < t.Columnas.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        Ejecuto("START TRANSACTION", t.Nombre);
        Sentencia s(mysql_stmt_init(m_));
        std::uint64_t n = 0;
        try {
            if (s.S == nullptr || mysql_stmt_prepare(s.S, sql.data(), sql.size()) != 0) Fallo(s.S, t.Nombre);
            const bool enLote = ProtocoloEnLote();
            std::vector<ColumnaLote> columnas(t.Columnas.size());
            std::vector<MYSQL_BIND> b(t.Columnas.size());
            Lotes lotes(origen, 1000, 4 << 20);
            for (auto lote = lotes.Siguiente(); !lote.empty(); lote = lotes.Siguiente()) {
                for (std::size_t c = 0; c < columnas.size(); ++c) columnas[c].Lleno(lote, c);
                if (enLote) {
                    Ato(b, columnas, t, std::nullopt);
                    auto filas = static_cast<unsigned int>(lote.size());
                    if (mysql_stmt_attr_set(s.S, STMT_ATTR_ARRAY_SIZE, &filas) != 0 ||
                        mysql_stmt_bind_param(s.S, b.data()) != 0 || mysql_stmt_execute(s.S) != 0)
                        Fallo(s.S, t.Nombre);
                } else {
                    for (std::size_t k = 0; k < lote.size(); ++k) {
                        Ato(b, columnas, t, k);
                        if (mysql_stmt_bind_param(s.S, b.data()) != 0 || mysql_stmt_execute(s.S) != 0)
                            Fallo(s.S, t.Nombre);
                    }
                }
                n += lote.size();
            }
        } catch (const ErrorDestino& e) {
            if (e.Tipo() != Falla::Perdida) mysql_real_query(m_, "ROLLBACK", 8);
            throw;
        } catch (...) {
            mysql_real_query(m_, "ROLLBACK", 8);
            throw;
        }
        Ejecuto("COMMIT", t.Nombre);
        return n;
    }

    std::unique_ptr<FilasTabla> Leo(const TablaDestino& t, std::span<const std::size_t> orden) override;

protected:
    void Revierto() override
    {
        if (mysql_real_query(m_, "ROLLBACK", 8) != 0) Fallo({});
    }

    void Borro(const ObjetoCreado& o) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::MariaDB);
        const std::string_view plantilla = o.Clase == ClaseObjeto::Tabla      ? r.BorroTabla
                                           : o.Clase == ClaseObjeto::Vista    ? r.BorroVista
                                           : o.Clase == ClaseObjeto::Secuencia ? r.BorroSecuencia
                                                                               : r.BorroForanea;
        const std::string tabla = o.Tabla.empty() ? "" : Cito(r, Guardado(MotorDestino::MariaDB, o.Tabla, destino_.Texto));
        // A table others refer to goes too: their keys are being undone as well.
        Ejecuto("SET FOREIGN_KEY_CHECKS = 0", {});
        try {
            Ejecuto(Relleno(plantilla, Cito(r, Guardado(MotorDestino::MariaDB, o.Nombre, destino_.Texto)), tabla), {});
        } catch (...) {
            mysql_real_query(m_, "SET FOREIGN_KEY_CHECKS = 1", 26);
            throw;
        }
        Ejecuto("SET FOREIGN_KEY_CHECKS = 1", {});
    }

private:
    friend class LecturaMariaDB;

    struct Sentencia {
        explicit Sentencia(MYSQL_STMT* s) : S(s) {}
        ~Sentencia()
        {
            if (S != nullptr) mysql_stmt_close(S);
        }
        Sentencia(const Sentencia&) = delete;
        Sentencia& operator=(const Sentencia&) = delete;
        MYSQL_STMT* S;
    };

    // The batch's columns as parameters: whole arrays, or the row `fila`
    // alone where the server takes one row per execution.
    static void Ato(std::vector<MYSQL_BIND>& b, std::vector<ColumnaLote>& columnas, const TablaDestino& t,
                    std::optional<std::size_t> fila)
    {
        for (std::size_t c = 0; c < columnas.size(); ++c) {
            ColumnaLote& x = columnas[c];
            b[c] = {};
            b[c].buffer_type = t.Columnas[c].Clase == Valor::Clase::Binario ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
            if (fila) {
                b[c].buffer = x.Punteros[*fila];
                b[c].buffer_length = x.Largos[*fila];
                b[c].length = &x.Largos[*fila];
                b[c].is_null = &x.Nulos[*fila];
            } else {
                b[c].buffer = x.Punteros.data();
                b[c].length = x.Largos.data();
                b[c].u.indicator = x.Indicadores.data();
            }
        }
    }

    // MariaDB 10.2 and later take a whole batch in one execution; MySQL does not.
    bool ProtocoloEnLote() const
    {
        unsigned long base = 0, extendidas = 0;
        mariadb_get_infov(m_, MARIADB_CONNECTION_SERVER_CAPABILITIES, &base);
        mariadb_get_infov(m_, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &extendidas);
        return (base & CLIENT_MYSQL) == 0 && (extendidas & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32)) != 0;
    }

    [[noreturn]] void Fallo(MYSQL_STMT* s, const std::string& tabla) const
    {
        if (s == nullptr) Fallo(tabla);
        Falla f = FallaDe(mysql_stmt_errno(s));
        if (f == Falla::Perdida && mysql_stmt_errno(s) == CR_SERVER_LOST && Reloj::now() - inicio_ >= limite_)
            f = Falla::Tiempo;
        throw ErrorDestino(f, destino_.Texto, tabla, mysql_stmt_error(s));
    }

    bool Intento(const Acceso& a, const std::optional<Secreto>& clave)
    {
        if (m_ != nullptr) mysql_close(m_);
        m_ = mysql_init(nullptr);
        const unsigned conexion = static_cast<unsigned>(a.Tiempos.Conexion.count());
        const unsigned sentencia = static_cast<unsigned>(a.Tiempos.Sentencia.count());
        mysql_optionsv(m_, MYSQL_OPT_CONNECT_TIMEOUT, &conexion);
        mysql_optionsv(m_, MYSQL_OPT_READ_TIMEOUT, &sentencia);
        mysql_optionsv(m_, MYSQL_OPT_WRITE_TIMEOUT, &sentencia);
        mysql_optionsv(m_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // The [client] group of the user's option files: their password too.
        mysql_optionsv(m_, MYSQL_READ_DEFAULT_GROUP, "client");
        const std::string socket = destino_.Parametro("socket");
        return mysql_real_connect(m_, destino_.Servidor.empty() ? nullptr : destino_.Servidor.c_str(),
                                  destino_.Usuario.empty() ? nullptr : destino_.Usuario.c_str(),
                                  clave ? clave->Texto().c_str() : nullptr, destino_.Base.c_str(), destino_.Puerto,
                                  socket.empty() ? nullptr : socket.c_str(), CLIENT_MULTI_STATEMENTS) != nullptr;
    }

    // The connector tells a read past its time limit only as a lost
    // connection: the time it took tells them apart.
    ErrorDestino ErrorDe(const std::string& tabla) const
    {
        Falla f = FallaDe(mysql_errno(m_));
        if (f == Falla::Perdida && mysql_errno(m_) == CR_SERVER_LOST && Reloj::now() - inicio_ >= limite_)
            f = Falla::Tiempo;
        return ErrorDestino(f, destino_.Texto, tabla, mysql_error(m_));
    }

    [[noreturn]] void Fallo(const std::string& tabla) const { throw ErrorDe(tabla); }

    MYSQL* m_ = nullptr;
    std::chrono::seconds limite_{0};
    Reloj::time_point inicio_{};
};

class LecturaMariaDB : public FilasTabla {
public:
    LecturaMariaDB(MariaDB& c, const TablaDestino& t, std::span<const std::size_t> orden) : c_(c), t_(t)
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::MariaDB);
        // MariaDB shows a FLOAT to six digits: its exact value comes as a DOUBLE.
        const std::string sql = SelectDe(r, t, orden, c.Donde().Texto, [](const std::string& n, const ColumnaDestino& col) {
            return col.Clase == Valor::Clase::Simple ? "CAST(" + n + " AS DOUBLE)" : n;
        });
        if (mysql_real_query(c_.m_, sql.data(), sql.size()) != 0) c_.Fallo(t.Nombre);
        r_ = mysql_use_result(c_.m_);
        if (r_ == nullptr) c_.Fallo(t.Nombre);
    }

    ~LecturaMariaDB() override { mysql_free_result(r_); }

    bool Siguiente(std::vector<Valor>& fila) override
    {
        MYSQL_ROW f = mysql_fetch_row(r_);
        if (f == nullptr) {
            if (mysql_errno(c_.m_) != 0) c_.Fallo(t_.Nombre);
            return false;
        }
        const unsigned long* largos = mysql_fetch_lengths(r_);
        fila.resize(t_.Columnas.size());
        for (std::size_t i = 0; i < t_.Columnas.size(); ++i)
            fila[i] = f[i] == nullptr ? Valor{} : ValorDeTexto(t_.Columnas[i].Clase, std::string_view(f[i], largos[i]));
        return true;
    }

private:
    MariaDB& c_;
    const TablaDestino& t_;
    MYSQL_RES* r_ = nullptr;
};

std::unique_ptr<FilasTabla> MariaDB::Leo(const TablaDestino& t, std::span<const std::size_t> orden)
{
    return std::make_unique<LecturaMariaDB>(*this, t, orden);
}

}  // namespace

std::unique_ptr<Conexion> ConectoMariaDB(const Destino& destino, const Acceso& acceso)
{
    return std::make_unique<MariaDB>(destino, acceso);
}

}  // namespace tarvilo::destinos
