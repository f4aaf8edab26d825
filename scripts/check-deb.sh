#!/usr/bin/env bash
# Builds the Debian package and checks it: its contents, its dependencies,
# lintian's view (when installed), and that the unpacked binaries find every
# library they need.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
programs="korvanta korvanta-demo korvanta-sim korvanta-scan korvanta-mem korvanta-log"
# korvanta-rec is built only where ALSA's, libsndfile's and libFLAC's headers are.
if cmake --build "$build" --target help | grep -qw korvanta-rec; then programs="$programs korvanta-rec"; fi
cmake --build "$build" -j"$(nproc)" --target $programs
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/korvanta_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
echo "contents:"
dpkg-deb --contents "$deb" | awk '{print "  " $6}'
expected="./usr/share/man/man1/korvanta.1.gz ./usr/share/man/man1/korvanta-scan.1.gz
  ./usr/share/man/man1/korvanta-mem.1.gz ./usr/share/man/man1/korvanta-log.1.gz ./usr/share/doc/korvanta/README.Debian"
for b in $programs; do expected="$expected ./usr/bin/$b"; done
case " $programs " in *" korvanta-rec "*) expected="$expected ./usr/share/man/man1/korvanta-rec.1.gz" ;; esac
for f in $expected; do
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "$f" || { echo "missing in package: $f" >&2; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for b in $programs; do
  if ldd "$root/usr/bin/$b" | grep -q "not found"; then
    echo "$b: missing libraries" >&2; ldd "$root/usr/bin/$b" >&2; exit 1
  fi
done
"$root/usr/bin/korvanta-sim" --help >/dev/null 2>&1 || true
if command -v lintian >/dev/null; then
  # Info tags too (hardening-no-bindnow and the like are info); an error
  # fails the check.
  report=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 || true)
  [ -z "$report" ] || sed 's/^/  /' <<<"$report"
  errors=$(grep -c '^E: ' <<<"$report" || true)
  if [ "$errors" -gt 0 ]; then
    echo "package check FAILED: $errors lintian error(s)" >&2
    if grep -q '^E: .*maintainer' <<<"$report"; then
      echo "(the maintainer is set at build time: cmake -DKORVANTA_MAINTAINER=\"Name <address>\" $build)" >&2
    fi
    exit 1
  fi
else
  echo "(lintian not installed: apt-get install lintian to see its report)"
fi
echo "package check passed"

# With --install: a clean Debian in a scratch root (debootstrap), the package
# installed there with dpkg (its dependencies from the archive), then the
# simulator and the demo run inside it on a pseudo-terminal.
[ "${2:-}" = "--install" ] || exit 0
command -v debootstrap >/dev/null || { echo "apt-get install debootstrap first" >&2; exit 1; }
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
scratch=$(mktemp -d)
umount_all() {
  for m in dev/pts proc; do umount "$scratch/$m" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap 'umount_all; rm -rf "$root"' EXIT
debootstrap --variant=minbase "$suite" "$scratch" ${mirror:+"$mirror"} >/dev/null
mount -t proc proc "$scratch/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$scratch/dev/pts"
ln -sf pts/ptmx "$scratch/dev/ptmx"
cp "$deb" "$scratch/tmp/korvanta.deb"
chroot "$scratch" sh -c 'dpkg -i /tmp/korvanta.deb >/dev/null 2>&1 || (apt-get update >/dev/null && apt-get install -y -f >/dev/null)'
chroot "$scratch" dpkg -s korvanta | grep -q '^Status: install ok installed'
chroot "$scratch" sh -c 'cd /tmp && (korvanta-sim --link /tmp/line >/dev/null & p=$!; sleep 1; test -L /tmp/line; s=$?; kill $p; exit $s)'
# The demo in a pseudo-terminal: the panel comes up, then q quits it.
chroot "$scratch" sh -c 'cd /tmp && (sleep 4; printf q; sleep 3) | script -qec "stty rows 25 cols 80; TERM=xterm korvanta-demo" /dev/null > /tmp/demo.out'
grep -q "1\.06)" "$scratch/tmp/demo.out"  # the title line, as painted
test -f "$scratch/tmp/KORVAHST.DAT"
echo "installed into a clean $suite root: the simulator and the demo ran, Q wrote the settings file"
