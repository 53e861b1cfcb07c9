#include "access/base_access.h"

#include "access/errores_access.h"
#include "access/lector_filas.h"
#include "access/propiedades.h"
#include "access/silencio_libmdb.h"
#include "access/valor_largo.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

namespace tarvilo {

namespace {

constexpr std::uint32_t PaginaCatalogo = 2;
// MSysObjects.Type of a local table; linked tables (4 and 6) keep their definition elsewhere.
constexpr long TipoTablaLocal = 1;
constexpr std::uint8_t FlagUnico = 0x01;

std::uint32_t PaginaDeId(long id) { return static_cast<std::uint32_t>(id) & 0x00FFFFFFu; }

struct LiberaPropiedades {
    void operator()(GPtrArray* props) const
    {
        for (guint i = 0; i < props->len; ++i) mdb_free_props(static_cast<MdbProperties*>(g_ptr_array_index(props, i)));
        g_ptr_array_free(props, TRUE);
    }
};

struct LiberaTabla {
    void operator()(MdbTableDef* tabla) const { mdb_free_tabledef(tabla); }
};

MdbColumn* ColumnaMdb(MdbTableDef* tabla, guint i) { return static_cast<MdbColumn*>(g_ptr_array_index(tabla->columns, i)); }

}  // namespace

BaseAccess::BaseAccess(std::unique_ptr<ArchivoJet> archivo) : archivo_(std::move(archivo))
{
    SilencioLibmdb silencio;
    mdb_.reset(mdb_open(archivo_->Ruta().c_str(), MDB_NOFLAGS));
    if (!mdb_) throw ErrorFormato(archivo_->Ruta());
    LeoCatalogo();
}

BaseAccess::~BaseAccess() = default;

MdbCatalogEntry BaseAccess::EntradaMdb(const std::string& nombre, std::uint32_t pagina) const
{
    MdbCatalogEntry e{};
    e.mdb = mdb_.get();
    e.object_type = MDB_TABLE;
    e.table_pg = pagina;
    g_strlcpy(e.object_name, nombre.c_str(), sizeof e.object_name);
    return e;
}

// The catalog read row by row rather than with mdb_read_catalog, which copies
// each name into a fixed buffer of its own and reads every table's properties.
void BaseAccess::LeoCatalogo()
{
    MdbCatalogEntry catalogo = EntradaMdb("MSysObjects", PaginaCatalogo);
    LectorFilas filas(*archivo_, catalogo, {"Id", "Name", "Type", "Flags"});
    while (filas.Siguiente()) {
        if (filas.Numero(2) != TipoTablaLocal) continue;
        entradas_.push_back({filas.Texto(1), static_cast<std::int32_t>(filas.Numero(3))});
        ids_.push_back(filas.Numero(0));
    }
}

TableDef BaseAccess::Tabla(const std::string& nombre)
{
    const std::string buscado = Mayusculas(nombre);
    std::size_t i = 0;
    while (i < entradas_.size() && Mayusculas(entradas_[i].Name) != buscado) ++i;
    if (i == entradas_.size()) throw ErrorElementoNoEncontrado();

    SilencioLibmdb silencio;
    const DefinicionTabla def = LeoDefinicion(*archivo_, PaginaDeId(ids_[i]));
    MdbCatalogEntry entrada = EntradaMdb(entradas_[i].Name, PaginaDeId(ids_[i]));
    entrada.flags = entradas_[i].Attributes;
    entrada.props = LeoPropiedades(ids_[i]);
    const std::unique_ptr<GPtrArray, LiberaPropiedades> props(entrada.props);
    const std::unique_ptr<MdbTableDef, LiberaTabla> tabla(mdb_read_table(&entrada));
    if (!tabla || !mdb_read_columns(tabla.get()) || tabla->columns->len != def.NumerosColumna.size())
        throw ErrorFormato(archivo_->Ruta());

    TableDef t;
    t.Name = entradas_[i].Name;
    t.Attributes = entradas_[i].Attributes;
    t.Fields = LeoCampos(tabla.get(), archivo_->EsJet3());
    t.Indexes = LeoIndices(def, tabla.get(), t.Name);
    return t;
}

// The properties (Required, DefaultValue...) live in the LvProp column of the
// table's own catalog row. libmdb's readers for that long value and for the
// property block trust every length and pointer in them: the value is read
// here, the block checked, and only then given to libmdb to decode.
GPtrArray* BaseAccess::LeoPropiedades(long id)
{
    MdbCatalogEntry catalogo = EntradaMdb("MSysObjects", PaginaCatalogo);
    LectorFilas filas(*archivo_, catalogo, {"Id", "Type", "LvProp"});
    while (filas.Siguiente()) {
        if (filas.Numero(0) != id || filas.Numero(1) != TipoTablaLocal) continue;
        // libmdb leaves the field's place in the row on the column, the row's page in pg_buf.
        const MdbColumn* col = filas.Columna(2);
        if (col->cur_value_len == 0) return nullptr;
        const auto inicio = static_cast<std::size_t>(col->cur_value_start);
        const auto largo = static_cast<std::size_t>(col->cur_value_len);
        if (col->cur_value_start < 0 || col->cur_value_len < 0 || inicio + largo > archivo_->TamPagina())
            throw ErrorFormato(archivo_->Ruta());
        const auto bloque = LeoValorLargo(*archivo_, std::span<const std::uint8_t>(mdb_->pg_buf + inicio, largo));
        auto limpio = LimpioPropiedades(bloque);
        if (!limpio) throw ErrorFormato(archivo_->Ruta());
        return mdb_kkd_to_props(mdb_.get(), limpio->data(), limpio->size());
    }
    return nullptr;
}

std::vector<Field> BaseAccess::LeoCampos(MdbTableDef* tabla, bool jet3)
{
    std::vector<Field> campos;
    for (guint c = 0; c < tabla->columns->len; ++c) {
        const MdbColumn* col = ColumnaMdb(tabla, c);
        Field f;
        f.Name = col->name;
        f.Type = static_cast<std::int16_t>(col->col_type);
        f.Size = col->col_size;
        // Jet 4 stores text as UTF-16 and sizes it in bytes.
        if (f.Type == tipo::Text && !jet3) f.Size /= 2;
        f.Attributes = col->is_long_auto ? AtributoAutoIncremento : 0;
        const char* requerido = mdb_col_get_prop(col, "Required");
        f.Required = requerido != nullptr && std::string_view(requerido) == "yes";
        if (const char* defecto = mdb_col_get_prop(col, "DefaultValue")) f.DefaultValue = defecto;
        campos.push_back(std::move(f));
    }
    return campos;
}

std::vector<Index> BaseAccess::LeoIndices(const DefinicionTabla& def, MdbTableDef* tabla, const std::string& nombreTabla)
{
    std::map<int, std::string> columnas;
    for (guint c = 0; c < tabla->columns->len; ++c) columnas[ColumnaMdb(tabla, c)->col_num] = ColumnaMdb(tabla, c)->name;

    std::vector<Index> indices;
    for (const IndiceLogico& logico : def.Indices) {
        const IndiceReal& real = def.IndicesReales[logico.Real];
        Index x;
        x.Name = Texto(logico.NombreCrudo);
        x.Primary = logico.Tipo == TipoIndicePrimario;
        x.Unique = (real.Flags & FlagUnico) != 0;
        if (logico.Tipo == TipoIndiceRelacion) {
            // Only the "many" side has its relationship's columns; the entries
            // on the referenced side (".rI"...) have none and are not listed.
            x.Fields = ColumnasRelacion(x.Name, nombreTabla);
            if (x.Fields.empty()) continue;
        } else {
            if (real.Claves.empty()) throw ErrorFormato(archivo_->Ruta());
            for (const ClaveIndice& clave : real.Claves) {
                const auto it = columnas.find(clave.Columna);
                if (it == columnas.end()) throw ErrorFormato(archivo_->Ruta());
                if (!x.Fields.empty()) x.Fields += ';';
                x.Fields += (clave.Descendente ? "-" : "+") + it->second;
            }
        }
        indices.push_back(std::move(x));
    }
    return indices;
}

const std::vector<BaseAccess::Relacion>& BaseAccess::Relaciones()
{
    if (relaciones_) return *relaciones_;
    std::vector<Relacion> leidas;
    for (std::size_t i = 0; i < entradas_.size(); ++i) {
        if (Mayusculas(entradas_[i].Name) != "MSYSRELATIONSHIPS") continue;
        MdbCatalogEntry entrada = EntradaMdb(entradas_[i].Name, PaginaDeId(ids_[i]));
        LectorFilas filas(*archivo_, entrada, {"szRelationship", "szObject", "szColumn", "icolumn"});
        while (filas.Siguiente()) leidas.push_back({filas.Texto(0), filas.Texto(1), filas.Texto(2), filas.Numero(3)});
        break;
    }
    relaciones_ = std::move(leidas);
    return *relaciones_;
}

std::string BaseAccess::ColumnasRelacion(const std::string& nombre, const std::string& tabla)
{
    std::vector<Relacion> propias;
    for (const Relacion& r : Relaciones())
        if (Mayusculas(r.Nombre) == Mayusculas(nombre) && Mayusculas(r.Tabla) == Mayusculas(tabla)) propias.push_back(r);
    std::stable_sort(propias.begin(), propias.end(), [](const Relacion& a, const Relacion& b) { return a.Orden < b.Orden; });
    std::string campos;
    for (const Relacion& r : propias) campos += (campos.empty() ? "+" : ";+") + r.Columna;
    return campos;
}

std::string BaseAccess::Texto(const std::string& crudo)
{
    // Jet 3 code-page bytes grow to at most 3 UTF-8 bytes each, UTF-16 to 1.5 per byte.
    std::vector<char> destino(crudo.size() * 3 + 4, '\0');
    mdb_unicode2ascii(mdb_.get(), crudo.data(), crudo.size(), destino.data(), destino.size() - 1);
    return destino.data();
}

}  // namespace tarvilo
