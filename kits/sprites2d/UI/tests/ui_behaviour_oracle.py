#!/usr/bin/env python3
"""Checks the sample behaviours' log: ui_behaviour_oracle.py LOG

- Jumps: a began touch while ready (the timer, counted down by each frame's
  time from 0, below 0) hops towards its half of the screen (the centre
  counts as right); the body's first new velocity is the force
  (d x 500, 500) x frame time x 50 over the mass for one fixed step, within
  1 %; the timer then waits a second.
- Pickups: each trigger dropped on the jumper is collected: the count and
  the follow text go 0, 1, 2.
- Follow camera: with its target moving at 30 the zoom moves towards
  1 + (0.6 - 1) x 0.5 = 0.8 by at most 0.2 x frame time; its z stays.
- Switch: off after start-up, on after SwitchOn."""

import re
import sys

SCREEN_WIDTH = 960.0


def main():
    rows = []
    with open(sys.argv[1], errors="replace") as f:
        for m in re.finditer(r"^uibehave (\d+) (\S+) (\S+) (\S+) (\S+) (\S+) (\S+) (\d+) '([^']*)' (\S+) (\S+) ([01])$",
                             f.read(), re.M):
            g = m.groups()
            rows.append({"frame": int(g[0]), "dt": float(g[1]), "h": float(g[2]), "began": float(g[3]),
                         "v": (float(g[4]), float(g[5])), "mass": float(g[6]), "pickups": int(g[7]),
                         "text": g[8], "zoom": float(g[9]), "z": float(g[10]), "switched": g[11] == "1"})
    bad = []
    if len(rows) < 100:
        bad.append("only %d frames logged" % len(rows))
    timer, jumps = 0.0, []
    for i, r in enumerate(rows):
        timer -= r["dt"]
        if timer < 0.0 and r["began"] >= 0.0:
            d = 1.0 if r["began"] - SCREEN_WIDTH * 0.5 >= 0.0 else -1.0
            timer = 1.0
            jumps.append((i, d))
    if [d for _, d in jumps] != [1.0, -1.0, 1.0]:
        bad.append("jumps %s, wanted right, left, right" % [(rows[i]["frame"], d) for i, d in jumps])
    for i, d in jumps:
        r = rows[i]
        after = next((s for s in rows[i + 1:] if s["v"] != r["v"]), None)
        if after is None:
            bad.append("frame %d: the jump changed no velocity" % r["frame"])
            continue
        scale = r["dt"] * 50.0 / r["mass"] * r["h"]
        change = (d * 500.0 * scale, 500.0 * scale)
        want = (r["v"][0] + change[0], r["v"][1] + change[1])
        # Within 1 % of the change the jump makes.
        for got, expected, delta in zip(after["v"], want, change):
            if abs(got - expected) > 0.01 * abs(delta):
                bad.append("frame %d: velocity %s after the jump, predicted %s" % (after["frame"], after["v"], want))
                break
    counts = sorted(set((r["pickups"], r["text"]) for r in rows if r["pickups"] > 0))
    if counts != [(1, "1"), (2, "2")] or rows[-1]["pickups"] != 2:
        bad.append("pickups %s, wanted (1, '1') then (2, '2')" % counts)
    zoom = 1.0
    for r in rows:
        step = 0.2 * r["dt"]
        zoom = max(0.8, zoom - step) if zoom > 0.8 else min(0.8, zoom + step)
        if abs(r["zoom"] - zoom) > 1e-4 or r["z"] != rows[0]["z"]:
            bad.append("frame %d: zoom %r at z %r, predicted %r" % (r["frame"], r["zoom"], r["z"], zoom))
            break
    if abs(rows[-1]["zoom"] - 0.8) > 1e-6:
        bad.append("the zoom ends at %r, not 0.8" % rows[-1]["zoom"])
    switch = [r["switched"] for r in rows]
    if switch[0] or not switch[-1] or switch.count(True) + switch.index(True) != len(switch):
        bad.append("the switched component's states %s" % sorted(set(switch)))
    for line in bad:
        print(line)
    print("behaviours: %d frames, %d jumps, %d pickups, zoom %s: %s" % (
        len(rows), len(jumps), rows[-1]["pickups"] if rows else 0, rows[-1]["zoom"] if rows else None,
        "match" if not bad else "%d mismatches" % len(bad)))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
