#!/usr/bin/env python3
"""Mountain selection swiped and tapped by a scenario: while the row moves
under the finger the button nearest the middle (the content length times
the value less 420, ties to the earlier button) becomes selected unless it
is locked, replayed here over the values and speeds the probe logged each
frame; the selection is the current mountain throughout; a swipe onto the
locked mountains keeps the open one, and taps on locked buttons change
nothing; the play button's tap asks for run preparation.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

BUTTONS = [(11, 0.0, False), (12, 200.0, False), (13, 400.0, True), (14, 600.0, True)]
CONTENT, OFFSET, CENTRING = 1000.0, 420.0, 390.0
# One unit is one point; the camera at the origin over a 375 x 667 point screen.
HALF_W, HALF_H = 187.5, 333.5
STRIP_Y = -150.0
PLAY_Y = 250.0


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def point(x, y):
    return "%g %g" % (x + HALF_W, HALF_H - y)


def scenario():
    """A swipe 100 points right, one 200 points left, each held still before
    it ends, then taps on the two locked buttons where the second swipe left
    them (the content moved 454 left: the start's 354 and 100 more)."""
    lines = ["0 activate"]

    def swipe(start, x0, step, moves):
        lines.append("%d touch-begin 1 %s" % (start, point(x0, STRIP_Y)))
        x = x0
        for k in range(moves):
            x += step
            lines.append("%d touch-move 1 %s" % (start + 2 + 2 * k, point(x, STRIP_Y)))
        end = start + 2 + 2 * moves
        for k in range(5):
            lines.append("%d touch-move 1 %s" % (end + 2 * k, point(x, STRIP_Y)))
        lines.append("%d touch-end 1 %s" % (end + 10, point(x, STRIP_Y)))
    swipe(60, -87.5, 10.0, 10)
    swipe(150, 12.5, -10.0, 20)
    lines.append("260 tap 1 %s" % point(-454.0 + 400.0, 50.0))
    lines.append("280 tap 1 %s" % point(-454.0 + 600.0, 50.0))
    lines.append("300 touch-begin 1 %s" % point(0.0, PLAY_Y))
    lines.append("304 touch-end 1 %s" % point(0.0, PLAY_Y))
    lines.append("330 quit")
    return "\n".join(lines) + "\n"


def nearest(value):
    centre = f32(f32(f32(CONTENT) * min(max(value, 0.0), 1.0)) - f32(OFFSET))
    best, bound = None, f32(99999.0)
    for mountain, x, locked in BUTTONS:
        distance = abs(centre - f32(x))
        if distance < bound:
            best, bound = (mountain, locked), distance
    return best


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "mountain-swipe")
    data = game_run.build_data(args, "mountain-swipe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    path = os.path.join(work, "scenario.txt")
    with open(path, "w") as f:
        f.write(scenario())
    code, output = game_run.run_player(args, data, sandbox, 340, scenario=path)
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    failures = []
    if code != 0 or "MountainSwipeProbe ready 750x1334" not in output:
        failures.append("the probe did not run on a 750 x 1334 screen (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    log = os.path.join(documents, "swipe-frames.txt")
    lines = [line.split() for line in open(log)] if os.path.exists(log) else []
    rows = [(int(f), fb(v), fb(s), int(sel), int(cur)) for f, v, s, sel, cur in (w for w in lines if w[0] != "tap")]
    taps = [(int(m), int(f)) for _, m, f in (w for w in lines if w[0] == "tap")]
    if not rows:
        print("\n".join(failures + ["no frames logged"]))
        return 1
    start = f32(f32(200.0 + CENTRING) / f32(CONTENT))
    if rows[0][1:] != (start, 0.0, 12, 12):
        failures.append("the start: %s, expected mountain 12 centred at value %s" % (rows[0], start))
    # The rule replayed: a moving row selects its nearest open button.
    want, changes, selected = [], [], 12
    for frame, value, speed, _, _ in rows:
        if abs(speed) > 0:
            mountain, locked = nearest(value)
            if not locked and mountain != selected:
                selected = mountain
                changes.append((frame, mountain))
        want.append(selected)
    got_changes = [(rows[k][0], rows[k][3]) for k in range(1, len(rows)) if rows[k][3] != rows[k - 1][3]]
    if [m for _, m in got_changes] != [m for _, m in changes] or [m for _, m in changes] != [11, 12] or \
            any(abs(a - b) > 1 for (a, _), (b, _) in zip(got_changes, changes)):
        failures.append("selections %s, the rule over the logged frames gives %s" % (got_changes, changes))
    if any(sel != cur for _, _, _, sel, cur in rows):
        failures.append("the current mountain left the selection")
    values = [value for _, value, _, _, _ in rows]
    if not (min(values) < 0.45 and max(values) > 0.7):
        failures.append("the swipes moved the row between values %s and %s only" % (min(values), max(values)))
    # The swipes end still: at rest once the fingers are up.
    if rows[-1][2] != 0.0 or rows[-1][3:] != (12, 12):
        failures.append("at the end: %s, expected mountain 12 at rest" % (rows[-1],))
    if [m for m, _ in taps] != [13, 14]:
        failures.append("the buttons heard taps %s, expected the locked 13 and 14" % taps)
    elif any(sel != 12 for frame, _, _, sel, _ in rows if frame >= taps[0][1]):
        failures.append("a tap on a locked mountain changed the selection")
    # The play button asks for run preparation (the fixture has no scene loader to take it).
    asked = [line.rsplit(" ", 1)[-1] for line in output.splitlines() if "no loader in the scene" in line]
    if asked != ["Preparation"]:
        failures.append("the play button asked for %s, expected run preparation" % asked)
    for failure in failures:
        print(failure)
    print("mountain swipe: %d frames, selections %s, taps %s: %s" %
          (len(rows), got_changes, taps, "%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
