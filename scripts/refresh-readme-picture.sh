#!/usr/bin/env bash
# Runs the demo in an 80x25 tmux pane, captures the panel once the receiver
# has been identified and the signal line shows, and puts that capture into
# README.md between the picture markers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
demo=$build/korvanta-demo
[ -x "$demo" ] || { echo "build the demo first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
sock=korvanta-readme-$$
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

tmux -L "$sock" -f /dev/null new-session -d -s panel -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 $demo"
for _ in $(seq 1 100); do
  if tmux -L "$sock" capture-pane -p -t panel | grep -q "ROM 1.06" &&
     tmux -L "$sock" capture-pane -p -t panel | sed -n 5p | grep -q "VFO A"; then
    break
  fi
  sleep 0.1
done
sleep 0.5
tmux -L "$sock" capture-pane -p -t panel > "$work/panel.txt"
tmux -L "$sock" send-keys -t panel q

python3 - "$top/README.md" "$work/panel.txt" <<'PY'
import sys
readme, picture = sys.argv[1], sys.argv[2]
text = open(readme, encoding="utf-8").read()
rows = open(picture, encoding="utf-8").read().rstrip("\n").split("\n")
rows += [""] * (25 - len(rows))
block = "<!-- panel-picture -->\n```text\n" + "\n".join(r.rstrip() for r in rows[:25]) + "\n```\n<!-- /panel-picture -->"
start, end = text.index("<!-- panel-picture -->"), text.index("<!-- /panel-picture -->") + len("<!-- /panel-picture -->")
open(readme, "w", encoding="utf-8").write(text[:start] + block + text[end:])
PY
echo "README.md picture refreshed"
