// Which type name each Access field type receives on each engine.
#pragma once

#include "model/motores.h"

#include <array>
#include <string>
#include <string_view>

namespace tarvilo {

inline constexpr int FilasEquivalencia = 12;
inline constexpr int FilasEditables = 11;  // the long binary row is never edited

// Equivalencias(engine, row, column): column 0 the default, 1 the current name.
class TablaEquivalencias {
public:
    TablaEquivalencias() { CargoEquivalencias(); }

    // Writes the built-in defaults into both columns.
    void CargoEquivalencias();

    const std::string& operator()(int cual, int fila, int columna) const { return e_[cual][fila][columna]; }
    std::string& operator()(int cual, int fila, int columna) { return e_[cual][fila][columna]; }
    const std::string& Actual(int cual, int fila) const { return e_[cual][fila][1]; }

    // The user chose this cell's name: it differs from the default, or it was
    // asked for by name (MarcoPropia) even if it equals the default.
    bool Propia(int cual, int fila) const { return propias_[cual][fila] || e_[cual][fila][1] != e_[cual][fila][0]; }
    void MarcoPropia(int cual, int fila) { propias_[cual][fila] = true; }

private:
    std::array<std::array<std::array<std::string, 2>, FilasEquivalencia>, CantidadMotores> e_;
    std::array<std::array<bool, FilasEquivalencia>, CantidadMotores> propias_{};
};

// The built-in default name at (engine, row).
std::string_view NombrePredeterminado(int cual, int fila);

// The rows of the types that the user does not name: Decimal and Replication
// ID (only the current releases' table has a type for them), Large Number
// and Date/Time Extended.
inline constexpr int FilaDecimal = 12;
inline constexpr int FilaGuid = 13;
inline constexpr int FilaBigInt = 14;
inline constexpr int FilaFechaExtendida = 15;
inline constexpr int FilasModernas = 16;

// The type for the engine's current release at (engine, row): a whole type,
// with %n for a field's size and %p, %s for a Decimal's precision and scale.
std::string_view TipoModerno(int cual, int fila);
// The whole type of a row past the equivalence table on the release the
// engine's caption names; empty where that release has none.
std::string_view TipoOriginal(int cual, int fila);

// The largest precision the engine's current release gives a decimal type.
int PrecisionMaxima(int cual);

// "Boolean" .. "Memo", as the editor shows rows 0 to 10.
std::string_view NombreTipoAccess(int fila);
// Row of an editor type name ("Date/Time" -> 7), or -1.
int FilaPorNombreAccess(std::string_view nombre);

// The process-wide settings that the wizard and the editor share.
struct Configuracion {
    TablaEquivalencias Equivalencias;
    std::string TablespaceTablas;
    std::string TablespaceIndices;
    std::string Esquema;
};

// The settings of this process: the wizard's, which the editor changes.
Configuracion& ConfiguracionGlobal();

// The engine whose names the editor shows; set just before it opens.
int& MotorEquivalencia();

}  // namespace tarvilo
