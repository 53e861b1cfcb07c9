// tarvilo-cli migrate DATABASE TARGET: the database into a live target.
#pragma once

#include "cli/comun.h"

namespace tarvilo::cli {

Subcomando RegistroMigrate(CLI::App& app);

}  // namespace tarvilo::cli
