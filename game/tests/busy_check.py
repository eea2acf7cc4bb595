#!/usr/bin/env python3
"""The busy overlay on the shipped Data folder, by taps, no probes, -seed 1,
the standard device, against the loopback server slowed to 2 s a request
(VELTO_WEB_PACING: a request's answer arrives 120 refreshes after it
started): the whole-game scenario's taps to the ride and the run's jump
taps (as the play check), screenshots every few refreshes after the run.

- A first run finds the refresh the results arrive at (the first
  screenshot with the results' panels in place) and a screenshot after it
  that shows the busy overlay (generators/persistent.py: its band and
  spinner at their design places, by the shown log): the rank request, which the
  results send once they have slid in, is under way.
- A second run taps the results' MENU then, at a screenshot of the first
  run that shows the whole overlay well after it came up, and
  goes on past the end a load it started would have had: the log has no load of
  the menu after the race's and its last screenshot still shows the
  results.
- A third run taps SCORES once the overlay has gone (band and spinner), then the
  leaderboard's second back once its list has come: the leaderboard, run
  preparation and the race load in turn.
"""

import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import content_check  # noqa: E402  (a panel's point)
import game_run  # noqa: E402
import play_check  # noqa: E402  (the scenario to the ride and the run's taps)
import shown_log  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from whole_game_check import ROLES, seed_server  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import persistent  # noqa: E402  (the overlay's places)

RESULTS = os.path.join(ROOT, "game", "content", "screens", "results.json")
LEADERBOARD = os.path.join(ROOT, "game", "content", "screens", "leaderboard.json")
LOADED = re.compile(r"^SceneLoader: loaded (\S+)", re.M)
PACING = 120                     # refreshes a request's answer takes: 2 s of the virtual clock
SHOT_EVERY = 10
RUN_END = play_check.RUN_FRAMES  # refreshes from the ride's tap by which the run has finished
RESULTS_LEAD = 600               # the first run's screenshots start this long before RUN_END, before the results
TAP_AFTER = 10                   # refreshes at least from the overlay's first screenshot to the MENU tap
SCORES_WAIT = 400                # refreshes from SCORES to the leaderboard's back: its load and its list's request
RIDE_WAIT = 500                  # refreshes from the back to the race's load, through run preparation
WATCH = 200                      # refreshes the second run goes on after that tap: a load it started ends by then
DESIGN = (960, 640)


def shows(shown, widget, sprite):
    """Whether a sprite of that name (or its frames, "name-N") shows at the widget's point."""
    x, y, _, h = widget["rect"]
    entry = shown.top(x + content_check.FILL_INSET, y + h / 2.0)
    return entry is not None and re.fullmatch(re.escape(sprite) + r"(-\d+)?", entry.get("sprite", "")) is not None


def results_shown(path, results):
    """Every results panel at its place (the time, the buttons)."""
    shown = shown_log.Shown(path, DESIGN)
    return all(shows(shown, w, w["name"]) for w in results["widgets"] if w["name"] in ("results-time", "results-menu"))


def busy_shown(path):
    """The overlay's band and spinner (any of its frames) at their places."""
    shown = shown_log.Shown(path, DESIGN)
    return ["%s: the busy overlay's %s does not show: %s" % (
        os.path.basename(path), widget["name"], shown.what(widget["rect"][0] + content_check.FILL_INSET,
                                                           widget["rect"][1] + widget["rect"][3] / 2.0))
        for widget in (persistent.BUSY_BACKGROUND, persistent.BUSY_SPINNER) if not shows(shown, widget, widget["name"])]


def busy_gone(path):
    """Neither the overlay's band nor its spinner shows at its place."""
    return len(busy_shown(path)) == len((persistent.BUSY_BACKGROUND, persistent.BUSY_SPINNER))


def centre_point(layout, name):
    """A widget's centre in key-window points (half the design pixels)."""
    x, y, w, h = next(w["rect"] for w in layout["widgets"] if w["name"] == name)
    return (x + w / 2) / 2, (y + h / 2) / 2


def run(args, folder, first, last, menu_tap=None, taps=()):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scenario, ride = play_check.scenario(folder)
    with open(scenario, encoding="utf-8") as f:
        text = f.read()
    text += "every %d from %d to %d screenshot %s\n" % (SHOT_EVERY, first, last,
                                                       os.path.join(folder, "shot-{refresh}.png"))
    if menu_tap is not None:
        x, y, w, h = menu_tap[1]
        text += "%d tap 1 %d %d   # results: MENU\n" % (menu_tap[0], (x + w / 2) / 2, (y + h / 2) / 2)
    for refresh, (x, y), what in taps:
        text += "%d tap 1 %d %d   # %s\n" % (refresh, x, y, what)
    # The scenario's lines by refresh: the added ones fall after the run's.
    lines = sorted(text.splitlines(), key=lambda line: int(re.match(r"(?:every \d+ from )?(\d+)", line).group(1))
                   if re.match(r"(?:every \d+ from )?\d+", line) else -1)
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    server_root = os.path.join(folder, "server")
    seed_server(server_root)
    server = GameServer(server_root)
    try:
        endpoints = server.endpoints_file(folder, ROLES)
        sandbox = os.path.join(folder, "sandbox")
        game_run.sandbox_documents(sandbox)
        code, output = game_run.run_player(args, args.data, sandbox, last + 1, scenario=scenario,
                                           options=("-seed", "1"), timeout=900,
                                           env=dict(play_check.DEVICE, VELTO_SERVICE_ENDPOINTS=endpoints,
                                                    VELTO_WEB_PACING=str(PACING)))
    finally:
        server.stop()
    with open(os.path.join(folder, "player.log"), "w", encoding="utf-8") as f:
        f.write(output)
    failures = ["exit %d" % code] if code != 0 else []
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    shots = {int(m.group(1)): os.path.join(folder, name) for name in os.listdir(folder)
             for m in [re.match(r"shot-(\d+)\.png$", name)] if m}
    return failures, output, shots


def scores_run(args, results, shots, busy):
    """SCORES once the overlay has gone from the results, then the leaderboard's back to the race."""
    free = next((refresh for refresh in sorted(shots) if refresh > busy and results_shown(shots[refresh], results)
                 and busy_gone(shots[refresh])), None)
    if free is None:
        return ["the busy overlay never went from the results"]
    with open(LEADERBOARD, encoding="utf-8") as f:
        board = json.load(f)
    scores = free + TAP_AFTER
    taps = [(scores, centre_point(results, "results-scores"), "results: SCORES"),
            (scores + SCORES_WAIT, centre_point(board, "leaderboard-race"), "leaderboard: back to the race")]
    failures, output, _ = run(args, os.path.join(args.work, "scores"), scores, scores + SCORES_WAIT + RIDE_WAIT,
                              taps=taps)
    race = output.find("SceneLoader: loaded Race")
    after = LOADED.findall(output[race:]) if race >= 0 else []
    if after[:4] != ["Race", "Leaderboard", "Preparation", "Race"]:
        failures.append("from the race, SCORES and the leaderboard's back loaded %s, not the leaderboard, run "
                        "preparation and the race" % after[1:])
    print("SCORES tapped at %d" % scores)
    return ["scores run: " + f for f in failures]


def taps_on_the_overlay(args, results, shots, first, last):
    """From the first run's screenshots: when the results arrive and the
    overlay shows; then the MENU run and the SCORES run."""
    arrived = next((refresh for refresh in sorted(shots) if results_shown(shots[refresh], results)), None)
    if arrived is None:
        return ["no screenshot from %d to %d shows the results" % (first, last)]
    if arrived == first:
        return ["the results show from the first screenshot at %d on: the run ends earlier than the window "
                "(RUN_END, RESULTS_LEAD) expects" % first]
    busy = next((refresh for refresh in sorted(shots) if refresh >= arrived and not busy_shown(shots[refresh])),
                None)
    if busy is None:
        return ["no screenshot after the results arrived at %d shows the busy overlay" % arrived]
    # The tap comes where the first run's screenshot shows the whole overlay, the spinner at its marker.
    tap = next((refresh for refresh in sorted(shots) if refresh >= busy + TAP_AFTER and
                not busy_shown(shots[refresh])), None)
    if tap is None:
        return ["no screenshot %d or more refreshes after the overlay showed at %d shows it whole" % (
            TAP_AFTER, busy)]
    menu = next(w["rect"] for w in results["widgets"] if w["name"] == "results-menu")
    failures, output, tapped = run(args, os.path.join(args.work, "tap"), tap, tap + WATCH, (tap, menu))
    failures = ["tap run: " + f for f in failures]
    if "SceneLoader: loaded Menu" in output.rpartition("SceneLoader: loaded Race")[2]:
        failures.append("the MENU tap at %d, while the busy overlay showed, loaded the menu" % tap)
    final = tapped.get(max(tapped)) if tapped else None
    if final is None or not results_shown(final, results):
        failures.append("after the MENU tap at %d the results are gone" % tap)
    else:
        failures += busy_shown(tapped[min(tapped)])
    print("the results arrive at refresh %d, the busy overlay shows at %d; MENU tapped at %d" % (arrived, busy, tap))
    return failures + scores_run(args, results, shots, busy)


def main():
    args = play_check.shipped_arguments(__doc__.splitlines()[0])
    with open(RESULTS, encoding="utf-8") as f:
        results = json.load(f)
    _, ride = play_check.scenario(args.work)
    ride -= play_check.RUN_FRAMES
    first, last = ride + RUN_END - RESULTS_LEAD, ride + RUN_END + 600
    failures, _, shots = run(args, os.path.join(args.work, "find"), first, last)
    failures += taps_on_the_overlay(args, results, shots, first, last)
    for failure in failures:
        print(failure)
    print("busy overlay: %s" % ("%d failures" % len(failures) if failures else "shown, and taps wait for it"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
