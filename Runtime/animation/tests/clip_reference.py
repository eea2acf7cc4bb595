#!/usr/bin/env python3
"""Clip sampling against the JSON Hermite keys, evaluated here directly (no
conversion to cubics): a table of times across each clip and a margin
around it, forward, then backward (every step a restart), then each time
twice; the probe's whole-clip and single-curve samples within 1e-5.

Streamed curves: the Hermite value of the segment the time falls in, the
first key's value before it and the last key's after it, a segment with an
infinite slope at either end constant; at a key's own time its own segment.
Dense curves: samples of the same curves at the clip's rate, linear between
them (extrapolated within one frame before the first, the last sample
after the end). Constant curves: their value."""

import json
import math
import struct
import sys

import sarvel_oracle


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def slope(value):
    if isinstance(value, str):
        return -math.inf if value == "-inf" else math.inf
    return float(value)


def hermite(keys, t):
    if t <= keys[0]["t"]:
        return keys[0]["v"]
    if t >= keys[-1]["t"]:
        return keys[-1]["v"]
    i = 1
    while keys[i]["t"] <= t:
        i += 1
    k0, k1 = keys[i - 1], keys[i]
    out0, in1 = slope(k0["out"]), slope(k1["in"])
    if math.isinf(out0) or math.isinf(in1):
        return k0["v"]
    d = k1["t"] - k0["t"]
    s = (t - k0["t"]) / d
    s2, s3 = s * s, s * s * s
    return (k0["v"] * (2 * s3 - 3 * s2 + 1) + d * out0 * (s3 - 2 * s2 + s) + d * in1 * (s3 - s2) +
            k1["v"] * (3 * s2 - 2 * s3))


def f32_keys(keys):
    return [dict(k, t=f32(k["t"]), v=f32(k["v"])) for k in keys]


class ClipModel:
    def __init__(self, clip):
        self.start, self.stop, self.rate = f32(clip["start"]), f32(clip["stop"]), f32(clip["sampleRate"])
        curves = clip["curves"]
        self.streamed = [f32_keys(c["keys"]) for c in curves if c["kind"] == "streamed"]
        dense = [f32_keys(c["keys"]) for c in curves if c["kind"] == "dense"]
        self.constant = [f32(c["keys"][0]["v"]) for c in curves if c["kind"] == "constant"]
        frames = int(math.floor(f32((self.stop - self.start) * self.rate) + 0.5)) + 1
        self.frames = frames
        self.samples = [[hermite(keys, f32(self.start + f32(f / self.rate))) for keys in dense] for f in range(frames)]
        self.dense_count = len(dense)

    def dense(self, t):
        f = (t - self.start) * self.rate
        f = max(f, -1.0)
        f = min(f, float(self.frames))
        whole = int(f)
        u = f - whole
        i0 = min(max(whole, 0), self.frames - 1)
        i1 = min(max(whole + 1, 0), self.frames - 1)
        return [self.samples[i0][c] + u * (self.samples[i1][c] - self.samples[i0][c]) for c in range(self.dense_count)]

    def sample(self, t):
        return [hermite(keys, t) for keys in self.streamed] + (self.dense(t) if self.dense_count else []) + self.constant


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    source = json.load(open(sarvel_oracle.sources_path(args, "clips.json")))
    models = {clip["name"]: ClipModel(clip) for clip in source["clips"]}
    rows = sarvel_oracle.run_probe(args, "clip")
    checks = sarvel_oracle.Checks(1e-5)
    counts = {}
    for row in rows:
        kind, name, sweep, t = row[0], row[1], row[2], float(row[3])
        got = [float(v) for v in row[4:]]
        expected = models[name].sample(t)
        where = f"{kind} {name} {sweep} t={t}"
        checks.equal(f"{where} curve count", len(got), len(expected))
        for c, (g, e) in enumerate(zip(got, expected)):
            checks.close(f"{where} curve {c}", g, e)
        counts[kind, name, sweep] = counts.get((kind, name, sweep), 0) + 1
    for name in models:
        for kind in ("all", "one"):
            for sweep, expected in (("forward", source["sampleCount"]), ("backward", source["sampleCount"]),
                                    ("repeat", 2 * source["sampleCount"])):
                checks.equal(f"{kind} {name} {sweep} samples", counts.get((kind, name, sweep), 0), expected)
    return checks.finish("clip_reference")


if __name__ == "__main__":
    sys.exit(main())
