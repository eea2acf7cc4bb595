"""What the draw scene must show, worked out from its sources: every
particle's drawing values (colour, size and sheet modules), its quad's
corners in view space by its render mode (or its mesh's triangles), its
texture coordinates and its colour, and where those land in pixels."""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "reference"))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
import make_scenes  # noqa: E402
from particle_curves import MinMaxCurve, Gradient, value01  # noqa: E402
from particle_float import f  # noqa: E402

M32 = 0xFFFFFFFF
SHEET_RANDOM = 0x13740583
MESH_RANDOM = -1135456673


class Camera:
    def __init__(self, screen):
        position, rotation = make_scenes.camera_pose()
        x, y, z, w = rotation
        self.position = position
        # The rotation's columns: the camera's right, up and forward in the world.
        self.right = (1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y))
        self.up = (2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x))
        self.forward = (2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y))
        self.width, self.height = screen
        self.size = screen[1] / (2.0 * make_scenes.PIXELS_PER_UNIT)
        self.ppu = self.height / (2.0 * self.size)
        self.near_width = 2.0 * self.size * self.width / self.height

    def direction(self, d):
        """A world direction in view space (z toward the viewer)."""
        return (dot(d, self.right), dot(d, self.up), -dot(d, self.forward))

    def to_world(self, v):
        """A view-space direction in the world."""
        return tuple(self.right[i] * v[0] + self.up[i] * v[1] - self.forward[i] * v[2] for i in range(3))

    def point(self, p):
        return self.direction(tuple(a - b for a, b in zip(p, self.position)))

    def pixel(self, v):
        """A view-space point to pixels from the bottom left."""
        return (self.width / 2.0 + v[0] * self.ppu, self.height / 2.0 + v[1] * self.ppu)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def add(a, b, s=1.0):
    return tuple(x + s * y for x, y in zip(a, b))


def sample_table(gradient):
    """The optimized gradient: the merged key times, each one's exact colour,
    and the reciprocal spans 2^24 / d + 1."""
    times = sorted(set(gradient.ctimes[:max(gradient.num_colour, 0)] + gradient.atimes[:max(gradient.num_alpha, 0)]))
    colours = [gradient.evaluate(f(t / 65535.0)) for t in times]
    reciprocals = [0] + [(1 << 24) // max(1, times[k] - times[k - 1]) + 1 for k in range(1, len(times))]
    return times, colours, reciprocals


def evaluate_table(table, t):
    times, colours, reciprocals = table
    u = max(0.0, t)
    q = int(f(f(65535.0 if u > 1.0 else f(u * 65535.0)) + 0.5))
    q = max(times[0], min(q, times[-1]))
    for k in range(1, len(times)):
        if times[k] >= q:
            w = ((q - times[k - 1]) * reciprocals[k]) >> 16
            a, b = colours[k - 1], colours[k]
            return [(a[c] + ((b[c] - a[c]) * w >> 8)) & 255 for c in range(4)]
    return [255] * 4


class Particle:
    pass


def load(sources):
    with open(os.path.join(sources, "mainData.json")) as source:
        main = json.load(source)["objects"]
    with open(os.path.join(sources, "sharedassets0.json")) as source:
        shared = {entry["id"]: entry for entry in json.load(source)["objects"]}
    by_id = {entry["id"]: entry for entry in main}
    setter = next(e["fields"] for e in main if e["class"] == "MonoBehaviour" and "owners" in e["fields"])
    systems = [by_id[s["id"]]["fields"] for s in setter["systems"]]
    renderers = []
    for fields in systems:
        owner = by_id[fields["m_GameObject"]["id"]]
        renderer = next(by_id[c["second"]["id"]]["fields"] for c in owner["fields"]["m_Component"] if c["first"] == 199)
        renderers.append(renderer)
    particles = []
    for i, owner in enumerate(setter["owners"]):
        v = [f(x) for x in setter["values"][17 * i:17 * (i + 1)]]
        p = Particle()
        p.system = owner
        p.position, p.velocity, p.axis = tuple(v[0:3]), tuple(v[3:6]), tuple(v[6:9])
        p.size = v[9]
        p.rotation = f(v[10] * f(0.017453292))
        p.start_lifetime = v[12]
        p.lifetime = min(v[11], v[12])
        p.colour = [int(c) for c in v[13:17]]
        p.seed = setter["seeds"][i] & M32
        particles.append(p)
    return systems, renderers, particles, shared


def drawing_values(system, p):
    """The colour, size and sheet position the renderer evaluates."""
    tau = f(f(p.start_lifetime - p.lifetime) / p.start_lifetime)
    colour, size, sheet = list(p.colour), p.size, None
    colour_module = system.get("ColorModule", {})
    if colour_module.get("enabled"):
        gradient = colour_module["gradient"]
        assert gradient["minMaxState"] == 1
        g = evaluate_table(sample_table(Gradient(gradient["maxGradient"])), tau)
        colour = [((g[c] + 1) * colour[c]) >> 8 for c in range(4)]
    size_module = system.get("SizeModule", {})
    if size_module.get("enabled"):
        curve = MinMaxCurve(size_module["curve"])
        assert curve.state == 1 and curve.optimized
        size = f(size * max(0.0, curve.poly_max.evaluate(tau)))
    uv = system.get("UVModule", {})
    if uv.get("enabled"):
        frame = MinMaxCurve(uv["frameOverTime"])
        r1 = value01((p.seed + SHEET_RANDOM) & M32)
        a = f(f(uv.get("cycles", 1.0)) * frame.evaluate(tau, r1))
        sheet = f(a - math.floor(a))
        assert uv.get("animationType", 0) == 0
    return colour, size, sheet, tau


def tile_uv(index, tiles):
    """(u0, u1, vb, vt) of a sheet frame."""
    tiles_x, tiles_y = tiles
    column, row = index % tiles_x, index // tiles_x
    width, height = 1.0 / tiles_x, 1.0 / tiles_y
    u0 = width * column
    vb = (1.0 - height) - height * row
    return u0, u0 + width, vb, vb + height


def sheet_uv(sheet, tiles):
    """The frame's corners, the next frame's, the blend and the frame index."""
    if sheet is None:
        return (0.0, 1.0, 0.0, 1.0), (0.0, 1.0, 0.0, 1.0), 0.0, None
    frames = f(tiles[0] * tiles[1])
    scaled = f(sheet * frames)
    index = int(scaled)
    return tile_uv(index, tiles), tile_uv(index + 1, tiles), scaled - index, index


def corner_uvs(frame):
    u0, u1, vb, vt = frame
    return [(u0, vt), (u1, vt), (u1, vb), (u0, vb)]


def quad(camera, renderer, p, size_drawn, size_limited):
    """The four view-space corners q0..q3 by render mode."""
    mode = renderer["m_RenderMode"]
    c = camera.point(p.position)
    h = 0.5 * size_limited
    if mode == 0:
        cr, sr = math.cos(p.rotation), math.sin(p.rotation)
        d0, d1 = (sr - cr, sr + cr, 0.0), (sr + cr, cr - sr, 0.0)
        return [add(c, d0, h), add(c, d1, h), add(c, d0, -h), add(c, d1, -h)], [d0, d1, neg(d0), neg(d1)]
    if mode == 1:
        vel = camera.direction(p.velocity)
        speed = math.sqrt(dot(vel, vel))
        assert speed * speed > 0.00001
        tail = add(c, vel, -(renderer["m_VelocityScale"] + renderer["m_LengthScale"] * size_drawn / speed))
        sx = c[2] * tail[1] - c[1] * tail[2]
        sy = c[0] * tail[2] - c[2] * tail[0]
        length = math.hypot(sx, sy)
        side = (sx / length, sy / length, 0.0)
        return ([add(c, side, h), add(tail, side, h), add(tail, side, -h), add(c, side, -h)],
                [side, side, neg(side), neg(side)])
    axis_a, axis_b = quad_axes(camera, mode)
    phi = p.rotation + 0.785398
    d1 = add(tuple(a * math.cos(phi) for a in axis_a), axis_b, math.sin(phi))
    d2 = add(tuple(b * math.cos(phi) for b in axis_b), axis_a, -math.sin(phi))
    return [add(c, d1, h), add(c, d2, h), add(c, d1, -h), add(c, d2, -h)], [d1, d2, neg(d1), neg(d2)]


def quad_axes(camera, mode):
    if mode == 3:
        e = camera.direction((0.0, 0.0, 1.0))
        length = math.hypot(e[2], e[0])
        return camera.direction((e[2] / length, 0.0, -e[0] / length)), camera.direction((0.0, 1.0, 0.0))
    return camera.direction((-1.0, 0.0, 0.0)), camera.direction((0.0, 0.0, 1.0))


def vertex_normals(camera, renderer, directions):
    """baseNormal + the inverse view of (cornerNormalWeight x each corner's direction)."""
    mode = renderer["m_RenderMode"]
    theta = renderer.get("m_NormalDirection", 1.0) * 90.0 * 0.0174533
    weight = (0.707107 if mode == 0 else 1.0) * math.cos(theta)
    if mode in (2, 3):
        a, b = quad_axes(camera, mode)
        n = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
        length = math.sqrt(dot(n, n))
        n = tuple(x / length for x in n) if length > 0.00001 else (0.0, 0.0, 0.0)
    else:
        n = camera.to_world((0.0, 0.0, 1.0))
    base = tuple(math.sin(theta) * x for x in n)
    return [add(base, camera.to_world(d), weight) for d in directions]


def neg(v):
    return tuple(-x for x in v)


def rotate(axis, angle, v):
    """v turned by angle about the unit axis (Rodrigues)."""
    c, s = math.cos(angle), math.sin(angle)
    k = axis
    cross = (k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0])
    d = dot(k, v)
    return tuple(v[i] * c + cross[i] * s + k[i] * d * (1 - c) for i in range(3))


def mesh_triangles(camera, renderer, shared, p):
    """The particle's mesh (the choice by its seed) as view-space triangles with the vertex colour."""
    meshes = [renderer[k]["id"] for k in ("m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3")
              if renderer.get(k, {}).get("id")]
    r = value01((p.seed + MESH_RANDOM) & M32)
    step = f(1.0 / len(meshes))
    choice = next(j for j in range(len(meshes)) if r >= f(j * step) and r <= f((j + 1) * step))
    source = shared[meshes[choice]]["mesh"]
    length = math.sqrt(dot(p.axis, p.axis))
    axis = tuple(a / length for a in p.axis) if length > 0.00001 else (0.0, 1.0, 0.0)
    world = [add(p.position, rotate(axis, p.rotation, tuple(p.size * x for x in v))) for v in source["vertices"]]
    corners = [camera.point(v) for v in world]
    colours = source.get("colors32") or [[255, 255, 255, 255]] * len(corners)
    vertices = [(w, [(p.colour[c] * (vc[c] + 1)) >> 8 for c in range(4)], tuple(uv))
                for w, vc, uv in zip(world, colours, source["uv"])]
    indices = source["submeshes"][0]
    triangles = []
    for t in range(0, len(indices), 3):
        triangles.append(([corners[i] for i in indices[t:t + 3]], vertices[indices[t]][1]))
    return choice, triangles, vertices


def predict(sources, screen):
    """Per particle: (system, label, polygons as pixel corner lists, colour or None, uv corners or None, extra)."""
    systems, renderers, particles, shared = load(sources)
    camera = Camera(screen)
    shapes, vertex_runs = [], []
    for n, p in enumerate(particles):
        system, renderer = systems[p.system], renderers[p.system]
        colour, size, sheet, tau = drawing_values(system, p)
        label = "mode %d particle %d" % (renderer["m_RenderMode"], n)
        if renderer["m_RenderMode"] == 4:
            choice, triangles, vertices = mesh_triangles(camera, renderer, shared, p)
            vertex_runs.append({"label": label, "stride": 24, "vertices": vertices})
            for corners, tri_colour in triangles:
                shapes.append({"label": label + " mesh %d" % choice, "pixels": [camera.pixel(v) for v in corners],
                               "colour": tri_colour[:3], "uv": None, "mesh": choice})
            continue
        limit = camera.near_width * renderer.get("m_MaxParticleSize", 0.5)
        limited = min(size, limit)
        corners, directions = quad(camera, renderer, p, size, limited)
        uv = system.get("UVModule", {})
        frame, following, blend, tile = sheet_uv(sheet, (uv.get("tilesX", 1), uv.get("tilesY", 1))
                                                 if uv.get("enabled") else (1, 1))
        shapes.append({"label": label + (" tile %d" % tile if tile is not None else ""),
                       "pixels": [camera.pixel(v) for v in corners],
                       "colour": None if tile is not None else colour[:3], "uv": corner_uvs(frame)})
        normals = vertex_normals(camera, renderer, directions)
        vertex_runs.append({"label": label, "stride": 52, "vertices": [
            (corner, normal, colour, uv_corner, next_uv + (blend, 0.0))
            for corner, normal, uv_corner, next_uv in zip(corners, normals, corner_uvs(frame), corner_uvs(following))]})
    return shapes, vertex_runs
