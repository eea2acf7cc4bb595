#!/usr/bin/env python3
"""The demo scene as the player draws it, checked pixel by pixel from outside.

    camera_scene_check.py PLAYER DATA ASSETS WORK

Runs the player headless over DATA (the Data folder the build made from
ASSETS) on each device with -screenshot, decodes the PNG with zlib alone and
holds the pixels of a grid against what this script works out from the
builder's JSON sources in ASSETS alone: each camera's projection and
viewport, the meshes, sprites and materials, the lights, the ambient, the
fog and the sky.

What is drawn, in the engine's terms:
- A forward camera lights meshes per pixel (Assets/Shaders/Lit.shader):
  colour x (ambient + 2 x sun x N.L) from the base pass, then for each point
  light whose range reaches the object's bounds, colour x 2 x light x N.L x
  curve(d^2 / r^2) from its additive pass; curve is the render settings'
  attenuation: 1 / (1 + 25 x), faded to 0 between x = 0.64 and 1.
- A vertex-lit camera lights them per vertex, as the device's fixed
  function does: colour x ambient / 2 + each light's colour x light x N.L x
  1 / (1 + 25 d^2 / r^2), each light clamped to 1, interpolated over the
  triangle and doubled by the combiner.
- Fog (the render settings' mode) is worked out at each vertex from the
  clip-space depth and interpolated; the base pass mixes towards the fog
  colour, the additive passes towards black. Each pass is written as 8 bits.
- The sky is the face of the cube around the eye that the ray meets, in the
  face colours of the sky material; a solid clear is the background colour.
- A sprite is its texel (bilinear, from the PNG) times its 8-bit colour and
  the material's tint, fogged, blended by its alpha.

The demo's GUI (GUIDemo.cs) draws inside the box its source gives; grid
points under it are left out. A grid pixel is compared only when the rays
MARGIN pixels around it meet the same surface with colours within EDGE of
each other, so no pixel on an edge (of an object, a sky face, a texel colour
or a viewport) counts. Writes
WORK/expected.png, one pixel a grid point (grey where left out), to look at.
"""

import json
import math
import os
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "Runtime", "camera", "projection", "tests", "fixtures"))
from camera_reference import inverse, rotation_matrix, rounded  # noqa: E402
from first_frame_check import read_png  # noqa: E402

TOLERANCE = 2  # of 255, per channel
STEP = 6  # pixels between grid points
MARGIN = 2.5  # pixels around a grid point that must show the same surface
EDGE = 4.0 / 255  # the largest colour change allowed within that margin
FRAMES = 10
# A light's range this close to an object's bounds could go either way in the engine's culling.
TOUCH_MARGIN = 0.25

LIT_SHADER = "Shaders/Lit.shader"
SKY_SHADER = "Shaders/Sky-SixColors.shader"
# The sky material's colours in the order of the sky's faces: +z, -z, +x, -x, +y, -y.
SKY_FACES = ["_FrontColor", "_BackColor", "_RightColor", "_LeftColor", "_UpColor", "_DownColor"]
BUILTIN_PREFIX = "library/"


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def scale(a, s):
    return [a[i] * s for i in range(3)]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalized(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1.0 / length) if length > 0 else [0.0, 0.0, 0.0]


def clamp01(x):
    return min(1.0, max(0.0, x))


def to_byte(x):
    """A colour channel as an 8-bit target stores it."""
    return math.floor(clamp01(x) * 255 + 0.5)


def stored(colour):
    return [to_byte(c) / 255.0 for c in colour]


def transform_point(m, p):
    return [m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3] for r in range(3)]


def transform_vector(m, v):
    return [m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2] for r in range(3)]


def mat_mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(4)) for c in range(4)] for r in range(4)]


def attenuation_curve(x):
    """The render settings' light attenuation over squared distance / squared range."""
    if x > 1:
        return 0.0
    value = 1.0 / (1.0 + 25.0 * x)
    return value if x < 0.64 else value * (1.0 - (x - 0.64) / 0.36)


class Sources:
    """The builder's source files, by the serialized file each one makes."""

    def __init__(self, folder):
        self.folder = folder
        self.files = {}
        for name in sorted(os.listdir(folder)):
            if name.endswith(".json"):
                with open(os.path.join(folder, name)) as source:
                    data = json.load(source)
                self.files[data.get("file", name[:-len(".json")])] = {o["id"]: o for o in data["objects"]}

    def resolve(self, file, reference):
        """(file, object) that a reference from an object of file names."""
        target = reference.get("file", file)
        if target not in self.files and target.startswith(BUILTIN_PREFIX):
            target = target[len(BUILTIN_PREFIX):]
        return target, self.files[target][reference["id"]]

    def components(self, file, game_object):
        return [self.resolve(file, c["second"])[1] for c in game_object["fields"]["m_Component"]]


def vector_field(fields, name, default):
    value = fields.get(name)
    return [value["x"], value["y"], value["z"]] if value is not None else default


def colour_field(fields, name):
    value = fields[name]
    return [value["r"], value["g"], value["b"], value.get("a", 1.0)]


def local_matrix(fields):
    rotation = fields.get("m_LocalRotation", {"x": 0, "y": 0, "z": 0, "w": 1})
    if "euler" in rotation:
        raise ValueError("transform %s gives Euler angles; this check reads quaternions" % fields)
    r = rotation_matrix([rotation["x"], rotation["y"], rotation["z"], rotation["w"]])
    p = vector_field(fields, "m_LocalPosition", [0.0, 0.0, 0.0])
    s = vector_field(fields, "m_LocalScale", [1.0, 1.0, 1.0])
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], p[i]] for i in range(3)] + [[0.0, 0.0, 0.0, 1.0]]


def material_colours(material):
    return {entry["first"]["name"]: colour_field(entry, "second")
            for entry in material["fields"]["m_SavedProperties"]["m_Colors"]}


def shader_source(sources, file, material):
    _, shader = sources.resolve(file, material["fields"]["m_Shader"])
    return shader.get("tintora")


class Body:
    """A drawn mesh: world-space triangles with their vertex normals."""

    def __init__(self, name, layer, matrix, mesh, albedo):
        self.name, self.layer, self.albedo = name, layer, albedo
        normal_matrix = inverse(matrix)
        positions = [transform_point(matrix, v) for v in mesh["vertices"]]
        # Normals go by the inverse transpose, as the renderer's scaled copy takes them.
        normals = [normalized([sum(normal_matrix[k][r] * n[k] for k in range(3)) for r in range(3)])
                   for n in mesh["normals"]]
        indices = mesh["submeshes"][0]
        self.triangles = []
        for t in range(0, len(indices), 3):
            corners = indices[t:t + 3]
            a, b, c = (positions[i] for i in corners)
            face = normalized(cross(sub(b, a), sub(c, a)))
            plane = tuple(round(x, 3) for x in face + [dot(face, a)])
            self.triangles.append(([positions[i] for i in corners], [normals[i] for i in corners], plane))
        self.low = [min(p[i] for p in positions) for i in range(3)]
        self.high = [max(p[i] for p in positions) for i in range(3)]
        # The mesh's own bounds carried into the world: what the shown log projects.
        local = mesh["vertices"]
        low = [min(p[i] for p in local) for i in range(3)]
        high = [max(p[i] for p in local) for i in range(3)]
        self.bounds = [transform_point(matrix, [(low, high)[(k >> i) & 1][i] for i in range(3)]) for k in range(8)]

    def corners(self):
        return [[(self.low, self.high)[(k >> i) & 1][i] for i in range(3)] for k in range(8)]

    def hit(self, origin, direction):
        """(t, triangle, weights) of the nearest front face the ray meets, or None."""
        best = None
        for triangle in self.triangles:
            (a, b, c), _, _ = triangle
            e1, e2 = sub(b, a), sub(c, a)
            p = cross(direction, e2)
            det = dot(e1, p)
            # The builder winds faces so that (b - a) x (c - a) points out; the back is culled.
            if det <= 1e-12:
                continue
            s = sub(origin, a)
            u = dot(s, p) / det
            if u < 0 or u > 1:
                continue
            q = cross(s, e1)
            v = dot(direction, q) / det
            if v < 0 or u + v > 1:
                continue
            t = dot(e2, q) / det
            if t > 0 and (best is None or t < best[0]):
                best = (t, triangle, (1 - u - v, u, v))
        return best


class SpriteBody:
    """A sprite's rectangle in its transform's plane, with its texture and colour."""

    def __init__(self, name, layer, matrix, rect, texture, colour):
        self.name, self.layer, self.matrix, self.rect = name, layer, matrix, rect
        self.inverse = inverse(matrix)
        self.texture, self.colour = texture, colour
        x0, y0, x1, y1 = rect
        points = [transform_point(matrix, [x, y, 0.0]) for x in (x0, x1) for y in (y0, y1)]
        self.low = [min(p[i] for p in points) for i in range(3)]
        self.high = [max(p[i] for p in points) for i in range(3)]
        self.points = points
        # A sprite's bounds: its rectangle, SPRITE_DEPTH deep on either side of its plane.
        self.bounds = [transform_point(matrix, [x, y, z]) for x in (x0, x1) for y in (y0, y1)
                       for z in (-SPRITE_DEPTH, SPRITE_DEPTH)]

    def corners(self):
        return self.points

    def hit(self, origin, direction):
        """(t, u, v) where the ray meets the rectangle (both sides drawn), or None."""
        o = transform_point(self.inverse, origin)
        d = transform_vector(self.inverse, direction)
        if abs(d[2]) < 1e-12:
            return None
        t = -o[2] / d[2]
        x, y = o[0] + d[0] * t, o[1] + d[1] * t
        x0, y0, x1, y1 = self.rect
        if t <= 0 or not (x0 <= x <= x1 and y0 <= y <= y1):
            return None
        return t, (x - x0) / (x1 - x0), (y - y0) / (y1 - y0)


class Texture:
    """A PNG's texels, sampled as a bilinear, clamped texture (v = 0 at the bottom row)."""

    def __init__(self, path):
        self.width, self.height, channels, rows = read_png(path)
        self.texels = [[[row[x * channels + c] / 255.0 for c in range(3)] +
                        [row[x * channels + 3] / 255.0 if channels == 4 else 1.0] for x in range(self.width)]
                       for row in reversed(rows)]

    def sample(self, u, v):
        fx, fy = u * self.width - 0.5, v * self.height - 0.5
        x0, y0 = math.floor(fx), math.floor(fy)
        ax, ay = fx - x0, fy - y0

        def texel(x, y):
            return self.texels[min(max(y, 0), self.height - 1)][min(max(x, 0), self.width - 1)]

        result = []
        for c in range(4):
            top = texel(x0, y0 + 1)[c] * (1 - ax) + texel(x0 + 1, y0 + 1)[c] * ax
            bottom = texel(x0, y0)[c] * (1 - ax) + texel(x0 + 1, y0)[c] * ax
            result.append(bottom * (1 - ay) + top * ay)
        return result


class Light:
    def __init__(self, name, fields, matrix):
        self.name = name
        self.kind = {1: "directional", 2: "point"}.get(fields["m_Type"])
        if self.kind is None:
            raise ValueError("light %s: only directional and point lights are worked out here" % name)
        colour = colour_field(fields, "m_Color")
        self.colour = [c * fields["m_Intensity"] for c in colour[:3]]
        self.position = [matrix[i][3] for i in range(3)]
        self.forward = normalized(transform_vector(matrix, [0.0, 0.0, 1.0]))
        self.range = fields.get("m_Range", 10.0)

    def touches(self, body):
        """Whether the light's range reaches the body's world bounds; raises when too close to call."""
        if self.kind == "directional":
            return True
        nearest = [min(max(self.position[i], body.low[i]), body.high[i]) for i in range(3)]
        distance = math.sqrt(dot(sub(nearest, self.position), sub(nearest, self.position)))
        if abs(distance - self.range) < TOUCH_MARGIN:
            raise ValueError("%s's range ends %.3f from %s's bounds: too close to say whether it lights it" %
                             (self.name, distance - self.range, body.name))
        return distance < self.range


class Camera:
    def __init__(self, name, fields, matrix, width, height):
        self.name = name
        if fields["orthographic"]:
            raise ValueError("camera %s: only perspective cameras are worked out here" % name)
        self.clear = fields["m_ClearFlags"]
        self.background = colour_field(fields, "m_BackGroundColor")
        rect = fields["m_NormalizedViewPortRect"]
        self.viewport = rounded((rect["x"] * width, rect["y"] * height, rect["width"] * width,
                                 rect["height"] * height))
        self.near, self.far = fields["near clip plane"], fields["far clip plane"]
        self.tan = math.tan(math.radians(fields["field of view"]) / 2)
        self.depth = fields["m_Depth"]
        self.mask = fields["m_CullingMask"]["m_Bits"]
        self.vertex_lit = fields["m_RenderingPath"] == 0
        self.position = [matrix[i][3] for i in range(3)]
        axes = [normalized([matrix[r][c] for r in range(3)]) for c in range(3)]
        self.right, self.up, self.forward = axes
        self.aspect = self.viewport[2] / self.viewport[3]
        # The projection's own aspect: the viewport's before the device rounds it to whole pixels.
        self.projection_aspect = rect["width"] * width / (rect["height"] * height)

    def contains(self, x, y):
        vx, vy, vw, vh = self.viewport
        return vx <= x < vx + vw and vy <= y < vy + vh

    def ray(self, x, y):
        """The eye's ray through window point (x, y), scaled so that t is the view depth."""
        vx, vy, vw, vh = self.viewport
        nx = (x - vx) / vw * 2 - 1
        ny = (y - vy) / vh * 2 - 1
        return add(self.forward, add(scale(self.right, nx * self.aspect * self.tan), scale(self.up, ny * self.tan)))

    def clip_depth(self, point):
        """gl_Position.z of a world point: what the fog is worked out from."""
        depth = dot(sub(point, self.position), self.forward)
        n, f = self.near, self.far
        return (f + n) / (f - n) * depth - 2 * f * n / (f - n)

    def screen_box(self, body, corners=None, aspect=None):
        """The window rectangle that a body's bounds (or those corners) cover, or None when it crosses the eye
        plane; through the projection's aspect when given, else the rounded viewport's."""
        aspect = aspect or self.aspect
        xs, ys = [], []
        for corner in corners or body.corners():
            rel = sub(corner, self.position)
            depth = dot(rel, self.forward)
            if depth <= 1e-3:
                return None
            vx, vy, vw, vh = self.viewport
            xs.append(vx + vw * (dot(rel, self.right) / (depth * self.tan * aspect) + 1) / 2)
            ys.append(vy + vh * (dot(rel, self.up) / (depth * self.tan) + 1) / 2)
        return min(xs), min(ys), max(xs), max(ys)


class Scene:
    """The first scene of the sources: cameras, bodies, sprites, lights,
    render settings and the GUI drawn over them."""

    def add_gui(self, file, fields, height):
        """The demo's GUI box (GUIDemo.cs draws everything inside it), in GUI
        pixels, y down."""
        _, script = self.sources.resolve(file, fields["m_Script"])
        if script["fields"]["m_ClassName"] == "GUIDemo":
            box = fields["boxRect"]
            self.gui_rects.append((box["x"], height - box["y"] - box["height"], box["width"], box["height"]))

    def under_gui(self, x, y):
        return any(gx - MARGIN <= x < gx + gw + MARGIN and gy - MARGIN <= y < gy + gh + MARGIN
                   for gx, gy, gw, gh in self.gui_rects)

    def __init__(self, sources, width, height):
        self.sources = sources
        self.height = height
        file = "mainData"
        objects = sources.files[file]
        settings = [o for o in objects.values() if o["class"] == "RenderSettings"]
        if len(settings) != 1:
            raise ValueError("the scene holds %d RenderSettings, not 1" % len(settings))
        fields = settings[0]["fields"]
        self.ambient = colour_field(fields, "m_AmbientLight")[:3]
        self.fog_mode = fields.get("m_FogMode", 3) if fields.get("m_Fog", False) else 0
        self.fog_colour = colour_field(fields, "m_FogColor")[:3] if self.fog_mode else [0.0, 0.0, 0.0]
        self.fog_density = fields.get("m_FogDensity", 0.01)
        self.fog_start, self.fog_end = fields.get("m_LinearFogStart", 0.0), fields.get("m_LinearFogEnd", 300.0)
        sky_file, sky = sources.resolve(file, fields["m_SkyboxMaterial"])
        if shader_source(sources, sky_file, sky) != SKY_SHADER:
            raise ValueError("the sky material's shader is not %s" % SKY_SHADER)
        colours = material_colours(sky)
        self.sky = [stored(colours[name][:3]) for name in SKY_FACES]

        self.cameras, self.bodies, self.sprites, self.lights = [], [], [], []
        self.unmodelled = set()
        # Screen rectangles (x, y from the bottom, width, height) that the
        # demo's GUI draws over, left out of the grid.
        self.gui_rects = []
        transforms = {}
        for oid, o in objects.items():
            if o["class"] == "Transform":
                transforms[o["fields"]["m_GameObject"]["id"]] = o["fields"]
        textures = {}
        for oid, o in objects.items():
            if o["class"] != "GameObject" or not o["fields"].get("m_IsActive", True):
                continue
            name, layer = o["fields"]["m_Name"], o["fields"].get("m_Layer", 0)
            matrix = self.world_matrix(transforms, oid)
            parts = {c["class"]: c for c in sources.components(file, o)}
            enabled = {k: v for k, v in parts.items() if v["fields"].get("m_Enabled", True)}
            if "Camera" in enabled:
                self.cameras.append(Camera(name, enabled["Camera"]["fields"], matrix, width, height))
            # Renderers not worked out here (particles): their shown log lines are not held.
            if any(kind.endswith("Renderer") and kind not in ("MeshRenderer", "SpriteRenderer") for kind in enabled):
                self.unmodelled.add(name)
            if "Light" in enabled:
                self.lights.append(Light(name, enabled["Light"]["fields"], matrix))
            if "MonoBehaviour" in enabled:
                self.add_gui(file, enabled["MonoBehaviour"]["fields"], height)
            if "MeshRenderer" in enabled:
                mesh_file, mesh = sources.resolve(file, parts["MeshFilter"]["fields"]["m_Mesh"])
                material_file, material = sources.resolve(file, enabled["MeshRenderer"]["fields"]["m_Materials"][0])
                if shader_source(sources, material_file, material) != LIT_SHADER:
                    raise ValueError("%s is not drawn with %s" % (name, LIT_SHADER))
                self.bodies.append(Body(name, layer, matrix, mesh["mesh"], material_colours(material)["_Color"][:3]))
            if "SpriteRenderer" in enabled:
                renderer = enabled["SpriteRenderer"]["fields"]
                sprite_file, sprite = sources.resolve(file, renderer["m_Sprite"])
                entry = sprite["sprite"]
                if entry.get("mesh") != "rect" or entry.get("extrude", 0) != 0 or "rect" in entry:
                    raise ValueError("sprite %s: only whole-texture rectangles are worked out here" % name)
                texture_file, texture = sources.resolve(sprite_file, entry["texture"])
                path = os.path.join(sources.folder, texture["image"]["png"])
                if path not in textures:
                    textures[path] = Texture(path)
                image = textures[path]
                units = entry.get("pixelsToUnits", 100)
                pivot = entry.get("pivot", {"x": 0.5, "y": 0.5})
                w, h = image.width / units, image.height / units
                rect = (-pivot["x"] * w, -pivot["y"] * h, (1 - pivot["x"]) * w, (1 - pivot["y"]) * h)
                _, material = sources.resolve(file, renderer["m_Materials"][0])
                tint = material_colours(material).get("_Color", [1.0, 1.0, 1.0, 1.0])
                colour = [to_byte(c) / 255.0 * t for c, t in zip(colour_field(renderer, "m_Color"), tint)]
                self.sprites.append(SpriteBody(name, layer, matrix, rect, image, colour))
        self.cameras.sort(key=lambda c: c.depth)
        self.suns = [light for light in self.lights if light.kind == "directional"]
        self.points = [light for light in self.lights if light.kind == "point"]
        self.touching = {body.name: [light for light in self.points if light.touches(body)] for body in self.bodies}

    def world_matrix(self, transforms, game_object):
        fields = transforms[game_object]
        matrix = local_matrix(fields)
        while "m_Father" in fields and fields["m_Father"] is not None:
            parent = self.sources.files["mainData"][fields["m_Father"]["id"]]["fields"]
            matrix = mat_mul(local_matrix(parent), matrix)
            fields = parent
        return matrix

    def fog(self, camera, point):
        """The fog factor at a vertex: 1 unfogged, 0 all fog colour."""
        z = camera.clip_depth(point)
        if self.fog_mode == 1:
            return clamp01((self.fog_end - z) / (self.fog_end - self.fog_start))
        if self.fog_mode == 2:
            return clamp01(math.exp(-self.fog_density * z))
        if self.fog_mode == 3:
            return clamp01(math.exp(-(self.fog_density * z) ** 2))
        return 1.0

    def forward_colour(self, camera, body, triangle, weights, contributions):
        corners, normals, _ = triangle
        point = [sum(w * c[i] for w, c in zip(weights, corners)) for i in range(3)]
        normal = normalized([sum(w * n[i] for w, n in zip(weights, normals)) for i in range(3)])
        fog = sum(w * self.fog(camera, c) for w, c in zip(weights, corners))
        light = list(self.ambient)
        for sun in self.suns[:1]:
            ndotl = max(0.0, -dot(normal, sun.forward))
            light = [light[i] + 2 * sun.colour[i] * ndotl for i in range(3)]
            contributions[sun.name] = max(body.albedo[i] * 2 * sun.colour[i] * ndotl * fog for i in range(3))
        base = [clamp01(body.albedo[i] * light[i]) * fog + self.fog_colour[i] * (1 - fog) for i in range(3)]
        out = stored(base)
        for lamp in self.touching[body.name]:
            to_lamp = sub(lamp.position, point)
            ndotl = max(0.0, dot(normal, normalized(to_lamp)))
            gain = 2 * ndotl * attenuation_curve(dot(to_lamp, to_lamp) / lamp.range ** 2) * fog
            added = [clamp01(body.albedo[i] * lamp.colour[i] * gain) for i in range(3)]
            contributions[lamp.name] = max(added)
            out = stored([out[i] + added[i] for i in range(3)])
        return out

    def vertex_lit_colour(self, camera, body, triangle, weights, contributions):
        corners, normals, _ = triangle
        lit = [0.0, 0.0, 0.0]
        lights = self.suns + self.touching[body.name]
        for w, corner, normal in zip(weights, corners, normals):
            vertex = [body.albedo[i] * self.ambient[i] * 0.5 for i in range(3)]
            for light in lights:
                if light.kind == "directional":
                    ndotl, gain = max(0.0, -dot(normal, light.forward)), 1.0
                else:
                    to_light = sub(light.position, corner)
                    ndotl = max(0.0, dot(normal, normalized(to_light)))
                    gain = 1.0 / (1.0 + 25.0 * dot(to_light, to_light) / light.range ** 2)
                term = [clamp01(body.albedo[i] * light.colour[i] * ndotl * gain) for i in range(3)]
                contributions[light.name] = max(contributions.get(light.name, 0.0), 2 * w * max(term))
                vertex = [vertex[i] + term[i] for i in range(3)]
            lit = [lit[i] + w * vertex[i] for i in range(3)]
        fog = sum(w * self.fog(camera, c) for w, c in zip(weights, corners))
        return stored([clamp01(2 * lit[i]) * fog + self.fog_colour[i] * (1 - fog) for i in range(3)])

    def sky_colour(self, direction):
        axis = max(range(3), key=lambda i: abs(direction[i]))
        face = {(2, True): 0, (2, False): 1, (0, True): 2, (0, False): 3, (1, True): 4, (1, False): 5}
        return face[(axis, direction[axis] > 0)], self.sky[face[(axis, direction[axis] > 0)]]

    @staticmethod
    def seen(camera, things, boxes, x, y):
        """The things of the camera's layers whose window rectangle holds (x, y)."""
        for thing in things:
            box = boxes[camera.name].get(thing.name)
            if (camera.mask >> thing.layer) & 1 and (box is None or box[0] - 1 <= x <= box[2] + 1 and
                                                     box[1] - 1 <= y <= box[3] + 1):
                yield thing

    def shade(self, x, y, boxes):
        """(surface, colour, light contributions) at window point (x, y)."""
        camera = None
        for candidate in self.cameras:
            if candidate.contains(x, y):
                camera = candidate
        if camera is None:
            return None, None, {}
        direction = camera.ray(x, y)
        contributions = {}
        nearest, surface, colour = camera.far, None, None
        for body in self.seen(camera, self.bodies, boxes, x, y):
            found = body.hit(camera.position, direction)
            if found is not None and camera.near <= found[0] < nearest:
                nearest, (t, triangle, weights) = found[0], found
                surface = (camera.name, body.name, triangle[2])
                contributions = {}
                shade = self.vertex_lit_colour if camera.vertex_lit else self.forward_colour
                colour = shade(camera, body, triangle, weights, contributions)
        if surface is None:
            if camera.clear == 1:
                face, colour = self.sky_colour(direction)
                surface = (camera.name, "sky", face)
            else:
                surface, colour = (camera.name, "background"), stored(camera.background[:3])
        for sprite in self.seen(camera, self.sprites, boxes, x, y):
            found = sprite.hit(camera.position, direction)
            if found is None or not camera.near <= found[0] < nearest:
                continue
            # The fog of the corners is one (expected_grid holds to it), so the point's is theirs.
            point = add(camera.position, scale(direction, found[0]))
            fog = self.fog(camera, point)
            texel = sprite.texture.sample(found[1], found[2])
            source = [texel[i] * sprite.colour[i] for i in range(4)]
            fogged = [source[i] * fog + self.fog_colour[i] * (1 - fog) for i in range(3)]
            colour = stored([fogged[i] * source[3] + colour[i] * (1 - source[3]) for i in range(3)])
            surface = (camera.name, sprite.name)
        return surface, colour, contributions


def expected_grid(scene, width, height):
    """Grid points (x, y from the bottom) with the surface and colour they must show, edges left out."""
    boxes = {c.name: {} for c in scene.cameras}
    for camera in scene.cameras:
        for body in scene.bodies + scene.sprites:
            boxes[camera.name][body.name] = camera.screen_box(body)
        for sprite in scene.sprites:
            if not (camera.mask >> sprite.layer) & 1:
                continue
            fogs = [scene.fog(camera, corner) for corner in sprite.corners()]
            if max(fogs) - min(fogs) > 1e-4:
                raise ValueError("%s does not face %s square on: its corners' fog differs" % (sprite.name,
                                                                                            camera.name))
    offsets = [(-MARGIN, 0), (MARGIN, 0), (0, -MARGIN), (0, MARGIN)]
    grid = []
    for y in range(STEP // 2, height, STEP):
        for x in range(STEP // 2, width, STEP):
            surface, colour, contributions = scene.shade(x + 0.5, y + 0.5, boxes)
            keep = surface is not None and not scene.under_gui(x + 0.5, y + 0.5)
            for dx, dy in offsets:
                if not keep:
                    break
                other, other_colour, _ = scene.shade(x + 0.5 + dx, y + 0.5 + dy, boxes)
                keep = other == surface and max(abs(a - b) for a, b in zip(colour, other_colour)) <= EDGE
            grid.append((x, y, surface if keep else None, colour, contributions))
    return grid


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[row * width * 3:(row + 1) * width * 3]) for row in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_expected(path, grid, width, height):
    columns = len(range(STEP // 2, width, STEP))
    rows = len(grid) // columns
    pixels = bytearray()
    for row in reversed(range(rows)):
        for x, y, surface, colour, _ in grid[row * columns:(row + 1) * columns]:
            pixels += bytes(to_byte(c) for c in colour) if surface is not None else b"\x80\x80\x80"
    write_png(path, columns, rows, pixels)


def coverage(scene, grid):
    """Why the grid would prove too little: each object, sky face, fog and light must be seen."""
    counts = {}
    for _, _, surface, _, _ in grid:
        if surface is not None:
            key = surface[:2] if surface[1] not in ("sky",) else surface
            counts[key] = counts.get(key, 0) + 1
    faults = []
    main = scene.cameras[0].name
    for body in scene.bodies:
        if counts.get((main, body.name), 0) < 50:
            faults.append("%s shows %s at only %d grid points" % (main, body.name, counts.get((main, body.name), 0)))
    for sprite in scene.sprites:
        if counts.get((main, sprite.name), 0) < 4:
            faults.append("%s shows %s at only %d grid points" % (main, sprite.name, counts.get((main, sprite.name), 0)))
    for camera in scene.cameras:
        seen = sum(n for k, n in counts.items() if k[0] == camera.name)
        if seen < 300:
            faults.append("%s is checked at only %d grid points" % (camera.name, seen))
        for light in scene.lights:
            strongest = max((c.get(light.name, 0.0) for _, _, s, _, c in grid if s is not None and s[0] == camera.name),
                            default=0.0)
            if strongest < 10.0 / 255:
                faults.append("%s shows %s adding at most %.1f/255 anywhere" % (camera.name, light.name,
                                                                                strongest * 255))
    if sum(1 for k in counts if k[:2] == (main, "sky")) < 2:
        faults.append("%s shows fewer than two sky faces" % main)
    thickest = min(scene.fog(scene.cameras[0], corner)
                   for body in scene.bodies for triangle in body.triangles for corner in triangle[0])
    if thickest > 0.9:
        faults.append("the fog leaves %.3f of every mesh's colour: too thin to tell a wrong fog" % thickest)
    return counts, faults


def screenshot(player, data, work, option, frames, shown=False):
    """The decoded screenshot of a headless run, or the reason there is none;
    with shown, its shown log is written beside it."""
    shot = os.path.join(work, "frame%s-%d.png" % (option, frames))
    # Only the frames the screenshot may read are drawn.
    command = [player, "-datafolder", data, "-headless", "-skipunread", "-frames", str(frames), "-screenshot", shot]
    if option:
        command.append(option)
    if shown:
        command.append("-shownlog")
    run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    if run.returncode != 0 or not os.path.exists(shot):
        return None, "the player exited %d without its screenshot\n%s" % (run.returncode,
                                                                         run.stdout[-3000:] + run.stderr[-3000:])
    return read_png(shot), None


SHOWN_TOLERANCE = 0.02  # pixels: the log writes hundredths
SPRITE_DEPTH = 0.1      # units a sprite's bounds reach out of its plane


def check_shown(scene, path, shot):
    """The shown log against the bounds' rectangles worked out here: every
    line of the one screenshot, on a camera that sees the object's layer,
    at the rectangle its bounds project to (y down from the top, device
    pixels); the cameras in the order of their depths; and every object
    whose bounds lie inside a camera's viewport logged for that camera."""
    with open(path, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f]
    failures = []
    if not lines or any(line["shot"] != shot for line in lines) or \
            [line["order"] for line in lines] != list(range(len(lines))):
        return ["shown log: %d lines, not one numbered run of lines of %s" % (len(lines), shot)]
    cameras = {c.name: c for c in scene.cameras}
    things = {thing.name: thing for thing in scene.bodies + scene.sprites}
    depths = [cameras[line["camera"]].depth for line in lines if line["camera"] in cameras]
    if depths != sorted(depths):
        failures.append("shown log: the cameras come in the depths %s" % depths)
    logged = set()
    for line in lines:
        camera, name = cameras.get(line["camera"]), line["path"].split("/")[-1]
        thing = things.get(name)
        if name in scene.unmodelled:
            continue
        if camera is None or thing is None:
            failures.append("shown log: %s by %s is not in the scene's sources" % (line["path"], line["camera"]))
            continue
        logged.add((camera.name, name))
        if not (camera.mask >> thing.layer) & 1:
            failures.append("shown log: %s drew %s outside its culling mask" % (camera.name, name))
        box = camera.screen_box(thing, thing.bounds, camera.projection_aspect)
        if box is None:
            failures.append("shown log: %s by %s crosses the eye plane" % (name, camera.name))
            continue
        want = [box[0], scene.height - box[3], box[2] - box[0], box[3] - box[1]]
        if any(abs(a - b) > SHOWN_TOLERANCE for a, b in zip(line["rect"], want)):
            failures.append("shown log: %s by %s at %s, its bounds give %s" % (
                name, camera.name, line["rect"], [round(v, 2) for v in want]))
    for camera in scene.cameras:
        vx, vy, vw, vh = camera.viewport
        for thing in things.values():
            box = camera.screen_box(thing, thing.bounds, camera.projection_aspect)
            inside = box is not None and vx <= box[0] and box[2] <= vx + vw and vy <= box[1] and box[3] <= vy + vh
            if (camera.mask >> thing.layer) & 1 and inside and (camera.name, thing.name) not in logged:
                failures.append("shown log: %s inside %s's view is not logged" % (thing.name, camera.name))
    return failures


def check(player, data, work, option, grid, scene):
    label = option or "default (ES 3)"
    image, fault = screenshot(player, data, work, option, FRAMES, shown=True)
    if fault is not None:
        return ["%s: %s" % (label, fault)]
    shot = "frame%s-%d" % (option, FRAMES)
    failures = ["%s: %s" % (label, f) for f in check_shown(scene, os.path.join(work, shot + ".shown.jsonl"),
                                                            shot + ".png")]
    width, height, channels, rows = image
    differing = 0
    for x, y, surface, colour, _ in grid:
        if surface is None:
            continue
        row = rows[height - 1 - y]
        pixel = list(row[x * channels:x * channels + 3])
        expected = [to_byte(c) for c in colour]
        if any(abs(p - e) > TOLERANCE for p, e in zip(pixel, expected)):
            differing += 1
            if len(failures) < 15:
                failures.append("%s: pixel (%d, %d from the bottom) on %s is %s, expected %s" %
                                (label, x, y, " / ".join(str(s) for s in surface[:2]), pixel, expected))
    if differing:
        failures.append("%s: %d grid points differ by more than %d/255" % (label, differing, TOLERANCE))
    return failures


def main():
    player, data, assets, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    failures = []
    # The screen size comes from a first run; every device draws the same size.
    image, fault = screenshot(player, data, work, "", 1)
    if fault is not None:
        print(fault)
        return 1
    width, height = image[:2]
    scene = Scene(Sources(assets), width, height)
    grid = expected_grid(scene, width, height)
    write_expected(os.path.join(work, "expected.png"), grid, width, height)
    counts, faults = coverage(scene, grid)
    failures += faults
    for option in ("", "-gles2"):
        failures += check(player, data, work, option, grid, scene)
    for failure in failures:
        print(failure)
    checked = sum(1 for g in grid if g[2] is not None)
    per_camera = []
    for camera in scene.cameras:
        seen = sorted((" ".join(str(p) for p in k[1:]), n) for k, n in counts.items()
                      if k[0] == camera.name and not k[1].startswith("Flag "))
        sprites = sum(n for k, n in counts.items() if k[0] == camera.name and k[1].startswith("Flag "))
        per_camera.append("%s: %s, sprites %d" % (camera.name, ", ".join("%s %d" % item for item in seen), sprites))
    print("camera scene: %d grid points checked on each device (%s); %s" %
          (checked, "; ".join(per_camera), "%d failures" % len(failures) if failures else "all match"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
