// tarvilo-cli tables DATABASE: the table list as the wizard fills it.
#pragma once

#include "cli/comun.h"

namespace tarvilo::cli {

Subcomando RegistroTables(CLI::App& app);

}  // namespace tarvilo::cli
