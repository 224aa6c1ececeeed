#!/bin/sh
# Builds the Debian package as Debian builds programs: linked dynamically, stripped, with the
# distribution's hardening flags, and every timestamp taken from the last commit, so that the
# same commit gives the same bytes wherever and whenever it is built.
# Usage: packaging/deb.sh OUTPUT_FOLDER [ARCHITECTURE]
# ARCHITECTURE is a Debian architecture name: by default the build machine's, else one that a
# toolchain file in cmake/ names (tools/architectures.sh reads them; a wrong name lists them).
# Another than the build machine's is cross-built with its toolchain file, and its dependencies
# are found against that architecture's own libc6, libstdc++6 and libgcc-s1 from the archive.
# Installs what is missing (the cross compiler, and the architecture in dpkg's list), as root or
# through sudo.
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
native=$(dpkg --print-architecture)
architecture=${2:-$native}

. "$source/tools/architectures.sh"
if [ "$architecture" = "$nopackagefor" ]; then
  echo "deb.sh: no $architecture package: Debian 12 has no $architecture libraries to find its" \
    "dependencies against (Debian 13 has)" >&2
  exit 2
fi
# The GNU name of the architecture's cross compiler, which also names its toolchain file.
if [ "$architecture" != "$native" ] && ! triple=$(crosstriple "$architecture"); then
  # shellcheck disable=SC2046 # one word per architecture
  echo "deb.sh: no package for '$architecture'; the architectures are $native and those of" \
    "the toolchain files in cmake/:" \
    $(crosstargets | awk -v no="$nopackagefor" '$2 != no { print $2 }') >&2
  exit 2
fi

# The options for configuring, as the positional parameters, each whole whatever the folders
# hold (blanks, quotes).
set --
if [ "$architecture" != "$native" ]; then
  set -- "-DCMAKE_TOOLCHAIN_FILE=$source/cmake/$triple.cmake"
  . "$source/tools/asroot.sh"
  what="Building the $architecture package"
  if ! command -v "$triple-g++" > /dev/null; then
    echo "Installing g++-$triple" >&2
    asroot "$what" apt-get update -qq
    asroot "$what" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      --no-install-recommends "g++-$triple" > /dev/null
  fi
  if ! apt-cache show "libc6:$architecture" > /dev/null 2>&1; then
    echo "Adding $architecture to the architectures packages are fetched for" >&2
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      asroot "$what" dpkg --add-architecture "$architecture"
    asroot "$what" apt-get update -qq
  fi
  # The target's names for dpkg-buildflags and dpkg-shlibdeps: DEB_HOST_ARCH and the rest.
  eval "$(dpkg-architecture -a "$architecture" -s 2> /dev/null)"
fi

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# The libraries a cross-built package links with are the architecture's own packages, unpacked
# into a folder with a dpkg database of their own, where dpkg-shlibdeps finds them and their
# symbols files. They are not installed beside the machine's: one architecture's libc6 must have
# the very version of every other's, and the security archive carries no mipsel, so its libc6
# lags an updated machine's.
if [ "$architecture" != "$native" ]; then
  libraries=$build/libraries
  mkdir -p "$libraries/debs" "$libraries/root" "$libraries/admin/info" "$libraries/admin/updates"
  (cd "$libraries/debs" && apt-get download -q=2 -o APT::Sandbox::User="$(id -un)" \
    "libc6:$architecture" "libstdc++6:$architecture" "libgcc-s1:$architecture")
  echo 1 > "$libraries/admin/info/format"  # file lists named package:architecture
  printf '%s\n' "$native" "$architecture" > "$libraries/admin/arch"
  : > "$libraries/admin/status"
  for deb in "$libraries"/debs/*.deb; do
    package=$(dpkg-deb -f "$deb" Package):$architecture
    dpkg-deb -x "$deb" "$libraries/root"
    dpkg-deb -e "$deb" "$libraries/control"
    for kind in symbols shlibs; do
      [ ! -f "$libraries/control/$kind" ] ||
        cp "$libraries/control/$kind" "$libraries/admin/info/$package.$kind"
    done
    rm -rf "$libraries/control"
    # Each file where it was unpacked, as the search for the libraries finds it.
    dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -n "s|^\./\(.\)|$libraries/root/\1|p" |
      sed 's|/$||' > "$libraries/admin/info/$package.list"
    {
      dpkg-deb -f "$deb" Package Version Architecture Multi-Arch Maintainer Description
      echo "Status: install ok installed"
      echo
    } >> "$libraries/admin/status"
  done
  export DPKG_ADMINDIR="$libraries/admin"
  privatedirs="$libraries/root/lib/$DEB_HOST_MULTIARCH;$libraries/root/usr/lib/$DEB_HOST_MULTIARCH"
  set -- "$@" "-DCPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS=$privatedirs"
fi
if command -v dpkg-buildflags > /dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
fi
(cd "$source" && cmake --preset package -B "$build" "$@" > /dev/null)
cmake --build "$build" -j "$(nproc 2> /dev/null || echo 2)" > /dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" > /dev/null
# Packed again with every file's time set to the commit's, which dpkg-deb also gives the
# archive itself.
set -- "$build"/package/*.deb
dpkg-deb -R "$1" "$build/tree"
find "$build/tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$build/tree" "$out/$(basename "$1")" > /dev/null
ls "$out/$(basename "$1")"
