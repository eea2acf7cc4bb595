#!/usr/bin/env python3
"""Writes the sprite toolkit's test scenes as data builder sources.

    make_fixtures.py OUT [SCENE...]

OUT/<scene>/ gets mainData.json, sharedassets0.json, the atlas PNG (zlib
only), the probe scripts (compiled by the data builder into the scene's
Assembly-CSharp.dll against the kit) and OUT/<scene>-layout.json, what the
oracles need to know of the scene beside the builder's sources. The kit's shaders are named by their
kits/-rooted paths, so the scenes hold no copies.

The atlas has 64 x 64 cells: "quad" of four coloured 32 x 32 quadrants (so
flips and turns show), "trim" (a 40 x 24 region of a 64 x 64 sprite),
"turn" (a 64 x 32 sprite stored turned), "panel" (8-texel borders, each
side and corner its own colour), "glass" (semi-transparent), "tile", and
five 32 x 32 animation frames "walk_0".."walk_4".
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
import text_fixtures  # noqa: E402
import tilemap_fixtures  # noqa: E402
UI_TESTS = os.path.join(HERE, "..", "UI", "tests")
sys.path.insert(0, UI_TESTS)
import ui_fixtures  # noqa: E402

SCREEN = (960, 640)
PIXELS_PER_METRE = 100.0
BACKGROUND = (0.0, 0.0, 0.0)
ATLAS = (256, 256)
ORTHO = 3.2
TARGET_HEIGHT = 640

QUAD_COLOURS = {"ul": (255, 0, 0, 255), "ur": (0, 255, 0, 255), "ll": (0, 0, 255, 255), "lr": (255, 255, 0, 255)}
PANEL = {"left": (200, 0, 0, 255), "right": (0, 200, 0, 255), "top": (0, 0, 200, 255), "bottom": (200, 200, 0, 255),
         "corner": (200, 0, 200, 255), "centre": (90, 90, 90, 255)}
WALK = [(255, 60 * i, 0, 255) for i in range(5)]
TWO_X_OFFSET = 40  # the "2x" atlas's colours: each channel below 216 raised by this much


def atlas_pixels(scale=1, offset=0):
    W, H = ATLAS[0] * scale, ATLAS[1] * scale
    px = [[(0, 0, 0, 0)] * W for _ in range(H)]

    def fill(x0, y0, w, h, colour):
        colour = tuple(min(255, c + offset) if k < 3 and c < 216 else c for k, c in enumerate(colour))
        for y in range(y0 * scale, (y0 + h) * scale):
            for x in range(x0 * scale, (x0 + w) * scale):
                px[y][x] = colour

    def quadrants(x0, y0, w, h):
        fill(x0, y0, w // 2, h // 2, QUAD_COLOURS["ul"])
        fill(x0 + w // 2, y0, w // 2, h // 2, QUAD_COLOURS["ur"])
        fill(x0, y0 + h // 2, w // 2, h // 2, QUAD_COLOURS["ll"])
        fill(x0 + w // 2, y0 + h // 2, w // 2, h // 2, QUAD_COLOURS["lr"])

    quadrants(0, 0, 64, 64)
    # trim: the 40 x 24 region; left half orange, right half purple
    fill(64, 0, 20, 24, (255, 128, 0, 255))
    fill(84, 0, 20, 24, (128, 0, 255, 255))
    # turn: a 64 x 32 sprite stored turned a quarter clockwise into 32 x 64:
    # the sprite's left half (red) is the stored top, its right half (green) the bottom
    fill(128, 0, 32, 32, (255, 0, 0, 255))
    fill(128, 32, 32, 32, (0, 255, 0, 255))
    # panel
    fill(0, 64, 64, 64, PANEL["centre"])
    fill(0, 64 + 8, 8, 48, PANEL["left"])
    fill(56, 64 + 8, 8, 48, PANEL["right"])
    fill(8, 64, 48, 8, PANEL["top"])
    fill(8, 120, 48, 8, PANEL["bottom"])
    for cx, cy in ((0, 64), (56, 64), (0, 120), (56, 120)):
        fill(cx, cy, 8, 8, PANEL["corner"])
    fill(64, 64, 64, 64, (0, 255, 255, 128))  # glass
    quadrants(128, 64, 64, 64)  # tile
    for i, colour in enumerate(WALK):
        fill(32 * i, 128, 32, 32, colour)
    return W, H, px


def write_png(path, W, H, px):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


SPRITES = [
    {"name": "quad", "rect": [0, 0, 64, 64], "markers": [{"name": "hand", "position": [48, 16], "angle": 30}]},
    {"name": "trim", "rect": [64, 0, 40, 24], "untrimmed": [10, 20, 64, 64]},
    {"name": "turn", "rect": [128, 0, 32, 64], "rotated": True},
    {"name": "panel", "rect": [0, 64, 64, 64]},
    {"vacant": True},
    {"name": "glass", "rect": [64, 64, 64, 64], "markers": [{"name": "hand", "position": [8, 8], "angle": -45},
                                                           {"name": "foot", "position": [32, 64], "angle": 0}]},
    {"name": "tile", "rect": [128, 64, 64, 64], "anchor": [0, 64]},
] + [{"name": "walk_%d" % i, "rect": [32 * i, 128, 32, 32]} for i in range(5)]


def managers():
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {
            "companyName": "Velto", "productName": "Pix2dChecks",
            "defaultScreenWidth": SCREEN[0], "defaultScreenHeight": SCREEN[1]}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager"},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": [
            "VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp-firstpass.dll", "Assembly-CSharp.dll"]}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {
            "Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Gallery.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
        {"id": 5, "class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
            {"first": {"id": 20}, "second": "Pix2d/BlendVertexColor"},
            {"first": {"id": 21}, "second": "Pix2d/PremulVertexColor"}]}}},
        {"id": 16, "class": "RenderSettings", "fields": {
            "m_Fog": False, "m_AmbientLight": {"r": 1, "g": 1, "b": 1, "a": 1}}},
    ]


def shared(ref):
    return {"file": "sharedassets0.assets", "id": ref}


SCRIPT_IDS = {}


def shared_assets(probe_classes):
    kit_classes = ["Pix2dSystem", "Pix2dResource", "Pix2dSpriteCollectionData", "Pix2dSprite", "Pix2dSlicedSprite", "Pix2dClippedSprite",
                   "Pix2dTiledSprite", "Pix2dCamera", "Pix2dSpriteAnimator", "Pix2dSpriteAnimationLibrary",
                   "Pix2dFontData", "Pix2dTextMesh", "Pix2dUpdateManager", "Pix2dTileMap", "Pix2dTileMapData",
                   "Pix2dStaticSpriteBatcher", "Pix2dUIManager", "Pix2dUICamera", "Pix2dUIItem",
                   "Pix2dUIToggleButton", "Pix2dUIMultiStateToggleButton", "Pix2dUIToggleButtonGroup", "Pix2dUIDragItem",
                   "Pix2dUIQuadMesh", "Pix2dUIProgressBar", "Pix2dUIScrollableArea", "Pix2dUIScrollbar",
                   "Pix2dUIHoverItem", "Pix2dUIClockAnimator"]
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}}]
    next_id = 2
    for cls in kit_classes + probe_classes:
        assembly = "Assembly-CSharp-firstpass.dll" if cls in kit_classes else "Assembly-CSharp.dll"
        objects.append({"id": next_id, "class": "MonoScript", "fields": {
            "m_Name": cls, "m_ClassName": cls, "m_Namespace": "", "m_AssemblyName": assembly}})
        SCRIPT_IDS[cls] = next_id
        next_id += 1
    objects[0]["fields"]["m_Assets"] = [{"id": o["id"]} for o in objects[1:]]
    return objects


def atlas_assets():
    """The shaders, the atlas texture and its two materials, beside the
    collections that name them (an atlas entry reads them in its file)."""
    objects = []
    for shader_id, name in ((20, "BlendVertexColor"), (21, "PremulVertexColor")):
        objects.append({"id": shader_id, "class": "Shader", "tintora": "kits/sprites2d/Shaders/%s.shader" % name,
                        "fields": {"m_Name": "Pix2d-" + name}})
    objects.append({"id": 30, "class": "Texture2D", "fields": {
        "m_Name": "atlas", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}},
        "image": {"png": "atlas.png", "format": "RGBA32", "mipmaps": False}})
    for material_id, shader_id, name in ((31, 20, "atlas-blend"), (32, 21, "atlas-premul")):
        objects.append({"id": material_id, "class": "Material", "fields": {
            "m_Name": name, "m_Shader": {"id": shader_id},
            "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                "m_Texture": {"id": 30}, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
                "m_Floats": [], "m_Colors": []}}})
    return objects


def collection_object(scene, name, material_id, premultiplied=False, extra_sprites=(), physics="3d"):
    """A game object holding a collection; answers the collection component's id."""
    go = scene.take()
    transform = scene.take()
    component = scene.take()
    scene.objects.append({"id": go, "class": "GameObject", "fields": {
        "m_Name": name, "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": transform}}, {"first": 114, "second": {"id": component}}]}})
    scene.objects.append({"id": transform, "class": "Transform", "fields": {"m_GameObject": {"id": go}}})
    scene.objects.append({"id": component, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": go}, "m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dSpriteCollectionData"]),
        "displayName": name},
        "spriteAtlas": {"texture": {"id": 30}, "material": {"id": material_id},
                        "size": {"orthoSize": ORTHO, "targetHeight": TARGET_HEIGHT}, "physics": physics,
                        "premultipliedAlpha": premultiplied, "sprites": SPRITES + list(extra_sprites)}})
    return component


OVERRIDES = [
    {"name": "wide", "matchBy": 0, "width": 1136, "height": 640, "aspectNumerator": 4.0, "aspectDenominator": 3.0,
     "scale": 1.0, "offsetPixels": {"x": 0, "y": 0}, "autoScaleMode": 0, "fitMode": 1},
    {"name": "four-three", "matchBy": 1, "width": 0, "height": 0, "aspectNumerator": 4.0, "aspectDenominator": 3.0,
     "scale": 1.0, "offsetPixels": {"x": 0, "y": 0}, "autoScaleMode": 1, "fitMode": 1},
    {"name": "Default", "matchBy": 2, "width": 0, "height": 0, "aspectNumerator": 4.0, "aspectDenominator": 3.0,
     "scale": 1.0, "offsetPixels": {"x": 0, "y": 0}, "autoScaleMode": 3, "fitMode": 1},
]


def camera(scene, overrides=None):
    scene.game_object("Camera", position=(0, 0, -10), components=[
        (20, "Camera", {
            "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
            "orthographic": True, "orthographic size": SCREEN[1] / 2 / PIXELS_PER_METRE, "m_Depth": 0,
            "m_CullingMask": {"m_Bits": 4294967295}}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dCamera"]),
                                "dataVersion": 1, "nativeWidth": SCREEN[0], "nativeHeight": SCREEN[1],
                                **({"resolutionOverrides": overrides} if overrides else {})})])


def sprite(scene, layout, name, kind, collection, sprite_name, position, extra=None, order=0):
    fields = {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS[kind]), "collection": {"id": collection},
              "_spriteId": {"sprite": sprite_name, "in": {"id": collection}}, "_sortingOrder": order}
    fields.update(extra or {})
    scene.game_object(name, position=position, components=[
        (33, "MeshFilter", {}),
        (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                              "m_Materials": []}),
        (114, "MonoBehaviour", fields)])
    record = {"name": name, "kind": kind, "sprite": sprite_name, "position": position, "order": order,
              "collection": collection}
    record.update({k: v for k, v in (extra or {}).items()})
    layout["sprites"].append(record)


def behaviour_of(scene, name):
    """The id of the first script component of the object named name."""
    go = next(o["id"] for o in scene.objects if o["class"] == "GameObject" and o["fields"]["m_Name"] == name)
    return next(o["id"] for o in scene.objects if o["class"] == "MonoBehaviour" and
                o["fields"].get("m_GameObject", {}).get("id") == go)


def add_behaviour(scene, name, fields):
    """Adds a script component to the object named name."""
    record = next(o for o in scene.objects if o["class"] == "GameObject" and o["fields"]["m_Name"] == name)
    component = scene.take()
    record["fields"]["m_Component"].append({"first": 114, "second": {"id": component}})
    scene.objects.append({"id": component, "class": "MonoBehaviour",
                          "fields": dict({"m_GameObject": {"id": record["id"]}, "m_Enabled": True}, **fields)})


def colour(r, g, b, a):
    return {"r": r, "g": g, "b": b, "a": a}


def gallery(scene, layout):
    blend = collection_object(scene, "atlas", 31)
    premul = collection_object(scene, "atlas-premul", 32, premultiplied=True)
    layout["collections"] = {"atlas": blend, "atlas-premul": premul}
    row1, row2, row3 = 2.2, 0.6, -1.6
    sprite(scene, layout, "plain", "Pix2dSprite", blend, "quad", (-4.0, row1, 0))
    sprite(scene, layout, "flip-x", "Pix2dSprite", blend, "quad", (-3.0, row1, 0), {"_scale": {"x": -1, "y": 1, "z": 1}})
    sprite(scene, layout, "flip-y", "Pix2dSprite", blend, "quad", (-2.0, row1, 0), {"_scale": {"x": 1, "y": -1, "z": 1}})
    sprite(scene, layout, "flip-xy", "Pix2dSprite", blend, "quad", (-1.0, row1, 0), {"_scale": {"x": -1, "y": -1, "z": 1}})
    sprite(scene, layout, "scaled", "Pix2dSprite", blend, "quad", (0.25, row1, 0), {"_scale": {"x": 1.5, "y": 1.5, "z": 1}})
    sprite(scene, layout, "tinted", "Pix2dSprite", blend, "quad", (1.5, row1, 0), {"_color": colour(1, 0.5, 0, 0.5)})
    sprite(scene, layout, "premultiplied", "Pix2dSprite", premul, "glass", (2.5, row1, 0), {"_color": colour(1, 0.5, 0, 0.5)})
    sprite(scene, layout, "glass", "Pix2dSprite", blend, "glass", (3.5, row1, 0))
    sprite(scene, layout, "trimmed", "Pix2dSprite", blend, "trim", (-4.0, row2, 0))
    sprite(scene, layout, "turned", "Pix2dSprite", blend, "turn", (-2.8, row2, 0))
    sprite(scene, layout, "over", "Pix2dSprite", blend, "glass", (-1.2, row2, 0), order=2)
    sprite(scene, layout, "under", "Pix2dSprite", blend, "quad", (-1.5, row2 - 0.2, 0), order=1)
    sprite(scene, layout, "clipped", "Pix2dClippedSprite", blend, "quad", (0.5, row2, 0),
           {"_clipBottomLeft": {"x": 0.25, "y": 0.25}, "_clipTopRight": {"x": 0.75, "y": 0.75}})
    sprite(scene, layout, "sliced", "Pix2dSlicedSprite", blend, "panel", (-4.5, row3, 0),
           {"_dimensions": {"x": 160, "y": 96}, "borderTop": 0.125, "borderBottom": 0.125,
            "borderLeft": 0.125, "borderRight": 0.125})
    sprite(scene, layout, "border-only", "Pix2dSlicedSprite", blend, "panel", (-2.5, row3, 0),
           {"_dimensions": {"x": 160, "y": 96}, "_borderOnly": True, "borderTop": 0.125, "borderBottom": 0.125,
            "borderLeft": 0.125, "borderRight": 0.125})
    sprite(scene, layout, "tiled", "Pix2dTiledSprite", blend, "tile", (-0.5, row3, 0),
           {"_dimensions": {"x": 160, "y": 64}})
    # A progress bar at 0.37 clips its sprite at start-up: the scene holds it
    # whole, the oracle predicts the clipped one.
    sprite(scene, layout, "progress", "Pix2dClippedSprite", blend, "quad", (2.5, row3, 0),
           {"_clipBottomLeft": {"x": 0, "y": 0}, "_clipTopRight": {"x": 1, "y": 1}})
    layout["sprites"][-1]["_clipTopRight"] = {"x": 0.37, "y": 1.0}
    add_behaviour(scene, "progress", {"m_Script": shared(SCRIPT_IDS["Pix2dUIProgressBar"]), "value": 0.37,
                                      "clippedBar": {"id": behaviour_of(scene, "progress")}})


def animator(scene, layout):
    blend = collection_object(scene, "atlas", 31)
    layout["collections"] = {"atlas": blend}
    lib, clips = animation_library(scene, blend)
    layout["clips"] = clips
    for index, clip in enumerate(clips[:4]):
        animated(scene, "anim-" + clip["name"], (-3 + 2 * index, 0, 0), blend, lib, index, True)
        layout["sprites"].append({"name": "anim-" + clip["name"], "clip": index})
    animated(scene, "anim-manual", (0, -2, 0), blend, lib, 0, False)


def animated(scene, name, position, blend, lib, clip, enabled, auto_play=False, script="Pix2dSpriteAnimator",
             extra=()):
    scene.game_object(name, position=position, components=[
        (33, "MeshFilter", {}),
        (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                              "m_Materials": []}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dSprite"]),
                                "collection": {"id": blend}, "_spriteId": 0}),
        (114, "MonoBehaviour", {"m_Enabled": enabled, "m_Script": shared(SCRIPT_IDS[script]),
                                "library": {"id": lib}, "defaultClipId": clip, "autoPlay": auto_play})] + list(extra))


def animators_and_frame_flippers(count):
    """count sprites playing a looped clip, each with a plain hand-written
    flipper of the same clip's frames beside its animator (off), for a frame
    of the animators against one of the same frames flipped by hand."""
    def build(scene, layout):
        blend = collection_object(scene, "atlas", 31)
        lib, clips = animation_library(scene, blend)
        for index in range(count):
            flipper = (114, "MonoBehaviour", {"m_Enabled": False, "m_Script": shared(SCRIPT_IDS["LoopedFrameFlipper"]),
                                              "library": {"id": lib}, "clipId": 0})
            animated(scene, "a%d" % index, grid(index, count), blend, lib, 0, True, True, extra=[flipper])
    return build


def garbage(scene, layout):
    gallery(scene, layout)
    blend = layout["collections"]["atlas"]
    lib, clips = animation_library(scene, blend)
    for index in range(50):
        animated(scene, "garbage-%d" % index, (-4.5 + 0.18 * index, -2.9, 0), blend, lib, index % 3, True, True)


def animation_library(scene, blend):
    lib_go = scene.take()
    lib_t = scene.take()
    lib = scene.take()

    def frames(count, events=()):
        return [{"collection": {"id": blend}, "eventText": "e%d" % i if i in events else "",
                 "spriteId": {"sprite": "walk_%d" % i, "in": {"id": blend}}, "hasEvent": i in events,
                 "eventInteger": i, "eventValue": 0.0} for i in range(count)]
    clips = [
        {"name": "loop", "frames": frames(4, (0, 2)), "framesPerSecond": 10.0, "loopStartFrame": 0, "playMode": 0},
        {"name": "pingpong", "frames": frames(4, (3,)), "framesPerSecond": 12.0, "loopStartFrame": 0, "playMode": 3},
        {"name": "loopfrom", "frames": frames(5, (1, 2)), "framesPerSecond": 15.0, "loopStartFrame": 2, "playMode": 1},
        {"name": "once", "frames": frames(3, (2,)), "framesPerSecond": 20.0, "loopStartFrame": 0, "playMode": 2},
        {"name": "next", "frames": frames(2), "framesPerSecond": 8.0, "loopStartFrame": 0, "playMode": 0},
    ]
    scene.objects.append({"id": lib_go, "class": "GameObject", "fields": {
        "m_Name": "library", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": lib_t}}, {"first": 114, "second": {"id": lib}}]}})
    scene.objects.append({"id": lib_t, "class": "Transform", "fields": {"m_GameObject": {"id": lib_go}}})
    scene.objects.append({"id": lib, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": lib_go}, "m_Enabled": True,
        "m_Script": shared(SCRIPT_IDS["Pix2dSpriteAnimationLibrary"]), "clips": clips}})
    return lib, clips


def faults(scene, layout):
    layout["collections"] = {"atlas": collection_object(scene, "atlas", 31)}
    layout["probe_fields"] = {"atlas": {"id": layout["collections"]["atlas"]}}


def grid(index, count):
    columns = int(count ** 0.5 + 0.999)
    return (-4.5 + 9.0 * (index % columns) / columns, -3.0 + 6.0 * (index // columns) / columns, 0)


def batching(count):
    def build(scene, layout):
        blend = collection_object(scene, "atlas", 31)
        layout["collections"] = {"atlas": blend}
        for index in range(count):
            sprite(scene, layout, "s%d" % index, "Pix2dSprite", blend, "walk_%d" % (index % 5), grid(index, count),
                   {"_scale": {"x": -1 if index % 2 else 1, "y": 1, "z": 1}})
    return build


def sprite_renderer_twins(count):
    """count kit sprites of one collection, and their quads again as engine
    sprite renderers over the same atlas texels, material and places. None
    is flipped: a mirrored transform would keep the renderers from batching."""
    def build(scene, layout):
        blend = collection_object(scene, "atlas", 31)
        layout["collections"] = {"atlas": blend}
        for index in range(count):
            sprite(scene, layout, "s%d" % index, "Pix2dSprite", blend, "walk_%d" % (index % 5), grid(index, count))
        sprite_ids = []
        for i in range(5):
            x, y, w, h = 32 * i, 128, 32, 32
            sprite_ids.append(scene.take())
            scene.objects.append({"id": sprite_ids[-1], "class": "Sprite", "fields": {"m_Name": "walk_%d" % i},
                                  "sprite": {"texture": {"id": 30}, "mesh": "rect", "pixelsToUnits": PIXELS_PER_METRE,
                                             "rect": {"x": x, "y": ATLAS[1] - y - h, "width": w, "height": h}}})
        for index in range(count):
            scene.game_object("r%d" % index, position=grid(index, count),
                              components=[(212, "SpriteRenderer", {
                                  "m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                                  "m_Materials": [{"id": 31}], "m_Sprite": {"id": sprite_ids[index % 5]},
                                  "m_Color": colour(1, 1, 1, 1)})])
    return build


def materials(count):
    def build(scene, layout):
        layout["collections"] = {}
        for index in range(count):
            material_id = scene.take()
            scene.objects.append({"id": material_id, "class": "Material", "fields": {
                "m_Name": "m%d" % index, "m_Shader": {"id": 20},
                "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                    "m_Texture": {"id": 30}, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
                    "m_Floats": [], "m_Colors": []}}})
            collection = collection_object(scene, "atlas%d" % index, material_id)
            sprite(scene, layout, "s%d" % index, "Pix2dSprite", collection, "walk_%d" % (index % 5), grid(index, count))
    return build


def cameras(scene, layout):
    gallery(scene, layout)


def anchors(scene, layout):
    layout["collections"] = {"atlas": collection_object(scene, "atlas", 31)}
    layout["probe_fields"] = {"atlas": {"id": layout["collections"]["atlas"]}}


# An atlas description of three regions of the atlas, as a TextAsset.
ATLAS_TEXT = ("w 256\nh 256\ni ignored\n~\n"
              "n runtime_quad\ns 0 0 64 64\n~\n"
              "n runtime_trim\ns 64 0 40 24\no 10 20 64 64\n~\n"
              "n runtime_turn\ns 128 0 32 64\nr 1\np ignored\n~\n"
              "n runtime_repeat\n~\n")


def runtime_atlas(scene, layout):
    text_id = scene.take()
    scene.objects.append({"id": text_id, "class": "TextAsset", "fields": {"m_Name": "atlas-text", "m_Script": ATLAS_TEXT}})
    layout["probe_fields"] = {"description": {"id": text_id}, "texture": {"id": 30}}
    layout["atlas_text"] = ATLAS_TEXT


def text(scene, layout):
    files = {}
    text_fixtures.text_scene(scene, layout, shared, SCRIPT_IDS, files)
    W, H, px = text_fixtures.font_pixels()
    layout["files"] = files
    layout["pngs"] = {"font.png": (W, H, px)}


def fonts_and_atlases(scene, layout):
    """The font assets and the plain and premultiplied atlases the batcher
    scenes share: (fonts, blend id, premul id)."""
    fonts = fonts_only(scene, layout)
    blend = collection_object(scene, "atlas", 31)
    premul = collection_object(scene, "atlas-premul", 32, premultiplied=True)
    return fonts, blend, premul


def fonts_only(scene, layout):
    files = {}
    fonts = text_fixtures.font_assets(scene, layout, shared, SCRIPT_IDS, files)
    W, H, px = text_fixtures.font_pixels()
    layout["files"] = files
    layout["pngs"] = {"font.png": (W, H, px)}
    return fonts


def batcher(twin):
    def build(scene, layout):
        fonts, blend, premul = fonts_and_atlases(scene, layout)
        layout["probe_fields"] = {"atlas": {"id": blend}, "premul": {"id": premul}, "font": {"id": fonts["latin"]["id"]},
                                  "twin": twin}
    return build


# The batcher probe's items as builder records, the parent chain reordered
# so that parents come first (the builder requires it): 7 -> 9, 8, 9 -> 7.
BUILT_BATCH_TEXT = "AB^cF00FC"


def built_batch_records():
    def rec(kind, sprite, x, y, **more):
        r = {"type": kind, "position": [x, y, 0]}
        if sprite:
            r["sprite"] = sprite
        r.update(more)
        return r
    return [
        rec("sprite", "quad", -3.5, 2.0),
        rec("sprite", "glass", -2.0, 2.0, color=[1, 0.5, 0, 0.5], premul=True),
        rec("sprite", "quad", -0.5, 2.0, rotation=90, baseScale=[0.75, 0.75, 1]),
        rec("sliced", "panel", -4.5, -0.5, dimensions=[160, 96], borders=[0.125, 0.125, 0.125, 0.125]),
        rec("tiled", "tile", -2.2, -0.5, dimensions=[160, 64]),
        rec("clipped", "quad", 0.5, -0.5, clip=[0.25, 0.25, 0.75, 0.75]),
        rec("text", None, 1.2, 1.8, text=BUILT_BATCH_TEXT, textData=0),
        rec("sprite", "quad", 2.5, 0.5, scale=[0.5, 0.5, 1]),
        rec("sprite", "quad", 2.0, -2.0, parent=7),
        rec("sprite", "quad", 0.0, -2.0, parent=8),
    ]


def batcher_built(scene, layout):
    fonts, blend, premul = fonts_and_atlases(scene, layout)
    records = []
    for r in built_batch_records():
        r = dict(r)
        if r.pop("premul", False):
            r["collection"] = {"id": premul}
        records.append(r)
    text_data = dict(text_fixtures.DEFAULTS)
    text_data = {k: v for k, v in text_data.items() if k not in ("color", "bottomColor", "scale")}
    text_data.update({"font": {"id": fonts["latin"]["id"]}, "dataVersion": 1, "markupEnabled": True, "anchor": 6,
                      "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "bottomColor": {"r": 1, "g": 1, "b": 1, "a": 1},
                      "scale": {"x": 1, "y": 1, "z": 1}})
    scene.game_object("batch", components=[
        (33, "MeshFilter", {}),
        (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                              "m_Materials": []}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dStaticSpriteBatcher"])})])
    scene.objects[-1]["spriteBatch"] = {"collection": {"id": blend}, "records": records, "textData": [text_data]}
    layout["probe_fields"] = {"atlas": {"id": blend}, "premul": {"id": premul}, "font": {"id": fonts["latin"]["id"]},
                              "built": True}


def bench_batcher(scene, layout):
    layout["probe_fields"] = {"atlas": {"id": collection_object(scene, "atlas", 31)}}


def bench_tilemap(scene, layout):
    coll = collection_object(scene, "tiles", 31, extra_sprites=tilemap_fixtures.TILE_SPRITES)
    layout["probe_fields"] = {"collection": {"id": coll}}


def bench_text(scene, layout):
    fonts = fonts_only(scene, layout)
    layout["probe_fields"] = {"font": {"id": fonts["latin"]["id"]}}


def tilemap(two_d):
    def build(scene, layout):
        tilemap_fixtures.tilemap_scene(scene, layout, shared, SCRIPT_IDS, collection_object, two_d)
    return build


def tilemap_built(scene, layout):
    tilemap_fixtures.tilemap_built_scene(scene, layout, shared, SCRIPT_IDS, collection_object)


VARIANT_IDS = {"1x": "atlas-1x", "2x": "atlas-2x"}
FONT_VARIANT_IDS = {"1x": "font-1x", "2x": "font-2x"}
FONT_LINE_HEIGHT = 0.25
VARIANT_SPRITES = [("plain", "quad", 0, (-3.5, 1.5, 0), {}),
                   ("flip-x", "quad", 0, (-2.0, 1.5, 0), {"_scale": {"x": -1, "y": 1, "z": 1}}),
                   ("tinted", "quad", 0, (-0.5, 1.5, 0), {"_color": {"r": 1, "g": 0.5, "b": 0, "a": 0.5}}),
                   ("trimmed", "trim", 1, (1.0, 1.5, 0), {}),
                   ("turned", "turn", 2, (2.5, 1.5, 0), {})]


def scaled_sprites(scale):
    out = []
    for entry in SPRITES:
        entry = json.loads(json.dumps(entry))
        for key in ("rect", "untrimmed", "anchor"):
            if key in entry:
                entry[key] = [v * scale for v in entry[key]]
        for marker in entry.get("markers", []):
            marker["position"] = [v * scale for v in marker["position"]]
        out.append(entry)
    return out


def variants(scene, layout):
    """A stub collection whose sprites live in a "1x" and a "2x" variant
    among the resources; the toolkit system lists them."""
    stub_go, stub_t, stub = scene.take(), scene.take(), scene.take()
    scene.objects.append({"id": stub_go, "class": "GameObject", "fields": {
        "m_Name": "atlas-stub", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": stub_t}}, {"first": 114, "second": {"id": stub}}]}})
    scene.objects.append({"id": stub_t, "class": "Transform", "fields": {"m_GameObject": {"id": stub_go}}})
    scene.objects.append({"id": stub, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": stub_go}, "m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dSpriteCollectionData"]),
        "displayName": "atlas-stub", "usesPlatformAssets": True, "platformNames": ["1x", "2x"],
        "platformAssetIds": [VARIANT_IDS["1x"], VARIANT_IDS["2x"]]}})
    # A font stub resolves its variant the way the collection stub does.
    font_go, font_t, font_stub = scene.take(), scene.take(), scene.take()
    scene.objects.append({"id": font_go, "class": "GameObject", "fields": {
        "m_Name": "font-stub", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": font_t}}, {"first": 114, "second": {"id": font_stub}}]}})
    scene.objects.append({"id": font_t, "class": "Transform", "fields": {"m_GameObject": {"id": font_go}}})
    scene.objects.append({"id": font_stub, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": font_go}, "m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dFontData"]),
        "usesPlatformAssets": True, "platformNames": ["1x", "2x"],
        "platformAssetIds": [FONT_VARIANT_IDS["1x"], FONT_VARIANT_IDS["2x"]]}})
    layout["probe_fields"] = {"font": {"id": font_stub}}
    for name, sprite_name, sprite_id, position, extra in VARIANT_SPRITES:
        fields = {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS["Pix2dSprite"]), "collection": {"id": stub},
                  "_spriteId": sprite_id}
        fields.update(extra)
        scene.game_object(name, position=position, components=[
            (33, "MeshFilter", {}),
            (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                                  "m_Materials": []}),
            (114, "MonoBehaviour", fields)])
        record = {"name": name, "kind": "Pix2dSprite", "sprite": sprite_name, "position": position, "order": 0,
                  "collection": None}
        record.update(extra)
        layout["sprites"].append(record)
    res = {"file": "resources.assets", "objects": []}
    objects = res["objects"]
    container = []
    system_entries = []

    def toolkit_resource(resource_id, asset_name, asset_id, target):
        """A resource the toolkit loads by identifier: the container's path and the system's entry."""
        objects.append({"id": resource_id, "class": "MonoBehaviour", "fields": {
            "m_Name": asset_id, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": SCRIPT_IDS["Pix2dResource"]},
            "objectReference": {"id": target}}})
        container.append({"first": "pix2d/res/" + asset_id, "second": {"file": "resources.assets", "id": resource_id}})
        system_entries.append({"assetName": asset_name, "assetId": asset_id, "resourceName": asset_id})

    for number, (platform, scale, offset) in enumerate((("1x", 1, 0), ("2x", 2, TWO_X_OFFSET))):
        base = 100 * (number + 1)
        objects.append({"id": base, "class": "Texture2D", "fields": {
            "m_Name": "atlas-" + platform, "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}},
            "image": {"png": "atlas-%s.png" % platform, "format": "RGBA32", "mipmaps": False}})
        objects.append({"id": base + 1, "class": "Material", "fields": {
            "m_Name": "atlas-" + platform, "m_Shader": {"file": "mainData", "id": 20},
            "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                "m_Texture": {"id": base}, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
                "m_Floats": [], "m_Colors": []}}})
        objects.append({"id": base + 2, "class": "GameObject", "fields": {
            "m_Name": "atlas-" + platform, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": base + 3}}, {"first": 114, "second": {"id": base + 4}}]}})
        objects.append({"id": base + 3, "class": "Transform", "fields": {"m_GameObject": {"id": base + 2}}})
        atlas = {"texture": {"id": base}, "material": {"id": base + 1},
                 "size": {"orthoSize": ORTHO, "targetHeight": TARGET_HEIGHT * scale}, "physics": "3d",
                 "sprites": scaled_sprites(scale)}
        objects.append({"id": base + 4, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": base + 2}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": SCRIPT_IDS["Pix2dSpriteCollectionData"]},
            "displayName": "atlas-" + platform}, "spriteAtlas": atlas})
        toolkit_resource(base + 5, "atlas", VARIANT_IDS[platform], base + 4)
        layout["variant_" + platform] = atlas
        objects.append({"id": base + 6, "class": "MonoBehaviour", "fields": {
            "m_Name": "font-" + platform, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": SCRIPT_IDS["Pix2dFontData"]},
            "material": {"id": base + 1}, "lineHeight": FONT_LINE_HEIGHT * scale, "characters": []}})
        toolkit_resource(base + 7, "font", FONT_VARIANT_IDS[platform], base + 6)
        layout["font_line_height_" + platform] = FONT_LINE_HEIGHT * scale
    objects.append({"id": 1, "class": "MonoBehaviour", "fields": {
        "m_Name": "system", "m_Enabled": True,
        "m_Script": {"file": "sharedassets0.assets", "id": SCRIPT_IDS["Pix2dSystem"]},
        "assetPlatforms": [{"name": "1x", "scale": 1.0}, {"name": "2x", "scale": 2.0}, {"name": "4x", "scale": 4.0}],
        "allResourceEntries": system_entries}})
    container.insert(0, {"first": "pix2d/system", "second": {"file": "resources.assets", "id": 1}})
    for o in scene.objects:
        if o["class"] == "ResourceManager":
            o["fields"] = {"m_Container": sorted(container, key=lambda c: c["first"])}
    layout["resources"] = res


def tone_wav(seconds=0.2, hertz=440.0, rate=44100):
    """A 16-bit mono sine at half scale."""
    import io
    import math
    import wave
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(16384 * math.sin(2 * math.pi * hertz * i / rate)))
                               for i in range(int(rate * seconds))))
    return out.getvalue()


TONE_CLIP_ID = 900


def ui_legacy(scene, layout):
    # The mixer and a listener, and a tone the sound item and a button play.
    scene.objects.append({"id": 19, "class": "AudioManager", "fields": {
        "m_Volume": 1, "Rolloff Scale": 1, "Doppler Factor": 1, "m_DSPBufferSize": 1024}})
    scene.game_object("Listener", position=(0, 0, -10), components=[(81, "AudioListener", {"m_Enabled": True})])
    layout["shared_objects"] = [{"id": TONE_CLIP_ID, "class": "AudioClip", "fields": {"m_Name": "Tone", "m_3D": False},
                                 "audio": {"file": "Audio/tone.wav"}}]
    layout["binary_files"] = {os.path.join("Audio", "tone.wav"): tone_wav()}
    layout["probe_fields"] = {"tone": shared(TONE_CLIP_ID)}
    atlas = collection_object(scene, "atlas", 31)
    for name, x in (("Button", 0.0), ("Silent", 2.0), ("Blocked", -2.0)):
        sprite(scene, layout, name, "Pix2dSprite", atlas, "walk_0", (x, 0.0, 0.0), {"_scale": {"x": 3, "y": 3, "z": 1}})
    # A clip of 4 frames at 10 per second on the UI clock, which runs at time scale 0.
    lib, _ = animation_library(scene, atlas)
    animated(scene, "Clocked", (3.0, 2.0, 0.0), atlas, lib, 0, True, auto_play=True, script="Pix2dUIClockAnimator")


def bench_ui(scene, layout):
    ui_fixtures.bench_scene(scene, layout, shared, SCRIPT_IDS)


def ui_scroll(scene, layout):
    ui_fixtures.scroll_scene(scene, layout, shared, SCRIPT_IDS)


def ui(kind):
    def build(scene, layout):
        ui_fixtures.ui_scene(scene, layout, shared, SCRIPT_IDS, kind)
    return build


SCENES = {
    "ui": (ui("Point2D"), ["UICases", "UIMessageLog", "UIControlCases"]),
    "ui3d": (ui("Ray3D"), ["UICases", "UIMessageLog", "UIControlCases"]),
    "uiscroll": (ui_scroll, ["UIScrollProbe", "UITypingProbe", "UIStepProbe", "UIDropDownProbe"]),
    "uibehaviours": (lambda scene, layout: None, ["UIBehaviourProbe"]),
    "uilegacy": (ui_legacy, ["UILegacyProbe"]),
    "variants": (variants, ["GalleryProbe"]),
    "runtime-atlas": (runtime_atlas, ["RuntimeProbe"]),
    "anchors": (anchors, ["AnchorProbe"]),
    "cameras": (cameras, ["CameraProbe"]),
    "batching-10": (batching(10), ["GalleryProbe"]),
    "batching-100": (batching(100), ["GalleryProbe"]),
    "batching-1000": (batching(1000), ["GalleryProbe"]),
    "materials-100": (materials(100), ["GalleryProbe"]),
    "bench-batching": (sprite_renderer_twins(1000), ["EmptyUpdate"]),
    "bench-animators": (animators_and_frame_flippers(200), ["EmptyUpdate", "LoopedFrameFlipper"]),
    "bench-text": (bench_text, ["TextBench"]),
    "bench-batcher": (bench_batcher, ["BatcherBench"]),
    "bench-tilemap": (bench_tilemap, ["TileMapBench"]),
    "bench-ui": (bench_ui, ["UIBench"]),
    "gallery": (gallery, ["GalleryProbe"]),
    "animator": (animator, ["AnimatorProbe"]),
    "faults": (faults, ["FaultsProbe"]),
    "garbage": (garbage, ["GarbageProbe"]),
    "text": (text, ["TextProbe", "TextFlushWatch", "SourceRecordCases"]),
    "tilemap": (tilemap(False), ["TileMapProbe"]),
    "batcher": (batcher(False), ["BatcherProbe"]),
    "batcher-twin": (batcher(True), ["BatcherProbe"]),
    "batcher-built": (batcher_built, ["BatcherProbe"]),
    "tilemap2d": (tilemap(True), ["TileMapProbe"]),
    "tilemap-built": (tilemap_built, ["TileMapProbe"]),
}


def write_scene(out, name):
    build, probes = SCENES[name]
    folder = os.path.join(out, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scene = Scene()
    scene.objects = managers()
    SCRIPT_IDS.clear()
    assets = shared_assets(probes)
    scene.objects += atlas_assets()
    layout = {"overrides": OVERRIDES if name in ("cameras", "anchors") else None, "screen": SCREEN, "pixels_per_metre": PIXELS_PER_METRE, "background": BACKGROUND, "sprites": [],
              "atlas": ATLAS, "ortho": ORTHO, "target_height": TARGET_HEIGHT,
              "sprite_names": [entry.get("name", "") for entry in SPRITES]}
    camera(scene, layout.get("overrides"))
    build(scene, layout)
    probe_fields = {"m_Enabled": True, "m_Script": shared(SCRIPT_IDS[probes[0]])}
    probe_fields.update(layout.pop("probe_fields", {}))
    scene.game_object("Probe", components=[(114, "MonoBehaviour", probe_fields)])
    assets += layout.pop("shared_objects", [])
    for file_name, content in layout.pop("binary_files", {}).items():
        os.makedirs(os.path.dirname(os.path.join(folder, file_name)), exist_ok=True)
        with open(os.path.join(folder, file_name), "wb") as written:
            written.write(content)
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": assets})
    resources = layout.pop("resources", None)
    for file_name, content in layout.pop("files", {}).items():
        with open(os.path.join(folder, file_name), "w") as written:
            written.write(content)
    for file_name, (W, H, px) in layout.pop("pngs", {}).items():
        write_png(os.path.join(folder, file_name), W, H, px)
    write_json(os.path.join(out, name + "-layout.json"), layout)
    W, H, px = atlas_pixels()
    write_png(os.path.join(folder, "atlas.png"), W, H, px)
    if resources:
        write_json(os.path.join(folder, "resources.json"), resources)
        write_png(os.path.join(folder, "atlas-1x.png"), W, H, px)
        W2, H2, px2 = atlas_pixels(2, TWO_X_OFFSET)
        write_png(os.path.join(folder, "atlas-2x.png"), W2, H2, px2)
    scripts = os.path.join(folder, "Probe")
    os.makedirs(scripts)
    for probe in probes + ["ProbeLog"]:
        own = os.path.join(HERE, "probes", probe + ".cs")
        shutil.copy(own if os.path.exists(own) else os.path.join(UI_TESTS, "probes", probe + ".cs"), scripts)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in sys.argv[2:] or list(SCENES):
        write_scene(out, name)
    with open(os.path.join(out, "scenes.stamp"), "w") as stamp:
        stamp.write("\n".join(SCENES) + "\n")


if __name__ == "__main__":
    main()
