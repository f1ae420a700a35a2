#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing the suite needs.
# Usage: scripts/install-deps.sh [--test | --clang | --fuzz]
# (--test adds the peers the tests compare against; --clang the clang that
# scripts/clang-check.sh compiles with; --fuzz that clang and the libFuzzer
# of a fuzzing campaign)
set -euo pipefail

build_pkgs=(
  build-essential cmake ninja-build ccache pkg-config git lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgdal-dev libxerces-c-dev libcurl4-openssl-dev libboost-all-dev
  libprotobuf-dev protobuf-compiler zlib1g-dev libtbb-dev libbotan-2-dev
  libpugixml-dev libpolyclipping-dev libf2c2-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n fonts-dejavu-core fonts-liberation2
  p7zip-full
  tzdata
  desktop-file-utils shared-mime-info
)
# locales makes the Norwegian locale that the suite's second pass runs under.
test_pkgs=(
  locales proj-bin libproj-dev gdal-bin libgeos-dev libxml2-utils libc-bin python3 poppler-utils
  cgi-mapserver mapserver-bin mapcache-cgi mapcache-tools
)
# node and npm run laz-perf, the LAZ tests' peer (the tests install it from
# npm); a node that is already installed otherwise serves as well.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  test_pkgs+=(nodejs npm)
fi

clang_pkgs=(
  clang-14
)
fuzz_pkgs=(
  "${clang_pkgs[@]}" libclang-rt-14-dev
)

pkgs=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then
  pkgs+=("${test_pkgs[@]}")
elif [[ "${1:-}" == "--clang" ]]; then
  pkgs+=("${clang_pkgs[@]}")
elif [[ "${1:-}" == "--fuzz" ]]; then
  pkgs+=("${fuzz_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locale of a Norwegian user (decimal comma), under which scripts/test.sh
# runs the tests a second time.
if [[ "${1:-}" == "--test" ]] && ! locale -a 2>/dev/null | grep -qix 'nb_NO\.utf-\?8'; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing locale nb_NO.UTF-8. Run as root:" >&2
    echo "  localedef -i nb_NO -f UTF-8 nb_NO.UTF-8" >&2
    exit 1
  fi
  localedef -i nb_NO -f UTF-8 nb_NO.UTF-8
fi
