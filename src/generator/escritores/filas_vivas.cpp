/*
 * Gives a table's rows one at a time. Registro fetches the next raw record: the source's next row,
 * or, for a child table, one record per value of each parent row's complex field, with the
 * parent's key fields first. Siguiente lays that record onto the columns by field number and
 * tracks the watched field's largest whole value. Any value a column cannot hold is given as Nulo
 * and counted.
 */
#include "generator/escritores/filas_vivas.h"

#include <algorithm>

namespace tarvilo {

FilasVivas::FilasVivas(const FormatosLiteral& f, std::vector<ColumnaFila> columnas, std::unique_ptr<FilasTabla> origen)
    : f_(f), columnas_(std::move(columnas)), origen_(std::move(origen))
{
}

FilasVivas::FilasVivas(const FormatosLiteral& f, std::vector<ColumnaFila> columnas, std::unique_ptr<FilasTabla> padre,
                       std::vector<std::size_t> clavePadre, std::size_t compleja)
    : FilasVivas(f, std::move(columnas), std::move(padre))
{
    hija_.emplace(Hija{std::move(clavePadre), compleja, {}, 0});
}

bool FilasVivas::Registro()
{
    if (!hija_) return origen_->Siguiente(registro_);
    Hija& h = *hija_;
    for (;;) {
        const bool conValores = h.Compleja < h.Padre.size() && h.Padre[h.Compleja].Tipo == Valor::Clase::Compleja;
        // A parent row whose complex field is absent, not Compleja or used up gives nothing: the
        // next parent row is read and Siguiente restarts at 0.
        if (conValores && h.Siguiente < h.Padre[h.Compleja].Filas.size()) break;
        if (!origen_->Siguiente(h.Padre)) return false;
        h.Siguiente = 0;
    }
    const std::vector<Valor>& entrada = h.Padre[h.Compleja].Filas[h.Siguiente++];
    registro_.clear();
    for (std::size_t p : h.ClavePadre) registro_.push_back(p < h.Padre.size() ? h.Padre[p] : Valor{});
    registro_.insert(registro_.end(), entrada.begin(), entrada.end());
    return true;
}

bool FilasVivas::Siguiente(std::vector<Valor>& fila)
{
    if (!Registro()) return false;
    fila.resize(columnas_.size());
    for (std::size_t k = 0; k < columnas_.size(); ++k) {
        const ColumnaFila& col = columnas_[k];
        Valor& v = fila[k];
        v = col.Campo < registro_.size() ? std::move(registro_[col.Campo]) : Valor{};
        if (col.Campo == vigilado_ && v.Tipo == Valor::Clase::Entero)
            maximo_ = maximo_ ? std::max(*maximo_, v.Entero) : v.Entero;
        // A non-empty Preparo result means the column cannot hold the value.
        if (v.Tipo == Valor::Clase::Nulo || Preparo(f_, col.Tipo, v, listo_).empty()) continue;
        v = Valor{};
        ++nulos_;
    }
    ++dadas_;
    return true;
}

}  // namespace tarvilo
