// The statement writers: from one table's records and its settled names to
// its script text, for one dialect. Nothing here touches a file or the
// user; the run moves the text to the files.
#pragma once

#include "generator/escritores/dialecto.h"
#include "generator/escritores/nombres.h"
#include "generator/corrida/opciones.h"
#include "generator/escritores/preparada.h"
#include "model/esquema.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarvilo {

// What every writer reads besides the table: the engine at the release the
// script is for, and the run's options.
struct Contexto {
    const Dialecto& D;
    const OpcionesScript& Opciones;
};

// A table's text on its way to the files: the data file's and the index
// file's, which are one and the same text when there is no separate index
// file; and the text of its CHECK constraints and descriptions, which a
// script writes with the table and a migration once the rows are in.
struct Destino {
    Destino(std::string& datos, std::string& indices) : Datos(datos), Indices(indices), Despues(datos) {}
    Destino(std::string& datos, std::string& indices, std::string& despues)
        : Datos(datos), Indices(indices), Despues(despues)
    {
    }
    std::string& Datos;
    std::string& Indices;
    std::string& Despues;
};

inline constexpr std::string_view FinLinea = "\r\n";
inline constexpr std::string_view Sangria = "             ";  // column lines and inline clauses

// A write that ends the line.
inline void Linea(std::string& s, std::string_view texto)
{
    s += texto;
    s += FinLinea;
}

// A template's marks ("%" and one letter) replaced by their values in one
// pass, so that a value is never read as a template; with `enLineas`, every
// "\n" of the template is a line end. A mark without a value stays as it is.
void Relleno(std::string& s, std::string_view plantilla, std::initializer_list<std::pair<char, std::string_view>> valores,
             bool enLineas = false);
std::string Relleno(std::string_view plantilla, std::initializer_list<std::pair<char, std::string_view>> valores);

// The type of a field as the engine's script writes it.
struct TipoColumna {
    OrigenTipo Origen = OrigenTipo::Ninguno;
    bool Autonumerico = false;
    // The written type with its suffixes; for an autonumber, the Long type
    // its clause is built on; the unknown-type marker where there is none.
    std::string Nombre;
    // A large text (a memo, or a text moved out of the row) of a current type.
    bool TextoLargo = false;
};

// The type of field i; `aTexto` as ColumnasATexto says for it. CREATE
// TABLE, the foreign keys' type check and the literals all take it from here.
TipoColumna TipoDeColumna(const Contexto& c, const TablaPreparada& t, std::size_t i, bool aTexto);
// The same into `tipo`, whose storage a loop over the columns reuses.
void TipoDeColumna(const Contexto& c, const TablaPreparada& t, std::size_t i, bool aTexto, TipoColumna& tipo);
// The type of field i as a foreign key compares it: an autonumber's as the
// engine's foreign key traits say.
std::string TipoEnClave(const Contexto& c, const TablaPreparada& t, std::size_t i);
// Whether column i is written NOT NULL (an autonumber counts as such).
bool ColumnaNoNula(const Contexto& c, const TablaPreparada& t, std::size_t i);

// The nullability and default of a column, appended after its type.
void NuloDefecto(std::string& s, const Contexto& c, const Field& Campo, bool clave, const TipoColumna& tipo);
// The default of a release that copies it as Access keeps it: a text
// default as the '...' literal, a lone Now(), Date() or Time() of a date
// column as the translator writes it, anything else as it is.
// `tipoEscrito`: the column's type as the script writes it.
std::string ValorDefaultValue(const Dialecto& d, const Field& Campo, std::string_view tipoEscrito = {});
// An Access default expression for the column's type, on a release that
// translates them; an empty Valor says why it is left out. Expresion: it
// is an expression, not a literal.
struct DefectoTraducido {
    std::string Valor;
    std::string Motivo;
    bool Expresion = false;
};
DefectoTraducido TraduzcoDefecto(const Dialecto& d, const Field& campo, std::string_view tipoEscrito);

// The text columns that leave the row so that it fits (RasgosMotor::FueraDeFila).
std::vector<bool> ColumnasATexto(const Contexto& c, const TablaPreparada& t);
// The columns written with a large text or binary type (per field).
std::vector<bool> ColumnasLargas(const Contexto& c, const TablaPreparada& t);
// The autonumber field that leads no index the script writes for its table,
// on an engine that needs one to (RasgosMotor::AutonumericoEnIndice).
std::optional<std::size_t> AutonumericoSinIndice(const Contexto& c, const TablaPreparada& t);
// The autonumber field whose own clause holds the table's primary key
// (RasgosMotor::ClaveEnAutonumerico): the key's one column, ascending.
std::optional<std::size_t> AutonumericoClave(const Contexto& c, const TablaPreparada& t);
// The comment lines a table gets before its statements: defaults left out,
// precisions reduced, columns moved out of the row.
std::vector<std::string> NotasTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n);

// Every stage of one table, from its comment to the end of its statements,
// with the names the naming step settled for it.
void EscriboTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d);

// What a table's own statement holds beyond its columns and key where the
// engine adds nothing later (RasgosForanea::EnTabla, RasgosMotor::
// ReglasEnTabla): foreign keys and CHECKs as clauses, and the comment lines
// about them, which go before the statement.
struct RestriccionesEnTabla {
    std::vector<std::string> Clausulas;
    std::string Notas;
};
// EscriboTabla with the table's foreign keys as clauses of its statement.
void EscriboTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d,
                  const RestriccionesEnTabla& foraneas);

// The stages of EscriboTabla. `tabla` is the table's name as its
// statements write it (Dialecto::AgregoObjeto).
void Autonumeradores(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string_view tabla,
                     std::string& datos, bool& HayAutonumerico);
void EscriboDropTabla(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico);
void EscriboColumnas(const Contexto& c, std::string& datos, const TablaPreparada& t, const NombresTabla& n,
                     std::string_view tabla);
void EscriboClavePrimaria(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos);

// The bytes index k's key takes as the engine counts them against
// RasgosMotor::LargoClave, from the types the script writes.
std::size_t BytesClave(const Contexto& c, const TablaPreparada& t, std::size_t k);
// Whether the table's primary key is longer than the engine builds.
bool ClaveExcede(const Contexto& c, const TablaPreparada& t);
void EscriboIndices(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d);

// Descriptions (OpcionesScript::Comentarios). A clause of the table's own
// statement (RasgosMotor::DescripcionEnTabla or EnColumna) with the text
// as the engine keeps it; nothing for an empty text or clause.
void AgregoDescripcion(std::string& s, const Contexto& c, std::string_view clausula, std::string_view texto,
                       bool deTabla);
// After a table's statements: the statements, or else the comment lines,
// that keep its description and its columns', and a comment line for each
// description cut to the engine's limit.
void EscriboDescripciones(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos);
// The comment lines that say which descriptions the engine's limits cut.
std::vector<std::string> NotasDescripciones(const Contexto& c, const TablaPreparada& t, const NombresTabla& n);

// Validation rules (OpcionesScript::Validaciones), with the names the naming
// step gave their constraints (RegistroNombres::NombroReglas): after a
// table's statements, a CHECK constraint for each rule the engine takes, a
// comment line with the reason for each it does not.
void EscriboReglas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos);
// The same as clauses of the table's own statement, their comment lines
// before it (RasgosMotor::ReglasEnTabla).
void ReglasEnTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, RestriccionesEnTabla& r);

// Calculated columns: whether the engine computes field `campo`'s column
// itself (RasgosMotor::ColumnaGenerada), and the expression it computes.
bool ConColumnaGenerada(const Contexto& c, const Field& campo);
struct ExpresionTraducida;
ExpresionTraducida ColumnaGenerada(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t i);

// Per field, what of the table's script reads it besides queries: "una
// restricción CHECK" for a constraint EscriboReglas writes, "la columna
// calculada X" for a column the engine computes from it; empty for none.
std::vector<std::string> LectoresDeCampos(const Contexto& c, const TablaPreparada& t, const NombresTabla& n);

// After the last table: the grants on every selected table.
void EscriboPermisos(const Contexto& c, const std::vector<EntradaLista>& lista, std::string& indices);

// What a run knows of the tables its relationships reach, for every engine.
// Keys are upper-cased list names.
struct TablasRelacionadas {
    struct Elegida {
        Elegida(std::string nombreLista, TableDef tabla)
            : NombreLista(std::move(nombreLista)), Tabla(std::move(tabla)), Preparada(Tabla, NombreLista)
        {
        }
        Elegida(const Elegida&) = delete;
        Elegida& operator=(const Elegida&) = delete;
        std::string NombreLista;
        TableDef Tabla;
        TablaPreparada Preparada;
    };
    // The selected tables of the enforced relationships between two selected tables.
    std::unordered_map<std::string, Elegida> Elegidas;
    // Every selected table, and every other table the database lists.
    std::unordered_set<std::string> Seleccionadas;
    std::unordered_set<std::string> Listadas;
    // The database's system tables.
    std::unordered_set<std::string> DeSistema;
    // Selected tables left out of the script for damage in the database.
    std::unordered_set<std::string> Omitidas;
};

// The relationships that reach a selected table: a foreign key for each
// one between two selected tables that Access enforces, with the actions
// the engine has, and a comment line for each that is not written or not
// written whole. Nothing when no relationship reaches a selected table.
// Key names go through the naming step of the script.
// Where the keys are clauses of the child's statement (RasgosForanea::
// EnTabla), the relationships of a child whose list name, upper-cased, is
// `hija` become those clauses, with the comment lines about them, and
// EscriboClavesForaneas names only the relationships of no chosen child.
// The keys' parents must be among TablasRelacionadas::Elegidas already.
RestriccionesEnTabla ClavesForaneasEnTabla(const Contexto& c, RegistroNombres& nombres,
                                           const std::vector<Relation>& relaciones, const TablasRelacionadas& t,
                                           const std::string& hija);
void EscriboClavesForaneas(const Contexto& c, RegistroNombres& nombres, const std::vector<Relation>& relaciones,
                           const TablasRelacionadas& t, std::string& indices);

}  // namespace tarvilo
