#!/usr/bin/env python3
"""korvanta-rec killed with SIGKILL at random moments of a take, on a test
sound card (ALSA's file plugin into the null device) and a scripted
rigctld-protocol server: what each decoder reads of the file left behind
against the frames the recorder had captured.

Per run: the frames captured before the kill, by the clock (kill time minus
the take's first frame, from its sidecar) and by the recorder's own count
(the sample offset of the sidecar's last strength line, a lower bound); then
the frames that libsndfile, `flac -d` and sox decode, `flac -t`'s verdict,
and the header's length (`metaflac --show-total-samples`, 0 = unknown).
Prints one line a run and "label<TAB>value" summaries.
  bench/rec_kill_figures.py [--build DIR] [--runs N] [--rate HZ] [--channels N] [--format flac|wav|rf64]"""
import argparse
import ctypes
import datetime
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402  ("median / p90")
from net_figures import out  # noqa: E402
from rec_figures import Rig, card  # noqa: E402  (the scripted server, the test card)


class Sndfile:
    def __init__(self):
        self.lib = ctypes.CDLL("libsndfile.so.1")
        self.lib.sf_open.restype = ctypes.c_void_p
        self.lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p]
        self.lib.sf_readf_short.restype = ctypes.c_int64
        self.lib.sf_readf_short.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
        self.lib.sf_close.argtypes = [ctypes.c_void_p]

    def frames(self, path):
        # SF_INFO: frames (int64), samplerate, channels, format, sections, seekable.
        info = (ctypes.c_int64 * 4)()
        f = self.lib.sf_open(path.encode(), 0x10, ctypes.byref(info))
        if not f:
            return None, None
        header = info[0]
        channels = ctypes.cast(ctypes.byref(info, 12), ctypes.POINTER(ctypes.c_int))[0]
        buf = (ctypes.c_short * (4096 * channels))()
        total = 0
        while True:
            got = self.lib.sf_readf_short(f, buf, 4096)
            if got <= 0:
                break
            total += got
        self.lib.sf_close(f)
        return header, total


def decoded_bytes(cmd):
    p = subprocess.run(cmd, capture_output=True)
    return len(p.stdout), p.returncode, p.stderr.decode(errors="replace")


def iso(s):
    return datetime.datetime.fromisoformat(s.replace("Z", "+00:00")).timestamp()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--rate", type=int, default=12000)
    ap.add_argument("--channels", type=int, default=1)
    ap.add_argument("--format", default="flac")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    work = tempfile.mkdtemp(prefix="rec-kill-")
    rig = Rig(lambda t: -20)
    # A 1 kHz tone under hiss; the plugin loops it.
    conf = card(os.path.join(work, "card.raw"), a.rate, a.channels, 10)
    sf = Sndfile()
    rnd = random.Random(a.seed)
    lost_clock, lost_count, mismatches, whole = [], [], 0, {"libsndfile": 0, "flac -d": 0, "sox": 0, "flac -t": 0}
    for run in range(a.runs):
        d = os.path.join(work, f"out{run}")
        os.mkdir(d)
        env = dict(os.environ, ALSA_CONFIG_PATH=conf)
        p = subprocess.Popen([os.path.join(build, "korvanta-rec"), "--host", f"127.0.0.1:{rig.port}",
                              "--audio-device", "tone", "--rate", str(a.rate), "--channels", str(a.channels),
                              "--format", a.format, "--poll", "200", d],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rnd.uniform(2.0, 9.0))
        p.send_signal(signal.SIGKILL)
        killed = time.time()
        p.wait()
        files = [os.path.join(d, n) for n in os.listdir(d) if n.endswith((".flac", ".wav"))]
        f = files[0]
        side = open(f + ".csv").read()
        first = iso(re.search(r"^(\S+),0,start,", side, re.M).group(1))
        by_clock = round((killed - first) * a.rate)
        counted = [int(m) for m in re.findall(r"^\S+,(\d+),strength,", side, re.M)]
        by_count = counted[-1] if counted else 0
        header, lib = sf.frames(f)
        frame_bytes = 2 * a.channels
        fd_bytes, fd_rc, fd_err = decoded_bytes(["flac", "-d", "-c", "-s", "--force-raw-format", "--endian=little",
                                                 "--sign=signed", f]) if a.format == "flac" else (None, 0, "")
        sox_bytes, sox_rc, sox_err = decoded_bytes(["sox", f, "-t", "raw", "-e", "signed", "-b", "16", "-"])
        t_rc = subprocess.run(["flac", "-t", "-s", f], capture_output=True).returncode if a.format == "flac" else 0
        meta = None
        if a.format == "flac":
            meta = int(subprocess.run(["metaflac", "--show-total-samples", f], capture_output=True,
                                      text=True).stdout.strip() or -1)
        fd_frames = fd_bytes // frame_bytes if fd_bytes is not None else None
        sox_frames = sox_bytes // frame_bytes
        truth = max(by_count, 0)
        print(f"run {run}: captured by clock {by_clock}, by count >= {by_count}; header {meta if meta is not None else header}; "
              f"libsndfile {lib}, flac -d {fd_frames} (rc {fd_rc}), sox {sox_frames} (rc {sox_rc}), "
              f"flac -t rc {t_rc}" + (f"; flac -d said: {fd_err.strip()[:120]}" if fd_rc else ""), flush=True)
        lost_clock.append(1000 * (by_clock - lib) / a.rate)
        lost_count.append(1000 * (truth - lib) / a.rate)
        length = meta if meta is not None else header
        if length != lib:
            mismatches += 1
        decoders = {"libsndfile": lib, "sox": sox_frames}
        if fd_frames is not None:
            decoders["flac -d"] = fd_frames
        for name, n in decoders.items():
            if n == length and (name != "flac -d" or fd_rc == 0) and (name != "sox" or sox_rc == 0):
                whole[name] += 1
        if t_rc == 0:
            whole["flac -t"] += 1
        shutil.rmtree(d)
    label = f"{a.format} {a.rate} Hz {a.channels} ch, {a.runs} kills at 2-9 s"
    out(f"{label}: lost, captured by the clock minus read by libsndfile (ms, median / p90 / max)",
        med_p90(lost_clock, 0) + f" / {max(lost_clock):.0f}")
    out(f"{label}: lost against the recorder's last counted frame (ms, median / p90 / max; < 0: more on disk)",
        med_p90(lost_count, 0) + f" / {max(lost_count):.0f}")
    out(f"{label}: header length differs from the frames libsndfile reads", f"{mismatches} of {a.runs}")
    for name, n in whole.items():
        if a.format != "flac" and name in ("flac -d", "flac -t"):
            continue
        out(f"{label}: {name} read the header's length whole, without error" if name != "flac -t"
            else f"{label}: flac -t passed", f"{n} of {a.runs}")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
