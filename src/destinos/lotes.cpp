/*
 * Reads rows from a source into a reused buffer, in batches capped by row count and estimated
 * bytes, and builds a parenthesised list of quoted column names.
 */
#include "destinos/motores_destino.h"

namespace tarvilo::destinos {

namespace {

std::size_t Peso(const std::vector<Valor>& fila)
{
    // Each value weighs 16 plus its text and bytes: two values of 3 and 5 bytes weigh 40.
    std::size_t n = 16 * fila.size();
    for (const Valor& v : fila) n += v.Texto.size() + v.Bytes.size();
    return n;
}

}  // namespace

std::span<std::vector<Valor>> Lotes::Siguiente()
{
    if (lote_.size() < filas_) lote_.resize(filas_);
    std::size_t n = 0, bytes = 0;
    // The byte cap is checked before each read, so a batch can pass bytes_ by its last row.
    while (!fin_ && n < filas_ && bytes < bytes_) {
        if (!origen_.Siguiente(lote_[n])) {
            fin_ = true;
            break;
        }
        bytes += Peso(lote_[n]);
        ++n;
    }
    // The span points into lote_, so the next call overwrites these rows.
    return {lote_.data(), n};
}

std::string ListaColumnas(const RasgosDestino& r, const TablaDestino& t, const std::string& destino)
{
    std::string s = "(";
    for (std::size_t i = 0; i < t.Columnas.size(); ++i)
        s += (i ? ", " : "") + Cito(r, NombreGuardado(r, t.Columnas[i].Nombre, destino));
    return s + ")";
}

}  // namespace tarvilo::destinos
