#!/bin/sh
# scripts/run.sh without a graphical session stops before any set-up, in one
# line that leads to tarvilo-cli; with a display it goes on to the set-up.
# The set-up is a stub that only leaves a mark.
set -eu
fuente=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/scripts"
cp "$fuente/scripts/run.sh" "$tmp/scripts/"
cat > "$tmp/scripts/install-deps.sh" <<'FIN'
#!/bin/sh
touch "$(dirname "$0")/../instalado"
exit 1
FIN
chmod +x "$tmp/scripts/install-deps.sh"

fallo() {
    echo "$1" >&2
    cat "$tmp/err" >&2
    exit 1
}

estado=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh "$tmp/scripts/run.sh" >"$tmp/out" 2>"$tmp/err" || estado=$?
[ "$estado" -eq 1 ] || fallo "sin sesión: sale con $estado"
[ ! -e "$tmp/instalado" ] || fallo "sin sesión: empezó a instalar"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fallo "sin sesión: no es una sola línea"
grep -q "el asistente necesita una sesión gráfica" "$tmp/err" || fallo "sin sesión: no lo dice"
grep -q -- "./scripts/run.sh --cli tables base.mdb" "$tmp/err" || fallo "sin sesión: no muestra tarvilo-cli"

estado=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:0 sh "$tmp/scripts/run.sh" >"$tmp/out" 2>"$tmp/err" || estado=$?
[ -e "$tmp/instalado" ] || fallo "con DISPLAY: no llegó a instalar"
