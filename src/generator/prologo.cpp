#include "generator/escritores.h"
#include "generator/nombres.h"

namespace tarvilo {

namespace {

void DropTabla(const Contexto& c, std::string& s, std::string_view tabla)
{
    s += c.R.DropSiExiste ? "DROP TABLE IF EXISTS " : "DROP TABLE ";
    s += tabla;
    s += c.R.Terminador;
    s += FinLinea;
}

}  // namespace

void Autonumeradores(const Contexto& c, const TableDef& TDSx, std::string& Nfile, std::string_view Tabla,
                     bool& HayAutonumerico)
{
    const NombresTabla& n = c.Nombres.De(TDSx, Tabla);
    Autonumeradores(c, TablaPreparada(TDSx, Tabla), n, NombreObjeto(c, n.Tabla), Nfile, HayAutonumerico);
}

void Autonumeradores(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string_view tabla,
                     std::string& datos, bool& HayAutonumerico)
{
    const RasgosMotor& r = c.R;
    const TableDef& tdf = t.Tdf;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        if (!EsAutonumerico(tdf.Fields[i])) continue;
        HayAutonumerico = true;
        if (r.SecuenciaCrea.empty()) continue;
        std::string nombre;
        if (UsaEsquema(c))
            nombre = ConEsquema(c, n.Secuencias[i]);
        else
            AgregoIdentificador(nombre, c.Cual, n.Secuencias[i], n.SecuenciasEscritas[i]);
        Linea(datos, "");
        Comentario(datos, c.Cual, "Autonumerador");
        if (c.Opciones.Drop) {
            if (r.BorraTablaEnSecuencia) DropTabla(c, datos, tabla);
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
    EscriboDropComo(c, datos, NombreTabla(c, tabla), HayAutonumerico);
}

void EscriboDropComo(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico)
{
    if (!c.Opciones.Drop || c.R.Recrea) return;
    if (c.R.BorraTablaEnSecuencia && HayAutonumerico) return;
    if (c.Cual == 0 || c.Cual == 1) {
        datos += "IF OBJECT_ID('";
        for (char x : tabla) {
            datos += x;
            if (x == '\'') datos += x;
        }
        Linea(datos, "') IS NOT NULL");
        datos += "    DROP TABLE ";
        Linea(datos, tabla);
        Linea(datos, "GO");
        Linea(datos, "");
        return;
    }
    DropTabla(c, datos, tabla);
}

}  // namespace tarvilo
