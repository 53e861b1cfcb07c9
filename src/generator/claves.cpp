#include "generator/escritores.h"
#include "generator/nombres.h"

#include <optional>

namespace tarvilo {

namespace {

std::string LineaAlmacenamiento(const Contexto& c)
{
    const std::string& ts = c.Config.TablespaceIndices;
    if (ts.empty()) return "STORAGE (MAXEXTENTS UNLIMITED);";
    return "TABLESPACE \"" + ts + "\" STORAGE (MAXEXTENTS UNLIMITED);";
}

// Text whose "\n" are line ends, the values within it included.
void AgregoEnLineas(std::string& s, std::string_view texto)
{
    for (std::size_t ini = 0;;) {
        const auto fin = texto.find('\n', ini);
        s += texto.substr(ini, fin - ini);
        if (fin == std::string_view::npos) return;
        s += FinLinea;
        ini = fin + 1;
    }
}

// A template's %T, %N and %F filled in, written in lines; the last one left
// open when `abierta`.
void EscriboPlantilla(std::string& s, std::string_view plantilla, std::string_view T, std::string_view N,
                      std::string_view F, bool abierta)
{
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size()) {
            const char m = plantilla[i + 1];
            if (m == 'T' || m == 'N' || m == 'F') {
                AgregoEnLineas(s, m == 'T' ? T : m == 'N' ? N : F);
                ++i;
                continue;
            }
        }
        if (plantilla[i] == '\n')
            s += FinLinea;
        else
            s += plantilla[i];
    }
    if (!abierta) s += FinLinea;
}

// Calificado, appended.
void AgregoCalificado(std::string& s, const Contexto& c, std::string_view nombre, Escritura e)
{
    if (UsaEsquema(c))
        s += ConEsquema(c, nombre);
    else
        AgregoCitado(s, c.Cual, nombre, e);
}

void ClaveOracle(const Contexto& c, std::string& datos, const NombresTabla& n, std::size_t k, std::string_view F)
{
    datos += "CREATE UNIQUE INDEX ";
    AgregoCalificado(datos, c, n.Indices[k], n.IndicesEscritos[k]);
    datos += " ON ";
    AgregoCalificado(datos, c, n.Tabla, n.TablaEscrita);
    datos += '(';
    datos += F;
    Linea(datos, ")");
    Linea(datos, LineaAlmacenamiento(c));
    datos += "ALTER TABLE ";
    AgregoCalificado(datos, c, n.Tabla, n.TablaEscrita);
    datos += " ADD( CONSTRAINT ";
    AgregoCitado(datos, c.Cual, n.Indices[k], n.IndicesEscritos[k]);
    datos += " PRIMARY KEY (";
    datos += F;
    Linea(datos, "));");
}

std::size_t PosicionCampo(const TableDef& tdf, std::string_view nombre)
{
    std::size_t i = 0;
    while (i < tdf.Fields.size() && tdf.Fields[i].Name != nombre) ++i;
    return i;
}

// The first column of index k that the engine cannot index, if any.
std::optional<std::string> ColumnaNoIndexable(const TablaPreparada& t, const NombresTabla& n, std::size_t k,
                                              const std::vector<bool>& largas)
{
    for (const ColumnaIndice& col : t.ColumnasIndices[k])
        if (col.Exacto < largas.size() && largas[col.Exacto]) return n.Columnas[col.Exacto];
    return std::nullopt;
}

// Where every column of an index goes one way, the engine's descending
// index holds it; a mix it cannot hold is written ascending.
enum class Sentido { Ascendente, Descendente, Mixto };

Sentido SentidoDe(const std::vector<ColumnaIndice>& columnas)
{
    bool asc = false, desc = false;
    for (const ColumnaIndice& col : columnas) (col.Orden == '-' ? desc : asc) = true;
    if (desc && asc) return Sentido::Mixto;
    return desc ? Sentido::Descendente : Sentido::Ascendente;
}

// The key columns of index k with the table's settled names, joined by ", ";
// `largas`: the columns that take the engine's prefix.
void AgregoListaCampos(std::string& s, const Contexto& c, const TablaPreparada& t, const NombresTabla& n,
                       std::size_t k, bool descendentes, const std::vector<bool>& largas)
{
    bool primera = true;
    for (const ColumnaIndice& col : t.ColumnasIndices[k]) {
        if (!primera) s += ", ";
        primera = false;
        if (col.Campo < n.Columnas.size())
            AgregoIdentificador(s, c.Cual, n.Columnas[col.Campo], n.ColumnasEscritas[col.Campo]);
        else
            s += Identificador(c.Cual, col.Nombre);  // a key on a column the table does not list
        if (col.Exacto < largas.size() && largas[col.Exacto]) s += c.R.PrefijoLarga;
        if (descendentes && col.Orden == '-') s += " DESC";
    }
}

// The columns that an index takes by a prefix: none but on MySQL's current release.
std::vector<bool> LargasConPrefijo(const Contexto& c, const TableDef& tdf)
{
    return c.R.PrefijoLarga.empty() ? std::vector<bool>() : ColumnasLargas(c, tdf);
}

}  // namespace

std::string ListaCamposIndice(int cual, std::string_view fields, bool descendentes)
{
    std::string lista;
    for (const ColumnaClave& col : ColumnasDe(fields)) {
        if (!lista.empty()) lista += ", ";
        lista += Identificador(cual, col.Nombre);
        if (descendentes && col.Orden == '-') lista += " DESC";
    }
    return lista;
}

std::string ListaCamposIndice(const Contexto& c, const TableDef& tdf, const NombresTabla& n, std::string_view fields,
                              bool descendentes)
{
    const std::vector<bool> largas = LargasConPrefijo(c, tdf);
    std::string lista;
    for (const ColumnaClave& col : ColumnasDe(fields)) {
        if (!lista.empty()) lista += ", ";
        lista += Identificador(c.Cual, n.Columna(tdf, col.Nombre));
        if (const auto i = PosicionCampo(tdf, col.Nombre); i < largas.size() && largas[i]) lista += c.R.PrefijoLarga;
        if (descendentes && col.Orden == '-') lista += " DESC";
    }
    return lista;
}

void EscriboClavePrimaria(const Contexto& c, const TableDef& tdf, std::string_view tabla, std::string& datos)
{
    const TablaPreparada t(tdf, tabla);
    EscriboClavePrimaria(c, t, c.Nombres.De(t), datos);
}

void EscriboClavePrimaria(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos)
{
    const std::size_t k = t.Primaria;
    const bool cierraConClave = !c.R.ClaveEnLinea && c.R.ComaTrasUltimaColumna;
    if (k == t.Tdf.Indexes.size()) {
        // The key line is what closes this engine's statement; close it anyway.
        if (cierraConClave) {
            Linea(datos, ")");
            Linea(datos, "");
        }
        return;
    }
    Comentario(datos, c.Cual, "Clave Primaria");
    std::string F;
    AgregoListaCampos(F, c, t, n, k, false, LargasConPrefijo(c, t.Tdf));
    if (c.Cual == 2) {
        ClaveOracle(c, datos, n, k, F);
    } else {
        std::string T, N;
        AgregoIdentificador(T, c.Cual, n.Tabla, n.TablaEscrita);
        AgregoIdentificador(N, c.Cual, n.Indices[k], n.IndicesEscritos[k]);
        EscriboPlantilla(datos, c.R.ClavePrimaria, T, N, F, c.R.ClaveEnLinea);
    }
    if (!c.R.ClaveEnLinea) Linea(datos, "");
}

std::optional<std::size_t> AutonumericoSinIndice(const Contexto& c, const TablaPreparada& t)
{
    if (!c.R.AutonumericoEnIndice) return std::nullopt;
    const TableDef& tdf = t.Tdf;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        if (!EsAutonumerico(tdf.Fields[i])) continue;
        bool encabeza = false;
        // Of the primary indexes only the first is written.
        for (std::size_t k = 0; k < tdf.Indexes.size() && !encabeza; ++k)
            encabeza = (k == t.Primaria || !tdf.Indexes[k].Primary) && !t.ColumnasIndices[k].empty() &&
                       t.ColumnasIndices[k].front().Campo == i;
        if (!encabeza) return i;
    }
    return std::nullopt;
}

void EscriboIndices(const Contexto& c, const TableDef& tdf, std::string_view tabla, Destino& d)
{
    const TablaPreparada t(tdf, tabla);
    EscriboIndices(c, t, c.Nombres.De(t), d);
}

void EscriboIndices(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d)
{
    const RasgosMotor& r = c.R;
    const TableDef& tdf = t.Tdf;
    std::string& indices = r.IndicesEnLinea ? d.Datos : d.Indices;
    const auto cierre = [&](std::string& s) {
        s += ')';
        s += r.Terminador;
        s += FinLinea;
    };
    bool HayIndices = false;
    const std::vector<bool> prefijadas = LargasConPrefijo(c, tdf);
    // Where the engine cannot index a large column at all, the indexes on one are left out.
    const std::vector<bool> noIndexables =
        r.IndexaLargas || !r.PrefijoLarga.empty() ? std::vector<bool>() : ColumnasLargas(c, tdf);
    std::vector<std::string> omitidos;
    const auto abroEnLinea = [&] {
        Linea(d.Datos, ",");
        if (!HayIndices) Comentario(indices, c.Cual, "Indices");
        HayIndices = true;
    };
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        if (idx.Primary) continue;
        if (const auto larga = ColumnaNoIndexable(t, n, k, noIndexables)) {
            omitidos.push_back("El índice " + n.Indices[k] + " no se crea: este motor no indexa la columna larga " +
                               *larga);
            continue;
        }
        const Sentido sentido = r.IndiceDescendente ? SentidoDe(t.ColumnasIndices[k]) : Sentido::Ascendente;
        if (r.IndicesEnLinea) {
            abroEnLinea();
            d.Datos += Sangria;
            d.Datos += idx.Unique ? "UNIQUE " : "INDEX ";
            AgregoIdentificador(d.Datos, c.Cual, n.Indices[k], n.IndicesEscritos[k]);
            d.Datos += " (";
            AgregoListaCampos(d.Datos, c, t, n, k, !r.IndiceDescendente, prefijadas);
            d.Datos += ')';
            continue;
        }
        if (!HayIndices) {
            if (r.ClaveEnLinea) cierre(d.Datos);
            Comentario(indices, c.Cual, "Indices");
            HayIndices = true;
        }
        if (sentido == Sentido::Mixto)
            Comentario(indices, c.Cual,
                       "El índice " + n.Indices[k] +
                           " mezcla columnas ascendentes y descendentes, que este motor no admite: se crea ascendente");
        indices += idx.Unique ? "CREATE UNIQUE " : "CREATE ";
        if (sentido == Sentido::Descendente) indices += "DESCENDING ";
        indices += "INDEX ";
        if (c.Cual == 2) {
            AgregoCalificado(indices, c, n.Indices[k], n.IndicesEscritos[k]);
            indices += " ON ";
            AgregoCalificado(indices, c, n.Tabla, n.TablaEscrita);
            indices += '(';
            AgregoListaCampos(indices, c, t, n, k, !r.IndiceDescendente, prefijadas);
            Linea(indices, ")");
            Linea(indices, LineaAlmacenamiento(c));
        } else {
            AgregoIdentificador(indices, c.Cual, n.Indices[k], n.IndicesEscritos[k]);
            indices += " ON ";
            AgregoIdentificador(indices, c.Cual, n.Tabla, n.TablaEscrita);
            indices += r.AntesColumnasIndice;
            indices += '(';
            AgregoListaCampos(indices, c, t, n, k, !r.IndiceDescendente, prefijadas);
            indices += ')';
            indices += r.Terminador;
            indices += FinLinea;
        }
        if (r.LineaTrasIndice) Linea(indices, "");
    }

    if (const auto i = AutonumericoSinIndice(c, t); i && r.IndicesEnLinea) {
        // Unnamed: the engine names it after the column, clear of the table's other indexes.
        abroEnLinea();
        d.Datos += Sangria;
        d.Datos += "INDEX (";
        AgregoIdentificador(d.Datos, c.Cual, n.Columnas[*i], n.ColumnasEscritas[*i]);
        d.Datos += ')';
    }
    if (r.IndicesEnLinea) {
        Linea(d.Datos, r.FinTablaEnLinea);
        Linea(d.Datos, "");
    } else if (r.ClaveEnLinea) {
        if (!HayIndices) cierre(d.Datos);
        Linea(indices, "");
    }
    for (const std::string& nota : omitidos) Comentario(indices, c.Cual, nota);
}

}  // namespace tarvilo
