#!/bin/sh
# `cpack -G DEB` makes a package that depends on the runtime libraries, never
# on -dev packages, and holds the programs, their data files and the
# documents Debian asks for, in the package's version.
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
requeridas="libmdb3 libglib2.0-0 libstdc++6"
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
