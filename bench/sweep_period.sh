#!/usr/bin/env bash
# The automatic sweep's real step period: T U on the panel against the
# simulated receiver at line rate, then the time between the tuning commands
# the receiver got.
#   bench/sweep_period.sh [build-dir]   (default: build)
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
sweep_seconds=10
socket=korvanta-sweep-bench-$$
. "$(dirname "$0")/receiver_rig.sh"

wait_for_row() {  # row text: gives up after 20 s, showing the pane
  local end=$((SECONDS + 20))
  until [[ $(row "$1") == *"$2"* ]]; do
    ((SECONDS < end)) || { echo "no \"$2\" on row $1; the pane shows:" >&2; tmx capture-pane -p -t bench >&2; exit 1; }
    sleep 0.02
  done
}
start_panel
wait_for_row 2 "(ROM 1.06)"
sleep 1
lines=$(wc -l <"$log")
tmx send-keys -t bench T
wait_for_row 7 "Tune  U)p"
tmx send-keys -t bench U
sleep "$sweep_seconds"
tmx send-keys -t bench x
sleep 0.5

tail -n +"$((lines + 1))" "$log" | awk '$2 == "in" && $3 == "4E" && NF == 11 {print $1}' |
  awk -v s="$sweep_seconds" '
    NR > 1 { d = ($1 - prev) * 1000; t += d; n++; if (d > worst) worst = d; if (best == 0 || d < best) best = d }
    { prev = $1 }
    END {
      printf "%-52s %s\n", "measure", "value"
      printf "%-52s %d\n", "sweep steps in " s " s", n + 1
      printf "%-52s %.1f ms\n", "sweep step period, mean", t / n
      printf "%-52s %.1f ms\n", "sweep step period, shortest", best
      printf "%-52s %.1f ms\n", "sweep step period, longest", worst
    }'
