#!/usr/bin/env python3
"""Static batching from a script leaves the picture as it was.

    static_batching_check.py DATABUILD PLAYER ASSETS SCRIPT WORK

Builds the repository's Assets twice with one orthographic camera over the
layer of SCRIPT's fifty quads (StaticQuads.cs, two materials): once as they
are, once with the script's combine field set, so that it combines them by
static batching before the first frame. The player runs headless with
-screenshot; the two PNGs, decoded with zlib alone, must be equal pixel for
pixel, and the quads must be in them (both materials' colours cover many
pixels).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402

BACKGROUND = (0.2, 0.4, 0.6)
LAYER = 30


def add_scene(sources, script, combine):
    def add_objects(data):
        quiet_demo(data)
        data["objects"] += [
            {"id": 970, "class": "GameObject", "fields": {
                "m_Name": "Batch Camera", "m_IsActive": True, "m_Tag": 5,
                "m_Component": [{"first": 4, "second": {"id": 971}}, {"first": 20, "second": {"id": 972}}]}},
            {"id": 971, "class": "Transform", "fields": {"m_GameObject": {"id": 970},
                                                          "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"id": 972, "class": "Camera", "fields": {
                "m_GameObject": {"id": 970}, "m_Enabled": True, "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
                "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                "near clip plane": 0.3, "far clip plane": 100, "orthographic": True, "orthographic size": 6,
                "m_Depth": 0, "m_CullingMask": {"m_Bits": 1 << LAYER}}},
            {"id": 975, "class": "GameObject", "fields": {
                "m_Name": "Quad Maker", "m_IsActive": True,
                "m_Component": [{"first": 4, "second": {"id": 976}}, {"first": 114, "second": {"id": 977}}]}},
            {"id": 976, "class": "Transform", "fields": {"m_GameObject": {"id": 975}}},
            {"id": 977, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 975}, "m_Enabled": True, "combine": combine,
                "m_Script": {"file": "sharedassets0.assets", "id": 975}}},
        ]

    edit_json(os.path.join(sources, "mainData.json"), add_objects)
    add_script(sources, 975, "StaticQuads", "BatchCheck", script)


def picture(databuild, player, assets, script, work, combine):
    name = "combined" if combine else "separate"
    folder = os.path.join(work, name)
    data, refusal = build_data(databuild, assets, folder, lambda sources: add_scene(sources, script, combine))
    if data is None:
        return None, refusal
    shot, output = run_player(player, data, folder, "", name, 4)
    if shot is None:
        return None, output
    expected = "StaticQuads: combine %s, batched %s" % (combine, combine)
    if expected not in output:
        return None, "%s: the script did not say \"%s\"\n%s" % (name, expected, output[-2000:])
    return read_png(shot), None


def main():
    databuild, player, assets, script, work = sys.argv[1:6]
    separate, failure = picture(databuild, player, assets, script, work, False)
    if separate is None:
        print(failure)
        return 1
    combined, failure = picture(databuild, player, assets, script, work, True)
    if combined is None:
        print(failure)
        return 1
    failures = []
    if separate[:3] != combined[:3]:
        failures.append("the pictures differ in size: %s and %s" % (separate[:3], combined[:3]))
    else:
        width, height, channels, _ = separate
        differing = [(row, column) for row in range(height) for column in range(width)
                     if separate[3][row][column * channels:column * channels + 3] !=
                     combined[3][row][column * channels:column * channels + 3]]
        if differing:
            failures.append("%d pixels differ, the first at row %d, column %d" % (len(differing), *differing[0]))
        background = tuple(round(c * 255) for c in BACKGROUND)
        covered = sum(1 for row in range(height) for column in range(0, width)
                      if abs(separate[3][row][column * channels] - background[0]) > 8)
        if covered < width * height // 20:
            failures.append("the quads cover only %d pixels" % covered)
    for failure in failures:
        print(failure)
    print("static batching: %s" % ("%d failures" % len(failures) if failures else
                                   "the combined quads draw the same picture"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
