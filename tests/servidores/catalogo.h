// What a server's catalog holds after a script was loaded, in one shape for
// every server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::prueba {

using Filas = std::vector<std::vector<std::string>>;

struct ColumnaServidor {
    std::string Nombre;
    bool NoNulo = false;
    std::string Tipo;
    int Precision = -1, Escala = -1;  // exact numeric types only
};

struct IndiceServidor {
    std::string Nombre;
    bool Primario = false, Unico = false;
    std::vector<std::string> Columnas;  // in key order
};

struct TablaServidor {
    std::string Nombre;
    std::vector<ColumnaServidor> Columnas;
    std::vector<IndiceServidor> Indices;
};

using Catalogo = std::vector<TablaServidor>;

// From the rows of three catalog queries: tables (name); columns (table,
// column, "YES" when nullable, type, precision, scale, the last two empty
// unless exact numeric), in column order; index columns (table, index,
// "1" when primary, "1" when unique, column), in key order.
Catalogo ArmoCatalogo(const Filas& tablas, const Filas& columnas, const Filas& indices);

// The query of a server's foreign keys ("postgresql", "mariadb", "firebird", "sqlite"),
// one row per column pair in key order: referencing table, key, referenced
// table, delete and update rules, referencing and referenced column.
std::string ConsultaForaneas(std::string_view servidor);

}  // namespace tarvilo::prueba
