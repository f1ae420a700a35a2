#!/usr/bin/env bash
# The compiler and linker launcher of scripts/clang-check.sh. With
# ZS_SYNTAX_ONLY set, a compile command only checks its source (-fsyntax-only)
# and leaves an empty object file, and a link command only leaves its empty
# output, so that ninja sees both done; precompiled headers are made for real.
# Without it (CMake's own checks) every command runs as it is.
set -uo pipefail
if [[ -z "${ZS_SYNTAX_ONLY:-}" ]]; then
  exec "$@"
fi
out=""
pch=0
compile=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -o) out=${args[i + 1]:-} ;;
    -c) compile=1 ;;
    -emit-pch) pch=1 ;;
  esac
done
[[ "$out" == *.pch || "$out" == *.gch ]] && pch=1
if [[ $pch -eq 1 || -z "$out" ]]; then
  exec "$@"
fi
if [[ $compile -eq 1 ]]; then
  "$@" -fsyntax-only || exit $?
fi
: >"$out"
