#!/usr/bin/env python3
"""The animation bindings in the player against the clip's own curves. The
data builder makes the "binding-cases" scene, whose animator plays one
generic clip with a curve for each kind of binding; the outside reader
checks the stored bindings (path and attribute hashes are zlib.crc32 of
the path and of the dotted field path; custom types and classes as the
source names them), the player runs it headless, and every frame each
property the Reader script reads back must hold its curve's value at the
state's time (stepped curves for flags and the material slot), within
1e-5: a light's float, colour component and enabled byte, the enabled flags
of a mesh and a skinned renderer bound through the Renderer class (each at
its own class's field), a child's active flag (the root's never changes),
a blend shape, a material colour component, a material slot, and a script's
float field and enabled flag, and a sprite renderer's sprite, across
collections.

    binding_player_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import json
import os
import shutil
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from clip_reference import hermite  # noqa: E402
from fsm_reference import f32  # noqa: E402

FRAMES = 90
# The Reader's names, in the clip's binding order.
NAMES = ["light_intensity", "light_colour_green", "light_enabled", "mesh_renderer_enabled",
         "skinned_renderer_enabled", "child_active", "root_active", "blend_shape", "material_alpha", "material_slot",
         "script_field", "script_enabled", "sprite"]
ROOT_ACTIVE = "root_active"


def crc(text):
    return zlib.crc32(text.encode("utf-8")) & 0xFFFFFFFF


def check_stored(checks, reader, data, source):
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_clips(path, result)
    clip = next(o["clip"] for o in result["objects"] if "clip" in o and o["clip"]["m_Name"] == "Cases")
    stored = clip["m_ClipBindingConstant"]["genericBindings"]
    checks.equal("stored bindings", len(stored), len(source))
    for got, want in zip(stored, source):
        where = "binding %s" % want["attribute"]
        checks.equal(where + " path", got["path"], crc(want.get("path", "")))
        checks.equal(where + " class", got["classID"], want["classID"])
        checks.equal(where + " custom type", got["customType"], want.get("customType", 0))
        checks.equal(where + " object reference", got["isPPtrCurve"], 1 if want.get("pptr") else 0)
        if want.get("customType", 0) == 0:
            checks.equal(where + " attribute", got["attribute"], crc(want["attribute"]))
    checks.equal("object references", len(clip["m_ClipBindingConstant"]["pptrCurveMapping"]), 4)


def main():
    args = player_scene.arguments(__doc__.splitlines()[0], reader=True)
    with open(os.path.join(args.scene, "sharedassets0.json")) as f:
        shared = json.load(f)["objects"]
    muscle = next(o for o in shared if o.get("fields", {}).get("m_Name") == "Cases" and "clip" in o)["clip"]["muscle"]
    curves = {name: curve["keys"] for name, curve in zip(NAMES, muscle["curves"])}
    checks = sarvel_oracle.Checks(1e-5)
    work = args.keep or tempfile.mkdtemp(prefix="binding-cases-")
    try:
        text = player_scene.build_and_run(args.databuild, args.player, args.scene, work, FRAMES)
        check_stored(checks, clip_sources.load_reader(args.reader), os.path.join(work, "Data"), muscle["bindings"])
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    time = 0.0
    frames = 0
    seen = set()
    for line in text.splitlines():
        words = line.split(" ")
        if words[0] == "time" and len(words) == 3:
            frames += 1
            printed = float(words[2])
            # The first frame's animator pass runs before any scaled time.
            time = printed if frames == 1 else f32(time + f32(1.0 / 60.0))
            checks.close("frame %s state time" % words[1], printed, time)
        elif words[0] == "value" and len(words) == 4:
            name, got = words[2], float(words[3])
            clip_time = min(max(time, muscle["start"]), muscle["stop"])
            want = 1.0 if name == ROOT_ACTIVE else hermite(curves[name], clip_time)
            checks.close("frame %s %s" % (words[1], name), got, want)
            seen.add((name, got))
    checks.record(frames >= FRAMES - 2, "the player printed %d frames of %d" % (frames, FRAMES))
    # Every flag, the slot and the sprite took both values during the run.
    for name in ("light_enabled", "mesh_renderer_enabled", "skinned_renderer_enabled", "child_active",
                 "material_slot", "script_enabled", "sprite"):
        checks.record(len({v for n, v in seen if n == name}) == 2, "%s never changed" % name)
    print("binding_player_reference: %d frames of %d properties" % (frames, len(NAMES)))
    return checks.finish("binding_player_reference")


if __name__ == "__main__":
    sys.exit(main())
