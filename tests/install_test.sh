#!/bin/sh
# Installs the build into a temporary prefix, and packs it as a Debian package and extracts
# that, then runs each installed program on piped input and lints the manual page.
# Usage: install_test.sh BUILD_DIR (install|package)
set -eu
build=$1
what=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $what in
  install)
    cmake --install "$build" --prefix "$work/root" > /dev/null
    program=$work/root/bin/markreport
    manual=$work/root/share/man/man1/markreport.1
    ;;
  package)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" > /dev/null
    set -- "$work"/pack/markreport_*.deb
    [ -f "$1" ] || { echo "no package was made"; exit 1; }
    dpkg-deb -x "$1" "$work/root"
    program=$work/root/usr/bin/markreport
    manual=$work/root/usr/share/man/man1/markreport.1
    ;;
esac

[ -x "$program" ] || { echo "missing $program"; exit 1; }
[ -f "$manual" ] || { echo "missing $manual"; exit 1; }

expected='Enter number of Lessons : 1) Enter Mark:2) Enter Mark:3) Enter Mark:Average=81.833336
33.333332% are less than average
66.666664% are grater than average'
got=$(printf '3\n70\n85.5\n90\n' | "$program")
[ "$got" = "$expected" ] || { echo "unexpected output: $got"; exit 1; }

if command -v mandoc > /dev/null; then
  mandoc -Tlint -W warning "$manual"
else
  warnings=$(groff -ww -man -z "$manual" 2>&1)
  [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
fi
echo "$what: ok"
