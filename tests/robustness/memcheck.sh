#!/usr/bin/env bash
# Runs the tests that need no GL driver (ctest label "nogl") under valgrind
# memcheck, in an already built tree:
#
#   bash tests/robustness/memcheck.sh BUILD_DIR [extra ctest arguments...]
#
# Any memcheck error or leak fails the test it shows in. The install test
# (label "install") only drives cmake and a compiler, and is left out.
#
# --soname-synonyms=somalloc=nouserintercepts: some test executables replace
# malloc or operator new themselves to count or fail allocations; valgrind
# then takes over only the C library's allocator, underneath theirs.
set -euo pipefail

build=${1:?usage: memcheck.sh BUILD_DIR [ctest arguments...]}
shift

exec ctest --test-dir "$build" -L nogl -LE install -T memcheck \
  --overwrite MemoryCheckCommand="$(command -v valgrind)" \
  --overwrite "MemoryCheckCommandOptions=--error-exitcode=1 --leak-check=full --soname-synonyms=somalloc=nouserintercepts" \
  --no-tests=error --output-on-failure -j"$(nproc 2>/dev/null || echo 4)" "$@"
