#!/usr/bin/env python3
"""Checks the engine's navigation mesh against the baker's plain listing.

    navmesh_oracle.py POLYGONS.json DUMP.json

POLYGONS.json is the baker's listing (polygons, heights, layers, links);
DUMP.json the engine's mesh (its polygons and links) and its answers to
seeded path queries. From the listing alone this program finds:

- every polygon at its baked position and height;
- every shared edge inside a tile, every border overlap with its portal
  limits, every off-mesh landing within the link's radius;
- for each query, the corridor by its own A* over the polygons (the entry
  point of a polygon at 0.05..0.95 along its portal, layer costs, a
  heuristic of 0.999 times the distance to the goal's nearest point, the
  best-so-far polygon for goals it cannot reach), and the corners by its own
  funnel over that corridor.

The engine computes in single precision and this program in double, so two
routes whose costs tie within rounding may be chosen differently: such a
pair passes when both corridors' straight paths have the same length, and
at most a few percent of pairs may do so. Prints a summary; exits 1 on any
mismatch.
"""

import json
import math
import sys

SIDE_NONE = 0xFF
CORNER_START, CORNER_END, CORNER_OFFMESH = 1, 2, 4


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def dist(a, b):
    # The sum's order and rounding of sum() over the three squares.
    return math.sqrt((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)


def dist2d_sqr(a, b):
    return (a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2


class Mesh:
    """The listing's polygons, keyed (tile x, tile y, index)."""

    def __init__(self, listing):
        self.agent = listing["agent"]
        self.tiles = {}
        self.polygons = {}
        self.links_of = {}
        for tile in listing["tiles"]:
            key = (tile["x"], tile["y"])
            self.tiles[key] = tile
            for i, polygon in enumerate(tile["polygons"]):
                self.polygons[key + (i,)] = {"vertices": polygon["vertices"], "area": polygon["area"], "type": 0}
            for link in tile["links"]:
                self.polygons[key + (link["polygon"],)] = {
                    "vertices": [list(link["start"]), list(link["end"])], "area": link["layer"], "type": 1,
                    "link": link}

    # Geometry on one polygon.
    @staticmethod
    def plane_height(vertices, x, z):
        a, b, c = vertices[0], vertices[1], vertices[2]
        # y = a.y + u (b.y - a.y) + v (c.y - a.y) over x-z.
        ux, uz, vx, vz = b[0] - a[0], b[2] - a[2], c[0] - a[0], c[2] - a[2]
        det = ux * vz - uz * vx
        px, pz = x - a[0], z - a[2]
        u = (px * vz - pz * vx) / det
        v = (ux * pz - uz * px) / det
        return a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1])

    @staticmethod
    def inside_2d(vertices, p):
        inside = False
        n = len(vertices)
        j = n - 1
        for i in range(n):
            vi, vj = vertices[i], vertices[j]
            if (p[2] < vj[2]) != (p[2] < vi[2]) and p[0] < vi[0] + (p[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2]):
                inside = not inside
            j = i
        return inside

    @staticmethod
    def segment_2d(p, a, b):
        dx, dz = b[0] - a[0], b[2] - a[2]
        d = dx * dx + dz * dz
        t = 0.0 if d == 0 else max(0.0, min(1.0, (dx * (p[0] - a[0]) + dz * (p[2] - a[2])) / d))
        x, z = a[0] + dx * t, a[2] + dz * t
        return (x - p[0]) ** 2 + (z - p[2]) ** 2, t

    def nearest_point(self, key, p):
        polygon = self.polygons[key]
        vertices = polygon["vertices"]
        if polygon["type"] == 1:
            s, e = vertices
            return list(s) if dist(p, s) < dist(p, e) else list(e)
        if self.inside_2d(vertices, p):
            return [p[0], self.plane_height(vertices, p[0], p[2]), p[2]]
        n = len(vertices)
        best, best_t, best_j = None, 0.0, 0
        j = n - 1
        edges = {}
        for i in range(n):
            edges[j] = self.segment_2d(p, vertices[j], vertices[i])
            j = i
        for j in range(n):
            if best is None or edges[j][0] < best:
                best, best_t, best_j = edges[j][0], edges[j][1], j
        a, b = vertices[best_j], vertices[(best_j + 1) % n]
        x, z = a[0] + (b[0] - a[0]) * best_t, a[2] + (b[2] - a[2]) * best_t
        return [x, self.plane_height(vertices, x, z), z]

    @staticmethod
    def closest_3d(vertices, p):
        """Closest point of a planar convex polygon in 3D."""
        a, b, c = vertices[0], vertices[1], vertices[2]
        u, v = sub(b, a), sub(c, a)
        normal = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(x * x for x in normal))
        normal = [x / length for x in normal]
        offset = sum(normal[k] * (p[k] - a[k]) for k in range(3))
        projected = [p[k] - normal[k] * offset for k in range(3)]
        if Mesh.inside_2d(vertices, projected) or abs(normal[1]) < 1e-9:
            return projected
        best, best_point = None, None
        n = len(vertices)
        for j in range(n):
            s, e = vertices[j], vertices[(j + 1) % n]
            d = sub(e, s)
            dd = sum(x * x for x in d)
            t = max(0.0, min(1.0, sum(d[k] * (p[k] - s[k]) for k in range(3)) / dd))
            q = [s[k] + d[k] * t for k in range(3)]
            if best is None or dist(p, q) < best:
                best, best_point = dist(p, q), q
        return best_point

    def nearest_in_tile(self, tile_key, p, extents):
        tile = self.tiles.get(tile_key)
        if tile is None:
            return None, None
        low = [p[k] - extents[k] for k in range(3)]
        high = [p[k] + extents[k] for k in range(3)]
        best, best_key, best_point = None, None, None
        for i, polygon in enumerate(tile["polygons"]):
            vs = polygon["vertices"]
            if any(max(v[k] for v in vs) < low[k] - 0.07 or min(v[k] for v in vs) > high[k] + 0.07 for k in range(3)):
                continue
            q = self.closest_3d(vs, p)
            d = dist(p, q)
            if best is None or d < best - 1e-9:
                best, best_key, best_point = d, tile_key + (i,), q
        return best_key, best_point


DIRECTIONS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]


def expected_links(mesh):
    """Every link the mesh should hold, as a set of
    (from key, to key, edge, side, portal min, portal max)."""
    links = set()
    climb = mesh.agent["climb"]
    for (tx, ty), tile in mesh.tiles.items():
        bmin, bmax = tile["bounds_min"], tile["bounds_max"]
        edges_of = {}
        for i, polygon in enumerate(tile["polygons"]):
            vs = polygon["vertices"]
            for j in range(len(vs)):
                edges_of[(tuple(vs[(j + 1) % len(vs)]), tuple(vs[j]))] = i
        for i, polygon in enumerate(tile["polygons"]):
            vs = polygon["vertices"]
            for j in range(len(vs)):
                a, b = vs[j], vs[(j + 1) % len(vs)]
                other = edges_of.get((tuple(a), tuple(b)))
                if other is not None and other != i:
                    links.add(((tx, ty, i), (tx, ty, other), j, SIDE_NONE, 0, 0))
                    continue
                for side, axis, line in ((0, 0, bmax[0]), (4, 0, bmin[0]), (2, 2, bmax[2]), (6, 2, bmin[2])):
                    if a[axis] != line or b[axis] != line:
                        continue
                    nx, ny = tx + DIRECTIONS[side][0], ty + DIRECTIONS[side][1]
                    neighbour = mesh.tiles.get((nx, ny))
                    if neighbour is None:
                        continue
                    u = 2 if axis == 0 else 0
                    a_span = sorted([(a[u], a[1]), (b[u], b[1])])
                    for q, other_polygon in enumerate(neighbour["polygons"]):
                        ws = other_polygon["vertices"]
                        for k in range(len(ws)):
                            c, d = ws[k], ws[(k + 1) % len(ws)]
                            if c[axis] != line or d[axis] != line:
                                continue
                            b_span = sorted([(c[u], c[1]), (d[u], d[1])])
                            lo = max(a_span[0][0] + 0.01, b_span[0][0] + 0.01)
                            hi = min(a_span[1][0] - 0.01, b_span[1][0] - 0.01)
                            if lo > hi:
                                continue

                            def y_at(span, x):
                                k_ = (span[1][1] - span[0][1]) / (span[1][0] - span[0][0])
                                return span[0][1] + k_ * (x - span[0][0])

                            dmin = y_at(b_span, lo) - y_at(a_span, lo)
                            dmax = y_at(b_span, hi) - y_at(a_span, hi)
                            limit = (2 * climb) ** 2
                            if not (dmin * dmax < 0 or dmin * dmin <= limit or dmax * dmax <= limit):
                                continue
                            r_lo, r_hi = max(a_span[0][0], b_span[0][0]), min(a_span[1][0], b_span[1][0])
                            t0 = (r_lo - a[u]) / (b[u] - a[u])
                            t1 = (r_hi - a[u]) / (b[u] - a[u])
                            t0, t1 = min(t0, t1), max(t0, t1)

                            def limit_of(t):
                                return 0 if t < 0 else 255 if t > 1 else int(t * 255)

                            links.add(((tx, ty, i), (nx, ny, q), j, side, limit_of(t0), limit_of(t1)))
        for link in tile["links"]:
            key = (tx, ty, link["polygon"])
            extents = [link["radius"], climb, link["radius"]]
            landing, point = mesh.nearest_in_tile((tx, ty), link["start"], extents)
            if landing is not None and dist2d_sqr(link["start"], point) <= link["radius"] ** 2:
                links.add((key, landing, 0, SIDE_NONE, 0, 0))
                links.add((landing, key, 0xFF, SIDE_NONE, 0, 0))
            side = classify(link["end"], tile["bounds_min"], tile["bounds_max"])
            target = (tx, ty) if side == SIDE_NONE else (tx + DIRECTIONS[side][0], ty + DIRECTIONS[side][1])
            landing, point = mesh.nearest_in_tile(target, link["end"], extents)
            if landing is not None and dist2d_sqr(link["end"], point) <= link["radius"] ** 2:
                links.add((key, landing, 1, side, 0, 0))
                if link["bidirectional"]:
                    back = SIDE_NONE if side == SIDE_NONE else (side + 4) % 8
                    links.add((landing, key, 0xFF, back, 0, 0))
    return links


def classify(p, bmin, bmax):
    code = (1 if p[0] >= bmax[0] else 0) | (2 if p[2] >= bmax[2] else 0) | \
           (4 if p[0] < bmin[0] else 0) | (8 if p[2] < bmin[2] else 0)
    return {1: 0, 3: 1, 2: 2, 6: 3, 4: 4, 12: 5, 8: 6, 9: 7}.get(code, SIDE_NONE)


class Heap:
    """The engine's open list: equal totals never pass each other."""

    def __init__(self):
        self.items = []

    def push(self, node):
        self.items.append(node)
        self.bubble_up(len(self.items) - 1, node)

    def pop(self):
        top = self.items[0]
        last = self.items.pop()
        if self.items:
            self.trickle_down(0, last)
        return top

    def modify(self, node):
        for i, item in enumerate(self.items):
            if item is node:
                self.bubble_up(i, node)
                return

    def bubble_up(self, i, node):
        while i > 0:
            parent = (i - 1) // 2
            if self.items[parent]["total"] > node["total"]:
                self.items[i] = self.items[parent]
                i = parent
            else:
                break
        self.items[i] = node

    def trickle_down(self, i, node):
        child = 2 * i + 1
        size = len(self.items)
        while child < size:
            if child + 1 < size and self.items[child + 1]["total"] < self.items[child]["total"]:
                child += 1
            self.items[i] = self.items[child]
            i = child
            child = 2 * i + 1
        self.bubble_up(i, node)


class Search:
    def __init__(self, mesh, chains, costs, links=None):
        self.mesh = mesh
        self.chains = chains  # key -> [(to key, edge, side, min, max)] in the engine's order
        self.costs = costs
        self.links = links or {}  # runtime link key -> its record

    def type_of(self, key):
        return 1 if key in self.links else self.mesh.polygons[key]["type"]

    def cost_of(self, key):
        if key in self.links:
            link = self.links[key]
            return link["cost"] if link["cost"] != -1.0 else self.costs[link["area"]]
        polygon = self.mesh.polygons[key]
        if polygon["type"] == 1 and polygon["link"]["cost"] != -1.0:
            return polygon["link"]["cost"]
        return self.costs[polygon["area"]]

    def vertices(self, key):
        return self.moved.get(key, self.mesh.polygons[key]["vertices"])

    def portal(self, a, b):
        link = next((l for l in self.chains[a] if l[0] == b), None)
        if link is None:
            return None
        if a in self.links or b in self.links:
            record = self.links[a] if a in self.links else self.links[b]
            point = record["start"] if link[1] == 0 else record["end"]
            return point, point, 1
        pa, pb = self.mesh.polygons[a], self.mesh.polygons[b]
        va = self.vertices(a)
        if pa["type"] == 1:
            return va[link[1]], va[link[1]], 1
        if pb["type"] == 1:
            back = next((l for l in self.chains[b] if l[0] == a), None)
            if back is None:
                return None
            vb = self.vertices(b)
            return vb[back[1]], vb[back[1]], 1
        s, e = va[link[1]], va[(link[1] + 1) % len(va)]
        if link[2] == SIDE_NONE or (link[3] == 0 and link[4] == 255):
            return s, e, 0
        t0, t1 = max(0.0, link[3] / 255.0), min(1.0, link[4] / 255.0)
        return ([s[k] + (e[k] - s[k]) * t0 for k in range(3)], [s[k] + (e[k] - s[k]) * t1 for k in range(3)], 0)

    def heuristic(self, key, p):
        if key in self.links:
            link = self.links[key]
            return min(dist(p, link["raw_start"]), dist(p, link["raw_end"]))
        return dist(self.nearest(key, p), p) * 0.999

    def nearest(self, key, p):
        polygon = self.mesh.polygons[key]
        if polygon["type"] == 1:
            s, e = self.vertices(key)
            return list(s) if dist(p, s) < dist(p, e) else list(e)
        return self.mesh.nearest_point(key, p)

    def run(self, start, end, start_pos, end_pos):
        if start == end:
            return [start]
        nodes = {}
        heap = Heap()
        first = {"key": start, "pos": list(start_pos), "cost": 0.0, "parent": None, "state": "open",
                 "total": dist(end_pos, self.nearest(start, end_pos)) * 0.999}
        nodes[start] = first
        heap.push(first)
        best, best_h = first, first["total"]
        while heap.items:
            current = heap.pop()
            current["state"] = "closed"
            if current["key"] == end:
                best = current
                break
            parent_key = current["parent"]["key"] if current["parent"] else None
            for link in self.chains[current["key"]]:
                key = link[0]
                if key is None or key == parent_key:
                    continue
                node = nodes.get(key)
                if node is None:
                    portal = self.portal(current["key"], key)
                    if portal is None:
                        continue
                    left, right = portal[0], portal[1]
                    d = sub(right, left)
                    dd = sum(x * x for x in d)
                    if dd > 0.0001:
                        t = sum((current["pos"][k] - left[k]) * d[k] for k in range(3)) / dd
                        t = min(0.95, max(0.05, t))
                        pos = [left[k] + d[k] * t for k in range(3)]
                    else:
                        pos = list(left)
                    node = {"key": key, "pos": pos, "cost": 0.0, "total": 0.0, "parent": None, "state": "new"}
                    nodes[key] = node
                cost = current["cost"] + dist(node["pos"], current["pos"]) * self.cost_of(current["key"])
                if key == end:
                    cost += dist(end_pos, node["pos"]) * self.cost_of(key)
                    h = 0.0
                else:
                    h = node.get("h")
                    if h is None:
                        h = node["h"] = self.heuristic(key, end_pos)
                if h < best_h:
                    best, best_h = node, h
                total = cost + h
                if node["state"] in ("open", "closed") and total >= node["total"]:
                    continue
                was_open = node["state"] == "open"
                node.update(parent=current, cost=cost, total=total, state="open")
                if was_open:
                    heap.modify(node)
                else:
                    heap.push(node)
        corridor = []
        node = best
        while node is not None:
            corridor.append(node["key"])
            node = node["parent"]
        return corridor[::-1]

    def funnel(self, start_pos, end_pos, path):
        def area(a, b, c):
            return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2])

        def same(a, b):
            return sum((a[k] - b[k]) ** 2 for k in range(3)) < (1.0 / 16384) ** 2

        corners = [[list(start_pos), CORNER_START]]

        def turn(apex, key, kind):
            """Makes the apex a corner; true when it ends the path."""
            flag = CORNER_END if key is None else CORNER_OFFMESH if kind == 1 else 0
            if same(apex, corners[-1][0]):
                corners[-1][1] = flag
                return False
            corners.append([list(apex), flag])
            return flag == CORNER_END

        apex, left, right = list(start_pos), list(start_pos), list(start_pos)
        apex_i = left_i = right_i = 0
        left_key = right_key = path[0]
        left_type = right_type = 0
        i = 0
        n = len(path)
        while n > 1 and i < n:
            if i + 1 < n:
                portal = self.portal(path[i], path[i + 1])
                if portal is None:
                    raise ValueError("no portal between %r and %r" % (path[i], path[i + 1]))
                pl, pr, to_type = portal[0], portal[1], self.type_of(path[i + 1])
                if i == 0 and Mesh.segment_2d(apex, pl, pr)[0] < 1e-6:
                    i += 1
                    continue
            else:
                pl, pr, to_type = end_pos, end_pos, 0
            next_key = path[i + 1] if i + 1 < n else None
            restarted = False
            if area(apex, right, pr) <= 0:
                if same(apex, right) or area(apex, left, pr) > 0:
                    right, right_key, right_type, right_i = list(pr), next_key, to_type, i
                else:
                    apex, apex_i = list(left), left_i
                    if turn(apex, left_key, left_type):
                        return corners
                    left, right = list(apex), list(apex)
                    left_i = right_i = apex_i
                    i = apex_i + 1
                    restarted = True
            if not restarted and area(apex, left, pl) >= 0:
                if same(apex, left) or area(apex, right, pl) < 0:
                    left, left_key, left_type, left_i = list(pl), next_key, to_type, i
                else:
                    apex, apex_i = list(right), right_i
                    if turn(apex, right_key, right_type):
                        return corners
                    left, right = list(apex), list(apex)
                    left_i = right_i = apex_i
                    i = apex_i + 1
                    restarted = True
            if not restarted:
                i += 1
        if same(corners[-1][0], end_pos):
            corners.pop()
        corners.append([list(end_pos), CORNER_END])
        return corners


def in_convex_2d(p, vs):
    n = len(vs)
    j = n - 1
    for i in range(n):
        vi, vj = vs[i], vs[j]
        if (vi[2] - vj[2]) * (p[0] - vj[0]) < (vi[0] - vj[0]) * (p[2] - vj[2]):
            return False
        j = i
    return True


def lerp(a, b, t):
    return [a[k] + (b[k] - a[k]) * t for k in range(3)]


def close(a, b, tolerance):
    return all(abs(a[k] - b[k]) <= tolerance * max(1.0, abs(b[k])) for k in range(len(b)))


def check_locals(engine_polygons, chains, mesh, locals_, failures):
    """Nearest polygon, ray cast, nearest wall and slide, each found here
    from the polygons and their walls (edges without a link)."""
    walls = {}
    # The nearest-wall search counts an edge as a wall only when no link
    # leaves through it, so a border edge partly covered is no wall to it.
    whole_walls = {}
    for key, polygon in engine_polygons.items():
        if polygon["type"] == 1:
            continue
        vs = polygon["vertices"]
        linked = {link[1] for link in chains[key]}
        whole_walls[key] = [(vs[j], vs[(j + 1) % len(vs)]) for j in range(len(vs)) if j not in linked]
        walls[key] = []
        for j in range(len(vs)):
            a, b = vs[j], vs[(j + 1) % len(vs)]
            # The parts of the edge no link covers are walls.
            covered = sorted((0.0, 1.0) if link[2] == SIDE_NONE or (link[3], link[4]) == (0, 255)
                             else (link[3] / 255.0, link[4] / 255.0) for link in chains[key] if link[1] == j)
            at = 0.0
            for low, high in covered + [(1.0, 1.0)]:
                if low > at:
                    walls[key].append((lerp(a, b, at), lerp(a, b, low)))
                at = max(at, high)
    all_walls = [w for key in walls for w in walls[key]]

    def normal_of(a, b):
        nx, nz = b[2] - a[2], a[0] - b[0]
        length = math.hypot(nx, nz)
        return [nx / length, 0.0, nz / length]

    # Each polygon's bounds, and the polygons connected to each (their walls
    # in one list), found once for all queries.
    bounds = {}
    for key, polygon in engine_polygons.items():
        if polygon["type"] != 1:
            vs = polygon["vertices"]
            bounds[key] = ([min(v[k] for v in vs) for k in range(3)], [max(v[k] for v in vs) for k in range(3)])
    def steps(key):
        n = len(engine_polygons[key]["vertices"])
        return [link[0] for link in chains[key] if link[1] < n and link[0] is not None]

    def reached_from(start):
        component, frontier = {start}, [start]
        while frontier:
            for to in steps(frontier.pop()):
                if to not in component:
                    component.add(to)
                    frontier.append(to)
        return component

    # Polygons joined by steps that can be taken back form parts; from any
    # polygon of a part no step leaves one reaches exactly that part, so
    # its walls are listed once for all of them. From elsewhere (an
    # off-mesh link's polygon, a one-way jump) the search runs per start.
    part_of = {}
    for first in engine_polygons:
        if first in part_of:
            continue
        part, frontier = {first}, [first]
        while frontier:
            key = frontier.pop()
            for to in steps(key):
                if to not in part and key in steps(to):
                    part.add(to)
                    frontier.append(to)
        closed = all(to in part for key in part for to in steps(key))
        shared = [wall for key in part for wall in whole_walls.get(key, [])] if closed else None
        for key in part:
            part_of[key] = shared

    def walls_reached_from(start):
        if part_of[start] is not None:
            return part_of[start]
        return [wall for key in reached_from(start) for wall in whole_walls.get(key, [])]

    checked = 0
    for q in locals_:
        start = tuple(q["start"])
        sp = q["start_pos"]
        # The nearest polygon to a point off the mesh.
        probe, extents = q["probe"], q["extents"]
        best, best_key, best_point = None, None, [0.0, 0.0, 0.0]
        for key, polygon in engine_polygons.items():
            if polygon["type"] == 1:
                continue
            vs = polygon["vertices"]
            low, high = bounds[key]
            if any(high[k] < probe[k] - extents[k] or low[k] > probe[k] + extents[k] for k in range(3)):
                continue
            point = Mesh.closest_3d(vs, probe)
            d = dist(probe, point)
            if best is None or d < best:
                best, best_key, best_point = d, key, point
        theirs = tuple(q["nearest"]) if q["nearest"] is not None else None
        if theirs != best_key and not (best_key is not None and theirs is not None and
                                       abs(dist(probe, q["nearest_pos"]) - best) < 1e-5):
            failures.append("nearest to %r: %r, python's %r" % (probe, theirs, best_key))
        elif best_key is not None and not close(q["nearest_pos"], best_point, 1e-5):
            failures.append("nearest point to %r: %r, python's %r" % (probe, q["nearest_pos"], best_point))

        # The ray: the first wall its x-z segment crosses.
        end = q["ray_end"]
        dx, dz = end[0] - sp[0], end[2] - sp[2]
        hit_t, hit_wall = 1.0, None
        for a, b in all_walls:
            ex, ez = b[0] - a[0], b[2] - a[2]
            # Only a wall the ray leaves its polygon through: where two
            # polygons' walls lie on one line, the other faces away.
            if ez * dx - ex * dz >= 0:
                continue
            den = dx * ez - dz * ex
            if abs(den) < 1e-12:
                continue
            t = ((a[0] - sp[0]) * ez - (a[2] - sp[2]) * ex) / den
            u = ((a[0] - sp[0]) * dz - (a[2] - sp[2]) * dx) / den
            if 0.0 <= t < hit_t and -1e-9 <= u <= 1.0 + 1e-9:
                hit_t, hit_wall = t, (a, b)
        if q["ray_status"] != 0x40000000:
            failures.append("ray from %r: status %#x" % (start, q["ray_status"]))
        else:
            hit = [sp[0] + dx * hit_t, sp[2] + dz * hit_t]
            theirs = [sp[0] + dx * q["ray_t"], sp[2] + dz * q["ray_t"]]
            normal = normal_of(*hit_wall) if hit_wall else [0.0, 0.0, 0.0]
            if not close(theirs, hit, 1e-5) or not close(q["ray_normal"], normal, 1e-5):
                failures.append("ray from %r to %r: hit at %r normal %r, python's %r normal %r" % (
                    sp, end, theirs, q["ray_normal"], hit, normal))
            elif q["ray_mask"] != (engine_flags(engine_polygons, start) if hit_wall is None else 0) and hit_wall:
                failures.append("ray from %r: mask %d at a wall" % (sp, q["ray_mask"]))

        # The nearest wall of the polygons connected to the start.
        component_walls = walls_reached_from(start)
        nearest_wall = None
        for a, b in component_walls:
            _, t = Mesh.segment_2d(sp, a, b)
            point = lerp(a, b, t)
            d = dist(sp, point)
            if nearest_wall is None or d < nearest_wall[0]:
                nearest_wall = (d, point, normal_of(a, b))
        if q["edge_status"] != 0x40000000 or nearest_wall is None:
            failures.append("nearest wall from %r: status %#x" % (sp, q["edge_status"]))
        elif abs(dist(sp, q["edge_pos"]) - nearest_wall[0]) > 1e-5 or q["edge_mask"] != 0:
            failures.append("nearest wall from %r: %r at %.6f, python's %r at %.6f" % (
                sp, q["edge_pos"], dist(sp, q["edge_pos"]), nearest_wall[1], nearest_wall[0]))
        elif not any(Mesh.segment_2d(q["edge_pos"], a, b)[0] < 1e-9 and close(q["edge_normal"], normal_of(a, b), 1e-5)
                     for a, b in component_walls):
            failures.append("nearest wall from %r: %r normal %r lies on no wall" % (sp, q["edge_pos"], q["edge_normal"]))

        # The slide: the point nearest the target on the polygons the search reaches.
        target = q["target"]
        centre = [(sp[k] + target[k]) / 2 for k in range(3)]
        radius = dist(sp, target) / 2 + 0.001
        queue, seen = [start], {start}
        best_d, best_pos = None, list(sp)
        head = 0
        while head < len(queue):
            key = queue[head]
            head += 1
            vs = engine_polygons[key]["vertices"]
            if in_convex_2d(target, vs):
                best_pos = list(target)
                break
            n = len(vs)
            for i in range(n):
                j = (i - 1) % n
                d, t = Mesh.segment_2d(target, vs[j], vs[i])
                if best_d is None or d < best_d:
                    best_d, best_pos = d, lerp(vs[j], vs[i], t)
                for link in chains[key]:
                    if link[1] != j or link[0] is None or link[0] in seen:
                        continue
                    if Mesh.segment_2d(centre, vs[j], vs[i])[0] <= radius * radius and len(queue) < 48:
                        seen.add(link[0])
                        queue.append(link[0])
        if q["slide_status"] != 0x40000000 or not close([q["slide_pos"][0], q["slide_pos"][2]],
                                                        [best_pos[0], best_pos[2]], 1e-5):
            failures.append("slide from %r to %r: %r, python's %r" % (sp, target, q["slide_pos"], best_pos))
        checked += 1
    return checked


def check_visibility(mesh, paths, moved, failures):
    """In a maze whose walls leave one route between two points, each complete
    path's corners are, in x-z, the shortest path of a visibility graph over
    the wall corners: the free space is the 2 m cells the ground polygons
    cover, a segment is clear when it enters no open cell outside it, and
    the one-way jump is an edge of its own. Nothing here follows the
    mesh's costs, portals or funnel."""
    import heapq
    import numpy

    cell = 2.0
    free = set()
    for polygon in mesh.polygons.values():
        if polygon["type"] != 0:
            continue
        xs = sorted({v[0] for v in polygon["vertices"]})
        zs = sorted({v[2] for v in polygon["vertices"]})
        if len(polygon["vertices"]) != 4 or len(xs) != 2 or len(zs) != 2:
            failures.append("visibility: polygon %r is not a grid rectangle" % (polygon["vertices"],))
            return 0
        for i in range(int(round(xs[0] / cell)), int(round(xs[1] / cell))):
            for k in range(int(round(zs[0] / cell)), int(round(zs[1] / cell))):
                free.add((i, k))
    lo_i = min(i for i, _ in free) - 1
    hi_i = max(i for i, _ in free) + 1
    lo_k = min(k for _, k in free) - 1
    hi_k = max(k for _, k in free) + 1
    blocked = [(i, k) for i in range(lo_i, hi_i + 1) for k in range(lo_k, hi_k + 1) if (i, k) not in free]
    box = numpy.array([[i * cell, k * cell, (i + 1) * cell, (k + 1) * cell] for i, k in blocked])

    def clear_from(a, points):
        """Which segments from a to each point enter no blocked cell's interior."""
        a = numpy.asarray(a, dtype=float)
        b = numpy.asarray(points, dtype=float).reshape(-1, 2)
        d = b - a  # (n, 2)
        eps = 1e-9
        t_lo = numpy.zeros((len(b), len(box)))
        t_hi = numpy.ones((len(b), len(box)))
        for axis, (lo, hi) in enumerate(((0, 2), (1, 3))):
            da = d[:, axis][:, None]
            pa = a[axis]
            moving = numpy.abs(da) > eps
            with numpy.errstate(divide="ignore", invalid="ignore"):
                t0 = (box[None, :, lo] - pa) / da
                t1 = (box[None, :, hi] - pa) / da
            enter = numpy.where(moving, numpy.minimum(t0, t1), -numpy.inf)
            leave = numpy.where(moving, numpy.maximum(t0, t1), numpy.inf)
            inside = (box[None, :, lo] + eps < pa) & (pa < box[None, :, hi] - eps)
            still = ~moving & ~inside
            t_lo = numpy.maximum(t_lo, enter)
            t_hi = numpy.minimum(t_hi, leave)
            t_hi = numpy.where(still, -1.0, t_hi)
        # Entering a cell's interior means a positive stretch inside it.
        clear = ~numpy.any(t_hi - t_lo > 1e-7, axis=1)
        # A segment along a grid line runs inside the blocked cells' union
        # where the cells on both of its sides are blocked.
        for n in numpy.nonzero(clear)[0]:
            for along, across in ((0, 1), (1, 0)):
                if abs(d[n, across]) > eps or abs(a[across] / cell - round(a[across] / cell)) > 1e-6:
                    continue
                line = int(round(a[across] / cell))
                first, last = sorted((a[along], b[n, along]))
                for step in range(int(math.floor(first / cell + 1e-6)), int(math.ceil(last / cell - 1e-6))):
                    sides = [(step, line - 1), (step, line)] if along == 0 else [(line - 1, step), (line, step)]
                    if all(side not in free for side in sides):
                        clear[n] = False
        return clear

    # Corners of blocked cells where the free space turns: one blocked cell
    # of the four, or two across the diagonal.
    corners = []
    for i in range(lo_i, hi_i + 2):
        for k in range(lo_k, hi_k + 2):
            around = [(i - 1, k - 1), (i, k - 1), (i - 1, k), (i, k)]
            shut = [c not in free for c in around]
            if sum(shut) == 1 or (sum(shut) == 2 and shut[0] == shut[3]):
                corners.append((i * cell, k * cell))
    nodes = list(corners)
    jumps = []
    for key, polygon in mesh.polygons.items():
        if polygon["type"] != 1:
            continue
        start, end = moved.get(key, polygon["vertices"])
        nodes.append((start[0], start[2]))
        nodes.append((end[0], end[2]))
        jumps.append((len(nodes) - 2, len(nodes) - 1, bool(polygon["link"].get("bidirectional"))))
    count = len(nodes)
    seen = numpy.array(nodes)
    visible = [numpy.nonzero(clear_from(nodes[n], seen))[0] for n in range(count)]

    def shortest(start, end):
        a, b = (start[0], start[2]), (end[0], end[2])
        from_start = numpy.nonzero(clear_from(a, seen))[0]
        to_end = set(numpy.nonzero(clear_from(b, seen))[0].tolist())
        if clear_from(a, [b])[0]:
            return [a, b]
        best = {}
        queue = []
        for n in from_start:
            d = math.dist(a, nodes[n])
            if d < best.get(n, (math.inf,))[0]:
                best[n] = (d, -1)
                heapq.heappush(queue, (d, int(n)))
        goal = (math.inf, None)
        while queue:
            d, n = heapq.heappop(queue)
            if d > best[n][0] or d >= goal[0]:
                continue
            if n in to_end and d + math.dist(nodes[n], b) < goal[0]:
                goal = (d + math.dist(nodes[n], b), n)
            steps = [(int(m), math.dist(nodes[n], nodes[m])) for m in visible[n]]
            for first, second, both in jumps:
                if n == first or (both and n == second):
                    other = second if n == first else first
                    steps.append((other, math.dist(nodes[n], nodes[other])))
            for m, step in steps:
                if d + step < best.get(m, (math.inf,))[0]:
                    best[m] = (d + step, n)
                    heapq.heappush(queue, (d + step, m))
        if goal[1] is None:
            return None
        chain = [b]
        n = goal[1]
        while n != -1:
            chain.append(nodes[n])
            n = best[n][1]
        chain.append(a)
        return chain[::-1]

    # Where four free cells make a square the route is no longer one: the
    # search's corridor is one of several and its corners need not be the
    # shortest. Paths that end in such a place (the room behind the jump)
    # are left out.
    def in_open_area(p):
        i, k = int(math.floor(p[0] / cell)), int(math.floor(p[2] / cell))
        return any(all(c in free for c in ((i + di, k + dk), (i + di + 1, k + dk), (i + di, k + dk + 1),
                                           (i + di + 1, k + dk + 1)))
                   for di in (-1, 0) for dk in (-1, 0))

    checked = 0
    for path in paths:
        if path["status"] & 0x80000000 or path["status"] & 0x40:
            continue
        if in_open_area(path["start_pos"]) or in_open_area(path["end_pos"]):
            continue
        mine = shortest(path["start_pos"], path["end_pos"])
        if mine is None:
            failures.append("visibility: %r -> %r has no way in python's graph" % (path["start"], path["end"]))
            continue
        theirs = drop_collinear([[[c[0], 0.0, c[2]], 0] for c in path["corners"]])
        ours = drop_collinear([[[x, 0.0, z], 0] for x, z in mine])
        if len(theirs) != len(ours) or any(abs(t[0][k] - o[0][k]) > 1e-4 for t, o in zip(theirs, ours)
                                           for k in (0, 2)):
            failures.append("visibility: %r -> %r: corners %r, python's shortest %r" % (
                path["start"], path["end"], [t[0][::2] for t in theirs], [o[0][::2] for o in ours]))
            continue
        checked += 1
    return checked



def drop_collinear(corners):
    kept = corners[:1]
    for i in range(1, len(corners) - 1):
        a, b, c = kept[-1][0], corners[i][0], corners[i + 1][0]
        ab, ac = sub(b, a), sub(c, a)
        cross = [ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]]
        if math.sqrt(sum(x * x for x in cross)) > 1e-5 * max(1.0, dist(a, c)):
            kept.append(corners[i])
    return kept + corners[len(corners) - 1:] if len(corners) > 1 else kept


def check_paths(mesh, chains, moved, paths, swamp_cost, links, failures):
    """Each query's corridor by this program's own A*, its corners by its
    own funnel; returns (equal, equal in length, partial, through links)."""
    exact = ties = partial = offmesh = 0
    by_filter = {}
    for path in paths:
        costs = [1.0] * 32
        if path["filter"] == "swamp":
            costs[3] = swamp_cost
        search = Search(mesh, chains, costs, links)
        search.moved = moved
        start, end = tuple(path["start"]), tuple(path["end"])
        mine = search.run(start, end, path["start_pos"], path["end_pos"])
        theirs = [tuple(k) for k in path["corridor"]]
        # The scene's path front: corridors cut at 256 polygons, a partial
        # path's corners ending on its last polygon, no corner flags.
        front = path.get("front", False)
        corner_end = path.get("corner_end", path["end_pos"])
        if front and len(theirs) == 256 and len(mine) > 256:
            if theirs != mine[:256]:
                failures.append("%r -> %r: cut corridor differs from python's first 256" % (start, end))
            continue
        status = path["status"]
        if status & 0x80000000 or status & 0x20:
            failures.append("%r -> %r: status %#x" % (start, end, status))
            continue
        is_partial = bool(status & 0x40)
        if is_partial != (mine[-1] != end):
            failures.append("%r -> %r: partial %s, python's ends at %r" % (start, end, is_partial, mine[-1]))
            continue
        partial += is_partial
        my_corners = search.funnel(path["start_pos"], corner_end, mine)
        their_corners = [[c[:3], c[3]] for c in path["corners"]]
        if theirs == mine:
            exact += 1
        else:
            other = search.funnel(path["start_pos"], corner_end, theirs)
            if abs(length_of(other) - length_of(my_corners)) > 1e-3 * max(1.0, length_of(my_corners)):
                failures.append("%r -> %r: corridor of %d polygons, python's %d (lengths %.5f, %.5f)" % (
                    start, end, len(theirs), len(mine), length_of(other), length_of(my_corners)))
                continue
            ties += 1
            my_corners = other
        by_filter[path["filter"]] = by_filter.get(path["filter"], 0) + 1
        if front:
            # Flags are not asked; a corner on the line of its neighbours
            # changes nothing of the path (the mesh library's own check
            # holds its funnel to the corners exactly).
            my_corners, their_corners = drop_collinear(my_corners), drop_collinear(their_corners)
        if len(my_corners) != len(their_corners) or any(
                (not front and m[1] != t[1]) or
                any(abs(m[0][k] - t[0][k]) > 1e-5 * max(1.0, abs(m[0][k])) for k in range(3))
                for m, t in zip(my_corners, their_corners)):
            failures.append("%r -> %r: corners %r, python's %r" % (start, end, their_corners, my_corners))
            continue
        if abs(length_of(my_corners) - length_of(their_corners)) > 1e-4:
            failures.append("%r -> %r: length differs" % (start, end))
        offmesh += any(c[1] & CORNER_OFFMESH for c in their_corners)
    if paths and ties > max(3, len(paths) // 20):
        failures.append("%d of %d corridors differ within rounding: too many" % (ties, len(paths)))
    return exact, ties, partial, offmesh


def check_runtime_links(mesh, chains, moved, runtime, failures):
    """Runtime links: each lands where this program finds the nearest
    polygon to its points, and paths take them exactly when this program's
    search over the polygons and the links does."""
    links = {}
    extended = {key: list(chain) for key, chain in chains.items()}
    for polygon in runtime["chains"]:
        key = tuple(polygon["polygon"])
        extended[key] = [(tuple(l["to"]), l["edge"], l["side"], 0, 0) for l in polygon["chain"]] + extended[key]
    climb = mesh.agent["climb"]
    radius = mesh.agent["radius"]
    size = mesh.tiles[next(iter(mesh.tiles))]["bounds_max"][0] - mesh.tiles[next(iter(mesh.tiles))]["bounds_min"][0]
    for link in runtime["links"]:
        key = tuple(link["id"])
        links[key] = link
        extended[key] = [(tuple(l["to"]), l["edge"], l["side"], 0, 0) for l in link["chain"]]
        for end, edge in (("raw_start", 0), ("raw_end", 1)):
            p = link[end]
            tile = (int(math.floor(p[0] / size)), int(math.floor(p[2] / size)))
            landing, _ = mesh.nearest_in_tile(tile, p, [radius, climb, radius])
            target = next((l[0] for l in extended[key] if l[1] == edge), None)
            if landing != target:
                failures.append("runtime link %r: end %d lands on %r, python's %r" % (key, edge, target, landing))
    exact, ties, partial, through = check_paths(mesh, extended, moved, runtime["paths"], 1.0, links, failures)
    used = sum(1 for path in runtime["paths"] if any(k[0] == "link" for k in path["corridor"]))
    return len(links), len(runtime["paths"]), exact, used


def engine_flags(engine_polygons, key):
    return 1 << engine_polygons[key]["area"]


def length_of(corners):
    return sum(dist(corners[i][0], corners[i + 1][0]) for i in range(len(corners) - 1))


def check_triangulation(mesh, triangulation, failures):
    """The asset's triangles: one fan per ground polygon of the listing,
    from its first corner, at the baked heights, with its layer."""
    wanted = []
    for key, polygon in mesh.polygons.items():
        if polygon["type"] != 0:
            continue
        vs = polygon["vertices"]
        for k in range(2, len(vs)):
            wanted.append((polygon["area"], vs[0], vs[k - 1], vs[k]))
    layers, indices, vertices = triangulation["layers"], triangulation["indices"], triangulation["vertices"]
    if len(indices) != 3 * len(layers):
        failures.append("triangulation: %d indices for %d triangles" % (len(indices), len(layers)))
        return 0
    found = [(layers[t],) + tuple(vertices[indices[3 * t + k]] for k in range(3)) for t in range(len(layers))]

    def order(triangle):
        return (triangle[0],) + tuple(round(c, 3) for v in triangle[1:] for c in v)

    wanted.sort(key=order)
    found.sort(key=order)
    if len(found) != len(wanted):
        failures.append("triangulation: %d triangles, python's %d" % (len(found), len(wanted)))
        return 0
    for mine, theirs in zip(wanted, found):
        if mine[0] != theirs[0] or any(abs(a[k] - b[k]) > (1e-4 if k == 1 else 0.0)
                                       for a, b in zip(mine[1:], theirs[1:]) for k in range(3)):
            failures.append("triangulation: %r, python's %r" % (theirs, mine))
            break
    return len(found)


def check_terrain_heights(mesh, terrain, failures):
    """Heights on height-mesh polygons over terrains: the detail height is
    the polygon's plane under the point, a terrain's is its sample triangles
    (split from (x, z) to (x + 1, z + 1)) under the point placed at its
    position; both are sought 1.05 climbs above the point, the nearer wins
    and a tie goes to the terrain."""
    import numpy

    hills = json.load(open(terrain["heightmap"]))
    scale = hills["scale"]
    world = numpy.array(hills["heights"], dtype=numpy.float64) * (scale[1] / 32766.0)
    w, h = world.shape
    size = (scale[0] * (w - 1), scale[2] * (h - 1))
    offset = float(numpy.float32(mesh.agent["climb"]) * numpy.float32(1.05))

    def terrain_height(position, x, z):
        nx, nz = (x - position[0]) / size[0], (z - position[2]) / size[1]
        if not (0.0 <= nx <= 1.0 and 0.0 <= nz <= 1.0):
            return None
        fx, fz = nx * (w - 1), nz * (h - 1)
        ix, iz = min(int(fx), w - 2), min(int(fz), h - 2)
        tx, tz = fx - ix, fz - iz
        h00, h11 = world[ix, iz], world[ix + 1, iz + 1]
        if tx > tz:
            value = h00 + tx * (world[ix + 1, iz] - h00) + tz * (h11 - world[ix + 1, iz])
        else:
            value = h00 + tz * (world[ix, iz + 1] - h00) + tx * (h11 - world[ix, iz + 1])
        return position[1] + value

    checked = 0
    for query in terrain["queries"]:
        key = tuple(query["polygon"])
        x, y, z = query["point"]
        sample = y + offset
        vertices = mesh.polygons[key]["vertices"]
        detail = Mesh.plane_height(vertices, x, z) if Mesh.inside_2d(vertices, (x, 0.0, z)) else None
        found = None
        for position in terrain["positions"]:
            t = terrain_height(position, x, z)
            if t is not None and (found is None or abs(sample - t) < abs(sample - found)):
                found = t
        if detail is not None and found is not None:
            wanted = detail if abs(sample - detail) < abs(sample - found) else found
        else:
            wanted = detail if detail is not None else found
        status = 0x40000000 if wanted is not None else 0x80000000
        if wanted is None:
            wanted = y
        if query["status"] != status or abs(query["height"] - wanted) > 1e-4:
            failures.append("terrain: at %r on %r: %#x %.6f, python's %#x %.6f (detail %r, terrain %r)" % (
                query["point"], key, query["status"], query["height"], status, wanted, detail, found))
            continue
        checked += 1
    return checked


def main():
    listing = json.load(open(sys.argv[1]))
    dump = json.load(open(sys.argv[2]))
    mesh = Mesh(listing)
    failures = []
    if "triangulation" in dump:
        print("oracle: %d triangles" % check_triangulation(mesh, dump["triangulation"], failures))

    # The polygons, exactly as baked.
    engine_polygons = {}
    for tile in dump["tiles"]:
        for i, polygon in enumerate(tile["polygons"]):
            engine_polygons[(tile["x"], tile["y"], i)] = polygon
    for key, polygon in mesh.polygons.items():
        theirs = engine_polygons.get(key)
        if theirs is None:
            failures.append("polygon %r missing" % (key,))
        elif polygon["type"] == 0 and theirs["vertices"] != polygon["vertices"]:
            failures.append("polygon %r at %r, baked at %r" % (key, theirs["vertices"], polygon["vertices"]))
    if len(engine_polygons) != len(mesh.polygons):
        failures.append("%d polygons, baked %d" % (len(engine_polygons), len(mesh.polygons)))

    # The links, as a set.
    wanted = expected_links(mesh)
    chains = {}
    found = set()
    for key, polygon in engine_polygons.items():
        chains[key] = []
        for link in polygon["links"]:
            to = tuple(link["to"]) if link["to"] is not None else None
            chains[key].append((to, link["edge"], link["side"], link["min"], link["max"]))
            found.add((key, to, link["edge"], link["side"], link["min"], link["max"]))
    for link in sorted(wanted - found, key=str)[:10]:
        failures.append("missing link %r" % (link,))
    for link in sorted(found - wanted, key=str)[:10]:
        failures.append("unexpected link %r" % (link,))
    halves = sum(1 for link in found if link[3] != SIDE_NONE and (link[4], link[5]) != (0, 255))
    moved = {key: p["vertices"] for key, p in engine_polygons.items() if p["type"] == 1}

    exact, ties, partial, offmesh = check_paths(mesh, chains, moved, dump["paths"], dump.get("swamp_cost", 1.0),
                                                {}, failures)
    if "terrain" in dump:
        print("oracle: %d heights over the terrain" % check_terrain_heights(mesh, dump["terrain"], failures))
    if dump.get("visibility"):
        print("oracle: %d corner lists equal the visibility graph's shortest paths" %
              check_visibility(mesh, dump["paths"], moved, failures))
    local_count = check_locals(engine_polygons, chains, mesh, dump.get("locals", []), failures)
    if "runtime" in dump:
        print("oracle: %d runtime links, %d paths: %d equal, %d through a runtime link" %
              check_runtime_links(mesh, chains, moved, dump["runtime"], failures))
    if dump["paths"] and ties > max(3, len(dump["paths"]) // 20):
        failures.append("%d of %d corridors differ within rounding: too many" % (ties, len(dump["paths"])))

    print("oracle: %d polygons, %d links (%d partial portals), %d paths: %d equal, %d equal in length, "
          "%d partial, %d through off-mesh links; %d local queries" % (
              len(mesh.polygons), len(found), halves, len(dump["paths"]), exact, ties, partial, offmesh, local_count))
    for failure in failures[:20]:
        print("mismatch:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
