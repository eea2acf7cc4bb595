#!/usr/bin/env python3
"""The small screen behaviours on the fixed step (0.02 s, summed in
float32 here): the text blinker changes after the first step whose sum
passes 0.3 (strictly), the renderer blinker after it passes 0.5; a shake
of no duration moves nothing, a second unforced shake is ignored, a forced
one restarts, and a finished shake leaves its offset behind; the follower
covers speed x frame time of the way in a frame; the scroll panel's
dimming switches its 2D colliders and lighting it again leaves plain
white; a toggle switch ignores another object's tap and sends each state;
the skeletal animation front replaces (ignoring the delay), queues and
clears.
"""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

LINE = re.compile(r"Scr (.*?) step=(\d+) frame=(\d+)")


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def steps_past(period):
    total, step, count = f32(0.0), f32(0.02), 0
    while not total > f32(period):
        total = f32(total + step)
        count += 1
    return count


def helper_cases(args, work):
    """The skeletal animation front, on a fixture of its own."""
    data = game_run.build_data(args, "helper", os.path.join(work, "helper"))
    code, output = game_run.run_player(args, data, os.path.join(work, "helper", "sandbox"), 40)
    found = dict(re.findall(r"Helper ([\w-]+) current=(\w+)", output))
    want = {"replace": "first", "queued": "first", "queued-later": "second", "clear": "none"}
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    if found != want:
        failures.append("the animation front gave %s, expected %s" % (found, want))
    music = re.findall(r"Helper music frame=(\d+) clip=(\w+) playing=(\w+) time=(\S+)", output)
    if len(music) != 3 or [m[1] for m in music] != ["m0", "m0", "m1"] or any(m[2] != "True" for m in music) or \
            not float(music[1][3]) >= float(music[0][3]) > 0 or float(music[2][3]) >= float(music[0][3]):
        failures.append("the music manager by index: %s" % music)
    if "Helper done" not in output:
        failures.append("the helper probe did not finish")
    if "Helper scale=1 same=True" not in output:
        failures.append("the front's time scale or skeleton: %s" % re.findall(r"Helper scale=.*", output))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "screens")
    data = game_run.build_data(args, "screens", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 200)
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    lines = [(text, int(step)) for text, step, _ in LINE.findall(output)]
    if not any(text == "done" for text, _ in lines):
        failures.append("the probe did not finish:\n" + output[-2000:])

    def steps_of(prefix):
        return [step for text, step in lines if text.startswith(prefix)]

    text_every, lamp_every = steps_past(0.3), steps_past(0.5)
    changes = steps_of("text alpha=")
    if len(changes) < 3 or abs(changes[0] - text_every) > 1 or any(b - a != text_every for a, b in zip(changes, changes[1:])):
        failures.append("the text changed at steps %s, every %d expected" % (changes, text_every))
    alphas = [text.split("=")[1] for text, _ in lines if text.startswith("text alpha=")]
    if alphas[:2] != ["0", "1"]:
        failures.append("the text went %s, transparent first" % alphas[:4])
    lamp = [(text, step) for text, step in lines if text.startswith("lamp")]
    if len(lamp) < 2 or lamp[0][0] != "lamp False" or abs(lamp[0][1] - lamp_every) > 1 or lamp[1][1] - lamp[0][1] != lamp_every:
        failures.append("the lamp went %s, every %d expected" % (lamp[:3], lamp_every))
    found = dict(text.split(" ", 1) for text, _ in lines if " " in text)
    if found.get("shake-zero") != "pos=1,2":
        failures.append("a shake of no duration moved the target: %s" % found.get("shake-zero"))
    if found.get("shake-running", "").split()[0] != "amplitude=0.5":
        failures.append("an unforced shake replaced the running one: %s" % found.get("shake-running"))
    forced = dict(part.split("=") for part in found.get("shake-forced", "a=0 r=0").split())
    if forced.get("amplitude") != "0.25" or f32(float(forced.get("remaining", "0"))) != f32(f32(0.1) - f32(0.02)):
        failures.append("the forced shake: %s" % found.get("shake-forced"))
    done = found.get("shake-done", "")
    pos = [float(v) for v in done.split()[0][4:].split(",")] if done else [0, 0, 0]
    if not (pos[0] > 1 and pos[1] > 2 and pos[2] == 3):
        failures.append("a finished shake left %s" % done)
    follow = found.get("follow", "")
    x, dt = (float(v.split("=")[1]) for v in follow.split()) if follow else (0, 0)
    if abs(x - f32(15 * f32(4 * dt))) > 1e-5:
        failures.append("the follower is at %s after one frame" % follow)
    if found.get("dimmed") != "collider=False alpha=0" or found.get("lit") != "collider=True colour=1,1":
        failures.append("the scroll panel: dimmed %s, lit %s" % (found.get("dimmed"), found.get("lit")))
    if [text for text, _ in lines if text.startswith("changed")] != ["changed False", "changed True"] or \
            found.get("switch") != "state=True changed=2":
        failures.append("the toggle switch: %s" % found.get("switch"))
    failures += helper_cases(args, work)
    for failure in failures:
        print(failure)
    print("screens: %s" % ("%d failures" % len(failures) if failures else "the behaviours hold"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
