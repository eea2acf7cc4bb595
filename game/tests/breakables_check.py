#!/usr/bin/env python3
"""The breakables against their rules, with -seed 7: the debris sets the
physics to ignore the rider's layer against the fragments' as it wakes; an
object on another layer breaks nothing; the rider passing through the
piece announces it once, the piece is gone, and one debris piece stands at
the spawner's own place (not the piece's) on the fragments' layer, turned
by a whole number of degrees, and spinning after one step as a torque of
-500 on a 1 x 1 box of mass 1 gives (with the bodies' default angular drag).
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SPAWNER = (20.0, 3.0, 1.0)
TORQUE, ANGULAR_DRAG = -500.0, 0.05


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "breakables")
    data = game_run.build_data(args, "breakables", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 120, options=("-seed", "7"))
    failures = []
    if code != 0 or "BreakablesProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    lines = []
    path = os.path.join(documents, "breakables.txt")
    for line in open(path, encoding="ascii") if os.path.exists(path) else []:
        lines.append(line.split())
    answers = {words[0]: words[1:] for words in lines}
    fragment = answers.get("layers", ["", ""])[1]
    for name, want in (("ignored-before", ["False"]), ("ignored", ["True"]), ("after-other", ["0"]),
                       ("piece-gone", ["True"]), ("made", ["1"])):
        if answers.get(name) != want:
            failures.append("%s: expected %s, the probe gave %s" % (name, want, answers.get(name)))
    broken = [words for words in lines if words[0] == "broken"]
    if [words[1] for words in broken] != ["Piece"]:
        failures.append("broken announcements %s" % broken)
    debris = answers.get("debris")
    if debris:
        x, y, z, angle = (fb(v) for v in debris[:4])
        layer, spin, mass, step = debris[4], fb(debris[5]), fb(debris[6]), fb(debris[7])
        inertia = mass * (1.0 + 1.0) / 12.0
        want_spin = math.degrees(TORQUE / inertia * step) / (1.0 + step * ANGULAR_DRAG)
        spawned = (angle - spin * step) % 360.0
        if (x, y, z) != SPAWNER or layer != fragment:
            failures.append("debris at %s on layer %s, expected %s on %s" % ((x, y, z), layer, SPAWNER, fragment))
        if abs(spawned - round(spawned)) > 1e-3 or not 0 <= round(spawned) < 360:
            failures.append("the debris was turned by %.4f degrees, not a whole number" % spawned)
        if abs(spin - want_spin) > 1e-4 * abs(want_spin):
            failures.append("the debris spins at %.3f degrees a second, the torque gives %.3f" % (spin, want_spin))
        print("debris at the spawner, turned %d degrees, spinning %.2f degrees a second" % (round(spawned), spin))
    else:
        failures.append("no debris logged")
    for failure in failures:
        print(failure)
    print("breakables: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
