#!/usr/bin/env python3
"""Checks the agents a navigation player scene logged against the scene's
plain description and the baker's polygon listing, nothing of the engine's.

    agents_oracle.py SCENE.json POLYGONS.json PLAYER.log

The log holds the agent probe's lines: "a <frame> <index> <x y z> <vx vy vz>
<rotation y w> <on link>" an agent a frame, "o <frame> <x y z>" for the
walking obstacle, "l <frame> <occupied> <activated>" for the link and
"t <frame> <delta time>".

Every scene: each position off a link lies on a ground polygon of the
listing (in x-z, within 1e-3) and within the agent climb of its surface;
each turn of heading is at most its angular speed times the frame. An
agent's velocity is what it moved in the step, collision pushes included,
so its speed and acceleration are held to its limits in the frames where
nothing could push it (no other agent or obstacle within their summed radii
and 0.3 m, now and the frame before, and off the links): the speed at most
the agent's, each change at most its acceleration times the frame, one
frame's worth more allowed, except when it stops dead on its end or brakes
within two radii of it, where the crowd takes the slower velocity at once.

The doorway, besides:
- every crowd agent ends within its stopping distance plus 0.05 of its
  target, having walked at most 1.3 times the shortest way, which this
  program finds over the scene's free rectangles (the rooms, the door);
- no two agents off links overlap by more than 10% of their summed radii
  (30% when one stands on a wall, where the crowd puts it back on the mesh
  after the collisions have pushed it), and none comes nearer the walking obstacle than its radius plus the
  obstacle's less 10%;
- on the jump and on the link an agent moves from where it stepped on
  towards the link's start for min(0.15 length, 2.25 radius) and then
  along the link, at twice its speed, within 1e-4; the second agent waits
  off the link while the first is on it and the link reads occupied;
- with the link off the jumper, whose island has no other way out, walks
  to the island's nearest point to its new target and stays on the island;
  with the link on again it crosses and arrives;
- while the carving box stands in the door (from two frames after it came
  to the frame it leaves) no agent's centre lies inside it grown by the
  agent radius the mesh was baked for: the agents that were in the door
  when it came go round it, and every agent still arrives; the queue
  before the narrowed door presses agents together, so from the box's
  coming until 150 frames after it left pairs may overlap by 50%, the
  bounds above holding before and after.
The room (a mesh baked from the colliders of its scene source, read here):
- no agent's centre comes nearer than its radius less the bake's
  tolerance (one cell plus the edge error) to a side of an obstacle
  standing on the floor (its boxes, turned about y, and upright capsules);
- every agent ends within its stopping distance plus 0.05 of its target.
The carving scene, from its "p" (paths) and "w" (triangles) lines:
- before the box comes and after it left, the way between the rooms has
  the corners and length of this program's shortest way within 0.02, and
  the triangles after are those before, exactly;
- while the box stands in the door, no triangle lies inside the box grown
  by the agent's radius, the triangles' area is the first one's with the
  box's waiting place back and less the grown box's overlap with the free
  space in the door, within 0.005 times its perimeter
  (the 0.01 grid), and the way is complete, enters the grown box nowhere
  and is at most 1% longer than the shortest way around it (the search
  takes a corridor of the cut triangles, whose corners need not be the
  shortest).
Exit status 0 when everything holds.
"""

import json
import math
import os
import sys

import numpy

TOLERANCE_LINK = 1e-4


def read_log(path, count):
    """Answers positions (frames, agents, 3), velocities, yaws, link flags,
    the frames' delta times, the obstacle's positions by frame and the
    link's lines by frame."""
    rows = {}
    obstacle, link, times = {}, {}, {}
    with open(path, errors="replace") as handle:
        for line in handle:
            words = line.split()
            if not words:
                continue
            if words[0] == "a" and len(words) == 12:
                rows.setdefault(int(words[1]), {})[int(words[2])] = [float(w) for w in words[3:11]] + [int(words[11])]
            elif words[0] == "o" and len(words) == 5:
                obstacle[int(words[1])] = [float(w) for w in words[2:5]]
            elif words[0] == "l" and len(words) == 4:
                link[int(words[1])] = (int(words[2]), int(words[3]))
            elif words[0] == "t" and len(words) == 3:
                times[int(words[1])] = float(words[2])
    frames = sorted(rows)
    if not frames or frames != list(range(1, len(frames) + 1)):
        raise ValueError("the log's agent frames are not 1..N")
    data = numpy.array([[rows[f][i] for i in range(count)] for f in frames])
    yaws = 2.0 * numpy.arctan2(data[:, :, 6], data[:, :, 7])
    dts = numpy.array([times[f] for f in frames])
    return data[:, :, 0:3], data[:, :, 3:6], yaws, data[:, :, 8].astype(int), dts, obstacle, link


class Ground:
    """The listing's ground polygons, found by the metre cells their boxes cover."""

    def __init__(self, listing):
        self.climb = listing["agent"]["climb"]
        self.cells = {}
        self.polygons = []
        for tile in listing["tiles"]:
            for polygon in tile["polygons"]:
                vs = polygon["vertices"]
                index = len(self.polygons)
                self.polygons.append(vs)
                for i in range(math.floor(min(v[0] for v in vs)), math.floor(max(v[0] for v in vs)) + 1):
                    for k in range(math.floor(min(v[2] for v in vs)), math.floor(max(v[2] for v in vs)) + 1):
                        self.cells.setdefault((i, k), []).append(index)

    @staticmethod
    def inside(vs, x, z, eps):
        """Inside a convex polygon of either winding, eps outside allowed."""
        sign = 0
        for n in range(len(vs)):
            a, b = vs[n], vs[(n + 1) % len(vs)]
            ex, ez = b[0] - a[0], b[2] - a[2]
            length = math.hypot(ex, ez)
            cross = (ex * (z - a[2]) - ez * (x - a[0])) / length
            if abs(cross) <= eps:
                continue
            side = 1 if cross > 0 else -1
            if sign == 0:
                sign = side
            elif side != sign:
                return False
        return True

    @staticmethod
    def height(vs, x, z):
        a, b, c = vs[0], vs[1], vs[2]
        ux, uz, vx, vz = b[0] - a[0], b[2] - a[2], c[0] - a[0], c[2] - a[2]
        det = ux * vz - uz * vx
        u = ((x - a[0]) * vz - (z - a[2]) * vx) / det
        v = (ux * (z - a[2]) - uz * (x - a[0])) / det
        return a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1])

    def holds(self, p):
        for index in self.cells.get((math.floor(p[0]), math.floor(p[2])), ()):
            vs = self.polygons[index]
            if self.inside(vs, p[0], p[2], 1e-3) and abs(self.height(vs, p[0], p[2]) - p[1]) <= self.climb:
                return True
        return False


def unpushed(scene, positions, on_link, obstacle):
    """(frames, agents): nothing within reach to push the agent, now and the frame before."""
    radii = numpy.array([a["radius"] for a in scene["agents"]])
    xz = positions[:, :, 0::2]
    gaps = numpy.linalg.norm(xz[:, :, None, :] - xz[:, None, :, :], axis=3) - (radii[:, None] + radii[None, :])
    numpy.einsum("fii->fi", gaps)[...] = numpy.inf
    # The step an agent leaves a link in still moves it along the link.
    off = on_link == 0
    off[1:] &= off[:-1]
    off[2:] &= off[:-2]
    clear = (gaps.min(axis=2) > 0.3) & off
    if "mover" in scene:
        o = numpy.array([obstacle[f + 1] for f in range(len(positions))])
        reach = numpy.hypot(xz[:, :, 0] - o[:, None, 0], xz[:, :, 1] - o[:, None, 2]) - radii - scene["mover"]["radius"]
        clear &= reach > 0.3
    clear[1:] &= clear[:-1]
    clear[0] = False
    return clear


def braking(scene, positions, velocities, dts):
    """(frames, agents): within two radii of the agent's destination, and a step."""
    near = numpy.zeros(positions.shape[:2], dtype=bool)
    for i, agent in enumerate(scene["agents"]):
        orders = sorted((o["frame"], o["value"]) for o in scene["orders"]
                        if o["name"] == agent["name"] and o["kind"] == "destination")
        for n, (frame, value) in enumerate(orders):
            until = orders[n + 1][0] - 1 if n + 1 < len(orders) else len(positions)
            span = slice(frame - 1, until)
            reach = 2 * agent["radius"] + numpy.linalg.norm(velocities[span, i], axis=1) * dts[span]
            near[span, i] = numpy.hypot(positions[span, i, 0] - value[0], positions[span, i, 2] - value[2]) < reach
    return near


def check_motion(scene, ground, positions, velocities, yaws, on_link, dts, free, failures):
    near = braking(scene, positions, velocities, dts)
    for i, agent in enumerate(scene["agents"]):
        name = agent["name"]
        off = numpy.nonzero(on_link[:, i] == 0)[0]
        for f in off:
            if not ground.holds(positions[f, i]):
                failures.append("%s frame %d: %r lies on no ground polygon" % (name, f + 1, positions[f, i].tolist()))
                break
        # A velocity is a float displacement over the frame: 2e-4 m/s of rounding.
        speeds = numpy.where(free[:, i], numpy.linalg.norm(velocities[:, i], axis=1), 0.0)
        if speeds.max() > agent["speed"] + 2e-4:
            f = int(speeds.argmax())
            failures.append("%s frame %d: speed %.6f above %.6f" % (name, f + 1, speeds[f], agent["speed"]))
        # Arriving, the crowd snaps an agent onto its end with no speed left.
        change = numpy.linalg.norm(velocities[1:, i] - velocities[:-1, i], axis=1)
        stops = numpy.all(velocities[1:, i] == 0.0, axis=1) | near[1:, i] | near[:-1, i]
        excess = numpy.where(free[1:, i] & ~stops, change - 2 * agent["acceleration"] * dts[1:], -numpy.inf)
        if excess.max() > 2e-4:
            f = int(excess.argmax())
            failures.append("%s frame %d: velocity changes by %.6f, above twice %.6f" % (
                name, f + 2, change[f], agent["acceleration"] * dts[f + 1]))
        turn = numpy.abs((yaws[1:, i] - yaws[:-1, i] + math.pi) % (2 * math.pi) - math.pi)
        over = turn - math.radians(agent["angular_speed"]) * dts[1:]
        if over.max() > 1e-5:
            f = int(over.argmax())
            failures.append("%s frame %d: heading turns %.6f, above %.6f" % (
                name, f + 2, turn[f], math.radians(agent["angular_speed"]) * dts[f + 1]))


class Free:
    """The doorway's free space: a union of rectangles, boundaries included,
    less the inside of a box when one is given."""

    def __init__(self, rects, box=None):
        self.rects = rects
        self.box = box
        self.seen = {}

    def holds(self, x, z):
        if self.box and self.box[0][0] < x < self.box[1][0] and self.box[0][1] < z < self.box[1][1]:
            return False
        return any(r[0][0] - 1e-9 <= x <= r[1][0] + 1e-9 and r[0][1] - 1e-9 <= z <= r[1][1] + 1e-9
                   for r in self.rects)

    def clear(self, a, b):
        """Sampled every 2 cm: the free space has no gap narrower than 2 m."""
        key = (a, b) if a < b else (b, a)
        if key not in self.seen:
            steps = max(2, int(math.dist(a, b) / 0.02))
            self.seen[key] = all(self.holds(a[0] + (b[0] - a[0]) * s / steps, a[1] + (b[1] - a[1]) * s / steps)
                                 for s in range(steps + 1))
        return self.seen[key]

    def shortest(self, a, b):
        return self.way(a, b)[1]

    def way(self, a, b):
        """The shortest way's corners and length: Dijkstra over the
        rectangles' corners that can be seen from each other."""
        rects = self.rects + ([self.box] if self.box else [])
        nodes = [tuple(a), tuple(b)] + sorted({(x, z) for r in rects for x in (r[0][0], r[1][0])
                                               for z in (r[0][1], r[1][1])})
        best, back, todo = {0: 0.0}, {0: None}, {0}
        while todo:
            n = min(todo, key=lambda m: best[m])
            todo.discard(n)
            if n == 1:
                break
            for m in range(len(nodes)):
                if m != n and self.clear(nodes[n], nodes[m]) and best[n] + math.dist(nodes[n], nodes[m]) < best.get(
                        m, math.inf):
                    best[m] = best[n] + math.dist(nodes[n], nodes[m])
                    back[m] = n
                    todo.add(m)
        chain, n = [], 1
        while n is not None:
            chain.append(nodes[n])
            n = back.get(n)
        return chain[::-1], best.get(1, math.inf)


def collinear_dropped(points):
    kept = list(points[:1])
    for i in range(1, len(points) - 1):
        a, b, c = kept[-1], points[i], points[i + 1]
        if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) > 1e-6 * max(1.0, math.dist(a, c)):
            kept.append(b)
    return kept + list(points[-1:]) if len(points) > 1 else kept


def read_carving(path):
    paths, triangles = {}, {}
    with open(path, errors="replace") as handle:
        for line in handle:
            words = line.split()
            if words and words[0] == "p":
                values = [float(w) for w in words[4:]]
                paths[int(words[1])] = (int(words[2]), [(values[k], values[k + 2]) for k in range(0, len(values), 3)])
            elif words and words[0] == "w" and len(words) == 11:
                triangles.setdefault(int(words[1]), []).append(tuple(float(w) for w in words[2:]))
    return paths, triangles


def triangle_area(t):
    return abs((t[3] - t[0]) * (t[8] - t[2]) - (t[6] - t[0]) * (t[5] - t[2])) / 2.0


def rect_overlap(a, b):
    dx = min(a[1][0], b[1][0]) - max(a[0][0], b[0][0])
    dz = min(a[1][1], b[1][1]) - max(a[0][1], b[0][1])
    return max(dx, 0.0) * max(dz, 0.0)


def grown_box(box, centre, radius):
    """A carving box's x-z rectangle at centre, grown by the agent radius."""
    half = [box["radius"] * box["scale"][0] + radius, box["radius"] * box["scale"][2] + radius]
    return (centre[0] - half[0], centre[2] - half[1]), (centre[0] + half[0], centre[2] + half[1])


def check_carving(scene, log_path, radius, failures):
    box = scene["box"]

    def grown_at(c):
        return grown_box(box, c, radius)

    grown = grown_at(box["door"])
    paths, triangles = read_carving(log_path)
    frames = sorted({o["frame"] for o in scene["orders"] if o["kind"] == "path to"})
    if sorted(paths) != frames or sorted(triangles) != frames:
        failures.append("carving: paths at %r and triangles at %r, not at %r" % (sorted(paths), sorted(triangles),
                                                                                   frames))
        return
    before, during, after = frames
    a, b = scene["way"]
    a, b = (a[0], a[2]), (b[0], b[2])
    open_way = Free(scene["free"][:3]).way(a, b)
    around = Free(scene["free"][:3], grown).way(a, b)
    for frame in (before, after):
        status, corners = paths[frame]
        ours = collinear_dropped(open_way[0])
        theirs = collinear_dropped(corners)
        if status != 0 or len(theirs) != len(ours) or any(math.dist(p, q) > 0.02 for p, q in zip(theirs, ours)):
            failures.append("carving frame %d: the way %r (status %d), python's %r" % (frame, theirs, status, ours))
    if triangles[after] != triangles[before]:
        failures.append("carving: the triangles after the box left differ from those before it came")
    status, corners = paths[during]
    length = sum(math.dist(corners[k], corners[k + 1]) for k in range(len(corners) - 1))
    inner = Free([((-1e9, -1e9), (1e9, 1e9))], ((grown[0][0] + 0.01, grown[0][1] + 0.01),
                                              (grown[1][0] - 0.01, grown[1][1] - 0.01)))
    if status != 0 or not all(inner.clear(corners[k], corners[k + 1]) for k in range(len(corners) - 1)):
        failures.append("carving: the way %r (status %d) enters the grown box" % (corners, status))
    if not around[1] - 0.02 <= length <= around[1] * 1.01:
        failures.append("carving: the way around the box is %.4f, python's shortest %.4f" % (length, around[1]))
    inside = [t for t in triangles[during]
              if grown[0][0] + 0.01 < (t[0] + t[3] + t[6]) / 3 < grown[1][0] - 0.01 and
              grown[0][1] + 0.01 < (t[2] + t[5] + t[8]) / 3 < grown[1][1] - 0.01]
    if inside:
        failures.append("carving: %d triangles inside the grown box, the first %r" % (len(inside), inside[0]))
    # Waiting in the first room the box cuts there: the frames before and
    # after lack that, the frame between lacks the door's instead.
    cut = sum(rect_overlap(grown, r) - rect_overlap(grown_at(box["wait"]), r) for r in scene["free"])
    first = sum(triangle_area(t) for t in triangles[before])
    left = sum(triangle_area(t) for t in triangles[during])
    perimeter = 2 * ((grown[1][0] - grown[0][0]) + (grown[1][1] - grown[0][1]))
    if abs(left - (first - cut)) > 0.005 * perimeter:
        failures.append("carving: %.4f m2 walkable, python finds %.4f - %.4f" % (left, first, cut))
    print("carving: the way around %.4f against python's %.4f (corners %r, python's %r); area %.4f, python %.4f" % (
        length, around[1], corners, around[0], left, first - cut))


def crossings(on_link, i):
    """The (first, last) frame indices of each stay on a link."""
    spans, first = [], None
    for f, flag in enumerate(on_link[:, i]):
        if flag and first is None:
            first = f
        elif not flag and first is not None:
            spans.append((first, f - 1))
            first = None
    if first is not None:
        spans.append((first, len(on_link) - 1))
    return spans


def check_crossing(agent, track, span, start, end, dts, failures, what):
    """The blend from where the agent stepped on, then the line, at twice its
    speed; track is the agent's positions by frame."""
    first, last = span
    if first == 0:
        failures.append("%s is on %s from the first frame" % (agent["name"], what))
        return
    entry = track[first - 1]
    length = math.hypot(end[0] - start[0], end[2] - start[2])
    if length == 0:
        length = math.dist(start, end)
    blend = min(0.15 * length, 2.25 * agent["radius"])
    worst = 0.0
    travelled = 0.0
    for f in range(first, last + 1):
        travelled += 2.0 * agent["speed"] * dts[f]
        if travelled < blend:
            expected = [entry[c] + travelled / blend * (start[c] - entry[c]) for c in range(3)]
        else:
            t = min((travelled - blend) / (length - blend), 1.0)
            expected = [start[c] + t * (end[c] - start[c]) for c in range(3)]
        worst = max(worst, max(abs(track[f][c] - expected[c]) for c in range(3)))
    if worst > TOLERANCE_LINK:
        failures.append("%s on %s (frames %d-%d): %.2e from the blend and the line" % (
            agent["name"], what, first + 1, last + 1, worst))
    return worst


def check_carver(scene, listing, positions, on_link, failures):
    """The crowd keeps out of the carved door and goes round the box."""
    carver = scene["carver"]
    (x0, z0), (x1, z1) = grown_box(carver, carver["door"], listing["agent"]["radius"])
    crowd = [i for i, a in enumerate(scene["agents"]) if a.get("crowd")]
    door = scene["free"][1]
    enter, leave = carver["enter"], carver["leave"]
    standing = [i for i in crowd if door[0][0] <= positions[enter - 1, i, 0] <= door[1][0]]
    for f in range(enter + 1, leave):
        for i in crowd:
            x, z = positions[f, i, 0], positions[f, i, 2]
            if on_link[f, i] == 0 and x0 + 1e-3 < x < x1 - 1e-3 and z0 + 1e-3 < z < z1 - 1e-3:
                failures.append("frame %d: %s stands inside the carved door at %r" % (
                    f + 1, scene["agents"][i]["name"], (x, z)))
                return
    through = [i for i in crowd if positions[enter - 1, i, 0] < door[1][0] <= positions[leave - 1, i, 0]]
    print("doorway: %d agents in the door when the box came, %d went through past it" % (len(standing), len(through)))


def check_doorway(scene, listing, positions, velocities, on_link, dts, obstacle, link, failures):
    agents = scene["agents"]
    names = [a["name"] for a in agents]
    free = Free(scene["free"])
    rooms = Free(scene["free"][:3])
    # Arrivals and the ways walked.
    worst_ratio = 0.0
    for i, agent in enumerate(agents):
        if not agent.get("crowd"):
            continue
        end = positions[-1, i]
        miss = math.hypot(end[0] - agent["target"][0], end[2] - agent["target"][2])
        if miss > agent["stopping_distance"] + 0.05:
            failures.append("%s ends %.3f from its target" % (agent["name"], miss))
        walked = numpy.linalg.norm(numpy.diff(positions[:, i, 0::2], axis=0), axis=1).sum()
        shortest = rooms.shortest((agent["start"][0], agent["start"][2]), (agent["target"][0], agent["target"][2]))
        ratio = walked / shortest
        worst_ratio = max(worst_ratio, ratio)
        if ratio > 1.3:
            failures.append("%s walks %.3f, %.2f times the shortest %.3f" % (agent["name"], walked, ratio, shortest))
    # Overlaps between agents off links, and with the walking obstacle.
    radii = numpy.array([a["radius"] for a in agents])
    summed = radii[:, None] + radii[None, :]
    xz = positions[:, :, 0::2]
    gaps = numpy.linalg.norm(xz[:, :, None, :] - xz[:, None, :, :], axis=3)
    off = on_link == 0
    both = off[:, :, None] & off[:, None, :]
    numpy.einsum("fii->fi", gaps)[...] = numpy.inf
    shortfall = numpy.where(both, 1.0 - gaps / summed[None], -numpy.inf)
    # An agent pushed against a wall is put back on the mesh after the
    # collisions, so pairs with one member on the free space's edge may
    # overlap more: they are held to 30%, the others to 10%.
    edge = numpy.zeros(positions.shape[:2], dtype=bool)
    for f, i in zip(*numpy.nonzero(shortfall.max(axis=2) > 0.1)):
        x, z = positions[f, i, 0], positions[f, i, 2]
        edge[f, i] = not all(free.holds(x + dx, z + dz) for dx, dz in ((2e-3, 0), (-2e-3, 0), (0, 2e-3), (0, -2e-3)))
    at_wall = edge[:, :, None] | edge[:, None, :]
    queue = numpy.zeros(len(positions), dtype=bool)
    carver = scene.get("carver")
    if carver:
        queue[carver["enter"] - 1:carver["leave"] + 150] = True
        worst_queue = float(shortfall[queue].max())
        print("doorway: queueing at the narrowed door, worst overlap %.2f%%" % (100 * worst_queue))
        if worst_queue > 0.5:
            f, i, j = numpy.unravel_index(int(numpy.where(queue[:, None, None], shortfall, -numpy.inf).argmax()),
                                          shortfall.shape)
            failures.append("frame %d: queueing at the narrowed door %s and %s overlap by %.1f%% of their radii" % (
                f + 1, names[i], names[j], 100 * worst_queue))
    kept = ~queue[:, None, None]
    worst_overlap = float(numpy.where(kept & ~at_wall, shortfall, -numpy.inf).max())
    worst_wall = float(numpy.where(kept & at_wall, shortfall, -numpy.inf).max())
    for worst, bound, where in ((worst_overlap, 0.1, ""), (worst_wall, 0.3, " by a wall")):
        if worst > bound:
            masked = numpy.where(kept & (at_wall if where else ~at_wall), shortfall, -numpy.inf)
            f, i, j = numpy.unravel_index(int(masked.argmax()), masked.shape)
            failures.append("frame %d: %s and %s overlap%s by %.1f%% of their radii" % (
                f + 1, names[i], names[j], where, 100 * worst))
    if carver:
        check_carver(scene, listing, positions, on_link, failures)
    mover = scene["mover"]
    worst_obstacle = -math.inf
    for f in range(len(positions)):
        o = obstacle.get(f + 1)
        if o is None:
            failures.append("frame %d: no obstacle line" % (f + 1))
            break
        d = numpy.hypot(xz[f, :, 0] - o[0], xz[f, :, 1] - o[2])
        worst_obstacle = max(worst_obstacle, float((1.0 - d / (radii + mover["radius"])).max()))
    if worst_obstacle > 0.1:
        failures.append("an agent comes within %.1f%% of the obstacle's reach" % (100 * worst_obstacle))

    # The links, their ends from the listing and the scene's transforms.
    baked = [l for t in listing["tiles"] for l in t["links"]]
    jump = baked[0]
    jumper, first, second = names.index("Jumper"), names.index("Leaver0"), names.index("Leaver1")
    line = scene["link"]
    worst_link = 0.0
    spans = crossings(on_link, jumper)
    if len(spans) != 2:
        failures.append("the jumper crosses %d links, not the jump and then the link" % len(spans))
    else:
        worst_link = max(worst_link, check_crossing(agents[jumper], positions[:, jumper], spans[0], jump["start"], jump["end"],
                                                    dts, failures, "the jump") or 0.0)
        if spans[1][0] + 1 < line["on"]:
            failures.append("the jumper leaves the island at frame %d, before the link is on" % (spans[1][0] + 1))
        worst_link = max(worst_link, check_crossing(agents[jumper], positions[:, jumper], spans[1], line["start"], line["end"],
                                                    dts, failures, "the link") or 0.0)
    leaves = []
    for i in (first, second):
        spans = crossings(on_link, i)
        if len(spans) != 1:
            failures.append("%s crosses %d links, not one" % (names[i], len(spans)))
            continue
        leaves.append(spans[0])
        worst_link = max(worst_link, check_crossing(agents[i], positions[:, i], spans[0], line["start"], line["end"], dts,
                                                    failures, "the link") or 0.0)
    if len(leaves) == 2:
        a, b = leaves
        if b[0] <= a[1]:
            failures.append("the second leaver steps on the link at frame %d while the first is on it" % (b[0] + 1))
        waited = [f for f in range(a[0], a[1] + 1) if link.get(f + 1, (0, 0))[0] == 1 and
                  math.hypot(positions[f, second, 0] - line["start"][0], positions[f, second, 2] - line["start"][2])
                  < 1.0 and numpy.linalg.norm(velocities[f, second]) < 0.2]
        if not waited:
            failures.append("the second leaver never waits by the occupied link")
    # The link off: the island's nearest point to the new target, reached and kept.
    island = scene["free"][3]
    back = scene["back"]
    nearest = (min(max(back[0], island[0][0]), island[1][0]), min(max(back[2], island[0][1]), island[1][1]))
    held = positions[line["on"] - 2, jumper]
    miss = math.hypot(held[0] - nearest[0], held[2] - nearest[1])
    if miss > agents[jumper]["stopping_distance"] + 0.05:
        failures.append("with the link off the jumper stands %.3f from the island's nearest point %r" % (miss, nearest))
    for f in range(line["off"] - 1, line["on"] - 1):
        if not Free([island]).holds(positions[f, jumper, 0], positions[f, jumper, 2]):
            failures.append("frame %d: with the link off the jumper leaves the island" % (f + 1))
            break
    end = positions[-1, jumper]
    if math.hypot(end[0] - back[0], end[2] - back[2]) > agents[jumper]["stopping_distance"] + 0.05:
        failures.append("the jumper ends at %r, not back at %r" % (end.tolist(), back))
    print("doorway: worst way %.3f times the shortest, worst overlap %.2f%% (%.1f%% by a wall), obstacle %.1f%%, "
          "links %.1e" % (worst_ratio, 100 * worst_overlap, 100 * worst_wall, 100 * worst_obstacle, worst_link))


def room_obstacles(source_path):
    """The outlines seen from above of the scene source's box and capsule
    colliders that stand on the floor (a box whose top is above y = 0.01):
    ("box", centre x z, half sizes, turn in radians) or ("circle", x, z, radius)."""
    with open(source_path) as handle:
        objects = {o["id"]: o for o in json.load(handle)["objects"]}
    shapes = []
    for o in objects.values():
        if o["class"] not in ("BoxCollider", "CapsuleCollider"):
            continue
        owner = objects[o["fields"]["m_GameObject"]["id"]]
        transform = next(objects[c["second"]["id"]] for c in owner["fields"]["m_Component"]
                         if objects[c["second"]["id"]]["class"] == "Transform")
        position = transform["fields"]["m_LocalPosition"]
        turn = math.radians(transform["fields"]["m_LocalRotation"]["euler"][1])
        if o["class"] == "CapsuleCollider":
            shapes.append(("circle", position["x"], position["z"], o["fields"]["m_Radius"]))
        elif position["y"] + o["fields"]["m_Size"]["y"] / 2 > 0.01:
            size = o["fields"]["m_Size"]
            shapes.append(("box", position["x"], position["z"], size["x"] / 2, size["z"] / 2, turn))
    return shapes


def distance_to_shape(shape, x, z):
    """From a point to the shape's side, negative inside."""
    if shape[0] == "circle":
        return math.hypot(x - shape[1], z - shape[2]) - shape[3]
    _, cx, cz, hx, hz, turn = shape
    # Into the box's own axes: a turn t about y takes local (u, w) to
    # (u cos t + w sin t, -u sin t + w cos t).
    dx, dz = x - cx, z - cz
    u = dx * math.cos(turn) - dz * math.sin(turn)
    w = dx * math.sin(turn) + dz * math.cos(turn)
    out_u, out_w = abs(u) - hx, abs(w) - hz
    if out_u <= 0 and out_w <= 0:
        return max(out_u, out_w)
    return math.hypot(max(out_u, 0.0), max(out_w, 0.0))


def check_room(scene, scene_path, positions, failures):
    folder = os.path.dirname(scene_path)
    shapes = room_obstacles(os.path.join(folder, scene["room"]))
    with open(os.path.join(folder, scene["bake"])) as handle:
        bake = json.load(handle)
    tolerance = bake["cell"] + bake["edge_error"]
    nearest = math.inf
    for i, agent in enumerate(scene["agents"]):
        keep = agent["radius"] - tolerance
        for f in range(len(positions)):
            x, z = positions[f, i, 0], positions[f, i, 2]
            for shape in shapes:
                d = distance_to_shape(shape, x, z)
                nearest = min(nearest, d - agent["radius"])
                if d < keep:
                    failures.append("frame %d: %s at (%.3f, %.3f) is %.3f from the side of %s, under %.3f"
                                    % (f + 1, agent["name"], x, z, d, shape, keep))
        end = positions[-1, i]
        miss = math.hypot(end[0] - agent["target"][0], end[2] - agent["target"][2])
        if miss > agent["stopping_distance"] + 0.05:
            failures.append("%s ends %.3f from its target %s" % (agent["name"], miss, agent["target"]))
    print("room: the nearest an agent's centre comes to an obstacle's side is its radius %+.3f (the least "
          "allowed %+.3f)" % (nearest, -tolerance))


def main():
    scene_path, listing_path, log_path = sys.argv[1:4]
    with open(scene_path) as handle:
        scene = json.load(handle)
    with open(listing_path) as handle:
        listing = json.load(handle)
    failures = []
    if "box" in scene:
        check_carving(scene, log_path, listing["agent"]["radius"], failures)
        for failure in failures:
            print("  " + failure)
        return 1 if failures else 0
    positions, velocities, yaws, on_link, dts, obstacle, link = read_log(log_path, len(scene["agents"]))
    if len(positions) != scene["frames"]:
        failures.append("the log holds %d frames of %d" % (len(positions), scene["frames"]))
    free = unpushed(scene, positions, on_link, obstacle)
    check_motion(scene, Ground(listing), positions, velocities, yaws, on_link, dts, free, failures)
    if "mover" in scene:
        check_doorway(scene, listing, positions, velocities, on_link, dts, obstacle, link, failures)
    if "room" in scene:
        check_room(scene, scene_path, positions, failures)
    print("%d agents over %d frames: %d failures" % (len(scene["agents"]), len(positions), len(failures)))
    for failure in failures[:40]:
        print("  " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
