#!/usr/bin/env bash
# Regenerates docs/showcase.png, the picture the README shows, with the
# showcase demo at 800x600. Builds in build/demo like scripts/demo.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/demo"
mkdir -p "$root/docs"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRIDFONT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target gridfont-demo >/dev/null
"$build/tools/gridfont-demo/gridfont-demo" --size 800x600 -o "$root/docs/showcase.png"
