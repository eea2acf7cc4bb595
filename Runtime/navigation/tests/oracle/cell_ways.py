"""The shortest ways of a scene whose ground is a bake description's
walkable boxes less its holes (seen from above), found without the bake:
the ground is cut into square cells on the rectangles' common step, every
cell outside it is an obstacle, and the agent's centre keeps its radius
from them. Dijkstra runs over the visibility graph of the corners that
jut into the open (each rounded by the radius as a few points just
outside the arc), with the description's off-mesh links as edges of
their cost.
"""

import heapq
import math

import numpy as np

ARC_POINTS = 4
SLACK = 1e-6


def common_step(rectangles):
    """The largest of 2, 1, 0.5, ... m that every rectangle's sides are multiples of."""
    step = 2.0
    while any(abs(v / step - round(v / step)) > 1e-9 for r in rectangles for v in r["min"] + r["max"]):
        step /= 2
    return step


class CellGround:
    def __init__(self, description):
        boxes, holes = description.get("boxes", []), description.get("holes", [])
        self.radius = description["agent"]["radius"]
        self.step = common_step(boxes + holes)
        reach = int(math.ceil(self.radius / self.step)) + 1
        low = [min(b["min"][k] for b in boxes) for k in (0, 1)]
        high = [max(b["max"][k] for b in boxes) for k in (0, 1)]
        self.x0, self.z0 = low[0] - reach * self.step, low[1] - reach * self.step
        self.nx = int(round((high[0] - low[0]) / self.step)) + 2 * reach
        self.nz = int(round((high[1] - low[1]) / self.step)) + 2 * reach
        centres_x = self.x0 + (np.arange(self.nx) + 0.5) * self.step
        centres_z = self.z0 + (np.arange(self.nz) + 0.5) * self.step
        cx, cz = np.meshgrid(centres_x, centres_z, indexing="ij")
        free = np.zeros((self.nx, self.nz), dtype=bool)
        for rect in boxes:
            free |= (cx >= rect["min"][0]) & (cx < rect["max"][0]) & (cz >= rect["min"][1]) & (cz < rect["max"][1])
        for rect in holes:
            free &= ~((cx >= rect["min"][0]) & (cx < rect["max"][0]) & (cz >= rect["min"][1]) & (cz < rect["max"][1]))
        self.blocked = ~free
        self.links = description.get("links", [])

    def cell_of(self, x, z):
        return int(math.floor((x - self.x0) / self.step)), int(math.floor((z - self.z0) / self.step))

    def is_blocked(self, i, j):
        return not (0 <= i < self.nx and 0 <= j < self.nz) or bool(self.blocked[i, j])

    def square(self, i, j):
        x, z = self.x0 + i * self.step, self.z0 + j * self.step
        return x, z, x + self.step, z + self.step

    def distance(self, p, reach):
        """The distance from p to the nearest obstacle cell, or reach when none is nearer."""
        best = reach
        i0, j0 = self.cell_of(p[0] - reach, p[1] - reach)
        i1, j1 = self.cell_of(p[0] + reach, p[1] + reach)
        for i in range(i0, i1 + 1):
            for j in range(j0, j1 + 1):
                if self.is_blocked(i, j):
                    x0, z0, x1, z1 = self.square(i, j)
                    dx, dz = max(x0 - p[0], 0.0, p[0] - x1), max(z0 - p[1], 0.0, p[1] - z1)
                    best = min(best, math.hypot(dx, dz))
        return best

    def clear(self, p, q, keep):
        """Whether segment pq stays at least keep from every obstacle cell."""
        keep -= SLACK
        if keep <= 0:
            return True
        xa, xb = min(p[0], q[0]) - keep, max(p[0], q[0]) + keep
        i0, i1 = self.cell_of(xa, 0.0)[0], self.cell_of(xb, 0.0)[0]
        dx, dz = q[0] - p[0], q[1] - p[1]
        for i in range(i0, i1 + 1):
            # The segment's z over this column widened by keep.
            cx0, cx1 = self.x0 + i * self.step - keep, self.x0 + (i + 1) * self.step + keep
            if abs(dx) > 1e-12:
                t0, t1 = sorted(((cx0 - p[0]) / dx, (cx1 - p[0]) / dx))
                t0, t1 = max(t0, 0.0), min(t1, 1.0)
                if t0 > t1:
                    continue
            else:
                t0, t1 = 0.0, 1.0
            za, zb = sorted((p[1] + dz * t0, p[1] + dz * t1))
            j0, j1 = self.cell_of(0.0, za - keep)[1], self.cell_of(0.0, zb + keep)[1]
            for j in range(j0, j1 + 1):
                if self.is_blocked(i, j) and segment_square_distance(p, q, self.square(i, j)) < keep:
                    return False
        return True

    def crossing(self, p, targets):
        """For segments from p to each target, whether one of its points
        every half step lies inside an obstacle cell (sure to be blocked),
        walked from p a few points at a time for the segments still open."""
        p = np.asarray(p)
        d = targets - p
        counts = np.maximum(1, np.ceil(np.linalg.norm(d, axis=1) / (0.5 * self.step)).astype(int))
        hit = np.zeros(len(targets), dtype=bool)
        open_ = np.arange(len(targets))
        first = 0
        while len(open_):
            k = first + np.arange(16)
            t = np.minimum(k[None, :], counts[open_, None]) / counts[open_, None]
            x = (p[0] + d[open_, 0, None] * t - self.x0) / self.step
            z = (p[1] + d[open_, 1, None] * t - self.z0) / self.step
            i, j = np.floor(x).astype(int), np.floor(z).astype(int)
            outside = (i < 0) | (i >= self.nx) | (j < 0) | (j >= self.nz)
            blocked = outside | self.blocked[np.clip(i, 0, self.nx - 1), np.clip(j, 0, self.nz - 1)]
            # A point on a cell's side may be in the open cell beside.
            blocked &= (np.abs(x - np.round(x)) > 1e-9) & (np.abs(z - np.round(z)) > 1e-9)
            now = blocked.any(axis=1)
            hit[open_[now]] = True
            first += 16
            open_ = open_[~now & (counts[open_] >= first)]
        return hit

    def depth_ok(self, p, q, depth):
        """Whether no point of pq lies deeper than depth inside the obstacle cells."""
        steps = max(1, int(math.hypot(q[0] - p[0], q[1] - p[1]) / 0.05))
        for k in range(steps + 1):
            point = (p[0] + (q[0] - p[0]) * k / steps, p[1] + (q[1] - p[1]) * k / steps)
            i, j = self.cell_of(*point)
            if not self.is_blocked(i, j):
                continue
            reach = int(math.ceil(depth / self.step)) + 1
            near = False
            for a in range(i - reach, i + reach + 1):
                for b in range(j - reach, j + reach + 1):
                    if not self.is_blocked(a, b):
                        x0, z0, x1, z1 = self.square(a, b)
                        dx = max(x0 - point[0], 0.0, point[0] - x1)
                        dz = max(z0 - point[1], 0.0, point[1] - z1)
                        near = near or math.hypot(dx, dz) <= depth
            if not near:
                return False
        return True

    def within(self, p, q, tolerance):
        """Whether pq stays in the agent's open ground grown by tolerance."""
        if self.radius > tolerance:
            return self.clear(p, q, self.radius - tolerance)
        return self.depth_ok(p, q, tolerance - self.radius)


def segment_square_distance(p, q, square):
    x0, z0, x1, z1 = square
    # Crossing the square (Liang-Barsky) is distance 0.
    low, high = 0.0, 1.0
    d = (q[0] - p[0], q[1] - p[1])
    for start, delta, lo, hi in ((p[0], d[0], x0, x1), (p[1], d[1], z0, z1)):
        if abs(delta) < 1e-12:
            if not lo < start < hi:
                low, high = 1.0, 0.0
            continue
        t0, t1 = sorted(((lo - start) / delta, (hi - start) / delta))
        low, high = max(low, t0), min(high, t1)
    if high - low > 1e-9:
        return 0.0

    def point_square(point):
        return math.hypot(max(x0 - point[0], 0.0, point[0] - x1), max(z0 - point[1], 0.0, point[1] - z1))

    def point_segment(c):
        length2 = d[0] * d[0] + d[1] * d[1]
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((c[0] - p[0]) * d[0] + (c[1] - p[1]) * d[1]) / length2))
        return math.hypot(p[0] + d[0] * t - c[0], p[1] + d[1] * t - c[1])

    return min([point_square(p), point_square(q)] + [point_segment(c) for c in ((x0, z0), (x0, z1), (x1, z0), (x1, z1))])


class CellWays:
    """The visibility graph of the ground's jutting corners, built once a scene."""

    def __init__(self, ground):
        self.ground = ground
        r = ground.radius
        out = r / math.cos(math.pi / (4 * ARC_POINTS))
        nodes, centres = [], []
        for i in range(ground.nx):
            for j in range(ground.nz):
                if not ground.blocked[i, j]:
                    continue
                x0, z0, x1, z1 = ground.square(i, j)
                # Each corner with both cells along its sides open juts into the open.
                for (cx, cz), (si, sj), start in (((x1, z1), (1, 1), 0.0), ((x0, z1), (-1, 1), 0.5 * math.pi),
                                                  ((x0, z0), (-1, -1), math.pi), ((x1, z0), (1, -1), 1.5 * math.pi)):
                    if ground.is_blocked(i + si, j) or ground.is_blocked(i, j + sj):
                        continue
                    for m in range(ARC_POINTS + 1):
                        angle = start + 0.5 * math.pi * m / ARC_POINTS
                        p = (cx + out * math.cos(angle), cz + out * math.sin(angle))
                        if ground.distance(p, r) >= r - SLACK:
                            nodes.append(p)
                            centres.append((cx, cz))
        self.nodes = nodes
        self.count = len(nodes)
        self.points = np.array(nodes).reshape(-1, 2)
        radial = self.points - np.array(centres).reshape(-1, 2)
        self.radial = radial / np.linalg.norm(radial, axis=1, keepdims=True) if len(nodes) else radial
        # A line resting on a point of the arc runs within half an arc step of
        # its corner's tangent there.
        self.tangent_slack = math.sin(math.pi / (4 * ARC_POINTS)) + 1e-9
        self.edges = [[] for _ in nodes]
        for k in range(self.count):
            candidates = self.tangent_from(self.points[k], k)
            blocked = ground.crossing(self.points[k], self.points[candidates])
            for m, surely in zip(candidates, blocked):
                if not surely and ground.clear(nodes[k], nodes[m], r):
                    d = math.hypot(nodes[m][0] - nodes[k][0], nodes[m][1] - nodes[k][1])
                    self.edges[k].append((m, d, d))
                    self.edges[m].append((k, d, d))

    def tangent_from(self, point, own=None):
        """The nodes a straight line from point may leave or reach as a
        tangent to their corner's arc (and to own's, when point is a node:
        then only the nodes after it)."""
        first = 0 if own is None else own + 1
        if first >= self.count:
            return []
        d = self.points[first:] - np.asarray(point)
        length = np.linalg.norm(d, axis=1)
        length[length == 0] = np.inf
        unit = d / length[:, None]
        ok = np.abs(np.sum(unit * self.radial[first:], axis=1)) <= self.tangent_slack
        if own is not None:
            ok &= np.abs(unit @ self.radial[own]) <= self.tangent_slack
        ok &= np.isfinite(length)
        return (np.nonzero(ok)[0] + first).tolist()

    def seen_from(self, point):
        candidates = self.tangent_from(point)
        blocked = self.ground.crossing(np.asarray(point), self.points[candidates])
        return [(m, math.hypot(self.nodes[m][0] - point[0], self.nodes[m][1] - point[1]))
                for m, surely in zip(candidates, blocked)
                if not surely and self.ground.clear(point, self.nodes[m], self.ground.radius)]

    def shortest(self, a, b):
        """The length (seen from above) of the cheapest way from a to b,
        None when there is none."""
        r = self.ground.radius
        # The extra points: a (start), b, and each link's two ends.
        extra = [a, b]
        arcs = {}
        for link in self.ground.links:
            s, e = len(extra), len(extra) + 1
            extra += [(link["start"][0], link["start"][2]), (link["end"][0], link["end"][2])]
            d = math.hypot(extra[e][0] - extra[s][0], extra[e][1] - extra[s][1])
            # A link costs its length times its own cost, or its layer's (1 here).
            cost = link.get("cost", -1.0)
            cost = d * (1.0 if cost == -1.0 else cost)
            arcs.setdefault(s, []).append((e, cost, d))
            if link.get("bidirectional", False):
                arcs.setdefault(e, []).append((s, cost, d))
        base = self.count
        seen = {}
        for k, point in enumerate(extra):
            seen[base + k] = [(m, d, d) for m, d in self.seen_from(point)]
            for other in range(len(extra)):
                if other != k and self.ground.clear(point, extra[other], r):
                    d = math.hypot(extra[other][0] - point[0], extra[other][1] - point[1])
                    seen[base + k].append((base + other, d, d))
        into = {}
        for k, point in enumerate(extra):
            for m, d, _ in seen[base + k]:
                if m < base:
                    into.setdefault(m, []).append((base + k, d, d))

        def neighbours(k):
            found = list(self.edges[k]) if k < base else list(seen[k])
            found += into.get(k, [])
            found += [(base + e, c, d) for e, c, d in arcs.get(k - base, [])] if k >= base else []
            return found

        goal = base + 1
        position = lambda k: self.nodes[k] if k < base else extra[k - base]  # noqa: E731
        heuristic = lambda k: math.hypot(b[0] - position(k)[0], b[1] - position(k)[1])  # noqa: E731
        best = {base: 0.0}
        queue = [(heuristic(base), 0.0, 0.0, base)]
        done = set()
        while queue:
            _, cost, length, k = heapq.heappop(queue)
            if k in done:
                continue
            if k == goal:
                return length
            done.add(k)
            for m, step_cost, step_length in neighbours(k):
                c = cost + step_cost
                if m not in done and c < best.get(m, math.inf) - 1e-12:
                    best[m] = c
                    heapq.heappush(queue, (c + heuristic(m), c, length + step_length, m))
        return None
