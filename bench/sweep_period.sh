#!/usr/bin/env bash
# The automatic sweep's real step period: T U on the panel against the
# simulated receiver at line rate, then the time between the tuning commands
# the receiver got.
#   bench/sweep_period.sh [build-dir]   (default: build)
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
panel=$build_dir/korvanta-e2e
sim=$build_dir/korvanta-sim
sweep_seconds=10

work=$(mktemp -d)
socket=korvanta-sweep-bench-$$
sim_pid=
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf '1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n' \
  >"$work/KORVAHST.DAT"
log=$work/sim.log
"$sim" --link "$work/korvanta-serial" --log "$log" >/dev/null &
sim_pid=$!
for _ in $(seq 200); do [[ -L $work/korvanta-serial ]] && break; sleep 0.01; done

tmx() { tmux -L "$socket" -f /dev/null "$@"; }
row() { tmx capture-pane -p -t bench | sed -n "${1}p"; }
tmx start-server \; new-session -d -s bench -x 80 -y 25 -c "$work" "exec $panel"
until [[ $(row 2) == *"(ROM 1.06)"* ]]; do sleep 0.05; done
sleep 1
lines=$(wc -l <"$log")
tmx send-keys -t bench T
until [[ $(row 7) == *"Tune  U)p"* ]]; do sleep 0.02; done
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
