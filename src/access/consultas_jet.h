// The saved queries of a database as MSysQueries keeps them: one row per part
// of a query (its kind, each parameter, column, table, join, sort...), the
// rows of one query sharing its MSysObjects Id, gathered here into one record
// per query.
#pragma once

#include "access/archivo_jet.h"
#include "access/mdb.h"
#include "model/consultas.h"

#include <cstdint>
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
};

// A saved query of the catalog: MSysObjects' Id and Name of an entry of type 5.
struct ObjetoConsulta {
    long Id = 0;
    std::string Nombre;
};

// Each query of `objetos`, in their order, rebuilt from its rows of `filas`
// taken in the order of their Attribute and Order. ErrorJet 3343 naming the
// query, in the database at `ruta`, when a row cannot be part of it or the
// query does not hold together; naming the Id of rows that no query owns.
std::vector<Consulta> ArmoConsultas(const std::vector<ObjetoConsulta>& objetos, std::vector<FilaConsulta> filas,
                                    const std::string& ruta);

// Reads the queries of the catalog (`catalogo`: MSysObjects) from
// MSysQueries (`consultas`), every value checked as the reader checks a
// table's, and rebuilds them with ArmoConsultas.
std::vector<Consulta> LeoConsultas(const ArchivoJet& archivo, MdbHandle* mdb, MdbCatalogEntry& catalogo,
                                   MdbCatalogEntry& consultas);

}  // namespace tarvilo
