/*
 * Builds the engine-independent view of a table. The constructor makes two passes. The first pass
 * goes over the fields: their upper-case forms, whether each is complex and whether the
 * primary-key list names it. The second pass goes over the indexes: the first primary index, and
 * each index's columns parsed by ColumnasDe, found by PosicionCampo and flagged in Indexado.
 * Composite names for indexes and sequences are built only when first asked for, and kept.
 */
#include "generator/escritores/preparada.h"

#include <algorithm>

namespace tarvilo {

// A name without a mark takes '+'. For example, "+A;-B" gives {'+',"A"} and {'-',"B"}, while
// "+A;B" gives the single name "A;B", because that ';' is not followed by a mark.
std::vector<ColumnaClave> ColumnasDe(std::string_view fields)
{
    std::vector<ColumnaClave> columnas;
    const auto esMarca = [](char c) { return c == '+' || c == '-'; };
    std::size_t i = 0;
    while (i < fields.size()) {
        char orden = '+';
        if (esMarca(fields[i])) orden = fields[i++];
        std::size_t j = i;
        while (j < fields.size() && !(fields[j] == ';' && j + 1 < fields.size() && esMarca(fields[j + 1]))) ++j;
        columnas.push_back({orden, fields.substr(i, j - i)});
        // Skips the ';' that ended the entry. At the end of the text, j equals the size, so i
        // passes it and the loop stops.
        i = j + 1;
    }
    return columnas;
}

namespace {

// "+A;+B;" for a key on A and B; ";" without a primary index.
std::string ConstruyoListaCamposPK(const TableDef& tabla)
{
    std::string lista;
    for (const Index& i : tabla.Indexes)
        if (i.Primary) lista += i.Fields;
    // The lists of every primary index are joined, not only the first one's. The final ";" lets
    // EnListaCamposPK require a ';' after each name, the last included.
    return lista + ";";
}

}  // namespace

bool EnListaCamposPK(std::string_view lista, std::string_view campo)
{
    // The search starts at 1 so that lista[p - 1] exists. For example, with list "+AB;+A;" and
    // field "A", the match at 1 fails because 'B' follows it, and the match at 5 succeeds: it has
    // '+' before and ';' after.
    for (auto p = lista.find(campo, 1); p != std::string_view::npos; p = lista.find(campo, p + 1)) {
        const bool marca = lista[p - 1] == '+' || lista[p - 1] == '-';
        if (marca && p + campo.size() < lista.size() && lista[p + campo.size()] == ';') return true;
    }
    return false;
}

// An exact match wins even when an earlier field matches only when upper-cased.
std::size_t PosicionCampo(const TableDef& tdf, std::string_view nombre)
{
    std::size_t i = 0;
    while (i < tdf.Fields.size() && tdf.Fields[i].Name != nombre) ++i;
    if (i < tdf.Fields.size()) return i;
    const std::string buscado = Mayusculas(nombre);
    for (i = 0; i < tdf.Fields.size() && Mayusculas(tdf.Fields[i].Name) != buscado; ++i) {
    }
    return i;
}

TablaPreparada::TablaPreparada(const TableDef& tdf, std::string_view nombreLista)
    : Tdf(tdf), NombreLista(nombreLista), ListaCamposPK(ConstruyoListaCamposPK(tdf)), Tabla(FormaDe(nombreLista))
{
    Campos.reserve(tdf.Fields.size());
    EnClave.reserve(tdf.Fields.size());
    Complejas.reserve(tdf.Fields.size());
    for (const Field& campo : tdf.Fields) {
        Complejas.push_back(EsComplejo(campo.Type));
        HayComplejas = HayComplejas || Complejas.back();
        Campos.push_back(FormaDe(campo.Name));
        EnClave.push_back(EnListaCamposPK(ListaCamposPK, campo.Name));
        MaxBytesCampos = std::max(MaxBytesCampos, Campos.back().Mayusculas.size());
        MaxCaracteresCampos = std::max(MaxCaracteresCampos, Campos.back().Caracteres);
    }

    secuencias_.resize(tdf.Fields.size());
    compuestos_.resize(tdf.Indexes.size());
    Indexado.assign(tdf.Fields.size(), false);
    // The size of Indexes means "no primary index". The check below keeps the first primary index
    // when there are several.
    Primaria = tdf.Indexes.size();
    Indices.reserve(tdf.Indexes.size());
    ColumnasIndices.reserve(tdf.Indexes.size());
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        if (idx.Primary && Primaria == tdf.Indexes.size()) Primaria = k;
        Indices.push_back(FormaDe(idx.Name));
        std::vector<ColumnaIndice>& columnas = ColumnasIndices.emplace_back();
        for (const ColumnaClave& col : ColumnasDe(idx.Fields)) {
            // This can be Fields.size() for a name no field has. The entry keeps that value, and
            // the check below keeps Indexado in range.
            const std::size_t campo = PosicionCampo(tdf, col.Nombre);
            columnas.push_back({col.Orden, col.Nombre, campo});
            if (campo < Indexado.size()) Indexado[campo] = true;
        }
    }
}

// Both halves are in upper case already: so is the whole.
const FormaNombre& TablaPreparada::CompuestoIndice(std::size_t k) const
{
    // Built on the first call and kept in a mutable slot, so a const table can fill it. The
    // returned reference stays valid because the vector is not resized after construction.
    if (!compuestos_[k]) compuestos_[k] = FormaDe(NombreCompuesto(Tabla.Mayusculas, Indices[k].Mayusculas));
    return *compuestos_[k];
}

const FormaNombre& TablaPreparada::BaseSecuencia(std::size_t i) const
{
    if (!secuencias_[i]) secuencias_[i] = FormaDe(NombreCompuesto(Tabla.Mayusculas, Campos[i].Mayusculas));
    return *secuencias_[i];
}

}  // namespace tarvilo
