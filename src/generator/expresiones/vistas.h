// The saved queries as views: every select and union query that reads only
// the run's tables (and other such queries) becomes CREATE VIEW in the
// engine's SQL, each after the views it reads; the others are named in a
// comment line with the reason, and so is what a view leaves out.
#pragma once

#include "generator/escritores/dialecto.h"
#include "generator/expresiones/expresiones.h"
#include "model/consultas.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvilo {

// A table of the run as a view reads it: its name and each field's as the
// script wrote them.
struct TablaDeVista {
    std::string Nombre;                     // written, under the schema when there is one
    std::vector<std::string> Campos;        // Access names, upper-cased
    std::vector<std::string> Columnas;      // written
    std::vector<ClaseValor> Clases;
    std::vector<std::string> Clave;         // the primary key's fields, upper-cased
    std::vector<bool> Decimales = {};       // Currency or Decimal
};

struct VistaOmitida {
    std::string Consulta;
    std::string Motivo;
};

struct VistasEscritas {
    std::vector<std::string> Nombres;  // the queries written as views, in the order written
    std::vector<VistaOmitida> Omitidas;
    // The row sources of forms and reports (EsOrigenDeAccess), named in one line.
    std::vector<std::string> OrigenesDeAccess;
};

// `tablas`: the run's tables by upper-cased list name. Appends the views and
// their comment lines to `texto`. A query named in `fuera` (upper-cased)
// that could be a view is none, as the user asked, and says so.
VistasEscritas EscriboVistas(const Dialecto& d, const std::vector<Consulta>& consultas,
                             const std::unordered_map<std::string, TablaDeVista>& tablas, std::string& texto,
                             const std::set<std::string>& fuera = {});

// Why a row source of Access's forms and reports is no view.
inline constexpr std::string_view MotivoOrigenDeAccess =
    "es un origen de filas que Access guarda para un formulario o un informe";

// The sentence the run's summary gives an omitted query.
std::string TextoOmitida(const VistaOmitida& o);
// The one sentence for all of Access's own row sources.
std::string TextoOrigenes(const std::vector<std::string>& nombres);

// A SELECT of Access SQL as written (a part of a union, a subquery) read
// into a query; nullopt with `motivo` said when it cannot be read.
std::optional<Consulta> LeoSelect(std::string_view sql, std::string& motivo);

}  // namespace tarvilo
