#!/usr/bin/env python3
"""The shortest way between two points of a scene baked from geometry,
found without the engine or the bake: the obstacles seen from above grown
by the agent's radius (a box's corners rounded, a circle's radius grown),
the floor shrunk by it, and Dijkstra over the visibility graph of the
grown outlines' corners. The engine's ways (a dump of [a, b, length or
null]) are checked against it:

- the mean of engine / shortest is at most 1.03 (the worst is reported);
- the engine finds a way exactly when the shortest way exists (points
  within one cell plus the edge error of an obstacle's grown outline, or
  on an obstacle's top, are left out: either answer is right there);
- no segment of the engine's way (its corners, x and z, each flagged when
  an off-mesh link starts there) leaves the open ground grown by one cell
  plus the edge error.
Lengths are the engine's along the ground, the oracle's seen from above,
so on hills the ratio also holds the ground's rise. A scene whose ground
is its bake description's boxes less its holes (the maze, field and
doorway rebaked) is modelled by cell_ways.py, and its ways compared seen
from above.

    path_oracle.py SCENES_DIR DUMP.json
"""

import heapq
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cell_ways  # noqa: E402  (beside this script)

ARC_POINTS = 6
CIRCLE_POINTS = 32
MEAN_LIMIT = 1.03


def grown_outlines(scene):
    """Each obstacle grown by the radius, as a convex polygon just outside
    the true grown shape (its arcs circumscribed)."""
    r = scene["agent"]["radius"]
    outlines = []
    for shape in scene["obstacles"]:
        points = []
        if "circle" in shape:
            x, z, radius = shape["circle"]
            grown = (radius + r) / math.cos(math.pi / CIRCLE_POINTS)
            points = [(x + grown * math.cos(2 * math.pi * k / CIRCLE_POINTS),
                       z + grown * math.sin(2 * math.pi * k / CIRCLE_POINTS)) for k in range(CIRCLE_POINTS)]
        else:
            corners = shape["polygon"]
            n = len(corners)
            out = r / math.cos(math.pi / (4 * ARC_POINTS))
            for k in range(n):
                p, prev, nxt = corners[k], corners[k - 1], corners[(k + 1) % n]
                a1 = math.atan2(p[1] - prev[1], p[0] - prev[0])
                a2 = math.atan2(nxt[1] - p[1], nxt[0] - p[0])
                # The outward normals of the two sides meeting here.
                n1, n2 = a1 + math.pi / 2, a2 + math.pi / 2
                if (corners[1][0] - corners[0][0]) * (corners[2][1] - corners[0][1]) - \
                        (corners[2][0] - corners[0][0]) * (corners[1][1] - corners[0][1]) > 0:
                    n1, n2 = a1 - math.pi / 2, a2 - math.pi / 2
                turn = (n2 - n1 + math.pi) % (2 * math.pi) - math.pi
                for m in range(ARC_POINTS + 1):
                    angle = n1 + turn * m / ARC_POINTS
                    points.append((p[0] + out * math.cos(angle), p[1] + out * math.sin(angle)))
        outlines.append(points)
    return outlines


def inside_convex(point, polygon, margin=0.0):
    """Whether the point lies inside the convex polygon by more than margin."""
    n = len(polygon)
    sign = 0
    for k in range(n):
        a, b = polygon[k], polygon[(k + 1) % n]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length == 0:
            continue
        side = ((b[0] - a[0]) * (point[1] - a[1]) - (b[1] - a[1]) * (point[0] - a[0])) / length
        if sign == 0:
            sign = 1 if side > 0 else -1
        if side * sign <= margin:
            return False
    return True


def crosses(p, q, polygon):
    """Whether segment pq passes through the convex polygon's inside (the
    part of it inside every side's half-plane is longer than a millimetre)."""
    n = len(polygon)
    area = sum(polygon[k][0] * polygon[(k + 1) % n][1] - polygon[(k + 1) % n][0] * polygon[k][1] for k in range(n))
    low, high = 0.0, 1.0
    dx, dz = q[0] - p[0], q[1] - p[1]
    for k in range(n):
        a, b = polygon[k], polygon[(k + 1) % n]
        # Inside is where the side's cross product has the outline's sign.
        ex, ez = b[0] - a[0], b[1] - a[1]
        start = ex * (p[1] - a[1]) - ez * (p[0] - a[0])
        along = ex * dz - ez * dx
        if area < 0:
            start, along = -start, -along
        if abs(along) < 1e-12:
            if start <= 0:
                return False
            continue
        t = -start / along
        if along > 0:
            low = max(low, t)
        else:
            high = min(high, t)
        if high <= low:
            return False
    return (high - low) * math.hypot(dx, dz) > 1e-3


class Obstacles:
    """The grown outlines with their boxes, and the visibility between their corners."""

    def __init__(self, outlines, nodes):
        self.outlines = [(o, min(x for x, _ in o), max(x for x, _ in o), min(z for _, z in o), max(z for _, z in o))
                         for o in outlines]
        self.nodes = nodes
        self.edges = [[] for _ in nodes]
        for k in range(len(nodes)):
            for m in range(k + 1, len(nodes)):
                if self.sees(nodes[k], nodes[m]):
                    d = math.hypot(nodes[m][0] - nodes[k][0], nodes[m][1] - nodes[k][1])
                    self.edges[k].append((m, d))
                    self.edges[m].append((k, d))

    def sees(self, p, q):
        for outline, x0, x1, z0, z1 in self.outlines:
            if max(p[0], q[0]) < x0 or min(p[0], q[0]) > x1 or max(p[1], q[1]) < z0 or min(p[1], q[1]) > z1:
                continue
            if crosses(p, q, outline):
                return False
        return True

    def shortest(self, a, b):
        if self.sees(a, b):
            return math.hypot(b[0] - a[0], b[1] - a[1])
        ends = [m for m, p in enumerate(self.nodes) if self.sees(p, b)]
        best = {}
        queue = [(math.hypot(p[0] - a[0], p[1] - a[1]), m) for m, p in enumerate(self.nodes) if self.sees(a, p)]
        heapq.heapify(queue)
        done = set()
        finish = {m: math.hypot(b[0] - self.nodes[m][0], b[1] - self.nodes[m][1]) for m in ends}
        answer = None
        while queue:
            d, k = heapq.heappop(queue)
            if k in done:
                continue
            done.add(k)
            if answer is not None and d >= answer:
                break
            if k in finish:
                answer = min(answer if answer is not None else float("inf"), d + finish[k])
            for m, step in self.edges[k]:
                if m not in done and d + step < best.get(m, float("inf")):
                    best[m] = d + step
                    heapq.heappush(queue, (d + step, m))
        return answer


class OutlineScene:
    """A scene of obstacles on a floor (obstacles.json): its shortest ways
    and which points and segments lie in its open ground."""

    def __init__(self, scene, tolerance):
        self.r = r = scene["agent"]["radius"]
        self.tolerance = tolerance
        (self.x0, self.z0), (self.x1, self.z1) = scene["floor"]
        self.outlines = grown_outlines(scene)
        self.footprints = grown_outlines(dict(scene, agent=dict(scene["agent"], radius=0.0)))
        # The open ground grown by the tolerance, for the segments.
        self.kept = grown_outlines(dict(scene, agent=dict(scene["agent"], radius=max(r - tolerance, 0.0))))
        nodes = [p for o in self.outlines for p in o
                 if self.floor_ok(p, 0.0) and not any(inside_convex(p, other, 1e-6) for other in self.outlines)]
        self.obstacles = Obstacles(self.outlines, nodes)

    def floor_ok(self, p, m):
        r = self.r
        return self.x0 + r + m < p[0] < self.x1 - r - m and self.z0 + r + m < p[1] < self.z1 - r - m

    def unsure(self, p):
        """Within the tolerance of the open ground's edge, or on an obstacle's
        top (an island of its own): either answer is right there."""
        t = self.tolerance
        return (not self.floor_ok(p, t) and self.floor_ok(p, -t) or
                any(inside_convex(p, o, -t) and not inside_convex(p, o, t) for o in self.outlines) or
                any(inside_convex(p, o, 0.0) for o in self.footprints))

    def shortest(self, a, b):
        return self.obstacles.shortest(a, b)

    def within(self, p, q):
        m = -max(self.tolerance - self.r, 0.0)
        return (self.floor_ok(p, m) and self.floor_ok(q, m)) and not any(crosses(p, q, o) for o in self.kept)


class BoxScene:
    """A scene whose ground is its bake description's boxes less its holes."""

    def __init__(self, description, tolerance):
        self.ground = cell_ways.CellGround(description)
        self.ways = cell_ways.CellWays(self.ground)
        self.tolerance = tolerance

    def unsure(self, p):
        """Inside the grown obstacles, though by less than the tolerance.
        The corridors are a few cells wide, no open ground narrows to the
        tolerance, so every point of the open ground is compared."""
        r = self.ground.radius
        return self.ground.distance(p, r) < r - cell_ways.SLACK

    def outside(self, p):
        r = self.ground.radius
        return self.ground.distance(p, r) < r - self.tolerance

    def shortest(self, a, b):
        return self.ways.shortest(a, b)

    def within(self, p, q):
        return self.ground.within(p, q, self.tolerance)


def plan_length(corners):
    return sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in zip(corners, corners[1:]))


def check_scene(scenes, case, failures):
    tolerance = case["cell"] + case["edge_error"]
    if case.get("from_boxes"):
        with open(os.path.join(scenes, case["scene"] + ".bake.json")) as handle:
            model = BoxScene(json.load(handle), tolerance)
    else:
        with open(os.path.join(scenes, case["scene"] + ".obstacles.json")) as handle:
            model = OutlineScene(json.load(handle), tolerance)
    ratios, worst, left = [], (0.0, None), 0
    for a3, b3, length, corners in case["ways"]:
        a, b = (a3[0], a3[2]), (b3[0], b3[2])
        # A way short of b ends in a straight line to it; an off-mesh
        # link's jump leaves the ground on purpose.
        for p, q in zip(corners, corners[1:]) if length is not None else ():
            if not p[2] and not model.within(p, q):
                failures.append("%s: the way from %s to %s leaves the open ground between %s and %s"
                                % (case["scene"], a, b, p[:2], q[:2]))
                break
        if case.get("from_boxes") and any(model.outside(p) for p in (a, b)):
            failures.append("%s: the mesh holds %s, off the open ground by more than %.2f"
                            % (case["scene"], a if model.outside(a) else b, tolerance))
            continue
        if model.unsure(a) or model.unsure(b):
            left += 1
            continue
        way = model.shortest(a, b)
        if (way is None) != (length is None):
            failures.append("%s: %s to %s: the engine's way %s, the shortest %s"
                            % (case["scene"], a, b, length, way))
            continue
        if way is None or way < 1e-3:
            continue
        # A scene of boxes may ramp: its lengths are compared seen from above.
        ratio = (plan_length(corners) if case.get("from_boxes") else length) / way
        ratios.append(ratio)
        if ratio > worst[0]:
            worst = (ratio, (a, b, length, way))
    if not ratios:
        failures.append("%s: no way to compare" % case["scene"])
        return
    mean = sum(ratios) / len(ratios)
    print("%s: %d ways (%d left near an edge), mean ratio %.4f, worst %.4f (%s)"
          % (case["scene"], len(ratios), left, mean, worst[0], worst[1]))
    if mean > MEAN_LIMIT:
        failures.append("%s: the mean ratio %.4f is over %.2f" % (case["scene"], mean, MEAN_LIMIT))


def main():
    scenes, path = sys.argv[1:3]
    with open(path) as handle:
        dump = json.load(handle)
    failures = []
    for case in dump:
        check_scene(scenes, case, failures)
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
