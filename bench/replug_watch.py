#!/usr/bin/env python3
"""The re-plug watch (--watch-receiver): the simulated adapter hung up and
back after a gap, RUNS times a gap; counts the re-plugs the panel found by
itself (identified on the new line within 5 s, no key) and the time from the
hang-up to the identification's query on the new line (median, p90).
  bench/replug_watch.py [--build DIR] [--runs N] [--gaps 0.05,0.5,2]"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402

SETTINGS = ('1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'
            '1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n')
QUERY = "3F 0D"


def tmux(sock, *args):
    return subprocess.run(["tmux", "-L", sock, "-f", "/dev/null", *args],
                          capture_output=True, text=True).stdout


def wait(pred, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if pred():
            return True
        time.sleep(0.01)
    return False


def queries(log):
    """Identification queries the simulator took in, over all its lines."""
    try:
        with open(log, errors="replace") as f:
            taken = [line.rstrip("\n").split(" in ", 1)[1] for line in f if " in " in line]
    except OSError:
        return 0
    return " ".join(taken).count(QUERY)


def lines_made(log):
    try:
        with open(log, errors="replace") as f:
            return sum(1 for line in f if " event line " in line)
    except OSError:
        return 0


def one(build, gap):
    top = tempfile.mkdtemp(prefix="korvanta-replug-")
    sock = "replug%d" % os.getpid()
    try:
        with open(os.path.join(top, "KORVAHST.DAT"), "w", newline="") as f:
            f.write(SETTINGS)
        os.mkdir(os.path.join(top, "korvanta-locks"))
        sim = subprocess.Popen([os.path.join(build, "korvanta-sim"), "--link=" + top + "/korvanta-serial",
                                "--log=" + top + "/sim.log", "--return-after=" + gap],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait(lambda: os.path.islink(top + "/korvanta-serial"), 5)
        tmux(sock, "new-session", "-d", "-s", "p", "-x", "80", "-y", "25", "-c", top,
             "exec %s/korvanta-e2e -d . --watch-receiver" % build)
        wait(lambda: "ROM 1.06" in tmux(sock, "capture-pane", "-p", "-t", "p"), 10)
        before = queries(top + "/sim.log")
        t0 = time.monotonic()
        sim.send_signal(signal.SIGUSR1)
        # The new line may well be a pty of the old one's number: told by the
        # simulator's log, not by where its link leads.
        found = wait(lambda: lines_made(top + "/sim.log") == 2 and queries(top + "/sim.log") > before,
                     float(gap) + 5)
        took = time.monotonic() - t0
        tmux(sock, "kill-server")
        sim.terminate()
        sim.wait()
        return found, took
    finally:
        shutil.rmtree(top, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--gaps", default="0.05,0.5,2")
    a = parser.parse_args()
    a.build = os.path.abspath(a.build)  # the panel runs in its own directory
    for gap in a.gaps.split(","):
        results = [one(a.build, gap) for _ in range(a.runs)]
        times = [t * 1000 for ok, t in results if ok]
        print(f"gap {gap} s\tfound {len(times)} of {a.runs}\thang-up to query, median / p90\t"
              f"{med_p90(times, 0, ' ms')}", flush=True)


if __name__ == "__main__":
    main()
