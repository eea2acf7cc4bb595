#!/usr/bin/env python3
"""The roster screens against their rules: the menu's panel hidden at
start, shown and hidden by its buttons, and the roster button asking the
loader for the roster scene; an empty roster adds no rows and keeps the
content length; three players make rows named by index, 100 units apart
below the content and 30 left of the list, the current player's row with
the current marker and a disabled button, the others the other marker;
each row shows its player's number sprite and "name text2"; the content
length after each row is the measured extent of the rows' 2-unit sprites
less 100; a tap on the current row selects no one, a tap on another
selects that player and asks for the scene after a pick; LIST pressed
once, twice or three times builds the one list of the players once.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

# (id, name, text2, number) in the roster's order; the second is current.
PLAYERS = [(-5, "Ann", "One", 7), (-6, "Bo", "Two", 12), (31, "Cy", "Three", 31)]
CURRENT = -6
LIST_X, CONTENT = 100.0, (20.0, 50.0, 2.0)
ROW_HEIGHT, ROW_SHIFT, TRIM, SPRITE = 100.0, 30.0, 100.0, 2.0


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "roster-screens")
    data = game_run.build_data(args, "roster-screens", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 60)
    failures = []
    if code != 0 or "RosterScreenProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers, rows, taps = {}, [], []
    path = os.path.join(documents, "roster-screens.txt")
    for line in open(path, encoding="utf-8") if os.path.exists(path) else []:
        name, _, value = line.rstrip("\n").partition(" ")
        if name == "row":
            rows.append(value.split(" "))
        elif name == "tapped":
            taps.append(tuple(int(v) for v in value.split(" ")))
        else:
            answers[name] = value
    for name, want in (("menu-panel", "False,True,False"), ("empty", "0,0,True"), ("closed", "False")):
        if answers.get(name) != want:
            failures.append("%s: expected %r, the probe gave %r" % (name, want, answers.get(name)))
    # LIST pressed 1, 2 and 3 times: one row a player each time (rows, the content's children).
    for presses in (1, 2, 3):
        want = "%d,%d" % (len(PLAYERS), len(PLAYERS))
        if answers.get("presses-%d" % presses) != want:
            failures.append("LIST pressed %d times: rows and children %r, expected %r" % (
                presses, answers.get("presses-%d" % presses), want))
    want_lengths = []
    for k in range(1, len(PLAYERS) + 1):
        # The rows' sprites reach one unit above the first row and one below
        # the last; the content root's origin is inside that extent.
        want_lengths.append(f32((k - 1) * ROW_HEIGHT + SPRITE) - TRIM)
    got_lengths = [fb(v) for v in answers.get("lengths", "").split(",") if v]
    if got_lengths != want_lengths:
        failures.append("content lengths %s, expected %s" % (got_lengths, want_lengths))
    if len(rows) != len(PLAYERS):
        failures.append("%d rows, expected %d" % (len(rows), len(PLAYERS)))
    # The scroll area places its content root (at rest, y 0): rows hang from where it is.
    content = [fb(v) for v in answers.get("content", "0,0,0,0").split(",")]
    if content[0] != CONTENT[0] or content[2] != CONTENT[2] or content[3] != LIST_X:
        failures.append("content at %s, list x %s" % (content[:3], content[3]))
    for index, (row, (pid, name, text2, number)) in enumerate(zip(rows, PLAYERS)):
        place = tuple(fb(v) for v in row[2].split(","))
        want = (f32(LIST_X - ROW_SHIFT), f32(content[1] - index * ROW_HEIGHT), CONTENT[2])
        current = pid == CURRENT
        expected = ["Row%d" % index, str(pid), want, "marker-current" if current else "marker-other",
                    str(not current), str(number), "True", "%s%%20%s" % (name, text2)]
        got = [row[0], row[1], place] + row[3:]
        if got != expected:
            failures.append("row %d: %s, expected %s" % (index, got, expected))
    want_taps, selected = [], CURRENT
    for pid, _, _, _ in PLAYERS:
        if pid != CURRENT:
            selected = pid
        want_taps.append((pid, selected))
    if taps != want_taps:
        failures.append("taps (row, selected) %s, expected %s" % (taps, want_taps))
    asked = [line.rsplit(" ", 1)[-1] for line in output.splitlines() if "SceneLoader" in line and "no loader" in line.lower()]
    print("scene loads asked without a loader: %s" % asked)
    if asked != ["Roster", "Worlds", "Worlds"]:
        failures.append("scene loads asked %s, expected the roster scene then the pick's scene per other row" % asked)
    for failure in failures:
        print(failure)
    print("roster screens: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
