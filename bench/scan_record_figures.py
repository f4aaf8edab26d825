#!/usr/bin/env python3
"""korvanta-scan --memories --record through the panel's network port on the
simulator paced at 1200 bit/s, the sound card ALSA's file plugin (a raw file
with a tone, into the null device). Two memories (6.07 and 7.325 MHz), each looked at for 3 s;
the carrier on the second, and the card's tone with it, come on 1.5 s after
its tuning is due and go off 2.3 s later (--dead 1). Per run:
  - the carrier's rise (as scripted, from the launch) to the recording file
    appearing: the scan's own confirm readings and the take's opening;
  - stop to first sample written: from the stopping reading (the hit list's
    utc_start, the scan's clock) to the recording file appearing, and, for
    WAV, to its first audio frame on the disk (size past the 44-byte
    header), the directory watched every millisecond;
  - the pre-roll's onset error: the tone's first loud sample in the file,
    placed in time by the sidecar's start (the file's first frame), minus
    when the card's clock had it (the launch of korvanta-scan plus the
    tone's place in the raw file). The card's clock starts a moment after
    the launch (exec, the settings, opening the card), which this includes.
Prints "label<TAB>value". Needs sox.
  bench/scan_record_figures.py [--build DIR] [--runs N]"""
import argparse
import calendar
import csv
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402
from net_figures import free_port, out  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SETTINGS, SimRig  # noqa: E402

RATE = 12000
ON_S, OFF_S = 4.7, 7.0  # the tone's place in the card, from the launch


def memory_line(mhz, name):
    return f'{mhz:.3f},"{name}",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'


def iso_seconds(text):
    # "2027-01-03T21:17:35.120Z"
    return calendar.timegm(time.strptime(text[:19], "%Y-%m-%dT%H:%M:%S")) + int(text[20:23]) / 1000


def card(work):
    raw = os.path.join(work, "card.raw")
    samples = [0] * (40 * RATE)
    for i in range(int(ON_S * RATE), int(OFF_S * RATE)):
        samples[i] = round(8000 * math.sin(2 * math.pi * 1000 * i / RATE))
    with open(raw, "wb") as f:
        f.write(struct.pack(f"<{len(samples)}h", *samples))
    conf = os.path.join(work, "asound.conf")
    with open(conf, "w") as f:
        f.write(f'pcm.tone {{\n  type file\n  slave.pcm {{ type null }}\n  file "/dev/null"\n  infile "{raw}"\n'
                '  format "raw"\n}\n')
    return conf


class Watch(threading.Thread):
    """The first moment a recording file is there, and has frames past `header` bytes."""

    def __init__(self, directory, header):
        super().__init__(daemon=True)
        self.directory, self.header = directory, header
        self.appeared = self.data = None
        self.done = threading.Event()

    def run(self):
        while not self.done.is_set() and self.data is None:
            for name in os.listdir(self.directory):
                if name.endswith((".wav", ".flac")):
                    now = time.time()
                    if self.appeared is None:
                        self.appeared = now
                    try:
                        size = os.path.getsize(os.path.join(self.directory, name))
                    except OSError:
                        continue
                    if self.header is not None and size > self.header:
                        self.data = now
            time.sleep(0.001)


def one_run(build, fmt):
    work = tempfile.mkdtemp(prefix="korvanta-bench-scanrec-")
    band = os.path.join(work, "band.txt")
    with open(band, "w") as f:
        f.write("")
    sim_started = time.monotonic()
    rig = SimRig(build, extra=[f"--strength-script={band}"])
    try:
        with open(os.path.join(rig.work, "KORVAHST.DAT"), "w", newline="") as f:
            f.write(SETTINGS + memory_line(6.07, "TWO") + memory_line(7.325, "THREE"))
        port = free_port()
        panel = PanelOnPty([rig.panel, "--listen", f"127.0.0.1:{port}"], rig.work)
        panel.start()
        panel.pump(time.time() + 4)
        conf = card(work)
        rec = os.path.join(work, "rec")
        os.mkdir(rec)
        watch = Watch(rec, 44 if fmt == "wav" else None)
        watch.start()
        launched_mono = time.monotonic()
        with open(band, "w") as f:
            f.write(f"7325 {launched_mono - sim_started + ON_S:.3f} {launched_mono - sim_started + OFF_S:.3f} 26000\n")
        hits = os.path.join(work, "hits.csv")
        env = dict(os.environ, ALSA_CONFIG_PATH=conf)
        launched = time.time()
        proc = subprocess.Popen([os.path.join(os.path.abspath(build), "korvanta-scan"), "--memories", "--host",
                                 str(port), "--dir", rig.work, "--gaze", "3000", "--dead", "1", "--csv", hits,
                                 "--record", rec, "--audio-device", "tone", "--rate", str(RATE), "--channels", "1",
                                 "--format", fmt], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, env=env)
        while proc.poll() is None:
            panel.pump(time.time() + 0.05)
        watch.done.set()
        watch.join()
        if proc.returncode != 0:
            raise SystemExit(f"korvanta-scan ended {proc.returncode}: {proc.stderr.read().decode()}")
        panel.stop()
        with open(hits, newline="") as f:
            rows = list(csv.DictReader(f))
        if len(rows) != 1 or rows[0]["memory"] != "2":
            raise SystemExit(f"expected one stop on memory 2 (7.325 MHz), got {rows}")
        stop = iso_seconds(rows[0]["utc_start"])
        files = [n for n in os.listdir(rec) if n.endswith((".wav", ".flac"))]
        if len(files) != 1:
            raise SystemExit(f"expected one recording, got {files}")
        path = os.path.join(rec, files[0])
        first = iso_seconds(re.search(r"^(\S+),0,start,", open(path + ".csv").read(), re.M).group(1))
        data = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-"], capture_output=True,
                              check=True).stdout
        samples = struct.unpack(f"<{len(data) // 2}h", data)
        onset = next(i for i, s in enumerate(samples) if abs(s) > 1000)
        true_onset = launched + (int(ON_S * RATE) + 1) / RATE  # the first sample past 1000 is the card's second
        return {
            "rise": 1000 * (watch.appeared - (launched + ON_S)),
            "appeared": 1000 * (watch.appeared - stop),
            "data": None if watch.data is None else 1000 * (watch.data - stop),
            "onset": 1000 * (first + onset / RATE - true_onset),
            "pre": 1000 * (stop - first),
        }
    finally:
        rig.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build")
    p.add_argument("--runs", type=int, default=5)
    a = p.parse_args()
    for fmt in ("wav", "flac"):
        runs = [one_run(a.build, fmt) for _ in range(a.runs)]
        n = f"{fmt}, median / p90 of {a.runs}"
        out(f"carrier on to the file there (ms, {n})", med_p90([r["rise"] for r in runs], 0))
        out(f"stop to the file there (ms, {n})", med_p90([r["appeared"] for r in runs], 1))
        if fmt == "wav":
            out(f"stop to its first frame on the disk (ms, {n})", med_p90([r["data"] for r in runs], 1))
        out(f"pre-roll held at the stop, from the tuning (ms, {n})", med_p90([r["pre"] for r in runs], 0))
        out(f"onset in the file minus the card's (ms, {n})", med_p90([r["onset"] for r in runs], 1))


if __name__ == "__main__":
    main()
