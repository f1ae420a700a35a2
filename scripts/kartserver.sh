#!/usr/bin/env bash
# Serves the sample area's overview map on this machine, where the editor's
# shipped service list (KartTjenester/Param/TjenesterKartbilde.lst_standard)
# names it: WMS at http://127.0.0.1:8680/mapserv? and WMTS (tile set
# "oversikt") at http://127.0.0.1:8680/mapcache/wmts?. It runs MapServer and
# MapCache from Debian (cgi-mapserver, mapcache-cgi: scripts/install-deps.sh
# --test installs them) and listens on loopback only. Ctrl+C ends it.
# Usage: scripts/kartserver.sh [port]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8680}
peer="$root/editor/web/tests/peer/webtjener.py"
dir=$(mktemp -d "${TMPDIR:-/tmp}/kartserver.XXXXXX")
trap 'python3 "$peer" stop "$dir" >/dev/null; rm -rf "$dir"' EXIT
started=$(python3 "$peer" start "$dir" oversikt "$port") || true
if [[ ! -f "$dir/pid" ]]; then
  echo "kartserver: $started" >&2
  exit 1
fi
echo "Oversiktskartet over eksempelområdet: WMS http://127.0.0.1:$port/mapserv?  WMTS http://127.0.0.1:$port/mapcache/wmts?"
echo "Avslutt med Ctrl+C."
tail --pid="$(cat "$dir/pid")" -f /dev/null
