#!/usr/bin/env bash
# Usage: check_symbols.sh <library> <list>...
# Every line of each list (a demangled signature) must be a defined dynamic symbol of the
# library; prints the missing ones.
set -u
lib=$1
shift
defined=$(nm -D --defined-only -C "$lib" | sed 's/^[0-9a-f]* [A-Za-z] //' | sort -u)
missing=0
for list in "$@"; do
  while IFS= read -r name; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    if ! grep -qxF -- "$name" <<<"$defined"; then
      echo "missing in $(basename "$lib"): $name"
      missing=$((missing + 1))
    fi
  done <"$list"
done
[[ $missing -eq 0 ]]
