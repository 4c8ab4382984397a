#!/usr/bin/env bash
# Installs everything gridfont needs to build, test, benchmark and fuzz, for
# both x86 ABIs. Safe to run again: it checks first and installs only what is
# missing, so a second run takes a second or two.
set -euo pipefail

# Debian packages for the 64-bit (host) side.
host_pkgs=(
  cmake g++ make pkg-config
  clang libclang-rt-14-dev
  googletest libgtest-dev libbenchmark-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libharfbuzz-dev libpng-dev libstb-dev fonts-dejavu-core
  valgrind binutils
)
# The 32-bit x86 side: compiler support and Mesa's EGL/GL for i386, and
# qemu-user, whose qemu-i386 runs a 32-bit test program on an emulated
# Pentium II (no SSE).
i386_pkgs=(
  g++-multilib qemu-user
  libegl-dev:i386 libgl-dev:i386 libegl-mesa0:i386 libgl1-mesa-dri:i386
  libfreetype-dev:i386 libharfbuzz-dev:i386 libpng-dev:i386 zlib1g-dev:i386 libbrotli-dev:i386
)

missing=()
for p in "${host_pkgs[@]}" "${i386_pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
