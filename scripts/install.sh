#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the programs and installs the
# suite as one program folder under a prefix, by default the user's own
# (~/.local): the programs and their data in lib/ZozoSkimra/ (the updater in
# its Oppdatering/), launchers in bin/, Kovla's desktop entry, icon and the
# MIME type of ZOZO files in share/. Under a system prefix (/opt/ZozoSkimra)
# the updater needs write access to the program folder.
# Usage: scripts/install.sh [prefix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$HOME/.local}
"$root/scripts/install-deps.sh"
ZS_TARGET=zs_installerbart "$root/scripts/build.sh"
cmake --install "$root/build" --prefix "$prefix"
echo "Installed under $prefix: start Kovla with $prefix/bin/kovla or from the desktop's menu."
