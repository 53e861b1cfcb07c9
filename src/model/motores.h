// The eleven target engines, by their index Cual.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tarvilo {

inline constexpr int CantidadMotores = 11;

struct Motor {
    int Cual;
    std::string_view Caption;      // check box caption, header and progress text
    std::string_view Archivo;      // default script file name
    std::string_view NombreCorto;  // command-line name
};

inline constexpr std::array<Motor, CantidadMotores> Motores{{
    {0, "SQL Server 6.5", "SQLServer65.sql", "sqlserver65"},
    {1, "SQL Server 7.0", "SQLServer70.sql", "sqlserver70"},
    {2, "Oracle 8", "SQLOracle8.sql", "oracle8"},
    {3, "CENTURA SQLBase 6.0", "SQLBase60.sql", "sqlbase"},
    {4, "Sybase", "SQLSybase.sql", "sybase"},
    {5, "MySQL", "SQLMySQL.sql", "mysql"},
    {6, "InterBase 6.0", "SQLInterBase.sql", "interbase"},
    {7, "Pervasive.SQL 2000i", "SQLPervasive.sql", "pervasive"},
    {8, "PostGreSQL 7.1", "SQLPostgres.sql", "postgresql"},
    {9, "ProGress", "SQLProgress.sql", "progress"},
    {10, "IBM DB2 8.2", "SQLDB2-82.sql", "db2"},
}};

// Accepts the index as decimal text or the short name in any case (MYSQL).
std::optional<int> MotorPorNombre(std::string_view texto);

}  // namespace tarvilo
