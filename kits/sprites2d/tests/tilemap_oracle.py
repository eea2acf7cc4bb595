#!/usr/bin/env python3
"""The tile map scenes against a layout written again from the grids.

    tilemap_oracle.py SOURCES LAYOUT LOG SCREENSHOT [2d]

- 4 x 3 chunks a layer, layer objects at z 0 and -0.1, chunk names;
- every chunk mesh: each tile's corners after its turn and mirrors (the
  turn first) about the tile centre, uvs of its sprite, indices (reversed
  for one mirror), colours bilinear between the corner colours, in float32
  as the kit computes them (1e-6; colours within 1/255);
- after one tile cleared, only that chunk's mesh changed;
- GetTileAtPosition and GetTilePosition on the table of points;
- 3D: each chunk's collider mesh keeps the merged corners and the outer
  walls only; a ray down hits the top of each column's highest tile;
- 2D: each chunk's edge polylines equal the merge, the removal of shared
  edges and the chaining done here; the dropped ball rests on the tile top
  plus its radius within 0.02;
- no managed byte over 120 steady refreshes (of the 3D map);
- the picture: every pixel under a tile shows the turned quadrant pattern
  times the corner colours' interpolation (within 2/255).
"""

import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from mesh_oracle import quad  # noqa: E402


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


FLIP_X, FLIP_Y, ROT90 = 0x01000000, 0x02000000, 0x04000000


class Map:
    def __init__(self, layout):
        tm = layout["tilemap"]
        self.tm = tm
        self.W, self.H, self.C = tm["width"], tm["height"], tm["chunk"]
        self.s = f32(tm["tile"])
        self.centre = f32(0.0 + f32(0.5 * self.s))
        self.layers = tm["layers"]
        atlas_s = f32(2.0 * layout["ortho"] / layout["target_height"])
        from tilemap_fixtures import TILE_SPRITES
        self.defs = {}
        for index, name in ((tm["block"], "block"), (tm["dot"], "dot")):
            entry = next(e for e in TILE_SPRITES if e["name"] == name)
            corners, uvs = quad(entry, atlas_s, layout["atlas"][0], layout["atlas"][1])
            self.defs[index] = (corners, uvs, entry)
        self.colours = {(c[0], c[1]): tuple(c[2:]) for c in tm["colours"]}

    def raw(self, layer, x, y):
        return self.layers[layer][x + y * self.W]

    def transform(self, px, py, raw):
        c = self.centre
        dx, dy = f32(px - c), f32(py - c)
        if raw & ROT90:
            dx, dy = dy, -dx
        if raw & FLIP_X:
            dx = -dx
        if raw & FLIP_Y:
            dy = -dy
        return f32(c + dx), f32(c + dy)

    def corner_colour(self, x, y):
        return self.colours.get((x, y), (255, 255, 255, 255))

    def chunk_mesh(self, layer, cx, cy):
        verts, uvs, cols, idx = [], [], [], []
        for ly in range(self.C):
            for lx in range(self.C):
                x, y = cx * self.C + lx, cy * self.C + ly
                if x >= self.W or y >= self.H:
                    continue
                raw = self.raw(layer, x, y)
                if raw == -1:
                    continue
                corners, tuv, _ = self.defs[raw & 0xFFFFFF]
                base = len(verts)
                cc = [self.corner_colour(x + i, y + j) for j in (0, 1) for i in (0, 1)]
                for k, (px, py) in enumerate(corners):
                    vx, vy = self.transform(px, py, raw)
                    verts.append([f32(f32(self.s * lx) + vx), f32(f32(self.s * ly) + vy), 0.0])
                    uvs.append(tuv[k])
                    u = min(1.0, max(0.0, f32(f32(f32(vx - self.centre) + f32(self.s * 0.5)) / self.s)))
                    w = min(1.0, max(0.0, f32(f32(f32(vy - self.centre) + f32(self.s * 0.5)) / self.s)))

                    def lerp(a, b, t):
                        return [f32(f32(p / 255.0) + f32(f32(f32(q / 255.0) - f32(p / 255.0)) * t)) for p, q in zip(a, b)]
                    bottom, top = lerp(cc[0], cc[1], u), lerp(cc[2], cc[3], u)
                    cols.append([f32(b + f32(f32(t - b) * w)) * 255.0 for b, t in zip(bottom, top)])
                quad_indices = [0, 3, 1, 2, 3, 0]
                reverse = bool(raw & FLIP_X) != bool(raw & FLIP_Y)
                idx += [base + i for i in (quad_indices[::-1] if reverse else quad_indices)]
        return verts, uvs, cols, idx


def parse_chunk(line):
    parts = line.split()
    out = {"layer": int(parts[2]), "cx": int(parts[3]), "cy": int(parts[4]), "edges": []}
    key = None
    for token in parts[5:]:
        if token in ("name", "sub", "collider3d", "v", "uv", "c", "i", "edge"):
            key = token
            if key == "edge":
                out["edges"].append([])
            elif key in ("v", "uv", "c", "i", "collider3d"):
                out[key] = []
            continue
        if key == "name":
            out["name"] = token.replace("~", " ")
        elif key == "sub":
            out["sub"] = int(token)
        elif key in ("i", "collider3d"):
            out[key].append(int(token))
        elif key == "edge":
            out["edges"][-1].append([float(v) for v in token.split(",")])
        else:
            out[key].append([float(v) for v in token.split(",")])
    return out


def close(a, b, tolerance=1e-6):
    return len(a) == len(b) and all(abs(p - q) <= tolerance for p, q in zip(a, b))


# The 2D collider passes, as the kit runs them.
def collect_edges(m, cx, cy):
    points, edges = [], []
    forward, backward = [0, 1, 1, 2, 2, 3, 3, 0], [0, 3, 3, 2, 2, 1, 1, 0]
    lo, hi = 0.0, f32(f32(0.16) + f32(0.16))
    lo = f32(f32(0.16) - f32(0.16))
    for ly in range(m.C):
        for lx in range(m.C):
            x, y = cx * m.C + lx, cy * m.C + ly
            raw = m.raw(0, x, y) if x < m.W and y < m.H else -1
            if raw == -1:
                continue
            base = len(points)
            for px, py in ((lo, lo), (hi, lo), (hi, hi), (lo, hi)):
                vx, vy = m.transform(px, py, raw)
                points.append((f32(vx + f32(m.s * lx)), f32(vy + f32(m.s * ly))))
            reverse = bool(raw & FLIP_X) != bool(raw & FLIP_Y)
            edges += [base + e for e in (backward if reverse else forward)]
    return points, edges


def merge(points, indices):
    tol = f32(0.01)

    def cell(v):
        return math.floor(f32(v / tol))
    cells = [(cell(p[0]), cell(p[1])) for p in points]
    order = sorted(range(len(points)), key=lambda i: (cells[i][1], cells[i][0], i))
    out, by_cell, remap = [], {}, [0] * len(points)
    for i in order:
        p = points[i]
        found = -1
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                o = by_cell.get((cells[i][0] + dx, cells[i][1] + dy))
                if o is not None and (found < 0 or o < found) and abs(p[0] - out[o][0]) <= tol and \
                        abs(p[1] - out[o][1]) <= tol:
                    found = o
        if found < 0:
            found = len(out)
            out.append(p)
            by_cell.setdefault(cells[i], found)
        remap[i] = found
    return out, [remap[e] for e in indices]


def drop_shared(indices, size):
    groups = [indices[g:g + size] for g in range(0, len(indices), size)]
    keys = [sorted(g) for g in groups]
    order = sorted(range(len(groups)), key=lambda g: (keys[g], g))
    kept, s = [], 0
    while s < len(order):
        if s + 1 < len(order) and keys[order[s]] == keys[order[s + 1]]:
            s += 2
            continue
        kept += groups[order[s]]
        s += 1
    return kept


def chain(points, edges):
    n = len(edges) // 2
    used = [False] * n
    result = []
    for i in range(n):
        if used[i]:
            continue
        used[i] = True
        a, b = edges[2 * i], edges[2 * i + 1]
        line, end = [a, b], b

        def direction(p, q):
            dx, dy = points[q][0] - points[p][0], points[q][1] - points[p][1]
            length = math.hypot(dx, dy)
            return (dx / length, dy / length) if length else (0.0, 0.0)
        d = direction(a, b)
        grew = True
        while grew:
            grew = False
            for j in range(i + 1, n):
                if used[j] or edges[2 * j] != end:
                    continue
                nd = direction(edges[2 * j], edges[2 * j + 1])
                if nd[0] * d[0] + nd[1] * d[1] > 0.999:
                    line.pop()
                line.append(edges[2 * j + 1])
                used[j] = True
                d, end, grew = nd, edges[2 * j + 1], True
                break
        result.append([points[k] for k in line])
    return result


def predicted_edges(m, cx, cy):
    points, edges = collect_edges(m, cx, cy)
    if len(edges) > 4:
        points, edges = merge(points, edges)
        edges = drop_shared(edges, 2)
    return chain(points, edges)


def predicted_collider3d(m, cx, cy):
    """(vertices, indices) of a chunk's merged collider: every box corner
    (two depths) once; 8 triangles a tile less 4 for each neighbouring pair."""
    corners, tiles = set(), set()
    for ly in range(m.C):
        for lx in range(m.C):
            x, y = cx * m.C + lx, cy * m.C + ly
            if x < m.W and y < m.H and m.raw(0, x, y) != -1:
                tiles.add((lx, ly))
                corners.update({(lx + i, ly + j) for i in (0, 1) for j in (0, 1)})
    pairs = sum(1 for (x, y) in tiles if (x + 1, y) in tiles) + sum(1 for (x, y) in tiles if (x, y + 1) in tiles)
    if not tiles:
        return None
    return 2 * len(corners), 3 * (8 * len(tiles) - 4 * pairs)


def check_pixels(layout, m, atlas_png, shot):
    aw, ah, ach, atlas = read_png(atlas_png)
    width, height, channels, rows = read_png(shot)
    ox, oy = m.tm["origin"]
    ppm = layout["pixels_per_metre"]
    failures, judged = [], 0
    tile_px = m.s * ppm
    for py in range(height):
        ly_world = (height / 2 - (py + 0.5)) / ppm - oy
        for px in range(width):
            lx_world = ((px + 0.5) - width / 2) / ppm - ox
            tx, ty = int(lx_world / m.s), int(ly_world / m.s)
            fx, fy = lx_world / m.s - tx, ly_world / m.s - ty
            if min(abs(fx * tile_px - e) for e in (0, 16, 32)) < 1.0 or \
                    min(abs(fy * tile_px - e) for e in (0, 16, 32)) < 1.0:
                continue
            if tx >= 30 or ty >= 20:
                continue
            colour = None
            for layer in (1, 0):
                raw = m.raw(layer, tx, ty)
                if raw == -1:
                    continue
                # the sprite point shown here: the tile transform undone
                c = m.centre
                dx, dy = fx * m.s - c, fy * m.s - c
                if raw & FLIP_X:
                    dx = -dx
                if raw & FLIP_Y:
                    dy = -dy
                if raw & ROT90:
                    dx, dy = -dy, dx
                qx, qy = (dx + c) / 0.01, (dy + c) / 0.01
                _, _, entry = m.defs[raw & 0xFFFFFF]
                ex, ey, ew, eh = entry["rect"]
                texel = atlas[int(ey + (eh - qy))][int(ex + qx) * ach:int(ex + qx) * ach + 4]
                vertex = [255 - 6 * (tx + fx), 120 + 4 * (ty + fy), 255]
                colour = [texel[k] * vertex[k] / 255.0 for k in range(3)]
                break
            want = colour or [0.0, 0.0, 0.0]
            seen = rows[py][px * channels:px * channels + 3]
            judged += 1
            if any(abs(seen[k] - want[k]) > 2.5 for k in range(3)):
                failures.append("pixel (%d, %d), tile (%d, %d): %s, predicted %s" % (
                    px, py, tx, ty, list(seen), [round(w, 1) for w in want]))
    return failures, judged


def isometric_tile(x, y, sx, sy):
    """The staggered diamond holding the map-local point (x, y) measured
    from the tile origin, by geometry alone: tile (i, j) is the diamond of
    width sx and height 2 sy centred at ((i + 0.5 + 0.5 (j odd)) sx,
    (j + 1) sy). Also how far inside its border the point lies (0 on it)."""
    j0 = math.floor(y / sy) - 1
    best = None
    for j in range(j0 - 1, j0 + 3):
        shift = 0.5 if j % 2 else 0.0
        i0 = math.floor(x / sx - shift)
        for i in range(i0 - 1, i0 + 2):
            cx, cy = (i + 0.5 + shift) * sx, (j + 1) * sy
            depth = 1 - abs(x - cx) / (sx / 2) - abs(y - cy) / sy
            if best is None or depth > best[2]:
                best = (i, j, depth)
    return best


def check_isometric(sx, sy, points, width=4, height=5, origin=(0.25, -0.5)):
    """GetTileFracAtPosition on staggered-diamond maps against geometry;
    points within 1e-4 of a diamond's border are not judged."""
    failures, judged = [], 0
    for point in points:
        px, py, inside, fx, fy = point.split(",")
        i, j, depth = isometric_tile(float(px) - origin[0], float(py) - origin[1], sx, sy)
        if depth < 1e-4:
            continue
        judged += 1
        want = [int(0 <= i < width and 0 <= j < height), i, j]
        got = [int(inside), int(float(fx)), int(float(fy))]
        if got != want:
            failures.append("isometric %gx%g at (%s, %s): %s, the diamond there is %s" % (sx, sy, px, py, got, want))
    print("isometric %gx%g: %d points judged, %d wrong" % (sx, sy, judged, len(failures)))
    if judged < 300:
        failures.append("isometric %gx%g: only %d points judged" % (sx, sy, judged))
    return failures[:5]


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    sources, layout_path, log, shot = sys.argv[1:5]
    two_d = len(sys.argv) == 6
    with open(layout_path) as f:
        layout = json.load(f)
    m = Map(layout)
    chunks, lines = {}, []
    with open(log, errors="replace") as f:
        for line in f:
            if line.startswith("pix2d tm chunk "):
                c = parse_chunk(line[len("pix2d "):])
                chunks[(c["layer"], c["cx"], c["cy"])] = c
            elif line.startswith("pix2d "):
                lines.append(line[len("pix2d "):].split())
    failures = []
    layer_lines = [l for l in lines if l[:2] == ["tm", "layer"]]
    want_layers = [["tm", "layer", "0", "4", "3", "object", "Layer", "0"], ["tm", "layer", "1", "4", "3", "object", "Layer", "1"]]
    zs = [float(l[-1]) for l in layer_lines]
    if [l[:8] for l in layer_lines] != want_layers or not close(zs, [0.0, f32(-0.1)]):
        failures.append("layers: %s" % layer_lines)
    meshes = 0
    for layer in (0, 1):
        for cy in range(3):
            for cx in range(4):
                got = chunks.get((layer, cx, cy))
                verts, uvs, cols, idx = m.chunk_mesh(layer, cx, cy)
                if got is None:
                    failures.append("chunk %d (%d, %d): not printed" % (layer, cx, cy))
                    continue
                if not verts:
                    if got.get("v"):
                        failures.append("chunk %d (%d, %d): vertices where no tile is" % (layer, cx, cy))
                    continue
                meshes += 1
                where = "chunk %d (%d, %d)" % (layer, cx, cy)
                if got.get("name") != "Chunk %d_%d" % (cy, cx) or got.get("sub") != 1:
                    failures.append("%s: name %s, %s submeshes" % (where, got.get("name"), got.get("sub")))
                for key, want in (("v", verts), ("uv", uvs)):
                    g = got.get(key, [])
                    if len(g) != len(want) or not all(close(a, b) for a, b in zip(g, want)):
                        bad = next((k for k, (a, b) in enumerate(zip(g, want)) if not close(a, b)), len(g))
                        failures.append("%s: %s differ at %d of %d/%d: %s, predicted %s" % (
                            where, key, bad, len(g), len(want), g[bad] if bad < len(g) else None,
                            want[bad] if bad < len(want) else None))
                g = got.get("c", [])
                if len(g) != len(cols) or not all(close(a[:3], b[:3], 1.01) for a, b in zip(g, cols)):
                    bad = next((k for k, (a, b) in enumerate(zip(g, cols)) if not close(a[:3], b[:3], 1.01)), len(g))
                    failures.append("%s: colours differ at %d: %s, predicted %s" % (
                        where, bad, g[bad] if bad < len(g) else None, cols[bad] if bad < len(cols) else None))
                if got.get("i") != idx:
                    failures.append("%s: indices differ" % where)
                if layer == 0 and not two_d:
                    want3 = predicted_collider3d(m, cx, cy)
                    if got.get("collider3d") != list(want3):
                        failures.append("%s: collider mesh %s, predicted %s" % (where, got.get("collider3d"), want3))
                if layer == 0 and two_d:
                    want2 = predicted_edges(m, cx, cy)
                    g = got["edges"]
                    if len(g) != len(want2) or not all(len(a) == len(b) and all(close(p, q) for p, q in zip(a, b))
                                                       for a, b in zip(g, want2)):
                        failures.append("%s: %d edge polylines (first %s), predicted %d (first %s)" % (
                            where, len(g), g[0][:4] if g else None, len(want2), want2[0][:4] if want2 else None))
    print("chunk meshes: %d checked" % meshes)

    changed = next((l for l in lines if l[:2] == ["tm", "changed"]), None)
    if changed != ["tm", "changed", str(1 + 1 * 4)]:
        failures.append("after one tile change: %s changed, predicted chunk 5 only" % changed)

    ox, oy = m.tm["origin"]
    for l in lines:
        if l[:2] == ["tm", "at"]:
            lx, ly = float(l[2]), float(l[3])
            wx, wy = f32(f32(lx) + f32(ox)), f32(f32(ly) + f32(oy))
            px, py = f32(wx - f32(ox)), f32(wy - f32(oy))
            fx, fy = f32(px / m.s), f32(py / m.s)
            inside = 0 <= fx < m.W and 0 <= fy < m.H
            want = [int(inside), math.trunc(fx), math.trunc(fy)]
            if [int(v) for v in l[4:7]] != want:
                failures.append("GetTileAtPosition (%s, %s): %s, predicted %s" % (l[2], l[3], l[4:7], want))
        elif l[:2] == ["tm", "position"]:
            x, y = int(l[2]), int(l[3])
            want = [f32(f32(f32(x * m.s) + 0) + f32(ox)), f32(f32(f32(y * m.s) + 0) + f32(oy)), 0.0]
            if not close([float(v) for v in l[4:7]], want, 1e-5):
                failures.append("GetTilePosition (%d, %d): %s, predicted %s" % (x, y, l[4:7], want))
        elif l[:2] == ["tm", "iso"]:
            failures += check_isometric(float(l[2]), float(l[3]), l[4:])
        elif l[:2] == ["tm", "out-of-range"]:
            if l[2:] != ["-1", "-1", "-1"]:
                failures.append("out of range reads: %s" % l[2:])
        elif l[:2] == ["tm", "ray"]:
            if l[3] != "1" or abs(float(l[4]) - float(l[5])) > 1e-3:
                failures.append("ray at column %s: hit %s at %s, the top is %s" % (l[2], l[3], l[4], l[5]))
        elif l[:3] == ["tm", "ball", "rests"]:
            top = float(next(k for k in lines if k[:3] == ["tm", "ball", "column"])[5])
            if abs(float(l[3]) - (top + float(l[5]))) > 0.02:
                failures.append("the ball rests at %s; the top plus its radius is %g" % (l[3], top + float(l[5])))
            print("ball: rests at %s, top %g + radius %s" % (l[3], top, l[5]))
    if two_d and not any(l[:3] == ["tm", "ball", "rests"] for l in lines):
        failures.append("the ball was not printed")
    if not two_d and sum(1 for l in lines if l[:2] == ["tm", "ray"]) != 11:
        failures.append("rays: not all printed")
    # The 2D scene's falling ball is the engine's 2D physics at work; the
    # steady-frame count is judged on the 3D map, whose frames run only the kit.
    garbage = next((l for l in lines if l[0] == "garbage"), None)
    print("garbage: %s" % (" ".join(garbage) if garbage else None))
    if garbage is None or (garbage[1] != "0" and not two_d):
        failures.append("garbage: %s" % garbage)

    pixel_failures, judged = check_pixels(layout, m, os.path.join(sources, "atlas.png"), shot)
    print("pixels: %d judged, %d differ" % (judged, len(pixel_failures)))
    failures += pixel_failures[:20]
    for failure in failures[:40]:
        print(failure)
    sys.exit(1 if failures or judged < 100000 else 0)


if __name__ == "__main__":
    main()
