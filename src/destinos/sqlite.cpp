// SQLite: the database is built in a temporary file beside the target (a
// copy of the target when it exists) and takes the target's place only at
// Confirmo, synced to the disk first; a run that fails, or is never
// confirmed, leaves the target as it was and no temporary file behind.
// Rows go through one prepared INSERT inside a savepoint.
#include "destinos/motores_destino.h"
#include "destinos/valores_destino.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tarvilo::destinos {

namespace {

namespace fs = std::filesystem;

// Maps an extended result code to a kind of failure by the primary code in its low byte:
// SQLITE_CONSTRAINT_UNIQUE, 2067, masks to 19, which is SQLITE_CONSTRAINT, so it becomes
// Falla::Restriccion; any code not listed becomes Falla::Servidor.
Falla FallaDe(int codigo)
{
    switch (codigo & 0xFF) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG: return Falla::Restriccion;
    case SQLITE_FULL: return Falla::Espacio;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Falla::Tiempo;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
    case SQLITE_READONLY: return Falla::Conexion;
    default: return Falla::Servidor;
    }
}

// Where the text of a type sends SQLite's affinity, as its rules read it.
bool TipoBinario(const std::string& tipo)
{
    std::string t;
    for (char c : tipo) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A declared type with no text at all also counts as binary, so a GUID in such a column is
    // bound as its bytes rather than as braced text.
    return t.find("BLOB") != std::string::npos || t.find("BINARY") != std::string::npos || t.empty();
}

// Owns one prepared statement and finalizes it on destruction; Direccion hands sqlite3_prepare_v2
// the slot to fill, and copying is forbidden so that a statement is never finalized twice.
class Sentencia {
public:
    Sentencia() = default;
    ~Sentencia() { sqlite3_finalize(s_); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    sqlite3_stmt** Direccion() { return &s_; }
    sqlite3_stmt* operator*() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

class Sqlite : public Conexion {
public:
    Sqlite(const Destino& d, const Acceso& a) : Conexion(d), final_(fs::absolute(d.Base)), limite_(a.Tiempos)
    {
        const fs::path carpeta = final_.parent_path();
        if (!fs::is_directory(carpeta))
            throw ErrorDestino(Falla::Conexion, d.Texto, {}, "no existe la carpeta " + carpeta.string());
        // The temporary name is hidden and sits in the target's own folder, so the rename at
        // Confirmo stays within one directory; mkstemp replaces the six X's and creates the file,
        // which is closed at once so SQLite can open it by name.
        std::string plantilla = (carpeta / ("." + final_.filename().string() + ".tarvilo-XXXXXX")).string();
        const int fd = mkstemp(plantilla.data());
        if (fd < 0) throw ErrorDestino(errno == ENOSPC ? Falla::Espacio : Falla::Conexion, d.Texto, {},
                                       "no se puede crear un archivo en " + carpeta.string() + ": " + std::strerror(errno));
        close(fd);
        temporal_ = plantilla;
        // If opening or copying fails, Cierro removes the temporary file before the error goes on,
        // so a failed construction leaves nothing behind.
        try {
            Abro();
        } catch (...) {
            Cierro();
            throw;
        }
    }

    ~Sqlite() override { Cierro(); }

    void Ejecuto(const std::string& sql, const std::string& tabla) override
    {
        // Confirmo and Revierto leave db_ null; any statement after that is refused here rather
        // than passed to SQLite.
        if (db_ == nullptr) throw ErrorDestino(Falla::Servidor, destino_.Texto, tabla, "la conexión está cerrada");
        char* error = nullptr;
        const int r = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        if (r != SQLITE_OK) {
            // sqlite3_exec's own message is preferred; SQLite allocates it, it must be freed with
            // sqlite3_free, and freeing null is harmless.
            const std::string texto = error != nullptr ? error : sqlite3_errstr(r);
            sqlite3_free(error);
            throw ErrorDestino(FallaDe(sqlite3_extended_errcode(db_)), destino_.Texto, tabla, texto);
        }
    }

    bool DdlTransaccional() const override { return true; }
    void Empiezo() override { Ejecuto("BEGIN", {}); }

    void Confirmo() override
    {
        // COMMIT runs only when a transaction is open; with autocommit on there is nothing to
        // commit, and COMMIT would fail.
        if (sqlite3_get_autocommit(db_) == 0) Ejecuto("COMMIT", {});
        // The handle is closed before the sync and the rename, so every page is in the file that
        // takes the target's place.
        if (sqlite3_close(db_) != SQLITE_OK)
            throw ErrorDestino(Falla::Servidor, destino_.Texto, {}, sqlite3_errmsg(db_));
        db_ = nullptr;
        Sincronizo(temporal_);
        std::error_code e;
        // rename replaces the target in one step, so a reader sees either the old file or the
        // whole new one.
        fs::rename(temporal_, final_, e);
        if (e) throw ErrorDestino(Falla::Servidor, destino_.Texto, {}, "no se pudo poner en su sitio: " + e.message());
        // Clearing the temporary path keeps Cierro, which the destructor calls, from deleting the
        // file now in place.
        temporal_.clear();
        // Syncing the folder makes the rename itself durable, not only the file's contents.
        Sincronizo(final_.parent_path());
        // Reading back after the commit goes on in the file now in place.
        AbroEn(final_);
    }

    bool ExisteTabla(std::string_view nombre) override
    {
        Sentencia s;
        // Names are compared without regard to case, and views count as well, so a view with the
        // table's name also makes this true.
        Preparo("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE", s, {});
        const std::string guardado = Guardado(MotorDestino::SQLite, nombre, destino_.Texto);
        sqlite3_bind_text(*s, 1, guardado.data(), static_cast<int>(guardado.size()), SQLITE_STATIC);
        return Paso(*s, {}) == SQLITE_ROW;
    }

    std::uint64_t Cargo(const TablaDestino& t, FilasTabla& origen) override
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::SQLite);
        // One INSERT with a ? per column: three columns give VALUES (?, ?, ?). It is prepared once
        // and reused for every row.
        std::string sql = "INSERT INTO " + Cito(r, Guardado(MotorDestino::SQLite, t.Nombre, destino_.Texto)) + " " +
                          ListaColumnas(r, t, destino_.Texto) + " VALUES (";
        for (std::size_t i = 0; i < t.Columnas.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        Sentencia s;
        Preparo(sql, s, t.Nombre);
        // The savepoint nests inside any transaction begun by Empiezo, so a failed load undoes
        // only this table's rows and keeps earlier work in that transaction.
        Ejecuto("SAVEPOINT tarvilo_carga", t.Nombre);
        std::uint64_t n = 0;
        try {
            Lotes lotes(origen, 1000, 4 << 20);
            for (auto lote = lotes.Siguiente(); !lote.empty(); lote = lotes.Siguiente())
                for (const std::vector<Valor>& fila : lote) {
                    // Parameters are bound by position, counted from 1: column i goes to parameter
                    // i + 1.
                    for (std::size_t i = 0; i < t.Columnas.size() && i < fila.size(); ++i)
                        Ato(*s, static_cast<int>(i + 1), t.Columnas[i], fila[i]);
                    Paso(*s, t.Nombre);
                    // The reset returns the statement to its start so the next row can be stepped;
                    // after a failed step, Paso has already reset it.
                    sqlite3_reset(*s);
                    ++n;
                }
        } catch (...) {
            // The result is not checked here, because the exception being handled is the one
            // rethrown.
            sqlite3_exec(db_, "ROLLBACK TO tarvilo_carga; RELEASE tarvilo_carga", nullptr, nullptr, nullptr);
            throw;
        }
        Ejecuto("RELEASE tarvilo_carga", t.Nombre);
        return n;
    }

    std::unique_ptr<FilasTabla> Leo(const TablaDestino& t, std::span<const std::size_t> orden) override;

protected:
    // Closing the handle without COMMIT discards the open transaction, and Cierro deletes the
    // temporary file, so the target stays as it was.
    void Revierto() override
    {
        Cierro();
    }
    // Nothing needs dropping one by one: every created object lives only in the temporary file,
    // which Revierto deletes whole.
    void Borro(const ObjetoCreado&) override {}

private:
    friend class LecturaSqlite;

    void Abro()
    {
        // The copy is made before the handle is opened, while the file made by mkstemp is still
        // empty.
        if (fs::exists(final_)) Copio();
        AbroEn(temporal_);
        // The file is nobody's until it takes its place: no journal on the
        // disk and no sync per transaction; the sync comes once, at the end.
        Ejecuto("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; PRAGMA cache_size = -16384", {});
    }

    void AbroEn(const fs::path& ruta)
    {
        // db_ keeps the handle even when opening fails, so the error message can be read from it
        // and Cierro later closes it.
        if (sqlite3_open_v2(ruta.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw ErrorDestino(Falla::Conexion, destino_.Texto, {}, sqlite3_errmsg(db_));
        // Extended codes are turned on so that FallaDe receives them; FallaDe masks them back to
        // the primary code.
        sqlite3_extended_result_codes(db_, 1);
        // sqlite3_busy_timeout takes milliseconds, hence the count times 1000; a locked database
        // is retried for that long before the call fails with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, static_cast<int>(limite_.Sentencia.count() * 1000));
    }

    // The target's tables come along, so that the run adds to them.
    void Copio()
    {
        sqlite3* origen = nullptr;
        sqlite3* copia = nullptr;
        int r = sqlite3_open_v2(final_.c_str(), &origen, SQLITE_OPEN_READONLY, nullptr);
        if (r == SQLITE_OK) r = sqlite3_open_v2(temporal_.c_str(), &copia, SQLITE_OPEN_READWRITE, nullptr);
        if (r == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(copia, "main", origen, "main");
            if (b == nullptr) r = sqlite3_errcode(copia);
            else {
                // A step of -1 copies every page at once, and sqlite3_backup_finish then gives the
                // result of the whole copy.
                sqlite3_backup_step(b, -1);
                r = sqlite3_backup_finish(b);
            }
        }
        // The text is taken before the handles close. Closing a null handle does nothing, so this
        // path works even when either open failed.
        const std::string error = r == SQLITE_OK ? "" : sqlite3_errstr(r);
        sqlite3_close(copia);
        sqlite3_close(origen);
        if (r != SQLITE_OK)
            throw ErrorDestino(FallaDe(r), destino_.Texto, {}, "no se puede leer " + final_.string() + ": " + error);
    }

    void Cierro()
    {
        // sqlite3_close_v2 frees the connection once its last statement is finalized, so a
        // Sentencia still alive does not make the close fail.
        if (db_ != nullptr) sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!temporal_.empty()) {
            std::error_code e;
            // The error code is discarded: removing the temporary file must not throw, since the
            // destructor calls this.
            fs::remove(temporal_, e);
            temporal_.clear();
        }
    }

    void Sincronizo(const fs::path& ruta)
    {
        // A read-only open is enough for fsync and also works for the folder. errno is saved
        // before close, which could change it.
        const int fd = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        const bool bien = fd >= 0 && fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0) close(fd);
        if (!bien)
            throw ErrorDestino(error == ENOSPC ? Falla::Espacio : Falla::Servidor, destino_.Texto, {},
                               "no se pudo escribir " + ruta.string() + " en el disco: " + std::strerror(error));
    }

    void Preparo(const std::string& sql, Sentencia& s, const std::string& tabla)
    {
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), s.Direccion(), nullptr) != SQLITE_OK)
            throw ErrorDestino(FallaDe(sqlite3_extended_errcode(db_)), destino_.Texto, tabla, sqlite3_errmsg(db_));
    }

    int Paso(sqlite3_stmt* s, const std::string& tabla)
    {
        const int r = sqlite3_step(s);
        // Only ROW and DONE count as success; the code and message are read before sqlite3_reset,
        // and the reset leaves the statement ready for reuse.
        if (r != SQLITE_ROW && r != SQLITE_DONE) {
            const int codigo = sqlite3_extended_errcode(db_);
            const std::string texto = sqlite3_errmsg(db_);
            sqlite3_reset(s);
            throw ErrorDestino(FallaDe(codigo), destino_.Texto, tabla, texto);
        }
        return r;
    }

    // An empty value is a blob of no bytes: a null pointer would make it NULL.
    static void AtoBytes(sqlite3_stmt* s, int i, const std::vector<std::uint8_t>& b)
    {
        if (b.empty()) sqlite3_bind_zeroblob(s, i, 0);
        else sqlite3_bind_blob64(s, i, b.data(), b.size(), SQLITE_STATIC);
    }

    // Values built as text go into texto_ and are bound with SQLITE_TRANSIENT, because texto_ is
    // rewritten for the next column; the reader's own strings and bytes are bound with
    // SQLITE_STATIC, since they last until the row is stepped.
    void Ato(sqlite3_stmt* s, int i, const ColumnaDestino& c, const Valor& v)
    {
        switch (v.Tipo) {
        case Valor::Clase::Nulo: sqlite3_bind_null(s, i); return;
        case Valor::Clase::Booleano:
        case Valor::Clase::Entero: sqlite3_bind_int64(s, i, v.Entero); return;
        case Valor::Clase::Simple:
        case Valor::Clase::Doble: sqlite3_bind_double(s, i, v.Real); return;
        case Valor::Clase::Texto:
            sqlite3_bind_text64(s, i, v.Texto.data(), v.Texto.size(), SQLITE_STATIC, SQLITE_UTF8);
            return;
        case Valor::Clase::Binario: AtoBytes(s, i, v.Bytes); return;
        // A GUID goes into a binary-typed column as its bytes, and into any other column as braced
        // upper-case hex text.
        case Valor::Clase::Guid:
            if (TipoBinario(c.Tipo)) {
                AtoBytes(s, i, v.Bytes);
                return;
            }
            texto_ = TextoGuid(v.Bytes);
            break;
        case Valor::Clase::Fecha:
        case Valor::Clase::FechaExtendida: {
            Momento m;
            // A date that MomentoDe cannot read is stored as NULL rather than as wrong text.
            if (!MomentoDe(v, m)) {
                sqlite3_bind_null(s, i);
                return;
            }
            texto_.clear();
            AgregoMomento(texto_, m);
            break;
        }
        case Valor::Clase::Moneda:
        case Valor::Clase::Decimal:
            texto_.clear();
            AgregoNumero(texto_, v);
            break;
        // A Compleja value has no SQLite form and is stored as NULL.
        case Valor::Clase::Compleja: sqlite3_bind_null(s, i); return;
        }
        sqlite3_bind_text64(s, i, texto_.data(), texto_.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    // final_ is the target's path made absolute; temporal_ is the file being built, and it is
    // empty once that file is in place or removed.
    fs::path final_, temporal_;
    Limites limite_;
    sqlite3* db_ = nullptr;
    // Scratch text reused across bindings, so no new string is needed for each value.
    std::string texto_;
};

// Steps a SELECT built by SelectDe and converts each column to its target column's class; it holds
// references to the connection and the table, so both must outlive it.
class LecturaSqlite : public FilasTabla {
public:
    LecturaSqlite(Sqlite& c, const TablaDestino& t, std::span<const std::size_t> orden) : c_(c), t_(t)
    {
        const RasgosDestino& r = RasgosDe(MotorDestino::SQLite);
        c_.Preparo(SelectDe(r, t, orden, c.Donde().Texto, [](const std::string& n, const ColumnaDestino&) { return n; }),
                   s_, t.Nombre);
    }

    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (c_.Paso(*s_, t_.Nombre) != SQLITE_ROW) return false;
        // fila is resized to the table's column count, so a vector the caller reuses is
        // overwritten in place.
        fila.resize(t_.Columnas.size());
        for (std::size_t i = 0; i < t_.Columnas.size(); ++i) fila[i] = Columna(static_cast<int>(i), t_.Columnas[i].Clase);
        return true;
    }

private:
    Valor Columna(int i, Valor::Clase clase) const
    {
        const int tipo = sqlite3_column_type(*s_, i);
        Valor v;
        // A NULL stays a Nulo value whatever the column's class.
        if (tipo == SQLITE_NULL) return v;
        v.Tipo = clase;
        switch (clase) {
        case Valor::Clase::Booleano:
        case Valor::Clase::Entero:
            // When the stored type does not match the class, the switch breaks and the value is
            // read as text and parsed: an Entero column holding the text "42" gives 42, and text
            // that does not parse gives Nulo.
            if (tipo != SQLITE_INTEGER) break;
            v.Entero = sqlite3_column_int64(*s_, i);
            return v;
        case Valor::Clase::Simple:
        case Valor::Clase::Doble:
            if (tipo != SQLITE_FLOAT && tipo != SQLITE_INTEGER) break;
            v.Real = sqlite3_column_double(*s_, i);
            // A Simple value is rounded to float precision, so it compares as the reader's float
            // would.
            if (clase == Valor::Clase::Simple) v.Real = static_cast<float>(v.Real);
            return v;
        case Valor::Clase::Binario:
        case Valor::Clase::Guid:
            if (tipo != SQLITE_BLOB) break;
            {
                const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(*s_, i));
                v.Bytes.assign(p, p + sqlite3_column_bytes(*s_, i));
            }
            return v;
        default: break;
        }
        // sqlite3_column_text converts numbers and blobs to text; sqlite3_column_bytes is called
        // after it, so the length is that of the converted text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(*s_, i));
        return ValorDeTexto(clase, std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(*s_, i))));
    }

    Sqlite& c_;
    const TablaDestino& t_;
    Sentencia s_;
};

std::unique_ptr<FilasTabla> Sqlite::Leo(const TablaDestino& t, std::span<const std::size_t> orden)
{
    return std::make_unique<LecturaSqlite>(*this, t, orden);
}

}  // namespace

// Construction already creates the temporary file and opens it, so those failures surface here as
// ErrorDestino.
std::unique_ptr<Conexion> ConectoSqlite(const Destino& destino, const Acceso& acceso)
{
    return std::make_unique<Sqlite>(destino, acceso);
}

}  // namespace tarvilo::destinos
