#!/usr/bin/env bash
# Runs the user-road tests (CTest label brukerveg) on a deliberately crowded
# machine: four times as many tests at once as there are cores, several
# rounds, so that a test that only passes on a quiet machine, or a race in
# the program that only load brings out, fails here and not later in CI.
# Usage: scripts/stress-brukerveg.sh [rounds]   (default 3)
# Builds first (scripts/build.sh); ZS_JOBS=n counts n cores instead of all.
# Stops at the first round with a failure and says which tests failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
cores=${ZS_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh"
for ((round = 1; round <= rounds; round++)); do
  echo "== round $round of $rounds: ctest -L brukerveg -j $((cores * 4))"
  if ! ctest --test-dir "$root/build" -L brukerveg -j "$((cores * 4))" --timeout 900 --output-on-failure; then
    echo "round $round failed" >&2
    exit 1
  fi
done
echo "all $rounds rounds passed"
