#include "equivalences/equivalencias.h"

namespace tarvilo {

namespace {

constexpr std::array<std::string_view, FilasEditables> NombresAccess{
    "Boolean", "Byte", "Integer", "Long", "Currency", "Single", "Double", "Date/Time", "Binary", "Text", "Memo"};

}  // namespace

void TablaEquivalencias::CargoEquivalencias()
{
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (int fila = 0; fila < FilasEquivalencia; ++fila) {
            const std::string nombre(NombrePredeterminado(cual, fila));
            e_[cual][fila][0] = nombre;
            e_[cual][fila][1] = nombre;
        }
}

std::string_view NombrePredeterminado(int cual, int fila) { return MotorDe(cual).Equivalencias.Valor[fila]; }

std::string_view NombreTipoAccess(int fila) { return NombresAccess.at(fila); }

int FilaPorNombreAccess(std::string_view nombre)
{
    for (int fila = 0; fila < FilasEditables; ++fila)
        if (NombresAccess[fila] == nombre) return fila;
    return -1;
}

Configuracion& ConfiguracionGlobal()
{
    static Configuracion global;
    return global;
}

int& MotorEquivalencia()
{
    static int motor = 0;
    return motor;
}

}  // namespace tarvilo
