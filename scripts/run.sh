#!/bin/sh
# Installs the dependencies, builds the program and starts the wizard.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target tarvilo tarvilo-cli
if [ -x build/src/wizard/tarvilo ]; then
    exec build/src/wizard/tarvilo "$@"
fi
exec build/src/cli/tarvilo-cli --help
