/*
 * Backs a grid that edits which target type each Access type maps to, for one engine and release.
 * The constructor loads a two-column table in which each row holds the Access type name and the
 * target type shown. The grid then pages through it with LeoFilasGrilla and writes edits with
 * GraboFilaGrilla, where a bookmark is just the row index as text. Aceptar writes the table back
 * into the configuration and marks as the user's own only those types that differ from the
 * release's.
 */
#include "equivalences/editor.h"

#include "model/texto.h"

#include <charconv>
#include <stdexcept>

namespace tarvilo {

namespace {

// MotorDe is called only for what it does with the number; its result is discarded.
void ValidoMotor(int motor) { MotorDe(motor); }

}  // namespace

std::string MarcadorDeFila(int fila) { return std::to_string(fila); }

std::optional<int> FilaDeMarcador(std::string_view marcador)
{
    const std::string_view texto = Recortar(marcador);
    int fila = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), fila);
    // The whole trimmed text must be an integer, so " 7 " reads as 7, while "7a" and "" give
    // nothing.
    if (texto.empty() || error != std::errc{} || fin != texto.data() + texto.size()) return std::nullopt;
    return fila;
}

BufferFilas::BufferFilas(int capacidad, int columnas)
    : Capacidad(capacidad), Columnas(columnas), Marcadores(capacidad),
      Celdas(capacidad, std::vector<std::string>(columnas))
{
}

void LeoFilasGrilla(std::span<const FilaGrilla> filas, BufferFilas& buffer, std::optional<std::string_view> inicio,
                    bool haciaAtras)
{
    buffer.Filas = 0;
    const int ultima = static_cast<int>(filas.size()) - 1;
    const int paso = haciaAtras ? -1 : 1;
    // Without a start, the position sits one past either end, so the first step lands on row 0
    // going forward or on the last row going backwards; with bookmark "5", reading starts at row 6
    // forward or row 4 backwards.
    int p = haciaAtras ? ultima + 1 : -1;
    if (inicio) {
        const auto fila = FilaDeMarcador(*inicio);
        if (!fila) return;  // not a bookmark this grid was given
        p = *fila;
    }
    for (int i = 0; i < buffer.Capacidad; ++i) {
        p += paso;
        if (p < 0 || p > ultima) break;
        buffer.Marcadores[i] = MarcadorDeFila(p);
        // A buffer wider than the rows keeps its extra cells empty.
        for (int j = 0; j < buffer.Columnas; ++j) buffer.Celdas[i][j] = j < 2 ? filas[p][j] : std::string();
        // Filas counts the rows filled so far; it stays 0 when the start is already at an edge.
        buffer.Filas = i + 1;
    }
}

bool GraboFilaGrilla(std::span<FilaGrilla> filas, std::string_view marcador,
                     const std::vector<std::optional<std::string>>& valores)
{
    const auto fila = FilaDeMarcador(marcador);
    if (!fila || *fila < 0 || *fila >= static_cast<int>(filas.size())) return false;
    // Only column 1, the target type, is ever written; column 0, the Access name, and absent
    // values stay as they were.
    for (std::size_t j = 1; j < valores.size() && j < 2; ++j)
        if (valores[j]) filas[*fila][j] = *valores[j];
    return true;
}

std::span<const std::string_view> ListaTiposMotor(int Cual) { return MotorDe(Cual).TiposEditor; }

EditorEquivalencias::EditorEquivalencias(Configuracion& configuracion, int motor, Version version)
    : configuracion_(configuracion), motor_((ValidoMotor(motor), motor)), version_(version)
{
    CargoTabla(1);
}

std::optional<std::string_view> EditorEquivalencias::TipoCompleto(int fila) const
{
    const TablaTipos& tipos = LanzamientoDe(motor_, version_).Tipos;
    const CeldaTipo& celda = tipos[fila];
    if (celda.DeEquivalencia) return std::nullopt;
    return celda.Nombre;
}

std::string EditorEquivalencias::Mostrado(int fila, int columna) const
{
    const auto completo = TipoCompleto(fila);
    // The release's full type name is shown, unless the user has chosen a type for column 1 or the
    // row's type comes from the equivalence table.
    const bool elegido = columna == 1 && configuracion_.Equivalencias.Propia(motor_, fila);
    if (completo && !elegido) return std::string(*completo);
    return configuracion_.Equivalencias(motor_, fila, columna);
}

void EditorEquivalencias::CargoTabla(int Colu)
{
    // Any column other than 0 shows column 1.
    const int columna = Colu == 0 ? 0 : 1;
    filas_ = {};
    for (int r = 0; r < FilasEditables; ++r) {
        filas_[r][0] = NombreTipoAccess(r);
        filas_[r][1] = Mostrado(r, columna);
    }
}

TextosOracle EditorEquivalencias::TextosIniciales() const
{
    if (!ConEsquema()) return {};
    return {std::string(Recortar(configuracion_.Esquema)), std::string(Recortar(configuracion_.TablespaceTablas)),
            std::string(Recortar(configuracion_.TablespaceIndices))};
}

void EditorEquivalencias::Aceptar(const TextosOracle& cajas)
{
    if (ConEsquema()) {
        configuracion_.TablespaceTablas = Recortar(cajas.Tablas);
        configuracion_.TablespaceIndices = Recortar(cajas.Indices);
        configuracion_.Esquema = Recortar(cajas.Esquema);
    }
    TablaEquivalencias& e = configuracion_.Equivalencias;
    for (int r = 0; r < FilasEditables; ++r) {
        const auto completo = TipoCompleto(r);
        // There are three cases: a row with no release type always takes the grid's text; a row
        // set back to the release's type loses the user's mark; any other text is stored and
        // marked as the user's.
        if (!completo) {
            e(motor_, r, 1) = filas_[r][1];
        } else if (filas_[r][1] == *completo) {
            // The release's own type again: no name of the user's in its place.
            if (e.Propia(motor_, r)) e.QuitoPropia(motor_, r);
        } else {
            e(motor_, r, 1) = filas_[r][1];
            e.MarcoPropia(motor_, r);
        }
    }
}

}  // namespace tarvilo
