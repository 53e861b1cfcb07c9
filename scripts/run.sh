#!/bin/sh
# Installs the dependencies, builds the program and starts the wizard.
# `scripts/run.sh --cli ARGUMENTS...` builds and runs tarvilo-cli instead,
# which needs no graphical session.
set -eu
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--cli" ]; then
    shift
    ./scripts/install-deps.sh
    cmake -S . -B build -G Ninja
    cmake --build build -j "$(nproc)" --target tarvilo-cli
    exec build/src/cli/tarvilo-cli "$@"
fi

# Before the long set-up: without a display the wizard cannot start.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: el asistente necesita una sesión gráfica (no hay DISPLAY ni WAYLAND_DISPLAY); sin ella use tarvilo-cli, por ejemplo: ./scripts/run.sh --cli tables base.mdb (./scripts/run.sh --cli --help da la ayuda)" >&2
    exit 1
fi

./scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target tarvilo tarvilo-cli
if [ -x build/src/wizard/tarvilo ]; then
    exec build/src/wizard/tarvilo "$@"
fi
exec build/src/cli/tarvilo-cli --help
