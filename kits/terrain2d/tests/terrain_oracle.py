#!/usr/bin/env python3
"""The terrain meshes and collider outlines, recomputed from the case table.

Written from the kit's recipes: right-hand vertex normals, Hermite points,
direction runs and the closing run of a closed path, tiles of the body
rectangles chosen by the engine's xorshift128 reseeded from each run's first
point, caps, the fill outline (with the skirt's bottom points or the
inverted frame) and the collider paths. Positions are rounded to 3 decimals
as the mesh builder does. Used as a module by terrain_check.py.
"""

import math
import struct

TOP, LEFT, RIGHT, BOTTOM, NONE = 0, 1, 2, 3, 100
CLOSED_FILL, SKIRT_FILL, EDGE_ONLY, INVERTED_FILL, CLOSED_FILL_ONLY, SKIRT_FILL_ONLY = range(6)

DEFAULTS = {"fillMode": CLOSED_FILL, "fillBaseY": 0.0, "fillZ": 0.05, "splitCorners": True, "smoothPath": False,
            "edgeSubdivisions": 4, "fillSpacing": 1.0, "centerRow": True, "pixelsPerUnit": 64.0,
            "vertexColor": (1, 1, 1, 1), "tileRounding": 0.5, "randomByWorldPosition": False,
            "fillUVOffset": [0.0, 0.0], "edgeSlant": 0.0, "colliderOffsets": [0.0, 0.0, 0.0, 0.0],
            "collidersLeft": True, "collidersRight": True, "collidersTop": True, "collidersBottom": True,
            "colliderThickness": 0.1, "fitColliderCorners": False, "cornerFitLimit": 2.0}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def round3(v):
    # Python's round is halves-to-even on the double, as the builder's Math.Round.
    return f32(round(f32(v), 3))


class XorShift:
    """The engine's script random generator."""

    def __init__(self, seed):
        m = 1812433253
        self.x = seed & 0xffffffff
        self.y = (m * self.x + 1) & 0xffffffff
        self.z = (m * self.y + 1) & 0xffffffff
        self.w = (m * self.z + 1) & 0xffffffff

    def draw(self):
        t = (self.x ^ (self.x << 11)) & 0xffffffff
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & 0xffffffff
        return self.w

    def range_int(self, lo, hi):
        if lo < hi:
            return lo + self.draw() % (hi - lo)
        return lo


def add(a, b): return (a[0] + b[0], a[1] + b[1])
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def mul(a, s): return (a[0] * s, a[1] * s)
def lerp(a, b, t): return a + (b - a) * min(1.0, max(0.0, t))
def lerp2(a, b, t): return (lerp(a[0], b[0], t), lerp(a[1], b[1], t))


def normalised(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n) if n > 1e-5 else (0.0, 0.0)


def classify(d, invert):
    n = (-d[1], d[0])
    if abs(n[1]) < abs(n[0]):
        r = LEFT if n[0] < 0 else RIGHT
    else:
        r = BOTTOM if n[1] < 0 else TOP
    return {TOP: BOTTOM, BOTTOM: TOP, LEFT: RIGHT, RIGHT: LEFT}[r] if invert else r


def get_normal(path, i, closed):
    count = len(path)
    if count < 2:
        return (0.0, 1.0)
    cur = path[0] if closed and i == count - 1 else path[i]
    prev = path[i - 1] if i - 1 >= 0 else (path[count - 2] if closed else sub(cur, sub(path[i + 1], cur)))
    nxt = path[i + 1] if i + 1 <= count - 1 else (path[1] if closed else sub(cur, sub(path[i - 1], cur)))
    a = normalised(sub(prev, cur))
    b = normalised(sub(nxt, cur))
    return normalised(mul(add((-a[1], a[0]), (b[1], -b[0])), 0.5))


def hermite_indices(count, i, closed):
    if closed:
        return (i - 1 if i - 1 >= 0 else count - 2), (i + 1) % count, (i + 2) % count
    c = lambda k: min(max(k, 0), count - 1)
    return c(i - 1), c(i + 1), c(i + 2)


def hermite(y0, y1, y2, y3, t):
    m0 = (y1 - y0) / 2 + (y2 - y1) / 2
    m1 = (y2 - y1) / 2 + (y3 - y2) / 2
    t2, t3 = t * t, t * t * t
    return (2 * t3 - 3 * t2 + 1) * y1 + (t3 - 2 * t2 + t) * m0 + (t3 - t2) * m1 + (-2 * t3 + 3 * t2) * y2


def hermite_slope(y0, y1, y2, y3, t):
    m0 = (y1 - y0) / 2 + (y2 - y1) / 2
    m1 = (y2 - y1) / 2 + (y3 - y2) / 2
    t2 = t * t
    return (6 * t2 - 6 * t) * y1 + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1 + (6 * t - 6 * t2) * y2


def hermite_pt(path, i, t, closed):
    i0, i2, i3 = hermite_indices(len(path), i, closed)
    return tuple(hermite(path[i0][k], path[i][k], path[i2][k], path[i3][k], t) for k in (0, 1))


def hermite_normal(path, i, t, closed):
    t = min(1.0, max(0.0, t))
    i0, i2, i3 = hermite_indices(len(path), i, closed)
    s = tuple(hermite_slope(path[i0][k], path[i][k], path[i2][k], path[i3][k], t) for k in (0, 1))
    return normalised((s[1], -s[0]))


def smooth_segment(path, distance, closed, scales=None):
    points = list(path)
    out_scales = list(scales) if scales is not None else None
    count = len(path)
    if count == 0 or distance <= 0:
        return points, out_scales
    j = 0
    for i in range(count if closed else count - 1):
        nxt = (i + 1) % count
        n = int(math.hypot(*sub(path[nxt], path[i])) / distance)
        for k in range(1, n + 1):
            j += 1
            t = k / (n + 1)
            points.insert(j, hermite_pt(path, i, t, closed))
            if out_scales is not None:
                i0, i2, i3 = hermite_indices(len(scales), i, closed)
                out_scales.insert(j, hermite(scales[i0], scales[i], scales[i2], scales[i3], t))
        j += 1
    return points, out_scales


def direction_of(path, i, invert, closed, overrides, indices=None):
    count = len(indices) if indices is not None else len(path)
    at = (lambda k: path[indices[k]]) if indices is not None else (lambda k: path[k])
    if count <= 0:
        return TOP
    nxt = i + 1
    if i < 0:
        i, nxt = (count - 2, 0) if closed else (0, 1)
    if overrides is not None and len(overrides) >= count and overrides[i] != NONE:
        return overrides[i]
    if nxt > count - 1:
        nxt = count - 1 if closed else i - 1
    return classify(sub(at(nxt), at(i)), invert)


def is_split(path, i, overrides):
    count = len(path)
    if i == 0 or i == count - 1:
        return False
    usable = overrides is not None and len(overrides) >= count
    before = overrides[i - 1] if usable and overrides[i - 1] != NONE else classify(sub(path[i], path[i - 1]), False)
    after = overrides[i] if usable and overrides[i] != NONE else classify(sub(path[i + 1], path[i]), False)
    return before != after


def get_segments(path, overrides, invert, closed):
    runs, run, directions, start = [], [], [], 0
    for i in range(len(path)):
        run.append(i)
        if is_split(path, i, overrides):
            runs.append(run)
            directions.append(direction_of(path, start, invert, closed, overrides))
            run, start = [i], i
    runs.append(run)
    directions.append(direction_of(path, start, invert, closed, overrides))
    return runs, directions


def close_ends(path, runs, directions, split_corners, invert):
    s = runs[0][0]
    sp, sn = path[s], path[runs[0][1]]
    e = runs[-1][-1]
    ep, eb = path[e], path[runs[-1][-2]]
    if not split_corners:
        runs[0].append(s)
        return
    d_last, d_close, d_first = classify(sub(eb, ep), False), classify(sub(ep, sp), False), classify(sub(sp, sn), False)
    a, b = d_last != d_close, d_close != d_first
    if a and b:
        runs.append([e, s])
        directions.append(classify(sub(sp, ep), invert))
    elif a:
        runs[0].insert(0, e)
    elif b:
        runs[-1].append(s)
    else:
        runs[0][0:0] = runs[-1]
        runs.pop()
        directions.pop()


class Terrain:
    """One case: its settings, path and the material's descriptions (in
    normalised units), with the edge and fill texture sizes."""

    def __init__(self, case, material, edge_size, fill_size):
        self.s = dict(DEFAULTS)
        self.s.update(case.get("fields", {}))
        self.points = [tuple(f32(c) for c in p) for p in case["points"]]
        self.closed = case.get("closed", False)
        self.at = case.get("at", [0, 0, 0])
        n = len(self.points)
        self.overrides = list(case.get("overrides", [])) + [NONE] * max(0, n - len(case.get("overrides", [])))
        self.scales = list(case.get("scales", [])) + [1.0] * max(0, n - len(case.get("scales", [])))
        W, H = edge_size
        self.edge_size, self.fill_size = edge_size, fill_size
        self.descs = []
        for d in material:
            def units(r):
                return (r[0] / W, r[1] / H, r[2] / W, r[3] / H)
            self.descs.append(dict(d, bodies=[units(b) for b in d["bodies"]], startCap=units(d["startCap"]),
                                   endCap=units(d["endCap"])))
        ppu = self.s["pixelsPerUnit"]
        self.units = (W / ppu, H / ppu)
        self.inverted = self.s["fillMode"] == INVERTED_FILL

    def desc(self, direction):
        for d in self.descs:
            if d["direction"] == direction:
                return d
        return self.descs[0]

    @staticmethod
    def to_uv(r):
        return (r[0], 1 - r[1] - r[3], r[2], r[3])

    def segments(self, points):
        if self.s["splitCorners"]:
            runs, directions = get_segments(points, self.overrides, self.inverted, self.closed)
        else:
            runs, directions = [list(range(len(points)))], [TOP]
        if self.closed:
            close_ends(points, runs, directions, self.s["splitCorners"], self.inverted)
        return runs, directions

    # ---- the edge strip: one block of vertices and triangles per run ----
    def edge_blocks(self):
        points = list(self.points)
        runs, directions = self.segments(points)
        if len(directions) < len(runs):
            directions.append(self.overrides[-1])
        blocks = []
        for r, run in enumerate(runs):
            d = directions[r]
            if d == NONE:
                d = direction_of(points, 0, self.inverted, False, None, indices=run)
            pts = [points[k] for k in run]
            sc = [self.scales[k] for k in run]
            closed_run = self.closed and len(runs) == 1
            blocks.append(self.segment(pts, sc, closed_run, d))
        return blocks

    def segment(self, pts, sc, closed, direction):
        desc = self.desc(direction)
        verts, uvs, tris = [], [], []
        tile_length = f32(self.to_uv(desc["bodies"][0])[2] * self.units[0])
        rng = XorShift(int(pts[0][0] * 100000.0 + pts[0][1] * 10000.0))
        pts = list(pts)
        n = len(pts)
        start_dir = normalised(sub(pts[1], pts[0]))
        end_dir = normalised(sub(pts[n - 1], pts[n - 2]))
        pts[0] = sub(pts[0], mul(start_dir, desc["capShift"]))
        pts[n - 1] = sub(pts[n - 1], mul(end_dir, desc["capShift"]))
        columns = max(2, self.s["edgeSubdivisions"] + 2)
        for i in range(n - 1):
            length = f32(math.hypot(*sub(pts[i + 1], pts[i])))
            tiles = max(1, math.floor(f32(f32(length / tile_length) + self.s["tileRounding"])))
            for t in range(tiles):
                a, b = t / tiles, (t + 1) / tiles
                self.quad(verts, uvs, tris, pts, i, a, b, columns, closed, desc,
                          lerp(sc[i], sc[i + 1], a), lerp(sc[i], sc[i + 1], b), rng)
        if not closed:
            self.cap(verts, uvs, tris, pts, desc, -1, sc[0])
            self.cap(verts, uvs, tris, pts, desc, 1, sc[n - 1])
        return {"depth": desc["depthOffset"], "v": verts, "uv": uvs, "t": tris}

    def quad(self, verts, uvs, tris, pts, i, a, b, columns, closed, desc, s0, s1, rng):
        smooth, centre, slant = self.s["smoothPath"], self.s["centerRow"], self.s["edgeSlant"]
        n_i, n_j = get_normal(pts, i, closed), get_normal(pts, i + 1, closed)
        cols = []
        for k in range(columns):
            c = k / (columns - 1)
            t = a + c * (b - a)
            p = hermite_pt(pts, i, t, closed) if smooth else lerp2(pts[i], pts[i + 1], t)
            nk = hermite_normal(pts, i, t, closed) if smooth else lerp2(n_i, n_j, t)
            cols.append((p, nk, lerp(s0, s1, c), c))
        if self.s["randomByWorldPosition"]:
            p0 = cols[0][0]
            choice = XorShift(int(p0[0] * 700000.0 + p0[1] * 30000.0)).range_int(0, len(desc["bodies"]))
        else:
            choice = rng.range_int(0, len(desc["bodies"]))
        uv = self.to_uv(desc["bodies"][choice])
        half = uv[3] / 2 * self.units[1]
        offset = -desc["normalOffset"] if self.inverted else desc["normalOffset"]
        v_inner, v_outer = (uv[1] + uv[3], uv[1]) if self.inverted else (uv[1], uv[1] + uv[3])
        prev = None
        z = desc["depthOffset"]
        for p, nk, s, c in cols:
            u = lerp(uv[0], uv[0] + uv[2], c)
            base = len(verts)
            inner = add(p, mul(nk, half * s + offset))
            outer = sub(p, mul(nk, half * s - offset))
            verts += [(inner[0], inner[1], z - slant), (outer[0], outer[1], z + slant)]
            uvs += [(u, v_inner), (u, v_outer)]
            cur = {"inner": base, "outer": base + 1}
            if centre:
                middle = add(p, mul(nk, offset))
                verts.append((middle[0], middle[1], z))
                uvs.append((u, lerp(uv[1], uv[1] + uv[3], 0.5)))
                cur["middle"] = base + 2
            if prev is not None:
                if centre:
                    face(tris, cur["outer"], prev["outer"], prev["middle"], cur["middle"])
                    face(tris, cur["middle"], prev["middle"], prev["inner"], cur["inner"])
                else:
                    face(tris, cur["outer"], prev["outer"], prev["inner"], cur["inner"])
            prev = cur

    def cap(self, verts, uvs, tris, pts, desc, side, scale):
        n = len(pts)
        start = side < 0
        e = 0 if start else n - 1
        d = normalised(sub(pts[0], pts[1])) if start else normalised(sub(pts[n - 1], pts[n - 2]))
        normal = hermite_normal(pts, e, 0, False) if self.s["smoothPath"] else get_normal(pts, e, False)
        p = pts[e]
        offset = -desc["normalOffset"] if self.inverted else desc["normalOffset"]
        rect = desc["startCap"] if start != self.inverted else desc["endCap"]
        uv = self.to_uv(rect)
        width = uv[2] * self.units[0]
        half = uv[3] / 2 * self.units[1] * scale
        u_outer, u_inner, v_inner, v_outer = uv[0], uv[0] + uv[2], uv[1], uv[1] + uv[3]
        if self.inverted:
            u_outer, u_inner, v_inner, v_outer = uv[0] + uv[2], uv[0], uv[1] + uv[3], uv[1]
        if not start:
            u_outer, u_inner = u_inner, u_outer
        q = add(p, mul(d, width))
        z, slant = desc["depthOffset"], self.s["edgeSlant"]
        base = len(verts)
        A, B = add(q, mul(normal, half + offset)), add(p, mul(normal, half + offset))
        verts += [(A[0], A[1], z - slant), (B[0], B[1], z - slant)]
        uvs += [(u_outer, v_inner), (u_inner, v_inner)]
        ia, ib = base, base + 1
        if self.s["centerRow"]:
            C, D = add(q, mul(normal, offset)), add(p, mul(normal, offset))
            vm = uv[1] + uv[3] / 2
            verts += [(C[0], C[1], z), (D[0], D[1], z)]
            uvs += [(u_outer, vm), (u_inner, vm)]
            ic, id_ = base + 2, base + 3
        E, F = sub(p, mul(normal, half - offset)), sub(q, mul(normal, half - offset))
        ie, if_ = len(verts), len(verts) + 1
        verts += [(E[0], E[1], z + slant), (F[0], F[1], z + slant)]
        uvs += [(u_inner, v_outer), (u_outer, v_outer)]
        if self.s["centerRow"]:
            if start:
                face(tris, ia, ib, id_, ic)
                face(tris, ic, id_, ie, if_)
            else:
                face(tris, ib, ia, ic, id_)
                face(tris, id_, ic, if_, ie)
        elif start:
            face(tris, ia, ib, ie, if_)
        else:
            face(tris, ib, ia, if_, ie)

    # ---- the fill ----
    def spacing(self):
        tile = self.to_uv(self.desc(TOP)["bodies"][0])[2] * self.units[0]
        return tile / max(1, self.s["edgeSubdivisions"]) * self.s["fillSpacing"]

    def fill_outline(self):
        """The fill's points (with skirt or frame) and, separately, the
        closed loops whose area the fill covers."""
        points = list(self.points)
        runs, _ = self.segments(points)
        outline = []
        for run in runs:
            pts = [points[k] for k in run]
            if self.s["smoothPath"] and len(run) > 2:
                pts, _ = smooth_segment(pts, self.spacing(), False)
            outline += pts
        loops = [list(outline)]
        if self.s["fillMode"] in (SKIRT_FILL, SKIRT_FILL_ONLY):
            first, last = outline[0], outline[-1]
            base = f32(self.s["fillBaseY"])
            outline += [(last[0], base), (f32(lerp(last[0], first[0], f32(0.33))), base),
                        (f32(lerp(last[0], first[0], f32(0.66))), base), (first[0], base)]
            loops = [list(outline)]
        if self.inverted:
            xs, ys = [p[0] for p in outline], [p[1] for p in outline]
            x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
            w, h = x1 - x0, y1 - y0
            frame = [(x0 - w, y0 - h), (x1 + w, y0 - h), (x1 + w, y1 + h), (x0 - w, y1 + h)]
            outline += frame
            loops.append(frame)
        return outline, loops

    def fill_vertices(self):
        outline, loops = self.fill_outline()
        fu = (self.fill_size[0] / self.s["pixelsPerUnit"], self.fill_size[1] / self.s["pixelsPerUnit"])
        off = self.s["fillUVOffset"]
        verts = [(p[0], p[1], self.s["fillZ"]) for p in outline]
        uvs = [((p[0] + off[0] + self.at[0]) / fu[0], (p[1] + off[1] + self.at[1]) / fu[1]) for p in outline]
        return verts, uvs, loops

    def has_edge(self):
        return self.s["fillMode"] not in (CLOSED_FILL_ONLY, SKIRT_FILL_ONLY)

    def has_fill(self):
        return self.s["fillMode"] != EDGE_ONLY

    # ---- colliders ----
    def collider_run(self, pts, sc, d):
        result = list(pts)
        offsets = self.s["colliderOffsets"]
        for i in range(len(pts) - 1, -1, -1):
            n = hermite_normal(pts, i, 0, False) if self.s["smoothPath"] else get_normal(pts, i, False)
            s = sc[i] if i < len(sc) else 1.0
            if self.s["fillMode"] == EDGE_ONLY:
                result.append(add(pts[i], mul(n, offsets[0] * s)))
                result[i] = sub(result[i], mul(n, offsets[3] * s))
            else:
                result[i] = sub(result[i], mul(n, offsets[d] * s))
        return result

    def collider_paths(self):
        points = list(self.points)
        if self.s["fillMode"] in (SKIRT_FILL, SKIRT_FILL_ONLY):
            first, last = points[0], points[-1]
            points += [(last[0], self.s["fillBaseY"]), (first[0], self.s["fillBaseY"]), first]
        runs, directions = self.segments(points)
        flags = {BOTTOM: "collidersBottom", LEFT: "collidersLeft", TOP: "collidersTop", RIGHT: "collidersRight"}
        result, current = [], []
        for i, run in enumerate(runs):
            d = directions[i]
            if d in flags and not self.s[flags[d]]:
                if current:
                    result.append(current)
                    current = []
                continue
            pts = [points[k] for k in run]
            sc = [self.scales[k] if k < len(self.scales) else 1.0 for k in run]
            if self.s["smoothPath"] and len(pts) > 2:
                pts, sc = smooth_segment(pts, self.spacing(), False, sc)
            current += self.collider_run(pts, sc, d)
        if current:
            result.append(current)
        return result

    def collider(self):
        """The polygon collider's paths as the terrain sets them."""
        paths = self.collider_paths()
        all_flags = all(self.s[k] for k in ("collidersTop", "collidersLeft", "collidersRight", "collidersBottom"))
        if len(paths) <= 1 and all_flags:
            if self.inverted:
                if not paths:
                    return []
                xs, ys = [p[0] for p in paths[0]], [p[1] for p in paths[0]]
                x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
                w, h = x1 - x0, y1 - y0
                return [paths[0], [(x0 - w, y0 - h), (x1 + w, y0 - h), (x1 + w, y1 + h), (x0 - w, y1 + h)]]
            return paths[:1] if paths and paths[0] else []
        out = []
        for path in paths:
            line = list(path)
            for i in range(len(path) - 1, -1, -1):
                line.append(add(line[i], mul(get_normal(line, i, False), self.s["colliderThickness"])))
            out.append(line)
        return out


def slab(paths, depth, invert, removed):
    """The 3D collider: every collider point as a vertex, extruded along z,
    then the faces within 45 degrees of each removed direction dropped."""
    outline = [p for path in paths for p in path]
    n = len(outline)
    verts = [(p[0], p[1], -depth / 2) for p in outline] + [(p[0], p[1], depth / 2) for p in outline]
    tris = []
    for j in range(n - 1):
        if invert:
            face(tris, j, j + n, j + n + 1, j + 1)
        else:
            face(tris, j + 1, j + n + 1, j + n, j)
    if invert:
        face(tris, n - 1, 2 * n - 1, n, 0)
    else:
        face(tris, 0, n, 2 * n - 1, n - 1)
    for direction in removed:
        kept = []
        for t in tris:
            a, b, c = (verts[i] for i in t)
            u = [b[k] - a[k] for k in range(3)]
            v = [c[k] - a[k] for k in range(3)]
            cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            length = math.sqrt(sum(x * x for x in cross))
            if length > 1e-5:
                cosine = sum(cross[k] * direction[k] for k in range(3)) / length
                if math.degrees(math.acos(max(-1.0, min(1.0, cosine)))) < 45:
                    continue
            kept.append(t)
        tris = kept
    return verts, tris


def face(tris, a, b, c, d):
    tris += [(c, b, a), (d, c, a)]


def shoelace(loop):
    return sum(loop[i][0] * loop[(i + 1) % len(loop)][1] - loop[(i + 1) % len(loop)][0] * loop[i][1]
               for i in range(len(loop))) / 2
