#!/usr/bin/env python3
"""The panel against the simulated receiver at 1200 bit/s, on a terminal this
script owns: start-up, polls a second, idle CPU and wake-ups, and the time
from an Up key (sent at random phases of the poll cycle) to the first byte of
its tuning command on the wire and to the new frequency on the screen.
Prints "label<TAB>value" lines.
  bench/link_figures.py [--build DIR] [--keys N] [--idle S] [--starts N] [--seed N]"""
import argparse
import os
import random
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import panel_rows  # noqa: E402
from figures import med_p90  # noqa: E402
from panel_pty import PanelOnPty  # noqa: E402
from proc_stats import ProcSample  # noqa: E402
from sim_rig import SimRig  # noqa: E402

BYTE_MS = 1000 / 120  # 10 bits a byte at 1200 bit/s
POLL = b"X\r\r"


def out(label, value):
    print(f"{label}\t{value}", flush=True)


def start_panel(rig):
    panel = PanelOnPty([rig.panel], rig.work)
    panel.start()
    when = panel.wait_for(lambda s: panel_rows.complete(s) or panel_rows.no_radio(s), 15)
    if when is None or panel_rows.no_radio(panel.screen):
        panel.stop()
        return None, None
    return panel, when


def first_write(entries, since, test):
    for t, kind, data in entries:
        if kind == "in" and t >= since and test(data):
            return t
    return None


def start_ups(build, count):
    totals, frames, queries, polls, answers, failed = [], [], [], [], [], 0
    for _ in range(count):
        rig = SimRig(build)
        try:
            panel = PanelOnPty([rig.panel], rig.work)
            panel.start()
            t0 = panel.exec_time
            frame = panel.wait_for(lambda s: panel_rows.frame_drawn(s) or panel_rows.no_radio(s), 15)
            whole = panel.wait_for(lambda s: panel_rows.complete(s) or panel_rows.no_radio(s), 15)
            ok = whole is not None and not panel_rows.no_radio(panel.screen)
            panel.stop()
            if not ok:
                failed += 1
                continue
            entries = rig.entries()
            q = first_write(entries, t0, lambda d: d.startswith(b"?"))
            x = first_write(entries, t0, lambda d: b"X\r" in d)
            frames.append((frame - t0) * 1000)
            totals.append((whole - t0) * 1000)
            queries.append((q - t0) * 1000)
            polls.append((x - t0) * 1000)
            answer = next(t for t, k, d in entries if k == "out" and t > q)
            answers.append((answer - q) * 1000)
        finally:
            rig.close()
    n = f"{count - failed} of {count} starts"
    out(f"start-up: exec to first complete panel, median / p90 ({n})", med_p90(totals, 0, " ms"))
    out("start-up: exec to panel frame with ROM title (before status/signal rows)", med_p90(frames, 0, " ms"))
    out('start-up: exec to "?" written to the line', med_p90(queries, 0, " ms"))
    out('start-up: exec to first poll "X" written to the line', med_p90(polls, 0, " ms"))
    out(f'simulator: "?" written to first answer byte (exact {3 * BYTE_MS:.1f}: 2 in, 1 out)',
        med_p90(answers, 2, " ms"))
    if failed:
        out("start-up: starts that showed \"Not able to connect\"", failed)


def pacing(entries):
    """Spacing of the simulator's answer bytes while the line back is busy."""
    sent = [t for t, k, d in entries if k == "out" and len(d) == 1]
    gaps = [(b - a) * 1000 for a, b in zip(sent, sent[1:])]
    return [g for g in gaps if g < 1.5 * BYTE_MS]


def idle_phase(panel, rig, seconds):
    before = ProcSample(panel.pid)
    t0 = time.time()
    panel.pump(t0 + seconds)
    t1 = time.time()
    after = ProcSample(panel.pid)
    polls = [t for t, k, d in rig.entries() if k == "in" and d == POLL and t0 <= t < t1]
    periods = [(b - a) * 1000 for a, b in zip(polls, polls[1:])]
    rate = len(polls) / (t1 - t0)
    out(f"polls a second over {seconds:g} s idle (3 out, 6 back: limit 20.0 full duplex, 13.3 half)",
        f"{rate:.2f}")
    out("poll period, median / p90", med_p90(periods, 1, " ms"))
    ticks, ns, switches = after.minus(before)
    out(f"idle CPU over {seconds:g} s, utime+stime ({ticks} ticks of {1000 / ProcSample.HZ:.0f} ms)",
        f"{ticks / ProcSample.HZ / (t1 - t0) * 100:.2f} %")
    if ns is not None:
        out("idle CPU over the same time, from schedstat (ns)", f"{ns / 1e9 / (t1 - t0) * 100:.3f} %")
    if polls:
        out("voluntary context switches per poll (wake-ups, no tracer)", f"{switches / len(polls):.1f}")
    return rate


def key_phase(panel, rig, keys, seed):
    rng = random.Random(seed)
    sent, screen_ms, misses = [], [], 0
    last = time.time()
    for _ in range(keys):
        panel.pump(last + rng.uniform(0.150, 0.450))
        want = panel_rows.frequency(panel.screen) + panel_rows.step(panel.screen)
        t = panel.send(panel.up_key())
        seen = panel.wait_for(lambda s: panel_rows.frequency(s) == want, 3)
        sent.append(t)
        last = t
        screen_ms.append(None if seen is None else (seen - t) * 1000)
        misses += seen is None
    panel.pump(time.time() + 0.5)  # the last command's bytes reach the log

    entries = rig.entries()
    wire_ms, after_wire, extra = [], [], 0
    for i, t in enumerate(sent):
        end = sent[i + 1] if i + 1 < len(sent) else float("inf")
        starts = [e for e, k, d in entries if k == "in" and t <= e < end
                  and (d.startswith(b"N") or b"\rN" in d)]
        if starts:
            wire_ms.append((starts[0] - t) * 1000)
            extra += len(starts) - 1
            if screen_ms[i] is not None:
                after_wire.append(screen_ms[i] - wire_ms[-1])
    screen_ms = [v for v in screen_ms if v is not None]
    out(f"Up key to first \"N\" byte on the wire, median / p90 ({len(wire_ms)} of {keys} keys)",
        med_p90(wire_ms, 1, " ms"))
    out(f"Up key to new frequency on the screen, median / p90 ({len(screen_ms)} of {keys} keys)",
        med_p90(screen_ms, 1, " ms"))
    out("  of it after the \"N\" was written (screen behind the wire)", med_p90(after_wire, 1, " ms"))
    if misses or extra:
        out("keys without a screen change in 3 s / extra tuning commands", f"{misses} / {extra}")
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--keys", type=int, default=200)
    ap.add_argument("--idle", type=float, default=20)
    ap.add_argument("--starts", type=int, default=7)
    ap.add_argument("--seed", type=int, default=None)
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.SystemRandom().randrange(1 << 30)

    start_ups(a.build, a.starts)

    rig = SimRig(a.build)
    panel = None
    try:
        panel, when = start_panel(rig)
        if panel is None:
            raise SystemExit("the panel found no receiver")
        panel.pump(time.time() + 1)  # the first redraw and its polls settle
        idle_phase(panel, rig, a.idle)
        entries = key_phase(panel, rig, a.keys, seed)
        gaps = pacing(entries)
        out(f"simulator: answer byte spacing in a burst, mean (exact {BYTE_MS:.3f}) / median / p90",
            f"{sum(gaps) / len(gaps):.3f} / " + med_p90(gaps, 3, " ms"))
        with open(f"/proc/{panel.pid}/status") as f:
            peak = next(line.split(None, 1)[1].strip() for line in f if line.startswith("VmHWM"))
        out("peak resident memory of the panel", peak)
        if panel.screen.unknown:
            out("terminal sequences the screen model skipped", panel.screen.unknown)
        out("key gaps: uniform 150-450 ms, seed", seed)
    finally:
        if panel:
            panel.stop()
        rig.close()


if __name__ == "__main__":
    main()
