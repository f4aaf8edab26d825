"""What the panel's rows say, read from a Screen."""
import re

FREQUENCY = re.compile(r"F\)requency =\s+(\d*\.\d{5})(?!\d)")
STEP = re.compile(r"S\)tepsize\s+=\s+(\d*\.\d+)")
SIGNAL = re.compile(r"^\s+\d+\.\d\s")
CLOCK = re.compile(r"\d\d:\d\d:\d\d\s+(AM|USB|LSB|CW)\s+\d+\s+VFO [AB]\s+\S")
NO_RADIO = "Not able to connect to radio"


def find(screen, pattern):
    for y in range(screen.rows):
        m = pattern.search(screen.row(y))
        if m:
            return m
    return None


def units_10hz(text):
    """A frequency or step in MHz as whole 10 Hz units, free of float error."""
    whole, _, frac = text.partition(".")
    return int(whole or 0) * 100000 + int((frac + "00000")[:5])


def frequency(screen):
    m = find(screen, FREQUENCY)
    return units_10hz(m.group(1)) if m else None


def step(screen):
    m = find(screen, STEP)
    return units_10hz(m.group(1)) if m else None


def frame_drawn(screen):
    """The panel's fixed rows with the receiver's ROM in the title."""
    text = screen.text()
    return all(s in text for s in ("(ROM 1.06)", "KORVANTA (Ver.", "S)tepsize", "B)andwidth",
                                   "V)olume", "Switch to VFO", "Copy VFO")) and frequency(screen) is not None


def complete(screen):
    """The frame plus the status row and a signal reading: the whole panel."""
    return frame_drawn(screen) and find(screen, CLOCK) is not None and any(
        SIGNAL.match(screen.row(y)) for y in range(screen.rows))


def no_radio(screen):
    return NO_RADIO in screen.text()
