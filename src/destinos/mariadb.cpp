// MariaDB and MySQL through MariaDB Connector/C. Rows go through LOAD DATA
// LOCAL INFILE, fed by the program itself from the rows as they are read:
// no file is written. Since LOCAL turns the server's refusals into
// warnings, a table whose load leaves a warning, or fewer rows than were
// sent, is rolled back and reported. Rows come back unbuffered.
#include "destinos/motores_destino.h"
#include "destinos/valores_destino.h"

#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <chrono>
#include <cstring>
#include <exception>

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

void AgregoCampo(std::string& s, std::string_view t)
{
    for (char c : t) {
        switch (c) {
        case '\\': s += "\\\\"; break;
        case '\t': s += "\\t"; break;
        case '\n': s += "\\n"; break;
        case '\0': s += "\\0"; break;
        default: s += c;
        }
    }
}

// One field of LOAD DATA's default format (tab between fields, "\" escapes).
void AgregoCampo(std::string& s, const Valor& v, std::string& auxiliar)
{
    switch (v.Tipo) {
    case Valor::Clase::Nulo:
    case Valor::Clase::Compleja: s += "\\N"; return;
    case Valor::Clase::Texto: AgregoCampo(s, v.Texto); return;
    case Valor::Clase::Binario:
        AgregoCampo(s, std::string_view(reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size()));
        return;
    case Valor::Clase::Guid: s += TextoGuid(v.Bytes); return;
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: {
        Momento m;
        if (!MomentoDe(v, m)) s += "\\N";
        else AgregoMomento(s, m);
        return;
    }
    case Valor::Clase::Simple: {
        // MariaDB reads a float's shortest digits as a double, which for the
        // largest floats passes FLOAT's range: the float's own value goes.
        Valor doble = v;
        doble.Tipo = Valor::Clase::Doble;
        auxiliar.clear();
        AgregoNumero(auxiliar, doble);
        s += auxiliar;
        return;
    }
    default:
        auxiliar.clear();
        AgregoNumero(auxiliar, v);
        s += auxiliar;
    }
}

class MariaDB;

// What LOAD DATA reads: the rows of the source as they come.
struct Alimento {
    const TablaDestino* Tabla = nullptr;
    Lotes* Filas = nullptr;
    std::string Bloque, Auxiliar;
    std::size_t Leido = 0;
    std::uint64_t Enviadas = 0;
    std::exception_ptr Error;
    bool Fin = false;

    int Leo(char* destino, unsigned largo)
    {
        try {
            while (Leido == Bloque.size() && !Fin) Lleno();
        } catch (...) {
            Error = std::current_exception();
            return -1;
        }
        const std::size_t n = std::min<std::size_t>(largo, Bloque.size() - Leido);
        std::memcpy(destino, Bloque.data() + Leido, n);
        Leido += n;
        return static_cast<int>(n);
    }

    void Lleno()
    {
        Bloque.clear();
        Leido = 0;
        const auto lote = Filas->Siguiente();
        if (lote.empty()) {
            Fin = true;
            return;
        }
        for (const std::vector<Valor>& fila : lote) {
            for (std::size_t i = 0; i < Tabla->Columnas.size(); ++i) {
                if (i) Bloque += '\t';
                AgregoCampo(Bloque, i < fila.size() ? fila[i] : Valor{}, Auxiliar);
            }
            Bloque += '\n';
            ++Enviadas;
        }
    }
};

int InicioInfile(void** ptr, const char*, void* datos)
{
    *ptr = datos;
    return datos != nullptr ? 0 : 1;
}
int LeoInfile(void* ptr, char* buf, unsigned int largo) { return static_cast<Alimento*>(ptr)->Leo(buf, largo); }
void FinInfile(void*) {}
int ErrorInfile(void*, char* mensaje, unsigned int largo)
{
    std::snprintf(mensaje, largo, "%s", "falló la lectura de las filas");
    return CR_UNKNOWN_ERROR;
}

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
        const std::string sql = "LOAD DATA LOCAL INFILE 'filas' INTO TABLE " +
                                Cito(r, Guardado(MotorDestino::MariaDB, t.Nombre, destino_.Texto)) +
                                " CHARACTER SET binary FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' "
                                "LINES TERMINATED BY '\\n' " +
                                ListaColumnas(r, t, destino_.Texto);
        Lotes lotes(origen, 1000, 1 << 20);
        Alimento alimento;
        alimento.Tabla = &t;
        alimento.Filas = &lotes;
        Ejecuto("START TRANSACTION", t.Nombre);
        mysql_set_local_infile_handler(m_, InicioInfile, LeoInfile, FinInfile, ErrorInfile, &alimento);
        inicio_ = Reloj::now();
        const int r1 = mysql_real_query(m_, sql.data(), sql.size());
        mysql_set_local_infile_default(m_);
        if (alimento.Error) {
            Revierto();
            std::rethrow_exception(alimento.Error);
        }
        if (r1 != 0) {
            const ErrorDestino e = ErrorDe(t.Nombre);
            if (e.Tipo() != Falla::Perdida) Revierto();
            throw e;
        }
        const std::uint64_t tomadas = mysql_affected_rows(m_);
        if (mysql_warning_count(m_) != 0 || tomadas != alimento.Enviadas) {
            std::string aviso = Aviso();
            Revierto();
            if (aviso.empty())
                aviso = "tomó " + std::to_string(tomadas) + " de " + std::to_string(alimento.Enviadas) + " filas";
            throw ErrorDestino(Falla::Restriccion, destino_.Texto, t.Nombre, aviso);
        }
        Ejecuto("COMMIT", t.Nombre);
        return tomadas;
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

    bool Intento(const Acceso& a, const std::optional<Secreto>& clave)
    {
        if (m_ != nullptr) mysql_close(m_);
        m_ = mysql_init(nullptr);
        const unsigned conexion = static_cast<unsigned>(a.Tiempos.Conexion.count());
        const unsigned sentencia = static_cast<unsigned>(a.Tiempos.Sentencia.count());
        const my_bool local = 1;
        mysql_optionsv(m_, MYSQL_OPT_CONNECT_TIMEOUT, &conexion);
        mysql_optionsv(m_, MYSQL_OPT_READ_TIMEOUT, &sentencia);
        mysql_optionsv(m_, MYSQL_OPT_WRITE_TIMEOUT, &sentencia);
        mysql_optionsv(m_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        mysql_optionsv(m_, MYSQL_OPT_LOCAL_INFILE, &local);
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

    // The first warning the server left, in its own words.
    std::string Aviso()
    {
        if (mysql_real_query(m_, "SHOW WARNINGS LIMIT 1", 21) != 0) return {};
        MYSQL_RES* r = mysql_store_result(m_);
        if (r == nullptr) return {};
        std::string aviso;
        if (MYSQL_ROW f = mysql_fetch_row(r); f != nullptr && mysql_num_fields(r) >= 3 && f[2] != nullptr)
            aviso = f[2];
        mysql_free_result(r);
        return aviso;
    }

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
