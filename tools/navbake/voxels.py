"""The voxel height field: triangles rasterised into spans per cell column,
the spans an agent may stand on (slope, head room, step), their links to
the four neighbouring columns, and the erosion by the agent's radius.

A triangle marks the columns whose centre it covers (seen from above) with
a span of its height there; a convex solid (a collider's shell) fills each
column it covers from its lowest to its highest triangle, so the space
inside it is solid. Steep triangles also mark the columns along their
edges, so that walls thinner than a cell are not lost between centres.
"""

import math

import numpy as np

# Directions: 0 -x, 1 +z, 2 +x, 3 -z.
STEPS = ((-1, 0), (0, 1), (1, 0), (0, -1))
NONE = -1


class Grid:
    def __init__(self, ox, oy, oz, cell, cell_height, columns, rows):
        self.ox, self.oy, self.oz = ox, oy, oz
        self.cell, self.cell_height = cell, cell_height
        self.columns, self.rows = columns, rows
        # (i, j) -> [[bottom, top, area], ...] in cell heights; area -1: not walkable.
        self.spans = {}

    def add(self, i, j, bottom, top, area):
        self.spans.setdefault((i, j), []).append([bottom, top, area])

    def level(self, y, up):
        v = (y - self.oy) / self.cell_height
        return int(math.ceil(v - 1e-6)) if up else int(math.floor(v + 1e-6))


def covered_centres(grid, triangle):
    """The columns whose centres the triangle covers, with its height at each."""
    xs, zs = triangle[:, 0], triangle[:, 2]
    i0 = max(int(math.floor((xs.min() - grid.ox) / grid.cell - 0.5)), 0)
    i1 = min(int(math.ceil((xs.max() - grid.ox) / grid.cell - 0.5)), grid.columns - 1)
    j0 = max(int(math.floor((zs.min() - grid.oz) / grid.cell - 0.5)), 0)
    j1 = min(int(math.ceil((zs.max() - grid.oz) / grid.cell - 0.5)), grid.rows - 1)
    if i1 < i0 or j1 < j0:
        return None
    ii, jj = np.meshgrid(np.arange(i0, i1 + 1), np.arange(j0, j1 + 1), indexing="ij")
    px = grid.ox + (ii + 0.5) * grid.cell
    pz = grid.oz + (jj + 0.5) * grid.cell
    a, b, c = triangle
    det = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])
    if abs(det) < 1e-12:
        return None
    u = ((px - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (pz - a[2])) / det
    v = ((b[0] - a[0]) * (pz - a[2]) - (px - a[0]) * (b[2] - a[2])) / det
    inside = (u >= -1e-9) & (v >= -1e-9) & (u + v <= 1 + 1e-9)
    if not inside.any():
        return None
    y = a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1])
    return ii[inside], jj[inside], y[inside]


def edge_columns(grid, triangle):
    """The columns the triangle's edges pass over, sampled at a third of a cell."""
    cells = set()
    for k in range(3):
        p, q = triangle[k], triangle[(k + 1) % 3]
        length = math.hypot(q[0] - p[0], q[2] - p[2])
        steps = max(int(math.ceil(3 * length / grid.cell)), 1)
        for s in range(steps + 1):
            t = s / steps
            i = int(math.floor((p[0] + t * (q[0] - p[0]) - grid.ox) / grid.cell))
            j = int(math.floor((p[2] + t * (q[2] - p[2]) - grid.oz) / grid.cell))
            if 0 <= i < grid.columns and 0 <= j < grid.rows:
                cells.add((i, j))
    return sorted(cells)


def slope_walkable(triangle, min_up):
    normal = np.cross(triangle[1] - triangle[0], triangle[2] - triangle[0])
    length = np.linalg.norm(normal)
    return length > 0 and abs(normal[1]) / length >= min_up


def rasterise(grid, triangles, min_up, solid, area=0):
    """Surfaces (solid false): a span a triangle. A convex solid: one span a
    column from its lowest to its highest height, walkable by its top."""
    columns = {}
    for triangle in triangles:
        walkable = area if slope_walkable(triangle, min_up) else NONE
        hit = covered_centres(grid, triangle)
        if hit is not None:
            for i, j, y in zip(*hit):
                key = (int(i), int(j))
                if not solid:
                    grid.add(key[0], key[1], grid.level(y, False), grid.level(y, True), walkable)
                    continue
                low, high, top = columns.get(key, (y, y, walkable))
                if y > high:
                    high, top = y, walkable
                elif y == high:
                    top = max(top, walkable)
                columns[key] = (min(low, y), high, top)
        if walkable == NONE:
            low, high = triangle[:, 1].min(), triangle[:, 1].max()
            for key in edge_columns(grid, triangle):
                if not solid:
                    grid.add(key[0], key[1], grid.level(low, False), grid.level(high, True), NONE)
                    continue
                was = columns.get(key)
                columns[key] = (min(was[0], low), max(was[1], high), was[2] if was[1] >= high else NONE) \
                    if was else (low, high, NONE)
    for (i, j), (low, high, top) in sorted(columns.items()):
        grid.add(i, j, grid.level(low, False), grid.level(high, True), top)


def merge_columns(grid, climb):
    """Overlapping spans of a column become one; the top one's area wins (the
    larger when their tops are within a cell)."""
    for key, spans in grid.spans.items():
        spans.sort(key=lambda s: (s[0], s[1]))
        merged = [list(spans[0])]
        for bottom, top, area in spans[1:]:
            last = merged[-1]
            if bottom <= last[1]:
                if abs(top - last[1]) <= 1:
                    last[2] = max(last[2], area)
                elif top > last[1]:
                    last[2] = area
                last[1] = max(last[1], top)
            else:
                merged.append([bottom, top, area])
        # A low obstacle just above walkable ground (a kerb) is a step.
        for k in range(1, len(merged)):
            if merged[k][2] == NONE and merged[k - 1][2] != NONE and merged[k][1] - merged[k - 1][1] <= climb:
                merged[k][2] = merged[k - 1][2]
        grid.spans[key] = merged


class Field:
    """The open spans (tops an agent may stand on) and their links."""

    def __init__(self, grid, height, climb):
        self.grid = grid
        self.x, self.z, self.y, self.ceiling, self.area = [], [], [], [], []
        self.column = {}
        big = 1 << 30
        for (i, j) in sorted(grid.spans):
            spans = grid.spans[(i, j)]
            for k, (bottom, top, area) in enumerate(spans):
                ceiling = spans[k + 1][0] if k + 1 < len(spans) else big
                if area != NONE and ceiling - top >= height:
                    self.column.setdefault((i, j), []).append(len(self.y))
                    self.x.append(i)
                    self.z.append(j)
                    self.y.append(top)
                    self.ceiling.append(ceiling)
                    self.area.append(area)
        self.height, self.climb = height, climb
        self.alive = [True] * len(self.y)
        self.link()

    def link(self):
        self.links = []
        for s in range(len(self.y)):
            row = []
            for dx, dz in STEPS:
                found = NONE
                for t in self.column.get((self.x[s] + dx, self.z[s] + dz), ()):
                    if not self.alive[t] or not self.alive[s]:
                        continue
                    if abs(self.y[t] - self.y[s]) <= self.climb and \
                            min(self.ceiling[s], self.ceiling[t]) - max(self.y[s], self.y[t]) >= self.height:
                        found = t
                        break
                row.append(found)
            self.links.append(row)

    def erode(self, radius_cells):
        """Removes the spans nearer than the radius to a border (a chamfer
        distance: 2 a side step, 3 a diagonal one)."""
        if radius_cells <= 0:
            return
        n = len(self.y)
        big = 1 << 20
        dist = [0 if any(t == NONE for t in self.links[s]) else big for s in range(n)]
        order = sorted(range(n), key=lambda s: (self.z[s], self.x[s], self.y[s]))

        def relax(s, first, second):
            a = self.links[s][first]
            if a == NONE:
                return
            dist[s] = min(dist[s], dist[a] + 2)
            b = self.links[a][second]
            if b != NONE:
                dist[s] = min(dist[s], dist[b] + 3)

        for s in order:
            relax(s, 0, 3)
            relax(s, 3, 2)
        for s in reversed(order):
            relax(s, 2, 1)
            relax(s, 1, 0)
        for s in range(n):
            if dist[s] < 2 * radius_cells:
                self.alive[s] = False
        self.link()
