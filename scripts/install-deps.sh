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
  libxcb1-dev
  p7zip-full
  tzdata
  desktop-file-utils shared-mime-info
)
# locales makes the Norwegian locale that the suite's second pass runs under;
# libc-l10n holds the C library's own texts in Norwegian, which the programs'
# messages carry and the tests read; strace counts the flushes to the disk a
# program asks (tirbovis.GmlUtenSynk); xvfb is the X server, with several
# screens or a cookie (written by xauth), that the window programs' start is
# tried against, and x11-utils' xwininfo asks it which windows it shows;
# rsync is one of the tools that put a file over an open one in place
# (TirboSkrivingTest).
test_pkgs=(
  locales libc-l10n proj-bin libproj-dev gdal-bin libgeos-dev libxml2-utils libc-bin python3 poppler-utils
  cgi-mapserver mapserver-bin mapcache-cgi mapcache-tools
  strace xvfb xauth x11-utils rsync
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

find_missing() {
  missing=()
  for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
}

# Another package run may hold the package locks: a second run of this
# script (the README's commands started at once), apt, or unattended
# upgrades. Wait for it rather than fail, and say so.
lock_wait=900

install_missing() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  local lock_file=/run/lock/zozoskimra-install-deps.lock
  exec 9>"$lock_file"
  if ! flock -n 9; then
    echo "install-deps.sh: another run is installing; waiting for it (at most ${lock_wait} s)..." >&2
    if ! flock -w "$lock_wait" 9; then
      echo "install-deps.sh: the other run did not finish within ${lock_wait} s." >&2
      exit 1
    fi
    # It may have installed what this run lacks.
    find_missing
    if [[ ${#missing[@]} -eq 0 ]]; then
      return 0
    fi
  fi

  export DEBIAN_FRONTEND=noninteractive
  # apt waits for the dpkg lock by itself (and says so); the lock of the
  # package lists it does not wait for, so the update is tried again while
  # another run holds it.
  local apt_lock=(-o "DPkg::Lock::Timeout=${lock_wait}")
  local deadline=$((SECONDS + lock_wait))
  local said=0 out
  until out=$(apt-get "${apt_lock[@]}" update -q 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$out" || ((SECONDS >= deadline)); then
      echo "$out" >&2
      exit 1
    fi
    if ((said == 0)); then
      echo "install-deps.sh: another package run holds the package lists; waiting for it (at most ${lock_wait} s)..." >&2
      said=1
    fi
    sleep 5
  done
  echo "$out"
  # Only what is missing: an installed package is not upgraded.
  apt-get "${apt_lock[@]}" install -y -q --no-install-recommends --no-upgrade "${missing[@]}"
}

find_missing
if [[ ${#missing[@]} -gt 0 ]]; then
  install_missing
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
