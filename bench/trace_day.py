#!/usr/bin/env python3
"""The trace's size after a simulated day. First the real panel runs on the
paced simulator with --trace, idle at its command wait, polling; the lines
of --seconds of it (120 by default, from 5 s after the start) give the
trace's traffic a second. Then that
recorded trace is appended again and again through the panel's own trace
file (korvanta-trace-bench, built on demand) until it stands for a day,
once with the default bound (64M) and once with a bound too large to reach,
which is the size an unbounded trace reaches in a day.

usage: bench/trace_day.py [build-dir] [--seconds S]"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

DAY = 86400


def record(build, seconds, trace, sample):
    """Runs the panel for the start-up, `seconds` and a margin; writes to
    `sample` the trace lines stamped within `seconds` from 5 s after the
    first line (the start-up behind), and returns their bytes and lines."""
    rig = SimRig(build)
    try:
        panel = PanelOnPty([rig.panel, "--trace", trace], rig.work)
        panel.start()
        panel.pump(time.time() + 5 + seconds + 2)
        panel.stop()
    finally:
        rig.close()
    with open(trace) as f:
        lines = f.readlines()
    first = float(lines[0].split()[0])
    kept = [line for line in lines if first + 5 <= float(line.split()[0]) < first + 5 + seconds]
    with open(sample, "w") as f:
        f.writelines(kept)
    return sum(len(line) for line in kept), len(kept)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--seconds", type=float, default=120)
    args = ap.parse_args()
    subprocess.run(["cmake", "--build", args.build, "--target", "korvanta-trace-bench"],
                   check=True, stdout=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="korvanta-trace-")
    try:
        sample = os.path.join(work, "sample.trace")
        size, lines = record(args.build, args.seconds, os.path.join(work, "run.trace"), sample)
        print(f"paced run: {args.seconds:.0f} s at the command wait, {lines} trace lines, {size} bytes:"
              f" {size / args.seconds:.0f} bytes/s, {lines / args.seconds:.1f} lines/s")
        print(f"a day at that rate: {size / args.seconds * DAY / 1e6:.1f} MB")
        bench = os.path.join(args.build, "korvanta-trace-bench")
        for label, bound in (("--trace-max 64M (default)", 64 * 1024 * 1024),
                             ("no bound (1024G)", 1 << 40)):
            out = os.path.join(work, "day.trace")
            text = subprocess.run([bench, sample, str(args.seconds), out, str(bound), str(DAY)],
                                  check=True, capture_output=True, text=True).stdout.split()
            fields = dict(zip(text[0::2], text[1::2]))
            rotated = int(fields["file.1"])
            print(f"simulated day, {label}: {int(fields['offered']) / 1e6:.1f} MB offered in"
                  f" {fields['repeats']} replays; FILE {int(fields['file']) / 1e6:.1f} MB,"
                  f" FILE.1 {rotated / 1e6:.1f} MB" if rotated >= 0 else
                  f"simulated day, {label}: {int(fields['offered']) / 1e6:.1f} MB offered in"
                  f" {fields['repeats']} replays; FILE {int(fields['file']) / 1e6:.1f} MB, no FILE.1")
            for name in ("day.trace", "day.trace.1"):
                if os.path.exists(os.path.join(work, name)):
                    os.remove(os.path.join(work, name))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
