"""Reads an `strace -f -ttt -T` log: the calls that started inside a time
window, and the returns from calls that could block (wake-ups)."""
import re

LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(.*)$")
CALL = re.compile(r"^([a-z_0-9]+)\((.*)")
RESUMED = re.compile(r"^<\.\.\. ([a-z_0-9]+) resumed>(.*)")
DURATION = re.compile(r"<(\d+\.\d+)>\s*$")
BLOCKING = ("poll", "ppoll", "select", "pselect6", "nanosleep", "clock_nanosleep",
            "epoll_wait", "epoll_pwait")
ZERO_TIMEOUT = re.compile(r"(, 0\) = |\{tv_sec=0, tv_n?sec=0\})")


class Call:
    __slots__ = ("pid", "start", "name", "text", "end")

    def __init__(self, pid, start, name, text):
        self.pid, self.start, self.name, self.text, self.end = pid, start, name, text, None

    def can_block(self):
        """A call that waits: a sleep, or a wait with a timeout that is not zero."""
        if self.name not in BLOCKING:
            return False
        if self.name in ("nanosleep", "clock_nanosleep"):
            return True
        return not ZERO_TIMEOUT.search(self.text)


def read_calls(path):
    calls, open_calls = [], {}
    with open(path, errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            pid, stamp, rest = m.group(1), float(m.group(2)), m.group(3)
            r = RESUMED.match(rest)
            if r:
                call = open_calls.pop((pid, r.group(1)), None)
                if call:
                    call.text += r.group(2)
                    call.end = stamp
                continue
            c = CALL.match(rest)
            if not c:
                continue  # signals and exits
            call = Call(pid, stamp, c.group(1), rest)
            calls.append(call)
            if rest.endswith("<unfinished ...>"):
                open_calls[(pid, call.name)] = call
            else:
                d = DURATION.search(rest)
                call.end = stamp + (float(d.group(1)) if d else 0.0)
    return calls


def describe_poll(call, names):
    """Which kind of poll() this is: a bare nap, or a wait on which descriptors."""
    if call.text.startswith("poll(NULL"):
        return "poll() with no descriptor (a nap)"
    fds = re.findall(r"fd=(\d+)", call.text.split("]", 1)[0])
    timeout = "timeout 0" if ZERO_TIMEOUT.search(call.text) else "timeout > 0"
    return f"poll() on {' + '.join(names.get(fd, 'fd ' + fd) for fd in fds)}, {timeout}"
