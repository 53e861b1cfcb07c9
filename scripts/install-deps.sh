#!/bin/sh
# Installs everything Tarvilo needs to build, test and run on Debian 12.
# Pass --screenshots to add what the screenshot script needs as well.
set -eu

packages="build-essential g++ cmake pkg-config ninja-build
mdbtools-dev qt6-base-dev libgl1-mesa-dev qt6-translations-l10n
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev"

if [ "${1:-}" = "--screenshots" ]; then
    packages="$packages xvfb xauth fonts-dejavu-core"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
