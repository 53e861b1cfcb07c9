// tarvilo-cli queries DATABASE: the saved queries with the SQL Access shows for them.
#pragma once

#include "cli/comun.h"

namespace tarvilo::cli {

Subcomando RegistroQueries(CLI::App& app);

}  // namespace tarvilo::cli
