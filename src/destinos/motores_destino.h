// Inside the library: each engine's connection, and what they share.
#pragma once

#include "destinos/conexion.h"
#include "destinos/rasgos_destino.h"

#include <memory>

namespace tarvilo::destinos {

std::unique_ptr<Conexion> ConectoPostgres(const Destino& destino, const Acceso& acceso);
std::unique_ptr<Conexion> ConectoMariaDB(const Destino& destino, const Acceso& acceso);
std::unique_ptr<Conexion> ConectoFirebird(const Destino& destino, const Acceso& acceso);
std::unique_ptr<Conexion> ConectoSqlite(const Destino& destino, const Acceso& acceso);

// The rows of a source in batches of up to `filas` rows or about `bytes`
// bytes of values, whichever comes first; the vectors are reused, so
// memory stays that of one batch. (Reading the next batch on a thread of
// its own while the last one was sent was measured: over bigdata.mdb it
// saved nothing on Firebird or SQLite, whose engines set the pace.)
class Lotes {
public:
    Lotes(FilasTabla& origen, std::size_t filas, std::size_t bytes) : origen_(origen), filas_(filas), bytes_(bytes) {}
    // The next batch, valid until the next call; empty after the last row.
    std::span<std::vector<Valor>> Siguiente();

private:
    FilasTabla& origen_;
    std::size_t filas_, bytes_;
    std::vector<std::vector<Valor>> lote_;
    bool fin_ = false;
};

// The column list "(a, b, c)" with each name quoted again from the name the
// engine keeps.
std::string ListaColumnas(const RasgosDestino& r, const TablaDestino& t, const std::string& destino);

// "SELECT a, b FROM t [ORDER BY ...]", each column through `expresion`
// (the quoted name and the column) where the engine must give it another
// form to read it exactly.
template <typename Expresion>
std::string SelectDe(const RasgosDestino& r, const TablaDestino& t, std::span<const std::size_t> orden,
                     const std::string& destino, Expresion expresion)
{
    std::string s = "SELECT ";
    for (std::size_t i = 0; i < t.Columnas.size(); ++i)
        s += (i ? ", " : "") + expresion(Cito(r, NombreGuardado(r, t.Columnas[i].Nombre, destino)), t.Columnas[i]);
    if (t.Columnas.empty()) s += "1";
    s += " FROM " + Cito(r, NombreGuardado(r, t.Nombre, destino));
    for (std::size_t k = 0; k < orden.size(); ++k)
        s += (k ? ", " : " ORDER BY ") + Cito(r, NombreGuardado(r, t.Columnas.at(orden[k]).Nombre, destino));
    return s;
}

// The name the engine keeps for a table as the dialect writes it.
inline std::string Guardado(MotorDestino m, std::string_view escrito, const std::string& destino)
{
    return NombreGuardado(RasgosDe(m), escrito, destino);
}

}  // namespace tarvilo::destinos
