#!/usr/bin/env python3
"""Clients that keep the panel's network control port busy, as Hamlib
programs polling the receiver do: each connects, and ten times a second sends
"f" and, once that is answered, "l STRENGTH", reading every answer. Runs
until stdin closes or SIGTERM, then prints one line: clients, requests sent,
answered, answers that were not a number, answer time median / p90 / max in
ms, and cycles that found the previous one still waiting for an answer.
With --flat-out each client sends its next request as soon as the last one is
answered, with no pause.
  bench/net_load_clients.py PORT [--clients N] [--rate HZ | --flat-out] [--seed N]"""
import argparse
import os
import random
import re
import select
import signal
import socket
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from figures import median, p90  # noqa: E402

NUMBER = re.compile(rb"^-?\d+$")


class Client:
    def __init__(self, port, first_cycle):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sock.setblocking(False)
        self.next_cycle = first_cycle
        self.pending = None  # (command, time sent) awaiting its answer
        self.buffer = b""

    def send(self, command, now):
        self.sock.sendall(command)
        self.pending = (command, now)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("port", type=int)
    ap.add_argument("--clients", type=int, default=4)
    ap.add_argument("--rate", type=float, default=10)
    ap.add_argument("--flat-out", action="store_true")
    ap.add_argument("--seed", type=int, default=None)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    period = 1 / a.rate
    now = time.time()
    clients = [Client(a.port, now + rng.uniform(0, period)) for _ in range(a.clients)]
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    sent = answered = bad = overrun = 0
    answer_ms = []
    if a.flat_out:  # each starts at once; then every answer brings the next request
        for c in clients:
            c.send(b"f\n", now)
            sent += 1
    try:
        while not stop:
            now = time.time()
            wake = min(c.next_cycle for c in clients)
            fds = [c.sock for c in clients] + [sys.stdin]
            try:
                # Flat out, a client waits only for its answer.
                timeout = None if a.flat_out else max(0.0, wake - now)
                ready, _, _ = select.select(fds, [], [], timeout)
            except InterruptedError:
                continue
            if sys.stdin in ready and not os.read(sys.stdin.fileno(), 4096):
                break
            now = time.time()
            for c in clients:
                if c.sock in ready:
                    data = c.sock.recv(4096)
                    if not data:
                        raise SystemExit("the panel closed a load client")
                    c.buffer += data
                while b"\n" in c.buffer and c.pending:
                    line, c.buffer = c.buffer.split(b"\n", 1)
                    command, t = c.pending
                    answered += 1
                    answer_ms.append((now - t) * 1000)
                    bad += not NUMBER.match(line)
                    c.pending = None
                    if command == b"f\n" or a.flat_out:
                        c.send(b"l STRENGTH\n" if command == b"f\n" else b"f\n", now)
                        sent += 1
                if a.flat_out:
                    if not c.pending:
                        c.send(b"f\n", now)
                        sent += 1
                elif now >= c.next_cycle:
                    c.next_cycle += period
                    if c.pending:
                        overrun += 1
                    else:
                        c.send(b"f\n", now)
                        sent += 1
    finally:
        for c in clients:
            c.sock.close()
    top = max(answer_ms) if answer_ms else float("nan")
    print(f"{a.clients} {sent} {answered} {bad} {median(answer_ms):.2f} {p90(answer_ms):.2f} "
          f"{top:.2f} {overrun}", flush=True)


if __name__ == "__main__":
    main()
