// The equivalence editor without its window: the working rows, the grid's
// row fetch and write, and what "Aceptar" stores.
#pragma once

#include "equivalences/equivalencias.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// Column 0 the Access type name, column 1 the engine's type name.
using FilaGrilla = std::array<std::string, 2>;
using FilasEdicion = std::array<FilaGrilla, FilasEditables>;

// A grid row is known by its index written as decimal text.
std::string MarcadorDeFila(int fila);
// The index of a bookmark (blanks around it allowed), or nothing when the
// text is not a whole number.
std::optional<int> FilaDeMarcador(std::string_view marcador);

// The room the grid offers for one fetch: `Capacidad` rows of `Columnas`
// cells, each row with its bookmark. `Filas` says how many came back.
struct BufferFilas {
    BufferFilas(int capacidad, int columnas);

    int Capacidad;
    int Columnas;
    int Filas = 0;
    std::vector<std::string> Marcadores;
    std::vector<std::vector<std::string>> Celdas;  // [row][column]
};

// Fills `buffer` with the rows after (or, backwards, before) the row of
// `inicio`; without `inicio` from the first row (backwards: the last). The
// start row itself never comes back.
void LeoFilasGrilla(std::span<const FilaGrilla> filas, BufferFilas& buffer, std::optional<std::string_view> inicio,
                    bool haciaAtras);

// The grid's write request: one changed row, its bookmark, and one value per
// grid column, empty where the cell did not change. Only columns 1 and up
// are stored; the Access names in column 0 are never overwritten. False when
// the bookmark names no row.
bool GraboFilaGrilla(std::span<FilaGrilla> filas, std::string_view marcador,
                     const std::vector<std::optional<std::string>>& valores);

// The type names the second column offers for engine Cual, in display order.
std::span<const std::string_view> ListaTiposMotor(int Cual);

// The three Oracle boxes as the user left them.
struct TextosOracle {
    std::string Esquema;   // Text3
    std::string Tablas;    // Text1, tablespace for tables
    std::string Indices;   // Text2, tablespace for indexes
};

// One opening of the editor over one engine. Works on its own copy of the
// names; the settings change only through Aceptar, so dropping the editor
// is "Cancelar". It shows the types of the release a run will write: of
// today's, a whole type ("VARCHAR(%n)", %n the field's size, %p and %s a
// Decimal's precision and scale) where the release has one and the user
// chose no name, which is what a changed row then becomes.
class EditorEquivalencias {
public:
    // Throws std::out_of_range for an engine the registry does not list.
    EditorEquivalencias(Configuracion& configuracion, int motor, Version version = Version::Original);

    int Motor() const { return motor_; }
    Version VersionMotor() const { return version_; }
    // The engine writes its objects under a schema, with tablespaces (Oracle):
    // the editor asks for them too.
    bool ConEsquema() const { return MotorDe(motor_).Original->Rasgos->AdmiteEsquema; }

    // Refills the working rows from the defaults (Colu 0) or the current
    // names (Colu 1).
    void CargoTabla(int Colu);

    FilasEdicion& Filas() { return filas_; }
    const FilasEdicion& Filas() const { return filas_; }

    // What the Oracle boxes show when the editor opens: the stored settings,
    // trimmed; empty for any other engine.
    TextosOracle TextosIniciales() const;

    // Stores the working rows as the engine's current names and, for
    // Oracle, the boxes trimmed.
    void Aceptar(const TextosOracle& cajas);

private:
    // What row `fila` shows from the defaults (0) or the current names (1).
    std::string Mostrado(int fila, int columna) const;
    // The release's whole type of the row, or nothing where it takes the equivalence's name.
    std::optional<std::string_view> TipoCompleto(int fila) const;

    Configuracion& configuracion_;
    int motor_;
    Version version_;
    FilasEdicion filas_;
};

}  // namespace tarvilo
