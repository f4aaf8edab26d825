#!/usr/bin/env python3
"""System calls and wake-ups per signal poll of the idle panel: the panel runs
under strace (as its child, so no ptrace rights beyond one's own are needed)
against the simulated receiver at 1200 bit/s; the calls that start in a fixed
idle window are divided by the polls the simulator logged in it.
Prints "label<TAB>value" lines.
  bench/syscall_figures.py [--build DIR] [--idle S]"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
import strace_counts  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

POLL = b"X\r\r"


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def strace_usable():
    if not shutil.which("strace"):
        return "strace is not installed (apt-get install strace)"
    r = subprocess.run(["strace", "-f", "-o", os.devnull, "true"], capture_output=True, text=True)
    return None if r.returncode == 0 else "strace cannot trace here: " + r.stderr.strip()[:80]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--idle", type=float, default=10)
    a = ap.parse_args()
    problem = strace_usable()
    if problem:
        out("system calls per poll", "n/a: " + problem)
        return

    rig = SimRig(a.build)
    trace = os.path.join(rig.work, "trace.txt")
    panel = PanelOnPty(["strace", "-f", "-ttt", "-T", "-qq", "-o", trace, "--", rig.panel], rig.work)
    try:
        panel.start()
        if panel.wait_for(lambda s: panel_rows.complete(s) or panel_rows.no_radio(s), 20) is None \
                or panel_rows.no_radio(panel.screen):
            out("system calls per poll", "n/a: the traced panel found no receiver")
            return
        panel.pump(time.time() + 1)
        t0 = time.time()
        panel.pump(t0 + a.idle)
        t1 = time.time()
        panel.stop()
        polls = sum(1 for t, k, d in rig.entries() if k == "in" and d == POLL and t0 <= t < t1)
        calls = strace_counts.read_calls(trace)
    finally:
        panel.stop()
        rig.close()
    if not polls:
        out("system calls per poll", "n/a: no polls in the traced window")
        return

    started = [c for c in calls if t0 <= c.start < t1]
    woke = [c for c in calls if c.end is not None and t0 <= c.end < t1 and c.can_block()]
    slept = [c for c in woke if c.end - c.start >= 0.0005]
    kinds = collections.Counter(c.name for c in started)
    fionread = sum(1 for c in started if c.name == "ioctl" and "FIONREAD" in c.text)
    names = {"0": "terminal"}
    serial = next((c.text.split("(", 1)[1].split(",", 1)[0] for c in started
                   if c.name == "write" and '"X\\r\\r"' in c.text), None)
    if serial:
        names[serial] = "serial line"
    polls_kinds = collections.Counter(strace_counts.describe_poll(c, names)
                                      for c in started if c.name == "poll")

    def per(n):
        return f"{n / polls:.1f}"

    out(f"traced: polls a second over {a.idle:g} s idle", f"{polls / (t1 - t0):.2f}")
    out("system calls per poll (all, traced)", per(len(started)))
    out("  FIONREAD ioctls per poll", per(fionread))
    out("  poll() calls per poll", per(kinds["poll"] + kinds["ppoll"]))
    for kind, n in polls_kinds.most_common():
        out(f"    {kind}", per(n))
    kinds["ioctl"] -= fionread
    others = [(name, n) for name, n in kinds.most_common() if name not in ("poll", "ppoll") and n > 0]
    for name, n in others[:6]:
        out(f"  {'other ioctl' if name == 'ioctl' else name} calls per poll", per(n))
    out("wake-ups per poll (returns from poll/select/sleeps with a timeout > 0)", per(len(woke)))
    out("  of them after a real sleep (>= 0.5 ms)", per(len(slept)))


if __name__ == "__main__":
    main()
