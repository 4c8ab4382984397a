#!/usr/bin/env bash
# Measures the fontSize values that give gridfont's default font the capital
# height of each of GLUT's bitmap fonts: scripts/glut_sizes.c draws an H with
# freeglut and with gridfont in one GL context under Xvfb and counts its rows
# of ink (pixels at least half white). Prints the table in the README's
# "Porting from GLUT text".
#
#   bash scripts/glut-sizes.sh
#
# Not part of the build or the tests: it installs freeglut3-dev and xvfb
# itself if they are missing, and builds the library and the default font in
# build/glut-sizes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/glut-sizes"

missing=()
for p in freeglut3-dev xvfb xauth; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then missing+=("$p"); fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "glut-sizes: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGRIDFONT_BUILD_TESTS=OFF >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target gridfont gridfont-default-font >/dev/null
cc -std=c99 -O2 -Wall -Wextra -I"$root/include" "$root/scripts/glut_sizes.c" -o "$build/glut_sizes" \
  -L"$build/src" -Wl,-rpath,"$build/src" -lgridfont -lglut -lGL
xvfb-run -a -s "-screen 0 640x480x24" "$build/glut_sizes" "$build/share/gridfont/gridfont-default.tga"
