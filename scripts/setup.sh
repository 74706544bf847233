#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Safe to run again: when
# all are installed it does nothing. When one is missing it runs apt-get update and apt-get install,
# which need the network, through sudo unless it runs as root.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libsqlite3-dev libpugixml-dev libssl-dev libicu-dev libpcre2-dev
  libcurl4-openssl-dev libcpp-httplib-dev libimgui-dev libstb-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libcli11-dev xvfb
  fonts-dejavu-core fonts-noto-core fonts-wqy-microhei fonts-droid-fallback python3 clang-format
  clang-14 libclang-rt-14-dev python3-clang-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "setup.sh: installing ${missing[*]} with ${sudo_cmd:+sudo }apt-get (network)" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
