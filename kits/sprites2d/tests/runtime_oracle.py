"""The runtime-built collection predicted from the atlas description.

The description is parsed here again (header "w" and "h" up to "~", then
"n", "s", "o" and "r" lines closed by "~"; an entry without "s" repeats the
previous region) and each region becomes the generator's quad in float32:
corners around the untrimmed rectangle's centre, texture coordinates a
thousandth of a texel in. The two sprites the probe shows are then placed
and their pixels predicted by the gallery oracle.
"""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gallery_oracle import check_objects  # noqa: E402
from mesh_oracle import quad  # noqa: E402


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def parse(text):
    W = H = 0
    header, entries, name, rotated, full, region = True, [], "", False, None, None
    for line in text.split("\n"):
        if not line:
            continue
        key, value = line[0], line[2:]
        if key == "~":
            if not header:
                w, h = region[2], region[3]
                u = full or ([0, 0, h, w] if rotated else [0, 0, w, h])
                entry = {"name": name, "rect": region, "untrimmed": u, "rotated": rotated,
                         "anchor": [math.trunc(u[2] / 2), math.trunc(u[3] / 2)]}
                entries.append(entry)
                name, rotated, full = "", False, None
            header = False
        elif header:
            if key == "w":
                W = int(value)
            elif key == "h":
                H = int(value)
        elif key == "n":
            name = value
        elif key == "s":
            region = [int(v) for v in line.split()[1:5]]
        elif key == "o":
            full = [int(v) for v in line.split()[1:5]]
        elif key == "r":
            rotated = int(value) == 1
    return W, H, entries


def main():
    sources, layout_path, log, shot = sys.argv[1:5]
    with open(layout_path) as f:
        layout = json.load(f)
    W, H, entries = parse(layout["atlas_text"])
    s = f32(f32(2.0 * 3.2) / 640)
    failures = []
    logged = [line.split()[2:] for line in open(log, errors="replace") if line.startswith("pix2d definition ")]
    if len(logged) != len(entries):
        failures.append("%d definitions logged, %d predicted" % (len(logged), len(entries)))
    for parts, entry in zip(logged, entries):
        corners, uvs = quad(entry, s, W, H)
        p_at, uv_at = parts.index("p"), parts.index("uv")
        got_p = [[float(v) for v in t.split(",")] for t in parts[p_at + 1:uv_at]]
        got_uv = [[float(v) for v in t.split(",")] for t in parts[uv_at + 1:parts.index("bounds")]]
        want_p = [[x, y, 0.0] for x, y in corners]
        rotation = int(parts[2])
        if parts[0] != entry["name"] or rotation != (2 if entry["rotated"] else 0):
            failures.append("definition %s rotation %d, predicted %s %d" % (parts[0], rotation, entry["name"],
                                                                            2 if entry["rotated"] else 0))
        for got, want, label in ((got_p, want_p, "positions"), (got_uv, uvs, "uvs")):
            if len(got) != 4 or any(abs(a - b) > 1e-6 for g, w in zip(got, want) for a, b in zip(g, w)):
                failures.append("%s %s: %s, predicted %s" % (entry["name"], label, got, want))
    # The two sprites shown: the quad cell from a texture region (origin at
    # its lower left) and the turned region from the description.
    objects = [{"id": 1, "spriteAtlas": {"sprites": [
        {"name": "region", "rect": [0, 0, 64, 64], "anchor": [0, 64]}] + entries}}]
    layout["sprites"] = [
        {"name": "sprite", "kind": "Pix2dSprite", "sprite": "region", "collection": 1, "position": [1.0, 0.5, 0], "order": 0},
        {"name": "from-text", "kind": "Pix2dSprite", "sprite": "runtime_turn", "collection": 1,
         "position": [-2.0, -1.0, 0], "order": 0}]
    judged, pixel_failures = check_objects(objects, layout, os.path.join(sources, "atlas.png"), shot)
    failures += pixel_failures[:10]
    for failure in failures[:20]:
        print(failure)
    print("runtime atlas: %d definitions, %d pixels judged, %d failures" % (len(logged), judged, len(failures)))
    sys.exit(1 if failures or judged < 100000 else 0)


if __name__ == "__main__":
    main()
