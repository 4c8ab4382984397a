#!/usr/bin/env bash
# Builds and runs every test: x86_64, i386 (-m32), and x86_64 under
# AddressSanitizer + UndefinedBehaviorSanitizer. Stops at the first failing
# stage and prints one line per stage at the end.
#
#   bash scripts/test.sh                  all stages
#   GRIDFONT_STAGES="x86_64 asan" bash scripts/test.sh   only these (setup always runs)
#   GRIDFONT_BUILD_PREFIX=build/mine- bash scripts/test.sh  build in build/mine-x86_64, ...
#
# A stage is one line at the bottom: `stage NAME command...`; the command
# fails the stage with a non-zero exit. Helpers for the usual shapes are
# defined above the list.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 4)
selected=" ${GRIDFONT_STAGES:-} "
prefix=${GRIDFONT_BUILD_PREFIX:-build/}

summary=()
print_summary() {
  echo
  echo "==== summary"
  for line in "${summary[@]}"; do echo "  $line"; done
}

# stage NAME command...: run it unless GRIDFONT_STAGES names other stages.
stage() {
  local name=$1
  shift
  if [ -n "${GRIDFONT_STAGES:-}" ] && [ "$name" != setup ] && [[ "$selected" != *" $name "* ]]; then
    summary+=("skipped  $name")
    return 0
  fi
  echo "==== stage $name: $*"
  local start=$SECONDS
  if "$@"; then
    summary+=("passed   $name ($((SECONDS - start)) s)")
  else
    summary+=("FAILED   $name ($((SECONDS - start)) s)")
    print_summary
    echo "test.sh: stage '$name' failed" >&2
    exit 1
  fi
}

# configure_build_test DIR [cmake options...]: configure, build, run ctest.
configure_build_test() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" &&
    cmake --build "$dir" -j"$jobs" &&
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

stage setup      bash scripts/setup.sh
stage x86_64     configure_build_test "${prefix}x86_64" -DGRIDFONT_BUILD_TOOLS=ON
stage i386       configure_build_test "${prefix}i386" -DGRIDFONT_BUILD_TOOLS=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386-linux-gnu.cmake"
stage asan       configure_build_test "${prefix}asan" -DGRIDFONT_SANITIZE=address,undefined -DGRIDFONT_BUILD_TOOLS=OFF
stage memcheck   bash tests/robustness/memcheck.sh "${prefix}x86_64"
stage fuzz       env GRIDFONT_FUZZ_BUILD="${prefix}fuzz" bash scripts/fuzz.sh --smoke

print_summary
echo "test.sh: all stages passed"
