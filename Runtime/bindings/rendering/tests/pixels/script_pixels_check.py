#!/usr/bin/env python3
"""Quads a script builds, drawn under an orthographic and a perspective camera,
checked from outside the engine.

    script_pixels_check.py DATABUILD PLAYER ASSETS SCRIPT WORK

Builds the demo's sources with the script SCRIPT (ScriptQuads.cs: two
quads of a mesh made from vertices, colors32, uv and triangles, drawn with a
material made from shader text; the first coloured by two material
properties, one set by name and one by ID, the second overriding one
through a property block, and a line renderer's band through two points)
and two cameras that see only the quads' layer:
an orthographic one on the bottom half of the screen and a perspective one
on the top. The demo's own cameras and fog are switched off. The player runs
headless on each device with -screenshot; the PNG is decoded with zlib
alone. Each pixel well inside a quad's projection (worked out here from the
cameras below and the script's constants) must have the quad's colour, each
well outside both the background, within 1/255. The line faces the camera,
so only the orthographic camera sees it as the rectangle its points and width
make; the perspective camera's view of it is left out.
"""

import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
# The PNG decoder of the player's first-frame check (zlib alone).
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402

BACKGROUND = (0.2, 0.4, 0.6)
CAMERA_Z = -10.0
ORTHO_SIZE = 4.0
FIELD_OF_VIEW = 60.0
NEAR, FAR = 0.3, 100.0
MARGIN = 2.5
# (name, orthographic, normalized rect x, y, width, height)
CAMERAS = [("Ortho Camera", True, (0.0, 0.0, 1.0, 0.5)), ("Perspective Camera", False, (0.0, 0.5, 1.0, 0.5))]


def script_constants(path):
    """The layer, the quads' half size and centres, and the colours, as the script states them."""
    with open(path) as source:
        text = source.read()

    def floats(pattern):
        match = re.search(pattern, text)
        assert match, "the script has no " + pattern
        return [float(v.rstrip("f")) for v in re.split(r",\s*", match.group(1))]

    vector = r"new Vector3\(([-0-9.f, ]+)\)"
    colour = r"new Color\(([-0-9.f, ]+)\)"
    return {
        "layer": int(re.search(r"const int Layer = (\d+);", text).group(1)),
        "half": floats(r"const float HalfSize = ([-0-9.f]+);")[0],
        "first": floats(r"FirstCentre = " + vector),
        "second": floats(r"SecondCentre = " + vector),
        "color": floats(r'SetColor\("_Color", ' + colour),
        "scale": floats(r'SetColor\(Shader.PropertyToID\("_Scale"\), ' + colour),
        "block": floats(r'block.AddColor\("_Color", ' + colour),
        "line_start": floats(r"LineStart = " + vector),
        "line_end": floats(r"LineEnd = " + vector),
        "line_width": floats(r"const float LineWidth = ([-0-9.f]+);")[0],
        "line_colour": floats(r"LineColour = " + colour),
    }


def add_scene(sources, script, constants):
    def add_objects(data):
        quiet_demo(data)
        objects = []
        for index, (name, orthographic, rect) in enumerate(CAMERAS):
            base = 900 + 10 * index
            objects += [
                {"id": base, "class": "GameObject", "fields": {
                    "m_Name": name, "m_IsActive": True, "m_Tag": 5 if index == 0 else 0,
                    "m_Component": [{"first": 4, "second": {"id": base + 1}},
                                    {"first": 20, "second": {"id": base + 2}}]}},
                {"id": base + 1, "class": "Transform", "fields": {
                    "m_GameObject": {"id": base}, "m_LocalPosition": {"x": 0, "y": 0, "z": CAMERA_Z}}},
                {"id": base + 2, "class": "Camera", "fields": {
                    "m_GameObject": {"id": base}, "m_Enabled": True, "m_ClearFlags": 2,
                    "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
                    "m_NormalizedViewPortRect": {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3]},
                    "near clip plane": NEAR, "far clip plane": FAR, "field of view": FIELD_OF_VIEW,
                    "orthographic": orthographic, "orthographic size": ORTHO_SIZE, "m_Depth": index,
                    "m_CullingMask": {"m_Bits": 1 << constants["layer"]}}},
            ]
        objects += [
            {"id": 950, "class": "GameObject", "fields": {
                "m_Name": "Quad Builder", "m_IsActive": True,
                "m_Component": [{"first": 4, "second": {"id": 951}}, {"first": 114, "second": {"id": 952}}]}},
            {"id": 951, "class": "Transform", "fields": {"m_GameObject": {"id": 950}}},
            {"id": 952, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 950}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 950}}},
        ]
        data["objects"] += objects

    edit_json(os.path.join(sources, "mainData.json"), add_objects)
    add_script(sources, 950, "ScriptQuads", "PixelCheck", script)


def project(point, orthographic, viewport):
    """A world point to pixels (origin bottom left) of a camera at (0, 0, CAMERA_Z) looking down +z."""
    vx, vy, vw, vh = viewport
    aspect = vw / vh
    x, y, z = point
    if orthographic:
        nx, ny = x / (ORTHO_SIZE * aspect), y / ORTHO_SIZE
    else:
        focal = 1.0 / math.tan(math.radians(FIELD_OF_VIEW) / 2)
        depth = z - CAMERA_Z
        nx, ny = x * focal / aspect / depth, y * focal / depth
    return vx + (nx + 1) / 2 * vw, vy + (ny + 1) / 2 * vh


def expected_quads(constants, orthographic, viewport):
    """Each quad's pixel rectangle (x0, y0, x1, y1) with its colour in bytes."""
    half = constants["half"]
    scale = constants["scale"]
    quads = []
    for centre, tint in ((constants["first"], constants["color"]), (constants["second"], constants["block"])):
        x0, y0 = project((centre[0] - half, centre[1] - half, centre[2]), orthographic, viewport)
        x1, y1 = project((centre[0] + half, centre[1] + half, centre[2]), orthographic, viewport)
        colour = [tint[k] * scale[k] for k in range(3)]
        quads.append(((x0, y0, x1, y1), [c * 255 for c in colour]))
    return quads


def expected_line(constants, orthographic, viewport):
    """The line's pixel rectangle: its two points widened across the line by half its width.

    Under the orthographic camera the band is that rectangle exactly; the
    perspective camera's band is only bounded by it, widened by the margin."""
    start, end, half = constants["line_start"], constants["line_end"], constants["line_width"] / 2
    assert start[1] == end[1] and start[2] == end[2], "the check takes a line along x"
    x0, y0 = project((start[0], start[1] - half, start[2]), orthographic, viewport)
    x1, y1 = project((end[0], end[1] + half, end[2]), orthographic, viewport)
    if not orthographic:
        x0, y0, x1, y1 = x0 - 8, y0 - 8, x1 + 8, y1 + 8
    # The line's colour bytes are what it stores and draws.
    colour = [int(min(1.0, max(0.0, c)) * 255 + 0.5) for c in constants["line_colour"][:3]]
    return (x0, y0, x1, y1), colour


def inside(rect, x, y):
    """Signed distance to the rectangle's edges: positive inside."""
    x0, y0, x1, y1 = rect
    return min(x - x0, x1 - x, y - y0, y1 - y)


def check(player, data, work, device_option, constants):
    label = device_option or "default"
    # The probes read pixels back.
    shot, output = run_player(player, data, work, device_option, "quads", 10, every_frame=True)
    if shot is None:
        return ["%s: %s" % (label, output)]
    if "ScriptQuads: two quads" not in output:
        return ["%s: the script did not build its quads\n%s" % (label, output[-2000:])]
    width, height, channels, rows = read_png(shot)
    background = [c * 255 for c in BACKGROUND]
    failures, counts = [], {}
    for name, orthographic, rect in CAMERAS:
        viewport = (rect[0] * width, rect[1] * height, rect[2] * width, rect[3] * height)
        quads = expected_quads(constants, orthographic, viewport)
        line_rect, line_colour = expected_line(constants, orthographic, viewport)
        edges = (viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3])
        for row in range(0, height, 2):
            # The file's first row is the top of the screen.
            y = height - 1 - row + 0.5
            for column in range(0, width, 2):
                x = column + 0.5
                if inside(edges, x, y) < MARGIN:
                    continue
                distances = [inside(r, x, y) for r, _ in quads]
                if any(abs(d) < MARGIN for d in distances):
                    continue
                on_line = inside(line_rect, x, y)
                if abs(on_line) < MARGIN or (on_line > 0 and not orthographic):
                    continue
                # The second quad lies behind the first where they overlap.
                hit = next((i for i, d in enumerate(distances) if d > 0), None)
                if hit is None and on_line > 0:
                    hit = "line"
                expected = quads[hit][1] if isinstance(hit, int) else line_colour if hit == "line" else background
                key = (name, hit)
                counts[key] = counts.get(key, 0) + 1
                pixel = list(rows[row][column * channels:column * channels + 3])
                if any(abs(p - e) > 1.0 for p, e in zip(pixel, expected)) and len(failures) < 10:
                    failures.append("%s, %s: pixel (%d, %d) is %s, expected %s" % (
                        label, name, column, row, pixel, [round(e, 1) for e in expected]))
    for name, orthographic, _ in CAMERAS:
        for hit in (None, 0, 1) + (("line",) if orthographic else ()):
            if counts.get((name, hit), 0) < 200:
                failures.append("%s, %s: only %d sampled pixels of %s" % (
                    label, name, counts.get((name, hit), 0),
                    "the background" if hit is None else "the line" if hit == "line" else "quad %d" % hit))
    return failures


def main():
    databuild, player, assets, script, work = sys.argv[1:6]
    constants = script_constants(script)
    data, refusal = build_data(databuild, assets, work, lambda sources: add_scene(sources, script, constants))
    if data is None:
        print(refusal)
        return 1
    failures = []
    for option in ("", "-gles2"):
        failures += check(player, data, work, option, constants)
    for failure in failures:
        print(failure)
    print("script quads: %s" % ("%d failures" % len(failures) if failures else "both cameras show both quads on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
