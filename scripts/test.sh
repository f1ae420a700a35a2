#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
# Usage: scripts/test.sh [--sanitize | --clang]
# Every run also compiles the fuzz targets and their libraries with clang 14
# (scripts/clang-check.sh --fuzz, syntax only), so that the fuzzing campaign's
# compiler keeps compiling them; --clang compiles every source with clang.
# With --sanitize the sanitizer build (ASan + UBSan) is built and tested as
# well; it doubles the build time, so it runs before merging, not on every
# change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
jobs=${ZS_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh"
# Most tests wait on their peers, child processes and timers more than they
# compute (their CPU time is half their run time), so twice as many run at
# once as there are cores.
# Once under the C locale's numbers and once as a Norwegian user runs the
# programs (decimal comma): a number written or read through the locale
# fails the second pass.
LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  ctest --test-dir "$root/build" -j "$((jobs * 2))" --output-on-failure --timeout 600
LANG=nb_NO.UTF-8 LC_ALL=nb_NO.UTF-8 \
  ctest --test-dir "$root/build" -j "$((jobs * 2))" --output-on-failure --timeout 600

if [[ "${1:-}" == "--clang" ]]; then
  "$root/scripts/clang-check.sh"
else
  "$root/scripts/clang-check.sh" --fuzz
fi

if [[ "${1:-}" == "--sanitize" ]]; then
  "$root/scripts/build.sh" --sanitize
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Leaks of libraries that are not ours, for every program the tests start.
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 900
fi
