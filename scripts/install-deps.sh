#!/usr/bin/env bash
# Installs what the build, the tests and the client need on Debian 12.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev zlib1g-dev libjpeg-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-zenhei xvfb xauth locales)
pkgs+=(fonts-arphic-uming) # the legacy Ming faces: bitmaps keep every stroke at 11 to 16 pixels
pkgs+=(valgrind) # memcheck over the tests that write cache files (scripts/valgrind-tests.sh)
# the page benchmarks' reference drawing only; the client never links it
pkgs+=(qt6-charts-dev libqt6opengl6-dev)
pkgs+=(clang libclang-rt-14-dev) # the fuzz targets' libFuzzer build (scripts/fuzz.sh)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# One locale with a decimal comma, so the tests can show that number texts
# are read and written the same under it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
