#!/usr/bin/env python3
"""The pixels a trail covers after a number of frames, worked out here from
the trail's rules alone: each frame the clock moves to frame / 60 seconds,
the object moves to its path's point, positions older than the lifetime are
forgotten (strictly older), the new position is kept when it lies farther
than the minimum distance from the newest one, and the ribbon is drawn
newest first from the object's live position, widths from start to end.
The path is x = X0 + SPEED * frame, y = Y0 + AMPLITUDE * sin(frame / 10), z = 0.

    trail_reference.py SIDE FRAMES LIFETIME MIN_DISTANCE START_WIDTH END_WIDTH X0 Y0 SPEED AMPLITUDE

Prints the coverage as line_strip_reference.py does, then a second line
with the number of positions kept. Standard library only.
"""

import importlib.util
import math
import os
import sys


def load_line_reference():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "line", "tests", "line_strip_reference.py")
    module_origin = importlib.util.spec_from_file_location("line_strip_reference", path)
    module = importlib.util.module_from_spec(module_origin)
    module_origin.loader.exec_module(module)
    return module


def main(argv):
    if len(argv) != 11:
        sys.exit(__doc__)
    side, frames = int(argv[1]), int(argv[2])
    lifetime, min_distance, start_width, end_width, x0, y0, speed, amplitude = (float(a) for a in argv[3:])
    points, times = [], []
    position = None
    for frame in range(frames):
        now = frame / 60.0
        position = (x0 + speed * frame, y0 + amplitude * math.sin(frame / 10.0), 0.0)
        while times and now > lifetime + times[-1]:
            points.pop()
            times.pop()
        newest = points[0] if points else None
        if newest is None or sum((a - b) ** 2 for a, b in zip(newest, position)) > min_distance ** 2:
            points.insert(0, position)
            times.insert(0, now)
    line = load_line_reference()
    eye = (side / 2.0, side / 2.0, -10.0)
    if len(points) < 2:
        print("0" * side * side)
    else:
        drawn = [position] + points[1:]
        print(line.coverage(line.ribbon(drawn, start_width, end_width, eye), side))
    print(len(points))


if __name__ == "__main__":
    main(sys.argv)
