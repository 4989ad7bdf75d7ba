#!/usr/bin/env bash
# Builds the Debian package of the game from the release build and checks it:
# the package unpacked into a clean root runs `corvath play --headless --frames 300`
# from there (tools/install_check.sh). Prints the package's path at the end.
#
#   tools/package.sh            (JOBS=N limits the build to N parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD"
echo "package: step 1 of 3: building the release programs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target corvath corvath-server
echo "package: step 2 of 3: cpack (Debian package)"
rm -rf build/release/package
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/package/corvath_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,/Description:/p'
echo "package: step 3 of 3: checking the package in a clean root"
bash tools/install_check.sh "$deb"
echo "package: $deb"
