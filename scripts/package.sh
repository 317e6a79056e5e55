#!/usr/bin/env bash
# Installs what is missing, builds the programs (Release) and makes the Debian package
# build/package/tessaro_<version>_<arch>.deb; its dependencies are Debian's Qt packages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed" || {
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev file
}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tessaro tessaro-cli tessaro-gatesim
(cd build/release && cpack -B ../package >/dev/null)
ls build/package/*.deb
