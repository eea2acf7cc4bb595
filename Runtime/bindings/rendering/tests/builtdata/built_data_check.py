#!/usr/bin/env python3
"""Textures, a sprite, a light and a LOD group as the data builder makes them.

    built_data_check.py DATABUILD PLAYER FIXTURE WORK

Builds FIXTURE (sources of one scene whose script, BuiltData/BuiltDataReport.cs,
holds references to six textures made from one PNG, readable and not, in
RGBA32, RGB24 and Alpha8, to a sprite over one of them, to a light and to a
LOD group) into WORK/Data, runs the player headless over it, and checks each
"BuiltData" line the script logs against what this program works out from
the builder's sources alone: the JSON, the PNG decoded with zlib, and the
sprite rules of sprite_reference.py.
"""

import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sprites"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from sprite_reference import expected as sprite_expected  # noqa: E402

FORMATS = {"Alpha8": 1, "RGB24": 3, "RGBA32": 4}
TOLERANCE = 1e-5
SPRITE_VALUES = 14


def load(folder, name):
    with open(os.path.join(folder, name)) as source:
        return {entry["id"]: entry for entry in json.load(source)["objects"]}


def texture_pixels(rgba_rows, fmt):
    """Bottom row first, as the texture keeps them; a channel the format lacks
    reads 255 for alpha and 0 for colour."""
    pixels = []
    for row in reversed(rgba_rows):
        for r, g, b, a in row:
            if fmt == "RGB24":
                pixels.append([r, g, b, 255])
            elif fmt == "Alpha8":
                pixels.append([0, 0, 0, a])
            else:
                pixels.append([r, g, b, a])
    return pixels


def expected_texture(entry, fixture):
    width, height, channels, rows = read_png(os.path.join(fixture, entry["image"]["png"]))
    rgba = [[tuple(row[x * channels:x * channels + 4]) if channels == 4 else tuple(row[x * 3:x * 3 + 3]) + (255,)
             for x in range(width)] for row in rows]
    fields = entry["fields"]
    fmt = entry["image"]["format"]
    settings = fields.get("m_TextureSettings", {})
    return {"kind": "texture", "name": fields["m_Name"], "width": width, "height": height, "format": FORMATS[fmt],
            "mipmaps": 1, "filter": settings.get("m_FilterMode", 1), "wrap": settings.get("m_WrapMode", 0),
            "pixels": texture_pixels(rgba, fmt) if fields.get("m_IsReadable", True) else "VeltoException"}


def expected_sprite(entry, textures):
    source = entry["sprite"]
    texture = textures[source["texture"]["id"]]
    rect = source["rect"]
    case = {"rect": [rect["x"], rect["y"], rect["width"], rect["height"]],
            "pivot": [source["pivot"]["x"], source["pivot"]["y"]], "pixelsToUnits": source["pixelsToUnits"],
            "border": [0, 0, 0, 0]}
    return {"kind": "sprite", "name": entry["fields"]["m_Name"], "texture": texture["name"],
            "values": sprite_expected(case, texture["width"], texture["height"])[:SPRITE_VALUES]}


def expected_light(entry):
    fields = entry["fields"]
    colour = fields["m_Color"]
    return {"kind": "light", "type": fields["m_Type"], "color": [colour[c] for c in "rgba"],
            "intensity": fields["m_Intensity"], "range": fields["m_Range"], "spotAngle": fields["m_SpotAngle"],
            "cullingMask": fields["m_CullingMask"]["m_Bits"]}


def expected_lodgroup(entry):
    fields = entry["fields"]
    point = fields["m_LocalReferencePoint"]
    return {"kind": "lodgroup", "lodCount": len(fields["m_LODs"]), "size": fields["m_Size"],
            "localReferencePoint": [point[c] for c in "xyz"]}


def differences(got, want, where):
    if isinstance(want, float) or isinstance(got, float):
        if not isinstance(got, (int, float)) or abs(got - want) > TOLERANCE:
            return ["%s: %r, expected %r" % (where, got, want)]
        return []
    if isinstance(want, dict):
        if not isinstance(got, dict) or sorted(got) != sorted(want):
            return ["%s: keys %s, expected %s" % (where, sorted(got) if isinstance(got, dict) else got, sorted(want))]
        return [d for key in want for d in differences(got[key], want[key], "%s.%s" % (where, key))]
    if isinstance(want, list):
        if not isinstance(got, list) or len(got) != len(want):
            return ["%s: %r, expected %r" % (where, got, want)]
        return [d for i, (g, w) in enumerate(zip(got, want)) for d in differences(g, w, "%s[%d]" % (where, i))]
    return [] if got == want else ["%s: %r, expected %r" % (where, got, want)]


def main():
    databuild, player, fixture, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, fixture, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the sources:\n" + build.stdout + build.stderr)
        return 1
    run = subprocess.run([player, "-datafolder", data, "-headless", "-frames", "10"], capture_output=True, text=True,
                         timeout=240, env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    output = run.stdout + run.stderr
    reported = [json.loads(line.split("BuiltData ", 1)[1]) for line in output.splitlines()
                if line.startswith("BuiltData {")]

    assets = load(fixture, "sharedassets0.json")
    scene = load(fixture, "mainData.json")
    report = next(entry for entry in scene.values() if "textures" in entry.get("fields", {}))["fields"]
    textures = [expected_texture(assets[reference["id"]], fixture) for reference in report["textures"]]
    by_id = {reference["id"]: texture for reference, texture in zip(report["textures"], textures)}
    wanted = textures + [expected_sprite(assets[report["sprite"]["id"]], by_id),
                         expected_light(scene[report["lamp"]["id"]]), expected_lodgroup(scene[report["tree"]["id"]])]

    failures = []
    if run.returncode != 0:
        failures.append("the player exited %d" % run.returncode)
    if len(reported) != len(wanted):
        failures.append("%d lines reported, expected %d\n%s" % (len(reported), len(wanted), output[-3000:]))
    for number, (got, want) in enumerate(zip(reported, wanted)):
        failures += differences(got, want, "%s %d" % (want["kind"], number))
    for failure in failures:
        print(failure)
    print("built data: %s" % ("%d failures" % len(failures) if failures else
                              "%d objects read as their sources say" % len(wanted)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
