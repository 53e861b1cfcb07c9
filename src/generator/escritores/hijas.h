// The tables that hold a table's multi-value and attachment columns, where
// the engine takes them as tables of their own: one per column, keyed by the
// parent's primary key, as Access keeps them in hidden tables.
#pragma once

#include "generator/escritores/preparada.h"
#include "model/esquema.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

struct TablaHija {
    std::size_t Columna;     // the complex column of the parent
    std::string NombreLista; // parent's list name + "_" + column name
    TableDef Tabla;
    // The same table without its key, for the engines that cannot build
    // it: nothing refers to a child's key, and its rows still follow the parent.
    TableDef SinClave;
    // From the child to the parent, deleting and updating in cascade.
    Relation Relacion;
};

// The list name of the table that holds column `campo` of a table.
std::string NombreHija(std::string_view nombreLista, std::string_view campo);

// Whether a complex column becomes a table: a multi-value or attachment
// column of a table with a primary key.
bool VaATabla(const TableDef& tdf, std::size_t campo);

// One table for each such column, in column order.
std::vector<TablaHija> TablasHijas(const TableDef& tdf, std::string_view nombreLista);

}  // namespace tarvilo
