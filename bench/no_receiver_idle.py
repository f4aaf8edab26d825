#!/usr/bin/env python3
"""Idle CPU and wake-ups of the panel with no receiver on the line (the
simulator silent), once it has given up identifying and waits for a key.
Prints "label<TAB>value" lines.
  bench/no_receiver_idle.py [--build DIR] [--idle S]"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_pty import PanelOnPty  # noqa: E402
from proc_stats import ProcSample  # noqa: E402
from sim_rig import SimRig  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--idle", type=float, default=10)
    a = ap.parse_args()
    rig = SimRig(a.build, silent=True)
    panel = PanelOnPty([rig.panel], rig.work)
    try:
        panel.start()
        ready = panel.wait_for(lambda s: "(ROM 0)" in s.text() and "Copy VFO" in s.text(), 20)
        if ready is None:
            print("no receiver: idle CPU\tn/a: the panel never came up")
            return
        panel.pump(time.time() + 1)
        before, t0 = ProcSample(panel.pid), time.time()
        panel.pump(t0 + a.idle)
        after, t1 = ProcSample(panel.pid), time.time()
        ticks, ns, switches = after.minus(before)
        print(f"no receiver: idle CPU over {a.idle:g} s, utime+stime ({ticks} ticks)\t"
              f"{ticks / ProcSample.HZ / (t1 - t0) * 100:.2f} %")
        if ns is not None:
            print(f"no receiver: idle CPU from schedstat\t{ns / 1e9 / (t1 - t0) * 100:.3f} %")
        print(f"no receiver: voluntary context switches a second\t{switches / (t1 - t0):.1f}")
    finally:
        panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
