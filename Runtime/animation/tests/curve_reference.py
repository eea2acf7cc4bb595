#!/usr/bin/env python3
"""The clip oracle: builds the clip sources of a folder with the data
builder, reads the written clips with the outside reader, and checks them
against a model of its own, written from the curve and clip formats alone:

- every written key equals the source's (smooth tangents where the source
  gives no slopes), Euler rotations baked at the sample rate (z, then x,
  then y) equal the Euler rotation at each baked time up to sign, and
  between baked keys the engine's curve stays within 1e-3 rad of the true
  Euler rotation;
- compressed rotations decode from their bytes by the packed layouts, and
  their integers equal the quantisation of the source keys; the engine
  reads them back at the quantised times (shifted to start at 0);
- an uncompressed clip the engine reads and writes again is the same bytes;
- the engine's Evaluate and EvaluateClamped at 300 times (inside, at keys,
  before and after) equal the model's Hermite with its wrap modes within
  1e-5, per component for vector and rotation curves; with --player, so
  does AnimationCurve.Evaluate in a script in the player, over the written
  keys of every float curve; and the clip sampled onto a game object of
  its paths at the times inside its range puts the same values (rotations
  normalised) on the transforms;
- the muscle clip's curves, unbound muscle slots and binding hashes.

    curve_reference.py --databuild PROGRAM --probe PROGRAM --reader SCRIPT --source FOLDER [--player PROGRAM]
"""
import argparse
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
import make_scenes  # noqa: E402
from curve_model import INF, TOLERANCE, clamped, close, euler_to_quaternion, evaluate, f32  # noqa: E402
from curve_model import normalised, slope  # noqa: E402

FAILURES = []
WORST = {"evaluation": 0.0, "euler": 0.0}


def fail(message):
    FAILURES.append(message)


# Source curves (keys as curve_model has them).

def source_keys(keys, width):
    """The keys a source curve gives; smooth tangents when none has slopes."""
    def vec(v):
        return [slope(c) for c in v] if width > 1 else [slope(v)]
    result = []
    any_slope = any("in" in k or "out" in k for k in keys)
    for k in keys:
        zero = [0.0] * width
        result.append((float(k["t"]), vec(k["v"]), vec(k["in"]) if "in" in k else zero,
                       vec(k["out"]) if "out" in k else zero))
    result.sort(key=lambda key: key[0])
    if not any_slope:
        result = smooth_all(result)
    return result


def smooth_tangent(keys, i):
    """One key's smooth slope with weight 0."""
    n = len(keys)
    width = len(keys[0][1])

    def between(a, b):
        return [(keys[b][1][c] - keys[a][1][c]) / (keys[b][0] - keys[a][0]) for c in range(width)]
    if n < 2:
        return keys[i][2]
    if i == 0:
        return between(0, 1)
    if i == n - 1:
        return between(n - 2, n - 1)
    left = between(i - 1, i) if abs(keys[i][0] - keys[i - 1][0]) > 1e-5 else [0.0] * width
    right = between(i, i + 1) if abs(keys[i + 1][0] - keys[i][0]) > 1e-5 else [0.0] * width
    return [0.5 * left[c] + 0.5 * right[c] for c in range(width)]


def smooth_all(keys):
    slopes = [smooth_tangent(keys, i) for i in range(len(keys))]
    return [(k[0], k[1], s, s) for k, s in zip(keys, slopes)]


def internal_wrap(script_mode):
    return {2: 1, 4: 0}.get(script_mode, 2)


# Rotations.

def angle_between(a, b):
    d = abs(sum(x * y for x, y in zip(normalised(a), normalised(b))))
    return 2 * math.acos(min(1.0, d))


def bake_euler(source, sample_rate):
    euler = source_keys(source, 3)
    start, stop = euler[0][0], euler[-1][0]
    frames = max(1, math.ceil(f32((stop - start) * sample_rate - 1e-4)))
    keys = []
    for frame in range(frames + 1):
        time = stop if frame == frames else f32(start + frame / sample_rate)
        degrees = [clamped(euler, time, c) for c in range(3)]
        keys.append((time, euler_to_quaternion(degrees), [0.0] * 4, [0.0] * 4))
    # One hemisphere, from the last key back, then smooth tangents.
    reference = keys[-1][1]
    for i, key in enumerate(keys):
        q = key[1]
        if sum(a * b for a, b in zip(reference, q)) < 0:
            q = [-c for c in q]
        keys[i] = (key[0], q, key[2], key[3])
        reference = q
    return smooth_all(keys), euler


# Packed bit vectors.

def read_bits(data, bit_position, bits):
    value = 0
    for k in range(bits):
        bit = bit_position + k
        value |= ((data[bit // 8] >> (bit % 8)) & 1) << k
    return value


def unpack_ints(vector):
    data = bytes.fromhex(vector["m_Data"])
    bits = vector["m_BitSize"]
    return [read_bits(data, i * bits, bits) for i in range(vector["m_NumItems"])]


def unpack_floats(vector):
    data = bytes.fromhex(vector["m_Data"])
    bits = vector["m_BitSize"]
    scale = (1 << bits) - 1
    return [read_bits(data, i * bits, bits) for i in range(vector["m_NumItems"])], [
        vector["m_Start"] + vector["m_Range"] * read_bits(data, i * bits, bits) / scale
        for i in range(vector["m_NumItems"])]


def quaternion_words(quaternions):
    """The packed form of each quaternion, by the layout, in float32 steps."""
    words = []
    for q in quaternions:
        q = [f32(c) for c in q]
        largest = 0
        for k in range(1, 4):
            if abs(q[k]) > abs(q[largest]):
                largest = k
        word = largest | (4 if q[largest] < 0 else 0)
        position = 3
        for k in range(4):
            if k == largest:
                continue
            bits = 9 if k == (largest + 1) % 4 else 10
            x = min(max(f32(f32(q[k] + 1.0) * 0.5), 0.0), 1.0)
            word |= int(f32(x * float((1 << bits) - 1))) << position
            position += bits
        words.append(word)
    return words


def decode_quaternion(word):
    largest = word & 3
    position = 3
    q = [0.0] * 4
    total = 0.0
    for k in range(4):
        if k == largest:
            continue
        bits = 9 if k == (largest + 1) % 4 else 10
        stored = (word >> position) & ((1 << bits) - 1)
        position += bits
        q[k] = stored / (((1 << bits) - 1) / 2.0) - 1.0
        total += q[k] * q[k]
    q[largest] = math.sqrt(max(0.0, 1.0 - total))
    if word & 4:
        q[largest] = -q[largest]
    return q


def check_compressed(name, record, source):
    keys = source_keys(source["keys"], 4)
    n = len(keys)
    times = unpack_ints(record["m_Times"])
    t0 = min(0.0, keys[0][0])
    expected, previous = [], 0
    for key in keys:
        q = int(f32(f32(key[0] - t0) * 100.0))
        expected.append(q - previous)
        previous = q
    if times != expected:
        fail("%s %s: packed times %s, not %s" % (name, record["m_Path"], times, expected))
    maximum = max(expected) if expected else 0
    if record["m_Times"]["m_BitSize"] != (maximum.bit_length() if maximum else 0):
        fail("%s: time bit size %d for a largest difference of %d" % (name, record["m_Times"]["m_BitSize"], maximum))
    data = bytes.fromhex(record["m_Values"]["m_Data"])
    if len(data) != 4 * n:
        fail("%s: %d value bytes for %d keys" % (name, len(data), n))
    words = [struct.unpack_from("<I", data, 4 * i)[0] for i in range(len(data) // 4)]
    if words != quaternion_words([k[1] for k in keys]):
        fail("%s %s: packed rotations differ from the layout" % (name, record["m_Path"]))
    slopes = [c for k in keys for c in k[2]] + [c for k in keys for c in k[3]]
    if record["m_Slopes"]["m_NumItems"] != 8 * n or record["m_Slopes"]["m_BitSize"] != 6:
        fail("%s: %d slopes of %d bits" % (name, record["m_Slopes"]["m_NumItems"], record["m_Slopes"]["m_BitSize"]))
    start = f32(min(slopes))
    span = f32(max(slopes) - start)
    stored, _ = unpack_floats(record["m_Slopes"])
    quantised = []
    for v in slopes:
        f = f32(f32(v - start) / span) if span != 0 else (math.nan if f32(v - start) == 0 else INF)
        f = 0.0 if math.isnan(f) else min(max(f, 0.0), 1.0)
        quantised.append(int(f32(f * 63.0)))
    if stored != quantised or not close(record["m_Slopes"]["m_Start"], start) or not close(
            record["m_Slopes"]["m_Range"], span):
        fail("%s %s: packed slopes differ from the quantisation" % (name, record["m_Path"]))
    return [sum(times[:i + 1]) * 0.01 for i in range(len(times))], [decode_quaternion(w) for w in words]


# The run.

def has_references(source):
    return bool(source.get("pptrs") or any("object" in e for e in source.get("events", [])) or
                source.get("muscle", {}).get("pptrCurveMapping"))


def sample_times(begin, end, rng):
    """300 times: every key region, the ends, inside, before and after."""
    times = [begin, end, (begin + end) / 2]
    span = max(end - begin, 0.5)
    for k in range(60):
        times.append(begin + span * k / 59.0)
    for k in range(40):
        times.append(begin - span * (k + 1) * 0.13)
        times.append(end + span * (k + 1) * 0.17)
    while len(times) < 300:
        times.append(rng.uniform(begin - 3 * span, end + 3 * span))
    rng.shuffle(times)
    return [f32(t) for t in times]


def compare_series(what, engine, model):
    worst = 0.0
    for i, (e, m) in enumerate(zip(engine, model)):
        if e is None or not close(e, m):
            fail("%s at sample %d: engine %r, model %r" % (what, i, e, m))
            return
        worst = max(worst, abs(e - m) / max(1.0, abs(m)))
    WORST["evaluation"] = max(WORST["evaluation"], worst)
    return worst


def check_keys(what, written, expected, width):
    if len(written) != len(expected):
        fail("%s: %d keys written, %d expected" % (what, len(written), len(expected)))
        return
    for w, e in zip(written, expected):
        got = [w["time"]] + w["value"] + w["inSlope"] + w["outSlope"]
        want = [e[0]] + e[1] + e[2] + e[3]
        for g, x in zip(got, want):
            if not (math.isinf(x) and g == x) and not close(g, x):
                fail("%s: key %r, expected %r" % (what, got, want))
                return


def cs_float(x):
    if math.isinf(x):
        return "float.PositiveInfinity" if x > 0 else "float.NegativeInfinity"
    return repr(float(f32(x))) + "f"


def check_script_evaluation(args, work, series):
    """The float curves' keys and times in a script that builds each curve
    with the script API and prints AnimationCurve.Evaluate in the player."""
    folder = os.path.join(work, "script-curves")
    os.makedirs(os.path.join(folder, "CurveScripts"), exist_ok=True)
    main_data, assets = make_scenes.script_scene("CurvePrinter", "CurveScripts", "CurveEvaluation")
    make_scenes.write(os.path.join(folder, "mainData.json"), main_data)
    make_scenes.write(os.path.join(folder, "sharedassets0.json"), assets)
    rows = []
    for index, (_, keys, pre, post, times, _) in enumerate(series):
        key_text = ", ".join("new Keyframe(%s, %s, %s, %s)" % (cs_float(k[0]), cs_float(k[1][0]), cs_float(k[2][0]),
                                                              cs_float(k[3][0])) for k in keys)
        time_text = ", ".join(cs_float(t) for t in times)
        rows.append("            Print(%d, new Keyframe[] { %s }, %d, %d, new float[] { %s });" %
                    (index, key_text, pre, post, time_text))
    with open(os.path.join(folder, "CurveScripts", "CurvePrinter.cs"), "w") as f:
        f.write(CURVE_PRINTER % "\n".join(rows))
    data = os.path.join(work, "script-curves-run", "Data")
    build = subprocess.run([args.databuild, folder, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        fail("the script curve scene did not build:\n" + build.stdout + build.stderr)
        return 0
    run = subprocess.run([args.player, "-headless", "-datafolder", data, "-frames", "3"], capture_output=True,
                         text=True, timeout=600, env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    values = {}
    if run.returncode != 0:
        fail("the player exited %d: %s" % (run.returncode, (run.stdout + run.stderr)[-2000:]))
    for line in (run.stdout + run.stderr).splitlines():
        words = line.split(" ")
        if len(words) == 4 and words[0] == "curve":
            values.setdefault(int(words[1]), {})[int(words[2])] = float(words[3])
    for index, (what, _, _, _, times, model) in enumerate(series):
        got = values.get(index, {})
        compare_series(what + " AnimationCurve.Evaluate in a script", [got.get(i) for i in range(len(times))], model)
    return len(series)


CURVE_PRINTER = """using System.Globalization;
using VeltoEngine;

namespace CurveScripts
{
    /// Builds each curve through the script API and prints its value at each
    /// time: "curve <series> <sample> <value>".
    public class CurvePrinter : MonoBehaviour
    {
        static void Print(int series, Keyframe[] keys, int pre, int post, float[] times)
        {
            AnimationCurve curve = new AnimationCurve(keys);
            curve.preWrapMode = (WrapMode)pre;
            curve.postWrapMode = (WrapMode)post;
            for (int i = 0; i < times.Length; ++i)
                Debug.Log("curve " + series + " " + i + " " +
                          curve.Evaluate(times[i]).ToString("R", CultureInfo.InvariantCulture));
        }

        void Start()
        {
%s
        }
    }
}
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--player", help="also evaluate the float curves through a script in the player")
    args = parser.parse_args()
    sources = clip_sources.read_sources(args.source)

    with tempfile.TemporaryDirectory() as work:
        built = clip_sources.build_clips(args.databuild, args.reader, args.source, work)
        if built is None:
            return 1
        rng = random.Random(59)
        checked = 0
        script_series = []
        for name, clip, object_bytes, clip_file in built:
            source = sources[name]
            rate = float(source.get("sampleRate", 60))
            if abs(clip["m_SampleRate"] - rate) > 0 or clip["m_Compressed"] != bool(source.get("compressed", False)):
                fail("%s: sample rate %r, compressed %r" % (name, clip["m_SampleRate"], clip["m_Compressed"]))

            # The model's curves, by kind, with the keys the file must hold.
            model = {"floats": [], "positions": [], "scales": [], "rotations": []}
            for s in source.get("floats", []):
                model["floats"].append((s["attribute"], source_keys(s["keys"], 1), s))
            for kind in ("positions", "scales"):
                for s in source.get(kind, []):
                    model[kind].append((s["path"], source_keys(s["keys"], 3), s))
            eulers = {}
            for s in source.get("rotations", []):
                if "euler" in s:
                    keys, euler = bake_euler(s["euler"], rate)
                    eulers[s["path"]] = euler
                else:
                    keys = source_keys(s["keys"], 4)
                model["rotations"].append((s["path"], keys, s))

            written = {"floats": clip["m_FloatCurves"], "positions": clip["m_PositionCurves"],
                       "scales": clip["m_ScaleCurves"], "rotations": clip["m_RotationCurves"]}
            for kind, width in (("floats", 1), ("positions", 3), ("scales", 3), ("rotations", 4)):
                if clip["m_Compressed"] and kind == "rotations":
                    continue
                for (label, keys, s), record in zip(model[kind], written[kind]):
                    check_keys("%s %s %s" % (name, kind, label), record["curve"]["keys"], keys, width)
                    if record["curve"]["preInfinity"] != internal_wrap(s.get("pre", 8)) or \
                            record["curve"]["postInfinity"] != internal_wrap(s.get("post", 8)):
                        fail("%s %s %s: wrap codes %d %d" % (name, kind, label, record["curve"]["preInfinity"],
                                                             record["curve"]["postInfinity"]))
            # Euler keys at their baked times are the Euler rotation itself.
            for label, keys, s in model["rotations"]:
                if label not in eulers:
                    continue
                euler = eulers[label]
                for key in keys:
                    exact = euler_to_quaternion([clamped(euler, key[0], c) for c in range(3)])
                    if min(max(abs(a - b) for a, b in zip(key[1], exact)),
                           max(abs(a + b) for a, b in zip(key[1], exact))) > TOLERANCE:
                        fail("%s %s: baked key at %g is %r, not %r" % (name, label, key[0], key[1], exact))

            # Compression: the bytes by the layouts, and what the engine reads back.
            decoded = {}
            if clip["m_Compressed"]:
                if clip["m_RotationCurves"]:
                    fail("%s: a compressed clip wrote %d plain rotation curves" % (name, len(clip["m_RotationCurves"])))
                for record, s in zip(clip["m_CompressedRotationCurves"], source.get("rotations", [])):
                    decoded[record["m_Path"]] = check_compressed(name, record, s)
            elif clip["m_CompressedRotationCurves"]:
                fail("%s: an uncompressed clip wrote compressed curves" % name)
            elif not has_references(source):
                # References need the file's identifiers, which a lone object lacks.
                rewritten = os.path.join(work, name + ".rewritten")
                run = subprocess.run([args.probe, "rewrite", clip_file, rewritten], capture_output=True, text=True)
                with open(rewritten, "rb") as f:
                    if run.returncode != 0 or f.read() != object_bytes:
                        fail("%s: the engine's rewrite differs from the built bytes %s" % (name, run.stderr))

            # The engine's evaluation against the model.
            all_times = [k[0] for kind in model.values() for _, keys, _ in kind for k in keys]
            begin, end = (min(all_times), max(all_times)) if all_times else (0.0, 1.0)
            times = sample_times(begin, end, rng)
            times_file = os.path.join(work, name + ".times.json")
            with open(times_file, "w") as f:
                json.dump(times, f)
            run = subprocess.run([args.probe, "evaluate", clip_file, times_file], capture_output=True, text=True)
            if run.returncode != 0:
                fail("%s: the probe failed: %s" % (name, run.stderr))
                continue
            engine = json.loads(run.stdout)
            for (label, keys, s), out in zip(model["floats"], engine["floats"]):
                pre, post = internal_wrap(s.get("pre", 8)), internal_wrap(s.get("post", 8))
                script_series.append(("%s float %s" % (name, label), keys, s.get("pre", 8), s.get("post", 8), times,
                                      [evaluate(keys, pre, post, t) for t in times]))
                compare_series("%s float %s Evaluate" % (name, label), out["evaluate"],
                               [evaluate(keys, pre, post, t) for t in times])
                compare_series("%s float %s EvaluateClamped" % (name, label), out["clamped"],
                               [clamped(keys, t, 0) for t in times])
                checked += 2
            for kind, width in (("positions", 3), ("scales", 3), ("rotations", 4)):
                for (label, keys, s), out in zip(model[kind], engine[kind]):
                    if kind == "rotations" and label in decoded:
                        key_times, values = decoded[label]
                        got = [row[0] for row in out["keys"]]
                        if any(not close(a, b) for a, b in zip(got, key_times)) or len(got) != len(key_times):
                            fail("%s %s: read back at %r, not %r" % (name, label, got, key_times))
                        for row, value in zip(out["keys"], values):
                            if any(not close(a, b) for a, b in zip(row[1:5], value)):
                                fail("%s %s: read back %r, decoded %r" % (name, label, row[1:5], value))
                        continue
                    for c in range(width):
                        compare_series("%s %s %s component %d" % (name, kind, label, c), out["clamped"][c],
                                       [clamped(keys, t, c, kind == "rotations") for t in times])
                        checked += 1
                    # The clip sampled onto a game object, read back from the
                    # transform; a rotation is written normalised.
                    if len(keys) >= 2:
                        inside = engine["sampleTimes"]
                        model_rows = [[clamped(keys, t, c, kind == "rotations") for c in range(width)] for t in inside]
                        if kind == "rotations":
                            model_rows = [[v / math.sqrt(sum(x * x for x in row)) for v in row] for row in model_rows]
                        for c in range(width):
                            compare_series("%s %s %s sampled onto an object, component %d" % (name, kind, label, c),
                                           out["sampled"][c], [row[c] for row in model_rows])
                            checked += 1
                    if label in eulers:
                        euler = eulers[label]
                        worst = 0.0
                        for i, t in enumerate(times):
                            if keys[0][0] <= t <= keys[-1][0]:
                                engine_q = [out["clamped"][c][i] for c in range(4)]
                                true_q = euler_to_quaternion([clamped(euler, t, c) for c in range(3)])
                                worst = max(worst, angle_between(engine_q, true_q))
                        WORST["euler"] = max(WORST["euler"], worst)
                        if worst > 1e-3:
                            fail("%s %s: %g rad from the Euler rotation between baked keys" % (name, label, worst))

            muscle = source.get("muscle")
            if muscle is not None:
                constant = clip["m_MuscleClip"]
                if clip["m_AnimationType"] != muscle.get("type", 2):
                    fail("%s: animation type %d" % (name, clip["m_AnimationType"]))
                if constant["m_IndexArray"] != [-1] * 134:
                    fail("%s: muscle slots are bound" % name)
                kinds = [c["kind"] for c in muscle["curves"]]
                curves = constant["m_Clip"]
                if (curves["m_StreamedClip"]["curveCount"] != kinds.count("streamed") or
                        curves["m_DenseClip"]["m_CurveCount"] != kinds.count("dense") or
                        len(curves["m_ConstantClip"]["data"]) != kinds.count("constant")):
                    fail("%s: curve counts of the muscle clip" % name)
                if not close(constant["m_StopTime"], muscle.get("stop", 1.0)):
                    fail("%s: stop time %r" % (name, constant["m_StopTime"]))
                bindings = clip["m_ClipBindingConstant"]["genericBindings"]
                for binding, s in zip(bindings, muscle["bindings"]):
                    path = zlib.crc32(s["path"].encode()) & 0xFFFFFFFF
                    attribute = {"m_LocalPosition": 1, "m_LocalRotation": 2, "m_LocalScale": 3}.get(s["attribute"])
                    if s.get("customType", 0) == 0 and attribute is None:
                        attribute = zlib.crc32(s["attribute"].encode()) & 0xFFFFFFFF
                    if binding["path"] != path or binding["classID"] != s["classID"] or \
                            binding["customType"] != s.get("customType", 0) or \
                            (attribute is not None and binding["attribute"] != attribute):
                        fail("%s: binding %r for %r" % (name, binding, s))
                if len(bindings) != len(muscle["bindings"]):
                    fail("%s: %d bindings" % (name, len(bindings)))
                mapping = clip["m_ClipBindingConstant"]["pptrCurveMapping"]
                if [m["pathID"] for m in mapping] != [r["id"] for r in muscle.get("pptrCurveMapping", [])]:
                    fail("%s: object mapping %r" % (name, mapping))

            for event, s in zip(clip["m_Events"], source.get("events", [])):
                want = (s["time"], s["function"], s.get("string", ""), s.get("float", 0.0), s.get("int", 0),
                        s.get("options", 0), s.get("object", {"id": 0})["id"])
                got = (event["time"], event["functionName"], event["data"], event["floatParameter"],
                       event["intParameter"], event["messageOptions"], event["objectReferenceParameter"]["pathID"])
                if any(not close(a, b) for a, b in zip(got, want)):
                    fail("%s: event %r, expected %r" % (name, got, want))
            if len(clip["m_Events"]) != len(source.get("events", [])):
                fail("%s: %d events" % (name, len(clip["m_Events"])))

        if args.player:
            checked += check_script_evaluation(args, work, script_series)

    for message in FAILURES[:40]:
        print("FAIL", message)
    print("%d evaluation series over 300 times, largest difference %.3g (relative to the value where above 1); baked Euler rotations within %.3g rad; "
          "%d failures" % (checked, WORST["evaluation"], WORST["euler"], len(FAILURES)))
    return 1 if FAILURES or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
