#!/usr/bin/env python3
"""Times the shipped main menu's refresh in the player on the game's own
Data folder, by the child's processor time (user and system, the median
of five): the menu with its settings panel open (its two switches) and
its four spark animators and cover running, against the same menu with
the animators and the cover switched off and no panel opened (the menu as
it stood before its panels and intro animators). A refresh is two run
lengths' difference over their refreshes' difference, so the start-up
and the title cancel. Prints a "ratio" line with its goal."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402  (the 1x device)
import game_run  # noqa: E402
from race_bench import child_usage  # noqa: E402

REPETITIONS = 5
SHORT, LONG = 900, 1500            # both well after the menu's buttons have arrived
START = "300 tap 1 240 235"        # the title's START
SETTINGS = "700 tap 1 40 290"      # the menu's SETTINGS: its panel opens
SWITCHED_OFF = ("menu-spark-a", "menu-spark-b", "menu-spark-c", "menu-spark-d", "menu-cover")
GOAL = 1.3


def menu_level(source):
    """The builder source file of the level that holds the menu's PLAY."""
    for name in sorted(os.listdir(source)):
        if name.startswith("level") and name.endswith(".json"):
            with open(os.path.join(source, name), encoding="utf-8") as f:
                level = json.load(f)
            if any(o["class"] == "GameObject" and o["fields"].get("m_Name") == "menu-play" for o in level["objects"]):
                return name, level
    raise RuntimeError("no level of %s holds the menu" % source)


def plain_variant(args, work):
    """The game's sources with the menu's animators and cover switched off,
    built into a Data folder of their own."""
    source = os.path.join(work, "plain-source")
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(args.source, source)
    name, level = menu_level(source)
    found = set()
    for o in level["objects"]:
        if o["class"] == "GameObject" and o["fields"].get("m_Name") in SWITCHED_OFF:
            o["fields"]["m_IsActive"] = False
            found.add(o["fields"]["m_Name"])
    if found != set(SWITCHED_OFF):
        raise RuntimeError("the menu lacks %s" % sorted(set(SWITCHED_OFF) - found))
    with open(os.path.join(source, name), "w", encoding="utf-8") as f:
        json.dump(level, f)
    data = os.path.join(work, "plain", "Data")
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    shutil.copytree(os.path.join(args.data, "Managed"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the plain variant:\n" + built.stdout + built.stderr)
    return data


def refresh_ms(args, variants, sandbox):
    """Each variant's (Data folder, scenario) refresh in milliseconds. The
    variants' runs take turns, so a busy machine weighs on each alike."""
    model, screen = content_check.DEVICES[0]
    env = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox, VELTO_DEVICE_MODEL=model, VELTO_SCREEN=screen)
    runs = {(label, frames): [] for label in variants for frames in (SHORT, LONG)}
    for _ in range(REPETITIONS):
        for label, (data, scenario) in sorted(variants.items()):
            for frames in (SHORT, LONG):
                game_run.sandbox_documents(sandbox)
                runs[label, frames].append(child_usage([args.player, "-datafolder", data, "-headless", "-frames",
                                                        str(frames), "-seed", "1", "-scenario", scenario], env)[0])
    return {label: (statistics.median(runs[label, LONG]) - statistics.median(runs[label, SHORT])) * 1000.0 /
            (LONG - SHORT) for label in variants}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("player", "data", "source", "databuild", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "menu-panels-bench")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    plain = plain_variant(args, work)
    scenarios = {}
    for label, lines in (("open", ("0 activate", START, SETTINGS)), ("plain", ("0 activate", START))):
        scenarios[label] = os.path.join(work, label + ".txt")
        with open(scenarios[label], "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    sandbox = os.path.join(work, "sandbox")
    found = refresh_ms(args, {"open": (args.data, scenarios["open"]), "plain": (plain, scenarios["plain"])}, sandbox)
    open_ms, plain_ms = found["open"], found["plain"]
    print("game menu panels: a refresh %.3f ms with the settings panel open and the animators running, %.3f ms "
          "without (processor time, median of %d)" % (open_ms, plain_ms, REPETITIONS))
    print("ratio game_menu_panels_vs_plain: %.2f (goal at most %.1f; the menu's refresh with a panel open and its "
          "intro animators over the menu without them)" % (open_ms / plain_ms, GOAL))
    return 0


if __name__ == "__main__":
    sys.exit(main())
