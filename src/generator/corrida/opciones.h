// What a run is asked to do, as the front ends gather it: the bottom of the
// generator, read by every floor above it.
#pragma once

#include "generator/motores/registro.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace tarvilo {

struct OpcionesScript {
    bool Drop = false;
    bool Indices = false;
    bool Default = false;
    bool NotNull = false;
    bool Permisos = false;
    std::string UsrPermisos;
    // "Adaptar a las versiones actuales": scripts for each engine's current release.
    bool Modernas = false;
    // "Relaciones (claves foráneas)": the enforced relationships as foreign keys.
    bool ClavesForaneas = false;
    // "Comentarios (descripciones)": the tables' and columns' descriptions.
    bool Comentarios = false;
    // "Reglas de validación (CHECK)": validation rules, and the text fields
    // that refuse the empty string, as CHECK constraints.
    bool Validaciones = false;
    // "Consultas como vistas": the saved select and union queries as views.
    bool Vistas = false;
    // "Datos (filas de las tablas)": every selected table's rows, after the
    // tables and before the foreign keys and grants.
    bool Datos = false;
};

// The release a run's options ask for.
inline Version VersionDe(const OpcionesScript& opciones)
{
    return opciones.Modernas ? Version::Actual : Version::Original;
}

struct EntradaLista {
    std::string Nombre;  // list name
    bool Seleccionada = false;
};

// Everything a run reads of the wizard's pages, gathered by the front end.
struct ParametrosCorrida {
    std::array<bool, CantidadMotores> CHKScript{};
    std::array<std::string, CantidadMotores> TXTArchivo;  // used exactly as typed
    OpcionesScript Opciones;
    std::string TXTBaseAccess;
    std::string TXTPassword;
    std::vector<EntradaLista> List1;
    // With the rows, the ticked tables whose rows stay out; with the views,
    // the saved queries that become none. By upper-cased name; empty, none.
    std::set<std::string> SinFilas;
    std::set<std::string> SinVista;
};

}  // namespace tarvilo
