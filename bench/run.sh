#!/usr/bin/env bash
# Every measured figure in one table: the panel without a receiver (idle CPU,
# key to screen) and with the simulated receiver at line rate (polls a second,
# key to wire, idle CPU, start-up, memory).
#   bench/run.sh [build-dir]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=${1:-build}
printf '%-56s %s\n' "measure" "value"
printf '%-56s %s\n' "-------" "-----"
"$here/idle_and_key_latency.sh" "$build_dir" | tail -n +2 | sed 's/^/no receiver: /' |
  awk '{n = split($0, a, "  +"); printf "%-56s %s\n", a[1], a[n]}'
"$here/link_bench.sh" "$build_dir" | tail -n +2 | sed 's/^/receiver: /' |
  awk '{n = split($0, a, "  +"); printf "%-56s %s\n", a[1], a[n]}'
"$here/sweep_period.sh" "$build_dir" | tail -n +2 | sed 's/^/receiver: /' |
  awk '{n = split($0, a, "  +"); printf "%-56s %s\n", a[1], a[n]}'
