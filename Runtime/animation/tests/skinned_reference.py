#!/usr/bin/env python3
"""The skinned strip oracle: builds the "legacy-skinned" scene, runs it in
the player headless and takes its last presented frame as a PNG. From the
clip as the builder wrote it (read back by the outside reader) and the time
the scene's script printed for that frame, it poses the four bones itself, skins each
marker square's centre by linear blending of the bind poses and weights the
scene's sources give, and projects it through the orthographic camera. Each
marker's colour must cover pixels whose centre lies within one pixel of
that point, and the strip must be drawn at all: on the OpenGL ES 3 device
and again on ES 2 (which skin on different paths).

    skinned_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "scenes"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
import clip_sources  # noqa: E402
from curve_model import clamped, qmul  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from legacy_reference import Clip, quaternion_normalised_or_identity, wrap  # noqa: E402
from make_scenes import STRIP_BONES, STRIP_GREY, STRIP_MARKERS, strip_weights  # noqa: E402

FRAMES = 40
CAMERA_Y = 2.0
ORTHOGRAPHIC_SIZE = 3.0
TOLERANCE_PIXELS = 1.0


def rotate(q, v):
    x, y, z, w = q
    t = [2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])]
    return [v[0] + w * t[0] + y * t[2] - z * t[1], v[1] + w * t[1] + z * t[0] - x * t[2],
            v[2] + w * t[2] + x * t[1] - y * t[0]]


def bone_poses(clip, time):
    """Each bone's world (rotation, position), from the clip's rotation
    curves at time and the bones' rest offsets (one unit up the parent)."""
    curves = {path: keys for (kind, path, *_), keys in clip.curves if kind == "rot"}
    poses = []
    for index, path in enumerate(STRIP_BONES):
        keys = curves.get(path)
        local = [0.0, 0.0, 0.0, 1.0]
        if keys:
            local = quaternion_normalised_or_identity([clamped(keys, time, c, quaternion=True) for c in range(4)])
        offset = [0.0, 0.0 if index == 0 else 1.0, 0.0]
        if index == 0:
            poses.append((local, offset))
            continue
        parent_rotation, parent_position = poses[-1]
        moved = rotate(parent_rotation, offset)
        poses.append((qmul(parent_rotation, local), [parent_position[i] + moved[i] for i in range(3)]))
    return poses


def skinned(point, poses):
    """Linear blend skinning of a rest point: each bone's bind pose moves it
    down to the bone (bones rest at (0, i, 0) unrotated), the bone's world
    pose moves it back out, blended by the point's weights."""
    row = strip_weights(point[1])
    out = [0.0, 0.0, 0.0]
    for k in range(4):
        weight, bone = row[k], int(row[4 + k])
        if weight == 0.0:
            continue
        rotation, position = poses[bone]
        local = rotate(rotation, [point[0], point[1] - bone, point[2]])
        for i in range(3):
            out[i] += weight * (local[i] + position[i])
    return out


def to_pixel(world, width, height):
    """(x, y) in pixel units from the image's left and top edges."""
    per_unit = height / (2.0 * ORTHOGRAPHIC_SIZE)
    return width / 2.0 + world[0] * per_unit, height / 2.0 - (world[1] - CAMERA_Y) * per_unit


def colour_centres(width, height, channels, rows, colours=None):
    """Colour -> (pixel count, centre x, centre y) of the pixels near it, for
    the colours given (the strip's markers and grey by default); a pixel near
    two counts for the first. The sums of pixel centres (halves) are exact in
    any order, so whole-image arrays give the pixel-by-pixel walk's answers."""
    if colours is None:
        colours = [colour for _, colour in STRIP_MARKERS] + [STRIP_GREY]
    pixels = numpy.frombuffer(b"".join(bytes(line[:width * channels]) for line in rows), dtype=numpy.uint8)
    pixels = pixels.reshape(len(rows), width, channels)[:, :, :3].astype(numpy.int16)
    ys, xs = numpy.mgrid[0:len(rows), 0:width]
    unclaimed = numpy.ones(pixels.shape[:2], dtype=bool)
    centres = {}
    for colour in dict.fromkeys(tuple(colour[:3]) for colour in colours):
        near = unclaimed & (numpy.abs(pixels - numpy.array(colour, dtype=numpy.int16)) <= 8).all(axis=2)
        unclaimed &= ~near
        n = int(near.sum())
        sx, sy = float((xs[near] + 0.5).sum()), float((ys[near] + 0.5).sum())
        centres[colour] = (n, sx / n if n else 0.0, sy / n if n else 0.0)
    return centres


def main():
    parser = argparse.ArgumentParser()
    for name in ("databuild", "player", "reader", "scene"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="legacy-skinned-")
    status = check_scene(args, work)
    # The folder stays for a look only when something failed.
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("the runs' files stay in %s" % work)
    return status


def check_scene(args, work):
    """Builds the scene into the work folder and checks both devices: 0 when all hold."""
    data = os.path.join(work, "Data")
    build = subprocess.run([args.databuild, args.scene, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused %s:\n%s" % (args.scene, build.stdout + build.stderr))
        return 1
    reader = clip_sources.load_reader(args.reader)
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_clips(path, result)
    clips = [Clip(entry["clip"]) for entry in result["objects"] if "clip" in entry]
    if [clip.name for clip in clips] != ["Bend"]:
        print("expected the one clip Bend, read %s" % [clip.name for clip in clips])
        return 1
    clip = clips[0]
    failures = 0
    for device in ([], ["-gles2"]):
        failures += check_device(args, work, data, clip, device)
    return 1 if failures else 0


def check_device(args, work, data, clip, device):
    """The failures of one run on the device the flags choose."""
    name = device[0] if device else "-gles3"
    shot = os.path.join(work, "shot%s.png" % name)
    print("device %s" % name)
    # Only the frames the screenshot may read are drawn.
    command = [args.player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(FRAMES), "-screenshot",
               shot] + device
    run = subprocess.run(command, capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    log = run.stdout + run.stderr
    if run.returncode != 0:
        print("the player exited %d:\n%s" % (run.returncode, log[-3000:]))
        return 1
    lines = [line.split() for line in log.splitlines()]
    times = {int(words[1]): float(words[2]) for words in lines if len(words) == 3 and words[0] == "bend"}
    drawn = [int(words[1]) for words in lines if len(words) == 2 and words[0] == "drawn"]
    # The loop presents a drawn frame at the start of the next step, so the
    # last step's frame is drawn but never presented.
    if len(drawn) < 2 or drawn[-2] not in times:
        print("no bend time printed for the last presented frame:\n%s" % log[-3000:])
        return 1
    presented = drawn[-2]
    time = wrap(times[presented], clip.range[0], clip.range[1], clip.wrap_mode)
    poses = bone_poses(clip, time)

    width, height, channels, rows = read_png(shot)
    centres = colour_centres(width, height, channels, rows)
    failures = 0
    strip = centres[tuple(STRIP_GREY[:3])]
    if strip[0] < 1000:
        print("the strip covers only %d pixels" % strip[0])
        failures += 1
    for (cx, cy), colour in STRIP_MARKERS:
        want = to_pixel(skinned([cx, cy, 0.0], poses), width, height)
        count, gx, gy = centres[tuple(colour[:3])]
        off = math.hypot(gx - want[0], gy - want[1]) if count else float("inf")
        verdict = "ok" if off <= TOLERANCE_PIXELS else "FAIL"
        print("%s marker at rest (%.2f, %.2f): %d pixels centred at (%.2f, %.2f), skinned (%.2f, %.2f), off %.3f px"
              % (verdict, cx, cy, count, gx, gy, want[0], want[1], off))
        if off > TOLERANCE_PIXELS:
            failures += 1
    # The unbent strip would put the top marker straight above the root:
    # make sure the pose is not the rest pose.
    top = to_pixel(skinned(list(STRIP_MARKERS[-1][0]) + [0.0], poses), width, height)
    rest = to_pixel(list(STRIP_MARKERS[-1][0]) + [0.0], width, height)
    if math.hypot(top[0] - rest[0], top[1] - rest[1]) < 10:
        print("the bend at time %.4f hardly moves the top marker" % time)
        failures += 1
    print("frame %d at time %.6f, %d failures" % (presented, time, failures))
    return failures


if __name__ == "__main__":
    sys.exit(main())
