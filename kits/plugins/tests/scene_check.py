#!/usr/bin/env python3
"""Builds a plug-in binding scene, runs it in the player headless with a
scenario and checks what its probe logged.

    scene_check.py DATABUILD PLAYER SCENES WORK CHECK

SCENES is the folder scenes/make_scenes.py wrote; WORK a scratch folder.
CHECK:
  gamecenter  sign-in, a second binding's sign-in while signed in, the
              submissions and their answers split at the last "_", a
              sign-out, a failed sign-in; both name sets of the binding
"""

import json
import os
import shutil
import subprocess
import sys


def build(databuild, sources, work):
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit("the data builder refused %s:\n%s%s" % (sources, run.stdout, run.stderr))
    return data


def play(player, data, work, scenario_lines, frames):
    """Runs the player with the scenario; returns its log text."""
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        out.write("0 activate\n" + "".join(line + "\n" for line in scenario_lines) + "%d quit\n" % frames)
    run = subprocess.run([player, "-headless", "-datafolder", data, "-frames", str(frames + 4),
                          "-scenario", scenario], capture_output=True, text=True, timeout=600, env=env)
    text = run.stdout + run.stderr
    with open(os.path.join(work, "player.log"), "w") as out:
        out.write(text)
    if run.returncode != 0:
        sys.exit("the player exited %d:\n%s" % (run.returncode, text[-3000:]))
    if "Exception" in text:
        sys.exit("the player's log reports an exception:\n%s" % text[-3000:])
    return text


def probe_lines(text, word):
    lines = []
    for line in text.splitlines():
        at = line.find(word + " ")
        if at >= 0:
            lines.append(line[at + len(word) + 1:].rstrip())
    return lines


def gamecenter(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "gamecenter"), work)
    store = os.path.join(work, "sandbox", "Library", "GameCenter")
    os.makedirs(store)
    # A display name holding "_" and a blank, as players' names may.
    with open(os.path.join(store, "GameCenter.json"), "w") as out:
        json.dump({"localPlayer": {"playerID": "G:7", "alias": "Kit", "displayName": "Kit_Kat Racer"}}, out)
    text = play(player, data, work, ["20 service gamecenter sign-out", "26 service gamecenter auth-fail 4"], 44)
    got = probe_lines(text, "gc-probe")
    want = [
        "instance True True",
        # Before any sign-in the plug-in knows no receiver: nothing answers.
        "A authenticated Authenticated",
        "A state True Kit|Kit_Kat Racer|G:7",
        # A signed-in binding asks nothing; a second one hears it is signed in.
        "B authenticated Authenticated",
        "B state True Kit|Kit_Kat Racer|G:7",
        # Answers go to the object of the last sign-in request.
        "B score board_1|",
        "B achievement ach_speed_1|",
        "B reset ",
        "B score board_2|User Not Authenticated",
        # A failed sign-in still sends the last player's variables.
        "C authenticated The player has declined Game Center.",
        "C state False Kit|Kit_Kat Racer|G:7",
        "done",
    ]
    faults = []
    if got != want:
        faults.append("the probe logged:\n  " + "\n  ".join(got) + "\nnot:\n  " + "\n  ".join(want))
    for fault in faults:
        print("fault: " + fault)
    print("gamecenter: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, scenes, work, check = sys.argv[1:]
    checks = {"gamecenter": gamecenter}
    if check not in checks:
        sys.exit("unknown check " + check)
    sys.exit(checks[check](databuild, player, scenes, work))


if __name__ == "__main__":
    main()
