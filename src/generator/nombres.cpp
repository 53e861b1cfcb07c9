#include "generator/nombres.h"

#include "generator/preparada.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <optional>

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

// Characters of a name, or its bytes when it is not UTF-8.
std::size_t Caracteres(std::string_view nombre)
{
    if (!g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr)) return nombre.size();
    return static_cast<std::size_t>(g_utf8_strlen(nombre.data(), static_cast<gssize>(nombre.size())));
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

// A name's hash in one namespace (or kind, for the current table's names).
std::uint64_t Clave(std::uint8_t espacio, std::uint64_t hash)
{
    return (hash ^ (0x9E3779B97F4A7C15ull * (espacio + 1u))) * 0xBF58476D1CE4E5B9ull;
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

FormaNombre FormaDe(std::string_view nombre)
{
    FormaNombre f;
    f.Mayusculas = Mayusculas(nombre);
    const std::string& m = f.Mayusculas;
    const bool ascii = std::all_of(m.begin(), m.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        f.Caracteres = m.size();
        f.SimpleAscii = f.Simple = EsAsciiSimple(m);
    } else {
        f.Caracteres = Caracteres(m);
        f.Simple = EsIdentificadorSimple(m);
    }
    // Reserved words are plain ASCII words.
    if (f.SimpleAscii) f.Reservada = MascaraReservada(m);
    f.Hash = Hash(m);
    return f;
}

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
    return Reglas(cual).EnBytes ? nombre.size() : Caracteres(nombre);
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

// Zero marks a free place: a hash of zero is kept as one.
std::size_t ConjuntoHashes::Casilla(std::uint64_t h) const
{
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
}

bool ConjuntoHashes::Contiene(std::uint64_t h) const
{
    if (cuantos_ == 0) return false;
    h = h == 0 ? 1 : h;
    const std::size_t mascara = casillas_.size() - 1;
    for (std::size_t i = Casilla(h);; i = (i + 1) & mascara) {
        if (casillas_[i] == h) return true;
        if (casillas_[i] == 0) return false;
    }
}

void ConjuntoHashes::Inserto(std::uint64_t h)
{
    h = h == 0 ? 1 : h;
    // At most half full, so that a search ends soon at a free place.
    if (2 * (cuantos_ + 1) > casillas_.size()) {
        std::vector<std::uint64_t> antes = std::move(casillas_);
        bits_ = std::max(bits_ + 1, 6);
        casillas_.assign(std::size_t{1} << bits_, 0);
        cuantos_ = 0;
        for (std::uint64_t viejo : antes)
            if (viejo != 0) Inserto(viejo);
    }
    const std::size_t mascara = casillas_.size() - 1;
    std::size_t i = Casilla(h);
    while (casillas_[i] != 0 && casillas_[i] != h) i = (i + 1) & mascara;
    if (casillas_[i] == 0) {
        casillas_[i] = h;
        ++cuantos_;
    }
}

void RegistroNombres::ConozcoTabla(std::string_view nombreLista)
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(ClaseNombre::Tabla);
    if (r.Alcance[k] != Ambito::Tabla) usados_.Inserto(Clave(r.Espacio[k], Hash(Tabla(nombreLista))));
}

std::string RegistroNombres::Tabla(std::string_view nombreLista) const
{
    std::string mayus = Mayusculas(nombreLista);
    const std::size_t limite = Reglas(cual_).Limite[static_cast<std::size_t>(ClaseNombre::Tabla)];
    if (LargoNombre(cual_, mayus) <= limite) return mayus;
    return AcortoNombre(cual_, mayus, limite, mayus);
}

bool RegistroNombres::Tomado(ClaseNombre clase, std::uint64_t hash) const
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(clase);
    if (std::find(locales_.begin(), locales_.end(), Clave(static_cast<std::uint8_t>(k), hash)) != locales_.end())
        return true;
    return r.Alcance[k] == Ambito::Esquema && usados_.Contiene(Clave(r.Espacio[k], hash));
}

void RegistroNombres::Anoto(ClaseNombre clase, std::uint64_t hash)
{
    const ReglasNombres& r = Reglas(cual_);
    const auto k = static_cast<std::size_t>(clase);
    locales_.push_back(Clave(static_cast<std::uint8_t>(k), hash));
    if (r.Alcance[k] != Ambito::Tabla) usados_.Inserto(Clave(r.Espacio[k], hash));
}

Escritura RegistroNombres::EscrituraDe(const FormaNombre& f) const
{
    const bool forma = Reglas(cual_).SoloAscii ? f.SimpleAscii : f.Simple;
    return forma && ((f.Reservada >> cual_) & 1u) == 0 ? Escritura::Desnudo : Escritura::Citado;
}

std::size_t RegistroNombres::Largo(const FormaNombre& f) const
{
    return Reglas(cual_).EnBytes ? f.Mayusculas.size() : f.Caracteres;
}

// A name of `clase` into `destino`: kept when it fits and is free. A
// schema-wide name that is taken becomes table + "_" + name, shortened with a
// hash when that is too long or taken too; a hash with a counter settles any
// further clash. Returns how the name is written.
template <typename Compuesto>
Escritura RegistroNombres::Unico(ClaseNombre clase, const FormaNombre& f, Compuesto compuesto, NombresTabla& n,
                                 std::string_view original, std::string& destino)
{
    const ReglasNombres& r = Reglas(cual_);
    const std::size_t limite = r.Limite[static_cast<std::size_t>(clase)];
    const bool renombra = r.Alcance[static_cast<std::size_t>(clase)] == Ambito::Esquema;
    const std::string& mayus = f.Mayusculas;
    Escritura escrita = EscrituraDe(f);
    destino = mayus;
    std::uint64_t hash = f.Hash;
    bool acortado = false;
    const auto acorto = [&](const std::string& base, const std::string& semilla) {
        destino = AcortoNombre(cual_, base, limite, semilla);
        hash = Hash(destino);
        acortado = true;
        escrita = Escritura::PorVer;
    };
    if (Largo(f) > limite) acorto(mayus, mayus);
    if (Tomado(clase, hash) && renombra) {
        const FormaNombre& c = compuesto();
        destino = c.Mayusculas;
        hash = c.Hash;
        escrita = EscrituraDe(c);
        acortado = false;
        for (int intento = 0; (acortado ? LargoNombre(cual_, destino) : Largo(c)) > limite || Tomado(clase, hash);
             ++intento)
            acorto(c.Mayusculas, intento == 0 ? c.Mayusculas : c.Mayusculas + "#" + std::to_string(intento));
    } else if (acortado) {
        // Two long names of one table that begin alike.
        for (int intento = 1; Tomado(clase, hash); ++intento) acorto(mayus, mayus + "#" + std::to_string(intento));
    }
    if (acortado) n.Acortados.emplace_back(destino, std::string(original));
    Anoto(clase, hash);
    return escrita;
}

const NombresTabla& RegistroNombres::De(const TableDef& tdf, std::string_view nombreLista)
{
    if (tablaActual_ == &tdf && listaActual_ == nombreLista) return actual_;
    return De(TablaPreparada(tdf, nombreLista));
}

// The columns' names belong to their table alone: when all of them are
// within the limit, none is shortened and each keeps its upper-case form
// (two alike stay alike, as they do when some are shortened).
void RegistroNombres::Columnas(const TablaPreparada& t, NombresTabla& n)
{
    const ReglasNombres& r = Reglas(cual_);
    const std::size_t limite = r.Limite[static_cast<std::size_t>(ClaseNombre::Columna)];
    const std::size_t largo = r.EnBytes ? t.MaxBytesCampos : t.MaxCaracteresCampos;
    const bool libres = largo <= limite;
    const std::size_t cuantos = t.Campos.size();
    n.Columnas.resize(cuantos);
    n.ColumnasEscritas.resize(cuantos);
    for (std::size_t i = 0; i < cuantos; ++i) {
        const FormaNombre& f = t.Campos[i];
        if (libres) {
            n.Columnas[i] = f.Mayusculas;
            n.ColumnasEscritas[i] = EscrituraDe(f);
        } else {
            // Never renamed: a column's name belongs to its table.
            const auto ninguno = [&]() -> const FormaNombre& { return f; };
            n.ColumnasEscritas[i] = Unico(ClaseNombre::Columna, f, ninguno, n, t.Tdf.Fields[i].Name, n.Columnas[i]);
        }
    }
}

void RegistroNombres::NombroTabla(const TablaPreparada& t, NombresTabla& n)
{
    const std::string& mayusTabla = t.Tabla.Mayusculas;
    const std::size_t limiteTabla = Reglas(cual_).Limite[static_cast<std::size_t>(ClaseNombre::Tabla)];
    if (Largo(t.Tabla) <= limiteTabla) {
        n.Tabla = mayusTabla;
        n.TablaEscrita = EscrituraDe(t.Tabla);
        Anoto(ClaseNombre::Tabla, t.Tabla.Hash);
    } else {
        n.Tabla = AcortoNombre(cual_, mayusTabla, limiteTabla, mayusTabla);
        n.TablaEscrita = Escritura::PorVer;
        n.Acortados.emplace_back(n.Tabla, std::string(t.NombreLista));
        Anoto(ClaseNombre::Tabla, Hash(n.Tabla));
    }
}

// Asked after the tables are written: the names of one table alone, settled
// as De settled them, the table in hand left as it was.
NombresTabla RegistroNombres::Columnas(const TableDef& tdf, std::string_view nombreLista)
{
    const TablaPreparada t(tdf, nombreLista);
    NombresTabla n;
    std::vector<std::uint64_t> enCurso;
    enCurso.swap(locales_);
    NombroTabla(t, n);
    Columnas(t, n);
    enCurso.swap(locales_);
    return n;
}

std::string RegistroNombres::Foranea(std::string_view tabla, std::string_view nombre,
                                     std::vector<std::pair<std::string, std::string>>& acortados)
{
    // Where the engine keeps key names per table, that table's keys stand
    // in for the names of the table in hand.
    std::vector<std::uint64_t>& propias = foraneas_[std::string(tabla)];
    propias.swap(locales_);
    NombresTabla n;
    const FormaNombre f = FormaDe(nombre);
    std::optional<FormaNombre> otra;
    const auto compuesto = [&]() -> const FormaNombre& {
        if (!otra) otra = FormaDe(NombreSecuencia(tabla, f.Mayusculas));
        return *otra;
    };
    std::string escrito;
    Unico(ClaseNombre::Foranea, f, compuesto, n, nombre, escrito);
    propias.swap(locales_);
    acortados.insert(acortados.end(), n.Acortados.begin(), n.Acortados.end());
    return escrito;
}

const NombresTabla& RegistroNombres::De(const TablaPreparada& t)
{
    const TableDef& tdf = t.Tdf;
    if (tablaActual_ == &tdf && listaActual_ == t.NombreLista) return actual_;
    tablaActual_ = &tdf;
    listaActual_ = t.NombreLista;
    // The storage of the last table's names is reused.
    NombresTabla& n = actual_;
    n.Acortados.clear();
    locales_.clear();
    const std::string& mayusTabla = t.Tabla.Mayusculas;
    NombroTabla(t, n);
    Columnas(t, n);

    const bool secuencias = !Rasgos(cual_).SecuenciaCrea.empty();
    n.Secuencias.resize(tdf.Fields.size());
    n.SecuenciasEscritas.assign(tdf.Fields.size(), Escritura::PorVer);
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        n.Secuencias[i].clear();
        if (secuencias && EsAutonumerico(tdf.Fields[i])) {
            const FormaNombre& base = t.BaseSecuencia(i);
            std::optional<FormaNombre> otra;
            const auto compuesto = [&]() -> const FormaNombre& {
                if (!otra) otra = FormaDe(NombreSecuencia(mayusTabla, base.Mayusculas));
                return *otra;
            };
            n.SecuenciasEscritas[i] =
                Unico(ClaseNombre::Secuencia, base, compuesto, n, base.Mayusculas, n.Secuencias[i]);
        }
    }

    const auto clave = Reglas(cual_).ClavePrimaria;
    n.Indices.resize(tdf.Indexes.size());
    n.IndicesEscritos.resize(tdf.Indexes.size());
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        const FormaNombre& f = t.Indices[k];
        if (idx.Primary && !clave) {
            n.Indices[k] = f.Mayusculas;  // never written
            n.IndicesEscritos[k] = EscrituraDe(f);
        } else {
            const auto compuesto = [&]() -> const FormaNombre& { return t.CompuestoIndice(k); };
            n.IndicesEscritos[k] =
                Unico(idx.Primary ? *clave : ClaseNombre::Indice, f, compuesto, n, idx.Name, n.Indices[k]);
        }
    }
    return n;
}

}  // namespace tarvilo
