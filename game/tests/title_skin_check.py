#!/usr/bin/env python3
"""The title's four figures in the selected player's colours, on the bare
shipped Data folder: no probes, `-seed 1`, the standard device, the
title's frame after the intro's finale (`-screenshot` at exit). Three
launches, the same frames: a returning player in white, the same player
in four colours of its own (preferences written by saved_players.py in
the game's own save format), and no player at all. Held from outside the
game (tint_pixels.py over the PNG decoder's pixels):

- with no player the figures keep the skeleton's own colours: the same
  pixels, byte for byte, as the player in white;
- in colour, every whole pixel of each figure that changed is one of the
  player's colours times the white shot's pixel, none is left
  unexplained, and each figure shows its coat's and its helmet's classes
  (17 and 10: on a figure without items the slots of 8 and 18 lie under
  them) in their colours.

    title_skin_check.py --player PLAYER --data DATA --work WORK
"""

import filecmp
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "Classes", "tests"))

import game_run  # noqa: E402
import saved_players  # noqa: E402
import tint_pixels  # noqa: E402
from creation_check import DEVICE  # noqa: E402  (the standard device)
from play_check import shipped_arguments  # noqa: E402

FRAMES = 300                      # the finale has run and the group slid home
PLAYER = {"id": -5, "name": "Kestrel"}
# The player's colours by class, apart from each other and from white.
COLOURS = {8: (0.9, 0.3, 0.2), 10: (0.2, 0.6, 0.9), 17: (0.3, 0.8, 0.3), 18: (0.8, 0.7, 0.1)}
SHOWN_CLASSES = (17, 10)          # the classes an undressed figure shows
FIGURES = (90, 260, 700, 870)     # the figures' design x, standing at y 500 (the title's layout)
FIGURE_BOX = (80, 200, 520)       # a figure's box: its width, and its top and bottom, in design pixels
LEAST_PIXELS = 50                 # whole pixels a dressed figure shows in its colours at least


def launch(args, name, players):
    """The title's last frame with the given roster; answers (failures, shot)."""
    sandbox = os.path.join(args.work, name)
    game_run.sandbox_documents(sandbox)
    if players:
        saved_players.write(sandbox, players, players[0]["id"])
    shot = os.path.join(sandbox, "title.png")
    code, output = game_run.run_player(args, args.data, sandbox, FRAMES, env=DEVICE,
                                       options=("-seed", "1", "-screenshot", shot))
    failures = ["%s: the game exited with %d:\n%s" % (name, code, output[-3000:])] if code else []
    failures += ["%s: managed exception: %s" % (name, line) for line in game_run.managed_exceptions(output)]
    if not os.path.exists(shot):
        failures.append("%s: no screenshot was written" % name)
    return failures, shot


def main():
    args = shipped_arguments(__doc__.splitlines()[0])
    failures, white = launch(args, "white", [PLAYER])
    found, tinted = launch(args, "colours", [dict(PLAYER, colours=COLOURS)])
    failures += found
    found, alone = launch(args, "no-player", [])
    failures += found
    if failures:
        print("\n".join(failures))
        return 1
    if not filecmp.cmp(white, alone, shallow=False):
        failures.append("with no player the title's figures differ from a player's in white")
    classes = sorted(COLOURS)
    sx = sy = 0.5                 # the standard device: half the design size
    width, top, bottom = FIGURE_BOX
    for x in FIGURES:
        box = (int((x - width / 2.0) * sx), int(top * sy), int((x + width / 2.0) * sx), int(bottom * sy))
        explained, unexplained, changed = tint_pixels.compare(white, tinted, [COLOURS[c] for c in classes], box)
        shown = dict(zip(classes, explained))
        if unexplained:
            failures.append("the figure at %d: %d whole pixels are no colour of the player's, such as %s" % (
                x, len(unexplained), unexplained[:3]))
        if sum(explained) < LEAST_PIXELS or any(shown[c] == 0 for c in SHOWN_CLASSES):
            failures.append("the figure at %d shows the player's colours on %s pixels (%d changed), not on its "
                            "classes %s" % (x, shown, changed, SHOWN_CLASSES))
    if failures:
        print("\n".join(failures))
        return 1
    print("title: the four figures wear the player's colours (colour times the white shape on every whole "
          "pixel), and keep their own with no player")
    return 0


if __name__ == "__main__":
    sys.exit(main())
