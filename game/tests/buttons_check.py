#!/usr/bin/env python3
"""The buttons that answer outside the game's own screens, by taps on the
shipped Data folder: the first phase of the tour up to the first results
(scenarios/tour-a.txt), with each case's steps merged in by their
refreshes, in two runs: one with no game server (the score server fails),
one against the tour's loopback servers (the ghost upload is answered).
Each case finds what its button does where it lands:

- GAME CENTER's button a second time (the first signed in): the Game
  Center stand-in has an achievements view on screen to dismiss;
- the offline leaderboard's lit MEDALS tab: the local list on the screen
  (the shown log), the three medal rows at the mountain's medal times with
  the player's own row among them;
- NEWS and SUPPORT: the links panel's two fixed pages in the record of the
  shell's OpenURL stand-in, in that order;
- online, the results' SHARE: the video-sharing stand-in's sharing screen
  over the game's (the shown log's last line);
- online, the results' TITLE (the upload answered): the title screen, each
  of its widgets outside a group drawn (the shown log).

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
from tour_check import run as run_online  # noqa: E402  (the shipped player against the loopback servers)
from world_check import THRESHOLDS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
TOUR = os.path.join(HERE, "scenarios", "tour-a.txt")
TITLE_LAYOUT = os.path.join(ROOT, "game", "content", "screens", "title.json")
SHARING = "the sharing screen"    # the video-sharing stand-in's screen, as the shown log names it
PREFIX_END = 6940                 # the tour's first results have settled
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


def sharing_screen(output, shots, lines):
    entries = shots.get("share.png")
    if not entries:
        return ["no shown log of the shared results"]
    top = entries[-1]
    if top["path"] != "Reelcast" or not top.get("text", "").startswith(SHARING):
        return ["the sharing screen is not over the results: the top line is %s" % shown_log.describe(top)]
    return []


def title_screen(output, shots, lines):
    entries = shots.get("title.png")
    if entries is None:
        return ["no shown log after TITLE"]
    with open(TITLE_LAYOUT, encoding="utf-8") as f:
        wanted = [w["name"] for w in json.load(f)["widgets"] if "group" not in w]
    drawn = {entry.get("sprite") for entry in entries if shown_log.visible(entry)}
    missing = [name for name in wanted if name not in drawn]
    return ["TITLE led elsewhere: the title's %s are not on the screen" % missing] if missing else []


# Each case: its name, its steps (refresh, scenario line) and what it finds.
CASES = [
    ("GAME CENTER twice", [(1820, "tap 1 82 224      # Game Center panel: its button again"),
                           (1830, "service gamecenter dismiss")], second_game_center_press),
    ("offline MEDALS", [(6945, "tap 1 352 217     # results: SCORES"),
                        (7105, "tap 1 342 71      # leaderboard: MEDALS (lit by the score server's failure)"),
                        (7165, "screenshot medals.png")], offline_medals),
    ("NEWS and SUPPORT", [(7175, "tap 1 70 290      # leaderboard: MENU"),
                          (7725, "tap 1 440 290     # main menu: MORE"),
                          (7795, "tap 1 355 216     # panel 3: NEWS"),
                          (7815, "tap 1 433 216     # panel 3: SUPPORT"),
                          (7835, "tap 1 394 248     # panel 3: CLOSE")], links),
]
# The same, against the loopback servers.
ONLINE_CASES = [
    ("SHARE", [(6943, "tap 1 352 32      # results: SHARE"),
               (6945, "screenshot share.png"),
               (6951, "service reelcast dismiss")], sharing_screen),
    ("TITLE", [(6955, "tap 1 258 254     # results: TITLE"),
               (7085, "screenshot title.png")], title_screen),
]


def scenario_lines(cases):
    """The tour's lines up to its first results, screenshots left out, and
    every case's steps, ordered by refresh (a stable merge)."""
    with open(TOUR, encoding="utf-8") as f:
        kept = []
        for line in f:
            found = REFRESH.match(line)
            if found and int(found.group(1)) <= PREFIX_END and " screenshot " not in " " + line:
                kept.append((int(found.group(1)), line.rstrip("\n")))
    kept += [(frame, "%d %s" % (frame, step)) for _, steps, _ in cases for frame, step in steps]
    return [line for _, line in sorted(kept, key=lambda item: item[0])]


def run_cases(args, cases, online):
    """One run of the cases in a work folder of its own; their failures."""
    lines = scenario_lines(cases)
    work = os.path.join(args.work, "online" if online else "offline")
    os.makedirs(work)
    scenario = os.path.join(work, "buttons.txt")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    sandbox = os.path.join(work, "sandbox")
    game_run.sandbox_documents(sandbox)
    store_folder = os.path.join(sandbox, "Library", "GameCenter")
    os.makedirs(store_folder)
    with open(os.path.join(store_folder, "GameCenter.json"), "w", encoding="utf-8") as f:
        json.dump(store("Kit"), f)
    last = max(int(REFRESH.match(line).group(1)) for line in lines)
    if online:
        code, output, _ = run_online(args, sandbox, work, scenario, last + 2)
    else:
        code, output = play_check.run_shipped(args, scenario, last + 2, sandbox, folder=work)
    failures = ["the player exited %d" % code] if code else []
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    shots = {}
    for name in os.listdir(work):
        if name.endswith(".png"):
            shots[name] = shown_log.of_shot(os.path.join(work, name))
    bare = [re.sub(r"^\d+\s+", "", line).split("#")[0].strip() for line in lines]
    for name, _, check in cases:
        failures += ["%s: %s" % (name, f) for f in check(output, shots, bare)]
    return failures


def main():
    args = play_check.shipped_arguments(__doc__.splitlines()[0])
    failures = run_cases(args, CASES, False) + run_cases(args, ONLINE_CASES, True)
    count = len(CASES) + len(ONLINE_CASES)
    print("\n".join(failures) if failures else "buttons: each button did what it is for (%d cases)" % count)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
