// Building expected script text line by line.
#pragma once

#include "generator/escritores.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::prueba {

// Lines joined by CR LF, each one ended.
inline std::string L(std::initializer_list<std::string_view> lineas)
{
    std::string s;
    for (std::string_view l : lineas) {
        s += l;
        s += "\r\n";
    }
    return s;
}

// The same, the last line left open.
inline std::string Abierto(std::initializer_list<std::string_view> lineas)
{
    std::string s = L(lineas);
    s.resize(s.size() - 2);
    return s;
}

// One table's text for engine `cual`: data and, when `separado`, the index file.
struct TextoTabla {
    std::string datos;
    std::string indices;
};

inline TextoTabla EscriboUna(int cual, const TableDef& t, const OpcionesScript& op = {},
                             const Configuracion& config = Configuracion{}, bool separado = false)
{
    TextoTabla r;
    Destino d{r.datos, separado ? r.indices : r.datos};
    EscriboTabla(Contexto(cual, op, config), t, NombreLista(t.Name), d);
    return r;
}

// Several tables through one Contexto, as one run writes them: the names of
// the earlier tables are taken for the later ones.
inline TextoTabla EscriboVarias(int cual, const std::vector<TableDef>& tablas, const OpcionesScript& op = {},
                                const Configuracion& config = Configuracion{})
{
    std::vector<EntradaLista> lista;
    for (const TableDef& t : tablas) lista.push_back({NombreLista(t.Name), true});
    const Contexto c(cual, op, config, lista);
    TextoTabla r;
    Destino d{r.datos, r.datos};
    for (const TableDef& t : tablas) EscriboTabla(c, t, NombreLista(t.Name), d);
    return r;
}

}  // namespace tarvilo::prueba
