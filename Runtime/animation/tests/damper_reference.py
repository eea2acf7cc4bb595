#!/usr/bin/env python3
"""Parameter damping against Python: dampers.json's named cases and its
sweep, stepped by the probe's Damper and by this model in single
precision (dt = |delta time|; with a damp time d > 0 the value moves by
(target - value) dt / (dt + d), else it takes the target), every step
within 1e-5; the named cases also against their stated results (5 then
7.5, halfway for a negative delta time, the target without a damp time,
no change without a delta time)."""

import json
import struct
import sys

import sarvel_oracle


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def step(value, damp, target, delta):
    dt = f32(abs(delta))
    if damp > 0:
        return f32(value + f32(f32(f32(target - value) * dt) / f32(dt + damp)))
    return f32(target)


def cases(source):
    for entry in source["cases"]:
        yield entry["name"], f32(entry["damp"]), f32(entry["value"]), [(f32(t), f32(d)) for t, d in entry["steps"]]
    sweep = source["sweep"]
    for damp in sweep["damps"]:
        for delta in sweep["deltas"]:
            steps = [(f32(t), f32(delta)) for t in sweep["targets"] for _ in range(sweep["stepsPerTarget"])]
            yield "damp %r delta %r" % (damp, delta), f32(damp), f32(sweep["value"]), steps


STATED = {"half, then three quarters": [5.0, 7.5], "negative delta time": [2.0], "no damp time": [-2.0],
          "negative damp time": [7.0], "no delta time": [1.5]}


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    source = json.load(open(sarvel_oracle.sources_path(args, "dampers.json")))
    rows = {(int(r[1]), int(r[2])): [float(v) for v in r[3:]] for r in sarvel_oracle.run_probe(args, "dampers")
            if r[0] == "damper"}
    checks = sarvel_oracle.Checks(1e-5)
    for index, (name, damp, value, steps) in enumerate(cases(source)):
        for s, (target, delta) in enumerate(steps):
            value = step(value, damp, target, delta)
            row = rows.get((index, s))
            if row is None:
                checks.record(False, "%s step %d was not probed" % (name, s))
                continue
            checks.close("%s step %d target" % (name, s), row[0], target, 1e-7)
            checks.close("%s step %d delta time" % (name, s), row[1], delta, 1e-7)
            checks.close("%s step %d" % (name, s), row[2], value)
            if name in STATED:
                checks.close("%s step %d as stated" % (name, s), row[2], STATED[name][s])
    return checks.finish("damper_reference")


if __name__ == "__main__":
    sys.exit(main())
