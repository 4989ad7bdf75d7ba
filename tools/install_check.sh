#!/usr/bin/env bash
# Installs the game into a clean staging root and plays it from there, from
# another directory, the way a player's installed copy runs: the programs, the
# settings and the assets must all come from the installed layout.
#
#   tools/install_check.sh BUILD_DIR        (cmake --install of that build)
#   tools/install_check.sh PACKAGE.deb      (the Debian package, unpacked)
#
# Exit 0 when the installed game ran 300 frames headless and found its files.
set -euo pipefail
what=${1:?"usage: tools/install_check.sh BUILD_DIR | PACKAGE.deb"}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
stage="$root/stage"

if [[ "$what" == *.deb ]]; then
  [ -f "$what" ] || { echo "install_check: no package $what" >&2; exit 2; }
  echo "install_check: unpacking $what into $stage"
  dpkg-deb -x "$what" "$stage"
else
  [ -f "$what/cmake_install.cmake" ] || { echo "install_check: $what is not a build folder" >&2; exit 2; }
  echo "install_check: cmake --install $what into $stage/usr"
  DESTDIR="$stage" cmake --install "$what" --prefix /usr --component game >/dev/null
fi

fail() { echo "install_check: FAILED: $*" >&2; exit 1; }
for f in usr/bin/corvath usr/bin/corvath-server usr/share/corvath/config/corvath.toml \
         usr/share/corvath/assets/sprites usr/share/applications/corvath.desktop \
         usr/share/icons/hicolor/scalable/apps/corvath.svg; do
  [ -e "$stage/$f" ] || fail "the installed layout has no $f"
done

# Nothing of the checkout may be needed: run from elsewhere, with no overrides.
mkdir -p "$root/elsewhere"
cd "$root/elsewhere"
unset CORVATH_CONFIG CORVATH_ASSETS DISPLAY WAYLAND_DISPLAY
version=$("$stage/usr/bin/corvath" --version) || fail "corvath --version"
echo "install_check: $version"
[[ "$version" =~ ^corvath\ [0-9]+\.[0-9]+\.[0-9]+\ \(commit\ [0-9a-z-]+\)$ ]] ||
  fail "unexpected version line: $version"

echo "install_check: corvath play --headless --frames 300 from $PWD"
if ! "$stage/usr/bin/corvath" play --headless --frames 300 --data-dir "$root/data" \
     --screenshot "$root/shot.png" >"$root/out.log" 2>&1; then
  tail -n 40 "$root/out.log" >&2
  fail "the installed game did not run"
fi
grep -q "Game files: $stage/usr/share/corvath" "$root/out.log" ||
  { grep "Game files" "$root/out.log" >&2 || true; fail "the game did not use its installed files"; }
[ -s "$root/shot.png" ] || fail "no screenshot"
echo "install_check: the installed game ran 300 frames from its installed files"
