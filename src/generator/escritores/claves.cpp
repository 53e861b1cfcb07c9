#include "generator/escritores/escritores.h"

#include <algorithm>
#include <optional>

namespace tarvilo {

namespace {

// The first column of index k that the engine cannot index, if any.
std::optional<std::string> ColumnaNoIndexable(const TablaPreparada& t, const NombresTabla& n, std::size_t k,
                                              const std::vector<bool>& largas)
{
    for (const ColumnaIndice& col : t.ColumnasIndices[k])
        if (col.Campo < largas.size() && largas[col.Campo]) return n.Columnas[col.Campo];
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

// The key columns of index k with the table's settled names, joined by ", "
// (ListaCamposIndice); `largas`: the columns that take the engine's prefix.
void ListaCamposIndice(std::string& s, const Contexto& c, const TablaPreparada& t, const NombresTabla& n,
                       std::size_t k, bool descendentes, const std::vector<bool>& largas)
{
    bool primera = true;
    for (const ColumnaIndice& col : t.ColumnasIndices[k]) {
        if (!primera) s += ", ";
        primera = false;
        if (col.Campo < n.Columnas.size())
            c.D.AgregoIdentificador(s, n.Columnas[col.Campo], n.ColumnasEscritas[col.Campo]);
        else
            s += c.D.Identificador(col.Nombre);  // a key on a column the table does not list
        if (col.Campo < largas.size() && largas[col.Campo]) s += c.D.R.PrefijoLarga;
        if (descendentes && col.Orden == '-') s += " DESC";
    }
}

// The columns that an index takes by a prefix: none but where the engine
// indexes large columns by one.
std::vector<bool> LargasConPrefijo(const Contexto& c, const TablaPreparada& t)
{
    return c.D.R.PrefijoLarga.empty() ? std::vector<bool>() : ColumnasLargas(c, t);
}

// The end of an index statement: the engine's terminator, or its storage line.
void CierroIndice(std::string& s, const Dialecto& d)
{
    s += ')';
    if (d.AlmacenamientoIndices().empty()) {
        s += d.R.Terminador;
    } else {
        s += FinLinea;
        s += d.AlmacenamientoIndices();
    }
    s += FinLinea;
}

}  // namespace

void EscriboClavePrimaria(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos)
{
    const RasgosMotor& r = c.D.R;
    const std::size_t k = t.Primaria;
    const bool cierraConClave = !r.ClaveEnLinea && r.ComaTrasUltimaColumna;
    // An autonumber that holds the key has written it.
    if (k == t.Tdf.Indexes.size() || AutonumericoClave(c, t)) {
        // The key line is what closes this engine's statement; close it anyway.
        if (cierraConClave) {
            Linea(datos, ")");
            Linea(datos, "");
        }
        return;
    }
    c.D.Comentario(datos, "Clave Primaria");
    std::string F, T, N, C;
    ListaCamposIndice(F, c, t, n, k, false, LargasConPrefijo(c, t));
    c.D.AgregoEnClave(T, n.Tabla, n.TablaEscrita);
    c.D.AgregoEnClave(N, n.Indices[k], n.IndicesEscritos[k]);
    c.D.AgregoCitado(C, n.Indices[k]);
    Relleno(datos, r.ClavePrimaria, {{'T', T}, {'N', N}, {'F', F}, {'C', C}, {'S', c.D.AlmacenamientoIndices()}}, true);
    if (!r.ClaveEnLinea) {
        Linea(datos, "");
        Linea(datos, "");
    }
}

namespace {

// The characters a written character type holds: the number in its
// parentheses ("VARCHAR(255)", "CHAR(38)"); nothing for any other type.
std::optional<std::size_t> LetrasDelTipo(std::string_view tipo)
{
    if (tipo.find("CHAR") == std::string_view::npos) return std::nullopt;
    const std::size_t abre = tipo.find('(');
    if (abre == std::string_view::npos) return std::nullopt;
    std::size_t letras = 0;
    bool hay = false;
    for (std::size_t i = abre + 1; i < tipo.size() && tipo[i] >= '0' && tipo[i] <= '9'; ++i, hay = true)
        letras = letras * 10 + static_cast<std::size_t>(tipo[i] - '0');
    return hay ? std::optional(letras) : std::nullopt;
}

}  // namespace

std::size_t BytesClave(const Contexto& c, const TablaPreparada& t, std::size_t k)
{
    const RasgosMotor& r = c.D.R;
    const auto& columnas = t.ColumnasIndices.at(k);
    const std::size_t grupo = columnas.size() > 1 ? r.GrupoClaveCompuesta : 0;
    std::size_t total = 0;
    TipoColumna tipo;
    for (const ColumnaIndice& col : columnas) {
        if (col.Campo == t.Tdf.Fields.size()) continue;
        TipoDeColumna(c, t, col.Campo, false, tipo);
        const auto letras = LetrasDelTipo(tipo.Nombre);
        const std::size_t bytes = letras ? *letras * r.BytesPorLetra : 8;
        total += grupo == 0 ? bytes : (bytes + grupo - 1) / grupo * (grupo + 1);
    }
    return total;
}

bool ClaveExcede(const Contexto& c, const TablaPreparada& t)
{
    return c.D.R.LargoClave != 0 && t.Primaria < t.Tdf.Indexes.size() &&
           BytesClave(c, t, t.Primaria) > c.D.R.LargoClave;
}

std::optional<std::size_t> AutonumericoClave(const Contexto& c, const TablaPreparada& t)
{
    if (!c.D.R.ClaveEnAutonumerico || t.Primaria == t.Tdf.Indexes.size()) return std::nullopt;
    const auto& columnas = t.ColumnasIndices[t.Primaria];
    if (columnas.size() != 1 || columnas[0].Orden != '+' || columnas[0].Campo == t.Tdf.Fields.size() ||
        !EsAutonumerico(t.Tdf.Fields[columnas[0].Campo]))
        return std::nullopt;
    return columnas[0].Campo;
}

std::optional<std::size_t> AutonumericoSinIndice(const Contexto& c, const TablaPreparada& t)
{
    if (!c.D.R.AutonumericoEnIndice) return std::nullopt;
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

void EscriboIndices(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d)
{
    const Dialecto& D = c.D;
    const RasgosMotor& r = D.R;
    const TableDef& tdf = t.Tdf;
    std::string& indices = r.IndicesEnLinea ? d.Datos : d.Indices;
    const auto cierre = [&](std::string& s) {
        s += ')';
        s += r.Terminador;
        s += FinLinea;
    };
    bool HayIndices = false;
    const std::vector<bool> prefijadas = LargasConPrefijo(c, t);
    // Where the engine cannot index a large column at all, the indexes on one are left out.
    const std::vector<bool> noIndexables =
        r.IndexaLargas || !r.PrefijoLarga.empty() ? std::vector<bool>() : ColumnasLargas(c, t);
    std::vector<std::string> omitidos;
    // The texts that have their "Indices" comment: unique indexes may go with
    // the table and the others to the index file.
    std::vector<const std::string*> abiertos;
    const auto abro = [&](std::string& destino) {
        if (!HayIndices && r.ClaveEnLinea) cierre(d.Datos);
        HayIndices = true;
        if (std::find(abiertos.begin(), abiertos.end(), &destino) != abiertos.end()) return;
        D.Comentario(destino, "Indices");
        abiertos.push_back(&destino);
    };
    const auto abroEnLinea = [&] {
        Linea(d.Datos, ",");
        if (!HayIndices) D.Comentario(indices, "Indices");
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
        if (const auto compleja = ColumnaNoIndexable(t, n, k, t.Complejas)) {
            omitidos.push_back("El índice " + n.Indices[k] + " no se crea: la columna " + *compleja +
                               " no es una columna de la tabla");
            continue;
        }
        const Sentido sentido = r.IndiceDescendente ? SentidoDe(t.ColumnasIndices[k]) : Sentido::Ascendente;
        if (r.IndicesEnLinea) {
            abroEnLinea();
            d.Datos += Sangria;
            d.Datos += idx.Unique ? "UNIQUE " : "INDEX ";
            D.AgregoIdentificador(d.Datos, n.Indices[k], n.IndicesEscritos[k]);
            d.Datos += " (";
            ListaCamposIndice(d.Datos, c, t, n, k, !r.IndiceDescendente, prefijadas);
            d.Datos += ')';
            continue;
        }
        std::string& destino = idx.Unique && r.UnicosConTabla ? d.Datos : indices;
        abro(destino);
        if (sentido == Sentido::Mixto)
            D.Comentario(destino,
                         "El índice " + n.Indices[k] +
                             " mezcla columnas ascendentes y descendentes, que este motor no admite: se crea ascendente");
        destino += idx.Unique ? "CREATE UNIQUE " : "CREATE ";
        if (sentido == Sentido::Descendente) destino += "DESCENDING ";
        destino += "INDEX ";
        D.AgregoEnClave(destino, n.Indices[k], n.IndicesEscritos[k]);
        destino += " ON ";
        D.AgregoEnClave(destino, n.Tabla, n.TablaEscrita);
        destino += r.AntesColumnasIndice;
        destino += '(';
        ListaCamposIndice(destino, c, t, n, k, !r.IndiceDescendente, prefijadas);
        CierroIndice(destino, D);
        if (r.LineaTrasIndice) Linea(destino, "");
    }

    if (const auto i = AutonumericoSinIndice(c, t); i && r.IndicesEnLinea) {
        // Unnamed: the engine names it after the column, clear of the table's other indexes.
        abroEnLinea();
        d.Datos += Sangria;
        d.Datos += "INDEX (";
        D.AgregoIdentificador(d.Datos, n.Columnas[*i], n.ColumnasEscritas[*i]);
        d.Datos += ')';
    }
    if (r.IndicesEnLinea) {
        d.Datos += r.FinTablaEnLinea;
        if (c.Opciones.Comentarios && !r.DescripcionAlAbrir)
            AgregoDescripcion(d.Datos, c, r.DescripcionEnTabla, t.Tdf.Description, true);
        Linea(d.Datos, r.Terminador);
        Linea(d.Datos, "");
    } else if (r.ClaveEnLinea) {
        if (!HayIndices) cierre(d.Datos);
        Linea(indices, "");
        if (&indices != &d.Datos && std::find(abiertos.begin(), abiertos.end(), &d.Datos) != abiertos.end())
            Linea(d.Datos, "");
    }
    for (const std::string& nota : omitidos) D.Comentario(indices, nota);
}

}  // namespace tarvilo
