#!/usr/bin/env python3
"""An optimised hierarchy drawn on Mesa against the same character drawn
from its transforms. The "animator-optimised" scene (the skinned strip,
bent by an animator's generic clip) is built three times, its Optimiser
script's mode set to 0 (transforms kept), 1 (hierarchy optimised at start,
the mesh skinned from the animator's evaluated skeleton) and 2 (optimised,
then deoptimised at frame 20). The last frames of modes 0 and 1 must agree
within 1/255 per channel, with the strip drawn and bent; in mode 2 the
rebuilt transforms stand in the avatar's default pose, the scene's own
local transforms.

    optimised_player_reference.py --databuild PROGRAM --player PROGRAM --scene FOLDER
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "scenes"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from make_scenes import STRIP_BONES, STRIP_GREY, STRIP_MARKERS  # noqa: E402

FRAMES = 30
OPTIMISER = 184


def variant(scene, work, mode):
    """A copy of the scene's sources with the Optimiser's mode set."""
    folder = os.path.join(work, "mode%d" % mode)
    shutil.copytree(scene, folder)
    path = os.path.join(folder, "mainData.json")
    with open(path) as f:
        data = json.load(f)
    for entry in data["objects"]:
        if entry["id"] == OPTIMISER:
            entry["fields"]["mode"] = mode
    with open(path, "w") as f:
        json.dump(data, f)
    return folder


def run(args, work, mode):
    source = variant(args.scene, work, mode)
    data = os.path.join(work, "run%d" % mode, "Data")
    build = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        raise SystemExit("the data builder refused mode %d:\n%s" % (mode, build.stdout + build.stderr))
    shot = os.path.join(work, "mode%d.png" % mode)
    # Only the frames the screenshot may read are drawn.
    player = subprocess.run([args.player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(FRAMES),
                             "-screenshot", shot], capture_output=True, text=True, timeout=600,
                            env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    log = player.stdout + player.stderr
    if player.returncode != 0:
        raise SystemExit("the player exited %d in mode %d:\n%s" % (player.returncode, mode, log[-3000:]))
    return log, read_png(shot)


def centre(image, colour):
    width, height, channels, rows = image
    n = sx = 0
    for y in range(height):
        row = rows[y]
        for x in range(width):
            if tuple(row[x * channels:x * channels + 3]) == tuple(colour[:3]):
                n += 1
                sx += x
    return n, sx / n if n else 0.0


def main():
    args = player_scene.arguments(__doc__.splitlines()[0])
    checks = sarvel_oracle.Checks(1e-6)
    work = args.keep or tempfile.mkdtemp(prefix="animator-optimised-")
    try:
        logs, images = {}, {}
        for mode in (0, 1, 2):
            logs[mode], images[mode] = run(args, work, mode)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    for mode, log in logs.items():
        errors = [line for line in log.splitlines() if "do not match" in line or "rror" in line]
        checks.record(not errors, "mode %d reported: %s" % (mode, errors[:3]))
    plain, optimised = images[0], images[1]
    checks.equal("frame sizes", optimised[:3], plain[:3])
    width, height, channels, _ = plain
    worst, differing = 0, 0
    for y in range(height):
        a, b = plain[3][y], optimised[3][y]
        for i in range(width * channels):
            d = abs(a[i] - b[i])
            worst = max(worst, d)
            differing += 1 if d > 1 else 0
    checks.record(differing == 0, "%d channels differ by more than 1/255 (worst %d)" % (differing, worst))
    grey, _ = centre(plain, STRIP_GREY)
    checks.record(grey > 1000, "the strip covers only %d pixels" % grey)
    # At rest the markers share one column; the bend moves them apart.
    columns = [centre(plain, colour)[1] for _, colour in STRIP_MARKERS]
    checks.record(max(columns) - min(columns) > 10, "the markers stand in columns %r: the strip is not bent" % columns)

    bones = {}
    for line in logs[2].splitlines():
        words = line.split(" ")
        if words[0] == "bone" and len(words) == 9:
            bones[words[1]] = [float(w) for w in words[2:]]
    rest = {"Strip": [0, 0, 0, 0, 0, 0, 1]}
    for i, path in enumerate(STRIP_BONES):
        rest[path] = [0, 0 if i == 0 else 1, 0, 0, 0, 0, 1]
    checks.equal("the rebuilt transforms", sorted(bones), sorted(rest))
    for path, want in rest.items():
        for g, w in zip(bones.get(path, []), want):
            checks.close("%s after deoptimising" % path, g, w)
    print("optimised_player_reference: %d x %d, worst channel difference %d, marker columns %s" %
          (width, height, worst, ["%.1f" % c for c in columns]))
    return checks.finish("optimised_player_reference")


if __name__ == "__main__":
    sys.exit(main())
