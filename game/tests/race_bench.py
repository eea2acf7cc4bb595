#!/usr/bin/env python3
"""Times the race scene of the game's Data folder in the player, by the
child's processor time (user and system, the median of three):
- loading it with the longest mountain, one frame, over the same Data
  folder with an empty level (one camera) in the race scene's place;
- a frame of a run on that mountain: two run lengths' difference over their
  frames' difference, so the start-up cancels;
- that frame over a frame of the run course's fixture (the game's own
  course of flat ground, a ramp and a pit, its probe riding it), measured
  the same way;
- the run's peak memory (the child's maximum resident size) over the
  demo's Data folder's in as many frames;
- the background's cost: the load and the frame over those of the same
  Data folder with the race scene's background taken out (its cameras,
  hills, clouds, trees and spectators), and the background's art bytes
  beside the Data folder's kinds against their budgets;
- the tricks' cost: a frame of the bot riding with its tricks (its jumps,
  a boost whenever it can, a spin in each flight: the flips' flashes and
  word bursts, the boosts' streaks) over a frame of the untouched ride;
all on the 1x device of the content check.
Prints "ratio" lines with their goals."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
import data_budget  # noqa: E402
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import race_scenery  # noqa: E402

REPETITIONS = 3
MOUNTAIN = 44               # the longest course
SHORT, LONG = 300, 900      # frames of the two run lengths
LOAD_GOAL_MS, FRAME_GOAL_MS, MEMORY_GOAL, FIXTURE_GOAL = 200.0, 10.0, 2.0, 1.25
SCENERY_FRAME_GOAL, SCENERY_LOAD_GOAL, SCENERY_BYTES_GOAL = 1.3, 1.5, 10e6
TRICKS_FRAME_GOAL = 1.1
SPARE = 4e6                 # bytes the whole Data folder keeps free under its limit
# The background's objects of the race scene, each with all below it, and
# its scripts on the race camera.
SCENERY_ROOTS = [race_scenery.BACKGROUND_CAMERA, "Backdrop", "TreeSpawn", "Spectators"] + [
    name for name, _, _ in race_scenery.TREES] + [name for name, _ in race_scenery.SPECTATORS] + [
    collection + "-sprites" for collection in race_scenery.COLLECTIONS]
SCENERY_SCRIPTS = ("ParallaxScroller", "ViewChecker")


def child_usage(command, env):
    """(processor seconds, peak resident kilobytes) of one run."""
    with open(os.devnull, "w") as quiet:
        child = subprocess.Popen(command, env=env, stdout=quiet, stderr=quiet)
        _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError("%s exited with %d" % (" ".join(command), child.returncode))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def one_run(args, data, frames, sandbox, extra=None, device=content_check.DEVICES[0]):
    """(processor seconds, peak resident kilobytes) of one run of `frames`."""
    model, screen = device
    env = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox, CONTENT_RUN_MOUNTAIN=str(MOUNTAIN), VELTO_DEVICE_MODEL=model,
               VELTO_SCREEN=screen)
    env.update(extra or {})
    game_run.sandbox_documents(sandbox)
    return child_usage([args.player, "-datafolder", data, "-headless", "-frames", str(frames),
                        *game_run.NO_RECORDING], env)


def median_run(args, data, frames, sandbox, extra=None, device=content_check.DEVICES[0]):
    runs = [one_run(args, data, frames, sandbox, extra, device) for _ in range(REPETITIONS)]
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def run_frame_ms(args, data, sandbox, extra=None):
    """A frame of a run: two run lengths' difference over their frames' difference, in milliseconds."""
    short, _ = median_run(args, data, SHORT, sandbox, extra)
    long_run, _ = median_run(args, data, LONG, sandbox, extra)
    return (long_run - short) * 1000.0 / (LONG - SHORT)


def paired_frame_ms(args, data, sandbox, plans):
    """Each plan's frame as run_frame_ms gives it, the plans' runs taken in
    turn: a busy machine's load, which comes and goes over a minute, then
    falls on every plan alike rather than on whichever ran while it lasted."""
    runs = {name: {SHORT: [], LONG: []} for name in plans}
    for _ in range(REPETITIONS):
        for name, extra in sorted(plans.items()):
            for frames in (SHORT, LONG):
                runs[name][frames].append(one_run(args, data, frames, sandbox, extra)[0])
    return {name: (statistics.median(kept[LONG]) - statistics.median(kept[SHORT])) * 1000.0 / (LONG - SHORT)
            for name, kept in runs.items()}


def empty_variant(args, work, race_data):
    """The race variant's sources with a level of one camera in the race
    scene's place, built into a Data folder of its own."""
    source = os.path.join(work, "race-source")
    with open(os.path.join(source, "level0.json"), encoding="utf-8") as f:
        level = json.load(f)
    keep = {}
    for o in level["objects"]:
        if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Camera":
            keep = {o["id"]} | {c["second"]["id"] for c in o["fields"]["m_Component"]}
    # The camera's background scripts name the layers, which the empty scene has not.
    keep -= scenery_scripts(source, level)
    level["objects"] = [o for o in level["objects"] if o["id"] in keep]
    for o in level["objects"]:
        o.get("fields", {}).pop("m_Children", None)
        if o["class"] == "GameObject":
            o["fields"]["m_Component"] = [c for c in o["fields"]["m_Component"] if c["second"]["id"] in keep]
    empty_source = os.path.join(work, "empty-source")
    shutil.rmtree(empty_source, ignore_errors=True)
    shutil.copytree(source, empty_source)
    with open(os.path.join(empty_source, "level0.json"), "w", encoding="utf-8") as f:
        json.dump(level, f)
    return rebuilt(args, work, "empty", empty_source, race_data)


def rebuilt(args, work, name, source, race_data):
    data = os.path.join(work, name, "Data")
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    shutil.copytree(os.path.join(race_data, "Managed"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the %s variant:\n" % name + built.stdout + built.stderr)
    return data


def scenery_scripts(source, level):
    """The ids of the level's background scripts on the race camera."""
    with open(os.path.join(source, "sharedassets0.json"), encoding="utf-8") as f:
        scripts = {o["id"] for o in json.load(f)["objects"]
                   if o["class"] == "MonoScript" and o["fields"]["m_ClassName"] in SCENERY_SCRIPTS}
    return {o["id"] for o in level["objects"]
            if o["class"] == "MonoBehaviour" and o["fields"].get("m_Script", {}).get("id") in scripts}


def bare_variant(args, work, race_data):
    """The race variant's sources with the race scene's background taken
    out and its camera clearing to the sky again, as before it had one."""
    source = os.path.join(work, "race-source")
    with open(os.path.join(source, "level0.json"), encoding="utf-8") as f:
        level = json.load(f)
    objects = {o["id"]: o for o in level["objects"]}
    gone = set()

    def drop(game_object):
        gone.add(game_object["id"])
        for component in game_object["fields"]["m_Component"]:
            gone.add(component["second"]["id"])
            held = objects[component["second"]["id"]]
            for child in held["fields"].get("m_Children", []) if held["class"] == "Transform" else []:
                drop(objects[objects[child["id"]]["fields"]["m_GameObject"]["id"]])
    for o in list(objects.values()):
        if o["class"] == "GameObject" and o["fields"]["m_Name"] in SCENERY_ROOTS:
            drop(o)
    gone |= scenery_scripts(source, level)
    level["objects"] = [o for o in level["objects"] if o["id"] not in gone]
    for o in level["objects"]:
        fields = o.get("fields", {})
        if o["class"] == "GameObject":
            fields["m_Component"] = [c for c in fields["m_Component"] if c["second"]["id"] not in gone]
        if o["class"] == "Transform":
            fields["m_Children"] = [c for c in fields.get("m_Children", []) if c["id"] not in gone]
        if o["class"] == "Camera" and fields.get("m_ClearFlags") == race_scenery.DEPTH_ONLY and \
                fields.get("m_Depth") == 0:
            fields["m_ClearFlags"] = race_scenery.SOLID_COLOUR
    bare_source = os.path.join(work, "bare-source")
    shutil.rmtree(bare_source, ignore_errors=True)
    shutil.copytree(source, bare_source)
    with open(os.path.join(bare_source, "level0.json"), "w", encoding="utf-8") as f:
        json.dump(level, f)
    return rebuilt(args, work, "bare", bare_source, race_data)


def scenery_bytes(data):
    """The background's art in the Data folder: its two collections' textures."""
    listing = json.loads(subprocess.run([sys.executable, data_budget.READER, "--json", "--names", data], check=True,
                                        capture_output=True, text=True).stdout)
    prefixes = tuple(collection + "-" for collection in race_scenery.COLLECTIONS)
    return sum(o["size"] for entry in listing for o in entry.get("objects", [])
               if o["className"] == "Texture2D" and (o.get("name") or "").startswith(prefixes))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("player", "data", "source", "databuild", "probes", "demo", "fixture", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "race-bench")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    race = content_check.race_variant(args, work)
    empty = empty_variant(args, work, race)
    bare = bare_variant(args, work, race)
    sandbox = os.path.join(work, "sandbox")
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    plan = {"CONTENT_RUN_JUMPS": content_check.jump_plan(course)}
    race_load, _ = median_run(args, race, 1, sandbox)
    empty_load, _ = median_run(args, empty, 1, sandbox)
    short, _ = median_run(args, race, SHORT, sandbox, plan)
    long_run, peak = median_run(args, race, LONG, sandbox, plan)
    _, demo_peak = median_run(args, args.demo, LONG, sandbox)
    fixture_ms = run_frame_ms(args, args.fixture, sandbox)
    bare_load, _ = median_run(args, bare, 1, sandbox)
    bare_frame_ms = run_frame_ms(args, bare, sandbox, plan)
    bare_load_ms = (bare_load - empty_load) * 1000.0
    ridden = paired_frame_ms(args, race, sandbox, {
        "tricks": {"CONTENT_RUN_JUMPS": plan["CONTENT_RUN_JUMPS"],
                   "CONTENT_RUN_BOOSTS": content_check.boost_plan(course), "CONTENT_RUN_TRICKS": "1"},
        "untouched": {"CONTENT_RUN_JUMPS": "", "CONTENT_RUN_BOOSTS": ""}})
    tricks_ms, untouched_ms = ridden["tricks"], ridden["untouched"]
    load_ms = (race_load - empty_load) * 1000.0
    frame_ms = (long_run - short) * 1000.0 / (LONG - SHORT)
    print("game race: loading %.1f ms over an empty scene's; a frame %.2f ms; peak memory %d kB, the demo's %d kB "
          "(processor time, median of %d)" % (load_ms, frame_ms, peak, demo_peak, REPETITIONS))
    print("ratio game_race_load_ms: %.1f (goal at most %.0f; the race scene with mountain %d over an empty scene)" % (
        load_ms, LOAD_GOAL_MS, MOUNTAIN))
    print("ratio game_race_frame_ms: %.2f (goal at most %.0f; a frame of the bot's run, processor time)" % (
        frame_ms, FRAME_GOAL_MS))
    print("ratio game_race_frame_vs_run_course: %.2f (goal at most %.2f; a frame of the bot's run over a frame of "
          "the run course's fixture, %.2f ms)" % (frame_ms / fixture_ms, FIXTURE_GOAL, fixture_ms))
    print("ratio game_race_peak_memory_vs_demo: %.2f (goal at most %.0f; peak resident size over the demo's)" % (
        peak / float(demo_peak), MEMORY_GOAL))
    print("ratio game_race_frame_vs_bare: %.2f (goal at most %.1f; a frame of the bot's run over one of the race "
          "without its background, %.2f ms)" % (frame_ms / bare_frame_ms, SCENERY_FRAME_GOAL, bare_frame_ms))
    print("ratio game_race_load_vs_bare: %.2f (goal at most %.1f; loading the race scene over loading it without "
          "its background, %.1f ms, each over an empty scene's)" % (load_ms / bare_load_ms, SCENERY_LOAD_GOAL,
                                                                   bare_load_ms))
    print("ratio game_race_frame_tricks_vs_untouched: %.2f (goal at most %.1f; a frame of the bot's run with its "
          "jumps, boosts and spins, %.2f ms, over one of the untouched ride, %.2f ms)" % (
              tricks_ms / untouched_ms, TRICKS_FRAME_GOAL, tricks_ms, untouched_ms))
    sizes, budget = data_budget.measure(args.data), data_budget.load_budget()
    for kind in data_budget.KINDS:
        print("game data %-18s %11d bytes of %11d" % (kind, sizes[kind], budget[kind]))
    total = sum(sizes.values())
    print("ratio game_race_scenery_bytes: %d (goal at most %d; the background's art in the Data folder)" % (
        scenery_bytes(args.data), SCENERY_BYTES_GOAL))
    print("ratio game_data_bytes_to_spare: %d (goal at least %d; the Data folder's %d bytes under its %d)" % (
        data_budget.DATA_LIMIT - total, SPARE, total, data_budget.DATA_LIMIT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
