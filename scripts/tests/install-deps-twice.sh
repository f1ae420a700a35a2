#!/usr/bin/env bash
# scripts/install-deps.sh started twice at once while another package run
# holds the locks of the package lists and of dpkg: both runs wait, say so,
# and end well. Runs as root against the machine's real apt (the update
# reaches the machine's package sources); one installed build dependency,
# tzdata, is reported missing by a stand-in for dpkg-query, so that both
# runs reach apt, which then skips it as installed (nothing is upgraded).
# Usage: scripts/tests/install-deps-twice.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pkg=tzdata
if [[ $(id -u) -ne 0 ]]; then
  echo "run as root" >&2
  exit 2
fi
if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
  echo "$pkg is not installed here" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# dpkg-query as the machine has it, but for the one package.
real=$(command -v dpkg-query)
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<SHIM
#!/usr/bin/env bash
for a in "\$@"; do
  if [[ "\$a" == "$pkg" ]]; then
    echo -n "deinstall ok config-files"
    exit 0
  fi
done
exec "$real" "\$@"
SHIM
chmod +x "$work/bin/dpkg-query"

# Another package run: holds both locks as apt does (fcntl locks) for a while.
hold=6
python3 - "$hold" /var/lib/apt/lists/lock /var/lib/dpkg/lock-frontend >"$work/holder" 2>&1 <<'PY' &
import fcntl, sys, time
held = []
for path in sys.argv[2:]:
    f = open(path, "a")
    fcntl.lockf(f, fcntl.LOCK_EX)
    held.append(f)
print("held", flush=True)
time.sleep(float(sys.argv[1]))
PY
holder=$!
for _ in $(seq 50); do
  grep -q held "$work/holder" 2>/dev/null && break
  sleep 0.1
done
grep -q held "$work/holder" || { echo "could not take the locks" >&2; cat "$work/holder" >&2; exit 1; }

# The build dependencies only (all installed here but the stand-in's one).
start=$SECONDS
PATH="$work/bin:$PATH" "$root/scripts/install-deps.sh" >"$work/a.out" 2>"$work/a.err" &
a=$!
PATH="$work/bin:$PATH" "$root/scripts/install-deps.sh" >"$work/b.out" 2>"$work/b.err" &
b=$!
ra=0 rb=0
wait "$a" || ra=$?
wait "$b" || rb=$?
wait "$holder" || true
took=$((SECONDS - start))

fail=0
for run in a b; do
  r=$ra
  [[ $run == b ]] && r=$rb
  if [[ $r -ne 0 ]]; then
    echo "run $run ended with $r:" >&2
    cat "$work/$run.err" >&2
    fail=1
  fi
done
# One run waited for the lists, the other for the first run (or for dpkg).
if ! cat "$work/a.err" "$work/b.err" | grep -q "holds the package lists"; then
  echo "no run said it waited for the package lists" >&2
  fail=1
fi
if ! cat "$work/a.err" "$work/b.err" "$work/a.out" "$work/b.out" | grep -q "another run is installing\|Waiting for cache lock"; then
  echo "the second run did not say it waited" >&2
  fail=1
fi
if ((took < hold - 1)); then
  echo "the runs ended in ${took} s, before the locks were free" >&2
  fail=1
fi
if [[ $fail -eq 0 ]]; then
  echo "both runs ended well after ${took} s; what they said while waiting:"
  for run in a b; do
    grep -h "waiting\|Waiting" "$work/$run.err" "$work/$run.out" | sort -u | sed "s/^/  $run: /"
  done
fi
exit $fail
