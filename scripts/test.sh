#!/bin/sh
# Installs the dependencies, builds everything and runs every test; the last
# line says how many tests were skipped and why.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja ${TARVILO_FIXTURES:+-DTARVILO_FIXTURES="$TARVILO_FIXTURES"}
cmake --build build -j "$(nproc)"
estado=0
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)" \
    --output-junit pruebas.xml || estado=$?

fixtures=$(sed -n 's/^TARVILO_FIXTURES:PATH=//p' build/CMakeCache.txt)
fixtures=$(realpath -m "$fixtures")
# Each skipped test is sorted by the reason its own message gives.
[ -f build/pruebas.xml ] && awk -v fixtures="$fixtures" '
    /<testcase / { total++; omitida = ($0 ~ /status="notrun"/); motivo = ""; primera = ""; siguiente = 0 }
    omitida && siguiente && motivo == "" { motivo = $0 }
    omitida && /<system-out>/ { primera = $0; sub(/.*<system-out>/, "", primera) }
    omitida { siguiente = ($0 ~ /: Skipped$/) }
    omitida && /Sin archivos de prueba/ { tipo = "fixtures" }
    omitida && /root lee cualquier archivo/ { tipo = "root" }
    /<\/testcase>/ && omitida {
        if (tipo == "") { otras++; if (motivo == "") motivo = primera; gsub(/&quot;/, "\"", motivo); gsub(/&lt;/, "<", motivo); gsub(/&gt;/, ">", motivo);
                          gsub(/&amp;/, "\\&", motivo); lista = lista (lista == "" ? "" : ", ") motivo }
        else cuenta[tipo]++
        omitidas++; tipo = ""; omitida = 0
    }
    END {
        if (omitidas == 0) { printf "Pruebas omitidas: ninguna de %d.\n", total; exit }
        texto = ""
        if (cuenta["fixtures"]) texto = texto sprintf("; %d sin los archivos de Access (no están en %s; indique otra carpeta con TARVILO_FIXTURES=/ruta/fixtures ./scripts/test.sh)", cuenta["fixtures"], fixtures)
        if (cuenta["root"]) texto = texto sprintf("; %d por ejecutarse como root (la de un archivo sin permiso de lectura, que root lee igual)", cuenta["root"])
        if (otras) texto = texto sprintf("; %d por otras razones: %s", otras, lista)
        printf "Pruebas omitidas: %d de %d: %s.\n", omitidas, total, substr(texto, 3)
    }' build/pruebas.xml
exit "$estado"
