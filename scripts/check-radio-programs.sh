#!/usr/bin/env bash
# Hamlib-based radio programs against the panel's network port and against
# Hamlib's own rigctld on the simulated receiver, each through a logging
# proxy: does the program open, read, get back what it set, and follow a
# change made elsewhere? Prints one table.
#
#   scripts/check-radio-programs.sh [build-dir]
#
# KORVANTA_SERVERS (default "panel rigctld") may add "remote" and
# "remote_allowed": the panel
# listening on every address, the programs reaching it from 10.99.0.1, an
# address of this machine that is not loopback, inside a network namespace
# of the script's own (made with unshare; as a user, in a user namespace).
# A remote program only reads: it is not made to set anything, and the table
# tells whether it showed an error window. With "remote_allowed" the panel
# gives that address control (--listen-allow) and the programs are driven.
#
# Installs (apt-get) WSJT-X, fldigi, grig, gpredict, Xvfb, xdotool, socat,
# imagemagick and Hamlib's utilities unless KORVANTA_NO_INSTALL=1. Needs a
# build with korvanta-demo and korvanta-sim. The GUI programs run on a
# private Xvfb display with configurations written beforehand in a scratch
# HOME; nothing of the user's own is read or changed. Not part of the test
# command: it drives real programs through their windows and takes minutes.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
demo=$build/korvanta-demo
sim=$build/korvanta-sim
for binary in "$demo" "$sim"; do
  [ -x "$binary" ] || { echo "check-radio-programs: $binary is missing: build first" >&2; exit 2; }
done

if [ "${KORVANTA_NO_INSTALL:-0}" != 1 ]; then
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get install -y wsjtx fldigi grig gpredict xvfb xdotool socat imagemagick \
    libhamlib-utils tmux python3 >/dev/null
fi

servers=${KORVANTA_SERVERS:-panel rigctld}
if [[ " $servers " == *" remote"* ]] && [ "${KORVANTA_IN_NETNS:-0}" != 1 ]; then
  unshare=$([ "$(id -u)" = 0 ] && echo "unshare -n" || echo "unshare -rn")
  exec env KORVANTA_IN_NETNS=1 KORVANTA_NO_INSTALL=1 $unshare \
    sh -c 'ip link set lo up && ip addr add 10.99.0.1/32 dev lo && exec "$0" "$@"' "$0" "$@"
fi

work=$(mktemp -d /tmp/korvanta-programs.XXXXXX)
# A user namespace's root may not use the real root's tmux folder.
export TMUX_TMPDIR=$work
pids=()
tmux_socket=korvanta-programs-$$
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  sleep 0.5
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ "${KORVANTA_KEEP:-0}" = 1 ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
# Waits up to $2 seconds for the command in $1 to succeed.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for "xdpyinfo >/dev/null 2>&1 || xdotool getdisplaygeometry >/dev/null 2>&1" 10

# --- the two servers ------------------------------------------------------

# The panel: korvanta-demo (its own simulated receiver) in a tmux pane.
backend_host=127.0.0.1
read_only=0
start_panel() {
  backend=$(free_port)
  tmux -L "$tmux_socket" -f /dev/null new-session -d -s panel -x 80 -y 25 \
    "cd '$work' && '$demo' --listen ${listen_on:-127.0.0.1}:$backend ${listen_allow:-}"
  wait_for "tmux -L $tmux_socket capture-pane -p -t panel | grep -q '=='" 15
}
stop_panel() { tmux -L "$tmux_socket" kill-session -t panel 2>/dev/null || true; }
# The same panel reached from another host: it listens everywhere, and the
# programs come from 10.99.0.1.
start_remote() {
  listen_on=0.0.0.0 start_panel
  backend_host=10.99.0.1
  read_only=1
}
# The same with control given to that host (--listen-allow): the programs
# are driven as on the panel's own machine.
start_remote_allowed() {
  listen_on=0.0.0.0 listen_allow="--listen-allow 10.99.0.1" start_panel
  backend_host=10.99.0.1
}
stop_remote_allowed() { stop_remote; }
nudge_remote_allowed() { nudge_panel; }
stop_remote() {
  stop_panel
  backend_host=127.0.0.1
  read_only=0
}
nudge_remote() { nudge_panel; }
# A change made on the panel: the Up key, one step.
nudge_panel() { tmux -L "$tmux_socket" send-keys -t panel Up; }

# rigctld with Hamlib's driver for this receiver on korvanta-sim's line.
start_rigctld() {
  backend=$(free_port)
  "$sim" --link "$work/receiver" --log "$work/sim.log" &
  pids+=($!)
  wait_for "[ -e '$work/receiver' ]" 10
  rigctld -m 16003 -r "$work/receiver" -T 127.0.0.1 -t "$backend" >"$work/rigctld.log" 2>&1 &
  pids+=($!)
  rigctld_pid=$!
  wait_for "rigctl -m 2 -r 127.0.0.1:$backend f >/dev/null 2>&1" 10
}
stop_rigctld() { kill "$rigctld_pid" 2>/dev/null || true; }
# A change made by another client of rigctld.
nudge_rigctld() { rigctl -m 2 -r "127.0.0.1:$backend" F 10100000 >/dev/null; }

# --- the programs ---------------------------------------------------------

# Each run_<program> starts it against $proxy with a scratch HOME, waits for
# its open, makes it set the frequency, and leaves it running; $program_pid.
# Without a window manager every window opens at the screen's top left, so
# the clicks are screen positions (1280x1024, read off screenshots).

run_fldigi() {
  mkdir -p "$home/.fldigi"
  cat >"$home/.fldigi/fldigi_def.xml" <<EOF
<FLDIGI_DEFS>
<MYCALL>N0CALL</MYCALL>
<CHKUSEHAMLIBIS>1</CHKUSEHAMLIBIS>
<HAMRIGMODEL>2</HAMRIGMODEL>
<HAMRIGNAME>NET rigctl</HAMRIGNAME>
<HAMRIGDEVICE>127.0.0.1:$proxy</HAMRIGDEVICE>
<HAMLIBCMDPTT>0</HAMLIBCMDPTT>
<XMLRPC_PORT>$xmlrpc</XMLRPC_PORT>
</FLDIGI_DEFS>
EOF
  HOME=$home fldigi --xmlrpc-server-port "$xmlrpc" >"$home/out.log" 2>&1 &
  program_pid=$!
  opened || return 1
  [ "$read_only" = 1 ] && return 0
  # fldigi's own XML-RPC interface: the dial frequency, as its frequency box.
  wait_for "python3 -c \"import xmlrpc.client as x; x.ServerProxy('http://127.0.0.1:$xmlrpc').main.set_frequency(7074000.0)\" 2>/dev/null" 20
}

run_wsjtx() {
  mkdir -p "$home/.config"
  cat >"$home/.config/WSJT-X.ini" <<EOF
[Configuration]
Rig=Hamlib NET rigctl
CATNetworkPort=127.0.0.1:$proxy
MyCall=N0CALL
MyGrid=JN58
EOF
  HOME=$home wsjtx >"$home/out.log" 2>&1 &
  program_pid=$!
  opened || return 1
  local window
  wait_for "xdotool search --name 'WSJT-X   v' >/dev/null" 20 || return 1
  window=$(xdotool search --name 'WSJT-X   v' | head -1)
  sleep 2
  [ "$read_only" = 1 ] && return 0
  # The band box (left, under the decode panes): 20m is 14.074 MHz for FT8.
  xdotool mousemove 40 453 click 1
  sleep 0.3
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" 20m
  xdotool key --window "$window" Return
}

run_grig() {
  mkdir -p "$home/.grig"
  HOME=$home grig -m 2 -r "127.0.0.1:$proxy" >"$home/out.log" 2>&1 &
  program_pid=$!
  opened || return 1
  local window
  wait_for "xdotool search --name 'GRIG: ' >/dev/null" 20 || return 1
  window=$(xdotool search --name 'GRIG: ' | head -1)
  sleep 1
  [ "$read_only" = 1 ] && return 0
  # The keypad: ENT opens the entry, seven digits of kHz, ENT sets it.
  local -A key=([0]="403 211" [4]="330 157" [7]="330 184" [E]="477 211")
  for k in E 0 0 0 7 0 7 4 E; do
    xdotool mousemove ${key[$k]} click 1
    sleep 0.3
  done
}

run_gpredict() {
  mkdir -p "$home/.config/Gpredict/hwconf"
  cat >"$home/.config/Gpredict/hwconf/korvanta.rig" <<EOF
[Radio]
Host=127.0.0.1
Port=$proxy
LO=0
Type=0
PTT=0
VFOUp=0
VFODown=0
EOF
  HOME=$home gpredict >"$home/out.log" 2>&1 &
  program_pid=$!
  gpredict_engage || return 1
}

# gpredict opens the connection only when its radio control engages: the
# module's menu, Radio Control, the downlink dial moved from 145.890 MHz down
# to 14.890 MHz (this receiver stops at 30 MHz), then Engage.
gpredict_engage() {
  wait_for "xdotool search --name 'Gpredict: ' >/dev/null" 30 || return 1
  sleep 3
  xdotool mousemove 680 45 click 1
  sleep 1
  xdotool mousemove 753 215 click 1
  wait_for "xdotool search --name 'Gpredict Radio Control' >/dev/null" 10 || return 1
  sleep 1
  # The arrows under the digits: 100 MHz once, 10 MHz three times, 1 MHz once.
  for at in "73 117" "110 117" "110 117" "110 117" "146 117"; do
    xdotool mousemove $at click 1
    sleep 0.3
  done
  xdotool mousemove 697 254 click 1
  opened
}

# The program's open has reached its first read of the frequency.
opened() { wait_for "grep -aq '^f\$' '$log' 2>/dev/null" 30; }

# --- one program against one server ---------------------------------------

declare -A result
check() {  # check SERVER PROGRAM
  local server=$1 program=$2
  proxy=$(free_port)
  xmlrpc=$(free_port)
  home=$work/$server-$program
  log=$home/proxy.log
  mkdir -p "$home"
  socat -v "TCP-LISTEN:$proxy,bind=127.0.0.1,reuseaddr,fork" "TCP:$backend_host:$backend" 2>"$log" &
  local proxy_pid=$!
  pids+=($proxy_pid)
  wait_for "ss -ltn 2>/dev/null | grep -q ':$proxy ' || (exec 3<>/dev/tcp/127.0.0.1/$proxy) 2>/dev/null" 5 || true
  : >"$log"
  program_pid=
  local driven=yes
  "run_$program" || driven=no
  [ "${KORVANTA_SHOTS:-0}" = 1 ] && import -window root "$home/screen.png"
  [ -n "$program_pid" ] && pids+=($program_pid)
  sleep 5
  local mark
  mark=$(stat -c %s "$log")
  "nudge_$server"
  sleep 6
  # An error window of the program's own (WSJT-X's rig control error, say).
  local errors
  xdotool search --onlyvisible --name '.' getwindowname %@ >"$home/windows.txt" 2>/dev/null || true
  # WSJT-X's message boxes are titled "WSJT-X" alone; others say "error".
  errors=$(grep -c -i -x -e 'WSJT-X' -e '.*error.*' "$home/windows.txt" || true)
  local truth
  truth=$(rigctl -m 2 -r "127.0.0.1:$backend" f 2>/dev/null || echo "")
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  sleep 1
  kill "$proxy_pid" 2>/dev/null || true
  result[$server,$program]="$(python3 "$here/scripts/radio_program_log.py" "$log" "$mark" "$truth" "$driven") | $([ "$errors" -gt 0 ] && echo yes || echo no)"
}

programs=${KORVANTA_PROGRAMS:-wsjtx fldigi grig gpredict}
for server in $servers; do
  "start_$server"
  for program in $programs; do check "$server" "$program"; done
  "stop_$server"
done

printf '\n| program | server | opens | reads | sets as sent | follows the other side | error window |\n'
printf '|---|---|---|---|---|---|---|\n'
for program in $programs; do
  for server in $servers; do
    printf '| %s | %s | %s |\n' "$program" "$server" "${result[$server,$program]}"
  done
done
