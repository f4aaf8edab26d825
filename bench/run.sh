#!/usr/bin/env bash
# Every measured figure in one table: the panel against the simulated receiver
# at 1200 bit/s on a terminal the benchmark owns (start-up, polls a second, key
# to wire and to screen, idle CPU, wake-ups, memory), system calls per poll
# under strace, the idle panel without a receiver, the network control port's
# "F <hz>" beside the Up key (with and without busy clients), a storm of sets and 16 clients
# reading flat out, the sweep's period, and the
# companions (a 101-point scan through the panel, plot render, a 1,000-line CHIRP import).
#   bench/run.sh [build-dir] [options of link_figures.py, e.g. --seed N --keys N]
# How each figure is taken: bench/README.md.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=${1:-build}
shift || true

command -v python3 >/dev/null ||
  { echo "bench/run.sh needs python3: sudo apt-get install -y python3 tmux strace" >&2; exit 1; }
command -v strace >/dev/null ||
  echo "(strace is not installed: the system-call figures show n/a; sudo apt-get install -y strace)" >&2

table() { awk -F'\t' '{printf "%-84s %s\n", $1, $2}'; }
echo "# $(date '+%F %T')  $(git -C "$here" log -1 --format='%h %s' 2>/dev/null || echo 'no git')"
echo "# $(uname -sr), $(nproc) CPUs, $(python3 --version 2>&1)"
printf '%s\t%s\n' "measure" "value" "-------" "-----" | table
python3 "$here/link_figures.py" --build "$build_dir" "$@" | table
python3 "$here/syscall_figures.py" --build "$build_dir" | table
python3 "$here/no_receiver_idle.py" --build "$build_dir" | table
python3 "$here/net_figures.py" --build "$build_dir" "$@" | table
python3 "$here/net_storm_figures.py" --build "$build_dir" "$@" | table
python3 "$here/tab_figures.py" --build "$build_dir" | table
"$here/sweep_period.sh" "$build_dir" | tail -n +2 |
  awk '{n = split($0, a, "  +"); printf "%s\t%s\n", "sweep: " a[1], a[n]}' | table
python3 "$here/companion_figures.py" --build "$build_dir" | table
