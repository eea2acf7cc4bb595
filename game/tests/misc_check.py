#!/usr/bin/env python3
"""Small components against their rules: a pooled copy shrinks each frame
to 1 - curve(t / duration) of a linear curve, t the float32 sum of the
frame times so far, and goes back to its pool (and comes back whole) once
t reaches the duration; a target marker starts hidden, shows at the
target's x + 0.7 and y - 1.3 on its own z, turned as the target, scaled
(s, s, 0), and hides when its clip ends; the time-scale reset sets time
going, spawns its prefab once and announces a built level.
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clip_finder  # noqa: E402
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

DURATION = 0.25
REFRESH_SAMPLES = 735
# The probe's turret: camera pose and field of view, shot range and speed.
EYE, PITCH, FOV = (0.0, 10.0, -10.0), 45.0, 60.0
RANGE, SPEED = 6.0, 30.0
SCENARIO = """0 activate
150 mouse-move 300 120
250 mouse-down 0 300 120
252 mouse-up 0 300 120
"""
FRAMES = 420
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


def words_of(lines, name):
    return next((words[1:] for words in lines if words[0] == name), None)


def check_effects(lines, wav, clips_dir, failures):
    """Two rounds of one-shot effects: overlapping ones sound once a round."""
    words = words_of(lines, "effects")
    if not words:
        failures.append("no effects line")
        return
    first, gone, again, destroyed = int(words[0]), int(words[1]), int(words[2]), words[3]
    mix = clip_finder.Mix(wav, clips_dir)
    # The blast lasts longer than the rounds are apart: its starts are told a couple of refreshes apart.
    heard = [f * REFRESH_SAMPLES for f in clip_finder.find_all("Effect15", mix, (0, len(mix.samples) / REFRESH_SAMPLES),
                                                               spacing=2)]
    spacing = (heard[1] - heard[0]) / REFRESH_SAMPLES if len(heard) == 2 else None
    if gone < 0 or destroyed != "True" or spacing is None or abs(spacing - (again - first)) > 1.0:
        failures.append("effects made at frames %d and %d, all gone at %d, the last destroyed %s; sound 15 heard at "
                        "%s samples, expected twice %d frames apart" % (first, again, gone, destroyed, heard, again - first))
    else:
        print("one-shot effects: two onsets %.2f frames apart (made %d apart)" % (spacing, again - first))


def check_puff(lines, failures):
    words = words_of(lines, "puff")
    if not words:
        failures.append("no puff line")
        return
    quiet, jump, restart, end = (w.split(":") for w in words)
    j = [fb(v) for v in jump[2:]]
    want = [f32(-4.0 + f32(0.7)), f32(9.0 - f32(1.3)), 6.0, None, f32(0.04), f32(0.04), 0.0]
    r = [fb(v) for v in restart[2:]]
    problems = []
    if quiet != ["False", "False"]:
        problems.append("a puff not asked for shows %s" % quiet)
    if jump[:2] != ["True", "True"] or any(w is not None and g != w for g, w in zip(j, want)) or abs(j[3] - 40.0) > 1e-4:
        problems.append("the jump puff %s, expected shown and playing at %s turned 40" % (jump, want))
    if restart[:2] != ["0", "True"] or r != [f32(5.0 + f32(0.7)), f32(-2.0 - f32(1.3)), 2.0]:
        problems.append("the second puff %s, expected frame 0 playing at (5.7, -3.3) size 2" % restart)
    # Six frames at 30 a second are twelve refreshes at 60.
    if end[1:] != ["False", "0"] or not 11 <= int(end[0]) <= 13:
        problems.append("the puff hid after %s refreshes (expected 12), then playing %s at frame %s" % tuple(end))
    failures += problems


def check_turret(lines, failures):
    """The aim: the ray through the mouse's pixel from the camera's pose,
    met with the turret's level plane; the shot: float32 steps of speed x
    the frame time from the muzzle along the shot's forward, until the
    distance reaches the range."""
    turret, fired, shot = words_of(lines, "turret"), words_of(lines, "fired"), words_of(lines, "shot")
    if not (turret and fired and shot):
        failures.append("turret %s, fired %s, shot %s" % (turret, fired, shot))
        return
    mx, my = fb(turret[0]), fb(turret[1])
    width, height = int(turret[2]), int(turret[3])
    forward = [fb(v) for v in turret[4:7]]
    level = fb(turret[7])
    half = math.tan(math.radians(FOV / 2))
    cx = (2 * mx / width - 1) * half * width / height
    cy = (2 * my / height - 1) * half
    pitch = math.radians(PITCH)
    # Camera axes after a pitch down about x: right (1,0,0), up (0,cos,sin), forward (0,-sin,cos).
    ray = (cx, cy * math.cos(pitch) - math.sin(pitch), cy * math.sin(pitch) + math.cos(pitch))
    t = (level - EYE[1]) / ray[1]
    hit = [EYE[i] + t * ray[i] for i in range(3)]
    length = math.hypot(hit[0], hit[2])
    aim = [hit[0] / length, 0.0, hit[2] / length]
    if t <= 0 or max(abs(a - b) for a, b in zip(forward, aim)) > 1e-4:
        failures.append("the turret faces %s, the point under the mouse (%g, %g) is %s: direction %s" %
                        (forward, mx, my, hit, aim))
    muzzle = [fb(v) for v in fired[7:10]]
    direction = [fb(v) for v in fired[4:7]]
    steps = [fb(v) for v in shot[5].split(",")] if len(shot) > 5 else []
    position, travelled, count = list(muzzle), f32(0.0), 0
    while travelled < RANGE:
        # The frame times logged while it flew (the clock's 1/60 rounds either way).
        dt = steps[min(count, len(steps) - 1)] if steps else f32(1.0 / 60.0)
        step = f32(SPEED * dt)
        travelled = f32(travelled + step)
        position = [f32(p + f32(d * step)) for p, d in zip(position, direction)]
        count += 1
    landed = [fb(v) for v in shot[1:4]]
    if max(abs(a - b) for a, b in zip(landed, position)) > 1e-4 or \
            max(abs(a - b) for a, b in zip(direction, aim)) > 1e-4 or shot[4] != "1":
        failures.append("the shot landed at %s after frame %s (pooled %s), expected %s after %d steps along %s" %
                        (landed, shot[0], shot[4], position, count, aim))
    else:
        print("turret: aimed at (%.3f, %.3f, %.3f), the shot landed after %d steps" % (hit[0], hit[1], hit[2], count))
    if words_of(lines, "stalled") != ["True", "00000000"]:
        failures.append("a shot of speed 0: %s, expected still in flight where it started" % words_of(lines, "stalled"))


def check_rest(lines, documents, failures):
    expect = {
        "kinds": ["0:C,1:G,2:S,3:,4:"],
        "pair": ["False:False:False", "True:True:True"],
        # Another tag passes; the player's sends "Spin" and switches its zone
        # off; the dismissal switches off the other.
        "hint": ["0:True", "1:Spin:False:True", "False"],
        "streaks": ["0:streaks0,1:streaks2,2:streaks1,3:streaks3,5:none"],
        "world-sprites": ["0:valley-sky:valley-tree:valleyrock,1:glacier-sky-dark:glacier-tree:glacierrock,"
                          "2:desert-sky-dark:desert-tree:desertrock,3:volcano-sky-dark:volcano-tree:volcanorock"],
        "idle": ["idle", "00000000", "True"],
        "kept": ["1", "True", "False"],
    }
    for name, want in expect.items():
        got = words_of(lines, name)
        if got != want:
            failures.append("%s: %s, expected %s" % (name, got, want))
    speed = words_of(lines, "speed")
    if not speed or [fb(v) for v in speed] != [f32(13.0 / 2.0), f32(1.85), 10.0, 17.0] and \
            not (speed and all(abs(a - b) < 1e-4 for a, b in zip([fb(v) for v in speed], [6.5, f32(1.85), 10.0, 17.0]))):
        failures.append("speed streaks: start speed, gravity, pitch, tilt %s, expected 6.5 1.85 10 17" %
                        ([fb(v) for v in speed] if speed else None))
    tint = words_of(lines, "tint")
    if not tint or [[fb(v) for v in part.split(":")] for part in tint[:2]] != \
            [[f32(0.2), f32(0.4), f32(0.6), 0.25], [1.0, 1.0, 1.0, 1.0]] or tint[2] != "True:False:False":
        failures.append("slot tint: %s, expected the hat tinted keeping alpha 0.25, the coat untouched" % tint)
    width = words_of(lines, "width")
    shot = os.path.join(documents, "misc-width.png")
    if not width or not os.path.exists(shot) or read_png(shot)[0] != int(width[0]):
        failures.append("the width label %s, the screenshot %s" % (width, read_png(shot)[:2] if os.path.exists(shot) else None))


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "misc-probe")
    data = game_run.build_data(args, "misc-probe", work,
                               lambda source: game_run.add_sounds(source, made=args.sounds))
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    scenario, wav = os.path.join(work, "misc.txt"), os.path.join(work, "misc.wav")
    with open(scenario, "w") as f:
        f.write(SCENARIO)
    code, output = game_run.run_player(args, data, sandbox, FRAMES, scenario, options=("-audiowav", wav))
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
    check_effects(lines, wav, os.path.join(work, "source", "Audio"), failures)
    check_puff(lines, failures)
    check_turret(lines, failures)
    check_rest(lines, documents, failures)
    for failure in failures:
        print(failure)
    print("small components: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
