#!/usr/bin/python3
"""The webcam scene on Mesa, checked from outside the engine.

    webcam_check.py DATABUILD PLAYER SCENE WORK

The scene (tests/scenes/webcam) plays a readable and a non-readable camera
texture of the default camera at the scripting defaults, draws both one
texel to one pixel, reads them back from the screen and prints every second
pixel of every second row, bottom row first, with GetPixels32 of the
readable one and the textures' state each frame (WebCamViewer.cs).

The stand-in camera's picture: eight vertical bars (bar = x * 8 / width;
red for bit 2, green for bit 1, blue for bit 0) over a bottom stripe of 16
rows that writes the frame number in sixteen cells, the highest bit left,
white for one. Its frames are due every 1/30 s from the start (the 2-30
range of the back camera), a refresh every 1/60 s on the virtual clock
delivers the frame due, and a frame that comes while the last one has not
reached the texture is dropped. Python repeats that schedule from the
printed clock and checks:

- the preset for width 0 is 192 x 144;
- the first frame shows the buffer's fill, the word 255 (blue in BGRA);
- each later read-back is the pattern, flipped to the texture's bottom-up
  rows, with the frame number the schedule predicts, within 1/255, for the
  readable texture and (from its second frame, once the texture cache
  holds a frame) the non-readable one; GetPixels32 equals it exactly;
- didUpdateThisFrame is set on frames that took a new camera frame only;
- loading a level pauses both textures, and no frame reaches them after.
Both devices (OpenGL ES 3 and -gles2) are run.
"""

import os
import re
import shutil
import subprocess
import sys

WIDTH, HEIGHT = 192, 144
STRIPE = 16
PERIOD = 1.0 / 30
REFRESH = 1.0 / 60
FILL = (0, 0, 255)


def pattern(x, y_top, frame):
    if y_top >= HEIGHT - STRIPE:
        cell = min(x * 16 // WIDTH, 15)
        v = 255 if (frame >> (15 - cell)) & 1 else 0
        return (v, v, v)
    bar = min(x * 8 // WIDTH, 7)
    return (255 if bar & 4 else 0, 255 if bar & 2 else 0, 255 if bar & 1 else 0)


def expected_image(shown):
    """The sampled pixels (every second column and row, bottom row first)."""
    out = []
    for y in range(0, HEIGHT, 2):
        for x in range(0, WIDTH, 2):
            out.append(FILL if shown == "fill" else pattern(x, HEIGHT - 1 - y, shown))
    return out


def decode(text):
    return [tuple(int(text[i + k:i + k + 2], 16) for k in (0, 2, 4)) for i in range(0, len(text), 6)]


def schedule(play_time, loop_times):
    """For each frame: (camera frame consumed in its loop or None, frame shown, consumed count)."""
    delivered, pending, shown, consumed = None, None, None, 0
    refresh = 1
    result = {}
    for frame, now in sorted(loop_times.items()):
        while play_time + refresh * REFRESH <= now + 1e-6:
            n = int((refresh * REFRESH) / PERIOD + 1e-6)
            if delivered is None or n > delivered:
                delivered = n
                if pending is None:
                    pending = n
            refresh += 1
        took = None
        if pending is not None:
            took = pending
            consumed += 1
            # The first frame only sizes the texture: it shows the fill.
            shown = "fill" if consumed == 1 else pending
            pending = None
        result[frame] = (took, shown, consumed)
    return result


def run(player, data, work, option):
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    command = [player, "-headless", "-datafolder", data, "-frames", "24"] + ([option] if option else [])
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=240)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        return None, "the player exited with %d:\n%s" % (result.returncode, log[-3000:])
    printed = {}
    for m in re.finditer(r"^webcam (\d+) (\w+) (.*)$", log, re.M):
        printed.setdefault(m.group(2), {})[int(m.group(1))] = m.group(3).strip()
    return printed, log


def check_device(player, data, work, option):
    label = option or "default device"
    printed, log = run(player, data, work, option)
    if printed is None:
        return ["%s: %s" % (label, log)]
    failures = []

    def need(good, what):
        if not good:
            failures.append("%s: %s" % (label, what))

    devices = next(iter(printed.get("devices", {}).values()), "")
    need(devices == "2,Back Camera", "the devices are %r" % devices)
    play_frame, play = next(iter(printed.get("play", {}).items()), (None, ""))
    parts = play.split(",")
    need(parts[:3] == ["Back Camera", "True", "False"], "the textures played as %r" % play)
    if play_frame is None:
        return failures + ["%s: no play line\n%s" % (label, log[-3000:])]
    play_time = float(parts[3])
    states = {f: v.split(",") for f, v in printed.get("state", {}).items()}
    loops = {f: float(v[0]) for f, v in states.items()}
    plan = schedule(play_time, loops)

    for frame, state in sorted(states.items()):
        # Update runs before the loop's video step: it reads the last frame's flag.
        before = plan.get(frame - 1, (None, None, 0))
        took = before[0] is not None
        size = "%dx%d" % (WIDTH, HEIGHT) if before[2] > 0 else "16x16"
        need(state[1:5] == [size, str(took), size, str(took)],
             "frame %d: state %s, expected size %s and updated %s" % (frame, state[1:5], size, took))
        need(state[5:7] == ["False", "False"], "frame %d: mirrored %s" % (frame, state[5:7]))

    compared = 0
    for frame in sorted(printed.get("readable", {})):
        took, shown, consumed = plan[frame]
        if shown is None:
            continue
        want = expected_image(shown)
        views = [("readable", 1)]
        if consumed >= 2:
            views.append(("nonReadable", 1))
        if frame in printed.get("pixels32", {}):
            views.append(("pixels32", 0))
        for view, tolerance in views:
            got = decode(printed[view][frame])
            bad = [i for i, (g, w) in enumerate(zip(got, want)) if max(abs(a - b) for a, b in zip(g, w)) > tolerance]
            need(len(got) == len(want) and not bad,
                 "frame %d %s (camera frame %s): %d of %d pixels off, first at %s: %s, expected %s" % (
                     frame, view, shown, len(bad), len(want), bad[:1],
                     got[bad[0]] if bad else None, want[bad[0]] if bad else None))
            compared += 1
    need(compared >= 20, "only %d read-backs compared" % compared)
    frames = [plan[f][1] for f in sorted(printed.get("readable", {})) if plan[f][1] not in (None, "fill")]
    need(len(set(frames)) >= 5, "the stripe took only the numbers %s" % sorted(set(frames)))

    after = next(iter(printed.get("afterLoad", {}).values()), "")
    need(after == "False,False", "after the level load the textures answer %r (playing)" % after)
    paused = next(iter(printed.get("paused", {}).values()), "")
    need(paused == "False,False", "paused textures answer %r (updated this frame)" % paused)
    print("%s: %d read-backs compared, camera frames %s" % (label, compared, sorted(set(frames))))
    return failures


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    databuild, player, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, scene, data], capture_output=True, text=True)
    if build.returncode != 0:
        sys.exit("FAIL: the data builder refused the scene:\n" + build.stdout + build.stderr)
    failures = []
    for option in ("", "-gles2"):
        failures += check_device(player, data, work, option)
    for failure in failures:
        print("FAIL:", failure)
    print("webcam: %s" % ("%d failures" % len(failures) if failures else "both devices show the camera"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
