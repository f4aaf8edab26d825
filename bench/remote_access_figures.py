#!/usr/bin/env python3
"""Clients from another host: the panel (korvanta-e2e on a paced simulator)
listening on 0.0.0.0, inside a network namespace of its own where 10.99.0.1
to 10.99.0.4 stand on the loopback device, so that a client connecting to one
comes from it. Measures serial bytes caused by refused remote sets (besides
the strength polls), reads a second for one client from 127.0.0.1 and from
10.99.0.1 (each "f" sent when the last was answered), and the Up key to the
screen with no client and with 16 remote read-only clients polling "v s f m"
once a second, as WSJT-X does. Re-runs itself under `unshare -n` (root) or
`unshare -rn` (a user). Prints "label<TAB>value".
  bench/remote_access_figures.py [--build DIR] [--keys N] [--reads N] [--seed N]"""
import argparse
import os
import random
import socket
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

POLL = b"X\r\r"
HOSTS = ["10.99.0.1", "10.99.0.2", "10.99.0.3", "10.99.0.4"]


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def in_namespace():
    if os.environ.get("KORVANTA_BENCH_NETNS") == "1":
        return
    unshare = ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-rn"]
    setup = "ip link set lo up && " + " && ".join(f"ip addr add {h}/32 dev lo" for h in HOSTS)
    env = dict(os.environ, KORVANTA_BENCH_NETNS="1")
    # tmux is not used; the panel runs on the bench's own pty.
    sys.exit(subprocess.call(unshare + ["sh", "-c", setup + ' && exec "$0" "$@"', sys.executable] + sys.argv,
                             env=env))


def free_port():
    with socket.socket() as s:
        s.bind(("0.0.0.0", 0))
        return s.getsockname()[1]


def ask(sock, line):
    sock.sendall(line)
    got = b""
    while not got.endswith(b"\n"):
        got += sock.recv(4096)
    return got


def commands_sent(rig):
    """Bytes the panel sent the receiver, strength polls taken out."""
    sent = b"".join(d for _, k, d in rig.entries() if k == "in")
    return sent.replace(POLL, b"")


def reads_per_second(address, port, count):
    sock = socket.create_connection((address, port))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    lat = []
    t0 = time.time()
    for _ in range(count):
        t = time.time()
        ask(sock, b"f\n")
        lat.append((time.time() - t) * 1000)
    took = time.time() - t0
    sock.close()
    return count / took, lat


class Pollers:
    """Remote read-only clients polling "v s f m" once a second."""

    def __init__(self, port, count, rng):
        self.stop = threading.Event()
        self.threads = []
        for i in range(count):
            t = threading.Thread(target=self.run, args=(HOSTS[i % len(HOSTS)], port, rng.random()))
            t.start()
            self.threads.append(t)

    def run(self, host, port, phase):
        sock = socket.create_connection((host, port))
        time.sleep(phase)
        while not self.stop.is_set():
            for line in (b"v\n", b"s\n", b"f\n", b"m\n"):
                sock.sendall(line)
                want = 2 if line in (b"s\n", b"m\n") else 1
                got = b""
                while got.count(b"\n") < want:
                    got += sock.recv(4096)
            self.stop.wait(1.0)
        sock.close()

    def close(self):
        self.stop.set()
        for t in self.threads:
            t.join()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--keys", type=int, default=60)
    ap.add_argument("--reads", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    in_namespace()
    rng = random.Random(args.seed)
    rig = SimRig(args.build)
    port = free_port()
    panel = PanelOnPty([rig.panel, "--listen", f"0.0.0.0:{port}"], rig.work)
    try:
        panel.start()
        if panel.wait_for(panel_rows.complete, 15) is None:
            raise SystemExit("the panel found no receiver")
        panel.pump(time.time() + 1)
        # Refused sets: every kind, a thousand times, from a read-only host.
        before = commands_sent(rig)
        sock = socket.create_connection((HOSTS[0], port))
        answers = {}
        for i in range(1000):
            line = [b"F 7050000\n", b"M USB 2400\n", b"L AF 0.1\n", b"V VFOB\n", b"L AGC 2\n"][i % 5]
            a = ask(sock, line)
            answers[a] = answers.get(a, 0) + 1
        sock.close()
        panel.pump(time.time() + 1)
        out("refused remote sets sent", 1000)
        out("their answers", ", ".join(f"{k.decode().strip()} x{v}" for k, v in answers.items()))
        out("serial bytes they caused (besides polls)", len(commands_sent(rig)) - len(before))
        for where in ("127.0.0.1", HOSTS[0]):
            rate, lat = reads_per_second(where, port, args.reads)
            out(f"reads a second from {where}", f"{rate:.0f} (answer {med_p90(lat, 3, ' ms')})")
        out("Up key to screen, no client", med_p90(panel.up_key_to_screen(args.keys, rng), 1, " ms"))
        pollers = Pollers(port, 16, rng)
        time.sleep(1.5)
        try:
            out("Up key to screen, 16 remote clients polling",
                med_p90(panel.up_key_to_screen(args.keys, rng), 1, " ms"))
        finally:
            pollers.close()
    finally:
        panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
