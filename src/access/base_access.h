// An open Access database: libmdb's handle plus the reader's own view of the
// file, through which every structure is checked before libmdb reads it.
#pragma once

#include "access/archivo_jet.h"
#include "access/definicion_tabla.h"
#include "access/filas_access.h"
#include "access/mdb.h"
#include "access/propiedades.h"
#include "access/relaciones.h"
#include "access/silencio_libmdb.h"
#include "model/base_datos.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tarvilo {

class BaseAccess : public BaseDatos {
public:
    // Opens the file with libmdb and reads its catalog. ErrorJet 3343 when damaged.
    explicit BaseAccess(std::unique_ptr<ArchivoJet> archivo);
    ~BaseAccess() override;

    const std::vector<EntradaTabla>& TableDefs() override { return entradas_; }
    TableDef Tabla(const std::string& nombre) override;
    const std::vector<Relation>& Relations() override;
    std::unique_ptr<FilasTabla> Filas(const std::string& nombre) override;
    // Read from MSysQueries each time they are asked for: opening needs none of it.
    std::vector<Consulta> Consultas() override;
    // The relationships left out so far; a table's own damage is thrown by Tabla and Filas.
    std::vector<Omision> Omisiones() const override { return omisiones_; }

private:
    // What the catalog row of a table gives beyond its list entry.
    struct Catalogada {
        long Id = 0;  // MSysObjects.Id, which holds the definition page
        std::vector<std::uint8_t> Propiedades;  // the LvProp field as it lies in the row
    };
    struct CierraMdb {
        void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
    };

    // A column of the definition with its name decoded.
    struct ColumnaLeida {
        const ColumnaDefinida* Def;
        std::string Nombre;
    };
    MdbCatalogEntry EntradaMdb(const std::string& nombre, std::uint32_t pagina) const;
    void LeoCatalogo();
    std::vector<std::uint8_t> CampoEnFila(const MdbColumn* col) const;
    std::size_t Busco(const std::string& nombre) const;
    // ErrorJet 3343 naming `de()` when `nombre` cannot be a Jet name.
    template <typename De>
    void CompruebaNombre(const std::string& nombre, De de) const;
    void CompruebaAviso(SilencioLibmdb& silencio) const;
    std::vector<ColumnaLeida> LeoColumnas(const DefinicionTabla& def) const;
    // ErrorJet 3343 when the definition of catalog entry `i` is another table's.
    void CompruebaMapaPropio(std::size_t i, const DefinicionTabla& def);
    PropiedadesTabla LeoPropiedades(const std::vector<std::uint8_t>& campo, const std::string& tabla);
    // `paginaTabla`: where the table's definition starts, as MSysComplexColumns names the table.
    std::vector<Field> LeoCampos(const DefinicionTabla& def, const std::vector<ColumnaLeida>& columnas, const PropiedadesTabla& propiedades,
                                 const std::string& nombreTabla, std::uint32_t paginaTabla);
    // Type, size and digits of a calculated column: its result's.
    void TipoCalculado(Field& f, const ColumnaDefinida& col, const PropiedadesCampo& propiedades,
                       const std::string& nombreTabla) const;
    // Type of a complex column, and for a multi-value column the size and
    // digits of its values, from the hidden tables MSysComplexColumns names.
    void TipoComplejo(Field& f, const ColumnaDefinida& col, const std::string& nombreTabla, std::uint32_t paginaTabla);
    // Reads MSysComplexColumns the first time a complex column is met.
    void LeoComplejas();
    // The definition of the catalogued table whose MSysObjects.Id is `id`;
    // none when the catalog has no table of that Id.
    std::optional<DefinicionTabla> DefinicionPorId(long id) const;
    std::vector<Index> LeoIndices(const DefinicionTabla& def, const std::vector<ColumnaLeida>& columnas,
                                  const std::string& nombreTabla);
    // Reads MSysRelationships the first time it is needed.
    void LeoRelaciones();
    void Omito(Omision o);
    std::string ColumnasRelacion(const std::string& nombre, const std::string& tabla);
    std::string Texto(const std::string& crudo);
    // Where the values of complex column `col` (field `f` of `tabla`) lie: the
    // hidden table MSysComplexColumns gives it, read by Tabla() before.
    ValoresComplejos ValoresDe(const ColumnaDefinida& col, const Field& f, const std::string& tabla);

    std::unique_ptr<ArchivoJet> archivo_;
    std::unique_ptr<MdbHandle, CierraMdb> mdb_;
    std::vector<EntradaTabla> entradas_;
    std::vector<Catalogada> catalogadas_;  // beside entradas_, position by position
    // Upper-case name to the first entry of that name, as Jet finds tables.
    std::unordered_map<std::string, std::size_t> porNombre_;
    // Their columns on the referencing side, by upper-case relationship and
    // table name, as the relationship's index on that table lists them.
    std::map<std::pair<std::string, std::string>, std::string> columnasRelacion_;
    std::optional<std::vector<Relation>> relaciones_;  // set with columnasRelacion_
    std::vector<Omision> omisiones_;
    // Where each table's usage map lies (MapaUso::Fila), to the catalog
    // entries whose definition points there; read the first time it is needed.
    std::optional<std::unordered_map<std::uint32_t, std::vector<std::size_t>>> mapas_;
    // A row of MSysComplexColumns: the hidden tables of a complex column's values.
    struct FilaCompleja {
        long TablaTipo = 0;        // ComplexTypeObjectID: the table of its kind
        long TablaPlana = 0;       // FlatTableID: the table of its values
        long TablaConceptual = 0;  // ConceptualTableID: the column's own table
    };
    std::optional<std::unordered_map<long, FilaCompleja>> complejas_;  // by ComplexID
};

}  // namespace tarvilo
