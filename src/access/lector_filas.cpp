#include "access/lector_filas.h"

#include "access/definicion_tabla.h"
#include "access/errores_access.h"

#include <cstdlib>

namespace tarvilo {

LectorFilas::LectorFilas(const ArchivoJet& archivo, MdbCatalogEntry& entrada,
                         const std::vector<const char*>& columnas)
    : archivo_(archivo)
{
    LeoDefinicion(archivo, entrada.table_pg);
    tabla_.reset(mdb_read_table(&entrada));
    if (!tabla_ || !mdb_read_columns(tabla_.get())) throw ErrorFormato(archivo.Ruta());
    // libmdb writes each value whole into the bound buffer: give it its full bind size.
    const std::size_t tam = entrada.mdb->bind_size;
    valores_.assign(columnas.size(), std::vector<char>(tam + 1, '\0'));
    largos_.assign(columnas.size(), 0);
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const int n = mdb_bind_column_by_name(tabla_.get(), const_cast<gchar*>(columnas[i]), valores_[i].data(),
                                              &largos_[i]);
        if (n < 1 || static_cast<unsigned>(n) > tabla_->columns->len) throw ErrorFormato(archivo.Ruta());
        columnas_.push_back(static_cast<MdbColumn*>(g_ptr_array_index(tabla_->columns, n - 1)));
    }
    mdb_rewind_table(tabla_.get());
}

bool LectorFilas::Siguiente()
{
    // No file holds more rows than it has bytes; more means libmdb is going round in circles.
    if (++filas_ > (archivo_.Cabecera().Paginas + 1) * archivo_.TamPagina()) throw ErrorFormato(archivo_.Ruta());
    return mdb_fetch_row(tabla_.get()) != 0;
}

std::string LectorFilas::Texto(std::size_t columna) const { return std::string(valores_[columna].data()); }

long LectorFilas::Numero(std::size_t columna) const { return std::strtol(valores_[columna].data(), nullptr, 10); }

}  // namespace tarvilo
