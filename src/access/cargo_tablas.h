// Filling the table list: the part that touches no control.
#pragma once

#include "model/base_datos.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

// Opens the database named by the path box (trimmed) with the password box
// (trimmed), lists the tables that are not system tables by their list names,
// and closes it again on every path. Throws ErrorJet.
std::vector<std::string> CargoTablas(OrigenDatos& origen, std::string_view baseAccess, std::string_view password);

}  // namespace tarvilo
