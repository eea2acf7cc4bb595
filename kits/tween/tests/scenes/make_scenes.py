#!/usr/bin/env python3
"""Writes the tweening library's test scenes as data builder sources.

    make_scenes.py OUT [SCENE...]

OUT/<scene>/ gets mainData.json, sharedassets0.json, the scene's probe
scripts (compiled by the data builder into its own Assembly-CSharp.dll
against Twine.dll) and the flat shader. The case table of a scene is
cases/<scene>.json, carried as a TextAsset the probe reads; the oracles read
the same file.

Every scene but bench-tweens holds the same objects: an orthographic camera
over a flat clear colour, a quad drawn with a material that has _Color and
the float _Glow, transforms to move, and script objects with fields and
properties of every member type the tweens reach. bench-tweens holds the
camera, the quad, 10,000 transforms and its probe, which tweens them all.
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "cases")
PROBES = os.path.join(HERE, "probes")

# What the oracles need to know of the scene; scene.json beside the sources repeats it.
SCREEN = (320, 240)
BACKGROUND = (0.1, 0.2, 0.3)
CAMERA_Z = -10.0
ORTHO_SIZE = 5.0
QUAD_SCALE = 2.0
MOVERS = 32
MEMBER_OBJECTS = 8
BENCH_TRANSFORMS = 10000

SHARED_PROBE_SCRIPTS = ["CaseTable.cs", "ProbeLog.cs", "Members.cs"]
# scene -> (probe class, its scripts beyond the shared ones, case table)
SCENES = {
    "tweens": ("TweenProbe", ["TweenProbe.cs", "CaseProbe.cs", "TweenCase.cs", "CaseValues.cs"], "tweens.json"),
    "sequences": ("SequenceProbe", ["SequenceProbe.cs", "CaseProbe.cs", "TweenCase.cs", "CaseValues.cs"], "sequences.json"),
    "paths": ("PathProbe", ["PathProbe.cs", "CaseProbe.cs", "TweenCase.cs", "CaseValues.cs"], "paths.json"),
    "eases": ("EaseLinesProbe", ["EaseLinesProbe.cs", "../../ease/EaseLines.cs"], None),
    "bench-tweens": ("BenchProbe", ["BenchProbe.cs"], None),
}


def managers():
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {
            "companyName": "Velto", "productName": "TweenChecks",
            "defaultScreenWidth": SCREEN[0], "defaultScreenHeight": SCREEN[1]}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager"},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": [
            "VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp.dll", "Twine.dll"]}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {
            "Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Tweens.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
        {"id": 16, "class": "RenderSettings", "fields": {
            "m_Fog": False, "m_AmbientLight": {"r": 1, "g": 1, "b": 1, "a": 1}}},
    ]


class Scene:
    def __init__(self):
        self.objects = managers()
        self.next_id = 100

    def take(self):
        self.next_id += 1
        return self.next_id - 1

    def game_object(self, name, position=(0, 0, 0), scale=(1, 1, 1), components=()):
        """components: (class ID, class name, fields) after the Transform."""
        game_object = self.take()
        transform = self.take()
        ids = [self.take() for _ in components]
        self.objects.append({"id": game_object, "class": "GameObject", "fields": {
            "m_Name": name, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}] +
                           [{"first": c[0], "second": {"id": i}} for c, i in zip(components, ids)]}})
        self.objects.append({"id": transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": game_object},
            "m_LocalPosition": dict(zip("xyz", position)),
            "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "m_LocalScale": dict(zip("xyz", scale))}})
        for (_, cls, fields), object_id in zip(components, ids):
            entry = {"m_GameObject": {"id": game_object}}
            entry.update(fields)
            self.objects.append({"id": object_id, "class": cls, "fields": entry})


def script(asset_id):
    return {"file": "sharedassets0.assets", "id": asset_id}


def camera(scene):
    scene.game_object("Camera", position=(0, 0, CAMERA_Z), components=[(20, "Camera", {
        "m_Enabled": True, "m_ClearFlags": 2,
        "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
        "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
        "orthographic": True, "orthographic size": ORTHO_SIZE, "m_Depth": 0,
        "m_CullingMask": {"m_Bits": 4294967295}})])


def tween_objects(scene, probe_class):
    camera(scene)
    quad(scene)
    for index in range(MOVERS):
        scene.game_object("Mover%d" % index)
    for index in range(MEMBER_OBJECTS):
        scene.game_object("Members%d" % index, components=[(114, "MonoBehaviour", {
            "m_Enabled": True, "m_Script": script(3)})])
    probe_fields = {"m_Enabled": True, "m_Script": script(2)}
    if probe_class != "EaseLinesProbe":
        probe_fields["cases"] = script(40)
        probe_fields["quadMaterial"] = script(31)
    scene.game_object("Probe", components=[(114, "MonoBehaviour", probe_fields)])


def quad(scene):
    scene.game_object("Quad", scale=(QUAD_SCALE, QUAD_SCALE, 1), components=[
        (33, "MeshFilter", {"m_Mesh": script(30)}),
        (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                              "m_UseLightProbes": False, "m_Materials": [script(31)]})])


def bench_objects(scene):
    camera(scene)
    quad(scene)
    for index in range(BENCH_TRANSFORMS):
        scene.game_object("Bench%05d" % index)
    scene.game_object("Probe", components=[(114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": script(2), "quadMaterial": script(31)})])


def shared_assets(probe_class, case_text):
    objects = [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}]}},
        {"id": 2, "class": "MonoScript", "fields": {
            "m_Name": probe_class, "m_ClassName": probe_class, "m_Namespace": "",
            "m_AssemblyName": "Assembly-CSharp.dll"}},
        {"id": 3, "class": "MonoScript", "fields": {
            "m_Name": "Members", "m_ClassName": "Members", "m_Namespace": "",
            "m_AssemblyName": "Assembly-CSharp.dll"}},
        {"id": 20, "class": "Shader", "tintora": "Flat.shader", "fields": {"m_Name": "TweenChecks-Flat"}},
        {"id": 30, "class": "Mesh", "fields": {"m_Name": "Quad"}, "mesh": {
            "vertices": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [-0.5, 0.5, 0], [0.5, 0.5, 0]],
            "normals": [[0, 0, -1]] * 4,
            "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
            "submeshes": [[0, 2, 1, 2, 3, 1]]}},
        {"id": 31, "class": "Material", "fields": {
            "m_Name": "Flat", "m_Shader": script(20),
            "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [{"first": {"name": "_Glow"}, "second": 0}],
                                  "m_Colors": [{"first": {"name": "_Color"},
                                                "second": {"r": 1, "g": 1, "b": 1, "a": 1}}]}}},
    ]
    if case_text is not None:
        objects.append({"id": 40, "class": "TextAsset", "fields": {"m_Name": "Cases", "m_Script": case_text}})
    return {"file": "sharedassets0.assets", "objects": objects}


def write_json(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def copy_scripts(folder, names):
    scripts = os.path.join(folder, "Probe")
    os.makedirs(scripts, exist_ok=True)
    for name in names:
        shutil.copy(os.path.join(PROBES, name), os.path.join(scripts, os.path.basename(name)))


def write_scene(out, name, probe_class, scripts, case_table):
    folder = os.path.join(out, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scene = Scene()
    if name == "bench-tweens":
        bench_objects(scene)
    else:
        tween_objects(scene, probe_class)
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    case_text = None
    if case_table:
        with open(os.path.join(CASES, case_table)) as source:
            case_text = source.read()
    write_json(os.path.join(folder, "sharedassets0.json"), shared_assets(probe_class, case_text))
    shutil.copy(os.path.join(HERE, "Flat.shader"), os.path.join(folder, "Flat.shader"))
    copy_scripts(folder, SHARED_PROBE_SCRIPTS + scripts)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    names = sys.argv[2:] or list(SCENES)
    for name in names:
        probe_class, scripts, case_table = SCENES[name]
        write_scene(out, name, probe_class, scripts, case_table)
    with open(os.path.join(out, "scene.json"), "w") as out_file:
        json.dump({"screen": SCREEN, "background": BACKGROUND, "camera_z": CAMERA_Z, "ortho_size": ORTHO_SIZE,
                   "quad_scale": QUAD_SCALE}, out_file)


if __name__ == "__main__":
    main()
