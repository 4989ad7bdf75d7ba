#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Silent when everything is already there; otherwise it says each step and shows
# apt's own progress. Everything goes to stderr, so that what a tool of the game
# prints on stdout (./corvath dungeon --json, save dump) stays clean.
set -euo pipefail
exec 1>&2

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libpcre2-dev libspdlog-dev libtomlplusplus-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core openssl ca-certificates
  libsodium-dev libpq-dev postgresql chromium chromium-driver python3-selenium
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: ${#missing[@]} Debian packages to install: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "deps: step 1 of 2: apt-get update (fetches the package lists)"
$SUDO apt-get update
echo "deps: step 2 of 2: apt-get install (downloads and unpacks; a few minutes on a fresh machine)"
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
echo "deps: done"
