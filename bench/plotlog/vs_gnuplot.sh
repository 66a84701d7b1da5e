#!/bin/sh
# Times plotlog drawing a 600-reading file into a PNG, as a whole process from start to exit,
# against gnuplot drawing the same file into a PNG of the same size. Prints milliseconds per
# run for each and how many times faster plotlog is (the aim: at least 5).
#
# Usage: bench/plotlog/vs_gnuplot.sh [-n RUNS] [-p PATH_TO_PLOTLOG]
#   The program defaults to $PLOTLOG, else build/plotlog/plotlog under the repository.
set -eu

runs=20
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
plotlog=${PLOTLOG:-$repo/build/plotlog/plotlog}

while getopts n:p: option; do
  case $option in
    n) runs=$OPTARG ;;
    p) plotlog=$OPTARG ;;
    *) echo "usage: $0 [-n RUNS] [-p PATH_TO_PLOTLOG]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# A day of readings, one a minute for ten hours, in the reading file's own form: right-justified
# to six characters, one decimal, CR LF.
awk 'BEGIN { for (k = 0; k < 600; k++) printf "%6.1f\r\n", 18 + 7 * sin(k * 0.0105) + 0.4 * sin(k * 1.7) }' \
  > "$work/r600.txt"

now_ns() { date +%s%N; }

# Milliseconds per run of the given command, run $runs times in $work.
time_runs() {
  start=$(now_ns)
  i=0
  while [ "$i" -lt "$runs" ]; do
    "$@"
    i=$((i + 1))
  done
  end=$(now_ns)
  awk -v ns="$((end - start))" -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }'
}

# plotlog asks for the file name, minutes or seconds, and the interval. Without a terminal of
# its own (setsid) it reads the answers from standard input.
run_plotlog() {
  (cd "$work" && printf 'r600.txt\r\ny\r\n1\r\n' |
    setsid -w "$plotlog" --display none --png plotlog.png > /dev/null)
}

run_gnuplot() {
  (cd "$work" && gnuplot -e "set terminal png size 640,480; set output 'gnuplot.png'; plot 'r600.txt' using 0:1 with lines notitle")
}

if ! command -v gnuplot > /dev/null 2>&1; then
  echo "gnuplot is not installed (Debian package gnuplot-nox)" >&2
  exit 2
fi

run_gnuplot
gnuplot_ms=$(time_runs run_gnuplot)
echo "gnuplot: $gnuplot_ms ms per run ($runs runs)"

case $plotlog in
  /*) ;;
  *) plotlog=$(pwd)/$plotlog ;;
esac
if [ ! -x "$plotlog" ]; then
  echo "plotlog: not built yet ($plotlog is missing); build the plotlog target, or pass -p PATH" >&2
  exit 3
fi
if ! run_plotlog || [ ! -s "$work/plotlog.png" ]; then
  echo "plotlog: did not write its PNG; run it by hand, with a 600-line r600.txt, to see why:" >&2
  printf '%s\n' "  printf 'r600.txt\\r\\ny\\r\\n1\\r\\n' | setsid -w $plotlog --display none --png plotlog.png" >&2
  exit 1
fi
plotlog_ms=$(time_runs run_plotlog)
echo "plotlog: $plotlog_ms ms per run ($runs runs)"
awk -v p="$plotlog_ms" -v g="$gnuplot_ms" 'BEGIN {
  ratio = g / p
  printf "plotlog is %.1f times as fast as gnuplot (aim: at least 5)\n", ratio
}'
