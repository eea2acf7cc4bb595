#!/usr/bin/env python3
"""Small components against their rules: a pooled copy shrinks each frame
to 1 - curve(t / duration) of a linear curve, t the float32 sum of the
frame times so far, and goes back to its pool (and comes back whole) once
t reaches the duration; a target marker starts hidden, shows at the
target's x + 0.7 and y - 1.3 on its own z, turned as the target, scaled
(s, s, 0), and hides when its clip ends; the time-scale reset sets time
going, spawns its prefab once and announces a built level.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

DURATION = 0.25
TARGET, TURN, SCALE, OWN_Z = (3.0, 5.0), 30.0, 1.5, 4.0


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def check_shrink(words, failures):
    pairs = [tuple(fb(v) for v in item.split(":")) for item in words[0].split(",")] if words[0] else []
    t, n = 0.0, 0
    for scale, dt in pairs:
        want = f32(1.0 - f32(t / DURATION))
        if abs(scale - want) > 2e-6:
            failures.append("shrink frame %d: scale %r, expected %r" % (n, scale, want))
            return
        t = f32(t + dt)
        n += 1
        if t >= DURATION:
            break
    if n != len(pairs) or t < DURATION or words[1:] != ["active=False", "pooled=1"]:
        failures.append("shrink: %d frames logged, %d until the duration; %s" % (len(pairs), n, words[1:]))


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "misc-probe")
    data = game_run.build_data(args, "misc-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 120)
    failures = []
    if code != 0 or "MiscProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    path = os.path.join(documents, "misc.txt")
    lines = [line.split() for line in open(path, encoding="ascii")] if os.path.exists(path) else []
    shrinks = [words[1:] for words in lines if words[0] == "shrink"]
    if len(shrinks) != 2 or [words[1:] for words in lines if words[0] == "respawn"] != [["True"], ["True"]]:
        failures.append("shrink rounds %d, respawns %s" % (len(shrinks), [w for w in lines if w[0] == "respawn"]))
    for words in shrinks:
        check_shrink(words, failures)
    marker = next((words[1:] for words in lines if words[0] == "marker"), None)
    if marker:
        x, y, z, turn, sx, sy, sz = (fb(v) for v in marker[2:9])
        want = (f32(TARGET[0] + f32(0.7)), f32(TARGET[1] - f32(1.3)), OWN_Z)
        if marker[:2] != ["True", "True"] or marker[9] != "True" or (x, y, z) != want or \
                abs(turn - TURN) > 1e-4 or (sx, sy, sz) != (SCALE, SCALE, 0.0):
            failures.append("marker %s, expected hidden, shown at %s turned %g scaled %g, hidden after its clip" %
                            ((marker[:2], (x, y, z), turn, (sx, sy, sz), marker[9]), want, TURN, SCALE))
    else:
        failures.append("no marker line")
    reset = next((words[1:] for words in lines if words[0] == "reset"), None)
    if reset != ["1", "1", "2"]:
        failures.append("reset: time scale, levels built, markers %s, expected 1 1 2" % reset)
    for failure in failures:
        print(failure)
    print("small components: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
