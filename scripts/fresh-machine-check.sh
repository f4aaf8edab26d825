#!/usr/bin/env bash
# Runs the README's two commands on a clean Debian, as an ordinary user who
# may use sudo, and times them.
#
#   scripts/fresh-machine-check.sh [--readme FILE] [--keep] [SOURCE]
#
# SOURCE is a git repository (or a path git can clone; default: this tree's
# repository at its current commit). The commands are the first code block
# of FILE (default: SOURCE's own README.md). A clean Debian root is made with
# debootstrap (minbase plus sudo), an ordinary user "ham" with password-less
# sudo is made in it, SOURCE is cloned into that user's home, and then:
#   1. the first command runs in an 80x25 tmux pane; timed until the demo's
#      first screen shows (its "Not able to read history file." message, as
#      every demo starts from the defaults) and until the panel's title
#      shows, then Q quits the demo;
#   2. the second command runs to its end; timed, with its ctest summary.
# Needs root, tmux and git on this machine; installs debootstrap if missing.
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

mounted=()
mount_at() {  # mount_at TARGET mount-arguments...
  local target=$1; shift
  mount "$@" "$target"
  mounted=("$target" "${mounted[@]}")
}
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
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

# What a booted machine has: /proc, a /dev with the usual nodes, this
# machine's pseudo-terminals (so that the tmux pane is the user's terminal),
# a /run with a writable /run/lock, a /tmp.
mount_at "$root/proc" -t proc proc
mount_at "$root/sys" -t sysfs sysfs
mount_at "$root/dev" -t tmpfs -o mode=0755,nosuid tmpfs
for node in "null c 1 3" "zero c 1 5" "full c 1 7" "random c 1 8" "urandom c 1 9" "tty c 5 0" "ptmx c 5 2"; do
  set -- $node
  mknod -m 0666 "$root/dev/$1" "$2" "$3" "$4"
done
mkdir -p "$root/dev/pts" "$root/dev/shm"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mount_at "$root/dev/pts" --bind /dev/pts
mount_at "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs
mount_at "$root/run" -t tmpfs -o mode=0755 tmpfs
mkdir -m 1777 "$root/run/lock"
mount_at "$root/tmp" -t tmpfs -o mode=1777 tmpfs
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

readme=${readme:-$home/korvanta/README.md}
commands=$(awk '/^```/ {n++; next} n == 1' "$readme")
first=$(sed -n 1p <<<"$commands")
second=$(sed -n 2p <<<"$commands")
[ -n "$first" ] && [ -n "$second" ] || { echo "no two commands in $readme" >&2; exit 1; }
printf 'cd ~/korvanta\n%s\necho "first command ended with status $?" > ~/first.status\n' "$first" > "$home/first.sh"
printf 'cd ~/korvanta\n%s\n' "$second" > "$home/second.sh"
chroot "$root" chown "$user:$user" "/home/$user/first.sh" "/home/$user/second.sh"

echo "== the first command, in an 80x25 terminal, until the demo shows"
start=$(date +%s.%N)
tmux -L "$sock" -f /dev/null new-session -d -s fresh -x 80 -y 25 \
  "env TERM=tmux-256color /usr/sbin/chroot $root /usr/sbin/runuser -l $user -c 'bash ~/first.sh'; sleep 600"
# The pane's output goes to the terminal, not to a file; keep a copy.
tmux -L "$sock" pipe-pane -t fresh "cat >> $log/first.pane"
first_screen=
shown=
for _ in $(seq 1 18000); do
  pane=$(tmux -L "$sock" capture-pane -p -t fresh)
  if [ -z "$first_screen" ] && grep -qE "Not able to read history file\.|KORVANTA \(Ver\." <<<"$pane"; then
    first_screen=$(date +%s.%N)
  fi
  if grep -q "KORVANTA (Ver\." <<<"$pane"; then
    shown=$(date +%s.%N)
    break
  fi
  [ -f "$home/first.status" ] && break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "   the panel did not show; the pane:" >&2
  tmux -L "$sock" capture-pane -p -t fresh -S -40 >&2 || true
  exit 1
fi
echo "   $(seconds "$start" "$first_screen") s from the start of the command to the demo's first screen"
echo "   $(seconds "$start" "$shown") s from the start of the command to the panel"
sleep 2
tmux -L "$sock" capture-pane -p -t fresh > "$log/first.screen"
tmux -L "$sock" send-keys -t fresh q
for _ in $(seq 1 40); do [ -f "$home/first.status" ] && break; sleep 0.25; done
echo "   $(cat "$home/first.status" 2>/dev/null || echo 'the demo did not end after Q')"
tmux -L "$sock" kill-server 2>/dev/null || true

echo "== the second command, to its end"
start=$(date +%s.%N)
status=0
env TERM=dumb /usr/sbin/chroot "$root" /usr/sbin/runuser -l "$user" -c 'bash ~/second.sh' </dev/null >"$log/second" 2>&1 || status=$?
echo "   $(seconds "$start" "$(date +%s.%N)") s, status $status"
grep -E "tests passed|tests failed" "$log/second" | sed 's/^/   /' || true
sed -n '/The following tests FAILED/,$p' "$log/second" | sed 's/^/   /'
cp "$log/second" "/var/tmp/korvanta-fresh-second.log"
echo "   full output: /var/tmp/korvanta-fresh-second.log"
exit "$status"
