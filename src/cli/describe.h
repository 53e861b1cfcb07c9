// tarvilo-cli describe DATABASE [TABLE...]: the schema records as JSON.
#pragma once

#include "cli/comun.h"

namespace tarvilo::cli {

Subcomando RegistroDescribe(CLI::App& app);

}  // namespace tarvilo::cli
