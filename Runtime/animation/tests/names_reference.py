#!/usr/bin/env python3
"""Muscle-clip value names, graph plug names and bone masses against the
texts written out here.

The 134 muscle-clip names are composed in this script from the trait
texts: the motion and root transforms, the four goals (LeftFoot,
RightFoot, LeftHand, RightHand) as T.x-z and Q.x-w, the 52 muscles, and
the two hands' fingers by muscle kind. Every ID is zlib's CRC-32 of the
name's bytes; the sorted list is ascending and each ID finds its slot. The
103 plug names are listed in index order; "GravityWeight" is entry 43. The
default bone masses are the table's masses over their sum of 82.5."""

import sys

import sarvel_oracle

MUSCLES = [
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back",
    "Chest Left-Right", "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right",
    "Neck Turn Left-Right", "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right",
    "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close",
    "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out",
    "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
    "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
    "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out",
    "Right Hand Down-Up", "Right Hand In-Out",
]

FINGERS = ["Thumb", "Index", "Middle", "Ring", "Little"]
FINGER_KINDS = ["1 Stretched", "Spread", "2 Stretched", "3 Stretched"]
GOALS = ["LeftFoot", "RightFoot", "LeftHand", "RightHand"]

PLUGS = (
    "T Q S A B C D E X Y Z W Result Min Max Value MinMin MinMax MaxMin MaxMax In Out RangeA RangeB "
    "RangeC RangeD RangeE WeightA WeightB WeightC WeightD WeightE OutA OutB OutC OutD OutE Num Den "
    "Rem DampTime DeltaTime PreviousValue GravityWeight SrcRefX DstRefX SrcPivotX DstPivotX "
    "RefWeight PivotWeight XI XO Condition StateTime StateSpeed StateExitTime DoTransition "
    "NextStateStartTime TransitionDuration TransitionOffset TransitionStartTime StateMachineWeight "
    "TransitionTime BlendWeight StateWeight StabilizeFeet RootX LeftFoot.WeightT LeftFoot.WeightR "
    "RightFoot.WeightT RightFoot.WeightR ComputeSource LookAt LeftFootX RightFootX LeftFootSpeedT "
    "LeftFootSpeedQ RightFootSpeedT RightFootSpeedQ LeftFootStableT LeftFootStableQ "
    "RightFootStableT RightFootStableQ RootSpeedT RootSpeedQ RootStableT RootStableQ LeftFootProjX "
    "RightFootProjX PlantFeet LeftFootSafeX RightFootSafeX PositionX PositionY PositionZ "
    "QuaternionX QuaternionY QuaternionZ QuaternionW ScaleX ScaleY ScaleZ DynamicCurve"
).split()

BONES = [
    ("Hips", 12), ("LeftUpperLeg", 10), ("RightUpperLeg", 10), ("LeftLowerLeg", 4),
    ("RightLowerLeg", 4), ("LeftFoot", 0.8), ("RightFoot", 0.8), ("Spine", 2.5), ("Chest", 24),
    ("Neck", 1), ("Head", 4), ("LeftShoulder", 0.5), ("RightShoulder", 0.5), ("LeftUpperArm", 2),
    ("RightUpperArm", 2), ("LeftLowerArm", 1.5), ("RightLowerArm", 1.5), ("LeftHand", 0.5),
    ("RightHand", 0.5), ("LeftToes", 0.2), ("RightToes", 0.2), ("LeftEye", 0), ("RightEye", 0),
    ("Jaw", 0),
]


def muscle_clip_names():
    names = [f"MotionT.{c}" for c in "xyz"] + [f"MotionQ.{c}" for c in "xyzw"]
    names += [f"RootT.{c}" for c in "xyz"] + [f"RootQ.{c}" for c in "xyzw"]
    for goal in GOALS:
        names += [f"{goal}T.{c}" for c in "xyz"] + [f"{goal}Q.{c}" for c in "xyzw"]
    names += MUSCLES
    for hand in ("LeftHand.", "RightHand."):
        names += [f"{hand}{finger}.{kind}" for finger in FINGERS for kind in FINGER_KINDS]
    return names


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    checks = sarvel_oracle.Checks(1e-6)
    rows = sarvel_oracle.run_probe(args, "names")
    muscle = [r for r in rows if r[0] == "muscle"]
    ordered = [r for r in rows if r[0] == "sorted"]
    plugs = [r for r in rows if r[0] == "plug"]
    masses = [r for r in rows if r[0] == "mass"]

    names = muscle_clip_names()
    checks.equal("muscle-clip name count", len(names), 134)
    checks.equal("muscle-clip rows", len(muscle), 134)
    for slot, (row, name) in enumerate(zip(muscle, names)):
        checks.equal(f"slot {slot} index", int(row[1]), slot)
        checks.equal(f"slot {slot} name", row[2], name)
        checks.equal(f"slot {slot} ID", int(row[3]), sarvel_oracle.name_id(name))
    checks.equal("slot 20", names[20], "LeftFootQ.w")
    checks.equal("slot 93", names[93], "Right Hand In-Out")
    checks.equal("slot 133", names[133], "RightHand.Little.3 Stretched")
    ids = [sarvel_oracle.name_id(n) for n in names]
    checks.equal("muscle-clip IDs distinct", len(set(ids)), 134)
    expected = sorted((ids[s], s) for s in range(134))
    checks.equal("sorted rows", len(ordered), 134)
    for i, (row, (id_, slot)) in enumerate(zip(ordered, expected)):
        checks.equal(f"sorted {i} slot", int(row[2]), slot)
        checks.equal(f"sorted {i} ID", int(row[3]), id_)
        checks.equal(f"sorted {i} finds its slot", int(row[4]), slot)

    checks.equal("plug rows", len(plugs), 103)
    for i, (row, name) in enumerate(zip(plugs, PLUGS)):
        checks.equal(f"plug {i} name", row[2], name)
        checks.equal(f"plug {i} ID", int(row[3]), sarvel_oracle.name_id(name))
    checks.equal("plug 43", plugs[43][2], "GravityWeight")
    checks.equal("abc", sarvel_oracle.name_id("abc"), 0x352441C2)

    checks.equal("mass rows", len(masses), 24)
    total = sum(m for _, m in BONES)
    checks.close("table mass sum", total, 82.5)
    for i, (row, (name, mass)) in enumerate(zip(masses, BONES)):
        checks.equal(f"bone {i} name", row[2], name)
        checks.close(f"bone {i} mass", float(row[3]), mass / 82.5)
    checks.close("mass sum", sum(float(r[3]) for r in masses), 1.0)
    checks.close("chest mass", float(masses[8][3]), 24 / 82.5)
    return checks.finish("names_reference")


if __name__ == "__main__":
    sys.exit(main())
