// The rows of one table read through libmdb, the columns asked for bound as text.
#pragma once

#include "access/archivo_jet.h"
#include "access/mdb.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvilo {

class LectorFilas {
public:
    // Checks the table's definition, reads it and binds `columnas`.
    // ErrorJet 3343 when the definition is damaged or a column is missing.
    LectorFilas(const ArchivoJet& archivo, MdbCatalogEntry& entrada, const std::vector<const char*>& columnas);

    bool Siguiente();
    std::string Texto(std::size_t columna) const;
    long Numero(std::size_t columna) const;
    MdbColumn* Columna(std::size_t columna) const { return columnas_[columna]; }

private:
    struct LiberaTabla {
        void operator()(MdbTableDef* tabla) const { mdb_free_tabledef(tabla); }
    };

    const ArchivoJet& archivo_;
    std::unique_ptr<MdbTableDef, LiberaTabla> tabla_;
    std::vector<std::vector<char>> valores_;
    std::vector<int> largos_;
    std::vector<MdbColumn*> columnas_;
    std::uint64_t filas_ = 0;
};

}  // namespace tarvilo
