#!/usr/bin/env python3
"""A directional light's cascaded shadow map of the shadow scene, worked out here.

    shadow_cascades_reference.py SCENE WIDTH HEIGHT CASCADES

SCENE is the shadow scene's JSON (a cube on a 10 x 10 plane under a sun, a
camera looking down at it); the camera draws WIDTH x HEIGHT pixels; the
quality level asks for CASCADES (1, 2 or 4) at very high resolution, close
fit, shadow distance 50. Prints, one record a line:

    scene  camera position (3), rotation (4), fov, near, far; sun rotation (4),
           strength, bias; cube centre (3), half size; ground half size;
           shadow distance
    map    width height
    split  s0 .. s4
    tile   cascade enabled x y width height        (texels of the map)
    matrix cascade m00 m01 .. m33                  (world to map, row by row)
    probe  u v low high r g                        (a texel of the map and two
           reference depths: the stored depth is at least low (r = 1) and
           below high (g = 0) for a caster's texel; at least low for a
           cleared one: a disabled cascade's tile, the border of a single
           cascade)
    screen x y cascade shadowed                    (camera pixels of plane
           points and the cascade whose range holds them)

The map: next power of two of 3.8 x the larger side, 2:1 for two cascades.
The splits: near + (distance - near) x (0, 1/3, 1) or (0, 1/15, 3/15, 7/15,
1), later entries 1.1 x the one before. Each cascade's slice of the view is
intersected with the receivers' box (the slice's faces clipped to the box
and the box's faces clipped to the slice) and each vertex carried towards
the light out of the box; the light's x and y ranges over those points give the
orthographic projection, its centre moved back to whole texels and then
back along the light by 1.1 half depths of the box; the depth range is 0.1
to 2.2 half depths, the caster pass pushing depth back by the bias over
it. A slice that misses the box is disabled. Tiles: 1 x 1, 2 x 1, 2 x 2,
row by row; one cascade keeps a border of one texel cleared.
"""

import json
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "projection", "tests", "fixtures"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "Classes", "tests"))
from camera_reference import inverse, mat_mul, mat_vec, projection, rotation_matrix, world_to_camera  # noqa: E402
from shadow_scene_check import by_id, position, quaternion  # noqa: E402

SHADOW_DISTANCE = 50.0
GROUND_HALF = 5.0
FRACTIONS = {1: [0.0, 1.0], 2: [0.0, 1.0 / 3.0, 1.0], 4: [0.0, 1.0 / 15.0, 3.0 / 15.0, 7.0 / 15.0, 1.0]}


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def add(a, b, s=1.0):
    return [x + s * y for x, y in zip(a, b)]


def next_power_of_two(n):
    p = 1
    while p < n:
        p <<= 1
    return p


def ortho(l, r, b, t, n, f):
    return [[2 / (r - l), 0, 0, -(r + l) / (r - l)], [0, 2 / (t - b), 0, -(t + b) / (t - b)],
            [0, 0, -2 / (f - n), -(f + n) / (f - n)], [0, 0, 0, 1]]


SCALE_BIAS = [[0.5, 0, 0, 0.5], [0, 0.5, 0, 0.5], [0, 0, 0.5, 0.5], [0, 0, 0, 1]]


def clip_polygon(polygon, box):
    """The polygon clipped to the box (low, high corners)."""
    low, high = box
    for axis in range(3):
        for bound, keep in ((low[axis], lambda v, b: v >= b), (high[axis], lambda v, b: v <= b)):
            out = []
            for i, p in enumerate(polygon):
                q = polygon[(i + 1) % len(polygon)]
                p_in, q_in = keep(p[axis], bound), keep(q[axis], bound)
                if p_in:
                    out.append(p)
                if p_in != q_in:
                    t = (bound - p[axis]) / (q[axis] - p[axis])
                    out.append(add(p, [q[k] - p[k] for k in range(3)], t))
            polygon = out
            if not polygon:
                return []
    return polygon


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def clip_to_planes(polygon, planes):
    """The polygon clipped to the half-spaces dot(normal, p) >= offset."""
    for normal, offset in planes:
        out = []
        for i, p in enumerate(polygon):
            q = polygon[(i + 1) % len(polygon)]
            dp, dq = dot(normal, p) - offset, dot(normal, q) - offset
            if dp >= 0:
                out.append(p)
            if (dp >= 0) != (dq >= 0):
                out.append(add(p, [q[k] - p[k] for k in range(3)], dp / (dp - dq)))
        polygon = out
        if not polygon:
            return []
    return polygon


def box_faces(box):
    low, high = box
    corner = [[(low, high)[(n >> k) & 1][k] for k in range(3)] for n in range(8)]
    rings = [(0, 2, 6, 4), (1, 3, 7, 5), (0, 1, 5, 4), (2, 3, 7, 6), (0, 1, 3, 2), (4, 5, 7, 6)]
    return [[corner[i] for i in ring] for ring in rings]


def exit_point(p, direction, box):
    """Where the ray p + t x direction (t >= 0) leaves the box p lies in."""
    low, high = box
    t = float("inf")
    for k in range(3):
        if direction[k] > 1e-12:
            t = min(t, (high[k] - p[k]) / direction[k])
        elif direction[k] < -1e-12:
            t = min(t, (low[k] - p[k]) / direction[k])
    return add(p, direction, t)


class Reference:
    def __init__(self, scene, width, height, cascades):
        objects = scene["mainData"]
        camera = by_id(objects, 902)["fields"]
        transform = by_id(objects, 901)["fields"]
        self.eye = position(transform)
        self.camera_rotation = quaternion(transform)
        self.fov, self.near, self.far = camera["field of view"], camera["near clip plane"], camera["far clip plane"]
        self.view = world_to_camera(self.eye, self.camera_rotation)
        self.clip = mat_mul(projection({"near": self.near, "far": self.far, "aspect": width / height,
                                        "orthographic": False, "fov": self.fov}), self.view)
        self.width, self.height = width, height
        self.sun_rotation = quaternion(by_id(objects, 931)["fields"])
        sun = by_id(objects, 932)["fields"]["m_Shadows"]
        self.strength, self.bias = sun["m_Strength"], sun["m_Bias"]
        r = rotation_matrix(self.sun_rotation)
        self.right, self.up, self.forward = ([r[i][c] for i in range(3)] for c in range(3))
        self.cube = position(by_id(objects, 921)["fields"])
        self.cube_half = 0.5
        self.distance = min(SHADOW_DISTANCE, self.far)
        self.count = cascades
        # Casters and receivers alike: the plane and the cube.
        self.box = ([-GROUND_HALF, 0.0, -GROUND_HALF], [GROUND_HALF, self.cube[1] + self.cube_half, GROUND_HALF])

        side = next_power_of_two(int(int(max(width, height)) * 3.8))
        self.map_width = max(32, min(side, 4096))
        self.map_height = self.map_width // 2 if cascades == 2 else self.map_width
        self.columns = 1 if cascades == 1 else 2
        self.rows = 2 if cascades == 4 else 1
        self.tile_width, self.tile_height = self.map_width // self.columns, self.map_height // self.rows

        fractions = FRACTIONS[cascades]
        self.splits = [self.near + (self.distance - self.near) * f for f in fractions]
        while len(self.splits) < 5:
            self.splits.append(self.splits[-1] * 1.1)
        self.matrices = [self.cascade(i, fractions) for i in range(cascades)]

    def frustum(self):
        """World corners: the near ring, then the far ring."""
        back = inverse(self.clip)
        corners = []
        for z in (-1, 1):
            for x, y in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                v = mat_vec(back, [x, y, z, 1])
                corners.append([v[k] / v[3] for k in range(3)])
        return corners

    def cascade(self, i, fractions):
        """The cascade's world-to-map matrix with its tile, or None when disabled."""
        g = (self.distance - self.near) / (self.far - self.near)
        corners = self.frustum()
        t0, t1 = g * fractions[i], g * fractions[i + 1]
        near = [add(corners[k], [corners[k + 4][c] - corners[k][c] for c in range(3)], t0) for k in range(4)]
        far = [add(corners[k], [corners[k + 4][c] - corners[k][c] for c in range(3)], t1) for k in range(4)]
        faces = [near, far[::-1]] + [[near[k], near[(k + 1) % 4], far[(k + 1) % 4], far[k]] for k in range(4)]
        towards_light = [-c for c in self.forward]
        # The slice and the box intersected: the slice's faces inside the
        # box and the box's faces inside the slice.
        middle = [sum(p[k] for p in near + far) / 8 for k in range(3)]
        planes = []
        for face in faces:
            normal = cross(add(face[1], face[0], -1), add(face[2], face[0], -1))
            if dot(normal, add(middle, face[0], -1)) < 0:
                normal = [-v for v in normal]
            planes.append((normal, dot(normal, face[0])))
        clipped = [clip_polygon(face, self.box) for face in faces]
        clipped += [clip_to_planes(face, planes) for face in box_faces(self.box)]
        points = []
        for polygon in clipped:
            for p in polygon:
                points += [p, exit_point(p, towards_light, self.box)]
        if not points:
            return None
        low, high = self.box
        centre = [(a + b) / 2 for a, b in zip(low, high)]
        half = [(b - a) / 2 for a, b in zip(low, high)]
        origin = add(centre, self.forward, -1.2 * math.sqrt(dot(half, half)))
        xs = [dot(add(p, origin, -1), self.right) for p in points]
        ys = [dot(add(p, origin, -1), self.up) for p in points]
        box_corners = [[(low, high)[(n >> k) & 1][k] for k in range(3)] for n in range(8)]
        zs = [dot(add(p, origin, -1), self.forward) for p in box_corners]
        e = max((max(zs) - min(zs)) / 2, 1e-3)
        w, h = max(xs) - min(xs), max(ys) - min(ys)
        c = add(add(add(origin, self.right, (max(xs) + min(xs)) / 2), self.up, (max(ys) + min(ys)) / 2),
                self.forward, (max(zs) + min(zs)) / 2)
        a = math.fmod(dot(c, self.right), w / self.tile_width)
        b = math.fmod(dot(c, self.up), h / self.tile_height)
        c = add(add(c, self.right, -a), self.up, -b)
        c = add(c, self.forward, -1.1 * e)
        back = [-v for v in self.forward]
        view = [self.right + [-dot(self.right, c)], self.up + [-dot(self.up, c)], back + [-dot(back, c)],
                [0, 0, 0, 1]]
        shadow = mat_mul(SCALE_BIAS, mat_mul(ortho(-w / 2, w / 2, -h / 2, h / 2, 0.1 * e, 2.2 * e), view))
        column, row = i % self.columns, i // self.columns
        tile = [[1 / self.columns, 0, 0, column / self.columns], [0, 1 / self.rows, 0, row / self.rows],
                [0, 0, 1, 0], [0, 0, 0, 1]]
        # The caster pass pushes depth back by the bias over the depth range.
        self.pushes = getattr(self, "pushes", {})
        self.pushes[i] = self.bias / (2.1 * e)
        return mat_mul(tile, shadow)

    def on_plane(self, m, u, v, height):
        """The world point at height y whose map texel centre is (u, v): solve the x and z of m."""
        # m maps (x, height, z, 1) affinely: two equations in x and z.
        a, b = m[0][0], m[0][2]
        c, d = m[1][0], m[1][2]
        ru = u - m[0][1] * height - m[0][3]
        rv = v - m[1][1] * height - m[1][3]
        det = a * d - b * c
        return [(ru * d - b * rv) / det, height, (a * rv - c * ru) / det]

    def depth_probes(self, i):
        """Texels of the cube's top face and of the open plane in cascade i, with their depths."""
        m = self.matrices[i]
        probes = []
        column, row = i % self.columns, i // self.columns
        candidates = [(p, self.cube[1] + self.cube_half) for p in ([0, 0], [0.2, 0.2], [-0.25, 0.15])]
        candidates += [(p, 0.0) for p in ([-3.5, -3.5], [3.5, -3.5], [-3, 3], [3, 3], [0, -4], [-2, 0.5], [2, 0.5])]
        for (x, z), y in candidates:
            u, v, _ = mat_vec(m, [x, y, z, 1])[:3]
            tx, ty = math.floor(u * self.map_width), math.floor(v * self.map_height)
            # Inside the tile, away from its edges.
            if not (column * self.tile_width + 1 <= tx < (column + 1) * self.tile_width - 1 and
                    row * self.tile_height + 1 <= ty < (row + 1) * self.tile_height - 1):
                continue
            uc, vc = (tx + 0.5) / self.map_width, (ty + 0.5) / self.map_height
            p = self.on_plane(m, uc, vc, y)
            if y == 0.0:
                if abs(p[0]) > GROUND_HALF - 0.3 or abs(p[2]) > GROUND_HALF - 0.3 or self.under_cube(p):
                    continue
            elif max(abs(p[0] - self.cube[0]), abs(p[2] - self.cube[2])) > self.cube_half - 0.1:
                continue
            depth = mat_vec(m, p + [1])[2] + self.pushes[i]
            # The depth buffer's steps, and a quarter texel of the surface's slope across the map.
            q = self.on_plane(m, uc + 0.25 / self.map_width, vc + 0.25 / self.map_height, y)
            slack = 2e-4 + abs(mat_vec(m, q + [1])[2] - mat_vec(m, p + [1])[2])
            probes.append((uc, vc, depth - slack, depth + slack, 1, 0))
        return probes

    def border_texels_on_plane(self, m):
        """Centres of the map's outermost texels that the plane covers, the first along each edge."""
        w, h = self.map_width, self.map_height
        edges = ([(0, y) for y in range(h)], [(w - 1, y) for y in range(h)], [(x, 0) for x in range(w)],
                 [(x, h - 1) for x in range(w)])
        found = []
        for edge in edges:
            for tx, ty in edge:
                uc, vc = (tx + 0.5) / w, (ty + 0.5) / h
                p = self.on_plane(m, uc, vc, 0.0)
                if abs(p[0]) < GROUND_HALF - 1e-3 and abs(p[2]) < GROUND_HALF - 1e-3:
                    found.append((uc, vc))
                    break
        return found

    def under_cube(self, p):
        """Whether the ray from p towards the light meets the cube (with a margin)."""
        low = [self.cube[k] - self.cube_half - 0.15 for k in range(3)]
        high = [self.cube[k] + self.cube_half + 0.15 for k in range(3)]
        t0, t1 = 0.0, float("inf")
        for k in range(3):
            d = -self.forward[k]
            if abs(d) < 1e-12:
                if not low[k] <= p[k] <= high[k]:
                    return False
                continue
            a, b = (low[k] - p[k]) / d, (high[k] - p[k]) / d
            t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        return t0 <= t1

    def screen(self, p):
        v = mat_vec(self.clip, p + [1])
        return (v[0] / v[3] + 1) * 0.5 * self.width, (v[1] / v[3] + 1) * 0.5 * self.height

    def view_depth(self, p):
        return -mat_vec(self.view, p + [1])[2]


def main():
    path, width, height, cascades = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    with open(path) as source:
        scene = json.load(source)
    ref = Reference(scene, width, height, cascades)
    out = []
    out.append(["scene"] + ref.eye + ref.camera_rotation + [ref.fov, ref.near, ref.far] + ref.sun_rotation +
               [ref.strength, ref.bias] + ref.cube + [ref.cube_half, GROUND_HALF, ref.distance])
    out.append(["map", ref.map_width, ref.map_height])
    out.append(["split"] + ref.splits)
    for i, m in enumerate(ref.matrices):
        column, row = i % ref.columns, i // ref.columns
        out.append(["tile", i, 0 if m is None else 1, column * ref.tile_width, row * ref.tile_height,
                    ref.tile_width, ref.tile_height])
        flat = [1.0 if r == c else 0.0 for r in range(4) for c in range(4)] if m is None else \
            [m[r][c] for r in range(4) for c in range(4)]
        out.append(["matrix", i] + flat)
        if m is None:
            # Nothing is drawn into a disabled cascade's tile: it keeps the cleared depth.
            centre_u = (column + 0.5) / ref.columns
            centre_v = (row + 0.5) / ref.rows
            out.append(["probe", centre_u, centre_v, 0.998, 2.0, 1, 1])
        else:
            out += [["probe"] + list(p) for p in ref.depth_probes(i)]
        if cascades == 1:
            # One cascade keeps a border of one texel at the cleared depth, also where the plane reaches the edge.
            out += [["probe", u, v, 0.998, 2.0, 1, 1] for u, v in ref.border_texels_on_plane(m)]
    # Plane points for the screen: the shadow's centre and open points at growing distance.
    t = (ref.cube[1]) / -ref.forward[1]
    shadow = [ref.cube[k] + ref.forward[k] * t for k in range(3)]
    points = [(shadow, 1)] + [([x, 0.0, z], 0) for x, z in ((-3.5, -3.5), (3.5, -3.0), (-3.0, 0.0), (2.5, 2.0),
                                                             (-3.5, 4.0), (3.5, 4.0))]
    for p, shadowed in points:
        if not shadowed and ref.under_cube(p):
            continue
        x, y = ref.screen(p)
        z = ref.view_depth(p)
        cascade = next((i for i in range(cascades) if ref.splits[i] <= z < ref.splits[i + 1]), -1)
        if 0 <= x < width and 0 <= y < height:
            out.append(["screen", x, y, cascade, shadowed])
    for record in out:
        print(" ".join(record[:1] + ["%.9g" % v if isinstance(v, float) else str(v) for v in record[1:]]))


if __name__ == "__main__":
    main()
