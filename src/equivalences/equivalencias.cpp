#include "equivalences/equivalencias.h"

namespace tarvilo {

namespace {

using Fila = std::array<std::string_view, CantidadMotores>;

// Cell by cell as shipped; no rule generates it.
constexpr std::array<Fila, FilasEquivalencia> Predeterminados{{
    /* Boolean  */ {"BIT", "BIT", "NUMBER", "BIT", "BIT", "INT", "INTEGER", "INTEGER", "BOOLEAN", "LOGICAL", "INTEGER"},
    /* Byte     */ {"SMALLINT", "SMALLINT", "NUMBER", "SMALLINT", "SMALLINT", "MEDIUMINT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "SMALLINT"},
    /* Integer  */ {"INT", "INT", "NUMBER", "INT", "INT", "INT", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER"},
    /* Long     */ {"INT", "INT", "NUMBER", "INT", "INT", "BIGINT", "INTEGER", "INTEGER", "INT4", "INTEGER", "BIGINT"},
    /* Currency */ {"MONEY", "MONEY", "NUMBER", "MONEY", "MONEY", "DECIMAL", "VARCHAR", "VARCHAR", "VARCHAR", "DECIMAL", "DECIMAL"},
    /* Single   */ {"REAL", "REAL", "NUMBER", "REAL", "REAL", "FLOAT", "FLOAT", "FLOAT", "FLOAT4", "DECIMAL", "FLOAT"},
    /* Double   */ {"FLOAT", "FLOAT", "NUMBER", "FLOAT", "DOUBLE", "DOUBLE", "DOUBLE", "DOUBLE", "FLOAT8", "DECIMAL", "DOUBLE"},
    /* Date     */ {"DATETIME", "DATETIME", "DATE", "DATETIME", "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "DATE", "DATE"},
    /* Binary   */ {"BINARY", "BINARY", "NUMBER", "BINARY", "BINARY", "BINARY", "INTEGER", "BINARY", "BINARY", "INTEGER", "SMALLINT"},
    /* Text     */ {"VARCHAR", "VARCHAR", "VARCHAR2", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "VARCHAR", "CHARACTER", "VARCHAR"},
    /* Memo     */ {"TEXT", "TEXT", "VARCHAR2", "VARCHAR", "TEXT", "TEXT", "VARCHAR", "VARCHAR", "TEXT", "CHARACTER", "VARCHAR"},
    /* OLE      */ {"IMAGE", "IMAGE", "BLOB", "IMAGE", "IMAGE", "LONGBLOB", "IMAGE", "IMAGE", "BYTEA", "IMAGE", "BLOB"},
}};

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

std::string_view NombrePredeterminado(int cual, int fila) { return Predeterminados[fila][cual]; }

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
