"""The gallery's picture predicted from the builder sources and the atlas.

Every sprite is placed by the toolkit's recipes, written here again from
the sources (the atlas entry's rectangles, the sprites' fields), not from
anything the player made: a sprite becomes screen rectangles, each mapping
its pixels onto atlas texels with a vertex colour. Painted in sorting order
over the clear colour, they predict every interior pixel; pixels within
0.01 texel of a texel edge, or within a pixel of a rectangle's edge, are
not judged.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402


def f32(x):
    import struct
    return struct.unpack("f", struct.pack("f", x))[0]


def vertex_colour(colour, premultiplied):
    r, g, b, a = colour
    if premultiplied:
        r, g, b = f32(r * a), f32(g * a), f32(b * a)
    return [int(min(1.0, max(0.0, c)) * 255) for c in (r, g, b, a)]


class Rect:
    """An axis-aligned screen rectangle in world units, x0 < x1 or not (a
    flip), mapping (fx, fy) in 0..1 onto texel coordinates linearly."""

    def __init__(self, x0, y0, x1, y1, t00, t10, t01, colour, premultiplied, order):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.t00, self.t10, self.t01 = t00, t10, t01
        self.colour, self.premultiplied, self.order = colour, premultiplied, order

    def fractions(self, wx, wy):
        fx = (wx - self.x0) / (self.x1 - self.x0)
        fy = (wy - self.y0) / (self.y1 - self.y0)
        return fx, fy

    def texel(self, fx, fy):
        return [self.t00[k] + fx * (self.t10[k] - self.t00[k]) + fy * (self.t01[k] - self.t00[k]) for k in (0, 1)]


def atlas_entry(objects, collection_id):
    for o in objects:
        if o["id"] == collection_id:
            return o["spriteAtlas"]
    raise KeyError(collection_id)


def sprite_info(atlas, name):
    for entry in atlas["sprites"]:
        if entry.get("name") == name:
            return entry
    raise KeyError(name)


def texel_corners(entry):
    """Texel coordinates (x right, y down, in the atlas) of the sprite's drawn
    lower-left, lower-right and upper-left corners, as seen upright."""
    x, y, w, h = entry["rect"]
    if entry.get("rotated"):
        # stored turned: the sprite's left edge is the stored top row
        return (x, y), (x, y + h), (x + w, y)
    return (x, y + h), (x + w, y + h), (x, y)


def drawn_box(entry, s):
    """The drawn quad in sprite space: lower-left corner and size."""
    x, y, w, h = entry["rect"]
    dw, dh = (h, w) if entry.get("rotated") else (w, h)
    ox, oy, uw, uh = entry.get("untrimmed", [0, 0, dw, dh])
    ax, ay = entry.get("anchor", [math.trunc(uw / 2), math.trunc(uh / 2)])
    return (ox - ax) * s, (ay - oy - dh) * s, dw * s, dh * s


def rects_of(sprite, objects, layout, s):
    atlas = atlas_entry(objects, sprite["collection"])
    if "size" in atlas:
        s = 2.0 * atlas["size"]["orthoSize"] / atlas["size"]["targetHeight"]
    entry = sprite_info(atlas, sprite["sprite"])
    premultiplied = atlas.get("premultipliedAlpha", False)
    c = sprite.get("_color", {"r": 1, "g": 1, "b": 1, "a": 1})
    colour = vertex_colour((c["r"], c["g"], c["b"], c["a"]), premultiplied)
    sc = sprite.get("_scale", {"x": 1, "y": 1, "z": 1})
    px, py, _ = sprite["position"]
    t00, t10, t01 = texel_corners(entry)
    kind = sprite["kind"]
    out = []

    def lerp2(a, b, f):
        return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)

    def texel_at(fx, fy):
        base = lerp2(t00, t10, fx)
        return (base[0] + (t01[0] - t00[0]) * fy, base[1] + (t01[1] - t00[1]) * fy)

    def add(x0, y0, x1, y1, fx0, fy0, fx1, fy1):
        out.append(Rect(px + x0 * sc["x"], py + y0 * sc["y"], px + x1 * sc["x"], py + y1 * sc["y"],
                        texel_at(fx0, fy0), texel_at(fx1, fy0), texel_at(fx0, fy1), colour, premultiplied,
                        sprite["order"]))

    if kind == "Pix2dSprite":
        x0, y0, w, h = drawn_box(entry, s)
        add(x0, y0, x0 + w, y0 + h, 0, 0, 1, 1)
    elif kind == "Pix2dClippedSprite":
        x0, y0, w, h = drawn_box(entry, s)
        lo, hi = sprite["_clipBottomLeft"], sprite["_clipTopRight"]
        add(x0 + w * lo["x"], y0 + h * lo["y"], x0 + w * hi["x"], y0 + h * hi["y"], lo["x"], lo["y"], hi["x"], hi["y"])
    elif kind == "Pix2dSlicedSprite":
        dim = sprite["_dimensions"]
        W, H = dim["x"] * s, dim["y"] * s
        _, _, w, h = drawn_box(entry, s)
        left, right = sprite["borderLeft"] * w, sprite["borderRight"] * w
        bottom, top = sprite["borderBottom"] * h, sprite["borderTop"] * h
        xs, ys = (0, left, W - right, W), (0, bottom, H - top, H)
        us = (0, sprite["borderLeft"], 1 - sprite["borderRight"], 1)
        vs = (0, sprite["borderBottom"], 1 - sprite["borderTop"], 1)
        for r in range(3):
            for col in range(3):
                if r == 1 and col == 1 and sprite.get("_borderOnly"):
                    continue
                add(xs[col], ys[r], xs[col + 1], ys[r + 1], us[col], vs[r], us[col + 1], vs[r + 1])
    elif kind == "Pix2dTiledSprite":
        dim = sprite["_dimensions"]
        W, H = dim["x"] * s, dim["y"] * s
        _, _, w, h = drawn_box(entry, s)
        y = 0.0
        while y < H - 1e-9:
            x = 0.0
            fy = min(1.0, (H - y) / h)
            while x < W - 1e-9:
                fx = min(1.0, (W - x) / w)
                add(x, y, x + w * fx, y + h * fy, 0, 0, fx, fy)
                x += w
            y += h
    else:
        raise ValueError(kind)
    return out


def check(sources, layout_path, shot):
    with open(os.path.join(sources, "mainData.json")) as f:
        objects = json.load(f)["objects"]
    with open(layout_path) as f:
        layout = json.load(f)
    return check_objects(objects, layout, os.path.join(sources, "atlas.png"), shot)


def check_objects(objects, layout, atlas_png, shot):
    """The screenshot against the layout's sprites over the atlas entries of
    objects; answers the pixels judged and the failures."""
    s = 2.0 * layout["ortho"] / layout["target_height"]
    aw, ah, ach, atlas_rows = read_png(atlas_png)
    width, height, channels, rows = read_png(shot)
    ppm = layout["pixels_per_metre"]
    rects = []
    for sprite in layout["sprites"]:
        rects += rects_of(sprite, objects, layout, s)
    rects.sort(key=lambda r: r.order)
    background = [round(c * 255) for c in layout["background"]]
    judged, failures, edge = 0, [], 1.0 / ppm
    bounds = [(r, min(r.x0, r.x1), max(r.x0, r.x1), min(r.y0, r.y1), max(r.y0, r.y1)) for r in rects]
    for py in range(height):
        wy = (height / 2 - (py + 0.5)) / ppm
        # A rectangle the row lies beyond (with its edge band) touches no pixel of it.
        row = [b for b in bounds if not (wy < b[3] - edge or wy > b[4] + edge)]
        for px in range(width):
            wx = (px + 0.5 - width / 2) / ppm
            colour = [float(c) for c in background]
            skip, blended, covered = False, False, False
            for r, lo_x, hi_x, lo_y, hi_y in row:
                if wx < lo_x - edge or wx > hi_x + edge:
                    continue
                if wx < lo_x + edge or wx > hi_x - edge or wy < lo_y + edge or wy > hi_y - edge:
                    skip = True
                    continue
                covered = True
                fx, fy = r.fractions(wx, wy)
                tx, ty = r.texel(fx, fy)
                if abs(tx - round(tx)) < 0.01 or abs(ty - round(ty)) < 0.01:
                    skip = True
                    continue
                texel = atlas_rows[int(ty)][int(tx) * ach:int(tx) * ach + 4]
                src = [texel[k] / 255.0 * r.colour[k] / 255.0 for k in range(4)]
                a = src[3]
                if r.premultiplied:
                    colour = [src[k] * 255 + colour[k] * (1 - a) for k in range(3)]
                else:
                    colour = [src[k] * a * 255 + colour[k] * (1 - a) for k in range(3)]
                blended = blended or a < 1
            if skip:
                continue
            judged += 1
            seen = rows[py][px * channels:px * channels + 3]
            tolerance = 2.5 if blended else 1.5
            if any(abs(seen[k] - colour[k]) > tolerance for k in range(3)):
                failures.append("pixel (%d, %d): %s, predicted %s%s" % (
                    px, py, list(seen), [round(c, 1) for c in colour], "" if covered else " (clear colour)"))
    return judged, failures


def main():
    sources, layout, shot = sys.argv[1:4]
    judged, failures = check(sources, layout, shot)
    for failure in failures[:30]:
        print(failure)
    print("gallery: %d pixels judged, %d differ" % (judged, len(failures)))
    sys.exit(1 if failures or judged < 100000 else 0)


if __name__ == "__main__":
    main()
