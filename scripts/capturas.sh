#!/bin/sh
# Makes the README's pictures of the wizard: its first page, its engines
# page, the equivalence editor, the question before a script that already
# exists is overwritten and the last page after the run, drawn by the program
# itself in a virtual X server.
# Usage: scripts/capturas.sh [database.mdb]   (default: the sample nwind.mdb)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --screenshots
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target tarvilo

base="${1:-../shared/fixtures/nwind.mdb}"
# A fixed folder, so that the file names the pictures show stay the same.
datos="${TMPDIR:-/tmp}/tarvilo-capturas/Datos"
mkdir -p "$datos"
cp "$base" "$datos/nwind.mdb"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
    build/src/wizard/tarvilo --capturas docs "$datos/nwind.mdb"
rm -rf "${TMPDIR:-/tmp}/tarvilo-capturas"
