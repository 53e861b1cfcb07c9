#!/usr/bin/env bash
# Times the rows of bigdata.mdb as scripts: `tarvilo-cli generate --data`
# for one engine (PostgreSQL, with --modern and without) and for all
# eleven, against `mdb-export -I postgres` over every table; then the
# ratios and the peak memory of each command.
#
#   benchmarks/datos-contra-mdb-export.sh [BUILD_FOLDER]    (default: build/)
#
# Needs mdb-export and mdb-tables (mdbtools) and /usr/bin/time; hyperfine when
# installed, else medians of plain runs. TARVILO_BENCH names the folder of
# bigdata.mdb.gz (default ../shared/bench beside the source tree); RUNS the
# runs per command.
set -euo pipefail

. "$(dirname "$0")/medidas.sh"
preparo mdb-export mdbtools datos "$bench/bigdata.mdb.gz"
gzip -dc "$bench/bigdata.mdb.gz" > "$tmp/bigdata.mdb"
mkdir -p "$tmp/out"

# The peer, table by table, as a user would run it.
cat > "$tmp/par.sh" <<FIN
#!/usr/bin/env bash
mdb-tables -1 "$tmp/bigdata.mdb" | while IFS= read -r t; do
    mdb-export -I postgres "$tmp/bigdata.mdb" "\$t"
done > "$tmp/out/par.sql"
FIN
chmod +x "$tmp/par.sh"

todos=""
for e in 0 1 2 3 4 5 6 7 8 9 10; do todos="$todos --engine $e=$tmp/out/m$e.sql"; done
comandos=(
    "mdb-export|$tmp/par.sh"
    "generate-1|$cli generate $tmp/bigdata.mdb --engine 8=$tmp/out/pg.sql --data --overwrite >/dev/null"
    "generate-1-modern|$cli generate $tmp/bigdata.mdb --engine 8=$tmp/out/pgm.sql --data --modern --overwrite >/dev/null"
    "generate-11|$cli generate $tmp/bigdata.mdb$todos --data --overwrite >/dev/null"
    "generate-11-modern|$cli generate $tmp/bigdata.mdb$todos --data --modern --overwrite >/dev/null"
)


declare -A t m
for c in "${comandos[@]}"; do
    nombre=${c%%|*} cmd=${c#*|}
    t[$nombre]=$(mediana "$cmd")
    m[$nombre]=$(memoria "$cmd")
done

printf '%-20s %10s %8s %12s\n' "Orden" "Mediana" "Razón" "Memoria"
for c in "${comandos[@]}"; do
    nombre=${c%%|*}
    printf '%-20s %9.2fs %7.2fx %9d MB\n' "$nombre" "${t[$nombre]}" \
        "$(awk -v a="${t[$nombre]}" -v b="${t[mdb-export]}" 'BEGIN { print a / b }')" $((m[$nombre] / 1024))
done
