#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one from its seed corpus.
#
#   bash scripts/fuzz.sh [seconds]   every target for `seconds` (default 300),
#                                    random seed: the longer, exploring run
#   bash scripts/fuzz.sh --smoke     every target for a fixed number of
#                                    executions (about 30 s each here) with a
#                                    fixed seed, as scripts/test.sh runs it
#
# Targets run side by side. The corpus is copied to a temporary directory
# first, so the runs never grow the tree. Any finding fails the script; the
# input is kept as build/.../artifacts/<target>-crash-..., and replays with
#   build/.../fuzz/fuzz_<target> <that file>
# or, without clang, with the ordinary build's tests/robustness/fuzz_replay_<target>.
#
# Environment: GRIDFONT_FUZZ_BUILD (build directory, default build/f-fuzz),
# GRIDFONT_FUZZ_TARGETS (a subset, e.g. "tga string").
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mode=timed
seconds=300
case "${1:-}" in
  --smoke) mode=smoke ;;
  "") ;;
  *[!0-9]*) echo "usage: fuzz.sh [seconds] | --smoke" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac

build=${GRIDFONT_FUZZ_BUILD:-build/f-fuzz}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
targets=${GRIDFONT_FUZZ_TARGETS:-"tga string glyph_map"}

# Executions per target in the smoke run: about 30 s each on the project's
# machines, side by side. -max_total_time caps a slower machine.
declare -A smoke_runs=([tga]=60000 [string]=150000 [glyph_map]=2400000)
smoke_cap=90

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIDFONT_BUILD_FUZZ=ON -DGRIDFONT_BUILD_TESTS=OFF -DGRIDFONT_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 4)" --target fuzz_seeds \
  $(for t in $targets; do echo "fuzz_$t"; done)

work=$(mktemp -d /tmp/gridfont-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for t in $targets; do
  cp -r "$build/fuzz/seeds/$t" "$work/$t"
  args=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        "-artifact_prefix=$artifacts/$t-")
  if [ "$mode" = smoke ]; then
    args+=(-seed=1 "-runs=${smoke_runs[$t]}" "-max_total_time=$smoke_cap")
  else
    args+=("-max_total_time=$seconds")
  fi
  "$build/fuzz/fuzz_$t" "${args[@]}" "$work/$t" >"$work/$t.log" 2>&1 &
  pids+=("$t:$!")
done

status=0
for entry in "${pids[@]}"; do
  t=${entry%%:*}
  pid=${entry#*:}
  rc=0
  wait "$pid" || rc=$?
  if [ "$rc" -eq 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
    secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$t.log")
    echo "fuzz $t: ${runs:-?} executions in ${secs:-?} s, nothing found"
  else
    status=1
    echo "fuzz $t: FINDING (exit $rc); the log follows" >&2
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|INITED)' "$work/$t.log" | tail -60 >&2
    ls "$artifacts/$t-"* 2>/dev/null | sed 's/^/  kept: /' >&2 || true
  fi
done
exit "$status"
