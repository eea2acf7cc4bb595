#!/usr/bin/env python3
"""The main menu's PLAYERS panel and the roster on the shipped Data folder,
by taps (game/tests/scenarios/players.txt), no probes, -seed 1, the
standard device, with one player (made by the scenario's player creation):
- the players panel's screenshot shows its panels and labels where the
  menu's layout puts them;
- LIST loads the roster; the roster's LIST pressed twice adds the one
  player's row once (the roster's log line a row);
- the one player's row is the current player's and off, and BACK still
  leads to the menu: the levels load in the order the taps ask.
The run is made twice; the log's loads and the screenshots must be the same.
"""

import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import content_check  # noqa: E402  (the screenshot check)
import game_run  # noqa: E402
import play_check  # noqa: E402  (the shipped player's arguments and device)
from settings_check import STANDARD_PLATFORM  # noqa: E402

SCENARIO = os.path.join(HERE, "scenarios", "players.txt")
MENU = os.path.join(ROOT, "game", "content", "screens", "menu.json")
MENUS_LITERALS = os.path.join(ROOT, "game", "scripts", "Menus", "Literals.cs")
FRAMES = 1800
LOADS = ["Menu", "Creation", "Menu", "Roster", "Menu"]
LOADED = re.compile(r"^SceneLoader: loaded (\S+)", re.M)


def adding_row():
    with open(MENUS_LITERALS, encoding="utf-8") as f:
        return re.search(r'const string AddingRow = "([^"]+)"', f.read()).group(1)


def panel_layout():
    """The menu's layout with only the players panel's pieces, as shown."""
    with open(MENU, encoding="utf-8") as f:
        layout = json.load(f)
    shown = {w["name"] for w in layout["widgets"] if w.get("group") == "menu-players-panel"}
    return dict({k: v for k, v in layout.items() if k not in ("background", "script", "scripts")},
                widgets=[dict(w, group=None) for w in layout["widgets"] if w["name"] in shown],
                labels=[label for label in layout["labels"] if label["widget"] in shown])


def tour(args, run):
    folder = os.path.join(args.work, "run-%d" % run)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sandbox = os.path.join(folder, "sandbox")
    game_run.sandbox_documents(sandbox)
    scenario = os.path.join(folder, "players.txt")
    with open(SCENARIO, encoding="utf-8") as f:
        text = re.sub(r"screenshot (\S+)", lambda m: "screenshot " + os.path.join(folder, m.group(1)), f.read())
    with open(scenario, "w", encoding="utf-8") as f:
        f.write(text)
    code, output = game_run.run_player(args, args.data, sandbox, FRAMES, scenario=scenario, env=play_check.DEVICE,
                                       options=("-seed", "1"), timeout=600)
    with open(os.path.join(folder, "player.log"), "w", encoding="utf-8") as f:
        f.write(output)
    failures = ["exit %d" % code] if code != 0 else []
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    loads = LOADED.findall(output)
    if loads != LOADS:
        failures.append("the levels loaded %s, not %s" % (loads, LOADS))
    rows = output.count(adding_row())
    if rows != 1:
        failures.append("the roster's LIST pressed twice added %d rows for its one player" % rows)
    shots = {}
    for name in ("players.png", "roster.png"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            failures.append("no screenshot %s" % name)
            continue
        with open(path, "rb") as f:
            shots[name] = f.read()
    if "players.png" in shots:
        failures += content_check.check_screenshot(os.path.join(folder, "players.png"), panel_layout(),
                                                   (960, 640), STANDARD_PLATFORM)
    return failures, (loads, shots)


def main():
    parser = play_check.argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True, help="the generators' output")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    failures, runs = [], []
    for run in range(2):
        found, seen = tour(args, run)
        failures += ["run %d: %s" % (run, f) for f in found]
        runs.append(seen)
    if runs[0] != runs[1]:
        failures.append("the two runs differ in their loads or screenshots")
    for failure in failures:
        print(failure)
    print("players and roster: %s" % ("%d failures" % len(failures) if failures else "reached, listed once, left"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
