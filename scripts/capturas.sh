#!/bin/sh
# Makes the README's pictures of the wizard: its first page, its file
# dialog, its engines page, the equivalence editor, the question before a
# script that already exists is overwritten, the last page after the run,
# every page again with every engine and every option at the window's
# smallest size and enlarged (-grande), and the tables page of a database
# without user tables, drawn by the program itself in a virtual X server.
# Usage: scripts/capturas.sh [database.mdb [empty.mdb]]
#        (default: the sample nwind.mdb and the empty adox_jet4.mdb)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --screenshots
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target tarvilo

base="${1:-../shared/fixtures/nwind.mdb}"
vacia="${2:-../shared/fixtures/adox_jet4.mdb}"
# A fixed folder, so that the file names the pictures show stay the same;
# the empty database in a folder of its own, which the file dialog lists.
datos="${TMPDIR:-/tmp}/tarvilo-capturas/Datos"
mkdir -p "$datos/Pruebas"
cp "$base" "$datos/nwind.mdb"
cp "$vacia" "$datos/Pruebas/vacia.mdb"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
    build/src/wizard/tarvilo --capturas docs "$datos/nwind.mdb" "$datos/Pruebas/vacia.mdb"
rm -rf "${TMPDIR:-/tmp}/tarvilo-capturas"
