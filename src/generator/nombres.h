// Names from the database on their way into SQL. Anyone may have written the
// file, so a name that is not a plain identifier of the engine is quoted; a
// name the engine would refuse as too long or already taken is replaced by
// one it accepts, the same way every time.
#pragma once

#include "generator/rasgos.h"
#include "model/esquema.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvilo {

struct TablaPreparada;

// The name upper-cased; bare when plain, else in the engine's quotes with the
// closing quote doubled inside. Plain: letters, digits and "_" (ASCII only
// where the engine says so), not starting with a digit, not a reserved word.
std::string Identificador(int cual, std::string_view nombre);

// The name upper-cased and always in the engine's quotes.
std::string Citado(int cual, std::string_view nombre);

// True for a reserved word of the engine (the word given in upper case).
bool EsReservada(int cual, std::string_view mayusculas);
// The engines for which the word is reserved: bit Cual set for each.
std::uint16_t MascaraReservada(std::string_view mayusculas);

// What the naming step asks of a name, whatever the engine: worked out once
// and read by every engine's script.
struct FormaNombre {
    std::string Mayusculas;
    // Characters of the upper-case form, or its bytes when it is not UTF-8:
    // what a limit in characters counts.
    std::size_t Caracteres = 0;
    bool SimpleAscii = false;    // ASCII letters, digits and "_", not starting with a digit
    bool Simple = false;         // the same with letters of any alphabet
    std::uint16_t Reservada = 0; // MascaraReservada of the upper-case form
    std::uint64_t Hash = 0;      // of the upper-case form, as the registers of used names keep it
};
FormaNombre FormaDe(std::string_view nombre);

// How a settled name is written on one engine: bare, in its quotes, or
// left for Identificador to decide (a name made by the naming step).
enum class Escritura : std::uint8_t { Desnudo, Citado, PorVer };

// Doubles every occurrence of `c`.
std::string Duplicar(std::string_view texto, char c);

// Text that stands inside a '...' literal: apostrophes doubled.
inline std::string DentroDeLiteral(std::string_view texto) { return Duplicar(texto, '\''); }
// The same for engine Cual, whose literals may read a backslash as an escape.
std::string DentroDeLiteral(int cual, std::string_view texto);

// The sequence or generator name of an autonumber field: table "_" field.
std::string NombreSecuencia(std::string_view tabla, std::string_view campo);

// Length of a name as the engine counts it against its limit.
std::size_t LargoNombre(int cual, std::string_view nombre);

// `nombre` cut to fit `limite` with room for a short hash of `semilla`:
// a prefix, "_" and six hexadecimal digits.
std::string AcortoNombre(int cual, std::string_view nombre, std::size_t limite, std::string_view semilla);

// The names of one table as the script writes them, upper-cased, shortened
// and made unique, but not yet quoted (Identificador quotes them).
struct NombresTabla {
    std::string Tabla;
    std::vector<std::string> Columnas;    // per field
    std::vector<std::string> Indices;     // per index
    std::vector<std::string> Secuencias;  // per field; empty for all but autonumbers
    // Each shortened name beside the name it stands for.
    std::vector<std::pair<std::string, std::string>> Acortados;
    // How each name above is written on the engine.
    Escritura TablaEscrita = Escritura::PorVer;
    std::vector<Escritura> ColumnasEscritas;
    std::vector<Escritura> IndicesEscritos;
    std::vector<Escritura> SecuenciasEscritas;

    // The written name of a key column given by its Access name.
    std::string Columna(const TableDef& tdf, std::string_view nombreAccess) const;
};

// 64-bit hashes in one flat table: a look-up reads one place in memory
// where a node-based set follows a pointer per entry.
class ConjuntoHashes {
public:
    bool Contiene(std::uint64_t h) const;
    void Inserto(std::uint64_t h);

private:
    std::size_t Casilla(std::uint64_t h) const;
    std::vector<std::uint64_t> casillas_;  // 0: free
    std::size_t cuantos_ = 0;
    int bits_ = 0;
};

// What one engine's script has already used, for the whole script: data file
// and index file alike, since both load into one database. Only the schema-
// wide names are kept, as 64-bit hashes.
class RegistroNombres {
public:
    explicit RegistroNombres(int cual) : cual_(cual) {}

    // Takes the run's table names before any of them is written, so that no
    // index or sequence takes the name of a table that comes later.
    void ConozcoTabla(std::string_view nombreLista);

    // The table's name alone, the same wherever it is written.
    std::string Tabla(std::string_view nombreLista) const;

    // All names of one table. The first call for a table settles them and
    // notes them as used; later calls for the same table give the same.
    const NombresTabla& De(const TableDef& tdf, std::string_view nombreLista);
    // The same for a table prepared once for every engine.
    const NombresTabla& De(const TablaPreparada& t);

    // The table's name and its columns' as De gave them, at any later time:
    // column names belong to their table, so nothing else bears on them.
    NombresTabla Columnas(const TableDef& tdf, std::string_view nombreLista);

    // The name of a foreign key of the table whose list name, upper-cased,
    // is `tabla`, given as Access has it; settled and noted as used. A
    // shortened name is added to `acortados` beside the Access name.
    std::string Foranea(std::string_view tabla, std::string_view nombre,
                        std::vector<std::pair<std::string, std::string>>& acortados);

private:
    // `compuesto` gives table + "_" + name when it is needed.
    template <typename Compuesto>
    Escritura Unico(ClaseNombre clase, const FormaNombre& f, Compuesto compuesto, NombresTabla& n,
                    std::string_view original, std::string& destino);
    std::size_t Largo(const FormaNombre& f) const;
    bool Tomado(ClaseNombre clase, std::uint64_t hash) const;
    void Anoto(ClaseNombre clase, std::uint64_t hash);
    Escritura EscrituraDe(const FormaNombre& f) const;
    void Columnas(const TablaPreparada& t, NombresTabla& n);

    void NombroTabla(const TablaPreparada& t, NombresTabla& n);

    int cual_;
    ConjuntoHashes usados_;
    // The current table's names, as hashes of their kind and text: a handful,
    // searched in a row.
    std::vector<std::uint64_t> locales_;
    // The foreign key names of each table, where they are unique per table.
    std::unordered_map<std::string, std::vector<std::uint64_t>> foraneas_;
    const TableDef* tablaActual_ = nullptr;
    std::string listaActual_;
    NombresTabla actual_;
};

}  // namespace tarvilo
