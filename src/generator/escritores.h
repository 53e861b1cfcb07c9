// The statement writers: from one table's records to its script text.
// Nothing here touches a file; the run moves the text to the files.
#pragma once

#include "equivalences/equivalencias.h"
#include "generator/corrida.h"
#include "generator/nombres.h"
#include "generator/preparada.h"
#include "generator/rasgos.h"
#include "model/esquema.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarvilo {

// What every writer reads besides the table. One Contexto serves one
// engine's whole run: it carries the names that the engine's script has
// already used, which the writers consult and extend as they go.
struct Contexto {
    int Cual;
    const OpcionesScript Opciones;  // a copy: callers pass temporaries
    const Configuracion& Config;
    const RasgosMotor& R;
    mutable RegistroNombres Nombres;

    // `lista`: the run's tables, whose names no index or sequence may take.
    Contexto(int cual, const OpcionesScript& opciones, const Configuracion& config,
             const std::vector<EntradaLista>& lista = {})
        : Cual(cual), Opciones(opciones), Config(config), R(Rasgos(cual, opciones.Modernas)), Nombres(cual)
    {
        for (const EntradaLista& e : lista)
            if (e.Seleccionada) Nombres.ConozcoTabla(e.Nombre);
    }
};

// A table's text on its way to the files: the data file's and the index
// file's, which are one and the same text when there is no separate index file.
struct Destino {
    std::string& Datos;
    std::string& Indices;
};

inline constexpr std::string_view FinLinea = "\r\n";
inline constexpr std::string_view Sangria = "             ";  // column lines and inline clauses

// A write that ends the line.
inline void Linea(std::string& s, std::string_view texto)
{
    s += texto;
    s += FinLinea;
}

void Comentario(std::string& s, int Scrip, std::string_view Comen);

// A settled name (NombresTabla) appended as Identificador writes it.
void AgregoIdentificador(std::string& s, int cual, std::string_view nombre, Escritura e);
// Appended as Citado writes it.
void AgregoCitado(std::string& s, int cual, std::string_view nombre, Escritura e);

// Oracle names under a schema: "schema"."NAME".
bool UsaEsquema(const Contexto& c);
std::string ConEsquema(const Contexto& c, std::string_view nombre);
// A table, given by its list name: under the schema when there is one, else the safe form.
std::string NombreTabla(const Contexto& c, std::string_view nombreLista);
// A name already settled (NombresTabla): under the schema, else the safe form.
std::string NombreObjeto(const Contexto& c, std::string_view nombre);
// A settled name in Oracle's key and index statements: under the schema, else quoted.
std::string Calificado(const Contexto& c, std::string_view nombre);

// "+A;+B;" for a key on A and B; ";" without a primary index.
std::string ConstruyoListaCamposPK(const TableDef& tabla);

void Autonumeradores(const Contexto& c, const TableDef& TDSx, std::string& Nfile, std::string_view Tabla,
                     bool& HayAutonumerico);
void EscriboDropTabla(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico);
void EscriboColumnas(const Contexto& c, std::string& datos, std::string_view tabla, const TableDef& tdf,
                     std::string_view listaCamposPK);
std::string NuloDefecto(const Contexto& c, const Field& Campo, std::string_view listaCamposPK);
std::string ValorDefaultValue(int Cual, const Field& Campo);

// The key columns of a Fields text, each through the safe form, joined by
// ", "; with `descendentes`, a "-" column is followed by " DESC".
std::string ListaCamposIndice(int cual, std::string_view fields, bool descendentes);
// The same with the table's settled column names.
std::string ListaCamposIndice(const Contexto& c, const TableDef& tdf, const NombresTabla& n, std::string_view fields,
                              bool descendentes);

void EscriboClavePrimaria(const Contexto& c, const TableDef& tdf, std::string_view tabla, std::string& datos);
void EscriboIndices(const Contexto& c, const TableDef& tdf, std::string_view tabla, Destino& d);
void EscriboPermisos(const Contexto& c, const std::vector<EntradaLista>& lista, std::string& indices);

// Foreign keys.
// The type of column i of a table as a foreign key compares it: the
// written type, an autonumber's as the engine's foreign key traits say.
std::string TipoEnClave(const Contexto& c, std::string_view tabla, const TableDef& tdf, std::size_t i);
// Whether column i is written NOT NULL (an autonumber counts as such).
bool ColumnaNoNula(const Contexto& c, const TableDef& tdf, std::size_t i);

// What a run knows of the tables its relationships reach, for every engine.
// Keys are upper-cased list names.
struct TablasRelacionadas {
    struct Elegida {
        std::string NombreLista;
        TableDef Tabla;
    };
    // The selected tables of the enforced relationships between two selected tables.
    std::unordered_map<std::string, Elegida> Elegidas;
    // Every selected table, and every other table the database lists.
    std::unordered_set<std::string> Seleccionadas;
    std::unordered_set<std::string> Listadas;
    // The database's system tables.
    std::unordered_set<std::string> DeSistema;
};

// The relationships that reach a selected table: a foreign key for each
// one between two selected tables that Access enforces, with the actions
// the engine has, and a comment line for each that is not written or not
// written whole. Nothing when no relationship reaches a selected table.
void EscriboClavesForaneas(const Contexto& c, const std::vector<Relation>& relaciones, const TablasRelacionadas& t,
                           std::string& indices);

// The current releases (OpcionesScript::Modernas).
// The type row of a field, Decimal and Replication ID included.
std::optional<int> FilaActual(const Field& campo);
// Whether the current releases' type replaces the equivalence's name: not
// where the user chose the name.
bool UsaTipoActual(const Contexto& c, int fila);
std::string TipoActual(const Contexto& c, const Field& campo, int fila);
// An Access default expression for the column's type; an empty Valor says
// why it is left out.
struct DefectoTraducido {
    std::string Valor;
    std::string Motivo;
};
DefectoTraducido TraduzcoDefecto(const Contexto& c, const Field& campo, std::string_view tipoEscrito);
// MySQL: the text columns that become TEXT so that the row fits in InnoDB.
std::vector<bool> ColumnasATexto(const Contexto& c, const TableDef& tdf);
// The columns written with a large text or binary type (per field).
std::vector<bool> ColumnasLargas(const Contexto& c, const TableDef& tdf);
// The autonumber field that leads no index the script writes for its table,
// on an engine that needs one to (RasgosMotor::AutonumericoEnIndice).
std::optional<std::size_t> AutonumericoSinIndice(const Contexto& c, const TablaPreparada& t);
// The comment lines a table gets before its statements: defaults left out,
// precisions reduced, columns moved out of the row.
std::vector<std::string> NotasActuales(const Contexto& c, const TableDef& tdf, const NombresTabla& n);

// Every stage of one table, from its comment to the end of its statements.
void EscriboTabla(const Contexto& c, const TableDef& tdf, std::string_view nombreLista, Destino& d);
// The same for a table prepared once for all the engines of a run.
void EscriboTabla(const Contexto& c, const TablaPreparada& t, Destino& d);

// The stages of EscriboTabla over a prepared table and its settled names.
// `tabla` is the table's name as its statements write it (NombreObjeto).
void Autonumeradores(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string_view tabla,
                     std::string& datos, bool& HayAutonumerico);
void EscriboDropComo(const Contexto& c, std::string& datos, std::string_view tabla, bool HayAutonumerico);
void EscriboColumnas(const Contexto& c, std::string& datos, const TablaPreparada& t, const NombresTabla& n,
                     std::string_view tabla);
void EscriboClavePrimaria(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos);
void EscriboIndices(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d);

}  // namespace tarvilo
