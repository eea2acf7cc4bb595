#!/usr/bin/env python3
"""The sample scene scripts against rules kept here: the click mover moves
between home and home - reference on a click on empty space over 0.5 s of
smooth steps, ignores a click during a move and a click on a collider; the
spinner turns 4 degrees a second; the number label shows the file's
integer; the debug panel's buttons play their clips, an animation event's
message stays opaque for half a second and fades out by one, the chained
button plays clip C then clip D once; runtime sprites take their texture
regions' UVs and sizes (64 pixels a unit).
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

CLIPS = ["walk", "run", "jump", "land", "wave-left", "wave-right", "spin"]
CLICKS = [(40, 30, 30), (50, 30, 30), (100, 187, 333), (150, 30, 30)]
HOME, REFERENCE = (3.0, 1.0, 0.0), (5.0, -2.0, 0.0)
TEXTURE = (320, 480)
PIXELS_PER_UNIT = 640 / 10.0


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def check_mover(frames, answer):
    failures = []
    away = tuple(h - r for h, r in zip(HOME, REFERENCE))
    downs = [int(f[0]) for f in frames if f[1] == "True"]
    if len(downs) != len(CLICKS):
        return ["the mover saw clicks at frames %s" % downs]
    starts = [i for i in range(1, len(frames)) if frames[i][2] == "True" and frames[i - 1][2] == "False"]
    start_frames = [int(frames[i][0]) for i in starts]
    # The probe may look before the mover's update of the same frame.
    if any(f - d not in (0, 1) for f, d in zip(start_frames, (downs[0], downs[3]))) or len(start_frames) != 2:
        failures.append("moves began at frames %s, clicks at %s (the second during a move, the third on the block)" %
                        (start_frames, downs))
    for begin, (src, dst) in zip(starts, ((HOME, away), (away, HOME))):
        t = 0.0
        for row in frames[begin + 1:]:
            t += fb(row[5])
            at = tuple(fb(v) for v in row[4].split(","))
            if row[2] == "False":
                if at != tuple(f32(v) for v in dst):
                    failures.append("the move ended at %s, expected %s" % (at, dst))
                if not 0.5 - 0.02 <= t <= 0.5 + 0.04:
                    failures.append("the move took %.3f s" % t)
                break
            dt = fb(row[5])
            k_lo, k_hi = smooth((t - 2 * dt) / 0.5), smooth((t + dt) / 0.5)
            for got, a, b in zip(at, src, dst):
                lo, hi = sorted((a + (b - a) * k_lo, a + (b - a) * k_hi))
                if not lo - 1e-4 <= got <= hi + 1e-4:
                    failures.append("mid-move %s outside %s..%s at %.3f s" % (got, lo, hi, t))
                    break
    parts = answer.split("|")
    want = ["%s" % ",".join("%08x" % struct.unpack("<I", struct.pack("<f", v))[0] for v in p) for p in (HOME, away, HOME)]
    if parts[:3] != want or parts[3:] != ["True", "True"]:
        failures.append("mover: %r" % answer)
    return failures[:8]


def check_runtime(answer):
    failures = []
    w, h = TEXTURE

    def want(region, anchor):
        x, y, rw, rh = region
        ax, ay = anchor
        # Regions and anchors count y down from the texture's and the region's top.
        return (x / w, 1 - (y + rh) / h, (x + rw) / w, 1 - y / h,
                -ax / PIXELS_PER_UNIT, -(rh - ay) / PIXELS_PER_UNIT, (rw - ax) / PIXELS_PER_UNIT, ay / PIXELS_PER_UNIT)

    parts = answer.split("|")
    if len(parts) != 3:
        return ["runtime: %r" % answer]
    whole = [fb(v) for v in parts[0].split(";")]
    one = [fb(v) for v in parts[1].split(";")]
    three = parts[2].split(":")
    cases = [(whole, ((0, 0, w, h), (w / 2, h / 2)), "whole"), (one, ((79, 243, 215, 200), (107.5, 100)), "one region")]
    if len(three) == 5:
        cases.append(([fb(v) for v in three[1].split(";")], ((79, 243, 215, 200), (107.5, 100)), "three, first"))
        cases.append(([fb(v) for v in three[2].split(";")], ((256, 0, 64, 64), (0, 64)), "three, second"))
    for got, (region, anchor), name in cases:
        expected = want(region, anchor)
        if any(abs(a - b) > 1e-4 for a, b in zip(got[:4], expected[:4])) or \
                any(abs(a - b) > 1e-3 for a, b in zip(got[4:], expected[4:])):
            failures.append("%s: %s, expected %s" % (name, got, expected))
    if len(three) != 5 or three[3] != ",".join("%08x" % struct.unpack("<I", struct.pack("<f", v))[0] for v in (-1.0, 0.0, 0.0)):
        failures.append("three regions: %r" % parts[2])
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "samples")
    data = game_run.build_data(args, "samples", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    with open(os.path.join(documents, "Number.txt"), "w") as f:
        f.write("  4096\n")
    scenario = os.path.join(work, "clicks.txt")
    with open(scenario, "w") as f:
        f.write("0 activate\n")
        for frame, x, y in CLICKS:
            f.write("%d mouse-down 0 %d %d\n%d mouse-up 0 %d %d\n" % (frame, x, y, frame + 1, x, y))
        f.write("345 quit\n")
    code, output = game_run.run_player(args, data, sandbox, 360, scenario=scenario)
    failures = []
    if code != 0 or "SamplesProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = game_run.read_answers(os.path.join(documents, "samples-results.txt"))
    path = os.path.join(documents, "samples-frames.txt")
    frames = [line.split() for line in open(path)] if os.path.exists(path) else []
    failures += check_mover(frames, answers.get("mover", ""))
    spin = [fb(v) for v in answers.get("spinner", "0,0,0,0").split(",")]
    if abs(spin[0] - 4.0 * spin[1]) > 4.0 * 3 / 60 or spin[2:] != [-4.0, 0.0]:
        failures.append("spinner: %s" % spin)
    if answers.get("number") != "4096":
        failures.append("the number label shows %r" % answers.get("number"))
    if answers.get("panel-clips") != "False," + ",".join(CLIPS):
        failures.append("the panel's buttons played %r" % answers.get("panel-clips"))
    message, _, fades = answers.get("panel-event", "").partition("|")
    if message != "Dancer: jump / step-jump":
        failures.append("the event message %r" % message)
    for row in [r.split(":") for r in fades.split(",") if r]:
        t, top, bottom, shown = fb(row[0]), fb(row[1]), fb(row[2]), row[3]
        if t < 0.5 - 0.02 and (top != 1.0 or bottom != 1.0 or shown != "True"):
            failures.append("the message at %.3f s: alpha %s, %s, shown %s" % (t, top, bottom, shown))
        if t > 1.0 + 0.04 and shown != "False":
            failures.append("the message still shown at %.3f s" % t)
        if 0.55 < t < 0.95 and not (0.0 < top < 1.0 and abs(top - min(1, 2 * (1 - t))) < 0.08):
            failures.append("the message's alpha %s at %.3f s" % (top, t))
    if answers.get("panel-chain") != "jump,land,jump,1":
        failures.append("the chained button: %r" % answers.get("panel-chain"))
    failures += check_runtime(answers.get("runtime", ""))
    for failure in failures:
        print(failure)
    print("samples: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
