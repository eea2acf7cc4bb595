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
import game_run  # noqa: E402

REPETITIONS = 3
MOUNTAIN = 44               # the longest course
SHORT, LONG = 300, 900      # frames of the two run lengths
LOAD_GOAL_MS, FRAME_GOAL_MS, MEMORY_GOAL, FIXTURE_GOAL = 200.0, 10.0, 2.0, 1.25


def child_usage(command, env):
    """(processor seconds, peak resident kilobytes) of one run."""
    with open(os.devnull, "w") as quiet:
        child = subprocess.Popen(command, env=env, stdout=quiet, stderr=quiet)
        _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError("%s exited with %d" % (" ".join(command), child.returncode))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def median_run(args, data, frames, sandbox, extra=None, device=content_check.DEVICES[0]):
    model, screen = device
    env = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox, CONTENT_RUN_MOUNTAIN=str(MOUNTAIN), VELTO_DEVICE_MODEL=model,
               VELTO_SCREEN=screen)
    env.update(extra or {})
    runs = []
    for _ in range(REPETITIONS):
        game_run.sandbox_documents(sandbox)
        runs.append(child_usage([args.player, "-datafolder", data, "-headless", "-frames", str(frames)], env))
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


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
    data = os.path.join(work, "empty", "Data")
    shutil.rmtree(os.path.dirname(data), ignore_errors=True)
    shutil.copytree(os.path.join(race_data, "Managed"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, empty_source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the empty variant:\n" + built.stdout + built.stderr)
    return data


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
    sandbox = os.path.join(work, "sandbox")
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    plan = {"CONTENT_RUN_JUMPS": content_check.jump_plan(course)}
    race_load, _ = median_run(args, race, 1, sandbox)
    empty_load, _ = median_run(args, empty, 1, sandbox)
    short, _ = median_run(args, race, SHORT, sandbox, plan)
    long_run, peak = median_run(args, race, LONG, sandbox, plan)
    _, demo_peak = median_run(args, args.demo, LONG, sandbox)
    fixture_short, _ = median_run(args, args.fixture, SHORT, sandbox)
    fixture_long, _ = median_run(args, args.fixture, LONG, sandbox)
    fixture_ms = (fixture_long - fixture_short) * 1000.0 / (LONG - SHORT)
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
