#!/usr/bin/env python3
"""Builds the terrain scene, runs it in the player headless and checks it.

    terrain_check.py DATABUILD PLAYER SCENES WORK [terrain|examples]

One run prints every case's mesh, collider paths, the tessellator table,
the document round trips and the ball's resting place, and leaves a
screenshot. Checked here against terrain_oracle.py and Python's json:
  meshes      edge strips and caps per run (runs as a set), fill vertices and
              uvs, fill triangles by area and boundary, sub-meshes, materials
  tessellator the table of outlines against their areas and corners
  colliders   every polygon collider path, and the ball at rest on the ground
  documents   Python-written documents read and written back, exact, also
              under a German locale; bad texts end in managed exceptions
  pixels      points inside the shown strip and fill against the textures
  endless     an endless terrain's window after its start and after a jump
              of its followed body to x 3.5, replayed from the seed
  cases       the probe's own cases: point editing, overrides, the seed,
              the animated material, the builders and the example components
"examples" runs the example components' scene, checks the terrain the
builder laid out from the kit's classes like a case, and follows two animated
materials (Clamp, and PlayNext into a follow-up named in capitals) frame by
frame against the frame rules written here again.
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
import terrain_oracle as oracle  # noqa: E402
from first_frame_check import read_png  # noqa: E402

SCREEN = "480x320@2"
FAILURES = []


def fail(check, text):
    FAILURES.append("%s: %s" % (check, text))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def build(databuild, sources, work):
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit("the data builder refused %s:\n%s%s" % (sources, run.stdout, run.stderr))
    return data


def play(player, data, work, frames, tag, environment=None, shot=None, require=("built", "late")):
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox-" + tag), VELTO_SCREEN=SCREEN)
    env.update(environment or {})
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        # A finger 100 pixels (50 points at @2) right of the centre, for the mouse sway.
        out.write("0 activate\n12 touch-begin 1 290 160\n40 touch-end 1 290 160\n%d quit\n" % (frames - 2))
    # The log and the screenshot are read: no other frame is drawn.
    command = [player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(frames), "-scenario", scenario]
    if shot:
        command += ["-screenshot", shot]
    run = subprocess.run(command, capture_output=True, text=True, timeout=240, env=env)
    text = run.stdout + run.stderr
    with open(os.path.join(work, "player-%s.log" % tag), "w") as out:
        out.write(text)
    if run.returncode != 0:
        sys.exit("the player exited %d:\n%s" % (run.returncode, text[-3000:]))
    for fault in ("Exception", "exception:"):
        if fault in text:
            sys.exit("the player's log reports '%s':\n%s" % (fault, text[-3000:]))
    records = {}
    for line in text.splitlines():
        at = line.find("terrain2d ")
        if at >= 0:
            words = line[at + len("terrain2d "):].split(" ")
            records.setdefault(words[0], []).append(words[1:])
    if any(key not in records for key in require):
        sys.exit("the probe did not finish:\n" + text[-3000:])
    return records


def parse_mesh(words):
    out, key = {}, None
    for token in words[1:]:
        if token in ("v", "uv", "c") or (token.startswith("s") and token[1:].isdigit()):
            key = token
            out[key] = []
        elif key in ("v", "uv", "c"):
            out[key].append(tuple(float(t) for t in token.split(",")))
        else:
            out[key].append(int(token))
    return out


def close(a, b, tolerance):
    return len(a) == len(b) and all(abs(x - y) <= tolerance for x, y in zip(a, b))


def triangles(flat):
    return [tuple(flat[k:k + 3]) for k in range(0, len(flat) - 2, 3)]


def area(tri, verts):
    (ax, ay), (bx, by), (cx, cy) = [verts[i][:2] for i in tri]
    return abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2


def check_edge(name, terrain, got, edge_tris):
    """The probe's edge vertices are the runs' blocks in descending depth
    offset; runs of equal depth offset may come in any order."""
    blocks = sorted(terrain.edge_blocks(), key=lambda b: -b["depth"])
    start, remaining = 0, list(blocks)
    want_tris = []
    while remaining:
        depth = remaining[0]["depth"]
        for block in [b for b in remaining if b["depth"] == depth]:
            n = len(block["v"])
            verts, uvs = got["v"][start:start + n], got["uv"][start:start + n]
            if len(verts) == n and all(close(tuple(oracle.round3(c) for c in w), g, 1.01e-3)
                                       for w, g in zip(block["v"], verts)) and \
                    all(close(w, g, 1e-4) for w, g in zip(block["uv"], uvs)):
                want_tris += [tuple(i + start for i in t) for t in block["t"]]
                start += n
                remaining.remove(block)
                break
        else:
            fail("meshes", "%s: no run matches the edge vertices from %d (%d runs left)" % (name, start, len(remaining)))
            return start
    if sorted(want_tris) != sorted(edge_tris):
        fail("meshes", "%s: the edge triangles differ (%d wanted, %d got)" % (name, len(want_tris), len(edge_tris)))
    return start


def first_index(points, p):
    for i, q in enumerate(points):
        if q == p:
            return i
    raise ValueError(p)


def check_fill(name, terrain, got, base, fill_tris):
    verts, uvs, loops = terrain.fill_vertices()
    gv, guv = got["v"][base:], got["uv"][base:]
    if len(gv) != len(verts):
        fail("meshes", "%s: %d fill vertices, %d wanted" % (name, len(gv), len(verts)))
        return
    for k, (w, g, wu, gu) in enumerate(zip(verts, gv, uvs, guv)):
        if not close(tuple(oracle.round3(c) for c in w), g, 1.01e-3) or not close(wu, gu, 1e-4):
            fail("meshes", "%s: fill vertex %d is %s %s, wanted %s %s" % (name, k, g, gu, w, wu))
            return
    local = [tuple(i - base for i in t) for t in fill_tris]
    if any(i < 0 or i >= len(verts) for t in local for i in t):
        fail("meshes", "%s: a fill triangle indexes outside the fill's vertices" % name)
        return
    points = [(f32(v[0]), f32(v[1])) for v in verts]
    total = sum(area(t, points) for t in local)
    want = abs(oracle.shoelace(loops[0])) if len(loops) == 1 else abs(oracle.shoelace(loops[1])) - abs(oracle.shoelace(loops[0]))
    if abs(total - want) > 1e-4 * want:
        fail("meshes", "%s: the fill triangles cover %.6f, the outline %.6f" % (name, total, want))
    uses = {}
    for t in local:
        for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            key = (min(a, b), max(a, b))
            uses[key] = uses.get(key, 0) + 1
    boundary = {e for e, n in uses.items() if n == 1}
    want_edges = set()
    for loop in loops:
        for k in range(len(loop)):
            a = first_index(points, (f32(loop[k][0]), f32(loop[k][1])))
            b = first_index(points, (f32(loop[(k + 1) % len(loop)][0]), f32(loop[(k + 1) % len(loop)][1])))
            if a != b:
                want_edges.add((min(a, b), max(a, b)))
    if boundary != want_edges:
        fail("meshes", "%s: the fill's boundary edges %s differ from the outline's %s" %
             (name, sorted(boundary ^ want_edges), len(want_edges)))


def check_meshes(layout, records, cases=None):
    meshes = {w[0]: parse_mesh(w) for w in records.get("mesh", []) if w[1:] != ["none"]}
    materials = {w[0]: w[1:] for w in records.get("materials", [])}
    for case in layout["cases"] if cases is None else cases:
        name = case["name"]
        terrain = oracle.Terrain(case, layout["material"], layout["edge"], layout["fill"])
        got = meshes.get(name)
        if got is None:
            fail("meshes", "%s printed no mesh" % name)
            continue
        subs = [got[k] for k in sorted(k for k in got if k.startswith("s"))]
        edge_tris, fill_tris = [], []
        if terrain.has_edge() and terrain.has_fill():
            if len(subs) != 2:
                fail("meshes", "%s has %d sub-meshes, 2 wanted" % (name, len(subs)))
                continue
            fill_tris, edge_tris = triangles(subs[0]), triangles(subs[1])
        elif len(subs) != 1:
            fail("meshes", "%s has %d sub-meshes, 1 wanted" % (name, len(subs)))
            continue
        elif terrain.has_edge():
            edge_tris = triangles(subs[0])
        else:
            fill_tris = triangles(subs[0])
        base = check_edge(name, terrain, got, edge_tris) if terrain.has_edge() else 0
        if terrain.has_fill():
            check_fill(name, terrain, got, base, fill_tris)
        if any(c != (1.0, 1.0, 1.0, 1.0) for c in got["c"]) or len(got["c"]) != len(got["v"]):
            fail("meshes", "%s: the vertex colours are not all white" % name)
        want_materials = {oracle.EDGE_ONLY: ["edge"], oracle.CLOSED_FILL_ONLY: ["fill"],
                          oracle.SKIRT_FILL_ONLY: ["fill"]}.get(terrain.s["fillMode"], ["fill", "edge"])
        if materials.get(name) != want_materials:
            fail("meshes", "%s draws with %s, %s wanted" % (name, materials.get(name), want_materials))
    # The worked cases, by number.
    two = meshes.get("two-point")
    if two and (len(two["v"]) != 8 * 18 + 2 * 6 or len(two["s0"]) != 3 * (8 * 20 + 2 * 4)):
        fail("meshes", "the two-point path is not 8 tiles of 18 vertices and 20 triangles and two caps")
    short = meshes.get("short")
    if short and len(short["v"]) != 18 + 2 * 6:
        fail("meshes", "the short path does not get exactly one tile")
    skirt = meshes.get("skirt")
    if skirt:
        bottom = [v[0] for v in skirt["v"][-4:]]
        if not close(bottom, [4, 2.68, 1.36, 0], 1e-3) or any(abs(v[1] + 1) > 1e-3 for v in skirt["v"][-4:]):
            fail("meshes", "the skirt's bottom points are %s" % skirt["v"][-4:])


def check_tessellator(records):
    rows = {}
    for words in records.get("tess", []):
        name, rest = words[0], words[1:]
        split = rest.index("i")
        points = [tuple(float(t) for t in p.split(",")) for p in rest[1:split]]
        rows[name] = (points, [int(i) for i in rest[split + 1:]])

    def covered(points, indices):
        return sum(area(t, points) for t in triangles(indices))

    def whole(name, count):
        points, indices = rows[name]
        if len(indices) % 3 or any(i < 0 or i >= count for i in indices) or len(points) != count:
            fail("tessellator", "%s: %s is not whole triangles of indices below %d" % (name, indices, count))
            return False
        return True

    want = {"square": 4, "square-inverted": 8, "repeated": 5, "bow-tie": 4, "concave": 5, "empty": 0,
            "empty-inverted": 4}
    missing = set(want) - set(rows)
    if missing:
        fail("tessellator", "rows missing: %s" % sorted(missing))
        return
    for name, count in want.items():
        whole(name, count)
    points, indices = rows["square"]
    if len(indices) != 6 or abs(covered(points, indices) - 1) > 1e-6:
        fail("tessellator", "the square gives %s" % indices)
    points, indices = rows["square-inverted"]
    if points[4:] != [(-1, -1), (2, -1), (2, 2), (-1, 2)]:
        fail("tessellator", "the inverted square's frame is %s" % points[4:])
    if abs(covered(points, indices) - 8) > 1e-6 or any(all(i < 4 for i in t) for t in triangles(indices)):
        fail("tessellator", "the inverted square's ring is %s" % indices)
    points, indices = rows["repeated"]
    if 3 in indices or abs(covered(points, indices) - 4) > 1e-6:
        fail("tessellator", "the repeated point gives %s" % indices)
    points, indices = rows["concave"]
    if abs(covered(points, indices) - abs(oracle.shoelace(points))) > 1e-6:
        fail("tessellator", "the concave outline gives %s" % indices)
    if rows["empty"][1]:
        fail("tessellator", "the empty outline gives %s" % rows["empty"][1])
    points, indices = rows["empty-inverted"]
    if abs(covered(points, indices) - 9) > 1e-6:
        fail("tessellator", "the frame alone gives %s over %s" % (indices, points))


def check_colliders(layout, records):
    got = {}
    for words in records.get("collider", []):
        got.setdefault(words[0], []).append([tuple(float(t) for t in p.split(",")) for p in words[2:]])
    for case in layout["cases"]:
        if case.get("fields", {}).get("use3DCollider"):
            continue
        terrain = oracle.Terrain(case, layout["material"], layout["edge"], layout["fill"])
        want = terrain.collider()
        have = got.get(case["name"], [])
        if len(want) != len(have) or any(len(w) != len(h) or not all(close(a, b, 1e-5) for a, b in zip(w, h))
                                         for w, h in zip(want, have)):
            fail("colliders", "%s: paths %s, wanted %s" % (case["name"], have, want))
    inverted = got.get("inverted", [[], []])
    if len(inverted) < 2 or inverted[1] != [(-2, -2), (4, -2), (4, 4), (-2, 4)]:
        fail("colliders", "the inverted square's frame is %s" % inverted[1:])
    ball = records.get("ball")
    if not ball:
        fail("colliders", "the ball reported nothing")
    else:
        x, y = (float(t) for t in ball[0][0].split(","))
        if abs(y - (-2 + 0.25)) > 0.02:
            fail("colliders", "the ball rests at y %.4f, not on the ground's top at -2 + 0.25" % y)


def check_slabs(layout, records):
    got = {}
    for words in records.get("slab", []):
        split = words.index("i")
        got[words[0]] = (words[1], [tuple(float(t) for t in p.split(",")) for p in words[3:split]],
                         [int(i) for i in words[split + 1:]])
    for case in layout["cases"]:
        fields = case.get("fields", {})
        if not fields.get("use3DCollider"):
            continue
        name = case["name"]
        if name not in got:
            fail("colliders", "%s has no 3D collider mesh" % name)
            continue
        mesh_name, verts, indices = got[name]
        terrain = oracle.Terrain(case, layout["material"], layout["edge"], layout["fill"])
        removed = [d for flag, d in (("collidersTop", (0, 1, 0)), ("collidersLeft", (-1, 0, 0)),
                                     ("collidersRight", (1, 0, 0)), ("collidersBottom", (0, -1, 0)))
                   if not terrain.s[flag]]
        depth = fields.get("colliderDepth", 4)
        paths = terrain.collider_paths()
        want_verts, want_tris = oracle.slab(paths, depth, terrain.inverted, removed)
        if len(verts) != 2 * sum(len(p) for p in paths) or not all(
                close(tuple(oracle.round3(c) for c in w), g, 1.01e-3) for w, g in zip(want_verts, verts)):
            fail("colliders", "%s: the slab's %d vertices are not the outline's %d points twice" %
                 (name, len(verts), sum(len(p) for p in paths)))
        if sorted(triangles(indices)) != sorted(want_tris):
            fail("colliders", "%s: the slab's faces differ (%d wanted, %d got)" % (name, len(want_tris), len(indices) // 3))
        if not mesh_name.startswith("TerrainCollider_"):
            fail("colliders", "%s: the collider mesh is named %s" % (name, mesh_name))


ENDLESS_SEED = 4245  # a cliff in the first window


def unit_float(rng):
    scale = struct.unpack("f", struct.pack("I", 0x34000001))[0]
    return f32((rng.draw() & 0x7FFFFF) * scale)


class Endless:
    """The endless terrain's window replayed from the seed: ten columns of
    1 unit, heights 2..10, steps up to 4, cliffs one time in ten. Every
    rebuild reseeds the generator with its first word (the runs' seed
    saving), so the replay does too."""

    def __init__(self, seed):
        self.rng = oracle.XorShift(seed)
        self.first, self.second, self.centre = [], [], 0

    def next_height(self, right):
        if not self.first:
            return f32(2.0 + (10.0 - 2.0) / 2)
        start = self.second[-1] if right else self.second[0]
        r = unit_float(self.rng)
        return min(10.0, max(2.0, f32(start + f32(f32(f32(r * 2) - 1) * 4))))

    def extend(self, right):
        a = self.next_height(right)
        b = a
        if unit_float(self.rng) < f32(0.1):
            b = self.next_height(right)
        if abs(f32(a - b)) < 3:
            a = b
        if right:
            self.first.append(a)
            self.second.append(b)
        else:
            self.first.insert(0, a)
            self.second.insert(0, b)

    def rebuild(self):
        self.rng = oracle.XorShift(self.rng.x)

    def points(self):
        out = []
        for i, (a, b) in enumerate(zip(self.first, self.second)):
            x = float(self.centre - 5 + i)
            out.append((x, a))
            if a != b:
                out.append((x, b))
        return out


def check_endless(records):
    logged = {w[0]: w[1:] for w in records.get("endless", [])}
    if set(logged) != {"start", "jump"}:
        fail("endless", "the endless terrain logged %s" % sorted(logged))
        return
    want = Endless(ENDLESS_SEED)
    for _ in range(10):
        want.extend(True)
    want.rebuild()
    for step in ("start", "jump"):
        if step == "jump":
            shifts = 0
            while (want.centre + 1) * 1.0 < 3.5:
                want.centre += 1
                want.extend(True)
                want.first.pop(0)
                want.second.pop(0)
                shifts += 1
            want.rebuild()
            if shifts != 3:
                fail("endless", "the jump to 3.5 shifts %d times" % shifts)
        words = logged[step]
        centre = int(words[0])
        first = [f32(float(v)) for v in words[words.index("first") + 1:words.index("second")]]
        second = [f32(float(v)) for v in words[words.index("second") + 1:words.index("points")]]
        points = [tuple(f32(float(t)) for t in p.split(",")) for p in words[words.index("points") + 1:]]
        if centre != want.centre or first != want.first or second != want.second:
            fail("endless", "%s: centre %d, heights %s / %s; %d, %s / %s predicted" %
                 (step, centre, first, second, want.centre, want.first, want.second))
        if points != want.points():
            fail("endless", "%s: the path is %s, %s predicted" % (step, points, want.points()))
        if any(not 2 <= h <= 10 for h in first + second):
            fail("endless", "%s: a height leaves 2..10: %s" % (step, first + second))


def same_values(a, b):
    if isinstance(a, dict):
        return isinstance(b, dict) and list(a) == list(b) and all(same_values(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(same_values(x, y) for x, y in zip(a, b))
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, (int, float)):
        return isinstance(b, (int, float)) and f32(a) == f32(b)
    return a == b


def check_documents(documents, records, tag):
    docs = {w[0]: " ".join(w[1:]) for w in records.get("document", []) if w[0] not in ("bad", "rects")}
    parsed = {}
    for key, text in docs.items():
        try:
            parsed[key] = json.loads(text)
        except ValueError as error:
            fail("documents", "%s (%s) is not JSON: %s: %s" % (key, tag, error, text))
    if set(parsed) != {"path", "settings", "fields", "material", "material-again"}:
        fail("documents", "the documents printed (%s) are %s" % (tag, sorted(parsed)))
    path = {"closed": documents["path"]["closed"], "points": documents["path"]["points"]}
    if "path" in parsed and not same_values(path, parsed["path"]):
        fail("documents", "the path (%s) writes back as %s" % (tag, docs["path"]))
    settings = dict(documents["settings"])
    if "settings" in parsed:
        if list(parsed["settings"]) != list(settings) or not same_values(settings, parsed["settings"]):
            fail("documents", "the settings (%s) write back as %s" % (tag, docs["settings"]))
    if "fields" in parsed:
        fields = parsed["fields"]
        for key in ("fillBaseY", "pixelsPerUnit", "smoothPath", "edgeSubdivisions", "cornerFitLimit"):
            if not same_values(settings[key], fields.get(key)):
                fail("documents", "the field %s (%s) reads %s, %s given" % (key, tag, fields.get(key), settings[key]))
        if fields.get("terrainMaterial", 0) is not None:
            fail("documents", "a null field does not write as JSON null: %s" % fields.get("terrainMaterial"))
    for key in ("material", "material-again"):
        if key in parsed and not same_values(documents["material"], parsed[key]):
            fail("documents", "the %s (%s) writes back as %s" % (key, tag, docs[key]))
    rects = records.get("document", [])
    for words in rects:
        if words[0] != "rects":
            continue
        got = [tuple(float(t) for t in r.split(",")) for r in words[1:]]
        want = [b for s in documents["material"]["segments"] for b in s["bodies"]]
        if len(got) != len(want):
            fail("documents", "%d body rectangles read back, %d written" % (len(got), len(want)))
        for g, w in zip(got, want):
            x0, y0, x1, y1 = (f32(w[k]) for k in ("x0", "y0", "x1", "y1"))
            if g[0] != x0 or g[1] != y0 or abs(g[2] - f32(x1 - x0)) > 2 ** -23 * max(1, abs(x1)) or \
                    abs(g[3] - f32(y1 - y0)) > 2 ** -23 * max(1, abs(y1)):
                fail("documents", "a body rectangle reads back as %s from %s" % (g, w))
    bad = [w[1] for w in records.get("document", []) if w[0] == "bad"]
    if len(bad) != 5 or any(b != "refused" for b in bad):
        fail("documents", "the bad texts end as %s" % bad)
    if "1,5" in docs.get("settings", "") or "-1.5" not in docs.get("settings", ""):
        fail("documents", "the settings (%s) do not write -1.5 as such: %s" % (tag, docs.get("settings")))


def check_pixels(layout, shot):
    width, height, channels, rows = read_png(shot)
    cam_x, cam_y = layout["camera"][0], layout["camera"][1]
    per_pixel = 2 * layout["ortho"] / height

    def pixel_at(wx, wy):
        px = (wx - cam_x) / per_pixel + width / 2
        py = height / 2 - (wy - cam_y) / per_pixel
        return int(math.floor(px)), int(math.floor(py))

    def colour(px, py):
        return tuple(rows[py][px * channels + k] for k in range(3))

    samples = []
    cases = {c["name"]: c for c in layout["cases"]}
    # The strip: tile centres, a quarter above and below the path line.
    strip = oracle.Terrain(cases["two-point"], layout["material"], layout["edge"], layout["fill"])
    block = strip.edge_blocks()[0]
    bodies = [round(u[0] * 256 / 32) for u in block["uv"][0:8 * 18:18]]
    ax, ay = strip.at[0], strip.at[1]
    for t, body in enumerate(bodies):
        for dy in (-0.25, 0.0, 0.25):
            samples.append(((ax + 0.25 + 0.5 * t, ay + dy), layout["edge_colours"][body]))
    for x, tile in ((-0.25, 4), (4.25, 5)):
        samples.append(((ax + x, ay), layout["edge_colours"][tile]))
    # The fill: texel centres of the checker well inside the outline.
    fill = oracle.Terrain(cases["closed-fill"], layout["material"], layout["edge"], layout["fill"])
    fx, fy = fill.at[0], fill.at[1]
    off = fill.s["fillUVOffset"]
    for lx, ly in ((0.8, 0.7), (1.2, 0.7), (0.8, 0.85), (1.2, 0.85), (1.0, 0.78)):
        u = (lx + off[0] + fx) % 1.0
        v = (ly + off[1] + fy) % 1.0
        column, row = u * 64, (1 - v) * 64
        if min(column % 32, 32 - column % 32) < 0.5 or min(row % 32, 32 - row % 32) < 0.5:
            continue
        key = ("u" if row < 32 else "l") + ("l" if column < 32 else "r")
        samples.append(((fx + lx, fy + ly), layout["fill_colours"][key]))
    for (wx, wy), want in samples:
        px, py = pixel_at(wx, wy)
        got = colour(px, py)
        if any(abs(g - w) > 1 for g, w in zip(got, want)):
            fail("pixels", "pixel %d,%d (world %.3f,%.3f) is %s, %s predicted" % (px, py, wx, wy, got, tuple(want)))


def check_reduced(records):
    """The reduced builder over a terrain's mesh: its vertices, uvs and
    colours as they are, and of its triangles and their reversed copies
    those whose normal (computed here in float32) lies 45 degrees or more
    from -z, zero normals included; no tangents, a normal per vertex."""
    reduced = records.get("reduced", [])
    if len(reduced) != 1:
        fail("reduced", "expected one reduced mesh, found %d" % len(reduced))
        return
    name = reduced[0][0]
    full = next((parse_mesh(r) for r in records.get("mesh", []) if r[0] == name), None)
    if full is None:
        fail("reduced", "no full mesh of %s" % name)
        return
    got = parse_mesh(reduced[0])
    for key in ("v", "uv", "c"):
        if got[key] != full[key]:
            fail("reduced", "%s: %s differ from the full mesh's" % (name, key))
    tris = [t for k in sorted(k for k in full if k.startswith("s")) for t in triangles(full[k])]
    candidates = tris + [(a, c, b) for a, b, c in tris]
    verts = full["v"]

    def kept(tri):
        a, b, c = (verts[i] for i in tri)
        u = [f32(b[i] - a[i]) for i in range(3)]
        w = [f32(c[i] - a[i]) for i in range(3)]
        n = [f32(u[1] * w[2] - u[2] * w[1]), f32(u[2] * w[0] - u[0] * w[2]), f32(u[0] * w[1] - u[1] * w[0])]
        length = math.sqrt(sum(x * x for x in n))
        if length <= 1e-5:
            return True
        angle = math.degrees(math.acos(max(-1.0, min(1.0, -n[2] / length))))
        return angle >= 45
    want = [t for t in candidates if kept(t)]
    if triangles(got["s0"]) != want:
        fail("reduced", "%s: %d triangles kept, the rule keeps %d of %d" % (name, len(got["s0"]) // 3, len(want), len(candidates)))
    if not 0 < len(want) < len(candidates):
        fail("reduced", "%s: the direction removes %d of %d triangles: nothing to tell apart" % (name, len(candidates) - len(want), len(candidates)))
    tangents = next(iter(records.get("reduced-tangents", [])), None)
    if tangents is None or tangents[1] != "0" or tangents[3] != str(len(verts)):
        fail("reduced", "%s: tangents and normals %s, wanted none and %d" % (name, tangents, len(verts)))
    print("reduced %s: %d of %d triangles kept" % (name, len(want), len(candidates)))


def check_cases(records):
    cases = records.get("case", [])
    if len(cases) < 20:
        fail("cases", "only %d cases reported" % len(cases))
    for words in cases:
        if words[1] != "ok":
            fail("cases", " ".join(words))


SHEETS = {"idle": [0.1, 0.15, 0.05], "fly": [0.2, 0.2], "land": [0.3]}
WRAPS = {"Clamped": {"idle": "Clamp"}, "Chained": {"idle": "PlayNext"}}
NEXT = {"Chained": "fly"}


def f32_sum(values):
    total = 0.0
    for v in values:
        total = f32(total + f32(v))
    return total


def frame_at(durations, wrap, t):
    if wrap == "Loop":
        t = f32(math.fmod(t, f32_sum(durations)))
    end = 0.0
    for k, d in enumerate(durations):
        end = f32(end + f32(d))
        if end > t:
            return 10 + k
    return 10 + len(durations) - 1


def check_examples(records):
    """Each animator's clock and offset, frame by frame: the offset of the
    cell at the clock before the end check; the animation and the clock
    after it."""
    rows = {}
    for words in records.get("anim", []):
        rows.setdefault(words[0], []).append(words[1:])
    for name in ("Clamped", "Chained"):
        if len(rows.get(name, [])) < 30:
            fail("examples", "%s logged %d frames" % (name, len(rows.get(name, []))))
            continue
        animation, t = "idle", 0.0
        for frame, (logged, delta, after, offset) in enumerate(rows[name]):
            wrap = WRAPS[name].get(animation, "Loop" if animation == "fly" else "Clamp")
            durations = SHEETS[animation]
            t = f32(t + float(delta))
            cell = frame_at(durations, wrap, t)
            want = (f32((cell // 8) * 0.125), float(cell % 8))
            got = tuple(float(v) for v in offset.split(","))
            if not close(got, want, 1e-6):
                fail("examples", "%s shows %s at frame %d (clock %s), cell %d predicted" % (name, got, frame, t, cell))
                break
            total = f32_sum(durations)
            if t > total:
                if wrap == "Loop":
                    t = f32(t - total)
                elif wrap == "Clamp":
                    t = total
                elif name in NEXT:
                    animation, t = NEXT[name], 0.0
            if logged != animation:
                fail("examples", "%s plays %s after frame %d, %s predicted" % (name, logged, frame, animation))
                break
            if abs(float(after) - t) > 1e-6:
                fail("examples", "%s's clock is %s after frame %d, %s predicted" % (name, after, frame, t))
                break
        if name == "Chained" and animation != "fly":
            fail("examples", "the chained animation never went on to \"fly\"")
    # The spawner starts with 0.5 s on its timer: the first copy comes in the
    # frame whose deltas bring the timer to 0 or below, none before.
    spawns = records.get("spawn", [])
    timer, first = f32(0.5), None
    for frame, (delta, copies) in enumerate(spawns):
        timer = f32(timer - float(delta))
        if timer <= 0:
            first = frame
            break
    if first is None or any(int(c) != 0 for _, c in spawns[:first]) or int(spawns[first][1]) != 1:
        fail("examples", "the spawner's copies by frame are %s; the first predicted at frame %s" %
             ([int(c) for _, c in spawns[:12]], first))


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    databuild, player, scenes, work = sys.argv[1:5]
    if len(sys.argv) == 6 and sys.argv[5] == "examples":
        data = build(databuild, os.path.join(scenes, "examples"), work)
        records = play(player, data, work, 90, "examples", require=("anim", "spawn", "mesh"))
        check_examples(records)
        with open(os.path.join(scenes, "examples-layout.json")) as source:
            layout = json.load(source)
        # The terrain the builder laid out from the kit's classes, as a case of the table.
        check_meshes(layout, records, [layout["laid"]])
        for line in FAILURES:
            print(line)
        print("examples check: %d failure(s)" % len(FAILURES))
        sys.exit(1 if FAILURES else 0)
    with open(os.path.join(scenes, "terrain-layout.json")) as source:
        layout = json.load(source)
    with open(os.path.join(scenes, "terrain-documents.json")) as source:
        documents = json.load(source, object_pairs_hook=dict)
    data = build(databuild, os.path.join(scenes, "terrain"), work)
    shot = os.path.join(work, "terrain.png")
    records = play(player, data, work, 240, "run", shot=shot)
    check_meshes(layout, records)
    check_tessellator(records)
    check_colliders(layout, records)
    check_slabs(layout, records)
    check_documents(documents, records, "invariant")
    check_pixels(layout, shot)
    check_cases(records)
    check_reduced(records)
    check_endless(records)
    german = play(player, data, work, 60, "german", environment={"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
    check_documents(documents, german, "de_DE")
    for line in FAILURES:
        print(line)
    print("terrain check: %d failure(s)" % len(FAILURES))
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
