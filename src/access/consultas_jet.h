// The saved queries of a database as MSysQueries keeps them: one row per part
// of a query (its kind, each parameter, column, table, join, sort...), the
// rows of one query sharing its MSysObjects Id, gathered here into one record
// per query.
#pragma once

#include "access/archivo_jet.h"
#include "access/mdb.h"
#include "model/consultas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvilo {

// One row of MSysQueries.
struct FilaConsulta {
    long ObjectId = 0;
    int Attribute = 0;                // which part of the query the row is
    std::vector<std::uint8_t> Order;  // the row's place among its query's rows of its Attribute
    std::string Name1;
    std::string Name2;
    std::string Expression;
    int Flag = 0;
    long Extra = 0;  // LvExtra (Jet 4 and later): a Text parameter's size
    std::string Danio{};  // why the row's values cannot be read; empty when they can
};

// A saved query of the catalog: MSysObjects' Id, Name and Flags of an entry of type 5.
struct ObjetoConsulta {
    long Id = 0;
    std::string Nombre;
    std::int32_t Flags = 0;  // its kind, as DAO numbers it, where MSysQueries has no type row
};

// Each query of `objetos`, in their order, rebuilt from its rows of `filas`
// taken in the order of their Attribute and Order. A query whose rows
// cannot be understood keeps the reason as its Problema; rows of no query
// of the catalog are passed over, as Access reads a query's rows by its Id.
std::vector<Consulta> ArmoConsultas(const std::vector<ObjetoConsulta>& objetos, std::vector<FilaConsulta> filas);

// Reads the queries of the catalog (`catalogo`: MSysObjects) from
// MSysQueries (`consultas`; none when the catalog lacks it), every value
// checked as the reader checks a table's, and rebuilds them with
// ArmoConsultas. `aviso` gives what libmdb warned of while reading
// MSysQueries. When MSysQueries itself cannot be read, every query carries
// that as its Problema. ErrorJet only when the catalog cannot be read.
std::vector<Consulta> LeoConsultas(const ArchivoJet& archivo, MdbHandle* mdb, MdbCatalogEntry& catalogo,
                                   MdbCatalogEntry* consultas, const std::function<std::string()>& aviso);

}  // namespace tarvilo
