#!/bin/sh
# Installs the dependencies, builds the program and starts the wizard.
# `scripts/run.sh --cli ARGUMENTS...` builds and runs tarvilo-cli instead,
# which needs no graphical session. What the set-up and the build print goes
# to standard error: standard output is the program's alone, so that
# `run.sh --cli describe base.mdb Orders > esquema.json` is JSON.
set -eu
# The program runs where it was called from, so that relative paths among
# the arguments mean what the user typed.
llamada=$(pwd)
cd "$(dirname "$0")/.."
raiz=$(pwd)

if [ "${1:-}" = "--cli" ]; then
    shift
    ./scripts/install-deps.sh >&2
    cmake -S . -B build -G Ninja >&2
    cmake --build build -j "$(nproc)" --target tarvilo-cli >&2
    cd "$llamada"
    exec "$raiz/build/src/cli/tarvilo-cli" "$@"
fi

# Before the long set-up: without a display the wizard cannot start.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: el asistente necesita una sesión gráfica (no hay DISPLAY ni WAYLAND_DISPLAY); sin ella use tarvilo-cli, por ejemplo: ./scripts/run.sh --cli tables base.mdb (./scripts/run.sh --cli --help da la ayuda)" >&2
    exit 1
fi

./scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja >&2
cmake --build build -j "$(nproc)" --target tarvilo tarvilo-cli >&2
cd "$llamada"
if [ -x "$raiz/build/src/wizard/tarvilo" ]; then
    exec "$raiz/build/src/wizard/tarvilo" "$@"
fi
exec "$raiz/build/src/cli/tarvilo-cli" --help
