#!/usr/bin/env python3
"""The whole race on mountain 14, by taps on the bare shipped Data folder:
scenarios/race.txt (written by race_plan.py) from the title with a player
holding medals on 11 to 13, -seed 1, -audiowav, make play's phone, the
ghost server on 127.0.0.1. Run twice side by side; the two runs' mixes
and screenshots are the same byte for byte. Held from outside:

- the log: the course's line, then in course order (courses.json) the
  first coin, boost pickup A and the first item taken, the pause and its
  resume, the fence broken with the rider's debris after it, the
  breakable's hint, the breakable exploded, the first mine's hint, the
  first mine exploded, the second mine hit (a death by
  a mine, its flash, a restart where the rider's script puts it behind
  the first checkpoint), the pit's hint, a fall into the pit (its flash, the restart
  again), the second mine exploded, a flip with its word and flash, the
  final time and the results; no other death; the ride's lines those the
  plan's ride logged (else the plan is stale); from the first landing
  after the last restart on, the rider's grounded lines as many as the
  uploaded ghost's changes between the air's looks and the ground's;
- the mix (each clip found by clip_finder's matched filter against the
  clip as written):
  each tapped or ridden event's clip (the boosts, the first spin, the
  items and the rider's item clip, the checkpoints passed, the blasts,
  the crashes, the flip, the finish and its fanfare) starting within a
  window of the refresh the plan saw it at; no sample while paused; the
  rider's loop from the first coin to the finish but while paused or dead
  (after a restart at its own pitch again), and stopped once the rider
  rests after the finish; the take-off clip never started again within
  the sound manager's 0.1 s; the mix's peak at most 0.95 with no sample
  at full scale (mix_level);
- the screenshots (their shown logs: what each frame drew): each phase's
  pieces, the boost meter's fill back to full after pickup A; the death
  overlay 10 refreshes after the first death and each hazard's hint
  picture as it stops the ride, each holding its words (white letters
  inside its drawn rectangle); in every
  shot from the start
  to the finish that no flash covers and no death holds, the follow
  camera's rule: the course's ground in view (but in a tapped jump's
  flight, some 30 m over the ground) and, but while the camera catches
  up after a restart, the rider's box 40 pixels tall at least, inside the
  middle half of the width;
- the preferences: one death by a mine and one by a fall, the coins grown
  by the coins taken, a best time on 14;
- the server: the uploaded ghost reads back (the reference LZF decoder)
  with a sample a step; on the flat lead-in each sample's height over the
  ground path is the rider's ride height within the suspension's travel,
  and the medal ghosts of 14 ride at that height.

    race_whole_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import concurrent.futures
import filecmp
import json
import os
import re
import resource
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))

import clip_finder  # noqa: E402
import course_pieces_check  # noqa: E402
import game_run  # noqa: E402
import lzf_reference  # noqa: E402
import mix_level  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from course_pieces_check import PLAYER, ground_drawn, rider_box  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from play_check import run_shipped, shipped_arguments, stored_best_times  # noqa: E402
from race_rider import RIDE_HEIGHT, SUSPENSION_TRAVEL  # noqa: E402
from content_check import surface_at  # noqa: E402
from first_frame_check import read_png_pixels  # noqa: E402
import hud_race_check  # noqa: E402  (the final time, by its text colour)
from tour_check import save_members, stored_documents  # noqa: E402

MOUNTAIN = 14
SCENARIO = os.path.join(HERE, "scenarios", "race.txt")
REGENERATE = "regenerate the race plan (race_plan.py)"
ROLES = {"ghosts.upload": "ghosts/upload", "ghosts.upload.local": "ghosts/upload-local"}
REFRESH_RATE = 60.0
NOTED = re.compile(r"^#@ (\d+) (.*)$", re.M)
SHOT = re.compile(r"^(\d+)\s+screenshot (\S+)\.png", re.M)
TAP = re.compile(r"^(\d+)\s+tap 1 \d+ \d+\s+# (.*)$", re.M)
END = re.compile(r"^(\d+)\s+quit$", re.M)


def scenario():
    """race.txt's noted lines, screenshots {name: frame}, taps [(frame, what)] and last refresh."""
    with open(SCENARIO, encoding="utf-8") as f:
        text = f.read()
    noted = [(int(frame), line) for frame, line in NOTED.findall(text)]
    shots = {name: int(frame) for frame, name in SHOT.findall(text)}
    taps = [(int(frame), what) for frame, what in TAP.findall(text)]
    return noted, shots, taps, int(END.search(text).group(1))


def run_race(args, number, end):
    """One race in WORK/run-N with its own server: (its log, its folder, failures)."""
    work = os.path.join(args.work, "run-%d" % number)
    sandbox = os.path.join(work, "sandbox")
    os.makedirs(work)
    saved_players.write(sandbox, [PLAYER], PLAYER["id"])
    server = GameServer(os.path.join(work, "server"))
    try:
        endpoints = server.endpoints_file(work, ROLES)
        code, output = run_shipped(args, SCENARIO, end + 1, sandbox, folder=work,
                                   options=("-audiowav", os.path.join(work, "mix.wav")),
                                   env={"VELTO_SERVICE_ENDPOINTS": endpoints})
    finally:
        server.stop()
    failures = ["the player exited with %d" % code] if code else []
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    return output, work, failures


def course(source):
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        return next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)


def pieces(course_entry):
    """The course's pieces by kind, in course order: [(name, x, item kind or None)]."""
    found = {}
    for item in sorted(course_entry["items"], key=lambda i: i["x"]):
        found.setdefault(item["kind"], []).append((item["name"], item["x"], item.get("item")))
    return found


def restart_x(placed):
    """Where a restart behind the first checkpoint puts the rider (the rider's script's distance)."""
    with open(os.path.join(ROOT, "game", "scripts", "Rider", "VornController.cs"), encoding="utf-8") as f:
        behind = float(re.search(r"RestartBehindCheckpoint = ([\d.]+)f;", f.read()).group(1))
    return placed["checkpoint"][0][1] - behind


def wanted_lines(course_entry, placed):
    """The lines the race must log, in order: (what, pattern)."""
    coin, pickup, item = placed["coin"][0], placed["pickupA"][0], placed["item"][0]
    fence, breakable = placed["fence"][0], placed["breakable"][0]
    first_mine, second_mine = placed["mine"][:2]
    restart = r"VornController: restarted at x=%.2f " % restart_x(placed)

    def piece(name, verb):
        return r"CoursePiece: %s %s at x=" % (re.escape(name), verb)

    def hint(kind):
        return r"HintPanel: hint %s at frame \d+$" % kind
    return [
        ("the course", r"LevelBuilder: building the course %s$" % course_entry["resource"]),
        ("the first coin", piece(coin[0], "taken")), ("boost pickup A", piece(pickup[0], "taken")),
        ("the first item", piece(item[0], "taken")),
        ("the pause", r"PauseButton: paused$"), ("the resume", r"PauseButton: resumed$"),
        ("the fence", piece(fence[0], "broken")), ("the fence's debris", piece("DebrisPoint", "spawned")),
        ("the breakable's hint", hint("Break")), ("the breakable", piece(breakable[0], "exploded")),
        ("the mine's hint", hint("Mine")), ("the first mine", piece(first_mine[0], "exploded")),
        ("the second mine", piece(second_mine[0], "hit")), ("the mine's death", r"VornController: died Blown "),
        ("its flash", r"ScreenFlash: flash at frame \d+$"), ("the restart", restart),
        ("the pit's hint", hint("Pit")), ("the pit's death", r"VornController: died Fallen "), ("its flash", r"ScreenFlash: flash at frame \d+$"),
        ("the restart after the pit", restart), ("the second mine again", piece(second_mine[0], "exploded")),
        ("a flip", r"VornController: flip 1$"), ("its word", r"WordBurst: [A-Z]+$"),
        ("its flash", r"ScreenFlash: flash at frame \d+$"),
        ("the final time", r"FinalTimeLabel: shows \d+:\d\d\.\d\d$"), ("the results", r"RunResults: "),
    ]


def check_log(output, course_entry, placed, noted):
    """The wanted lines in order; the ride's noted lines are the plan's (else the plan is stale)."""
    lines = output.splitlines()
    failures, at = [], 0
    for what, pattern in wanted_lines(course_entry, placed):
        found = next((i for i in range(at, len(lines)) if re.match(pattern, lines[i])), None)
        if found is None:
            failures.append("the log: no %s (/%s/) after line %d; %s" % (what, pattern, at, REGENERATE))
            break
        at = found + 1
    ridden = [line for line in lines if line.startswith(NOTED_PREFIXES)]
    if ridden != [line for _, line in noted]:
        first = next(i for i, (a, b) in enumerate(zip(ridden + [None], [l for _, l in noted] + [None])) if a != b)
        failures.append("the ride's line %d is %r where the plan rode %r: %s" % (
            first, (ridden + [None])[first], ([l for _, l in noted] + [None])[first], REGENERATE))
    deaths = re.findall(r"^VornController: died (\w+)", output, re.M)
    if deaths != ["Blown", "Fallen"]:
        failures.append("the log: the deaths %s, not one by the second mine and one in the pit" % deaths)
    fell = re.search(r"^VornController: died Fallen at x=(\S+)$", output, re.M)
    pit = placed["pit"][0][1]
    if fell and float(fell.group(1)) < pit:
        failures.append("the log: the rider fell at x=%s, before the pit at %.1f" % (fell.group(1), pit))
    return failures


CHECKPOINT_FLAG = "Flag"        # a checkpoint's flag: its object (its sprite waves through frames)
WORD_BURST = "WordBurst"        # the word burst: its object (a skeleton of letters)
# Each phase's screenshots and the looks (shown_log.looks) that must show in
# one of them at least: all of the first group, one of each other group.
PHASES = [
    (("countdown",), (), (("Count3", "Count2", "Count1", "CountGo"),)),
    (("coin",), ("coin-panel",), ()),
    (("paused",), ("pause-panel", "play"), ()),
    (("resumed",), ("pause",), ()),
    (("hint-Break",), ("hint-Break",), ()),
    (("breakable",), ("Breakable",), ()),
    (("hint-Mine",), ("hint-Mine",), ()),
    (("hint-Pit",), ("hint-Pit",), ()),
    (("breakable-debris",), ("BreakableDebris",), ()),
    (("blast-5", "blast-10", "blast-15"), (), (("Blast0", "Blast1", "Blast2", "Blast3"),)),
    (("mine-death",), ("death-overlay",), ()),
    (("mine-death-late",), ("death-overlay",), (("death-a-1", "death-a-2"), ("death-b-1", "death-b-2"))),
    (("restarted-10", "restarted-25", "restarted-40", "restarted-60"), (CHECKPOINT_FLAG,), ()),
    (("pit-death-late",), ("death-overlay",), ()),
    (("word-burst-6", "word-burst-20", "word-burst-40"), (WORD_BURST, "flash"), ()),
    (("finish",), ("final-time",), ()),
    (("results",), ("results-clock", "results-time", "results-status"), ()),
]
ABSENT = {"resumed": ("pause-panel", "play"), "paused": ("pause",)}
# The pictures that say what to do in words (white letters over ink): the
# shot 10 refreshes after the first death, and each hazard's hint as it
# stops the ride; the white pixels each picture's rectangle must hold.
WORDED = [("mine-death", "death-overlay"), ("hint-Break", "hint-Break"), ("hint-Mine", "hint-Mine"),
          ("hint-Pit", "hint-Pit")]
WHITE, WORD_PIXELS = 235, 100
FILL_LOOK, FULL_SHOT, BEFORE_SHOT, AFTER_SHOT = "boost-fill", "countdown", "before-pickup", "after-pickup"
FILL_SPENT = 0.9               # the fill before the pickup is at most this much of the full one
FILL_TOLERANCE = 6             # pixels the fill given back may differ from the full one
FLASH_FRAMES = 36              # the screen flash covers the view for 0.6 s
CATCH_UP_FRAMES = 120          # the follow camera's catching up after a restart
TAKE_OFF = 10                  # refreshes from a jump's tap to its leaving the ground


def shown(work, shot):
    """Each look's drawn pixels in the shot (its shown log), the final time's by its text colour."""
    path = os.path.join(work, shot + ".png")
    width, height = shown_log.png_size(path)
    found = shown_log.looks(shown_log.of_shot(path) or [], width, height)
    found[hud_race_check.FINAL_TIME_PIECE] = hud_race_check.count(path, hud_race_check.final_time_colour())
    return found


def check_phases(work):
    failures = []
    for names, every, groups in PHASES:
        counts = [shown(work, name) for name in names]
        seen = {look for count in counts for look, n in count.items() if n >= course_pieces_check.MARKER_PIXELS}
        missing = [look for look in every if look not in seen]
        missing += ["one of %s" % (group,) for group in groups if not seen.intersection(group)]
        if missing:
            failures.append("the shots %s show no %s" % (", ".join(names), ", ".join(missing)))
        for name, count in zip(names, counts):
            failures += ["the shot %s shows %s" % (name, look) for look in ABSENT.get(name, ())
                         if count.get(look, 0) >= course_pieces_check.MARKER_PIXELS]
    failures += check_words(work)
    fill = {name: shown(work, name).get(FILL_LOOK, 0) for name in (FULL_SHOT, BEFORE_SHOT, AFTER_SHOT)}
    if not (fill[BEFORE_SHOT] <= FILL_SPENT * fill[AFTER_SHOT] and
            abs(fill[AFTER_SHOT] - fill[FULL_SHOT]) <= FILL_TOLERANCE):
        failures.append("the boost meter's fill: %d pixels full, %d before pickup A, %d after: the pickup did not "
                        "give back the fifth the boost spent" % (fill[FULL_SHOT], fill[BEFORE_SHOT], fill[AFTER_SHOT]))
    return failures


def check_words(work):
    """Each WORDED picture holds its words: white pixels inside its drawn rectangle."""
    failures = []
    for shot, look in WORDED:
        path = os.path.join(work, shot + ".png")
        pixels = read_png_pixels(path)
        white = 0
        for entry in shown_log.of_sprite(shown_log.of_shot(path) or [], look):
            x, y, w, h = (int(round(v)) for v in entry["rect"])
            white += int(numpy.count_nonzero((pixels[max(y, 0):y + h, max(x, 0):x + w, :3] >= WHITE).all(axis=2)))
        if white < WORD_PIXELS:
            failures.append("the shot %s: %s holds %d white pixels, not the %d of its words or more" % (
                shot, look, white, WORD_PIXELS))
    return failures


def check_camera(work, course_entry, shots, taps, noted, output):
    """The follow camera's rule on every shot from the run's start to the
    finish that no flash covers and that is not between a death and its
    restart: the course's ground in view (but in a tapped jump's flight,
    which rises some 30 m over the ground: no view 40 rider pixels tall
    holds both) and, but while the camera catches up after a restart, the
    rider's box tall enough and inside the middle half (the shown logs)."""
    flashes = [int(f) for f in re.findall(r"^ScreenFlash: flash at frame (\d+)$", output, re.M)]
    deaths = [frame for frame, line in noted if line.startswith("VornController: died ")]
    restarts = [frame for frame, line in noted if line.startswith("VornController: restarted ")]
    # A tapped jump's flight: from its tap to the next landing (the air line) or death.
    ends = [frame for frame, line in noted if line.startswith((LANDED, "VornController: died "))]
    flights = [(tap, next((f for f in ends if f > tap + TAKE_OFF), tap)) for tap, what in taps
               if what.startswith("jump zone") and "restart" not in what and not what.endswith("spin")]
    start, finish = shots[FULL_SHOT], next(frame for frame, line in noted if line.startswith("FinalTimeLabel: "))
    failures, held = [], 0
    for name, frame in sorted(shots.items(), key=lambda s: s[1]):
        if not start <= frame <= finish or any(f <= frame < f + FLASH_FRAMES for f in flashes) or \
                any(d <= frame <= r for d, r in zip(deaths, restarts)):
            continue
        held += 1
        path = os.path.join(work, name + ".png")
        width, height = shown_log.png_size(path)
        flying = any(tap <= frame <= landed for tap, landed in flights)
        if not flying and ground_drawn(path, course_entry["world"]) < course_pieces_check.MARKER_PIXELS:
            failures.append("the camera: %s shows none of the course's ground" % name)
        if any(r <= frame < r + CATCH_UP_FRAMES for r in restarts):
            continue           # the camera still catches up with the rider
        rider = rider_box(path)
        if rider is None:
            failures.append("the camera: %s draws no wheel of the rider" % name)
            continue
        x, box = rider
        if box < course_pieces_check.MIN_RIDER_PIXELS * height / course_pieces_check.STANDARD_HEIGHT or \
                not width / 4.0 <= x <= 3 * width / 4.0:
            failures.append("the camera: %s shows the rider at x %.0f of %d, its box %.0f pixels tall" % (
                name, x, width, box))
    return failures, held


def check_preferences(sandbox, output):
    """One death by a mine and one by a fall; the coins grown by those taken; a best time on 14."""
    members = save_members()
    document = stored_documents(sandbox)[PLAYER["id"]]
    deaths = {int(row[members["Kind"]]): row[members["Count"]] for row in document[members["Counters"]]}
    taken = len(re.findall(r"^CoursePiece: Coin\d+ taken at", output, re.M))
    times, _ = stored_best_times(sandbox)
    failures = []
    if deaths != {1: 1, 2: 1}:
        failures.append("the preferences count the deaths %s, not kind 1: 1 and kind 2: 1" % deaths)
    if document[members["Coins"]] != PLAYER.get("coins", 0) + taken:
        failures.append("the preferences hold %s coins; the run took %d" % (document[members["Coins"]], taken))
    if MOUNTAIN not in times.get(PLAYER["id"], {}):
        failures.append("the preferences hold no best time on %d: %s" % (MOUNTAIN, times))
    return failures


def ghost_places(samples):
    """The ghost's samples with the fields the format leaves out filled in."""
    full, held = [], {}
    for sample in samples:
        held.update(sample)
        full.append(dict(held))
    return full


def ride_heights(samples, path):
    """Each lead-in sample's height over the ground path."""
    return [s["y"] - surface_at(path, s["x"]) for s in ghost_places(samples) if s["x"] <= 0.0]


def check_server(work, source, course_entry):
    """The uploaded ghost: a sample a step, riding the lead-in at the ride
    height within the suspension's travel, as the medal ghosts of 14 do."""
    path = os.path.join(work, "server", "ghost-%d-%d-%d.lzf" % (PLAYER["id"], MOUNTAIN // 10 - 1, MOUNTAIN))
    if not os.path.exists(path):
        return ["the server: no ghost of the run was uploaded"]
    with open(path, "rb") as f:
        samples = json.loads(lzf_reference.decompress(f.read(), 1 << 26).decode("utf-8"))
    failures = []
    steps = [sample["s"] for sample in samples]
    if steps != list(range(len(steps))):
        failures.append("the server: the uploaded ghost's steps are not 0, 1, 2, ... (%d samples)" % len(steps))
    ghosts = {"the run's ghost": samples}
    for name in sorted(os.listdir(os.path.join(source, "Ghosts"))):
        if name.startswith("mountain%d_" % MOUNTAIN):
            with open(os.path.join(source, "Ghosts", name), encoding="utf-8") as f:
                ghosts[name[:-len(".json")]] = json.load(f)
    for name, ghost in ghosts.items():
        heights = ride_heights(ghost, course_entry["path"])
        off = [h for h in heights if abs(h - RIDE_HEIGHT) > SUSPENSION_TRAVEL]
        if not heights or off:
            failures.append("the server: %s rides the lead-in at %s over the ground, not %.2f within %.2f" % (
                name, ["%.2f" % h for h in (off or heights)[:5]], RIDE_HEIGHT, SUSPENSION_TRAVEL))
    return failures


def check_grounded(work, output):
    """From the rider's first landing after the last restart on (the log's
    air line, the ghost's first change from an air look to a ground one;
    the drop from the restart's place comes before the recorder runs), the
    rider's grounded lines are as many as the uploaded ghost's changes
    between the air's looks and the ground's."""
    path = os.path.join(work, "server", "ghost-%d-%d-%d.lzf" % (PLAYER["id"], MOUNTAIN // 10 - 1, MOUNTAIN))
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        samples = ghost_places(json.loads(lzf_reference.decompress(f.read(), 1 << 26).decode("utf-8")))
    # The ghost goes on from where the restart put the rider: its last step back.
    last = max(i for i in range(1, len(samples)) if samples[i]["x"] < samples[i - 1]["x"] - 1.0)
    air = air_looks()
    flying = [s["n"] in air for s in samples[last:]]
    landed = next((i for i in range(1, len(flying)) if flying[i - 1] and not flying[i]), len(flying))
    changes = sum(1 for a, b in zip(flying[landed:], flying[landed + 1:]) if a != b)
    after = output[output.rindex("VornController: restarted at "):]
    after = after[after.find(LANDED):] if LANDED in after else ""
    lines = after.count("CharacterSounds: flag ")
    if lines != changes:
        return ["the log: %d grounded lines from the first landing after the last restart, the ghost %d changes "
                "between air and ground" % (lines, changes)]
    return []


LANDED = "VornController: air "      # logged as the rider lands


def air_looks():
    """The rider's animations in the air (the animator's names for them)."""
    with open(os.path.join(ROOT, "game", "scripts", "Rider", "VornAnimator.cs"), encoding="utf-8") as f:
        names = dict(re.findall(r'public const string (\w+) = "([^"]*)";', f.read()))
    return [names[n] for n in ("takeOffName", "airLoopName", "spinForwardStartName", "spinForwardLoopName",
                               "spinBackStartName", "spinBackLoopName")]


EARLY, LATE = 4, 40            # refreshes a clip may start before and after its event
# The matched filter's least match a clip reaches at its event over the
# race's music, loops and the clips it sounds with: 0.34 and up for most
# (the spin and the flip, played at a third and a half, among them); the
# crash's tumble under the blast 0.29, the bonus coin (at a fifth) 0.28.
# Where a clip does not play it matches 0.24 at the most over the whole
# ride, and the windows are short. The checkpoint's whoosh, under a blast,
# a boost and a landing at the first, matches 0.18 there and 0.11 at the
# most where it does not play; its chime, under the first mine's blast three
# refreshes on, 0.30.
MATCHES = {"Effect40": 0.25, "SpinLeft": 0.25, "Flip": 0.25, "RiderItem": 0.25, "RiderBonusItem": 0.25,
           "PickupBonus": 0.2, "Effect32": 0.16, "Effect04": 0.25}
EFFECT_MATCH = 0.3
LOOP_EVERY = 30                # the rider's loop is looked for every half second
LOOP_GAIN = 0.25               # its volume, 0.5 to 0.7 as it plays; near 0 at another pitch or none
PAUSE_CLICK = 20               # the pause button's click may sound this long after its tap


def heard_events(noted, taps, placed, clips):
    """(what, clip, refresh) of each event the mix must hold, in order: the
    taps' at the tap (a zone acts as it is touched), the others' at the
    refresh the plan's ride logged them."""
    kinds = {name: kind for name, _, kind in placed["item"]}
    rider = {c["field"]: c["name"] for c in clips if c["kind"] == "rider"}
    events = [(what, "Boost", frame) for frame, what in taps if what.startswith("boost zone")]
    spins = [frame for frame, what in taps if what == "jump zone: spin"]
    events.append(("the first spin", "SpinLeft", spins[0]))
    for frame, line in noted:
        taken = re.match(r"CoursePiece: (\S+) taken", line)
        if taken and taken.group(1) in kinds:
            bonus = kinds[taken.group(1)] == BONUS_KIND
            events.append((taken.group(1), "PickupBonus" if bonus else "Pickup", frame))
            events.append((taken.group(1), rider["item3Clip" if bonus else "otherItemClip"], frame))
        if re.match(r"CoursePiece: Checkpoint\d+ passed", line):
            events += [(line, clip, frame) for clip in CHECKPOINT_CLIPS]
        if re.match(r"CoursePiece: Mine\d+ exploded", line):
            events.append((line, "Effect15", frame))
        if line.startswith("VornController: died "):
            events += [(line, clip, frame) for clip in CRASH_CLIPS]
        if line == "VornController: flip 1":
            events.append((line, "Flip", frame))
        if line.startswith("FinalTimeLabel: "):
            events += [(line, clip, frame) for clip in FINISH_CLIPS]
    return sorted(events, key=lambda e: e[2])


BONUS_KIND = 3
CRASH_CLIPS = ("Effect39", "Effect40")
FINISH_CLIPS = ("Effect30", "Effect31", "FinishFanfare")
CHECKPOINT_CLIPS = ("Effect32", "Effect04")
LOOP_CLIP = "RiderLoopA"


def check_mix(work, source, noted, taps, placed):
    """Each event's clip near its refresh, the pause silent, the rider's loop; (failures, the clips heard)."""
    clips_dir = os.path.join(source, "Audio")
    with open(clip_finder.listing_path(clips_dir), encoding="utf-8") as f:
        clips = json.load(f)["clips"]
    mix = clip_finder.Mix(os.path.join(work, "mix.wav"), clips_dir)
    failures = []
    events = heard_events(noted, taps, placed, clips)
    least = {}
    for what, clip, frame in events:
        match = clip_finder.best_match(clip, mix, (frame - EARLY, frame + LATE))
        least[clip] = min(least.get(clip, 1.0), match)
        if match < MATCHES.get(clip, EFFECT_MATCH):
            failures.append("the mix: no %s for %s at refresh %d (its best match %.2f)" % (clip, what, frame, match))
    print("the mix: each clip's least match at its events: %s" % ", ".join(
        "%s %.2f" % item for item in sorted(least.items())))
    pause, resume = [frame for frame, what in taps if what.startswith("the pause button")]
    per = mix.per_frame()
    held = mix.stereo[int((pause + PAUSE_CLICK) * per):int((resume - 2) * per)]
    if not len(held) or abs(held).max() != 0.0:
        failures.append("the mix: the pause is not silent (peak %.6f)" % (abs(held).max() if len(held) else 1.0))
    # The rider's loop from the first coin to the finish, at its own pitch
    # after each restart too: played at its volume every half second but
    # where the pause, a death or the finish winds it down.
    start = next(frame for frame, line in noted if line.startswith("CoinCounter: "))
    finish = next(frame for frame, line in noted if line.startswith("FinalTimeLabel: "))
    deaths = [frame for frame, line in noted if line.startswith("VornController: died ")]
    restarts = [frame for frame, line in noted if line.startswith("VornController: restarted")]
    loop_frames = len(mix.template(LOOP_CLIP)) / per
    stopped = [(pause, resume)] + list(zip(deaths, restarts))
    quiet = [frame for frame in range(start, int(finish - 2 * loop_frames), LOOP_EVERY)
             if not any(stop - 2 * loop_frames <= frame <= go + LOOP_EVERY for stop, go in stopped) and
             clip_finder.loop_gain(LOOP_CLIP, mix, frame) < LOOP_GAIN]
    if quiet:
        failures.append("the mix: the rider's loop is not heard at refreshes %s" % quiet)
    failures += check_loop_stops(mix, finish)
    failures += check_take_offs(mix, (start, finish))
    failures += mix_level.level_failures(mix)
    return failures, len(events)


LOOP_STOPPED = 0.05            # the loop's gain once stopped: its projection on what else sounds
REST_FRAMES = 300              # the rider rests within 5 s of the finish


def check_loop_stops(mix, finish):
    """The rider's loop, heard up to the finish (check_mix), is stopped once
    the rider rests: from REST_FRAMES after the finish to the mix's end it
    is heard no more."""
    end = int(len(mix.samples) / mix.per_frame() - 2 * len(mix.template(LOOP_CLIP)) / mix.per_frame())
    at_finish = clip_finder.loop_gain(LOOP_CLIP, mix, finish)
    after = [(frame, clip_finder.loop_gain(LOOP_CLIP, mix, frame))
             for frame in range(finish + REST_FRAMES, end, LOOP_EVERY)]
    print("the mix: the rider's loop at %.2f at the finish, at %s from %d refreshes after it" % (
        at_finish, "none" if not after else "%.2f at most" % max(g for _, g in after), REST_FRAMES))
    failures = []
    if not after:
        failures.append("the mix ends %d refreshes after the finish: no time to hear the loop stop" % (end - finish))
    failures += ["the mix: the rider's loop still plays at refresh %d (gain %.2f), %d after the finish" % (
        frame, gain, frame - finish) for frame, gain in after if gain >= LOOP_STOPPED][:3]
    return failures


# The take-off's whoosh over the ride's music and rolling matches 0.25 and
# up (56 starts on the race, the closest 7 refreshes apart); a start over
# the clip still playing is found a refresh on.
TAKE_OFF_CLIP, TAKE_OFF_MATCH = "TakeOff", 0.25
# The sound manager's rule: an unforced effect does not start again within
# 0.1 s of its last start (less its half-refresh slack).
RESTART_FRAMES = 0.1 * clip_finder.FRAME_RATE - 0.5


def check_take_offs(mix, ride):
    """The take-off clip, asked at every ground contact's change, starts no
    more often than the sound manager's rule lets it: two starts are at
    least RESTART_FRAMES apart (found a refresh apart, over each other)."""
    starts = clip_finder.find_all(TAKE_OFF_CLIP, mix, ride, TAKE_OFF_MATCH, spacing=1)
    close = [(a, b) for a, b in zip(starts, starts[1:]) if b - a < RESTART_FRAMES]
    print("the mix: %d take-off clips over the ride, the closest %.1f refreshes apart" % (
        len(starts), min([b - a for a, b in zip(starts, starts[1:])] or [0.0])))
    if close:
        return ["the mix: the take-off clip starts again within 0.1 s at refreshes %s" % [
            "%.1f-%.1f" % pair for pair in close]]
    return []


# The noted lines race.txt holds (the plan's NOTED), in the ride's order.
NOTED_PREFIXES = ("CoursePiece: ", "VornController: ", "PauseButton: ", "ScreenFlash: ", "WordBurst: ",
                  "FinalTimeLabel: shows ", "CoinCounter: ", "HintPanel: ")


def main():
    args = shipped_arguments(__doc__, [("--source", {"required": True, "help": "the game's builder source folder"})])
    noted, shots, taps, end = scenario()
    entry = course(args.source)
    placed = pieces(entry)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        runs = list(pool.map(lambda n: run_race(args, n, end), (1, 2)))
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cost = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    (output, work, failures), (_, again, second) = runs
    failures += ["second run: %s" % f for f in second]
    failures += same_runs(work, again, shots)
    failures += check_log(output, entry, placed, noted)
    failures += check_phases(work)
    camera, held = check_camera(work, entry, shots, taps, noted, output)
    failures += camera
    failures += check_preferences(os.path.join(work, "sandbox"), output)
    failures += check_server(work, args.source, entry)
    failures += check_grounded(work, output)
    mix, heard = check_mix(work, args.source, noted, taps, placed)
    failures += mix
    if failures:
        print("\n".join(failures) + "\n(the logs: player.log in %s)" % args.work)
        return 1
    print("the race on mountain %d: its lines in order, %d clips heard, %d phases' shots, the camera on %d shots, "
          "the preferences and the uploaded ghost as the course says; the two runs the same, %.1f s of processor "
          "time" % (MOUNTAIN, heard, len(PHASES), held, cost))
    return 0


def same_runs(first, second, shots):
    """The two runs' mixes and screenshots, byte for byte."""
    names = ["mix.wav"] + ["%s.png" % name for name in sorted(shots)]
    return ["the two runs' %s differ" % name for name in names
            if not filecmp.cmp(os.path.join(first, name), os.path.join(second, name), shallow=False)]


if __name__ == "__main__":
    sys.exit(main())
