#!/usr/bin/env python3
"""Cameras, LOD groups, scene settings, graphics settings and occlusion
portals built from a source, held against the bytes their file layouts give
for the source's values (the classes' defaults where a field is left out),
packed here from the layouts alone; the objects are found in the built file
by the outside reader (tools/read-serialized-files).

    camera_sources_check.py DATABUILD TOOLS SOURCE SCRATCH
"""

import json
import os
import shutil
import struct
import subprocess
import sys

from tool_modules import load_module

sys.dont_write_bytecode = True


class Packer:
    def __init__(self):
        self.data = b""

    def add(self, fmt, *values):
        self.data += struct.pack("<" + fmt, *values)

    def align(self):
        self.data += b"\0" * (-len(self.data) % 4)

    def pptr(self, reference):
        # A reference of the same file: file 0 and its path ID; null: both 0.
        self.add("ii", 0, reference["id"] if reference else 0)

    def floats(self, value, names):
        self.add("f" * len(names), *[value[n] for n in names])


XYZ = ("x", "y", "z")


def component(packer, fields):
    packer.pptr(fields.get("m_GameObject"))


def camera(fields):
    p = Packer()
    component(p, fields)
    p.add("B", fields.get("m_Enabled", 1))
    p.align()
    p.add("I", fields.get("m_ClearFlags", 1))
    p.floats(fields.get("m_BackGroundColor", {"r": 49 / 255, "g": 77 / 255, "b": 121 / 255, "a": 5 / 255}), "rgba")
    p.floats(fields.get("m_NormalizedViewPortRect", {"x": 0, "y": 0, "width": 1, "height": 1}),
             ("x", "y", "width", "height"))
    p.add("fff", fields.get("near clip plane", 0.3), fields.get("far clip plane", 1000), fields.get("field of view", 60))
    p.add("?", fields.get("orthographic", False))
    p.align()
    p.add("ff", fields.get("orthographic size", 5), fields.get("m_Depth", 0))
    p.add("I", fields.get("m_CullingMask", {"m_Bits": 0xFFFFFFFF})["m_Bits"])
    p.add("i", fields.get("m_RenderingPath", -1))
    p.pptr(fields.get("m_TargetTexture"))
    p.add("I", fields.get("m_TargetDisplay", 0))
    p.add("??", fields.get("m_HDR", False), fields.get("m_OcclusionCulling", True))
    p.align()
    p.add("ff", fields.get("m_StereoConvergence", 10), fields.get("m_StereoSeparation", 0.022))
    return p.data


def lod_group(fields):
    p = Packer()
    component(p, fields)
    p.floats(fields.get("m_LocalReferencePoint", {"x": 0, "y": 0, "z": 0}), XYZ)
    p.add("ff", fields.get("m_Size", 1), fields.get("m_ScreenRelativeTransitionHeight", 0))
    lods = fields.get("m_LODs", [])
    p.add("i", len(lods))
    for lod in lods:
        p.add("f", lod["screenRelativeHeight"])
        p.add("i", len(lod["renderers"]))
        for entry in lod["renderers"]:
            p.pptr(entry["renderer"])
    # The last field: one byte, nothing after it.
    p.add("?", fields.get("m_Enabled", True))
    return p.data


def scene_settings(fields):
    p = Packer()
    data = fields.get("m_PVSData", [])
    p.add("i", len(data))
    p.data += bytes(data)
    p.align()
    for name in ("m_PVSObjectsArray", "m_PVSPortalsArray"):
        references = fields.get(name, [])
        p.add("i", len(references))
        for reference in references:
            p.pptr(reference)
    return p.data


def graphics_settings(fields):
    p = Packer()
    shaders = fields.get("m_AlwaysIncludedShaders", [])
    p.add("i", len(shaders))
    for reference in shaders:
        p.pptr(reference)
    return p.data


def occlusion_portal(fields):
    p = Packer()
    component(p, fields)
    p.add("?", fields.get("m_Open", True))
    p.align()
    p.floats(fields.get("m_Center", {"x": 0, "y": 0, "z": 0}), XYZ)
    p.floats(fields.get("m_Size", {"x": 1, "y": 1, "z": 1}), XYZ)
    return p.data


LAYOUTS = {"Camera": camera, "LODGroup": lod_group, "SceneSettings": scene_settings,
           "GraphicsSettings": graphics_settings, "OcclusionPortal": occlusion_portal}


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    databuild, tools, source, scratch = argv[1:]
    reader = load_module("read_serialized_files", os.path.join(tools, "read-serialized-files"))
    shutil.rmtree(scratch, ignore_errors=True)
    data = os.path.join(scratch, "Data")
    run = subprocess.run([databuild, source, data], capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        print("databuild failed:\n" + run.stdout + run.stderr)
        return 1
    with open(os.path.join(source, "mainData.json")) as f:
        objects = json.load(f)["objects"]
    path = os.path.join(data, "mainData")
    info = reader.read_file(path)
    if "error" in info:
        print("the reader refuses mainData: " + info["error"])
        return 1
    with open(path, "rb") as f:
        content = f.read()
    stored = {o["pathID"]: o for o in info["objects"]}
    failures = []
    checked = 0
    for obj in objects:
        layout = LAYOUTS.get(obj["class"])
        if layout is None:
            continue
        entry = stored.get(obj["id"])
        if entry is None or entry["className"] != obj["class"]:
            failures.append("object %d (%s) is not in mainData as written" % (obj["id"], obj["class"]))
            continue
        expected = layout(obj.get("fields", {}))
        actual = content[entry["start"]:entry["start"] + entry["size"]]
        if actual != expected:
            failures.append("object %d (%s):\n  expected %s\n  stored   %s" % (
                obj["id"], obj["class"], expected.hex(), actual.hex()))
        checked += 1
    for failure in failures:
        print(failure)
    print("%d objects of the camera classes as their layouts give" % checked)
    print("%d passed, %d failed" % (checked - len(failures), len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
