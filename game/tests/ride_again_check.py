#!/usr/bin/env python3
"""Two rides and a NEXT in one session of the shipped game, by taps alone:
the whole-game scenario's creation and first ride, the run to its finish,
the results' MENU, the main menu's play, the mountain selection's RIDE and
that run to its finish, then the results' NEXT. The scene loader's log
line per finished load gives the levels in order; held to the path a
player takes:
- every ride goes through run preparation and reaches the race (a
  preparation whose ghosts are already cached finishes in the frame it
  starts, while the load that brought it is still closing);
- no load is refused;
- NEXT loads the next mountain through preparation, so its medal ghosts
  race along: no "no medal ghost" line anywhere.

The session is the play check's (play_check.py runs this scenario and
keeps its log in its work folder); this check reads that log.

    ride_again_check.py --run PLAY_CHECK_WORK
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import game_run  # noqa: E402
from play_check import JUMP_EVERY, JUMP_ZONE, RUN_FRAMES  # noqa: E402

LOADED = "SceneLoader: loaded "
REFUSED = "refused the load of"
NO_GHOST = "no medal ghost for this mountain"
MENU, NEXT = (275, 217), (200, 217)          # the results' buttons, key-window points
MENU_PLAY, RIDE = (240, 137), (410, 290)     # the main menu's play, the mountain selection's ride
RESULTS_AFTER = 4050          # refreshes from a ride's tap to the results' buttons answering
MENU_AFTER = 450              # from the results' MENU to the main menu's buttons answering
RIDE_AFTER = 100              # from the main menu's play to the selection's ride answering
NEXT_RACE = 600               # refreshes from NEXT until the next race has surely loaded


def second_ride(first_end):
    """The scenario's lines after the whole game's first ride and run (which
    end at refresh `first_end`): the results' MENU, the second ride, its run
    and NEXT; and the refreshes to run."""
    first_ride = first_end - RUN_FRAMES
    menu = first_ride + RESULTS_AFTER
    play = menu + MENU_AFTER
    ride = play + RIDE_AFTER
    after = ride + RESULTS_AFTER
    lines = ["%d tap 1 %d %d   # results: menu" % ((menu,) + MENU),
             "%d tap 1 %d %d   # main menu: play (the mountains)" % ((play,) + MENU_PLAY),
             "%d tap 1 %d %d   # mountains: ride, the second time" % ((ride,) + RIDE),
             "every %d from %d to %d tap 1 %d %d   # the second run: the jump zone" % (
                 JUMP_EVERY, ride + JUMP_EVERY, ride + RUN_FRAMES - JUMP_EVERY, JUMP_ZONE[0], JUMP_ZONE[1]),
             "%d tap 1 %d %d   # results: next" % ((after,) + NEXT)]
    return lines, after + NEXT_RACE


def loaded_levels(output):
    return [line.split(LOADED, 1)[1].strip() for line in output.splitlines() if LOADED in line]


def path_failures(levels, output):
    """The faults of the loaded levels' order and of the log."""
    failures = []
    races = [index for index, level in enumerate(levels) if level == "Race"]
    if len(races) != 3:
        failures.append("the race loaded %d times, not for the two rides and NEXT: %s" % (len(races), levels))
    for index in races:
        if index == 0 or levels[index - 1] != "Preparation":
            failures.append("the race at load %d did not follow run preparation: %s" % (index, levels))
    if len(races) >= 2 and "Menu" not in levels[races[0]:races[1]]:
        failures.append("the second ride did not start from the main menu: %s" % levels)
    if len(races) == 3 and levels[races[1] + 1:races[2] + 1] != ["Preparation", "Race"]:
        failures.append("NEXT did not go from the results through preparation to the race: %s" % levels)
    for word in (REFUSED, NO_GHOST):
        failures += ["the log says: " + line.strip() for line in output.splitlines() if word in line]
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--run", required=True, help="the play check's work folder, which keeps the session's log")
    args = parser.parse_args()
    log = os.path.join(args.run, "player.log")
    with open(log, encoding="utf-8") as f:
        output = f.read()
    failures = ["a script threw: " + line for line in game_run.managed_exceptions(output)]
    levels = loaded_levels(output)
    failures += path_failures(levels, output)
    if failures:
        print("\n".join(failures) + "\n(the log: %s)" % log)
        return 1
    print("two rides and NEXT reached the race through preparation: %s" % " ".join(levels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
