#!/usr/bin/env python3
"""The value converters, the HSB colour and the frame sequence, checked in Python.

- Converters both ways: the texts the probe writes for the values of
  VALUES have exactly the fields (keys, order, zeros left out) and values the
  key table gives; texts written here from the same table, and the odd ones
  of TEXTS, read back in the probe to the values (absent members 0).
- Curves written, read back and evaluated by the engine at 101 times,
  bit-equal to the original's values; the written fields (modes by name,
  keys last, zeros left out) in their order; texts with the modes by name
  or by number read to their modes and keys.
- ToJson of an object: its members through their converters, the ones
  without a JSON form left out with a warning, and null the second time.
- HSB against colorsys over a 17 x 17 x 17 grid both ways, within 1e-5, hue
  compared on the circle; interpolation cases and the text form.
- Frame sequences against the times' float32 arithmetic.
"""

import colorsys
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

TOLERANCE = 1e-5

# Per type: the components the probe takes, in order, and the fields written, in order.
COMPONENTS = {
    "Vector2": ["x", "y"],
    "Vector3": ["x", "y", "z"],
    "Vector4": ["x", "y", "z", "w"],
    "Quaternion": ["x", "y", "z", "w"],
    "Color": ["r", "g", "b", "a"],
    "Rect": ["x", "y", "width", "height"],
    "RectOffset": ["left", "right", "top", "bottom"],
    "LayerMask": ["value"],
    "Matrix4x4": ["m%d%d" % (row, column) for row in range(4) for column in range(4)],
}
WRITTEN = dict(COMPONENTS, Quaternion=["w", "x", "y", "z"], Rect=["x", "y", "height", "width"],
               RectOffset=["bottom", "left", "right", "top"])
INTEGERS = {"RectOffset", "LayerMask"}
ALWAYS_WRITTEN = {"LayerMask"}

VALUES = [
    ("Vector2", [0, 2]), ("Vector2", [1.5, -3]),
    ("Vector3", [0, 2, 0]), ("Vector3", [1, 2, 3]), ("Vector3", [0, 0, 0]),
    ("Vector4", [1, 0, -1, 0.5]),
    ("Quaternion", [0, 0, 0, 1]), ("Quaternion", [0.1, 0.2, 0.3, 0.9]),
    ("Color", [1, 0, 0, 1]), ("Color", [0.25, 0.5, 0.75, 0]),
    ("Rect", [1, 2, 3, 4]), ("Rect", [0, 0, 0, 0]),
    ("RectOffset", [1, 0, -3, 4]), ("RectOffset", [0, 0, 0, 0]),
    ("LayerMask", [0]), ("LayerMask", [256]), ("LayerMask", [-1]),
    ("Matrix4x4", [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]),
    ("Matrix4x4", [1, 2, 0, 4, 5, 0, 7, 8, 0, 10, 11, 12, 13, 14, 15, 1e-3]),
]

# Texts written here, with the values they read as: first match for the
# looked-up types, last for the walked ones, truncation for the integers.
TEXTS = [
    ("Vector3", '{"y":2}', [0, 2, 0]),
    ("Vector3", '{"x":1,"x":5,"z":3}', [1, 0, 3]),
    ("Vector2", "{}", [0, 0]),
    ("Color", '{"r":1}', [1, 0, 0, 0]),
    ("Color", '{"g":0.5,"g":0.25,"q":9}', [0, 0.25, 0, 0]),
    ("Rect", '{"width":3,"x":1}', [1, 0, 3, 0]),
    ("RectOffset", '{"left":2.9,"top":-1.7}', [2, 0, -1, 0]),
    ("LayerMask", '{"value":5.9}', [5]),
    ("LayerMask", "{}", [0]),
    ("Quaternion", '{"w":1}', [0, 0, 0, 1]),
    ("Matrix4x4", '{"m00":1,"m11":2,"m23":3}', [1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0]),
]

OBJECT = ('{"position":{"x":1,"z":-2.5},"tint":{"r":1,"a":1},"label":"say \\"hi\\"","count":7,"ratio":0.25,'
          '"on":true,"Area":{"x":1,"y":2,"height":4,"width":3}}')
LEFT_OUT = ["member missing of Sample", "member mood of Sample", "member other of Sample"]

# Curves: pre and post wrap mode (the engine keeps Loop 2 and PingPong 4,
# anything else clamps: 8), and keys (time, value, in- and out-tangent).
WRAP_NAMES = {2: "Loop", 4: "PingPong", 8: "ClampForever"}
KEPT_MODE = {0: 8, 1: 8, 2: 2, 4: 4, 8: 8}
CURVES = [
    (2, 4, []),
    (8, 8, [(0.5, 2.0, 1.0, -1.0)]),
    (0, 1, [(0.0, 0.0, 0.0, 0.0)]),
    (2, 2, [(0.0, 1.0, 0.0, 3.0), (1.0, -2.0, 0.5, 0.0), (2.5, 0.125, -4.0, 2.0)]),
    (4, 8, [(-1.0, 0.0, 0.0, 0.0), (0.75, 3.5, 0.0, 0.0)]),
    (1, 2, [(0.1, 0.2, 0.3, 0.4), (0.9, 0.8, 0.7, 0.6)]),
    (8, 4, [(3.0, -1.0, 2.0, 2.0), (1.0, 1.0, -2.0, -2.0), (2.0, 0.0, 0.0, 0.0)]),
]
KEY_FIELDS = ["inTangent", "outTangent", "time", "value"]   # as written, zeros left out
TIMES = 101
# Texts read in: the modes by number or by name, and what they read as
# (pre, post, keys); a name no mode has reads as the default, with a warning.
CURVE_TEXTS = [
    ('{"preWrapMode":2,"postWrapMode":4}', (2, 4, [])),
    ('{"preWrapMode":"Loop","postWrapMode":"PingPong","keys":[{"time":1,"value":2,"outTangent":3}]}',
     (2, 4, [(1, 2, 0, 3)])),
    ('{"preWrapMode":"2","postWrapMode":4.9}', (2, 4, [])),
    ('{"keys":[{"value":5},{"time":2,"inTangent":-1}]}', (8, 8, [(0, 5, 0, 0), (2, 0, -1, 0)])),
    ('{"preWrapMode":"Sideways","postWrapMode":"PingPong"}', (8, 4, [])),
]

# h s b a, h s b a, t: from, to and the interpolation point.
LERPS = [
    (0.9, 1, 1, 1, 0.1, 1, 1, 1, 0.5),
    (0.7, 0.2, 0, 1, 0.3, 0.8, 0.6, 1, 0.25),
    (0.3, 0.8, 0.6, 1, 0.7, 0.2, 0, 0.5, 0.25),
    (0.7, 0, 0.5, 1, 0.2, 1, 1, 0, 0.5),
    (0.2, 1, 1, 1, 0.7, 0, 0.5, 1, 0.5),
    (0.25, 0.5, 0.5, 1, 0.5, 1, 1, 1, 2),
    (0.95, 1, 1, 1, 0.05, 1, 1, 1, 0.25),
]

# Wrap mode, frame durations, times.
FRAMES = [
    (0, [0.1, 0.2, 0.3], [0.05, 0.1, 0.3, 0.6, 0.65, 0.7, 3]),
    (1, [0.1, 0.2, 0.3], [0.05, 0.65, 1.25, -0.05]),
    (2, [0.1, 0.2, 0.3], [0.2, 0.6, 0.9]),
    (1, [0, 0], [0, 1]),
    (0, [], [0, 1]),
    (1, [], [0.5]),
]


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def same_number(got, want):
    return "%.7G" % f32(got) == "%.7G" % f32(want)


def check_written(kind, values, text):
    fields = json.loads(text, object_pairs_hook=lambda pairs: pairs)
    by_name = dict(zip(COMPONENTS[kind], values))
    want = [(key, by_name[key]) for key in WRITTEN[kind] if by_name[key] != 0 or kind in ALWAYS_WRITTEN]
    if [key for key, _ in fields] != [key for key, _ in want]:
        return ["%s %s: fields %s, expected %s" % (kind, values, [k for k, _ in fields], [k for k, _ in want])]
    for (key, got), (_, value) in zip(fields, want):
        if kind in INTEGERS and not isinstance(got, int) or not same_number(got, value):
            return ["%s %s: %s is %r" % (kind, values, key, got)]
    return []


def read_matches(kind, line, want):
    got = line.split(" ")
    if kind in INTEGERS:
        return [int(word) for word in got] == [int(value) for value in want]
    return len(got) == len(want) and all(same_number(from_bits(word), value) for word, value in zip(got, want))


def check_converters(documents, output):
    faults = []
    with open(os.path.join(documents, "convert-written.txt")) as answers:
        written = [line.split("\t") for line in answers.read().splitlines()]
    for (kind, values), (answered, text) in zip(VALUES, written):
        faults += check_written(kind, values, bytes.fromhex(text).decode("utf-8")) if answered == kind else [kind]
    with open(os.path.join(documents, "convert-read.txt")) as answers:
        read = [line.split("\t") for line in answers.read().splitlines()]
    cases = [(kind, json.dumps(dict(zip(COMPONENTS[kind], values))), values) for kind, values in VALUES] + TEXTS
    if len(read) != len(cases) or len(written) != len(VALUES):
        faults.append("%d values written, %d texts read" % (len(written), len(read)))
    for (kind, text, want), (_, line) in zip(cases, read):
        if not read_matches(kind, line, want):
            faults.append("%s %s reads as %s, expected %s" % (kind, text, line, want))
    with open(os.path.join(documents, "convert-object.txt")) as answers:
        first, second = answers.read().splitlines()
    if first != OBJECT or second != "null":
        faults.append("ToJson wrote %s then %s" % (first, second))
    for member in LEFT_OUT:
        if output.count("JSONTemplates: " + member) != 1:
            faults.append("no single warning for the %s" % member)
    if output.count("JSONTemplates: this object was converted before") != 1:
        faults.append("no single warning for the second conversion")
    return faults


def curve_times(keys):
    """TIMES times from a span before the first key to a span after the last."""
    times = sorted(key[0] for key in keys) or [0.0]
    span = max(times[-1] - times[0], 1.0)
    return [f32(times[0] - span + 3 * span * i / (TIMES - 1)) for i in range(TIMES)]


def same_tree(got, want):
    """Pair lists and lists alike, texts equal, numbers as float32."""
    if isinstance(want, list):
        return isinstance(got, list) and len(got) == len(want) and all(map(same_tree, got, want))
    if isinstance(want, tuple):
        return isinstance(got, tuple) and got[0] == want[0] and same_tree(got[1], want[1])
    if isinstance(want, str):
        return got == want
    return isinstance(got, (int, float)) and not isinstance(got, bool) and same_number(got, want)


def check_curves(documents, output):
    """Each curve written, read back and evaluated at TIMES times bit-equal
    to the original; the written fields in their order, the modes by name."""
    faults = []
    with open(os.path.join(documents, "convert-curves-out.txt")) as answers:
        lines = [line.split("\t") for line in answers.read().splitlines()]
    if len(lines) != len(CURVES):
        return ["%d curves answered, not %d" % (len(lines), len(CURVES))]
    for (pre, post, keys), (text, before, after, modes) in zip(CURVES, lines):
        case = "curve %d %d %s" % (pre, post, keys)
        fields = json.loads(bytes.fromhex(text).decode("utf-8"), object_pairs_hook=lambda pairs: pairs)
        want = [("preWrapMode", WRAP_NAMES[KEPT_MODE[pre]]), ("postWrapMode", WRAP_NAMES[KEPT_MODE[post]])]
        if keys:
            want.append(("keys", [[(name, value) for name, value in zip(KEY_FIELDS, (k[2], k[3], k[0], k[1]))
                                   if value != 0] for k in sorted(keys)]))
        if not same_tree(fields, want):
            faults.append("%s is written as %s, expected %s" % (case, fields, want))
        if len(before.split(" ")) != TIMES or before != after:
            faults.append("%s read back evaluates otherwise:\n  %s\n  %s" % (case, before, after))
        if modes != "%d %d" % (KEPT_MODE[pre], KEPT_MODE[post]):
            faults.append("%s reads back with the modes %s" % (case, modes))
    with open(os.path.join(documents, "convert-curve-read.txt")) as answers:
        read = answers.read().splitlines()
    for (text, (pre, post, keys)), line in zip(CURVE_TEXTS, read):
        want = " ".join(["%d %d %d" % (pre, post, len(keys))] + [bits(v) for key in keys for v in key])
        if line != want:
            faults.append("the curve text %s reads as %s, expected %s" % (text, line, want))
    if len(read) != len(CURVE_TEXTS):
        faults.append("%d curve texts answered, not %d" % (len(read), len(CURVE_TEXTS)))
    if output.count("JSONTemplates: no wrap mode of this name, the default is taken: Sideways") != 1:
        faults.append("no single warning for the wrap mode named Sideways")
    return faults


def check_hsb(documents):
    faults = []
    lerps = 0
    with open(os.path.join(documents, "hsb-results.txt")) as answers:
        lines = answers.read().splitlines()
    for line in lines:
        words = line.split(" ")
        if words[0] in ("from", "to"):
            x, y, z, a, b, c, alpha = [from_bits(word) for word in words[1:]]
            if words[0] == "from":
                h, s, v = colorsys.rgb_to_hsv(x, y, z)
                hue = abs(a - h) % 1.0
                ok = min(hue, 1 - hue) <= TOLERANCE and abs(b - s) <= TOLERANCE and abs(c - v) <= TOLERANCE
                ok = ok and alpha == 0.5
            else:
                want = colorsys.hsv_to_rgb(x, y, z)
                ok = all(abs(g - w) <= TOLERANCE for g, w in zip((a, b, c), want)) and alpha == 0.25
            if not ok:
                faults.append("%s (%g, %g, %g) gives (%g, %g, %g)" % (words[0], x, y, z, a, b, c))
        elif words[0] == "lerp":
            case = [from_bits(word) for word in words[1:10]]
            got = [from_bits(word) for word in words[10:]]
            want = lerp(case)
            hue = abs(got[0] - want[0]) % 1.0
            if min(hue, 1 - hue) > TOLERANCE or any(abs(g - w) > TOLERANCE for g, w in zip(got[1:], want[1:])):
                faults.append("lerp %s gives %s, expected %s" % (case, got, want))
            lerps += 1
        elif words[0] == "text" and bytes.fromhex(words[1]).decode() != "H:0.5 S:0.25 B:1":
            faults.append("text form %r" % bytes.fromhex(words[1]).decode())
    if len(lines) != 2 * 17 ** 3 + len(LERPS) + 1 or lerps != len(LERPS):
        faults.append("%d lines of HSB results" % len(lines))
    # The short way round: 0.9 to 0.1 meets at red, not at cyan.
    first = [line for line in lines if line.startswith("lerp ")][0].split(" ")
    if from_bits(first[10]) not in (0.0, 1.0):
        faults.append("0.9 to 0.1 at half way gives hue %g" % from_bits(first[10]))
    return faults


def clamp01(value):
    return min(max(value, 0.0), 1.0)


def lerp(case):
    """Lerp by its rules: black lends nothing, grey no hue, the hue the short way round."""
    h0, s0, b0, a0, h1, s1, b1, a1, t = case
    mix = lambda a, b: a + (b - a) * clamp01(t)  # noqa: E731
    if b0 == 0:
        h, s = h1, s1
    elif b1 == 0:
        h, s = h0, s0
    else:
        if s0 == 0:
            h = h1
        elif s1 == 0:
            h = h0
        else:
            delta = (h1 * 360 - h0 * 360) % 360
            if delta > 180:
                delta -= 360
            h = ((h0 * 360 + delta * clamp01(t)) % 360) / 360
        s = mix(s0, s1)
    return [h, s, mix(b0, b1), mix(a0, a1)]


def frame_expectations(mode, durations, times):
    total = 0.0
    for duration in durations:
        total = f32(total + f32(duration))
    out = []
    for time in times:
        t = f32(time)
        frame_t = t
        if mode == 1:
            frame_t = f32(math.fmod(t, total)) if total != 0 else float("nan")
        frame = 0
        if durations:
            frame = 10 + len(durations) - 1
            running = 0.0
            for index, duration in enumerate(durations):
                running = f32(running + f32(duration))
                if frame_t < running:
                    frame = 10 + index
                    break
        passed = t > total
        if passed and mode == 1:
            t = f32(t - total)
        elif passed and mode == 0:
            t = total
        out.append("%d:%d:%s" % (frame, 1 if passed else 0, bits(t)))
    return out


def check_frames(documents):
    faults = []
    with open(os.path.join(documents, "frames-results.txt")) as answers:
        lines = answers.read().splitlines()
    for (mode, durations, times), line in zip(FRAMES, lines):
        got = line.split(" ")[3:]
        want = frame_expectations(mode, durations, times)
        if got != want:
            faults.append("mode %d %s at %s: %s, expected %s" % (mode, durations, times, got, want))
    if len(lines) != len(FRAMES):
        faults.append("%d frame cases answered" % len(lines))
    return faults


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "convert-probe")
    data = game_run.build_data(args, "convert-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)

    def words(kind, values):
        return [str(int(v)) if kind in INTEGERS else bits(v) for v in values]

    with open(os.path.join(documents, "convert-values.txt"), "w") as out:
        out.write("".join(" ".join([kind] + words(kind, values)) + "\n" for kind, values in VALUES))
    with open(os.path.join(documents, "convert-texts.txt"), "w") as out:
        for kind, values in VALUES:
            text = json.dumps({key: value for key, value in zip(COMPONENTS[kind], values) if value != 0})
            out.write("%s %s\n" % (kind, text.encode().hex()))
        out.write("".join("%s %s\n" % (kind, text.encode().hex()) for kind, text, _ in TEXTS))
    with open(os.path.join(documents, "convert-curves.txt"), "w") as out:
        for pre, post, keys in CURVES:
            times = curve_times(keys)
            out.write(" ".join(["%d %d %d" % (pre, post, len(times))] + [bits(t) for t in times] +
                               [bits(v) for key in keys for v in key]) + "\n")
    with open(os.path.join(documents, "convert-curve-texts.txt"), "w") as out:
        out.write("".join(text.encode().hex() + "\n" for text, _ in CURVE_TEXTS))
    with open(os.path.join(documents, "hsb-lerp.txt"), "w") as out:
        out.write("".join(" ".join(bits(value) for value in case) + "\n" for case in LERPS))
    with open(os.path.join(documents, "frames-cases.txt"), "w") as out:
        for mode, durations, times in FRAMES:
            out.write("%d %s %s\n" % (mode, ",".join(repr(d) for d in durations), ",".join(repr(t) for t in times)))

    code, output = game_run.run_player(args, data, sandbox, 10)
    failures = []
    for probe in ("ConvertProbe", "HsbProbe", "FrameSequenceProbe"):
        if probe + " done" not in output:
            failures.append("%s did not finish (exit %d):\n%s" % (probe, code, output[-3000:]))
    if not failures:
        failures += check_converters(documents, output) + check_curves(documents, output)
        failures += check_hsb(documents) + check_frames(documents)
    for failure in failures:
        print(failure)
    print("converters, HSB and frames: %s" % ("%d failures" % len(failures) if failures else
                                              "%d values, %d texts, %d curves, %d colours both ways, %d frame cases" %
                                              (len(VALUES), len(VALUES) + len(TEXTS), len(CURVES), 17 ** 3,
                                               len(FRAMES))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
