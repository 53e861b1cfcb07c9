#!/bin/sh
# `cmake --install` into a DESTDIR puts each file in its place, and the
# installed tarvilo-cli reads a database.
# Usage: instalo.sh BUILD FIXTURES WIZARD(0|1)
set -eu
build=$1
fixtures=$2
asistente=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fallo() {
    echo "$1" >&2
    exit 1
}

DESTDIR="$tmp" cmake --install "$build" --prefix /usr >"$tmp/instalacion.log" || fallo "cmake --install falló"
esperados="usr/bin/tarvilo-cli usr/share/man/man1/tarvilo-cli.1.gz
    usr/share/doc/tarvilo/changelog.gz usr/share/doc/tarvilo/copyright"
[ "$asistente" = 1 ] && esperados="$esperados usr/bin/tarvilo usr/share/man/man1/tarvilo.1.gz
    usr/share/applications/tarvilo.desktop
    usr/share/icons/hicolor/16x16/apps/tarvilo.png usr/share/icons/hicolor/48x48/apps/tarvilo.png
    usr/share/icons/hicolor/256x256/apps/tarvilo.png"
for archivo in $esperados; do
    [ -f "$tmp/$archivo" ] || fallo "no se instaló $archivo"
done

nwind="$fixtures/nwind.mdb"
if [ ! -f "$nwind" ]; then
    [ "${CI:-}" = true ] && fallo "Falta el archivo de prueba $nwind (TARVILO_FIXTURES)"
    echo "Sin archivos de prueba: falta $nwind (ajuste TARVILO_FIXTURES)"
    exit 77
fi
"$tmp/usr/bin/tarvilo-cli" tables "$nwind" >"$tmp/tablas" || fallo "el tarvilo-cli instalado falló"
printf 'Order Details\nOrders\nProducts\nShippers\nCategories\nCustomers\nEmployees\nSuppliers\nUmsätze\n' >"$tmp/esperadas"
cmp -s "$tmp/tablas" "$tmp/esperadas" || fallo "el tarvilo-cli instalado lista otras tablas: $(cat "$tmp/tablas")"
