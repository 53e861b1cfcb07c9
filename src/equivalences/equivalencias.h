// Which type name each Access field type receives on each engine.
#pragma once

#include "generator/motores/registro.h"

#include <array>
#include <string>
#include <string_view>

namespace tarvilo {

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
    // The cell goes back to its default, chosen by nobody.
    void QuitoPropia(int cual, int fila)
    {
        propias_[cual][fila] = false;
        e_[cual][fila][1] = e_[cual][fila][0];
    }

private:
    std::array<std::array<std::array<std::string, 2>, FilasEquivalencia>, CantidadMotores> e_;
    std::array<std::array<bool, FilasEquivalencia>, CantidadMotores> propias_{};
};

// The built-in default name at (engine, row), as the engine's file gives it.
std::string_view NombrePredeterminado(int cual, int fila);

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
