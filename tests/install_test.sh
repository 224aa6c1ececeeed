#!/bin/sh
# Installs the build into a temporary prefix, or packs it as a Debian package and extracts
# that, then runs the installed program on piped input and lints the manual page.
# Usage: install_test.sh BUILD_DIR (install|package) [RUNNER...], the runner (an emulator and
# its arguments) starting a program built for another architecture. Exits 77 (skipped) when a
# tool it needs is missing, saying which.
set -eu
build=$1
what=$2
shift 2
runner="$*"
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
# The prefix and the package's output lie in a folder of a user's kind: a capital, a space, a
# letter beyond ASCII, the shell's quote and dollar.
work="$top/Install Prefix Ü '\$"
mkdir "$work"

skip() {
  echo "skipped: $1"
  exit 77
}

if command -v mandoc > /dev/null; then
  lint() { mandoc -Tlint -W warning "$1"; }
elif command -v groff > /dev/null; then
  lint() {
    warnings=$(groff -ww -man -z "$1" 2>&1)
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  }
else
  skip "no mandoc or groff to lint the manual page (Debian package mandoc)"
fi

case $what in
  install)
    cmake --install "$build" --prefix "$work/root" > /dev/null
    program=$work/root/bin/markreport
    manual=$work/root/share/man/man1/markreport.1.gz
    ;;
  package)
    command -v dpkg-deb > /dev/null || skip "no dpkg-deb (Debian package dpkg)"
    command -v dpkg-shlibdeps > /dev/null || skip "no dpkg-shlibdeps (Debian package dpkg-dev)"
    command -v file > /dev/null || skip "no file, which packing uses (Debian package file)"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pack" > /dev/null
    set -- "$work"/pack/markreport_*.deb
    [ -f "$1" ] || { echo "no package was made"; exit 1; }
    dpkg-deb -x "$1" "$work/root"
    program=$work/root/usr/bin/markreport
    manual=$work/root/usr/share/man/man1/markreport.1.gz
    ;;
esac

[ -x "$program" ] || { echo "missing $program"; exit 1; }
[ -f "$manual" ] || { echo "missing $manual"; exit 1; }

# A run that does not end is ended (where coreutils' timeout is there), and the test fails.
limit=""
command -v timeout > /dev/null && limit="timeout -s KILL 60"
run() {
  printf '3\n70\n85.5\n90\n' | $limit $runner "$1"
}
# What the build's own program writes, which the end-to-end table checks, is what the installed
# one must write.
expected=$(run "$build/markreport") || { echo "the build's program failed: $expected"; exit 1; }
[ -n "$expected" ] || { echo "the build's program wrote nothing"; exit 1; }
got=$(run "$program") || { echo "the program failed or did not end: $got"; exit 1; }
[ "$got" = "$expected" ] || { echo "unexpected output: $got"; exit 1; }

gzip -dc "$manual" > "$work/markreport.1"
lint "$work/markreport.1"
echo "$what: ok"
