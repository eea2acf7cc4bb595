#!/usr/bin/env python3
"""The touch controls and the busy overlay's routing, tapped through the
scenario at screen points projected here from the layout the probe logs
(box centres and sizes through the orthographic camera).

Menu buttons click once per tap on them, never after a press released
elsewhere, when not interactable (which keeps its rest scale) or after a
hold; select buttons keep one on and ignore a press on the selected one;
a toggle flips, one that is not interactable keeps its state and still
says so; a hold sends true from the first fixed step whose float32 sum of
0.02 reaches 0.12 until it ends, and a short one never; while the overlay
shows, menu buttons do not click, presses are routed, and only the select
buttons that listen while busy react. A collider nearer the camera
takes the touch from one under it: a panel over a menu button, and a press
area that closes itself on its press (an open picker's flag) over a touch
area, which hears no tap at the touch's end.

A screenshot while the overlay shows has the spinner's colour over the
rectangle projected here from the broadcaster's position in the fixture's
scene and the spinner's offset and size, and the background's colour at
its alpha over the black clear colour in a ring just outside it.
"""

import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

SCALE = 2
ORTHO = 10.0
BOX = re.compile(r"Ctl box (\w+) (\S+) (\S+) (\S+) (\S+)")
# The probe's overlay: the spinner's offset from the overlay and half size
# (a 2 x 2 unit square), its colour, and the background's colour and alpha.
SPINNER_OFFSET, SPINNER_HALF = (0.5, 1.0), 1.0
SPINNER_RGB, BACKGROUND_RGB, BACKGROUND_ALPHA = (255, 204, 0), (0, 0.5, 1.0), 0.5
EVENT = re.compile(r"Ctl (clicked|selected|changed|busy|routed|pressed) ?(.*?) frame=\d+")


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def hold_threshold_sum():
    total, step = f32(0.0), f32(0.02)
    while total < f32(0.12):
        total = f32(total + step)
    return total


def broadcaster_position(fixtures):
    with open(os.path.join(fixtures, "touch-controls", "mainData.json"), encoding="utf-8") as f:
        objects = {o["id"]: o for o in json.load(f)["objects"]}
    holder = next(o for o in objects.values() if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Broadcaster")
    transform = objects[holder["fields"]["m_Component"][0]["second"]["id"]]
    at = transform["fields"]["m_LocalPosition"]
    return at["x"], at["y"]


def check_busy_shot(args, output, documents, width, height):
    """The spinner's pixels inside its projected rectangle (less a pixel at
    each edge), the background's blend in a ring two to four pixels out."""
    shot = re.search(r"Ctl shot (\S+) overlay=(\S+),(\S+) visible=True", output)
    bx, by = broadcaster_position(args.fixtures)
    if not shot:
        return ["no screenshot while the overlay showed"]
    if (float(shot.group(2)), float(shot.group(3))) != (bx, by):
        return ["the overlay stood at %s, %s, not at the broadcaster's %g, %g" % (shot.group(2), shot.group(3), bx, by)]
    path = os.path.join(documents, shot.group(1))
    shot_width, shot_height, channels, rows = read_png(path)
    if (shot_width, shot_height) != (width, height):
        return ["the screenshot is %dx%d, the screen %dx%d" % (shot_width, shot_height, width, height)]
    per_unit = height / (2 * ORTHO)
    cx = width / 2 + (bx + SPINNER_OFFSET[0]) * per_unit
    cy = height / 2 - (by + SPINNER_OFFSET[1]) * per_unit
    half = SPINNER_HALF * per_unit
    left, right, top, bottom = cx - half, cx + half, cy - half, cy + half

    def pixel(x, y):
        return tuple(rows[y][x * channels:x * channels + 3])
    blend = tuple(round(255 * c * BACKGROUND_ALPHA) for c in BACKGROUND_RGB)
    wrong_in = [(x, y, pixel(x, y)) for y in range(int(top) + 1, int(bottom) - 1) for x in range(int(left) + 1, int(right) - 1)
                if any(abs(a - b) > 2 for a, b in zip(pixel(x, y), SPINNER_RGB))]
    ring = [(x, y) for y in range(int(top) - 4, int(bottom) + 5) for x in range(int(left) - 4, int(right) + 5)
            if (x < left - 2 or x > right + 2 or y < top - 2 or y > bottom + 2)]
    wrong_out = [(x, y, pixel(x, y)) for x, y in ring if any(abs(a - b) > 3 for a, b in zip(pixel(x, y), blend))]
    if wrong_in or wrong_out or right - left < 4:
        return ["the spinner's rectangle (%.1f, %.1f)-(%.1f, %.1f): %d pixels inside not %s (%s), %d outside not %s (%s)" %
                (left, top, right, bottom, len(wrong_in), SPINNER_RGB, wrong_in[:3], len(wrong_out), blend, wrong_out[:3])]
    print("busy overlay: the spinner fills (%.1f, %.1f)-(%.1f, %.1f) over the background's %s" %
          (left, top, right, bottom, blend))
    return []


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "touch-controls")
    data = game_run.build_data(args, "touch-controls", work, game_run.add_sprite_shaders)
    code, output = game_run.run_player(args, data, os.path.join(work, "probe-sandbox"), 3)
    size = re.search(r"Ctl screen (\d+) (\d+)", output)
    boxes = {m.group(1): tuple(float(v) for v in m.groups()[1:]) for m in BOX.finditer(output)}
    if not size or not boxes:
        print("no layout:\n" + output[-2000:])
        return 1
    width, height = int(size.group(1)), int(size.group(2))

    def point(name):
        x, y, _, _ = boxes[name]
        half_width = ORTHO * width / height
        px = (x + half_width) / (2 * half_width) * width
        py = (y + ORTHO) / (2 * ORTHO) * height
        # Window points run downwards from the top.
        return "%g %g" % (px / SCALE, (height - py) / SCALE)

    lines, frame = ["0 activate"], 20

    def tap(name, release=None, hold=1):
        nonlocal frame
        lines.append("%d touch-begin 1 %s" % (frame, point(name)))
        if release:
            lines.append("%d touch-move 1 %s" % (frame + hold, point(release)))
        lines.append("%d touch-end 1 %s" % (frame + hold + (1 if release else 0), point(release or name)))
        frame += hold + 8

    tap("MenuA")
    tap("MenuA", release="MenuB")
    tap("Cover")
    tap("Closer")
    tap("MenuC")
    tap("SelectA")
    tap("SelectB")
    tap("SelectB")
    tap("ToggleA")
    tap("ToggleA")
    tap("ToggleB")
    tap("MenuA", hold=30)
    tap("Field", hold=5)
    tap("BusyOn")
    tap("MenuA")
    tap("SelectA")
    tap("BusyOff")
    tap("MenuA")
    lines.append("%d quit" % (frame + 10))
    scenario = os.path.join(work, "taps.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(lines) + "\n")
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), frame + 20, scenario)
    with open(os.path.join(work, "player.log"), "w") as out:
        out.write(output)
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    failures += check_busy_shot(args, output, game_run.sandbox_documents(os.path.join(work, "sandbox")), width, height)
    heard = [(kind + " " + rest).strip() for kind, rest in EVENT.findall(output)]
    want = ["clicked MenuA", "pressed Closer", "selected SelectA", "selected SelectB", "changed ToggleA True", "changed ToggleA False",
            "changed ToggleB False", "clicked BusyOn", "busy True", "routed MenuA", "routed SelectA", "routed BusyOff",
            "selected BusyOff", "busy False", "clicked MenuA"]
    if heard != want:
        failures.append("heard %s\n expected %s" % (heard, want))
    holds = re.findall(r"Ctl holding True (\S+)", output)
    threshold = hold_threshold_sum()
    if not holds or f32(float(holds[0])) != threshold:
        failures.append("the first hold signal came at %s s, not %r" % (holds[:1], threshold))
    # The one long hold: 30 refreshes is 0.5 s, so true for each fixed step from the threshold on.
    if not (15 <= len(holds) <= 21):
        failures.append("%d hold signals for the one long hold" % len(holds))
    states = re.findall(r"Ctl state SelectA=(\w+) SelectB=(\w+) ToggleB=(\w+) MenuCScale=(\S+) MenuMadeScale=(\S+)",
                        output)
    # The busy-off select button deselected SelectB in turn; the button the
    # first click made keeps the scale it was given.
    if not states or states[-1] != ("False", "False", "False", "1", "1.5"):
        failures.append("the last state line: %s" % states[-1:])
    for failure in failures:
        print(failure)
    print("touch controls: %s" % ("%d failures" % len(failures) if failures else "%d taps as expected" % (len(lines) // 2)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
