#include "generator/nombres.h"

#include <glib.h>

#include <cstdio>

namespace tarvilo {

namespace {

bool EsAsciiSimple(std::string_view nombre)
{
    if (nombre.empty() || (nombre[0] >= '0' && nombre[0] <= '9')) return false;
    for (char c : nombre) {
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letra && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

bool EsSimple(int cual, std::string_view mayus)
{
    const bool forma = Reglas(cual).SoloAscii ? EsAsciiSimple(mayus) : EsIdentificadorSimple(mayus);
    return forma && !EsReservada(cual, mayus);
}

// FNV-1a: the same value on every host and run, so shortened names and
// renames are reproducible.
std::uint64_t Hash(std::string_view texto, std::uint64_t h = 14695981039346656037ull)
{
    for (unsigned char c : texto) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t Clave(std::uint8_t espacio, std::string_view nombre)
{
    const char e = static_cast<char>(espacio);
    return Hash(nombre, Hash(std::string_view(&e, 1)));
}

// The longest prefix of `nombre` within `limite` units, cut between characters.
std::string Prefijo(int cual, std::string_view nombre, std::size_t limite)
{
    const bool valido = g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr);
    if (!valido) return std::string(nombre.substr(0, limite));
    const bool bytes = Reglas(cual).EnBytes;
    std::size_t unidades = 0;
    const char* ini = nombre.data();
    const char* p = ini;
    const char* fin = ini + nombre.size();
    while (p < fin) {
        const char* sig = g_utf8_next_char(p);
        unidades += bytes ? static_cast<std::size_t>(sig - p) : 1;
        if (unidades > limite) break;
        p = sig;
    }
    return std::string(ini, p);
}

}  // namespace

std::string Duplicar(std::string_view texto, char c)
{
    std::string r;
    r.reserve(texto.size() + 2);
    for (char x : texto) {
        r += x;
        if (x == c) r += c;
    }
    return r;
}

std::string DentroDeLiteral(int cual, std::string_view texto)
{
    const std::string_view barra = Rasgos(cual).BarraInvertida;
    std::string r;
    r.reserve(texto.size() + 2);
    for (char x : texto) {
        if (x == '\\')
            r += barra;
        else
            r += x;
        if (x == '\'') r += x;
    }
    return r;
}

std::string Citado(int cual, std::string_view nombre)
{
    const RasgosMotor& r = Rasgos(cual);
    return r.ComillaAbre + Duplicar(Mayusculas(nombre), r.ComillaCierra) + r.ComillaCierra;
}

std::string Identificador(int cual, std::string_view nombre)
{
    std::string mayus = Mayusculas(nombre);
    if (EsSimple(cual, mayus)) return mayus;
    return Citado(cual, mayus);
}

std::string NombreSecuencia(std::string_view tabla, std::string_view campo)
{
    std::string nombre(tabla);
    nombre += '_';
    nombre += campo;
    return nombre;
}

std::size_t LargoNombre(int cual, std::string_view nombre)
{
    if (Reglas(cual).EnBytes || !g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr))
        return nombre.size();
    return static_cast<std::size_t>(g_utf8_strlen(nombre.data(), static_cast<gssize>(nombre.size())));
}

std::string AcortoNombre(int cual, std::string_view nombre, std::size_t limite, std::string_view semilla)
{
    char cola[8];
    std::snprintf(cola, sizeof cola, "_%06X", static_cast<unsigned>(Hash(semilla) & 0xFFFFFFu));
    return Prefijo(cual, nombre, limite > 7 ? limite - 7 : 0) + cola;
}

std::string NombresTabla::Columna(const TableDef& tdf, std::string_view nombreAccess) const
{
    for (std::size_t i = 0; i < tdf.Fields.size() && i < Columnas.size(); ++i)
        if (tdf.Fields[i].Name == nombreAccess) return Columnas[i];
    const std::string buscado = Mayusculas(nombreAccess);
    for (std::size_t i = 0; i < tdf.Fields.size() && i < Columnas.size(); ++i)
        if (Mayusculas(tdf.Fields[i].Name) == buscado) return Columnas[i];
    return buscado;  // a key on a column the table does not list: as the key names it
}

void RegistroNombres::ConozcoTabla(std::string_view nombreLista)
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(ClaseNombre::Tabla);
    if (r.Alcance[k] != Ambito::Tabla) usados_.insert(Clave(r.Espacio[k], Tabla(nombreLista)));
}

std::string RegistroNombres::Tabla(std::string_view nombreLista) const
{
    std::string mayus = Mayusculas(nombreLista);
    const std::size_t limite = Reglas(cual_).Limite[static_cast<std::size_t>(ClaseNombre::Tabla)];
    if (LargoNombre(cual_, mayus) <= limite) return mayus;
    return AcortoNombre(cual_, mayus, limite, mayus);
}

bool RegistroNombres::Tomado(ClaseNombre clase, std::string_view nombre,
                             const std::unordered_set<std::string>& locales) const
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(clase);
    std::string local(1, static_cast<char>(k));
    local += nombre;
    if (locales.count(local) != 0) return true;
    return r.Alcance[k] == Ambito::Esquema && usados_.count(Clave(r.Espacio[k], nombre)) != 0;
}

void RegistroNombres::Anoto(ClaseNombre clase, std::string_view nombre, std::unordered_set<std::string>& locales)
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(clase);
    std::string local(1, static_cast<char>(k));
    local += nombre;
    locales.insert(std::move(local));
    if (r.Alcance[k] != Ambito::Tabla) usados_.insert(Clave(r.Espacio[k], nombre));
}

// A name of `clase`: kept when it fits and is free. A schema-wide name that
// is taken becomes table + "_" + name, shortened with a hash when that is too
// long or taken too; a hash with a counter settles any further clash.
std::string RegistroNombres::Unico(ClaseNombre clase, std::string_view tabla, std::string mayus, NombresTabla& n,
                                   std::unordered_set<std::string>& locales, std::string_view original)
{
    const ReglasNombres& r = Reglas(cual_);
    const std::size_t limite = r.Limite[static_cast<std::size_t>(clase)];
    const bool renombra = r.Alcance[static_cast<std::size_t>(clase)] == Ambito::Esquema;
    std::string nombre = mayus;
    bool acortado = false;
    if (LargoNombre(cual_, nombre) > limite) {
        nombre = AcortoNombre(cual_, mayus, limite, mayus);
        acortado = true;
    }
    if (Tomado(clase, nombre, locales) && renombra) {
        const std::string compuesto = NombreSecuencia(tabla, mayus);
        nombre = compuesto;
        acortado = false;
        for (int intento = 0; LargoNombre(cual_, nombre) > limite || Tomado(clase, nombre, locales); ++intento) {
            const std::string semilla = intento == 0 ? compuesto : compuesto + "#" + std::to_string(intento);
            nombre = AcortoNombre(cual_, compuesto, limite, semilla);
            acortado = true;
        }
    } else if (acortado) {
        // Two long names of one table that begin alike.
        for (int intento = 1; Tomado(clase, nombre, locales); ++intento)
            nombre = AcortoNombre(cual_, mayus, limite, mayus + "#" + std::to_string(intento));
    }
    if (acortado) n.Acortados.emplace_back(nombre, std::string(original));
    Anoto(clase, nombre, locales);
    return nombre;
}

void RegistroNombres::NombroColumnas(const TableDef& tdf, std::string_view nombreLista, NombresTabla& n,
                                     std::unordered_set<std::string>& locales)
{
    const std::string mayusTabla = Mayusculas(nombreLista);
    n.Tabla = Tabla(nombreLista);
    if (n.Tabla != mayusTabla) n.Acortados.emplace_back(n.Tabla, std::string(nombreLista));
    Anoto(ClaseNombre::Tabla, n.Tabla, locales);
    for (const Field& campo : tdf.Fields)
        n.Columnas.push_back(Unico(ClaseNombre::Columna, mayusTabla, Mayusculas(campo.Name), n, locales, campo.Name));
}

NombresTabla RegistroNombres::Columnas(const TableDef& tdf, std::string_view nombreLista)
{
    NombresTabla n;
    std::unordered_set<std::string> locales;
    NombroColumnas(tdf, nombreLista, n, locales);
    return n;
}

std::string RegistroNombres::Foranea(std::string_view tabla, std::string_view nombre,
                                     std::vector<std::pair<std::string, std::string>>& acortados)
{
    NombresTabla n;
    std::string escrito = Unico(ClaseNombre::Foranea, tabla, Mayusculas(nombre), n,
                                foraneas_[std::string(tabla)], nombre);
    acortados.insert(acortados.end(), n.Acortados.begin(), n.Acortados.end());
    return escrito;
}

const NombresTabla& RegistroNombres::De(const TableDef& tdf, std::string_view nombreLista)
{
    if (tablaActual_ == &tdf && listaActual_ == nombreLista) return actual_;
    tablaActual_ = &tdf;
    listaActual_ = nombreLista;
    NombresTabla n;
    std::unordered_set<std::string> locales;
    NombroColumnas(tdf, nombreLista, n, locales);
    const std::string mayusTabla = Mayusculas(nombreLista);

    const bool secuencias = !Rasgos(cual_).SecuenciaCrea.empty();
    for (const Field& campo : tdf.Fields) {
        std::string secuencia;
        if (secuencias && EsAutonumerico(campo)) {
            const std::string base = NombreSecuencia(mayusTabla, Mayusculas(campo.Name));
            secuencia = Unico(ClaseNombre::Secuencia, mayusTabla, base, n, locales, base);
        }
        n.Secuencias.push_back(std::move(secuencia));
    }

    const auto clave = Reglas(cual_).ClavePrimaria;
    for (const Index& idx : tdf.Indexes) {
        if (idx.Primary && !clave) {
            n.Indices.push_back(Mayusculas(idx.Name));  // never written
            continue;
        }
        const ClaseNombre clase = idx.Primary ? *clave : ClaseNombre::Indice;
        n.Indices.push_back(Unico(clase, mayusTabla, Mayusculas(idx.Name), n, locales, idx.Name));
    }
    actual_ = std::move(n);
    return actual_;
}

}  // namespace tarvilo
