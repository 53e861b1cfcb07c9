// An open Access database: libmdb's handle plus the reader's own view of the
// file, through which every structure is checked before libmdb reads it.
#pragma once

#include "access/archivo_jet.h"
#include "access/definicion_tabla.h"
#include "access/mdb.h"
#include "model/base_datos.h"

#include <memory>
#include <optional>

namespace tarvilo {

class BaseAccess : public BaseDatos {
public:
    // Opens the file with libmdb and reads its catalog. ErrorJet 3343 when damaged.
    explicit BaseAccess(std::unique_ptr<ArchivoJet> archivo);
    ~BaseAccess() override;

    const std::vector<EntradaTabla>& TableDefs() override { return entradas_; }
    TableDef Tabla(const std::string& nombre) override;
    const std::vector<Relation>& Relations() override { return relations_; }

private:
    struct Relacion {
        std::string Nombre, Tabla, Columna;
        long Orden = 0;
    };
    struct CierraMdb {
        void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
    };

    MdbCatalogEntry EntradaMdb(const std::string& nombre, std::uint32_t pagina) const;
    void LeoCatalogo();
    GPtrArray* LeoPropiedades(long id);
    std::vector<Field> LeoCampos(MdbTableDef* tabla, bool jet3);
    std::vector<Index> LeoIndices(const DefinicionTabla& def, MdbTableDef* tabla, const std::string& nombreTabla);
    const std::vector<Relacion>& Relaciones();
    std::string ColumnasRelacion(const std::string& nombre, const std::string& tabla);
    std::string Texto(const std::string& crudo);

    std::unique_ptr<ArchivoJet> archivo_;
    std::unique_ptr<MdbHandle, CierraMdb> mdb_;
    std::vector<EntradaTabla> entradas_;
    std::vector<long> ids_;  // each entry's MSysObjects.Id, which holds its definition page
    std::optional<std::vector<Relacion>> relaciones_;
    std::vector<Relation> relations_;
};

}  // namespace tarvilo
