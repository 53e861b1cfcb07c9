#!/usr/bin/env bash
# Times tarvilo-cli beside mdb-schema on the large bench files, in one run:
# generate for one engine and for all eleven, and describe, each against
# `mdb-schema FILE postgres`; then the ratios, the growth from 1,000 to 3,000
# tables and the peak memory of each command.
#
#   benchmarks/contra-mdb-schema.sh [BUILD_FOLDER]    (default: build/)
#
# Needs mdb-schema (mdbtools) and /usr/bin/time; hyperfine when installed
# (scripts/install-deps.sh --bench brings both), else medians of plain runs.
# TARVILO_BENCH names the folder of big1000.mdb.gz and big3000.mdb.gz
# (default ../shared/bench beside the source tree); RUNS the runs per command.
set -euo pipefail

# No dot in the folder names: the index file's name is made at the first dot.
. "$(dirname "$0")/medidas.sh"
preparo mdb-schema mdbtools contra "$bench/big1000.mdb.gz" "$bench/big3000.mdb.gz"

# The commands of one file, as name and shell text.
comandos() {
    local f="$tmp/$1.mdb" out="$tmp/out-$1"
    local todos="" e
    for e in 0 1 2 3 4 5 6 7 8 9 10; do todos="$todos --engine $e=$out/m$e.sql"; done
    echo "mdb-schema|mdb-schema $f postgres >/dev/null"
    echo "describe|$cli describe $f >/dev/null"
    echo "generate-1|$cli generate $f --engine 8=$out/pg.sql --drop --indices --overwrite >/dev/null"
    echo "generate-11|$cli generate $f$todos --drop --indices --overwrite >/dev/null"
}


declare -A tiempo pico
for n in big1000 big3000; do
    gzip -dc "$bench/$n.mdb.gz" >"$tmp/$n.mdb"
    mkdir -p "$tmp/out-$n"
    while IFS='|' read -r nombre cmd; do
        tiempo[$n.$nombre]=$(mediana "$cmd")
        pico[$n.$nombre]=$(memoria "$cmd")
    done < <(comandos "$n")
done

printf '%-12s %-9s %9s %9s %10s\n' comando archivo segundos "/mdb-sch" "memoria"
for n in big1000 big3000; do
    for nombre in mdb-schema describe generate-1 generate-11; do
        awk -v c="$nombre" -v n="$n" -v t="${tiempo[$n.$nombre]}" -v m="${tiempo[$n.mdb-schema]}" \
            -v k="${pico[$n.$nombre]}" 'BEGIN { printf "%-12s %-9s %9.3f %9.2f %8.1fMB\n", c, n, t, t / m, k / 1024 }'
    done
done
echo
echo "crecimiento big3000/big1000:"
for nombre in mdb-schema describe generate-1 generate-11; do
    awk -v c="$nombre" -v a="${tiempo[big1000.$nombre]}" -v b="${tiempo[big3000.$nombre]}" \
        'BEGIN { printf "  %-12s %5.2f\n", c, b / a }'
done
