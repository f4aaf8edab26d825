#!/usr/bin/env bash
# Scans the demo's simulated 31 m band (9.40-9.90 MHz in 5 kHz steps) through
# its network port with korvanta-scan, 80 columns wide, and puts the picture
# into README.md between the scan-picture markers. DWELL (ms, default the
# scan's own) can be raised for a panel whose readings lag behind its sets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
for p in korvanta-demo korvanta-scan; do
  [ -x "$build/$p" ] || { echo "build $p first: cmake --build $build" >&2; exit 1; }
done

work=$(mktemp -d)
sock=korvanta-scan-picture-$$
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tmux -L "$sock" -f /dev/null new-session -d -s panel -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 TMPDIR=$work $build/korvanta-demo --listen $port"
for _ in $(seq 1 100); do
  tmux -L "$sock" capture-pane -p -t panel | grep -q "=" && break
  sleep 0.1
done
dwell=()
[ -n "${DWELL:-}" ] && dwell=(--dwell "$DWELL")
COLUMNS=80 "$build/korvanta-scan" --host "$port" 9.40 9.90 5kHz "${dwell[@]}" > "$work/scan.txt"
tmux -L "$sock" send-keys -t panel q

python3 - "$top/README.md" "$work/scan.txt" "${dwell[*]:-}" <<'PY'
import sys
readme, picture, dwell = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(readme, encoding="utf-8").read()
rows = open(picture, encoding="utf-8").read().rstrip("\n").split("\n")
command = "$ korvanta-scan 9.40 9.90 5kHz" + (" " + dwell if dwell else "")
block = "<!-- scan-picture -->\n```text\n" + command + "\n" + "\n".join(r.rstrip() for r in rows) + "\n```\n<!-- /scan-picture -->"
start, end = text.index("<!-- scan-picture -->"), text.index("<!-- /scan-picture -->") + len("<!-- /scan-picture -->")
open(readme, "w", encoding="utf-8").write(text[:start] + block + text[end:])
PY
echo "README.md scan picture refreshed"
