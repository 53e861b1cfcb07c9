// The naming step: names from the database on their way into SQL. Anyone may
// have written the file, so a name that is not a plain identifier of the
// engine is quoted; a name the engine would refuse as too long or already
// taken is replaced by one it accepts, the same way every time.
#pragma once

#include "generator/escritores/dialecto.h"
#include "generator/escritores/preparada.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvilo {

// The names of one table as the script writes them, upper-cased, shortened
// and made unique, but not yet quoted (the dialect quotes them).
struct NombresTabla {
    std::string Tabla;
    std::vector<std::string> Columnas;    // per field
    std::vector<std::string> Indices;     // per index
    std::vector<std::string> Secuencias;  // per field; empty but for the autonumbers whose sequence is written
    // Each shortened name beside the name it stands for.
    std::vector<std::pair<std::string, std::string>> Acortados;
    // How each name above is written on the engine.
    Escritura TablaEscrita = Escritura::PorVer;
    std::vector<Escritura> ColumnasEscritas;
    std::vector<Escritura> IndicesEscritos;
    std::vector<Escritura> SecuenciasEscritas;

    // The CHECK constraints of the table's validation rules, when the
    // naming step is asked for them (RegistroNombres::NombroReglas).
    struct Regla {
        std::size_t Campo;  // the field, or Columnas.size() for the table's own rule
        bool NoVacio;       // the field refuses the empty string
        std::string Nombre;
        Escritura Escrita = Escritura::PorVer;
    };
    std::vector<Regla> Reglas;
};

// A table's name alone, the same wherever it is written: its list name
// upper-cased, shortened where the engine's limit asks.
std::string NombreDeTabla(const Dialecto& d, std::string_view nombreLista);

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
    explicit RegistroNombres(const Dialecto& d) : d_(d) {}

    // Takes the run's table names before any of them is written, so that no
    // index or sequence takes the name of a table that comes later.
    void ConozcoTabla(std::string_view nombreLista);

    // Settles every name one table's statements write and notes the schema-
    // wide ones as used. The names stay valid until the next call.
    const NombresTabla& Nombro(const TablaPreparada& t);

    // Adds to the names Nombro just gave a table those of the CHECK
    // constraints its validation rules become: table + "_" + column + "_CK"
    // (or "_NV" for refusing the empty string), table + "_CK" for its own rule.
    const NombresTabla& NombroReglas(const TablaPreparada& t);

    // The table's name and its columns' as Nombro gave them, at any later
    // time: column names belong to their table, so nothing else bears on them.
    NombresTabla Columnas(const TablaPreparada& t) const;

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
    bool Tomado(ClaseNombre clase, std::uint64_t hash) const;
    void Anoto(ClaseNombre clase, std::uint64_t hash);
    void NombroTabla(const TablaPreparada& t, NombresTabla& n) const;
    void NombroColumnas(const TablaPreparada& t, NombresTabla& n) const;

    const Dialecto& d_;
    ConjuntoHashes usados_;
    // The current table's names, as hashes of their kind and text: a handful,
    // searched in a row.
    std::vector<std::uint64_t> locales_;
    // The foreign key names of each table, where they are unique per table.
    std::unordered_map<std::string, std::vector<std::uint64_t>> foraneas_;
    // The storage of the last table's names, reused.
    NombresTabla actual_;
};

}  // namespace tarvilo
