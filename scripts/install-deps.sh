#!/bin/sh
# Installs everything Tarvilo needs to build, test and run on Debian 12.
# Pass --screenshots to add what the screenshot script needs as well, and
# --bench for benchmarks/contra-mdb-schema.sh (the peer tool and the timers).
set -eu

packages="build-essential g++ cmake pkg-config ninja-build
mdbtools-dev qt6-base-dev libgl1-mesa-dev
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
postgresql-15 mariadb-server firebird3.0-server firebird3.0-utils"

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

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The tests start database servers of their own. Without systemd (as in a
# container) the packages' attempts to start theirs are refused, so that
# they cannot fail the installation.
if [ ! -d /run/systemd/system ] && [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
    $sudo chmod 755 /usr/sbin/policy-rc.d
    trap '$sudo rm -f /usr/sbin/policy-rc.d' EXIT
fi

# Through sudo too, so that no package asks anything (Firebird's SYSDBA
# password is then a random one, which the tests do not use).
apt="$sudo env DEBIAN_FRONTEND=noninteractive apt-get"
$apt update -qq
# shellcheck disable=SC2086
$apt install -y -qq --no-install-recommends $missing
