#!/usr/bin/env bash
# Runs the README's commands on a clean Debian, as an ordinary user who may
# use sudo, and times them.
#
#   scripts/fresh-machine-check.sh [--readme FILE] [--keep] [SOURCE]
#
# SOURCE is a git repository (or a path git can clone; default: this tree's
# repository at its current commit). The commands are those of FILE (default:
# SOURCE's own README.md): the two of its first code block, the one of the
# block after "build and run the panel on your receiver", and its Install
# line. A clean Debian root is made with debootstrap (minbase plus sudo), an
# ordinary user "ham" with password-less sudo is made in it, SOURCE is cloned
# into that user's home, and a copy of that root is kept for the third
# command, so that it too starts with nothing installed. Then:
#   1. the first command runs in an 80x25 tmux pane; timed until the demo's
#      first screen shows (its "Not able to read history file." message, as
#      every demo starts from the defaults) and until the panel's title
#      shows, then Q quits the demo;
#   2. the second command runs to its end; timed, with its ctest summary;
#   3. the Install line runs after it, then `man korvanta` and `file` must work;
#   4. in the copy, the third command runs in an 80x25 pane with its port
#      /dev/ttyUSB0 replaced by a korvanta-sim (this machine's build, copied
#      in) linked at ~/receiver; timed until the title shows the receiver's
#      ROM and until the status row is complete, then Q quits.
# The commands run on at most 8 CPUs (taskset: their nproc says 8).
# Needs root, tmux, git and a built korvanta-sim (it is built if missing) on
# this machine; installs debootstrap if missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

readme=
keep=0
source=
while [ $# -gt 0 ]; do
  case $1 in
    --readme) readme=$(realpath "$2"); shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) source=$1; shift ;;
  esac
done
source=${source:-$top}
[ "$(id -u)" = 0 ] || { echo "run as root (debootstrap, chroot, mounts)" >&2; exit 1; }
for tool in tmux git; do
  command -v "$tool" >/dev/null || { echo "$tool is needed on this machine" >&2; exit 1; }
done
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
fi

suite=bookworm
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}
scratch=$(mktemp -d /var/tmp/korvanta-fresh.XXXXXX)
root=$scratch/root
sock=korvanta-fresh-$$
user=ham
log=$scratch/log
mkdir -p "$root" "$log"

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

# watch_pane NAME STATUS_FILE FIRST SECOND: looks at the pane every tenth of a
# second until a line of it matches the ERE SECOND, and sets first_at and
# second_at to when FIRST and SECOND first matched. Fails, showing the pane,
# when STATUS_FILE appears first (the command ended) or after 30 minutes.
watch_pane() {
  local name=$1 status_file=$2 first=$3 second=$4 pane
  first_at= second_at=
  for _ in $(seq 1 18000); do
    pane=$(tmux -L "$sock" capture-pane -p -t "$name")
    if [ -z "$first_at" ] && grep -qE "$first" <<<"$pane"; then first_at=$(date +%s.%N); fi
    if grep -qE "$second" <<<"$pane"; then
      second_at=$(date +%s.%N)
      return 0
    fi
    [ -f "$status_file" ] && break
    sleep 0.1
  done
  echo "   the pane did not show it; the pane:" >&2
  tmux -L "$sock" capture-pane -p -t "$name" -S -40 >&2 || true
  return 1
}

# quit_pane NAME STATUS_FILE: keeps the pane's screen, types q, and tells how
# the command ended.
quit_pane() {
  local name=$1 status_file=$2
  tmux -L "$sock" capture-pane -p -t "$name" > "$log/$name.screen"
  tmux -L "$sock" send-keys -t "$name" q
  for _ in $(seq 1 40); do [ -f "$status_file" ] && break; sleep 0.25; done
  echo "   $(cat "$status_file" 2>/dev/null || echo 'it did not end after Q')"
}

mounted=()
mount_at() {  # mount_at TARGET mount-arguments...
  local target=$1; shift
  mount "$@" "$target"
  mounted=("$target" "${mounted[@]}")
}
# Every process still running inside one of the check's roots (a simulator
# the third command started in the background, a test left behind), by its
# PID: nothing the check started outlives it.
end_processes_in_roots() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}; pid=${pid%/root}
    case $(readlink "$link" 2>/dev/null) in
      "$scratch"/*) kill -TERM "$pid" 2>/dev/null || true ;;
    esac
  done
  sleep 0.5
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}; pid=${pid%/root}
    case $(readlink "$link" 2>/dev/null) in
      "$scratch"/*) kill -KILL "$pid" 2>/dev/null || true ;;
    esac
  done
}
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  end_processes_in_roots
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  # Never remove a tree that still has something mounted in it.
  if [ "$keep" = 1 ] || findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "left in place: $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT

echo "== debootstrap $suite (minbase + sudo) into $root"
start=$(date +%s)
debootstrap --variant=minbase --include=sudo "$suite" "$root" "$mirror" >"$log/debootstrap" 2>&1 ||
  { tail -20 "$log/debootstrap" >&2; exit 1; }
echo "   $(( $(date +%s) - start )) s"

cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "$(hostname)" > "$root/etc/hostname"
printf '127.0.0.1 localhost\n127.0.1.1 %s\n::1 localhost\n' "$(hostname)" > "$root/etc/hosts"

# The UTF-8 locale an installed Debian has (C.UTF-8 needs no locales package).
echo 'export LANG=C.UTF-8' > "$root/etc/profile.d/korvanta-check-locale.sh"
chroot "$root" useradd -m -s /bin/bash -G sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"
home=$root/home/$user
git clone -q "$source" "$home/korvanta"
echo "   source: $(git -C "$home/korvanta" log -1 --format='%h %s')"
chroot "$root" chown -R "$user:$user" "/home/$user/korvanta"

# The third command's clean root, before anything is installed in the first.
root3=$scratch/root3
cp -a "$root" "$root3"
home3=$root3/home/$user

# What a booted machine has: /proc, a /dev with the usual nodes, this
# machine's pseudo-terminals (so that the tmux pane is the user's terminal),
# a /run with a writable /run/lock, a /tmp.
mount_root() {  # mount_root ROOT
  local r=$1
  mount_at "$r/proc" -t proc proc
  mount_at "$r/sys" -t sysfs sysfs
  mount_at "$r/dev" -t tmpfs -o mode=0755,nosuid tmpfs
  for node in "null c 1 3" "zero c 1 5" "full c 1 7" "random c 1 8" "urandom c 1 9" "tty c 5 0" "ptmx c 5 2"; do
    set -- $node
    mknod -m 0666 "$r/dev/$1" "$2" "$3" "$4"
  done
  mkdir -p "$r/dev/pts" "$r/dev/shm"
  ln -s /proc/self/fd "$r/dev/fd"
  ln -s /proc/self/fd/0 "$r/dev/stdin"
  ln -s /proc/self/fd/1 "$r/dev/stdout"
  ln -s /proc/self/fd/2 "$r/dev/stderr"
  mount_at "$r/dev/pts" --bind /dev/pts
  mount_at "$r/dev/shm" -t tmpfs -o mode=1777 tmpfs
  mount_at "$r/run" -t tmpfs -o mode=0755 tmpfs
  mkdir -m 1777 "$r/run/lock"
  mount_at "$r/tmp" -t tmpfs -o mode=1777 tmpfs
}
mount_root "$root"
mount_root "$root3"

readme=${readme:-$home/korvanta/README.md}
commands=$(awk '/^```/ {n++; next} n == 1' "$readme")
first=$(sed -n 1p <<<"$commands")
second=$(sed -n 2p <<<"$commands")
[ -n "$first" ] && [ -n "$second" ] || { echo "no two commands in $readme" >&2; exit 1; }
# The first code block after the line that names it.
third=$(awk 'tolower($0) ~ /build and run the panel on your receiver/ {found = 1}
             found && /^```/ {n++; next} found && n == 1 {print; exit}' "$readme")
install_line=$(grep -m1 '^- \*\*Install\*\*' "$readme" | sed 's/^[^`]*`\([^`]*\)`.*/\1/')
[ -n "$third" ] || { echo "no command to run the panel on the receiver in $readme" >&2; exit 1; }
[ -n "$install_line" ] || { echo "no Install line in $readme" >&2; exit 1; }
case $third in
  *" -p /dev/ttyUSB0"*) third=${third//-p \/dev\/ttyUSB0/-p \$HOME\/receiver} ;;
  *) echo "the third command names no -p /dev/ttyUSB0 to stand in for: $third" >&2; exit 1 ;;
esac
printf 'cd ~/korvanta\n%s\necho "first command ended with status $?" > ~/first.status\n' "$first" > "$home/first.sh"
printf 'cd ~/korvanta\n%s\n' "$second" > "$home/second.sh"
printf 'cd ~/korvanta\n%s\n' "$install_line" > "$home/install.sh"
chroot "$root" chown "$user:$user" "/home/$user/first.sh" "/home/$user/second.sh" "/home/$user/install.sh"
# The simulator ends with the command, whatever its status.
printf 'cd ~/korvanta\nkorvanta-sim --link ~/receiver --log ~/sim.log >/dev/null 2>&1 &\nsim=$!\n%s\ns=$?\nkill $sim; wait $sim\necho "third command ended with status $s" > ~/third.status\n' \
  "$third" > "$home3/third.sh"
chroot "$root3" chown "$user:$user" "/home/$user/third.sh"
sim=$top/build/korvanta-sim
[ -x "$sim" ] || cmake --build "$top/build" --target korvanta-sim >/dev/null
install -m 0755 "$sim" "$root3/usr/local/bin/korvanta-sim"
cpus=$(nproc); [ "$cpus" -gt 8 ] && cpus=8
on_cpus=(taskset -c "0-$((cpus - 1))")

echo "== the first command, in an 80x25 terminal, until the demo shows"
start=$(date +%s.%N)
tmux -L "$sock" -f /dev/null new-session -d -s fresh -x 80 -y 25 \
  "env TERM=tmux-256color ${on_cpus[*]} /usr/sbin/chroot $root /usr/sbin/runuser -l $user -c 'bash ~/first.sh'; sleep 600"
# The pane's output goes to the terminal, not to a file; keep a copy.
tmux -L "$sock" pipe-pane -t fresh "cat >> $log/first.pane"
watch_pane fresh "$home/first.status" "Not able to read history file\.|KORVANTA \(Ver\." "KORVANTA \(Ver\." || exit 1
echo "   $(seconds "$start" "$first_at") s from the start of the command to the demo's first screen"
echo "   $(seconds "$start" "$second_at") s from the start of the command to the panel"
sleep 2
quit_pane fresh "$home/first.status"
tmux -L "$sock" kill-server 2>/dev/null || true

echo "== the second command, to its end"
start=$(date +%s.%N)
status=0
env TERM=dumb "${on_cpus[@]}" /usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c 'bash ~/second.sh' </dev/null >"$log/second" 2>&1 || status=$?
echo "   $(seconds "$start" "$(date +%s.%N)") s, status $status"
grep -E "tests passed|tests failed" "$log/second" | sed 's/^/   /' || true
sed -n '/The following tests FAILED/,$p' "$log/second" | sed 's/^/   /'
# The full output goes with the scratch directory, unless --keep keeps it.
if [ "$keep" = 1 ]; then
  echo "   full output: $log/second"
else
  echo "   full output: with --keep, kept in the scratch directory"
fi

echo "== the Install line, then man and file"
start=$(date +%s.%N)
install_status=0
env TERM=dumb "${on_cpus[@]}" /usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c 'bash ~/install.sh' \
  </dev/null >"$log/install" 2>&1 || install_status=$?
echo "   $(seconds "$start" "$(date +%s.%N)") s, status $install_status"
[ "$install_status" = 0 ] || { tail -20 "$log/install" | sed 's/^/   /'; status=1; }
manual=$(/usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c 'man -P cat korvanta' 2>&1 || true)
if grep -q 'keyboard control panel' <<<"$manual"; then
  echo "   man korvanta: works as $user"
else
  echo "   man korvanta: FAILED:" >&2; head -5 <<<"$manual" | sed 's/^/   /' >&2; status=1
fi
if /usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c 'file /usr/bin/korvanta' | grep -q ELF; then
  echo "   file: installed"
else
  echo "   file: FAILED" >&2; status=1
fi

echo "== the troubleshooting commands of the README and the manual, as $user"
# Each as written, with the packages the text names for it; a missing
# /dev/serial/by-id (no adapter here) is ls's own answer, not a failure.
troubles=(
  'ls -l /dev/serial/by-id/ 2>&1 | grep -q "No such file or directory" || ls -l /dev/serial/by-id/'
  'sudo dmesg | tail -n 1'
  # fuser says 1 when nothing here holds the path: it ran.
  'sudo apt-get install -y procps psmisc >/dev/null && ps -p 1 && { fuser -v /dev/null; [ $? -le 1 ]; }'
  'korvanta-sim --help >/dev/null'
)
for command in "${troubles[@]}"; do
  if /usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c "$command" >"$log/trouble" 2>&1; then
    echo "   ok: $command"
  else
    echo "   FAILED: $command" >&2; sed 's/^/     /' "$log/trouble" >&2; status=1
  fi
done

echo "== the third command (the panel on the receiver) in a clean root, korvanta-sim at ~/receiver"
start=$(date +%s.%N)
tmux -L "$sock" -f /dev/null new-session -d -s third -x 80 -y 25 \
  "env TERM=tmux-256color ${on_cpus[*]} /usr/sbin/chroot $root3 /usr/sbin/runuser -l $user -c 'bash ~/third.sh'; sleep 600"
tmux -L "$sock" pipe-pane -t third "cat >> $log/third.pane"
# The status row: time, mode, bandwidth, VFO and AGC.
watch_pane third "$home3/third.status" "PC Radio \(ROM 1\.06\)" \
  '^ [0-9]{2}:[0-9]{2}:[0-9]{2}  [A-Z]+ +[0-9]+ +VFO [AB] +[A-Z]+' || exit 1
echo "   $(seconds "$start" "$first_at") s from the start of the command to the panel with the receiver (ROM 1.06)"
echo "   $(seconds "$start" "$second_at") s to a complete status row"
quit_pane third "$home3/third.status"
if [ -f "$home3/.local/share/korvanta/KORVAHST.DAT" ]; then
  echo "   Q saved ~/.local/share/korvanta/KORVAHST.DAT (directory mode $(stat -c %a "$home3/.local/share/korvanta"))"
else
  echo "   Q saved no ~/.local/share/korvanta/KORVAHST.DAT" >&2; status=1
fi
exit "$status"
