#!/usr/bin/env python3
"""The level-0 pixels the procedural-texture kit computes, recomputed from the
formulas of Host/ProceduralKit/README.md alone.

    kit_pixels.py PACKAGE.json GRAPH OUTPUT [INPUT=V1,V2,...]...

PACKAGE.json is a package source: a builder source whose first object with a
"package" entry holds it, or the file holding just that entry. Prints the raw RGBA bytes of the output, formatted
with its own channels, as one line of hex, rows from y = 0.
"""

import json
import math
import sys

MASK = 0xFFFFFFFF


def noise_hash(seed, uid, x, y):
    h = seed & MASK
    h = ((h * 0x9E3779B1) & MASK) ^ uid
    h = ((h * 0x85EBCA77) & MASK) ^ x
    h = ((h * 0xC2B2AE3D) & MASK) ^ y
    h ^= h >> 16
    h = (h * 0x85EBCA6B) & MASK
    h ^= h >> 13
    h = (h * 0xC2B2AE35) & MASK
    h ^= h >> 16
    return h


def color_byte(v):
    if not v > 0:
        return 0
    return int(min(v, 1.0) * 255.0 + 0.5)


def tint(v, c):
    return (v * c + 127) // 255


def float32(v):
    import struct
    return struct.unpack("<f", struct.pack("<f", v))[0]


def pixels(package, graph_name, output_name, overrides):
    graph = next(g for g in package["graphs"] if g["name"] == graph_name)
    values = {}
    for item in graph.get("inputs", []):
        value = list(item.get("value", [])) + [0.0] * 4
        values[item["name"]] = [float32(v) for v in value[:4]]
        values[item["uid"]] = values[item["name"]]
    for name, value in overrides.items():
        values[name][: len(value)] = [float32(v) for v in value]
    output = next(o for o in graph["outputs"] if o["name"] == output_name)
    width = height = 256
    if "$outputsize" in values:
        width = 1 << max(0, min(11, int(values["$outputsize"][0])))
        height = 1 << max(0, min(11, int(values["$outputsize"][1])))
    seed = int(values.get("$randomseed", [0])[0]) & MASK
    time = values.get("$time", [0.0])[0]
    if output.get("colorInput"):
        c = [color_byte(v) for v in values[output["colorInput"]]]
    else:
        c = list(output.get("color", [255, 255, 255, 255]))
    cell = max(1, width // 8)
    phase = int(math.fmod(math.floor(time * 4.0), 2.0)) if time > 0 else 0
    out = bytearray()
    for y in range(height):
        for x in range(width):
            fill = output["fill"]
            if fill == "solid":
                p = c
            elif fill == "noise":
                n = noise_hash(seed, output["uid"], x, y) >> 24
                p = [tint(n, c[0]), tint(n, c[1]), tint(n, c[2]), c[3]]
            elif fill == "checker":
                on = (x // cell + y // cell + phase) % 2 == 0
                p = c if on else [255 - c[0], 255 - c[1], 255 - c[2], c[3]]
            else:
                p = [tint(255, ch) for ch in c]
            out.extend(p)
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        source = json.load(f)
    package = source.get("package", source)
    for item in source.get("objects", []):
        if "package" in item:
            package = item["package"]
            break
    overrides = {}
    for argument in sys.argv[4:]:
        name, _, text = argument.partition("=")
        overrides[name] = [float(v) for v in text.split(",")]
    print(pixels(package, sys.argv[2], sys.argv[3], overrides).hex())


if __name__ == "__main__":
    main()
