// The rows of one table read through libmdb, the columns asked for bound as text.
#pragma once

#include "access/archivo_jet.h"
#include "access/mdb.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvilo {

class LectorFilas {
public:
    // Checks the table's definition and its data pages, reads the definition
    // and binds `columnas`. ErrorJet 3343 when anything is damaged or a column
    // is missing.
    LectorFilas(const ArchivoJet& archivo, MdbCatalogEntry& entrada, const std::vector<const char*>& columnas);

    // The next row; false after the last. ErrorJet 3343, at the end, when
    // libmdb passed over a row that the pages hold.
    bool Siguiente();
    std::string Texto(std::size_t columna) const;
    long Numero(std::size_t columna) const;
    MdbColumn* Columna(std::size_t columna) const { return columnas_[columna]; }
    // A column that is not bound, by its name; none when the table has no
    // such column. libmdb leaves each field's place in the row on its column,
    // bound or not, and decodes only the bound ones: a long value is better
    // read through its place, with every pointer checked.
    MdbColumn* SinEnlazar(const char* nombre) const;
    // Where the current row lies, for a message: "la fila 3 de la página 2 de la tabla MSysObjects".
    std::string Ubicacion() const { return Donde(actual_); }

private:
    struct LiberaTabla {
        void operator()(MdbTableDef* tabla) const { mdb_free_tabledef(tabla); }
    };
    using Fila = std::pair<std::uint64_t, std::size_t>;  // page, row on it

    void LeoPaginas(const std::vector<std::uint64_t>& paginas, std::size_t columnas);
    std::string Donde(const Fila& fila) const;

    const ArchivoJet& archivo_;
    std::string nombre_;
    std::uint32_t paginaDefinicion_ = 0;
    std::unique_ptr<MdbTableDef, LiberaTabla> tabla_;
    std::vector<std::vector<char>> valores_;
    std::vector<int> largos_;
    std::vector<MdbColumn*> columnas_;
    // The live rows of the table's pages that libmdb has yet to hand on.
    std::set<Fila> pendientes_;
    Fila actual_;
    std::uint64_t filas_ = 0;
    std::uint32_t filasDefinidas_ = 0;  // the rows the table's definition says it has
};

}  // namespace tarvilo
