// What sets one release of an engine's script apart, as data: its traits,
// the rules its names meet and what its foreign keys take. The statement
// writers read these records instead of branching on the engine where the
// difference is only a word, a mark or an order.
#pragma once

#include <array>
#include <vector>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvilo {

struct TableDef;

// The release a script is written for: the one the engine's caption names,
// or today's.
enum class Version : std::uint8_t { Original, Actual };

// When a suffix applies, against the name the equivalence table gives the
// field's type now.
enum class Condicion : std::uint8_t { Nunca, Siempre, SoloSi, SalvoSi };

struct SufijoTipo {
    Condicion Cuando = Condicion::Nunca;
    std::string_view Nombre;  // the name SoloSi / SalvoSi compare with
    std::string_view Texto;
};

struct RasgosMotor {
    // Comment lines: Abre + text + Cierra; no comment lines at all when false.
    bool Comentarios;
    std::string_view ComentarioAbre;
    std::string_view ComentarioCierra;

    // Identifier quotes for names that are not plain identifiers.
    char ComillaAbre;
    char ComillaCierra;
    // Key and index statements name the table and the index in quotes, and
    // under the schema when there is one (Oracle).
    bool CitaEnClaves;
    // Objects may be written under a schema the user gives (Oracle).
    bool AdmiteEsquema;

    // Ends DROP, sequence, index and grant statements: "", ";" or ".".
    std::string_view Terminador;
    // The DROP statement of a table, in lines separated by "\n": %T the
    // table, %L the same inside a '...' literal, %E the terminator.
    std::string_view BorraTabla;
    // With Drop: no DROP statement, the table is created by RECREATE TABLE,
    // which drops it only when it exists (Firebird).
    bool Recrea;

    // Sequences or generators for autonumber fields (empty Crea: none).
    std::string_view SecuenciaBorra;
    std::string_view SecuenciaCrea;
    std::string_view SecuenciaSufijo;
    // The table is dropped inside each sequence block, before the sequence.
    bool BorraTablaEnSecuencia;

    // Column clauses.
    std::string_view AutoIncremento;  // %t: the Long type, %s: sequence name
    // The autonumber that is the table's whole primary key, ascending, holds
    // the key in its own clause (AutoIncremento), and the key clause is not
    // written; any other autonumber is a plain column of
    // AutoIncrementoFueraDeClave, with a comment (SQLite's AUTOINCREMENT).
    bool ClaveEnAutonumerico;
    std::string_view AutoIncrementoFueraDeClave;
    SufijoTipo SufijoMemo;
    SufijoTipo SufijoBooleano;
    // The default of a memo column that has none of its own.
    SufijoTipo DefectoMemo;
    std::string_view NuloPermitido; // clause when NOT NULL is not needed
    std::string_view PalabraDefault;
    // What a backslash inside a '...' literal becomes: where literals treat
    // it as an escape it may neither end nor change the literal.
    std::string_view BarraInvertida;
    bool DefaultAntesQueNulo;
    std::string_view SufijoCase;    // after Text and Memo clauses
    // The type of a Date/Time column that the engine writes apart from its
    // type table (the upper-cased table and column); empty for the table's.
    // Null where every column takes the table's.
    std::string_view (*TipoDeFecha)(std::string_view tabla, std::string_view columna);

    // The CREATE TABLE statement: closed after the columns, or left open for
    // an inline key clause that the index stage closes.
    bool ClaveEnLinea;
    bool ComaTrasUltimaColumna;
    // Line that closes a statement closed right after its columns.
    std::string_view CierreColumnas;
    // The storage clause that follows the close of a table and every index
    // (Oracle), after the tablespace when one is given; empty for none.
    std::string_view Almacenamiento;
    // Text of the primary key. Lines separated by "\n"; %T table, %N index,
    // %F columns, %C the index as a constraint (quoted, never under the
    // schema), %S the storage line.
    std::string_view ClavePrimaria;
    // Indexes: blank between table and "(", empty line after each statement.
    std::string_view AntesColumnasIndice;
    bool LineaTrasIndice;
    // Indexes as lines inside the CREATE TABLE statement.
    bool IndicesEnLinea;
    // Descending order belongs to the whole index (CREATE DESCENDING INDEX),
    // not to each column.
    bool IndiceDescendente;
    // Unique indexes stay with their table in the data file, also where the
    // others go to the index file: the foreign keys of the tables' own
    // statements need them before the first row.
    bool UnicosConTabla;
    // What closes a statement that holds its indexes (MySQL), before the
    // table's description and the terminator.
    std::string_view FinTablaEnLinea;

    // The script keeps what Access holds, where the original program's
    // script (false) did not: default expressions translated for the
    // column's type, or left out with the reason (else copied as Access keeps
    // them, only a lone Now(), Date() or Time() translated); multi-value and
    // attachment columns as tables of their own (else out of the script
    // with a comment).
    bool ConservaAccess;
    // Defaults of large-text columns, and defaults that are expressions
    // rather than literals, go between parentheses (MySQL 8).
    bool DefectoTextoLargoEntreParentesis;
    bool DefectoExpresionEntreParentesis;
    // How an index takes a large text or binary column: as any other, by a
    // prefix written after the column, or not at all (empty Prefijo).
    bool IndexaLargas;
    std::string_view PrefijoLarga;
    // The autonumber column must lead an index (InnoDB), written inside the
    // table: where no index of the table starts with it, one is added.
    bool AutonumericoEnIndice;
    // Text columns that must leave the row for it to fit (InnoDB counts
    // inline text against the row): the engine's own rule of which, given
    // the table and the fields an index names (null where rows take any
    // columns); the type they take; the comment before the table that names
    // them, which the columns follow.
    struct {
        std::vector<bool> (*Columnas)(const TableDef& tabla, const std::vector<bool>& indexados);
        std::string_view Tipo;
        std::string_view Nota;
    } FueraDeFila;

    // Descriptions: the statements that keep a table's and a column's
    // (%T the table, %C the column, %V the text as a literal, %t and %c the
    // names as literals), or the clauses that do inside the table's own
    // statement (%V the text as a literal, %D the text within /* */); where
    // the engine has neither, a comment line. The table's clause goes where
    // its statement closes, or, with DescripcionAlAbrir, right after "(".
    std::string_view DescripcionTabla, DescripcionColumna;
    std::string_view DescripcionEnTabla, DescripcionEnColumna;
    bool DescripcionAlAbrir;
    // The longest description the engine keeps, in characters or bytes; 0: any.
    std::uint16_t LargoDescripcionTabla, LargoDescripcionColumna;
    bool DescripcionEnBytes;
    // Before a literal of any text: "N" where it would otherwise lose the
    // characters outside the server's code page (SQL Server).
    std::string_view PrefijoTexto;

    // A validation rule as a CHECK constraint after the table (%T the table,
    // %N the constraint, %X the condition); empty where the engine has none.
    // With ReglasEnTabla, a clause of the table's own statement instead.
    std::string_view AgregaRegla;
    bool ReglasEnTabla;
    // A calculated column as one the engine computes: what follows its name
    // (%t its type, %X the expression); empty for none.
    std::string_view ColumnaGenerada;
    // The grant of rights on a table (%T) to the user (%U); empty where the
    // engine has no users.
    std::string_view Otorga;

    // The longest index key the engine builds, in bytes; 0 where the script
    // meets no limit (or the engine only warns of it). A column of a
    // character type counts BytesPorLetra bytes for each character it may
    // hold, any other column 8 bytes (a number or a date in the key).
    std::uint16_t LargoClave;
    std::uint8_t BytesPorLetra;
    // In a key of several columns, each column takes whole groups of this
    // many bytes and one byte more for each group (Firebird); 0: the
    // columns add up as they are.
    std::uint8_t GrupoClaveCompuesta;
};

// The kinds of names a script writes.
enum class ClaseNombre : std::uint8_t { Tabla, Columna, Indice, Restriccion, Secuencia, Foranea };
inline constexpr int CantidadClases = 6;

// How the engine keeps a kind of name.
enum class Ambito : std::uint8_t {
    Tabla,     // unique only among the names of its kind in one table
    Anota,     // unique in a schema-wide namespace, but the engine never
               // refuses it (it renames what it builds behind it): only noted
    Esquema,   // unique in a schema-wide namespace: renamed when taken
};

// The rules a name must meet on one engine.
struct ReglasNombres {
    // Bare identifiers may hold only ASCII letters, digits and "_".
    bool SoloAscii;
    // Limits count UTF-8 bytes rather than characters.
    bool EnBytes;
    std::array<std::uint16_t, CantidadClases> Limite;
    std::array<Ambito, CantidadClases> Alcance;
    // The namespace of each schema-wide kind: kinds with the same number
    // share one. Unused for kinds of Ambito::Tabla.
    std::array<std::uint8_t, CantidadClases> Espacio;
    // How the primary key's name is kept: as a constraint, as an index, or
    // not at all (the key is written without a name).
    std::optional<ClaseNombre> ClavePrimaria;
};

// What a foreign key may refer to on the engine.
enum class ClaveReferida : std::uint8_t {
    Primaria,     // only the parent's primary key
    Restriccion,  // its primary key or a unique constraint; a unique index is not enough
    IndiceUnico,  // its primary key or any unique index
};

// How alike the two columns of each pair of a foreign key must be.
enum class TiposClave : std::uint8_t {
    Libres,    // any the engine can compare
    SinLargo,  // the same type; the lengths of character and binary types may differ
    Iguales,   // the very same type, length included
};

// Foreign keys on one engine: the statement and what the engine accepts.
struct RasgosForanea {
    // %T the referencing table, %N the key's name, %F its columns, %P the
    // referenced table, %R the referenced columns. The terminator follows.
    std::string_view Sentencia;
    // Written once before the first key to a parent, when the engine needs
    // the parent's primary key declared (%T, %F); empty for none.
    std::string_view DeclaraClave;
    // Tables and key names always in quotes, as the engine's key statements write them.
    bool NombresCitados;
    // The actions the engine has.
    bool BorraEnCascada, BorraANulo, ActualizaEnCascada;
    ClaveReferida Referida;
    TiposClave Tipos;
    // The type an autonumber column has for that comparison; %t the Long type.
    std::string_view TipoAutonumerico;
    // The cascading actions that one statement sets off may reach a table
    // only once: at most one path of cascades between two tables.
    bool CascadasEnArbol;
    // No action may change a column that a CHECK constraint reads (MySQL
    // 8.0 and MariaDB refuse one or the other, whichever comes second).
    bool AccionesSinReglas;
    // Keys are clauses of the child's own statement, which the engine cannot
    // add later (SQLite); Sentencia without the ALTER TABLE.
    bool EnTabla;
    // After a key that closes a cycle of relationships, so that it is
    // checked only when the transaction ends and rows load in any order.
    std::string_view Diferida;
};

}  // namespace tarvilo
