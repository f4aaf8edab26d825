"""CPU time and voluntary context switches of a process, from /proc (all its
threads), readable by its owner without a tracer."""
import glob
import os


class ProcSample:
    HZ = os.sysconf("SC_CLK_TCK")

    def __init__(self, pid):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        self.ticks = int(fields[11]) + int(fields[12])  # utime, stime
        self.ns, self.switches = 0, 0
        for task in glob.glob(f"/proc/{pid}/task/*"):
            try:
                with open(f"{task}/schedstat") as f:
                    self.ns += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                self.ns = None
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        self.switches += int(line.split()[1])
            if self.ns is None:
                break

    def minus(self, before):
        ns = None if self.ns is None or before.ns is None else self.ns - before.ns
        return self.ticks - before.ticks, ns, self.switches - before.switches
