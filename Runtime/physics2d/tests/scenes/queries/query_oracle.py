#!/usr/bin/env python3
"""The analytic answers of the 2D queries over the query scene.

Reads the scene's data builder source and the player's log of the query
probe (the rays it cast and every answer it got), computes each answer from
the shapes' geometry alone and compares:

    query_oracle.py mainData.json player.log

Ray and line casts must agree within 1e-4 on collider, order, point, normal,
fraction and distance; circle casts on the first collider and within 0.02 on
the fraction. Exits non-zero with the disagreements listed.
"""
import json
import math
import sys

SKIN = 0.01
TOLERANCE = 1e-4
CAST_TOLERANCE = 0.02
INFINITE_LENGTH = 100000.0
CAST_RADIUS = 0.25


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def length(a):
    return math.hypot(a[0], a[1])


class Polygon:
    """A convex polygon, counter-clockwise."""

    def __init__(self, name, layer, points):
        area = sum(cross(points[i], points[(i + 1) % len(points)]) for i in range(len(points)))
        self.name, self.layer, self.skin = name, layer, SKIN
        self.points = points if area > 0 else list(reversed(points))

    def contains(self, p):
        n = len(self.points)
        return all(cross(sub(self.points[(i + 1) % n], self.points[i]), sub(p, self.points[i])) > 0 for i in range(n))

    def ray(self, start, end):
        """(t, point, normal) of the first boundary crossing of start->end from outside."""
        d = sub(end, start)
        t_enter, normal = 0.0, None
        t_exit = 1.0
        n = len(self.points)
        for i in range(n):
            a, b = self.points[i], self.points[(i + 1) % n]
            edge = sub(b, a)
            outward = (edge[1], -edge[0])
            outward = mul(outward, 1.0 / length(outward))
            numerator = dot(outward, sub(a, start))
            denominator = dot(outward, d)
            if denominator == 0:
                if numerator < 0:
                    return None
                continue
            t = numerator / denominator
            if denominator < 0:
                if t > t_enter:
                    t_enter, normal = t, outward
            elif t < t_exit:
                t_exit = t
            if t_exit < t_enter:
                return None
        if normal is None:
            return None
        return t_enter, add(start, mul(d, t_enter)), normal

    def segments(self):
        n = len(self.points)
        return [(self.points[i], self.points[(i + 1) % n]) for i in range(n)]


class Circle:
    def __init__(self, name, layer, center, radius):
        self.name, self.layer, self.center, self.radius, self.skin = name, layer, center, radius, 0.0

    def contains(self, p):
        return length(sub(p, self.center)) < self.radius

    def ray(self, start, end):
        d = sub(end, start)
        f = sub(start, self.center)
        a, b, c = dot(d, d), 2 * dot(f, d), dot(f, f) - self.radius ** 2
        disc = b * b - 4 * a * c
        if disc < 0:
            return None
        t = (-b - math.sqrt(disc)) / (2 * a)
        if t < 0 or t > 1:
            return None
        point = add(start, mul(d, t))
        return t, point, mul(sub(point, self.center), 1.0 / self.radius)


class Line:
    """An edge collider: solid from both sides, never containing a point."""

    def __init__(self, name, layer, points):
        self.name, self.layer, self.points, self.skin = name, layer, points, SKIN

    def contains(self, p):
        return False

    def ray(self, start, end):
        d = sub(end, start)
        best = None
        for a, b in zip(self.points, self.points[1:]):
            e = sub(b, a)
            denominator = cross(d, e)
            if denominator == 0:
                continue
            t = cross(sub(a, start), e) / denominator
            u = cross(sub(a, start), d) / denominator
            if 0 <= t <= 1 and 0 <= u <= 1 and (best is None or t < best[0]):
                normal = mul((e[1], -e[0]), 1.0 / length(e))
                if dot(normal, d) > 0:
                    normal = mul(normal, -1)
                best = (t, add(start, mul(d, t)), normal)
        return best

    def segments(self):
        return list(zip(self.points, self.points[1:]))


def load_scene(path):
    objects = {o["id"]: o for o in json.load(open(path))["objects"]}
    shapes = []
    for o in objects.values():
        if o["class"] != "GameObject":
            continue
        fields = o["fields"]
        components = [objects[c["second"]["id"]] for c in fields["m_Component"]]
        transform = components[0]["fields"]
        position = transform.get("m_LocalPosition", {})
        offset = (position.get("x", 0), position.get("y", 0))
        rotation = transform.get("m_LocalRotation", {})
        angle = 2 * math.atan2(rotation.get("z", 0), rotation.get("w", 1))
        c, s = math.cos(angle), math.sin(angle)
        place = lambda p: (offset[0] + c * p[0] - s * p[1], offset[1] + s * p[0] + c * p[1])
        name, layer = fields["m_Name"], fields.get("m_Layer", 0)
        for component in components[1:]:
            cf = component["fields"]
            if component["class"] == "BoxCollider2D":
                hx, hy = cf["m_Size"]["x"] / 2, cf["m_Size"]["y"] / 2
                shapes.append(Polygon(name, layer, [place(p) for p in [(-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy)]]))
            elif component["class"] == "CircleCollider2D":
                shapes.append(Circle(name, layer, offset, cf["m_Radius"]))
            elif component["class"] == "PolygonCollider2D":
                shapes.append(Polygon(name, layer, [place((p["x"], p["y"])) for p in cf["m_Poly"]["m_Paths"][0]]))
            elif component["class"] == "EdgeCollider2D":
                shapes.append(Line(name, layer, [place((p["x"], p["y"])) for p in cf["m_Points"]]))
    return shapes


def segment_hits(shapes, start, end, scale):
    """Every hit of start->end as the engine answers it, nearest first."""
    d = sub(end, start)
    backwards = mul(d, -1.0 / length(d))
    hits = []
    for shape in shapes:
        if shape.layer == 2:
            continue
        if shape.contains(start):
            hits.append((0.0, shape.name, start, backwards, 0.0))
            continue
        found = shape.ray(start, end)
        if found:
            t, point, normal = found
            hits.append((t * scale, shape.name, point, normal, length(sub(point, start))))
    return sorted(hits, key=lambda h: h[0])


def distance_to_segment(p, a, b):
    e = sub(b, a)
    t = max(0.0, min(1.0, dot(sub(p, a), e) / dot(e, e)))
    return length(sub(p, add(a, mul(e, t))))


LINEAR_SLOP = 0.005


def beyond_open_end(line, p):
    """Whether p is nearest to an open end of the line from beyond it: there
    the ghost vertices continue the line, so a touch there makes no contact."""
    segments = line.segments()
    nearest = min(range(len(segments)), key=lambda i: distance_to_segment(p, *segments[i]))
    a, b = segments[nearest]
    u = dot(sub(p, a), sub(b, a)) / dot(sub(b, a), sub(b, a))
    return (nearest == 0 and u < 0) or (nearest == len(segments) - 1 and u > 1)


def core_distance(shape, p):
    """The distance from p to the shape's core: a circle's centre, a
    polygon's outline without its skin (0 inside), an edge line."""
    if isinstance(shape, Circle):
        return length(sub(p, shape.center))
    if shape.contains(p):
        return 0.0
    return min(distance_to_segment(p, a, b) for a, b in shape.segments())


def circle_cast_first(shapes, start, direction, cast_length):
    """(fraction, name) of the first shape a moving circle touches, by the
    time of impact's rules: the shapes count as touching at their radii less
    three linear slops; a shape whose core the circle's centre starts in is
    skipped, one it starts touching is hit at 0."""
    best = None
    for shape in shapes:
        if shape.layer == 2:
            continue
        total = CAST_RADIUS + (shape.radius if isinstance(shape, Circle) else shape.skin)
        reach = max(LINEAR_SLOP, total - 3 * LINEAR_SLOP)
        shape_distance = lambda s, p: core_distance(s, p)
        start_distance = core_distance(shape, start)
        if start_distance <= 0.0:
            continue
        if start_distance < reach + 0.25 * LINEAR_SLOP:
            if best is None or best[0] > 0.0:
                best = (0.0, shape.name)
            continue
        steps = 500
        previous = 0.0
        for i in range(1, steps + 1):
            t = i / steps
            if shape_distance(shape, add(start, mul(direction, t * cast_length))) <= reach:
                lo, hi = previous, t
                for _ in range(40):
                    mid = (lo + hi) / 2
                    if shape_distance(shape, add(start, mul(direction, mid * cast_length))) <= reach:
                        hi = mid
                    else:
                        lo = mid
                # The first touch decides: one past an open end of a line makes no contact.
                touch = add(start, mul(direction, hi * cast_length))
                if not (isinstance(shape, Line) and beyond_open_end(shape, touch)) and (best is None or hi < best[0]):
                    best = (hi, shape.name)
                break
            previous = t
    return best


def parse_hit(words):
    if words[0] == "none":
        return None
    return (words[0], float(words[1]), float(words[2]), float(words[3]), float(words[4]), float(words[5]),
            float(words[6]))


def parse_hits(text):
    parts = [p.split() for p in text.split(" | ")]
    count = int(parts[0][0])
    return [parse_hit(p) for p in parts[1:1 + count]]


def same(actual, expected, where, problems):
    """actual: (name, px, py, nx, ny, fraction, distance); expected: (fraction, name, point, normal, distance)."""
    if actual is None or expected is None:
        if actual != expected:
            problems.append("%s: %s against %s" % (where, actual, expected and expected[1]))
        return
    fraction, name, point, normal, distance = expected
    values = [(actual[1], point[0]), (actual[2], point[1]), (actual[3], normal[0]), (actual[4], normal[1]),
              (actual[5], fraction), (actual[6], distance if fraction > 0 else 0.0)]
    if actual[0] != name or any(abs(a - e) > TOLERANCE * max(1.0, abs(e)) for a, e in values):
        problems.append("%s: %s against %s" % (where, actual, expected))


def tie_order(hits):
    """Hits of equal fractions have no defined order: by name among themselves."""
    return sorted(hits, key=lambda h: (round(h[5], 5), h[0])) if hits and None not in hits else hits


def tie_order_expected(hits):
    return sorted(hits, key=lambda h: (round(h[0], 5), h[1]))


def main():
    shapes = load_scene(sys.argv[1])
    lines = [l.split("query ", 1)[1].strip() for l in open(sys.argv[2]) if l.startswith("query ")]
    rays, answers, extra = {}, {}, {}
    for line in lines:
        words = line.split(" ", 2)
        if words[0] in ("zero", "overlap", "intersection"):
            extra[words[0]] = line[len(words[0]):].strip()
            continue
        index, kind = int(words[0]), words[1]
        rest = words[2] if len(words) > 2 else ""
        if kind == "ray":
            rays[index] = [float(x) for x in rest.split()]
        else:
            answers[(index, kind)] = rest
    problems = []
    casts_checked = 0
    largest_cast = 0.0
    for index, (ox, oy, dx, dy, distance, cast_length) in sorted(rays.items()):
        origin, direction = (ox, oy), (dx, dy)
        infinite = math.isinf(distance)
        ray_length = INFINITE_LENGTH if infinite else distance
        expected = segment_hits(shapes, origin, add(origin, mul(direction, ray_length)),
                                INFINITE_LENGTH if infinite else 1.0)
        expected = tie_order_expected(expected)
        first = expected[0] if expected else None
        single = parse_hit(answers[(index, "raycast")].split())
        # With a tie for the nearest hit any of the tied colliders is first.
        tied = [e for e in expected if first and abs(e[0] - first[0]) < 1e-5]
        if single and len(tied) > 1:
            first = next((e for e in tied if e[1] == single[0]), first)
        same(single, first, "ray %d Raycast" % index, problems)
        all_hits = tie_order(parse_hits(answers[(index, "all")]))
        expected = tie_order_expected(expected)
        if len(all_hits) != len(expected):
            problems.append("ray %d RaycastAll: %d hits against %d" % (index, len(all_hits), len(expected)))
        for k, (a, e) in enumerate(zip(all_hits, expected)):
            same(a, e, "ray %d RaycastAll[%d]" % (index, k), problems)
        nonalloc = tie_order(parse_hits(answers[(index, "nonalloc")]))
        if len(nonalloc) != min(3, len(expected)):
            problems.append("ray %d RaycastNonAlloc: %d hits" % (index, len(nonalloc)))
        for k, (a, e) in enumerate(zip(nonalloc, expected)):
            same(a, e, "ray %d RaycastNonAlloc[%d]" % (index, k), problems)
        line_hits = segment_hits(shapes, origin, add(origin, mul(direction, cast_length)), 1.0)
        same(parse_hit(answers[(index, "linecast")].split()), line_hits[0] if line_hits else None,
             "ray %d Linecast" % index, problems)
        cast = parse_hit(answers[(index, "circlecast")].split())
        expected_cast = circle_cast_first(shapes, origin, direction, cast_length)
        if (cast is None) != (expected_cast is None) or (cast and cast[0] != expected_cast[1]):
            problems.append("ray %d CircleCast: %s against %s" % (index, cast and cast[0], expected_cast))
        elif cast:
            casts_checked += 1
            largest_cast = max(largest_cast, abs(cast[5] - expected_cast[0]))
            if abs(cast[5] - expected_cast[0]) > CAST_TOLERANCE:
                problems.append("ray %d CircleCast fraction %g against %g" % (index, cast[5], expected_cast[0]))
    if not extra.get("zero", "").startswith("BoxA "):
        problems.append("zero-direction Raycast: %s" % extra.get("zero"))
    if extra.get("overlap") != "Stack0 Stack1 Stack2":
        problems.append("OverlapPointAll: %s" % extra.get("overlap"))
    if extra.get("intersection") != "Stack0 Stack1 Stack2":
        problems.append("GetRayIntersectionAll: %s" % extra.get("intersection"))
    if len(rays) != 200:
        problems.append("%d rays in the log" % len(rays))
    for problem in problems:
        print(problem)
    print("query oracle: %d rays, %d circle casts hit, largest circle-cast fraction difference %g, %d problems"
          % (len(rays), casts_checked, largest_cast, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
