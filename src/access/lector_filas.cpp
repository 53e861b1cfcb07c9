#include "access/lector_filas.h"

#include "access/definicion_tabla.h"
#include "access/errores_access.h"

#include <cstdlib>

namespace tarvilo {

namespace {

constexpr std::uint8_t PaginaDatos = 0x01;
constexpr std::size_t OffsetDuenio = 4;
// A row whose offset carries this bit is gone (deleted, or moved elsewhere
// with a pointer left behind); libmdb rightly passes over it.
constexpr std::uint16_t FilaBorrada = 0x4000;

std::uint32_t Lee32(const std::vector<std::uint8_t>& b, std::size_t o)
{
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

// A row starts with its column count, which no row has more of than its table,
// and ends with its null mask, a bit a column, and its count of variable-length
// columns. libmdb reads a row too short for them as if it were whole.
bool CabeFila(const std::vector<std::uint8_t>& pagina, const UbicacionFila& fila, std::size_t columnas, bool jet3)
{
    const std::size_t ancho = jet3 ? 1 : 2;
    if (fila.Largo < ancho) return false;
    const std::size_t propias =
        jet3 ? pagina[fila.Inicio] : static_cast<std::size_t>(pagina[fila.Inicio] | (pagina[fila.Inicio + 1] << 8));
    return propias >= 1 && propias <= columnas && fila.Largo >= ancho + (propias + 7) / 8 + ancho;
}

}  // namespace

LectorFilas::LectorFilas(const ArchivoJet& archivo, MdbCatalogEntry& entrada,
                         const std::vector<const char*>& columnas)
    : archivo_(archivo), nombre_(entrada.object_name), paginaDefinicion_(static_cast<std::uint32_t>(entrada.table_pg))
{
    const DefinicionTabla def = LeoDefinicion(archivo, entrada.table_pg, nombre_);
    filasDefinidas_ = def.Filas;
    // libmdb reads every page of the file in search of rows when the map is of an unknown kind.
    if (def.Uso.Tipo > 1)
        throw ErrorDanio(archivo.Ruta(), "el mapa de uso de la tabla " + nombre_ + " es de un tipo desconocido");
    LeoPaginas(def.Uso.Paginas, def.Columnas.size());
    tabla_.reset(mdb_read_table(&entrada));
    if (!tabla_ || !mdb_read_columns(tabla_.get()))
        throw ErrorDanio(archivo.Ruta(), "libmdb no pudo leer la definición de la tabla " + nombre_);
    // libmdb writes each value whole into the bound buffer: give it its full bind size.
    const std::size_t tam = entrada.mdb->bind_size;
    valores_.assign(columnas.size(), std::vector<char>(tam + 1, '\0'));
    largos_.assign(columnas.size(), 0);
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const int n = mdb_bind_column_by_name(tabla_.get(), const_cast<gchar*>(columnas[i]), valores_[i].data(),
                                              &largos_[i]);
        if (n < 1 || static_cast<unsigned>(n) > tabla_->columns->len)
            throw ErrorDanio(archivo.Ruta(), "la tabla " + nombre_ + " no tiene la columna " + columnas[i]);
        columnas_.push_back(static_cast<MdbColumn*>(g_ptr_array_index(tabla_->columns, n - 1)));
    }
    mdb_rewind_table(tabla_.get());
}

// Every page the map marks must be one of the table's data pages, and every
// live row on it must lie inside it: libmdb would pass over either with at
// most a warning, and the rows on it would be lost without a word.
void LectorFilas::LeoPaginas(const std::vector<std::uint64_t>& paginas, std::size_t columnas)
{
    const bool jet3 = archivo_.EsJet3();
    for (std::uint64_t numero : paginas) {
        const auto pagina = archivo_.Pagina(numero);
        if (pagina[0] != PaginaDatos || Lee32(pagina, OffsetDuenio) != paginaDefinicion_)
            throw ErrorDanio(archivo_.Ruta(), "la página " + std::to_string(numero) + " de la tabla " + nombre_ +
                                                  " no es una de sus páginas de datos");
        const std::size_t cuenta = jet3 ? 8 : 12;
        const std::size_t filas = pagina[cuenta] | (pagina[cuenta + 1] << 8);
        for (std::size_t fila = 0; fila < filas; ++fila) {
            const std::size_t donde = cuenta + 2 + fila * 2;
            if (donde + 2 > pagina.size())
                throw ErrorDanio(archivo_.Ruta(), "la página " + std::to_string(numero) + " de la tabla " + nombre_ +
                                                      " cuenta más filas de las que caben");
            if ((pagina[donde + 1] << 8) & FilaBorrada) continue;
            const auto ubicacion = UbicoFila(pagina, jet3, fila);
            if (!ubicacion || ubicacion->Largo == 0)
                throw ErrorDanio(archivo_.Ruta(), Donde({numero, fila}) + " sale de su página");
            if (!CabeFila(pagina, *ubicacion, columnas, jet3))
                throw ErrorDanio(archivo_.Ruta(), Donde({numero, fila}) + " no tiene la forma de una fila de la tabla");
            pendientes_.insert({numero, fila});
        }
    }
}

std::string LectorFilas::Donde(const Fila& fila) const
{
    return "la fila " + std::to_string(fila.second) + " de la página " + std::to_string(fila.first) + " de la tabla " +
           nombre_;
}

bool LectorFilas::Siguiente()
{
    // No file holds more rows than it has bytes; more means libmdb is going round in circles.
    if (++filas_ > (archivo_.Cabecera().Paginas + 1) * archivo_.TamPagina())
        throw ErrorDanio(archivo_.Ruta(), "la tabla " + nombre_ + " da más filas de las que caben en el archivo");
    if (!mdb_fetch_row(tabla_.get())) {
        if (!pendientes_.empty()) throw ErrorDanio(archivo_.Ruta(), Donde(*pendientes_.begin()) + " no se puede leer");
        // A usage map that lost pages loses their rows with them; the
        // definition's count of rows still has them. The count is a figure
        // Access keeps on the side and may leave behind: more rows than it
        // says are all read, as Access reads them.
        if (filas_ - 1 < filasDefinidas_)
            throw ErrorDanio(archivo_.Ruta(), "la tabla " + nombre_ + " dice tener " + std::to_string(filasDefinidas_) +
                                                  " filas y sus páginas guardan " + std::to_string(filas_ - 1));
        return false;
    }
    const Fila leida{tabla_->cur_phys_pg, tabla_->cur_row - 1};
    if (pendientes_.erase(leida) == 0)
        throw ErrorDanio(archivo_.Ruta(), Donde(leida) + " no es una fila viva de sus páginas");
    actual_ = leida;
    return true;
}

MdbColumn* LectorFilas::SinEnlazar(const char* nombre) const
{
    for (unsigned i = 0; i < tabla_->columns->len; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabla_->columns, i));
        if (g_ascii_strcasecmp(col->name, nombre) == 0) return col;
    }
    return nullptr;
}

std::string LectorFilas::Texto(std::size_t columna) const { return std::string(valores_[columna].data()); }

long LectorFilas::Numero(std::size_t columna) const { return std::strtol(valores_[columna].data(), nullptr, 10); }

}  // namespace tarvilo
