#!/usr/bin/env python3
"""Lock files left by a SIGTERM that comes DELAY ms after Q (while the
settings are saved and the line handed back): RUNS runs a delay against the
simulated receiver; prints the runs that left lock files and the exit
statuses seen.
  bench/quit_signal_locks.py [--build DIR] [--delays 0,3,6,9,12,15,18] [--runs N]"""
import argparse
import os
import shutil
import signal
import subprocess
import tempfile
import time

SETTINGS = ('1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'
            '1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n')


def tmux(sock, *args):
    return subprocess.run(["tmux", "-L", sock, "-f", "/dev/null", *args],
                          capture_output=True, text=True).stdout


def one(build, delay_ms, sock):
    top = tempfile.mkdtemp(prefix="korvanta-quitsig-")
    try:
        with open(os.path.join(top, "KORVAHST.DAT"), "w", newline="") as f:
            f.write(SETTINGS)
        os.mkdir(top + "/korvanta-locks")
        sim = subprocess.Popen([build + "/korvanta-sim", "--link=" + top + "/korvanta-serial", "--no-pace"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 5
        while not os.path.islink(top + "/korvanta-serial") and time.monotonic() < end:
            time.sleep(0.01)
        tmux(sock, "new-session", "-d", "-s", "p", "-x", "80", "-y", "25", "-c", top,
             "exec %s/korvanta-e2e -d ." % build)
        tmux(sock, "set-option", "-w", "-t", "p", "remain-on-exit", "on")
        end = time.monotonic() + 10
        while "ROM 1.06" not in tmux(sock, "capture-pane", "-p", "-t", "p") and time.monotonic() < end:
            time.sleep(0.02)
        pid = int(tmux(sock, "display", "-p", "-t", "p", "#{pane_pid}").strip())
        tmux(sock, "send-keys", "-t", "p", "q")
        time.sleep(delay_ms / 1000.0)
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        end = time.monotonic() + 5
        while tmux(sock, "display", "-p", "-t", "p", "#{pane_dead}").strip() != "1" and time.monotonic() < end:
            time.sleep(0.01)
        status = tmux(sock, "display", "-p", "-t", "p", "#{pane_dead_status}").strip() or "signal"
        left = os.listdir(top + "/korvanta-locks")
        tmux(sock, "kill-server")
        sim.terminate()
        sim.wait()
        return left, status
    finally:
        shutil.rmtree(top, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--delays", default="0,3,6,9,12,15,18")
    parser.add_argument("--runs", type=int, default=6)
    a = parser.parse_args()
    a.build = os.path.abspath(a.build)  # the panel runs in its own directory
    sock = "quitsig%d" % os.getpid()
    total = left_runs = 0
    statuses = {}
    for delay in [int(d) for d in a.delays.split(",")]:
        for _ in range(a.runs):
            left, status = one(a.build, delay, sock)
            total += 1
            statuses[status] = statuses.get(status, 0) + 1
            if left:
                left_runs += 1
                print(f"delay {delay} ms\tleft {' '.join(sorted(left))}\tstatus {status}", flush=True)
    print(f"runs\t{total}\tleaving lock files\t{left_runs}\texit statuses\t{statuses}", flush=True)


if __name__ == "__main__":
    main()
