// Building expected script text line by line, and writing tables the way a
// run writes them.
#pragma once

#include "generator/escritores/escritores.h"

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

// One engine as a run holds it: its dialect for the options' release, the
// writers' context and the names its script has used.
struct MotorPrueba {
    MotorPrueba(int cual, const OpcionesScript& op = {}, const Configuracion& config = {})
        : Opciones(op), Config(config), D(cual, VersionDe(Opciones), Config), C{D, Opciones}, Nombres(D)
    {
    }
    OpcionesScript Opciones;
    Configuracion Config;
    Dialecto D;
    Contexto C;
    RegistroNombres Nombres;
};

// The engine at the release its caption names, with the built-in type names.
inline Dialecto Original(int cual)
{
    static const Configuracion predeterminada;
    return Dialecto(cual, Version::Original, predeterminada);
}

// A table prepared under its list name, which it keeps.
struct Preparada {
    explicit Preparada(const TableDef& t) : Lista(NombreLista(t.Name)), T(t, Lista) {}
    std::string Lista;
    TablaPreparada T;
};

// One table's text: data and, when the engine has one, the index file's.
struct TextoTabla {
    std::string datos;
    std::string indices;
};

// A table through the naming step and every writer, as a run writes it.
inline void EscriboEn(MotorPrueba& m, const TableDef& t, Destino& d)
{
    const Preparada p(t);
    const NombresTabla* n = &m.Nombres.Nombro(p.T);
    if (m.Opciones.Validaciones) n = &m.Nombres.NombroReglas(p.T);
    EscriboTabla(m.C, p.T, *n, d);
}

inline TextoTabla EscriboUna(int cual, const TableDef& t, const OpcionesScript& op = {},
                             const Configuracion& config = Configuracion{}, bool separado = false)
{
    MotorPrueba m(cual, op, config);
    TextoTabla r;
    Destino d{r.datos, separado ? r.indices : r.datos};
    EscriboEn(m, t, d);
    return r;
}

// Several tables through one engine, as one run writes them: the names of
// the earlier tables are taken for the later ones.
inline TextoTabla EscriboVarias(int cual, const std::vector<TableDef>& tablas, const OpcionesScript& op = {},
                                const Configuracion& config = Configuracion{})
{
    MotorPrueba m(cual, op, config);
    for (const TableDef& t : tablas) m.Nombres.ConozcoTabla(NombreLista(t.Name));
    TextoTabla r;
    Destino d{r.datos, r.datos};
    for (const TableDef& t : tablas) EscriboEn(m, t, d);
    return r;
}

// The names the naming step gives a table on a fresh script.
inline NombresTabla NombresDe(int cual, const TableDef& t, const OpcionesScript& op = {})
{
    MotorPrueba m(cual, op);
    const Preparada p(t);
    return m.Nombres.Nombro(p.T);
}

// The clause after a field's type, the field a key column where the
// primary-key field list `lista` names it.
inline std::string Clausula(int cual, const Field& campo, const OpcionesScript& op, std::string_view lista,
                            const Configuracion& config = {})
{
    MotorPrueba m(cual, op, config);
    const TableDef t{"T", 0, {campo}, {}};
    const Preparada p(t);
    std::string s;
    NuloDefecto(s, m.C, campo, EnListaCamposPK(lista, campo.Name), TipoDeColumna(m.C, p.T, 0, false));
    return s;
}

}  // namespace tarvilo::prueba
