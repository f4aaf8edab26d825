"""A scratch directory with the settings of a first run (start-up does not
pause over a missing file) and the simulated receiver, paced at 1200 bit/s,
linked there as `korvanta-serial` and logging every byte to sim.log; a silent
one stands for a line with no receiver on it."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

SETTINGS = (
    '1.39,"A",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'
    '1.39,"B",0,48,48,33306,"AM",33,0,"MEDIUM",50,.005,0\r\n'
)


class SimRig:
    def __init__(self, build_dir, silent=False, extra=()):
        self.build_dir = os.path.abspath(build_dir)
        self.panel = os.path.join(self.build_dir, "korvanta-e2e")
        sim = os.path.join(self.build_dir, "korvanta-sim")
        for b in (self.panel, sim):
            if not os.access(b, os.X_OK):
                raise SystemExit(f"no {b}: build korvanta-e2e and korvanta-sim first")
        self.work = tempfile.mkdtemp(prefix="korvanta-bench-")
        with open(os.path.join(self.work, "KORVAHST.DAT"), "w", newline="") as f:
            f.write(SETTINGS)
        self.log = os.path.join(self.work, "sim.log")
        link = os.path.join(self.work, "korvanta-serial")
        self.sim = subprocess.Popen([sim, "--link", link, "--log", self.log] + ["--silent"] * silent + list(extra),
                                    stdout=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.islink(link):
                break
            time.sleep(0.01)
        else:
            self.close()
            raise SystemExit("the simulator made no link")

    def entries(self):
        """(time, "in"|"out", bytes) for every logged transfer, in order."""
        out = []
        with open(self.log) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[1] in ("in", "out"):
                    out.append((float(parts[0]), parts[1], bytes(int(h, 16) for h in parts[2:])))
        return out

    def close(self):
        if self.sim.poll() is None:
            self.sim.send_signal(signal.SIGTERM)
            try:
                self.sim.wait(5)
            except subprocess.TimeoutExpired:
                self.sim.kill()
                self.sim.wait()
        shutil.rmtree(self.work, ignore_errors=True)
