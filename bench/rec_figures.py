#!/usr/bin/env python3
"""korvanta-rec's figures on a test sound card (ALSA's file plugin reading a
raw file, into the null device) and a scripted rigctld-protocol server:
CPU recording 12 kHz mono and 48 kHz stereo in each format, the bytes an
hour of each, the rf trigger's delay from the carrier's rise to the take's
first frame and the pre-roll's onset error, and a timer's start against UTC
(under faketime). Prints "label<TAB>value".
  bench/rec_figures.py [--build DIR] [--seconds S] [--runs N]"""
import argparse
import datetime
import math
import os
import random
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402  ("median / p90")
from net_figures import out  # noqa: E402


class Rig:
    """One connection at a time; strength from strength(t) with t the
    seconds since the first question."""

    def __init__(self, strength):
        self.strength = strength
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.first = None
        self.rise_wall = None
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            conn, _ = self.sock.accept()
            try:
                self.answer(conn.makefile("rwb", buffering=0))
            except OSError:
                pass  # a recorder killed mid-question

    def answer(self, f):
        hz = 9580000
        for raw in f:
            line = raw.decode().strip()
            now = time.monotonic()
            if self.first is None:
                self.first = now
            t = now - self.first
            if line == "f":
                a = f"{hz}\n"
            elif line.startswith("F "):
                hz = int(line[2:])
                a = "RPRT 0\n"
            elif line == "|m":
                a = "get_mode:|Mode: AM|Passband: 8000|RPRT 0\n"
            elif line == "l STRENGTH":
                a = f"{self.strength(t)}\n"
            else:
                a = "RPRT 0\n"
            f.write(a.encode())


def card(path, rate, channels, seconds, onset=None, noise=True):
    rnd = random.Random(7)
    with open(path, "wb") as f:
        frames = []
        for i in range(int(rate * seconds)):
            v = 0.0
            if noise:
                v += rnd.gauss(0, 0.03)  # a receiver's hiss, about -30 dBFS
            if onset is None or i >= onset * rate:
                v += 0.25 * math.sin(2 * math.pi * 1000 * i / rate)
            s = max(-32767, min(32767, int(v * 32767)))
            frames.append(struct.pack("<h", s) * channels)
        f.write(b"".join(frames))
    conf = path + ".conf"
    with open(conf, "w") as f:
        f.write('pcm.tone {\n type file\n slave.pcm { type null }\n file "/dev/null"\n'
                f' infile "{path}"\n format "raw"\n}}\n')
    return conf


def rec(build, conf, args, cwd, extra_env=None, prefix=()):
    env = dict(os.environ, ALSA_CONFIG_PATH=conf)
    env.update(extra_env or {})
    cmd = list(prefix) + [os.path.join(build, "korvanta-rec"), "--audio-device", "tone"] + args
    before = os.times()
    p = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True)
    after = os.times()
    if p.returncode != 0:
        sys.exit(f"korvanta-rec failed ({p.returncode}): {p.stderr}")
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return p, cpu


def recordings(d):
    found = []
    for root, _, files in os.walk(d):
        found += [os.path.join(root, n) for n in files if n.endswith((".flac", ".wav"))]
    return sorted(found)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    work = tempfile.mkdtemp(prefix="rec-figures-")
    rig = Rig(lambda t: -20)

    for rate, channels in ((12000, 1), (48000, 2)):
        conf = card(os.path.join(work, f"card{rate}.raw"), rate, channels, 10)
        for fmt in ("flac", "wav", "rf64"):
            cpus, sizes = [], []
            for run in range(a.runs):
                d = os.path.join(work, f"out-{rate}-{fmt}-{run}")
                os.mkdir(d)
                _, cpu = rec(build, conf, ["--host", f"127.0.0.1:{rig.port}", "--rate", str(rate), "--channels",
                                           str(channels), "--format", fmt, "--duration", str(a.seconds), d], work)
                f = recordings(d)[0]
                cpus.append(100 * cpu / a.seconds)
                sizes.append(os.path.getsize(f) * 3600 / a.seconds / 1e6)
            out(f"cpu % {rate} Hz {channels} ch {fmt} (median / p90 of {a.runs} x {a.seconds:.0f} s)", med_p90(cpus, 2))
            out(f"MB an hour {rate} Hz {channels} ch {fmt} (hiss + tone)", f"{sorted(sizes)[len(sizes) // 2]:.1f}")

    # The rf trigger: the carrier rises 4 s after the first question, the tone
    # with it; --confirm 2 at --poll 200.
    delays, errors = [], []
    for run in range(a.runs):
        rise = 4.0
        rig_rf = Rig(lambda t, rise=rise: -3 if t >= rise else -40)
        conf = card(os.path.join(work, f"rf{run}.raw"), 12000, 1, 30, onset=rise, noise=False)
        d = os.path.join(work, f"rf-{run}")
        os.mkdir(d)
        stop = threading.Event()
        made = {}

        def watch():
            while not stop.is_set():
                if recordings(d) and rig_rf.first is not None:
                    made["at"] = time.monotonic() - rig_rf.first
                    return
                time.sleep(0.002)

        w = threading.Thread(target=watch)
        w.start()
        rec(build, conf, ["--host", f"127.0.0.1:{rig_rf.port}", "--rate", "12000", "--channels", "1", "--trigger", "rf",
                          "--open", "S8", "--confirm", "2", "--poll", "200", "--pre-roll", "5", "--duration", "8", d],
            work)
        stop.set()
        w.join()
        delays.append(1000 * (made["at"] - rise))
        f = recordings(d)[0]
        data = subprocess.run(["sox", f, "-t", "raw", "-e", "signed", "-b", "16", "-"], capture_output=True).stdout
        samples = struct.unpack(f"<{len(data) // 2}h", data)
        onset = next(i for i, s in enumerate(samples) if abs(s) > 1000)
        # The file's first frame is `pre-roll` before the trigger; the tone's
        # true onset is at `rise` of the capture's clock.
        log = open(os.path.join(d, "korvanta-rec.log")).read()
        t0 = re.search(r"^(\S+) capture", log, re.M).group(1)
        first = re.search(r"^(\S+),0,start,", open(f + ".csv").read(), re.M).group(1)
        iso = lambda s: datetime.datetime.fromisoformat(s.replace("Z", "+00:00")).timestamp()
        errors.append(1000 * ((iso(first) + onset / 12000) - (iso(t0) + rise)))
    out(f"rf trigger: carrier rise to the take's file (ms, median / p90 of {a.runs})", med_p90(delays, 0))
    out("pre-roll onset: time in the file minus true time (ms, median / p90)", med_p90(errors, 0))

    # A timer: tuned at T-20, recording from T-15, under faketime.
    starts = []
    for run in range(a.runs):
        d = os.path.join(work, f"timer-{run}")
        os.mkdir(d)
        with open(os.path.join(d, "t.txt"), "w") as f:
            f.write("T;;0100+5s;9580kHz AM;record;pre=2 post=0\n")
        conf = card(os.path.join(work, "t.raw"), 12000, 1, 5)
        rec(build, conf, ["--host", f"127.0.0.1:{rig.port}", "--rate", "12000", "--channels", "1", "--timers",
                          os.path.join(d, "t.txt"), "--duration", "9", d], work,
            {"FAKETIME_FMT": "%s"}, ("faketime", "-f", "@1806195595"))  # 2027-03-28T00:59:55Z
        first = re.search(r"^(\S+),0,start,", open(recordings(d)[0] + ".csv").read(), re.M).group(1)
        starts.append(1000 * (datetime.datetime.fromisoformat(first.replace("Z", "+00:00")).timestamp() -
                              1806195598))  # due 00:59:58
    out(f"timer: recording start after its due UTC moment (ms, median / p90 of {a.runs})", med_p90(starts, 0))


if __name__ == "__main__":
    main()
