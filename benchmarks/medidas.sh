# The measures both benchmark scripts take, sourced by them. Needs $runs
# (runs per command) and $tmp (a scratch folder); each command carries its
# own redirections.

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
