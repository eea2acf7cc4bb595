#!/usr/bin/env python3
"""The timed self-destroying behaviour in the player.

Every object carrying it is gone from the frame after the one whose
scheduled-call pass reached its delay (delay 0: the first pass), with the
children it did not detach; the detached children stay, without a parent, at
the world poses composed here from the builder's sources.
"""

import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

TOLERANCE = 1e-5
FRAMES = 60


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def quaternion_multiply(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def axis(angle, index):
    half = math.radians(angle) / 2
    q = [0.0, 0.0, 0.0, math.cos(half)]
    q[index] = math.sin(half)
    return tuple(q)


def euler(angles):
    """Degrees applied Z, then X, then Y, as the builder takes them."""
    x, y, z = angles
    return quaternion_multiply(axis(y, 1), quaternion_multiply(axis(x, 0), axis(z, 2)))


def rotate(q, v):
    conjugate = (-q[0], -q[1], -q[2], q[3])
    return quaternion_multiply(quaternion_multiply(q, tuple(v) + (0.0,)), conjugate)[:3]


def local_pose(fields):
    position = fields.get("m_LocalPosition", {})
    scale = fields.get("m_LocalScale", {})
    rotation = fields.get("m_LocalRotation", {"euler": [0, 0, 0]})
    return ([position.get(c, 0.0) for c in "xyz"], euler(rotation["euler"]),
            [scale.get(c, 1.0) for c in "xyz"])


def world_poses(fixture):
    with open(os.path.join(fixture, "mainData.json")) as source:
        objects = {entry["id"]: entry for entry in json.load(source)["objects"]}
    names = {entry["fields"]["m_Component"][0]["second"]["id"]: entry["fields"]["m_Name"]
             for entry in objects.values() if entry["class"] == "GameObject"}
    poses = {}
    for transform_id, name in names.items():
        fields = objects[transform_id]["fields"]
        position, rotation, scale = local_pose(fields)
        if "m_Father" in fields:
            # The parents here are scaled uniformly, so a child's world scale is a product.
            parent_position, parent_rotation, parent_scale = local_pose(objects[fields["m_Father"]["id"]]["fields"])
            position = [p + r for p, r in zip(parent_position,
                                             rotate(parent_rotation, [s * v for s, v in zip(parent_scale, position)]))]
            rotation = quaternion_multiply(parent_rotation, rotation)
            scale = [a * b for a, b in zip(parent_scale, scale)]
        poses[name] = (position, rotation, scale)
    return poses


def delays(fixture):
    with open(os.path.join(fixture, "mainData.json")) as source:
        objects = {entry["id"]: entry for entry in json.load(source)["objects"]}
    found = {}
    for entry in objects.values():
        if entry["class"] == "MonoBehaviour" and "delay" in entry["fields"]:
            owner = objects[entry["fields"]["m_GameObject"]["id"]]["fields"]["m_Name"]
            found[owner] = (entry["fields"]["delay"], entry["fields"].get("detachChildren", False))
    return found


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "timed-destroy")
    data = game_run.build_data(args, "timed-destroy", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), FRAMES)
    frames = []
    for line in output.splitlines():
        if line.startswith("TimedDestroy frame="):
            words = line.split(" ")
            present = set(filter(None, words[3][len("present="):].split(",")))
            poses = {}
            for word in words[4:]:
                name, parent, *values = word[len("pose="):].split(":")
                poses[name] = (parent, [from_bits(v) for v in values])
            frames.append((from_bits(words[2][len("time="):]), present, poses))
    failures = [] if code == 0 and len(frames) >= FRAMES - 1 else ["the player exited %d after %d frames:\n%s" %
                                                                   (code, len(frames), output[-2000:])]
    fixture = os.path.join(args.fixtures, "timed-destroy")
    start = frames[0][0] if frames else 0.0
    children = {"Parent": ["ChildA", "ChildB"], "Keeper": ["Doomed"]}
    for name, (delay, detach) in sorted(delays(fixture).items()):
        gone = next((i for i, (_, present, _) in enumerate(frames) if name not in present), None)
        if gone is None or gone < 1:
            failures.append("%s never went, or was never there" % name)
            continue
        # The pass of frame gone - 1 reached the delay; the one before did not.
        reached = frames[gone - 1][0] - start >= delay - TOLERANCE
        early = gone >= 2 and frames[gone - 2][0] - start >= delay + TOLERANCE
        if not reached or early:
            failures.append("%s (delay %g) went after the frame at %g s" % (name, delay, frames[gone - 1][0] - start))
        for child in children.get(name, []):
            stays = all(child in present for _, present, _ in frames[gone:])
            if stays != detach:
                failures.append("%s of %s %s" % (child, name, "went with it" if detach else "outlived it"))
    wanted = world_poses(fixture)
    for child in ("ChildA", "ChildB"):
        for index, (_, present, poses) in enumerate(frames):
            if child not in poses:
                continue
            parent, values = poses[child]
            want = wanted[child][0] + list(wanted[child][1]) + wanted[child][2]
            same_sign = sum(a * b for a, b in zip(values[3:7], want[3:7])) >= 0
            want[3:7] = want[3:7] if same_sign else [-v for v in want[3:7]]
            if any(abs(a - b) > TOLERANCE for a, b in zip(values, want)):
                failures.append("%s at frame %d: %s, expected %s" % (child, index, values, want))
                break
        if parent != "none":
            failures.append("%s still has the parent %s at the end" % (child, parent))
    for failure in failures:
        print(failure)
    print("timed destroyer: %s" % ("%d failures" % len(failures) if failures else
                                   "%d objects gone on time, detached children where they were" % len(delays(fixture))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
