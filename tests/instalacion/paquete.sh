#!/bin/sh
# `cpack -G DEB` makes a package that depends on the runtime libraries, never
# on -dev packages, and holds the programs and their data files.
# Usage: paquete.sh BUILD WIZARD(0|1)
set -eu
build=$1
asistente=$2
for herramienta in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$herramienta" >/dev/null 2>&1 && continue
    echo "Omitida: falta $herramienta (scripts/install-deps.sh lo instala)"
    exit 77
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fallo() {
    echo "$1" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fallo "cpack falló"; }
deb=$(ls "$tmp"/tarvilo_*.deb)
dependencias=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $dependencias"
echo "$dependencias" | grep -q -- "-dev" && fallo "depende de un paquete -dev"
requeridas="libmdb3 libglib2.0-0 libstdc++6 libssl3"
[ "$asistente" = 1 ] && requeridas="$requeridas libqt6widgets6 qt6-translations-l10n"
for paquete in $requeridas; do
    case ", $dependencias," in
    *", $paquete "* | *", $paquete,"*) ;;
    *) fallo "no depende de $paquete" ;;
    esac
done
dpkg-deb -c "$deb" >"$tmp/contenido"
for archivo in ./usr/bin/tarvilo-cli ./usr/share/man/man1/tarvilo-cli.1.gz; do
    grep -q " $archivo\$" "$tmp/contenido" || fallo "el paquete no tiene $archivo"
done
if [ "$asistente" = 1 ]; then
    for archivo in ./usr/bin/tarvilo ./usr/share/applications/tarvilo.desktop \
        ./usr/share/icons/hicolor/48x48/apps/tarvilo.png; do
        grep -q " $archivo\$" "$tmp/contenido" || fallo "el paquete no tiene $archivo"
    done
fi
