#!/usr/bin/env python3
"""The game's immediate-mode quad, checked from outside the engine.

    gl_quad_check.py DATABUILD PLAYER ASSETS SCRIPT WORK

Builds the demo's sources with one camera (the demo's own cameras and
fog off) whose game object carries SCRIPT (GLQuad.cs): after the camera has
cleared to the background, the script draws the game's GL quad over the
left part of the screen in one colour, then reads a block inside it back
into a texture with ReadPixels and prints a pixel of it. The player runs headless on each
device with -screenshot; the PNG is decoded with zlib alone. Every pixel
left of the quad's edge must have the quad's colour, every pixel right of it
the background, within 1/255, a margin excluded around the edge; so must the
pixel read back.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402

BACKGROUND = (0.2, 0.4, 0.6)
MARGIN = 2.5


def script_constants(path):
    with open(path) as source:
        text = source.read()
    right = re.search(r"const float QuadRight = ([0-9.]+)f;", text)
    colour = re.search(r"QuadColour = new Color\(([-0-9.f, ]+)\)", text)
    assert right and colour, "the script lacks its constants"
    return float(right.group(1)), [float(v.rstrip("f")) for v in re.split(r",\s*", colour.group(1))]


def add_scene(sources, script):
    def add_camera(data):
        quiet_demo(data)
        data["objects"] += [
            {"id": 960, "class": "GameObject", "fields": {
                "m_Name": "Quad Camera", "m_IsActive": True, "m_Tag": 5,
                "m_Component": [{"first": 4, "second": {"id": 961}}, {"first": 20, "second": {"id": 962}},
                                {"first": 114, "second": {"id": 963}}]}},
            {"id": 961, "class": "Transform", "fields": {"m_GameObject": {"id": 960},
                                                          "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"id": 962, "class": "Camera", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True, "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
                "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
                "m_CullingMask": {"m_Bits": 0}}},
            {"id": 963, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 960}}},
        ]

    edit_json(os.path.join(sources, "mainData.json"), add_camera)
    add_script(sources, 960, "GLQuad", "GLQuadCheck", script)


def check(player, data, work, device_option, right, colour):
    label = device_option or "default"
    # The script reads the frame's pixels back.
    shot, output = run_player(player, data, work, device_option, "glquad", 6, every_frame=True)
    if shot is None:
        return ["%s: %s" % (label, output)]
    if "GLQuad: drawn after the camera, passes 1" not in output:
        return ["%s: the script did not draw its quad\n%s" % (label, output[-2000:])]
    read_back = re.search(r"GLQuad: read back \((\d+), (\d+), (\d+)\)", output)
    if read_back is None:
        return ["%s: the script read nothing back\n%s" % (label, output[-2000:])]
    width, height, channels, rows = read_png(shot)
    edge = right * width
    quad = [c * 255 for c in colour[:3]]
    background = [c * 255 for c in BACKGROUND]
    failures, counts = [], [0, 0]
    got = [int(v) for v in read_back.groups()]
    if any(abs(g - e) > 1.0 for g, e in zip(got, quad)):
        failures.append("%s: ReadPixels read back %s, expected %s" % (label, got, [round(e, 1) for e in quad]))
    for row in range(0, height, 3):
        for column in range(0, width, 3):
            x = column + 0.5
            if abs(x - edge) < MARGIN:
                continue
            inside = x < edge
            expected = quad if inside else background
            counts[0 if inside else 1] += 1
            pixel = list(rows[row][column * channels:column * channels + 3])
            if any(abs(p - e) > 1.0 for p, e in zip(pixel, expected)) and len(failures) < 10:
                failures.append("%s: pixel (%d, %d) is %s, expected %s" % (
                    label, column, row, pixel, [round(e, 1) for e in expected]))
    if min(counts) < 1000:
        failures.append("%s: only %s pixels sampled on each side" % (label, counts))
    return failures


def main():
    databuild, player, assets, script, work = sys.argv[1:6]
    right, colour = script_constants(script)
    data, refusal = build_data(databuild, assets, work, lambda sources: add_scene(sources, script))
    if data is None:
        print(refusal)
        return 1
    failures = []
    for option in ("", "-gles2"):
        failures += check(player, data, work, option, right, colour)
    for failure in failures:
        print(failure)
    print("GL quad: %s" % ("%d failures" % len(failures) if failures else "the quad's colour on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
