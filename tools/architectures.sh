# Sourced, with `source` set to the repository's root. The cross-builds have one toolchain file
# each in cmake/, named by the GNU triple of Debian's cross compiler for the target, which sets
# the target's Debian architecture (`set(debianarchitecture ...)`): those files own the pairing.

# Prints "TRIPLE ARCHITECTURE" for each cross-build.
crosstargets() {
  for file in "$source"/cmake/*-linux-*.cmake; do
    printf '%s %s\n' "$(basename "$file" .cmake)" \
      "$(sed -n 's/^set(debianarchitecture \(.*\))$/\1/p' "$file")"
  done
}

# Prints the triple of the cross-build for Debian architecture $1; fails when there is none.
crosstriple() {
  crosstargets | awk -v architecture="$1" '$2 == architecture { print $1; found = 1 }
    END { exit !found }'
}

# The architecture that gets no Debian package (packaging/deb.sh says why).
nopackagefor=riscv64
