#!/usr/bin/env python3
"""The whole game, headless, from the game's own Data folder: the player
runs game/tests/scenarios/whole-game.txt (taps on the screens' buttons at
their design places) with the services pointed at the loopback test
server and its seed data, the bot riding the mountain the selection
picks. Held to outside oracles:
- BuildSettings (read by tools/read-serialized-files) lists every level a
  script loads: names.json's levels and the scene names of the scripts'
  literals;
- the levels load in the expected order (the WholeGame probe's log);
- each screen's screenshot (taken by the probe a fixed count of frames
  after its load) shows every panel's marker colour, the device's
  platform badge and the labels where Python puts them from
  game/content/screens/*.json, on a 1x and a 2x device;
- a second run on the first device logs the same lines (less clocked
  ones) and writes the same screenshots.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import content_check  # noqa: E402  (the screenshot check, the devices, the jump plan, the dump)
import game_run  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from bootstrap_check import MODELS  # noqa: E402
from first_frame_check import read_png  # noqa: E402

SCENARIO = os.path.join(HERE, "scenarios", "whole-game.txt")
SCRIPTS = os.path.join(ROOT, "game", "scripts")
LEVEL_LINE = re.compile(r"^WholeGame level=(\S+) frame=(\d+)", re.M)
SHOT_LINE = re.compile(r"^WholeGame (shot|completion)=(\S+)", re.M)
SCENE_LITERAL = re.compile(r"const string (\w*Scene) = \"(\w+)\"")
# The path through the game the scenario takes.
EXPECTED = ["Title", "Menu", "Creation", "Menu", "Mountains", "Preparation", "Race"]
# Frames from a level's load to its screenshot: the title's intro and the
# menu's slide take their time.
SHOT_DELAYS = {"Title": 240, "Menu": 320, "Creation": 20, "Mountains": 40}
COMPLETION = ("Menu", "menu-player")   # the level and the widget of the completion text
OFF_WITHOUT_PLAYER = ("menu-shop", "menu-players")   # the menu's buttons 1 and 2
MOUNTAIN = 11                     # the mountain the selection opens on
FRAMES = 4200
ROLES = {"players.register": "players/register", "players.update": "players/update",
         "players.fetch": "players/fetch/", "ghosts.download": "ghosts/download/",
         "scores.submit": "scores/submit/", "scores.fetch": "scores/fetch/"}


def scene_names():
    """Every level a script names: names.json's Levels and the scene literals."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        names = json.load(f)
    wanted = set(names["Levels"].values()) | {names["Bootstrap"]["FirstLevel"]}
    for folder, _, files in os.walk(SCRIPTS):
        for name in files:
            if name.endswith(".cs"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    wanted |= {text for _, text in SCENE_LITERAL.findall(f.read())}
    return wanted


def check_levels(args):
    files = content_check.dump(args.data)
    settings = next(o for f in files for o in f["objects"]
                    if os.path.basename(f["path"]) == "mainData" and o["className"] == "BuildSettings")
    levels = [os.path.splitext(os.path.basename(level))[0] for level in settings["levels"]]
    failures = ["BuildSettings: the level %r a script loads is listed %d times" % (name, levels.count(name))
                for name in sorted(scene_names()) if levels.count(name) != 1]
    return failures


def probe_variant(args, work):
    """The game's sources with the WholeGame and ContentRun probes on the
    bootstrap's object, built into a Data folder of their own."""
    source = os.path.join(work, "source")
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(args.source, source)
    with open(os.path.join(source, "sharedassets0.json"), encoding="utf-8") as f:
        shared = json.load(f)
    with open(os.path.join(source, "mainData.json"), encoding="utf-8") as f:
        main = json.load(f)
    owner = next(o for o in main["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Bootstrap")
    for probe in ("WholeGame", "ContentRun"):
        script = max(o["id"] for o in shared["objects"]) + 1
        shared["objects"].append({"id": script, "class": "MonoScript", "fields": {
            "m_Name": probe, "m_ClassName": probe, "m_Namespace": "GameProbes", "m_AssemblyName": "GameProbes.dll"}})
        component = max(o["id"] for o in main["objects"]) + 1
        owner["fields"]["m_Component"].append({"first": 114, "second": {"id": component}})
        main["objects"].append({"id": component, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": owner["id"]}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": script}}})
    next(o for o in main["objects"] if o["class"] == "MonoManager")["fields"]["m_AssemblyNames"].append(
        "GameProbes.dll")
    for name, document in (("sharedassets0.json", shared), ("mainData.json", main)):
        with open(os.path.join(source, name), "w", encoding="utf-8") as f:
            json.dump(document, f)
    data = os.path.join(work, "Data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(os.path.join(args.data, "Managed"), os.path.join(data, "Managed"))
    shutil.copy(os.path.join(args.probes, "GameProbes.dll"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the probe variant:\n" + built.stdout + built.stderr)
    return data


def seed_server(root):
    """The loopback server's seed data: the new player's registration."""
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "register.answers"), "w") as f:
        f.write("42\n")


def play(args, data, work, run, model, screen, plan):
    folder = os.path.join(work, "run-%d" % run)
    shutil.rmtree(folder, ignore_errors=True)
    server_root = os.path.join(folder, "server")
    seed_server(server_root)
    server = GameServer(server_root)
    try:
        endpoints = server.endpoints_file(folder, ROLES)
        sandbox = os.path.join(folder, "sandbox")
        game_run.sandbox_documents(sandbox)
        code, output = game_run.run_player(args, data, sandbox, FRAMES, scenario=SCENARIO, options=("-seed", "1"),
                                           env={"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen,
                                                "VELTO_SERVICE_ENDPOINTS": endpoints,
                                                "WHOLE_GAME_SHOT": ",".join("%s=%d" % p for p in
                                                                            sorted(SHOT_DELAYS.items())),
                                                "CONTENT_RUN_MOUNTAIN": str(MOUNTAIN),
                                                "CONTENT_RUN_JUMPS": plan}, timeout=600)
    finally:
        server.stop()
    with open(os.path.join(folder, "player.log"), "w") as f:
        f.write(output)
    return code, output, os.path.join(sandbox, "Documents")


def disabled_opacity():
    """The alpha of the menu button's disabled tint, from its script."""
    with open(os.path.join(SCRIPTS, "Screens", "MenuButton.cs"), encoding="utf-8") as f:
        return float(re.search(r"DisabledColour = new Color\([^,]+,[^,]+,[^,]+, ([\d.]+)f\)", f.read()).group(1))


def check_dimmed(path, widgets, background, design):
    """Each switched-off button's fill, blended at the disabled opacity over the background."""
    width, height, channels, rows = read_png(path)
    alpha, failures = disabled_opacity(), []
    for widget in widgets:
        x, y, w, h = widget["rect"]
        px, py = int((x + content_check.FILL_INSET) * width / design[0]), int((y + h / 2.0) * height / design[1])
        got = tuple(rows[py][px * channels:px * channels + 3])
        want = tuple(alpha * f + (1 - alpha) * b for f, b in zip(widget["fill"], background))
        if any(abs(g - v) > content_check.TOLERANCE for g, v in zip(got, want)):
            failures.append("%s: the switched-off %s at %d, %d is %s, not %s" % (
                os.path.basename(path), widget["name"], px, py, got, tuple(round(v) for v in want)))
    return failures


def shots_taken(output):
    """(file, the completion text logged with it or None) of each screenshot."""
    taken = []
    for kind, value in SHOT_LINE.findall(output):
        if kind == "shot":
            taken.append([value, None])
        elif taken:
            taken[-1][1] = value
    return taken


def check_run(label, code, output, documents, layouts, design, badge):
    failures = []
    if code != 0:
        failures.append("%s: the game exited with %d:\n%s" % (label, code, output[-3000:]))
    failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
    loaded = [name for name, _ in LEVEL_LINE.findall(output)]
    if loaded[:len(EXPECTED)] != EXPECTED:
        failures.append("%s: the levels loaded %s, not %s" % (label, loaded, EXPECTED))
    by_level = {layout["level"]: layout for layout in layouts.values()}
    shots = {}
    for shot, completion in shots_taken(output):
        level = shot[:-len(".png")].split("-", 2)[2]
        path = os.path.join(documents, shot)
        if level not in by_level:
            continue
        layout = by_level[level]
        dimmed = []
        if level == COMPLETION[0] and not completion:
            # Without a player the menu hides its completion text and
            # switches two buttons off: they show at the disabled tint's
            # opacity over the background.
            dimmed = [w for w in layout["widgets"] if w["name"] in OFF_WITHOUT_PLAYER]
            hidden = {COMPLETION[1]} | set(OFF_WITHOUT_PLAYER)
            layout = dict(layout, labels=[label for label in layout["labels"] if label["widget"] not in hidden],
                          widgets=[w for w in layout["widgets"] if w not in dimmed])
            failures += ["%s: %s" % (label, f) for f in check_dimmed(path, dimmed, layout["background"], design)]
        if not os.path.exists(path):
            failures.append("%s: the probe's screenshot %s was not written" % (label, shot))
            continue
        failures += ["%s: %s" % (label, f) for f in content_check.check_screenshot(path, layout, design,
                                                                                    badge)]
        with open(path, "rb") as f:
            shots[shot] = f.read()
    missing = sorted(set(level for level in EXPECTED if level in by_level) -
                     {s[:-4].split("-", 2)[2] for s in shots})
    if missing:
        failures.append("%s: no screenshot of %s" % (label, missing))
    return failures, shots


LOAD_FRAME = re.compile(r"^(WholeGame (?:level|shot)=\S+|ContentRun \S+) frame=\d+")
EVERY_SECOND = re.compile(r"^ContentRun at ")


def steady_lines(output):
    """The log less its clocked lines and the camera mapping's (as the
    content check compares rides), less the bot's place every second, and
    less the frame numbers of the level loads' and the run's lines: the run
    preparation waits for the loopback server's replies, so the race may
    load some frames apart; the run's events, places and time stay."""
    return [LOAD_FRAME.sub(r"\1", line) for line in output.splitlines()
            if line.strip() and not line.startswith("(Filename:") and not content_check.CLOCKED.search(line) and not content_check.VIEW_LINE.match(line)
            and not EVERY_SECOND.match(line)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True, help="the game's Data folder")
    parser.add_argument("--source", required=True, help="the game's builder source folder")
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--probes", required=True, help="the folder of GameProbes.dll")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "whole-game")
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(args.source, "lists", "markers.json"), encoding="utf-8") as f:
        listing = json.load(f)
    layouts = content_check.screen_layouts()
    _, badges = content_check.check_markers(listing, layouts)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    plan = content_check.jump_plan(course)
    failures = check_levels(args)
    data = probe_variant(args, work)
    runs = {}
    for run, (model, screen) in enumerate(content_check.DEVICES + content_check.DEVICES[:1]):
        label = "%s %s" % (model, screen)
        code, output, documents = play(args, data, work, run, model, screen, plan)
        run_failures, shots = check_run(label, code, output, documents, layouts, listing["design"],
                                        badges[MODELS[model]])
        failures += run_failures
        steady = steady_lines(output)
        if model in runs and runs[model] != (steady, shots):
            failures.append("%s: a second run logged or showed otherwise" % label)
        runs[model] = (steady, shots)
    for failure in failures:
        print(failure)
    print("whole game: %s" % ("%d failures" % len(failures) if failures else
                              "every scripted level in BuildSettings; %s on two devices, each screen's markers "
                              "in place, twice alike" % " > ".join(EXPECTED)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
