#!/usr/bin/env python3
"""Replays the path table and checks the paths scene's log against it.

    path_oracle.py CASES LOG

The path geometry is built here in numpy float32: the prepared array (the
control point at each end, the member's start as a point of its own when
it is 0.001 or more away from the first point on an axis, the closing
point and wrapped controls of a closed path, locked axes), linear and
Catmull-Rom evaluation, the length tables (16 x the array's length) and
the map from time to path fraction at constant speed, the segment lengths
of partial paths. The tweens' timing is twine_model.py's, stepped with the
probe's clocks as tween_oracle.py steps it.

Positions must agree within 1e-4 per frame. A transform that turns must
face its look point: with AlongPath the point ahead on the path (one
segment ahead on a linear path with the smallest look-ahead; past the end
of an open path at the fraction 1.00000095, wrapped on a closed one), with
the X lock the point brought level with the transform, with the Y lock
brought into the transform's vertical plane; TowardPosition and
TowardTransform face their point. The forward vector must equal the
normalised direction to that point within 1e-4 (unless the point is within
1e-3 of the position, as it is at an open path's very end, where the
direction is left to rounding). Each row's extra start
point is checked, and the points the probe asks of the path.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tween_oracle  # noqa: E402
import twine_model as model  # noqa: E402

F = np.float32
LINEAR, CURVED = 0, 1
X_AXIS, Y_AXIS, Z_AXIS = 2, 4, 8
SAME_POINT = F(0.001)
MINIMUM_LOOK_AHEAD = F(0.0001)
PAST_THE_END = F(1.000001)
TOLERANCE = 1e-4
CLOSE_LOOK = 1e-3


def vector(values):
    return np.array(values, dtype=F)


def distance(a, b):
    d = a - b
    return F(math.sqrt(F(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])))


def clamp_magnitude(v, largest):
    size = distance(v, vector([0, 0, 0]))
    return v / size * F(largest) if size > largest else v


def normalised(v):
    size = math.sqrt(sum(float(x) * float(x) for x in v))
    return None if size < 1e-9 else [float(x) / size for x in v]


class PathCurve:
    def __init__(self, kind, points):
        self.kind = kind
        self.points = np.array(points, dtype=F)
        self.length = F(0)
        self.segment_lengths = None

    def build_length_tables(self, subdivisions):
        count = len(self.points)
        self.length = F(0)
        if self.kind == LINEAR:
            self.segment_lengths = [F(0)] + [distance(self.points[i], self.points[i - 1]) for i in range(1, count)]
            for i in range(1, count - 1):
                self.length = F(self.length + self.segment_lengths[i])
            self.fractions = [F(0)] * count
            covered = F(0)
            with np.errstate(invalid="ignore", divide="ignore"):
                for i in range(2, count):
                    covered = F(covered + self.segment_lengths[i])
                    self.fractions[i] = F(covered / self.length)
            return
        self.fractions, self.lengths = [], []
        previous = self.get_point(F(0))[0]
        for k in range(1, subdivisions + 1):
            fraction = F(F(k) / F(subdivisions))
            point = self.get_point(fraction)[0]
            self.length = F(self.length + distance(point, previous))
            previous = point
            self.fractions.append(fraction)
            self.lengths.append(self.length)

    def get_point(self, t):
        """(point, waypoint index) at parameter fraction t."""
        t = F(t)
        count = len(self.points)
        if self.kind == LINEAR:
            if not t > 0 or not self.length > 0:
                return self.points[1], 1
            t = min(t, F(1))
            for i in range(1, count):
                if self.fractions[i] >= t:
                    segment = self.points[i] - self.points[i - 1]
                    return self.points[i - 1] + clamp_magnitude(segment, F(self.length * F(t - self.fractions[i - 1]))), i
            return self.points[count - 2], count - 2
        sections = count - 3
        if sections < 1:
            return self.points[1], -1
        scaled = F(t * F(sections))
        current = 0 if math.isnan(scaled) else int(max(0, min(sections - 1, math.floor(scaled))))
        u = F(scaled - F(current))
        a, b, c, d = self.points[current:current + 4]
        u2 = F(u * u)
        u3 = F(u2 * u)
        point = F(0.5) * ((-a + F(3) * b - F(3) * c + d) * u3 + (F(2) * a - F(5) * b + F(4) * c - d) * u2 +
                          (-a + c) * u + F(2) * b)
        return point, -1

    def map_time_to_path_fraction(self, t):
        t = F(t)
        result = t
        if 0 < t < 1:
            target = F(self.length * t)
            result = F(1)
            lower_fraction, lower_length = F(0), F(0)
            for fraction, length in zip(self.fractions, self.lengths):
                if length > target:
                    result = F(lower_fraction + F(F(target - lower_length) / F(length - lower_length)) *
                               F(fraction - lower_fraction))
                    break
                lower_fraction, lower_length = fraction, length
        return min(max(result, F(0)), F(1))

    def point_at_constant_speed(self, t):
        """(point, path fraction, waypoint index)."""
        if self.kind == LINEAR:
            point, index = self.get_point(t)
            return point, F(t), index
        fraction = self.map_time_to_path_fraction(t)
        return self.get_point(fraction)[0], fraction, -1

    def build_segment_lengths(self, subdivisions=16):
        count = len(self.points)
        self.segment_lengths = [F(0)] * max(1, count - 2)
        for i in range(2, count - 1):
            section = PathCurve(self.kind, self.points[i - 2:i + 2])
            measured = F(0)
            previous = section.get_point(F(0))[0]
            for k in range(1, subdivisions + 1):
                point = section.get_point(F(F(k) / F(subdivisions)))[0]
                measured = F(measured + distance(point, previous))
                previous = point
            self.segment_lengths[i - 1] = measured

    def segment_fraction(self, kind, start, end):
        if self.segment_lengths is None:
            self.build_segment_lengths()
        if kind == LINEAR:
            return F(self.fractions[end] - self.fractions[start])
        covered = F(0)
        for i in range(start, end):
            covered = F(covered + self.segment_lengths[i])
        return min(F(covered / self.length), F(1))


class PathPlugin(model.Plugin):
    def __init__(self, row):
        model.Plugin.__init__(self, row.get("member", "position"), row["points"], row.get("relative", False))
        self.row = row
        self.kind = row.get("kind", LINEAR)
        self.closed = row.get("closed", False)
        self.lock_position = row.get("lockPosition", 0)
        self.orientation = row.get("orient")
        self.look_ahead = min(max(F(row.get("lookAhead", MINIMUM_LOOK_AHEAD)), MINIMUM_LOOK_AHEAD), F(0.9999))
        self.lock_rotation = row.get("lockRotation", 0)
        self.partial_start, self.partial_span = F(0), F(1)
        self.has_extra_start_point = False
        self.path = None

    def attach(self, tweener):
        if self.relative and tweener.is_from:
            self.relative = False
        model.Plugin.attach(self, tweener)

    def set_start(self, v):
        if self.tweener.is_from:
            self.end_object = v
            self.points = vector(v)[::-1]
        else:
            self.start_position = vector(v)
            self.start_object = v

    def set_end(self, v):
        if self.tweener.is_from:
            self.start_position = vector(v)
            self.start_object = v
        else:
            self.end_object = v
            self.points = vector(v)

    def compute_change(self):
        points = self.points
        n = len(points)
        closing = 1 if self.closed else 0
        if self.relative:
            self.has_extra_start_point = False
            offset = points[0] - self.start_position
            prepared = np.zeros((n + 2 + closing, 3), dtype=F)
            prepared[1:n + 1] = points - offset
        else:
            current = vector(self.read())
            away = np.abs(current - points[0])
            self.has_extra_start_point = bool(np.any(~(away < SAME_POINT)))
            if self.has_extra_start_point:
                prepared = np.zeros((n + 3 + closing, 3), dtype=F)
                if self.tweener.is_from:
                    prepared[len(prepared) - 2 - closing] = current
                    prepared[1:n + 1] = points
                else:
                    prepared[1] = current
                    prepared[2:n + 2] = points
            else:
                prepared = np.zeros((n + 2 + closing, 3), dtype=F)
                prepared[1:n + 1] = points
        count = len(prepared)
        if self.closed:
            prepared[count - 2] = prepared[1]
            prepared[0] = prepared[count - 3]
            prepared[count - 1] = prepared[2]
        else:
            prepared[0] = prepared[1]
            prepared[count - 1] = prepared[count - 2] + (prepared[count - 2] - prepared[count - 3])
        for axis, flag in ((0, X_AXIS), (1, Y_AXIS), (2, Z_AXIS)):
            if self.lock_position & flag:
                prepared[:, axis] = self.start_position[axis]
        self.path = PathCurve(self.kind, prepared)
        self.path.build_length_tables(16 * count)
        if not self.closed:
            self.loop_offset = self.path.points[count - 2] - self.path.points[1]

    def duration_for_speed(self, speed):
        return float(F(self.path.length / F(speed))) if speed else math.inf

    def apply_increment(self, n):
        if not self.closed:
            self.path.points = self.path.points + self.loop_offset * F(n)

    def apply_end(self):
        self.apply_at(self.duration)

    def apply_start(self):
        self.apply_at(0)

    # What the tweener asks of its path.
    def get_path_point(self, fraction):
        return self.path.point_at_constant_speed(fraction)[0]

    def get_segment_fraction(self, start, end):
        return self.path.segment_fraction(self.kind, start, end)

    def set_partial_path(self, duration, ease, start, span):
        self.duration = duration
        self.set_ease(ease)
        self.partial_start, self.partial_span = F(start), F(span)

    def reset_full_path(self, duration, ease):
        self.duration = duration
        self.set_ease(ease)
        self.partial_start, self.partial_span = F(0), F(1)

    def apply_at(self, elapsed):
        fraction = self.ease(elapsed, self.partial_start, self.partial_span, self.duration)
        position, self.path_fraction, index = self.path.point_at_constant_speed(fraction)
        self.write([float(x) for x in position])
        if self.orientation is None:
            return
        world = self.tweener.world
        if self.orientation == "position":
            look = vector(self.row["lookPosition"])
        elif self.orientation == "transform":
            look = vector(world.read(self.row["lookTarget"], "position"))
        else:
            look = self.look_point(position, index)
        # A look point this close (an open path's end looking past it) leaves
        # the direction to rounding: no forward is expected there.
        offset = look - position
        if distance(offset, vector([0, 0, 0])) < CLOSE_LOOK:
            world.forward[self.tweener.target] = None
        else:
            world.forward[self.tweener.target] = normalised(offset)

    def look_point(self, position, index):
        if self.kind == LINEAR and self.look_ahead <= MINIMUM_LOOK_AHEAD:
            look = position + (self.path.points[index] - self.path.points[index - 1])
        else:
            ahead = F(self.path_fraction + self.look_ahead)
            if ahead > 1:
                ahead = F(ahead - 1) if self.closed else PAST_THE_END
            look = self.path.get_point(ahead)[0]
        # The transforms start unturned, so the X lock keeps them turning about
        # the vertical alone and the Y lock about their x axis alone: level
        # with them, or in their vertical plane, is level or in the plane x = 0.
        if self.lock_rotation & X_AXIS:
            look = vector([look[0], position[1], look[2]])
        if self.lock_rotation & Y_AXIS:
            look = vector([position[0], look[1], look[2]])
        return look


class PathReplay(tween_oracle.Replay):
    def __init__(self, table, rows):
        tween_oracle.Replay.__init__(self, table, rows)
        self.world.forward = {}
        self.path_plugins = {}
        self.unchecked = 0

    def make_plugin(self, row):
        plugin = PathPlugin(row)
        self.path_plugins[row["id"]] = plugin
        return plugin

    def check_frame(self, frame):
        failures = []
        for path_id, actual in frame.get("forward", {}).items():
            row = next(r for r in self.rows if r["id"] == path_id)
            expected = self.world.forward.get(row["target"], [0.0, 0.0, 1.0])
            if expected is None:
                self.unchecked += 1
                continue
            if not all(abs(e - a) <= TOLERANCE for e, a in zip(expected, actual)):
                failures.append("frame %d, %s: forward %s, the model's %s" % (frame["frame"], path_id, actual,
                                                                            [round(e, 6) for e in expected]))
        return failures


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    failures, lines, replay = tween_oracle.run(sys.argv[1], sys.argv[2], PathReplay, "paths", TOLERANCE)
    extra = {line["path"]: line["extra"] for line in lines if "path" in line}
    for row in replay.rows:
        expected = replay.path_plugins[row["id"]].has_extra_start_point
        if extra.get(row["id"]) != expected:
            failures.append("%s: extra start point %s, the model's %s" % (row["id"], extra.get(row["id"]), expected))
    for failure in failures[:40]:
        print(failure)
    if failures:
        print("%d disagreements" % len(failures))
        sys.exit(1)
    print("path oracle: %d frames agree; %d forward vectors at a look point within %g of the position unchecked" %
          (sum(1 for line in lines if "values" in line), replay.unchecked, CLOSE_LOOK))


if __name__ == "__main__":
    main()
