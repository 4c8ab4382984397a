#!/usr/bin/env bash
# Installs a gridfont build into a fresh prefix and builds and runs a small C
# host against it twice: with find_package(gridfont) and with pkg-config.
#
#   consume.sh --build DIR --work DIR --cc CC [--cflags FLAGS]
#              [--toolchain FILE] [--pointer-bits 32|64]
set -euo pipefail

build="" work="" cc="cc" cflags="" toolchain="" bits=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --cc) cc=$2; shift 2 ;;
    --cflags) cflags=$2; shift 2 ;;
    --toolchain) toolchain=$2; shift 2 ;;
    --pointer-bits) bits=$2; shift 2 ;;
    *) echo "consume.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$build" ] && [ -n "$work" ] || { echo "consume.sh: --build and --work are required" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

step() { echo "== $*"; }

step "install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in include/gridfont.h share/gridfont/gridfont-default.tga share/gridfont/gridfont-mono.tga share/gridfont/gridfont-sdf.tga; do
  [ -f "$prefix/$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
pcdir=$(dirname "$(find "$prefix" -name gridfont.pc -print -quit)")
[ -f "$pcdir/gridfont.pc" ] || { echo "gridfont.pc not installed" >&2; exit 1; }
libdir=$(dirname "$(find "$prefix" -name 'libgridfont.so' -print -quit)")

# Bind every symbol at load time: a gl* entry point the host did not supply
# fails here instead of at the first draw.
run_host() {
  local exe=$1
  shift
  local out
  out=$(LD_BIND_NOW=1 LD_LIBRARY_PATH="$libdir" "$exe" "$@")
  echo "$out"
  if [ -n "$bits" ] && ! grep -qx "pointer bits: $bits" <<<"$out"; then
    echo "host built for the wrong ABI (expected $bits-bit)" >&2
    exit 1
  fi
}

step "find_package(gridfont)"
cmake_args=(-S "$here/cmake-host" -B "$work/cmake-host" -DCMAKE_PREFIX_PATH="$prefix"
            -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags")
[ -n "$toolchain" ] && cmake_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
cmake "${cmake_args[@]}" >"$work/cmake-host.log" 2>&1 || { cat "$work/cmake-host.log" >&2; exit 1; }
cmake --build "$work/cmake-host" >>"$work/cmake-host.log" 2>&1 || { cat "$work/cmake-host.log" >&2; exit 1; }
run_host "$work/cmake-host/host" "$(cat "$work/cmake-host/default-font.txt")" "$(cat "$work/cmake-host/mono-font.txt")" \
  "$(cat "$work/cmake-host/sdf-font.txt")"

step "pkg-config gridfont"
export PKG_CONFIG_PATH="$pcdir"
pc_flags=$(pkg-config --cflags --libs gridfont)
font=$(pkg-config --variable=defaultfont gridfont)
mono=$(pkg-config --variable=monofont gridfont)
sdf=$(pkg-config --variable=sdffont gridfont)
# shellcheck disable=SC2086  # the flags are word lists
"$cc" $cflags -o "$work/pc-host" "$here/host.c" $pc_flags -lGL
run_host "$work/pc-host" "$font" "$mono" "$sdf"

echo "consume: ok"
