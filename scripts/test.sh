#!/usr/bin/env bash
# Builds and runs every test: x86_64, i386 (-m32), and x86_64 under
# AddressSanitizer + UndefinedBehaviorSanitizer. Stops at the first failing
# stage and prints one line per stage at the end.
#
#   bash scripts/test.sh                  all stages
#   GRIDFONT_STAGES="x86_64 asan" bash scripts/test.sh   only these (setup always runs)
#   GRIDFONT_BUILD_PREFIX=build/mine- bash scripts/test.sh  build in build/mine-x86_64, ...
#   GRIDFONT_JOBS=4 bash scripts/test.sh   build and test with 4 jobs (default: nproc)
#
# A stage is one line at the bottom: `stage NAME command...`; the command
# fails the stage with a non-zero exit. Helpers for the usual shapes are
# defined above the list.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${GRIDFONT_JOBS:-$(nproc 2>/dev/null || echo 4)}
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
    run_ctest "$dir" "$dir/ctest.log"
}

# The sanitizer build: every test under AddressSanitizer and UBSan. The tests
# without GL also have LeakSanitizer. In the GL tests it stays off: the Mesa
# driver's worker threads are still running when such a process exits, and
# LeakSanitizer's stop-the-world scan of them can crash on its own
# (varying with the binary's layout); the library's one heap block, the
# loader's pixel buffer, is leak-checked by the tests without GL, here and
# under valgrind.
configure_build_test_sanitized() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" &&
    cmake --build "$dir" -j"$jobs" &&
    run_ctest "$dir" "$dir/ctest-nogl.log" -LE '^gl$' &&
    LSAN_OPTIONS=detect_leaks=0 run_ctest "$dir" "$dir/ctest-gl.log" -L '^gl$'
}

run_ctest() {
  local dir=$1 log=$2
  shift 2
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" | tee "$log" &&
    count_tests "$log"
}

# The tests every ctest stage ran, for the closing line.
tests_passed=0
count_tests() {
  local n
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9][0-9]*\).*/\1/p' "$1" | tail -1)
  tests_passed=$((tests_passed + ${n:-0}))
}

stage setup      bash scripts/setup.sh
stage x86_64     configure_build_test "${prefix}x86_64" -DGRIDFONT_BUILD_TOOLS=ON
stage i386       configure_build_test "${prefix}i386" -DGRIDFONT_BUILD_TOOLS=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386-linux-gnu.cmake"
stage asan       configure_build_test_sanitized "${prefix}asan" -DGRIDFONT_SANITIZE=address,undefined -DGRIDFONT_BUILD_TOOLS=ON
stage memcheck   bash tests/robustness/memcheck.sh "${prefix}x86_64"
stage fuzz       env GRIDFONT_FUZZ_BUILD="${prefix}fuzz" bash scripts/fuzz.sh --smoke

print_summary
echo "test.sh: all stages passed"
echo "ctest: $tests_passed passed, 0 failed"
