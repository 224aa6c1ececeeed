#!/bin/sh
# Proves the README's two commands on a fresh, minimal Debian: debootstraps the machine's own
# release (--variant=minbase, from the machine's own package source) into a folder, installs
# only a C++ compiler and CMake there, and sudo for an ordinary user, and runs both commands on
# clean clones of this repository's HEAD. The first, as root, must build and run the program.
# The second, as the ordinary user in a folder of a user's kind, must install what the tests need
# through sudo and pass them, skipping none but those that need root; WORK_FOLDER/userbuild then
# leads to its build folder, for tools/testsran.sh. The base system is made once per work folder
# and kept there. Needs root, debootstrap and git. Usage: tools/freshdebian.sh [WORK_FOLDER]
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$source/build-freshdebian}
mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root

# The release and the package source this machine installs from.
. /etc/os-release
suite=$VERSION_CODENAME
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2> /dev/null |
  head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)

if [ ! -f "$work/base.tar" ]; then
  echo "== debootstrap --variant=minbase $suite"
  # In a folder of its own naming: debootstrap evaluates its target's path, and loses a `$` in it.
  base=$(mktemp -d)
  chmod 755 "$base"  # the new system's root, which every user enters
  debootstrap --variant=minbase "$suite" "$base" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; rm -rf "$base"; exit 1; }
  tar -C "$base" -cf "$work/base.tar" .
  rm -rf "$base"
fi

unmount() {
  for point in dev/pts dev proc; do
    mountpoint -q "$root/$point" 2> /dev/null && umount -l "$root/$point"
  done
  return 0
}
trap unmount EXIT
unmount
rm -rf "$root" && mkdir -p "$root"
tar -C "$root" -xf "$work/base.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
git clone -q "$source" "$root/src"

# Runs shell command $2 in the fresh system as user $1: root, or the ordinary user.
inchroot() {
  if [ "$1" = root ]; then home=/root; else home=/home/$1; fi
  id=$(chroot "$root" id -u "$1"):$(chroot "$root" id -g "$1")
  chroot --userspec="$id" "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="$home" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive sh -euc "$2"
}

echo "== only a compiler and CMake, and sudo for an ordinary user"
user=pupil
inchroot root 'apt-get update -qq && apt-get install -y -qq g++ cmake sudo > /dev/null'
inchroot root "useradd -m -s /bin/sh $user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
# A capital, a space and a letter beyond ASCII.
userclone="/home/$user/My Projects/MarkReport Ü"
git clone -q "$source" "$root$userclone"
inchroot root "chown -R $user:$user /home/$user"

# The README's first two shell blocks, as written.
commands=$(awk '/^```sh$/ { inblock = 1; n++; next } /^```$/ { inblock = 0 }
  inblock && n <= 2 { print n ": " $0 }' "$root/src/README.md")
first=$(printf '%s\n' "$commands" | sed -n 's/^1: //p')
second=$(printf '%s\n' "$commands" | sed -n 's/^2: //p')

echo "== first command: $first"
output=$(inchroot root "cd /src && printf '2\n70\n80\n' | { $first; }")
printf '%s\n' "$output" | grep -q 'Average=75' || { printf '%s\n' "$output"; exit 1; }
# Only a compiler and CMake were there: the first command must have installed fast_float itself.
printf '%s\n' "$output" | grep 'libfast-float-dev' ||
  { echo "the first command did not install libfast-float-dev"; exit 1; }
printf '%s\n' "$output" | grep -A8 'Not built' || true

echo "== second command, as $user in $userclone: $second"
inchroot "$user" "cd '$userclone' && $second" > "$work/second.log" 2>&1 ||
  { tail -n 40 "$work/second.log"; exit 1; }
tail -n 3 "$work/second.log"
grep -q ', 0 tests failed' "$work/second.log"
# Only an ordinary user's account was there: the second command must have installed through sudo.
grep 'Installing what the test suite needs' "$work/second.log" ||
  { echo "the second command installed nothing"; exit 1; }
ln -sfn "$root$userclone/build" "$work/userbuild"
skipped=$(sh "$source/tools/testsran.sh" --skipped "$work/userbuild")
printf '%s\n' "$skipped" | sed '/^$/d; s/^/skipped: /'
if printf '%s\n' "$skipped" | grep -v '(it needs root)$' | grep -q .; then
  echo "tests were skipped on the fresh machine that an ordinary user can run"
  exit 1
fi
