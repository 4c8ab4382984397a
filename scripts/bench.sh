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
#
# Then callgrind counts libgridfont's own instructions (the exclusive cost of
# its code object, not Mesa's or libc's) in 100 and in 300 frames of a
# workload drawn with GALLIUM_NOOP=1 (gridfont_bench_gl --profile=...
# --frames=N); the difference over 200 frames and the quads of one frame is
# the cost of a drawn glyph, free of start-up and of the machine's noise.
# Without valgrind those rows are skipped.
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

# Exclusive instructions of the code objects whose path matches `pattern` in
# a callgrind output file: every cost line counted under the object of its
# function, except the inclusive cost that follows each calls= line. Object
# names are numbered at their first use, in an ob= or a cob= line.
object_instructions() {
  awk -v pattern="$1" '
    /^c?ob=/ {
      s = $0; sub(/^c?ob=\(/, "", s); id = s; sub(/\).*/, "", id)
      name = s; sub(/^[0-9]+\) ?/, "", name)
      if (name != "") object[id] = name
      if ($0 ~ /^ob=/) current = id
      next
    }
    /^calls=/ { inclusive = 1; next }
    /^[-+*0-9]/ {
      if (inclusive) { inclusive = 0; next }
      if (object[current] ~ pattern) total += $2
      next
    }
    END { printf "%d\n", total }' "$2"
}

# libgridfont's instructions per drawn quad in `which` (workload/contender),
# and its summary row; `target` is the most it may be, or - for information.
instructions_row() {
  local which=$1 figure=$2 target=$3 n quads="" first_quads instr
  declare -A count
  for n in 100 300; do
    local out="$work/callgrind.$n.out"
    # Positions by line and the one event Ir, whatever a ~/.valgrindrc says:
    # the cost is then the second field of a cost line.
    GALLIUM_NOOP=1 valgrind --tool=callgrind --callgrind-out-file="$out" --dump-instr=no --dump-line=yes \
      --cache-sim=no --branch-sim=no --collect-jumps=no \
      "$dir/bench/gridfont_bench_gl" --profile="$which" --frames=$n \
      >"$work/profile.$n" 2>"$work/valgrind.$n.log" ||
      { cat "$work/valgrind.$n.log" "$work/profile.$n"; return 1; }
    first_quads=$quads
    quads=$(sed -n 's/.*quads per frame: \([0-9.]*\);.*/\1/p' "$work/profile.$n")
    count[$n]=$(object_instructions '/libgridfont[.]so' "$out")
    if [ -z "$quads" ] || [ "${count[$n]}" -eq 0 ] || { [ -n "$first_quads" ] && [ "$first_quads" != "$quads" ]; }; then
      echo "callgrind: no quad count or no libgridfont instructions for $which" >&2
      return 1
    fi
  done
  instr=$(awk -v a="${count[100]}" -v b="${count[300]}" -v q="$quads" 'BEGIN { printf "%.1f", (b - a) / (200 * q) }')
  echo "$which: libgridfont ${count[100]} instructions in 100 frames, ${count[300]} in 300;" \
    "$quads quads per frame: $instr instructions per quad"
  local met=info
  if [ "$target" != - ]; then
    met=$(awk -v i="$instr" -v t="$target" 'BEGIN { print (i <= t) ? "met" : "NOT met" }')
    target="<= $target"
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$figure" "$instr instr" "$quads quads/frame" - "$target" "$met" >>"$summary"
}

echo
echo "==== libgridfont's instructions per glyph (callgrind, GALLIUM_NOOP=1, 300 frames less 100)"
if command -v valgrind >/dev/null 2>&1; then
  work=$(mktemp -d)
  trap 'rm -f "$summary"; rm -rf "$work"' EXIT
  instructions_row W1/batched "GL W1 batched: library instructions per glyph (callgrind)" 150 || status=1
  instructions_row W1/unbatched "GL W1 unbatched: library instructions per quad (callgrind)" - || status=1
  instructions_row W1p/batched "GL W1p batched: library instructions per glyph (callgrind)" - || status=1
else
  echo "skipped: valgrind is not installed (bash scripts/setup.sh installs it)"
fi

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
