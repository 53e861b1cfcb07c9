// A live target that a run feeds instead of script files (the migration):
// one engine's statements one at a time, as its script would carry them,
// and each table's rows as a stream of values. The run decides the SQL;
// the target only carries it.
#pragma once

#include "generator/escritores/filas_vivas.h"
#include "model/filas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvilo {

struct ColumnaViva {
    std::string Nombre;                      // as the statements write it
    Valor::Clase Clase = Valor::Clase::Nulo;  // what the reader gives for it
    std::string Tipo;                        // the type the statements wrote for it
    std::uint32_t Escala = 0;                // digits after the point (Currency, Decimal)
};

struct TablaViva {
    std::string Lista;   // the Access list name (the table's, or parent + "_" + column)
    std::string Nombre;  // as the statements write it
    std::vector<ColumnaViva> Columnas;
    // The columns of its primary key, by position, where it has one.
    std::vector<std::size_t> Clave;
};

class SalidaViva {
public:
    virtual ~SalidaViva() = default;

    // One statement as the script would carry it, without its terminator
    // or comments. `tabla`: the list name of the table it belongs to, when
    // the run knows it (for a failure's message).
    virtual void Ejecuto(const std::string& sentencia, const std::string& tabla) = 0;
    // Every table's own statements have come (the keys, indexes, CHECKs
    // and descriptions wait until the rows are in).
    virtual void TablasEscritas() = 0;
    // A table's rows, each value already Nulo where the column cannot hold
    // it (FilasVivas counts them); returns how many rows the target took.
    virtual std::uint64_t Cargo(const TablaViva& tabla, FilasVivas& filas) = 0;
    // Whether the run gives every loaded table's rows again at its end, to
    // be compared with what the target holds.
    virtual bool Verifica() const = 0;
    // `fuente` reads the rows given to Cargo for that table again from the
    // database, as many times as it is called.
    virtual void Verifico(const TablaViva& tabla, const std::function<std::unique_ptr<FilasTabla>()>& fuente) = 0;
};

// The class of value the reader gives for a field of Access type `tipo`.
Valor::Clase ClaseDeTipo(int tipo);

}  // namespace tarvilo
