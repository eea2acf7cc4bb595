#!/usr/bin/env python3
"""A human clip through an animator in the player against Python. The data
builder makes the "animator-human" scene (the "Humanoid" avatar over the
test humanoid, a human clip whose curves drive the three Spine muscles),
the player runs it headless for 10 s, and every frame:

- the written local rotation of each bone the clip drives (spine, chest,
  neck, head, shoulders, right toes, left eye, jaw) equals
  PreQ . A(uvw(t)) . conj(PostQ) within 1e-4 (up to sign), with uvw the
  clip's values of the bone's muscles (0 for a muscle without a curve) at
  the state's clip time and PreQ, PostQ, the limits and signs those of the
  stored avatar as the outside reader reads them, A the bone kind's swing
  after twist of avatar_reference.py;
- OnAnimatorIK arrives once per IK layer (layers 0 and 1, in order);
- the left foot stands within 1 mm of the goal the script gave it;
- on Tall, a humanoid of other proportions without Neck and LeftShoulder,
  the same holds for its bones with the missing bones' muscles folded in:
  Head takes the neck's (6, 7, 8 onto 9, 10, 11), LeftUpperArm 0.15 and
  0.28125 of the left shoulder's (34 onto 36, 35 onto 37);
- Runner, which plays a clip whose body root walks forward, moves with
  root motion by the body root's change over each frame's clip interval
  (through the clip's stop and start when the state loops) times the
  stored human scale: its world position within 1e-4.

    human_player_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import json
import math
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from avatar_reference import BODY, rotation_from_values  # noqa: E402
from clip_reference import hermite  # noqa: E402
from root_player_reference import Clock, qmul  # noqa: E402

FRAMES = 600
# Muscle m sits in slot 42 + m.
MUSCLE_SLOT = 42
CHECKED = (7, 8, 9, 10, 11, 12, 20, 21, 23)
TALL_CHECKED = (7, 8, 10, 13, 12, 23)
NECK, LEFT_SHOULDER = 9, 11
# The body root's z sits in slot 9.
ROOT_Z = 9
IK_LAYERS = [0, 1]
FOOT_TOLERANCE = 1e-3


class Bend:
    def __init__(self, clip):
        muscle = clip["muscle"]
        self.curves = [c["keys"] for c in muscle["curves"]]
        self.slots = {int(slot): curve for slot, curve in muscle["slots"].items()}
        self.start, self.stop = muscle["start"], muscle["stop"]

    def value(self, slot, t):
        curve = self.slots.get(slot)
        return 0.0 if curve is None else hermite(self.curves[curve], t)


def bone_axes(reader, data, name, bones):
    """Per human bone of bones, its axes in the stored avatar of the name,
    and the avatar's human scale."""
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_animators(path, result)
    avatar = next(o["avatar"] for o in result["objects"] if "avatar" in o and o["avatar"]["m_Name"] == name)
    human = avatar["m_Avatar"]["m_Human"]
    skeleton = human["m_Skeleton"]
    found = {}
    for bone in bones:
        axes = skeleton["m_AxesArray"][skeleton["m_Node"][human["m_HumanBoneIndex"][bone]]["m_AxesId"]]
        found[bone] = {"min": axes["m_Limit"]["m_Min"][:3], "max": axes["m_Limit"]["m_Max"][:3],
                       "sgn": axes["m_Sgn"][:3], "type": axes["m_Type"], "preQ": axes["m_PreQ"],
                       "postQ": axes["m_PostQ"]}
    return found, human["m_Scale"], [i for i, node in enumerate(human["m_HumanBoneIndex"]) if node < 0]


def folded(values):
    """The muscles with an unmapped Neck's and LeftShoulder's folded in."""
    out = dict(values)
    for neck, head in ((6, 9), (7, 10), (8, 11)):
        out[head] = out.get(head, 0.0) + out.pop(neck, 0.0)
    out[36] = out.get(36, 0.0) + 0.15 * out.get(34, 0.0)
    out[37] = out.get(37, 0.0) + 0.28125 * out.get(35, 0.0)
    out[34] = out[35] = 0.0
    return out


def expected_rotation(axes, muscles):
    values = [muscles.get(m, 0.0) if m >= 0 else 0.0 for m in BODY[axes["bone"]][1]]
    a = rotation_from_values(axes["type"], values, axes)
    return qmul(qmul(axes["preQ"], a), conj(axes["postQ"]))


def check_rotation(checks, what, words, want):
    got = [float(w) for w in words]
    if sum(g * w for g, w in zip(got, want)) < 0:
        want = [-w for w in want]
    for g, w in zip(got, want):
        checks.close(what, g, w)


def stride_delta(stride, clock, previous, current):
    """The body root's forward change from one normalized time to the next."""
    z = lambda normalized: stride.value(ROOT_Z, (normalized - math.floor(normalized)) * clock.length)
    cycles = math.floor(current) - math.floor(previous)
    if cycles == 0:
        return z(current) - z(previous)
    whole = stride.value(ROOT_Z, stride.stop) - stride.value(ROOT_Z, stride.start)
    return (stride.value(ROOT_Z, stride.stop) - z(previous)) + (cycles - 1) * whole + \
        (z(current) - stride.value(ROOT_Z, stride.start))


def conj(q):
    return [-q[0], -q[1], -q[2], q[3]]


def main():
    args = player_scene.arguments(__doc__.splitlines()[0], reader=True)
    with open(os.path.join(args.scene, "sharedassets0.json")) as f:
        shared = json.load(f)["objects"]
    bend = Bend(next(o for o in shared if o.get("fields", {}).get("m_Name") == "Bend")["clip"])
    stride = Bend(next(o for o in shared if o.get("fields", {}).get("m_Name") == "Stride")["clip"])
    with open(os.path.join(args.scene, "mainData.json")) as f:
        scene = json.load(f)["objects"]
    runner_root = next(o for o in scene if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Runner")
    runner_transform = next(o for o in scene if o["id"] == runner_root["fields"]["m_Component"][0]["second"]["id"])
    runner = [runner_transform["fields"]["m_LocalPosition"][c] for c in "xyz"]

    work = args.keep or tempfile.mkdtemp(prefix="animator-human-")
    try:
        text = player_scene.build_and_run(args.databuild, args.player, args.scene, work, FRAMES + 2)
        reader = clip_sources.load_reader(args.reader)
        axes, scale, _ = bone_axes(reader, os.path.join(work, "Data"), "Humanoid", CHECKED)
        tall_axes, _, missing = bone_axes(reader, os.path.join(work, "Data"), "Tall", TALL_CHECKED)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    checks = sarvel_oracle.Checks(1e-4)
    checks.equal("the checked bones' axes kinds", sorted({a["type"] for a in list(axes.values()) +
                                                          list(tall_axes.values())}), [1])
    clock = Clock(bend)
    stride_clock = Clock(stride)
    runner_start = list(runner)
    ik_calls = {}
    goal = None
    frames = 0
    farthest = 0.0
    bones_seen, tall_seen = set(), set()
    for line in text.splitlines():
        words = line.split(" ")
        if words[0] == "ik" and len(words) == 3:
            ik_calls.setdefault(int(words[1]), []).append(int(words[2]))
        elif words[0] == "frame" and len(words) == 3:
            if float(words[2]) > 0:
                clock.step(float(words[2]))
                previous, current = stride_clock.step(float(words[2]))
                runner[2] += scale * stride_delta(stride, stride_clock, previous, current)
            checks.equal("frame %s OnAnimatorIK layers" % words[1], ik_calls.get(int(words[1])), IK_LAYERS)
            frames += 1
        elif words[0] in ("bone", "tall") and len(words) == 7:
            bone = int(words[2])
            t = (clock.normalized - math.floor(clock.normalized)) * clock.length
            muscles = {slot - MUSCLE_SLOT: bend.value(slot, t) for slot in bend.slots if slot >= MUSCLE_SLOT}
            if words[0] == "tall":
                muscles = folded(muscles)
            table = axes if words[0] == "bone" else tall_axes
            check_rotation(checks, "frame %s %s %s local rotation" % (words[1], words[0], BODY[bone][0]), words[3:],
                           expected_rotation(dict(table[bone], bone=bone), muscles))
            (bones_seen if words[0] == "bone" else tall_seen).add(bone)
        elif words[0] == "runner" and len(words) == 5:
            for g, w in zip([float(x) for x in words[2:]], runner):
                checks.close("frame %s Runner world position" % words[1], g, w)
        elif words[0] == "goal" and len(words) == 5:
            goal = [float(w) for w in words[2:]]
        elif words[0] == "foot" and len(words) == 5:
            foot = [float(w) for w in words[2:]]
            if goal is not None:
                distance = math.dist(foot, goal)
                farthest = max(farthest, distance)
                checks.record(distance <= FOOT_TOLERANCE,
                              "frame %s: the left foot is %r from its goal" % (words[1], distance))
    checks.record(frames >= FRAMES, "the player printed %d frames of %d" % (frames, FRAMES))
    checks.record(goal is not None, "the script never set a goal")
    checks.equal("the bones printed", sorted(bones_seen), sorted(CHECKED))
    checks.equal("the tall bones printed", sorted(tall_seen), sorted(TALL_CHECKED))
    checks.equal("the tall humanoid's unmapped bones", missing, [NECK, LEFT_SHOULDER])
    checks.record(runner[2] - runner_start[2] > 5, "Runner walked only %r" % (runner[2] - runner_start[2]))
    print("human_player_reference: %d frames; the foot at most %.2e from its goal" % (frames, farthest))
    return checks.finish("human_player_reference")


if __name__ == "__main__":
    sys.exit(main())
