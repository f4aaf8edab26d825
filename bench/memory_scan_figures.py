#!/usr/bin/env python3
"""korvanta-scan --memories through the panel's network port on the
simulator paced at 1200 bit/s, its band from a strength script:
  - a pass of 99 quiet memories: seconds a channel (the scan's own time,
    and between tunings on the wire) against the line's floor, the tuning
    command and one fresh poll (9 + 3 + 4 bytes at 8.333 ms);
  - scripted hits: memories alternating strong (S9+34) and quiet, --dwell 0
    so that each strong one is a stop noted and left at once; stops
    counted from the hit list, a late stop being one on a quiet memory
    (the strong memory's reading taken for the next channel's);
  - the resume: a carrier on one memory turned off (the script rewritten)
    while the scan is stopped there with --dead 1; from the moment it went
    off to the hit's end in the hit list (the scan's decision) and to the
    next tuning on the wire.
Prints "label<TAB>value".
  bench/memory_scan_figures.py [--build DIR] [--runs N] [--hits N] [--only resume]"""
import argparse
import calendar
import csv
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402
from net_figures import free_port, out  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SETTINGS, SimRig  # noqa: E402

BYTE_MS = 10 / 1200 * 1000
FLOOR_MS = (9 + 3 + 4) * BYTE_MS


def memory_line(mhz, name):
    return f'{mhz:.3f},"{name}",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'


class ScanRig:
    """The simulator with a script, the panel listening, the memories."""

    def __init__(self, build, script, memories):
        self.script = None
        import tempfile
        self.script_dir = tempfile.mkdtemp(prefix="korvanta-bench-band-")
        self.script = os.path.join(self.script_dir, "band.txt")
        with open(self.script, "w") as f:
            f.write(script)
        self.rig = SimRig(build, extra=[f"--strength-script={self.script}"])
        with open(os.path.join(self.rig.work, "KORVAHST.DAT"), "w", newline="") as f:
            f.write(SETTINGS + "".join(memory_line(m, n) for m, n in memories))
        self.port = free_port()
        self.panel = PanelOnPty([self.rig.panel, "--listen", f"127.0.0.1:{self.port}"], self.rig.work)
        self.panel.start()
        self.panel.pump(time.time() + 4)
        self.scan = os.path.join(os.path.abspath(build), "korvanta-scan")

    def run(self, args):
        proc = subprocess.Popen([self.scan, "--memories", "--host", str(self.port), "--dir", self.rig.work] + args,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        start = time.time()
        while proc.poll() is None:
            self.panel.pump(time.time() + 0.05)
        took = time.time() - start
        if proc.returncode != 0:
            raise SystemExit(f"korvanta-scan ended {proc.returncode}: {proc.stderr.read().decode()}")
        self.panel.pump(time.time() + 0.3)
        return took

    def tunings(self, since):
        """Times of the tuning commands ("N", six bytes, CR CR) the panel sent after `since`."""
        times = []
        for at, direction, data in self.rig.entries():
            if direction == "in" and at >= since:
                times += [at] * data.count(b"N")  # "N" starts only a tuning among the commands sent
        return times

    def close(self):
        self.panel.stop()
        self.rig.close()
        import shutil
        shutil.rmtree(self.script_dir, ignore_errors=True)


def quiet_pass(build, runs, hold_off):
    memories = [(5.900 + 0.010 * i, f"Q{i + 1}") for i in range(99)]
    rig = ScanRig(build, "# nothing on the air\n", memories)
    per_channel, between = [], []
    try:
        for _ in range(runs):
            since = time.time()
            took = rig.run(["--hold-off", str(hold_off)])
            per_channel.append(took / 99 * 1000)
            t = rig.tunings(since)
            between += [(b - a) * 1000 for a, b in zip(t, t[1:])]
    finally:
        rig.close()
    return per_channel, between


def scripted_hits(build, hits):
    # A strong memory, then a quiet one 5 kHz above it: a reading of the
    # strong one taken for the quiet one would stop the scan there.
    memories = [(7.325, "STRONG"), (7.330, "QUIET"), (9.410, "STRONG2"), (9.415, "QUIET2")]
    script = "7325 0 inf 26000\n9410 0 inf 26000\n"
    rig = ScanRig(build, script, memories)
    hit_csv = os.path.join(rig.rig.work, "hits.csv")
    try:
        took = rig.run(["--dwell", "0", "--audible", "--passes", str(hits // 2), "--csv", hit_csv])
        with open(hit_csv, newline="") as f:
            rows = list(csv.DictReader(f))
    finally:
        rig.close()
    stops = len(rows)
    late = sum(1 for r in rows if r["name"].startswith("QUIET"))
    return stops, late, took


def resume_times(build, runs):
    memories = [(7.325, "CARRIER"), (9.410, "NEXT")]
    decided, tuned = [], []
    for _ in range(runs):
        rig = ScanRig(build, "7325 0 inf 26000\n", memories)
        hit_csv = os.path.join(rig.rig.work, "hits.csv")
        try:
            proc = subprocess.Popen([rig.scan, "--memories", "--host", str(rig.port), "--dir", rig.rig.work,
                                     "--dead", "1", "--csv", hit_csv],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            os.set_blocking(proc.stdout.fileno(), False)
            seen = b""
            while b"stop  memory 1" not in seen:
                rig.panel.pump(time.time() + 0.02)
                seen += proc.stdout.read() or b""
            rig.panel.pump(time.time() + 1.0)  # a second at the stop
            off = time.time()
            with open(rig.script, "w") as f:
                f.write("7325 0 0 26000\n")
            while proc.poll() is None:
                rig.panel.pump(time.time() + 0.05)
            rig.panel.pump(time.time() + 0.3)
            with open(hit_csv, newline="") as f:
                end = list(csv.DictReader(f))[0]["utc_end"]
            ended = calendar.timegm(time.strptime(end[:19], "%Y-%m-%dT%H:%M:%S")) + float(end[19:23])
            decided.append((ended - off) * 1000 - 1000)
            tuned.append((rig.tunings(off)[0] - off) * 1000 - 1000)
        finally:
            rig.close()
    return decided, tuned


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--hits", type=int, default=1000)
    ap.add_argument("--only", choices=["resume"])
    a = ap.parse_args()
    if a.only != "resume":
        figures(a)
    decided, tuned = resume_times(a.build, max(a.runs, 5))
    out("resume, dead 1 s: ms past the dead time, decided (hit's end)", med_p90(decided, 0))
    out("  ms past the dead time, next channel tuned on the wire", med_p90(tuned, 0))


def figures(a):
    out("line floor a channel (tuning + one fresh poll), ms", f"{FLOOR_MS:.0f}")
    for hold_off in (50, 0):
        per_channel, between = quiet_pass(a.build, a.runs, hold_off)
        out(f"99-memory pass, hold-off {hold_off} ms: s a pass (median / p90 of {a.runs})",
            med_p90([p * 99 / 1000 for p in per_channel], 2))
        out(f"  ms a channel, the scan's time", med_p90(per_channel, 0))
        out(f"  ms between tunings on the wire (n={len(between)})", med_p90(between, 0))
        out(f"  against the floor", f"{sorted(between)[len(between) // 2] / FLOOR_MS:.2f}x")
    stops, late, took = scripted_hits(a.build, a.hits)
    out(f"scripted hits: stops of {a.hits} expected", stops)
    out("  late stops (on the quiet memory after a strong one)", late)
    out("  s in all", f"{took:.0f}")


if __name__ == "__main__":
    main()
