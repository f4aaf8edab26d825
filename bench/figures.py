"""Order statistics used by every figure: the median, and the 90th
percentile by nearest rank (the smallest sample with at least 90 % of the
samples at or below it), so no value is interpolated between samples."""
import math
import statistics


def median(values):
    return statistics.median(values) if values else float("nan")


def p90(values):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[max(0, math.ceil(0.9 * len(ordered)) - 1)]


def med_p90(values, digits=1, unit=""):
    if not values:
        return "n/a"
    return f"{median(values):.{digits}f} / {p90(values):.{digits}f}{unit}"
