#include "generator/escritores.h"
#include "generator/nombres.h"

namespace tarvilo {

namespace {

std::string DropTabla(const Contexto& c, std::string_view tabla)
{
    return std::string(c.R.DropSiExiste ? "DROP TABLE IF EXISTS " : "DROP TABLE ") + NombreTabla(c, tabla) +
           std::string(c.R.Terminador);
}

}  // namespace

void Autonumeradores(const Contexto& c, const TableDef& TDSx, std::string& Nfile, std::string_view Tabla,
                     bool& HayAutonumerico)
{
    const RasgosMotor& r = c.R;
    const NombresTabla& nombres = c.Nombres.De(TDSx, Tabla);
    for (std::size_t i = 0; i < TDSx.Fields.size(); ++i) {
        if (!EsAutonumerico(TDSx.Fields[i])) continue;
        HayAutonumerico = true;
        if (r.SecuenciaCrea.empty()) continue;
        const std::string nombre = NombreObjeto(c, nombres.Secuencias[i]);
        const std::string fin = std::string(r.Terminador);
        Linea(Nfile, "");
        Comentario(Nfile, c.Cual, "Autonumerador");
        if (c.Opciones.Drop) {
            if (r.BorraTablaEnSecuencia) Linea(Nfile, DropTabla(c, Tabla));
            Linea(Nfile, std::string(r.SecuenciaBorra) + nombre + fin);
        }
        Linea(Nfile, std::string(r.SecuenciaCrea) + nombre + std::string(r.SecuenciaSufijo) + fin);
        Linea(Nfile, "");
    }
}

void EscriboDropTabla(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico)
{
    if (!c.Opciones.Drop || c.R.Recrea) return;
    if (c.R.BorraTablaEnSecuencia && HayAutonumerico) return;
    if (c.Cual == 0 || c.Cual == 1) {
        const std::string nombre = NombreTabla(c, tabla);
        Linea(datos, "IF OBJECT_ID('" + DentroDeLiteral(nombre) + "') IS NOT NULL");
        Linea(datos, "    DROP TABLE " + nombre);
        Linea(datos, "GO");
        Linea(datos, "");
        return;
    }
    Linea(datos, DropTabla(c, tabla));
}

}  // namespace tarvilo
