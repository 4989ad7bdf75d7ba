#!/usr/bin/env bash
# Screenshots made by the game's own --screenshot, from fixed seeds, each on a fresh
# data dir, so the same build gives the same pictures.
#
#   tools/screenshots.sh readme [DIR]   the README's pictures (default docs/pictures)
#   tools/screenshots.sh sizes DIR      the hub, its panels and the battle at 2340x1080,
#                                       1280x720 and 2048x1536, in a real window under
#                                       Xvfb (Debian's xvfb), for checking the layouts
#
# CORVATH=path/to/corvath uses that program instead of ./corvath's release build.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:?"usage: tools/screenshots.sh readme [DIR] | sizes DIR"}
if [ -n "${CORVATH:-}" ]; then
  game=("$CORVATH")
else
  ./corvath --version >/dev/null
  game=(build/release/app/corvath)
fi
# A sanitizer build (CORVATH=build/debug/app/corvath) reports what SDL's drivers keep.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME FILE [play options...]: one picture on a fresh data dir.
shot() {
  local name=$1 file=$2
  shift 2
  mkdir -p "$work/$name"
  if ! "${prefix[@]}" "${game[@]}" play --seed 7 --data-dir "$work/$name" --screenshot "$file" \
       "$@" >"$work/$name.log" 2>&1; then
    tail -n 20 "$work/$name.log" >&2
    echo "screenshots: $name failed" >&2
    exit 1
  fi
  echo "screenshots: $file"
}

# Frames: the hub is up after the loading screen (about 3 s); panels open once it runs.
hub=(--frames 300)
battle=(--scene SampleScene --level 3 --frames 150)

case "$mode" in
  readme)
    out=${2:-docs/pictures}
    mkdir -p "$out"
    prefix=()
    shot hub "$out/hub.png" --headless "${hub[@]}"
    shot battle "$out/battle.png" --headless --size 1560x720 "${battle[@]}"
    shot bag "$out/inventory.png" --headless "${hub[@]}" --kit bag --panel bag
    shot shop "$out/gem-shop.png" --headless "${hub[@]}" --panel shop
    ;;
  sizes)
    out=${2:?"usage: tools/screenshots.sh sizes DIR"}
    mkdir -p "$out"
    # One X server for all of them, larger than the largest window.
    prefix=(xvfb-run -a -s "-screen 0 2560x1600x24")
    for size in 2340x1080 1280x720 2048x1536; do
      shot "hub-$size" "$out/hub-$size.png" --size "$size" "${hub[@]}"
      for panel in bag stats merchant skills quests game-shop levels arena settings controls shop; do
        shot "$panel-$size" "$out/$panel-$size.png" --size "$size" "${hub[@]}" --kit bag \
          --panel "$panel"
      done
      shot "battle-$size" "$out/battle-$size.png" --size "$size" "${battle[@]}"
      shot "paused-$size" "$out/paused-$size.png" --size "$size" "${battle[@]}" --panel settings
      shot "editor-$size" "$out/editor-$size.png" --size "$size" "${battle[@]}" --panel controls
    done
    # Every picture has its window's size: nothing was letterboxed or cut.
    python3 - "$out" <<'PY'
import struct, sys, pathlib
bad = 0
for p in sorted(pathlib.Path(sys.argv[1]).glob("*.png")):
    w, h = struct.unpack(">II", p.read_bytes()[16:24])
    want = tuple(int(v) for v in p.stem.rsplit("-", 1)[1].split("x"))
    if (w, h) != want:
        print(f"screenshots: {p.name} is {w}x{h}, not {want[0]}x{want[1]}", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
PY
    ;;
  *)
    echo "screenshots: unknown mode $mode (readme, sizes)" >&2
    exit 2
    ;;
esac
