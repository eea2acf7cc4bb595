#!/usr/bin/env python3
"""Writes the animator scenes' sources (mainData.json, sharedassets0.json
and the generated script table of animator-fsm/).

animator-fsm: the animation runtime's test controller
(Assets/tests/sarvel/controller.json, with its blend trees) built by the
data builder's "controller" entry over one generic clip per clip name of
the controller (the length its "clipLengths" gives; each moves the
character's Body), played by three characters that differ only in update
mode: Normal, AnimatePhysics and UnscaledTime. A driver script sets the
controller's parameters and asks for its jumps on the frames of the
controller's timeline, steps by 1/60 s (1/30 s where the timeline does),
and from frame 300 on runs at time scale 0.5. The clips of the base
layer's motion set move Body (x the clip's number), all others Arm. The
driver prints every fixed step, each command, and every frame each layer's
current and next state, its transition, the bools and Body's position, for
fsm_player_reference.py. The scene also holds
a humanoid in the runtime's test T-pose (Assets/tests/sarvel/
skeleton-humanoid.json), and two avatars the data builder's "avatar" entry
makes: "Generic" over the Normal character with Body as its root-motion
bone, and "Humanoid" over the humanoid with every bone mapped by its name.

animator-root: a generic clip "Walk" with motion curves (slots 0-6: the
motion transform's t and q) and a Hips curve, looping, played with root
motion through the "Generic" avatar the builder makes over the top-level
"Model" (Hips its root-motion bone). "Applied" and "Scripted" stand under a
parent turned 30 degrees about (1, 2, 2) and scaled 2 at (1, 2, 3);
"Scripted" has a script with OnAnimatorMove that prints the deltas and
leaves the transform alone. At top level, "Body2D" with a kinematic
Rigidbody2D and "Body3D" with a kinematic Rigidbody animate in the physics
step, "Walker" with a CharacterController in the frame. The driver prints every
fixed step, and every frame each character's world position, Applied's
Hips and the 2D body's position, for root_player_reference.py.

animator-human: the test humanoid twice, top level: "Model", which the
"Humanoid" avatar is built over, and "Hero", whose animator plays the human
clip "Bend" (the body root held, the muscles of the spine, chest, neck,
head, shoulders, right toes, left eye and jaw on curves) on two layers.
Hero's script counts OnAnimatorIK per layer, puts the left foot's goal 0.1
above and 0.05 before where the foot first stood, and prints those bones'
local rotations, the foot and the goal every frame, for
human_player_reference.py. "Runner", a third copy, plays the human clip
"Stride" (the body root walking forward, looping) with root motion.
"Tall", a humanoid of other proportions without Neck and LeftShoulder (its
own avatar, no twist), plays "Bend" too.

animator-optimised: the skinned strip of legacy-skinned (four bones, four
marker squares), bent by an animator's generic clip through an avatar the
builder makes over the rig. The rig's "Optimiser" script optimises the
hierarchy at start when its "mode" is 1 or 2, and with mode 2 deoptimises
it at frame 20 and prints the rebuilt bones at once, for
optimised_player_reference.py, which builds the scene in each mode.

binding-cases: an animator whose generic clip "Cases" binds one curve
to each kind of property the animation bindings know: a light's float,
colour component and enabled byte (marked boolean); the enabled flags of a
MeshRenderer and a SkinnedMeshRenderer through the one Renderer class;
the active flag of a child, and of the root (which never animates); a
blend shape, a material colour component and a material slot; a script's
float field and its enabled flag; a sprite renderer's sprite. The Reader
script prints each property every frame, for binding_player_reference.py.

animator-many (written by many_scene() into a folder at test time, not
kept in the tree: its sources run to megabytes): 1,000 generic characters of
20 bones, one clip moving every bone, the driver of animator-many/ counting
the bound animators and summing a bone over the crowd, for
many_player_reference.py.

sarvel-skinned: the test humanoid (no twist) with a SkinnedMeshRenderer
whose mesh is marker squares alone, each bound whole to one body bone
(hips, chest, head, forearms, hands, shins, feet), plays the looping
human clip "Wave" (the body root held, arms, elbows, spine, head, legs,
knees and a foot on muscle curves). The script on the root steps 1/30 s a
frame and prints the state's normalized time ("pose"), the camera each
frame it drew ("drawn"), for sarvel_skinned_reference.py, which retargets
the clip's muscles itself and skins the markers.

    make_animator_scenes.py [SCENES-FOLDER]
"""
import math
import json
import os
import sys

import make_scenes

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "..", "..", "..", "..", "Assets", "tests", "sarvel")

CHARACTERS = [("Normal", 0), ("Physics", 1), ("Unscaled", 2)]
SLOW_FRAME = 300
FRAMES = 600


def mono_script(ident, name, namespace):
    """A script of the scene's own assembly."""
    return {"id": ident, "class": "MonoScript", "fields": {"m_Name": name, "m_ClassName": name,
                                                           "m_Namespace": namespace,
                                                           "m_AssemblyName": "Assembly-CSharp.dll"}}


def animator(ident, owner, avatar, controller, update_mode=0, root_motion=False):
    """An Animator on the game object owner with the shared assets' avatar
    (None for none) and controller."""
    return {"id": ident, "class": "Animator", "fields": {
        "m_GameObject": {"id": owner}, "m_Enabled": True,
        "m_Avatar": None if avatar is None else {"file": "sharedassets0.assets", "id": avatar},
        "m_Controller": {"file": "sharedassets0.assets", "id": controller}, "m_CullingMode": 0,
        "m_UpdateMode": update_mode, "m_ApplyRootMotion": root_motion, "m_HasTransformHierarchy": True,
        "m_AllowConstantClipSamplingOptimization": True}}


def load_sources():
    with open(os.path.join(SOURCES, "controller.json")) as f:
        controller = json.load(f)
    with open(os.path.join(SOURCES, controller["treeSource"])) as f:
        trees = json.load(f)
    return controller, trees


def line(start, stop, length):
    slope = (stop - start) / length
    return {"kind": "streamed", "keys": [{"t": 0.0, "v": start, "in": slope, "out": slope},
                                         {"t": length, "v": stop, "in": slope, "out": slope}]}


def base_clips(controller, trees):
    """The clips the base layer's motion set (layer 0) plays, which no other
    layer plays."""
    by_name = {t["name"]: t for t in trees["trees"]}
    layer = controller["layers"][0]
    names = set()
    for state in controller["stateMachines"][layer["stateMachine"]]["states"]:
        tree = state["trees"][layer["motionSet"]]
        if tree is None:
            continue
        if tree.startswith("single:"):
            names.add(tree[7:])
        else:
            names.update(node["clip"] for node in by_name[tree]["nodes"] if "clip" in node)
    return names


def clip_entry(index, length, bone):
    """The bone's position: x the clip's number, y from 0 to 1 and z from 1
    to 0 over the clip. The base layer's clips move Body, the others Arm."""
    curves = [line(float(index), float(index), length), line(0.0, 1.0, length), line(1.0, 0.0, length)]
    return {"sampleRate": 30, "muscle": {
        "start": 0.0, "stop": length, "curves": curves,
        "bindings": [{"path": bone, "attribute": "m_LocalPosition", "classID": 4}]}}


def load_humanoid():
    with open(os.path.join(SOURCES, "skeleton-humanoid.json")) as f:
        return json.load(f)["nodes"]


HUMANOID_BASE = 400


def humanoid_objects(nodes):
    """The humanoid's game objects under a root "Humanoid": node i is game
    object HUMANOID_BASE + 2 i + 2 with its transform next to it."""
    objects = []
    root, root_transform = HUMANOID_BASE, HUMANOID_BASE + 1
    tops = [i for i, n in enumerate(nodes) if n["parent"] < 0]
    ident = lambda i: HUMANOID_BASE + 2 * i + 2
    objects += [
        {"id": root, "class": "GameObject", "fields": {"m_Name": "Humanoid", "m_IsActive": True, "m_Component": [
            {"first": 4, "second": {"id": root_transform}}]}},
        {"id": root_transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": root}, "m_LocalPosition": {"x": 5, "y": 0, "z": 0},
            "m_Children": [{"id": ident(i) + 1} for i in tops]}}]
    for i, node in enumerate(nodes):
        children = [ident(c) + 1 for c, n in enumerate(nodes) if n["parent"] == i]
        objects += [
            {"id": ident(i), "class": "GameObject", "fields": {"m_Name": node["name"], "m_IsActive": True,
                                                               "m_Component": [{"first": 4,
                                                                                "second": {"id": ident(i) + 1}}]}},
            {"id": ident(i) + 1, "class": "Transform", "fields": {
                "m_GameObject": {"id": ident(i)},
                "m_Father": {"id": root_transform if node["parent"] < 0 else ident(node["parent"]) + 1},
                "m_LocalPosition": dict(zip("xyz", node["t"])), "m_LocalRotation": dict(zip("xyzw", node["q"])),
                "m_LocalScale": dict(zip("xyz", node["s"])), "m_Children": [{"id": c} for c in children]}}]
    return objects


def avatar_objects(nodes):
    return [
        {"id": 6, "class": "Avatar", "fields": {"m_Name": "Generic"}, "avatar": {
            "root": {"file": "mainData", "id": 110}, "type": "generic", "rootMotionBone": "Body"}},
        {"id": 7, "class": "Avatar", "fields": {"m_Name": "Humanoid"}, "avatar": {
            "root": {"file": "mainData", "id": HUMANOID_BASE}, "type": "human", "feetSpacing": 0.1,
            "legStretch": 0.1, "human": [{"bone": n["name"], "human": n["name"]} for n in nodes]}}]


def fsm_shared(controller, trees):
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}},
               mono_script(2, "FsmDriver", "AnimatorFsm")]
    clips = {}
    base = base_clips(controller, trees)
    for index, (name, length) in enumerate(sorted(controller["clipLengths"].items())):
        ident = 10 + index
        clips[name] = {"id": ident}
        objects.append({"id": ident, "class": "AnimationClip", "fields": {"m_Name": name},
                        "clip": clip_entry(index, length, "Body" if name in base else "Arm")})
    entry = {key: controller[key] for key in ("parameters", "stateMachines", "layers")}
    entry["trees"] = trees["trees"]
    entry["clips"] = clips
    objects.append({"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Locomotion"},
                    "controller": entry})
    objects += avatar_objects(load_humanoid())
    objects[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in objects[1:]]
    return {"file": "sharedassets0.assets", "objects": objects}


def scene_managers(product):
    """The managers of a scene named product, with a fixed step off the
    frame grid and the clip lengths, so that no transition or loop of a
    physics-step animator ends exactly on a step."""
    managers = [dict(m) for m in make_scenes.MANAGERS]
    managers[0] = {"id": 1, "class": "PlayerSettings", "fields": {"productName": product}}
    managers[-3] = {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/%s.scene" % product]}}
    managers[5] = {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": 0.019,
                                                               "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}}
    return managers


def fsm_main():
    objects = scene_managers("AnimatorFsm")
    children = [101 + 10 * (i + 1) for i in range(len(CHARACTERS))]
    objects += [
        {"id": 100, "class": "GameObject", "fields": {"m_Name": "Driver", "m_IsActive": True, "m_Component": [
            {"first": 4, "second": {"id": 101}}, {"first": 114, "second": {"id": 102}}]}},
        {"id": 101, "class": "Transform", "fields": {"m_GameObject": {"id": 100},
                                                     "m_Children": [{"id": c} for c in children]}},
        {"id": 102, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": 100}, "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": 2}}}]
    for i, (name, mode) in enumerate(CHARACTERS):
        base = 100 + 10 * (i + 1)
        objects += [
            {"id": base, "class": "GameObject", "fields": {"m_Name": name, "m_IsActive": True, "m_Component": [
                {"first": 4, "second": {"id": base + 1}}, {"first": 95, "second": {"id": base + 2}}]}},
            {"id": base + 1, "class": "Transform", "fields": {
                "m_GameObject": {"id": base}, "m_Father": {"id": 101},
                "m_Children": [{"id": base + 4}, {"id": base + 6}]}},
            {"id": base + 2, "class": "Animator", "fields": {
                "m_GameObject": {"id": base}, "m_Enabled": True, "m_Avatar": None,
                "m_Controller": {"file": "sharedassets0.assets", "id": 5}, "m_CullingMode": 0,
                "m_UpdateMode": mode, "m_ApplyRootMotion": False, "m_HasTransformHierarchy": True,
                "m_AllowConstantClipSamplingOptimization": True}},
            {"id": base + 3, "class": "GameObject", "fields": {"m_Name": "Body", "m_IsActive": True, "m_Component": [
                {"first": 4, "second": {"id": base + 4}}]}},
            {"id": base + 4, "class": "Transform", "fields": {"m_GameObject": {"id": base + 3},
                                                             "m_Father": {"id": base + 1}}},
            {"id": base + 5, "class": "GameObject", "fields": {"m_Name": "Arm", "m_IsActive": True, "m_Component": [
                {"first": 4, "second": {"id": base + 6}}]}},
            {"id": base + 6, "class": "Transform", "fields": {"m_GameObject": {"id": base + 5},
                                                             "m_Father": {"id": base + 1}}}]
    objects += humanoid_objects(load_humanoid())
    return {"objects": objects}


def csharp_value(kind, value):
    if kind == "float":
        return repr(float(value)) + "f"
    if kind == "int":
        return str(int(value))
    return "true" if value else "false"


def fsm_timeline(controller):
    """The driver's command table: frame, verb, name, value, layer, time."""
    kinds = {p["name"]: p["type"] for p in controller["parameters"]}
    rows = []
    rate = 60
    for frame, entry in enumerate(controller["timeline"]):
        wanted = int(round(1.0 / entry["dt"]))
        if wanted != rate:
            # The rate asked in a frame's Update holds from the next frame.
            rows.append((frame - 1, "rate", "", str(wanted), 0, "0f"))
            rate = wanted
        for name, value in entry.get("set", {}).items():
            rows.append((frame, kinds[name], name, csharp_value(kinds[name], value), 0, "0f"))
        if "goto" in entry:
            jump = entry["goto"]
            rows.append((frame, "goto", jump["state"], repr(float(jump["duration"])) + "f", jump["layer"],
                         repr(float(jump["normalizedTime"])) + "f"))
    rows.append((SLOW_FRAME, "timeScale", "", "0.5f", 0, "0f"))
    rows.sort(key=lambda r: r[0])
    lines = ["// Made by make_animator_scenes.py from the test controller's timeline; do not edit.",
             "namespace AnimatorFsm", "{", "    static class FsmTimeline", "    {",
             "        public const int Frames = %d;" % FRAMES,
             "        public static readonly Command[] Commands =", "        {"]
    for frame, verb, name, value, layer, time in rows:
        if verb in ("float", "int", "bool", "trigger"):
            field = {"float": "Float = %s", "int": "Int = %s", "bool": "Bool = %s", "trigger": "Bool = %s"}[verb]
            lines.append('            new Command { Frame = %d, Verb = "%s", Name = "%s", %s },' %
                         (frame, verb, name, field % value))
        elif verb == "goto":
            lines.append('            new Command { Frame = %d, Verb = "goto", Name = "%s", Float = %s, Int = %d, '
                         'Time = %s },' % (frame, name, value, layer, time))
        elif verb == "rate":
            lines.append('            new Command { Frame = %d, Verb = "rate", Int = %s },' % (frame, value))
        else:
            lines.append('            new Command { Frame = %d, Verb = "timeScale", Float = %s },' % (frame, value))
    lines += ["        };", "    }", "}", ""]
    return "\n".join(lines)


ROOT_LENGTH = 1.3


def keys(*points):
    """Streamed Hermite keys from (t, v, slope)."""
    return {"kind": "streamed", "keys": [{"t": t, "v": v, "in": d, "out": d} for t, v, d in points]}


# The motion transform's t (x bends, y stays, z walks) and q (none), then
# Hips: the motion's x and z plus a sway, and a bob in y.
ROOT_CURVES = [
    keys((0.0, 0.0, 1.0), (0.6, 0.5, 0.8), (ROOT_LENGTH, 1.2, 1.1)),
    keys((0.0, 0.0, 0.0), (ROOT_LENGTH, 0.0, 0.0)),
    keys((0.0, 0.0, 0.5), (ROOT_LENGTH, 0.65, 0.5)),
    keys((0.0, 0.0, 0.0), (ROOT_LENGTH, 0.0, 0.0)),
    keys((0.0, 0.0, 0.0), (ROOT_LENGTH, 0.0, 0.0)),
    keys((0.0, 0.0, 0.0), (ROOT_LENGTH, 0.0, 0.0)),
    keys((0.0, 1.0, 0.0), (ROOT_LENGTH, 1.0, 0.0)),
    keys((0.0, 0.1, 1.0), (0.6, 0.55, 0.8), (ROOT_LENGTH, 1.3, 1.1)),
    keys((0.0, 1.0, 0.0), (0.65, 1.08, 0.0), (ROOT_LENGTH, 1.0, 0.0)),
    keys((0.0, 0.2, 0.5), (ROOT_LENGTH, 0.85, 0.5)),
]
ROOT_PARENT = {"position": [1.0, 2.0, 3.0], "axis": [1.0, 2.0, 2.0], "degrees": 30.0, "scale": 2.0}
# name, update mode, local position; the last three stand at top level.
ROOT_CHARACTERS = [("Applied", 0, [0.5, 0.0, 0.0]), ("Scripted", 0, [-0.5, 0.0, 0.25]), ("Body2D", 1, [0.0, 4.0, 0.0]),
                   ("Body3D", 1, [3.0, 0.0, 1.0]), ("Walker", 0, [-3.0, 0.5, 2.0])]
ROOT_TOP_LEVEL = ("Body2D", "Body3D", "Walker")
# The component each top-level character moves by (class ID, source).
ROOT_MOVERS = {
    "Body2D": (50, {"class": "Rigidbody2D", "fields": {"m_IsKinematic": True, "m_GravityScale": 0.0}}),
    "Body3D": (54, {"class": "Rigidbody", "fields": {"m_IsKinematic": True, "m_UseGravity": False, "m_Mass": 1.0}}),
    "Walker": (143, {"class": "CharacterController", "fields": {"m_Height": 1.0,
                                                                "m_Radius": 0.25}}),
}


def axis_rotation(axis, degrees):
    n = math.sqrt(sum(a * a for a in axis))
    half = math.radians(degrees) / 2
    return [a / n * math.sin(half) for a in axis] + [math.cos(half)]


def root_shared():
    motion = [{"classID": 95, "customType": 8, "attribute": name}
              for name in ("MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w")]
    walk = {"sampleRate": 30, "muscle": {
        "start": 0.0, "stop": ROOT_LENGTH, "loop": True, "curves": ROOT_CURVES,
        "bindings": motion + [{"path": "Hips", "attribute": "m_LocalPosition", "classID": 4}],
        "slots": {str(i): i for i in range(7)}}}
    controller = {"parameters": [], "layers": [{"name": "Base", "stateMachine": 0, "motionSet": 0,
                                                "defaultWeight": 1.0, "synced": False}],
                  "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [], "states": [
                      {"name": "Walk", "speed": 1.0, "cycleOffset": 0.0, "mirror": False, "loop": True,
                       "ikOnFeet": False, "trees": ["single:Walk"], "transitions": []}]}],
                  "clips": {"Walk": {"id": 10}}}
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}},
               mono_script(2, "RootDriver", "AnimatorRoot"),
               mono_script(3, "RootMover", "AnimatorRoot"),
               {"id": 10, "class": "AnimationClip", "fields": {"m_Name": "Walk"}, "clip": walk},
               {"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Walker"}, "controller": controller},
               {"id": 6, "class": "Avatar", "fields": {"m_Name": "Generic"}, "avatar": {
                   "root": {"file": "mainData", "id": 300}, "type": "generic", "rootMotionBone": "Hips"}}]
    objects[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in objects[1:]]
    return {"file": "sharedassets0.assets", "objects": objects}


def transform(ident, game_object, father=None, position=(0, 0, 0), rotation=(0, 0, 0, 1), scale=1.0, children=()):
    fields = {"m_GameObject": {"id": game_object}, "m_LocalPosition": dict(zip("xyz", position)),
              "m_LocalRotation": dict(zip("xyzw", rotation)), "m_LocalScale": {"x": scale, "y": scale, "z": scale},
              "m_Children": [{"id": c} for c in children]}
    if father is not None:
        fields["m_Father"] = {"id": father}
    return {"id": ident, "class": "Transform", "fields": fields}


def game_object(ident, name, components):
    return {"id": ident, "class": "GameObject", "fields": {"m_Name": name, "m_IsActive": True, "m_Component": [
        {"first": cls, "second": {"id": c}} for cls, c in components]}}


def root_main():
    objects = scene_managers("AnimatorRoot")
    # The avatar's model: Model / Hips at rest.
    objects += [game_object(300, "Model", [(4, 301)]), transform(301, 300, children=[303]),
                game_object(302, "Hips", [(4, 303)]), transform(303, 302, father=301, position=(0, 1, 0))]
    # The driver, and the parent of the two 3D characters.
    objects += [game_object(100, "Driver", [(4, 101), (114, 102)]), transform(101, 100),
                {"id": 102, "class": "MonoBehaviour", "fields": {
                    "m_GameObject": {"id": 100}, "m_Enabled": True,
                    "m_Script": {"file": "sharedassets0.assets", "id": 2}}}]
    parent = ROOT_PARENT
    objects += [game_object(200, "Parent", [(4, 201)]),
                transform(201, 200, position=parent["position"],
                          rotation=axis_rotation(parent["axis"], parent["degrees"]), scale=parent["scale"],
                          children=[211, 221])]
    for i, (name, mode, position) in enumerate(ROOT_CHARACTERS):
        base = 210 + 10 * i
        components = [(4, base + 1), (95, base + 2)]
        if name == "Scripted":
            components.append((114, base + 5))
        if name in ROOT_MOVERS:
            components.append((ROOT_MOVERS[name][0], base + 5))
        objects += [game_object(base, name, components),
                    transform(base + 1, base, father=None if name in ROOT_TOP_LEVEL else 201, position=position,
                              children=[base + 4]),
                    {"id": base + 2, "class": "Animator", "fields": {
                        "m_GameObject": {"id": base}, "m_Enabled": True,
                        "m_Avatar": {"file": "sharedassets0.assets", "id": 6},
                        "m_Controller": {"file": "sharedassets0.assets", "id": 5}, "m_CullingMode": 0,
                        "m_UpdateMode": mode, "m_ApplyRootMotion": True, "m_HasTransformHierarchy": True,
                        "m_AllowConstantClipSamplingOptimization": True}},
                    game_object(base + 3, "Hips", [(4, base + 4)]),
                    transform(base + 4, base + 3, father=base + 1, position=(0, 1, 0))]
        if name == "Scripted":
            objects.append({"id": base + 5, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": base}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 3}}})
        if name in ROOT_MOVERS:
            mover = ROOT_MOVERS[name][1]
            objects.append(dict(mover, id=base + 5, fields=dict(mover["fields"], m_GameObject={"id": base})))
    return {"objects": objects}


HUMAN_LENGTH = 1.5
# Muscle slots: the body root's t and q at 7-13, muscle m at 42 + m; Spine's
# muscles are 0 (z), 1 (y) and 2 (x).
HUMAN_CURVES = [
    ("RootT.x", 7, keys((0.0, 0.0, 0.0), (HUMAN_LENGTH, 0.0, 0.0))),
    ("RootT.y", 8, keys((0.0, 1.0, 0.0), (HUMAN_LENGTH, 1.0, 0.0))),
    ("RootT.z", 9, keys((0.0, 0.0, 0.0), (HUMAN_LENGTH, 0.0, 0.0))),
    ("RootQ.x", 10, keys((0.0, 0.0, 0.0), (HUMAN_LENGTH, 0.0, 0.0))),
    ("RootQ.y", 11, keys((0.0, 0.0, 0.0), (HUMAN_LENGTH, 0.0, 0.0))),
    ("RootQ.z", 12, keys((0.0, 0.0, 0.0), (HUMAN_LENGTH, 0.0, 0.0))),
    ("RootQ.w", 13, keys((0.0, 1.0, 0.0), (HUMAN_LENGTH, 1.0, 0.0))),
    ("Spine Front-Back", 42, keys((0.0, 0.0, 2.0), (0.75, 0.8, 0.0), (HUMAN_LENGTH, 0.0, -2.0))),
    ("Spine Left-Right", 43, keys((0.0, -0.3, 0.5), (0.5, 0.4, 0.6), (HUMAN_LENGTH, -0.3, 0.5))),
    ("Spine Twist Left-Right", 44, keys((0.0, 0.2, -1.0), (1.0, -0.6, 0.0), (HUMAN_LENGTH, 0.2, 1.0))),
]
# More muscles on bones that neither the foot's IK nor the twist pass
# moves: chest, neck, head, shoulders, the right toes, an eye and the jaw.
HUMAN_CURVES += [("Muscle %d" % m, 42 + m, keys((0.0, 0.1 * (k % 5) - 0.2, 0.5), (0.6 + 0.05 * k, 0.5 - 0.1 * (k % 4), 0.0),
                                              (HUMAN_LENGTH, 0.1 * (k % 5) - 0.2, 0.5)))
                 for k, m in enumerate((3, 4, 5, 6, 7, 8, 9, 10, 11, 34, 35, 43, 44, 33, 12, 13, 16, 17))]
# The bones whose written rotations the oracle checks, by human bone.
HUMAN_CHECKED = (7, 8, 9, 10, 11, 12, 20, 21, 23)


STRIDE_LENGTH = 1.3
# The body root walks 0.8 forward per loop of the clip; no muscles move.
STRIDE_CURVES = [
    ("RootT.x", 7, keys((0.0, 0.0, 0.0), (STRIDE_LENGTH, 0.0, 0.0))),
    ("RootT.y", 8, keys((0.0, 1.0, 0.0), (STRIDE_LENGTH, 1.0, 0.0))),
    ("RootT.z", 9, keys((0.0, 0.0, 0.5), (0.7, 0.4, 0.7), (STRIDE_LENGTH, 0.8, 0.5))),
    ("RootQ.x", 10, keys((0.0, 0.0, 0.0), (STRIDE_LENGTH, 0.0, 0.0))),
    ("RootQ.y", 11, keys((0.0, 0.0, 0.0), (STRIDE_LENGTH, 0.0, 0.0))),
    ("RootQ.z", 12, keys((0.0, 0.0, 0.0), (STRIDE_LENGTH, 0.0, 0.0))),
    ("RootQ.w", 13, keys((0.0, 1.0, 0.0), (STRIDE_LENGTH, 1.0, 0.0))),
]


def human_clip(curves, length):
    return {"sampleRate": 30, "muscle": {
        "type": 3, "start": 0.0, "stop": length, "loop": True, "curves": [c for _, _, c in curves],
        "bindings": [{"classID": 95, "customType": 8, "attribute": name} for name, _, _ in curves],
        "slots": {str(slot): i for i, (_, slot, _) in enumerate(curves)}}}


def one_state_controller(clip, ident):
    return {"parameters": [], "layers": [{"name": "Base", "stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0,
                                          "synced": False}],
            "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [], "states": [
                {"name": clip, "speed": 1.0, "cycleOffset": 0.0, "mirror": False, "loop": True, "ikOnFeet": False,
                 "trees": ["single:" + clip], "transitions": []}]}],
            "clips": {clip: {"id": ident}}}


def tall_humanoid(nodes):
    """The test humanoid with legs 1.3 and arms 0.8 times as long, without
    Neck and LeftShoulder (Head and LeftUpperArm hang from Chest where
    those stood)."""
    names = [n["name"] for n in nodes]
    kept = []
    for node in nodes:
        if node["name"] in ("Neck", "LeftShoulder"):
            continue
        node = json.loads(json.dumps(node))
        parent = nodes[node["parent"]] if node["parent"] >= 0 else None
        if parent is not None and parent["name"] in ("Neck", "LeftShoulder"):
            node["t"] = [a + b for a, b in zip(parent["t"], node["t"])]
            node["parent"] = parent["parent"]
        if node["name"].endswith(("LowerLeg", "Foot")):
            node["t"] = [1.3 * c for c in node["t"]]
        if node["name"].endswith(("LowerArm", "Hand")):
            node["t"] = [0.8 * c for c in node["t"]]
        kept.append(node)
    index = {n["name"]: i for i, n in enumerate(kept)}
    for node in kept:
        if node["parent"] >= 0:
            node["parent"] = index[names[node["parent"]]]
    return kept


def human_shared():
    bend = human_clip(HUMAN_CURVES, HUMAN_LENGTH)
    state = {"speed": 1.0, "cycleOffset": 0.0, "mirror": False, "loop": True, "ikOnFeet": False,
             "trees": ["single:Bend"], "transitions": []}
    controller = {"parameters": [],
                  "layers": [{"name": "Base", "stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": False},
                             {"name": "Upper", "stateMachine": 1, "motionSet": 0, "defaultWeight": 1.0,
                              "synced": False}],
                  "stateMachines": [{"name": name, "motionSets": 1, "default": 0, "anyState": [],
                                     "states": [dict(state, name="Bend")]} for name in ("Base", "Upper")],
                  "clips": {"Bend": {"id": 10}}}
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}},
               mono_script(2, "HumanProbe", "AnimatorHuman"),
               {"id": 10, "class": "AnimationClip", "fields": {"m_Name": "Bend"}, "clip": bend},
               {"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Pose"}, "controller": controller},
               {"id": 11, "class": "AnimationClip", "fields": {"m_Name": "Stride"},
                "clip": human_clip(STRIDE_CURVES, STRIDE_LENGTH)},
               {"id": 6, "class": "AnimatorController", "fields": {"m_Name": "Run"},
                "controller": one_state_controller("Stride", 11)},
               {"id": 7, "class": "Avatar", "fields": {"m_Name": "Humanoid"}, "avatar": {
                   "root": {"file": "mainData", "id": HUMANOID_BASE}, "type": "human",
                   "human": [{"bone": n["name"], "human": n["name"]} for n in load_humanoid()]}},
               # No twist on the tall one: its limbs keep the muscles' rotations.
               {"id": 8, "class": "Avatar", "fields": {"m_Name": "Tall"}, "avatar": {
                   "root": {"file": "mainData", "id": HUMANOID_BASE + 3000}, "type": "human",
                   "armTwist": 0.0, "foreArmTwist": 0.0, "upperLegTwist": 0.0, "legTwist": 0.0,
                   "human": [{"bone": n["name"], "human": n["name"]} for n in tall_humanoid(load_humanoid())]}}]
    objects[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in objects[1:]]
    return {"file": "sharedassets0.assets", "objects": objects}


def human_main():
    objects = scene_managers("AnimatorHuman")
    nodes = load_humanoid()
    model = humanoid_objects(nodes)
    model[0]["fields"]["m_Name"] = "Model"
    model[1]["fields"]["m_LocalPosition"] = {"x": 0, "y": 0, "z": 0}
    objects += model
    # Hero: the same hierarchy again, shifted by 1000 ids, with the
    # animator and the probe on its root.
    hero = json.loads(json.dumps(humanoid_objects(nodes)))
    shift = 1000

    def move(value):
        if isinstance(value, dict):
            return {k: (v + shift if k == "id" and isinstance(v, int) else move(v)) for k, v in value.items()}
        if isinstance(value, list):
            return [move(v) for v in value]
        return value

    hero = [move(o) for o in hero]
    shift = 2000
    runner = [move(o) for o in json.loads(json.dumps(humanoid_objects(nodes)))]
    shift = 1000
    root = hero[0]
    root["fields"]["m_Name"] = "Hero"
    root["fields"]["m_Component"] += [{"first": 95, "second": {"id": HUMANOID_BASE + shift - 2}},
                                      {"first": 114, "second": {"id": HUMANOID_BASE + shift - 1}}]
    hero[1]["fields"]["m_LocalPosition"] = {"x": 0, "y": 0, "z": 0}
    objects += hero
    objects += [
        animator(HUMANOID_BASE + shift - 2, root["id"], 7, 5, root_motion=False),
        {"id": HUMANOID_BASE + shift - 1, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": root["id"]}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": 2}}}]
    # Runner: the humanoid again, walking with root motion from (2, 0, -1).
    runner[0]["fields"]["m_Name"] = "Runner"
    runner[0]["fields"]["m_Component"].append({"first": 95, "second": {"id": HUMANOID_BASE + 2000 - 2}})
    runner[1]["fields"]["m_LocalPosition"] = {"x": 2, "y": 0, "z": -1}
    objects += runner
    # Tall: the other proportions, without Neck and LeftShoulder, bending.
    shift = 3000
    tall = [move(o) for o in humanoid_objects(tall_humanoid(nodes))]
    tall[0]["fields"]["m_Name"] = "Tall"
    tall[0]["fields"]["m_Component"].append({"first": 95, "second": {"id": HUMANOID_BASE + 3000 - 2}})
    tall[1]["fields"]["m_LocalPosition"] = {"x": -2, "y": 0, "z": 0}
    objects += tall
    objects.append(animator(HUMANOID_BASE + 3000 - 2, tall[0]["id"], 8, 5, root_motion=False))
    objects.append(animator(HUMANOID_BASE + 2000 - 2, runner[0]["id"], 7, 6, root_motion=True))
    return {"objects": objects}


def bend_rotation(path, degrees):
    """A rotation about z through degrees at t = 0, 1, 2 (a bend out and
    back), as four streamed curves with level ends."""
    curves = []
    for axis in range(4):
        points = []
        for t, angle in zip((0.0, 1.0, 2.0), degrees):
            half = math.radians(angle) / 2
            q = [0.0, 0.0, math.sin(half), math.cos(half)]
            points.append((t, round(q[axis], 7), 0.0))
        curves.append(keys(*points))
    return curves, {"path": path, "attribute": "m_LocalRotation", "classID": 4}


def optimised_scene():
    main, shared = make_scenes.skinned_scene()
    objects = main["objects"]
    objects[0] = {"id": 1, "class": "PlayerSettings", "fields": {
        "productName": "AnimatorOptimised", "defaultScreenWidth": 320, "defaultScreenHeight": 240}}
    for o in objects:
        if o["id"] == 183:
            o.update({"class": "Animator", "fields": {
                "m_GameObject": {"id": 180}, "m_Enabled": True,
                "m_Avatar": {"file": "sharedassets0.assets", "id": 8},
                "m_Controller": {"file": "sharedassets0.assets", "id": 7}, "m_CullingMode": 0, "m_UpdateMode": 0,
                "m_ApplyRootMotion": False, "m_HasTransformHierarchy": True,
                "m_AllowConstantClipSamplingOptimization": True}})
        elif o["id"] == 184:
            o["fields"]["mode"] = 0
        elif o["class"] == "GameObject" and o["id"] == 180:
            o["fields"]["m_Component"][1]["first"] = 95
    curves, bindings = [], []
    for path, degrees in (("Bone0/Bone1", (0, 25, 0)), ("Bone0/Bone1/Bone2", (0, -35, 0)),
                          ("Bone0/Bone1/Bone2/Bone3", (0, 40, 0))):
        c, b = bend_rotation(path, degrees)
        curves += c
        bindings.append(b)
    bend = {"sampleRate": 30, "muscle": {"start": 0.0, "stop": 2.0, "loop": True, "curves": curves,
                                         "bindings": bindings}}
    assets = shared["objects"]
    for o in assets:
        if o["id"] == 2:
            o.update(mono_script(2, "Optimiser", "AnimatorOptimised"))
        elif o["id"] == 3:
            o["clip"] = bend
        elif o["id"] == 4:
            # An animator without its hierarchy finds the bones by their
            # paths under the rig.
            o["mesh"]["boneNames"] = list(make_scenes.STRIP_BONES)
    assets[0]["fields"]["m_Assets"] += [{"id": 7}, {"id": 8}]
    assets += [
        {"id": 7, "class": "AnimatorController", "fields": {"m_Name": "Bender"}, "controller": {
            "parameters": [], "layers": [{"name": "Base", "stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0,
                                          "synced": False}],
            "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [], "states": [
                {"name": "Bend", "speed": 1.0, "cycleOffset": 0.0, "mirror": False, "loop": True, "ikOnFeet": False,
                 "trees": ["single:Bend"], "transitions": []}]}],
            "clips": {"Bend": {"id": 3}}}},
        {"id": 8, "class": "Avatar", "fields": {"m_Name": "Rig"}, "avatar": {
            "root": {"file": "mainData", "id": 180}, "type": "generic"}}]
    # The runs compare their last frames alone: no frame counter on the camera.
    shared["objects"] = [o for o in assets if o["id"] != 6]
    shared["objects"][0]["fields"]["m_Assets"] = [a for a in shared["objects"][0]["fields"]["m_Assets"]
                                                  if a["id"] != 6]
    main["objects"] = [o for o in objects if o["id"] != 173]
    for o in main["objects"]:
        if o["id"] == 170:
            o["fields"]["m_Component"] = [c for c in o["fields"]["m_Component"] if c["second"]["id"] != 173]
    return main, shared


def step_keys(before, after, at, length=1.0):
    """A stepped curve: before until at, after from at on."""
    inf = "inf"
    return {"kind": "streamed", "keys": [{"t": 0.0, "v": before, "in": 0.0, "out": inf},
                                         {"t": at, "v": after, "in": inf, "out": inf},
                                         {"t": length, "v": after, "in": inf, "out": 0.0}]}


GAUGE = {"file": "sharedassets0.assets", "id": 3}
# name, binding, curve; the Reader prints them in this order.
BINDING_CASES = [
    ("light intensity", {"path": "Lamp", "classID": 108, "attribute": "m_Intensity"}, line(0.5, 2.5, 1.0)),
    ("light colour green", {"path": "Lamp", "classID": 108, "attribute": "m_Color.g"}, line(0.0, 1.0, 1.0)),
    ("light enabled", {"path": "Lamp", "classID": 108, "attribute": "m_Enabled"}, step_keys(1.0, 0.0, 0.5)),
    ("mesh renderer enabled", {"path": "Box", "classID": 25, "attribute": "m_Enabled"}, step_keys(1.0, 0.0, 0.3)),
    ("skinned renderer enabled", {"path": "Skin", "classID": 25, "attribute": "m_Enabled"},
     step_keys(0.0, 1.0, 0.6)),
    ("child active", {"path": "Flag", "classID": 1, "attribute": "m_IsActive"}, step_keys(1.0, 0.0, 0.4)),
    ("root active", {"path": "", "classID": 1, "attribute": "m_IsActive"}, step_keys(0.0, 0.0, 0.5)),
    ("blend shape", {"path": "Skin", "classID": 137, "customType": 20, "attribute": "blendShape.Smile"},
     line(0.0, 100.0, 1.0)),
    ("material alpha", {"path": "Box", "classID": 25, "customType": 22, "attribute": "material._Color.a"},
     line(1.0, 0.2, 1.0)),
    ("material slot", {"path": "Box", "classID": 25, "customType": 21, "attribute": "m_Materials.Array.data[0]",
                       "pptr": True}, step_keys(0.0, 1.0, 0.55)),
    ("script field", {"path": "Brain", "classID": 114, "attribute": "level", "script": GAUGE},
     line(-1.0, 3.0, 1.0)),
    ("script enabled", {"path": "Brain", "classID": 114, "customType": 24, "attribute": "m_Enabled",
                        "script": GAUGE}, step_keys(1.0, 0.0, 0.7)),
    # Object references 2 and 3 of the mapping: the two sprites.
    ("sprite", {"path": "Sign", "classID": 212, "customType": 23, "attribute": "m_Sprite", "pptr": True},
     step_keys(2.0, 3.0, 0.45)),
]


def dot_png():
    """A 4 x 4 white RGBA image, the sprites' texture."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + b"\xff" * 16 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def binding_shared():
    cases = {"sampleRate": 30, "muscle": {
        "start": 0.0, "stop": 1.0, "curves": [c for _, _, c in BINDING_CASES],
        "bindings": [b for _, b, _ in BINDING_CASES],
        "pptrCurveMapping": [{"id": 20}, {"id": 21}, {"id": 31}, {"id": 32}]}}
    smile = {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "submeshes": [[0, 1, 2]],
             "bindposes": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]], "boneNames": ["Skin"],
             "boneWeights": [[1, 0, 0, 0, 0, 0, 0, 0]] * 3,
             "blendShapes": [{"name": "Smile", "frames": [{"weight": 100, "vertices": [[2, 0, 0.5, 0]]}]}]}
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}},
               mono_script(2, "Reader", "BindingCases"), mono_script(3, "Gauge", "BindingCases"),
               {"id": 10, "class": "AnimationClip", "fields": {"m_Name": "Cases"}, "clip": cases},
               {"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Cases"}, "controller": {
                   "parameters": [], "layers": [{"name": "Base", "stateMachine": 0, "motionSet": 0,
                                                 "defaultWeight": 1.0, "synced": False}],
                   "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [], "states": [
                       {"name": "Cases", "speed": 1.0, "cycleOffset": 0.0, "mirror": False, "loop": False,
                        "ikOnFeet": False, "trees": ["single:Cases"], "transitions": []}]}],
                   "clips": {"Cases": {"id": 10}}}},
               {"id": 15, "class": "Mesh", "fields": {"m_Name": "Smile"}, "mesh": smile}]
    for ident, name in ((20, "First"), (21, "Second")):
        objects.append({"id": ident, "class": "Material", "fields": {
            "m_Name": name, "m_Shader": {"file": "library/velto default resources", "id": 10753},
            "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": []}}})
    objects.append({"id": 30, "class": "Texture2D", "fields": {"m_Name": "Dot"},
                    "image": {"png": "Textures/Dot.png", "format": "RGBA32", "mipmaps": False}})
    for ident, name in ((31, "DotA"), (32, "DotB")):
        objects.append({"id": ident, "class": "Sprite", "fields": {"m_Name": name}, "sprite": {
            "texture": {"id": 30}, "pivot": {"x": 0.5, "y": 0.5}, "pixelsToUnits": 100, "mesh": "rect"}})
    objects[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in objects[1:]]
    return {"file": "sharedassets0.assets", "objects": objects}


def binding_main():
    objects = scene_managers("BindingCases")
    shared = lambda ident: {"file": "sharedassets0.assets", "id": ident}
    children = [("Lamp", [(108, {"class": "Light", "fields": {"m_Enabled": True, "m_Type": 2, "m_Intensity": 1.0,
                                                              "m_Color": {"r": 1, "g": 0.5, "b": 1, "a": 1}}})]),
                ("Box", [(33, {"class": "MeshFilter", "fields": {"m_Mesh": shared(15)}}),
                         (23, {"class": "MeshRenderer", "fields": {
                             "m_Enabled": True, "m_Materials": [shared(20), shared(20)]}})]),
                ("Skin", [(137, {"class": "SkinnedMeshRenderer", "fields": {
                    "m_Enabled": False, "m_Mesh": shared(15), "m_Materials": [shared(20)],
                    "m_Bones": [{"id": 131}]}})]),
                ("Flag", []),
                ("Brain", [(114, {"class": "MonoBehaviour", "fields": {
                    "m_Enabled": True, "m_Script": shared(3), "level": 0.0}})]),
                ("Sign", [(212, {"class": "SpriteRenderer", "fields": {
                    "m_Enabled": True, "m_Sprite": shared(31), "m_Materials": [shared(20)]}})])]
    root_components = [(4, 101), (95, 102), (114, 103)]
    objects += [game_object(100, "Rig", root_components),
                transform(101, 100, children=[111 + 10 * i for i in range(len(children))]),
                {"id": 102, "class": "Animator", "fields": {
                    "m_GameObject": {"id": 100}, "m_Enabled": True, "m_Avatar": None,
                    "m_Controller": shared(5), "m_CullingMode": 0, "m_UpdateMode": 0, "m_ApplyRootMotion": False,
                    "m_HasTransformHierarchy": True, "m_AllowConstantClipSamplingOptimization": True}},
                {"id": 103, "class": "MonoBehaviour", "fields": {
                    "m_GameObject": {"id": 100}, "m_Enabled": True, "m_Script": shared(2)}}]
    for i, (name, components) in enumerate(children):
        base = 110 + 10 * i
        listed = [(4, base + 1)] + [(cls, base + 2 + k) for k, (cls, _) in enumerate(components)]
        objects += [game_object(base, name, listed), transform(base + 1, base, father=101)]
        for k, (_, entry) in enumerate(components):
            entry = dict(entry, id=base + 2 + k)
            entry["fields"] = dict(entry["fields"], m_GameObject={"id": base})
            objects.append(entry)
    return {"objects": objects}


MANY_BONES = 20


def many_clip():
    """Bone i's position: x from i to i + 1, y 0.5 i, z from 1 to 0 over one
    second, looping."""
    curves, bindings = [], []
    for bone in range(MANY_BONES):
        curves += [line(float(bone), float(bone) + 1.0, 1.0), line(0.5 * bone, 0.5 * bone, 1.0),
                   line(1.0, 0.0, 1.0)]
        bindings.append({"path": "B%d" % bone, "attribute": "m_LocalPosition", "classID": 4})
    return {"sampleRate": 30, "muscle": {"start": 0.0, "stop": 1.0, "loop": True, "curves": curves,
                                         "bindings": bindings}}


def many_scene(folder, count):
    """Writes animator-many's sources for count characters into folder (the
    driver script copied beside them)."""
    import shutil
    objects = scene_managers("AnimatorMany")
    objects += [game_object(100, "Driver", [(4, 101), (114, 102)]), transform(101, 100),
                {"id": 102, "class": "MonoBehaviour", "fields": {
                    "m_GameObject": {"id": 100}, "m_Enabled": True,
                    "m_Script": {"file": "sharedassets0.assets", "id": 2}}}]
    for c in range(count):
        root = 1000 + c * (2 * MANY_BONES + 4)
        bones = [root + 4 + 2 * b for b in range(MANY_BONES)]
        objects += [game_object(root, "C%d" % c, [(4, root + 1), (95, root + 2)]),
                    transform(root + 1, root, position=(c % 40, 0, c // 40), children=[b + 1 for b in bones]),
                    animator(root + 2, root, None, 5)]
        for b, ident in enumerate(bones):
            objects += [game_object(ident, "B%d" % b, [(4, ident + 1)]), transform(ident + 1, ident, father=root + 1)]
    shared = {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 10}, {"id": 5}]}},
        mono_script(2, "ManyDriver", "AnimatorMany"),
        {"id": 10, "class": "AnimationClip", "fields": {"m_Name": "Walk"}, "clip": many_clip()},
        {"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Crowd"},
         "controller": one_state_controller("Walk", 10)}]}
    os.makedirs(folder, exist_ok=True)
    make_scenes.write(os.path.join(folder, "mainData.json"), {"objects": objects})
    make_scenes.write(os.path.join(folder, "sharedassets0.json"), shared)
    shutil.copytree(os.path.join(HERE, "animator-many", "AnimatorMany"), os.path.join(folder, "AnimatorMany"),
                    dirs_exist_ok=True)


WAVE_LENGTH = 2.0
# Muscle, value at 0 and 2 s, value at 1 s: moves in the picture's plane
# above all (arms up and down, elbows, a sideways spine and head, legs out,
# knees), a little out of it (spine forward, an arm and a leg forward).
WAVE_MUSCLES = [(36, 0.1, -0.6), (45, 0.3, -0.5), (37, 0.0, 0.25), (39, 0.2, -0.5), (48, -0.1, -0.7),
                (1, 0.0, 0.3), (0, 0.0, 0.2), (4, 0.1, -0.3), (10, -0.2, 0.4), (19, 0.0, 0.5), (27, 0.1, -0.4),
                (18, 0.0, 0.3), (21, 0.0, -0.5), (29, -0.2, -0.6), (23, 0.0, 0.4)]
# The body root held a little to the right and rolled 5 degrees about z;
# the clip keeps its original position and orientation, so the body stands
# there rather than at the motion's origin.
WAVE_CURVES = [
    ("RootT.x", 7, keys((0.0, 0.05, 0.0), (WAVE_LENGTH, 0.05, 0.0))),
    ("RootT.y", 8, keys((0.0, 0.95, 0.0), (WAVE_LENGTH, 0.95, 0.0))),
    ("RootT.z", 9, keys((0.0, 0.0, 0.0), (WAVE_LENGTH, 0.0, 0.0))),
    ("RootQ.x", 10, keys((0.0, 0.0, 0.0), (WAVE_LENGTH, 0.0, 0.0))),
    ("RootQ.y", 11, keys((0.0, 0.0, 0.0), (WAVE_LENGTH, 0.0, 0.0))),
    ("RootQ.z", 12, keys((0.0, 0.0436, 0.0), (WAVE_LENGTH, 0.0436, 0.0))),
    ("RootQ.w", 13, keys((0.0, 0.99905, 0.0), (WAVE_LENGTH, 0.99905, 0.0))),
] + [("Muscle %d" % m, 42 + m, keys((0.0, a, 0.0), (1.0, b, 0.0), (WAVE_LENGTH, a, 0.0)))
     for m, a, b in WAVE_MUSCLES]
# Marker squares: the bone, the centre's offset from the bone at rest, the
# colour. The squares face the camera (at -z) a little before the body.
SKINNED_MARKERS = [
    ("Hips", (0.0, -0.04, -0.1), [255, 0, 0, 255]), ("Chest", (0.0, 0.1, -0.1), [0, 255, 0, 255]),
    ("Head", (0.0, 0.1, -0.1), [0, 0, 255, 255]), ("LeftLowerArm", (-0.12, 0.0, -0.1), [255, 255, 0, 255]),
    ("RightLowerArm", (0.12, 0.0, -0.1), [255, 0, 255, 255]), ("LeftHand", (-0.08, 0.0, -0.1), [0, 255, 255, 255]),
    ("RightHand", (0.08, 0.0, -0.1), [255, 128, 0, 255]), ("LeftLowerLeg", (0.0, -0.2, -0.1), [128, 0, 255, 255]),
    ("RightLowerLeg", (0.0, -0.2, -0.1), [0, 128, 255, 255]), ("LeftFoot", (0.0, 0.02, -0.1), [255, 255, 255, 255]),
    ("RightFoot", (0.0, 0.02, -0.1), [128, 255, 0, 255])]
MARKER_HALF = 0.03
SKINNED_FRAMES = 40


def rest_positions(nodes):
    """Each node's position in the T-pose (rotations are all identity)."""
    out = []
    for node in nodes:
        base = [0.0, 0.0, 0.0] if node["parent"] < 0 else out[node["parent"]]
        out.append([b + t for b, t in zip(base, node["t"])])
    return out


def skinned_human_mesh(nodes):
    """The markers' squares, each bone of SKINNED_MARKERS one entry of the
    mesh's bones (bind poses moving the T-pose's bone to the origin)."""
    rest = rest_positions(nodes)
    names = [n["name"] for n in nodes]
    vertices, colours, weights, triangles, bindposes = [], [], [], [], []
    for k, (bone, offset, colour) in enumerate(SKINNED_MARKERS):
        at = rest[names.index(bone)]
        centre = [a + o for a, o in zip(at, offset)]
        first = len(vertices)
        for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            vertices.append([centre[0] + dx * MARKER_HALF, centre[1] + dy * MARKER_HALF, centre[2]])
            colours.append(colour)
            weights.append([1.0, 0.0, 0.0, 0.0, k, 0, 0, 0])
        triangles += [first, first + 1, first + 2, first, first + 2, first + 3]
        bindposes.append([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -at[0], -at[1], -at[2], 1])
    return {"vertices": vertices, "colors32": colours, "submeshes": [triangles], "bindposes": bindposes,
            "boneNames": [b for b, _, _ in SKINNED_MARKERS], "boneWeights": weights}


def skinned_human_scene():
    """(mainData, sharedassets0) of sarvel-skinned."""
    nodes = load_humanoid()
    objects = scene_managers("SarvelSkinned")
    objects[0] = {"id": 1, "class": "PlayerSettings", "fields": {
        "productName": "SarvelSkinned", "defaultScreenWidth": 320, "defaultScreenHeight": 240}}
    shared = lambda ident: {"file": "sharedassets0.assets", "id": ident}
    model = humanoid_objects(nodes)
    root, root_transform = model[0], model[1]
    root["fields"]["m_Name"] = "Hero"
    root["fields"]["m_Component"] += [{"first": 95, "second": {"id": 300}}, {"first": 114, "second": {"id": 301}}]
    root_transform["fields"]["m_LocalPosition"] = {"x": 0, "y": 0, "z": 0}
    root_transform["fields"]["m_Children"].append({"id": 311})
    ident = lambda i: HUMANOID_BASE + 2 * i + 2
    names = [n["name"] for n in nodes]
    objects += model
    objects += [
        animator(300, HUMANOID_BASE, 7, 5),
        {"id": 301, "class": "MonoBehaviour", "fields": {"m_GameObject": {"id": HUMANOID_BASE}, "m_Enabled": True,
                                                        "m_Script": shared(2)}},
        game_object(310, "Skin", [(4, 311), (137, 312)]), transform(311, 310, father=HUMANOID_BASE + 1),
        {"id": 312, "class": "SkinnedMeshRenderer", "fields": {
            "m_GameObject": {"id": 310}, "m_Enabled": True, "m_Mesh": shared(4), "m_Materials": [shared(8)],
            "m_Bones": [{"id": ident(names.index(b)) + 1} for b, _, _ in SKINNED_MARKERS],
            "m_UpdateWhenOffscreen": True}},
        # Looking down +z at the figure: 120 pixels a unit on 320 x 240.
        game_object(170, "Camera", [(4, 171), (20, 172), (114, 173)]),
        transform(171, 170, position=(0, 0.9, -10)),
        {"id": 172, "class": "Camera", "fields": {
            "m_GameObject": {"id": 170}, "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
            "near clip plane": 0.3, "far clip plane": 100, "orthographic": True, "orthographic size": 1}},
        {"id": 173, "class": "MonoBehaviour", "fields": {"m_GameObject": {"id": 170}, "m_Enabled": True,
                                                        "m_Script": shared(3)}}]
    wave = human_clip(WAVE_CURVES, WAVE_LENGTH)
    wave["muscle"].update(keepOriginalOrientation=True, keepOriginalPositionY=True, keepOriginalPositionXZ=True)
    assets = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}},
              mono_script(2, "PoseTimer", "SarvelSkinned"), mono_script(3, "DrawnFrames", "SarvelSkinned"),
              {"id": 4, "class": "Mesh", "fields": {"m_Name": "Markers"}, "mesh": skinned_human_mesh(nodes)},
              {"id": 10, "class": "AnimationClip", "fields": {"m_Name": "Wave"}, "clip": wave},
              {"id": 5, "class": "AnimatorController", "fields": {"m_Name": "Wave"},
               "controller": one_state_controller("Wave", 10)},
              # No twist: each limb bone keeps its muscles' rotation.
              {"id": 7, "class": "Avatar", "fields": {"m_Name": "Humanoid"}, "avatar": {
                  "root": {"file": "mainData", "id": HUMANOID_BASE}, "type": "human",
                  "armTwist": 0.0, "foreArmTwist": 0.0, "upperLegTwist": 0.0, "legTwist": 0.0,
                  "human": [{"bone": n["name"], "human": n["name"]} for n in nodes]}},
              {"id": 8, "class": "Material", "fields": {
                  "m_Name": "Markers", "m_Shader": {"file": "library/velto default resources", "id": 10753},
                  "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": []}}}]
    assets[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in assets[1:]]
    return {"objects": objects}, {"file": "sharedassets0.assets", "objects": assets}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    controller, trees = load_sources()
    fsm = os.path.join(folder, "animator-fsm")
    os.makedirs(os.path.join(fsm, "AnimatorFsm"), exist_ok=True)
    make_scenes.write(os.path.join(fsm, "sharedassets0.json"), fsm_shared(controller, trees))
    make_scenes.write(os.path.join(fsm, "mainData.json"), fsm_main())
    with open(os.path.join(fsm, "AnimatorFsm", "FsmTimeline.cs"), "w") as f:
        f.write(fsm_timeline(controller))
    root = os.path.join(folder, "animator-root")
    os.makedirs(os.path.join(root, "AnimatorRoot"), exist_ok=True)
    make_scenes.write(os.path.join(root, "sharedassets0.json"), root_shared())
    make_scenes.write(os.path.join(root, "mainData.json"), root_main())
    human = os.path.join(folder, "animator-human")
    os.makedirs(os.path.join(human, "AnimatorHuman"), exist_ok=True)
    make_scenes.write(os.path.join(human, "sharedassets0.json"), human_shared())
    make_scenes.write(os.path.join(human, "mainData.json"), human_main())
    optimised = os.path.join(folder, "animator-optimised")
    os.makedirs(os.path.join(optimised, "AnimatorOptimised"), exist_ok=True)
    main_sources, shared_sources = optimised_scene()
    make_scenes.write(os.path.join(optimised, "mainData.json"), main_sources)
    make_scenes.write(os.path.join(optimised, "sharedassets0.json"), shared_sources)
    bindings = os.path.join(folder, "binding-cases")
    os.makedirs(os.path.join(bindings, "BindingCases"), exist_ok=True)
    make_scenes.write(os.path.join(bindings, "sharedassets0.json"), binding_shared())
    make_scenes.write(os.path.join(bindings, "mainData.json"), binding_main())
    os.makedirs(os.path.join(bindings, "Textures"), exist_ok=True)
    with open(os.path.join(bindings, "Textures", "Dot.png"), "wb") as f:
        f.write(dot_png())
    skinned = os.path.join(folder, "sarvel-skinned")
    os.makedirs(os.path.join(skinned, "SarvelSkinned"), exist_ok=True)
    main_sources, shared_sources = skinned_human_scene()
    make_scenes.write(os.path.join(skinned, "mainData.json"), main_sources)
    make_scenes.write(os.path.join(skinned, "sharedassets0.json"), shared_sources)
    return 0


if __name__ == "__main__":
    sys.exit(main())
