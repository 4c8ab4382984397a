#!/usr/bin/env bash
# From a fresh checkout to a picture: installs what the build needs, builds
# gridfont with its tools in build/demo, makes the default font and runs the
# showcase demo, which draws text over a lit 3-D scene in a headless GL
# context and saves it as a PNG.
#
#   scripts/demo.sh [OUTPUT.png]     (default: gridfont-demo.png in the repo root)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/gridfont-demo.png"}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
build="$root/build/demo"

echo "demo: installing build dependencies (scripts/setup.sh)"
bash "$root/scripts/setup.sh"

echo "demo: configuring and building in $build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRIDFONT_BUILD_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target gridfont-demo >"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log" >&2; exit 1; }

echo "demo: drawing"
"$build/tools/gridfont-demo/gridfont-demo" -o "$out"
echo "demo: the picture is at $out"
