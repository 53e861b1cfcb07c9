// A table's rows as a live target takes them: the values themselves rather
// than their literals, one per column that takes values (ColumnasDeFilas),
// each the reader's own where the column's written type holds it exactly
// and Nulo where it does not: the very values a script writes, and NULL
// where a script writes NULL with its note.
#pragma once

#include "generator/escritores/inserciones.h"
#include "model/filas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarvilo {

class FilasVivas : public FilasTabla {
public:
    // The rows of a table.
    FilasVivas(const FormatosLiteral& f, std::vector<ColumnaFila> columnas, std::unique_ptr<FilasTabla> origen);
    // The rows of the table of a complex column (hijas.h): for each value of
    // field `compleja` of each of the parent's rows, the parent's fields
    // `clavePadre` and then the value's own, in the child table's field order.
    FilasVivas(const FormatosLiteral& f, std::vector<ColumnaFila> columnas, std::unique_ptr<FilasTabla> padre,
               std::vector<std::size_t> clavePadre, std::size_t compleja);

    bool Siguiente(std::vector<Valor>& fila) override;
    std::uint64_t Previstas() const override { return hija_ ? 0 : origen_->Previstas(); }

    const std::vector<ColumnaFila>& Columnas() const { return columnas_; }
    // Rows given so far, and values given as Nulo because their column
    // cannot hold them.
    std::uint64_t Dadas() const { return dadas_; }
    std::uint64_t Nulos() const { return nulos_; }
    // The largest whole value field `campo` took, where it is asked to be
    // watched (an autonumber).
    void Vigilo(std::size_t campo) { vigilado_ = campo; }
    std::optional<std::int64_t> Maximo() const { return maximo_; }

private:
    // The next row of the table's own fields, read or built.
    bool Registro();

    const FormatosLiteral& f_;
    std::vector<ColumnaFila> columnas_;
    std::unique_ptr<FilasTabla> origen_;
    struct Hija {
        std::vector<std::size_t> ClavePadre;
        std::size_t Compleja;
        std::vector<Valor> Padre;  // the parent's row whose values are given
        std::size_t Siguiente = 0;
    };
    std::optional<Hija> hija_;
    std::vector<Valor> registro_;
    ValorListo listo_;
    std::optional<std::size_t> vigilado_;
    std::optional<std::int64_t> maximo_;
    std::uint64_t dadas_ = 0, nulos_ = 0;
};

}  // namespace tarvilo
