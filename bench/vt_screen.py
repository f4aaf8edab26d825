"""A small xterm-like screen: enough of the sequences ncurses sends for
TERM=xterm-256color to know what each cell of the panel's terminal shows.
Sequences it does not model are counted in `unknown`, so a run can tell when
its reading of the screen may be off."""
import codecs


class Screen:
    def __init__(self, rows=25, cols=80):
        self.rows, self.cols = rows, cols
        self.cells = [[" "] * cols for _ in range(rows)]
        self.y = self.x = 0
        self.wrap_pending = False
        self.top, self.bottom = 0, rows - 1
        self.saved = (0, 0)
        self.last_char = " "
        self.unknown = {}
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self._state = "text"
        self._seq = ""

    def row(self, y):
        return "".join(self.cells[y])

    def text(self):
        return "\n".join(self.row(y) for y in range(self.rows))

    def feed(self, data):
        for ch in self._decoder.decode(data):
            self._char(ch)

    # --- parser -----------------------------------------------------------
    def _char(self, ch):
        state = self._state
        if state == "text":
            if ch == "\x1b":
                self._state, self._seq = "esc", ""
            elif ch < " " or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif state == "esc":
            if ch == "[":
                self._state, self._seq = "csi", ""
            elif ch == "]":
                self._state = "osc"
            elif ch in "()*+":
                self._state = "charset"
            else:
                self._state = "text"
                self._escape(ch)
        elif state == "charset":
            self._state = "text"  # line-drawing sets change no cell position
        elif state == "osc":
            if ch == "\x07":
                self._state = "text"
            elif ch == "\x1b":
                self._state = "osc_esc"
        elif state == "osc_esc":
            self._state = "text" if ch == "\\" else "osc"
        elif state == "csi":
            if "\x40" <= ch <= "\x7e":
                self._state = "text"
                self._csi(self._seq, ch)
            else:
                self._seq += ch

    def _note(self, what):
        self.unknown[what] = self.unknown.get(what, 0) + 1

    def _control(self, ch):
        if ch == "\r":
            self.x, self.wrap_pending = 0, False
        elif ch in "\n\x0b\x0c":
            self._line_feed()
        elif ch == "\b":
            self.x, self.wrap_pending = max(0, self.x - 1), False
        elif ch == "\t":
            self.x = min(self.cols - 1, (self.x // 8 + 1) * 8)
        elif ch in "\x07\x00\x0e\x0f":
            pass
        else:
            self._note(repr(ch))

    def _escape(self, ch):
        if ch == "7":
            self.saved = (self.y, self.x)
        elif ch == "8":
            self.y, self.x = self.saved
        elif ch == "M":
            if self.y == self.top:
                self._scroll(-1)
            else:
                self.y = max(0, self.y - 1)
        elif ch == "D":
            self._line_feed()
        elif ch == "E":
            self.x = 0
            self._line_feed()
        elif ch in "=>":
            pass  # keypad modes
        elif ch == "c":
            self.__init__(self.rows, self.cols)
        else:
            self._note("ESC " + ch)

    def _csi(self, seq, final):
        private = seq[:1] in ("?", ">", "=", "<")
        body = seq[1:] if private else seq
        try:
            params = [int(p) if p else 0 for p in body.split(";")] if body else []
        except ValueError:
            self._note("CSI " + seq + final)
            return
        p1 = params[0] if params else 0
        n = max(1, p1)
        if private:
            if final not in "hlmc":
                self._note("CSI " + seq + final)
            return
        self.wrap_pending = final in "mhl" and self.wrap_pending
        if final in "Hf":
            row = params[0] if params else 1
            col = params[1] if len(params) > 1 else 1
            self.y = min(self.rows - 1, max(1, row) - 1)
            self.x = min(self.cols - 1, max(1, col) - 1)
        elif final == "A":
            self.y = max(0, self.y - n)
        elif final == "B":
            self.y = min(self.rows - 1, self.y + n)
        elif final == "C":
            self.x = min(self.cols - 1, self.x + n)
        elif final == "D":
            self.x = max(0, self.x - n)
        elif final == "E":
            self.x, self.y = 0, min(self.rows - 1, self.y + n)
        elif final == "F":
            self.x, self.y = 0, max(0, self.y - n)
        elif final in "G`":
            self.x = min(self.cols - 1, n - 1)
        elif final == "d":
            self.y = min(self.rows - 1, n - 1)
        elif final == "K":
            line = self.cells[self.y]
            lo, hi = {0: (self.x, self.cols), 1: (0, self.x + 1), 2: (0, self.cols)}.get(p1, (0, 0))
            for i in range(lo, hi):
                line[i] = " "
        elif final == "J":
            if p1 == 0:
                ranges = [(self.y, self.x, self.cols)] + [(r, 0, self.cols) for r in range(self.y + 1, self.rows)]
            elif p1 == 1:
                ranges = [(r, 0, self.cols) for r in range(self.y)] + [(self.y, 0, self.x + 1)]
            else:
                ranges = [(r, 0, self.cols) for r in range(self.rows)]
            for r, lo, hi in ranges:
                for i in range(lo, hi):
                    self.cells[r][i] = " "
        elif final == "X":
            line = self.cells[self.y]
            for i in range(self.x, min(self.cols, self.x + n)):
                line[i] = " "
        elif final == "@":
            line = self.cells[self.y]
            line[self.x:self.x] = [" "] * n
            del line[self.cols:]
        elif final == "P":
            line = self.cells[self.y]
            del line[self.x:self.x + n]
            line.extend([" "] * (self.cols - len(line)))
        elif final in "LM":
            if self.top <= self.y <= self.bottom:
                saved_top, self.top = self.top, self.y
                self._scroll(n if final == "M" else -n)
                self.top = saved_top
        elif final == "S":
            self._scroll(n)
        elif final == "T":
            self._scroll(-n)
        elif final == "b":
            for _ in range(n):
                self._print(self.last_char)
        elif final == "r":
            self.top = max(1, params[0] if params else 1) - 1
            self.bottom = min(self.rows, params[1] if len(params) > 1 and params[1] else self.rows) - 1
            self.y = self.x = 0
        elif final in "mhlntc":
            pass  # colours, modes, reports, window operations
        else:
            self._note("CSI " + seq + final)

    # --- cells -------------------------------------------------------------
    def _print(self, ch):
        if self.wrap_pending:
            self.x = 0
            self._line_feed()
            self.wrap_pending = False
        self.cells[self.y][self.x] = ch
        self.last_char = ch
        if self.x == self.cols - 1:
            self.wrap_pending = True
        else:
            self.x += 1

    def _line_feed(self):
        self.wrap_pending = False
        if self.y == self.bottom:
            self._scroll(1)
        else:
            self.y = min(self.rows - 1, self.y + 1)

    def _scroll(self, n):
        region = self.cells[self.top:self.bottom + 1]
        blank = [[" "] * self.cols for _ in range(abs(n))]
        if n > 0:
            region = region[n:] + blank
        else:
            region = blank + region[:n]
        self.cells[self.top:self.bottom + 1] = region[: self.bottom - self.top + 1]
