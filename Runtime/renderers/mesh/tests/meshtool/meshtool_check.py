#!/usr/bin/env python3
"""Holds `meshtool roundtrip` against a reader of the stored mesh written
from the mesh's file layout alone (stored_mesh.py).

    meshtool_check.py MESHTOOL WORK_FOLDER

For each compression level it runs the tool, reads the three files it wrote,
and checks:
- the tool's CRC-32s against zlib's over the same bytes;
- that each file is read to its last byte;
- that decoding the compressed file here gives what the engine loaded
  (packed floats and integers exactly, derived z components to a few ulps);
- that the sample's quantised channels differ from the decoded values by at
  most range / (2^bits - 1) (and the few ulps single precision adds), and
  that the tool's largest errors are these;
- that the fields stored raw in both forms (name, submeshes, bind poses,
  bounds) came through unchanged.
Standard library only.
"""

import json
import math
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stored_mesh import CHANNELS, channel_values, decode_compressed, read_mesh, unpack_floats  # noqa: E402


def check_level(tool, work, level, failures):
    paths = [os.path.join(work, "level%d.%s" % (level, kind)) for kind in ("raw", "compressed", "loaded")]
    run = subprocess.run([tool, "roundtrip", "-level", str(level)] + paths, capture_output=True, text=True)
    if run.returncode != 0:
        failures.append("level %d: meshtool exited %d: %s %s" % (level, run.returncode, run.stdout, run.stderr))
        return
    report = json.loads(run.stdout)
    files = [open(p, "rb").read() for p in paths]
    for kind, data in zip(("raw", "compressed", "loaded"), files):
        if report["checksums"][kind] != "%08x" % zlib.crc32(data):
            failures.append("level %d: %s checksum %s, zlib says %08x" % (level, kind, report["checksums"][kind],
                                                                          zlib.crc32(data)))
    raw, compressed, loaded = (read_mesh(data) for data in files)
    count = raw["vertexCount"]
    if compressed["vertexCount"] != 0 or compressed["vertexBytes"] or compressed["indexBuffer"]:
        failures.append("level %d: the compressed file also stores raw vertices or indices" % level)
    for field in ("name", "submeshes", "bindPoses", "bounds", "shapes"):
        if raw[field] != loaded[field] or raw[field] != compressed[field]:
            failures.append("level %d: %s changed" % (level, field))

    decoded = decode_compressed(compressed["compressed"], count)
    exact = {"position": 3, "uv0": 2, "uv1": 2, "normal": 2, "tangent": 2, "color": 1}
    for channel, name in CHANNELS.items():
        got = channel_values(loaded, channel)
        for v in range(count):
            want = decoded[name][v]
            for k, value in enumerate(got[v]):
                # Stored components exactly; z (and w) as computed from them.
                close = value == want[k] if k < exact[name] or name == "tangent" and k == 3 else \
                    abs(value - want[k]) <= 1e-6
                if not close:
                    failures.append("level %d: %s of vertex %d component %d loaded as %r, decoded %r" %
                                    (level, name, v, k, value, want[k]))
                    return
    indices = list(struct.unpack("<%dH" % (len(loaded["indexBuffer"]) // 2), loaded["indexBuffer"]))
    if indices != decoded["indices"] or loaded["indexBuffer"] != raw["indexBuffer"]:
        failures.append("level %d: indices differ" % level)
    if [tuple(s) for s in loaded["skin"]] != decoded["skin"]:
        failures.append("level %d: the skin differs from its decoding" % level)
    for raw_influence, influence in zip(raw["skin"], loaded["skin"]):
        if abs(sum(influence[:4]) - 1.0) > 1e-6 or any(abs(a - b) > 3 / 31 for a, b in zip(raw_influence[:4],
                                                                                        influence[:4])):
            failures.append("level %d: weights %r loaded as %r" % (level, raw_influence, influence))
            break

    # Largest errors per quantised channel against the bound of its vector.
    vectors = {"position": ("vertices", [("position", 3)]), "uv": ("uv", [("uv0", 2), ("uv1", 2)]),
               "normal": ("normals", [("normal", 2)]), "tangent": ("tangents", [("tangent", 2)])}
    by_name = {c["name"]: c for c in report["channels"]}
    for name, (vector_name, parts) in vectors.items():
        vector = compressed["compressed"][vector_name]
        bound = vector["range"] / (2 ** vector["bits"] - 1)
        # Single precision: a few ulps of the quantum and of the value.
        largest_value = max(abs(vector["start"]), abs(vector["start"] + vector["range"]))
        slack = vector["range"] * 4 * 2.0 ** -24 + 4 * largest_value * 2.0 ** -23
        stored_values = unpack_floats(vector)
        largest = 0.0
        for part, components in parts:
            channel = [c for c, n in CHANNELS.items() if n == part][0]
            if name in ("normal", "tangent"):
                # Directions against the stored x and y (the loaded ones are renormalised).
                decoded_part = [stored_values[2 * v:2 * v + 2] for v in range(count)]
            else:
                decoded_part = decoded[part]
            for a, b in zip(channel_values(raw, channel), decoded_part):
                largest = max([largest] + [abs(a[k] - b[k]) for k in range(components)])
        entry = by_name[name]
        if entry["bits"] != vector["bits"] or not math.isclose(entry["range"], vector["range"], rel_tol=1e-7):
            failures.append("level %d: %s reported with %r bits over %r" % (level, name, entry["bits"],
                                                                            entry["range"]))
        if largest > bound + slack:
            failures.append("level %d: %s error %g above its bound %g (+ %g)" % (level, name, largest, bound, slack))
        if not math.isclose(entry["floatSlack"], slack, rel_tol=1e-6):
            failures.append("level %d: %s float slack reported %g, here %g" % (level, name, entry["floatSlack"],
                                                                                slack))
        if not math.isclose(entry["maxError"], largest, rel_tol=1e-6, abs_tol=1e-9):
            failures.append("level %d: %s error reported %g, found %g" % (level, name, entry["maxError"], largest))
    if not report["exact"]:
        failures.append("level %d: meshtool found an exact channel changed" % level)


def main(argv):
    tool, work = argv[1], argv[2]
    os.makedirs(work, exist_ok=True)
    failures = []
    for level in (1, 2, 3):
        check_level(tool, work, level, failures)
    for failure in failures:
        print(failure)
    print("meshtool roundtrip: %s" % ("%d failures" % len(failures) if failures else "levels 1-3 agree"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
