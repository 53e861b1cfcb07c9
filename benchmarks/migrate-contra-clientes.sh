#!/usr/bin/env bash
# Times `tarvilo-cli migrate` of bigdata.mdb into live targets (with
# --no-verify and with its check of every row) beside, on the same servers:
#   - the engine's own client on the `generate --modern --data` script
#     (psql, mariadb, isql-fb, sqlite3);
#   - the engine's own bulk load of the same rows from ready CSV files
#     (PostgreSQL's COPY ... FROM a file, MariaDB's LOAD DATA, sqlite3's
#     .import), the files written by the engine itself from the loaded rows.
# PostgreSQL 15 and MariaDB start in a scratch folder, on sockets of their
# own, with the server suite's settings; Firebird 3 and SQLite are files.
# The CSV files come from tables that the targets' library loaded
# (build/benchmarks/destinos_bench).
#
#   benchmarks/migrate-contra-clientes.sh [BUILD_FOLDER]    (default: build/)
#
# RUNS: the runs of each command (median; default 3); TARVILO_BENCH: the
# folder of bigdata.mdb.gz. Needs the server packages of
# scripts/install-deps.sh and /usr/bin/time.
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)
cli="$build/src/cli/tarvilo-cli"
banco="$build/benchmarks/destinos_bench"
bench=${TARVILO_BENCH:-$raiz/../shared/bench}
runs=${RUNS:-3}
pgbin=/usr/lib/postgresql/15/bin
for falta in "$cli" "$banco" "$bench/bigdata.mdb.gz" /usr/bin/time "$pgbin/postgres" /usr/sbin/mariadbd /usr/bin/isql-fb \
    /usr/bin/sqlite3; do
    [ -e "$falta" ] || { echo "Falta $falta" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/destinos_XXXXXX")
chmod 755 "$tmp"
# The servers are stopped through their own pid files: runuser, which
# starts PostgreSQL as its account, passes no signal on.
termino() {
    local pid
    if pid=$(head -n 1 "$tmp/pg/datos/postmaster.pid" 2>/dev/null); then
        kill -INT "$pid" 2>/dev/null || true
    fi
    if pid=$(cat "$tmp/maria/pid" 2>/dev/null); then
        kill -TERM "$pid" 2>/dev/null || true
    fi
    wait || true
    rm -rf "$tmp"
}
trap termino EXIT
gzip -dc "$bench/bigdata.mdb.gz" > "$tmp/bigdata.mdb"

# The servers, as the server suite starts them.
como=""
[ "$(id -u)" -eq 0 ] && como="runuser -u postgres --"
mkdir -p "$tmp/pg"
[ -n "$como" ] && chown postgres "$tmp/pg"
$como "$pgbin/initdb" -D "$tmp/pg/datos" -A trust -U postgres -N -E UTF8 --locale=C --lc-ctype=C.UTF-8 >/dev/null
$como "$pgbin/postgres" -D "$tmp/pg/datos" -k "$tmp/pg" -c listen_addresses= -c fsync=off -c synchronous_commit=off \
    -c full_page_writes=off -c max_connections=20 >"$tmp/pg/registro" 2>&1 &
mkdir -p "$tmp/maria" "$tmp/archivos"
opciones=(--no-defaults --datadir="$tmp/maria/datos" --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
    --skip-name-resolve --skip-log-bin --innodb-log-file-size=4M --innodb-buffer-pool-size=16M
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-flush-method=nosync --innodb-use-native-aio=0)
[ "$(id -u)" -eq 0 ] && opciones+=(--user=root)
mariadb-install-db "${opciones[@]}" --auth-root-authentication-method=normal --skip-test-db >/dev/null 2>&1
/usr/sbin/mariadbd "${opciones[@]}" --skip-networking --socket="$tmp/maria/sock" --pid-file="$tmp/maria/pid" \
    --tmpdir="$tmp/maria" --secure-file-priv="$tmp/archivos" >"$tmp/maria/registro" 2>&1 &
for _ in $(seq 300); do
    [ -S "$tmp/maria/sock" ] && $como "$pgbin/pg_isready" -q -h "$tmp/pg" && break
    sleep 0.1
done

psql_() { $como psql -X -q -v ON_ERROR_STOP=1 -h "$tmp/pg" -U postgres "$@"; }
maria_() { mariadb --no-defaults --socket="$tmp/maria/sock" --user=root --default-character-set=utf8mb4 "$@"; }
export FIREBIRD_LOCK="$tmp/fb" FIREBIRD_TMP="$tmp/fb" ISC_USER=SYSDBA
mkdir -p "$tmp/fb"
# A new empty database of each target, named $1.
nueva() {
    case $2 in
    pg) psql_ -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1" ;;
    maria) maria_ -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1" ;;
    fb) rm -f "$tmp/fb/$1.fdb"
        echo "CREATE DATABASE '$tmp/fb/$1.fdb' DEFAULT CHARACTER SET UTF8;" | isql-fb -q >/dev/null
        gfix -write async "$tmp/fb/$1.fdb" ;;
    sqlite) rm -f "$tmp/$1.sqlite" ;;
    esac
}
destino() {
    case $2 in
    pg) echo "postgresql://postgres@/$1?host=$tmp/pg" ;;
    maria) echo "mysql://root@localhost/$1?socket=$tmp/maria/sock" ;;
    fb) echo "$tmp/fb/$1.fdb" ;;
    sqlite) echo "sqlite:$tmp/$1.sqlite" ;;
    esac
}

# mide NAME TARGET COMMAND [BEFORE]: median wall time of RUNS runs, each
# on a new database made first (with BEFORE run on it), not timed; then the
# peak memory of the last run.
declare -A tiempo memoria
mide() {
    local nombre=$1 cual=$2 cmd=$3 antes=${4:-} i
    for ((i = 0; i < runs; i++)); do
        nueva b "$cual" >/dev/null
        [ -z "$antes" ] || bash -c "$antes" >/dev/null
        /usr/bin/time -f "%e %M" -o "$tmp/t" bash -c "$cmd" >"$tmp/salida" 2>&1 ||
            { echo "Falló $nombre:" >&2; cat "$tmp/salida" >&2; exit 1; }
        cat "$tmp/t"
    done | sort -n | awk '{ t[NR] = $1; m = $2 } END { print t[int((NR + 1) / 2)], m }' >"$tmp/m"
    read -r tiempo[$nombre] memoria[$nombre] <"$tmp/m"
}

# The scripts and the CSV files, ready before any timing.
"$cli" generate "$tmp/bigdata.mdb" --modern --data --overwrite --engine "8=$tmp/pg.sql" --engine "5=$tmp/maria.sql" \
    --engine "6=$tmp/fb.sql" --engine "sqlite=$tmp/sqlite.sql" >/dev/null
# The names the bench gives the tables, kept as written on every engine.
tablas=(CLIENTES PEDIDOS "LíNEAS DE PEDIDO")
archivo() { echo "$tmp/archivos/${1// /_}.$2"; }
mkdir -p "$tmp/archivos"
[ -n "$como" ] && chown postgres "$tmp/archivos"
nueva csv pg >/dev/null
"$banco" "$tmp/bigdata.mdb" "$(destino csv pg)" >/dev/null
psql_ -d csv -c "ANALYZE" >/dev/null
$como pg_dump -s -h "$tmp/pg" -U postgres csv >"$tmp/pg_esquema.sql"
copia="$tmp/pg_copia.sql"
: >"$copia"
for t in "${tablas[@]}"; do
    psql_ -d csv -c "COPY \"$t\" TO '$(archivo "$t" pg.csv)' (FORMAT csv)" >/dev/null
    echo "COPY \"$t\" FROM '$(archivo "$t" pg.csv)' (FORMAT csv);" >>"$copia"
done

nueva csv maria >/dev/null
"$banco" "$tmp/bigdata.mdb" "$(destino csv maria)" >/dev/null
mariadb-dump --no-defaults --socket="$tmp/maria/sock" --user=root --no-data csv >"$tmp/maria_esquema.sql"
carga="$tmp/maria_carga.sql"
: >"$carga"
for t in "${tablas[@]}"; do
    maria_ csv -e "SELECT * INTO OUTFILE '$(archivo "$t" tsv)' CHARACTER SET binary FROM \`$t\`"
    echo "LOAD DATA INFILE '$(archivo "$t" tsv)' INTO TABLE \`$t\` CHARACTER SET binary;" >>"$carga"
done

rm -f "$tmp/csv.sqlite"
"$banco" "$tmp/bigdata.mdb" "sqlite:$tmp/csv.sqlite" >/dev/null
sqlite3 "$tmp/csv.sqlite" .schema >"$tmp/sqlite_esquema.sql"
{
    echo ".mode csv"
    for t in "${tablas[@]}"; do
        sqlite3 -csv "$tmp/csv.sqlite" "SELECT * FROM \"$t\"" >"$tmp/sqlite_${t// /_}.csv"
        echo ".import '$tmp/sqlite_${t// /_}.csv' \"$t\""
    done
} >"$tmp/sqlite_import.sql"

psql="$como psql -X -q -v ON_ERROR_STOP=1 -h '$tmp/pg' -U postgres -d b"
mariadb="mariadb --no-defaults --socket='$tmp/maria/sock' --user=root --default-character-set=utf8mb4 b"
# The server's own bulk load takes the tables made beforehand, untimed.
mide pg-copia pg "$psql -f '$copia'" "$psql -f '$tmp/pg_esquema.sql'"
mide pg-script pg "$psql -f '$tmp/pg.sql'"
mide pg-migrate pg "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b pg)' --no-verify"
mide pg-verificada pg "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b pg)'"
mide maria-load maria "$mariadb < '$carga'" "$mariadb < '$tmp/maria_esquema.sql'"
mide maria-script maria "$mariadb < '$tmp/maria.sql'"
mide maria-migrate maria "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b maria)' --no-verify"
mide maria-verificada maria "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b maria)'"
mide fb-script fb "isql-fb -q -ch UTF8 -i '$tmp/fb.sql' '$tmp/fb/b.fdb'"
mide fb-migrate fb "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b fb)' --no-verify"
mide fb-verificada fb "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b fb)'"
mide sqlite-import sqlite "sqlite3 '$tmp/b.sqlite' < '$tmp/sqlite_import.sql'" "sqlite3 '$tmp/b.sqlite' < '$tmp/sqlite_esquema.sql'"
mide sqlite-script sqlite "sqlite3 '$tmp/b.sqlite' < '$tmp/sqlite.sql'"
mide sqlite-migrate sqlite "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b sqlite)' --no-verify"
mide sqlite-verificada sqlite "'$cli' migrate '$tmp/bigdata.mdb' '$(destino b sqlite)'"

razon() { awk -v a="${tiempo[$1]}" -v b="${tiempo[$2]}" 'BEGIN { printf "%.2fx", a / b }'; }
printf '%-20s %9s %12s %10s\n' "Orden" "Mediana" "Razón" "Memoria"
fila() { printf '%-20s %8.2fs %12s %7d MB\n' "$1" "${tiempo[$1]}" "${2:-}" $((memoria[$1] / 1024)); }
fila pg-copia; fila pg-script; fila pg-migrate "$(razon pg-migrate pg-copia)"
fila pg-verificada "$(razon pg-verificada pg-copia)"
fila maria-load; fila maria-script; fila maria-migrate "$(razon maria-migrate maria-script)"
fila maria-verificada "$(razon maria-verificada maria-script)"
fila fb-script; fila fb-migrate "$(razon fb-script fb-migrate) más rápida"
fila fb-verificada "$(razon fb-script fb-verificada) más rápida"
fila sqlite-import; fila sqlite-script; fila sqlite-migrate "$(razon sqlite-migrate sqlite-import)"
fila sqlite-verificada "$(razon sqlite-verificada sqlite-import)"
