// The rows of a table as Access keeps them: each value with its exact
// meaning, for the literal every engine writes of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvilo {

struct Valor {
    enum class Clase : std::uint8_t {
        Nulo,
        Booleano,        // Entero: 0 or 1
        Entero,          // Byte, Integer, Long, Large Number
        Moneda,          // Entero: ten-thousandths
        Simple,          // Real: a float, widened exactly
        Doble,           // Real
        Fecha,           // Real: Access's day number
        FechaExtendida,  // Texto: "YYYY-MM-DD HH:MM:SS.fffffff"
        Decimal,         // Texto: the exact number, "-12.3400"
        Texto,           // Texto: UTF-8, Text and Memo
        Binario,         // Bytes: Binary and OLE object
        Guid,            // Bytes: the 16 bytes as a Replication ID prints them
        Compleja,        // Filas: the values of a multi-value or attachment column
    };
    Clase Tipo = Clase::Nulo;
    std::int64_t Entero = 0;
    // A day number counts days from 1899-12-30; its fraction is the time of
    // day, counted forward from midnight even before that day (-1.75 is
    // 1899-12-29 18:00).
    double Real = 0;
    std::string Texto;
    std::vector<std::uint8_t> Bytes;
    // One entry per value of a multi-value column (the value alone) or per
    // file of an attachment column (FileName, FileType, FileData, FileTimeStamp).
    std::vector<std::vector<Valor>> Filas;
};

// The rows of one table, read as they are asked for: memory does not grow
// with the table.
class FilasTabla {
public:
    virtual ~FilasTabla() = default;
    // The next row, one value per field of the table's record in order;
    // false after the last. ErrorJet 3343 when the rows are damaged.
    virtual bool Siguiente(std::vector<Valor>& fila) = 0;
    // The rows the table says it has, for progress only; 0 when unknown.
    virtual std::uint64_t Previstas() const { return 0; }
};

}  // namespace tarvilo
