// PostgreSQL through libpq: rows go through COPY ... FROM STDIN on the
// connection, in the text format, and come back one by one (single-row
// mode). The socket is used without blocking, so that a server that stops
// answering ends in Falla::Tiempo instead of a hang.
#include "destinos/motores_destino.h"
#include "destinos/valores_destino.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <optional>

namespace tarvilo::destinos {

namespace {

// By SQLSTATE: integrity and data exceptions are a refused row; the
// server's shutdown and the broken connection, a lost one.
Falla FallaDe(std::string_view estado)
{
    // SQLSTATE classes 22 and 23 both mean a refused row, so "22001" and "23505" each give
    // Falla::Restriccion. An empty state, which Compruebo passes when the result has no SQLSTATE,
    // matches nothing here and falls through to Falla::Servidor.
    if (estado.starts_with("23") || estado.starts_with("22")) return Falla::Restriccion;
    if (estado == "53100") return Falla::Espacio;
    if (estado == "57014") return Falla::Tiempo;
    if (estado == "3D000") return Falla::BaseInexistente;
    if (estado.starts_with("28")) return Falla::Autenticacion;
    if (estado.starts_with("57P") || estado.starts_with("08")) return Falla::Perdida;
    return Falla::Servidor;
}

// libpq says why a connection failed only in words.
Falla FallaDeConexion(std::string_view m)
{
    // The message is tested in order: authentication wording first, then a missing database only
    // when both "does not exist" and "database" appear, then a connect timeout; anything else is a
    // plain connection failure.
    if (m.find("password authentication failed") != std::string_view::npos ||
        m.find("no password supplied") != std::string_view::npos ||
        m.find("authentication failed") != std::string_view::npos)
        return Falla::Autenticacion;
    if (m.find("does not exist") != std::string_view::npos && m.find("database") != std::string_view::npos)
        return Falla::BaseInexistente;
    if (m.find("timeout expired") != std::string_view::npos) return Falla::Tiempo;
    return Falla::Conexion;
}

// Drops trailing newlines and spaces from a libpq message so it can be embedded in an error; a
// null pointer gives an empty string.
std::string Recortado(const char* m)
{
    std::string s = m != nullptr ? m : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Owns one PGresult and clears it in the destructor. A move leaves the source null, and move
// assignment swaps, so the old result is cleared when the moved-from object dies. A null R marks
// the end of a statement's results, which is what the `while (Resultado r = ...)` loops stop on.
struct Resultado {
    explicit Resultado(PGresult* r = nullptr) : R(r) {}
    ~Resultado() { PQclear(R); }
    Resultado(Resultado&& o) noexcept : R(o.R) { o.R = nullptr; }
    Resultado& operator=(Resultado&& o) noexcept
    {
        std::swap(R, o.R);
        return *this;
    }
    explicit operator bool() const { return R != nullptr; }
    PGresult* R;
};

// Tab separates fields and newline ends a row in COPY text, so these characters and the backslash
// itself must be escaped; every other byte passes through unchanged.
void AgregoTextoCopy(std::string& s, std::string_view t)
{
    for (char c : t) {
        switch (c) {
        case '\\': s += "\\\\"; break;
        case '\t': s += "\\t"; break;
        case '\n': s += "\\n"; break;
        case '\r': s += "\\r"; break;
        default: s += c;
        }
    }
}

// Two lowercase hex digits per byte, high nibble first: 0xA7 becomes "a7".
void AgregoHex(std::string& s, std::span<const std::uint8_t> b)
{
    static constexpr char H[] = "0123456789abcdef";
    for (std::uint8_t x : b) {
        s += H[x >> 4];
        s += H[x & 15];
    }
}

// One field of COPY's text format.
void AgregoCampo(std::string& s, const Valor& v, std::string& auxiliar)
{
    // Null and Compleja values are both written as \N, the SQL NULL of COPY text.
    switch (v.Tipo) {
    case Valor::Clase::Nulo:
    case Valor::Clase::Compleja: s += "\\N"; return;
    case Valor::Clase::Texto: AgregoTextoCopy(s, v.Texto); return;
    case Valor::Clase::Binario:
        // COPY first undoes one level of backslashes, so the bytea hex prefix must be written
        // doubled for "\x" to reach bytea; bytes {0x01, 0xff} are written as \\x01ff.
        s += "\\\\x";
        AgregoHex(s, v.Bytes);
        return;
    case Valor::Clase::Guid: s += TextoGuid(v.Bytes); return;
    case Valor::Clase::Fecha:
    case Valor::Clase::FechaExtendida: {
        Momento m;
        // A date that MomentoDe cannot convert becomes NULL instead of failing the row.
        if (!MomentoDe(v, m)) s += "\\N";
        else AgregoMomento(s, m);
        return;
    }
    default:
        // The remaining classes are numbers, formatted into the reused scratch string rather than
        // into a new one for each field.
        auxiliar.clear();
        AgregoNumero(auxiliar, v);
        s += auxiliar;
    }
}

// Holds one libpq connection in nonblocking mode. Each statement is pushed by Envio and its
// results are pulled by Siguiente, and every wait is bounded by EsperoSocket. One statement at a
// time may be in flight, so each caller drains all results before the next statement.
class Postgres : public Conexion {
public:
    Postgres(const Destino& d, const Acceso& a) : Conexion(d), limites_(a.Tiempos)
    {
        // A password from a file or the environment is tried first. Only when the server asks for
        // one, none was given and a prompt callback exists is the user asked, and the connection
        // is then rebuilt from scratch with the answer.
        std::optional<Secreto> clave = ContrasenaDada(a.Contrasena, d);
        conn_ = Conecto(clave);
        if (PQstatus(conn_) != CONNECTION_OK && PQconnectionNeedsPassword(conn_) && !clave && a.Contrasena.Pregunta) {
            // The prompt names the user that libpq actually used, falling back to the configured
            // one.
            const std::string usuario = PQuser(conn_) != nullptr ? PQuser(conn_) : d.Usuario;
            if (auto dada = a.Contrasena.Pregunta(PreguntaPara(d, usuario))) {
                clave = Secreto(std::move(*dada));
                PQfinish(conn_);
                conn_ = Conecto(clave);
            }
        }
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string m = Recortado(PQerrorMessage(conn_));
            // If a password is still needed after every attempt, the failure counts as
            // authentication whatever the message says.
            const Falla f = PQconnectionNeedsPassword(conn_) ? Falla::Autenticacion : FallaDeConexion(m);
            PQfinish(conn_);
            conn_ = nullptr;
            throw ErrorDestino(f, d.Texto, {}, m);
        }
        // From here on, all sending must go through Envio or Copio, so that a server that stalls
        // ends in Falla::Tiempo.
        PQsetnonblocking(conn_, 1);
        // The forms the reading back expects, whatever the server's settings.
        Ejecuto("SET DateStyle = ISO; SET extra_float_digits = 1; SET bytea_output = hex; "
                "SET client_encoding = 'UTF8'; SET standard_conforming_strings = on",
                {});
    }

    ~Postgres() override { PQfinish(conn_); }

    // The SQL may hold several statements separated by semicolons; all their results are drained,
    // and the first failure is thrown.
    void Ejecuto(const std::string& sql, const std::string& tabla) override
    {
        Envio(PQsendQuery(conn_, sql.c_str()), tabla);
        Resultados(tabla);
    }

    bool DdlTransaccional() const override { return true; }
    void Empiezo() override { Ejecuto("BEGIN", {}); }
    void Confirmo() override { Ejecuto("COMMIT", {}); }

    // The name is folded and quoted as PostgreSQL would, then passed as a parameter to
    // to_regclass, which yields NULL for an unknown relation rather than an error. Every result is
    // drained so the connection is left idle.
    bool ExisteTabla(std::string_view nombre) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::PostgreSQL);
        const std::string citado = Cito(r, NombreGuardado(r, nombre, destino_.Texto));
        const char* valores[] = {citado.c_str()};
        Envio(PQsendQueryParams(conn_, "SELECT to_regclass($1) IS NOT NULL", 1, nullptr, valores, nullptr, nullptr, 0),
              {});
        bool existe = false;
        while (Resultado r = Siguiente({})) {
            Compruebo(r.R, {});
            if (PQresultStatus(r.R) == PGRES_TUPLES_OK && PQntuples(r.R) == 1)
                existe = std::string_view(PQgetvalue(r.R, 0, 0)) == "t";
        }
        return existe;
    }

    // Streams the source into COPY in batches of up to 1000 rows or about 4 MiB (4 << 20). The
    // text is flushed whenever the buffer reaches 1 << 18 = 262144 bytes, and the method returns
    // the number of rows sent.
    std::uint64_t Cargo(const TablaDestino& t, FilasTabla& origen) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::PostgreSQL);
        const std::string sql = "COPY " + Cito(r, Guardado(MotorDestino::PostgreSQL, t.Nombre, destino_.Texto)) + " " +
                                ListaColumnas(r, t, destino_.Texto) + " FROM STDIN";
        Envio(PQsendQuery(conn_, sql.c_str()), t.Nombre);
        Resultado inicio = Siguiente(t.Nombre);
        // Any status other than COPY_IN means the server refused the statement. Compruebo throws
        // the server's own error when there is one; otherwise a generic Servidor error is thrown.
        if (PQresultStatus(inicio.R) != PGRES_COPY_IN) {
            Compruebo(inicio.R, t.Nombre);
            throw ErrorDestino(Falla::Servidor, destino_.Texto, t.Nombre, "el servidor no aceptó COPY");
        }
        std::uint64_t n = 0;
        try {
            std::string bloque, auxiliar;
            Lotes lotes(origen, 1000, 4 << 20);
            for (auto lote = lotes.Siguiente(); !lote.empty(); lote = lotes.Siguiente()) {
                for (const std::vector<Valor>& fila : lote) {
                    for (std::size_t i = 0; i < t.Columnas.size(); ++i) {
                        if (i) bloque += '\t';
                        // A row shorter than the column list is padded with NULLs; values beyond
                        // the column list are ignored.
                        AgregoCampo(bloque, i < fila.size() ? fila[i] : Valor{}, auxiliar);
                    }
                    bloque += '\n';
                    ++n;
                    if (bloque.size() >= (1 << 18)) {
                        Copio(bloque, t.Nombre);
                        bloque.clear();
                    }
                }
            }
            if (!bloque.empty()) Copio(bloque, t.Nombre);
        } catch (const ErrorDestino&) {
            Abandono();
            throw;
        } catch (const std::exception& e) {
            // The source failed: the COPY ends as failed, the error goes on.
            Abandono(e.what());
            throw;
        }
        // In nonblocking mode PQputCopyEnd returns 0 when it cannot queue the end yet, so the loop
        // waits for writability and retries until it returns 1; a negative value means the
        // connection is lost.
        for (int r = PQputCopyEnd(conn_, nullptr); r != 1; r = PQputCopyEnd(conn_, nullptr)) {
            if (r < 0) Perdida(t.Nombre);
            EsperoSocket(POLLOUT, t.Nombre);
        }
        // Flushes the end marker; Resultados then reports any row the server rejected, which only
        // shows up after the end of the COPY.
        Envio(1, t.Nombre);
        Resultados(t.Nombre);
        return n;
    }

    std::unique_ptr<FilasTabla> Leo(const TablaDestino& t, std::span<const std::size_t> orden) override;

protected:
    void Revierto() override
    {
        // ROLLBACK is sent only on a live connection; on a dead one it could only add a second
        // failure.
        if (PQstatus(conn_) == CONNECTION_OK) Ejecuto("ROLLBACK", {});
    }
    void Borro(const ObjetoCreado&) override {}

private:
    friend class LecturaPostgres;

    // Builds the keyword and value arrays for PQconnectdbParams, skipping empty values so libpq
    // applies its own defaults. The connect timeout is at least 2 seconds: a limit of 0 or 1
    // becomes "2". The extra parameters follow the fixed ones, and a null entry ends both arrays.
    PGconn* Conecto(const std::optional<Secreto>& clave) const
    {
        const std::string puerto = destino_.Puerto ? std::to_string(destino_.Puerto) : "";
        const std::string espera = std::to_string(std::max<long>(2, limites_.Conexion.count()));
        std::vector<const char*> claves, valores;
        const auto Pongo = [&](const char* k, const std::string& v) {
            if (v.empty()) return;
            claves.push_back(k);
            valores.push_back(v.c_str());
        };
        Pongo("host", destino_.Servidor);
        Pongo("port", puerto);
        Pongo("user", destino_.Usuario);
        Pongo("dbname", destino_.Base);
        Pongo("connect_timeout", espera);
        Pongo("application_name", "tarvilo");
        for (const auto& [k, v] : destino_.Parametros) Pongo(k.c_str(), v);
        if (clave) Pongo("password", clave->Texto());
        claves.push_back(nullptr);
        valores.push_back(nullptr);
        return PQconnectdbParams(claves.data(), valores.data(), 0);
    }

    // Waits for the socket, for at most the statement limit.
    void EsperoSocket(short eventos, const std::string& tabla)
    {
        pollfd p{PQsocket(conn_), eventos, 0};
        // The timeout is in milliseconds: a statement limit of 30 s gives 30000. An EINTR returns
        // without error, and the callers then simply check and wait again.
        const int r = poll(&p, 1, static_cast<int>(limites_.Sentencia.count() * 1000));
        if (r == 0)
            throw ErrorDestino(Falla::Tiempo, destino_.Texto, tabla,
                               "sin respuesta en " + std::to_string(limites_.Sentencia.count()) + " s");
        if (r < 0 && errno != EINTR) Perdida(tabla);
    }

    [[noreturn]] void Perdida(const std::string& tabla)
    {
        throw ErrorDestino(Falla::Perdida, destino_.Texto, tabla, Recortado(PQerrorMessage(conn_)));
    }

    // Sends what libpq holds, waiting for the socket while it cannot.
    void Envio(int enviado, const std::string& tabla)
    {
        // A send call that returns 0 could not queue the statement. PQflush returns 1 while data
        // remains; input is consumed while waiting so the server's replies cannot stall the write.
        if (enviado == 0) Perdida(tabla);
        for (int r = PQflush(conn_); r != 0; r = PQflush(conn_)) {
            if (r < 0) Perdida(tabla);
            EsperoSocket(POLLOUT | POLLIN, tabla);
            if (PQconsumeInput(conn_) == 0) Perdida(tabla);
        }
    }

    void Copio(const std::string& bloque, const std::string& tabla)
    {
        for (;;) {
            // PQputCopyData returns 0 when libpq's buffer is full, so the whole block is retried
            // after the socket becomes writable, and then flushed.
            const int r = PQputCopyData(conn_, bloque.data(), static_cast<int>(bloque.size()));
            if (r < 0) Perdida(tabla);
            if (r == 1) break;
            EsperoSocket(POLLOUT, tabla);
        }
        Envio(1, tabla);
    }

    // Ends the COPY with an error message so the server aborts it, then drains the results. Errors
    // raised here are swallowed so that the exception already under way is the one that
    // propagates.
    void Abandono(const char* motivo = "carga interrumpida")
    {
        if (PQstatus(conn_) != CONNECTION_OK) return;
        try {
            if (PQputCopyEnd(conn_, motivo) >= 0) {
                Envio(1, {});
                while (Resultado r = Siguiente({})) {
                }
            }
        } catch (const ErrorDestino&) {
            // The first failure is the one to report.
        }
    }

    // The next result of the statement sent; none after the last.
    Resultado Siguiente(const std::string& tabla)
    {
        // Reads input until libpq can hand over a result without blocking; PQgetResult returns
        // null once the statement has no more results.
        while (PQisBusy(conn_)) {
            EsperoSocket(POLLIN, tabla);
            if (PQconsumeInput(conn_) == 0) Perdida(tabla);
        }
        return Resultado(PQgetResult(conn_));
    }

    void Compruebo(const PGresult* r, const std::string& tabla)
    {
        const ExecStatusType e = PQresultStatus(r);
        // Only fatal and bad-response statuses throw. If the connection itself has dropped, the
        // failure is Perdida whatever the SQLSTATE says.
        if (e != PGRES_FATAL_ERROR && e != PGRES_BAD_RESPONSE) return;
        const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const Falla f = PQstatus(conn_) != CONNECTION_OK ? Falla::Perdida : FallaDe(estado != nullptr ? estado : "");
        throw ErrorDestino(f, destino_.Texto, tabla, Recortado(PQresultErrorMessage(r)));
    }

    // Every result of the statement sent, the first failure thrown once
    // all have come, so that the connection is ready for the next.
    void Resultados(const std::string& tabla)
    {
        std::optional<ErrorDestino> error;
        while (Resultado r = Siguiente(tabla)) {
            // A COPY IN that no caller prepared for is ended at once with an error, so the loop
            // can still reach the end of the results.
            if (PQresultStatus(r.R) == PGRES_COPY_IN) {
                PQputCopyEnd(conn_, "inesperado");
                continue;
            }
            try {
                Compruebo(r.R, tabla);
            } catch (const ErrorDestino& e) {
                if (!error) error = e;
            }
        }
        // A dead connection with no error result still throws Perdida, so a statement never seems
        // to succeed on a lost link.
        if (PQstatus(conn_) != CONNECTION_OK && !error) Perdida(tabla);
        if (error) throw *error;
    }

    Limites limites_;
    PGconn* conn_ = nullptr;
};

// Bytea arrives as "\x" followed by hex pairs, because bytea_output is set to hex at connect:
// "\x01ff" gives {0x01, 0xff}. The `| 0x20` lowercases a letter, and a trailing odd digit is
// dropped by the `i + 1 < size` check.
Valor ValorPostgres(Valor::Clase clase, std::string_view t)
{
    if (clase != Valor::Clase::Binario) return ValorDeTexto(clase, t);
    Valor v;
    if (!t.starts_with("\\x")) return v;
    const auto Hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    v.Tipo = clase;
    for (std::size_t i = 2; i + 1 < t.size(); i += 2)
        v.Bytes.push_back(static_cast<std::uint8_t>(Hex(t[i]) * 16 + Hex(t[i + 1])));
    return v;
}

// Reads a table back through the Postgres connection, with one row per result in single-row mode.
// The connection can take no other statement until this reader reaches the end or is destroyed.
class LecturaPostgres : public FilasTabla {
public:
    LecturaPostgres(Postgres& c, const TablaDestino& t, std::span<const std::size_t> orden) : c_(c), t_(t)
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::PostgreSQL);
        // Every column is selected by its plain quoted name, since the output formats set at
        // connect are the ones ValorPostgres expects.
        const std::string sql = SelectDe(r, t, orden, c.Donde().Texto, [](const std::string& n, const ColumnaDestino&) {
            return n;
        });
        c_.Envio(PQsendQuery(c_.conn_, sql.c_str()), t.Nombre);
        // Single-row mode has to be set right after the query is sent, before any result is read.
        PQsetSingleRowMode(c_.conn_);
    }

    ~LecturaPostgres() override
    {
        // The rows not read are let go, so that the connection is ready.
        if (!fin_) {
            try {
                // Errors are ignored here because a destructor must not throw; the remaining
                // results are still drained.
                while (Resultado r = c_.Siguiente(t_.Nombre)) {
                }
            } catch (const ErrorDestino&) {
            }
        }
    }

    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (fin_) return false;
        Resultado r = c_.Siguiente(t_.Nombre);
        // The first result that is not a single row ends the rows: an empty TUPLES_OK, an error or
        // null. Later results are drained, and the first error is thrown only after that.
        if (PQresultStatus(r.R) != PGRES_SINGLE_TUPLE) {
            fin_ = true;
            std::optional<ErrorDestino> error;
            for (; r.R != nullptr; r = c_.Siguiente(t_.Nombre)) {
                try {
                    c_.Compruebo(r.R, t_.Nombre);
                } catch (const ErrorDestino& e) {
                    if (!error) error = e;
                }
            }
            if (error) throw *error;
            return false;
        }
        fila.resize(t_.Columnas.size());
        for (std::size_t i = 0; i < t_.Columnas.size(); ++i) {
            const int k = static_cast<int>(i);
            // PQgetisnull keeps a NULL apart from an empty string. Column i of the result matches
            // Columnas[i] because SelectDe emits the columns in that order.
            fila[i] = PQgetisnull(r.R, 0, k)
                          ? Valor{}
                          : ValorPostgres(t_.Columnas[i].Clase,
                                          std::string_view(PQgetvalue(r.R, 0, k),
                                                           static_cast<std::size_t>(PQgetlength(r.R, 0, k))));
        }
        return true;
    }

private:
    // Neither the connection nor the table description is copied, so both must outlive the reader.
    Postgres& c_;
    const TablaDestino& t_;
    bool fin_ = false;
};

std::unique_ptr<FilasTabla> Postgres::Leo(const TablaDestino& t, std::span<const std::size_t> orden)
{
    return std::make_unique<LecturaPostgres>(*this, t, orden);
}

}  // namespace

std::unique_ptr<Conexion> ConectoPostgres(const Destino& destino, const Acceso& acceso)
{
    return std::make_unique<Postgres>(destino, acceso);
}

}  // namespace tarvilo::destinos
