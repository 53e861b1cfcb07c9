// Small schemas that the generator tests share.
#pragma once

#include "model/esquema.h"

namespace tarvilo::prueba {

// Id (Long autonumber, key), Nombre (Text 50, required), Notas (Memo),
// Alta (Date/Time, default Now()).
inline TableDef Clientes()
{
    return {"Clientes",
            0,
            {{"Id", tipo::Long, 4, 0x10, false, ""},
             {"Nombre", tipo::Text, 50, 0, true, ""},
             {"Notas", tipo::Memo, 0, 0, false, ""},
             {"Alta", tipo::DateTime, 8, 0, false, "Now()"}},
            {{"PrimaryKey", true, true, "+Id"}}};
}

// A key, a unique index and a plain index on two columns.
inline TableDef ClientesConIndices()
{
    TableDef t = Clientes();
    t.Fields.push_back({"Codigo", tipo::Text, 10, 0, false, ""});
    t.Fields.push_back({"Apellido", tipo::Text, 30, 0, false, ""});
    t.Indexes = {{"PrimaryKey", true, true, "+Id"},
                 {"CodigoIdx", false, true, "+Codigo"},
                 {"NombreIdx", false, false, "+Nombre;+Apellido"}};
    return t;
}

}  // namespace tarvilo::prueba
