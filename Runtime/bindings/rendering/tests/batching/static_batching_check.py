#!/usr/bin/env python3
"""Static batching leaves the picture as it was and cuts the draws.

    static_batching_check.py DATABUILD PLAYER ASSETS SCRIPT WORK

Builds the demo's sources with one orthographic camera over a layer of
fifty quads in two materials, four ways: made by SCRIPT (StaticQuads.cs) as
they are, and combined by static batching from the script before the first
frame; made by the data builder as game objects marked static, as they are,
and combined by the builder into one mesh. The player runs headless with
-screenshot and -stats. Each pair's two PNGs (and the script's separate
quads against the builder's combined ones), decoded with zlib alone, must
be equal pixel for pixel, and the quads must be in them. The built pair runs
without dynamic batching (and every run without the demo's lights, whose
per-object sets would split the runs); its logged frame stats must show the
combine: one batch per material, at most two draws per material, where the
quads apart drew fifty times.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import CHECK_SHADERS, add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402

import re

BACKGROUND = (0.2, 0.4, 0.6)
LAYER = 30
QUADS = 50
MATERIALS = 2
FRAME_STATS = re.compile(r"Frame stats: draws (\d+), batches (\d+) of (\d+) draws")


def without_lights(data):
    """The demo's lights off: per-object light sets would split the runs of draws."""
    for entry in data["objects"]:
        if entry["class"] == "Light":
            entry["fields"]["m_Enabled"] = 0


def batch_camera():
    return [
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
                "m_Depth": 0, "m_CullingMask": {"m_Bits": 1 << LAYER}}}]


def add_scene(sources, script, combine):
    def add_objects(data):
        quiet_demo(data)
        without_lights(data)
        data["objects"] += batch_camera() + [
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


def tinted_shader_text():
    """The script's tint shader, as its C# verbatim string holds it."""
    with open(CHECK_SHADERS) as source:
        text = source.read()
    start = text.index("Tinted = @\"") + len("Tinted = @\"")
    end = start
    while True:
        end = text.index('"', end)
        if text[end + 1:end + 2] != '"':
            break
        end += 2
    return text[start:end].replace('""', '"')


def add_built_scene(sources, combine):
    """The script's quads as game objects marked static under one root, in two
    materials of the script's tint shader; with combine, a mesh of the scene
    the builder combines them into."""
    root, first = 980, 1000

    def add_objects(data):
        quiet_demo(data)
        without_lights(data)
        # Dynamic batching off: apart, the quads draw one by one.
        for entry in data["objects"]:
            if entry["class"] == "BuildSettings":
                entry.setdefault("fields", {})["enableDynamicBatching"] = False
        data["objects"] += batch_camera() + [
            {"id": root, "class": "GameObject", "fields": {
                "m_Name": "Static Root", "m_IsActive": True, "m_Layer": LAYER,
                "m_Component": [{"first": 4, "second": {"id": root + 1}}]}},
            {"id": root + 1, "class": "Transform", "fields": {
                "m_GameObject": {"id": root}, "m_Children": [{"id": first + 4 * k + 1} for k in range(QUADS)]}}]
        for k in range(QUADS):
            go = first + 4 * k
            data["objects"] += [
                {"id": go, "class": "GameObject", "static": True, "fields": {
                    "m_Name": "Static %d" % k, "m_IsActive": True, "m_Layer": LAYER,
                    "m_Component": [{"first": 4, "second": {"id": go + 1}}, {"first": 33, "second": {"id": go + 2}},
                                    {"first": 23, "second": {"id": go + 3}}]}},
                {"id": go + 1, "class": "Transform", "fields": {
                    "m_GameObject": {"id": go}, "m_Father": {"id": root + 1},
                    "m_LocalPosition": {"x": k % 5 - 2, "y": k // 5 - 4.5, "z": 0}}},
                {"id": go + 2, "class": "MeshFilter", "fields": {
                    "m_GameObject": {"id": go}, "m_Mesh": {"file": "sharedassets0.assets", "id": 980}}},
                {"id": go + 3, "class": "MeshRenderer", "fields": {
                    "m_GameObject": {"id": go}, "m_Enabled": True,
                    "m_Materials": [{"file": "sharedassets0.assets", "id": 981 + (k + k // 5) % MATERIALS}]}}]
        if combine:
            data["objects"].append({"id": 990, "class": "Mesh", "fields": {"m_Name": "Combined Mesh (root: Static Root)"},
                                    "staticBatch": {"root": {"id": root + 1}}})

    def add_assets(assets):
        quad = {"vertices": [[-0.4, -0.4, 0], [0.4, -0.4, 0], [0.4, 0.4, 0], [-0.4, 0.4, 0]],
                "colors32": [[255, 255, 255, 255]] * 4, "submeshes": [[0, 1, 2, 0, 2, 3]]}
        assets["objects"] += [
            {"id": 979, "class": "Shader", "tintora": "BatchCheck/Tinted.shader", "fields": {"m_Name": "ScriptChecks/Tinted"}},
            {"id": 980, "class": "Mesh", "fields": {"m_Name": "Quad"}, "mesh": quad}] + [
            {"id": 981 + m, "class": "Material", "fields": {
                "m_Name": "Static %d" % m, "m_Shader": {"file": "sharedassets0.assets", "id": 979},
                "m_SavedProperties": {"m_TexEnvs": [], "m_Floats": [], "m_Colors": [
                    {"first": {"name": "_Color"}, "second": colour}]}}}
            for m, colour in enumerate([{"r": 0.9, "g": 0.5, "b": 0.1, "a": 1}, {"r": 0.1, "g": 0.8, "b": 0.4, "a": 1}])]

    edit_json(os.path.join(sources, "mainData.json"), add_objects)
    edit_json(os.path.join(sources, "sharedassets0.json"), add_assets)
    os.makedirs(os.path.join(sources, "BatchCheck"), exist_ok=True)
    with open(os.path.join(sources, "BatchCheck", "Tinted.shader"), "w") as out:
        out.write(tinted_shader_text())


def picture(databuild, player, assets, work, name, edit, expected):
    """(the decoded screenshot, the last frame's (draws, batches, batched draws)) or (None, the failure)."""
    folder = os.path.join(work, name)
    data, refusal = build_data(databuild, assets, folder, edit)
    if data is None:
        return None, refusal
    shot, output = run_player(player, data, folder, "", name, 4, ["-stats"])
    if shot is None:
        return None, output
    if expected is not None and expected not in output:
        return None, "%s: the script did not say \"%s\"\n%s" % (name, expected, output[-2000:])
    stats = FRAME_STATS.findall(output)
    if not stats:
        return None, "%s: the player logged no frame stats\n%s" % (name, output[-2000:])
    return (read_png(shot), tuple(int(n) for n in stats[-1])), None


def compare(separate, combined):
    """The failures of a pair of pictures that must be equal and show the quads."""
    failures = []
    if separate[:3] != combined[:3]:
        return ["the pictures differ in size: %s and %s" % (separate[:3], combined[:3])]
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
    return failures


def main():
    databuild, player, assets, script, work = sys.argv[1:6]
    runs = {
        "separate": (lambda sources: add_scene(sources, script, False), "StaticQuads: combine False, batched False"),
        "combined": (lambda sources: add_scene(sources, script, True), "StaticQuads: combine True, batched True"),
        "built-separate": (lambda sources: add_built_scene(sources, False), None),
        "built-combined": (lambda sources: add_built_scene(sources, True), None),
    }
    results = {}
    for name, (edit, expected) in runs.items():
        result, failure = picture(databuild, player, assets, work, name, edit, expected)
        if result is None:
            print(failure)
            return 1
        results[name] = result
        print("%s: draws %d, batches %d of %d draws" % ((name,) + result[1]))
    failures = []
    # The builder's quads are the script's: the built pictures equal the script's too.
    for separate, combined in (("separate", "combined"), ("built-separate", "built-combined"),
                               ("separate", "built-combined")):
        failures += ["%s/%s: %s" % (separate, combined, failure)
                     for failure in compare(results[separate][0], results[combined][0])]
    draws, batches, batched = results["built-combined"][1]
    apart = results["built-separate"][1][0]
    if batches != MATERIALS or batched != QUADS:
        failures.append("built-combined: %d batches of %d draws, not %d of %d" % (batches, batched, MATERIALS, QUADS))
    if not MATERIALS <= draws <= 2 * MATERIALS:
        failures.append("built-combined: %d draws for %d materials" % (draws, MATERIALS))
    if apart < QUADS:
        failures.append("built-separate: %d draws for %d quads" % (apart, QUADS))
    for failure in failures:
        print(failure)
    print("static batching: %s" % ("%d failures" % len(failures) if failures else
                                   "the combined quads draw the same pictures in fewer draws"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
