#!/usr/bin/env python3
"""The boost pickups and the power-up against their rules: a touch sends
each one's signal at once and plays its touched clip; after that clip all
three hide; an idle clip played after that hides pickup A again (any clip)
but not pickup B or the power-up (only their touched clip); the player's
death shows them all and plays their idle clips. The power-up's Ended
comes as many frames after its touch as the float32 frame times take to
use up 7 s, once for each touch, the second touch's own timer included.
A coin touched sends Collected once: not again when touched while its
collect clip plays, nor after it hides.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SNAPSHOTS = {
    4: "1 1 1 - - -",
    6: "1 1 1 boost-a-touched boost-b-touched power-touched",
    19: "0 0 0 - - -",
    34: "0 0 0 - - -",
    36: "1 1 1 boost-a-idle boost-b-idle power-idle",
    50: "0 1 1 - - -",
}


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def timer_frames(seconds=7.0, frame=1.0 / 60.0):
    t, step, count = f32(seconds), f32(frame), 0
    while t >= 0.0:
        t = f32(t - step)
        count += 1
    return count


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "pickups")
    data = game_run.build_data(args, "pickups", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 901)
    failures = []
    if code != 0 or "PickupsProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    events, shown = [], {}
    path = os.path.join(documents, "pickups.txt")
    for line in open(path, encoding="ascii") if os.path.exists(path) else []:
        frame, _, rest = line.rstrip("\n").partition(" ")
        if rest.startswith("shown "):
            shown[int(frame)] = rest[len("shown "):]
        else:
            events.append((int(frame), rest))
    for frame, want in SNAPSHOTS.items():
        if shown.get(frame) != want:
            failures.append("frame %d: shown and playing %r, expected %r" % (frame, shown.get(frame), want))
    touches = [f for f, e in events if e == "touch"] + [f for f, e in events if e == "touch-power"]
    n = timer_frames()
    want_events = sorted([(touches[0], "touch"), (touches[0], "picked-a"), (touches[0], "picked-b"),
                          (touches[0], "started"), (touches[1], "touch-power"), (touches[1], "started"),
                          (touches[0] + n, "ended"), (touches[1] + n, "ended")]) if len(touches) == 2 else []
    picked = sorted(e for e in events if e[1] not in ("idle", "died", "coin", "touch-coin"))
    if picked != want_events:
        failures.append("events %s, expected %s" % (picked, want_events))
    coins = [f for f, e in events if e == "coin"]
    if coins != touches[:1]:
        failures.append("the coin was collected at frames %s, expected once, at its first touch %s" % (
            coins, touches[:1]))
    for failure in failures:
        print(failure)
    print("pickups: %s" % ("%d failures" % len(failures) if failures else
                           "as the rules say; the power-up lasts %d frames" % n))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
