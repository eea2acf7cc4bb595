#!/usr/bin/env python3
"""The buttons that answer outside the game's own screens, by taps on the
shipped Data folder with no game server (the score server fails): the
first phase of the tour up to the first results (scenarios/tour-a.txt),
with each case's steps merged in by their refreshes, in one run. Each case
finds what its button does where it lands:

- GAME CENTER's button a second time (the first signed in): the Game
  Center stand-in has an achievements view on screen to dismiss;
- the offline leaderboard's lit MEDALS tab: the local list on the screen
  (the shown log), the three medal rows at the mountain's medal times with
  the player's own row among them;
- NEWS and SUPPORT: the links panel's two fixed pages in the record of the
  shell's OpenURL stand-in, in that order.

    buttons_check.py --player PLAYER --data DATA --work WORK
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import play_check  # noqa: E402  (the shipped player on the standard device)
import shown_log  # noqa: E402
from achievements_check import link_pages, store  # noqa: E402
from world_check import THRESHOLDS  # noqa: E402

TOUR = os.path.join(HERE, "scenarios", "tour-a.txt")
PREFIX_END = 6855                 # the tour's first results have settled
MOUNTAIN = 11                     # the tour's first ride
PLAYER_NAME = "Marmot Ridge"      # the tour's typed name and subtitle, as the rows show them
REFRESH = re.compile(r"^(?:every \d+ from )?(\d+)\s")
OPENED = re.compile(r"OpenURL: kept, not opened: (\S+)")
REFUSED = re.compile(r"^\S+:(\d+): service gamecenter dismiss: ", re.M)
ROW_TEXT = re.compile(r"/Row(\d+)/leaderboard-row-name-(2|3)$")
MEDAL_NAMES = ("Bronze medal", "Silver medal", "Gold medal")


def clock(seconds):
    """A time as the rows show it: minutes and seconds to the hundredth, cut."""
    hundredths = int(seconds * 100 + 1e-6)
    return "%d:%05.2f" % (hundredths // 6000, hundredths % 6000 / 100.0)


def second_game_center_press(output, shots, lines):
    dismiss = lines.index("service gamecenter dismiss") + 1
    refused = [int(n) for n in REFUSED.findall(output)]
    return ["the second press opened no achievements view: the dismiss was refused"] if dismiss in refused else []


def offline_medals(output, shots, lines):
    entries = shots.get("medals.png")
    if entries is None:
        return ["no shown log of the medal list"]
    rows = {}
    for entry in entries:
        found = ROW_TEXT.search(entry.get("path", ""))
        if found and shown_log.visible(entry):
            rows.setdefault(int(found.group(1)), {})[found.group(2)] = entry.get("text")
    shown = sorted((row.get("3"), row.get("2")) for row in rows.values())
    want = [(clock(t), name) for t, name in zip(THRESHOLDS[MOUNTAIN], MEDAL_NAMES)]
    failures = ["the medal list lacks %s at %s" % (name, time) for time, name in want if (time, name) not in shown]
    if not any(name == PLAYER_NAME for _, name in shown):
        failures.append("the medal list lacks the player's own row")
    if len(shown) != len(want) + 1:
        failures.append("the medal list shows %d rows, not the three medals and the player's: %s" % (
            len(shown), shown))
    return failures


def links(output, shots, lines):
    opened = OPENED.findall(output)
    return [] if opened == link_pages() else ["NEWS and SUPPORT opened %s, not %s" % (opened, link_pages())]


# Each case: its name, its steps (refresh, scenario line) and what it finds.
CASES = [
    ("GAME CENTER twice", [(1820, "tap 1 82 224      # Game Center panel: its button again"),
                           (1830, "service gamecenter dismiss")], second_game_center_press),
    ("offline MEDALS", [(6860, "tap 1 352 217     # results: SCORES"),
                        (7020, "tap 1 342 71      # leaderboard: MEDALS (lit by the score server's failure)"),
                        (7080, "screenshot medals.png")], offline_medals),
    ("NEWS and SUPPORT", [(7090, "tap 1 70 290      # leaderboard: MENU"),
                          (7640, "tap 1 440 290     # main menu: MORE"),
                          (7710, "tap 1 355 216     # panel 3: NEWS"),
                          (7730, "tap 1 433 216     # panel 3: SUPPORT"),
                          (7750, "tap 1 394 248     # panel 3: CLOSE")], links),
]


def scenario_lines():
    """The tour's lines up to its first results, screenshots left out, and
    every case's steps, ordered by refresh (a stable merge)."""
    with open(TOUR, encoding="utf-8") as f:
        kept = []
        for line in f:
            found = REFRESH.match(line)
            if found and int(found.group(1)) <= PREFIX_END and " screenshot " not in " " + line:
                kept.append((int(found.group(1)), line.rstrip("\n")))
    kept += [(frame, "%d %s" % (frame, step)) for _, steps, _ in CASES for frame, step in steps]
    return [line for _, line in sorted(kept, key=lambda item: item[0])]


def main():
    args = play_check.shipped_arguments(__doc__.splitlines()[0])
    lines = scenario_lines()
    scenario = os.path.join(args.work, "buttons.txt")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    sandbox = os.path.join(args.work, "sandbox")
    game_run.sandbox_documents(sandbox)
    store_folder = os.path.join(sandbox, "Library", "GameCenter")
    os.makedirs(store_folder)
    with open(os.path.join(store_folder, "GameCenter.json"), "w", encoding="utf-8") as f:
        json.dump(store("Kit"), f)
    last = max(int(REFRESH.match(line).group(1)) for line in lines)
    code, output = play_check.run_shipped(args, scenario, last + 2, sandbox)
    failures = ["the player exited %d" % code] if code else []
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    shots = {}
    for name in os.listdir(args.work):
        if name.endswith(".png"):
            shots[name] = shown_log.of_shot(os.path.join(args.work, name))
    bare = [re.sub(r"^\d+\s+", "", line).split("#")[0].strip() for line in lines]
    for name, _, check in CASES:
        failures += ["%s: %s" % (name, f) for f in check(output, shots, bare)]
    print("\n".join(failures) if failures else "buttons: each button did what it is for (%d cases)" % len(CASES))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
