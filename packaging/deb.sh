#!/bin/sh
# Builds the Debian package as Debian builds programs: linked dynamically, stripped, with the
# distribution's hardening flags, and every timestamp taken from the last commit, so that the
# same commit gives the same bytes wherever and whenever it is built.
# Usage: packaging/deb.sh OUTPUT_FOLDER [ARCHITECTURE]
# ARCHITECTURE is a Debian architecture name: amd64, arm64, armel, armhf, i386, mips64el,
# mipsel, ppc64el or s390x; by default the build machine's. Another than the build machine's is
# cross-built with its toolchain file in cmake/, and its dependencies are found against that
# architecture's own libraries, installed beside the machine's own (as root or through sudo,
# when they are missing: the cross compiler, libc6:ARCH and libstdc++6:ARCH).
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
native=$(dpkg --print-architecture)
architecture=${2:-$native}

# The GNU name of each architecture's cross compiler, which also names its toolchain file.
case $architecture in
  amd64) triple=x86_64-linux-gnu ;;
  arm64) triple=aarch64-linux-gnu ;;
  armel) triple=arm-linux-gnueabi ;;
  armhf) triple=arm-linux-gnueabihf ;;
  i386) triple=i686-linux-gnu ;;
  mips64el) triple=mips64el-linux-gnuabi64 ;;
  mipsel) triple=mipsel-linux-gnu ;;
  ppc64el) triple=powerpc64le-linux-gnu ;;
  s390x) triple=s390x-linux-gnu ;;
  riscv64)
    echo "deb.sh: no riscv64 package: Debian 12 has no riscv64 libraries to find its" \
      "dependencies against (Debian 13 has)" >&2
    exit 2
    ;;
  *)
    echo "deb.sh: no package for '$architecture'; the architectures are amd64, arm64, armel," \
      "armhf, i386, mips64el, mipsel, ppc64el and s390x" >&2
    exit 2
    ;;
esac

cross=""
if [ "$architecture" != "$native" ]; then
  toolchain=$source/cmake/$triple.cmake
  [ -f "$toolchain" ] || {
    echo "deb.sh: no toolchain file cmake/$triple.cmake to build for $architecture here" >&2
    exit 2
  }
  cross="-DCMAKE_TOOLCHAIN_FILE=$toolchain"
  if ! command -v "$triple-g++" > /dev/null ||
    ! dpkg-query -W "libc6:$architecture" "libstdc++6:$architecture" > /dev/null 2>&1; then
    . "$source/tools/asroot.sh"
    what="Installing g++-$triple libc6:$architecture libstdc++6:$architecture"
    echo "$what" >&2
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      asroot "$what" dpkg --add-architecture "$architecture"
    asroot "$what" apt-get update -qq
    asroot "$what" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      --no-install-recommends "g++-$triple" "libc6:$architecture" "libstdc++6:$architecture" \
      > /dev/null
  fi
  # The target's names for dpkg-buildflags and dpkg-shlibdeps: DEB_HOST_ARCH and the rest.
  eval "$(dpkg-architecture -a "$architecture" -s 2> /dev/null)"
fi

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
if command -v dpkg-buildflags > /dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
fi
# shellcheck disable=SC2086 # no option, or the one toolchain option
(cd "$source" && cmake --preset package -B "$build" $cross > /dev/null)
cmake --build "$build" -j "$(nproc 2> /dev/null || echo 2)" > /dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" > /dev/null
# Packed again with every file's time set to the commit's, which dpkg-deb also gives the
# archive itself.
set -- "$build"/package/*.deb
dpkg-deb -R "$1" "$build/tree"
find "$build/tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$build/tree" "$out/$(basename "$1")" > /dev/null
ls "$out/$(basename "$1")"
