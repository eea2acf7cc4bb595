#!/usr/bin/env python3
"""The race's hills are drawn sharp: about a texel a device pixel on the
standard and the high-resolution phone. On the bare shipped Data folder,
an untouched ride on mountain 11 at 1x and at 2x is screenshotted a few
times; in each shot every hill tile the background camera drew (the shown
log: its sprite and the lengths its turned, stretched bounds have on the
screen) spans its picture's texels (the collection's atlas, as the builder
takes it) over as many device pixels, within SHARP, along and across the
tile. A picture stretched over a longer tile, or drawn at fewer texels
than the device shows, is a blurred one.

    hill_scale_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from art_pipeline_check import collections  # noqa: E402
from course_pieces_check import PLAYER, RIDE, TO_MOUNTAINS  # noqa: E402
from play_check import run_shipped, shipped_arguments  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import race_scenery  # noqa: E402

RIDE_FRAME = 800                      # mountain 11's ride, the selection's first
SHOTS = (950, 1200, 1500)             # refreshes: by the start, on the first slopes, further down
SHARP = (0.75, 1.5)                   # texels a device pixel
# A standard phone and a high-resolution one (density 2, the content check's).
DEVICES = [("1x", {"VELTO_DEVICE_MODEL": "iPhone3,1", "VELTO_SCREEN": "480x320@1"}),
           ("2x", {"VELTO_DEVICE_MODEL": "iPhone8,1", "VELTO_SCREEN": "480x320@2"})]


def write_scenario(work, platform):
    events = ["%d tap 1 %d %d   # %s" % (frame, x, y, what) for frame, (x, y), what in
              TO_MOUNTAINS + [(RIDE_FRAME, RIDE, "mountains: ride")]]
    events += ["%d screenshot hills-%s-%d.png" % (frame, platform, frame) for frame in SHOTS]
    path = os.path.join(work, "hills-%s.txt" % platform)
    with open(path, "w", encoding="utf-8") as f:
        f.write("0 activate\n" + "\n".join(events) + "\n")
    return path, SHOTS[-1] + 2


def tile_scales(lines, atlas):
    """[(object path, texels a device pixel along the tile, across it)] of the hill tiles a shot drew."""
    found = []
    for entry in lines:
        if entry["camera"] != race_scenery.BACKGROUND_CAMERA or shown_log.collection(entry) != race_scenery.BACKDROP:
            continue
        _, _, width, height = atlas[entry["sprite"]]
        along, across = entry["size"]
        found.append((entry["path"], width / along, height / across))
    return found


def check_shot(label, lines, atlases):
    if lines is None:
        return ["%s: no shown log" % label], []
    platforms = {shown_log.platform(e) for e in lines if shown_log.collection(e) == race_scenery.BACKDROP}
    if len(platforms) != 1:
        return ["%s: the hills drawn from %s variants, not one" % (label, sorted(platforms) or "no")], []
    platform = platforms.pop()
    scales = tile_scales(lines, atlases["%s-%s" % (race_scenery.BACKDROP, platform)])
    failures = ["%s: %s draws %.2f texels a device pixel along it and %.2f across, not %.2f to %.2f" % (
        label, path, along, across, *SHARP) for path, along, across in scales
        if not all(SHARP[0] <= s <= SHARP[1] for s in (along, across))]
    return failures[:3] + (["%s: and %d more tiles" % (label, len(failures) - 3)] if len(failures) > 3 else []), \
        [s for _, along, across in scales for s in (along, across)]


def main():
    args = shipped_arguments(__doc__, [("--source", {"required": True})])
    atlases = collections(args.source)
    failures, tiles, figures = [], 0, {}
    for platform, device in DEVICES:
        sandbox = os.path.join(args.work, "sandbox-" + platform)
        saved_players.write(sandbox, [PLAYER], PLAYER["id"])
        path, frames = write_scenario(args.work, platform)
        code, output = run_shipped(args, path, frames, sandbox, env=device)
        failures += ["%s: the player exited with %d" % (platform, code)] if code else []
        failures += ["%s: managed exception: %s" % (platform, line) for line in game_run.managed_exceptions(output)]
        for frame in SHOTS:
            label = "%s refresh %d" % (platform, frame)
            found, drawn = check_shot(label, shown_log.of_shot(os.path.join(
                args.work, "hills-%s-%d.png" % (platform, frame))), atlases)
            failures += found if drawn else found + ["%s: no hill tile drawn" % label]
            tiles += len(drawn) // 2
            figures.setdefault(platform, []).extend(drawn)
    print("texels a device pixel: %s" % ", ".join("%s %.3f to %.3f" % (platform, min(found), max(found))
                                                  for platform, found in figures.items() if found))
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("%d hill tiles drawn at %.2f to %.2f texels a device pixel at 1x and 2x" % (tiles, *SHARP))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
