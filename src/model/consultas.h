// The saved queries of a database as Access keeps them: each part of a query
// in its place, every expression in Access's own text (the expression
// translator reads them later), and the SQL that Access shows for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// The kind of a query, numbered as DAO's QueryDef.Type numbers it.
namespace consulta {
inline constexpr int Seleccion = 0;             // SELECT
inline constexpr int ReferenciasCruzadas = 16;  // TRANSFORM ... SELECT ... PIVOT
inline constexpr int Eliminacion = 32;          // DELETE
inline constexpr int Actualizacion = 48;        // UPDATE
inline constexpr int DatosAnexados = 64;        // INSERT INTO
inline constexpr int CreacionTabla = 80;        // SELECT ... INTO
inline constexpr int DefinicionDatos = 96;      // CREATE, ALTER, DROP...
inline constexpr int PasoATraves = 112;         // SQL sent as it is to an ODBC server
inline constexpr int Union = 128;               // SELECT ... UNION SELECT ...
inline constexpr int Desconocida = -1;          // a query whose rows do not say its kind
}  // namespace consulta

// The kinds of join.
namespace combinacion {
inline constexpr int Interna = 1;    // INNER JOIN
inline constexpr int Izquierda = 2;  // LEFT JOIN
inline constexpr int Derecha = 3;    // RIGHT JOIN
}  // namespace combinacion

// A PARAMETERS entry.
struct ParametroConsulta {
    std::string Name;       // as declared: "Beginning Date", "Forms!Orders!OrderID"
    std::int16_t Type = 0;  // a field type code (namespace tipo); 0 for Access's "Value"
    std::int32_t Size = 0;  // a Text parameter's characters; 0 when not declared
    bool operator==(const ParametroConsulta&) const = default;
};

// An output column; in an update query, one assignment of its SET.
struct ColumnaConsulta {
    std::string Expression;
    std::string Alias{};    // AS; empty when none
    std::string Destino{};  // update: the field it sets; append: the field it fills
    bool operator==(const ColumnaConsulta&) const = default;
};

// An item of FROM: a table or a query, or a subquery.
struct TablaConsulta {
    std::string Name;            // empty for a subquery
    std::string Alias{};
    std::string Subconsulta{};   // the SELECT of a subquery
    bool operator==(const TablaConsulta&) const = default;
};

// One join between two items of FROM, named by their alias (their name when
// they have none).
struct CombinacionConsulta {
    int Tipo = combinacion::Interna;
    std::string Izquierda;
    std::string Derecha;
    std::string On;
    bool operator==(const CombinacionConsulta&) const = default;
};

struct OrdenConsulta {
    std::string Expression;
    bool Descendente = false;
    bool operator==(const OrdenConsulta&) const = default;
};

struct Consulta {
    std::string Name;
    int Type = consulta::Seleccion;
    // The options of SELECT.
    bool Todos = false;        // "*": every field of the sources, after the columns
    bool Distinct = false;
    bool DistinctRow = false;
    std::string Top{};         // the n of TOP n as Access keeps it; empty when none
    bool Percent = false;      // TOP n PERCENT
    bool OwnerAccess = false;  // WITH OWNERACCESS OPTION
    std::vector<ParametroConsulta> Parametros{};
    // Append and make-table: the table written, and the database that holds
    // it (with its kind, "dBASE IV;"...) when it is not this one. An append
    // query with Valores adds one row: its columns are the values.
    std::string Destino{};
    std::string BaseDestino{};
    std::string TipoBaseDestino{};
    bool Valores = false;
    // Crosstab: the value of each cell (TRANSFORM); Columnas are the row headings.
    ColumnaConsulta Transform{};
    std::vector<ColumnaConsulta> Columnas{};
    std::vector<TablaConsulta> Tablas{};
    // FROM ... IN: the database of the sources, when it is not this one.
    std::string BaseOrigen{};
    std::string TipoBaseOrigen{};
    // In the order in which Access nests them (see FromDe).
    std::vector<CombinacionConsulta> Combinaciones{};
    std::string Where{};
    std::vector<std::string> GroupBy{};
    std::string Having{};
    std::vector<OrdenConsulta> OrderBy{};
    // Crosstab: the column headings (PIVOT).
    ColumnaConsulta Pivot{};
    // Union: each SELECT as written (the first may hold further unions),
    // joined by UNION, or UNION ALL when UnionAll; OrderBy sorts the whole.
    std::vector<std::string> PartesUnion{};
    bool UnionAll = false;
    // Data definition and pass-through: the statement as written; for a
    // pass-through query, the ODBC connection it goes to.
    std::string Sql{};
    std::string Connect{};
    // Why Access's rows of the query cannot be understood, completing a
    // sentence after its name ("tiene en MSysQueries una fila de una clase
    // desconocida (Attribute 12)"); empty when they can. Such a query keeps
    // only its name and, when known, its kind: it is listed with the reason
    // and is never a view.
    std::string Problema{};
    bool operator==(const Consulta&) const = default;
};

// A source of FROM as Access nests it: an item of Tablas, or a join of two
// sources with the ON conditions of every join between them.
struct FuenteConsulta {
    std::size_t Tabla = 0;  // its place in Tablas, when Tipo is 0
    int Tipo = 0;           // 0, or the kind of join (namespace combinacion)
    std::vector<FuenteConsulta> Lados{};  // a join's two sides
    std::vector<std::string> On{};        // a join's conditions, joined by AND
};

// The sources of FROM, separated by commas, as Access nests them: the items
// that no join takes, in their order, then each join in the order of
// Combinaciones, taking the sources that hold its two sides; a join between
// two sources already joined adds its condition to that join. The query
// must hold together (FaltaEnConsulta).
std::vector<FuenteConsulta> FromDe(const Consulta& c);

// What the query lacks or contradicts, completing a sentence after its name
// ("tiene una combinación sin sus dos lados"); none when it holds together
// as Access would save it.
std::optional<std::string> FaltaEnConsulta(const Consulta& c);

// The SQL that Access shows in the query's SQL view, its clauses on lines of
// their own, ending with ";" (data-definition and pass-through queries: their
// statement as written). The query must hold together (FaltaEnConsulta).
std::string SqlAccess(const Consulta& c);

// Whether the query is one of the row sources that Access saves for itself
// behind a form, a report or one of their controls ("~sq_f...", "~sq_r...",
// "~sq_c..."): Access's own, not the user's.
bool EsOrigenDeAccess(const Consulta& c);

// The Spanish name of a kind of query, as Access's Spanish edition calls it
// ("selección", "unión"...); none for a number that is no kind.
std::optional<std::string_view> NombreTipoConsulta(int type);

// The word of Access SQL for the type of a parameter ("DateTime", "Text"...);
// none for a type that a parameter cannot have.
std::optional<std::string_view> TipoParametro(int type);

}  // namespace tarvilo
