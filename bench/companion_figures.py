#!/usr/bin/env python3
"""The companions: korvanta-scan of the 31 m band (9.40-9.90 MHz at 5 kHz,
101 points) through the panel's network port on the simulator paced at
1200 bit/s, against the line's floor; the plot, SVG and CHIRP-reading
timings of korvanta-companion-bench; korvanta-mem import of a 1,000-line
CHIRP file as a whole program. Prints "label<TAB>value".
  bench/companion_figures.py [--build DIR] [--runs N] [--dwell MS ...]"""
import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402
from net_figures import free_port, out  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

BYTE_MS = 10 / 1200 * 1000  # 8.333 ms: start bit, 8 data bits, stop bit
# Per point the line must carry at least the tuning command ("N", six data
# bytes, two CRs) and one strength query ("X", CR) before the answer ("X",
# two bytes, CR) can come back: the reading cannot begin before the set has
# gone out, nor be answered before it was asked. The query's second CR goes
# out while the answer comes back.
FLOOR_BYTES = 9 + 2 + 4
POINTS = 101


def scan_runs(build, runs, dwell):
    rig = SimRig(build)
    port = free_port()
    panel = PanelOnPty([rig.panel, "--listen", f"127.0.0.1:{port}"], rig.work)
    seconds, peaks, wire = [], [], []
    try:
        panel.start()
        panel.pump(time.time() + 4)  # identified, polling
        scan = os.path.join(os.path.abspath(build), "korvanta-scan")
        for run in range(runs):
            out_csv = os.path.join(rig.work, f"scan{run}.csv")
            args = [scan, "--host", str(port), "9.40", "9.90", "5kHz", "--csv", out_csv]
            if dwell is not None:
                args += ["--dwell", str(dwell)]
            before = len(rig.entries())
            start = time.time()
            proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            while proc.poll() is None:
                panel.pump(time.time() + 0.05)
            took = time.time() - start
            if proc.returncode != 0:
                raise SystemExit(f"korvanta-scan ended {proc.returncode}: {proc.stderr.read().decode()}")
            with open(out_csv, newline="") as f:
                rows = list(csv.DictReader(f))
            if len(rows) != POINTS:
                raise SystemExit(f"{len(rows)} points in the CSV, not {POINTS}")
            seconds.append(took)
            peaks.append(max(rows, key=lambda r: float(r["db"]))["frequency_hz"])
            panel.pump(time.time() + 0.5)
            sent = sum(len(b) for _, d, b in rig.entries()[before:] if d == "in")
            wire.append(sent * BYTE_MS / 1000)
    finally:
        panel.stop()
        rig.close()
    return seconds, peaks, wire


def import_runs(build, runs):
    work = tempfile.mkdtemp(prefix="korvanta-bench-mem-")
    try:
        settings = os.path.join(work, "KORVAHST.DAT")
        base = ('1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'
                '1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n')
        chirp = os.path.join(work, "memories.csv")
        with open(chirp, "w", newline="") as f:
            f.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n")
            for i in range(1000):
                mode = "FM" if i % 10 == 9 else "USB" if i % 3 == 0 else "AM"
                f.write(f'{i},"Station {i}",{0.5 + i * 0.0275:.6f},,0.000000,,88.5,88.5,023,NN,023,'
                        f"Tone->Tone,{mode},5.00,,50W,,,,,\r\n")
        mem = os.path.join(os.path.abspath(build), "korvanta-mem")
        ms = []
        for _ in range(runs):
            with open(settings, "w", newline="") as f:
                f.write(base)
            start = time.time()
            done = subprocess.run([mem, "-d", work, "import", chirp], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            ms.append((time.time() - start) * 1000)
            if done.returncode != 0:
                raise SystemExit(f"korvanta-mem import ended {done.returncode}")
        return ms
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--dwell", type=int, nargs="*", default=[None],
                   help="dwell times to scan with (none: the scan's default)")
    a = p.parse_args()
    floor = POINTS * FLOOR_BYTES * BYTE_MS / 1000
    out("scan 9.40-9.90 MHz at 5 kHz: the line's floor (101 x 15 bytes at 1200 bit/s)", f"{floor:.1f} s")
    for dwell in a.dwell:
        seconds, peaks, wire = scan_runs(a.build, a.runs, dwell)
        name = "default dwell" if dwell is None else f"--dwell {dwell}"
        out(f"scan through the panel, {name}: wall time median / p90 ({a.runs} runs)", med_p90(seconds, 1, " s"))
        out(f"scan through the panel, {name}: bytes to the receiver, as line time", med_p90(wire, 1, " s"))
        out(f"scan through the panel, {name}: strongest point of each run (station at 9580000)",
            " ".join(peaks))
    bench = os.path.join(os.path.abspath(a.build), "korvanta-companion-bench")
    if not os.access(bench, os.X_OK):
        subprocess.run(["cmake", "--build", a.build, "--target", "korvanta-companion-bench"], check=True,
                       stdout=subprocess.DEVNULL)
    for line in subprocess.run([bench], check=True, capture_output=True, text=True).stdout.splitlines():
        label, value = line.split("\t")
        out(label, value)
    out("import: korvanta-mem import of a 1,000-line CHIRP file, whole program (10 runs)",
        med_p90(import_runs(a.build, 10), 1, " ms"))


if __name__ == "__main__":
    main()
