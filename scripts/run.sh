#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the suite and runs the main
# program on the bundled sample data. Until the map editor exists the main
# program is tirbovis, the file base's test program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/bin/tirbovis" --utvalg "$root/sample/Eksempel.utv" --endre "$root"/sample/*.sos "$root"/sample/*.las "$root"/sample/*.geojson "$root"/sample/*.gml
