#!/usr/bin/env bash
# Configures and builds the suite.
# Usage: scripts/build.sh [--sanitize] [extra cmake -D options...]
# Builds into build/ (or build-asan/ with --sanitize) under the source root;
# ZS_TARGET=name builds that target alone (scripts/install.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
opts=(-DZS_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  dir="$root/build-asan"
  # Line tables are all a sanitizer's report needs; full debug information
  # adds a fifth to a tree of over 20 GB.
  opts+=(-DZS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZS_BUILD_BENCH=OFF
         -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
fi
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# Precompiled headers stay cacheable.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=${ZS_JOBS:-$(nproc)}
cmake -S "$root" -B "$dir" -G Ninja "${opts[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$jobs" ${ZS_TARGET:+--target "$ZS_TARGET"}
