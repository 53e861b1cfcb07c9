#include "destinos/destino.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tarvilo::destinos {

namespace {

struct Esquema {
    std::string_view Prefijo;
    MotorDestino Motor;
};

constexpr Esquema Esquemas[] = {
    {"postgresql://", MotorDestino::PostgreSQL}, {"postgres://", MotorDestino::PostgreSQL},
    {"mysql://", MotorDestino::MariaDB},         {"mariadb://", MotorDestino::MariaDB},
    {"firebird://", MotorDestino::Firebird},
};

// The parameters each engine takes after "?". PostgreSQL's are libpq's own
// keywords, which libpq checks itself; its password is never one of them.
bool ParametroValido(MotorDestino m, std::string_view clave)
{
    switch (m) {
    case MotorDestino::PostgreSQL: return clave != "password";
    case MotorDestino::MariaDB: return clave == "socket";
    default: return false;
    }
}

const char* const DondeContrasena =
    "la contraseña no va en la dirección: désela en la variable TARVILO_DB_PASSWORD, en un archivo con "
    "--db-password-file, en los medios del propio motor (~/.pgpass y PGPASSWORD de PostgreSQL, ~/.my.cnf de "
    "MariaDB, ISC_PASSWORD de Firebird) o escríbala cuando se le pida en la terminal";

// The target as a message may show it: a password written into it, which
// is refused, is not repeated.
std::string Mostrable(std::string_view texto)
{
    std::string s(texto);
    const auto esquema = s.find("://");
    if (esquema != std::string::npos) {
        const auto inicio = esquema + 3;
        const auto fin = std::min(s.find('/', inicio), s.find('?', inicio));
        const auto arroba = s.rfind('@', fin);
        const auto dos = arroba == std::string::npos || arroba < inicio ? std::string::npos : s.find(':', inicio);
        if (dos != std::string::npos && dos < arroba) s.replace(dos + 1, arroba - dos - 1, "***");
    }
    for (auto p = s.find("password="); p != std::string::npos; p = s.find("password=", p + 1)) {
        const auto fin = s.find('&', p);
        s.replace(p + 9, (fin == std::string::npos ? s.size() : fin) - p - 9, "***");
    }
    return s;
}

[[noreturn]] void Invalido(std::string_view texto, const std::string& motivo)
{
    throw ErrorDestino(Falla::Uso, Mostrable(texto), {}, motivo);
}

bool TerminaEn(std::string_view s, std::string_view fin)
{
    if (s.size() < fin.size()) return false;
    return std::equal(fin.begin(), fin.end(), s.end() - static_cast<std::ptrdiff_t>(fin.size()),
                      [](char f, char c) { return std::tolower(static_cast<unsigned char>(c)) == f; });
}

int Hexadecimal(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string Decodifico(std::string_view texto, std::string_view s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            r += s[i];
            continue;
        }
        const int alto = i + 2 < s.size() ? Hexadecimal(s[i + 1]) : -1;
        const int bajo = alto >= 0 ? Hexadecimal(s[i + 2]) : -1;
        if (bajo < 0) Invalido(texto, "«%» sin dos cifras hexadecimales detrás");
        r += static_cast<char>(alto * 16 + bajo);
        i += 2;
    }
    if (r.find('\0') != std::string::npos) Invalido(texto, "lleva un carácter nulo");
    return r;
}

std::uint16_t Puerto(std::string_view texto, std::string_view s)
{
    unsigned valor = 0;
    const auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), valor);
    if (s.empty() || error != std::errc() || fin != s.data() + s.size() || valor == 0 || valor > 65535)
        Invalido(texto, "el puerto «" + std::string(s) + "» no es un número de 1 a 65535");
    return static_cast<std::uint16_t>(valor);
}

// "[USER@]HOST[:PORT]", the host maybe an IPv6 address in brackets.
void LeoAutoridad(std::string_view texto, std::string_view a, Destino& d)
{
    if (const auto arroba = a.rfind('@'); arroba != std::string_view::npos) {
        const std::string_view usuario = a.substr(0, arroba);
        if (usuario.find(':') != std::string_view::npos) Invalido(texto, DondeContrasena);
        d.Usuario = Decodifico(texto, usuario);
        a.remove_prefix(arroba + 1);
    }
    std::string_view puerto;
    bool conPuerto = false;
    if (a.starts_with('[')) {
        const auto cierre = a.find(']');
        if (cierre == std::string_view::npos) Invalido(texto, "falta «]» tras la dirección IPv6");
        d.Servidor = std::string(a.substr(1, cierre - 1));
        a.remove_prefix(cierre + 1);
        if (!a.empty() && !a.starts_with(':')) Invalido(texto, "sobra «" + std::string(a) + "» tras la dirección IPv6");
        conPuerto = !a.empty();
        if (conPuerto) puerto = a.substr(1);
    } else {
        const auto dos = a.find(':');
        d.Servidor = Decodifico(texto, a.substr(0, dos));
        conPuerto = dos != std::string_view::npos;
        if (conPuerto) puerto = a.substr(dos + 1);
    }
    if (conPuerto) d.Puerto = Puerto(texto, puerto);
}

void LeoParametros(std::string_view texto, std::string_view q, Destino& d)
{
    while (!q.empty()) {
        const auto amp = q.find('&');
        const std::string_view par = q.substr(0, amp);
        q = amp == std::string_view::npos ? std::string_view{} : q.substr(amp + 1);
        if (par.empty()) continue;
        const auto igual = par.find('=');
        if (igual == std::string_view::npos) Invalido(texto, "el parámetro «" + std::string(par) + "» no tiene «=»");
        std::string clave = Decodifico(texto, par.substr(0, igual));
        if (clave == "password") Invalido(texto, DondeContrasena);
        if (!ParametroValido(d.Motor, clave))
            Invalido(texto, std::string(NombreMotor(d.Motor)) + " no admite el parámetro «" + clave + "»" +
                                (d.Motor == MotorDestino::MariaDB ? " (sólo «socket»)" : ""));
        d.Parametros.emplace_back(std::move(clave), Decodifico(texto, par.substr(igual + 1)));
    }
}

Destino LeoUrl(std::string_view texto, const Esquema& e)
{
    Destino d;
    d.Motor = e.Motor;
    d.Texto = std::string(texto);
    std::string_view resto = texto.substr(e.Prefijo.size());
    const auto interrogacion = resto.find('?');
    const std::string_view consulta =
        interrogacion == std::string_view::npos ? std::string_view{} : resto.substr(interrogacion + 1);
    resto = resto.substr(0, interrogacion);
    const auto barra = resto.find('/');
    LeoAutoridad(texto, resto.substr(0, barra), d);
    if (barra != std::string_view::npos) d.Base = Decodifico(texto, resto.substr(barra + 1));
    LeoParametros(texto, consulta, d);
    if (d.Base.empty())
        Invalido(texto, e.Motor == MotorDestino::Firebird ? "falta la ruta del archivo .fdb tras el servidor"
                                                           : "falta el nombre de la base de datos tras «/»");
    if (e.Motor == MotorDestino::Firebird && d.Servidor.empty())
        Invalido(texto, "falta el servidor; para una base local sin servidor escriba sólo la ruta del archivo .fdb");
    return d;
}

}  // namespace

std::string Destino::Parametro(std::string_view nombre) const
{
    for (const auto& [clave, valor] : Parametros)
        if (clave == nombre) return valor;
    return {};
}

std::string_view NombreMotor(MotorDestino m)
{
    switch (m) {
    case MotorDestino::PostgreSQL: return "PostgreSQL";
    case MotorDestino::MariaDB: return "MariaDB";
    case MotorDestino::Firebird: return "Firebird";
    case MotorDestino::SQLite: return "SQLite";
    }
    return "?";
}

Destino LeoDestino(std::string_view texto)
{
    for (const Esquema& e : Esquemas)
        if (texto.starts_with(e.Prefijo)) return LeoUrl(texto, e);
    Destino d;
    d.Texto = std::string(texto);
    if (texto.starts_with("sqlite:")) {
        d.Motor = MotorDestino::SQLite;
        d.Base = std::string(texto.substr(7));
        if (d.Base.empty()) Invalido(texto, "falta la ruta del archivo tras «sqlite:»");
        return d;
    }
    if (TerminaEn(texto, ".fdb") && texto.find("://") == std::string_view::npos) {
        d.Motor = MotorDestino::Firebird;
        d.Base = std::string(texto);
        return d;
    }
    Invalido(texto, "no es postgresql://, mysql://, mariadb://, firebird://, sqlite:RUTA ni un archivo .fdb");
}

namespace {

std::string Mensaje(Falla tipo, const std::string& destino, const std::string& tabla, const std::string& detalle)
{
    std::string m;
    switch (tipo) {
    case Falla::Uso: m = "Destino «" + destino + "» no válido"; break;
    case Falla::Conexion: m = "No se pudo conectar con " + destino; break;
    case Falla::Autenticacion: m = destino + " rechazó el usuario o la contraseña"; break;
    case Falla::BaseInexistente: m = destino + ": la base de datos no existe"; break;
    case Falla::Perdida: m = "Se perdió la conexión con " + destino; break;
    case Falla::Restriccion: m = destino + " rechazó una fila"; break;
    case Falla::Espacio: m = "No queda espacio en disco para " + destino; break;
    case Falla::Tiempo: m = destino + " no respondió a tiempo"; break;
    case Falla::Servidor: m = destino + " devolvió un error"; break;
    }
    if (!tabla.empty()) m += " (tabla " + tabla + ")";
    return detalle.empty() ? m : m + ": " + detalle;
}

}  // namespace

ErrorDestino::ErrorDestino(Falla tipo, std::string destino, std::string tabla, std::string detalle)
    : std::runtime_error(Mensaje(tipo, destino, tabla, detalle)), tipo_(tipo), destino_(std::move(destino)),
      tabla_(std::move(tabla)), detalle_(std::move(detalle))
{
}

}  // namespace tarvilo::destinos
