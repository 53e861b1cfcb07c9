# What both benchmark scripts share, sourced first by each with its own
# arguments: the folders ($raiz, $build from the first argument, $bench
# from TARVILO_BENCH), tarvilo-cli ($cli), the runs per command ($runs from
# RUNS), the check of what a run needs with its scratch folder ($tmp), and
# the measures. Each command measured carries its own redirections.

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)
cli="$build/src/cli/tarvilo-cli"
bench=${TARVILO_BENCH:-$raiz/../shared/bench}
runs=${RUNS:-5}

# preparo PEER PACKAGE PREFIX FILE...: stops unless tarvilo-cli, the peer
# and every file are there; then $tmp, removed at exit.
preparo() {
    local par=$1 paquete=$2 prefijo=$3 falta
    shift 3
    for falta in "$cli" "$@"; do
        [ -e "$falta" ] || { echo "Falta $falta" >&2; exit 1; }
    done
    command -v "$par" >/dev/null || { echo "Falta $par (paquete $paquete)" >&2; exit 1; }
    [ -x /usr/bin/time ] || { echo "Falta /usr/bin/time (paquete time)" >&2; exit 1; }
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/${prefijo}_XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
}

# Median wall time in seconds of a shell command: hyperfine's, or the
# median of plain runs timed by /usr/bin/time.
mediana() {
    local cmd=$1
    if command -v hyperfine >/dev/null; then
        hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$tmp/h.csv" "$cmd" >/dev/null ||
            { echo "Falló: $cmd" >&2; exit 1; }
        awk -F, 'NR == 2 { print $4 }' "$tmp/h.csv"
    else
        local i
        bash -c "$cmd" || { echo "Falló: $cmd" >&2; exit 1; }
        for ((i = 0; i < runs; i++)); do
            { /usr/bin/time -f %e bash -c "$cmd" 2>&1 >/dev/null; } | tail -n 1
        done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    fi
}

# Peak resident memory in KB.
memoria() {
    { /usr/bin/time -f %M bash -c "exec $1" 2>&1 >/dev/null; } | tail -n 1
}
