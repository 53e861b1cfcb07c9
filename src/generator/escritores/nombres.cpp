/*
 * Picks the names a script writes for tables, columns, sequences, indexes, constraints and foreign
 * keys, within each engine's length limits and clash rules. Names are tracked by 64-bit hash.
 * locales_ holds the current table's names keyed by kind, and usados_, an open-addressing set,
 * holds schema-wide names keyed by the engine's namespace. Nombro resets locales_ and Acortados
 * for a table, and NombroReglas adds to them, so it must follow Nombro. Unico is the shared path:
 * keep the name, else prefix the table's name, else shorten with a hash and then a counter.
 */
#include "generator/escritores/nombres.h"

#include "model/texto.h"

#include <algorithm>
#include <optional>

namespace tarvilo {

namespace {

// A name's hash in one namespace (or kind, for the current table's names).
std::uint64_t Clave(std::uint8_t espacio, std::uint64_t hash)
{
    // Mixing in espacio + 1 makes one name hash differently in each namespace, namespace 0
    // included.
    return (hash ^ (0x9E3779B97F4A7C15ull * (espacio + 1u))) * 0xBF58476D1CE4E5B9ull;
}

constexpr auto Indice(ClaseNombre clase) { return static_cast<std::size_t>(clase); }

}  // namespace

std::string NombreDeTabla(const Dialecto& d, std::string_view nombreLista)
{
    std::string mayus = Mayusculas(nombreLista);
    const std::size_t limite = d.Reglas.Limite[Indice(ClaseNombre::Tabla)];
    // An overlong name is shortened with the name itself as the seed.
    if (d.LargoNombre(mayus) <= limite) return mayus;
    return d.AcortoNombre(mayus, limite, mayus);
}

// Zero marks a free place: a hash of zero is kept as one.
std::size_t ConjuntoHashes::Casilla(std::uint64_t h) const
{
    // Takes the top bits_ bits of the product, so the slot falls within the 2^bits_ places.
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
}

bool ConjuntoHashes::Contiene(std::uint64_t h) const
{
    // An empty set may have no places at all, and size() - 1 would wrap.
    if (cuantos_ == 0) return false;
    // Maps 0 to 1 as Inserto does, so hashes 0 and 1 cannot be told apart.
    h = h == 0 ? 1 : h;
    const std::size_t mascara = casillas_.size() - 1;
    // Linear probing wraps through the mask. It ends at a free place because the set is never more
    // than half full.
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
        // cuantos_ restarts at zero because each reinsert counts its entry again.
        for (std::uint64_t viejo : antes)
            if (viejo != 0) Inserto(viejo);
    }
    const std::size_t mascara = casillas_.size() - 1;
    std::size_t i = Casilla(h);
    while (casillas_[i] != 0 && casillas_[i] != h) i = (i + 1) & mascara;
    // A duplicate finds its own place and is not counted twice.
    if (casillas_[i] == 0) {
        casillas_[i] = h;
        ++cuantos_;
    }
}

void RegistroNombres::ConozcoTabla(std::string_view nombreLista)
{
    const auto k = Indice(ClaseNombre::Tabla);
    // Kinds kept per table are never registered schema-wide.
    if (d_.Reglas.Alcance[k] != Ambito::Tabla)
        usados_.Inserto(Clave(d_.Reglas.Espacio[k], Hash(NombreDeTabla(d_, nombreLista))));
}

bool RegistroNombres::Tomado(ClaseNombre clase, std::uint64_t hash) const
{
    const auto k = Indice(clase);
    // locales_ is keyed by the kind itself, while usados_ uses the engine's namespace, so kinds
    // that share a namespace clash only for schema-wide kinds.
    if (std::find(locales_.begin(), locales_.end(), Clave(static_cast<std::uint8_t>(k), hash)) != locales_.end())
        return true;
    return d_.Reglas.Alcance[k] == Ambito::Esquema && usados_.Contiene(Clave(d_.Reglas.Espacio[k], hash));
}

void RegistroNombres::Anoto(ClaseNombre clase, std::uint64_t hash)
{
    const auto k = Indice(clase);
    locales_.push_back(Clave(static_cast<std::uint8_t>(k), hash));
    if (d_.Reglas.Alcance[k] != Ambito::Tabla) usados_.Inserto(Clave(d_.Reglas.Espacio[k], hash));
}

// A name of `clase` into `destino`: kept when it fits and is free. A
// schema-wide name that is taken becomes table + "_" + name, shortened with a
// hash when that is too long or taken too; a hash with a counter settles any
// further clash. Returns how the name is written.
template <typename Compuesto>
Escritura RegistroNombres::Unico(ClaseNombre clase, const FormaNombre& f, Compuesto compuesto, NombresTabla& n,
                                 std::string_view original, std::string& destino)
{
    const ReglasNombres& r = d_.Reglas;
    const std::size_t limite = r.Limite[static_cast<std::size_t>(clase)];
    const bool renombra = r.Alcance[static_cast<std::size_t>(clase)] == Ambito::Esquema;
    const std::string& mayus = f.Mayusculas;
    Escritura escrita = d_.EscrituraDe(f);
    destino = mayus;
    std::uint64_t hash = f.Hash;
    bool acortado = false;
    const auto acorto = [&](const std::string& base, const std::string& semilla) {
        destino = d_.AcortoNombre(base, limite, semilla);
        hash = Hash(destino);
        acortado = true;
        escrita = Escritura::PorVer;
    };
    if (d_.LargoNombre(f) > limite) acorto(mayus, mayus);
    // Only schema-wide kinds are renamed when taken. A taken name of another kind is kept unless
    // it was shortened.
    if (Tomado(clase, hash) && renombra) {
        const FormaNombre& c = compuesto();
        destino = c.Mayusculas;
        hash = c.Hash;
        escrita = d_.EscrituraDe(c);
        acortado = false;
        // Example: "ID" taken, "CLIENTES_ID" free and short enough is used as it is. Otherwise it
        // is shortened, seeded first with itself, then with "#1", "#2" and so on, until free and
        // within the limit.
        for (int intento = 0; (acortado ? d_.LargoNombre(destino) : d_.LargoNombre(c)) > limite || Tomado(clase, hash);
             ++intento)
            acorto(c.Mayusculas, intento == 0 ? c.Mayusculas : c.Mayusculas + "#" + std::to_string(intento));
    } else if (acortado) {
        // Two long names of one table that begin alike.
        for (int intento = 1; Tomado(clase, hash); ++intento) acorto(mayus, mayus + "#" + std::to_string(intento));
    }
    // Records the written name with its original, only for shortened names.
    if (acortado) n.Acortados.emplace_back(destino, std::string(original));
    Anoto(clase, hash);
    return escrita;
}

void RegistroNombres::NombroTabla(const TablaPreparada& t, NombresTabla& n) const
{
    const std::size_t limite = d_.Reglas.Limite[Indice(ClaseNombre::Tabla)];
    // Table names are only ever shortened here, never renamed.
    if (d_.LargoNombre(t.Tabla) <= limite) {
        n.Tabla = t.Tabla.Mayusculas;
        n.TablaEscrita = d_.EscrituraDe(t.Tabla);
        return;
    }
    n.Tabla = d_.AcortoNombre(t.Tabla.Mayusculas, limite, t.Tabla.Mayusculas);
    n.TablaEscrita = Escritura::PorVer;
    n.Acortados.emplace_back(n.Tabla, std::string(t.NombreLista));
}

// A column's name belongs to its table alone: it is never renamed, only
// shortened. When every name is within the limit, each keeps its upper-case
// form (two alike stay alike, as they do when some are shortened).
void RegistroNombres::NombroColumnas(const TablaPreparada& t, NombresTabla& n) const
{
    const std::size_t limite = d_.Reglas.Limite[Indice(ClaseNombre::Columna)];
    // When the longest field name fits, no column is shortened and no clash list is needed.
    const bool libres = (d_.Reglas.EnBytes ? t.MaxBytesCampos : t.MaxCaracteresCampos) <= limite;
    const std::size_t cuantos = t.Campos.size();
    n.Columnas.resize(cuantos);
    n.ColumnasEscritas.resize(cuantos);
    std::vector<std::uint64_t> usadas;
    for (std::size_t i = 0; i < cuantos; ++i) {
        const FormaNombre& f = t.Campos[i];
        if (libres || d_.LargoNombre(f) <= limite) {
            n.Columnas[i] = f.Mayusculas;
            n.ColumnasEscritas[i] = d_.EscrituraDe(f);
            // Unshortened names are collected only when some name will be shortened, so a
            // shortened name avoids them.
            if (!libres) usadas.push_back(f.Hash);
            continue;
        }
        std::string corto = d_.AcortoNombre(f.Mayusculas, limite, f.Mayusculas);
        // Two long names of one table that begin alike.
        for (int intento = 1; std::find(usadas.begin(), usadas.end(), Hash(corto)) != usadas.end(); ++intento)
            corto = d_.AcortoNombre(f.Mayusculas, limite, f.Mayusculas + "#" + std::to_string(intento));
        usadas.push_back(Hash(corto));
        n.Acortados.emplace_back(corto, t.Tdf.Fields[i].Name);
        n.Columnas[i] = std::move(corto);
        n.ColumnasEscritas[i] = Escritura::PorVer;
    }
}

NombresTabla RegistroNombres::Columnas(const TablaPreparada& t) const
{
    NombresTabla n;
    NombroTabla(t, n);
    NombroColumnas(t, n);
    return n;
}

const NombresTabla& RegistroNombres::NombroReglas(const TablaPreparada& t)
{
    NombresTabla& n = actual_;
    n.Reglas.clear();
    const auto nombro = [&](std::size_t campo, bool noVacio, std::string nombre) {
        const FormaNombre f = FormaDe(nombre);
        NombresTabla::Regla r{campo, noVacio, {}, Escritura::PorVer};
        // Taken, the table's name in front adds nothing: the hash settles it.
        r.Escrita = Unico(ClaseNombre::Restriccion, f, [&]() -> const FormaNombre& { return f; }, n, nombre, r.Nombre);
        n.Reglas.push_back(std::move(r));
    };
    const TableDef& tdf = t.Tdf;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& campo = tdf.Fields[i];
        if (t.Complejas[i]) continue;
        // Example: table CLIENTES, column NOMBRE gives CLIENTES_NOMBRE_CK for a validation rule
        // and CLIENTES_NOMBRE_NV for non-empty text.
        const std::string base = t.Tabla.Mayusculas + "_" + t.Campos[i].Mayusculas;
        if (!Recortar(campo.ValidationRule).empty()) nombro(i, false, base + "_CK");
        if (!campo.AllowZeroLength && (campo.Type == tipo::Text || campo.Type == tipo::Memo))
            nombro(i, true, base + "_NV");
    }
    // The campo one past the last field marks the table's own rule.
    if (!Recortar(tdf.ValidationRule).empty()) nombro(tdf.Fields.size(), false, t.Tabla.Mayusculas + "_CK");
    return n;
}

std::string RegistroNombres::Foranea(std::string_view tabla, std::string_view nombre,
                                     std::vector<std::pair<std::string, std::string>>& acortados)
{
    // Where the engine keeps key names per table, that table's keys stand
    // in for the names of the table in hand.
    std::vector<std::uint64_t>& propias = foraneas_[std::string(tabla)];
    // After Unico, the second swap puts the updated list back in the map and restores the current
    // table's locales_.
    propias.swap(locales_);
    NombresTabla n;
    const FormaNombre f = FormaDe(nombre);
    std::optional<FormaNombre> otra;
    const auto compuesto = [&]() -> const FormaNombre& {
        // The composed form is built only if the plain name is taken.
        if (!otra) otra = FormaDe(NombreCompuesto(tabla, f.Mayusculas));
        return *otra;
    };
    std::string escrito;
    Unico(ClaseNombre::Foranea, f, compuesto, n, nombre, escrito);
    propias.swap(locales_);
    acortados.insert(acortados.end(), n.Acortados.begin(), n.Acortados.end());
    return escrito;
}

const NombresTabla& RegistroNombres::Nombro(const TablaPreparada& t)
{
    const TableDef& tdf = t.Tdf;
    NombresTabla& n = actual_;
    n.Acortados.clear();
    locales_.clear();
    NombroTabla(t, n);
    // The table's own name goes into locales_ and, unless the engine keeps table names per table,
    // into usados_.
    Anoto(ClaseNombre::Tabla, Hash(n.Tabla));
    NombroColumnas(t, n);

    // Only the sequences the script writes take a name.
    const bool secuencias = !d_.R.SecuenciaCrea.empty();
    n.Secuencias.resize(tdf.Fields.size());
    n.SecuenciasEscritas.assign(tdf.Fields.size(), Escritura::PorVer);
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        n.Secuencias[i].clear();
        // Only autonumber fields get a sequence name; the others stay empty with PorVer.
        if (!secuencias || !EsAutonumerico(tdf.Fields[i])) continue;
        const FormaNombre& base = t.BaseSecuencia(i);
        std::optional<FormaNombre> otra;
        const auto compuesto = [&]() -> const FormaNombre& {
            if (!otra) otra = FormaDe(NombreCompuesto(t.Tabla.Mayusculas, base.Mayusculas));
            return *otra;
        };
        n.SecuenciasEscritas[i] = Unico(ClaseNombre::Secuencia, base, compuesto, n, base.Mayusculas, n.Secuencias[i]);
    }

    const auto clave = d_.Reglas.ClavePrimaria;
    n.Indices.resize(tdf.Indexes.size());
    n.IndicesEscritos.resize(tdf.Indexes.size());
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        const FormaNombre& f = t.Indices[k];
        // Without a class for primary keys, a primary index keeps its name and is never
        // registered.
        if (idx.Primary && !clave) {
            n.Indices[k] = f.Mayusculas;  // never written
            n.IndicesEscritos[k] = d_.EscrituraDe(f);
            continue;
        }
        const auto compuesto = [&]() -> const FormaNombre& { return t.CompuestoIndice(k); };
        n.IndicesEscritos[k] = Unico(idx.Primary ? *clave : ClaseNombre::Indice, f, compuesto, n, idx.Name, n.Indices[k]);
    }
    return n;
}

}  // namespace tarvilo
