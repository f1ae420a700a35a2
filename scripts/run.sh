#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the suite and runs the main
# program, the map editor Kovla, on the bundled sample data. Without a
# display it runs the file base's test program tirbovis on the same files
# instead, which prints what it opened, searched and wrote back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
samples=("$root"/sample/*.sos "$root"/sample/*.las "$root"/sample/*.geojson "$root"/sample/*.gml)
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  # Until layers carry their own command files, the view takes its draw
  # rules from this variable.
  export KOVLA_TEGNEREGLER="${KOVLA_TEGNEREGLER:-$root/sample/Eksempel.kom}"
  exec "$root/build/bin/Kovla" "${samples[@]}"
fi
echo "No display: running tirbovis on the sample data instead of the map editor." >&2
exec "$root/build/bin/tirbovis" --utvalg "$root/sample/Eksempel.utv" --endre "${samples[@]}"
