#!/usr/bin/env bash
# Installs every Debian package the project needs. Quiet when everything is already there.
set -euo pipefail
packages=(
  build-essential clang cmake ninja-build pkg-config git
  libbullet-dev librecast-dev libsdl2-dev libglm-dev nlohmann-json3-dev libimgui-dev
  libcpp-httplib-dev libssl-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
