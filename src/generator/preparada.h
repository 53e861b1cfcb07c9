// One table as the writers of every engine read it: what does not depend on
// the engine (upper-case names and what they are, the key columns, the
// columns each index names) is worked out once per table, not once per engine.
#pragma once

#include "generator/nombres.h"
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

// A key column of an index beside the field it names.
struct ColumnaIndice {
    char Orden;
    std::string_view Nombre;
    // The field as NombresTabla::Columna finds it (its name, else its name in
    // upper case), and the field of exactly that name; Fields.size() for none.
    std::size_t Campo;
    std::size_t Exacto;
};

struct TablaPreparada {
    TablaPreparada(const TableDef& tdf, std::string_view nombreLista);
    // With the primary-key field list given rather than built from the indexes.
    TablaPreparada(const TableDef& tdf, std::string_view nombreLista, std::string_view listaCamposPK);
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
    std::size_t Primaria = 0;          // the first primary index, or Indexes.size()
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
