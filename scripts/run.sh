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
  # The sample's macro turns on the scale bar and the north arrow of the
  # drawing set-up and opens the sample files one by one.
  export KOVLA_EKSEMPEL="$root/sample"
  exec "$root/build/bin/Kovla" "$root/sample/Eksempel.MKO"
fi
echo "No display: running tirbovis on the sample data instead of the map editor." >&2
exec "$root/build/bin/tirbovis" --utvalg "$root/sample/Eksempel.utv" --endre "${samples[@]}"
