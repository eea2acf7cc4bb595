#!/usr/bin/env python3
"""Older controller and avatar images in their old field names: the
builder reads a source that gives an AnimatorController's constant with
its layers as "m_HumanLayerArray" and a state's path hash as "m_ID", and an
Avatar's constant with "m_Skeleton" and "m_SkeletonPose", into the fields
of today's names. The outside reader reads what was built field by field:
each old-names object must hold exactly what its twin in today's names
holds, and the values given under the old names. A transition's own "m_ID"
stays its own, and a source that gives a field under both names is refused
with its file and line.

    old_names_reference.py --databuild PROGRAM --reader SCRIPT
"""
import argparse
import copy
import json
import os
import subprocess
import sys
import tempfile

FAILURES = []


def fail(message):
    FAILURES.append(message)


def float4(x, y, z, w):
    return {"x": x, "y": y, "z": z, "w": w}


def xform(tx, ty, tz):
    return {"t": float4(tx, ty, tz, 0.0), "q": float4(0.0, 0.0, 0.0, 1.0), "s": float4(1.0, 1.0, 1.0, 1.0)}


def pointer(record):
    return {"data": record}


def transition(destination, transition_id):
    return {"m_ConditionConstantArray": [], "m_DestinationState": destination, "m_ID": transition_id,
            "m_UserID": 0, "m_TransitionDuration": 0.25, "m_TransitionOffset": 0.0, "m_Atomic": True,
            "m_CanTransitionToSelf": False}


def state(name_id, path_id, path_name, destination):
    record = {"m_TransitionConstantArray": [pointer(transition(destination, 900 + destination))],
              "m_BlendTreeConstantIndexArray": [-1], "m_LeafInfoArray": [{"m_IDArray": [], "m_IndexOffset": 0}],
              "m_BlendTreeConstantArray": [], "m_NameID": name_id, "m_TagID": 0, "m_Speed": 1.5,
              "m_CycleOffset": 0.0, "m_IKOnFeet": True, "m_Loop": True, "m_Mirror": False}
    record[path_name] = path_id
    return record


def layer(machine, weight):
    return {"m_StateMachineIndex": machine, "m_StateMachineMotionSetIndex": 0,
            "m_BodyMask": {"word0": 0xFFFFFFFF, "word1": 0x7FFFFFF}, "m_SkeletonMask": pointer({"m_Data": []}),
            "m_Binding": 7, "(int&)m_LayerBlendingMode": 0, "m_DefaultWeight": weight, "m_IKPass": True,
            "m_SyncedLayerAffectsTiming": False}


def controller_fields(old):
    """Two layers over one state machine of two states."""
    path = "m_ID" if old else "m_PathID"
    machine = {"m_StateConstantArray": [pointer(state(11, 1011, path, 1)), pointer(state(12, 1012, path, 0))],
               "m_AnyStateTransitionConstantArray": [], "m_DefaultState": 1, "m_MotionSetCount": 1}
    constant = {"m_HumanLayerArray" if old else "m_LayerArray": [pointer(layer(0, 1.0)), pointer(layer(0, 0.5))],
                "m_StateMachineArray": [pointer(machine)],
                "m_Values": pointer({"m_ValueArray": []}),
                "m_DefaultValues": pointer({"m_BoolValues": [], "m_IntValues": [], "m_FloatValues": [],
                                            "m_PositionValues": [], "m_QuaternionValues": [], "m_ScaleValues": []})}
    return {"m_Controller": constant}


def avatar_fields(old):
    """A root and one child a unit up."""
    skeleton = {"m_Node": [{"m_ParentId": -1, "m_AxesId": -1}, {"m_ParentId": 0, "m_AxesId": -1}],
                "m_ID": [0, 2507411529], "m_AxesArray": []}
    pose = {"m_X": [xform(0.0, 0.0, 0.0), xform(0.0, 1.0, 0.0)]}
    constant = {"m_Skeleton" if old else "m_AvatarSkeleton": pointer(skeleton),
                "m_SkeletonPose" if old else "m_AvatarSkeletonPose": pointer(copy.deepcopy(pose)),
                "m_DefaultPose": pointer(copy.deepcopy(pose)), "m_SkeletonNameIDArray": [0, 2507411529]}
    return {"m_Avatar": constant, "m_TOS": [{"first": 2507411529, "second": "Bone"}]}


def build(args, folder, objects):
    source = os.path.join(folder, "source")
    data = os.path.join(folder, "Data")
    os.makedirs(source, exist_ok=True)
    with open(os.path.join(source, "sharedassets0.json"), "w") as out:
        json.dump({"objects": objects}, out, indent=1)
    run = subprocess.run([args.databuild, source, data], capture_output=True, text=True)
    return run, data


def read_built(args, data):
    run = subprocess.run([sys.executable, args.reader, "--json", "--animators", data], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("the reader refused the built files:\n" + run.stdout + run.stderr)
    built = {}
    for result in json.loads(run.stdout):
        for entry in result.get("objects", []):
            for kind in ("controller", "avatar"):
                if kind in entry:
                    built[entry[kind]["m_Name"]] = entry[kind]
    return built


def check_loads(args, folder):
    objects = []
    for number, (name, kind, fields) in enumerate([
            ("Old", "AnimatorController", controller_fields(True)),
            ("New", "AnimatorController", controller_fields(False)),
            ("OldAvatar", "Avatar", avatar_fields(True)),
            ("NewAvatar", "Avatar", avatar_fields(False))], 1):
        fields = dict(fields)
        fields["m_Name"] = name
        objects.append({"id": number, "class": kind, "fields": fields})
    run, data = build(args, folder, objects)
    if run.returncode != 0:
        fail("the old names were refused:\n" + run.stdout + run.stderr)
        return
    built = read_built(args, data)
    for old, new in (("Old", "New"), ("OldAvatar", "NewAvatar")):
        if old not in built or new not in built:
            fail("%s or %s was not built" % (old, new))
            continue
        a, b = dict(built[old]), dict(built[new])
        a.pop("m_Name")
        b.pop("m_Name")
        if a != b:
            fail("%s differs from %s:\n%s\n%s" % (old, new, json.dumps(a, sort_keys=True),
                                                  json.dumps(b, sort_keys=True)))
    constant = built.get("Old", {}).get("m_Controller", {})
    layers = constant.get("m_LayerArray", [])
    if [l["m_DefaultWeight"] for l in layers] != [1.0, 0.5]:
        fail("the layers read from m_HumanLayerArray: %r" % layers)
    states = constant.get("m_StateMachineArray", [{}])[0].get("m_StateConstantArray", [])
    if [s["m_PathID"] for s in states] != [1011, 1012]:
        fail("the states' path hashes read from m_ID: %r" % [s.get("m_PathID") for s in states])
    transitions = [t["m_ID"] for s in states for t in s["m_TransitionConstantArray"]]
    if transitions != [901, 900]:
        fail("a transition's own m_ID changed: %r" % transitions)
    avatar = built.get("OldAvatar", {}).get("m_Avatar", {})
    if [n["m_ParentId"] for n in avatar.get("m_AvatarSkeleton", {}).get("m_Node", [])] != [-1, 0]:
        fail("the skeleton read from m_Skeleton: %r" % avatar.get("m_AvatarSkeleton"))
    poses = avatar.get("m_AvatarSkeletonPose", {}).get("m_X", [])
    if len(poses) != 2 or poses[1]["t"][1] != 1.0:
        fail("the pose read from m_SkeletonPose: %r" % poses)


def check_both_names_refused(args, folder):
    fields = controller_fields(True)
    fields["m_Controller"]["m_LayerArray"] = copy.deepcopy(fields["m_Controller"]["m_HumanLayerArray"])
    fields["m_Name"] = "Both"
    run, data = build(args, folder, [{"id": 1, "class": "AnimatorController", "fields": fields}])
    text = run.stdout + run.stderr
    expected = "is the old name of 'm_Controller.m_LayerArray', which is given too"
    if run.returncode == 0 or expected not in text or "sharedassets0.json:" not in text:
        fail("both names of a field were not refused with the place:\n" + text)
    if os.path.exists(os.path.join(data, "sharedassets0.assets")):
        fail("a refused build wrote its file")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--reader", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        check_loads(args, os.path.join(folder, "loads"))
        check_both_names_refused(args, os.path.join(folder, "both"))
    for message in FAILURES:
        print("FAIL: " + message)
    if FAILURES:
        return 1
    print("old field names: controllers and avatars read into today's fields")
    return 0


if __name__ == "__main__":
    sys.exit(main())
