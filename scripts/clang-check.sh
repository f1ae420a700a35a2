#!/usr/bin/env bash
# Compiles the suite's sources with clang 14 (Debian's clang-14), with the
# build's warnings as errors, in build-clang/ under the source root. Only syntax
# and semantics are checked (-fsyntax-only: no code is generated, nothing is
# linked), so it costs a fraction of a build and still fails wherever clang
# cannot compile the code. Generated sources (Qt's moc, protobuf) are made
# first. The full clang build is the fuzzing campaign's (scripts/fuzz.sh).
# With --fuzz only the sources of the fuzz targets and the libraries they link
# (what scripts/fuzz.sh builds with clang; a quarter of the whole, which CI
# checks on every run), without it every source.
# Usage: scripts/clang-check.sh [--fuzz]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --clang
fuzz_only=0
[[ "${1:-}" == "--fuzz" ]] && fuzz_only=1
dir="$root/build-clang"
jobs=${ZS_JOBS:-$(nproc)}
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DZS_WERROR=ON -DCMAKE_C_COMPILER_LAUNCHER="$root/scripts/syntax-only.sh" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$root/scripts/syntax-only.sh" \
    -DCMAKE_C_LINKER_LAUNCHER="$root/scripts/syntax-only.sh" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$root/scripts/syntax-only.sh" >/dev/null
else
  cmake "$dir" >/dev/null
fi
# Every object file of the build, that is every compile command; links (which
# some compiles wait for) only leave their outputs.
mapfile -t objects < <(ninja -C "$dir" -t targets all | sed -n 's/^\([^:]*\.o\): \(C\|CXX\)_COMPILER__.*/\1/p')
if [[ $fuzz_only -eq 1 ]]; then
  mapfile -t fuzz < <(ninja -C "$dir" -t targets all | sed -n 's/^\(fuzz_[a-z]*\): phony.*/\1/p' | sort -u)
  mapfile -t objects < <(ninja -C "$dir" -t inputs "${fuzz[@]}" | grep '\.o$')
fi
if [[ ${#objects[@]} -eq 0 ]]; then
  echo "clang-check: no compile commands found" >&2
  exit 1
fi
ZS_SYNTAX_ONLY=1 ninja -C "$dir" -j "$jobs" "${objects[@]}"
echo "clang-check: ${#objects[@]} compile commands pass with clang++-14"
