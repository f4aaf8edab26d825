#!/usr/bin/env bash
# The panel against the simulated receiver at the real line rate (1200 bit/s
# both ways): signal polls a second against the line's limit, the time from a
# key to the first byte of its command on the wire, the idle panel's CPU with
# a receiver, and the start-up time to the first panel with a receiver.
#   bench/link_bench.sh [build-dir]   (default: build)
set -euo pipefail

build_dir=$(cd "${1:-build}" && pwd)
idle_seconds=10
keys=20
socket=korvanta-link-bench-$$
. "$(dirname "$0")/receiver_rig.sh"

now() { date +%s.%N; }

start=$(now)
start_panel
until [[ $(row 2) == *"(ROM 1.06)"* ]]; do
  [[ $(awk -v s="$start" -v n="$(now)" 'BEGIN{print (n - s > 30)}') == 1 ]] &&
    { echo "no panel with a receiver within 30 s" >&2; exit 1; }
  sleep 0.01
done
startup=$(awk -v s="$start" -v n="$(now)" 'BEGIN{printf "%.0f", (n - s) * 1000}')
sleep 1  # let the first redraw's resend and polls settle
pid=$(tmx display -p -t bench '#{pane_pid}')

cpu_ticks() {  # utime + stime of the process, in clock ticks
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}
hz=$(getconf CLK_TCK)
polls() { grep -c ' in 58 0D 0D$' "$log" || true; }
before_polls=$(polls)
before_cpu=$(cpu_ticks "$pid")
sleep "$idle_seconds"
after_cpu=$(cpu_ticks "$pid")
after_polls=$(polls)
idle_ms=$(((after_cpu - before_cpu) * 1000 / hz))
peak_memory=$(awk '/^VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
rate=$(awk -v n=$((after_polls - before_polls)) -v t="$idle_seconds" 'BEGIN{printf "%.1f", n / t}')

# Up sends the tuning command at once: from send-keys to the "N" on the wire.
latencies=()
for ((i = 0; i < keys; i++)); do
  lines=$(wc -l <"$log")
  sent=$(now)
  tmx send-keys -t bench Up
  for _ in $(seq 300); do
    first=$(tail -n +"$((lines + 1))" "$log" | awk '$2 == "in" && $3 == "4E" {print $1; exit}')
    [[ -n $first ]] && break
    sleep 0.01
  done
  [[ -n $first ]] || { echo "no tuning command after key $i" >&2; exit 1; }
  latencies+=("$(awk -v s="$sent" -v f="$first" 'BEGIN{printf "%.1f", (f - s) * 1000}')")
  sleep 0.2
done
stats=$(printf '%s\n' "${latencies[@]}" | sort -n |
  awk '{v[NR] = $1; t += $1} END {printf "%.1f %.1f %.1f", t / NR, v[int((NR + 1) / 2)], v[NR]}')
read -r mean median worst <<<"$stats"

printf '%-52s %s\n' "measure" "value"
printf '%-52s %s\n' "start-up to the panel with ROM 1.06" "${startup} ms"
printf '%-52s %s\n' "signal polls a second (query+answer in turn: 15)" "$rate"
printf '%-52s %s\n' "idle CPU of the panel over ${idle_seconds} s (utime+stime)" \
  "${idle_ms} ms ($(awk -v m="$idle_ms" -v t="$idle_seconds" 'BEGIN{printf "%.2f", m / (t * 10)}') %)"
printf '%-52s %s\n' "Up to first tuning byte on the wire, mean of $keys" "$mean ms"
printf '%-52s %s\n' "Up to first tuning byte on the wire, median" "$median ms"
printf '%-52s %s\n' "Up to first tuning byte on the wire, worst" "$worst ms"
printf '%-52s %s\n' "peak resident memory of the panel" "$peak_memory"
