#!/usr/bin/env python3
"""Holds the lighting objects the data builder writes against their source,
read from outside the engine: the serialized file by
tools/read-serialized-files, the LightProbes and LightmapSettings objects by
the decoders below, written from the file format alone.

    lighting_sources_check.py DATABUILD TOOLS_DIR ORACLE_DIR WORK

Writes a source of the light probe oracle's probe set (lightprobe_oracle.py
in ORACLE_DIR: positions, coefficients, cells, hull rays) and lightmap
settings referencing it and a lightmap, builds it into WORK/Data and checks
every stored value: the name, each array's count and elements, every cell's
corners, neighbours and matrix row by row, the settings' references as
(file ID, path ID), their mode, colour space and forward flag with padding.
Standard library only.
"""

import json
import os
import shutil
import struct
import subprocess
import sys

from tool_modules import load_module

LIGHT_PROBES_CLASS_ID = 197
LIGHTMAP_SETTINGS_CLASS_ID = 157
TEXTURE2D_CLASS_ID = 28


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Stream:
    def __init__(self, blob):
        self.blob = blob
        self.at = 0

    def take(self, count):
        if self.at + count > len(self.blob):
            raise ValueError("the object ends at %d, %d bytes wanted at %d" % (len(self.blob), count, self.at))
        part = self.blob[self.at:self.at + count]
        self.at += count
        return part

    def int32(self):
        return struct.unpack("<i", self.take(4))[0]

    def float32(self):
        return struct.unpack("<f", self.take(4))[0]

    def align(self):
        while self.at % 4:
            if self.take(1) != b"\0":
                raise ValueError("padding that is not zero at %d" % (self.at - 1))

    def string(self):
        text = self.take(self.int32()).decode("utf-8")
        self.align()
        return text

    def vectors(self):
        return [(self.float32(), self.float32(), self.float32()) for _ in range(self.int32())]


def read_light_probes(blob):
    s = Stream(blob)
    probes = {"name": s.string(), "positions": s.vectors()}
    probes["coefficients"] = [[s.float32() for _ in range(27)] for _ in range(s.int32())]
    cells = []
    for _ in range(s.int32()):
        indices = [s.int32() for _ in range(4)]
        neighbors = [s.int32() for _ in range(4)]
        rows = [[s.float32() for _ in range(4)] for _ in range(3)]
        cells.append({"indices": indices, "neighbors": neighbors, "rows": rows})
    probes["cells"] = cells
    probes["rays"] = s.vectors()
    if s.at != len(blob):
        raise ValueError("%d bytes after the hull rays" % (len(blob) - s.at))
    return probes


def read_lightmap_settings(blob):
    s = Stream(blob)
    settings = {"probes": (s.int32(), s.int32())}
    settings["lightmaps"] = [((s.int32(), s.int32()), (s.int32(), s.int32())) for _ in range(s.int32())]
    settings["mode"] = s.int32()
    settings["colorSpace"] = s.int32()
    settings["forward"] = s.take(1)[0]
    s.align()
    if s.at != len(blob):
        raise ValueError("%d bytes after the forward flag" % (len(blob) - s.at))
    return settings


def vector(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


def source_objects(oracle):
    cells = oracle.bake()
    tetrahedra = []
    for cell in cells:
        entry = {}
        for i in range(4):
            entry["indices[%d]" % i] = cell["indices"][i]
        for i in range(4):
            entry["neighbors[%d]" % i] = cell["neighbors"][i]
        entry["matrix"] = {"e%d%d" % (r, c): cell["matrix"][r][c] for r in range(3) for c in range(4)}
        tetrahedra.append(entry)
    probes = {
        "m_Name": "Bipyramid",
        "bakedPositions": [vector(p) for p in oracle.PROBES],
        "bakedCoefficients": [{"sh[%d]" % k: v for k, v in enumerate(oracle.coefficients_of(i))}
                              for i in range(len(oracle.PROBES))],
        "tetrahedra": tetrahedra,
        "hullRays": [vector(r) for r in oracle.RAYS],
    }
    settings = {
        "m_LightProbes": {"id": 2},
        "m_Lightmaps": [{"m_Lightmap": {"id": 3}, "m_IndirectLightmap": None},
                        {"m_Lightmap": None, "m_IndirectLightmap": {"id": 3}}],
        "m_LightmapsMode": 2,
        "m_BakedColorSpace": 1,
        "m_UseDualLightmapsInForward": True,
    }
    return {"objects": [
        {"id": 1, "class": "LightmapSettings", "fields": settings},
        {"id": 2, "class": "LightProbes", "fields": probes},
        {"id": 3, "class": "Texture2D", "fields": {"m_Name": "Lightmap-0"}, "image": {"png": "lightmap.png",
                                                                                       "format": "RGB24"}},
    ]}, cells


def tiny_png():
    """A 1 x 1 RGB PNG, made with zlib alone."""
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0\x40\x80\xc0")) + \
        chunk(b"IEND", b"")


def close(a, b):
    return a == f32(b)


def main(argv):
    databuild, tools, oracle_dir, work = argv[1:5]
    reader = load_module("read_serialized_files", os.path.join(tools, "read-serialized-files"))
    oracle = load_module("lightprobe_oracle", os.path.join(oracle_dir, "lightprobe_oracle.py"))
    sources = os.path.join(work, "sources")
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(sources)
    source, cells = source_objects(oracle)
    with open(os.path.join(sources, "lighting.json"), "w") as out:
        json.dump(source, out, indent=1)
    with open(os.path.join(sources, "lightmap.png"), "wb") as out:
        out.write(tiny_png())
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True)
    if run.returncode != 0:
        print("databuild failed:", run.stdout, run.stderr)
        return 1

    path = os.path.join(data, "lighting")
    listing = reader.read_file(path)
    if "error" in listing:
        print("lighting: refused by the reader:", listing["error"])
        return 1
    blob = open(path, "rb").read()
    objects = {o["pathID"]: o for o in listing["objects"]}
    failures = []

    def body(path_id, class_id):
        found = objects.get(path_id)
        if found is None or found["classID"] != class_id:
            failures.append("object %d: not written as class %d" % (path_id, class_id))
            return None
        return blob[found["start"]:found["start"] + found["size"]]

    stored = body(2, LIGHT_PROBES_CLASS_ID)
    if stored is not None:
        probes = read_light_probes(stored)
        if probes["name"] != "Bipyramid":
            failures.append("probes named %r" % probes["name"])
        if len(probes["positions"]) != len(oracle.PROBES) or any(
                not all(close(a, b) for a, b in zip(p, q)) for p, q in zip(probes["positions"], oracle.PROBES)):
            failures.append("positions %r" % (probes["positions"],))
        if len(probes["rays"]) != len(oracle.RAYS) or any(
                not all(close(a, b) for a, b in zip(p, q)) for p, q in zip(probes["rays"], oracle.RAYS)):
            failures.append("hull rays %r" % (probes["rays"],))
        expected_sets = [oracle.coefficients_of(i) for i in range(len(oracle.PROBES))]
        if len(probes["coefficients"]) != len(expected_sets) or any(
                not all(close(a, b) for a, b in zip(p, q)) for p, q in zip(probes["coefficients"], expected_sets)):
            failures.append("coefficient sets differ")
        if len(probes["cells"]) != len(cells):
            failures.append("%d cells stored for %d" % (len(probes["cells"]), len(cells)))
        for index, (got, want) in enumerate(zip(probes["cells"], cells)):
            if got["indices"] != want["indices"] or got["neighbors"] != want["neighbors"]:
                failures.append("cell %d: corners %r, neighbours %r" % (index, got["indices"], got["neighbors"]))
            for r in range(3):
                for c in range(4):
                    if not close(got["rows"][r][c], want["matrix"][r][c]):
                        failures.append("cell %d: e%d%d stored as %r for %r" % (index, r, c, got["rows"][r][c],
                                                                               want["matrix"][r][c]))

    stored = body(1, LIGHTMAP_SETTINGS_CLASS_ID)
    if stored is not None and body(3, TEXTURE2D_CLASS_ID) is not None:
        settings = read_lightmap_settings(stored)
        expected = {"probes": (0, 2), "lightmaps": [((0, 3), (0, 0)), ((0, 0), (0, 3))], "mode": 2,
                    "colorSpace": 1, "forward": 1}
        for key, value in expected.items():
            if settings[key] != value:
                failures.append("lightmap settings: %s stored as %r, not %r" % (key, settings[key], value))

    for failure in failures:
        print(failure)
    print("lighting sources: %s" % ("%d failures" % len(failures) if failures else "all agree"))
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
