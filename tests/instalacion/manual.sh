#!/bin/sh
# The manual page renders without warnings and, given tarvilo-cli, names
# every option that the help of each subcommand shows.
# Usage: manual.sh PAGE [TARVILO-CLI]
set -eu
pagina=$1
cli=${2:-}
if ! command -v groff >/dev/null 2>&1; then
    echo "Omitida: falta groff (scripts/install-deps.sh lo instala)"
    exit 77
fi
avisos=$(LC_ALL=C.UTF-8 groff -man -t -k -Tutf8 -ww -z "$pagina" 2>&1)
[ -z "$avisos" ] || { echo "$avisos" >&2; exit 1; }
[ -n "$cli" ] || exit 0
faltan=""
for sub in tables describe generate migrate; do
    for opcion in $("$cli" "$sub" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        # roff writes each hyphen as \-.
        grep -qF -- "$(echo "$opcion" | sed 's/-/\\-/g')" "$pagina" || faltan="$faltan $opcion"
    done
done
[ -z "$faltan" ] || { echo "El manual no nombra:$faltan" >&2; exit 1; }
