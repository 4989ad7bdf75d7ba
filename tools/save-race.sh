#!/usr/bin/env bash
# Two `save set` runs at the same moment on one data dir, ROUNDS times (default
# 100): every edit that exits 0 must be in the profile afterwards.
#   tools/save-race.sh [ROUNDS] [PROGRAM]
# PROGRAM defaults to the optimised build, built first when needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds=${1:-100}
program=${2:-}
if [ -z "$program" ]; then
  (cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release --target corvath -j "${JOBS:-4}" >/dev/null)
  program="$root/build/release/app/corvath"
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

expected=()
for ((r = 0; r < rounds; r++)); do
  "$program" save set "a$r" va --data-dir "$data/dir" >"$data/a.out" 2>&1 & pa=$!
  "$program" save set "b$r" vb --data-dir "$data/dir" >"$data/b.out" 2>&1 & pb=$!
  if wait $pa; then expected+=("a$r"); else echo "round $r: a failed: $(cat "$data/a.out")"; fi
  if wait $pb; then expected+=("b$r"); else echo "round $r: b failed: $(cat "$data/b.out")"; fi
done

"$program" save dump --data-dir "$data/dir" >"$data/dump.json"
lost=0
for key in "${expected[@]}"; do
  grep -q "\"Key\": \"$key\"" "$data/dump.json" || { echo "lost: $key"; lost=$((lost + 1)); }
done
echo "$rounds rounds, ${#expected[@]} edits exited 0, $lost of them lost"
[ "$lost" -eq 0 ]
