#!/usr/bin/env python3
"""The listener's desk: reading and lookup times on a generated 10,000-line
schedule (korvanta-desk-bench, built on demand), the panel's start-up with
and without --schedule on that file, the Up key to the screen with and
without the desk's options, and a run at --log-interval 0: log lines
written against polls sent. Prints "label<TAB>value".
  bench/desk_figures.py [--build DIR] [--log-seconds S] [--keys N] [--starts N] [--seed N]"""
import argparse
import datetime
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from sim_rig import SimRig  # noqa: E402

POLL = b"X\r\r"


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def strip_drawn(screen):
    return screen.row(19).strip() != ""


def start_ups(build, count, extra, want_strip):
    times = []
    for _ in range(count):
        rig = SimRig(build)
        try:
            panel = PanelOnPty([rig.panel] + extra, rig.work)
            panel.start()
            t0 = panel.exec_time
            whole = panel.wait_for(
                lambda s: panel_rows.complete(s) and (strip_drawn(s) or not want_strip), 15)
            panel.stop()
            if whole is not None:
                times.append((whole - t0) * 1000)
        finally:
            rig.close()
    return times


def key_to_screen(build, extra, keys, rng):
    rig = SimRig(build)
    panel = PanelOnPty([rig.panel] + extra, rig.work)
    samples = []
    try:
        panel.start()
        if panel.wait_for(panel_rows.complete, 15) is None:
            raise SystemExit("the panel found no receiver")
        panel.pump(time.time() + 1)
        samples = panel.up_key_to_screen(keys, rng)
    finally:
        panel.stop()
        rig.close()
    return samples


def readings(entries):
    """Answers that carry a reading ("X", two bytes, CR) in what the receiver
    sent; the "Z CR" it gives for a command's second CR carries none."""
    sent = b"".join(d for _, k, d in entries if k == "out")
    count, i = 0, 0
    while i < len(sent):
        if sent[i:i + 1] == b"X" and i + 3 < len(sent) and sent[i + 3:i + 4] == b"\r":
            count, i = count + 1, i + 4
        else:
            i += 1
    return count


def unlogged_polls(polls, stamps):
    """Indices of the polls with no log line stamped between them and the next
    poll (the line's time is the reading's, after its poll went out)."""
    missing, j = [], 0
    for i, p in enumerate(polls):
        end = polls[i + 1] if i + 1 < len(polls) else float("inf")
        while j < len(stamps) and stamps[j] < p:
            j += 1
        if not (j < len(stamps) and stamps[j] < end):
            missing.append(i)
    return missing


def unix(iso):
    return datetime.datetime.strptime(iso[:23], "%Y-%m-%dT%H:%M:%S.%f").replace(
        tzinfo=datetime.timezone.utc).timestamp()


def log_run(build, seconds, schedule):
    rig = SimRig(build)
    log = os.path.join(rig.work, "signal.csv")
    panel = PanelOnPty([rig.panel, "--log-signal", log, "--log-interval", "0",
                        "--schedule", schedule], rig.work)
    try:
        panel.start()
        if panel.wait_for(panel_rows.complete, 15) is None:
            raise SystemExit("the panel found no receiver")
        t0 = time.time()
        panel.pump(t0 + seconds)
        took = time.time() - t0
        # Q, not a signal: the poll under way finishes and its line is written.
        panel.send(b"q")
        try:
            panel.pump(time.time() + 5)
        except (RuntimeError, OSError):
            pass  # the panel closed its terminal: it has ended
        panel.stop()
        entries = rig.entries()
        poll_times = [t for t, k, d in entries if k == "in" and POLL in d]
        polls = sum(d.count(POLL) for _, k, d in entries if k == "in")
        answered = readings(entries)
        with open(log) as f:
            header, *lines = f.read().splitlines()
        stamps = [line.split(",", 1)[0] for line in lines]
        whole = all(line.count(",") == header.count(",") for line in lines)
        missing = unlogged_polls(poll_times, [unix(t) for t in stamps])
        return took, polls, answered, len(lines), whole, len(set(stamps)) == len(stamps), missing
    finally:
        rig.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--log-seconds", type=float, default=600)
    ap.add_argument("--keys", type=int, default=100)
    ap.add_argument("--starts", type=int, default=7)
    ap.add_argument("--seed", type=int, default=None)
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 30)

    bench = os.path.join(os.path.abspath(a.build), "korvanta-desk-bench")
    subprocess.run(["cmake", "--build", a.build, "--target", "korvanta-desk-bench"], check=True,
                   stdout=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="korvanta-desk-bench-")
    schedule = os.path.join(work, "sked-10000.csv")
    for line in subprocess.run([bench, schedule, "10000"], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        print(line, flush=True)

    plain = start_ups(a.build, a.starts, [], False)
    with_file = start_ups(a.build, a.starts, ["--schedule", schedule], True)
    out(f"desk: start-up to the whole panel, no options ({len(plain)} starts)", med_p90(plain, 0, " ms"))
    out(f"desk: start-up to the whole panel and the strip, --schedule of 10,000 lines "
        f"({len(with_file)} starts)", med_p90(with_file, 0, " ms"))

    rng = random.Random(seed)
    without = key_to_screen(a.build, [], a.keys, rng)
    log = os.path.join(work, "keys.csv")
    options = ["--schedule", schedule, "--log-signal", log, "--log-interval", "0",
               "--freq-correction", "25"]
    with_options = key_to_screen(a.build, options, a.keys, rng)
    out(f"desk: Up key to the screen, no options ({len(without)} of {a.keys})",
        med_p90(without, 1, " ms"))
    out(f"desk: Up key to the screen, --schedule, --log-signal at 0 s, --freq-correction "
        f"({len(with_options)} of {a.keys})", med_p90(with_options, 1, " ms"))

    took, polls, answered, lines, whole, distinct, missing = log_run(a.build, a.log_seconds, schedule)
    out(f"desk: --log-interval 0 over {took:.0f} s: polls sent / answered with a reading / log lines",
        f"{polls} / {answered} / {lines}")
    out("desk: replies with a reading less log lines", answered - lines)
    out("desk: polls with no log line before the next poll (which: 0 is the first)",
        f"{len(missing)} ({', '.join(map(str, missing[:10]))})")
    out("desk: every log line whole (the header's fields) / time stamps all distinct",
        f"{'yes' if whole else 'NO'} / {'yes' if distinct else 'NO'}")
    out("desk: key gaps uniform 150-450 ms, seed", seed)


if __name__ == "__main__":
    main()
