#!/bin/sh
# `cpack -G DEB` makes a package that depends on the runtime libraries, never
# on -dev packages, and holds the programs, their data files and the
# documents Debian asks for, in the package's version. When installed,
# lintian finds no error or warning in it (every tag it gives is shown),
# hardening-check finds Debian's hardening in every program, and the
# copyright file reads as machine-readable; without one of these tools the
# others still run and the test ends as skipped, naming it.
# Usage: paquete.sh BUILD WIZARD(0|1)
set -eu
build=$1
asistente=$2
for herramienta in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file; do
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
esperados="./usr/bin/tarvilo-cli ./usr/share/man/man1/tarvilo-cli.1.gz
    ./usr/share/doc/tarvilo/changelog.gz ./usr/share/doc/tarvilo/copyright"
[ "$asistente" = 1 ] && esperados="$esperados ./usr/bin/tarvilo ./usr/share/man/man1/tarvilo.1.gz
    ./usr/share/applications/tarvilo.desktop ./usr/share/icons/hicolor/48x48/apps/tarvilo.png"
for archivo in $esperados; do
    grep -q " $archivo\$" "$tmp/contenido" || fallo "el paquete no tiene $archivo"
done

# The changelog's latest entry and the manual pages name the package's version.
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$tmp/raiz"
zcat "$tmp/raiz/usr/share/doc/tarvilo/changelog.gz" >"$tmp/changelog"
ultima=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)
[ "$ultima" = "$version" ] || fallo "la última entrada del changelog es la de $ultima; el paquete es $version"
for manual in "$tmp"/raiz/usr/share/man/man1/*; do
    zcat "$manual" | grep -q "^\.TH .*\"Tarvilo $version\"" || fallo "$(basename "$manual") no es del $version"
done

faltan=""
if command -v lintian >/dev/null 2>&1; then
    # Info and pedantic tags are shown too, but only errors and warnings fail.
    estado=0
    lintian --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 || estado=$?
    # lintian's one complaint about running as root is no tag.
    grep -v '^running with root privileges' "$tmp/lintian" || true
    [ "$estado" -eq 0 ] || fallo "lintian da errores o avisos (estado $estado)"
else
    faltan="$faltan lintian"
fi

if command -v hardening-check >/dev/null 2>&1; then
    # Debian 12 builds without control-flow protection (-fcf-protection).
    for programa in "$tmp"/raiz/usr/bin/*; do
        hardening-check --quiet --nocfprotection "$programa" || fallo "$(basename "$programa") no está endurecido"
    done
else
    faltan="$faltan hardening-check"
fi

# Debian's own Python, where python3-debian goes, whichever python3 comes
# first in PATH.
if /usr/bin/python3 -c 'import debian.copyright' 2>/dev/null; then
    /usr/bin/python3 - "$tmp/raiz/usr/share/doc/tarvilo/copyright" <<'EOF' || fallo "copyright no es legible por máquina"
import sys
from debian import copyright

try:
    with open(sys.argv[1], encoding="utf-8") as archivo:
        leido = copyright.Copyright(archivo, strict=True)
except copyright.Error as error:
    sys.exit(f"copyright: {error}")
textos = {parrafo.license.synopsis for parrafo in leido.all_license_paragraphs()}
for parrafo in leido.all_files_paragraphs():
    if not parrafo.license.text and parrafo.license.synopsis not in textos:
        sys.exit(f"La licencia {parrafo.license.synopsis} no tiene texto")
EOF
else
    faltan="$faltan python3-debian"
fi

if [ -n "$faltan" ]; then
    echo "Omitida en parte: falta$faltan (scripts/install-deps.sh lo instala)"
    exit 77
fi
