#!/usr/bin/env python3
"""The batcher scene against its twin of separate objects.

    batcher_oracle.py BATCH_LOG BATCH_SHOT TWIN_SHOT STATS_LOG [built]

- the batch has one submesh a run of adjacent equal materials (A, B, A,
  the font, A), and the device draws exactly that many times;
- the record matrices compose the parent chain (parents after their
  children) as the transforms of the twin do;
- the two pictures agree within 1/255, away from geometry edges;
- with "built", the batch is the one the builder's "spriteBatch" entry
  wrote (the chain ordered parents first): 10 records, version 3, its
  relativeMatrix elements within 1e-6 of those the batcher composes.
"""

import re
import sys
import os

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

RUNS = ["atlas-blend", "atlas-premul", "atlas-blend", "font", "atlas-blend"]
# record: (scale, x, y) of the composed placement
CHAIN = {9: (0.5, 2.5, 0.5), 8: (0.5, 3.5, -0.5), 7: (0.5, 3.5, -1.5), 0: (1.0, -3.5, 2.0)}


# The builder's batch (batcher-built) orders the chain parents first.
BUILT_CHAIN = {7: CHAIN[9], 8: CHAIN[8], 9: CHAIN[7], 0: CHAIN[0]}


def main():
    batch_log, batch_shot, twin_shot, stats_log = sys.argv[1:5]
    built = sys.argv[5:6] == ["built"]
    chain = BUILT_CHAIN if built else CHAIN
    failures = []
    with open(batch_log, errors="replace") as f:
        lines = [l.split()[1:] for l in f if l.startswith("pix2d batch ")]
    sub = next((l for l in lines if l[1] == "submeshes"), None)
    if sub is None or int(sub[2]) != len(RUNS) or sub[4:] != RUNS:
        failures.append("submeshes and materials: %s, predicted %d: %s" % (sub, len(RUNS), RUNS))
    for l in lines:
        if l[1] == "matrix" and int(l[2]) in chain:
            s, x, y = chain[int(l[2])]
            got = [float(v) for v in l[3:7]]
            if any(abs(a - b) > 1e-6 for a, b in zip(got, [s, s, x, y])):
                failures.append("record %s: matrix %s, predicted %s" % (l[2], got, [s, s, x, y]))
    with open(stats_log, errors="replace") as f:
        draws = re.findall(r"Frame stats: draws (\d+)", f.read())
    if not draws or int(draws[-1]) != len(RUNS):
        failures.append("draws: %s, predicted %d" % (draws[-1:] or None, len(RUNS)))
    print("batch: %s submeshes, %s draws" % (sub[2] if sub else None, draws[-1] if draws else None))
    if built:
        record = next((l for l in lines if l[1] == "built"), None)
        # "built N records version V matrix elements differ D text T sprite ids A,B"
        if record is None or record[2:9] != ["10", "records", "version", "3", "matrix", "elements", "differ"] or \
                record[9] != "0" or record[11] != "AB^cF00FC":
            failures.append("the builder's batch: %s" % (record,))
        print("built: %s" % " ".join(record[1:]) if record else "built: no record")

    w1, h1, c1, a = read_png(batch_shot)
    w2, h2, c2, b = read_png(twin_shot)
    judged, differ = 0, []
    for y in range(1, h1 - 1):
        for x in range(1, w1 - 1):
            px = b[y][x * c2:x * c2 + 3]
            # skip edges: the twin's pixel must equal its eight neighbours
            if any(b[y + dy][(x + dx) * c2:(x + dx) * c2 + 3] != px for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                continue
            judged += 1
            got = a[y][x * c1:x * c1 + 3]
            if any(abs(got[k] - px[k]) > 1 for k in range(3)):
                differ.append("pixel (%d, %d): batch %s, twin %s" % (x, y, list(got), list(px)))
    lit = sum(1 for y in range(h2) for x in range(w2) if any(b[y][x * c2:x * c2 + 3]))
    print("pictures: %d pixels judged, %d differ, %d lit in the twin" % (judged, len(differ), lit))
    failures += differ[:20]
    for failure in failures[:30]:
        print(failure)
    sys.exit(1 if failures or lit < 20000 else 0)


if __name__ == "__main__":
    main()
