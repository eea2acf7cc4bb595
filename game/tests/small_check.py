#!/usr/bin/env python3
"""The small components against rules kept here: the pause button's time
scales (the slow prize's 0.5 kept across a pause, nothing while a hint
shows), the crash spawner's single set of dummies and action B, the taunt
pick that never repeats, the screen anchors' offsets on an orthographic
camera, the scene button and the play gate, and the level builder's names.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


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
        "taunts": "True", "scene-button": "True,False", "play-gate": "True,True,False",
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
