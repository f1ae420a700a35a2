#!/usr/bin/env bash
# Another program's cp, cp -p, dd conv=notrunc, save under the name and rm at
# many moments of the file base's writes (the per-group writer in each of
# its modes, and the editor's job in the program itself), all real
# processes, on a deliberately crowded machine: four times as many tests at
# once as there are cores. Prints the count of moments with a loss (the
# other program's text not whole at the name, the writer's result taken for
# saved when it is not, a journal or a stale index left), which must be 0.
# Usage: scripts/stress-andre-program.sh [moments per program]   (default 20)
# Builds first (scripts/build.sh); ZS_JOBS=n counts n cores instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
moments=${1:-20}
cores=${ZS_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export ZS_ANDRE_OYEBLIKK=$moments

"$root/scripts/build.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir "$root/build" -R '^(Skrivemaater/AnnetProgram|AndreProgram/AnnetProgramBrukerveg)\.' \
  -j "$((cores * 4))" --timeout 3600 -V >"$log" 2>&1 || status=$?
grep -E 'moments with a loss' "$log" | sed -E 's/^[0-9]+: //' || true
read -r tap alle < <(grep -oE 'moments with a loss: [0-9]+ of [0-9]+' "$log" |
  awk '{t += $5; a += $7} END {print t + 0, a + 0}')
echo "moments with a loss: $tap of $alle"
if [[ "$alle" -eq 0 ]]; then
  echo "no moments were run" >&2
  exit 1
fi
if [[ "$tap" -ne 0 || "$status" -ne 0 ]]; then
  grep -E 'Failure|Failed|ms after the' "$log" | head -40 >&2
  exit 1
fi
