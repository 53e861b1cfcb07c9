#include "destinos/motores_destino.h"

namespace tarvilo::destinos {

namespace {

std::size_t Peso(const std::vector<Valor>& fila)
{
    std::size_t n = 16 * fila.size();
    for (const Valor& v : fila) n += v.Texto.size() + v.Bytes.size();
    return n;
}

}  // namespace

Lotes::~Lotes()
{
    // The batch being read uses the source: it ends before the source goes.
    if (siguiente_.valid()) siguiente_.wait();
}

std::size_t Lotes::Leo(std::vector<std::vector<Valor>>& lote)
{
    if (lote.size() < filas_) lote.resize(filas_);
    std::size_t n = 0, bytes = 0;
    while (n < filas_ && bytes < bytes_ && origen_.Siguiente(lote[n])) {
        bytes += Peso(lote[n]);
        ++n;
    }
    return n;
}

std::span<std::vector<Valor>> Lotes::Siguiente()
{
    if (fin_) return {};
    const std::size_t n = siguiente_.valid() ? siguiente_.get() : Leo(lotes_[0]);
    std::swap(lotes_[0], lotes_[1]);
    if (n == 0) {
        fin_ = true;
        return {};
    }
    // While the caller sends this batch, the next one is read.
    siguiente_ = std::async(std::launch::async, [this] { return Leo(lotes_[0]); });
    return {lotes_[1].data(), n};
}

std::string ListaColumnas(const RasgosDestino& r, const TablaDestino& t, const std::string& destino)
{
    std::string s = "(";
    for (std::size_t i = 0; i < t.Columnas.size(); ++i)
        s += (i ? ", " : "") + Cito(r, NombreGuardado(r, t.Columnas[i].Nombre, destino));
    return s + ")";
}

}  // namespace tarvilo::destinos
