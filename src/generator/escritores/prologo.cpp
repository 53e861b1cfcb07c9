/*
 * Writes what comes before a table's CREATE: for each autonumber a sequence, with its DROP when
 * drops are asked for, and the table's own DROP. Autonumeradores must run first, because it sets
 * HayAutonumerico, and EscriboDropTabla reads that to learn whether the sequence block already
 * dropped the table.
 */
#include "generator/escritores/escritores.h"

namespace tarvilo {

namespace {

// Fills the engine's drop template. %T is the table name as written, %L is that name inside a
// literal (built only when the template uses it), and %E is the terminator.
void BorroTabla(const Contexto& c, std::string& s, std::string_view tabla)
{
    std::string literal;
    if (c.D.R.BorraTabla.find("%L") != std::string_view::npos) c.D.AgregoDentroDeLiteral(literal, tabla);
    Relleno(s, c.D.R.BorraTabla, {{'T', tabla}, {'L', literal}, {'E', c.D.R.Terminador}}, true);
    s += FinLinea;
}

}  // namespace

void Autonumeradores(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string_view tabla,
                     std::string& datos, bool& HayAutonumerico)
{
    const RasgosMotor& r = c.D.R;
    const TableDef& tdf = t.Tdf;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        if (!EsAutonumerico(tdf.Fields[i])) continue;
        HayAutonumerico = true;
        // HayAutonumerico is set even when the engine writes no sequence.
        if (r.SecuenciaCrea.empty()) continue;
        std::string nombre;
        c.D.AgregoObjeto(nombre, n.Secuencias[i], n.SecuenciasEscritas[i]);
        Linea(datos, "");
        c.D.Comentario(datos, "Autonumerador");
        if (c.Opciones.Drop) {
            // Where BorraTablaEnSecuencia holds, the table is dropped before its sequence.
            if (r.BorraTablaEnSecuencia) BorroTabla(c, datos, tabla);
            datos += r.SecuenciaBorra;
            datos += nombre;
            Linea(datos, r.Terminador);
        }
        datos += r.SecuenciaCrea;
        datos += nombre;
        datos += r.SecuenciaSufijo;
        Linea(datos, r.Terminador);
        Linea(datos, "");
    }
}

void EscriboDropTabla(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico)
{
    if (!c.Opciones.Drop || c.D.R.Recrea) return;
    // No second DROP is written where the sequence block already wrote one.
    if (c.D.R.BorraTablaEnSecuencia && HayAutonumerico) return;
    BorroTabla(c, datos, tabla);
}

}  // namespace tarvilo
