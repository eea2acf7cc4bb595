#!/usr/bin/env python3
"""Writes the terrain kit's test scenes as data builder sources.

    make_fixtures.py OUT

OUT/<scene>/ gets mainData.json, sharedassets0.json, edge.png, fill.png and
the probe scripts, compiled by the data builder into the scene's
Assembly-CSharp.dll against the kit; OUT/<scene>-layout.json is what the
oracles read. "terrain" carries the case table (the terrains the probe
builds) and the documents as TextAssets; "examples" is the example
components around a ground terrain, for `make play` and the frame oracle.

edge.png (256 x 64) holds four body tiles and a start and an end cap, 32
pixels wide each, every one a flat colour with a darker top row so that the
orientation shows; fill.png (64 x 64) a checker of four colours.
"""

import json
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tween", "tests", "scenes"))
from make_scenes import Scene, write_json  # noqa: E402

SCREEN = (960, 640)
ORTHO = 4.0
CAMERA = (2.0, 1.0, -10.0)
BACKGROUND = (0.0, 0.0, 0.0)
EDGE = (256, 64)
FILL = (64, 64)
EDGE_COLOURS = [(200, 60, 60), (60, 200, 60), (60, 60, 200), (200, 200, 60), (200, 60, 200), (60, 200, 200)]
FILL_COLOURS = {"ll": (250, 130, 20), "lr": (20, 130, 250), "ul": (130, 250, 20), "ur": (250, 20, 130)}


def edge_pixels():
    W, H = EDGE
    px = [[(0, 0, 0, 255)] * W for _ in range(H)]
    for tile, colour in enumerate(EDGE_COLOURS):
        for y in range(H):
            c = tuple(v // 2 for v in colour) if y == 0 else colour
            for x in range(32 * tile, 32 * tile + 32):
                px[y][x] = c + (255,)
    return W, H, px


def fill_pixels():
    W, H = FILL
    px = []
    for y in range(H):  # PNG rows run from the top
        row = []
        for x in range(W):
            key = ("u" if y < H // 2 else "l") + ("l" if x < W // 2 else "r")
            row.append(FILL_COLOURS[key] + (255,))
        px.append(row)
    return W, H, px


def write_png(path, W, H, px):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def body(i):
    return [32 * i, 0, 32, 64]


START_CAP = [128, 0, 32, 64]
END_CAP = [160, 0, 32, 64]

# Four descriptions in pixels: Top uses all four bodies; the walls and the
# ceiling one or two each, with their own depth and normal offsets.
MATERIAL = [
    {"direction": 0, "bodies": [body(0), body(1), body(2), body(3)], "depthOffset": 0.0, "normalOffset": 0.0,
     "capShift": 0.0, "startCap": START_CAP, "endCap": END_CAP},
    {"direction": 1, "bodies": [body(1)], "depthOffset": -0.1, "normalOffset": 0.1, "capShift": 0.0,
     "startCap": START_CAP, "endCap": END_CAP},
    {"direction": 2, "bodies": [body(2)], "depthOffset": -0.1, "normalOffset": -0.1, "capShift": 0.0,
     "startCap": START_CAP, "endCap": END_CAP},
    {"direction": 3, "bodies": [body(3), body(0)], "depthOffset": 0.1, "normalOffset": 0.0, "capShift": 0.1,
     "startCap": START_CAP, "endCap": END_CAP},
]
TOP_ONLY = [dict(MATERIAL[0])] + [dict(MATERIAL[0], direction=0) for _ in range(3)]

SQUARE = [[0, 0], [0, 2], [2, 2], [2, 0]]  # clockwise with y up: outside on the left
NOTCHED = [[0, 0], [0, 2], [1, 1.5], [2, 2], [2, 0]]

# Every terrain the probe builds. "fields" are the component's, by name
# (enums as integers); "at" is the object's position.
CASES = [
    {"name": "two-point", "points": [[0, 0], [4, 0]], "at": [-3, 3.5, 0], "fields": {"fillMode": 2}},
    {"name": "two-point-fill-only", "points": [[0, 0], [4, 0], [4, -1], [0, -1]], "closed": True,
     "fields": {"fillMode": 4}},
    {"name": "short", "points": [[0, 0], [0.2, 0]], "fields": {"fillMode": 2}},
    {"name": "square", "points": SQUARE, "closed": True, "fields": {"fillMode": 0}},
    {"name": "square-unsplit", "points": SQUARE, "closed": True, "fields": {"fillMode": 0, "splitCorners": False}},
    {"name": "smooth", "points": [[0, 0], [1, 0.5], [2, 0], [3, 0.4]], "fields": {"fillMode": 2, "smoothPath": True}},
    {"name": "overrides", "points": [[0, 0], [1, 0], [2, 0.2], [3, 0]], "fields": {"fillMode": 2, "centerRow": False},
     "overrides": [100, 3, 100, 100], "scales": [1, 0.5, 2, 1]},
    {"name": "closed-fill", "points": NOTCHED, "closed": True, "at": [2.5, -1, 0],
     "fields": {"fillMode": 0, "fillUVOffset": [0.1, 0.2]}},
    {"name": "skirt", "points": [[0, 2], [4, 2]], "fields": {"fillMode": 1, "fillBaseY": -1}},
    {"name": "inverted", "points": SQUARE, "closed": True, "fields": {"fillMode": 3}},
    {"name": "square-no-bottom", "points": SQUARE, "closed": True, "fields": {"fillMode": 0, "collidersBottom": False}},
    {"name": "offsets", "points": SQUARE, "closed": True, "scales": [1, 1, 2, 1],
     "fields": {"fillMode": 0, "colliderOffsets": [0.2, 0, 0, 0]}},
    {"name": "bands", "points": [[0, 0], [1, 0], [2, 1]], "fields": {"fillMode": 2, "colliderOffsets": [0.3, 0, 0, -0.2]}},
    {"name": "slab", "points": NOTCHED, "closed": True, "fields": {"fillMode": 0, "use3DCollider": True}},
    {"name": "slab-no-top", "points": NOTCHED, "closed": True,
     "fields": {"fillMode": 0, "use3DCollider": True, "collidersTop": False, "colliderDepth": 2}},
    {"name": "ground", "points": [[-3, -3], [-3, -2], [3, -2], [3, -3]], "closed": True, "at": [20, 0, 0],
     "fields": {"fillMode": 0}},
]

# The pixel cases, drawn in a frame of their own each: what the screenshot shows.
SHOW = ["two-point", "closed-fill"]


def managers():
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {
            "companyName": "Velto", "productName": "TerrainChecks",
            "defaultScreenWidth": SCREEN[0], "defaultScreenHeight": SCREEN[1]}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager"},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": [
            "VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp-firstpass.dll", "Assembly-CSharp.dll"]}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {
            "Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Terrain.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
        {"id": 16, "class": "RenderSettings", "fields": {
            "m_Fog": False, "m_AmbientLight": {"r": 1, "g": 1, "b": 1, "a": 1}}},
        {"id": 17, "class": "Physics2DSettings"},
    ]


def shared(ref):
    return {"file": "sharedassets0.assets", "id": ref}


# Each scene's script class and the probe files its folder gets.
SCENES = {
    "terrain": ("TerrainProbe", ["TerrainProbe", "TerrainFaults", "ProbeLog"]),
    "examples": ("TerrainExamples", ["TerrainExamples", "TerrainFaults", "TerrainStarter", "ProbeLog"]),
}


# Script classes the builder lays out in the examples scene, by asset id.
LAID_SCRIPTS = {"TerrainStarter": (3, "Assembly-CSharp.dll"), "Ridge2D_Path": (4, "Assembly-CSharp-firstpass.dll"),
                "Ridge2DT_PathTerrain": (5, "Assembly-CSharp-firstpass.dll"),
                "Ridge2DT_TerrainMaterial": (6, "Assembly-CSharp-firstpass.dll")}
# The laid terrain: checked like a case of the terrain scene's table.
LAID = {"name": "laid-square", "points": [[0, 0], [0, 2], [2, 2], [2, 0]], "closed": True, "at": [-4, 2, 0],
        "fields": {"fillMode": 0}}


def laid_terrain(scene):
    """A terrain material object and a terrain object as the builder lays
    them out from the kit's classes (enums as integers)."""
    def rect(r):
        return {"x": r[0], "y": r[1], "width": r[2], "height": r[3]}
    descriptions = [{"bodyRects": [rect(b) for b in d["bodies"]], "direction": d["direction"],
                     "depthOffset": d["depthOffset"], "normalOffset": d["normalOffset"],
                     "startCapRect": rect(d["startCap"]), "endCapRect": rect(d["endCap"]), "capShift": d["capShift"]}
                    for d in MATERIAL]
    scene.game_object("LaidMaterial", components=[(114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": shared(LAID_SCRIPTS["Ridge2DT_TerrainMaterial"][0]),
        "fillMaterial": shared(33), "edgeMaterial": shared(32), "segmentDescriptions": descriptions,
        "rectsInPixels": True})])
    material_id = scene.next_id - 1
    scene.game_object(LAID["name"], position=tuple(LAID["at"]), components=[
        (33, "MeshFilter", {}),
        (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False, "m_Materials": []}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(LAID_SCRIPTS["Ridge2D_Path"][0]),
                                "pathVerts": [{"x": p[0], "y": p[1]} for p in LAID["points"]], "closed": LAID["closed"]}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(LAID_SCRIPTS["Ridge2DT_PathTerrain"][0]),
                                "terrainMaterial": {"id": material_id}, "fillMode": LAID["fields"]["fillMode"]}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(LAID_SCRIPTS["TerrainStarter"][0])})])


def shared_assets(script_class, cases_text, documents_text, laid=False):
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}]}},
               {"id": 2, "class": "MonoScript", "fields": {
                   "m_Name": script_class, "m_ClassName": script_class, "m_Namespace": "",
                   "m_AssemblyName": "Assembly-CSharp.dll"}},
               {"id": 20, "class": "Shader", "tintora": "Sprites-Default.shader",
                "fields": {"m_Name": "Sprites/Default"}}]
    for texture_id, name, wrap in ((30, "edge", 1), (31, "fill", 0)):
        objects.append({"id": texture_id, "class": "Texture2D", "fields": {
            "m_Name": name, "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": wrap}},
            "image": {"png": name + ".png", "format": "RGBA32", "mipmaps": False}})
    for material_id, texture_id, name in ((32, 30, "edge"), (33, 31, "fill")):
        objects.append({"id": material_id, "class": "Material", "fields": {
            "m_Name": name, "m_Shader": {"id": 20},
            "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                "m_Texture": {"id": texture_id}, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
                "m_Floats": [], "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 1, "b": 1, "a": 1}}]}}})
    if laid:
        for name, (script_id, assembly) in LAID_SCRIPTS.items():
            objects.append({"id": script_id, "class": "MonoScript", "fields": {
                "m_Name": name, "m_ClassName": name, "m_Namespace": "", "m_AssemblyName": assembly}})
            objects[0]["fields"]["m_Assets"].append({"id": script_id})
    objects.append({"id": 40, "class": "TextAsset", "fields": {"m_Name": "Cases", "m_Script": cases_text}})
    objects.append({"id": 41, "class": "TextAsset", "fields": {"m_Name": "Documents", "m_Script": documents_text}})
    return {"file": "sharedassets0.assets", "objects": objects}


def documents():
    """Documents written by Python's json, read back by the probe."""
    path = {"closed": True, "points": [[0.5, 1.25], [3, -2], [1e-3, 7.5]]}
    settings = {"fillMode": "SkirtFill", "fillBaseY": -1.5, "fillZ": 0.25, "splitCorners": False,
                "smoothPath": True, "fillSpacing": 2, "edgeSubdivisions": 3, "centerRow": False,
                "pixelsPerUnit": 48, "tileRounding": 0.25, "vertexColor": "ff8000c0",
                "createTangents": True, "randomByWorldPosition": True, "edgeSlant": 0.125,
                "createCollider": False, "use3DCollider": True, "isTrigger": True,
                "smoothSphereCollisions": True, "fitColliderCorners": True, "cornerFitLimit": 1.5,
                "colliderDepth": 3, "fillUVOffset": {"x": 0.5, "y": -0.25},
                "colliderOffsets": {"0": 0.1, "1": 0.2, "2": 0.3, "3": 0.4},
                "collidersBottom": False, "collidersTop": True, "collidersLeft": False, "collidersRight": True,
                "directionOverrides": ["None", "Top", "Bottom"], "path": path}

    def rect(r):
        return {"x0": r[0], "y0": r[1], "x1": r[0] + r[2], "y1": r[1] + r[3]}
    material = {"fillMaterial": "fill", "edgeMaterial": "edge", "segments": [
        {"direction": d, "depthOffset": 0.5 * d, "normalOffset": -0.25, "capShift": 0.125,
         "startCap": rect([0.125, 0.25, 0.375, 0.5]), "endCap": rect([0.625, 0, 0.125, 1]),
         "bodies": [rect([0.125 * k, 0.0, 0.125, 1.0]) for k in range(d + 1)]} for d in range(4)]}
    return {"path": path, "settings": settings, "material": material}


def write_scene(out, name):
    script_class, probes = SCENES[name]
    folder = os.path.join(out, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scene = Scene()
    scene.objects = managers()
    scene.game_object("Camera", position=CAMERA, components=[(20, "Camera", {
        "m_Enabled": True, "m_ClearFlags": 2,
        "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
        "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
        "orthographic": True, "orthographic size": ORTHO, "m_Depth": 0,
        "m_CullingMask": {"m_Bits": 4294967295}})])
    for o in scene.objects:
        if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Camera":
            o["fields"]["m_Tag"] = 5  # MainCamera
    fields = {"m_Enabled": True, "m_Script": shared(2), "edgeMaterial": shared(32), "fillMaterial": shared(33)}
    if name == "terrain":
        fields.update({"cases": shared(40), "documents": shared(41)})
    scene.game_object("Probe", components=[(114, "MonoBehaviour", fields)])
    if name == "examples":
        laid_terrain(scene)
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    layout = {"cases": CASES, "laid": LAID, "material": MATERIAL, "top_only": TOP_ONLY, "show": SHOW, "edge": EDGE, "fill": FILL,
              "screen": SCREEN, "ortho": ORTHO, "camera": CAMERA, "background": BACKGROUND,
              "edge_colours": EDGE_COLOURS, "fill_colours": FILL_COLOURS}
    cases_text = json.dumps({"cases": CASES, "material": MATERIAL, "show": SHOW})
    documents_text = json.dumps(documents())
    write_json(os.path.join(folder, "sharedassets0.json"), shared_assets(script_class, cases_text, documents_text, laid=name == "examples"))
    write_json(os.path.join(out, name + "-layout.json"), layout)
    write_json(os.path.join(out, name + "-documents.json"), documents())
    write_png(os.path.join(folder, "edge.png"), *edge_pixels())
    write_png(os.path.join(folder, "fill.png"), *fill_pixels())
    # Main's sprite shader (texture times vertex colour), beside the sources that name it.
    shutil.copy(os.path.join(HERE, "..", "..", "..", "Assets", "Shaders", "Sprites-Default.shader"), folder)
    scripts = os.path.join(folder, "Probe")
    os.makedirs(scripts)
    for probe in probes:
        shutil.copy(os.path.join(HERE, "probes", probe + ".cs"), scripts)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in SCENES:
        write_scene(out, name)
    with open(os.path.join(out, "scenes.stamp"), "w") as stamp:
        stamp.write("\n".join(SCENES) + "\n")


if __name__ == "__main__":
    main()
