#include "generator/escritores.h"
#include "generator/nombres.h"

#include <optional>

namespace tarvilo {

namespace {

std::string LineaAlmacenamiento(const Contexto& c);

}  // namespace

namespace {

std::string LineaAlmacenamiento(const Contexto& c)
{
    const std::string& ts = c.Config.TablespaceIndices;
    if (ts.empty()) return "STORAGE (MAXEXTENTS UNLIMITED);";
    return "TABLESPACE \"" + ts + "\" STORAGE (MAXEXTENTS UNLIMITED);";
}

std::string Sustituyo(std::string_view plantilla, std::string_view T, std::string_view N, std::string_view F)
{
    std::string r;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size()) {
            const char m = plantilla[i + 1];
            if (m == 'T' || m == 'N' || m == 'F') {
                r += m == 'T' ? T : m == 'N' ? N : F;
                ++i;
                continue;
            }
        }
        r += plantilla[i];
    }
    return r;
}

// Writes "\n"-separated lines, the last one left open when `abierta`.
void EscriboLineas(std::string& s, std::string_view texto, bool abierta)
{
    std::size_t ini = 0;
    for (auto fin = texto.find('\n'); fin != std::string_view::npos; fin = texto.find('\n', ini)) {
        Linea(s, texto.substr(ini, fin - ini));
        ini = fin + 1;
    }
    s += texto.substr(ini);
    if (!abierta) s += FinLinea;
}

void ClaveOracle(const Contexto& c, std::string& datos, std::string_view T, std::string_view N, const std::string& F)
{
    Linea(datos, "CREATE UNIQUE INDEX " + Calificado(c, N) + " ON " + Calificado(c, T) + "(" + F + ")");
    Linea(datos, LineaAlmacenamiento(c));
    Linea(datos, "ALTER TABLE " + Calificado(c, T) + " ADD( CONSTRAINT " + Citado(c.Cual, N) + " PRIMARY KEY (" + F +
                     "));");
}

// The position of the first primary index, or the number of indexes.
std::size_t PrimeraPrimaria(const TableDef& tdf)
{
    std::size_t i = 0;
    while (i < tdf.Indexes.size() && !tdf.Indexes[i].Primary) ++i;
    return i;
}

std::size_t PosicionCampo(const TableDef& tdf, std::string_view nombre)
{
    std::size_t i = 0;
    while (i < tdf.Fields.size() && tdf.Fields[i].Name != nombre) ++i;
    return i;
}

// The first column of the index that the engine cannot index, if any.
std::optional<std::string> ColumnaNoIndexable(const Contexto& c, const TableDef& tdf, const NombresTabla& n,
                                              std::string_view fields)
{
    if (c.R.IndexaLargas || !c.R.PrefijoLarga.empty()) return std::nullopt;
    const std::vector<bool> largas = ColumnasLargas(c, tdf);
    for (const ColumnaClave& col : ColumnasDe(fields))
        if (const auto i = PosicionCampo(tdf, col.Nombre); i < largas.size() && largas[i]) return n.Columnas[i];
    return std::nullopt;
}

// Where every column of an index goes one way, the engine's descending
// index holds it; a mix it cannot hold is written ascending.
enum class Sentido { Ascendente, Descendente, Mixto };

Sentido SentidoDe(std::string_view fields)
{
    bool asc = false, desc = false;
    for (const ColumnaClave& col : ColumnasDe(fields)) (col.Orden == '-' ? desc : asc) = true;
    if (desc && asc) return Sentido::Mixto;
    return desc ? Sentido::Descendente : Sentido::Ascendente;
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
    const std::vector<bool> largas = c.R.PrefijoLarga.empty() ? std::vector<bool>() : ColumnasLargas(c, tdf);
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
    const std::size_t k = PrimeraPrimaria(tdf);
    const bool cierraConClave = !c.R.ClaveEnLinea && c.R.ComaTrasUltimaColumna;
    if (k == tdf.Indexes.size()) {
        // The key line is what closes this engine's statement; close it anyway.
        if (cierraConClave) {
            Linea(datos, ")");
            Linea(datos, "");
        }
        return;
    }
    Comentario(datos, c.Cual, "Clave Primaria");
    const NombresTabla& n = c.Nombres.De(tdf, tabla);
    const std::string F = ListaCamposIndice(c, tdf, n, tdf.Indexes[k].Fields, false);
    if (c.Cual == 2)
        ClaveOracle(c, datos, n.Tabla, n.Indices[k], F);
    else
        EscriboLineas(datos,
                      Sustituyo(c.R.ClavePrimaria, Identificador(c.Cual, n.Tabla), Identificador(c.Cual, n.Indices[k]), F),
                      c.R.ClaveEnLinea);
    if (!c.R.ClaveEnLinea) Linea(datos, "");
}

void EscriboIndices(const Contexto& c, const TableDef& tdf, std::string_view tabla, Destino& d)
{
    const RasgosMotor& r = c.R;
    std::string& indices = r.IndicesEnLinea ? d.Datos : d.Indices;
    std::string cierre(")");
    cierre += r.Terminador;
    bool HayIndices = false;
    const NombresTabla& n = c.Nombres.De(tdf, tabla);
    const std::string T = Identificador(c.Cual, n.Tabla);
    std::vector<std::string> omitidos;
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        if (idx.Primary) continue;
        if (const auto larga = ColumnaNoIndexable(c, tdf, n, idx.Fields)) {
            omitidos.push_back("El índice " + n.Indices[k] + " no se crea: este motor no indexa la columna larga " +
                               *larga);
            continue;
        }
        const Sentido sentido = r.IndiceDescendente ? SentidoDe(idx.Fields) : Sentido::Ascendente;
        const std::string F = ListaCamposIndice(c, tdf, n, idx.Fields, !r.IndiceDescendente);
        const std::string N = Identificador(c.Cual, n.Indices[k]);
        if (!HayIndices) {
            if (r.IndicesEnLinea)
                Linea(d.Datos, ",");
            else if (r.ClaveEnLinea)
                Linea(d.Datos, cierre);
            Comentario(indices, c.Cual, "Indices");
            HayIndices = true;
        } else if (r.IndicesEnLinea) {
            Linea(d.Datos, ",");
        }

        if (r.IndicesEnLinea) {
            d.Datos += std::string(Sangria) + (idx.Unique ? "UNIQUE " : "INDEX ") + N + " (" + F + ")";
            continue;
        }
        if (sentido == Sentido::Mixto)
            Comentario(indices, c.Cual,
                       "El índice " + n.Indices[k] +
                           " mezcla columnas ascendentes y descendentes, que este motor no admite: se crea ascendente");
        std::string palabras = idx.Unique ? "CREATE UNIQUE " : "CREATE ";
        if (sentido == Sentido::Descendente) palabras += "DESCENDING ";
        palabras += "INDEX ";
        if (c.Cual == 2) {
            Linea(indices, palabras + Calificado(c, n.Indices[k]) + " ON " + Calificado(c, n.Tabla) + "(" + F + ")");
            Linea(indices, LineaAlmacenamiento(c));
        } else {
            Linea(indices, palabras + N + " ON " + T + std::string(r.AntesColumnasIndice) + "(" + F + ")" +
                               std::string(r.Terminador));
        }
        if (r.LineaTrasIndice) Linea(indices, "");
    }

    if (r.IndicesEnLinea) {
        Linea(d.Datos, r.FinTablaEnLinea);
        Linea(d.Datos, "");
    } else if (r.ClaveEnLinea) {
        if (!HayIndices) Linea(d.Datos, cierre);
        Linea(indices, "");
    }
    for (const std::string& nota : omitidos) Comentario(indices, c.Cual, nota);
}

}  // namespace tarvilo
