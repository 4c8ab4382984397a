#!/usr/bin/env bash
# Builds and runs the benchmarks (x86_64 only) and prints every figure, then
# one summary table.
#
#   bash scripts/bench.sh                       everything
#   bash scripts/bench.sh --benchmark_repetitions=15   more repetitions
#
# The build is RelWithDebInfo (-O2 -g), the library's default build type, in
# build/bench, with the tools, which make the default font the benchmarks
# draw with (GRIDFONT_JOBS parallel jobs, default 4). Every comparison runs
# both sides in the same process and the same run, repetitions interleaved at
# random; figures are medians. Absolute times differ from machine to machine
# and run to run; the ratios are what to compare.
#
# The filter and distance-field measurements (gridfont_filter_quality,
# gridfont_sdf_quality) run once, on llvmpipe.
#
# The GL benchmark runs twice: on llvmpipe (as many rasteriser threads as
# LP_NUM_THREADS says, by default one per CPU; the ratios depend on it, see
# bench/README.md), and with GALLIUM_NOOP=1, Mesa's GL front end without the
# rasteriser, which Mesa reads only when the process starts.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${GRIDFONT_JOBS:-4}
dir=build/bench

bash scripts/setup.sh
mkdir -p "$(dirname "$dir")"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRIDFONT_BUILD_BENCH=ON \
  -DGRIDFONT_BUILD_TESTS=OFF -DGRIDFONT_BUILD_TOOLS=ON >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j"$jobs" --target gridfont_bench gridfont_bench_gl gridfont_filter_quality gridfont_sdf_quality

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export GRIDFONT_BENCH_SUMMARY=$summary

status=0
"$dir/bench/gridfont_bench" "$@" || status=1
env -u GALLIUM_NOOP "$dir/bench/gridfont_bench_gl" "$@" || status=1
GALLIUM_NOOP=1 "$dir/bench/gridfont_bench_gl" "$@" || status=1
# Texture filters and distance fields: pictures compared on llvmpipe (they
# take no Google Benchmark flags).
env -u GALLIUM_NOOP "$dir/bench/gridfont_filter_quality" || status=1
env -u GALLIUM_NOOP "$dir/bench/gridfont_sdf_quality" || status=1

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name:[[:space:]]*//p' | head -1)
echo
echo "==== summary ($(date -u +%Y-%m-%d), ${cpu:-unknown CPU}, $(nproc) CPUs, build RelWithDebInfo -O2, LP_NUM_THREADS=${LP_NUM_THREADS:-default})"
awk -F'\t' '
  { for (i = 1; i <= 6; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
  END {
    split("figure|ours|reference|ratio|target|met", head, "|")
    for (i = 1; i <= 6; i++) if (length(head[i]) > w[i]) w[i] = length(head[i])
    line = "|"; sep = "|"
    for (i = 1; i <= 6; i++) { line = line sprintf(" %-*s |", w[i], head[i]); sep = sep sprintf("%s|", dashes(w[i] + 2)) }
    print line; print sep
    for (r = 1; r <= NR; r++) {
      line = "|"
      for (i = 1; i <= 6; i++) line = line sprintf((i >= 2 && i <= 4) ? " %*s |" : " %-*s |", w[i], cell[r, i])
      print line
    }
  }
  function dashes(n,   s) { s = ""; while (n-- > 0) s = s "-"; return s }
' "$summary"
exit $status
