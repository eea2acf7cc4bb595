#!/usr/bin/env python3
"""Generic root motion in the player against Python's integration of the
clip's motion curves. The data builder makes the "animator-root" scene
(a looping clip with motion curves, a generic avatar whose root-motion bone
is Hips), the player runs it headless for 10 s, and:

- Applied (under a parent turned and scaled 2): each frame's root motion
  is the motion transform's change over the frame's clip interval (through
  the clip's stop and start when the state loops), turned by the
  character's world rotation and scaled by its world scale; the summed
  world position matches every frame within 1e-4, and Hips keeps its curve
  less the motion transform (the root-motion bone rebased on the motion).
- Scripted (the same, with OnAnimatorMove): the transform never moves, and
  each deltaPosition the script receives is Python's.
- Body2D and Body3D (a kinematic 2D and a kinematic 3D body, animated in
  the physics step): the body moves by the summed deltas of the fixed
  steps and the transform follows it, once.
- Walker (a character controller, animated in the frame, nothing in its
  way): it walks the summed deltas of the frames.

    root_player_reference.py --databuild PROGRAM --player PROGRAM --scene FOLDER
"""
import json
import math
import os
import shutil
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from clip_reference import hermite  # noqa: E402

SECONDS = 10
FRAMES = 60 * SECONDS


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def qrotate(q, v):
    x, y, z, w = q
    t = [2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])]
    return [v[0] + w * t[0] + (y * t[2] - z * t[1]), v[1] + w * t[1] + (z * t[0] - x * t[2]),
            v[2] + w * t[2] + (x * t[1] - y * t[0])]


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


class Walk:
    """The clip's curves: motion t at 0-2, Hips at 7-9."""

    def __init__(self, clip):
        muscle = clip["muscle"]
        self.curves = [c["keys"] for c in muscle["curves"]]
        self.start, self.stop = muscle["start"], muscle["stop"]

    def motion(self, t):
        return [hermite(self.curves[i], t) for i in range(3)]

    def hips(self, t):
        return [hermite(self.curves[i], t) for i in range(7, 10)]


class Clock:
    """A looping state's time: normalized time grows by dt over the clip's
    length in single precision; the clip time is its fraction of the
    length."""

    def __init__(self, walk):
        self.walk = walk
        self.length = f32(walk.stop - walk.start)
        self.normalized = 0.0

    def step(self, dt):
        previous = self.normalized
        self.normalized = f32(previous + f32(f32(dt) / self.length))
        return previous, self.normalized

    def delta(self, previous, current):
        """The motion transform's change from one normalized time to the next."""
        walk = self.walk
        a = (previous - math.floor(previous)) * self.length
        b = (current - math.floor(current)) * self.length
        cycles = math.floor(current) - math.floor(previous)
        ma, mb = walk.motion(a), walk.motion(b)
        if cycles == 0:
            return [y - x for x, y in zip(ma, mb)]
        whole = [y - x for x, y in zip(walk.motion(walk.start), walk.motion(walk.stop))]
        return [(walk.motion(walk.stop)[i] - ma[i]) + (cycles - 1) * whole[i] + (mb[i] - walk.motion(walk.start)[i])
                for i in range(3)]


def axis_rotation(axis, degrees):
    n = math.sqrt(sum(a * a for a in axis))
    half = math.radians(degrees) / 2
    return [a / n * math.sin(half) for a in axis] + [math.cos(half)]


def find(objects, ident):
    return next(o for o in objects if o["id"] == ident)


def main():
    args = player_scene.arguments(__doc__.splitlines()[0])
    with open(os.path.join(args.scene, "sharedassets0.json")) as f:
        shared = json.load(f)["objects"]
    with open(os.path.join(args.scene, "mainData.json")) as f:
        scene = json.load(f)["objects"]
    walk = Walk(next(o for o in shared if o.get("fields", {}).get("m_Name") == "Walk")["clip"])
    names = {o["fields"]["m_Name"]: o for o in scene if o["class"] == "GameObject"}

    def local(name):
        return find(scene, names[name]["fields"]["m_Component"][0]["second"]["id"])["fields"]

    parent = local("Parent")
    parent_q = [parent["m_LocalRotation"][c] for c in "xyzw"]
    parent_t = [parent["m_LocalPosition"][c] for c in "xyz"]
    parent_s = parent["m_LocalScale"]["x"]

    def world_start(name):
        p = [local(name)["m_LocalPosition"][c] for c in "xyz"]
        if name in ("Body2D", "Body3D", "Walker"):
            return p, [0, 0, 0, 1], 1.0
        return [a + b for a, b in zip(parent_t, qrotate(parent_q, [parent_s * c for c in p]))], parent_q, parent_s

    work = args.keep or tempfile.mkdtemp(prefix="animator-root-")
    try:
        text = player_scene.build_and_run(args.databuild, args.player, args.scene, work, FRAMES + 2)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    checks = sarvel_oracle.Checks(1e-4)
    clocks = {name: Clock(walk) for name in ("Applied", "Scripted", "Body2D", "Body3D", "Walker")}
    expected = {name: world_start(name) for name in clocks}
    applied = list(expected["Applied"][0])
    body = list(expected["Body2D"][0])
    body3d = list(expected["Body3D"][0])
    walker = list(expected["Walker"][0])
    moves = []
    frames = 0
    animated = 0.0
    last_normalized = 0.0
    for line in text.splitlines():
        words = line.split(" ")
        if words[0] == "fixed" and len(words) == 3:
            previous, current = clocks["Body2D"].step(float(words[2]))
            d = clocks["Body2D"].delta(previous, current)
            body = [body[0] + d[0], body[1] + d[1], body[2]]
            previous, current = clocks["Body3D"].step(float(words[2]))
            body3d = [a + b for a, b in zip(body3d, clocks["Body3D"].delta(previous, current))]
        elif words[0] == "move" and len(words) == 4:
            moves.append([float(w) for w in words[1:]])
        elif words[0] == "frame" and len(words) == 3:
            dt = float(words[2])
            frame = int(words[1])
            if dt > 0:
                previous, current = clocks["Walker"].step(dt)
                walker = [a + b for a, b in zip(walker, clocks["Walker"].delta(previous, current))]
                for name in ("Applied", "Scripted"):
                    _, q, s = expected[name]
                    previous, current = clocks[name].step(dt)
                    d = qrotate(q, [s * c for c in clocks[name].delta(previous, current)])
                    if name == "Applied":
                        applied = [a + b for a, b in zip(applied, d)]
                        last_normalized = current
                    else:
                        want = d
                        if not moves:
                            checks.record(False, "frame %d: OnAnimatorMove was not called" % frame)
                        else:
                            got = moves.pop(0)
                            for g, w in zip(got, want):
                                checks.close("frame %d Scripted deltaPosition" % frame, g, w)
                animated += dt
            frames += 1
        elif words[0] == "pos" and len(words) == 6:
            frame, name = int(words[1]), words[2]
            got = [float(w) for w in words[3:]]
            want = {"Applied": applied, "Scripted": expected["Scripted"][0], "Body2D": body, "Body3D": body3d,
                    "Walker": walker}[name]
            for g, w in zip(got, want):
                checks.close("frame %d %s world position" % (frame, name), g, w)
        elif words[0] == "hips" and len(words) == 5:
            t = (last_normalized - math.floor(last_normalized)) * clocks["Applied"].length
            want = [h - m for h, m in zip(walk.hips(t), walk.motion(t))]
            for g, w in zip([float(x) for x in words[2:]], want):
                checks.close("frame %s Applied Hips (rebased)" % words[1], g, w)
        elif words[0] == "body" and len(words) == 4:
            for g, w in zip([float(x) for x in words[2:]], body[:2]):
                checks.close("frame %s Body2D body position" % words[1], g, w)
        elif words[0] == "body3d" and len(words) == 5:
            for g, w in zip([float(x) for x in words[2:]], body3d):
                checks.close("frame %s Body3D body position" % words[1], g, w)
    checks.record(frames >= FRAMES, "the player printed %d frames of %d" % (frames, FRAMES))
    checks.record(animated >= SECONDS - 0.05, "only %r s were animated" % animated)
    moved = math.dist(applied, expected["Applied"][0])
    checks.record(moved > 5, "Applied moved only %r" % moved)
    for name, at in (("Body2D", body), ("Body3D", body3d), ("Walker", walker)):
        checks.record(math.dist(at, expected[name][0]) > 5, "%s moved only %r" % (name, math.dist(at, expected[name][0])))
    print("root_player_reference: %d frames, %.3f s animated, Applied moved %.3f, Body2D %.3f, Body3D %.3f, "
          "Walker %.3f" % (frames, animated, moved, body[0] - expected["Body2D"][0][0],
                           math.dist(body3d, expected["Body3D"][0]), math.dist(walker, expected["Walker"][0])))
    return checks.finish("root_player_reference")


if __name__ == "__main__":
    sys.exit(main())
