#!/usr/bin/env bash
# Regenerates the pictures the README shows: docs/showcase.png (the showcase
# demo at 800x600), docs/spacing.png (the spacing modes beside FreeType and
# HarfBuzz) and docs/sizes.png (the filters at small sizes, the distance
# field at a large one), through the build targets docs-showcase,
# docs-spacing-figure and docs-sizes-figure. Builds in build/demo like
# scripts/demo.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/demo"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRIDFONT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target docs-showcase docs-spacing-figure docs-sizes-figure >/dev/null
echo "make-docs-image: wrote $root/docs/showcase.png, $root/docs/spacing.png and $root/docs/sizes.png"
