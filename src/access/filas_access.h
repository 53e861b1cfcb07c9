// The rows of an Access table read from its data pages apart from libmdb,
// which binds values as text with lossy formatting and passes over rows
// moved to another page: every row, every value exact, every structure
// checked on the way.
#pragma once

#include "access/archivo_jet.h"
#include "access/definicion_tabla.h"
#include "model/filas.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tarvilo {

// One column as its rows keep it and as the reader gives it.
struct ColumnaFilas {
    std::string Nombre;
    ColumnaDefinida Def;  // where a row keeps it, and the type it is kept as
    int Tipo = 0;         // the model's type: a calculated column's result, a complex column's kind
    bool Calculada = false;
    // The FileData of an attachment: the file inside Access's wrapping.
    bool Adjunto = false;
    // A complex column: its place in PlanFilas::Complejas.
    std::size_t Compleja = std::numeric_limits<std::size_t>::max();
};

// A table to read: where its definition starts (the owner its data pages
// name) and the columns to give, in order.
struct TablaFilas {
    std::string Nombre;  // for messages: "la tabla Clientes"
    std::uint32_t Pagina = 0;
    DefinicionTabla Def;
    std::vector<ColumnaFilas> Columnas;
};

// The hidden table of a multi-value or attachment column's values. Its
// first column holds the key the column's rows keep, its second the
// value's own number, which orders the values; the rest are the value
// (one) or the attachment (FileName, FileType, FileData, FileTimeStamp).
struct ValoresComplejos {
    TablaFilas Tabla;
};

struct PlanFilas {
    TablaFilas Tabla;
    std::vector<ValoresComplejos> Complejas;
};

// The rows of the table `plan` describes, read as they are asked for. The
// cursor reads `archivo`, which must outlive it.
std::unique_ptr<FilasTabla> LeoFilas(const ArchivoJet& archivo, PlanFilas plan);

}  // namespace tarvilo
