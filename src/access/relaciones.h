// The relationships of a database as MSysRelationships keeps them: one row
// per pair of columns, gathered here into one record per relationship.
#pragma once

#include "model/esquema.h"

#include <string>
#include <vector>

namespace tarvilo {

// One row of MSysRelationships.
struct FilaRelacion {
    std::string Nombre;          // szRelationship
    std::string Tabla;           // szObject: the referencing ("many") table
    std::string Columna;         // szColumn
    std::string TablaReferida;   // szReferencedObject
    std::string ColumnaReferida; // szReferencedColumn
    long Orden = 0;              // icolumn: the pair's place in the key
    std::int32_t Grbit = 0;
};

// One relationship per name (as Jet compares names), in the order of its first
// row; its column pairs in icolumn order, its names and attributes those of
// the first pair.
std::vector<Relation> ArmoRelaciones(const std::vector<FilaRelacion>& filas);

}  // namespace tarvilo
