#!/usr/bin/env python3
"""Writes the legacy animation scenes' sources (mainData.json and
sharedassets0.json of legacy-anim/ and legacy-skinned/). legacy-anim: a figure whose Animation component has
the clips Walk and Run (loops), Wave (once, with a float curve on a script
field), Breathe (played additively), Bounce (ping-pong) and Hold (clamp
forever), and the driver script that issues the commands. Clip times lie off
the 1/60 s frame grid so that no comparison of the run sits on a frame.
legacy-skinned: a strip skinned to a chain of four bones, bent by a legacy
clip, with four coloured marker squares among its triangles.

    make_scenes.py [OUTPUT-FOLDER]
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def axis_quaternion(axis, degrees):
    q = [0.0, 0.0, 0.0, math.cos(math.radians(degrees) / 2)]
    q["xyz".index(axis)] = math.sin(math.radians(degrees) / 2)
    return [round(c, 7) for c in q]


def keys(*pairs):
    return [{"t": t, "v": v} for t, v in pairs]


def rotation(path, axis, *pairs):
    return {"path": path, "keys": keys(*[(t, axis_quaternion(axis, d)) for t, d in pairs])}


SCRIPT_GLOW = {"file": "sharedassets0.assets", "id": 3}

CLIPS = [
    ("Walk", {
        "wrapMode": 2,
        "positions": [{"path": "Hips", "keys": keys((0.0, [0, 1, 0]), (0.52, [0.1, 1.05, 0]), (1.05, [0, 1, 0]))}],
        "scales": [{"path": "Hips/Spine", "keys": keys((0.0, [1, 1, 1]), (1.05, [1, 1, 1]))}],
        "rotations": [rotation("Hips/Spine", "z", (0.0, 0), (0.52, 8), (1.05, 0)),
                      rotation("Hips/Spine/Arm", "x", (0.0, -25), (0.52, 25), (1.05, -25))],
        "events": [{"time": 0.0, "function": "OnStep", "int": 1}, {"time": 0.51, "function": "OnStep", "int": 2}],
    }),
    ("Run", {
        "wrapMode": 2,
        "positions": [{"path": "Hips", "keys": keys((0.0, [0, 1, 0]), (0.33, [0, 1.12, 0.05]), (0.65, [0, 1, 0]))}],
        "scales": [{"path": "Hips/Spine", "keys": keys((0.0, [1, 1, 1]), (0.65, [1, 1, 1]))}],
        "rotations": [rotation("Hips/Spine", "x", (0.0, 10), (0.33, 14), (0.65, 10)),
                      rotation("Hips/Spine/Arm", "x", (0.0, -50), (0.33, 45), (0.65, -50))],
        "events": [{"time": 0.31, "function": "OnStep", "int": 3}],
    }),
    ("Wave", {
        "wrapMode": 1,
        # The arm passes 180 degrees about z, so neighbouring keys change sign.
        "rotations": [rotation("Hips/Spine/Arm", "z", (0.0, 0), (0.4, 100), (0.8, 190), (1.22, 0)),
                      rotation("Hips/Spine/Arm/Hand", "y", (0.0, 0), (0.61, 30), (1.22, 0))],
        # Outside the mixing transform: the state leaves it alone.
        "positions": [{"path": "Hips/Spine/Head", "keys": keys((0.0, [0, 0.6, 0]), (0.6, [0, 0.7, 0.1]),
                                                                (1.22, [0, 0.6, 0]))}],
        "floats": [{"path": "Lamp", "classID": 114, "attribute": "level", "script": SCRIPT_GLOW,
                    "keys": keys((0.0, 0.0), (0.6, 1.0), (1.22, 0.2))}],
        "events": [{"time": 0.61, "function": "OnWave", "string": "hello"},
                   {"time": 1.22, "function": "OnWaveEnd"}],
    }),
    ("Breathe", {
        "wrapMode": 2,
        "scales": [{"path": "Hips/Spine", "keys": keys((0.0, [1, 1, 1]), (1.01, [1, 1.06, 1.02]), (2.03, [1, 1, 1]))}],
        "rotations": [rotation("Hips/Spine", "x", (0.0, 0), (1.01, 6), (2.03, 0))],
        "events": [{"time": 1.0, "function": "OnBreath", "float": 0.5}],
    }),
    ("Bounce", {
        "wrapMode": 4,
        "positions": [{"path": "Hips/Spine/Head", "keys": [
            {"t": 0.0, "v": [0, 0.6, 0], "in": [0, 0, 0], "out": [0, 0, 0]},
            {"t": 0.83, "v": [0, 0.75, 0], "in": [0, 0, 0], "out": [0, 0, 0]}]}],
        "events": [{"time": 0.41, "function": "OnMid", "float": 0.25},
                   {"time": 0.83, "function": "OnTop", "float": 0.83}],
    }),
    ("Hold", {
        "wrapMode": 8,
        "scales": [{"path": "Hips", "keys": keys((0.0, [1, 1, 1]), (0.53, [1.2, 0.9, 1.2]))}],
        "rotations": [rotation("Hips", "y", (0.0, 0), (0.53, 40))],
    }),
]

# name, parent, local position, components beyond the Transform.
HIERARCHY = [
    ("Hero", None, [0, 0, 0]),
    ("Hips", "Hero", [0, 1, 0]),
    ("Spine", "Hips", [0, 0.5, 0]),
    ("Arm", "Spine", [0.3, 0.4, 0]),
    ("Hand", "Arm", [0.3, 0, 0]),
    ("Head", "Spine", [0, 0.6, 0]),
    ("Lamp", "Hero", [1, 0, 0]),
]

MANAGERS = [
    {"id": 1, "class": "PlayerSettings", "fields": {"productName": "LegacyAnimation"}},
    {"id": 2, "class": "InputManager"},
    {"id": 3, "class": "TagManager"},
    {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll",
                                                                      "Assembly-CSharp.dll"]}},
    {"id": 7, "class": "GraphicsSettings"},
    {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1,
                                                 "m_TimeScale": 1}},
    {"id": 9, "class": "DelayedCallManager"},
    {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/LegacyAnimation.scene"]}},
    {"id": 12, "class": "QualitySettings"},
    {"id": 13, "class": "ResourceManager", "fields": {}},
]


def main_data(clip_ids):
    objects = list(MANAGERS)
    ids = {}
    next_id = 100
    for name, _, _ in HIERARCHY:
        ids[name] = (next_id, next_id + 1)
        next_id += 2
    extra = {"Hero": [(111, "animation"), (114, "driver")], "Lamp": [(114, "glow")]}
    for name, _, _ in HIERARCHY:
        for _, kind in extra.get(name, []):
            ids[(name, kind)] = next_id
            next_id += 1
    for name, parent, position in HIERARCHY:
        game_object, transform = ids[name]
        components = [{"first": 4, "second": {"id": transform}}]
        components += [{"first": cls, "second": {"id": ids[(name, kind)]}} for cls, kind in extra.get(name, [])]
        objects.append({"id": game_object, "class": "GameObject",
                        "fields": {"m_Name": name, "m_IsActive": True, "m_Component": components}})
        fields = {"m_GameObject": {"id": game_object},
                  "m_LocalPosition": dict(zip("xyz", position)),
                  "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                  "m_LocalScale": {"x": 1, "y": 1, "z": 1},
                  "m_Children": [{"id": ids[child][1]} for child, p, _ in HIERARCHY if p == name]}
        if parent is not None:
            fields["m_Father"] = {"id": ids[parent][1]}
        objects.append({"id": transform, "class": "Transform", "fields": fields})
    hero = ids["Hero"][0]
    objects.append({"id": ids[("Hero", "animation")], "class": "Animation", "fields": {
        "m_GameObject": {"id": hero}, "m_Enabled": True,
        "m_Animations": [{"file": "sharedassets0.assets", "id": i} for i in clip_ids],
        "m_WrapMode": 0, "m_PlayAutomatically": False, "m_AnimatePhysics": False, "m_CullingType": 0}})
    objects.append({"id": ids[("Hero", "driver")], "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": hero}, "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": 2}}})
    objects.append({"id": ids[("Lamp", "glow")], "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": ids["Lamp"][0]}, "m_Enabled": True, "m_Script": SCRIPT_GLOW, "level": 0.0}})
    return {"objects": objects}


def shared_assets():
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}]}}]
    for ident, name in ((2, "LegacyDriver"), (3, "Glow")):
        objects.append({"id": ident, "class": "MonoScript", "fields": {
            "m_Name": name, "m_ClassName": name, "m_Namespace": "LegacyAnim",
            "m_AssemblyName": "Assembly-CSharp.dll"}})
    clip_ids = []
    for index, (name, clip) in enumerate(CLIPS):
        ident = 10 + index
        clip_ids.append(ident)
        objects.append({"id": ident, "class": "AnimationClip", "fields": {"m_Name": name}, "clip": clip})
    objects[0]["fields"]["m_Assets"] += [{"id": i} for i in clip_ids]
    return {"file": "sharedassets0.assets", "objects": objects}, clip_ids


def script_scene(class_name, namespace, product):
    """(mainData, sharedassets0) of a scene of one game object with one
    script of the game's assembly, for checks that run a script alone."""
    managers = [dict(m) for m in MANAGERS]
    managers[0] = {"id": 1, "class": "PlayerSettings", "fields": {"productName": product}}
    main = {"objects": managers + [
        {"id": 100, "class": "GameObject", "fields": {"m_Name": class_name, "m_IsActive": True, "m_Component": [
            {"first": 4, "second": {"id": 101}}, {"first": 114, "second": {"id": 102}}]}},
        {"id": 101, "class": "Transform", "fields": {"m_GameObject": {"id": 100}}},
        {"id": 102, "class": "MonoBehaviour", "fields": {"m_GameObject": {"id": 100}, "m_Enabled": True,
                                                         "m_Script": {"file": "sharedassets0.assets", "id": 2}}}]}
    assets = {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}]}},
        {"id": 2, "class": "MonoScript", "fields": {"m_Name": class_name, "m_ClassName": class_name,
                                                    "m_Namespace": namespace, "m_AssemblyName": "Assembly-CSharp.dll"}}]}
    return main, assets


# The skinned strip: bones up the y axis one unit apart, a strip 0.4 wide
# from y = 0 to 4 in rows half a unit apart, each vertex weighted between
# the bones below and above it; marker squares 0.2 wide whose four corners
# share their centre's weights, so they move as one affine piece.
STRIP_BONES = ["Bone0", "Bone0/Bone1", "Bone0/Bone1/Bone2", "Bone0/Bone1/Bone2/Bone3"]
STRIP_MARKERS = [((0.0, 0.75), [255, 0, 0, 255]), ((0.0, 1.5), [0, 255, 0, 255]),
                 ((0.0, 2.25), [0, 0, 255, 255]), ((0.0, 3.5), [255, 255, 0, 255])]
STRIP_GREY = [96, 96, 96, 255]
BEND = {"wrapMode": 2, "rotations": [
    rotation("Bone0/Bone1", "z", (0.0, 0), (1.0, 25), (2.0, 0)),
    rotation("Bone0/Bone1/Bone2", "z", (0.0, 0), (1.0, -35), (2.0, 0)),
    rotation("Bone0/Bone1/Bone2/Bone3", "z", (0.0, 0), (1.0, 40), (2.0, 0))]}


def strip_weights(y):
    """The bone weight row (four weights, four bone indices) of height y."""
    below = min(int(math.floor(y)), len(STRIP_BONES) - 1)
    above = min(below + 1, len(STRIP_BONES) - 1)
    share = y - below if above != below else 0.0
    return [1.0 - share, share, 0.0, 0.0, below, above, 0, 0]


def strip_mesh():
    vertices, colours, weights, triangles = [], [], [], []
    for row in range(9):
        y = row * 0.5
        for x in (-0.2, 0.2):
            vertices.append([x, y, 0.0])
            colours.append(STRIP_GREY)
            weights.append(strip_weights(y))
        if row > 0:
            a = 2 * (row - 1)
            triangles += [a, a + 2, a + 1, a + 1, a + 2, a + 3]
    # The markers come last, so they are drawn over the strip.
    for (cx, cy), colour in STRIP_MARKERS:
        first = len(vertices)
        for dx, dy in ((-0.1, -0.1), (0.1, -0.1), (0.1, 0.1), (-0.1, 0.1)):
            vertices.append([cx + dx, cy + dy, 0.0])
            colours.append(colour)
            weights.append(strip_weights(cy))
        triangles += [first, first + 1, first + 2, first, first + 2, first + 3]
    # The bones rest at (0, i, 0) unrotated: each bind pose moves down by i.
    bindposes = [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -i, 0, 1] for i in range(len(STRIP_BONES))]
    return {"vertices": vertices, "colors32": colours, "submeshes": [triangles],
            "bindposes": bindposes, "boneNames": [p.split("/")[-1] for p in STRIP_BONES], "boneWeights": weights}


def skinned_scene():
    """(mainData, sharedassets0) of legacy-skinned."""
    managers = [dict(m) for m in MANAGERS]
    managers[0] = {"id": 1, "class": "PlayerSettings", "fields": {
        "productName": "LegacySkinned", "defaultScreenWidth": 320, "defaultScreenHeight": 240}}
    managers[-3] = {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/LegacySkinned.scene"]}}
    shared = {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": i} for i in (2, 3, 4, 5, 6)]}},
        {"id": 2, "class": "MonoScript", "fields": {"m_Name": "StripTimer", "m_ClassName": "StripTimer",
                                                    "m_Namespace": "LegacySkinned",
                                                    "m_AssemblyName": "Assembly-CSharp.dll"}},
        {"id": 3, "class": "AnimationClip", "fields": {"m_Name": "Bend"}, "clip": BEND},
        {"id": 4, "class": "Mesh", "fields": {"m_Name": "Strip"}, "mesh": strip_mesh()},
        {"id": 5, "class": "Material", "fields": {
            "m_Name": "Strip", "m_Shader": {"file": "library/velto default resources", "id": 10753},
            "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": []}}},
        {"id": 6, "class": "MonoScript", "fields": {"m_Name": "DrawnFrames", "m_ClassName": "DrawnFrames",
                                                    "m_Namespace": "LegacySkinned",
                                                    "m_AssemblyName": "Assembly-CSharp.dll"}}]}

    objects = managers
    # name, id, parent id, local position, extra components (class ID, entry)
    bones = [("Bone%d" % i, 200 + 10 * i, 180 if i == 0 else 200 + 10 * (i - 1), [0, 0 if i == 0 else 1, 0])
             for i in range(len(STRIP_BONES))]
    nodes = [("Rig", 180, None, [0, 0, 0]), ("Strip", 190, 180, [0, 0, 0])] + bones
    children = {}
    for name, ident, parent, _ in nodes:
        children.setdefault(parent, []).append(ident + 1)
    extra = {
        "Rig": [(111, {"id": 183, "class": "Animation", "fields": {
            "m_Enabled": True, "m_Animations": [{"file": "sharedassets0.assets", "id": 3}],
            "m_WrapMode": 0, "m_PlayAutomatically": False, "m_AnimatePhysics": False, "m_CullingType": 0}}),
                (114, {"id": 184, "class": "MonoBehaviour", "fields": {
                    "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": 2}}})],
        "Strip": [(137, {"id": 193, "class": "SkinnedMeshRenderer", "fields": {
            "m_Enabled": True, "m_Mesh": {"file": "sharedassets0.assets", "id": 4},
            "m_Materials": [{"file": "sharedassets0.assets", "id": 5}],
            "m_Bones": [{"id": ident + 1} for _, ident, _, _ in bones], "m_UpdateWhenOffscreen": True}})],
    }
    for name, ident, parent, position in nodes:
        components = [{"first": 4, "second": {"id": ident + 1}}]
        components += [{"first": cls, "second": {"id": entry["id"]}} for cls, entry in extra.get(name, [])]
        objects.append({"id": ident, "class": "GameObject",
                        "fields": {"m_Name": name, "m_IsActive": True, "m_Component": components}})
        fields = {"m_GameObject": {"id": ident}, "m_LocalPosition": dict(zip("xyz", position)),
                  "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "m_LocalScale": {"x": 1, "y": 1, "z": 1},
                  "m_Children": [{"id": c} for c in children.get(ident, [])]}
        if parent is not None:
            fields["m_Father"] = {"id": parent + 1}
        objects.append({"id": ident + 1, "class": "Transform", "fields": fields})
        for _, entry in extra.get(name, []):
            entry["fields"]["m_GameObject"] = {"id": ident}
            objects.append(entry)
    # Looking down +z at the strip's middle: 40 pixels a unit on 320 x 240.
    objects += [
        {"id": 170, "class": "GameObject", "fields": {"m_Name": "Camera", "m_IsActive": True, "m_Component": [
            {"first": 4, "second": {"id": 171}}, {"first": 20, "second": {"id": 172}},
            {"first": 114, "second": {"id": 173}}]}},
        {"id": 171, "class": "Transform", "fields": {"m_GameObject": {"id": 170},
                                                     "m_LocalPosition": {"x": 0, "y": 2, "z": -10}}},
        {"id": 172, "class": "Camera", "fields": {
            "m_GameObject": {"id": 170}, "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
            "near clip plane": 0.3, "far clip plane": 100, "orthographic": True, "orthographic size": 3}},
        {"id": 173, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": 170}, "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": 6}}}]
    return {"objects": objects}, shared


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "legacy-anim")
    os.makedirs(folder, exist_ok=True)
    assets, clip_ids = shared_assets()
    write(os.path.join(folder, "sharedassets0.json"), assets)
    write(os.path.join(folder, "mainData.json"), main_data(clip_ids))
    skinned = os.path.join(os.path.dirname(folder), "legacy-skinned")
    os.makedirs(skinned, exist_ok=True)
    main_sources, shared_sources = skinned_scene()
    write(os.path.join(skinned, "mainData.json"), main_sources)
    write(os.path.join(skinned, "sharedassets0.json"), shared_sources)
    return 0


if __name__ == "__main__":
    sys.exit(main())
