#!/usr/bin/env python3
"""Reads one `socat -v` log of a radio program talking to a rigctld-protocol
server and prints the four cells of its row in check-radio-programs.sh:
opens | reads | sets as sent | follows the other side.

    radio_program_log.py LOG MARK TRUTH DRIVEN

MARK is the log's size in bytes when the other side changed the frequency,
TRUTH the frequency (Hz) the server answered afterwards, DRIVEN "no" when the
program's window could not be driven to make its set.
"""
import re
import sys

HEADER = re.compile(rb"^([<>]) \d{4}/\d\d/\d\d \S+  length=(\d+) from=\d+ to=\d+\n", re.M)


def chunks(data):
    """(direction, offset, text) in log order; '>' is program to server."""
    found = list(HEADER.finditer(data))
    for i, m in enumerate(found):
        end = found[i + 1].start() if i + 1 < len(found) else len(data)
        yield m.group(1).decode(), m.start(), data[m.end():end].decode("latin-1")


def exchanges(data):
    """(offset, request line, first answer line) for every request."""
    pending = []
    for direction, offset, text in chunks(data):
        # socat -v shows a backslash doubled.
        text = text.replace("\\\\", "\\")
        lines = [l.strip() for l in text.replace("\r", "").split("\n") if l.strip()]
        if direction == ">":
            pending.extend((offset, l) for l in lines)
        elif pending and lines:
            # Hamlib clients ask one command at a time: the answer is the
            # oldest request's.
            at, request = pending.pop(0)
            yield at, request, lines[0]
            pending.clear()


def hz(text):
    try:
        return int(round(float(text)))
    except ValueError:
        return None


def main():
    log, mark, truth, driven = sys.argv[1], int(sys.argv[2]), sys.argv[3].strip(), sys.argv[4]
    data = open(log, "rb").read()
    seen = list(exchanges(data))
    requests = [r for _, r, _ in seen]
    reads = [a for _, r, a in seen if r == "f" and hz(a) is not None]
    # Open: the program went on from its opening questions (Hamlib's
    # \chk_vfo and \dump_state; gpredict asks none) to reading the frequency.
    asked_dump = "\\dump_state" in requests
    opened = bool(reads)
    opens = ("yes" if opened else "no") + (" (after \\dump_state)" if asked_dump else "")
    reads_cell = f"yes ({len(reads)} f)" if reads else "no"

    sets = []  # (sent Hz, answer, the reads that followed it)
    for i, (at, request, answer) in enumerate(seen):
        if at >= mark or not (request.startswith("F ") or request.startswith("\\set_freq ")):
            continue
        sent = hz(request.split()[-1])
        # Every f after it, up to the next set or the change made elsewhere.
        back = []
        for later, r, a in seen[i + 1:]:
            if later >= mark or r.startswith("F ") or r.startswith("\\set_freq "):
                break
            if r == "f":
                back.append(hz(a))
        if back:
            sets.append((sent, answer, back))
    if not sets:
        sets_cell = "no set read back" + (" (window not driven)" if driven == "no" else "")
    else:
        wrong = [s for s in sets if any(b != s[0] for b in s[2])]
        if not wrong:
            sets_cell = f"yes ({len(sets)} F, last {sets[-1][0]})"
        else:
            w = wrong[0]
            off = next(b for b in w[2] if b != w[0])
            sets_cell = f"no ({len(wrong)} of {len(sets)}: F {w[0]} {w[1]}, then f {off})"

    after = [hz(a) for at, r, a in seen if at >= mark and r == "f" and hz(a) is not None]
    want = hz(truth) if truth else None
    if want is None:
        follows = "? (no reading from the server)"
    elif want in after:
        follows = f"yes ({want})"
    else:
        follows = f"no (reads {after[-1] if after else 'nothing'}, server {want})"
    print(f"{opens} | {reads_cell} | {sets_cell} | {follows}")


if __name__ == "__main__":
    main()
