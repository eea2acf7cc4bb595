#!/usr/bin/env python3
"""The set-binding oracle: builds the state-machine clips of a folder, has
the probe merge the clip lists a set description names and bind them to the
description's hierarchy, and checks everything against its own merge,
written from the binding rules alone:

- one value per distinct binding, transforms first (by attribute, then
  path hash), then the rest by class, reference flag, custom type, path,
  script and attribute; values some clip animates before those that hold
  one value in every clip (only transforms can), and those values as the
  defaults;
- each clip's tables from value index to its own curve index, and the
  curve count it evaluates (past its last animated binding, nothing);
- the set's value constant, the layer masks from the skeleton masks, the
  map from controller parameters to animator floats, the gravity weight;
- listing the clips in another order gives the same values;
- bound to the hierarchy with the constant optimisation, the transforms
  kept run to the last constant value that differs from the hierarchy's
  own, the root's indices and the floats' bind types and defaults.

    set_reference.py --databuild PROGRAM --probe PROGRAM --reader SCRIPT --source FOLDER --sets FILE
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402

FAILURES = []
TOLERANCE = 1e-5
KIND_FLOAT, KIND_PPTR, KIND_POSITION, KIND_ROTATION, KIND_SCALE, KIND_NONE = 1, 3, 6, 7, 8, 10
ATTRIBUTES = {"m_LocalPosition": 1, "m_LocalRotation": 2, "m_LocalScale": 3}


def fail(message):
    FAILURES.append(message)


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def crc(text):
    return zlib.crc32(text.encode())


def curve_count(binding):
    if binding[3] == 4:
        return 4 if binding[1] == 2 else 3 if binding[1] in (1, 3) else 1
    return 1


def order_key(b):
    """b = (path, attribute, script, classID, customType, isPPtr)."""
    path, attribute, script, class_id, custom, pptr = b
    if class_id == 4:
        return (0, attribute, path)
    return (1, class_id, pptr, custom, path, script, attribute)


def model_clip(source, dumped):
    """The clip's bindings (attributes of custom bindings as the engine
    parsed them), its streamed-plus-dense count and its constants."""
    muscle = source["muscle"]
    kinds = [c["kind"] for c in muscle["curves"]]
    rank = {"streamed": 0, "dense": 1, "constant": 2}
    if [rank[k] for k in kinds] != sorted(rank[k] for k in kinds):
        raise SystemExit("the curves of a clip must be listed streamed, dense, constant")
    constants = [f32(c["keys"][0]["v"]) for c in muscle["curves"] if c["kind"] == "constant"]
    animated = sum(1 for k in kinds if k != "constant")
    bindings = []
    for i, s in enumerate(muscle["bindings"]):
        class_id = s["classID"]
        custom = s.get("customType", 0)
        if custom:
            attribute = dumped[i][1]
        elif class_id == 4:
            attribute = ATTRIBUTES[s["attribute"]]
        else:
            attribute = crc(s["attribute"])
        bindings.append((crc(s.get("path", "")), attribute, 0, class_id, custom, 1 if s.get("pptr") else 0))
    if [tuple(d) for d in dumped] != bindings:
        fail("clip bindings as written %r, not %r" % (dumped, bindings))
    return {"bindings": bindings, "animated": animated, "constants": constants}


def merge(clips, description):
    """The set bindings of a clip list (None for a missing clip)."""
    info = {}
    for clip in clips:
        if clip is None:
            continue
        e = 0
        for b in clip["bindings"]:
            record = info.setdefault(b, {"state": 0, "values": None})
            n = curve_count(b)
            if e < clip["animated"] or b[3] != 4:
                record["state"] = 3
            elif record["state"] != 3:
                at = e - clip["animated"]
                values = [clip["constants"][at + c] for c in range(n)]
                if record["state"] == 0:
                    record["state"], record["values"] = 2, values
                elif record["values"] != values:
                    record["state"] = 3
            e += n
    ordered = sorted(info, key=order_key)
    merged = [b for b in ordered if info[b]["state"] == 3] + [b for b in ordered if info[b]["state"] == 2]
    counters = {}
    kind_of, index_of = {}, {}
    floats, pptrs, transforms, defaults = [], [], [], []
    animated_transforms = 0
    for b in merged:
        if b[3] == 4:
            kind = {1: KIND_POSITION, 2: KIND_ROTATION, 3: KIND_SCALE}.get(b[1])
            if kind is None:
                kind_of[b] = KIND_NONE
                continue
            transforms.append((b[0], b[1]))
            if info[b]["state"] == 3:
                animated_transforms = len(transforms)
            else:
                defaults += info[b]["values"]
        elif b[5]:
            kind = KIND_PPTR
            pptrs.append(b)
        elif b[3] == 95 and b[4] == 8:
            kind_of[b] = KIND_NONE
            continue
        else:
            kind = KIND_FLOAT
            floats.append(b)
        kind_of[b] = kind
        index_of[b] = counters.get(kind, 0)
        counters[kind] = index_of[b] + 1
    entries = []
    for i, clip in enumerate(clips):
        if clip is None:
            entries.append({"index": i, "muscle": False, "evaluated": 0, "positions": [None] * counters.get(KIND_POSITION, 0),
                            "rotations": [None] * counters.get(KIND_ROTATION, 0),
                            "scales": [None] * counters.get(KIND_SCALE, 0), "floats": [None] * len(floats),
                            "pptrs": [None] * len(pptrs)})
            continue
        tables = {k: [-1] * counters.get(k, 0) for k in (KIND_FLOAT, KIND_PPTR, KIND_POSITION, KIND_ROTATION, KIND_SCALE)}
        s = evaluated = 0
        for b in clip["bindings"]:
            if kind_of[b] in tables:
                tables[kind_of[b]][index_of[b]] = s
            s += curve_count(b)
            if info[b]["state"] == 3:
                evaluated = s
        entries.append({"index": i, "muscle": True, "evaluated": evaluated, "positions": tables[KIND_POSITION],
                        "rotations": tables[KIND_ROTATION], "scales": tables[KIND_SCALE],
                        "floats": tables[KIND_FLOAT], "pptrs": tables[KIND_PPTR]})
    values = [[b[1], KIND_FLOAT, j] for j, b in enumerate(floats)]
    values += [[b[1], KIND_PPTR, j] for j, b in enumerate(pptrs)]
    running = {}
    for path, attribute in transforms:
        kind = {1: KIND_POSITION, 2: KIND_ROTATION, 3: KIND_SCALE}[attribute]
        values.append([path, kind, running.get(kind, 0)])
        running[kind] = running.get(kind, 0) + 1
    masks = []
    for layer in description["layers"]:
        groups = {KIND_FLOAT: [], KIND_PPTR: [], KIND_POSITION: [], KIND_ROTATION: [], KIND_SCALE: []}
        mask = [(crc(p), w) for p, w in layer]
        for value_id, kind, _ in values:
            enabled = not mask or kind == KIND_FLOAT or any(w > 0 and h == value_id for h, w in mask)
            groups[kind].append(1 if enabled else 0)
        masks.append({"floats": groups[KIND_FLOAT], "pptrs": groups[KIND_PPTR], "positions": groups[KIND_POSITION],
                      "rotations": groups[KIND_ROTATION], "scales": groups[KIND_SCALE]})
    parameter_ids = [crc(p) for p in description["parameters"]]
    parameter_map = [-1] * len(parameter_ids)
    for j, b in enumerate(floats):
        if b[3] == 95 and b[1] in parameter_ids:
            parameter_map[parameter_ids.index(b[1])] = j
    gravity = next((v[2] for v in values if v[0] == crc("GravityWeight")), -1)
    return {"floats": [list(b) for b in floats], "pptrs": [list(b) for b in pptrs],
            "transforms": [list(t) for t in transforms], "animatedTransforms": animated_transforms,
            "defaults": defaults, "clips": entries, "values": values, "masks": masks,
            "parameterMap": parameter_map, "gravityWeight": gravity, "pptrStride": 4}


def hierarchy_values(node, path="", out=None):
    """Path hash -> (position, rotation, scale, components) of every node."""
    if out is None:
        out = {}
    out[crc(path)] = (node.get("position", [0, 0, 0]), node.get("rotation", [0, 0, 0, 1]),
                      node.get("scale", [1, 1, 1]), node.get("components", []))
    for child in node.get("children", []):
        hierarchy_values(child, child["name"] if not path else path + "/" + child["name"], out)
    return out


def bind(merged, description, names, optimise):
    nodes = hierarchy_values(description["hierarchy"])
    transforms = merged["transforms"]
    e = len(transforms)
    if optimise:
        e = merged["animatedTransforms"]
        offset = 0
        for i in range(merged["animatedTransforms"], len(transforms)):
            path, attribute = transforms[i]
            n = 4 if attribute == 2 else 3
            defaults = merged["defaults"][offset:offset + n]
            offset += n
            if path not in nodes:
                continue
            current = nodes[path][attribute - 1]
            if any(abs(d - f32(c)) >= 1e-5 for d, c in zip(defaults, current)):
                e = i + 1
    root = [-1, -1, -1]
    mask = 0
    running = [0, 0, 0]
    for path, attribute in transforms[:e]:
        index = running[attribute - 1]
        running[attribute - 1] += 1
        if path not in nodes:
            continue
        mask |= 11 if attribute == 3 else 3
        if path == 0:
            root[attribute - 1] = index
    types, current = [], []
    expected_types = description["expectedBindTypes"]
    for b in merged["floats"]:
        key = "%d" % b[3] if b[3] == 95 else "%d %s" % (b[3], names[b[1]])
        types.append(expected_types[key] if b[0] in nodes else 0)
        current.append(description["expectedCurrent"].get(key, 0.0) if types[-1] else 0.0)
    for p, default in zip(description["parameters"], description["defaults"]):
        index = merged["parameterMap"][description["parameters"].index(p)]
        if index >= 0:
            current[index] = f32(default)
    pptr_types = [expected_types["%d %s" % (b[3], "m_Sprite")] if b[0] in nodes else 0 for b in merged["pptrs"]]
    return {"boundTransforms": e, "defaultsComplete": optimise and e == merged["animatedTransforms"], "mask": mask,
            "root": root, "floatTypes": types, "pptrTypes": pptr_types, "defaultFloats": current}


def compare(what, engine, model):
    if isinstance(model, dict):
        for key in model:
            if key not in engine:
                fail("%s: the probe gave no %s" % (what, key))
            else:
                compare("%s.%s" % (what, key), engine[key], model[key])
    elif isinstance(model, list):
        if len(engine) != len(model):
            fail("%s: %d entries, expected %d (%r vs %r)" % (what, len(engine), len(model), engine, model))
        else:
            for i, (a, b) in enumerate(zip(engine, model)):
                compare("%s[%d]" % (what, i), a, b)
    elif isinstance(model, float):
        if abs(engine - model) > TOLERANCE * max(1.0, abs(model)):
            fail("%s: %r, expected %r" % (what, engine, model))
    elif engine != model:
        fail("%s: %r, expected %r" % (what, engine, model))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--databuild", "--probe", "--reader", "--source", "--sets"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    sources = clip_sources.read_sources(args.source)
    with open(args.sets) as f:
        description = json.load(f)
    names = {}
    for source in sources.values():
        for b in source["muscle"]["bindings"]:
            names[crc(b["attribute"])] = b["attribute"]
    with tempfile.TemporaryDirectory() as work:
        built = clip_sources.build_clips(args.databuild, args.reader, args.source, work)
        if built is None:
            return 1
        probe_sets = dict(description)
        probe_sets["clips"] = {name: clip_file for name, _, _, clip_file in built}
        sets_file = os.path.join(work, "sets.json")
        with open(sets_file, "w") as f:
            json.dump(probe_sets, f)
        run = subprocess.run([args.probe, "sets", sets_file], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        engine = json.loads(run.stdout)
    clips = {name: model_clip(source, engine["clips"][name]) for name, source in sources.items()}
    value_orders = {}
    for names_list, engine_set in zip(description["sets"], engine["sets"]):
        label = "+".join(n or "missing" for n in names_list)
        merged = merge([clips[n] if n else None for n in names_list], description)
        compare(label, engine_set, merged)
        for optimise, key in ((False, "plain"), (True, "optimised")):
            compare("%s %s" % (label, key), engine_set[key], bind(merged, description, names, optimise))
        present = frozenset(n for n in names_list if n)
        order = (engine_set["floats"], engine_set["pptrs"], engine_set["transforms"])
        if present in value_orders and value_orders[present] != order:
            fail("%s: another clip order gives another value order" % label)
        value_orders.setdefault(present, order)
    for message in FAILURES[:40]:
        print("FAIL", message)
    optimised = [s["optimised"]["boundTransforms"] for s in engine["sets"]]
    print("%d clip lists merged; bound transforms with the optimisation %r of %r" %
          (len(description["sets"]), optimised, [len(s["transforms"]) for s in engine["sets"]]))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
