#!/usr/bin/env python3
"""The small components against rules kept here: the pause button's time
scales (the slow prize's 0.5 kept across a pause, nothing while a hint
shows), the crash spawner's single set of dummies and action B, the taunt
pick that never repeats, the screen anchors' offsets on an orthographic
camera, the scene button, the play gate (it changes the button's look
alone: the button stays pressable, at progress 2 too), and the level
builder's names.

The anchored sprites on two screen sizes (the probe's own size, then a
run on another device screen): each shows its texture at one texture
pixel to one screen pixel, its colour's bounding box on the screenshot
within a pixel of the rectangle centred at the anchor (the margin in from
the edges, or the centre).
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

# The probe's anchored sprites (AnchorShot.cs): texture size, margin, colours.
ANCHOR_W, ANCHOR_H, ANCHOR_MARGIN = 24, 16, 16
OTHER_SCREEN = "512x384@2"


def anchor_colour(h, v):
    return (40 + 100 * h, 40 + 100 * v, 255 if h == v else 120)


def check_anchor_shot(documents):
    """Each colour's bounding box against its anchor's rectangle (+-1 px)."""
    listing = os.path.join(documents, "anchors.txt")
    if not os.path.exists(listing):
        return ["no anchors screenshot"], None
    words = open(listing).read().split()
    width, height, name = int(words[1]), int(words[2]), words[3]
    shot_width, shot_height, channels, rows = read_png(os.path.join(documents, name))
    if (shot_width, shot_height) != (width, height):
        return ["%s is %dx%d" % (name, shot_width, shot_height)], (width, height)
    boxes = {}
    for y in range(height):
        row = rows[y]
        for x in range(width):
            pixel = tuple(row[x * channels:x * channels + 3])
            if pixel != (0, 0, 0):
                box = boxes.setdefault(pixel, [x, y, x, y])
                box[0], box[1] = min(box[0], x), min(box[1], y)
                box[2], box[3] = max(box[2], x), max(box[3], y)
    failures = []
    for h in range(3):
        for v in range(3):
            cx = (ANCHOR_MARGIN, width / 2, width - ANCHOR_MARGIN)[h]
            cy = (ANCHOR_MARGIN, height / 2, height - ANCHOR_MARGIN)[v]
            want = (cx - ANCHOR_W / 2, cy - ANCHOR_H / 2, cx + ANCHOR_W / 2 - 1, cy + ANCHOR_H / 2 - 1)
            got = boxes.pop(anchor_colour(h, v), None)
            if got is None or max(abs(g - w) for g, w in zip(got, want)) > 1:
                failures.append("%s: anchor %d,%d covers %s, expected %s" % (name, h, v, got, want))
    if boxes:
        failures.append("%s: other colours %s" % (name, list(boxes)[:4]))
    return failures, (width, height)


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "small-probe")
    data = game_run.build_data(args, "small-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 400)
    failures = []
    if code != 0 or "SmallProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = {}
    path = os.path.join(documents, "small-results.txt")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    expected = {
        "pause": "0,0.5,0,1,1|pause:True,pause:False,pause:True,pause:False",
        "crash": "True,(30.0, 4.0, 0.0),True,True,True,True,True|focus:PartA,restart,focus:Rider,focus:PartA",
        "taunts": "True", "scene-button": "True,False", "play-gate": "True,True,True",
        "level": "0,-584,FirstSlope,IceDrop|built",
        "gap": "1m:38-210-96,0m:223-41-41,0m:223-41-41,4m:38-210-96",
    }
    for name, value in expected.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    if "screen" in answers and "anchors" in answers:
        w, h = (int(v) for v in answers["screen"].split(","))
        sx, sy = w / h * 10.0, 10.0
        m = 8 * (1.0 / w * sx)
        xs, ys = (-sx / 2 + m, 0.0, sx / 2 - m), (sy / 2 - m, 0.0, -sy / 2 + m)
        got = [tuple(fb(v) for v in a.split(":")) for a in answers["anchors"].split(",")]
        want = [(xs[hh], ys[vv], 1.0) for hh in range(3) for vv in range(3)]
        worst = max(abs(g - e) for gg, ww in zip(got, want) for g, e in zip(gg, ww))
        if len(got) != 9 or worst > 1e-5:
            failures.append("anchor offsets %s, expected %s" % (got, want))
        print("anchors: 9 offsets on a %dx%d screen, largest error %.2g" % (w, h, worst))
    else:
        failures.append("no anchor offsets")
    shot_failures, first_size = check_anchor_shot(documents)
    failures += shot_failures
    other = os.path.join(work, "sandbox-other")
    other_documents = game_run.sandbox_documents(other)
    open(os.path.join(other_documents, "anchors-only.txt"), "w").close()
    code, output_other = game_run.run_player(args, data, other, 8, env={"VELTO_SCREEN": OTHER_SCREEN})
    shot_failures, second_size = check_anchor_shot(other_documents)
    if "SmallProbe anchors done" not in output_other or first_size == second_size:
        shot_failures.append("the second run (%s) on %s after %s:\n%s" % (OTHER_SCREEN, second_size, first_size,
                                                                            output_other[-2000:]))
    failures += shot_failures
    if not shot_failures:
        print("anchors: nine sprites at one pixel to one pixel on %dx%d and %dx%d" % (first_size + second_size))
    for text in ("building the course GlacierCourse3", "GlacierScenery is missing from the resources",
                 "GlacierCourse3 is missing from the resources"):
        if text not in output:
            failures.append("the log lacks %r" % text)
    for failure in failures:
        print(failure)
    print("small: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
