#!/bin/sh
# Installs everything Tarvilo needs to build, test and run on Debian 12.
# The package test checks the .deb with lintian, with devscripts'
# hardening-check and with python3-debian's reader of copyright files.
# Pass --screenshots to add what the screenshot script needs as well, and
# --bench for benchmarks/contra-mdb-schema.sh (the peer tool and the timers).
set -eu

packages="build-essential g++ cmake pkg-config ninja-build file
mdbtools-dev libssl-dev zlib1g-dev qt6-base-dev libgl1-mesa-dev qt6-translations-l10n
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
desktop-file-utils groff-base lintian devscripts python3-debian
postgresql-15 mariadb-server firebird3.0-server firebird3.0-utils sqlite3 libsqlite3-dev"

for extra in "$@"; do
    case "$extra" in
    --screenshots) packages="$packages xvfb xauth fonts-dejavu-core" ;;
    --bench) packages="$packages mdbtools hyperfine time" ;;
    esac
done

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

# The tests start database servers of their own. Without systemd (as in a
# container) the packages' attempts to start theirs are refused, so that
# they cannot fail the installation. Through sudo too, so that no package
# asks anything (Firebird's SYSDBA password is then a random one, which the
# tests do not use).
apt="$sudo env DEBIAN_FRONTEND=noninteractive apt-get"
instalo() {
    if [ ! -d /run/systemd/system ] && [ ! -e /usr/sbin/policy-rc.d ]; then
        printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null || return 1
        trap '$sudo rm -f /usr/sbin/policy-rc.d' EXIT
        $sudo chmod 755 /usr/sbin/policy-rc.d || return 1
    fi
    # shellcheck disable=SC2086
    $apt update -qq && $apt install -y -qq --no-install-recommends $missing
}
if ! instalo; then
    [ -n "$sudo" ] && sin_permiso "sudo no pudo instalarlos"
    exit 1
fi
