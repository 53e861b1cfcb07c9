#!/bin/sh
# scripts/install-deps.sh run by a user who cannot install names the missing
# packages and the command that installs them. The system's tools are stubs:
# nothing is installed, the user is not root, and sudo is missing or fails.
set -eu
fuente=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
printf '#!/bin/sh\necho 1000\n' >"$tmp/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/apt"\n' "$tmp" >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/"*
ln -s "$(command -v grep)" "$tmp/bin/grep"

fallo() {
    echo "$1" >&2
    cat "$tmp/err" >&2
    exit 1
}

# Without sudo, then with a sudo that refuses.
for caso in "no hay root ni sudo para instalarlos" "sudo no pudo instalarlos"; do
    if [ "$caso" = "sudo no pudo instalarlos" ]; then
        printf '#!/bin/sh\necho "no está en sudoers" >&2\nexit 1\n' >"$tmp/bin/sudo"
        chmod +x "$tmp/bin/sudo"
    fi
    estado=0
    PATH="$tmp/bin" /bin/sh "$fuente/scripts/install-deps.sh" >"$tmp/out" 2>"$tmp/err" || estado=$?
    [ "$estado" -eq 1 ] || fallo "$caso: sale con $estado"
    [ ! -e "$tmp/apt" ] || fallo "$caso: llamó a apt-get sin permiso"
    grep -q "faltan paquetes y $caso: build-essential " "$tmp/err" || fallo "$caso: no nombra los paquetes"
    grep -q "Instálelos como root con: apt-get install --no-install-recommends build-essential .*qt6-translations-l10n" \
        "$tmp/err" || fallo "$caso: no da la orden"
done
