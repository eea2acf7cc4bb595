#!/usr/bin/env python3
"""The colour picker's parts against Python's colorsys: at start the
preview shows the material's colour, the square shows the pure hue, and
the handles stand at (h, 0) and (s, b); a hue from the slider and then a
saturation and brightness from the square recolour the material and the
preview and are announced on ColorChanged, in that order, and the
handles are not moved by a change. A screenshot then shows the last
colour on the picker's own quad, in the middle of the screen.
"""

import colorsys
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

HUE, SATURATION, BRIGHTNESS = 0.625, 0.25, 0.875
TOLERANCE = 2e-6


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def colours(words):
    values = [fb(w) for w in words]
    return [tuple(values[i:i + 4]) for i in range(0, len(values), 4)]


def handles(text):
    return [tuple(fb(v) for v in p.split(":")) for p in text.split(",")]


def close(a, b):
    return len(a) == len(b) and all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "picker")
    data = game_run.build_data(args, "picker", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 20)
    failures = []
    if code != 0 or "PickerProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    lines = {}
    path = os.path.join(documents, "picker.txt")
    for line in open(path, encoding="ascii") if os.path.exists(path) else []:
        name, _, rest = line.rstrip("\n").partition(" ")
        lines[name] = rest.split(" ")
    if set(lines) != {"start", "shown", "hue", "square", "changes"}:
        print("\n".join(failures + ["the probe logged %s" % sorted(lines)]))
        return 1
    start = colours(lines["start"])[0]
    h, s, v = colorsys.rgb_to_hsv(*start[:3])
    preview, square = colours(lines["shown"][:8])
    want = [("the preview at start", preview, start),
            ("the square's pure hue", square, colorsys.hsv_to_rgb(h, 1.0, 1.0) + (1.0,))]
    slider_at, square_at = handles(lines["shown"][8]), handles(lines["shown"][9])
    want += [("the slider's handle", slider_at[0] if len(slider_at) == 1 else (), (h, 0.0, 0.0)),
             ("the square's handle", square_at[0] if len(square_at) == 1 else (), (s, v, 0.0))]
    after_hue = colorsys.hsv_to_rgb(HUE, s, v) + (1.0,)
    after_square = colorsys.hsv_to_rgb(HUE, SATURATION, BRIGHTNESS) + (1.0,)
    for step, expected in (("hue", after_hue), ("square", after_square)):
        material, shown = colours(lines[step][:8])
        want += [("the material after the %s" % step, material, expected),
                 ("the preview after the %s" % step, shown, expected)]
        if handles(lines[step][8]) != (slider_at if step == "hue" else square_at):
            failures.append("a handle moved with the %s change: %s" % (step, lines[step][8]))
    changes = [tuple(fb(v) for v in c.split(":")) for c in lines["changes"][0].split(",")]
    want += [("ColorChanged %d" % i, got, expected)
             for i, (got, expected) in enumerate(zip(changes, (after_hue, after_square)))]
    if len(changes) != 2:
        failures.append("ColorChanged came %d times, expected 2" % len(changes))
    shot = os.path.join(documents, "picker.png")
    if os.path.exists(shot):
        width, height, channels, rows = read_png(shot)
        pixel = tuple(rows[height // 2][(width // 2) * channels:(width // 2) * channels + 3])
        expected = tuple(round(255 * c) for c in after_square[:3])
        if any(abs(a - b) > 2 for a, b in zip(pixel, expected)):
            failures.append("the picker shows %s in the middle of the screen, colorsys gives %s" % (pixel, expected))
        else:
            print("the picker's quad shows %s, as colorsys gives" % (pixel,))
    else:
        failures.append("no picker screenshot")
    for label, got, expected in want:
        if not close(got, expected):
            failures.append("%s: %s, colorsys gives %s" % (label, got, expected))
    for failure in failures:
        print(failure)
    print("colour picker: %s" % ("%d failures" % len(failures) if failures else
                                 "%d colours and handles as colorsys gives" % len(want)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
