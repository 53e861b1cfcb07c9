// The proof that a table arrived: its rows as the target holds them against
// the rows given to it, every value in the form the server suite compares
// (destinos::FormaComparable). First an order-free fingerprint of each side,
// read as a stream; only where the two differ, each side again, by key, to
// name the first row and column that differ.
#pragma once

#include "generator/corrida/viva.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvilo::migracion {

// The rows of a table in an order of their own: how many, and the sum and
// the XOR of the hash of each row's compared form. Equal fingerprints are
// equal multisets of rows but for a chance of 2^-64 or so.
class Huella {
public:
    void Agrego(const std::vector<Valor>& fila);
    std::uint64_t Filas() const { return filas_; }
    bool operator==(const Huella&) const = default;

private:
    std::uint64_t filas_ = 0, suma_ = 0, xor_ = 0;
};

// The hash of a row's compared form.
std::uint64_t HashFila(const std::vector<Valor>& fila);

using LectorFilas = std::function<std::unique_ptr<FilasTabla>()>;

struct Comprobacion {
    std::uint64_t Filas = 0;      // the rows the target holds
    std::uint64_t Distintas = 0;  // rows missing, left over or different: 0 when everything arrived
    // The first difference, in words: the row by its key and, where the row
    // is there but differs, the column and both values.
    std::string Primera;
};

// `fuente` and `destino` each give the table's rows, one value per column
// of `tabla`, as often as they are called.
Comprobacion Comparo(const TablaViva& tabla, const LectorFilas& fuente, const LectorFilas& destino);

}  // namespace tarvilo::migracion
