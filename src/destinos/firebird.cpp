// Firebird through its client library (the ISC API): a server as
// HOST[/PORT]:PATH, or a local file through the embedded engine. Each
// statement runs in a transaction of its own, committed; a table's rows go
// through one prepared INSERT reused for every row, inside one transaction.
// Values are bound in the types the server describes for the parameters,
// so that doubles, exact numbers and timestamps go as binary values.
#include "destinos/motores_destino.h"
#include "destinos/valores_destino.h"
#include "model/calendario.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tarvilo::destinos {

namespace {

// Days from 1858-11-17, where Firebird counts its dates, to 1970-01-01.
constexpr std::int64_t Dia1970 = 40587;

Falla FallaDe(const ISC_STATUS* e)
{
    for (const ISC_STATUS* p = e; p[0] == isc_arg_gds || p[0] == isc_arg_string || p[0] == isc_arg_number ||
                                  p[0] == isc_arg_interpreted || p[0] == isc_arg_sql_state ||
                                  p[0] == isc_arg_cstring || p[0] == isc_arg_unix || p[0] == isc_arg_warning;
         p += p[0] == isc_arg_cstring ? 3 : 2) {
        if (p[0] != isc_arg_gds) continue;
        switch (p[1]) {
        case isc_login: return Falla::Autenticacion;
        case isc_io_open_err: return Falla::BaseInexistente;
        case isc_network_error:
        case isc_net_connect_err:
        case isc_connect_reject:
        case isc_unavailable: return Falla::Conexion;
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_shutdown:
        case isc_att_shutdown: return Falla::Perdida;
        case isc_unique_key_violation:
        case isc_no_dup:
        case isc_not_valid:
        case isc_foreign_key:
        case isc_check_constraint:
        case isc_arith_except:
        case isc_string_truncation:
        case isc_numeric_out_of_range:
        case isc_convert_error: return Falla::Restriccion;
        case isc_lock_timeout:
        case isc_cancelled: return Falla::Tiempo;
        default: break;
        }
    }
    return Falla::Servidor;
}

std::string Texto(const ISC_STATUS* e)
{
    std::string r;
    char b[1024];
    const ISC_STATUS* p = e;
    while (fb_interpret(b, sizeof b, &p) > 0) r += (r.empty() ? "" : "; ") + std::string(b);
    return r;
}

// 10 to the n, for the scales of exact numbers.
std::int64_t Potencia(int n)
{
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// The value as an integer of `escala` decimals; false when it has more or
// does not fit in 64 bits.
bool Escalado(const Valor& v, int escala, std::int64_t& r)
{
    std::string cifras;
    int decimales = 0;
    switch (v.Tipo) {
    case Valor::Clase::Booleano:
    case Valor::Clase::Entero: cifras = std::to_string(v.Entero); break;
    case Valor::Clase::Moneda:
        cifras = std::to_string(v.Entero);
        decimales = 4;
        break;
    case Valor::Clase::Decimal: {
        const auto punto = v.Texto.find('.');
        cifras = v.Texto.substr(0, punto);
        if (punto != std::string::npos) {
            cifras += v.Texto.substr(punto + 1);
            decimales = static_cast<int>(v.Texto.size() - punto - 1);
        }
        break;
    }
    default: return false;
    }
    const bool menos = !cifras.empty() && cifras[0] == '-';
    if (menos) cifras.erase(0, 1);
    while (decimales > escala) {
        if (cifras.empty() || cifras.back() != '0') return cifras.empty();
        cifras.pop_back();
        --decimales;
    }
    cifras.append(static_cast<std::size_t>(escala - decimales), '0');
    __int128 x = 0;
    for (char c : cifras) {
        if (c < '0' || c > '9') return false;
        x = x * 10 + (c - '0');
        if (x > static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) + 1) return false;
    }
    if (menos) x = -x;
    if (x > std::numeric_limits<std::int64_t>::max() || x < std::numeric_limits<std::int64_t>::min()) return false;
    r = static_cast<std::int64_t>(x);
    return true;
}

class Firebird;

// An XSQLDA of `n` variables with storage for their values.
class Descriptor {
public:
    explicit Descriptor(int n) : memoria_(XSQLDA_LENGTH(std::max(n, 1))), datos_(static_cast<std::size_t>(std::max(n, 1)))
    {
        d_ = reinterpret_cast<XSQLDA*>(memoria_.data());
        d_->version = SQLDA_VERSION1;
        d_->sqln = static_cast<ISC_SHORT>(std::max(n, 1));
    }
    XSQLDA* operator->() { return d_; }
    XSQLDA* Puntero() { return d_; }
    XSQLVAR& Var(int i) { return d_->sqlvar[i]; }
    std::string& Datos(int i) { return datos_[static_cast<std::size_t>(i)]; }
    short& Nulo(int i) { return nulos_[static_cast<std::size_t>(i)]; }
    void Preparo()
    {
        nulos_.assign(static_cast<std::size_t>(d_->sqld), 0);
        tipos_.clear();
        for (int i = 0; i < d_->sqld; ++i) tipos_.push_back(d_->sqlvar[i]);
    }
    // The variable as the server described it.
    const XSQLVAR& Descrito(int i) const { return tipos_[static_cast<std::size_t>(i)]; }

private:
    std::vector<char> memoria_;
    XSQLDA* d_;
    std::vector<std::string> datos_;
    std::vector<short> nulos_;
    std::vector<XSQLVAR> tipos_;
};

class Firebird : public Conexion {
public:
    Firebird(const Destino& d, const Acceso& a) : Conexion(d)
    {
        std::optional<Secreto> clave = ContrasenaDada(a.Contrasena, d);
        const auto conectado = [&] { return Intento(a, clave); };
        if (!conectado() && FallaDe(estado_) == Falla::Autenticacion && !clave && a.Contrasena.Pregunta) {
            if (auto dada = a.Contrasena.Pregunta(PreguntaPara(d, d.Usuario))) {
                clave = Secreto(std::move(*dada));
                conectado();
            }
        }
        if (db_ == 0) {
            const Falla f = FallaDe(estado_);
            throw ErrorDestino(f == Falla::Servidor || f == Falla::Perdida ? Falla::Conexion : f, d.Texto, {},
                               Texto(estado_));
        }
    }

    ~Firebird() override
    {
        if (tr_ != 0) isc_rollback_transaction(estado_, &tr_);
        if (db_ != 0) isc_detach_database(estado_, &db_);
    }

    void Ejecuto(const std::string& sql, const std::string& tabla) override
    {
        Empiezo(tabla);
        if (isc_dsql_execute_immediate(estado_, &db_, &tr_, static_cast<unsigned short>(0), sql.c_str(), 3, nullptr)) {
            const ErrorDestino e = Error(tabla);
            Deshecho();
            throw e;
        }
        Termino(tabla);
    }

    bool DdlTransaccional() const override { return false; }
    void Empiezo() override {}
    void Confirmo() override {}

    bool ExisteTabla(std::string_view nombre) override
    {
        std::string literal;
        for (char c : Guardado(MotorDestino::Firebird, nombre, destino_.Texto)) {
            literal += c;
            if (c == '\'') literal += c;
        }
        TablaDestino t{"RDB$RELATIONS", {{"RDB$RELATION_NAME", Valor::Clase::Texto, "CHAR(63)", 0}}};
        const std::string sql =
            "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + literal + "'";
        auto filas = Consulta(sql, t);
        std::vector<Valor> fila;
        return filas->Siguiente(fila);
    }

    std::uint64_t Cargo(const TablaDestino& t, FilasTabla& origen) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::Firebird);
        std::string sql = "INSERT INTO " + Cito(r, Guardado(MotorDestino::Firebird, t.Nombre, destino_.Texto)) + " " +
                          ListaColumnas(r, t, destino_.Texto) + " VALUES (";
        for (std::size_t i = 0; i < t.Columnas.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        Empiezo(t.Nombre, true);
        isc_stmt_handle s = 0;
        std::uint64_t n = 0;
        try {
            Compruebo(isc_dsql_allocate_statement(estado_, &db_, &s), t.Nombre);
            Compruebo(isc_dsql_prepare(estado_, &tr_, &s, 0, sql.c_str(), 3, nullptr), t.Nombre);
            Descriptor p(static_cast<int>(t.Columnas.size()));
            Compruebo(isc_dsql_describe_bind(estado_, &s, 1, p.Puntero()), t.Nombre);
            p.Preparo();
            Fijo(p);
            Lotes lotes(origen, 1000, 4 << 20);
            for (auto lote = lotes.Siguiente(); !lote.empty(); lote = lotes.Siguiente())
                for (const std::vector<Valor>& fila : lote) {
                    for (int i = 0; i < p->sqld; ++i)
                        Ato(p, i, static_cast<std::size_t>(i) < fila.size() ? fila[static_cast<std::size_t>(i)] : Valor{},
                            t);
                    Compruebo(isc_dsql_execute(estado_, &tr_, &s, 3, p.Puntero()), t.Nombre);
                    ++n;
                }
            isc_dsql_free_statement(estado_, &s, DSQL_drop);
            s = 0;
        } catch (...) {
            ISC_STATUS_ARRAY otro;
            if (s != 0) isc_dsql_free_statement(otro, &s, DSQL_drop);
            Deshecho();
            throw;
        }
        Termino(t.Nombre);
        return n;
    }

    std::unique_ptr<FilasTabla> Leo(const TablaDestino& t, std::span<const std::size_t> orden) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::Firebird);
        return Consulta(SelectDe(r, t, orden, destino_.Texto, [](const std::string& c, const ColumnaDestino&) { return c; }),
                        t);
    }

protected:
    void Revierto() override { Deshecho(); }

    void Borro(const ObjetoCreado& o) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::Firebird);
        const std::string_view plantilla = o.Clase == ClaseObjeto::Tabla      ? r.BorroTabla
                                           : o.Clase == ClaseObjeto::Vista    ? r.BorroVista
                                           : o.Clase == ClaseObjeto::Secuencia ? r.BorroSecuencia
                                                                               : r.BorroForanea;
        const std::string tabla =
            o.Tabla.empty() ? "" : Cito(r, Guardado(MotorDestino::Firebird, o.Tabla, destino_.Texto));
        Ejecuto(Relleno(plantilla, Cito(r, Guardado(MotorDestino::Firebird, o.Nombre, destino_.Texto)), tabla), {});
    }

private:
    friend class LecturaFirebird;

    bool Intento(const Acceso& a, const std::optional<Secreto>& clave)
    {
        std::string dpb(1, static_cast<char>(isc_dpb_version1));
        const auto Pongo = [&](char k, std::string_view v) {
            dpb += k;
            dpb += static_cast<char>(std::min<std::size_t>(v.size(), 255));
            dpb += v.substr(0, 255);
        };
        if (!destino_.Usuario.empty()) Pongo(isc_dpb_user_name, destino_.Usuario);
        if (clave) Pongo(isc_dpb_password, clave->Texto());
        Pongo(isc_dpb_lc_ctype, "UTF8");
        const auto espera = static_cast<std::uint32_t>(a.Tiempos.Conexion.count());
        dpb += static_cast<char>(isc_dpb_connect_timeout);
        dpb += static_cast<char>(4);
        for (int k = 0; k < 4; ++k) dpb += static_cast<char>((espera >> (8 * k)) & 0xFF);
        std::string donde = destino_.Base;
        if (!destino_.Servidor.empty())
            donde = destino_.Servidor + (destino_.Puerto ? "/" + std::to_string(destino_.Puerto) : "") + ":" + donde;
        const bool bien = isc_attach_database(estado_, 0, donde.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()) == 0;
        if (clave) std::fill(dpb.begin(), dpb.end(), '\0');
        return bien;
    }

    ErrorDestino Error(const std::string& tabla) const
    {
        return ErrorDestino(FallaDe(estado_), destino_.Texto, tabla, Texto(estado_));
    }

    void Compruebo(ISC_STATUS r, const std::string& tabla)
    {
        if (r != 0) throw Error(tabla);
    }

    // A load's transaction keeps no undo log of its own: a table's rows are
    // undone whole, by rolling it back, and the log would only slow them.
    void Empiezo(const std::string& tabla, bool carga = false)
    {
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_wait};
        static const char tpbCarga[] = {isc_tpb_version3, isc_tpb_write,       isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait, isc_tpb_no_auto_undo};
        if (tr_ == 0)
            Compruebo(carga ? isc_start_transaction(estado_, &tr_, 1, &db_, sizeof tpbCarga, tpbCarga)
                            : isc_start_transaction(estado_, &tr_, 1, &db_, sizeof tpb, tpb),
                      tabla);
    }

    void Termino(const std::string& tabla)
    {
        if (isc_commit_transaction(estado_, &tr_)) {
            const ErrorDestino e = Error(tabla);
            Deshecho();
            throw e;
        }
        tr_ = 0;
    }

    void Deshecho()
    {
        ISC_STATUS_ARRAY otro;
        if (tr_ != 0 && isc_rollback_transaction(otro, &tr_) != 0) tr_ = 0;
        tr_ = 0;
    }

    std::unique_ptr<FilasTabla> Consulta(const std::string& sql, const TablaDestino& t);

    // The type each parameter is bound in, chosen once from what the server
    // described, so that every execution of the statement takes the same
    // message: a type the server converts from exactly to the column's.
    static void Fijo(Descriptor& p)
    {
        for (int i = 0; i < p->sqld; ++i) {
            XSQLVAR& x = p.Var(i);
            const XSQLVAR& d = p.Descrito(i);
            x.sqlscale = 0;
            x.sqlsubtype = d.sqlsubtype;
            switch (d.sqltype & ~1) {
            case SQL_BOOLEAN:
                x.sqltype = SQL_BOOLEAN | 1;
                x.sqllen = 1;
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                x.sqltype = SQL_INT64 | 1;
                x.sqllen = 8;
                x.sqlscale = d.sqlscale;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
                x.sqltype = SQL_DOUBLE | 1;
                x.sqllen = 8;
                break;
            case SQL_TIMESTAMP:
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
                x.sqltype = SQL_TIMESTAMP | 1;
                x.sqllen = sizeof(ISC_TIMESTAMP);
                break;
            case SQL_BLOB:
                x.sqltype = SQL_BLOB | 1;
                x.sqllen = sizeof(ISC_QUAD);
                break;
            default:
                // Texts of any kind as VARCHAR of the column's length in bytes.
                x.sqltype = SQL_VARYING | 1;
                x.sqllen = std::max<ISC_SHORT>(d.sqllen, 1);
                break;
            }
            const auto largo = static_cast<std::size_t>(x.sqllen) + ((x.sqltype & ~1) == SQL_VARYING ? 2 : 0);
            p.Datos(i).assign(std::max<std::size_t>(largo, 8), '\0');
            x.sqldata = p.Datos(i).data();
            x.sqlind = &p.Nulo(i);
        }
    }

    // A value into the parameter `i`, in the type Fijo chose for it.
    void Ato(Descriptor& p, int i, const Valor& v, const TablaDestino& t)
    {
        XSQLVAR& x = p.Var(i);
        char* datos = x.sqldata;
        const auto NoCabe = [&](const std::string& que) {
            return ErrorDestino(Falla::Restriccion, destino_.Texto, t.Nombre,
                                "el valor " + que + " no cabe en la columna " + t.Columnas[static_cast<std::size_t>(i)].Nombre);
        };
        p.Nulo(i) = -1;
        if (v.Tipo == Valor::Clase::Nulo || v.Tipo == Valor::Clase::Compleja) return;
        switch (x.sqltype & ~1) {
        case SQL_BOOLEAN: *datos = static_cast<char>(v.Entero != 0); break;
        case SQL_INT64: {
            std::int64_t n = 0;
            if (!Escalado(v, -x.sqlscale, n)) {
                std::string s;
                AgregoNumero(s, v);
                throw NoCabe(s);
            }
            std::memcpy(datos, &n, 8);
            break;
        }
        case SQL_DOUBLE: {
            const double r = v.Tipo == Valor::Clase::Simple || v.Tipo == Valor::Clase::Doble ? v.Real
                                                                                             : static_cast<double>(v.Entero);
            std::memcpy(datos, &r, 8);
            break;
        }
        case SQL_TIMESTAMP: {
            Momento m;
            if (!MomentoDe(v, m)) return;
            ISC_TIMESTAMP ts;
            ts.timestamp_date = static_cast<ISC_DATE>(DiasDesde1970(m) + Dia1970);
            ts.timestamp_time = static_cast<ISC_TIME>(((m.Hora * 60u + m.Minuto) * 60u + m.Segundo) * 10000u +
                                                      m.Fraccion / 1000u);
            std::memcpy(datos, &ts, sizeof ts);
            break;
        }
        case SQL_BLOB: {
            const std::string_view b = Bytes(v);
            ISC_QUAD id{};
            isc_blob_handle blob = 0;
            Compruebo(isc_create_blob2(estado_, &db_, &tr_, &blob, &id, 0, nullptr), t.Nombre);
            for (std::size_t k = 0; k < b.size(); k += 32768) {
                const auto trozo = static_cast<unsigned short>(std::min<std::size_t>(32768, b.size() - k));
                if (isc_put_segment(estado_, &blob, trozo, b.data() + k)) {
                    const ErrorDestino e = Error(t.Nombre);
                    ISC_STATUS_ARRAY otro;
                    isc_cancel_blob(otro, &blob);
                    throw e;
                }
            }
            Compruebo(isc_close_blob(estado_, &blob), t.Nombre);
            std::memcpy(datos, &id, sizeof id);
            break;
        }
        default: {
            const std::string_view b = Bytes(v);
            if (b.size() > static_cast<std::size_t>(x.sqllen)) throw NoCabe("de " + std::to_string(b.size()) + " bytes");
            const auto largo = static_cast<short>(b.size());
            std::memcpy(datos, &largo, 2);
            std::memcpy(datos + 2, b.data(), b.size());
            break;
        }
        }
        p.Nulo(i) = 0;
    }

    // A value as the bytes of a text or binary column.
    std::string_view Bytes(const Valor& v)
    {
        switch (v.Tipo) {
        case Valor::Clase::Texto: return v.Texto;
        case Valor::Clase::Binario: return {reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size()};
        case Valor::Clase::Guid: texto_ = TextoGuid(v.Bytes); return texto_;
        case Valor::Clase::Fecha:
        case Valor::Clase::FechaExtendida: {
            Momento m;
            texto_.clear();
            if (MomentoDe(v, m)) AgregoMomento(texto_, m);
            return texto_;
        }
        default:
            texto_.clear();
            AgregoNumero(texto_, v);
            return texto_;
        }
    }

    ISC_STATUS_ARRAY estado_{};
    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
    std::string texto_;
};

class LecturaFirebird : public FilasTabla {
public:
    LecturaFirebird(Firebird& c, const std::string& sql, const TablaDestino& t)
        : c_(c), t_(t), d_(static_cast<int>(std::max<std::size_t>(t.Columnas.size(), 1)))
    {
        c_.Empiezo(t.Nombre);
        c_.Compruebo(isc_dsql_allocate_statement(c_.estado_, &c_.db_, &s_), t.Nombre);
        c_.Compruebo(isc_dsql_prepare(c_.estado_, &c_.tr_, &s_, 0, sql.c_str(), 3, d_.Puntero()), t.Nombre);
        for (int i = 0; i < d_->sqld; ++i) {
            XSQLVAR& x = d_.Var(i);
            const int tipo = x.sqltype & ~1;
            std::size_t largo = static_cast<std::size_t>(x.sqllen) + (tipo == SQL_VARYING ? 2 : 0);
            d_.Datos(i).assign(std::max<std::size_t>(largo, 8), '\0');
            x.sqldata = d_.Datos(i).data();
        }
        d_.Preparo();
        for (int i = 0; i < d_->sqld; ++i) d_.Var(i).sqlind = &d_.Nulo(i);
        c_.Compruebo(isc_dsql_execute(c_.estado_, &c_.tr_, &s_, 3, nullptr), t.Nombre);
    }

    ~LecturaFirebird() override
    {
        ISC_STATUS_ARRAY otro;
        if (s_ != 0) isc_dsql_free_statement(otro, &s_, DSQL_drop);
        try {
            c_.Termino(t_.Nombre);
        } catch (const ErrorDestino&) {
        }
    }

    bool Siguiente(std::vector<Valor>& fila) override
    {
        const ISC_STATUS r = isc_dsql_fetch(c_.estado_, &s_, 3, d_.Puntero());
        if (r == 100) return false;
        c_.Compruebo(r, t_.Nombre);
        fila.resize(t_.Columnas.size());
        for (std::size_t i = 0; i < fila.size() && i < static_cast<std::size_t>(d_->sqld); ++i)
            fila[i] = Columna(static_cast<int>(i), t_.Columnas[i].Clase);
        return true;
    }

private:
    Valor Columna(int i, Valor::Clase clase)
    {
        const XSQLVAR& x = d_.Var(i);
        if ((x.sqltype & 1) != 0 && *x.sqlind < 0) return {};
        const char* p = x.sqldata;
        const int escala = -x.sqlscale;
        Valor v;
        v.Tipo = clase;
        switch (x.sqltype & ~1) {
        case SQL_BOOLEAN: v.Entero = *reinterpret_cast<const FB_BOOLEAN*>(p) != 0; return v;
        case SQL_SHORT: return Exacto(*reinterpret_cast<const ISC_SHORT*>(p), escala, clase);
        case SQL_LONG: return Exacto(*reinterpret_cast<const ISC_LONG*>(p), escala, clase);
        case SQL_INT64: return Exacto(*reinterpret_cast<const ISC_INT64*>(p), escala, clase);
        case SQL_FLOAT: v.Real = *reinterpret_cast<const float*>(p); return v;
        case SQL_DOUBLE:
            v.Real = *reinterpret_cast<const double*>(p);
            if (clase == Valor::Clase::Simple) v.Real = static_cast<float>(v.Real);
            return v;
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            const bool conHora = (x.sqltype & ~1) == SQL_TIMESTAMP;
            const ISC_TIME t = conHora ? ts->timestamp_time : 0;
            const DiaCivil c = CivilDeDias(static_cast<std::int64_t>(ts->timestamp_date) - Dia1970);
            Momento m{c.Anio, c.Mes, c.Dia, static_cast<std::uint8_t>(t / 36000000u),
                      static_cast<std::uint8_t>(t / 600000u % 60u), static_cast<std::uint8_t>(t / 10000u % 60u),
                      (t % 10000u) * 1000u};
            std::string s;
            AgregoMomento(s, m);
            return ValorDeTexto(clase, s);
        }
        case SQL_TEXT: {
            std::string_view s(p, static_cast<std::size_t>(x.sqllen));
            if (clase != Valor::Clase::Binario && clase != Valor::Clase::Texto)
                while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
            return ValorDeTexto(clase, s);
        }
        case SQL_VARYING:
            return ValorDeTexto(clase, std::string_view(p + 2, static_cast<std::size_t>(*reinterpret_cast<const short*>(p))));
        case SQL_BLOB: return ValorDeTexto(clase, Blob(*reinterpret_cast<const ISC_QUAD*>(p)));
        default: return {};
        }
    }

    Valor Exacto(std::int64_t n, int escala, Valor::Clase clase) const
    {
        Valor v;
        v.Tipo = clase;
        if (clase == Valor::Clase::Moneda && escala <= 4) {
            v.Entero = n * Potencia(4 - escala);
            return v;
        }
        if (escala == 0 && (clase == Valor::Clase::Entero || clase == Valor::Clase::Booleano)) {
            v.Entero = n;
            return v;
        }
        const auto magnitud = static_cast<unsigned long long>(n);
        std::string s = std::to_string(n < 0 ? 0ULL - magnitud : magnitud);
        if (escala > 0) {
            if (s.size() <= static_cast<std::size_t>(escala)) s.insert(0, static_cast<std::size_t>(escala) - s.size() + 1, '0');
            s.insert(s.size() - static_cast<std::size_t>(escala), ".");
        }
        if (n < 0) s.insert(0, "-");
        return ValorDeTexto(clase, s);
    }

    std::string Blob(ISC_QUAD id)
    {
        isc_blob_handle b = 0;
        c_.Compruebo(isc_open_blob2(c_.estado_, &c_.db_, &c_.tr_, &b, &id, 0, nullptr), t_.Nombre);
        std::string r;
        char trozo[32768];
        for (;;) {
            unsigned short n = 0;
            const ISC_STATUS e = isc_get_segment(c_.estado_, &b, &n, sizeof trozo, trozo);
            if (e != 0 && e != isc_segment) {
                if (e == isc_segstr_eof) break;
                ISC_STATUS_ARRAY otro;
                isc_close_blob(otro, &b);
                c_.Compruebo(e, t_.Nombre);
            }
            r.append(trozo, n);
        }
        c_.Compruebo(isc_close_blob(c_.estado_, &b), t_.Nombre);
        return r;
    }

    Firebird& c_;
    const TablaDestino& t_;
    Descriptor d_;
    isc_stmt_handle s_ = 0;
};

std::unique_ptr<FilasTabla> Firebird::Consulta(const std::string& sql, const TablaDestino& t)
{
    return std::make_unique<LecturaFirebird>(*this, sql, t);
}

}  // namespace

std::unique_ptr<Conexion> ConectoFirebird(const Destino& destino, const Acceso& acceso)
{
    return std::make_unique<Firebird>(destino, acceso);
}

}  // namespace tarvilo::destinos
