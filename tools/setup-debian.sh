#!/usr/bin/env bash
# Installs what building, running and testing the rack needs on a Debian machine.
set -euo pipefail
packages=(g++ cmake make pkg-config fftw-dev libcairo2-dev libx11-dev libsndfile1-dev libgtest-dev
          libbenchmark-dev xvfb xauth libxtst-dev fonts-liberation clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
