"""The panel on a pseudo-terminal this process owns: every chunk the panel
writes is read with a time stamp (CLOCK_REALTIME, as the simulator logs) and
fed to a Screen, so "the row shows X" is known from the real output bytes."""
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

import panel_rows
from vt_screen import Screen


class PanelOnPty:
    def __init__(self, argv, cwd, rows=25, cols=80, term="xterm-256color"):
        self.argv, self.cwd, self.rows, self.cols, self.term = argv, cwd, rows, cols, term
        self.screen = Screen(rows, cols)
        self.pid = self.fd = None
        self.exec_time = None
        self.app_cursor = False  # the panel asked for application cursor keys
        self.bytes_read = 0
        self._tail = b""
        self.watch = {}  # other descriptors read in the same wait: fd -> callback(stamp)

    def start(self):
        env = dict(os.environ, TERM=self.term, LINES=str(self.rows), COLUMNS=str(self.cols))
        self.exec_time = time.time()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", self.rows, self.cols, 0, 0))
                os.chdir(self.cwd)
                os.execvpe(self.argv[0], self.argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd

    def pump(self, until, predicate=None):
        """Reads output until the wall-clock time `until`; with a predicate,
        returns the time stamp of the chunk after which it first holds."""
        while True:
            left = until - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd] + list(self.watch), [], [], left)
            for fd in ready:
                if fd != self.fd and fd in self.watch:
                    self.watch[fd](time.time())
            if self.fd not in ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            stamp = time.time()
            if not data:
                raise RuntimeError("the panel closed its terminal" + self._ending())
            self.bytes_read += len(data)
            self.screen.feed(data)
            seen = self._tail + data
            if b"\x1b[?1h" in seen:
                self.app_cursor = True
            if b"\x1b[?1l" in seen[seen.rfind(b"\x1b[?1h") + 1:]:
                self.app_cursor = False
            self._tail = seen[-8:]
            if predicate is not None and predicate(self.screen):
                return stamp

    def _ending(self):
        """How the panel ended, if it has within 0.5 s (the status stays for stop())."""
        for _ in range(50):
            try:
                with open(f"/proc/{self.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                return ""
            if fields[0] == "Z":
                break
            time.sleep(0.01)
        else:
            return ""
        status = int(fields[49])  # exit_code, as waitpid would give it
        if os.WIFSIGNALED(status):
            return f": killed by signal {os.WTERMSIG(status)}"
        code = os.WEXITSTATUS(status)
        return f": exit status {code}" + (f" (128 + signal {code - 128})" if code > 128 else "")

    def wait_for(self, predicate, timeout):
        if predicate(self.screen):
            return time.time()
        return self.pump(time.time() + timeout, predicate)

    def send(self, data):
        """Writes key bytes as the terminal would; returns the time just before."""
        stamp = time.time()
        os.write(self.fd, data)
        return stamp

    def up_key(self):
        return b"\x1bOA" if self.app_cursor else b"\x1b[A"

    def up_key_to_screen(self, keys, rng):
        """The Up key `keys` times at random phases (150-450 ms apart): ms
        from each key to the frequency row showing the step up."""
        samples = []
        last = time.time()
        for _ in range(keys):
            self.pump(last + rng.uniform(0.150, 0.450))
            want = panel_rows.frequency(self.screen) + panel_rows.step(self.screen)
            last = self.send(self.up_key())
            seen = self.wait_for(lambda s: panel_rows.frequency(s) == want, 3)
            if seen is not None:
                samples.append((seen - last) * 1000)
        return samples

    def children(self):
        """The started program's own children (the panel, under a tracer)."""
        try:
            with open(f"/proc/{self.pid}/task/{self.pid}/children") as f:
                return [int(p) for p in f.read().split()]
        except OSError:
            return []

    def stop(self):
        """Ends the panel (and a tracer it runs under) with SIGTERM."""
        if self.pid is None:
            return
        for pid in self.children() + [self.pid]:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.time() + 5
        while time.time() < deadline:
            try:
                self.pump(time.time() + 0.05)
            except (RuntimeError, OSError):
                pass
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
        else:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)
        self.pid = None
