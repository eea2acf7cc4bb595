#!/usr/bin/env python3
"""The legacy draw scene on both devices, read back and checked from its
sources.

    legacy_draw_check.py DATABUILD PLAYER WORK

Six legacy renderers in render modes 0-5 with 4x2 tiles hold the
particles a script gives them; a seventh's animator ages its particles and
colours them by its keys, which show on screen as the packed key blend
predicts from the energies the script reads back in the last frame (the
shot shows the particles as the step before that frame left them, as the
sorted order it reads there does). The screenshot of the third frame, on ES 3
and with -gles2, must show every quad where its render mode puts it (mode
5's axes from the camera's forward): pixels at least one pixel inside it
have the texel of the tile its energy picks (or the particle's colour over
the white texture) within 1/255, pixels one to four pixels outside it are
the background. Mode 2 draws its overlapping particles far to near, and
the script reads them back from the emitter in that order."""

import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "reference"))
from draw_check import INNER, RING, edge_distance, expected_texel, read_png, uv_at  # noqa: E402
from particle_float import f  # noqa: E402
from legacy_model import animator_keys, key_colour  # noqa: E402
import make_scenes  # noqa: E402

STRIDE = 14
SORTED_MODE = 2


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def add(a, b, s=1.0):
    return tuple(x + s * y for x, y in zip(a, b))


class OrthographicView:
    """The scene camera's view space (z toward the viewer) and pixels."""

    def __init__(self, transform, camera, screen):
        x, y, z, w = (transform["m_LocalRotation"][k] for k in "xyzw")
        self.position = tuple(transform["m_LocalPosition"][k] for k in "xyz")
        self.right = (1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y))
        self.up = (2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x))
        self.forward = (2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y))
        self.width, self.height = screen
        size = camera["orthographic size"]
        self.ppu = self.height / (2.0 * size)
        # The near plane's width in world units, which limits particle sizes.
        self.near_width = 2.0 * size * self.width / self.height

    def point(self, p):
        d = tuple(a - b for a, b in zip(p, self.position))
        return (dot(d, self.right), dot(d, self.up), -dot(d, self.forward))

    def pixel(self, v):
        return (self.width / 2.0 + v[0] * self.ppu, self.height / 2.0 + v[1] * self.ppu)


def load(sources):
    with open(os.path.join(sources, "mainData.json")) as source:
        entries = json.load(source)["objects"]
    by_id = {entry["id"]: entry for entry in entries}
    setter = next(e["fields"] for e in entries if e["class"] == "MonoBehaviour" and "owners" in e["fields"])
    camera = next(e["fields"] for e in entries if e["class"] == "Camera")
    owner = by_id[camera["m_GameObject"]["id"]]
    view = OrthographicView(by_id[owner["fields"]["m_Component"][0]["second"]["id"]]["fields"], camera,
                            make_scenes.SCREEN)
    renderers = []
    for reference in setter["emitters"]:
        owner = by_id[by_id[reference["id"]]["fields"]["m_GameObject"]["id"]]
        renderers.append(next(by_id[c["second"]["id"]]["fields"] for c in owner["fields"]["m_Component"]
                              if c["first"] == 26))
    particles = []
    for i, emitter in enumerate(setter["owners"]):
        v = [f(x) for x in setter["values"][STRIDE * i:STRIDE * (i + 1)]]
        particles.append({"emitter": emitter, "position": tuple(v[0:3]), "velocity": tuple(v[3:6]), "size": v[6],
                          "rotation": math.radians(v[7]), "energy": v[8], "start": v[9],
                          "colour": [int(c) for c in v[10:13]]})
    return view, renderers, particles


def tile(renderer, p):
    """The tile's texture rectangle (x, y, w, h) the particle's energy picks."""
    uv = renderer["UV Animation"]
    columns, rows = uv["x Tile"], uv["y Tile"]
    count = columns * rows
    frames = float(int(count * uv["cycles"]))
    a = max(0.0, min(1.0, p["energy"] / p["start"]))
    index = int(frames * (1.0 - a)) % count
    w, h = 1.0 / columns, 1.0 / rows
    return index, (index % columns * w, 1.0 - h - index // columns * h, w, h)


SQUARE = ((-1.0, 1.0), (1.0, 1.0), (1.0, -1.0), (-1.0, -1.0))


def corners(view, renderer, p):
    """The quad's four view-space corners in vertex order."""
    mode = renderer["m_StretchParticles"]
    c = p["position"]
    half = 0.5 * min(p["size"], view.near_width * renderer["m_MaxParticleSize"])
    k, n = math.cos(p["rotation"]), math.sin(p["rotation"])
    if mode in (0, 2):
        vx, vy, vz = view.point(c)
        return [(vx + half * (ax * k + ay * n), vy + half * (ay * k - ax * n), vz) for ax, ay in SQUARE]
    if mode in (4, 5):
        if mode == 4:
            r, u = (1.0, 0.0, 0.0), (0.0, 0.0, 1.0)
        else:
            fx, fz = view.forward[0], view.forward[2]
            length = math.hypot(fz, fx)
            r, u = (fz / length, 0.0, -fx / length), (0.0, 1.0, 0.0)
        return [view.point(add(add(c, r, half * (ax * k + ay * n)), u, half * (ay * k - ax * n))) for ax, ay in SQUARE]
    velocity = p["velocity"]
    speed = math.sqrt(dot(velocity, velocity))
    g = renderer["m_VelocityScale"] + p["size"] * renderer["m_LengthScale"] / speed
    head = view.point(c)
    if mode == 1:
        tail = view.point(add(c, velocity, g))
        dx, dy = tail[0] - head[0], tail[1] - head[1]
        length = math.hypot(dx, dy)
        e = (-dy * half / length, dx * half / length)
    else:
        tail = view.point(add(c, velocity, -g))
        d = tuple(a - b for a, b in zip(head, tail))
        ex, ey = head[1] * d[2] - d[1] * head[2], d[0] * head[2] - head[0] * d[2]
        length = math.hypot(ex, ey)
        e = (ex / length * half, ey / length * half)
    return [(head[0] + e[0], head[1] + e[1], head[2]), (tail[0] + e[0], tail[1] + e[1], tail[2]),
            (tail[0] - e[0], tail[1] - e[1], tail[2]), (head[0] - e[0], head[1] - e[1], head[2])]


def keyed_animator(sources):
    """The keyed emitter's index and its animator's fields."""
    with open(os.path.join(sources, "mainData.json")) as source:
        entries = json.load(source)["objects"]
    by_id = {entry["id"]: entry for entry in entries}
    setter = next(e["fields"] for e in entries if e["class"] == "MonoBehaviour" and "owners" in e["fields"])
    index = setter["keyedEmitter"]
    owner = by_id[by_id[setter["emitters"][index]["id"]]["fields"]["m_GameObject"]["id"]]
    return index, next(by_id[c["second"]["id"]]["fields"] for c in owner["fields"]["m_Component"] if c["first"] == 12)


def predict(sources, keyed_energies):
    """The shapes in each renderer's drawing order, and mode 2's sizes in
    that order. The keyed emitter's particles take the energies the run
    read back, coloured by the animator's keys."""
    view, renderers, particles = load(sources)
    keyed, animator = keyed_animator(sources)
    shapes, sorted_sizes = [], None
    for index, renderer in enumerate(renderers):
        mode = renderer["m_StretchParticles"]
        own = [p for p in particles if p["emitter"] == index]
        if index == keyed:
            for p, energy in zip(own, keyed_energies):
                p["energy"] = energy
                packed = key_colour(animator_keys(animator), p["energy"], p["start"])
                p["colour"] = [(packed >> (8 * k)) & 0xFF for k in range(3)]
        if mode == SORTED_MODE:
            # Ascending view depth without the translation: far to near, equal keys kept in order.
            own = sorted(own, key=lambda p: view.point(p["position"])[2] - view.point((0.0, 0.0, 0.0))[2])
            sorted_sizes = [p["size"] for p in own]
        for n, p in enumerate(own):
            number, (x, y, w, h) = tile(renderer, p)
            sheet = renderer["m_Materials"][0]["id"] != white_material(sources)
            label = "keyed particle %d" % n if index == keyed else "mode %d particle %d tile %d" % (mode, n, number)
            shapes.append({"label": label, "renderer": index,
                           "pixels": [view.pixel(v) for v in corners(view, renderer, p)],
                           "uv": [(x, y + h), (x + w, y + h), (x + w, y), (x, y)],
                           "colour": None if sheet else p["colour"]})
    return shapes, sorted_sizes


def white_material(sources):
    with open(os.path.join(sources, "sharedassets0.json")) as source:
        return next(e["id"] for e in json.load(source)["objects"]
                    if e["class"] == "Material" and e["fields"]["m_Name"] == "Flat")


def check_shot(label, shot, shapes):
    width, height, channels, rows = read_png(shot)
    failures, counts = [], {}

    def pixel(column, row_from_bottom):
        row = rows[height - 1 - row_from_bottom]
        return list(row[column * channels:column * channels + 3])

    for at, shape in enumerate(shapes):
        polygon = shape["pixels"]
        # Later quads of the same renderer are drawn over this one.
        above = [s for s in shapes[at + 1:] if s["renderer"] == shape["renderer"]]
        xs, ys = [p[0] for p in polygon], [p[1] for p in polygon]
        inner = 0
        for row in range(max(0, int(min(ys) - RING - 1)), min(height, int(max(ys) + RING + 2))):
            for column in range(max(0, int(min(xs) - RING - 1)), min(width, int(max(xs) + RING + 2))):
                x, y = column + 0.5, row + 0.5
                d = edge_distance(polygon, x, y)
                if d >= INNER:
                    if any(edge_distance(s["pixels"], x, y) > -INNER for s in above):
                        continue
                    want = shape["colour"] or expected_texel(*uv_at(shape, x, y))
                    if want is None:
                        continue
                    got = pixel(column, row)
                    inner += 1
                    if any(abs(g - w) > 1 for g, w in zip(got, want)) and len(failures) < 30:
                        failures.append("%s, %s: pixel (%d, %d from the bottom) is %s, expected %s" %
                                        (label, shape["label"], column, row, got, want))
                elif -RING <= d <= -INNER:
                    if any(s is not shape and edge_distance(s["pixels"], x, y) > -INNER for s in shapes):
                        continue
                    got = pixel(column, row)
                    if any(got) and len(failures) < 30:
                        failures.append("%s, %s: pixel (%d, %d from the bottom) outside it is %s, not background" %
                                        (label, shape["label"], column, row, got))
        counts[shape["label"]] = inner
        if inner < 30:
            failures.append("%s, %s: only %d inner pixels checked" % (label, shape["label"], inner))
    return failures, sum(counts.values())


def printed_keys(output):
    """The energies of the last 'LegacyDraw keys' line."""
    lines = [line.split() for line in output.splitlines() if line.startswith("LegacyDraw keys")]
    return [f(float(word)) for word in lines[-1][3:]] if lines else None


def printed_order(output):
    """The sizes of the last 'LegacyDraw order' line."""
    lines = [line.split() for line in output.splitlines() if line.startswith("LegacyDraw order")]
    return [f(float(word)) for word in lines[-1][3:]] if lines else None


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    make_scenes.SCENES["legacy-draw"]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    failures, summary, shapes = [], [], []
    for option in ("", "-gles2"):
        label = option or "ES 3"
        shot = os.path.join(work, "legacy-draw%s.png" % option)
        command = [player, "-datafolder", data, "-headless", "-frames", "3", "-screenshot", shot]
        if option:
            command.append(option)
        run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                             env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
        output = run.stdout + run.stderr
        if run.returncode != 0 or not os.path.exists(shot) or "LegacyDraw set" not in output:
            failures.append("%s: the player exited %d without its screenshot\n%s" %
                            (label, run.returncode, output[-2000:]))
            continue
        keyed_energies = printed_keys(output)
        if keyed_energies is None or len(keyed_energies) != 5:
            failures.append("%s: the keyed particles' energies were not read back: %s" % (label, keyed_energies))
            continue
        shapes, sorted_sizes = predict(sources, keyed_energies)
        found, checked = check_shot(label, shot, shapes)
        failures += found
        order = printed_order(output)
        if order != sorted_sizes:
            failures.append("%s: the sorted emitter's particles read back as %s, drawn as %s" %
                            (label, order, sorted_sizes))
        summary.append("%s: %d inner pixels" % (label, checked))
    print("\n".join(failures))
    print("legacy draw scene: %d quads in modes 0-5 and the keyed row, %s" % (len(shapes), "; ".join(summary)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
