#!/usr/bin/env python3
"""Network sets that flood, and keys beside busy clients. One raw TCP client
sends "F 7100000" as fast as the panel answers (a set storm) while the Up key
is pressed at random phases: the bytes waiting in the 1200 bit/s line, polls
a second, key to the key's own "N" on the wire and to the screen; storms that
end with one other "F" (the last set) to its "N" on the wire; and the Up key
to the screen with no client and with 16 clients reading flat out
(net_load_clients.py --flat-out). Prints "label<TAB>value".
  bench/net_storm_figures.py [--build DIR] [--samples N] [--seed N]"""
import argparse
import os
import random
import socket
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import med_p90  # noqa: E402
from net_figures import free_port, out, start_settled, timed_changes, up_key  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

BYTE_S = 10 / 1200  # one byte at 1200 bit/s, 8N1
# The receiver's commands by their letter: the whole command's length.
LENGTHS = {ord("N"): 9, ord("X"): 3, ord("W"): 4, ord("M"): 4, ord("V"): 5, ord("A"): 5,
           ord("G"): 4, ord("?"): 2}
STORM_LINES = b"F 7100000\nF 7200000\n"  # alternating, so each one carried out tunes
LAST_HZ = 7150000
IN_FLIGHT = 2000  # lines sent and not yet answered, at most


def commands(write):
    """The receiver commands in one write of the panel."""
    found, i = [], 0
    while i < len(write):
        n = LENGTHS.get(write[i], 1)
        found.append(write[i:i + n])
        i += n
    return found


class Storm:
    """A client that keeps IN_FLIGHT "F" lines outstanding, reading answers
    in the panel's wait and sending more at once."""

    def __init__(self, panel, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sock.setblocking(False)
        self.running, self.sent_bytes, self.answers, self.other = False, 0, 0, 0
        self.buffer, self.pending = b"", b""
        self.last_sent = None
        panel.watch[self.sock.fileno()] = self.read

    def start(self):
        self.running = True
        self.top_up()

    def stop(self, last=None):
        """Stops sending; with `last`, sends that one line after the storm."""
        self.running = False
        self.pending = b""
        if last:
            self.last_sent = time.time()
            self.sock.sendall(last)

    def top_up(self):
        if not self.running:
            return
        if not self.pending:
            unanswered = self.sent_bytes * 2 // len(STORM_LINES) - self.answers
            if unanswered < IN_FLIGHT:
                self.pending = STORM_LINES * ((IN_FLIGHT - unanswered) // 2 + 1)
        try:
            sent = self.sock.send(self.pending)
        except BlockingIOError:
            sent = 0
        self.pending = self.pending[sent:]
        self.sent_bytes += sent

    def read(self, _stamp):
        data = self.sock.recv(65536)
        if not data:
            raise RuntimeError("the panel closed the storm client")
        self.buffer += data
        lines = self.buffer.split(b"\n")
        self.buffer = lines.pop()
        for line in lines:
            self.answers += 1
            self.other += line != b"RPRT 0"
        self.top_up()


def queued_bytes(entries, t0, t1):
    """The bytes written and not yet through the line at each write in
    [t0, t1): the simulator's own pacing, one byte time after the one before."""
    free, depths = 0.0, []
    for t, kind, data in entries:
        if kind != "in":
            continue
        free = max(free, t) + len(data) * BYTE_S
        if t0 <= t < t1:
            depths.append((free - t) / BYTE_S)
    return depths


def polls_in(entries, t0, t1):
    return sum(c == b"X\r\r" for t, k, d in entries if k == "in" and t0 <= t < t1 for c in commands(d))


def tunings(entries, t0, t1):
    return {c for t, k, d in entries if k == "in" and t0 <= t < t1 for c in commands(d) if c[:1] == b"N"}


def first_other_tuning(entries, storm_tunings, t, until=float("inf")):
    """When the first "N" other than the storm's went onto the line after t."""
    for e, k, d in entries:
        if k == "in" and t <= e < until and \
                any(c[:1] == b"N" and c not in storm_tunings for c in commands(d)):
            return e
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--samples", type=int, default=60)
    ap.add_argument("--seed", type=int, default=None)
    a, _ = ap.parse_known_args()  # run.sh passes link_figures.py's options too
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 30)
    rng = random.Random(seed)

    rig = SimRig(a.build)
    port = free_port()
    panel = PanelOnPty([rig.panel, "--listen", f"127.0.0.1:{port}"], rig.work)
    load = None
    try:
        start_settled(panel)
        key = up_key(panel)

        # The Up key alone, then beside 16 clients that read flat out.
        _, alone = timed_changes(panel, a.samples, rng, key)
        load = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__),
                                 "net_load_clients.py"), str(port), "--clients", "16",
                                 "--flat-out", "--seed", str(seed)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        panel.pump(time.time() + 1)
        _, busy = timed_changes(panel, a.samples, rng, key)
        load.stdin.close()
        load_line = load.stdout.read().strip()
        load.wait(10)
        load = None

        # The storm with keys pressed in it; first a second of it alone, for
        # the storm's own tuning commands.
        storm = Storm(panel, port)
        s0 = time.time()
        storm.start()
        panel.pump(time.time() + 1)
        t0 = time.time()
        storm_tunings = tunings(rig.entries(), s0, t0)
        key_times, key_screen = timed_changes(panel, a.samples, rng, key)
        t1 = time.time()
        storm.stop()
        panel.pump(time.time() + 1)
        entries = rig.entries()
        key_wire = []
        for i, t in enumerate(key_times):
            until = key_times[i + 1] if i + 1 < len(key_times) else t1
            e = first_other_tuning(entries, storm_tunings, t, until)
            if e is not None:
                key_wire.append((e - t) * 1000)
        depths = queued_bytes(entries, t0, t1)
        polls = polls_in(entries, t0, t1) / (t1 - t0)
        storm_tuned = sum(c[:1] == b"N" for t, k, d in entries if k == "in" and t0 <= t < t1
                          for c in commands(d)) / (t1 - t0)
        storm_sets = storm.answers
        out("storm: its own tuning commands", f"{len(storm_tunings)} (of F 7100000 and F 7200000)")

        # Short storms that end with one other set: its "N" on the wire.
        last_wire = []
        for _ in range(max(10, a.samples // 3)):
            storm.start()
            panel.pump(time.time() + rng.uniform(0.3, 0.6))
            storm.stop(f"F {LAST_HZ}\n".encode())
            sent = storm.last_sent
            panel.pump(time.time() + 0.6)
            e = first_other_tuning(rig.entries(), storm_tunings, sent)
            last_wire.append(None if e is None else (e - sent) * 1000)
            panel.pump(time.time() + 0.2)
        shown = [v for v in last_wire if v is not None]

        out("storm: F answered during the keys' storm (other answers)",
            f"{storm_sets} in {t1 - t0:.1f} s ({storm.other})")
        out("storm: bytes waiting in the line at each panel write, median / p90 / max",
            f"{med_p90(depths, 1)} / {max(depths):.0f}")
        out("storm: polls / tuning commands a second", f"{polls:.2f} / {storm_tuned:.2f}")
        out("storm: Up key to its \"N\" on the wire, median / p90 / max",
            f"{med_p90(key_wire, 1)} / {max(key_wire, default=float('nan')):.1f} ms "
            f"({len(key_wire)} of {len(key_times)})")
        out("storm: Up key to the screen, median / p90",
            med_p90([v for v in key_screen if v is not None], 1, " ms"))
        out(f"storm: last F ({LAST_HZ}) to its \"N\" on the wire, median / p90 / max",
            f"{med_p90(shown, 1)} / {max(shown, default=float('nan')):.1f} ms "
            f"({len(shown)} of {len(last_wire)})")
        out("keys: Up key to the screen, no clients, median / p90",
            med_p90([v for v in alone if v is not None], 1, " ms"))
        out("keys: Up key to the screen, 16 clients flat out, median / p90",
            med_p90([v for v in busy if v is not None], 1, " ms"))
        if len(load_line.split()) == 8:
            c, sent, answered, bad, med, p, top, _ = load_line.split()
            out("keys: the 16 clients' requests answered of sent (not numbers); answer median / p90",
                f"{answered} of {sent} ({bad}); {med} / {p} ms")
        else:
            out("keys: load clients", "n/a: they ended early")
        out("storm: gaps uniform 150-450 ms, seed", seed)
    finally:
        if load:
            load.kill()
            load.wait()
        panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
