#!/usr/bin/env python3
"""The prize wheel and the prize handler, headless with -seed 6: the probe
taps the spin button whenever the wheel is armed. From each logged rest
angle and the wedges' arcs, Python finds the wedge under the pointer: the
wheel's "stopped on" lines name it, a spin-again wedge arms the wheel
again, and the first other wedge's kind is the prize announced. The
prize's effect then ends after as many frames as the fixed steps of its
duration take to run out in float32 (once per rendered frame).
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SPIN_AGAIN = 9
# Seconds each prize kind lasts; the other kinds have no countdown.
DURATIONS = {1: 30.0, 2: 10.0, 3: 15.0, 4: 30.0, 5: 20.0, 8: 30.0}
FRAMES = 2400
# The first rest of this seed is a spin-again wedge, so the wheel arms again once.
SEED = "6"


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def countdown_frames(duration):
    remaining, step, frames = f32(duration), f32(0.02), 0
    while remaining >= 0.0:
        remaining = f32(remaining - step)
        frames += 1
    return frames


def under_pointer(segments, pointer, angle):
    """The wedge holding the pointer's centre in the wheel's frame, and how
    far (degrees) the centre is from the wedge's nearer edge."""
    x, y, radius = pointer
    world = math.degrees(math.atan2(y, x))
    local = (world - angle) % 360.0
    for name, kind, start, end in segments:
        if start <= local < end:
            return name, kind, min(local - start, end - local), math.degrees(radius / math.hypot(x, y))
    return None, None, 0.0, 0.0


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "prize-wheel")
    data = game_run.build_data(args, "prize-wheel", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, FRAMES, options=("-seed", SEED))
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    if code != 0:
        failures.append("the player exited %d:\n%s" % (code, output[-3000:]))
    segments, pointer, spins, rests, won, started, ended = [], None, [], [], None, None, None
    path = os.path.join(documents, "wheel.txt")
    for line in open(path) if os.path.exists(path) else []:
        word = line.split()
        if word[0] == "segment":
            segments.append((word[1], int(word[2]), float(word[3]), float(word[4])))
        elif word[0] == "pointer":
            pointer = tuple(float(v) for v in word[1:4])
        elif word[0] == "spin":
            spins.append(int(word[1]))
        elif word[0] == "rest":
            rests.append((int(word[1]), from_bits(word[2])))
        elif word[0] == "won":
            won = (int(word[1]), int(word[2]))
        elif word[0] == "started":
            started = (int(word[1]), int(word[2]))
        elif word[0] == "ended":
            ended = (int(word[1]), int(word[2]))
    if len(segments) != 8 or pointer is None or not spins:
        failures.append("the probe logged %d wedges, pointer %s, %d spins" % (len(segments), pointer, len(spins)))
        stops = []
    else:
        stops = [(frame, angle) for frame, angle in rests if frame > spins[0]]
    stopped = [line.split("stopped on ")[1].strip() for line in output.splitlines() if "PrizeWheel: stopped on " in line]
    expected_names, prize = [], None
    for frame, angle in stops:
        name, kind, margin, half = under_pointer(segments, pointer, angle)
        print("rest at frame %d: %.3f degrees, %s (kind %s), %.2f degrees from its edge" % (frame, angle, name, kind, margin))
        if margin <= half:
            failures.append("the wheel rests %.3f degrees from a wedge's edge, closer than the pointer's size" % margin)
        expected_names.append(name)
        if kind != SPIN_AGAIN:
            prize = kind
            break
    if stopped != expected_names:
        failures.append("the wheel stopped on %s, Python finds %s" % (stopped, expected_names))
    if prize is None or won is None or won[1] != prize:
        failures.append("announced %s, Python finds kind %s" % (won, prize))
    elif won[1] in DURATIONS:
        want = countdown_frames(DURATIONS[won[1]])
        if started is None or ended is None or started[1] != won[1] or ended[1] != won[1]:
            failures.append("effect started %s and ended %s for kind %d" % (started, ended, won[1]))
        elif ended[0] - started[0] != want:
            failures.append("the effect lasted %d frames, the fixed steps of %g s take %d" %
                            (ended[0] - started[0], DURATIONS[won[1]], want))
        else:
            print("kind %d lasted %d frames" % (won[1], want))
    if output.count("PrizeWheel: prize announced") != 1:
        failures.append("the prize was announced %d times" % output.count("PrizeWheel: prize announced"))
    for failure in failures:
        print(failure)
    print("prize wheel: %s" % ("%d failures" % len(failures) if failures else "as Python finds"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
