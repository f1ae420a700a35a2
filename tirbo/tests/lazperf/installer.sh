#!/usr/bin/env bash
# Installs laz-perf, the independent LAZ decoder of the LAZ tests, into a
# folder of the build tree from the lock file beside this script: npm ci
# checks the package against the lock file's hash, and no package scripts
# run. CTest runs it before the tests that need it; without npm or the
# registry it fails, and so do they.
# Usage: installer.sh <folder>
set -euo pipefail
kilde=$(cd "$(dirname "$0")" && pwd)
mal=$1
mkdir -p "$mal"
if [[ -f "$mal/node_modules/laz-perf/package.json" ]] && cmp -s "$kilde/package-lock.json" "$mal/package-lock.json"; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "node and npm are missing: install the test packages (scripts/install-deps.sh --test)" >&2
  exit 1
fi
cp "$kilde/package.json" "$kilde/package-lock.json" "$mal/"
cd "$mal"
npm ci --no-audit --no-fund --ignore-scripts
