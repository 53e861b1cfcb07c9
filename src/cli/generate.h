// tarvilo-cli generate DATABASE --engine ENGINE[=FILE]...: the scripts.
#pragma once

#include "cli/comun.h"

namespace tarvilo::cli {

Subcomando RegistroGenerate(CLI::App& app);

}  // namespace tarvilo::cli
