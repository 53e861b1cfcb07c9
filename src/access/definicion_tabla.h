// The table definition (TDEF) pages of one table, read and checked apart from
// libmdb: libmdb follows their counts, offsets and page numbers blindly, and
// its index reader loses the key columns of some indexes.
#pragma once

#include "access/archivo_jet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvilo {

struct ClaveIndice {
    std::uint16_t Columna = 0;  // column number, as the column definitions number them
    bool Descendente = false;
};

// A physical index: its key and its flags (0x01 unique).
struct IndiceReal {
    std::vector<ClaveIndice> Claves;
    std::uint32_t Raiz = 0;  // the first page of its tree
    std::uint8_t Flags = 0;
};

// An index as the Jet object model lists it; several may share one physical index.
struct IndiceLogico {
    std::string NombreCrudo;  // as stored: Jet 3 code-page bytes, Jet 4 UTF-16
    std::uint32_t Real = 0;   // position in IndicesReales
    std::uint8_t Tipo = 0;    // 1 primary key, 2 relationship
};

// A usage map: its kind (0 a bitmap in the row, 1 a list of bitmap pages,
// others unknown) and the pages it marks, all of them pages of the file.
struct MapaUso {
    std::uint8_t Tipo = 0;
    std::vector<std::uint64_t> Paginas;  // ascending within each bitmap
    std::uint32_t Fila = 0;  // where the map lies: its page and its row on it, as the definition points to it
};

// A column as its definition describes it.
struct ColumnaDefinida {
    std::uint8_t Tipo = 0;     // the file's type code
    std::uint16_t Numero = 0;  // its number: the columns' order, and how index keys name it
    std::uint8_t Marcas = 0;   // 0x01: kept among the fixed-size values of a row; 0x04: an autonumber Long
    // Jet 4 and later: 0xC0 marks a calculated column (Access 2010 and later).
    std::uint8_t MarcasExtra = 0;
    std::uint16_t Tamano = 0;
    // Where a row keeps its value: the place in the table of variable-length
    // values, or the offset among the fixed-size ones.
    std::uint16_t IndiceVariable = 0;
    std::uint16_t OffsetFijo = 0;
    // Decimal: the digits in all and those after the point.
    std::uint8_t Digitos = 0;
    std::uint8_t Decimales = 0;
    // A complex column (Jet 4 and later): its ComplexID in MSysComplexColumns,
    // kept where other types keep their digits.
    std::uint32_t IdComplejo = 0;
    std::string NombreCrudo;   // as stored: Jet 3 code-page bytes, Jet 4 UTF-16
};

struct DefinicionTabla {
    std::uint32_t Filas = 0;                // the rows the table says it has
    // The most columns a row may have (deleted ones count), and how many of
    // the table's columns are of variable length: a row of a table without
    // them has no table of their places.
    std::uint16_t MaxColumnas = 0;
    std::uint16_t ColumnasVariables = 0;
    MapaUso Uso;                            // the table's data pages
    std::vector<ColumnaDefinida> Columnas;  // in stored order
    std::vector<IndiceReal> IndicesReales;
    std::vector<IndiceLogico> Indices;          // in stored order
};

inline constexpr std::uint8_t TipoIndicePrimario = 1;
inline constexpr std::uint8_t TipoIndiceRelacion = 2;

// The usage map whose row is `paginaFila` (page << 8 | row); its pages only
// when `marcadas`. ErrorJet 3343 naming `mapa` ("el mapa de uso de la tabla
// X") when it or a page it names is out of the file.
MapaUso LeoMapa(const ArchivoJet& archivo, std::uint32_t paginaFila, bool marcadas, const std::string& mapa);

// Reads the definition of table `tabla` that starts on `pagina` and checks
// everything libmdb will read of it: the page chain, the counts, that every
// entry lies inside the pages, the usage maps libmdb copies, and that its
// first data page and first index page are this table's.
// ErrorJet 3343 naming the table when damaged.
DefinicionTabla LeoDefinicion(const ArchivoJet& archivo, std::uint64_t pagina, const std::string& tabla);

// Where the usage map of the definition that starts on `pagina` lies, as
// MapaUso::Fila; 0 when the page is no definition.
std::uint32_t FilaDelMapa(const ArchivoJet& archivo, std::uint64_t pagina);

// What keeps a column from lying where a row of its table can hold it: a
// number beyond the columns a row of the table may have, a place beyond its
// variable-length values, or fixed-size bytes beyond a page. None when it fits.
std::optional<std::string> FaltaEnLugar(const DefinicionTabla& def, const ColumnaDefinida& col, std::size_t tamPagina);

// Where row `fila` of a data page lies, checked as libmdb checks it before
// copying: none when the row is missing or its bounds are impossible.
struct UbicacionFila {
    std::size_t Inicio = 0;
    std::size_t Largo = 0;
};
std::optional<UbicacionFila> UbicoFila(const std::vector<std::uint8_t>& pagina, bool jet3, std::size_t fila);

}  // namespace tarvilo
