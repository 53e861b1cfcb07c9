#!/bin/sh
# Installs everything Tarvilo needs to build, test and run on Debian 12.
# Pass --screenshots to add what the screenshot script needs as well.
set -eu

packages="build-essential g++ cmake pkg-config ninja-build file
mdbtools-dev qt6-base-dev libgl1-mesa-dev qt6-translations-l10n
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
desktop-file-utils groff-base"

if [ "${1:-}" = "--screenshots" ]; then
    packages="$packages xvfb xauth fonts-dejavu-core"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

# What to run by hand when this script cannot install them itself.
sin_permiso() {
    echo "install-deps.sh: faltan paquetes y $1:$missing" >&2
    echo "Instálelos como root con: apt-get install --no-install-recommends$missing" >&2
    exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || sin_permiso "no hay root ni sudo para instalarlos"
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends $missing; }; then
    [ -n "$sudo" ] && sin_permiso "sudo no pudo instalarlos"
    exit 1
fi
