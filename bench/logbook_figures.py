#!/usr/bin/env python3
"""The logbook: the panel's W key on a paced simulated receiver (the panel
on a pty, --schedule with the real A26 season, --logbook), from the last
Enter of its questions to the line in the file (inotify's IN_MODIFY, read in
the same wait as the pty) and to the "Logged:" message on the screen; and korvanta-log's whole
run through the panel's --listen port, start to exit. Prints
"label<TAB>value".
  bench/logbook_figures.py [--build DIR] [--count N]"""
import argparse
import ctypes
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90  # noqa: E402
from net_figures import free_port, out  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEASON = os.path.join(TOP, "tests", "data", "sked-a26.csv")


IN_MODIFY = 0x2
IN_NONBLOCK = 0o4000


def inotify_modify(path):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(IN_NONBLOCK)
    if fd < 0 or libc.inotify_add_watch(fd, path.encode(), IN_MODIFY) < 0:
        raise SystemExit("inotify: " + os.strerror(ctypes.get_errno()))
    return fd


def row7(text):
    return lambda s: s.row(6).startswith(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--count", type=int, default=20)
    a = ap.parse_args()
    rig = SimRig(a.build)
    book = os.path.join(rig.work, "book.csv")
    port = free_port()
    panel = PanelOnPty([rig.panel, "--schedule", SEASON, "--logbook", book, "--listen", str(port)], rig.work)
    to_file, to_screen, companion = [], [], []
    try:
        panel.start()
        if panel.wait_for(panel_rows.complete, 15) is None:
            raise SystemExit("the panel found no receiver")
        panel.pump(time.time() + 1)
        open(book, "a").close()  # the panel made it; the watch wants it there
        writes = []
        watch = inotify_modify(book)

        def modified(stamp):
            os.read(watch, 4096)
            writes.append(stamp)
        panel.watch[watch] = modified
        for _ in range(a.count):
            panel.send(b"W")
            if panel.wait_for(row7(" SINPO or SIO ? "), 5) is None:
                raise SystemExit("no question after W")
            panel.send(b"\r")
            if panel.wait_for(row7(" Remarks ? "), 5) is None:
                raise SystemExit("no second question")
            writes.clear()
            t0 = panel.send(b"\r")
            seen = panel.wait_for(row7("  Logged: "), 5)
            if seen is None or not writes:
                raise SystemExit("nothing logged")
            to_file.append((writes[0] - t0) * 1000)
            to_screen.append((seen - t0) * 1000)
            # The message's 2 s, then the panel redrawn.
            panel.pump(time.time() + 2.6)
        del panel.watch[watch]
        os.close(watch)
        log = [os.path.join(os.path.abspath(a.build), "korvanta-log"), "--host", str(port), "--logbook", book,
               "--schedule", SEASON, "--report", "454"]
        for _ in range(a.count):
            t0 = time.time()
            done = subprocess.run(log, cwd=rig.work, capture_output=True, text=True)
            took = time.time() - t0
            panel.pump(time.time() + 0.05)
            if done.returncode == 0:
                companion.append(took * 1000)
        with open(book) as f:
            lines = f.read().splitlines()
    finally:
        panel.stop()
        rig.close()
    out(f"logbook: W's last Enter to the line in the file ({len(to_file)} of {a.count})", med_p90(to_file, 1, " ms"))
    out(f"logbook: W's last Enter to \"Logged:\" on the screen ({len(to_screen)})", med_p90(to_screen, 1, " ms"))
    out(f"logbook: korvanta-log through the panel's port, start to exit ({len(companion)} of {a.count})",
        med_p90(companion, 1, " ms"))
    out("logbook: lines in the file (header included)", len(lines))


if __name__ == "__main__":
    main()
