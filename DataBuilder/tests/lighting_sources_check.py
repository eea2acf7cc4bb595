#!/usr/bin/env python3
"""Holds the lights and render settings the data builder writes against their
sources, read from outside the engine: the serialized files by
tools/read-serialized-files, each object's bytes by the field layout below
(the file format's, written down here on its own, not taken from the engine).

    lighting_sources_check.py DATABUILD TOOLS_DIR WORK SOURCE_FOLDER

Builds SOURCE_FOLDER into WORK/Data and, for every Light and RenderSettings
object of a source, decodes its bytes and compares each field with the
source's value, or with the class's default for a field the source leaves
out. The built-in "Soft.psd" texture is checked too: a 64 x 64 Alpha8 disc,
0 at the border and full at the centre. Standard library only.
"""

import json
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mesh_sources_check import f32, load_module  # noqa: E402

LIGHT = 108
RENDER_SETTINGS = 104
TEXTURE2D = 28


class Reader:
    def __init__(self, blob):
        self.blob, self.at = blob, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.blob):
            raise ValueError("the object ends at byte %d, a field wants %d more" % (len(self.blob) - self.at, size))
        value = struct.unpack_from(fmt, self.blob, self.at)
        self.at += size
        return value if len(value) > 1 else value[0]

    def align(self):
        self.at = (self.at + 3) & ~3

    def color(self):
        return dict(zip("rgba", self.take("<4f")))

    def pptr(self):
        return self.take("<2i")


# Field order and types of the file format; defaults of a new object.
COLOR_ONE = {"r": 1, "g": 1, "b": 1, "a": 1}
SHADOW_DEFAULTS = {"m_Type": 0, "m_Resolution": -1, "m_Strength": 1, "m_Bias": 0.05, "m_Softness": 4,
                   "m_SoftnessFade": 1}
LIGHT_DEFAULTS = {"m_Enabled": 1, "m_Type": 2, "m_Color": COLOR_ONE, "m_Intensity": 1, "m_Range": 10,
                  "m_SpotAngle": 30, "m_CookieSize": 10, "m_Shadows": SHADOW_DEFAULTS, "m_Cookie": None,
                  "m_DrawHalo": False, "m_ActuallyLightmapped": False, "m_Flare": None, "m_RenderMode": 0,
                  "m_CullingMask": {"m_Bits": 0xFFFFFFFF}, "m_Lightmapping": 1}
RENDER_DEFAULTS = {"m_Fog": False, "m_FogColor": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}, "m_FogMode": 3,
                   "m_FogDensity": 0.01, "m_LinearFogStart": 0, "m_LinearFogEnd": 300,
                   "m_AmbientLight": {"r": 0.2, "g": 0.2, "b": 0.2, "a": 1}, "m_SkyboxMaterial": None,
                   "m_HaloStrength": 0.5, "m_FlareStrength": 1, "m_FlareFadeSpeed": 3, "m_HaloTexture": None,
                   "m_SpotCookie": None}


def read_light(blob):
    r = Reader(blob)
    out = {"m_GameObject": r.pptr(), "m_Enabled": r.take("<B")}
    r.align()
    out["m_Type"] = r.take("<i")
    out["m_Color"] = r.color()
    for name in ("m_Intensity", "m_Range", "m_SpotAngle", "m_CookieSize"):
        out[name] = r.take("<f")
    shadow = {"m_Type": r.take("<i"), "m_Resolution": r.take("<i")}
    for name in ("m_Strength", "m_Bias", "m_Softness", "m_SoftnessFade"):
        shadow[name] = r.take("<f")
    out["m_Shadows"] = shadow
    out["m_Cookie"] = r.pptr()
    out["m_DrawHalo"] = r.take("<B") != 0
    out["m_ActuallyLightmapped"] = r.take("<B") != 0
    r.align()
    out["m_Flare"] = r.pptr()
    out["m_RenderMode"] = r.take("<i")
    out["m_CullingMask"] = {"m_Bits": r.take("<I")}
    out["m_Lightmapping"] = r.take("<i")
    return out, r.at


def read_render_settings(blob):
    r = Reader(blob)
    out = {"m_Fog": r.take("<B") != 0}
    r.align()
    out["m_FogColor"] = r.color()
    out["m_FogMode"] = r.take("<i")
    for name in ("m_FogDensity", "m_LinearFogStart", "m_LinearFogEnd"):
        out[name] = r.take("<f")
    out["m_AmbientLight"] = r.color()
    out["m_SkyboxMaterial"] = r.pptr()
    for name in ("m_HaloStrength", "m_FlareStrength", "m_FlareFadeSpeed"):
        out[name] = r.take("<f")
    out["m_HaloTexture"] = r.pptr()
    out["m_SpotCookie"] = r.pptr()
    return out, r.at


def expected_reference(value, externals):
    """A source reference as the (file ID, path ID) the file must hold."""
    if value is None:
        return (0, 0)
    if "file" not in value:
        return (0, value["id"])
    for index, external in enumerate(externals):
        if os.path.basename(external["path"]).lower() == os.path.basename(value["file"]).lower():
            return (index + 1, value["id"])
    return ("no external reference to " + value["file"], value["id"])


def same(got, want, externals, is_reference):
    if is_reference:
        return tuple(got) == expected_reference(want, externals)
    if isinstance(want, dict):
        return all(same(got[k], want.get(k), externals, False) for k in got)
    if isinstance(want, bool):
        return got == want
    if isinstance(want, float) or isinstance(got, float):
        return got == f32(want)
    return got == want


REFERENCES = {"m_GameObject", "m_Cookie", "m_Flare", "m_SkyboxMaterial", "m_HaloTexture", "m_SpotCookie"}


def check_object(name, decoded, size, used, fields, defaults, externals, failures):
    if used != size:
        failures.append("%s: %d bytes stored, the layout reads %d" % (name, size, used))
    for field, got in decoded.items():
        want = fields.get(field, defaults.get(field))
        if field == "m_GameObject" and field not in fields:
            continue
        if isinstance(want, dict) and field not in REFERENCES:
            want = dict(defaults.get(field, {}), **want)
        if not same(got, want, externals, field in REFERENCES):
            failures.append("%s: %s stored as %r, source %r" % (name, field, got, want))


def check_soft(data_folder, reader, failures):
    path = os.path.join(data_folder, "velto default resources")
    listing = reader.read_file(path)
    found = [o for o in listing["objects"] if o["pathID"] == 10001]
    if not found or found[0]["classID"] != TEXTURE2D:
        failures.append("the built-in resources hold no Texture2D 10001 (\"Soft.psd\")")
        return
    blob = open(path, "rb").read()[found[0]["start"]:found[0]["start"] + found[0]["size"]]
    r = Reader(blob)
    name_length = r.take("<i")
    name = blob[r.at:r.at + name_length].decode()
    r.at += name_length
    r.align()
    width, height, complete_size, texture_format = r.take("<4i")
    if name != "Soft" or (width, height) != (64, 64) or texture_format != 1:
        failures.append("Soft.psd: %r %dx%d format %d, not Soft 64x64 Alpha8 (1)" % (name, width, height,
                                                                                   texture_format))
        return
    r.take("<3B")
    r.align()
    image_count, dimension = r.take("<2i")
    filter_mode, aniso, mip_bias, wrap_mode = r.take("<2ifi")
    r.take("<2i")
    data_size = r.take("<i")
    pixels = blob[r.at:r.at + 64 * 64]
    if wrap_mode != 1 or data_size != complete_size or len(pixels) != 64 * 64:
        failures.append("Soft.psd: wrap mode %d (not clamped), %d bytes of %d" % (wrap_mode, data_size,
                                                                                 complete_size))
        return
    border = [pixels[y * 64 + x] for y in range(64) for x in range(64) if x in (0, 63) or y in (0, 63)]
    centre = [pixels[y * 64 + x] for y in (31, 32) for x in (31, 32)]
    if max(border) != 0 or min(centre) < 240:
        failures.append("Soft.psd: border up to %d, centre from %d" % (max(border), min(centre)))


def main(argv):
    databuild, tools, work, sources = argv[1:5]
    reader = load_module("read_serialized_files", os.path.join(tools, "read-serialized-files"))
    source_folder = os.path.join(work, "sources")
    data_folder = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(sources, source_folder)
    run = subprocess.run([databuild, source_folder, data_folder], capture_output=True, text=True)
    if run.returncode != 0:
        print("databuild failed:", run.stdout, run.stderr)
        return 1

    failures, checked = [], 0
    for source_name in sorted(os.listdir(source_folder)):
        if not source_name.endswith(".json"):
            continue
        text = json.load(open(os.path.join(source_folder, source_name)))
        file_name = text.get("file", os.path.splitext(source_name)[0])
        path = os.path.join(data_folder, file_name)
        listing = reader.read_file(path)
        if "error" in listing:
            failures.append("%s: %s" % (file_name, listing["error"]))
            continue
        blob = open(path, "rb").read()
        objects = {o["pathID"]: o for o in listing["objects"]}
        for entry in text["objects"]:
            kinds = {"Light": (LIGHT, read_light, LIGHT_DEFAULTS),
                     "RenderSettings": (RENDER_SETTINGS, read_render_settings, RENDER_DEFAULTS)}
            if entry["class"] not in kinds:
                continue
            class_id, read, defaults = kinds[entry["class"]]
            name = "%s object %d (%s)" % (file_name, entry["id"], entry["class"])
            found = objects.get(entry["id"])
            if found is None or found["classID"] != class_id:
                failures.append("%s: not written as class %d" % (name, class_id))
                continue
            try:
                decoded, used = read(blob[found["start"]:found["start"] + found["size"]])
            except ValueError as error:
                failures.append("%s: %s" % (name, error))
                continue
            check_object(name, decoded, found["size"], used, entry.get("fields", {}), defaults,
                         listing["externals"], failures)
            checked += 1
    check_soft(data_folder, reader, failures)
    for failure in failures:
        print(failure)
    print("%d objects checked, %d failures" % (checked, len(failures)))
    return 1 if failures or checked < 4 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
