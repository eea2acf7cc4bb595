#!/usr/bin/env python3
"""The platformer controller under a keyboard scenario: a jump press on
the ground jumps once, a press in the air is dropped and not kept for the
landing, the speed parameter follows |h| of the horizontal axis, and the
character turns to face the way it is pushed.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SCENARIO = [(40, "key-down", "space"), (42, "key-up", "space"), (55, "key-down", "space"), (57, "key-up", "space"),
            (330, "key-down", "right"), (400, "key-up", "right"), (420, "key-down", "left"), (470, "key-up", "left")]
FRAMES = 520


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "platformer")
    data = game_run.build_data(args, "platformer", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    scenario = os.path.join(work, "keys.txt")
    with open(scenario, "w", encoding="ascii") as out:
        for frame, kind, key in SCENARIO:
            out.write("%d %s %s\n" % (frame, kind, key))
    code, output = game_run.run_player(args, data, sandbox, FRAMES, scenario)
    failures = []
    if code != 0:
        failures.append("the player failed (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    path = os.path.join(documents, "platformer.txt")
    rows = []
    if os.path.exists(path):
        for line in open(path, encoding="ascii"):
            frame, axis, speed, triggers, ground, vx, vy, right = line.split()
            rows.append((int(frame), fb(axis), fb(speed), int(triggers), ground == "True", fb(vx), fb(vy),
                         right == "True"))
    if len(rows) < 300:
        failures.append("only %d fixed steps logged" % len(rows))
    else:
        jumps = [r[0] for a, r in zip(rows, rows[1:]) if r[3] > a[3]]
        if len(jumps) != 1 or not 40 <= jumps[0] < 55:
            failures.append("jumps triggered at frames %s, expected one after the press at 40" % jumps)
        airborne = [r for r in rows if 55 <= r[0] <= 57]
        if not airborne or any(r[4] for r in airborne):
            failures.append("the second press did not come in the air: %s" % airborne)
        landed = [r[0] for r in rows if r[0] > 57 and r[4]]
        if not landed or landed[0] > 330:
            failures.append("the character did not land before frame 330")
        current = all(r[2] == abs(r[1]) for r in rows)
        previous = all(b[2] == abs(a[1]) for a, b in zip(rows, rows[1:]))
        if not (current or previous):
            bad = [(r[0], r[1], r[2]) for r in rows if r[2] != abs(r[1])][:5]
            failures.append("the speed parameter differs from |h|: %s" % bad)
        if not any(r[1] > 0.99 for r in rows) or not any(r[1] < -0.99 for r in rows):
            failures.append("the horizontal axis never reached both ends")
        facing = {r[0]: r[7] for r in rows}
        if not facing.get(max(f for f in facing if f < 420), False) or facing[max(facing)]:
            failures.append("the facing does not follow the push: right before 420 %s, at the end %s" %
                            (facing.get(max(f for f in facing if f < 420)), facing[max(facing)]))
        print("platformer: %d steps, jump at %s, landed at %s, top |vx| %.3f" %
              (len(rows), jumps, landed[:1], max(abs(r[5]) for r in rows)))
    for failure in failures:
        print(failure)
    print("platformer: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
