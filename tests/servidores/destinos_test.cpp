// The live targets of a migration against the real servers of the suite
// and SQLite files: every class of value there and back, the names, the
// undoing, and the faults each target must name.
#include "arranque.h"
#include "copias.h"
#include "filas_prueba.h"
#include "fixtures.h"
#include "servidor.h"

#include "destinos/conexion.h"
#include "destinos/valores_destino.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

namespace tarvilo::prueba {
namespace {

namespace fs = std::filesystem;
using namespace destinos;
using namespace std::chrono_literals;

// The four targets; SQLite needs no server.
struct DestinoPrueba {
    // The name also selects the server for SERVIDOR and names the test case.
    std::string_view Nombre;
    // Picks the entry of ColumnaPrueba::Tipos and Comprobacion::Condicion for this target.
    int Indice;  // into the tables of types below
};
// The order must match the order of both of those tables. Other tests reach SQLite as Destinos[3],
// and PostgreSQL and MariaDB as 0 and 1.
constexpr DestinoPrueba Destinos[] = {{"postgresql", 0}, {"mariadb", 1}, {"firebird", 2}, {"sqlite", 3}};
void PrintTo(const DestinoPrueba& d, std::ostream* os) { *os << d.Nombre; }

// A table with a column of every class, each of the type the engine's
// current-release dialect writes for it.
struct ColumnaPrueba {
    const char* Nombre;
    Valor::Clase Clase;
    const char* Tipos[4];  // PostgreSQL, MariaDB, Firebird, SQLite
    // This is the scale that matches the NUMERIC type: 4 for Currency and 6 for Decimal. Other
    // classes take 0.
    std::uint32_t Escala;
};
// The order is the order of the values in every row of FilasDuras, because Tabla builds the
// columns in it and rows are matched by position. SQLite stores Currency, Decimal and dates as
// TEXT.
constexpr ColumnaPrueba Columnas[] = {
    {"ID", Valor::Clase::Entero, {"INTEGER", "INT", "INTEGER", "INTEGER"}, 0},
    {"ACTIVO", Valor::Clase::Booleano, {"BOOLEAN", "BOOLEAN", "BOOLEAN", "BOOLEAN"}, 0},
    {"PUNTOS", Valor::Clase::Entero, {"SMALLINT", "SMALLINT", "SMALLINT", "INTEGER"}, 0},
    {"NIVEL", Valor::Clase::Entero, {"SMALLINT", "TINYINT UNSIGNED", "SMALLINT", "INTEGER"}, 0},
    {"GRANDE", Valor::Clase::Entero, {"BIGINT", "BIGINT", "BIGINT", "INTEGER"}, 0},
    {"SALDO", Valor::Clase::Moneda, {"NUMERIC(19,4)", "DECIMAL(19,4)", "NUMERIC(18,4)", "TEXT"}, 4},
    {"TASA", Valor::Clase::Decimal, {"NUMERIC(28,6)", "DECIMAL(28,6)", "NUMERIC(18,6)", "TEXT"}, 6},
    {"PESO", Valor::Clase::Simple, {"REAL", "FLOAT", "FLOAT", "REAL"}, 0},
    {"RATIO", Valor::Clase::Doble, {"DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", "REAL"}, 0},
    {"ALTA", Valor::Clase::Fecha, {"TIMESTAMP", "DATETIME", "TIMESTAMP", "TEXT"}, 0},
    {"MARCA", Valor::Clase::FechaExtendida, {"TIMESTAMP(6)", "DATETIME(6)", "TIMESTAMP", "TEXT"}, 0},
    {"NOMBRE", Valor::Clase::Texto, {"VARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "TEXT"}, 0},
    {"NOTAS", Valor::Clase::Texto, {"TEXT", "LONGTEXT", "BLOB SUB_TYPE TEXT", "TEXT"}, 0},
    {"FIRMA", Valor::Clase::Binario, {"BYTEA", "VARBINARY(16)", "VARCHAR(16) CHARACTER SET OCTETS", "BLOB"}, 0},
    {"FOTO", Valor::Clase::Binario, {"BYTEA", "LONGBLOB", "BLOB SUB_TYPE BINARY", "BLOB"}, 0},
    {"CLAVE", Valor::Clase::Guid, {"UUID", "CHAR(38)", "CHAR(38)", "TEXT"}, 0},
};

// The name defaults to CLIENTES, the table that Comprobaciones and every Cuento call count in.
TablaDestino Tabla(const DestinoPrueba& d, std::string nombre = "CLIENTES")
{
    TablaDestino t{std::move(nombre), {}};
    for (const ColumnaPrueba& c : Columnas)
        t.Columnas.push_back({c.Nombre, c.Clase, c.Tipos[d.Indice], c.Escala});
    return t;
}

// Only the column named ID becomes NOT NULL PRIMARY KEY. The duplicate-key test depends on that.
std::string CreateTable(const TablaDestino& t)
{
    std::string s = "CREATE TABLE " + t.Nombre + " (";
    for (const ColumnaDestino& c : t.Columnas)
        s += c.Nombre + " " + c.Tipo + (c.Nombre == "ID" ? " NOT NULL PRIMARY KEY" : "") + ", ";
    // Removes the ", " left after the last column. For columns ID and X TEXT the result is "CREATE
    // TABLE T (ID INTEGER NOT NULL PRIMARY KEY, X TEXT)".
    s.resize(s.size() - 2);
    return s + ")";
}

// These are the sixteen bytes the "el GUID" check looks for, in the order that check writes them.
const std::vector<std::uint8_t> Guid1{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71,
                                      0x82, 0x93, 0xa4, 0xb5, 0xc6, 0xd7, 0xe8, 0xf9};

std::vector<std::uint8_t> Foto()
{
    // Each byte is i*7 cut to 8 bits, for example i=37 gives 259, which becomes 3. The 70000 bytes
    // therefore vary and run well past any short binary type.
    std::vector<std::uint8_t> b(70000);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

// The hard values: the extremes of each type, Access's negative days, the
// years 100 and 9999, CR LF, tabs, backslashes, quotes, a character outside
// the BMP, a memo longer than any literal, NULL beside the empty text and
// the empty binary value.
std::vector<std::vector<Valor>> FilasDuras()
{
    using L = std::numeric_limits<double>;
    using LF = std::numeric_limits<float>;
    using LL = std::numeric_limits<std::int64_t>;
    // There are four rows of 16 values each, in Columnas order, with IDs 1 to 4. The checks expect
    // VFecha(-1.75) as 1899-12-29 18:00:00 and VFecha(-657434) as 0100-01-01. Row 2 puts the empty
    // text and empty binary beside a NULL photo, and row 3 is NULL everywhere but ID.
    return {
        {VEntero(1), VSi(true), VEntero(-32768), VEntero(255), VEntero(LL::max()), VMoneda(LL::max()),
         VDecimal("-123456789012.123456"), VSimple(LF::max()), VDoble(L::max()), VFecha(-1.75),
         VFechaExtendida("2024-02-29 23:59:59.1234000"), VTexto("O'Brien \\ C:\\tmp\t\"x\"\r\n😀 ñ €"),
         VTexto(MemoLargo()), VBytes({0x00, 0xff, 0x5c, 0x09, 0x0a, 0x0d, 0x27}), VBytes(Foto()), VGuid(Guid1)},
        {VEntero(2), VSi(false), VEntero(32767), VEntero(0), VEntero(LL::min()), VMoneda(LL::min()), VDecimal("0.000001"),
         VSimple(LF::denorm_min()), VDoble(L::denorm_min()), VFecha(-657434), VFechaExtendida("0101-01-01 00:00:00.0000000"),
         VTexto(""), VTexto(""), VBytes({}), VNulo(), VGuid(std::vector<std::uint8_t>(16, 0))},
        {VEntero(3), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(), VNulo(),
         VNulo(), VNulo(), VNulo(), VNulo()},
        {VEntero(4), VSi(true), VEntero(0), VEntero(1), VEntero(0), VMoneda(0), VDecimal("-0.500000"), VSimple(-1.5f),
         VDoble(1.0 / 3), VFecha(2958465.999988426), VFechaExtendida("9999-12-31 23:59:59.9980000"), VTexto("GO"),
         VTexto("línea\nsola"), VBytes({1}), VBytes({2, 3}), VGuid(std::vector<std::uint8_t>(16, 0xff))},
    };
}

// Rows from memory; `antes` runs before each row is given, with its number.
class FilasVector : public FilasTabla {
public:
    explicit FilasVector(std::vector<std::vector<Valor>> filas, std::function<void(std::size_t)> antes = {})
        : filas_(std::move(filas)), antes_(std::move(antes))
    {
    }
    // The load reads rows through this until it returns false.
    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (i_ == filas_.size()) return false;
        // The hook runs before the row is copied and before i_ moves on. If the hook throws, that
        // row is never given.
        if (antes_) antes_(i_);
        fila = filas_[i_++];
        return true;
    }

private:
    std::vector<std::vector<Valor>> filas_;
    std::function<void(std::size_t)> antes_;
    std::size_t i_ = 0;
};

// Shows a row on one line for failure messages. A form longer than 60 bytes is cut to its first 40
// bytes followed by its full size, as with the 70000-byte photo.
std::string Forma(const std::vector<Valor>& fila)
{
    std::string s;
    for (const Valor& v : fila) {
        std::string f = FormaComparable(v);
        if (f.size() > 60) f = f.substr(0, 40) + "... (" + std::to_string(f.size()) + " bytes)";
        s += f + " | ";
    }
    return s;
}

// A condition the engine's own client checks on the loaded table, apart
// from this library's reading back: the hard values by what they are.
struct Comprobacion {
    const char* Que;
    // Holds one condition per target, indexed by DestinoPrueba::Indice. Each one must match
    // exactly one of the four rows. PostgreSQL's lower-case names reach the columns because
    // PostgreSQL folds unquoted names.
    const char* Condicion[4];
};
// For the smallest double, Firebird is asked for a range below 2^-1022 instead of the literal
// 5e-324.
constexpr Comprobacion Comprobaciones[] = {
    {"Currency mayor",
     {"saldo = 922337203685477.5807", "SALDO = 922337203685477.5807", "SALDO = 922337203685477.5807",
      "SALDO = '922337203685477.5807'"}},
    {"un día negativo de Access",
     {"alta = TIMESTAMP '1899-12-29 18:00:00'", "ALTA = TIMESTAMP '1899-12-29 18:00:00'",
      "ALTA = TIMESTAMP '1899-12-29 18:00:00'", "ALTA = '1899-12-29 18:00:00'"}},
    {"el año 100",
     {"alta = TIMESTAMP '0100-01-01 00:00:00'", "ALTA = TIMESTAMP '0100-01-01 00:00:00'",
      "ALTA = TIMESTAMP '0100-01-01 00:00:00'", "ALTA = '0100-01-01 00:00:00'"}},
    {"fracciones de segundo",
     {"marca = TIMESTAMP '2024-02-29 23:59:59.1234'", "MARCA = TIMESTAMP '2024-02-29 23:59:59.1234'",
      "MARCA = TIMESTAMP '2024-02-29 23:59:59.1234'", "MARCA = '2024-02-29 23:59:59.1234'"}},
    {"el GUID",
     {"clave = '0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9'", "CLAVE = '{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}'",
      "CLAVE = '{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}'", "CLAVE = '{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}'"}},
    {"el binario",
     {"firma = '\\x00ff5c090a0d27'::bytea", "FIRMA = X'00FF5C090A0D27'",
      "FIRMA = CAST(X'00FF5C090A0D27' AS VARCHAR(16) CHARACTER SET OCTETS)", "FIRMA = X'00FF5C090A0D27'"}},
    {"el double menor", {"ratio = 5e-324", "RATIO = 5e-324", "RATIO > 0 AND RATIO < POWER(2e0, -1022)", "RATIO = 5e-324"}},
    {"CR LF y el carácter fuera del plano básico",
     {"nombre = 'O''Brien \\ C:\\tmp' || chr(9) || '\"x\"' || chr(13) || chr(10) || '😀 ñ €'",
      "NOMBRE = CONCAT('O''Brien \\\\ C:\\\\tmp', CHAR(9), '\"x\"', CHAR(13), CHAR(10), '😀 ñ €')",
      "NOMBRE = 'O''Brien \\ C:\\tmp' || ASCII_CHAR(9) || '\"x\"' || ASCII_CHAR(13) || ASCII_CHAR(10) || '😀 ñ €'",
      "NOMBRE = 'O''Brien \\ C:\\tmp' || char(9) || '\"x\"' || char(13) || char(10) || '😀 ñ €'"}},
    {"el texto vacío", {"nombre = ''", "NOMBRE = ''", "NOMBRE = ''", "NOMBRE = ''"}},
    {"el memo largo",
     {"length(notas) > 80000", "CHAR_LENGTH(NOTAS) > 80000", "CHAR_LENGTH(NOTAS) > 80000", "length(NOTAS) > 80000"}},
};

class EnDestino : public ::testing::TestWithParam<DestinoPrueba> {
protected:
    // A new empty database of the target; false when its server is missing.
    void Preparo()
    {
        // SQLite needs only a file in the test's folder. s_ stays null here, which Cuento uses to
        // choose the sqlite3 program.
        if (GetParam().Nombre == "sqlite") {
            archivo_ = carpeta_ / "destino.sqlite";
            destino_ = "sqlite:" + archivo_.string();
            return;
        }
        // Each test returns at once when destino_ is still empty after Preparo.
        SERVIDOR(s, GetParam().Nombre);
        s_ = s;
        base_ = s->CreoBase();
        destino_ = s->Destino(base_);
    }

    // Without limites, the connection has no time limits of its own.
    std::unique_ptr<Conexion> Conecto(Limites limites = {}) const
    {
        Acceso a;
        a.Tiempos = limites;
        return destinos::Conecto(LeoDestino(destino_), a);
    }

    // The count of rows that meet `condicion`, by the engine's own client.
    std::string Cuento(const std::string& tabla, const std::string& condicion) const
    {
        // An empty condition counts every row.
        const std::string sql = "SELECT COUNT(*) FROM " + tabla + (condicion.empty() ? "" : " WHERE " + condicion);
        if (s_ != nullptr) {
            const Filas f = s_->Consulto(base_, sql);
            // An empty answer becomes "", so an expected count fails and shows nothing.
            return f.empty() || f[0].empty() ? "" : f[0][0];
        }
        // Trailing newlines are stripped from the sqlite3 output. If sqlite3 fails, its error text
        // is returned instead, so it shows in the failed expectation.
        const Salida r = Arnes::Uno().Corro(Orden({"/usr/bin/sqlite3", archivo_.string(), sql}));
        std::string out = r.Out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return r.Estado == 0 ? out : r.Err;
    }

    CarpetaTemporal carpeta_;
    fs::path archivo_;
    // Null for SQLite.
    Servidor* s_ = nullptr;
    std::string base_, destino_;
};

// Each case is named after its target, so that the suite's test of each
// server runs its own.
std::string NombreCaso(const ::testing::TestParamInfo<DestinoPrueba>& i) { return std::string(i.param.Nombre); }

TEST_P(EnDestino, EveryValueArrivesExactAndComesBackAsTheReaderGaveIt)
{
    Preparo();
    if (destino_.empty()) return;
    const TablaDestino t = Tabla(GetParam());
    auto c = Conecto();
    // Creating the table and loading the rows happen inside one transaction, and only Confirmo
    // keeps them.
    c->Empiezo();
    c->Ejecuto(CreateTable(t));
    FilasVector origen(FilasDuras());
    // Cargo returns the count of rows it loaded.
    EXPECT_EQ(c->Cargo(t, origen), 4u);
    c->Confirmo();

    // Reading in order of the first column, ID, brings the rows back in FilasDuras order.
    const std::size_t orden[] = {0};
    auto leidas = c->Leo(t, orden);
    std::vector<Valor> fila;
    std::size_t n = 0;
    for (const std::vector<Valor>& esperada : FilasDuras()) {
        ASSERT_TRUE(leidas->Siguiente(fila)) << "faltan filas desde la " << n + 1;
        ASSERT_EQ(fila.size(), esperada.size());
        // Every value is compared through FormaComparable. A mismatch names the row and column and
        // prints both rows whole.
        for (std::size_t i = 0; i < fila.size(); ++i)
            EXPECT_EQ(FormaComparable(fila[i]), FormaComparable(esperada[i]))
                << "fila " << n + 1 << ", columna " << Columnas[i].Nombre << "\n  leída:    " << Forma(fila)
                << "\n  esperada: " << Forma(esperada);
        ++n;
    }
    EXPECT_FALSE(leidas->Siguiente(fila)) << "filas de más";
    // The reader is dropped before the connection it reads through.
    leidas.reset();
    // Firebird's embedded engine keeps the file to itself while attached.
    c.reset();

    // From here on, the engine's own client checks the table, independent of Leo.
    EXPECT_EQ(Cuento("CLIENTES", ""), "4");
    for (const Comprobacion& k : Comprobaciones)
        EXPECT_EQ(Cuento("CLIENTES", k.Condicion[GetParam().Indice]), "1") << k.Que;
}

TEST_P(EnDestino, FindsTablesByTheNamesTheDialectWrites)
{
    Preparo();
    if (destino_.empty()) return;
    const bool mariadb = GetParam().Nombre == "mariadb";
    // A mixed-case name with an accent must be quoted. MariaDB quotes with back quotes and the
    // others with double quotes.
    const std::string citada = mariadb ? "`Líneas de Pedido`" : "\"Líneas de Pedido\"";
    auto c = Conecto();
    c->Empiezo();
    c->Ejecuto("CREATE TABLE PEDIDOS (ID INTEGER)");
    c->Ejecuto("CREATE TABLE " + citada + " (ID INTEGER)");
    EXPECT_TRUE(c->ExisteTabla("PEDIDOS"));
    // ExisteTabla takes the name quoted, as the dialect writes it.
    EXPECT_TRUE(c->ExisteTabla(citada));
    EXPECT_FALSE(c->ExisteTabla("CLIENTES"));
    // A quoted name that differs only in case is expected not to be found.
    EXPECT_FALSE(c->ExisteTabla(mariadb ? "`LÍNEAS DE PEDIDO`" : "\"LÍNEAS DE PEDIDO\""));
    EXPECT_THROW(c->ExisteTabla("PEDIDOS; DROP TABLE PEDIDOS"), ErrorDestino);
    c->Confirmo();
    c.reset();
    EXPECT_EQ(Cuento("PEDIDOS", ""), "0");
}

TEST_P(EnDestino, UndoingLeavesTheTargetAsItWas)
{
    Preparo();
    if (destino_.empty()) return;
    const TablaDestino t = Tabla(GetParam());
    auto c = Conecto();
    c->Empiezo();
    c->Ejecuto(CreateTable(t));
    // Anoto records the table as created by the run, so Deshago removes it.
    c->Anoto({ClaseObjeto::Tabla, t.Nombre, {}});
    FilasVector origen(FilasDuras());
    c->Cargo(t, origen);
    // Deshago returns lines saying what it did. The first of them must not report a failure.
    const std::vector<std::string> hecho = c->Deshago();
    ASSERT_FALSE(hecho.empty());
    EXPECT_EQ(hecho.front().find("No se pudo"), std::string::npos) << hecho.front();
    // On a server, a fresh connection must not find the table. For SQLite, dropping the connection
    // must leave the folder empty, with even the new file gone.
    if (archivo_.empty()) {
        EXPECT_FALSE(Conecto()->ExisteTabla(t.Nombre));
    } else {
        c.reset();
        EXPECT_TRUE(fs::is_empty(carpeta_.Ruta())) << "queda algo en la carpeta de SQLite";
    }
}

TEST_P(EnDestino, ARefusedRowNamesItsTableAndNoRowStays)
{
    Preparo();
    if (destino_.empty()) return;
    const TablaDestino t = Tabla(GetParam());
    auto c = Conecto();
    // The table is created before Empiezo, outside the transaction that Deshago undoes.
    c->Ejecuto(CreateTable(t));
    auto filas = FilasDuras();
    // The fifth row repeats row 2's ID, so the primary key refuses it after four rows were given.
    filas.push_back(filas[1]);  // its key again
    FilasVector origen(filas);
    c->Empiezo();
    try {
        c->Cargo(t, origen);
        ADD_FAILURE() << "la clave repetida entró";
    } catch (const ErrorDestino& e) {
        EXPECT_EQ(e.Tipo(), Falla::Restriccion) << e.what();
        EXPECT_EQ(e.Tabla(), "CLIENTES");
        // The message must name the target as written in destino_.
        EXPECT_NE(std::string(e.what()).find(destino_), std::string::npos) << e.what();
    }
    c->Deshago();
    const bool transaccional = c->DdlTransaccional();
    c.reset();
    // Where DDL is not transactional, the table made before Empiezo stays after Deshago. It must
    // then hold none of the four rows that went in before the refused one.
    if (!transaccional) {
        EXPECT_EQ(Cuento("CLIENTES", ""), "0");
    }
}

TEST_P(EnDestino, AFailingSourceStopsTheLoadWithItsOwnError)
{
    Preparo();
    if (destino_.empty()) return;
    const TablaDestino t = Tabla(GetParam());
    auto c = Conecto();
    c->Ejecuto(CreateTable(t));
    // The hook throws before the third row, so two rows have already gone to the target.
    FilasVector origen(FilasDuras(), [](std::size_t i) {
        if (i == 2) throw std::runtime_error("filas dañadas");
    });
    c->Empiezo();
    try {
        c->Cargo(t, origen);
        ADD_FAILURE() << "la carga terminó";
    } catch (const ErrorDestino& e) {
        // The source's own exception must pass through Cargo as it is, not wrapped in
        // ErrorDestino.
        ADD_FAILURE() << "el error de la fuente se volvió " << e.what();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "filas dañadas");
    }
    c->Deshago();
    if (!c->DdlTransaccional()) {
        // Nothing of the failed load stays, and the connection goes on.
        FilasVector otra(FilasDuras());
        // Loading IDs 1 to 4 again succeeds only if Deshago removed the first two rows; otherwise
        // their keys would be refused.
        EXPECT_EQ(c->Cargo(t, otra), 4u);
        c.reset();
        EXPECT_EQ(Cuento("CLIENTES", ""), "4");
    }
}

INSTANTIATE_TEST_SUITE_P(Destinos, EnDestino, ::testing::ValuesIn(Destinos), NombreCaso);

// ------------------------------------------------------------------ faults

struct CasoConexion {
    std::string_view En;
    const char* Que;
    // The password is written to the file that Acceso::Contrasena::Archivo names.
    const char* Contrasena;  // TARVILO_DB_PASSWORD; none when null
    // Builds the target from the server and a new database made for the case.
    std::function<std::string(Servidor&, const std::string& base)> Destino;
    Falla Esperada;
};

const CasoConexion CasosConexion[] = {
    {"postgresql", "sin servidor en esa carpeta", nullptr,
     [](Servidor&, const std::string& b) { return "postgresql://postgres@/" + b + "?host=/nonexistent"; },
     Falla::Conexion},
    {"postgresql", "una base que no existe", nullptr, [](Servidor& s, const std::string&) { return s.Destino("no_existe"); },
     Falla::BaseInexistente},
    {"mariadb", "sin servidor en ese socket", nullptr,
     [](Servidor&, const std::string& b) { return "mysql://root@localhost/" + b + "?socket=/nonexistent.sock"; },
     Falla::Conexion},
    {"mariadb", "una base que no existe", nullptr, [](Servidor& s, const std::string&) { return s.Destino("no_existe"); },
     Falla::BaseInexistente},
    {"mariadb", "una contraseña equivocada", "mala",
     [](Servidor& s, const std::string& b) {
         // Creates user ana with password "buena". The case then connects as ana with "mala".
         s.Ejecuto(b, "CREATE USER IF NOT EXISTS 'ana'@'localhost' IDENTIFIED BY 'buena';");
         std::string d = s.Destino(b);
         // Swaps the five characters "root@" in the server's target for "ana@". The server's
         // target must contain "root@" for this to work.
         return d.replace(d.find("root@"), 5, "ana@");
     },
     Falla::Autenticacion},
    {"firebird", "un archivo que no existe", nullptr,
     [](Servidor& s, const std::string& b) { return s.Destino((fs::path(b).parent_path() / "no_existe.fdb").string()); },
     Falla::BaseInexistente},
    {"firebird", "sin servidor en ese puerto", nullptr,
     [](Servidor& s, const std::string& b) {
         s.Destino(b);
         // Port 1 of the loopback address, where no server is expected to listen.
         return "firebird://127.0.0.1:1/" + b;
     },
     Falla::Conexion},
};

class FallasDestino : public ::testing::TestWithParam<ServidorPrueba> {};

TEST_P(FallasDestino, EachRefusedConnectionIsNamedForWhatItIs)
{
    SERVIDOR(s, GetParam().Nombre);
    for (const CasoConexion& c : CasosConexion) {
        // Each server runs only the cases with its name in En.
        if (c.En != GetParam().Nombre) continue;
        SCOPED_TRACE(c.Que);
        const std::string destino = c.Destino(*s, s->CreoBase());
        const prueba::CarpetaTemporal carpeta;
        try {
            Acceso a;
            // The connection limit ends an attempt that gets no answer within five seconds.
            a.Tiempos.Conexion = 5s;
            if (c.Contrasena != nullptr) {
                a.Contrasena.Archivo = (carpeta / "clave").string();
                EscriboTexto(a.Contrasena.Archivo, c.Contrasena);
            }
            destinos::Conecto(LeoDestino(destino), a);
            ADD_FAILURE() << "conectó con " << destino;
        } catch (const ErrorDestino& e) {
            EXPECT_EQ(e.Tipo(), c.Esperada) << e.what();
            EXPECT_NE(std::string(e.what()).find(destino), std::string::npos) << e.what();
            // No message may contain the password that was given.
            EXPECT_EQ(std::string(e.what()).find("mala"), std::string::npos) << "la contraseña en el mensaje";
        }
    }
}

// The servers of their own process: Firebird runs embedded here, and its
// release 3 has no time limit on a statement.
class FallasServidor : public ::testing::TestWithParam<ServidorPrueba> {};
// The tests below expect these two entries to be PostgreSQL and MariaDB, since only those get
// pg_sleep and SLEEP and their own fresh server.
constexpr ServidorPrueba ConProceso[] = {ServidoresPrueba[0], ServidoresPrueba[1]};

TEST_P(FallasServidor, AServerWithoutAnAnswerEndsInTheTimeLimit)
{
    const std::string_view nombre = GetParam().Nombre;
    SERVIDOR(s, nombre);
    Acceso a;
    // The statement sleeps for 20 s under a 1 s limit. It must fail as Falla::Tiempo within 10 s.
    a.Tiempos.Sentencia = 1s;
    auto conexion = destinos::Conecto(LeoDestino(s->Destino(s->CreoBase())), a);
    const auto inicio = std::chrono::steady_clock::now();
    try {
        // The table name given with the statement must come back in the error.
        conexion->Ejecuto(nombre == "postgresql" ? "SELECT pg_sleep(20)" : "SELECT SLEEP(20)", "CLIENTES");
        ADD_FAILURE() << "terminó";
    } catch (const ErrorDestino& e) {
        EXPECT_EQ(e.Tipo(), Falla::Tiempo) << e.what();
        EXPECT_EQ(e.Tabla(), "CLIENTES");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
}

// The password comes from the engine's own option file, or is asked for
// once the server wants one that nothing gave; never asked when it is not
// needed.
TEST(DestinoContrasena, TheOptionFileOrThePromptGiveItOnlyWhenNeeded_mariadb)
{
    SERVIDOR(s, "mariadb");
    const std::string base = s->CreoBase();
    // Eva needs a password and holds every grant, so only the password decides whether she
    // connects.
    s->Ejecuto(base, "CREATE USER IF NOT EXISTS 'eva'@'localhost' IDENTIFIED BY 'buena';"
                     "GRANT ALL ON *.* TO 'eva'@'localhost';");
    std::string eva = s->Destino(base);
    eva.replace(eva.find("root@"), 5, "eva@");
    const char* variable = std::getenv("TARVILO_DB_PASSWORD");
    // If the variable were set, it could supply the password and change the number of prompts.
    ASSERT_EQ(variable, nullptr) << "la prueba necesita TARVILO_DB_PASSWORD sin definir";
    const CarpetaTemporal casa;
    const char* antes = std::getenv("HOME");
    const std::string home = antes != nullptr ? antes : "";
    // HOME points to an empty folder, so the only ~/.my.cnf the client finds is the one each case
    // writes.
    setenv("HOME", casa.Ruta().c_str(), 1);
    const struct {
        const char* Que;
        std::string Destino;
        const char* OpcionesUsuario;  // ~/.my.cnf; none when null
        std::optional<std::string> Respuesta;
        int Preguntas;
        bool Conecta;
    } casos[] = {
        {"sin contraseña que pedir", s->Destino(base), nullptr, "nunca", 0, true},
        {"la del archivo de opciones", eva, "[client]\npassword=buena\n", "nunca", 0, true},
        {"la que se escribe", eva, nullptr, "buena", 1, true},
        {"una mala que se escribe", eva, nullptr, "mala", 1, false},
        {"ninguna que escribir", eva, nullptr, std::nullopt, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Que);
        // The previous case's option file is removed first, so no case inherits it.
        fs::remove(casa / ".my.cnf");
        if (c.OpcionesUsuario != nullptr) EscriboTexto(casa / ".my.cnf", c.OpcionesUsuario);
        int preguntas = 0;
        Acceso a;
        // Counts the prompts and requires each to name the user and the target. A std::nullopt
        // answer means nothing was typed.
        a.Contrasena.Pregunta = [&](const std::string& pregunta) {
            ++preguntas;
            EXPECT_NE(pregunta.find("eva en " + eva), std::string::npos) << pregunta;
            return c.Respuesta;
        };
        try {
            destinos::Conecto(LeoDestino(c.Destino), a);
            EXPECT_TRUE(c.Conecta);
        } catch (const ErrorDestino& e) {
            EXPECT_FALSE(c.Conecta) << e.what();
            // A wrong password and no password both fail as Falla::Autenticacion, after exactly
            // one prompt.
            EXPECT_EQ(e.Tipo(), Falla::Autenticacion) << e.what();
            EXPECT_EQ(std::string(e.what()).find("mala"), std::string::npos) << e.what();
        }
        EXPECT_EQ(preguntas, c.Preguntas);
    }
    // Restores HOME as it was, or unsets it if it had none.
    if (antes != nullptr) {
        setenv("HOME", home.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

// A server of its own, stopped while a table's rows are on their way.
TEST_P(FallasServidor, AServerThatStopsMidTableIsALostConnection)
{
    const std::string_view nombre = GetParam().Nombre;
    // Only skips the test when the server's package is missing. The shared server itself is not
    // used.
    SERVIDOR(compartido, nombre);  // skips without the package
    (void)compartido;
    // A server started for this test alone, so stopping it touches no other test.
    std::unique_ptr<Servidor> s = nombre == "postgresql" ? ArrancoPostgres() : ArrancoMariaDB();
    const TablaDestino t = Tabla(Destinos[nombre == "postgresql" ? 0 : 1]);
    auto conexion = destinos::Conecto(LeoDestino(s->Destino(s->CreoBase())), {});
    conexion->Ejecuto(CreateTable(t));
    // Enough rows that the server is still taking them when it stops.
    std::vector<std::vector<Valor>> filas;
    // Twenty thousand copies of row 4, with IDs 10 to 20009 so that no key repeats.
    for (int i = 0; i < 20000; ++i) {
        filas.push_back(FilasDuras()[3]);
        filas.back()[0] = VEntero(i + 10);
    }
    // The server stops beside the load, as it would on its own.
    std::thread parada;
    FilasVector origen(std::move(filas), [&](std::size_t i) {
        // At row 10000 another thread stops the server. After that each row waits 100 µs, so the
        // load is still running when the server goes away.
        if (i == 10000) parada = std::thread([&] { s->Detengo(); });
        if (i > 10000) std::this_thread::sleep_for(100us);
    });
    // Recorded so that Deshago tries to drop the table even with the server gone.
    conexion->Anoto({ClaseObjeto::Tabla, t.Nombre, {}});
    try {
        conexion->Empiezo();
        conexion->Cargo(t, origen);
        ADD_FAILURE() << "la carga terminó";
    } catch (const ErrorDestino& e) {
        EXPECT_EQ(e.Tipo(), Falla::Perdida) << e.what();
        EXPECT_EQ(e.Tabla(), "CLIENTES");
    }
    // The thread is started inside the hook, so it is joined only if it ran.
    if (parada.joinable()) parada.join();
    // What is left is said: the transaction the server undid, or the table
    // that could not be dropped.
    const auto hecho = conexion->Deshago();
    // Deshago must leave exactly one line. PostgreSQL reports its transaction undone, while
    // MariaDB names the table it could not drop.
    ASSERT_EQ(hecho.size(), 1u);
    EXPECT_NE(hecho[0].find(nombre == "postgresql" ? "Deshecha la transacción" : "No se pudo borrar la tabla CLIENTES"),
              std::string::npos)
        << hecho[0];
}

INSTANTIATE_TEST_SUITE_P(Servidores, FallasDestino, ::testing::ValuesIn(ServidoresPrueba),
                         [](const auto& i) { return std::string(i.param.Nombre); });
INSTANTIATE_TEST_SUITE_P(Servidores, FallasServidor, ::testing::ValuesIn(ConProceso),
                         [](const auto& i) { return std::string(i.param.Nombre); });

// An existing file keeps its tables and gets the new one, but only once
// the run is confirmed; a file that is no SQLite database is refused and
// left alone.
TEST(DestinoSqlite, AnExistingFileChangesOnlyWhenTheRunIsConfirmed)
{
    const CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "existente.sqlite";
    // Runs SQL through the sqlite3 program, requires it to succeed, and returns its output without
    // trailing newlines.
    const auto sqlite3 = [&](const std::string& sql) {
        const Salida r = Arnes::Uno().Corro(Orden({"/usr/bin/sqlite3", archivo.string(), sql}));
        EXPECT_EQ(r.Estado, 0) << r.Err;
        std::string out = r.Out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    };
    // The existing table with its one row must survive both passes.
    sqlite3("CREATE TABLE PREVIA (A INTEGER); INSERT INTO PREVIA VALUES (7)");
    const TablaDestino t = Tabla(Destinos[3]);
    // The unconfirmed pass goes first. It must leave no CLIENTES behind, or the confirmed pass's
    // CREATE TABLE would collide with it.
    for (const bool confirmo : {false, true}) {
        SCOPED_TRACE(confirmo ? "confirmada" : "sin confirmar");
        auto c = destinos::Conecto(LeoDestino("sqlite:" + archivo.string()), {});
        EXPECT_TRUE(c->ExisteTabla("PREVIA"));
        c->Empiezo();
        c->Ejecuto(CreateTable(t));
        FilasVector origen(FilasDuras());
        c->Cargo(t, origen);
        // Before confirming, sqlite_master shows only PREVIA, and not even an index of the new
        // table.
        EXPECT_EQ(sqlite3("SELECT name FROM sqlite_master ORDER BY name"), "PREVIA") << "cambió antes de confirmar";
        if (confirmo) c->Confirmo();
        c.reset();
        EXPECT_EQ(sqlite3("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                  confirmo ? "CLIENTES\nPREVIA" : "PREVIA");
        EXPECT_EQ(sqlite3("SELECT A FROM PREVIA"), "7");
        // No other file may stay beside the database after either pass.
        EXPECT_EQ(NombresEn(carpeta.Ruta()), std::set<std::string>{"existente.sqlite"});
    }
    const fs::path otro = carpeta / "texto.sqlite";
    EscriboTexto(otro, "esto no es una base de datos SQLite, aunque lo parezca por su nombre");
    try {
        // A file that is not an SQLite database is refused, and the error names the file.
        destinos::Conecto(LeoDestino("sqlite:" + otro.string()), {});
        ADD_FAILURE() << "abrió un archivo que no es de SQLite";
    } catch (const ErrorDestino& e) {
        EXPECT_NE(std::string(e.what()).find("texto.sqlite"), std::string::npos) << e.what();
    }
    // The refused file keeps its text, and no file is added next to it.
    EXPECT_EQ(LeoTexto(otro), "esto no es una base de datos SQLite, aunque lo parezca por su nombre");
    EXPECT_EQ(NombresEn(carpeta.Ruta()), (std::set<std::string>{"existente.sqlite", "texto.sqlite"}));
}

// A full disk under the SQLite file: a small file system of its own.
TEST(DestinoSqlite, AFullDiskLeavesTheTargetAsItWas)
{
    // Mounting the small file system needs root.
    if (geteuid() != 0) GTEST_SKIP() << "hace falta root para montar un sistema de archivos pequeño";
    const CarpetaTemporal carpeta;
    // A 512 KiB tmpfs is mounted over the test's folder.
    ASSERT_EQ(mount("tarvilo", carpeta.Ruta().c_str(), "tmpfs", 0, "size=512k"), 0) << std::strerror(errno);
    // The detach runs when the scope ends, even on failure. Being declared after carpeta, it runs
    // before carpeta's destructor.
    struct Desmonto {
        const fs::path& R;
        ~Desmonto() { umount2(R.c_str(), MNT_DETACH); }
    } desmonto{carpeta.Ruta()};
    const fs::path archivo = carpeta / "lleno.sqlite";
    // This file was there before the run and must be the only one left at the end.
    EscriboTexto(carpeta / "otro", "");
    DestinoPrueba d = Destinos[3];
    const TablaDestino t = Tabla(d);
    auto c = destinos::Conecto(LeoDestino("sqlite:" + archivo.string()), {});
    c->Empiezo();
    c->Ejecuto(CreateTable(t));
    std::vector<std::vector<Valor>> filas;
    // Twenty copies of row 1 with IDs 0 to 19. Each holds the 70000-byte photo, so together they
    // exceed 20 × 70000 = 1.4 MB, well past 512 KiB.
    for (int i = 0; i < 20; ++i) {
        filas.push_back(FilasDuras()[0]);
        filas.back()[0] = VEntero(i);
    }
    FilasVector origen(std::move(filas));
    try {
        // Either the load or the confirmation must fail as Falla::Espacio, and the error must name
        // the file.
        c->Cargo(t, origen);
        c->Confirmo();
        ADD_FAILURE() << "cupo todo";
    } catch (const ErrorDestino& e) {
        EXPECT_EQ(e.Tipo(), Falla::Espacio) << e.what();
        EXPECT_NE(std::string(e.what()).find("lleno.sqlite"), std::string::npos) << e.what();
    }
    c->Deshago();
    c.reset();
    // After undoing, the new database file is gone and only "otro" remains.
    EXPECT_EQ(NombresEn(carpeta.Ruta()), std::set<std::string>{"otro"});
}

}  // namespace
}  // namespace tarvilo::prueba
