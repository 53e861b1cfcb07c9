#!/bin/sh
# Runs a tool that may be missing: `con_herramienta.sh TOOL ARGUMENTS...`;
# without it, says so and exits 77, which the test suite counts as skipped.
herramienta=$1
if ! command -v "$herramienta" >/dev/null 2>&1; then
    echo "Omitida: falta $herramienta (scripts/install-deps.sh lo instala)"
    exit 77
fi
exec "$@"
