#!/usr/bin/env python3
"""The skinned humanoid on Mesa against Python's retargeting and skinning.
The data builder makes the "sarvel-skinned" scene (the test humanoid with
marker squares skinned whole to eleven body bones, playing the human clip
"Wave"), the player runs it headless and saves its last presented frame as
a PNG. For the state's time of that frame Python:

- samples the clip's muscles and body root, and takes the body root
  relative to the motion the clip keeps it at (original position and
  orientation kept: the root itself);
- retargets in double precision with the stored avatar (its human
  skeleton, reference pose, axes, masses, scale and root): each mapped
  bone's rotation PreQ . A(muscles) . conj(PostQ), the hips placed so that
  the centre of mass and the body orientation land on the body root
  (scaled by the human scale);
- skins each marker's centre by its bone's pose times its bind pose and
  projects it through the orthographic camera.

Each marker's colour must cover pixels centred within one pixel of that
point, and the markers must not stand where the T-pose would put them.

    sarvel_skinned_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import json
import math
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "scenes"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
import clip_sources  # noqa: E402
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from avatar_reference import BODY  # noqa: E402
from clip_reference import hermite  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from make_animator_scenes import (MARKER_HALF, SKINNED_FRAMES, SKINNED_MARKERS, load_humanoid,  # noqa: E402
                                  rest_positions)
from retarget_reference import HIPS, Humanoid, globals_of, muscle_rotation  # noqa: E402
from skinned_reference import colour_centres  # noqa: E402
from skeleton_reference import inv_mul, mul, normalize, qconj, qmul, rotate  # noqa: E402

MUSCLE_SLOT = 42
ROOT_SLOT = 7
CAMERA = (0.0, 0.9)
ORTHOGRAPHIC_SIZE = 1.0
TOLERANCE_PIXELS = 1.0


def xform_of(x):
    return (tuple(x["t"]), tuple(x["q"]), tuple(x["s"]))


class Wave:
    """The clip's curves by slot, from the scene's sources."""

    def __init__(self, clip):
        muscle = clip["muscle"]
        self.settings = muscle
        self.curves = [c["keys"] for c in muscle["curves"]]
        self.slots = {int(slot): curve for slot, curve in muscle["slots"].items()}
        self.length = muscle["stop"] - muscle["start"]

    def value(self, slot, t, default=0.0):
        curve = self.slots.get(slot)
        return default if curve is None else hermite(self.curves[curve], t)

    def root(self, t):
        v = [self.value(ROOT_SLOT + i, t, 1.0 if i == 6 else 0.0) for i in range(7)]
        return ((v[0], v[1], v[2], 0.0), normalize(tuple(v[3:7])), (1.0, 1.0, 1.0, 1.0))


def yaw(q):
    if q[1] == 0.0 and q[3] == 0.0:
        return (0.0, 0.0, 0.0, 1.0)
    return normalize((0.0, q[1], 0.0, q[3]))


def kept_root(wave, t):
    """The body root relative to the clip's motion, which keeps the
    original orientation and position: the motion is the root's yaw and
    position less the start's, so the root relative to it is the start's
    position turned back by that yaw."""
    settings = wave.settings
    assert settings.get("keepOriginalOrientation") and settings.get("keepOriginalPositionY") and \
        settings.get("keepOriginalPositionXZ"), "the oracle models clips that keep their original root"
    root, start = wave.root(t), wave.root(0.0)
    motion = (tuple(root[0][i] - start[0][i] for i in range(3)) + (0.0,),
              normalize(qmul(yaw(root[1]), qconj(yaw(start[1])))), (1.0, 1.0, 1.0, 1.0))
    return inv_mul(motion, root)


class StoredHuman(Humanoid):
    """The retarget oracle's body measures over the stored avatar's human."""

    def __init__(self, human):
        skeleton = human["m_Skeleton"]
        self.scale = human["m_Scale"]
        self.root_x = xform_of(human["m_RootX"])
        self.parents = [n["m_ParentId"] for n in skeleton["m_Node"]]
        self.reference = [xform_of(x) for x in human["m_SkeletonPose"]["m_X"]]
        self.node, self.mass, self.axes = {}, {}, {}
        for bone, node in enumerate(human["m_HumanBoneIndex"][:len(BODY)]):
            self.mass[bone] = human["m_HumanBoneMass"][bone]
            if node < 0:
                continue
            self.node[bone] = node
            axes_id = skeleton["m_Node"][node]["m_AxesId"]
            if axes_id >= 0:
                a = skeleton["m_AxesArray"][axes_id]
                self.axes[bone] = {"type": a["m_Type"], "min": a["m_Limit"]["m_Min"][:3],
                                   "max": a["m_Limit"]["m_Max"][:3], "sgn": a["m_Sgn"][:3], "preQ": a["m_PreQ"],
                                   "postQ": a["m_PostQ"], "bone": bone}

    def pose(self, muscles, body_root):
        """The human skeleton's global pose for the muscles, the hips placed
        under body_root."""
        local = list(self.reference)
        for bone, axes in self.axes.items():
            if bone == HIPS:
                continue
            values = [muscles.get(m, 0.0) if m >= 0 else 0.0 for m in BODY[bone][1]]
            q = normalize(qmul(qmul(tuple(axes["preQ"]), muscle_rotation(axes, values)), qconj(tuple(axes["postQ"]))))
            node = self.node[bone]
            local[node] = (local[node][0], q, local[node][2])
        g = globals_of(self.parents, local)
        centre, orientation = self.mass_centre(g), self.orientation(g)
        hips = self.node[HIPS]
        inverse = qconj(orientation)
        moved = tuple(g[hips][0][i] - centre[i] for i in range(3)) + (0.0,)
        local[hips] = (rotate(inverse, moved), normalize(qmul(inverse, g[hips][1])), g[hips][2])
        local[0] = body_root
        return globals_of(self.parents, local)


def to_pixel(world, width, height):
    per_unit = height / (2.0 * ORTHOGRAPHIC_SIZE)
    return width / 2.0 + (world[0] - CAMERA[0]) * per_unit, height / 2.0 - (world[1] - CAMERA[1]) * per_unit


def main():
    args = player_scene.arguments(__doc__.splitlines()[0], reader=True)
    with open(os.path.join(args.scene, "sharedassets0.json")) as f:
        shared = json.load(f)["objects"]
    wave = Wave(next(o for o in shared if o.get("fields", {}).get("m_Name") == "Wave")["clip"])

    work = args.keep or tempfile.mkdtemp(prefix="sarvel-skinned-")
    shot = os.path.join(work, "shot.png")
    try:
        text = player_scene.build_and_run(args.databuild, args.player, args.scene, work, SKINNED_FRAMES,
                                          ["-screenshot", shot])
        reader = clip_sources.load_reader(args.reader)
        path = os.path.join(work, "Data", "sharedassets0.assets")
        result = reader.read_file(path)
        reader.read_animators(path, result)
        avatar = next(o["avatar"] for o in result["objects"] if "avatar" in o and o["avatar"]["m_Name"] == "Humanoid")
        human = StoredHuman(avatar["m_Avatar"]["m_Human"])
        image = read_png(shot)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    checks = sarvel_oracle.Checks(1e-4)
    lines = [line.split() for line in text.splitlines()]
    times = {int(w[1]): float(w[2]) for w in lines if len(w) == 3 and w[0] == "pose"}
    drawn = [int(w[1]) for w in lines if len(w) == 2 and w[0] == "drawn"]
    # The loop presents a drawn frame at the start of the next step, so the
    # last step's frame is drawn but never presented.
    if len(drawn) < 2 or drawn[-2] not in times:
        print("no pose time printed for the last presented frame:\n%s" % text[-3000:])
        return 1
    presented = drawn[-2]
    normalized = times[presented]
    t = (normalized - math.floor(normalized)) * wave.length
    muscles = {slot - MUSCLE_SLOT: wave.value(slot, t) for slot in wave.slots if slot >= MUSCLE_SLOT}
    root = kept_root(wave, t)
    body_root = ((tuple(c * human.scale for c in root[0][:3]) + (0.0,)), root[1], root[2])
    g = human.pose(muscles, body_root)
    checks.equal("the humanoid's unmapped body bones", sorted(set(range(len(BODY))) - set(human.node)), [])

    nodes = load_humanoid()
    names = [n["name"] for n in nodes]
    rest = rest_positions(nodes)
    bones = {BODY[b][0]: b for b in range(len(BODY))}
    width, height = image[0], image[1]
    centres = colour_centres(*image, colours=[c for _, _, c in SKINNED_MARKERS])
    per_pixel = height / (2.0 * ORTHOGRAPHIC_SIZE)
    side = 2 * MARKER_HALF * per_pixel
    moved = 0
    for bone, offset, colour in SKINNED_MARKERS:
        at = rest[names.index(bone)]
        # The bind pose takes the marker to its bone's frame at rest (the
        # T-pose's bones are unrotated), the bone's pose out again.
        pose = g[human.node[bones[bone]]]
        world = mul(pose, (tuple(offset) + (0.0,), (0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0)))[0]
        want = to_pixel(world, width, height)
        still = to_pixel([a + o for a, o in zip(at, offset)], width, height)
        count, gx, gy = centres[tuple(colour[:3])]
        off = math.hypot(gx - want[0], gy - want[1]) if count else float("inf")
        # Markers turned away from the picture's plane show foreshortened.
        checks.record(off <= TOLERANCE_PIXELS and count >= 0.05 * side * side,
                      "%s's marker: %d pixels centred at (%.2f, %.2f), skinned at (%.2f, %.2f), off %.3f px"
                      % (bone, count, gx, gy, want[0], want[1], off))
        print("%s marker: %d pixels centred at (%.2f, %.2f), Python (%.2f, %.2f), off %.3f px, %.1f px from rest"
              % (bone, count, gx, gy, want[0], want[1], off, math.hypot(want[0] - still[0], want[1] - still[1])))
        moved += math.hypot(want[0] - still[0], want[1] - still[1]) > 3
    checks.record(moved >= 8, "only %d markers stand away from the T-pose" % moved)
    print("sarvel_skinned_reference: frame %d at normalized time %.6f (clip time %.4f)" % (presented, normalized, t))
    return checks.finish("sarvel_skinned_reference")


if __name__ == "__main__":
    sys.exit(main())
