"""What a player run touches of its own code, read with the code-pages recorder.

A run with the recorder preloaded (CodePages.cpp) writes the file offsets of
the code pages it touched; these helpers run the player so, and put the
pages against the program's function symbols (nm) and its code segment
(readelf), for the order tool and for the check that the link keeps it.
"""

import bisect
import glob
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Classes", "tests"))
from preload_environment import preload_environment  # noqa: E402

PAGE = 4096

# The title (a phone's start, as the memory bench runs it) and the whole
# game's scenario to the end of the race's ride on the phone its taps suit.
TITLE = (["-batchmode", "-frames", "1"], {})
RACE = (["-seed", "1", "-scenario", "{scenario}", "-frames", "2240"],
        {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"})
# The walking skeleton's demo, start to the quit its script makes.
DEMO = (["-frames", "100000"], {})


def touched_pages(player, recorder, data, arguments, environment):
    """File offsets of the player's code pages a run touched, in first-touch order."""
    with tempfile.TemporaryDirectory(prefix="velto-code-pages-") as scratch:
        record = os.path.join(scratch, "pages")
        env = preload_environment(recorder, VELTO_CODE_PAGES=record,
                                  VELTO_SANDBOX_ROOT=os.path.join(scratch, "sandbox"), **environment)
        run = subprocess.run([player, "-headless", "-datafolder", data] + arguments, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        if run.returncode != 0:
            raise RuntimeError("the player run failed (exit %d):\n%s" % (run.returncode, run.output[-4000:]))
        real = os.path.realpath(player)
        for name in glob.glob(record + ".*"):
            with open(name) as pages:
                lines = pages.read().split("\n")
            if os.path.realpath(lines[0]) == real:
                return [int(line, 16) for line in lines[1:] if line]
    raise RuntimeError("the recorder wrote no pages for %s" % player)


def code_delta(player):
    """Virtual address less file offset of the executable segment."""
    headers = subprocess.run(["readelf", "-lW", player], stdout=subprocess.PIPE, text=True, check=True).stdout
    for line in headers.splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[0] == "LOAD" and "E" in fields[-2]:
            return int(fields[2], 16) - int(fields[1], 16)
    raise RuntimeError("no executable segment in %s" % player)


def functions(player):
    """(address, size, name) of every function symbol with a size, by address."""
    listing = subprocess.run(["nm", "-S", "--defined-only", player], stdout=subprocess.PIPE, text=True,
                             check=True).stdout
    found = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTW" and int(fields[1], 16) > 0:
            found.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    found.sort()
    return found


def functions_on_pages(player, offsets):
    """Names of the functions lying on the pages, in the pages' order (by address within a page)."""
    delta = code_delta(player)
    symbols = functions(player)
    starts = [address for address, _, _ in symbols]
    widest = max((size for _, size, _ in symbols), default=0)
    names, seen = [], set()
    for offset in offsets:
        page = offset + delta
        first = bisect.bisect_left(starts, page - widest)
        last = bisect.bisect_left(starts, page + PAGE)
        for address, size, name in symbols[first:last]:
            if address + size > page and name not in seen:
                seen.add(name)
                names.append(name)
    return names


def text_section(player):
    """(start, end) of the program's .text: the link places the static initialisers (.text.startup,
    named after the build's batch files) and the compiler's cold parts (.text.unlikely) by their
    sections' prefixes, each together in a section of its own, not by the list."""
    headers = subprocess.run(["readelf", "-SW", player], stdout=subprocess.PIPE, text=True, check=True).stdout
    for line in headers.splitlines():
        fields = line.split("]", 1)[-1].split()
        if len(fields) >= 5 and fields[0] == ".text":
            start = int(fields[2], 16)
            return start, start + int(fields[4], 16)
    raise RuntimeError("no .text section in %s" % player)


def functions_in_text(player):
    """(address, size, name) of the function symbols that lie in .text."""
    start, end = text_section(player)
    return [symbol for symbol in functions(player) if start <= symbol[0] < end]


def read_order(path):
    with open(path) as listing:
        return [line.strip() for line in listing if line.strip() and not line.startswith("#")]
