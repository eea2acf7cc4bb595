#!/usr/bin/env python3
"""The Game Center test panel in a fixture scene (fixtures/gamecenter-panel)
over the Game Center stand-in, its four buttons tapped (the phone's clicks
of the immediate-mode GUI, on a 1x device large enough for them): reset
clears the store's seeded achievement, the score 110 reaches the store
under the panel's leaderboard, the achievement is reported at 100 percent,
the leaderboard view opens (the scenario's dismiss finds it on screen), and
the panel logs each answer and, a second after the sign-in, the player's
id, alias and name from the store.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

DEVICE = {"VELTO_DEVICE_MODEL": "iPad2,1", "VELTO_SCREEN": "1024x768@1"}
LEADERBOARD, ACHIEVEMENT, SEEDED = "test.leaderboard", "test.achievement", "seeded.achievement"
PLAYER = {"playerID": "G:41", "alias": "Panel", "displayName": "Panel Tester"}
# Each button's centre, from its rectangle (x, y, width, height).
SHOW, SUBMIT, REPORT, RESET = [(x + w // 2, y + h // 2) for x, y, w, h in
                               ((10, 150, 300, 60), (10, 250, 250, 60), (300, 250, 250, 60), (10, 350, 300, 60))]
SCENARIO = "".join("%d tap 1 %d %d\n" % (frame, x, y) for frame, (x, y) in
                   ((60, RESET), (90, SUBMIT), (120, REPORT), (150, SHOW))) + "180 service gamecenter dismiss\n"
FRAMES = 240
LINES = ["GameCenterTestPanel: achievements reset ", "GameCenterTestPanel: score submitted %s " % LEADERBOARD,
         "GameCenterTestPanel: achievement reported %s " % ACHIEVEMENT, "GameCenterTestPanel: authenticated ",
         "GameCenterTestPanel: player %s alias %s name %s" % (PLAYER["playerID"], PLAYER["alias"],
                                                             PLAYER["displayName"])]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "gamecenter-panel")
    data = game_run.build_data(args, "gamecenter-panel", work)
    sandbox = os.path.join(work, "sandbox")
    game_run.sandbox_documents(sandbox)
    folder = os.path.join(sandbox, "Library", "GameCenter")
    os.makedirs(folder)
    with open(os.path.join(folder, "GameCenter.json"), "w") as f:
        json.dump({"localPlayer": PLAYER, "achievements": [{"identifier": SEEDED, "percentComplete": 50}],
                   "descriptions": [{"identifier": name, "title": name, "achievedDescription": "done",
                                     "unachievedDescription": "to do", "hidden": False, "maximumPoints": 10,
                                     "image": ""} for name in (SEEDED, ACHIEVEMENT)]}, f)
    scenario = os.path.join(work, "taps.txt")
    with open(scenario, "w") as f:
        f.write(SCENARIO)
    code, output = game_run.run_player(args, data, sandbox, FRAMES, scenario, DEVICE)
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    failures = []
    if code != 0:
        failures.append("the player exited with %d:\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    failures += ["the panel did not log %r" % line for line in LINES if line not in output]
    if "no Game Center view is on screen" in output:
        failures.append("the leaderboard button opened no view for the dismiss")
    with open(os.path.join(folder, "GameCenter.json")) as f:
        store = json.load(f)
    achievements = {a["identifier"]: a["percentComplete"] for a in store.get("achievements", [])}
    if achievements != {ACHIEVEMENT: 100}:
        failures.append("the store's achievements are %s, not the reported one alone" % achievements)
    scores = [(s["category"], s["value"]) for s in store.get("scores", [])]
    if scores != [(LEADERBOARD, 110)]:
        failures.append("the store's scores are %s, not 110 on %s" % (scores, LEADERBOARD))
    for failure in failures:
        print(failure)
    print("game center panel: %s" % ("%d failures" % len(failures) if failures else "four buttons answered"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
