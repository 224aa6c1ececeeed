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
