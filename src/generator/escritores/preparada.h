// One table as the writers of every engine read it: what does not depend on
// the engine (upper-case names and what they are, the key columns, the
// columns each index names) is worked out once per table, not once per engine.
#pragma once

#include "generator/escritores/formas.h"
#include "model/esquema.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// "+A;-B" as its entries. Only a ";" before an order mark separates entries,
// so a name may hold ";" or "+" and still be one name.
struct ColumnaClave {
    char Orden;  // '+' or '-'
    std::string_view Nombre;
};
std::vector<ColumnaClave> ColumnasDe(std::string_view fields);

// Whether a primary-key field list ("+A;-B;") names the field: "+" or "-",
// the name and ";". A descending key column is a key column all the same.
bool EnListaCamposPK(std::string_view listaCamposPK, std::string_view campo);

// The field a key, index or relationship names, found as Access finds it:
// by its name, else by its name in upper case. Fields.size() for none.
std::size_t PosicionCampo(const TableDef& tdf, std::string_view nombre);

// A key column of an index beside the field it names (PosicionCampo).
struct ColumnaIndice {
    char Orden;
    std::string_view Nombre;
    std::size_t Campo;
};

struct TablaPreparada {
    TablaPreparada(const TableDef& tdf, std::string_view nombreLista);
    TablaPreparada(const TablaPreparada&) = delete;
    TablaPreparada& operator=(const TablaPreparada&) = delete;

    const TableDef& Tdf;
    std::string_view NombreLista;
    std::string ListaCamposPK;
    FormaNombre Tabla;                 // of the list name
    std::vector<FormaNombre> Campos;   // per field
    std::vector<FormaNombre> Indices;  // per index
    std::vector<bool> EnClave;         // per field: named in ListaCamposPK
    std::vector<std::vector<ColumnaIndice>> ColumnasIndices;  // per index
    std::vector<bool> Indexado;        // per field: named by some index
    // Per field: a complex column, whose values Access keeps in a hidden
    // table, never a column of the table's own statement.
    std::vector<bool> Complejas;
    bool HayComplejas = false;
    std::size_t Primaria = 0;          // the first primary index, or Indexes.size()
    // Written without its primary key: the same table with it, whose key
    // the engine cannot build (ClaveExcede). Null for any other table.
    const TablaPreparada* ConClave = nullptr;
    // The longest field name in upper case, in bytes and in characters.
    std::size_t MaxBytesCampos = 0;
    std::size_t MaxCaracteresCampos = 0;

    // The names table + "_" + index name and table + "_" + field name (the
    // base of a sequence's name), made the first time an engine asks.
    const FormaNombre& CompuestoIndice(std::size_t k) const;
    const FormaNombre& BaseSecuencia(std::size_t i) const;

private:
    mutable std::vector<std::optional<FormaNombre>> compuestos_;
    mutable std::vector<std::optional<FormaNombre>> secuencias_;
};

}  // namespace tarvilo
