#include "filas_servidor.h"

#include "comparacion.h"
#include "copias.h"
#include "fixtures.h"

#include "model/texto.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace tarvilo::prueba {

namespace fs = std::filesystem;

// Firebird 3's HASH(): PJW over 64 signed bits (the shift of the top
// nibble carries its sign).
std::int64_t HashFirebird(const void* datos, std::size_t n)
{
    std::int64_t h = 0;
    const auto* p = static_cast<const unsigned char*>(datos);
    for (std::size_t k = 0; k < n; ++k) {
        h = static_cast<std::int64_t>((static_cast<std::uint64_t>(h) << 4) + p[k]);
        const std::int64_t alto = static_cast<std::int64_t>(static_cast<std::uint64_t>(h) & 0xF000000000000000ULL);
        if (alto != 0) h ^= alto >> 56;
        h &= ~alto;
    }
    return h;
}

std::optional<fs::path> RutaArchivo(const ArchivoPrueba& a, const fs::path& carpeta)
{
    if (!a.Comprimido) {
        const fs::path ruta = CarpetaFixtures() / a.Nombre;
        if (!fs::exists(ruta)) return std::nullopt;
        return ruta;
    }
    const char* b = std::getenv("TARVILO_BENCH");
    const fs::path gz = (b != nullptr ? fs::path(b) : CarpetaFixtures().parent_path() / "bench") / a.Nombre;
    if (!fs::exists(gz)) return std::nullopt;
    const fs::path base = carpeta / fs::path(a.Nombre).stem();
    if (std::system(("gzip -dc '" + gz.string() + "' > '" + base.string() + "'").c_str()) != 0) return std::nullopt;
    return base;
}

namespace {

// ---------------------------------------------------------------- values
//
// One form for both sides, free of tabs and line breaks: "~" for NULL,
// digits as the server prints them reduced to one spelling, MD5 of the
// bytes for texts and binary data. Firebird 3 has no MD5: its HASH (a
// 64-bit PJW hash of the bytes) with the length in bytes; and it prints a
// double to 16 digits, so a binary float is given as an integer mantissa
// and a power of two, both exact.

std::string Md5(const void* datos, std::size_t n)
{
    gchar* h = g_compute_checksum_for_data(G_CHECKSUM_MD5, static_cast<const guchar*>(datos), n);
    std::string r(h);
    g_free(h);
    return r;
}

// SHA3-256 in upper-case hex, as the sqlite3 shell's hex(sha3(x)) gives it.
std::string Sha3(const void* datos, std::size_t n)
{
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    EVP_Digest(datos, n, h, &largo, EVP_sha3_256(), nullptr);
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned int k = 0; k < largo; ++k) {
        r += Hex[h[k] >> 4];
        r += Hex[h[k] & 15];
    }
    return r;
}

// How each server is read back, where they differ.
enum class Forma { Postgresql, Mariadb, Firebird, Sqlite };

Forma FormaDe(std::string_view servidor)
{
    if (servidor == "postgresql") return Forma::Postgresql;
    if (servidor == "mariadb") return Forma::Mariadb;
    if (servidor == "firebird") return Forma::Firebird;
    return Forma::Sqlite;
}

// The fingerprint of a text's or a binary's bytes on that server.
std::string Huella(Forma forma, const void* datos, std::size_t n)
{
    if (forma == Forma::Sqlite) return Sha3(datos, n);
    if (forma != Forma::Firebird) return Md5(datos, n);
    return std::to_string(n) + ":" + std::to_string(HashFirebird(datos, n));
}

// "-12.3400" and "-12.34" alike; "-0" as "0".
std::string Decimal(std::string s)
{
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

template <typename T>
std::string Real(T x)
{
    if (x == 0) x = 0;  // the sign of a zero is not compared
    char b[64];
    return std::string(b, std::to_chars(b, b + sizeof b, x).ptr);
}

template <typename T>
std::string RealDeTexto(const std::string& s)
{
    // SQLite's ieee754(x): "ieee754(mantissa,exponent)", exact.
    if (s.rfind("ieee754(", 0) == 0) {
        const auto coma = s.find(',');
        return Real(static_cast<T>(std::ldexp(static_cast<double>(std::stoll(s.substr(8, coma - 8))),
                                              std::stoi(s.substr(coma + 1)))));
    }
    if (s == "Inf") return Real(std::numeric_limits<T>::infinity());
    if (s == "-Inf") return Real(-std::numeric_limits<T>::infinity());
    // Firebird's "<mantissa>p<exponent>": mantissa * 2^(exponent - 60).
    if (const auto p = s.find('p'); p != std::string::npos)
        return Real(static_cast<T>(std::ldexp(static_cast<double>(std::stoll(s.substr(0, p))),
                                              std::stoi(s.substr(p + 1)) - 60)));
    if (s == "Infinity" || s == "inf") return Real(std::numeric_limits<T>::infinity());
    if (s == "-Infinity" || s == "-inf") return Real(-std::numeric_limits<T>::infinity());
    T x{};
    std::from_chars(s.data(), s.data() + s.size(), x);
    return Real(x);
}

// Access's day number as its date and time to the second, worked out here
// apart from the writer: days from 1899-12-30, the fraction forward from
// midnight even before it.
std::string FechaDeDia(double dia)
{
    const double entero = std::trunc(dia);
    const auto segundos = static_cast<std::int64_t>(std::llround(std::fabs(dia - entero) * 86400.0));
    std::int64_t total = static_cast<std::int64_t>(entero) * 86400 + segundos;
    std::int64_t dias = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const std::int64_t resto = total - dias * 86400;
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
    std::int64_t z = dias - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char b[120];
    std::snprintf(b, sizeof b, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(resto / 3600),
                  static_cast<long long>(resto / 60 % 60), static_cast<long long>(resto % 60));
    return b;
}

// "YYYY-MM-DD HH:MM:SS.ffffff..." without trailing zeros in the fraction.
std::string Momento(std::string s)
{
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string Hex(const std::vector<std::uint8_t>& b)
{
    static constexpr char H[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t k = 0; k < b.size(); ++k) {
        if (b.size() == 16 && (k == 4 || k == 6 || k == 8 || k == 10)) s += '-';
        s += H[b[k] >> 4];
        s += H[b[k] & 15];
    }
    return s;
}

// What the reader gives, in that form, for a column of Access type `tipo`.
std::string DelLector(const Valor& v, int tipo, Forma forma)
{
    switch (v.Tipo) {
    case Valor::Clase::Nulo: return "~";
    case Valor::Clase::Booleano:
    case Valor::Clase::Entero: return std::to_string(v.Entero);
    case Valor::Clase::Moneda: {
        char b[48];
        const std::int64_t n = v.Entero;
        const std::uint64_t a = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        std::snprintf(b, sizeof b, "%s%llu.%04llu", n < 0 ? "-" : "", static_cast<unsigned long long>(a / 10000),
                      static_cast<unsigned long long>(a % 10000));
        return Decimal(b);
    }
    case Valor::Clase::Simple: return Real(static_cast<float>(v.Real));
    case Valor::Clase::Doble: return Real(v.Real);
    case Valor::Clase::Fecha: return FechaDeDia(v.Real);
    case Valor::Clase::FechaExtendida:
        // The servers keep microseconds: a value with 100 ns goes in as NULL, with its note.
        // SQLite keeps the text, 100 ns and all.
        if (forma == Forma::Sqlite) return Momento(v.Texto);
        return v.Texto.size() == 27 && v.Texto[26] != '0' ? "~" : Momento(v.Texto);
    case Valor::Clase::Decimal: return Decimal(v.Texto);
    case Valor::Clase::Texto: return Huella(forma, v.Texto.data(), v.Texto.size());
    case Valor::Clase::Binario: return Huella(forma, v.Bytes.data(), v.Bytes.size());
    case Valor::Clase::Guid: return Hex(v.Bytes);
    case Valor::Clase::Compleja: break;
    }
    return "?" + std::to_string(tipo);
}

// The server's text for a column, in the same form.
std::string DelServidor(const std::string& s, int tipo)
{
    if (s == "~") return s;
    switch (tipo) {
    case tipo::Currency:
    case tipo::Decimal: return Decimal(s);
    case tipo::Single: return RealDeTexto<float>(s);
    case tipo::Double: return RealDeTexto<double>(s);
    case tipo::DateTimeExt: return Momento(s);
    case tipo::Guid: {
        std::string g;
        for (char c : s)
            if (c != '{' && c != '}') g += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return g;
    }
    default: return s;
    }
}

bool Comparable(const Field& f)
{
    // Complex columns go to tables of their own. A calculated column is
    // computed by the server, and must come out as Access stored it.
    return f.Type < 100;
}

// Firebird's forms: a date and time to the nearest second, as Access's day
// number is rounded; other TIMESTAMPs and NUMERICs as their text; a double as
// "<mantissa>p<exponent>", its binary exponent from a logarithm that may
// be one off, which leaves the mantissa between 2^59 and 2^62, exact; the
// scaling in two halves, so that neither power of two of a subnormal
// number or of the largest ones leaves the range of a double.
std::string ExpresionFirebird(const Field& f, const std::string& c)
{
    std::string e;
    switch (f.Type) {
    case tipo::Boolean: e = "CASE WHEN CAST(" + c + " AS VARCHAR(5)) IN ('TRUE', '1') THEN '1' ELSE '0' END"; break;
    case tipo::DateTime:
        e = "SUBSTRING(CAST(DATEADD(500 MILLISECOND TO " + c + ") AS VARCHAR(30)) FROM 1 FOR 19)";
        break;
    case tipo::Text:
    case tipo::Memo:
    case tipo::Binary:
    case tipo::LongBinary:
        e = "CAST(OCTET_LENGTH(" + c + ") AS VARCHAR(12)) || ':' || CAST(HASH(" + c + ") AS VARCHAR(21))";
        break;
    case tipo::Single:
    case tipo::Double: {
        const std::string x = "CAST(" + c + " AS DOUBLE PRECISION)";
        const std::string exponente = "CAST(FLOOR(LN(ABS(" + x + ")) / LN(2)) AS INTEGER)";
        const std::string escala = "(60 - " + exponente + ")";
        e = "IIF(" + x + " = 0, '0', CAST(CAST(" + x + " * POWER(2, " + escala + " / 2) * POWER(2, " + escala +
            " - " + escala + " / 2) AS BIGINT) AS VARCHAR(21)) || 'p' || CAST(" + exponente + " AS VARCHAR(8)))";
        break;
    }
    default: e = "CAST(" + c + " AS VARCHAR(64))"; break;
    }
    return "COALESCE(" + e + ", '~')";
}

// SQLite's forms: dates and decimals as the texts they are, doubles as
// ieee754(), exact; texts and binary data by the SHA3 of their bytes.
std::string ExpresionSqlite(const Field& f, const std::string& c)
{
    std::string e;
    switch (f.Type) {
    case tipo::Boolean: e = "CASE WHEN " + c + " THEN '1' ELSE '0' END"; break;
    case tipo::Text:
    case tipo::Memo:
    case tipo::Binary:
    // hex() and ieee754() give a value for NULL too.
    case tipo::LongBinary: e = "CASE WHEN " + c + " IS NOT NULL THEN hex(sha3(" + c + ")) END"; break;
    case tipo::Single:
    case tipo::Double: e = "CASE WHEN " + c + " IS NOT NULL THEN ieee754(" + c + ") END"; break;
    default: e = "CAST(" + c + " AS TEXT)"; break;
    }
    return "COALESCE(" + e + ", '~')";
}

// The SELECT list item that gives a column in that form.
std::string Expresion(std::string_view servidor, const Field& f, const std::string& columna)
{
    if (servidor == "firebird") return ExpresionFirebird(f, "\"" + columna + "\"");
    if (servidor == "sqlite") return ExpresionSqlite(f, "\"" + columna + "\"");
    const bool pg = servidor == "postgresql";
    const std::string c = pg ? "\"" + columna + "\"" : "`" + columna + "`";
    std::string e;
    switch (f.Type) {
    case tipo::Boolean: e = pg ? "CASE WHEN " + c + "::text IN ('true','1') THEN '1' ELSE '0' END" : c + "+0"; break;
    case tipo::DateTime:
        e = pg ? "to_char(" + c + ", 'YYYY-MM-DD HH24:MI:SS')" : "DATE_FORMAT(" + c + ", '%Y-%m-%d %H:%i:%s')";
        break;
    case tipo::DateTimeExt:
        e = pg ? "to_char(" + c + ", 'YYYY-MM-DD HH24:MI:SS.US')" : "DATE_FORMAT(" + c + ", '%Y-%m-%d %H:%i:%s.%f')";
        break;
    case tipo::Text:
    case tipo::Memo: e = pg ? "md5(convert_to(" + c + ", 'UTF8'))" : "MD5(" + c + ")"; break;
    case tipo::Binary:
    case tipo::LongBinary: e = pg ? "md5(" + c + ")" : "MD5(" + c + ")"; break;
    case tipo::Guid: e = pg ? c + "::text" : c; break;
    // MariaDB shows a FLOAT to six digits: its exact value as a DOUBLE.
    case tipo::Single: e = pg ? c + "::text" : "CAST(" + c + " AS DOUBLE)"; break;
    case tipo::Double: e = pg ? c + "::text" : c; break;
    default: e = pg ? c + "::text" : "CAST(" + c + " AS CHAR)"; break;
    }
    return pg ? "COALESCE(" + e + ", '~')" : "IFNULL(" + e + ", '~')";
}

std::string Citado(std::string_view servidor, const std::string& nombre)
{
    return servidor == "mariadb" ? "`" + nombre + "`" : "\"" + nombre + "\"";
}

// A table with an autonumber takes a new row without its key: a copy of
// the row with the largest key, its other values as they are. A table with
// another unique index is left alone, since a copy would break it.
template <typename Columna>
void NuevaFila(Servidor& servidor, const std::string& bd, std::string_view nombre, const TableDef& t,
               const std::string& citada, Columna columna)
{
    const auto autonumero = std::find_if(t.Fields.begin(), t.Fields.end(), [](const Field& f) {
        return f.Type == tipo::Long && (f.Attributes & AtributoAutoIncremento) != 0;
    });
    if (autonumero == t.Fields.end()) return;
    for (const Index& i : t.Indexes)
        if (i.Unique && !i.Primary) return;
    // SQLite numbers only a key of the autonumber alone; its other autonumbers are plain integers.
    if (nombre == "sqlite" &&
        std::none_of(t.Indexes.begin(), t.Indexes.end(),
                     [&](const Index& i) { return i.Primary && i.Fields == "+" + autonumero->Name; }))
        return;
    const std::string clave = Citado(nombre, columna(autonumero->Name));
    std::string columnas;
    for (const Field& f : t.Fields)
        if (&f != &*autonumero && Comparable(f))
            columnas += (columnas.empty() ? "" : ", ") + Citado(nombre, columna(f.Name));
    const Filas maximo = servidor.Consulto(bd, "SELECT MAX(" + clave + ") FROM " + citada);
    if (maximo.empty() || maximo[0].empty() || maximo[0][0].empty() || columnas.empty()) return;
    // MariaDB reads a table it inserts into only through a derived table.
    const std::string origen = nombre == "mariadb" ? "(SELECT * FROM " + citada + ") AS Q" : citada;
    const Resultado r = servidor.Ejecuto(bd, "INSERT INTO " + citada + " (" + columnas + ") SELECT " + columnas +
                                                 " FROM " + origen + " WHERE " + clave + " = " + maximo[0][0] + ";");
    ASSERT_TRUE(r.Ok) << Describo(r, servidor.Nombre());
    const Filas nuevo = servidor.Consulto(bd, "SELECT MAX(" + clave + ") FROM " + citada);
    ASSERT_FALSE(nuevo.empty() || nuevo[0].empty());
    EXPECT_GT(std::stoll(nuevo[0][0]), std::stoll(maximo[0][0]));
    const Resultado fuera = servidor.Ejecuto(bd, "DELETE FROM " + citada + " WHERE " + clave + " = " + nuevo[0][0] + ";");
    ASSERT_TRUE(fuera.Ok) << Describo(fuera, servidor.Nombre());
}

}  // namespace

void ComparoFilas(Servidor& servidor, const std::string& bd, std::string_view motor, BaseDatos& access)
{
    const Forma forma = FormaDe(motor);
    // The names as the server keeps them (PostgreSQL folds plain ones to
    // lower case), by their upper-cased form.
    std::map<std::string, std::pair<std::string, std::map<std::string, std::string>>> nombres;
    for (const TablaServidor& ts : servidor.LeoCatalogo(bd)) {
        auto& [nombreTabla, columnas] = nombres[MayusculaUno(ts.Nombre)];
        nombreTabla = ts.Nombre;
        for (const ColumnaServidor& c : ts.Columnas) columnas[MayusculaUno(c.Nombre)] = c.Nombre;
    }
    const auto columna = [&](const std::string& tabla, const std::string& campo) {
        const auto& columnas = nombres[tabla].second;
        const auto c = columnas.find(MayusculaUno(campo));
        return c == columnas.end() ? MayusculaUno(campo) : c->second;
    };
    for (const std::string& nombre : NombresListables(access)) {
        SCOPED_TRACE(nombre);
        const TableDef t = access.Tabla(nombre);
        const std::string tabla = MayusculaUno(nombre);
        ASSERT_TRUE(nombres.count(tabla)) << "el servidor no tiene la tabla " << tabla;
        std::vector<std::size_t> campos;
        for (std::size_t i = 0; i < t.Fields.size(); ++i)
            if (Comparable(t.Fields[i])) campos.push_back(i);
        if (campos.empty()) continue;
        std::multiset<std::string> esperadas, cargadas;
        const auto filas = access.Filas(nombre);
        std::vector<Valor> fila;
        std::size_t cuantas = 0;
        while (filas->Siguiente(fila)) {
            ++cuantas;
            std::string linea;
            for (std::size_t i : campos) linea += DelLector(fila[i], t.Fields[i].Type, forma) + "|";
            esperadas.insert(linea);
        }
        const std::string citada = Citado(motor, nombres[tabla].first);
        const Filas n = servidor.Consulto(bd, "SELECT COUNT(*) FROM " + citada);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0][0], std::to_string(cuantas));
        NuevaFila(servidor, bd, motor, t, citada, [&](const std::string& campo) {
            return columna(tabla, campo);
        });
        std::string select;
        for (std::size_t i : campos)
            select += (select.empty() ? "" : ", ") +
                      Expresion(motor, t.Fields[i], columna(tabla, t.Fields[i].Name));
        for (const std::vector<std::string>& r : servidor.Consulto(bd, "SELECT " + select + " FROM " + citada)) {
            std::string linea;
            for (std::size_t k = 0; k < campos.size() && k < r.size(); ++k)
                linea += DelServidor(r[k], t.Fields[campos[k]].Type) + "|";
            cargadas.insert(linea);
        }
        std::vector<std::string> faltan, sobran;
        std::set_difference(esperadas.begin(), esperadas.end(), cargadas.begin(), cargadas.end(),
                            std::back_inserter(faltan));
        std::set_difference(cargadas.begin(), cargadas.end(), esperadas.begin(), esperadas.end(),
                            std::back_inserter(sobran));
        EXPECT_TRUE(faltan.empty() && sobran.empty())
            << faltan.size() << " filas de Access sin su igual en el servidor, " << sobran.size() << " del servidor";
        for (std::size_t k = 0; k < faltan.size() && k < 3; ++k)
            ADD_FAILURE() << "Access: " << faltan[k] << "\nservidor: " << (k < sobran.size() ? sobran[k] : "-");
    }
}

}  // namespace tarvilo::prueba
