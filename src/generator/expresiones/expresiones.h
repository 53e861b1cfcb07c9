// Access expressions (validation rules, defaults, calculated columns, the
// queries of views) read into a tree and written back in one engine's SQL,
// or left out with the reason. The tree knows nothing of engines; the
// printer reads what differs from the dialect's SintaxisExpresion. Access's
// functions are known here and nowhere else.
#pragma once

#include "generator/escritores/dialecto.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// Where the translated text goes: engines allow less in a CHECK constraint,
// a generated column and a column's default (of a column that holds a
// date alone, or of any other) than in a view.
enum class UsoExpresion : std::uint8_t { Check, Generada, Vista, Defecto, DefectoDeFecha };

// An empty Texto: the expression has no translation, and Motivo says why.
struct ExpresionTraducida {
    std::string Texto;
    std::string Motivo;
};

// What a value is, as far as the expression shows it.
enum class ClaseValor : std::uint8_t { Desconocida, Logica, Numero, Texto, Fecha };

// What a field of an Access type holds.
ClaseValor ClaseDeCampo(int type);

// The place of the ")" that brings `abiertos` open parentheses, counted
// from `desde`, to none; npos when there is none. Quotes and brackets may
// hold parentheses.
std::size_t CierreParentesis(std::string_view texto, std::size_t desde, int abiertos);

// `columna`: the Access name of the column a column rule refers to
// implicitly, written through `nombreCampo` as any other (empty for a table
// rule or an expression). `nombreCampo`: an Access field name to its
// written, quoted name; nullopt for an unknown field. `claseCampo`, where
// given: what a field holds, which decides how "+" and "&" on it, Nz, and a
// field taken as a condition are written; without it a field is of unknown kind.
ExpresionTraducida TraduzcoExpresion(const Dialecto& d, std::string_view access, UsoExpresion uso,
                                     std::string_view columna,
                                     const std::function<std::optional<std::string>(std::string_view)>& nombreCampo,
                                     const std::function<ClaseValor(std::string_view)>& claseCampo = {});

// What a query tells the translator: each field reference ([Tabla].[Campo],
// [Tabla].*, or [Campo] alone with an empty table) as the view writes it,
// nullopt for one that names nothing of its sources; and each subquery's
// SELECT in the engine's SQL, or nullopt with `motivo` said.
struct CampoConsulta {
    std::string Texto;
    ClaseValor Clase = ClaseValor::Desconocida;
    // The field read as a number, where the engine keeps its digits as text
    // (SintaxisExpresion::DecimalComoNumero); empty: Texto.
    std::string Numero = {};
};
struct ContextoConsulta {
    std::function<std::optional<CampoConsulta>(std::string_view tabla, std::string_view campo)> Campo;
    std::function<std::optional<std::string>(std::string_view select, std::string& motivo)> Subconsulta;
};

// An expression of a saved query, for a view: `condicion` for WHERE, HAVING
// and ON, a value otherwise; `columna` for a column of the SELECT list, of
// which a field alone is the value as the table keeps it. Qualified names,
// aggregates, casts, Format and subqueries are read here and nowhere else.
ExpresionTraducida TraduzcoEnConsulta(const Dialecto& d, std::string_view access, bool condicion,
                                      const ContextoConsulta& consulta, bool columna = false);

// The tree.
enum class TipoNodo : std::uint8_t {
    Numero,     // Texto: the digits as written
    Cadena,     // Texto: the characters
    Fecha,      // Texto: "yyyy-mm-dd hh:mm:ss"; ConHora when a time was written
    Logico,     // Yes/No, True/False, On/Off: Negado for No
    Nulo,
    Campo,      // Texto: the field's name; Tabla: what qualifies it, if anything
    Columna,    // the column a column rule leaves implicit
    Operacion,  // Op over Hijos (one child for unary minus and Not)
    Entre,      // Hijos: value, low, high
    EnLista,    // Hijos: value, then the list
    Como,       // Hijos: value, pattern
    EsNulo,     // Hijos: value
    Llamada,    // Texto: the function's name as written; Hijos: the arguments
    Subconsulta,  // Texto: the SELECT between its parentheses, as written
};

enum class Operador : std::uint8_t {
    Igual, Distinto, Menor, MenorIgual, Mayor, MayorIgual,
    Suma, Resta, Producto, Division, Cociente, Modulo, Potencia, Negativo, Concatena,
    No, Y, O, OExclusivo, Equivale, Implica,
};

struct Nodo {
    TipoNodo Tipo = TipoNodo::Nulo;
    Operador Op = Operador::Igual;
    bool Negado = false;  // Not Between, Not In, Not Like, Is Not Null; No
    bool ConHora = false;
    std::string Texto;
    std::string Tabla;
    std::vector<Nodo> Hijos;
    int Profundidad = 1;  // of the subtree: bounds every walk over it
};

// The deepest tree the reader builds: Access's own limit on nesting is far below.
inline constexpr int ProfundidadMaxima = 200;

struct ExpresionLeida {
    std::optional<Nodo> Arbol;
    std::string Motivo;  // why there is no tree
};

// `reglaDeColumna`: an operand may be left out where the column goes (">=0",
// "Is Null"), and a bare value means the column equals it ("0 Or >100").
ExpresionLeida LeoExpresion(std::string_view access, bool reglaDeColumna);

}  // namespace tarvilo
