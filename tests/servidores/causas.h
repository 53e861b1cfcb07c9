// Why a script does not load on a server, recognised from the failing
// statement and the server's report.
#pragma once

#include "servidor.h"

#include <string_view>

namespace tarvilo::prueba {

enum class Causa {
    Carga,             // it loads: no cause
    MarcaDesconocido,  // a field of a type without an equivalence: " *** Desconocido ***"
    TipoInexistente,    // a type name from the equivalence table the engine does not have
    DefectoAccess,     // an Access default expression copied as stored: =No, Now()
    FilaInnoDB,        // a MySQL row longer than InnoDB takes
    NombreRepetido,    // an index, constraint or generator name already used in the database
    DescEnIndice,      // DESC inside an index's column list, which InterBase does not take
    PalabraReservada,  // a name that is a reserved word of the engine, left bare
    NombreNoAscii,     // a name with letters outside ASCII, left bare where the engine wants quotes
    NombreLargo,       // a name longer than the engine's identifiers
    ClaveLarga,        // an index key longer than the engine takes (Firebird: UTF8 text counts 4 bytes a letter)
    Otra,              // none of these
};

struct DatosCausa {
    Causa Valor;
    std::string_view Nombre;
    std::string_view Texto;
    // Owed to the default type table, default text or unknown-type marker
    // that the scripts keep unless asked for today's engines.
    bool DeLasPartes;
};

const DatosCausa& DatosDe(Causa c);

// The cause of a failed load on the server that takes engine `motor`'s scripts.
Causa Clasifico(int motor, const Resultado& r);

}  // namespace tarvilo::prueba
