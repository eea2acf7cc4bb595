"""The meshes the gallery probe prints, recomputed from the sources.

For a standard sprite the builder's atlas entry gives, in float32, the
corners (lower left, lower right, upper left, upper right) of the drawn
quad around the anchor times the sprite's scale, their texture coordinates
(edges a thousandth of a texel in), the tint as bytes and the indices
0, 3, 1, 2, 3, 0; a clipped sprite is the same quad cut to its fractions.
Sliced and tiled sprites are checked by their vertex and index counts
(the picture check places their cells).
"""

import json
import math
import struct
import sys

from gallery_oracle import atlas_entry, sprite_info, vertex_colour


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def quad(entry, s, W, H):
    x, y, w, h = entry["rect"]
    turned = entry.get("rotated", False)
    dw, dh = (h, w) if turned else (w, h)
    ox, oy, uw, uh = entry.get("untrimmed", [0, 0, dw, dh])
    ax, ay = entry.get("anchor", [math.trunc(f32(uw / 2.0)), math.trunc(f32(uh / 2.0))])
    x0, y0 = f32((ox - ax) * s), f32((ay - oy - dh) * s)
    x1, y1 = f32(x0 + f32(dw * s)), f32(y0 + f32(dh * s))
    ul, ur = f32(f32(x + 0.001) / W), f32(f32(x + w - 0.001) / W)
    vb, vt = f32(1 - f32(f32(y + h + 0.001) / H)), f32(1 - f32(f32(y - 0.001) / H))
    uvs = [(ul, vt), (ul, vb), (ur, vt), (ur, vb)] if turned else [(ul, vb), (ur, vb), (ul, vt), (ur, vt)]
    return [(x0, y0), (x1, y0), (x0, y1), (x1, y1)], uvs


def parse(line):
    parts = line.split()
    name, out, key = parts[1], {}, None
    for token in parts[2:]:
        if token in ("v", "uv", "c", "i"):
            key = token
            out[key] = []
        else:
            out[key].append([float(t) for t in token.split(",")] if key != "i" else int(token))
    return name, out


def main():
    sources, layout_path, log = sys.argv[1:4]
    with open(sources + "/mainData.json") as f:
        objects = json.load(f)["objects"]
    with open(layout_path) as f:
        layout = json.load(f)
    s = f32(f32(2.0 * layout["ortho"]) / layout["target_height"])
    W, H = layout["atlas"]
    meshes = {}
    with open(log, errors="replace") as f:
        for line in f:
            if line.startswith("pix2d mesh "):
                name, mesh = parse(line[len("pix2d "):])
                meshes[name] = mesh
    failures, checked = [], 0

    def close(a, b):
        return all(abs(p - q) <= 1e-6 for p, q in zip(a, b)) and len(a) == len(b)

    for sprite in layout["sprites"]:
        mesh = meshes.get(sprite["name"])
        if mesh is None:
            failures.append("%s: no mesh printed" % sprite["name"])
            continue
        atlas = atlas_entry(objects, sprite["collection"])
        entry = sprite_info(atlas, sprite["sprite"])
        kind = sprite["kind"]
        if kind in ("Pix2dSprite", "Pix2dClippedSprite"):
            corners, uvs = quad(entry, s, W, H)
            sc = sprite.get("_scale", {"x": 1, "y": 1, "z": 1})
            if kind == "Pix2dClippedSprite":
                lo, hi = sprite["_clipBottomLeft"], sprite["_clipTopRight"]
                (x0, y0), (x1, y1) = corners[0], corners[3]

                def lerp(a, b, t):
                    return f32(a + f32(f32(b - a) * t))
                cx0, cx1 = lerp(x0, x1, lo["x"]), lerp(x0, x1, hi["x"])
                cy0, cy1 = lerp(y0, y1, lo["y"]), lerp(y0, y1, hi["y"])
                corners = [(cx0, cy0), (cx1, cy0), (cx0, cy1), (cx1, cy1)]
                (u0, v0), (u3, v3) = uvs[0], uvs[3]
                ua, ub = lerp(u0, u3, lo["x"]), lerp(u0, u3, hi["x"])
                va, vb = lerp(v0, v3, lo["y"]), lerp(v0, v3, hi["y"])
                uvs = [(ua, va), (ub, va), (ua, vb), (ub, vb)]
            want_v = [[f32(x * sc["x"]), f32(y * sc["y"]), 0.0] for x, y in corners]
            c = sprite.get("_color", {"r": 1, "g": 1, "b": 1, "a": 1})
            want_c = [vertex_colour((c["r"], c["g"], c["b"], c["a"]), atlas.get("premultipliedAlpha", False))] * 4
            got_v, got_uv = mesh.get("v", []), mesh.get("uv", [])
            if len(got_v) != 4 or not all(close(a, b) for a, b in zip(got_v, want_v)):
                failures.append("%s: vertices %s, predicted %s" % (sprite["name"], got_v, want_v))
            if len(got_uv) != 4 or not all(close(a, b) for a, b in zip(got_uv, uvs)):
                failures.append("%s: uvs %s, predicted %s" % (sprite["name"], got_uv, uvs))
            if [[int(x) for x in col] for col in mesh.get("c", [])] != want_c:
                failures.append("%s: colours %s, predicted %s" % (sprite["name"], mesh.get("c"), want_c))
            if mesh.get("i") != [0, 3, 1, 2, 3, 0]:
                failures.append("%s: indices %s" % (sprite["name"], mesh.get("i")))
        elif kind == "Pix2dSlicedSprite":
            want = 48 if sprite.get("_borderOnly") else 54
            if len(mesh.get("v", [])) != 16 or len(mesh.get("i", [])) != want:
                failures.append("%s: %d vertices and %d indices, predicted 16 and %d" % (
                    sprite["name"], len(mesh.get("v", [])), len(mesh.get("i", [])), want))
        elif kind == "Pix2dTiledSprite":
            d = sprite["_dimensions"]
            _, _, w, h = entry["rect"]
            tiles = math.ceil(d["x"] / w) * math.ceil(d["y"] / h)
            if len(mesh.get("v", [])) != 4 * tiles or len(mesh.get("i", [])) != 6 * tiles:
                failures.append("%s: %d vertices, predicted %d" % (sprite["name"], len(mesh.get("v", [])), 4 * tiles))
        checked += 1
    for failure in failures[:20]:
        print(failure)
    print("meshes: %d sprites checked, %d failures" % (checked, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
