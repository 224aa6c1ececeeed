# Sourced by the scripts that install Debian packages. `asroot WHAT COMMAND...` runs COMMAND as
# root: directly when this is root, else through sudo; without either it says that WHAT needs
# root or sudo, and fails.
asroot() {
  what=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    echo "$what needs root or sudo." >&2
    return 1
  fi
}

# `installmissing WHAT PACKAGE...` installs the Debian packages named, which WHAT needs, as root
# or through sudo; with none named it does nothing. Where there is no apt-get, it names them and
# fails.
installmissing() {
  what=$1
  shift
  [ $# -gt 0 ] || return 0
  if ! command -v apt-get > /dev/null; then
    echo "$what needs these (Debian package names); install them and run again: $*" >&2
    return 1
  fi
  echo "Installing what $what needs: $*"
  asroot "$what" apt-get update -qq
  asroot "$what" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "$@"
}

# Prints the Debian packages that building the program needs and this machine lacks.
buildneeds() {
  [ -e /usr/include/fast_float/fast_float.h ] || echo libfast-float-dev
  return 0
}

# Prints the Debian packages that the test suite needs and this machine lacks: those of the
# build, and GoogleTest, RapidCheck (the random properties and terminal sessions), mandoc (to
# lint the manual page), dpkg-dev and file (to build the Debian package), strace (to put faults
# into the program's system calls).
testneeds() {
  buildneeds
  [ -e /usr/include/gtest/gtest.h ] || echo libgtest-dev
  [ -e /usr/include/rapidcheck.h ] || echo librapidcheck-dev
  command -v mandoc > /dev/null || echo mandoc
  command -v dpkg-shlibdeps > /dev/null || echo dpkg-dev
  command -v file > /dev/null || echo file
  command -v strace > /dev/null || echo strace
  return 0
}
