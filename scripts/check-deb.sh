#!/usr/bin/env bash
# Builds the Debian package and checks it: its contents, its dependencies,
# lintian's view (when installed), and that the unpacked binaries find every
# library they need.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" -j"$(nproc)" --target korvanta korvanta-demo korvanta-sim
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/korvanta_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
echo "contents:"
dpkg-deb --contents "$deb" | awk '{print "  " $6}'
for f in ./usr/bin/korvanta ./usr/bin/korvanta-demo ./usr/bin/korvanta-sim ./usr/share/man/man1/korvanta.1.gz; do
  dpkg-deb --contents "$deb" | awk '{print $6}' | grep -qx "$f" || { echo "missing in package: $f" >&2; exit 1; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for b in korvanta korvanta-demo korvanta-sim; do
  if ldd "$root/usr/bin/$b" | grep -q "not found"; then
    echo "$b: missing libraries" >&2; ldd "$root/usr/bin/$b" >&2; exit 1
  fi
done
"$root/usr/bin/korvanta-sim" --help >/dev/null 2>&1 || true
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" || true
else
  echo "(lintian not installed: apt-get install lintian to see its report)"
fi
echo "package check passed"
