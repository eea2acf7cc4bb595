#!/usr/bin/env python3
"""What each tap of the touch scene reaches, in double.

Reads the scene's plain description (touch.json beside the scene folder) and
the player's log of the touch probe, casts each logged mouse position's ray
of the camera (from the near plane, through the pixel) as the mouse events
do, over the shapes of the query oracle, and compares the target and the
distance:

    touch_oracle.py touch.json player.log

The ray reaches (far - near) / |direction z| plus one through the layers the
camera draws, never layer 2; the target is the hit collider's body when it
has one, else the collider's own object. Taps within 1e-4 of an edge are
close calls and left out, at most 10 percent. Exits non-zero with the
disagreements listed.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "queries"))
import query_oracle as shapes_oracle  # noqa: E402


def camera_ray(camera, x, y, width, height):
    tangent = math.tan(math.radians(camera["fieldOfView"]) / 2)
    local = [(2 * x / width - 1) * tangent * width / height, (2 * y / height - 1) * tangent, 1.0]
    origin = shapes_oracle.add(camera["position"],
                               shapes_oracle.rotate(camera["rotation"], shapes_oracle.mul(local, camera["near"])))
    return origin, shapes_oracle.unit(shapes_oracle.rotate(camera["rotation"], local))


def main():
    world = json.load(open(sys.argv[1]))
    camera = world["camera"]
    lines = [line.split() for line in open(sys.argv[2]) if line.strip()]
    screen = next(w for w in lines if w[0] == "screen")
    width, height = float(screen[1]), float(screen[2])
    shapes, _ = shapes_oracle.build_shapes(world)
    mask = camera["cullingMask"] & ~4
    failures, close, reached = [], 0, 0
    touches = [w for w in lines if w[0] == "touch"]
    for words in touches:
        x, y = float(words[1]), float(words[2])
        origin, direction = camera_ray(camera, x, y, width, height)
        distance = math.inf if abs(direction[2]) < 1e-6 else abs((camera["far"] - camera["near"]) / direction[2])
        try:
            hit = shapes_oracle.closest(shapes_oracle.scene_hits(shapes, origin, direction, distance + 1, mask, True))
        except shapes_oracle.CloseCall:
            close += 1
            continue
        expected = "none" if hit is None else (hit["body"] if hit["body"] != "-" else hit["name"])
        if words[3] != expected:
            failures.append("tap at %s %s reached %s, expected %s" % (words[1], words[2], words[3], expected))
        elif hit is not None:
            reached += 1
            if abs(float(words[4]) - hit["distance"]) > 1e-4 * max(1.0, hit["distance"] / 10):
                failures.append("tap at %s %s: distance %s, expected %r" % (words[1], words[2], words[4],
                                                                          hit["distance"]))
    print("taps: %d logged, %d reached a collider, %d close calls left out" % (len(touches), reached, close))
    if close > 0.1 * len(touches):
        failures.append("%d close calls" % close)
    taps = int(sys.argv[3]) if len(sys.argv) > 3 else None
    if taps is not None and len(touches) != taps:
        failures.append("%d taps logged, %d played" % (len(touches), taps))
    for failure in failures:
        print("MISMATCH " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
