#!/usr/bin/env bash
# Idle CPU of the panel with no receiver, and the time from a key to the
# changed screen, measured on a real 80x25 tmux pane.
#   bench/idle_and_key_latency.sh [build-dir]   (default: build)
set -euo pipefail

build_dir=${1:-build}
bin=$(cd "$build_dir" && pwd)/korvanta-e2e
[[ -x $bin ]] || { echo "no $bin: build korvanta-e2e first" >&2; exit 1; }
idle_seconds=10
tries=20

work=$(mktemp -d)
socket=korvanta-bench-$$
line_pid=
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [[ -n $line_pid ]] && kill "$line_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The settings of a first run, so that start-up does not pause over a missing file.
printf '1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n' \
  >"$work/KORVAHST.DAT"

# A silent serial line: a raw pseudo-terminal whose output is read and dropped.
python3 - "$work" <<'PY' &
import os, pty, select, sys, tty
master, slave = pty.openpty()
tty.setraw(master); tty.setraw(slave)
os.symlink(os.ttyname(slave), os.path.join(sys.argv[1], "korvanta-serial"))
while True:
    if select.select([master], [], [], 1.0)[0]:
        os.read(master, 1024)
PY
line_pid=$!
for _ in $(seq 100); do [[ -L $work/korvanta-serial ]] && break; sleep 0.05; done

tmx() { tmux -L "$socket" -f /dev/null "$@"; }
tmx start-server \; set-option -wg remain-on-exit on \; \
  new-session -d -s bench -x 80 -y 25 -c "$work" "exec $bin"

row() { tmx capture-pane -p -t bench | sed -n "${1}p"; }
wait_for_row() {  # row text timeout-seconds
  local end=$((SECONDS + $3))
  until [[ $(row "$1") == *"$2"* ]]; do
    ((SECONDS < end)) || { echo "timed out waiting for \"$2\" on row $1" >&2; exit 1; }
    sleep 0.05
  done
}
wait_for_row 3 "KORVANTA (Ver. 1.11)" 30
pid=$(tmx display -p -t bench '#{pane_pid}')

cpu_ticks() {  # utime + stime of the process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # fields 14 and 15 of the whole line
}
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$pid")
sleep "$idle_seconds"
after=$(cpu_ticks "$pid")
idle_ms=$(((after - before) * 1000 / hz))

# Tab switches the VFO, which rewrites row 17: time each switch until it shows.
total_us=0
worst_us=0
for ((i = 0; i < tries; i++)); do
  old=$(row 17)
  start=$(date +%s%N)
  tmx send-keys -t bench Tab
  until [[ $(row 17) != "$old" ]]; do :; done
  us=$((($(date +%s%N) - start) / 1000))
  total_us=$((total_us + us))
  ((us > worst_us)) && worst_us=$us
done

printf '%-44s %s\n' "measure" "value"
printf '%-44s %s\n' "idle CPU over ${idle_seconds} s (utime+stime)" "${idle_ms} ms ($(awk "BEGIN{printf \"%.2f\", $idle_ms / ($idle_seconds * 10)}") %)"
printf '%-44s %s\n' "Tab to changed row 17, mean of $tries" "$(awk "BEGIN{printf \"%.1f\", $total_us / $tries / 1000}") ms"
printf '%-44s %s\n' "Tab to changed row 17, worst of $tries" "$(awk "BEGIN{printf \"%.1f\", $worst_us / 1000}") ms"
