#!/usr/bin/python3
# Loads a CSV file through CHIRP's own generic CSV driver and saves it again,
# as CHIRP does when a user opens korvanta-mem's export and saves it.
# Usage: chirp_csv_round_trip.py IN.csv OUT.csv
import builtins
import sys

_open = builtins.open


def _open_without_u(file, mode="r", *args, **kwargs):
    # Debian's CHIRP (2022-11) still opens with mode "rU", which Python 3.11
    # refuses; "r" reads the same, line ends included.
    return _open(file, mode.replace("U", ""), *args, **kwargs)


builtins.open = _open_without_u

from chirp.drivers import generic_csv  # noqa: E402

radio = generic_csv.CSVRadio(sys.argv[1])
low, high = radio.get_features().memory_bounds
for number in range(low, high + 1):
    memory = radio.get_memory(number)
    if not memory.empty:
        print(number, memory.name, memory.freq, memory.mode, memory.tuning_step)
radio.save(sys.argv[2])
