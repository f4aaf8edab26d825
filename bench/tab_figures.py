#!/usr/bin/env python3
"""What a full redraw costs the terminal, on the Tab key: the bytes the panel
writes from the key to the finished frame (the other VFO on the status row
and a signal reading on row 7), and whether any screen it painted in between
showed the status or signal row blank. Also exec to a complete status row.
Prints "label<TAB>value" lines.
  bench/tab_figures.py [--build DIR] [--tabs N] [--starts N]"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def status_vfo(screen):
    m = panel_rows.find(screen, panel_rows.CLOCK)
    return m.group(0).split("VFO ")[1][0] if m else None


def signal_shown(screen):
    return bool(panel_rows.SIGNAL.match(screen.row(6)))


def tabs(build, count):
    rig = SimRig(build)
    panel = PanelOnPty([rig.panel], rig.work)
    sizes, lags, blanks = [], [], 0
    try:
        panel.start()
        if panel.wait_for(panel_rows.complete, 15) is None:
            raise SystemExit("the panel did not come up")
        for _ in range(count):
            time.sleep(0.3)  # a few polls: a settled screen
            panel.pump(time.time() + 0.05)
            want = "B" if status_vfo(panel.screen) == "A" else "A"
            before = panel.bytes_read
            shown_blank = []

            def done(screen):
                if status_vfo(screen) is None or not signal_shown(screen):
                    shown_blank.append(True)
                return status_vfo(screen) == want and signal_shown(screen)

            sent = panel.send(b"\t")
            finished = panel.pump(time.time() + 5, done)
            if finished is None:
                raise SystemExit("the Tab's frame did not come")
            sizes.append(panel.bytes_read - before)
            lags.append((finished - sent) * 1000)
            blanks += bool(shown_blank)
    finally:
        panel.stop()
        rig.close()
    out(f"Tab: bytes to the terminal, key to finished frame, median / p90 ({count} Tabs)",
        med_p90(sizes, 0, " bytes"))
    out("Tab: key to finished frame (status row and signal line back), median / p90",
        med_p90(lags, 0, " ms"))
    out("Tab: frames that showed the status or signal row blank", f"{blanks} of {count}")


def status_row_at_start(build, count):
    times = []
    for _ in range(count):
        rig = SimRig(build)
        try:
            panel = PanelOnPty([rig.panel], rig.work)
            panel.start()
            when = panel.wait_for(lambda s: panel_rows.find(s, panel_rows.CLOCK) is not None, 15)
            panel.stop()
            if when is not None:
                times.append((when - panel.exec_time) * 1000)
        finally:
            rig.close()
    out(f"start-up: exec to a complete status row, median / p90 ({len(times)} of {count})",
        med_p90(times, 0, " ms"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--tabs", type=int, default=40)
    parser.add_argument("--starts", type=int, default=10)
    args = parser.parse_args()
    tabs(args.build, args.tabs)
    status_row_at_start(args.build, args.starts)


if __name__ == "__main__":
    main()
