#!/bin/sh
# scripts/run.sh --cli leaves standard output to the program: what the
# set-up and the build print goes to standard error. The set-up, CMake and
# the program are stubs that print on both streams.
set -eu
fuente=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/scripts" "$tmp/bin"
cp "$fuente/scripts/run.sh" "$tmp/scripts/"
cat > "$tmp/scripts/install-deps.sh" <<'FIN'
#!/bin/sh
echo "Leyendo lista de paquetes..."
FIN
# The build leaves a program that prints its arguments as JSON.
cat > "$tmp/bin/cmake" <<'FIN'
#!/bin/sh
echo "-- Configuring done"
echo "[1/1] Linking CXX executable src/cli/tarvilo-cli"
mkdir -p build/src/cli
printf '#!/bin/sh\necho "{\\"args\\": \\"$*\\", \\"cwd\\": \\"$(pwd)\\"}"\necho aviso >&2\n' > build/src/cli/tarvilo-cli
chmod +x build/src/cli/tarvilo-cli
FIN
chmod +x "$tmp/scripts/install-deps.sh" "$tmp/bin/cmake"

fallo() {
    echo "$1" >&2
    echo "salida:" >&2
    cat "$tmp/out" >&2
    echo "errores:" >&2
    cat "$tmp/err" >&2
    exit 1
}

# Called from another folder, the program runs there: base.mdb is the caller's.
mkdir "$tmp/llamada"
estado=0
(cd "$tmp/llamada" && PATH="$tmp/bin:$PATH" sh "$tmp/scripts/run.sh" --cli describe base.mdb Orders) >"$tmp/out" 2>"$tmp/err" || estado=$?
[ "$estado" -eq 0 ] || fallo "sale con $estado"
[ "$(cat "$tmp/out")" = "{\"args\": \"describe base.mdb Orders\", \"cwd\": \"$tmp/llamada\"}" ] || fallo "la salida no es solo la del programa, en la carpeta de quien llama"
for linea in "Leyendo lista de paquetes..." "-- Configuring done" "[1/1] Linking CXX executable src/cli/tarvilo-cli" aviso; do
    grep -qxF -- "$linea" "$tmp/err" || fallo "falta en los errores: $linea"
done
