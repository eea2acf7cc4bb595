#!/usr/bin/env python3
"""The course pieces a player rides into, on the bare shipped Data folder,
by taps on make play's phone with -seed 1 and -audiowav; the preferences
hold one player with medals on mountains 11 to 13, so 14 is open too.
Two rides, side by side:
- mountain 11 (the selection's first): the title's start, the main menu's
  play, RIDE, then no taps;
- mountain 14: the same with a tap on its button before RIDE, then taps on
  the boost zone just before its breakable obstacle and its first mine.
Held to the generators' list of each course's pieces (courses.json) and
the clips as written (sounds.json, found by clip_finder's matched filter):
- each piece that acts logs one line, at the place the list gives it and
  with its kind's verb (a coin, item, boost pickup or power-up "taken", a
  fence "broken", an obstacle or mine "exploded" or "hit"), in course
  order (the rider's debris point "spawned" just past each fence broken);
  between a ride's first line and its last no piece but a fence is
  missed (the rider's first bump can throw it over the first coins; the
  run stops before the finish);
- on 11 every item, boost pickup and power-up is taken; on 14 the
  obstacle and the first mine explode under the boost, the mine's blast
  plays where the mine stood, and the second mine, 30 m on, unboosted,
  is hit;
- each mix holds an item's pick-up sound for each item taken, the bonus
  item's own sound for kind 3, in the log's order; 14's the blast's sound
  after them;
- 14's screenshots show (their shown logs: what each frame drew) the
  signpost on the lead-in in its look and its glint during the countdown,
  the obstacle before the rider reaches it and its debris after, and a
  frame of the blast; in every one the follow camera keeps the course's
  ground in view and the rider (its wheels) inside the middle half of the
  width and at least 40 pixels tall.

    course_pieces_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import concurrent.futures
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))

import clip_finder  # noqa: E402
import game_run  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from play_check import run_shipped, shipped_arguments  # noqa: E402
from world_check import THRESHOLDS  # noqa: E402  (the medal times per mountain, medals 1, 2, 3)
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
from race_rider import BOX_HEIGHT, WHEEL_RADIUS  # noqa: E402  (the rider's sizes, metres)

PLAYER = {"id": 7, "name": "Kestrel", "subtitle": "Peak",
          "times": {m: round(THRESHOLDS[m][2] - 1.0, 2) for m in (11, 12, 13)}}
# Key-window points of the 480 x 320 screen and the refreshes they come at.
TO_MOUNTAINS = [(300, (240, 235), "title: start"), (700, (240, 137), "main menu: play (the mountains)")]
RIDE = (410, 290)
MOUNTAIN_14 = (205, 185)             # its button in the selection's row, as it opens
BOOST_ZONE = (80, 160)
# Each ride: the mountain, the refresh of RIDE's tap, the stretches of
# refreshes tapped on the boost zone (from, to, every: before the obstacle,
# and before the first mine, on the ground the boosted hit's flight lands
# the rider on in front of it; a boost takes only on the ground, a tap's
# action comes at its release 4 refreshes on), and the
# refreshes run after RIDE.
# The hints before 14's obstacle and first mine stop the ride until the
# refreshes of their OK taps.
RIDES = [(11, 800, [], [], 2700), (14, 900, [(2060, 2062, 2), (2262, 2274, 4)], [1999, 2229], 1600)]
HINT_OK = (203, 175)                 # the hint panel's OK, as the HUD check taps it
# 14's screenshots: (what, the refreshes shot, the looks that must show,
# each in one shot at least, or any one of them).
SHOTS = [("the signpost", range(1030, 1101, 10), ("Signpost", "SignpostGlint"), all),
         ("the obstacle", [2056], ("Breakable",), all),
         ("its debris", range(2073, 2086, 4), ("BreakableDebris",), all),
         ("the blast", range(2301, 2322, 5), ("Blast0", "Blast1", "Blast2", "Blast3"), any)]
MARKER_PIXELS = 20                 # the pixels a look must be drawn over
WHEEL_LOOK = "RiderWheel"
MIN_RIDER_PIXELS, STANDARD_HEIGHT = 40, 320   # make play's phone, 480 x 320

LINE = re.compile(r"^CoursePiece: (\S+) (\w+) at x=(-?\d+\.\d\d)$", re.M)
VERBS = {"coin": ("taken",), "item": ("taken",), "pickupA": ("taken",), "pickupB": ("taken",),
         "powerUp": ("taken",), "fence": ("broken",), "breakable": ("exploded", "hit"),
         "mine": ("exploded", "hit"), "checkpoint": ("passed",)}
OPTIONAL = ("fence",)              # a fence breaks only for the rider's own layer
BLAST, PLAYED = "MineBlast", "played"
DEBRIS_POINT, DEBRIS_REACH = "DebrisPoint", 2.0   # the rider's own spawner; metres past the fence it spawns
PLACE_TOLERANCE = 0.006            # the log's two decimals against the list's three
ITEM_SOUND, BONUS_SOUND, BLAST_SOUND, BONUS_KIND = "Pickup", "PickupBonus", "Effect15", 3
# The matches the item's sounds reach over the race's music (the finder's
# own is for a clip over quieter sound): the item's chime at 0.58 and up;
# the bonus item's glitter, played at a fifth of the volume, from 0.29; the
# blast's under the rider's crash clips 0.48 (14's boosted ride). Where they
# do not play: the chime 0.22 at the most, the glitter 0.18, the blast 0.17.
MATCHES = {ITEM_SOUND: 0.45, BONUS_SOUND: 0.24, BLAST_SOUND: 0.35}


def write_scenario(work, mountain, ride, boost, hints):
    """The ride's taps and (on 14) screenshots, a line each in refresh order."""
    path = os.path.join(work, "pieces-%d.txt" % mountain)
    taps = TO_MOUNTAINS + ([(ride - 110, MOUNTAIN_14, "mountains: 14")] if mountain == 14 else [])
    taps += [(ride, RIDE, "mountains: ride")]
    taps += [(frame, BOOST_ZONE, "the boost zone") for start, end, every in boost
             for frame in range(start, end + 1, every)]
    taps += [(frame, HINT_OK, "the hint's OK") for frame in hints]
    events = [(frame, "tap 1 %d %d   # %s" % (x, y, what)) for frame, (x, y), what in taps]
    if mountain == 14:
        events += [(frame, "screenshot shot-%d.png" % frame) for _, frames, _, _ in SHOTS for frame in frames]
    with open(path, "w", encoding="utf-8") as f:
        f.write("0    activate\n")
        for frame, event in sorted(events, key=lambda e: e[0]):
            f.write("%-4d %s\n" % (frame, event))
    return path


def shown_looks(shot, names):
    """The looks among `names` drawn over MARKER_PIXELS of the screenshot (its shown log)."""
    width, height = shown_log.png_size(shot)
    drawn = shown_log.looks(shown_log.of_shot(shot) or [], width, height)
    return {name for name in names if drawn.get(name, 0) >= MARKER_PIXELS}


def ground_drawn(shot, world):
    """The device pixels of the world's ground drawn in the screenshot."""
    width, height = shown_log.png_size(shot)
    return sum(n for look, n in shown_log.looks(shown_log.of_shot(shot) or [], width, height).items()
               if look.startswith(world + "Ground-"))


def rider_box(shot):
    """The rider's place and height in the screenshot, from its wheels as
    drawn (the shown log): the wheels' mean x and the rider's box (wheels'
    bottom to head's top) scaled from the wheels' own drawn size, each a
    square of the wheel's diameter whatever its turn; None without wheels."""
    wheels = shown_log.of_sprite(shown_log.of_shot(shot) or [], WHEEL_LOOK)
    if not wheels:
        return None
    x = sum(w["rect"][0] + w["rect"][2] / 2.0 for w in wheels) / len(wheels)
    diameter = sum(w["size"][1] for w in wheels) / len(wheels)
    return x, diameter * BOX_HEIGHT / (2 * WHEEL_RADIUS)


def check_camera(work, source):
    """The follow camera on 14's screenshots (no restart comes before the
    last): the course's ground in every one, the rider's wheels inside the
    middle half of the view's width, and the rider's box MIN_RIDER_PIXELS
    tall at least."""
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        world = next(c["world"] for c in json.load(f)["courses"] if c["mountain"] == 14)
    failures = []
    for frame in sorted({frame for _, frames, _, _ in SHOTS for frame in frames}):
        shot = os.path.join(work, "shot-%d.png" % frame)
        width, height = shown_log.png_size(shot)
        if ground_drawn(shot, world) < MARKER_PIXELS:
            failures.append("the camera: shot %d shows none of the course's ground" % frame)
        rider = rider_box(shot)
        if rider is None:
            failures.append("the camera: shot %d draws no wheel of the rider" % frame)
            continue
        x, box = rider
        if not width / 4.0 <= x <= 3 * width / 4.0 or box < MIN_RIDER_PIXELS * height / STANDARD_HEIGHT:
            failures.append("the camera: shot %d shows the rider at x %.0f of %d, its box %.0f pixels tall" % (
                frame, x, width, box))
    return failures


def check_shots(work, source):
    failures = []
    for what, frames, looks, need in SHOTS:
        shown = set()
        for frame in frames:
            shown |= shown_looks(os.path.join(work, "shot-%d.png" % frame), looks)
        if not need(look in shown for look in looks):
            failures.append("%s: the screenshots at %s show %s of %s" % (what, list(frames), sorted(shown),
                                                                        list(looks)))
    return failures + check_camera(work, source)


def ride(args, mountain, ride_frame, boost, hints, frames):
    """One ride; answers (its log, its mix's path, failures)."""
    work = os.path.join(args.work, str(mountain))
    sandbox = os.path.join(work, "sandbox")
    os.makedirs(work)
    saved_players.write(sandbox, [PLAYER], PLAYER["id"])
    wav = os.path.join(work, "mix.wav")
    code, output = run_shipped(args, write_scenario(work, mountain, ride_frame, boost, hints), ride_frame + frames,
                               sandbox, folder=work, options=("-audiowav", wav))
    failures = ["the player exited with %d" % code] if code else []
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    return output, wav, failures


def course_pieces(source, mountain):
    """The mountain's pieces that act, in course order: (name, kind, x, item kind or None)."""
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == mountain)
    return sorted(((i["name"], i["kind"], i["x"], i.get("item")) for i in course["items"] if i["kind"] in VERBS),
                  key=lambda p: p[2])


def check_log(output, pieces):
    """The pieces' lines against the list; answers (failures, the lines as (piece, verb) and the blasts' x)."""
    by_name = {p[0]: p for p in pieces}
    lines = [(name, verb, float(x)) for name, verb, x in LINE.findall(output)]
    blasts = [x for name, verb, x in lines if name.startswith(BLAST) and verb == PLAYED]
    # The rider's debris point throws a fence's debris where it broke through: right after the fence's line.
    failures = ["%s %s at x=%.2f: not within %.1f m past a fence just broken" % (name, verb, x, DEBRIS_REACH)
                for i, (name, verb, x) in enumerate(lines) if name == DEBRIS_POINT and
                not (i and lines[i - 1][1] == "broken" and by_name.get(lines[i - 1][0], ("",) * 2)[1] == "fence"
                     and 0 <= x - lines[i - 1][2] <= DEBRIS_REACH)]
    acted = [(name, verb, x) for name, verb, x in lines if not name.startswith(BLAST) and name != DEBRIS_POINT]
    failures += ["%s %s at x=%.2f: the list places %s" % (name, verb, x, by_name.get(name))
                for name, verb, x in acted if name not in by_name or abs(by_name[name][2] - x) > PLACE_TOLERANCE
                or verb not in VERBS[by_name[name][1]]]
    if failures or not acted:
        return failures or ["no course piece acted"], [], blasts
    names = [name for name, _, _ in acted]
    order = [p[0] for p in pieces]
    first, last = order.index(names[0]), order.index(names[-1])
    wanted = [p[0] for p in pieces[first:last + 1] if p[1] not in OPTIONAL or p[0] in names]
    if names != wanted:
        failures.append("the pieces acted %s; from %s to %s the course holds %s" % (names, names[0], names[-1],
                                                                                  wanted))
    return failures, [(by_name[name], verb) for name, verb, _ in acted], blasts


def check_mix(wav, clips_dir, taken, blasts):
    """An item's sound per item taken, the bonus item's for kind 3, in the order taken; then each blast's."""
    heard_mix = clip_finder.Mix(wav, clips_dir)
    last = len(heard_mix.samples) / heard_mix.per_frame()
    heard = [(at, name) for name in (ITEM_SOUND, BONUS_SOUND, BLAST_SOUND)
             for at in clip_finder.find_all(name, heard_mix, (0, last), MATCHES.get(name, clip_finder.MATCH))]
    got = [name for _, name in sorted(heard)]
    want = [BONUS_SOUND if piece[3] == BONUS_KIND else ITEM_SOUND for piece, _ in taken if piece[1] == "item"]
    want += [BLAST_SOUND] * len(blasts)
    return [] if got == want else ["the mix plays %s, the pieces %s" % (got, want)]


def check_ride(mountain, output, wav, source):
    pieces = course_pieces(source, mountain)
    failures, acted, blasts = check_log(output, pieces)
    if mountain == 11:
        missed = [p[0] for p in pieces if p[1] not in ("coin",) + OPTIONAL and (p, VERBS[p[1]][0]) not in acted]
        failures += ["the ride missed %s" % missed] if missed else []
    else:
        mines = [p[0] for p in pieces if p[1] == "mine"]
        wanted = [(p[0], "exploded") for p in pieces if p[1] == "breakable"][:1] + \
            [(mines[0], "exploded"), (mines[1], "hit")]
        done = [(piece[0], verb) for piece, verb in acted]
        mine = next(p for p in pieces if p[1] == "mine")
        if any(w not in done for w in wanted) or not blasts or abs(blasts[0] - mine[2]) > PLACE_TOLERANCE:
            failures.append("the boosted ride went %s, its blasts at %s; the course's first obstacle and mines %s" % (
                done, blasts, wanted))
        failures += check_shots(os.path.dirname(wav), source)
    if acted:
        failures += check_mix(wav, os.path.join(source, "Audio"), acted, blasts)
    return ["mountain %d: %s" % (mountain, failure) for failure in failures], len(acted), len(pieces)


def main():
    args = shipped_arguments(__doc__, [("--source", {"required": True, "help": "the game's builder source folder"})])
    with concurrent.futures.ThreadPoolExecutor(len(RIDES)) as pool:
        runs = list(pool.map(lambda r: ride(args, *r), RIDES))
    failures, counts = [], []
    for (mountain, _, _, _, _), (output, wav, run_failures) in zip(RIDES, runs):
        ride_failures, acted, placed = check_ride(mountain, output, wav, args.source)
        failures += run_failures + ride_failures
        counts.append("%d: %d of its %d pieces" % (mountain, acted, placed))
    if failures:
        print("\n".join(failures) + "\n(the logs: player.log in %s)" % args.work)
        return 1
    print("the pieces acted in course order where the list places them, heard in the mix: mountain %s" %
          ", ".join(counts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
