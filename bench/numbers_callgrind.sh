#!/bin/sh
# Instructions per operation of ours and of GMP's text round trip, counted by callgrind, for every
# operation and size of numbers_bench: steadier than wall time on a loaded machine.
#   bench/numbers_callgrind.sh [NUMBERS_BENCH] [ITERATIONS]
set -eu
bench=${1:-build/release/bench/numbers_bench}
iterations=${2:-20000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-12s %-6s %12s %12s %6s\n' operation size ours gmp ratio
for op in Sum Diff Multiply Division IsSmaller ShortNotation; do
    for size in 5 20 65 mixed factor; do
        valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bench" --fixed_iterations="$iterations" \
            --benchmark_filter="^BM_${op}_(Ours|Gmp)/${size}/" >/dev/null 2>&1
        callgrind_annotate --inclusive=yes "$out/cg" 2>/dev/null | awk -v op="$op" -v size="$size" -v n="$iterations" '
            /\(anonymous namespace\)::[A-Za-z]+Ours\(/ { gsub(",", "", $1); ours = $1 }
            /\(anonymous namespace\)::[A-Za-z]+Gmp\(/ { gsub(",", "", $1); gmp = $1 }
            END { printf "%-12s %-6s %12.1f %12.1f %6.2f\n", op, size, ours / n, gmp / n, ours / gmp }'
    done
done
