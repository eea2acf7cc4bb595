#!/usr/bin/env python3
"""The analytic answers of the 3D queries over the query scene, in double.

Reads the scene's plain description (queries.json beside the scene folder)
and the player's log of the query probe, computes every answer from the
shapes' geometry alone and compares:

    query_oracle.py queries.json player.log [--no-trigger-hits]

Sphere casts must agree on the collider, its body, the face of a mesh and
within 1e-4 on point, normal and distance; capsule casts and the hull
body's SweepTest on the collider and its body and within 2e-3 on point,
normal and distance (a hull's point where one corner makes the touch, its
normal where a face, two crossing edges or a curved target fix it);
overlaps on the exact set of colliders.

Ray casts must agree on the collider, its body, the face of a mesh and
within 1e-4 on point, normal, distance and texture coordinate (the point
and distance allow float spacing far from the origin). Rays that pass
within 1e-4 of an edge, graze a surface, start on one or end on one are
counted as close calls and left out, at most 5 percent of them. The bodies'
mass properties must agree within 1e-5 relative, the drag within 1e-4
relative and the interpolated poses within 1e-5. Exits non-zero with the
disagreements listed.
"""
import json
import math
import sys

EPS = 1e-4
TOLERANCE = 1e-4
INTERPOLATION_TOLERANCE = 1e-5
BARYCENTRIC_MARGIN = 2e-5
MAX_CLOSE_CALLS = 0.05
# Capsule casts: Bullet's convex cast with margin 0 errs up to 1.5e-3 near
# grazing (measured); a capsule lying along a surface touches it along a
# line, so more of them are close calls.
SWEEP_TOLERANCE = 2e-3
CAPSULE_CLOSE_CALLS = 0.15


class CloseCall(Exception):
    """The answer is within float noise of changing."""


# Vectors and quaternions (x, y, z, w).

def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def mul(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def length(a):
    return math.sqrt(dot(a, a))


def unit(a):
    n = length(a)
    return mul(a, 1.0 / n)


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


def qconj(q):
    return [-q[0], -q[1], -q[2], q[3]]


def rotate(q, v):
    r = qmul(qmul(q, [v[0], v[1], v[2], 0.0]), qconj(q))
    return r[:3]


def matrix(q):
    """Columns are the rotated axes."""
    return [rotate(q, axis) for axis in ([1, 0, 0], [0, 1, 0], [0, 0, 1])]


def slerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b, d = [-x for x in b], -d
    if d > 0.9995:
        r = [x + (y - x) * t for x, y in zip(a, b)]
    else:
        angle = math.acos(min(1.0, d))
        s = math.sin(angle)
        wa, wb = math.sin((1 - t) * angle) / s, math.sin(t * angle) / s
        r = [x * wa + y * wb for x, y in zip(a, b)]
    n = math.sqrt(sum(x * x for x in r))
    return [x / n for x in r]


CAPSULE_TURNS = {0: [0, 0, math.sqrt(0.5), math.sqrt(0.5)], 2: [math.sqrt(0.5), 0, 0, math.sqrt(0.5)]}


# The scene.

class Frame:
    def __init__(self, position, rotation, scale):
        self.position, self.rotation, self.scale = position, rotation, scale

    def point(self, local):
        return add(self.position, rotate(self.rotation, [local[i] * self.scale[i] for i in range(3)]))


def world_frames(objects):
    """Parents carry no scale in the scene, so a child's lossy scale is its own."""
    frames = {}
    for o in objects:
        local = Frame(o["position"], o["rotation"], o["scale"])
        parent = frames.get(o["parent"]) if o["parent"] else None
        if parent is None:
            frames[o["name"]] = local
        else:
            frames[o["name"]] = Frame(parent.point(local.position), qmul(parent.rotation, local.rotation),
                                      local.scale)
    return frames


class Shape:
    def __init__(self, name, layer, trigger, body):
        self.name, self.layer, self.trigger, self.body = name, layer, trigger, body

    def hit(self, o, d, reach):
        """(distance, normal, face, u, v) or None; raises CloseCall."""
        raise NotImplementedError


class Posed(Shape):
    def local_ray(self, o, d):
        inverse = qconj(self.rotation)
        return rotate(inverse, sub(o, self.centre)), rotate(inverse, d)


def near(a, b):
    return abs(a - b) < EPS


class Box(Posed):
    def __init__(self, name, layer, trigger, body, centre, rotation, half):
        super().__init__(name, layer, trigger, body)
        self.centre, self.rotation, self.half = centre, rotation, half
        self.volume = 8 * half[0] * half[1] * half[2]
        x2, y2, z2 = (h * h for h in half)
        self.unit_inertia = [(y2 + z2) / 3, (x2 + z2) / 3, (x2 + y2) / 3]

    def hit(self, o, d, reach):
        lo, ld = self.local_ray(o, d)
        outside = [abs(lo[i]) - self.half[i] for i in range(3)]
        if near(max(outside), 0.0) and all(x < EPS for x in outside):
            raise CloseCall
        if max(outside) <= 0:
            return None
        enters, leave = [], math.inf
        for i in range(3):
            if ld[i] == 0.0:
                if abs(lo[i]) > self.half[i]:
                    return None
                continue
            t0, t1 = (-self.half[i] - lo[i]) / ld[i], (self.half[i] - lo[i]) / ld[i]
            sign = -1.0
            if t0 > t1:
                t0, t1, sign = t1, t0, 1.0
            enters.append((t0, i, sign))
            leave = min(leave, t1)
        enters.sort(reverse=True)
        enter, axis, sign = enters[0]
        if near(enter, leave) or (len(enters) > 1 and near(enters[0][0], enters[1][0])):
            if enter <= leave + EPS and enter >= -EPS and enter <= reach + EPS:
                raise CloseCall
        if enter > leave or enter < 0 or enter > reach:
            return None
        if near(enter, reach):
            raise CloseCall
        normal = [0.0, 0.0, 0.0]
        normal[axis] = sign
        return enter, rotate(self.rotation, normal), 0, 0.0, 0.0


def ray_sphere(lo, d, r, reach, close):
    """The entry of a ray into a sphere at the local origin."""
    b = dot(lo, d)
    c = dot(lo, lo) - r * r
    inside = math.sqrt(dot(lo, lo)) - r
    if near(inside, 0.0):
        close()
    if c <= 0 or b >= 0:
        return None
    miss = math.sqrt(max(0.0, dot(lo, lo) - b * b)) - r
    if near(miss, 0.0):
        close()
    if miss > 0:
        return None
    t = -b - math.sqrt(b * b - c)
    if near(t, reach):
        close()
    return t if t <= reach else None


def raise_close():
    raise CloseCall


class Sphere(Shape):
    def __init__(self, name, layer, trigger, body, centre, radius):
        super().__init__(name, layer, trigger, body)
        self.centre, self.radius = centre, radius
        self.rotation = [0, 0, 0, 1]
        self.volume = 4.0 / 3.0 * math.pi * radius ** 3
        self.unit_inertia = [0.4 * radius * radius] * 3

    def hit(self, o, d, reach):
        lo = sub(o, self.centre)
        t = ray_sphere(lo, d, self.radius, reach, raise_close)
        if t is None:
            return None
        return t, unit(add(lo, mul(d, t))), 0, 0.0, 0.0


class Capsule(Posed):
    """Along its local y: the segment from -half to +half, grown by the radius."""

    def __init__(self, name, layer, trigger, body, centre, rotation, radius, height):
        super().__init__(name, layer, trigger, body)
        self.centre, self.rotation, self.radius, self.half = centre, rotation, radius, height / 2
        r, h = radius, height
        cylinder = math.pi * r * r * h
        spheres = 4.0 / 3.0 * math.pi * r ** 3
        self.volume = cylinder + spheres
        axial = cylinder * r * r / 2 + spheres * 2 * r * r / 5
        across = cylinder * (h * h / 12 + r * r / 4) + spheres * (2 * r * r / 5 + h * h / 4 + 3 * h * r / 8)
        self.unit_inertia = [across / self.volume, axial / self.volume, across / self.volume]

    def hit(self, o, d, reach):
        lo, ld = self.local_ray(o, d)
        r, half = self.radius, self.half
        axis_point = [0.0, max(-half, min(half, lo[1])), 0.0]
        if near(length(sub(lo, axis_point)), r):
            raise CloseCall
        if length(sub(lo, axis_point)) <= r:
            return None
        best = None
        a = ld[0] ** 2 + ld[2] ** 2
        if a > 0:
            b = (lo[0] * ld[0] + lo[2] * ld[2]) / a
            c = (lo[0] ** 2 + lo[2] ** 2 - r * r) / a
            if c > 0 and b < 0:
                miss = math.sqrt(max(0.0, lo[0] ** 2 + lo[2] ** 2 - (lo[0] * ld[0] + lo[2] * ld[2]) ** 2 / a)) - r
                if near(miss, 0.0):
                    raise CloseCall
                if miss <= 0:
                    t = -b - math.sqrt(b * b - c)
                    y = lo[1] + ld[1] * t
                    if -half <= y <= half:
                        best = (t, unit([lo[0] + ld[0] * t, 0.0, lo[2] + ld[2] * t]))
        for end in (-half, half):
            el = sub(lo, [0.0, end, 0.0])
            t = ray_sphere(el, ld, r, math.inf, raise_close)
            if t is not None and (best is None or t < best[0]):
                best = (t, unit(add(el, mul(ld, t))))
        if best is None:
            return None
        if near(best[0], reach):
            raise CloseCall
        if best[0] > reach:
            return None
        return best[0], rotate(self.rotation, best[1]), 0, 0.0, 0.0


class Mesh(Shape):
    """World triangles; the front faces are those whose outward normal faces the ray."""

    def __init__(self, name, layer, trigger, body, triangles, mirrored, uv, indices):
        super().__init__(name, layer, trigger, body)
        self.triangles, self.mirrored, self.uv, self.indices = triangles, mirrored, uv, indices

    def hit(self, o, d, reach):
        best = None
        for face, (a, b, c) in enumerate(self.triangles):
            e1, e2 = sub(b, a), sub(c, a)
            n = cross(e1, e2)
            outward = mul(n, -1.0 if self.mirrored else 1.0)
            facing = dot(d, unit(outward))
            p = cross(d, e2)
            det = dot(e1, p)
            if det == 0.0:
                continue
            s = sub(o, a)
            u = dot(s, p) / det
            q = cross(s, e1)
            v = dot(d, q) / det
            t = dot(e2, q) / det
            margin = min(u, v, 1 - u - v)
            if t < -EPS or abs(margin) > BARYCENTRIC_MARGIN and margin < 0:
                continue
            if abs(margin) <= BARYCENTRIC_MARGIN or abs(facing) < 1e-5 or near(t, 0.0):
                if facing < 1e-5 and t <= reach + EPS:
                    raise CloseCall
                continue
            if facing >= 0 or t > reach:
                if near(t, reach) and facing < 0:
                    raise CloseCall
                continue
            if best is not None and near(best[0], t):
                raise CloseCall
            if best is None or t < best[0]:
                best = (t, unit(outward), face, u, v)
        if best is not None and near(best[0], reach):
            raise CloseCall
        return best

    def texture_coordinate(self, face, u, v):
        if not self.uv:
            return 0.0, 0.0
        i0, i1, i2 = self.indices[face]
        return tuple(self.uv[i0][k] * (1 - u - v) + self.uv[i1][k] * u + self.uv[i2][k] * v for k in range(2))


class Hull(Shape):
    """A convex mesh: its faces' planes, outward."""

    def __init__(self, name, layer, trigger, body, triangles, mirrored):
        super().__init__(name, layer, trigger, body)
        self.triangles = triangles
        self.planes = []
        for a, b, c in triangles:
            n = unit(cross(sub(b, a), sub(c, a)))
            if mirrored:
                n = mul(n, -1.0)
            self.planes.append((n, dot(n, a)))

    def hit(self, o, d, reach):
        distances = [dot(n, o) - k for n, k in self.planes]
        if near(max(distances), 0.0):
            raise CloseCall
        if max(distances) <= 0:
            return None
        enters, leave = [], math.inf
        for (n, k), dist in zip(self.planes, distances):
            rate = dot(n, d)
            if rate == 0.0:
                if dist > 0:
                    return None
                continue
            t = -dist / rate
            if rate < 0:
                enters.append((t, n))
            else:
                leave = min(leave, t)
        enters.sort(key=lambda e: -e[0])
        enter, normal = enters[0]
        if near(enter, leave) or (len(enters) > 1 and near(enters[0][0], enters[1][0])):
            if -EPS <= enter <= min(leave, reach) + EPS:
                raise CloseCall
        if enter > leave or enter < 0 or enter > reach:
            return None
        if near(enter, reach):
            raise CloseCall
        return enter, normal, None, 0.0, 0.0


# Closest points, for the sphere casts and overlaps: (point, face) with the
# face None where it is not one triangle's inside; the point is p itself
# inside a solid.

def closest_on_triangle(p, a, b, c):
    """Ericson's regions; the second value says whether the point is inside the face.
    Written out coordinate by coordinate (each sum in the order of dot, sub,
    add and mul above, so the answers are theirs to the bit): the sphere and
    capsule sweeps ask it millions of times."""
    px, py, pz = p
    ax, ay, az = a
    abx, aby, abz = b[0] - ax, b[1] - ay, b[2] - az
    acx, acy, acz = c[0] - ax, c[1] - ay, c[2] - az
    apx, apy, apz = px - ax, py - ay, pz - az
    d1 = abx * apx + aby * apy + abz * apz
    d2 = acx * apx + acy * apy + acz * apz
    if d1 <= 0 and d2 <= 0:
        return a, False
    bpx, bpy, bpz = px - b[0], py - b[1], pz - b[2]
    d3 = abx * bpx + aby * bpy + abz * bpz
    d4 = acx * bpx + acy * bpy + acz * bpz
    if d3 >= 0 and d4 <= d3:
        return b, False
    vc = d1 * d4 - d3 * d2
    if vc <= 0 and d1 >= 0 and d3 <= 0:
        t = d1 / (d1 - d3)
        return [ax + abx * t, ay + aby * t, az + abz * t], False
    cpx, cpy, cpz = px - c[0], py - c[1], pz - c[2]
    d5 = abx * cpx + aby * cpy + abz * cpz
    d6 = acx * cpx + acy * cpy + acz * cpz
    if d6 >= 0 and d5 <= d6:
        return c, False
    vb = d5 * d2 - d1 * d6
    if vb <= 0 and d2 >= 0 and d6 <= 0:
        t = d2 / (d2 - d6)
        return [ax + acx * t, ay + acy * t, az + acz * t], False
    va = d3 * d6 - d5 * d4
    if va <= 0 and (d4 - d3) >= 0 and (d5 - d6) >= 0:
        t = (d4 - d3) / ((d4 - d3) + (d5 - d6))
        return [b[0] + (c[0] - b[0]) * t, b[1] + (c[1] - b[1]) * t, b[2] + (c[2] - b[2]) * t], False
    denominator = 1.0 / (va + vb + vc)
    v, w = vb * denominator, vc * denominator
    return [ax + (abx * v + acx * w), ay + (aby * v + acy * w), az + (abz * v + acz * w)], True


# A triangle whose bounding sphere lies further than the best gap so far
# by more than this is passed over: its closest point could not be closer,
# so the answer (the first triangle of the least gap) is the same.
BOUND_MARGIN = 1e-9
_TRIANGLE_BOUNDS = {}


def triangle_bounds(triangles):
    """Each triangle's centroid and the radius about it that holds its corners,
    made once a triangle list (the shapes' lists live as long as the run)."""
    kept = _TRIANGLE_BOUNDS.get(id(triangles))
    if kept is None or kept[0] is not triangles:
        bounds = []
        for a, b, c in triangles:
            centre = [(a[i] + b[i] + c[i]) / 3.0 for i in range(3)]
            bounds.append((centre[0], centre[1], centre[2], max(length(sub(v, centre)) for v in (a, b, c))))
        kept = _TRIANGLE_BOUNDS[id(triangles)] = (triangles, bounds)
    return kept[1]


def closest_on_triangles(p, triangles):
    best = None
    px, py, pz = p
    bounds = triangle_bounds(triangles)
    for face, (a, b, c) in enumerate(triangles):
        if best is not None:
            cx, cy, cz, radius = bounds[face]
            ex, ey, ez = px - cx, py - cy, pz - cz
            if math.sqrt(ex * ex + ey * ey + ez * ez) - radius > best[0] + BOUND_MARGIN:
                continue
        q, inside = closest_on_triangle(p, a, b, c)
        dx, dy, dz = px - q[0], py - q[1], pz - q[2]
        gap = math.sqrt(dx * dx + dy * dy + dz * dz)
        if best is None or gap < best[0]:
            best = (gap, q, face if inside else None)
    return best[1], best[2]


def closest_point(shape, p):
    if isinstance(shape, Box):
        inverse = qconj(shape.rotation)
        lo = rotate(inverse, sub(p, shape.centre))
        clamped = [max(-h, min(h, x)) for x, h in zip(lo, shape.half)]
        return add(shape.centre, rotate(shape.rotation, clamped)), 0
    if isinstance(shape, Sphere):
        gap = sub(p, shape.centre)
        if length(gap) <= shape.radius:
            return p, 0
        return add(shape.centre, mul(unit(gap), shape.radius)), 0
    if isinstance(shape, Capsule):
        inverse = qconj(shape.rotation)
        lo = rotate(inverse, sub(p, shape.centre))
        axis = [0.0, max(-shape.half, min(shape.half, lo[1])), 0.0]
        gap = sub(lo, axis)
        if length(gap) <= shape.radius:
            return p, 0
        return add(shape.centre, rotate(shape.rotation, add(axis, mul(unit(gap), shape.radius)))), 0
    if isinstance(shape, Hull):
        if max(dot(n, p) - k for n, k in shape.planes) <= 0:
            return p, 0
        return closest_on_triangles(p, shape.triangles)[0], 0
    return closest_on_triangles(p, shape.triangles)


def sphere_gap(shape, p, radius):
    q, face = closest_point(shape, p)
    return length(sub(p, q)) - radius, q, face


def sphere_cast(shape, o, d, radius, reach):
    """The first touch of the sphere swept from o along d, by conservative
    advancement: the gap is a lower bound on the free travel, so the centre
    steps by it until the gap closes. Grazing touches, near misses and
    touches at the reach are close calls."""
    gap, q, face = sphere_gap(shape, o, radius)
    if abs(gap) < EPS:
        raise CloseCall
    if gap < 0:
        return {"name": shape.name, "body": shape.body or "-", "point": o, "normal": mul(d, -1.0),
                "distance": 0.0, "face": None}
    t = 0.0
    for _ in range(4000):
        if gap < 1e-9:
            centre = add(o, mul(d, t))
            normal = unit(sub(centre, q))
            if -dot(normal, d) < 0.05:
                raise CloseCall
            if near(t, reach):
                raise CloseCall
            if t > reach:
                return None
            return {"name": shape.name, "body": shape.body or "-", "point": q, "normal": normal, "distance": t,
                    "face": face}
        t += gap
        if t > reach + 1.0 or t > 1e4:
            return None
        gap, q, face = sphere_gap(shape, add(o, mul(d, t)), radius)
    raise CloseCall


def segment_gap(shape, a, b, radius):
    """The gap between the capsule a-b of the radius and the shape, the
    closest points and the segment parameter there. A point's distance to a
    convex shape is convex along the segment, so a ternary search finds its
    least; a mesh is sampled first and searched around its best sample."""
    axis = sub(b, a)

    def at(s):
        p = add(a, mul(axis, s))
        q, face = closest_point(shape, p)
        return length(sub(p, q)), p, q, face

    lo, hi = 0.0, 1.0
    if isinstance(shape, Mesh):
        best = min(range(33), key=lambda k: at(k / 32.0)[0])
        lo, hi = max(0.0, (best - 1) / 32.0), min(1.0, (best + 1) / 32.0)
    for _ in range(50):
        m1, m2 = lo + (hi - lo) / 3.0, hi - (hi - lo) / 3.0
        if at(m1)[0] <= at(m2)[0]:
            hi = m2
        else:
            lo = m1
    s = (lo + hi) / 2.0
    gap, p, q, face = at(s)
    return gap - radius, p, q, face, s


def capsule_cast(shape, a, b, d, radius, reach):
    """The first touch of the capsule swept along d, by conservative
    advancement as sphere_cast; a touch where the capsule's side lies
    along the surface has no point to compare (None)."""
    gap, p, q, face, s = segment_gap(shape, a, b, radius)
    if abs(gap) < EPS:
        raise CloseCall
    if gap < 0:
        return {"name": shape.name, "body": shape.body or "-", "point": q, "normal": mul(d, -1.0),
                "distance": 0.0, "face": None, "start": True}
    t = 0.0
    for _ in range(4000):
        if gap < 1e-9:
            normal = unit(sub(p, q))
            if -dot(normal, d) < 0.05 or near(t, reach):
                raise CloseCall
            # Where the gap hardly grows along the axis the capsule touches
            # along a line or a shallow curve, and the touch point is not
            # determined within the tolerance: only its distance and normal are.
            moved_a, moved_b = add(a, mul(d, t)), add(b, mul(d, t))
            axis = sub(moved_b, moved_a)
            sharp = True
            for step in (-0.03, 0.03):
                probe = min(1.0, max(0.0, s + step))
                if probe != s:
                    point = add(moved_a, mul(axis, probe))
                    rise = length(sub(point, closest_point(shape, point)[0])) - radius
                    sharp = sharp and rise >= 1e-3 * max(1.0, length(axis))
            if t > reach:
                return None
            return {"name": shape.name, "body": shape.body or "-", "point": q if sharp else None, "normal": normal,
                    "distance": t, "face": face, "start": False}
        t += gap
        if t > reach + 1.0 or t > 1e4:
            return None
        gap, p, q, face, s = segment_gap(shape, add(a, mul(d, t)), add(b, mul(d, t)), radius)
    raise CloseCall


# Hull sweeps: the distance between two convex sets by GJK over their support
# points, in double, the sweep by conservative advancement on it.

def affine_closest(points):
    """The point of the affine hull of points nearest the origin and its
    weights, or None where the points are degenerate."""
    p0 = points[0]
    edges = [sub(p, p0) for p in points[1:]]
    k = len(edges)
    if k == 0:
        return p0, [1.0]
    gram = [[dot(edges[i], edges[j]) for j in range(k)] for i in range(k)]
    rhs = [-dot(edges[i], p0) for i in range(k)]
    # Gaussian elimination with partial pivoting.
    m = [row[:] + [rhs[i]] for i, row in enumerate(gram)]
    scale = max(abs(x) for row in gram for x in row) or 1.0
    for c in range(k):
        pivot = max(range(c, k), key=lambda r: abs(m[r][c]))
        if abs(m[pivot][c]) < 1e-14 * scale:
            return None
        m[c], m[pivot] = m[pivot], m[c]
        for r in range(k):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [a - f * b for a, b in zip(m[r], m[c])]
    lambdas = [m[i][k] / m[i][i] for i in range(k)]
    point = p0
    for lam, e in zip(lambdas, edges):
        point = add(point, mul(e, lam))
    return point, [1.0 - sum(lambdas)] + lambdas


def closest_on_simplex(simplex):
    """The point of the simplex (up to four points of the difference set)
    nearest the origin: (point, the smallest sub-simplex holding it, its
    weights), or None for the point when the origin is inside."""
    n = len(simplex)
    best = None
    for mask in range(1, 1 << n):
        subset = [simplex[i] for i in range(n) if mask >> i & 1]
        found = affine_closest([w for w, _, _ in subset])
        if found is None:
            continue
        point, weights = found
        if min(weights) < -1e-12:
            continue
        if len(subset) == 4:
            return None, subset, weights
        gap = dot(point, point)
        if best is None or gap < best[0] - 1e-18:
            best = (gap, point, subset, weights)
    return best[1], best[2], best[3]


def convex_distance(support_a, support_b, start):
    """GJK: the distance between A and B (0 when they overlap) and the closest
    points on each; start is any point of A minus any of B."""
    v = start
    simplex = []
    weights = []
    for _ in range(100):
        a, b = support_a(mul(v, -1.0)), support_b(v)
        w = sub(a, b)
        vv = dot(v, v)
        if vv < 1e-24:
            return 0.0, None, None
        # Done when the support point brings v no nearer (within 1e-10 of
        # the distance; curved sets converge only in the limit).
        if vv - dot(v, w) <= 1e-10 * vv or any(length(sub(w, p)) < 1e-13 for p, _, _ in simplex):
            break
        simplex.append((w, a, b))
        v, simplex, weights = closest_on_simplex(simplex)
        if v is None:
            return 0.0, None, None
    pa = [sum(wt * sa[k] for wt, (_, sa, _) in zip(weights, simplex)) for k in range(3)] if simplex else a
    pb = [sum(wt * sb[k] for wt, (_, _, sb) in zip(weights, simplex)) for k in range(3)] if simplex else b
    return length(v), pa, pb


def support_of_points(points):
    return lambda d: max(points, key=lambda p: dot(p, d))


def target_pieces(shape):
    """The target as convex pieces: (support function, its support points or
    None where curved, a bounding centre and radius)."""
    if isinstance(shape, Sphere):
        return [(lambda d: add(shape.centre, mul(unit(d), shape.radius)), None, shape.centre, shape.radius)]
    if isinstance(shape, Capsule):
        ends = [add(shape.centre, rotate(shape.rotation, [0.0, y, 0.0])) for y in (-shape.half, shape.half)]
        return [(lambda d: add(max(ends, key=lambda p: dot(p, d)), mul(unit(d), shape.radius)), None, shape.centre,
                 shape.half + shape.radius)]
    if isinstance(shape, Box):
        corners = [add(shape.centre, rotate(shape.rotation, [sx * shape.half[0], sy * shape.half[1],
                                                             sz * shape.half[2]]))
                   for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        return [(support_of_points(corners), corners, shape.centre, length(shape.half))]
    triangles = [list(t) for t in shape.triangles]
    pieces = [triangles] if isinstance(shape, Hull) else [[t] for t in triangles]
    out = []
    for piece in pieces:
        points = [p for t in piece for p in t]
        centre = mul([sum(p[k] for p in points) for k in range(3)], 1.0 / len(points))
        out.append((support_of_points(points), points, centre, max(length(sub(p, centre)) for p in points)))
    return out


def hull_cast(shape, hull, d, reach):
    """The first touch of the hull's points swept along d against the shape:
    conservative advancement on the GJK distance (a translation along a unit
    direction closes the gap by at most the distance moved). The point is
    kept only where one corner of either side makes the touch, the normal
    only where it is fixed (a curved target, a face or two crossing edges);
    grazing touches and touches at the reach are close calls."""
    centre = mul([sum(p[k] for p in hull) for k in range(3)], 1.0 / len(hull))
    radius = max(length(sub(p, centre)) for p in hull)
    span = min(reach, 200.0)
    best = None
    for support, points, piece_centre, piece_radius in target_pieces(shape):
        # Pieces the swept bounding sphere never reaches are left out.
        along = max(0.0, min(span, dot(sub(piece_centre, centre), d)))
        if length(sub(piece_centre, add(centre, mul(d, along)))) > radius + piece_radius + 1e-6:
            continue
        t = 0.0
        moved = hull
        for _ in range(3000):
            gap, pa, pb = convex_distance(support_of_points(moved), support, sub(moved[0], support(d)))
            if t == 0.0 and abs(gap) < EPS:
                raise CloseCall
            if gap == 0.0 and t == 0.0:
                found = {"distance": 0.0, "normal": None, "point": None, "start": True}
                break
            if gap == 0.0:
                # Stepped into it: the distances were not that exact here.
                raise CloseCall
            if gap >= 1e-9 and dot(sub(pa, pb), d) >= 0:
                # Moving apart along the separation: the gap, convex in the
                # travel, only grows from here.
                found = None
                break
            if gap < 1e-9:
                normal = unit(sub(pa, pb))
                if -dot(normal, d) < 0.05:
                    raise CloseCall
                # The corners of each side that make the touch: a face (three
                # or more) or two crossing edges fix the normal, a single corner
                # the point; a corner on an edge or a corner has a cone of
                # normals, any of which the cast may answer.
                low = min(dot(p, normal) for p in moved)
                own = sum(1 for p in moved if dot(p, normal) - low < 1e-3)
                other = 1 if points is None else 0
                if points is not None:
                    high = max(dot(p, normal) for p in points)
                    other = sum(1 for p in points if high - dot(p, normal) < 1e-3)
                fixed = points is None or own >= 3 or other >= 3 or (own == 2 and other == 2)
                found = {"distance": t, "normal": normal if fixed else None,
                         "point": pb if own == 1 or other == 1 else None, "start": False}
                break
            t += gap
            if t > span + 1.0:
                found = None
                break
            moved = [add(p, mul(d, t)) for p in hull]
        else:
            raise CloseCall
        if found is not None and (best is None or found["distance"] < best["distance"]):
            best = found
    if best is None:
        return None
    if near(best["distance"], reach):
        raise CloseCall
    if best["distance"] > reach:
        return None
    best.update({"name": shape.name, "body": shape.body or "-", "face": None})
    return best


def check_hull_sweeps(shapes, world, lines, hit_triggers, failures):
    """SweepTest and SweepTestAll of the hull body within 2e-3 (Bullet's
    convex cast with margin 0): every other shape by name, with distance,
    the normal where it is fixed and the point where one corner makes the
    touch; a start inside a shape by name and distance 0 only."""
    casts = logged_casts(lines, "hull")
    caster = next(o for o in world["objects"] if o["name"] == "Caster")
    mesh = next(m for m in world["meshes"] if m["name"] == caster["colliders"][0]["mesh"])
    local = [[v[k] * caster["scale"][k] for k in range(3)] for v in mesh["vertices"]]

    def expect(ray):
        f = [float(w) for w in ray]
        position, rotation, d, reach = f[0:3], f[3:7], f[7:10], f[10]
        reach = 1e6 if math.isinf(reach) else reach
        hull = [add(position, rotate(rotation, p)) for p in local]
        return swept_hits(shapes, lambda shape: shape.name != "Caster" and (hit_triggers or not shape.trigger),
                          lambda shape: hull_cast(shape, hull, d, reach))

    compare_sweeps("hull", "hull sweeps", casts, expect, 60, failures)


def attached_body(objects_by_name, name):
    while name is not None:
        o = objects_by_name[name]
        if o["body"] is not None:
            return name
        name = o["parent"]
    return None


def build_shapes(world):
    frames = world_frames(world["objects"])
    meshes = {m["name"]: m for m in world["meshes"]}
    by_name = {o["name"]: o for o in world["objects"]}
    shapes = {}
    for o in world["objects"]:
        frame = frames[o["name"]]
        body = attached_body(by_name, o["name"])
        for c in o["colliders"]:
            common = (o["name"], o["layer"], c["isTrigger"], body)
            s = frame.scale
            if c["type"] == "box":
                half = [abs(s[i] * c["size"][i] * 0.5) for i in range(3)]
                shape = Box(*common, frame.point(c["center"]), frame.rotation, half)
            elif c["type"] == "sphere":
                radius = max(1e-5, abs(c["radius"] * max(abs(x) for x in s)))
                shape = Sphere(*common, frame.point(c["center"]), radius)
            elif c["type"] == "capsule":
                r = c["radius"] * max(abs(s[0]), abs(s[2]))
                height = max(1e-5, max(1e-5, abs(c["height"] * s[1])) - 2 * r)
                turn = CAPSULE_TURNS.get(c["direction"], [1, 0, 0, 0])
                shape = Capsule(*common, frame.point(c["center"]), qmul(frame.rotation, turn), max(1e-5, r), height)
            else:
                mesh = meshes[c["mesh"]]
                v = mesh["vertices"]
                indices = [mesh["triangles"][k:k + 3] for k in range(0, len(mesh["triangles"]), 3)]
                triangles = [[frame.point(v[i]) for i in tri] for tri in indices]
                mirrored = s[0] * s[1] * s[2] < 0
                if c["convex"]:
                    shape = Hull(*common, triangles, mirrored)
                else:
                    shape = Mesh(*common, triangles, mirrored, mesh["uv"], indices)
            shapes[o["name"]] = shape
    return shapes, frames


# The casts.

def cast(shape, o, d, reach):
    found = shape.hit(o, d, reach)
    if found is None:
        return None
    t, normal, face, u, v = found
    uv = shape.texture_coordinate(face, u, v) if isinstance(shape, Mesh) else (0.0, 0.0)
    return {"name": shape.name, "body": shape.body or "-", "point": add(o, mul(d, t)), "normal": normal,
            "distance": t, "face": face, "uv": uv}


def scene_hits(shapes, o, d, reach, mask, hit_triggers):
    hits = []
    for shape in shapes.values():
        if not (1 << shape.layer) & mask or (shape.trigger and not hit_triggers):
            continue
        found = cast(shape, o, d, reach)
        if found is not None:
            hits.append(found)
    return hits


def closest(hits):
    if not hits:
        return None
    hits = sorted(hits, key=lambda h: h["distance"])
    if len(hits) > 1 and near(hits[0]["distance"], hits[1]["distance"]):
        raise CloseCall
    return hits[0]


def parse_hit(words):
    """name body px py pz nx ny nz distance face u v"""
    if words[0] == "none":
        return None, words[1:]
    f = [float(w) for w in words[2:12]]
    return {"name": words[0], "body": words[1], "point": f[0:3], "normal": f[3:6], "distance": f[6],
            "face": int(f[7]), "uv": (f[8], f[9])}, words[12:]


def differences(expected, got, convex_names):
    if expected is None or got is None:
        return [] if expected is got else ["expected %s, got %s" % (
            expected["name"] if expected else "none", got["name"] if got else "none")]
    out = []
    if expected["name"] != got["name"] or expected["body"] != got["body"]:
        return ["expected %s (%s), got %s (%s)" % (expected["name"], expected["body"], got["name"], got["body"])]
    scale = max(1.0, length(expected["point"]) / 10.0)
    if max(abs(a - b) for a, b in zip(expected["point"], got["point"])) > TOLERANCE * scale:
        out.append("point %s vs %s" % (expected["point"], got["point"]))
    if max(abs(a - b) for a, b in zip(expected["normal"], got["normal"])) > TOLERANCE:
        out.append("normal %s vs %s" % (expected["normal"], got["normal"]))
    if abs(expected["distance"] - got["distance"]) > TOLERANCE * scale:
        out.append("distance %r vs %r" % (expected["distance"], got["distance"]))
    if expected["name"] not in convex_names:
        if expected["face"] != got["face"]:
            out.append("face %d vs %d" % (expected["face"], got["face"]))
        elif max(abs(a - b) for a, b in zip(expected["uv"], got["uv"])) > TOLERANCE:
            out.append("uv %s vs %s" % (expected["uv"], got["uv"]))
    return [expected["name"] + ": " + x for x in out]


def check_queries(shapes, lines, hit_triggers, failures):
    convex = {name for name, s in shapes.items() if isinstance(s, Hull)}
    rays = {}
    for words in lines:
        if words[0] == "query":
            rays.setdefault(int(words[1]), {})[words[2]] = words[3:]
    close = 0
    counts = {"hit": 0, "all": 0}
    for i, calls in sorted(rays.items()):
        f = [float(w) for w in calls["ray"]]
        o, d, reach, mask, end = f[0:3], f[3:6], f[6], int(f[7]), f[8:11]
        try:
            checks = []
            checks.append(("raycast", closest(scene_hits(shapes, o, d, reach, -5, hit_triggers)),
                           parse_hit(calls["raycast"])[0]))
            masked = scene_hits(shapes, o, d, reach, mask, hit_triggers)
            checks.append(("masked", closest(masked), parse_hit(calls["masked"])[0]))
            line = sub(end, o)
            checks.append(("linecast", closest(scene_hits(shapes, o, unit(line), length(line), -5, hit_triggers)),
                           parse_hit(calls["linecast"])[0]))
            target = shapes[calls["collider"][0]]
            checks.append(("collider", cast(target, o, d, reach), parse_hit(calls["collider"][1:])[0]))
        except CloseCall:
            close += 1
            continue
        for call, expected, got in checks:
            for problem in differences(expected, got, convex):
                failures.append("ray %d %s: %s" % (i, call, problem))
            counts["hit"] += expected is not None
        if calls["test"][0] != ("hit" if masked else "none"):
            failures.append("ray %d test: %s, expected %d hits" % (i, calls["test"][0], len(masked)))
        words = calls["all"]
        reported = int(words[0])
        got, rest = [], words[1:]
        for _ in range(reported):
            hit, rest = parse_hit(rest[1:])
            got.append(hit)
        if sorted(h["name"] for h in got) != sorted(h["name"] for h in masked):
            failures.append("ray %d all: %s vs %s" % (i, sorted(h["name"] for h in got),
                                                      sorted(h["name"] for h in masked)))
            continue
        by_name = {h["name"]: h for h in masked}
        for hit in got:
            for problem in differences(by_name[hit["name"]], hit, convex):
                failures.append("ray %d all: %s" % (i, problem))
        counts["all"] += len(got)
    print("3D queries: %d rays, %d close calls left out, %d single hits and %d all-hits compared" % (
        len(rays), close, counts["hit"], counts["all"]))
    if close > MAX_CLOSE_CALLS * len(rays):
        failures.append("%d close calls of %d rays" % (close, len(rays)))
    if len(rays) != 300:
        failures.append("%d rays logged, 300 cast" % len(rays))


def compare_casts(word, casts, expect, problems, failures):
    """The cast and all-hits answers of each logged cast of the kind against
    expect(i, ray words), which gives (closest hit or None, every hit) or
    raises CloseCall; problems(want, got) lists the disagreements of a hit.
    Returns (close calls, answers compared)."""
    close = compared = 0
    for i, calls in sorted(casts.items()):
        try:
            expected, hits = expect(calls["ray"])
        except CloseCall:
            close += 1
            continue
        for problem in problems(expected, parse_hit(calls["cast"])[0]):
            failures.append("%s %d cast: %s" % (word, i, problem))
        words = calls["all"]
        got, rest = [], words[1:]
        for _ in range(int(words[0])):
            hit, rest = parse_hit(rest[1:])
            got.append(hit)
        if sorted(h["name"] for h in got) != sorted(h["name"] for h in hits):
            failures.append("%s %d all: %s vs %s" % (word, i, sorted(h["name"] for h in got),
                                                     sorted(h["name"] for h in hits)))
            continue
        by_name = {h["name"]: h for h in hits}
        for hit in got:
            for problem in problems(by_name[hit["name"]], hit):
                failures.append("%s %d all: %s" % (word, i, problem))
        compared += 1 + len(got)
    return close, compared


def logged_casts(lines, word):
    casts = {}
    for words in lines:
        if words[0] == word:
            casts.setdefault(int(words[1]), {})[words[2]] = words[3:]
    return casts


def mismatched_names(want, got):
    if want is None or got is None:
        return [] if want is got else ["expected %s, got %s" % (want["name"] if want else "none",
                                                                got["name"] if got else "none")]
    if want["name"] != got["name"] or want["body"] != got["body"]:
        return ["expected %s (%s), got %s (%s)" % (want["name"], want["body"], got["name"], got["body"])]
    return None


def check_sweeps(shapes, lines, hit_triggers, failures):
    """Sphere casts within 1e-4 (the point and distance allow float spacing
    far from the origin); the face of a mesh where the touch is inside one
    triangle; all-hits compared as sets."""
    sweeps = logged_casts(lines, "sweep")

    def expect(ray):
        f = [float(w) for w in ray]
        o, d, reach, mask, radius = f[0:3], f[3:6], f[6], int(f[7]), f[8]
        reach = 1e6 if math.isinf(reach) else reach
        hits = []
        for shape in shapes.values():
            if not (1 << shape.layer) & mask or (shape.trigger and not hit_triggers):
                continue
            found = sphere_cast(shape, o, d, radius, reach)
            if found is not None:
                hits.append(found)
        return closest(hits), hits

    def problems(want, got):
        names = mismatched_names(want, got)
        if names is not None:
            return names
        scale = max(1.0, length(want["point"]) / 10.0)
        tolerance = TOLERANCE * scale
        out = []
        for what in ("point", "normal"):
            if max(abs(a - b) for a, b in zip(want[what], got[what])) > tolerance:
                out.append("%s %s vs %s" % (what, want[what], got[what]))
        if abs(want["distance"] - got["distance"]) > tolerance:
            out.append("distance %r vs %r" % (want["distance"], got["distance"]))
        if want["face"] is not None and isinstance(shapes[want["name"]], Mesh) and want["face"] != got["face"]:
            out.append("face %d vs %d" % (want["face"], got["face"]))
        return [want["name"] + ": " + x for x in out]

    close, compared = compare_casts("sweep", sweeps, expect, problems, failures)
    print("3D sphere casts: %d casts, %d close calls left out, %d answers compared" % (len(sweeps), close, compared))
    if close > MAX_CLOSE_CALLS * max(1, len(sweeps)):
        failures.append("%d close calls of %d sphere casts" % (close, len(sweeps)))
    if len(sweeps) != 150:
        failures.append("%d sphere casts logged, 150 cast" % len(sweeps))


def swept_hits(shapes, kept, sweep):
    """(the closest of a sweep's hits or None, every hit) over the kept
    shapes; two hits closer than the tolerance make a close call."""
    hits = [h for h in (sweep(shape) for shape in shapes.values() if kept(shape)) if h is not None]
    hits.sort(key=lambda h: h["distance"])
    if len(hits) > 1 and hits[1]["distance"] - hits[0]["distance"] < SWEEP_TOLERANCE:
        raise CloseCall
    return (hits[0] if hits else None), hits


def sweep_problems(want, got):
    """A capsule or hull sweep's hit against the expected one, within 2e-3:
    the distance, and the point and normal where they are fixed; a start
    inside by distance only."""
    names = mismatched_names(want, got)
    if names is not None:
        return names
    tolerance = SWEEP_TOLERANCE * max(1.0, length(got["point"]) / 10.0)
    out = []
    if abs(want["distance"] - got["distance"]) > tolerance:
        out.append("distance %r vs %r" % (want["distance"], got["distance"]))
    if not want["start"]:
        for what in ("point", "normal"):
            if want[what] is not None and max(abs(x - y) for x, y in zip(want[what], got[what])) > tolerance:
                out.append("%s %s vs %s" % (what, want[what], got[what]))
    return [want["name"] + ": " + x for x in out]


def compare_sweeps(word, kind, casts, expect, made, failures):
    """The logged capsule or hull sweeps against expect, within 2e-3, with
    at most CAPSULE_CLOSE_CALLS of them close calls."""
    close, compared = compare_casts(word, casts, expect, sweep_problems, failures)
    print("3D %s: %d made, %d close calls left out, %d answers compared" % (kind, len(casts), close, compared))
    if close > CAPSULE_CLOSE_CALLS * max(1, len(casts)):
        failures.append("%d close calls of %d %s" % (close, len(casts), kind))
    if len(casts) != made:
        failures.append("%d %s logged, %d made" % (len(casts), kind, made))


def check_capsule_casts(shapes, lines, hit_triggers, failures):
    """Capsule casts within 2e-3 (Bullet's convex cast with margin 0, as
    measured): the closest hit and the all-hits set by name, with point,
    normal and distance (the point where the touch has one); a capsule that
    starts overlapping a shape is compared by name and distance 0 only."""
    casts = logged_casts(lines, "capsule")

    def expect(ray):
        f = [float(w) for w in ray]
        a, b, d, reach, mask, radius = f[0:3], f[3:6], f[6:9], f[9], int(f[10]), f[11]
        reach = 1e6 if math.isinf(reach) else reach
        return swept_hits(shapes, lambda shape: (1 << shape.layer) & mask and (hit_triggers or not shape.trigger),
                          lambda shape: capsule_cast(shape, a, b, d, radius, reach))

    compare_sweeps("capsule", "capsule casts", casts, expect, 100, failures)


def check_overlaps(shapes, lines, failures):
    """OverlapSphere and CheckSphere: exact sets (triggers too); spheres
    within 1e-4 of touching a shape are close calls."""
    close = count = 0
    checks = {}
    for words in lines:
        if words[0] == "overlap" and words[2] == "check":
            checks[int(words[1])] = (int(words[3]), words[4])
    for words in lines:
        if words[0] != "overlap" or words[2] != "sphere":
            continue
        i = int(words[1])
        count += 1
        centre, radius, mask = [float(w) for w in words[3:6]], float(words[6]), int(words[7])
        got = sorted(words[9:9 + int(words[8])])
        gaps = {name: sphere_gap(shape, centre, radius)[0] for name, shape in shapes.items()}
        if any(abs(g) < EPS for g in gaps.values()):
            close += 1
            continue
        expected = sorted(name for name, g in gaps.items() if g <= 0 and (1 << shapes[name].layer) & mask)
        if got != expected:
            failures.append("overlap %d: %s vs %s" % (i, got, expected))
        check_mask, answer = checks[i]
        touched = any(g <= 0 and (1 << shapes[name].layer) & check_mask for name, g in gaps.items())
        if answer != ("hit" if touched else "none"):
            failures.append("overlap %d check: %s" % (i, answer))
    print("3D overlaps: %d spheres, %d close calls left out" % (count, close))
    if close > MAX_CLOSE_CALLS * max(1, count):
        failures.append("%d close calls of %d overlaps" % (close, count))
    if count != 150 or len(checks) != 150:
        failures.append("%d overlaps and %d checks logged, 150 made" % (count, len(checks)))


# The bodies.

def body_tensor(shapes, frames, body, mass):
    """Centre of mass and inertia tensor of a body's shapes in its frame, the mass spread by volume."""
    frame = frames[body]
    inverse = qconj(frame.rotation)
    parts = []
    for shape in shapes.values():
        if shape.body != body or shape.trigger:
            continue
        centre = rotate(inverse, sub(shape.centre, frame.position))
        axes = matrix(qmul(inverse, shape.rotation))
        parts.append((shape.volume, centre, axes, shape.unit_inertia))
    total = sum(p[0] for p in parts)
    com = [sum(p[0] * p[1][k] for p in parts) / total for k in range(3)]
    tensor = [[0.0] * 3 for _ in range(3)]
    for volume, centre, axes, moments in parts:
        m = mass * volume / total
        r = sub(centre, com)
        for i in range(3):
            for j in range(3):
                rotated = sum(axes[k][i] * moments[k] * axes[k][j] for k in range(3))
                shift = (dot(r, r) if i == j else 0.0) - r[i] * r[j]
                tensor[i][j] += m * (rotated + shift)
    return com, tensor, total


def check_bodies(shapes, frames, lines, failures):
    checked = 0
    for words in lines:
        if words[0] == "body":
            name = words[1]
            f = [float(w) for w in words[2:]]
            mass, com, moments, rotation, world_com = f[0], f[1:4], f[4:7], f[7:11], f[11:14]
            expected_com, tensor, _ = body_tensor(shapes, frames, name, mass)
            axes = matrix(rotation)
            largest = max(abs(x) for row in tensor for x in row)
            for i in range(3):
                for j in range(3):
                    got = sum(axes[k][i] * moments[k] * axes[k][j] for k in range(3))
                    if abs(got - tensor[i][j]) > 1e-5 * largest + 1e-7:
                        failures.append("%s inertia [%d][%d] %r, expected %r" % (name, i, j, got, tensor[i][j]))
            if max(abs(a - b) for a, b in zip(com, expected_com)) > 1e-5:
                failures.append("%s centre of mass %s, expected %s" % (name, com, expected_com))
            expected_world = add(frames[name].position, rotate(frames[name].rotation, expected_com))
            if max(abs(a - b) for a, b in zip(world_com, expected_world)) > 1e-5 * max(1.0, length(expected_world)):
                failures.append("%s world centre of mass %s, expected %s" % (name, world_com, expected_world))
            checked += 1
        elif words[0] == "density":
            _, _, volume = body_tensor(shapes, frames, words[1], 1.0)
            if abs(float(words[2]) - 2.0 * volume) > 1e-5 * 2.0 * volume:
                failures.append("%s mass by density %s, expected %r" % (words[1], words[2], 2.0 * volume))
            checked += 1
    if checked != 3:
        failures.append("%d body lines, 3 expected" % checked)


def check_drag(world, lines, failures):
    body = next(o["body"] for o in world["objects"] if o["name"] == "Dragged")
    dt = world["fixedStep"]
    v0, w0 = [5.0, -2.0, 1.0], [0.0, 3.0, 1.0]
    steps = 0
    for words in lines:
        if words[0] != "drag":
            continue
        n = int(words[1])
        f = [float(w) for w in words[2:8]]
        linear = 1.0 / (1.0 + dt * body["drag"]) ** n
        angular = 1.0 / (1.0 + dt * body["angularDrag"]) ** n
        expected = mul(v0, linear) + mul(w0, angular)
        for got, want in zip(f, expected):
            if abs(got - want) > 1e-4 * max(abs(want), 1e-2):
                failures.append("drag step %d: %s, expected %s" % (n, f, expected))
                break
        steps += 1
    if steps != 31:
        failures.append("%d drag lines, 31 expected" % steps)


def check_interpolation(lines, failures):
    previous = None
    checked = 0
    for words in lines:
        if words[0] == "fixed":
            previous = [float(w) for w in words[2:9]]
        elif words[0] == "interp" and previous is not None:
            f = [float(w) for w in words[2:]]
            time, fixed_time, dt = f[0:3]
            shown, current = f[3:10], f[10:17]
            t = max(0.0, min(1.0, (time - fixed_time) / dt))
            position = [a * (1 - t) + b * t for a, b in zip(previous[:3], current[:3])]
            rotation = slerp(previous[3:], current[3:], t)
            if max(abs(a - b) for a, b in zip(position, shown[:3])) > INTERPOLATION_TOLERANCE or min(
                    max(abs(a - b) for a, b in zip(rotation, shown[3:])),
                    max(abs(a + b) for a, b in zip(rotation, shown[3:]))) > INTERPOLATION_TOLERANCE:
                failures.append("frame %s interpolated %s, expected %s %s (t %r)" % (
                    words[1], shown, position, rotation, t))
            checked += 1
    if checked < 15:
        failures.append("%d interpolated frames logged" % checked)


def main():
    world = json.load(open(sys.argv[1]))
    hit_triggers = "--no-trigger-hits" not in sys.argv[3:]
    lines = [line.split() for line in open(sys.argv[2]) if line.strip()]
    lines = [w for w in lines if w[0] in ("query", "sweep", "capsule", "hull", "overlap", "body", "density", "drag",
                                          "fixed", "interp")]
    shapes, frames = build_shapes(world)
    failures = []
    check_queries(shapes, lines, hit_triggers, failures)
    check_sweeps(shapes, lines, hit_triggers, failures)
    check_capsule_casts(shapes, lines, hit_triggers, failures)
    check_hull_sweeps(shapes, world, lines, hit_triggers, failures)
    check_overlaps(shapes, lines, failures)
    check_bodies(shapes, frames, lines, failures)
    check_drag(world, lines, failures)
    check_interpolation(lines, failures)
    for failure in failures[:60]:
        print("MISMATCH " + failure)
    if failures:
        print("%d mismatches" % len(failures))
        return 1
    print("3D queries, bodies, drag and interpolation agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
