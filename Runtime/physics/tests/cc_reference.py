#!/usr/bin/env python3
"""The character controller's reference: the controller rules of the physics
kit (three passes of sweep and slide, the skin, the slope limit, the step
offset, the flags and the hit report) and the component's rules (Move,
SimpleMove's vertical speed and remembered ground speed, teleports, the
velocity), computed in double precision with exact capsule sweeps against
boxes and the ground plane, over the controller scene's plain JSON.

    cc_reference.py controller.json player.log

The log holds the probe's lines: "cc <step> <name> <flags> <x y z> <velocity
x y z> <delta time>" after each planned call and "hit <step> <name>
<collider> <point> <normal> <direction> <length>" for each hit heard during
a move. Each move is predicted from the position the log gives before it, so
a difference shows at the move that makes it. Positions must agree within
1e-3 and the flags exactly; the hits one per touched shape per move in the
same order, points within 1e-3 of the touching set (a capsule's side against
a wall touches along a segment, anywhere of which is the contact), normals,
directions and lengths within 1e-3. Then the scenario's own claims: the low
step climbed, the high one and the steep ramp blocking, the gentle ramp
walked up, the controller dropped on the steep ramp sliding down, the
ceiling's flag 2, the corner's two walls, SimpleMove's fall at gravity with
the remembered ground speed. Exit status 0 when everything holds.
"""
import json
import math
import sys

TOLERANCE = 1e-3
SLIDES_PER_PASS = 10
SMALLEST_MOTION = 1e-6
TIE = 1e-9


# Vectors as tuples.

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def unit(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 0 else (0.0, 0.0, 0.0)


def rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    c1 = cross(u, v)
    c2 = cross(u, c1)
    return add(v, add(mul(c1, 2 * w), mul(c2, 2)))


def conjugate(q):
    return (-q[0], -q[1], -q[2], q[3])


def distance_to_segment(p, a, b):
    ab = sub(b, a)
    span = dot(ab, ab)
    s = 0.0 if span == 0 else min(1.0, max(0.0, dot(sub(p, a), ab) / span))
    return length(sub(p, add(a, mul(ab, s))))


# Ray tests against the pieces a swept capsule's touching volume is made of.

def ray_sphere(origin, motion, centre, radius):
    w = sub(origin, centre)
    a = dot(motion, motion)
    b = 2 * dot(w, motion)
    c = dot(w, w) - radius * radius
    disc = b * b - 4 * a * c
    if a == 0 or disc < 0 or b >= 0:
        return None
    return (-b - math.sqrt(disc)) / (2 * a)


def ray_cylinder(origin, motion, base, axis, span, radius):
    """Entry into the side of the cylinder about base + s axis (axis a unit
    vector, 0 <= s <= span): (t, s)."""
    w = sub(origin, base)
    w_across = sub(w, mul(axis, dot(w, axis)))
    m_across = sub(motion, mul(axis, dot(motion, axis)))
    a = dot(m_across, m_across)
    b = 2 * dot(w_across, m_across)
    c = dot(w_across, w_across) - radius * radius
    disc = b * b - 4 * a * c
    if a < 1e-18 or disc < 0 or b >= 0:
        return None
    t = (-b - math.sqrt(disc)) / (2 * a)
    s = dot(add(w, mul(motion, t)), axis)
    if s < 0 or s > span:
        return None
    return t, s


class Contact:
    def __init__(self, t, point, normal):
        self.t = t
        self.point = point
        self.normal = normal


def capsule_box_contacts(p0, p1, radius, motion, half):
    """Every first-touch candidate of the capsule p0-p1 of the radius moved by
    motion against the box of the half extents about the origin, in the box's
    frame: the capsule's end spheres against the box's faces, edges and
    corners, the capsule's side against the box's edges (lines across) and
    corners. Their union is the capsule-box touching volume, so the earliest
    is the first touch."""
    found = []
    corners = [(sx * half[0], sy * half[1], sz * half[2]) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    edges = []
    for i in range(3):
        j, k = (i + 1) % 3, (i + 2) % 3
        for sj in (-1, 1):
            for sk in (-1, 1):
                a = [0.0, 0.0, 0.0]
                a[i], a[j], a[k] = -half[i], sj * half[j], sk * half[k]
                edges.append((tuple(a), i))
    axes = [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
    for end in (p0, p1):
        for i in range(3):
            j, k = (i + 1) % 3, (i + 2) % 3
            for s in (-1, 1):
                if motion[i] * s >= 0:
                    continue
                t = (s * (half[i] + radius) - end[i]) / motion[i]
                q = add(end, mul(motion, t))
                if abs(q[j]) <= half[j] and abs(q[k]) <= half[k]:
                    point = list(q)
                    point[i] = s * half[i]
                    found.append(Contact(t, tuple(point), mul(axes[i], s)))
        for a, i in edges:
            hit = ray_cylinder(end, motion, a, axes[i], 2 * half[i], radius)
            if hit:
                t, s = hit
                on_edge = add(a, mul(axes[i], s))
                found.append(Contact(t, on_edge, unit(sub(add(end, mul(motion, t)), on_edge))))
        for c in corners:
            t = ray_sphere(end, motion, c, radius)
            if t is not None:
                found.append(Contact(t, c, unit(sub(add(end, mul(motion, t)), c))))
    side = sub(p1, p0)
    side_length = length(side)
    if side_length > 0:
        side_axis = mul(side, 1.0 / side_length)
        for a, i in edges:
            d2 = mul(axes[i], 2 * half[i])
            n = cross(side, d2)
            if length(n) < 1e-12 * side_length * 2 * half[i]:
                continue
            n = unit(n)
            f0 = dot(sub(p0, a), n)
            fm = dot(motion, n)
            if f0 > radius and fm < 0:
                t, sign = (radius - f0) / fm, 1
            elif f0 < -radius and fm > 0:
                t, sign = (-radius - f0) / fm, -1
            else:
                continue
            r = sub(add(p0, mul(motion, t)), a)
            aa, bb, cc = dot(side, side), dot(side, d2), dot(d2, d2)
            denominator = aa * cc - bb * bb
            u = (bb * dot(d2, r) - cc * dot(side, r)) / denominator
            w = (aa * dot(d2, r) - bb * dot(side, r)) / denominator
            if 0 <= u <= 1 and 0 <= w <= 1:
                found.append(Contact(t, add(a, mul(d2, w)), mul(n, sign)))
        for c in corners:
            hit = ray_cylinder(c, mul(motion, -1), p0, side_axis, side_length, radius)
            if hit:
                t, s = hit
                on_axis = add(add(p0, mul(motion, t)), mul(side_axis, s))
                found.append(Contact(t, c, unit(sub(on_axis, c))))
    return found


def segment_box_distance(p0, p1, half):
    """The distance between a segment and the box about the origin, by golden
    section over the segment (the distance to a convex set is convex)."""
    def at(s):
        p = add(p0, mul(sub(p1, p0), s))
        outside = [max(abs(p[i]) - half[i], 0.0) for i in range(3)]
        return math.sqrt(sum(o * o for o in outside))
    lo, hi = 0.0, 1.0
    ratio = (math.sqrt(5) - 1) / 2
    for _ in range(80):
        a = hi - ratio * (hi - lo)
        b = lo + ratio * (hi - lo)
        if at(a) < at(b):
            hi = b
        else:
            lo = a
    return min(at(lo), at(0.0), at(1.0))


class Box:
    def __init__(self, description):
        self.name = description["name"]
        self.position = tuple(description["position"])
        self.rotation = tuple(description["rotation"])
        self.half = tuple(s / 2 for s in description["size"])

    def local(self, p):
        return rotate(conjugate(self.rotation), sub(p, self.position))

    def world(self, p):
        return add(rotate(self.rotation, p), self.position)

    def overlaps(self, p0, p1, radius):
        return segment_box_distance(self.local(p0), self.local(p1), self.half) < radius

    def sweep(self, p0, p1, radius, motion):
        """The first touch (t in motion's lengths, the touching set's points, the normal from the box toward the
        capsule), or None."""
        direction = rotate(conjugate(self.rotation), motion)
        found = [c for c in capsule_box_contacts(self.local(p0), self.local(p1), radius, direction, self.half)
                 if -TIE <= c.t <= 1]
        if not found:
            return None
        first = min(c.t for c in found)
        touching = [c for c in found if c.t <= first + TIE]
        normal = rotate(self.rotation, touching[0].normal)
        return max(first, 0.0), [self.world(c.point) for c in touching], normal

    def ray(self, origin, direction, reach):
        """The normal where the ray from outside enters the box within reach, or None (slabs)."""
        o = self.local(origin)
        d = rotate(conjugate(self.rotation), direction)
        enter, leave, axis = -math.inf, math.inf, None
        for i in range(3):
            if abs(d[i]) < 1e-15:
                if abs(o[i]) > self.half[i]:
                    return None
                continue
            a, b = (-self.half[i] - o[i]) / d[i], (self.half[i] - o[i]) / d[i]
            near = min(a, b)
            if near > enter:
                enter = near
                n = [0.0, 0.0, 0.0]
                n[i] = -1.0 if d[i] > 0 else 1.0
                axis = tuple(n)
            leave = min(leave, max(a, b))
        if axis is None or enter < 0 or enter > leave or enter > reach:
            return None
        return rotate(self.rotation, axis)


class Plane:
    def __init__(self, name, point, normal):
        self.name = name
        self.point = tuple(point)
        self.normal = unit(tuple(normal))

    def overlaps(self, p0, p1, radius):
        return min(dot(sub(p0, self.point), self.normal), dot(sub(p1, self.point), self.normal)) < radius

    def sweep(self, p0, p1, radius, motion):
        d0 = dot(sub(p0, self.point), self.normal)
        d1 = dot(sub(p1, self.point), self.normal)
        approach = -dot(motion, self.normal)
        if approach <= 0:
            return None
        t = (min(d0, d1) - radius) / approach
        if t < -TIE or t > 1:
            return None
        ends = [p for p, d in ((p0, d0), (p1, d1)) if d <= min(d0, d1) + TIE]
        points = [sub(add(p, mul(motion, t)), mul(self.normal, radius)) for p in ends]
        return max(t, 0.0), points, self.normal

    def ray(self, origin, direction, reach):
        height = dot(sub(origin, self.point), self.normal)
        approach = -dot(direction, self.normal)
        if height < 0 or approach <= 0 or height / approach > reach:
            return None
        return self.normal


class Controller:
    """A capsule controller: its sizes and settings as the kit gets them
    (the scaled capsule at scale 1: radius r, height between the sphere
    centres h - 2r; the slope limit as a cosine)."""

    def __init__(self, description, shapes):
        self.name = description["name"]
        self.radius = description["radius"]
        self.height = description["height"] - 2 * description["radius"]
        self.skin = description["skinWidth"]
        self.slope = max(0.0, math.cos(math.radians(description["slopeLimit"])))
        self.step_offset = description["stepOffset"]
        self.min_move = description["minMoveDistance"]
        self.clearance = min(0.01, self.skin / 2)
        self.shapes = shapes
        self.by_name = {s.name: s for s in shapes}
        self.flags = 0
        self.vertical_speed = 0.0
        self.ground_speed = (0.0, 0.0)

    def ends(self, centre, radius):
        half = self.height / 2
        return (centre[0], centre[1] - half, centre[2]), (centre[0], centre[1] + half, centre[2]), radius

    def first_touch(self, centre, motion):
        """The closest touch of the swept capsule (grown by the skin less the
        clearance) along motion: (t, shape name, points, normal) or None. A
        shape overlapped at the start is swept again a clearance thinner: it
        blocks (at 0) only when the motion goes into it."""
        swept = self.radius + self.skin - self.clearance
        best = None
        for shape in self.shapes:
            p0, p1, radius = self.ends(centre, swept)
            if shape.overlaps(p0, p1, radius):
                thinner = max(radius - self.clearance, self.radius / 2)
                touch = shape.sweep(p0, p1, thinner, motion)
                if touch is None:
                    continue
                touch = (0.0, touch[1], touch[2])
            else:
                touch = shape.sweep(p0, p1, radius, motion)
                if touch is None:
                    continue
            if best is None or touch[0] < best[0]:
                best = (touch[0], shape.name, touch[1], touch[2])
        return best

    def walkable(self, normal):
        return normal[1] >= self.slope and normal[1] > 0

    def floor_beyond(self, shape, point, normal):
        """Whether the shape's surface straight under a point a clearance past
        the touch (away from the capsule) is walkable: at an edge the face the
        capsule reaches onto, on a face the face itself."""
        across = unit((-normal[0], 0.0, -normal[2]))
        if length(across) == 0:
            return False
        reach = self.radius + self.skin
        floor = shape.ray(add(add(point, mul(across, self.clearance)), (0.0, reach, 0.0)), (0.0, -1.0, 0.0),
                          2 * reach)
        return floor is not None and self.walkable(floor)

    def slide(self, centre, motion, kind, feet_limit, touches):
        """One pass: up, side or down; returns the new centre, the flags and
        whether its first touch was too steep to stand on (down pass)."""
        flags = 0
        steep_first = False
        remaining = motion
        for slide in range(SLIDES_PER_PASS):
            go = length(remaining)
            if go <= SMALLEST_MOTION:
                break
            reach = (go + self.clearance) / go
            probe = mul(remaining, reach)
            touch = self.first_touch(centre, probe)
            if touch is None:
                centre = add(centre, remaining)
                break
            t, shape, points, normal = touch
            centre = add(centre, mul(probe, t))
            done = min(t * reach, 1.0)
            walkable = self.walkable(normal)
            lowest = min(p[1] for p in points)
            stands = False
            surface = normal
            if kind == "up":
                flags |= 2
            elif kind == "side":
                if not walkable or lowest > feet_limit + self.clearance:
                    if normal[1] < -0.01 and not walkable:
                        flags |= 2
                    flat = (normal[0], 0.0, normal[2])
                    surface = unit(flat) if length(flat) > 0 else normal
                    flags |= 1
                else:
                    lower_centre = centre[1] - self.height / 2
                    flags |= 4 if max(p[1] for p in points) <= lower_centre else 1
            else:
                # Stood on: a walkable touch or an edge onto a walkable face, no higher than a step above the
                # feet.
                stands = lowest <= feet_limit + self.clearance and (
                    walkable or self.floor_beyond(self.by_name[shape], points[0], normal))
                if stands:
                    flags |= 4
                else:
                    flags |= 1
                    steep_first = steep_first or slide == 0
            if shape not in [seen[0] for seen in touches]:
                touches.append((shape, points, normal, unit(motion), length(motion)))
            if stands and not walkable:
                # On an edge: lifted a clearance along the touch's normal (at most a skin), standing over the
                # face beyond.
                lift = min(self.clearance / normal[1], self.skin) if normal[1] > 0 else self.skin
                centre = add(centre, (0.0, lift, 0.0))
                break
            centre = add(centre, mul(normal, self.clearance))
            if kind == "down" and stands:
                break
            remaining = mul(remaining, 1 - done)
            remaining = sub(remaining, mul(surface, dot(remaining, surface)))
            if kind == "down" and remaining[1] > 0:
                remaining = (remaining[0], 0.0, remaining[2])
            if kind == "up":
                break
        return centre, flags, steep_first

    def passes(self, start, displacement, step_offset):
        touches = []
        side = (displacement[0], 0.0, displacement[2])
        step = step_offset if length(side) > SMALLEST_MOTION else 0.0
        feet = start[1] - self.height / 2 - self.radius - self.skin  # the ground under a resting controller
        centre = start
        flags = 0
        rise = step + max(displacement[1], 0.0)
        if rise > 0:
            centre, f, _ = self.slide(centre, (0.0, rise, 0.0), "up", 0.0, touches)
            flags |= f
        climbed = min(centre[1] - start[1], step)
        if length(side) > SMALLEST_MOTION:
            centre, f, _ = self.slide(centre, side, "side", feet + step_offset, touches)
            flags |= f
        drop = max(climbed, 0.0) + max(-displacement[1], 0.0)
        steep = False
        if drop > 0:
            centre, f, steep = self.slide(centre, (0.0, -drop, 0.0), "down", feet + step_offset, touches)
            flags |= f
        return centre, flags, touches, steep and step > 0

    def move(self, start, displacement):
        """The kit's move and the component's bookkeeping: the end, the flags and the hits."""
        if length(displacement) < self.min_move:
            return start, 0, []
        end, flags, touches, redo = self.passes(start, displacement, self.step_offset)
        if redo:
            end, flags, touches, _ = self.passes(start, displacement, 0.0)
        self.flags = flags
        if flags & 4 and self.vertical_speed < 0:
            self.vertical_speed = 0.0
        return end, flags, touches

    def simple_move(self, start, speed, gravity, dt):
        self.vertical_speed += gravity * dt
        if self.flags & 4:
            self.ground_speed = (speed[0], speed[2])
        displacement = (self.ground_speed[0] * dt, self.vertical_speed * dt, self.ground_speed[1] * dt)
        return self.move(start, displacement)


def read_log(path):
    moves, hits = [], {}
    with open(path) as log:
        for line in log:
            words = line.split()
            if len(words) == 11 and words[0] == "cc":
                values = [float(v) for v in words[4:]]
                moves.append({"step": int(words[1]), "name": words[2], "flags": int(words[3]),
                              "position": tuple(values[0:3]), "velocity": tuple(values[3:6]), "dt": values[6]})
            elif len(words) == 14 and words[0] == "hit":
                values = [float(v) for v in words[4:]]
                hits.setdefault((int(words[1]), words[2]), []).append({
                    "collider": words[3], "point": tuple(values[0:3]), "normal": tuple(values[3:6]),
                    "direction": tuple(values[6:9]), "length": values[9]})
    return moves, hits


def main():
    world = json.load(open(sys.argv[1]))
    moves, heard = read_log(sys.argv[2])
    ground = world["ground"]
    shapes = [Plane(ground["name"], ground["plane"]["point"], ground["plane"]["normal"])]
    shapes += [Box(b) for b in world["boxes"]]
    controllers = {c["name"]: Controller(c, shapes) for c in world["controllers"]}
    positions = {c["name"]: tuple(c["position"]) for c in world["controllers"]}
    gravity = world["gravity"][1]
    plan = world["plan"]
    failures = []
    worst = 0.0
    worst_where = "nowhere"
    compared_hits = 0
    history = {name: [] for name in controllers}

    def fail(text):
        if len(failures) < 40:
            failures.append(text)

    for logged in moves:
        step, name = logged["step"], logged["name"]
        c = controllers[name]
        call = next(p for p in plan if p["controller"] == name and p["from"] <= step <= p["to"])
        start = positions[name]
        value = tuple(call["value"])
        where = "%s at step %d" % (name, step)
        if call["call"] == "Teleport":
            end, flags, touches = value, c.flags, []
            c.vertical_speed = 0.0
        elif call["call"] == "Move":
            end, flags, touches = c.move(start, value)
        else:
            end, flags, touches = c.simple_move(start, value, gravity, logged["dt"])
        difference = max(abs(a - b) for a, b in zip(end, logged["position"]))
        if difference > worst:
            worst, worst_where = difference, where
        if difference > TOLERANCE:
            fail("%s: position %s, expected %s" % (where, logged["position"], end))
        if flags != logged["flags"]:
            fail("%s: flags %d, expected %d" % (where, logged["flags"], flags))
        if call["call"] != "Teleport":
            velocity = mul(sub(logged["position"], start), 1.0 / logged["dt"])
            if max(abs(a - b) for a, b in zip(velocity, logged["velocity"])) > TOLERANCE:
                fail("%s: velocity %s, the move over the frame time gives %s" % (where, logged["velocity"], velocity))
        got = heard.get((step, name), [])
        if [h["collider"] for h in got] != [t[0] for t in touches]:
            fail("%s: hits on %s, expected %s" % (where, [h["collider"] for h in got], [t[0] for t in touches]))
        else:
            for h, (shape, points, normal, direction, moved) in zip(got, touches):
                compared_hits += 1
                off = min(distance_to_segment(h["point"], a, b) for a in points for b in points)
                checks = [("point", off), ("normal", length(sub(h["normal"], normal))),
                          ("direction", length(sub(h["direction"], direction))),
                          ("length", abs(h["length"] - moved))]
                for what, error in checks:
                    if error > worst:
                        worst, worst_where = error, "%s, the hit on %s's %s" % (where, shape, what)
                    if error > TOLERANCE:
                        fail("%s: the hit on %s has %s off by %g" % (where, shape, what, error))
        history[name].append({"step": step, "flags": logged["flags"], "position": logged["position"],
                              "velocity": logged["velocity"], "hits": [h["collider"] for h in got],
                              "vertical": c.vertical_speed, "call": call})
        positions[name] = logged["position"]

    # What the scenario is there to show.
    def last(name):
        return history[name][-1]

    def feet(entry):
        return entry["position"][1] - 1.0

    claims = []

    def claim(text, holds):
        claims.append(text)
        if not holds:
            fail("not shown: " + text)

    claim("the 0.25 step is climbed with step offset 0.3",
          abs(feet(last("WalkStep25")) - 0.33) < TOLERANCE and last("WalkStep25")["position"][0] > 2.3 and
          last("WalkStep25")["flags"] == 4)
    claim("the 0.35 step blocks", last("WalkStep35")["position"][0] < 2.0 and
          abs(feet(last("WalkStep35")) - 0.08) < TOLERANCE and last("WalkStep35")["flags"] == 5)
    claim("the 30 degree ramp is walked up", feet(last("WalkRamp30")) > 1.0 and last("WalkRamp30")["flags"] & 4)
    claim("the 60 degree ramp blocks at slope limit 45",
          last("WalkRamp60")["position"][0] < 2.0 and last("WalkRamp60")["flags"] == 5)
    slide = history["SlideRamp60"]
    claim("a controller dropped onto the 60 degree ramp slides down it",
          any(e["flags"] == 1 and "Ramp60" in e["hits"] for e in slide) and
          slide[-1]["position"][0] < 2.0 and abs(feet(slide[-1]) - 0.08) < TOLERANCE)
    claim("the ceiling gives flag 2", any(e["flags"] & 2 and "Ceiling" in e["hits"] for e in history["Jumper"]))
    claim("the corner's two walls are touched in one move and stop it",
          any({"WallX", "WallZ"} <= set(e["hits"]) for e in history["Cornered"]) and
          last("Cornered")["flags"] == 5)
    air = [e for e in history["Faller"] if e["step"] > 10 and e["flags"] == 0]
    claim("SimpleMove falls at gravity in the air, keeping the ground speed it took, whatever it is passed",
          len(air) > 20 and all(abs(e["velocity"][1] - e["vertical"]) < TOLERANCE and abs(e["velocity"][0]) < TOLERANCE
                                and abs(e["velocity"][2] - 2.0) < TOLERANCE for e in air) and
          abs(air[-1]["vertical"] - gravity * 0.02 * (air[-1]["step"] - 9)) < 1e-6 and last("Faller")["flags"] == 4)

    print("controller reference: %d moves, %d hits compared, largest difference %.3g (%s)" %
          (len(moves), compared_hits, worst, worst_where))
    for text in claims:
        print("  " + text)
    if len(moves) != sum(p["to"] - p["from"] + 1 for p in plan):
        fail("the log has %d moves, the plan %d" % (len(moves), sum(p["to"] - p["from"] + 1 for p in plan)))
    for text in failures:
        print("FAIL " + text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
