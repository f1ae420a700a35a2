#!/usr/bin/env bash
# A fuzzing campaign: builds the fuzz targets with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/ and runs
# each target for the given time, ZS_JOBS targets at a time (default 3).
# Usage: scripts/fuzz.sh [seconds per target (600)] [target ...]
# Targets are the names of fuzz/corpus/* and "pruvik" (the quality-control
# library's run, corpus in pruvik/fuzz/korpus); all when none is given. Each
# campaign starts from the checked-in corpus and the reproducers of mended
# faults; what it finds goes to build-fuzz/funn/<target>/, its log to
# build-fuzz/logg/<target>.log, its grown corpus to build-fuzz/korpus/<target>/.
# The summary gives each target's executions and inputs a second.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --fuzz
secs=${1:-600}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for d in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
  targets+=(pruvik)
fi
# The checked-in corpus of a target.
korpus() {
  if [[ $1 == pruvik ]]; then echo "$root/pruvik/fuzz/korpus"; else echo "$root/fuzz/corpus/$1"; fi
}
jobs=${ZS_JOBS:-3}
dir="$root/build-fuzz"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# The compilers are named on the first configure only: naming them again
# would make CMake start the build folder afresh.
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZS_FUZZ=ON -DZS_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
run() {
  local t=$1
  mkdir -p "$dir/korpus/$t" "$dir/funn/$t" "$dir/logg"
  cp -n "$(korpus "$t")"/* "$dir/korpus/$t"/ 2>/dev/null || true
  [[ -d "$root/fuzz/regression/$t" ]] && cp -n "$root/fuzz/regression/$t"/* "$dir/korpus/$t"/ || true
  # -fork keeps the campaign going past a finding; each finding is kept.
  (cd "$dir/funn/$t" && "$dir/bin/fuzz_$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2048 \
     -malloc_limit_mb=2048 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -artifact_prefix="$dir/funn/$t/" "$dir/korpus/$t" >"$dir/logg/$t.log" 2>&1) || true
}
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-14s %12s %8s %8s %8s %6s\n' target executions exec/s cov corpus finds
for t in "${targets[@]}"; do
  log="$dir/logg/$t.log"
  execs=$(grep -o 'exec/s: [0-9]*\|#[0-9]*' "$log" | grep '^#' | tail -1 | tr -d '#')
  # The campaign's rate as the fork mode's last status line gives it.
  rate=$(grep -o 'exec/s:\? [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  corp=$(find "$dir/korpus/$t" -type f | wc -l)
  finds=$(find "$dir/funn/$t" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-14s %12s %8s %8s %8s %6s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$corp" "$finds"
done
