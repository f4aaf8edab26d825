# Sourced by the benchmarks: a scratch directory with the settings of a first
# run (so start-up does not pause over a missing file), the simulated receiver
# at line rate logging to $log, and tmux helpers for a pane named "bench".
# Needs $build_dir and $socket set first.
panel=$build_dir/korvanta-e2e
sim=$build_dir/korvanta-sim
for b in "$panel" "$sim"; do
  [[ -x $b ]] || { echo "no $b: build korvanta-e2e and korvanta-sim first" >&2; exit 1; }
done

work=$(mktemp -d)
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
start_panel() {
  tmx start-server \; set-option -wg remain-on-exit on \; \
    new-session -d -s bench -x 80 -y 25 -c "$work" "exec $panel"
}
