#!/usr/bin/env python3
"""The game as a player plays it: the build's player with no -datafolder
(as `make play` and a bare `build/bin/player` start it), on the shipped
Data folder with no probes. The whole-game scenario's taps and typing take
it from the title through player creation to the mountain selection's ride
(the window's mouse is one such finger, the keyboard's text its typing);
during the run, taps on the jump zone. The run must reach the finish: the
preferences file then holds the new player's best time on the mountain the
selection opens on, a time the run's frames allow. Offline, the results'
registration fails, so that player stays the selected one and the only
one the preferences hold. The same ride's screenshots and log hold the
race's background (race_scenery_check.py). The game runs the OpenGL ES 3
device.

The same session goes on from the results to a second ride and NEXT
(ride_again_check.second_ride): ride_again_check reads its log, kept in
WORK, so the first ride is ridden once for both checks. This check reads
the log up to the first ride's way back to the main menu.

    play_check.py --player PLAYER --data DATA --work WORK
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import game_run  # noqa: E402
import race_scenery_check  # noqa: E402
from whole_game_check import MOUNTAIN, ROOT, SCENARIO  # noqa: E402

RIDE = re.compile(r"^(\d+)\s+tap .*# mountains: ride$", re.M)
JUMP_ZONE = (400, 160)            # key-window points in the right half of the 480 x 320 screen
JUMP_EVERY = 150                  # refreshes between the run's taps
RUN_FRAMES = 3900                 # refreshes from the ride's tap to the end of the run (the taps' run takes ~55 s)
REFRESH = 1.0 / 60                # the virtual clock's refresh
LOADED_RACE, LOADED_MENU = "SceneLoader: loaded Race", "SceneLoader: loaded Menu"
DEVICE = {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"}   # make play's phone


def scenario(work):
    """The whole-game scenario up to the ride's tap, then the run's taps."""
    with open(SCENARIO, encoding="utf-8") as f:
        text = f.read()
    ride = RIDE.search(text)
    if ride is None:
        raise RuntimeError("%s has no \"mountains: ride\" tap" % SCENARIO)
    start = int(ride.group(1))
    path = os.path.join(work, "play.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:ride.end()] + "\n")
        f.write("every %d from %d to %d tap 1 %d %d   # the run: the jump zone\n" % (
            JUMP_EVERY, start + JUMP_EVERY, start + RUN_FRAMES - JUMP_EVERY, JUMP_ZONE[0], JUMP_ZONE[1]))
    return path, start + RUN_FRAMES


def stored_best_times(sandbox):
    """Every stored player's best times in the preferences file, by player id,
    and the selected player's id."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        members = json.load(f)["SaveMembers"]
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    times = {}
    for key, entry in values.items():
        if not re.fullmatch(r"-?\d+", key):
            continue
        document = json.loads(entry["value"])
        times[int(key)] = {int(row[members["Mountain"]]): float(row[members["Time"]])
                           for row in document[members["BestTimes"]]}
    return times, int(values["selectedPlayer"]["value"])


def run_shipped(args, path, frames, sandbox, timeout=600, folder=None, options=(), env=None):
    """The build's player with no -datafolder on make play's phone, headless
    on the scenario (none when `path` is None) with further `options` and
    environment `env`; answers its exit code and its log, kept as
    player.log in `folder` (the work folder unless given), where it runs: a
    scenario's screenshots land there."""
    game_run.sandbox_documents(sandbox)
    folder = folder or args.work
    environment = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox, **DEVICE)
    environment.pop("VELTO_BUNDLE_PATH", None)
    environment.update(env or {})
    command = [args.player, "-headless", "-seed", "1", "-frames", str(frames), *game_run.UNREAD_FRAMES,
               *game_run.NO_RECORDING, *game_run.SHOWN_LOG] + list(options)
    if path is not None:
        command += ["-scenario", path]
    run = subprocess.run(command, capture_output=True, timeout=timeout, env=environment, cwd=folder)
    output = (run.stdout + run.stderr).decode("utf-8", "replace")
    with open(os.path.join(folder, "player.log"), "w", encoding="utf-8") as f:
        f.write(output)
    return run.returncode, output


def shipped_arguments(description, extra=()):
    """The checks' arguments (the player, the Data folder it must find, a
    work folder, emptied here; and the `extra` ones, (name, keywords)
    each)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True, help="the game's Data folder, the one the player must find")
    parser.add_argument("--work", required=True)
    for name, keywords in extra:
        parser.add_argument(name, **keywords)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    return args


def first_ride(output):
    """The log up to the main menu's load after the first race's (all of it
    when there is none)."""
    race = output.find(LOADED_RACE)
    back = output.find(LOADED_MENU, race) if race >= 0 else -1
    return output if back < 0 else output[:back]


def main():
    # Imported here: the ride-again check takes this module's scenario and runner.
    import ride_again_check
    args = shipped_arguments(__doc__)
    path, first_end = scenario(args.work)
    # The race's background is read from the same ride: its screenshots join the scenario.
    ride = first_end - RUN_FRAMES
    taps = (ride + JUMP_EVERY, JUMP_EVERY)    # the run's jump taps, as scenario() writes them
    again, frames = ride_again_check.second_ride(first_end)
    with open(path, "a", encoding="utf-8") as f:
        f.write("\n".join(race_scenery_check.scenario_lines(ride, taps) + again) + "\n")
    sandbox = os.path.join(args.work, "sandbox")
    code, whole = run_shipped(args, path, frames, sandbox, timeout=900)
    output = first_ride(whole)
    failures = []
    if code != 0:
        failures.append("the player exited with %d" % code)
    managed = os.path.join(os.path.realpath(args.data), "Managed")
    if "Mono path[0] = '%s'" % managed not in output:
        failures.append("the player without -datafolder did not run %s" % args.data)
    # The game's settings allow any OpenGL ES version, and Mesa's context is ES 3.2.
    if "Creating OpenGLES3.0 graphics device" not in output:
        failures.append("the game did not run the OpenGL ES 3 device on an ES 3 context")
    if "Exception" in output:
        failures.append("a script threw: " + next(line for line in output.splitlines() if "Exception" in line))
    try:
        players, selected = stored_best_times(sandbox)
    except (OSError, KeyError, ValueError) as error:
        players, selected = {}, None
        failures.append("the preferences hold no readable players (%s)" % error)
    best = players.get(selected, {}).get(MOUNTAIN)
    if len(players) != 1:
        failures.append("the preferences hold %d players, not the one created (times %s)" % (len(players), players))
    if best is None:
        failures.append("the selected player %s holds no best time on mountain %d: the run did not finish, or its "
                        "time went to another player (times %s)" % (selected, MOUNTAIN, players))
    elif not 0.0 < best < RUN_FRAMES * REFRESH:
        failures.append("mountain %d's best time %.2f s is not within the run's %d refreshes" % (
            MOUNTAIN, best, RUN_FRAMES))
    scenery, summary = race_scenery_check.check(args.work, output, ride, taps, MOUNTAIN)
    failures += scenery
    if failures:
        print("\n".join(failures) + "\n(the log: %s)" % os.path.join(args.work, "player.log"))
        return 1
    print("the run on mountain %d finished in %.2f s; %s" % (MOUNTAIN, best, summary))
    return 0


if __name__ == "__main__":
    sys.exit(main())
