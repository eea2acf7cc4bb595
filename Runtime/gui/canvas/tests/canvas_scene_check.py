#!/usr/bin/env python3
"""The UI canvas in a real frame, checked from outside the engine.

    canvas_scene_check.py DATABUILD PLAYER_CANVAS_TESTS PLAYER ASSETS WORK

Builds the demo's sources (the demo's cameras, fog and GUI off) with a
scene of two canvases: an overlay canvas and a canvas drawn by an
orthographic camera that maps world units to pixels. Their rect transforms
have several anchors, pivots and size deltas, one nested in another; their
UI renderers share one material, or use a second one, some overlapping
others. A script (CanvasScene.cs) gives each renderer a quad over its rect
transform's rectangle in its colour, through the internal calls of the
player-canvas-tests program (nothing in the shipped player feeds UI
renderers). The player runs headless on both devices with -stats and
-screenshot. Checked, against oracles/gui_canvas.py's rectangles (from the
scene's anchors, pivots and size deltas) and drawing order and batches
(from the overlaps and the materials):
- the rectangles the script read equal the oracle's;
- inside each quad, and just outside it, the screenshot shows the colour of
  the last quad the drawing order puts there, or the background;
- the frame's draws are the batches of both canvases;
- the shipped player (PLAYER) resolves none of the test calls.
"""

import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Runtime", "gui", "tests", "oracles"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402
from gui_canvas import overlaps, plan, rect_layout  # noqa: E402

SCREEN = (750, 1334)
FRAMES = 8
BACKGROUND = (0, 0, 0)
TOLERANCE = 2
# Each canvas's root rect transform: its position, size and pivot, in
# pixels with y up. An overlay canvas's root covers the screen whatever its
# source says (the source's values stand in the scene, to be overridden):
# its pivot in the middle, at the screen's middle, as large as the screen.
OVERLAY_SOURCE = ((40, 40), (600, 400), (0, 0))
OVERLAY_ROOT = ((SCREEN[0] / 2, SCREEN[1] / 2), SCREEN, (0.5, 0.5))
CAMERA_ROOT = ((420, 900), (240, 160), (0, 0))
# The renderers: name, parent ("" for the canvas's root), anchor min, anchor
# max, anchored position, size delta, pivot, colour, material index.
OVERLAY = [
    ("a", "", (0, 0), (0, 0), (20, 120), (100, 60), (0, 0), 0xff0000, 0),
    ("b", "", (1, 1), (1, 1), (-20, -20), (120, 80), (1, 1), 0x00ff00, 0),
    ("c", "", (0.5, 0.5), (0.5, 0.5), (0, 0), (80, 80), (0.5, 0.5), 0x0000ff, 1),
    ("d", "", (0, 0), (1, 0), (0, 10), (-40, 60), (0.5, 0), 0xffff00, 0),
    # Nested in b, inset by 10 on every side.
    ("e", "b", (0, 0), (1, 1), (0, 0), (-20, -20), (0.5, 0.5), 0xffffff, 0),
    # Over a corner of c, in c's material's rival.
    ("f", "", (0.5, 0.5), (0.5, 0.5), (20, 20), (60, 60), (0, 0), 0xff00ff, 0),
    # A mask, and below it a quad 30 pixels larger on every side, in a
    # material that draws only where the mask set the stencil.
    ("m", "", (0, 0.5), (0, 0.5), (20, 200), (120, 120), (0, 0.5), 0xffffff, 2),
    ("n", "m", (0, 0), (1, 1), (0, 0), (60, 60), (0.5, 0.5), 0x00ffff, 3),
]
MASKS = {"m"}
# Clipped to their parent mask's rectangle.
MASKED = {"n": "m"}
CAMERA = [
    ("g", "", (0, 0), (0.5, 1), (10, 10), (-20, -20), (0, 0), 0xff0000, 0),
    ("h", "", (0.5, 0), (1, 1), (-10, -10), (-20, -20), (1, 1), 0x0000ff, 1),
]
# The layer of the camera canvas, the only one its camera sees (the demo's
# objects stay in the scene, away from it).
CANVAS_LAYER = 31
FIRST_ID = 1100
SHADER_ID, MATERIAL_IDS, SCRIPT_ID = 1080, (1081, 1082, 1085, 1086), 1083
MASKED_SHADER_ID, TEXTURE_ID = 1084, 1087
# The materials: two of the GUI texture shader, then the mask's and its
# child's, of the GUI texture shader with the stencil taken from the
# material (stencil 1, compared equal, for the child).
MASKED_SHADER = "CanvasCheck/Canvas-Masked.shader"
GREY = 128
TEXTURE = "CanvasCheck/grey.png"


def rects_of(root, renderers):
    """{name: (rect relative to its pivot, pivot point in the canvas)} as
    the layout rules give them: each rect in its parent's."""
    position, size, pivot = root
    root_rect, _ = rect_layout((0, 0, 0, 0), (0, 0), (0, 0), position, size, pivot)
    laid = {"": (root_rect, (0.0, 0.0))}
    for name, parent, amin, amax, pos, delta, pivot, _, _ in renderers:
        parent_rect, parent_point = laid[parent]
        rect, point = rect_layout(parent_rect, amin, amax, pos, delta, pivot)
        laid[name] = (rect, (parent_point[0] + point[0], parent_point[1] + point[1]))
    return laid


def canvas_rects(root, renderers):
    """Each renderer's quad in the canvas's space (x, y, width, height, y up)."""
    laid = rects_of(root, renderers)
    return {name: (laid[name][1][0] + laid[name][0][0], laid[name][1][1] + laid[name][0][1],
                   laid[name][0][2], laid[name][0][3]) for name, *_ in renderers}


def scene_objects(material_of):
    """The two canvases' game objects, and the script's game object."""
    objects, next_id = [], [FIRST_ID]

    def new_id():
        next_id[0] += 1
        return next_id[0]

    script_fields = {"renderers": [], "rects": [], "colours": [], "materialIndices": [], "masks": []}

    def ui_object(name, father, rect, third, layer):
        """A game object with a transform (under father's), a rect transform
        and the third component (class, fields); their IDs."""
        go, tr, rt, other = new_id(), new_id(), new_id(), new_id()
        amin, amax, pos, delta, pivot = rect
        objects.append({"id": go, "class": "GameObject", "fields": {
            "m_Name": name, "m_IsActive": True, "m_Layer": layer,
            "m_Component": [{"first": 4, "second": {"id": tr}}, {"first": 224, "second": {"id": rt}},
                            {"first": third[0], "second": {"id": other}}]}})
        transform = {"id": tr, "class": "Transform", "fields": {"m_GameObject": {"id": go}, "m_Children": []}}
        if father is not None:
            transform["fields"]["m_Father"] = {"id": father["id"]}
            father["fields"]["m_Children"].append({"id": tr})
        objects.append(transform)
        objects.append({"id": rt, "class": "RectTransform", "fields": {
            "m_GameObject": {"id": go},
            "m_AnchorMin": {"x": amin[0], "y": amin[1]}, "m_AnchorMax": {"x": amax[0], "y": amax[1]},
            "m_Position": {"x": pos[0], "y": pos[1]}, "m_SizeDelta": {"x": delta[0], "y": delta[1]},
            "m_Pivot": {"x": pivot[0], "y": pivot[1]}}})
        objects.append({"id": other, "class": third[1], "fields": dict({"m_GameObject": {"id": go}}, **third[2])})
        return transform, rt, other

    def canvas(name, root, renderers, mode, camera):
        position, size, pivot = root
        fields = {"m_Enabled": True, "m_Alpha": 1.0, "m_RenderMode": mode}
        if camera:
            fields["m_Camera"] = {"id": camera}
        layer = CANVAS_LAYER if mode == 1 else 0
        root_transform, _, _ = ui_object(name, None, ((0, 0), (0, 0), position, size, pivot),
                                         (223, "Canvas", fields), layer)
        transforms = {"": root_transform}
        for name_, parent, amin, amax, pos, delta, pivot, colour, material in renderers:
            transform, rt, renderer = ui_object("UI " + name_, transforms[parent], (amin, amax, pos, delta, pivot),
                                                (222, "UIRenderer", {}), layer)
            transforms[name_] = transform
            script_fields["renderers"].append({"id": renderer})
            script_fields["rects"].append({"id": rt})
            script_fields["colours"].append(colour)
            script_fields["materialIndices"].append(material)
            script_fields["masks"].append(1 if name_ in MASKS else 0)

    camera_go, camera_tr, camera_cam = new_id(), new_id(), new_id()
    objects += [
        {"id": camera_go, "class": "GameObject", "fields": {
            "m_Name": "Canvas Camera", "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": camera_tr}}, {"first": 20, "second": {"id": camera_cam}}]}},
        {"id": camera_tr, "class": "Transform", "fields": {
            "m_GameObject": {"id": camera_go},
            "m_LocalPosition": {"x": SCREEN[0] / 2, "y": SCREEN[1] / 2, "z": -10}}},
        {"id": camera_cam, "class": "Camera", "fields": {
            "m_GameObject": {"id": camera_go}, "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
            "orthographic": True, "orthographic size": SCREEN[1] / 2,
            "m_CullingMask": {"m_Bits": 1 << CANVAS_LAYER}}}]
    canvas("Overlay Canvas", OVERLAY_SOURCE, OVERLAY, 0, None)
    canvas("Camera Canvas", CAMERA_ROOT, CAMERA, 1, camera_cam)
    script_go, script_tr, script_mb = new_id(), new_id(), new_id()
    script_fields["materials"] = [{"file": "sharedassets0.assets", "id": m} for m in MATERIAL_IDS]
    script_fields["texture"] = {"file": "sharedassets0.assets", "id": TEXTURE_ID}
    objects += [
        {"id": script_go, "class": "GameObject", "fields": {
            "m_Name": "Canvas Feeder", "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": script_tr}}, {"first": 114, "second": {"id": script_mb}}]}},
        {"id": script_tr, "class": "Transform", "fields": {"m_GameObject": {"id": script_go}}},
        {"id": script_mb, "class": "MonoBehaviour", "fields": dict(
            {"m_GameObject": {"id": script_go}, "m_Enabled": True,
             "m_Script": {"file": "sharedassets0.assets", "id": SCRIPT_ID}}, **script_fields)}]
    return objects


def masked_shader(text):
    """The GUI texture shader with the stencil and colour mask taken from
    the material, as a masked interface's materials have them."""
    properties = '_MainTex ("Texture", 2D) = "white" {}'
    text = text.replace(properties, properties + '\n    _Stencil ("Ref", Float) = 0'
                        '\n    _StencilComp ("Comp", Float) = 8\n    _StencilOp ("Op", Float) = 0'
                        '\n    _ColorMask ("Colours", Float) = 15', 1)
    blend = "Blend SrcAlpha OneMinusSrcAlpha"
    return text.replace(blend, blend + "\n        Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] }"
                        "\n        ColorMask [_ColorMask]", 1)


def write_grey_png(path):
    """A 4 x 4 opaque texture of GREY."""
    raw = b"".join(b"\0" + bytes([GREY, GREY, GREY, 255]) * 4 for _ in range(4))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def add_scene(sources):
    def edit_main(data):
        quiet_demo(data)
        data["objects"] += scene_objects(None)

    def edit_shared(assets):
        assets["objects"].append({"id": SHADER_ID, "class": "Shader", "tintora": "Shaders/Internal-GUITexture.shader",
                                  "fields": {"m_Name": "Canvas Check GUI Texture"}})
        assets["objects"].append({"id": MASKED_SHADER_ID, "class": "Shader", "tintora": MASKED_SHADER,
                                  "fields": {"m_Name": "Canvas Check Masked"}})
        assets["objects"].append({"id": TEXTURE_ID, "class": "Texture2D", "fields": {
            "m_Name": "Canvas Check Grey", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}},
            "image": {"png": TEXTURE, "format": "RGBA32", "mipmaps": False}})
        floats = [[], [], [], [{"first": {"name": "_Stencil"}, "second": 1},
                               {"first": {"name": "_StencilComp"}, "second": 3}]]
        for i, material in enumerate(MATERIAL_IDS):
            shader = SHADER_ID if i < 2 else MASKED_SHADER_ID
            assets["objects"].append({"id": material, "class": "Material", "fields": {
                "m_Name": "Canvas Check %d" % i, "m_Shader": {"file": "sharedassets0.assets", "id": shader},
                "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": floats[i], "m_Colors": []}}})

    os.makedirs(os.path.join(sources, "CanvasCheck"), exist_ok=True)
    with open(os.path.join(sources, "Shaders", "Internal-GUITexture.shader")) as source:
        text = source.read()
    with open(os.path.join(sources, MASKED_SHADER), "w") as out:
        out.write(masked_shader(text))
    write_grey_png(os.path.join(sources, TEXTURE))

    edit_json(os.path.join(sources, "mainData.json"), edit_main)
    edit_json(os.path.join(sources, "sharedassets0.json"), edit_shared)
    add_script(sources, SCRIPT_ID, "CanvasScene", "CanvasSceneCheck", os.path.join(HERE, "CanvasScene.cs"))


def colour_bytes(colour):
    """Through the grey texture."""
    return tuple(((colour >> shift) & 255) * GREY // 255 for shift in (16, 8, 0))


def pixel(rows, channels, x, y_up):
    """The pixel at x, y (y up from the bottom row)."""
    row = rows[SCREEN[1] - 1 - y_up]
    return tuple(row[x * channels:x * channels + 3])


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def canvas_plan(rects, renderers, material_ids):
    """The drawing order (indices into the list of draws) and batches, and
    the list of draws (name, closing): the renderers depth first through the
    hierarchy, a mask's closing draw after everything below it. A mask draws
    with two copies of its material made when it gets it, after every loaded
    material (so they sort after them)."""
    children = {}
    for r in renderers:
        children.setdefault(r[1], []).append(r)
    draws, entries = [], []
    copies = max(material_ids)

    def visit(parent):
        nonlocal copies
        for name, _, _, _, _, _, _, _, material in children.get(parent, []):
            if name in MASKS:
                copies += 2
            mask_copy, close_copy = copies - 1, copies
            draws.append((name, False))
            entries.append({"rect": rects[name], "material": mask_copy if name in MASKS else material_ids[material],
                            "texture": TEXTURE_ID, "nested": False})
            visit(name)
            if name in MASKS:
                draws.append((name, True))
                entries.append({"rect": rects[name], "material": close_copy, "texture": TEXTURE_ID, "nested": False})

    visit("")
    order, sizes = plan(entries)
    return order, sizes, draws


def check_canvas(label, rows, channels, origin, renderers, rects, order, draws):
    """Probes inside every quad and just outside it: the colour of the last
    quad in drawing order that covers the point (a masked one only inside
    its mask), else the background."""
    failures = []
    colours = {r[0]: r[7] for r in renderers}

    def inside(name, x, y):
        rx, ry, rw, rh = rects[name]
        return rx <= x - origin[0] < rx + rw and ry <= y - origin[1] < ry + rh

    def expected(x, y):
        colour = BACKGROUND
        for i in order:
            name, closing = draws[i]
            if closing or not inside(name, x, y) or (name in MASKED and not inside(MASKED[name], x, y)):
                continue
            colour = colour_bytes(colours[name])
        return colour

    for name, *_ in renderers:
        rx, ry, rw, rh = (int(v) for v in rects[name])
        x0, y0 = int(origin[0]) + rx, int(origin[1]) + ry
        probes = [(x0 + 3, y0 + 3), (x0 + rw - 4, y0 + 3), (x0 + 3, y0 + rh - 4), (x0 + rw - 4, y0 + rh - 4),
                  (x0 + rw // 2, y0 + rh // 2), (x0 - 3, y0 + rh // 2), (x0 + rw + 2, y0 + rh // 2),
                  (x0 + rw // 2, y0 - 3), (x0 + rw // 2, y0 + rh + 2)]
        for x, y in probes:
            got, want = pixel(rows, channels, x, y), expected(x, y)
            if not near(got, want):
                failures.append("%s: at %s near %s's quad %s the pixel is %s, expected %s" % (
                    label, (x, y), name, (x0, y0, rw, rh), got, want))
    return failures


def main():
    databuild, player, shipped, assets, work = sys.argv[1:6]
    data, refusal = build_data(databuild, assets, work, add_scene)
    if data is None:
        print(refusal)
        return 1
    overlay_rects, camera_rects = canvas_rects(OVERLAY_ROOT, OVERLAY), canvas_rects(CAMERA_ROOT, CAMERA)
    failures = []
    for option in ("", "-gles2"):
        label = option or "default"
        shot, output = run_player(player, data, work, option, "canvas", FRAMES, ["-stats"])
        if shot is None:
            failures.append("%s: %s" % (label, output))
            continue
        with open(os.path.join(work, "canvas%s.log" % option), "w") as log:
            log.write(output)
        size = re.search(r"CanvasScene: screen (\d+) (\d+)", output)
        if not size or (int(size.group(1)), int(size.group(2))) != SCREEN:
            failures.append("%s: the screen is %s, the scene is laid out for %s" % (label, size and size.groups(),
                                                                                  SCREEN))
            continue
        material_ids = [int(v) for v in re.findall(r"CanvasScene: material \d+ id (-?\d+)", output)]
        got_rects = [tuple(float(v) for v in m) for m in
                     re.findall(r"CanvasScene: renderer \d+ rect (\S+) (\S+) (\S+) (\S+)", output)]
        laid = [rects_of(OVERLAY_ROOT, OVERLAY)[r[0]][0] for r in OVERLAY] + \
               [rects_of(CAMERA_ROOT, CAMERA)[r[0]][0] for r in CAMERA]
        if len(got_rects) != len(laid) or any(abs(a - b) > 1e-3 for g, w in zip(got_rects, laid)
                                               for a, b in zip(g, w)):
            failures.append("%s: the rect transforms' rectangles %s, laid out here %s" % (label, got_rects, laid))
        width, height, channels, rows = read_png(shot)
        overlay_order, overlay_batches, overlay_draws = canvas_plan(overlay_rects, OVERLAY, material_ids)
        camera_order, camera_batches, camera_draws = canvas_plan(camera_rects, CAMERA, material_ids)
        failures += check_canvas(label + " overlay", rows, channels, OVERLAY_ROOT[0], OVERLAY, overlay_rects,
                                 overlay_order, overlay_draws)
        failures += check_canvas(label + " camera", rows, channels, CAMERA_ROOT[0], CAMERA, camera_rects,
                                 camera_order, camera_draws)
        draws = re.search(r"Frame stats: draws (\d+)", output)
        want = len(overlay_batches) + len(camera_batches)
        if not draws or int(draws.group(1)) != want:
            failures.append("%s: the frame drew %s times; the canvases' batches are %s and %s" % (
                label, draws and draws.group(1), overlay_batches, camera_batches))
    shot, output = run_player(shipped, data, work, "", "shipped", 2)
    calls = sorted(set(re.findall(r'internal call to "CanvasSceneCheck\.UIRendererCalls::(\w+)"', output)))
    # The script's start uses four of them; none resolves, so it feeds nothing.
    if not {"GetRect", "SetColor", "SetMaterial", "SetVertices"} <= set(calls) or "CanvasScene: renderer" in output:
        failures.append("the shipped player resolved test calls: only %s were missing" % calls)
    for failure in failures:
        print(failure)
    print("UI canvas: %s" % ("%d failures" % len(failures) if failures else
                             "rectangles, pixels and draws as worked out here on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
