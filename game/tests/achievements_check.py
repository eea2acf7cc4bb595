#!/usr/bin/env python3
"""The achievement and analytics services on one services object, through
the Game Center stand-in and the loopback analytics server. Scripted events
must leave exactly the achievements this file's rules give at 100% in the
stand-in's store and their flags in the preferences; an injected failure
of the first submission leaves its flag unset until its rule holds again; a
refused sign-in submits nothing and raises nothing. The event hits carry
the category, action, label (the Mountain member's name, or the position
in invariant form under a German culture) and value of each row. The links
panel opens the endpoint table's two pages; the Game Center button shows
the alias and opens the achievements view, which the scenario dismisses.
"""

import json
import os
import re
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from analytics_check import Server, preferences  # noqa: E402

# Member names of the achievements the probe's events must earn, by number.
EARNED = {2: "FirstMedal", 9: "ManyDeathsKind2", 11: "OneBoostNoJump", 14: "FirstFlip", 22: "LookE",
          23: "LookF", 24: "EvenCoins", 28: "FirstPlace", 29: "SecondPlace", 30: "ThirdPlace", 31: "FourthPlace"}
NOT_EARNED = ["FirstMountain", "ManyDeathsKind0", "LongAir", "CostlyLook", "FirstGold", "LookA"]
POSITION = "(%.1f, %.1f, %.1f)" % tuple(struct.unpack("<f", struct.pack("<f", v))[0] for v in (7.1, -2.6, 0.0))
MOUNTAIN, NUMBER = "Mountain23", "23"
EVENTS = [
    ("Play", "death", POSITION, NUMBER),
    ("Play", "death", POSITION, NUMBER),
    ("Play", "play started", MOUNTAIN, NUMBER),
    ("Play", "play repeated", MOUNTAIN, NUMBER),
    ("Play", "medal won", MOUNTAIN, "2"),
    ("Play", "hazard hit", POSITION, NUMBER),
    ("Play", "mountain finished", MOUNTAIN, NUMBER),
    ("Skins", "item not owned chosen", "Class03:key_x", "150"),
    ("Skins", "item chosen", "Class05:key_y", "75"),
]


def store(alias):
    return {"localPlayer": {"playerID": "G:73", "alias": alias, "displayName": "Rider Seventy"},
            "descriptions": [{"identifier": str(n), "title": "Achievement %d" % n, "achievedDescription": "done",
                              "unachievedDescription": "to do", "hidden": False, "maximumPoints": 10, "image": ""}
                             for n in range(1, 32)]}


# An endpoint table with web pages of its own: the links panel's fixed
# pages are opened, never these.
PAGES = {"web.news": "https://pages.example.invalid/news?from=game", "web.support": "https://pages.example.invalid/support"}
MENU_LITERALS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "game", "scripts", "Menus", "Literals.cs")


def link_pages():
    """The links panel's two fixed pages, NEWS's then SUPPORT's, from the menus' literals."""
    with open(MENU_LITERALS, encoding="utf-8") as f:
        source = f.read()
    found = [re.search(r'%s = "(https://[^"]+)"' % name, source) for name in ("NewsPage", "SupportPage")]
    return [page.group(1) if page else "no %s literal" % name for page, name in zip(found, ("NEWS", "SUPPORT"))]


def run(args, label, scenario, mode):
    work = os.path.join(args.work, "achievements-" + label)
    data = game_run.build_data(args, "achievements", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    if mode:
        with open(os.path.join(documents, "achieve-mode.txt"), "w") as f:
            f.write(mode)
    folder = os.path.join(sandbox, "Library", "GameCenter")
    os.makedirs(folder)
    with open(os.path.join(folder, "GameCenter.json"), "w") as f:
        json.dump(store("Kit"), f)
    scenario_file = os.path.join(work, "scenario.txt")
    with open(scenario_file, "w") as f:
        f.write(scenario)
    server = Server(os.path.join(work, "server"))
    try:
        endpoints = os.path.join(work, "endpoints.json")
        with open(endpoints, "w") as f:
            json.dump(dict(PAGES, **{"analytics.collect": server.url("run")}), f)
        code, output = game_run.run_player(args, data, sandbox, 900, scenario_file,
                                           {"VELTO_SERVICE_ENDPOINTS": endpoints})
        server.settle()
        hits = server.hits("run")
    finally:
        server.stop()
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    failures = []
    if code != 0 or "Achieve done" not in output:
        failures.append("%s: the probe did not finish (exit %d):\n%s" % (label, code, output[-3000:]))
    failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
    with open(os.path.join(folder, "GameCenter.json")) as f:
        achievements = {a["identifier"]: a["percentComplete"] for a in json.load(f).get("achievements", [])}
    return output, hits, achievements, preferences(sandbox), failures


def check_signed_in(args):
    output, hits, achievements, prefs, failures = run(
        args, "signed-in", "5 service gamecenter error achievement 3\n200 service gamecenter dismiss\n"
        "800 service gamecenter dismiss\n880 service gamecenter dismiss\n", None)
    opened = re.findall(r"OpenURL: kept, not opened: (\S+)", output)
    if opened != link_pages():
        failures.append("opened pages %s, expected the links panel's %s" % (opened, link_pages()))
    for text in ("Achieve label Kit ", "Achieve links-active False", "Achieve show-achievements"):
        if text not in output:
            failures.append("the log lacks %r" % text)
    refusals = [line for line in output.splitlines() if "no Game Center view is on screen" in line]
    # No view before the button (line 2), the view open for line 3 and closed by it (line 4).
    if [re.search(r":(\d+): service", line).group(1) for line in refusals] != ["2", "4"]:
        failures.append("the achievements view was not opened by the button and closed by the dismiss: %s" % refusals)
    want = {str(n): 100 for n in EARNED}
    if {k: v for k, v in achievements.items() if v} != want:
        failures.append("the store holds %s, expected %s" % (achievements, want))
    missing = [name for name in EARNED.values() if name not in prefs]
    extra = [name for name in NOT_EARNED if name in prefs]
    if missing or extra:
        failures.append("preference flags missing %s, unexpected %s" % (missing, extra))
    flips = [line for line in output.splitlines() if "Achieve first-flip" in line or "Achieve second-flip" in line]
    if len(flips) != 2 or "flagged=False" not in flips[0] or "flagged=True" not in flips[1]:
        failures.append("the failed first submission: %s" % flips)
    answers = re.findall(r"AchievementService: achievement submitted 14 (.*)", output)
    if len(answers) != 2 or not answers[0].strip() or answers[1].strip():
        failures.append("achievement 14's answers %s, expected an error then a confirmation" % answers)
    if "Achieve alias name=Kit" not in output:
        failures.append("the alias did not reach the player name")
    events = [(h["event category"], h["event action"], h["event label"], h["event value"]) for h in hits
              if h["hit type"] == "event" and h["event category"] in ("Play", "Skins")]
    if events != EVENTS:
        failures.append("event hits\n  %s\nexpected\n  %s" % ("\n  ".join(map(str, events)),
                                                             "\n  ".join(map(str, EVENTS))))
    if any(h["hit type"] == "exception" for h in hits):
        failures.append("exception hits: %s" % [h["exception description"] for h in hits if h["hit type"] == "exception"])
    if "AnalyticsService: no product for the chosen item, no event: Item104" not in output:
        failures.append("the item without a product was not reported")
    print("signed in: %d achievements, %d events" % (len(achievements), len(events)))
    return failures


def check_refused(args):
    output, hits, achievements, prefs, failures = run(args, "refused", "5 service gamecenter auth-fail 5\n", "auth-fail")
    if any(achievements.values()):
        failures.append("a refused sign-in submitted %s" % achievements)
    flagged = [name for name in list(EARNED.values()) + NOT_EARNED if name in prefs]
    if flagged:
        failures.append("a refused sign-in flagged %s" % flagged)
    if any(h["hit type"] == "exception" for h in hits):
        failures.append("exception hits after a refused sign-in")
    print("refused: %d achievements" % len([v for v in achievements.values() if v]))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    failures = check_signed_in(args) + check_refused(args)
    for failure in failures:
        print(failure)
    print("achievements: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
