// Building expected script text line by line.
#pragma once

#include "generator/escritores.h"

#include <initializer_list>
#include <string>
#include <string_view>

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

}  // namespace tarvilo::prueba
