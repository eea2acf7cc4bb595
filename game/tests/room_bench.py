#!/usr/bin/env python3
"""The Data folder's room against the content it had before the art went
to a texel a device pixel, in the same run, on each device of the content
check (the child's processor time and peak resident size, the median of
three; a device loads only its own variants, so the 2x device's art shrank
four times the 1x device's):
- loading the race scene with the longest mountain, one frame, over an
  empty scene's in its place (race_bench's variants), the build's over the
  earlier content's;
- the peak memory of a run of mountain 11 (the bot's jump plan), the
  build's over the earlier content's, whole and over the empty scene's in
  as many frames (the player, the runtime and the software rasteriser
  take most of it, whatever the content).
The earlier content is made by the generators of BASELINE (a revision of
this repository; git archive) over the build's assemblies, and kept in the
work folder for later runs. Prints "ratio" lines with their goals."""

import argparse
import io
import json
import os
import shutil
import subprocess
import sys
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
import race_bench  # noqa: E402

BASELINE = "b826b8aebaaeb6430269843e4a5f7a61beae8a80"   # the content at four texels a device pixel
BASELINE_PATHS = ["game/generators", "game/content", "game/names.json", "game/scripts/Enums"]
MEMORY_MOUNTAIN = 11
FRAMES = 900
LOAD_GOAL, MEMORY_GOAL = 0.8, 0.7


def baseline(args, work):
    """(Data folder, source folder) of the earlier content, made once."""
    folder = os.path.join(work, "baseline-" + BASELINE[:12])
    data, source = os.path.join(folder, "Data"), os.path.join(folder, "source")
    if os.path.exists(os.path.join(folder, "done")):
        return data, source
    shutil.rmtree(folder, ignore_errors=True)
    tree = os.path.join(folder, "tree")
    os.makedirs(tree)
    archive = subprocess.run(["git", "-C", ROOT, "archive", "--format=tar", BASELINE] + BASELINE_PATHS,
                             capture_output=True, timeout=120)
    if archive.returncode != 0:
        raise RuntimeError("git archive of %s: %s" % (BASELINE, archive.stderr.decode("utf-8", "replace")))
    with tarfile.open(fileobj=io.BytesIO(archive.stdout)) as tar:
        tar.extractall(tree)
    game = os.path.join(tree, "game")
    subprocess.run([sys.executable, os.path.join(game, "generators", "make_content.py"), game, source, args.glyphs],
                   check=True, capture_output=True, timeout=600)
    shutil.copytree(os.path.join(args.data, "Managed"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the earlier content:\n" + built.stdout + built.stderr)
    open(os.path.join(folder, "done"), "w").close()
    return data, source


def variants(args, work, data, source):
    """(race variant, empty variant, mountain 11's run settings, sandbox) of a Data folder."""
    variant_args = argparse.Namespace(**dict(vars(args), data=data, source=source))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    race = content_check.race_variant(variant_args, work)
    empty = race_bench.empty_variant(variant_args, work, race)
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MEMORY_MOUNTAIN)
    plan = {"CONTENT_RUN_MOUNTAIN": str(MEMORY_MOUNTAIN), "CONTENT_RUN_JUMPS": content_check.jump_plan(course)}
    return race, empty, plan, os.path.join(work, "sandbox")


def measure(args, device, found):
    """(loading seconds over the empty scene's, peak kB of mountain 11's run, the empty scene's peak kB in as
    many frames) for each of the variants in `found`, each figure taken for all of them in turn, so that a
    change of the machine's load falls on both alike."""
    loads = [race_bench.median_run(args, race, 1, sandbox, device=device)[0] -
             race_bench.median_run(args, empty, 1, sandbox, device=device)[0] for race, empty, _, sandbox in found]
    peaks = [race_bench.median_run(args, race, FRAMES, sandbox, plan, device=device)[1]
             for race, _, plan, sandbox in found]
    floors = [race_bench.median_run(args, empty, FRAMES, sandbox, plan, device=device)[1]
              for _, empty, plan, sandbox in found]
    return list(zip(loads, peaks, floors))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("player", "data", "source", "databuild", "probes", "glyphs", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "room-bench")
    os.makedirs(work, exist_ok=True)
    old_data, old_source = baseline(args, work)
    found = [variants(args, os.path.join(work, "now"), args.data, args.source),
             variants(args, os.path.join(work, "before"), old_data, old_source)]
    for model, screen in content_check.DEVICES:
        (load, peak, floor), (old_load, old_peak, old_floor) = measure(args, (model, screen), found)
        device = screen.split("@")[1] + "x"
        print("game room, %s %s: loading the race scene %.1f ms, before %.1f ms; mountain %d's run peaks at %d kB, "
              "before %d kB (processor time and peak resident size, median of %d)" % (
                  model, screen, load * 1000, old_load * 1000, MEMORY_MOUNTAIN, peak, old_peak,
                  race_bench.REPETITIONS))
        print("ratio game_room_race_load_vs_before_%s: %.2f (goal at most %.1f; loading the race scene over the "
              "earlier content's)" % (device, load / old_load, LOAD_GOAL))
        print("ratio game_room_peak_memory_vs_before_%s: %.2f (goal at most %.1f; mountain %d's run over the "
              "earlier content's)" % (device, peak / float(old_peak), MEMORY_GOAL, MEMORY_MOUNTAIN))
        print("ratio game_room_race_memory_vs_before_%s: %.2f (goal at most %.1f; the run's peak over the empty "
              "scene's, %d kB and before %d kB)" % (device, (peak - floor) / float(old_peak - old_floor), MEMORY_GOAL,
                                                    floor, old_floor))
    return 0


if __name__ == "__main__":
    sys.exit(main())
