#!/usr/bin/env python3
"""Checks the screen model against tmux: records the panel's output over a
few keys, then has an 80x25 tmux pane show the same bytes and compares its
capture with the model's screen. Not part of run.sh; run it after changing
vt_screen.py or the panel's drawing.
  bench/check_screen_model.py [--build DIR]"""
import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    a = ap.parse_args()
    rig = SimRig(a.build)
    panel = PanelOnPty([rig.panel], rig.work)
    raw = bytearray()
    feed = panel.screen.feed
    panel.screen.feed = lambda data: (raw.extend(data), feed(data))
    socket = f"korvanta-screen-check-{os.getpid()}"
    try:
        panel.start()
        panel.wait_for(panel_rows.complete, 15)
        up, right = panel.up_key(), b"\x1bOC" if panel.app_cursor else b"\x1b[C"
        for key in [up] * 5 + [b"\t", right, b"\x1b[D", b"V"]:
            panel.pump(time.time() + 0.3)
            panel.send(key)
        panel.pump(time.time() + 1)
        recorded = os.path.join(rig.work, "output.bin")
        with open(recorded, "wb") as f:
            f.write(raw)
        tmux = ["tmux", "-L", socket, "-f", os.devnull]
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25",
                               f"cat {recorded}; sleep 60"], check=True)
        time.sleep(1)
        shown = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True,
                               check=True).stdout
        ours = [panel.screen.row(y).rstrip() for y in range(panel.screen.rows)]
        theirs = [line.rstrip() for line in shown.split("\n")][: panel.screen.rows]
        theirs += [""] * (len(ours) - len(theirs))
        differ = [y + 1 for y, (o, t) in enumerate(zip(ours, theirs)) if o != t]
        print("screen model and tmux agree" if not differ else f"rows that differ: {differ}")
        if panel.screen.unknown:
            print("sequences the model skipped:", panel.screen.unknown)
        sys.exit(1 if differ else 0)
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
        panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
