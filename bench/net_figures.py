#!/usr/bin/env python3
"""The network control port against the keys: a raw TCP client's "F <hz>"
and the panel's Up key, each at random phases of the poll cycle, to the
first byte of the tuning command "N" on the wire (the simulator's log) and to
the changed frequency row on the screen; the keys with no network client and
with busy clients connected (net_load_clients.py). Prints "label<TAB>value".
  bench/net_figures.py [--build DIR] [--samples N] [--clients N] [--seed N]"""
import argparse
import os
import random
import socket
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90, median  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

POLL = b"X\r\r"
SET_HZ = (7100000, 7105000)  # on the panel's 5 kHz grid; alternating, so each one tunes
N_7100 = bytes.fromhex("4E 51 67 1A A9 82 1A 0D 0D")  # the tuning command for 7.1 MHz


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Setter:
    """The raw TCP client that sends "F <hz>"; its answer lines are read in
    the panel's wait, stamped as they arrive."""

    def __init__(self, panel, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sock.setblocking(False)
        self.buffer, self.lines = b"", []
        panel.watch[self.sock.fileno()] = self.read

    def read(self, stamp):
        data = self.sock.recv(4096)
        if not data:
            raise RuntimeError(f"the panel closed the network client after {self.lines[-3:]}")
        self.buffer += data
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            self.lines.append((stamp, line.decode(errors="replace")))

    def send(self, text):
        stamp = time.time()
        self.sock.sendall(text.encode())
        return stamp


def start_settled(panel):
    """Starts the panel and waits for its first redraw and polls to settle."""
    panel.start()
    if panel.wait_for(lambda s: panel_rows.complete(s) or panel_rows.no_radio(s), 15) is None \
            or panel_rows.no_radio(panel.screen):
        raise SystemExit("the panel found no receiver")
    panel.pump(time.time() + 1)


def up_key(panel):
    """An act for timed_changes: the Up key, and the row it must bring."""
    def key():
        want = panel_rows.frequency(panel.screen) + panel_rows.step(panel.screen)
        return panel.send(panel.up_key()), want
    return key


def timed_changes(panel, count, rng, act):
    """`act()` makes one change and returns (time sent, frequency the row
    must then show in 10 Hz units); each waits a random 150-450 ms after the
    one before, never before that one is on the screen."""
    sent, screen_ms = [], []
    last = time.time()
    for _ in range(count):
        panel.pump(last + rng.uniform(0.150, 0.450))
        t, want = act()
        seen = panel.wait_for(lambda s: panel_rows.frequency(s) == want, 3)
        sent.append(t)
        screen_ms.append(None if seen is None else (seen - t) * 1000)
        last = t
    panel.pump(time.time() + 0.5)  # the last command's bytes reach the log
    return sent, screen_ms


def tuning_writes(entries, sent):
    """For each change, the panel's writes holding an "N" before the next change."""
    found = []
    for i, t in enumerate(sent):
        end = sent[i + 1] if i + 1 < len(sent) else float("inf")
        found.append([(e, d) for e, k, d in entries if k == "in" and t <= e < end
                      and (d.startswith(b"N") or b"\rN" in d)])
    return found


def tuning_command(write):
    """The "N" command's bytes in a write (a poll may share the write)."""
    at = 0 if write.startswith(b"N") else write.index(b"\rN") + 1
    return write[at:at + len(N_7100)]


def polls_a_second(entries, t0, t1):
    """A key's "N" and the next poll leave in one write, so a write ending in
    the poll counts as one."""
    polls = [t for t, k, d in entries if k == "in" and d.endswith(POLL) and t0 <= t < t1]
    return len(polls) / (t1 - t0), [(b - a) * 1000 for a, b in zip(polls, polls[1:])]


class Phase:
    def __init__(self, name, sent, screen_ms, entries):
        self.name, self.count = name, len(sent)
        writes = tuning_writes(entries, sent)
        self.wire = [(w[0][0] - t) * 1000 if w else None for t, w in zip(sent, writes)]
        self.screen = screen_ms
        self.extra = sum(max(0, len(w) - 1) for w in writes)
        self.first_n = [tuning_command(w[0][1]) if w else None for w in writes]
        self.rate, self.periods = polls_a_second(entries, sent[0], sent[-1])

    def values(self, which):
        return [v for v in getattr(self, which) if v is not None]


def run_phase(panel, rig, name, count, rng, act):
    sent, screen_ms = timed_changes(panel, count, rng, act)
    return Phase(name, sent, screen_ms, rig.entries())


def report(phases, set_hz, setter_answers, answer_ms, load):
    out("net: side by side, the change made by", " | ".join(p.name for p in phases))
    out("net: change to first \"N\" on the wire, median / p90",
        " | ".join(med_p90(p.values("wire"), 1) for p in phases) + " ms")
    out("net: change to new frequency on the screen, median / p90",
        " | ".join(med_p90(p.values("screen"), 1) for p in phases) + " ms")
    out("net: the same, maximum (wire / screen)",
        " | ".join(f"{max(p.values('wire'), default=float('nan')):.1f} / "
                   f"{max(p.values('screen'), default=float('nan')):.1f}" for p in phases) + " ms")
    cycle = median([d for p in phases for d in p.periods])
    out(f"net: changes waiting longer than one poll cycle ({cycle:.1f} ms) for the \"N\"",
        " | ".join(str(sum(v > cycle for v in p.values("wire"))) for p in phases))
    out("net: changes sent / with an \"N\" / on the screen in 3 s",
        " | ".join(f"{p.count} / {len(p.values('wire'))} / {len(p.values('screen'))}" for p in phases))
    out("net: polls a second during each", " | ".join(f"{p.rate:.2f}" for p in phases))
    extra = [p.extra for p in phases]
    if any(extra):
        out("net: tuning commands beyond one a change", " | ".join(map(str, extra)))
    rprt = [line for _, line in setter_answers]
    ok = sum(line == "RPRT 0" for line in rprt)
    out(f"net: \"F <hz>\" answered \"RPRT 0\" (of {phases[0].count} sent; other answers)",
        f"{ok} ({len(rprt) - ok})")
    out("net: \"F <hz>\" sent to its answer line, median / p90", med_p90(answer_ms, 2, " ms"))
    tuned = [d for hz, d in zip(set_hz, phases[0].first_n) if hz == SET_HZ[0]]
    same = sum(d == N_7100 for d in tuned)
    shown = next((d.hex(" ").upper() for d in tuned if d and d != N_7100), "none")
    out(f"net: \"F {SET_HZ[0]}\" tuning commands equal to {N_7100.hex(' ').upper()} (other first seen)",
        f"{same} of {len(tuned)} ({shown})")
    if len(load.split()) != 8:
        out("net: load clients", "n/a: they ended early (the panel closed a connection?)")
    else:
        c, sent, answered, bad, med, p, top, overrun = load.split()
        out(f"net: {c} load clients, f + l STRENGTH 10/s each: answered of sent (not numbers)",
            f"{answered} of {sent} ({bad})")
        out("net: load clients' answer time, median / p90 / max", f"{med} / {p} / {top} ms")
        if int(overrun):
            out("net: load cycles still waiting for the answer before", overrun)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--samples", type=int, default=120)
    ap.add_argument("--clients", type=int, default=4)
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

        keys_alone = run_phase(panel, rig, "Up key, no clients", a.samples, rng, key)

        setter = Setter(panel, port)
        panel.pump(time.time() + 0.5)
        set_times, set_hz, answer_ms = [], [], []

        def network_set():
            hz = SET_HZ[len(set_times) % 2]
            if panel_rows.frequency(panel.screen) == hz // 10:
                hz = SET_HZ[(len(set_times) + 1) % 2]
            t = setter.send(f"F {hz}\n")
            set_times.append(t)
            set_hz.append(hz)
            return t, hz // 10

        nets = run_phase(panel, rig, "network F", a.samples, rng, network_set)
        answers = setter.lines
        for t, (stamp, _) in zip(set_times, answers):
            answer_ms.append((stamp - t) * 1000)
        del panel.watch[setter.sock.fileno()]
        setter.sock.close()

        load = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__),
                                 "net_load_clients.py"), str(port), "--clients", str(a.clients),
                                 "--seed", str(seed)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        panel.pump(time.time() + 1)
        keys_busy = run_phase(panel, rig, f"Up key, {a.clients} clients", a.samples, rng, key)
        load.stdin.close()
        load_line = load.stdout.read().strip()
        load.wait(5)
        load = None

        report([nets, keys_alone, keys_busy], set_hz, answers, answer_ms, load_line)
        if panel.screen.unknown:
            out("net: terminal sequences the screen model skipped", panel.screen.unknown)
        out("net: gaps uniform 150-450 ms, seed", seed)
    finally:
        if load:
            load.kill()
            load.wait()
        panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
