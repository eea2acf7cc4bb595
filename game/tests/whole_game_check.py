#!/usr/bin/env python3
"""The whole game, headless, from the game's own Data folder: the player
runs game/tests/scenarios/whole-game.txt (taps on the screens' buttons at
their design places) with the services pointed at the loopback test
server and its seed data, the bot riding the mountain the selection
picks. Held to outside oracles:
- BuildSettings (read by tools/read-serialized-files) lists every level a
  script loads: names.json's levels and the scene names of the scripts'
  literals;
- the levels load in the expected order (the WholeGame probe's log);
- each screen's screenshot (taken by the probe a fixed count of frames
  after its load) shows every panel (its shown log: from the device's
  sprites, at its layout's rectangle) and the labels where Python puts
  them from
  game/content/screens/*.json, on a 1x and a 2x device (the path goes
  on from the results by taps: SCORES, the leaderboard's MENU, SHOP and
  DONE, PLAYERS and LIST to the roster); then the screens a single new
  player cannot reach (the ending, the credits, the worlds, the wheel)
  by the tour's second phase, its taps on its two saved players, on both
  devices; the probes load no level (probe_loads_check); a rider a
  layout places shows a board colour of the skeleton document under its
  root; the shop, tapped through its touch reader (two classes' next
  items into the cart), shows the cart's rows at their places with the
  products' names and prices, the total and the item info from the products text
  and the preferences file;
- the results' medal icons: the run's shows the medal Python's rule gives
  the run's logged time, in that medal's colour of the layout, the best
  time's (none yet) hides; the world carousel opens with the typed
  player's name and subtitle, and a tap on its NEXT slides a screen on,
  to the second card;
- run preparation fetches the roster entries of the two rivals the
  server is seeded with (their records and ghosts made here in its
  formats, the ghosts along the course's path) and downloads their ghosts;
  the race holds them and the medal ghosts, and uploads the run's ghost,
  which reads back as the format's array up to the logged time;
- the race HUD's progress bar, in the race's and the results'
  screenshots: the bar, a marker per runner, the player's head at
  the fraction of the course ridden (the logged x before the start, the
  finish on the results), and the results' place text and badge showing
  the place the run's time earns against the ghosts' arrival times;
- the race's pause button at its design size and margin from the view's
  top left on both devices (design pixels, as the rest of the HUD);
- the mix (-audiowav, clip_finder's matched filter): the title plays its
  piece, every screen its music all the while it shows, the race its
  world's pieces by the music zones; the mix peaks at 0.95 at most, no
  sample at full scale, the ride's RMS between -24 and -12 dBFS, and the
  results play their sound;
- a second run on the first device logs the same lines (less clocked
  ones) and writes the same screenshots, byte for byte.
"""

import argparse
import functools
import json
import os
import re
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import clip_finder  # noqa: E402
import mix_level  # noqa: E402
import content_check  # noqa: E402  (the screenshot check, the devices, the jump plan, the dump)
import game_run  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from bootstrap_check import MODELS  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from menu_screens_check import percent  # noqa: E402  (the completion rule over best times)
from world_check import THRESHOLDS, medal_for  # noqa: E402
import lzf_reference  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
import shown_names  # noqa: E402  (what a label shows of a long name)
import shown_texts  # noqa: E402  (what the shop shows of a product key)
from roster_check import PLAYER_77  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import ghosts  # noqa: E402  (the ghost format, as the medal ghosts are written)
import make_content  # noqa: E402  (the race HUD's progress bar's places)
import race_hud  # noqa: E402  (the pause button's size and margin)
import screen_scripts  # noqa: E402  (the medals' sprite names)
from rider import tint as rider_tint  # noqa: E402  (the award badge's pictures' colours)
from lzma_check import time_text  # noqa: E402  (the time texts' format)
from hud_check import f32  # noqa: E402

SCENARIO = os.path.join(HERE, "scenarios", "whole-game.txt")
SCRIPTS = os.path.join(ROOT, "game", "scripts")
LEVEL_LINE = re.compile(r"^WholeGame level=(\S+) frame=(\d+)", re.M)
SHOT_LINE = re.compile(r"^WholeGame (shot|completion)=(\S+)", re.M)
SHOT_FRAME = re.compile(r"^WholeGame shot=(\S+) frame=(\d+)", re.M)
TITLE_MUSIC = "Title"             # the clip the title plays (sounds.json)
MISSING_SCRIPT = re.compile(r"^.*(?:referenced script on this Behaviour is missing|"
                            r"different serialization layout).*$", re.M)
SCENE_LITERAL = re.compile(r"const string (\w*Scene) = \"(\w+)\"")
# The path through the game the scenario takes.
EXPECTED = ["Title", "Menu", "Creation", "Menu", "Mountains", "Preparation", "Race", "Leaderboard", "Menu", "Shop",
            "Menu", "Roster"]
# The screens a single new player cannot reach (the worlds need a second
# player's roster row, the ending gold on every mountain) are reached by
# the tour's second phase, on its two saved players, as far as the wheel:
# its taps, its preferences, the probe riding along.
SECOND_SCENARIO = os.path.join(HERE, "scenarios", "tour-b.txt")
SECOND_FRAMES = 3900
SECOND = ["Title", "Menu", "Race", "Ending", "Credits", "Menu", "Roster", "Worlds", "Mountains", "Menu", "Wheel"]
SECOND_CHECKED = ("Ending", "Credits", "Worlds", "Wheel")   # the screens the first path has not shown
TOUR_DELAY = 30                   # frames from a screen's load to its screenshot, where SHOT_DELAYS gives none
# The carousel's NEXT, tapped a few frames after its load, and the later
# screenshot that waits for the card's slide (0.5 s) to end.
CAROUSEL_DELAY = 225
CAROUSEL_STEP = 1024              # design pixels from one card to the next: a screen a card
RESULTS = "Results"               # the results' screenshot, of the overlay on the race
# Frames from a level's load to its screenshot: the title's intro and the
# menu's slide take their time.
SHOT_DELAYS = {"Title": 240, "Menu": 320, "Creation": 20, "Mountains": 40, RESULTS: 150, "Roster": 150}
# The second phase's: the worlds once the tour's NEXT has slid a card on.
SECOND_DELAYS = {"Title": 240, "Menu": 320, "Worlds": CAROUSEL_DELAY}
COMPLETION = ("Menu", "menu-player")   # the level and the widget of the completion text
OFF_WITHOUT_PLAYER = ("menu-shop", "menu-players")   # the menu's buttons 1 and 2
# The buttons a screen opens switched off: the shop's buy (the cart is
# empty) and add (the item shown first is the one the player wears). The
# shop is tapped before its screenshot: what its taps leave switched off
# is worked out from the products and the preferences (shop_expected).
OFF_AT_OPENING = {"Shop": ("shop-buy", "shop-add")}
MOUNTAIN = 11                     # the mountain the selection opens on
FRAMES = 6980
ROLES = {"players.register": "players/register", "players.update": "players/update",
         "players.fetch": "players/fetch/", "ghosts.download": "ghosts/download/",
         "scores.submit": "scores/submit/", "scores.fetch": "scores/fetch/", "catalogue.products": "catalogue",
         "ghosts.upload": "ghosts/upload", "ghosts.upload.local": "ghosts/upload-local"}
CATALOGUE_SAME = "unchanged"      # the catalogue server's answer when the shipped catalogue is current
# The leaderboard's list the score server gives (the tabs open on it): the
# times above the player's and below, none of them the player's own.
BOARD_FILE = "board.json"
BOARD = {"above": [{"id": 21, "time": 31.5}, {"id": 22, "time": 33.25}], "below": [{"id": 23, "time": 95.75}]}
ROWS_LINE = re.compile(r"^WholeGame rows=(\d+)$", re.M)
# A worker's job reports its end on the next frame that looks, before or
# after the lines of other objects: the race's ghost upload compresses on
# a worker while the results ask for the rank.
JOB_DONE = re.compile(r"^JsonJob: done$")


def scene_names():
    """Every level a script names: names.json's Levels and the scene literals."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        names = json.load(f)
    wanted = set(names["Levels"].values()) | {names["Bootstrap"]["FirstLevel"]}
    for folder, _, files in os.walk(SCRIPTS):
        for name in files:
            if name.endswith(".cs"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    wanted |= {text for _, text in SCENE_LITERAL.findall(f.read())}
    return wanted


def check_levels(args):
    files = content_check.dump(args.data)
    settings = next(o for f in files for o in f["objects"]
                    if os.path.basename(f["path"]) == "mainData" and o["className"] == "BuildSettings")
    levels = [os.path.splitext(os.path.basename(level))[0] for level in settings["levels"]]
    failures = ["BuildSettings: the level %r a script loads is listed %d times" % (name, levels.count(name))
                for name in sorted(scene_names()) if levels.count(name) != 1]
    return failures


# The probes the check places on the bootstrap's object (none loads a
# level: probe_loads_check holds them to it).
PROBES = ("WholeGame", "ContentRun", "ProgressSeed")


def probe_variant(args, work):
    """The game's sources with the WholeGame and ContentRun probes on the
    bootstrap's object, built into a Data folder of their own."""
    source = os.path.join(work, "source")
    shutil.rmtree(source, ignore_errors=True)
    shutil.copytree(args.source, source)
    with open(os.path.join(source, "sharedassets0.json"), encoding="utf-8") as f:
        shared = json.load(f)
    with open(os.path.join(source, "mainData.json"), encoding="utf-8") as f:
        main = json.load(f)
    owner = next(o for o in main["objects"] if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Bootstrap")
    for probe in PROBES:
        script = max(o["id"] for o in shared["objects"]) + 1
        shared["objects"].append({"id": script, "class": "MonoScript", "fields": {
            "m_Name": probe, "m_ClassName": probe, "m_Namespace": "GameProbes", "m_AssemblyName": "GameProbes.dll"}})
        component = max(o["id"] for o in main["objects"]) + 1
        owner["fields"]["m_Component"].append({"first": 114, "second": {"id": component}})
        main["objects"].append({"id": component, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": owner["id"]}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": script}}})
    next(o for o in main["objects"] if o["class"] == "MonoManager")["fields"]["m_AssemblyNames"].append(
        "GameProbes.dll")
    for name, document in (("sharedassets0.json", shared), ("mainData.json", main)):
        with open(os.path.join(source, name), "w", encoding="utf-8") as f:
            json.dump(document, f)
    data = os.path.join(work, "Data")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(os.path.join(args.data, "Managed"), os.path.join(data, "Managed"))
    shutil.copy(os.path.join(args.probes, "GameProbes.dll"), os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused the probe variant:\n" + built.stdout + built.stderr)
    return data


PLAYER_ID = 1                     # the id the test server answers every request of
RANK = 18                         # the place the score server gives the run's best (the new and the old)
with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as _names:
    RESULT_TEXTS = json.load(_names)["ResultTexts"]   # the results' captions: "RANK 18"


def seed_server(root):
    """The loopback server's seed data: the new player's registration (as
    the player whose requests the server answers in the ordinary way) and
    the places of the results' two submissions (the same, so no places are
    gained and the rank shows in white); the catalogue answers that the
    shipped one is current, so the shop sells the shipped products; the
    leaderboard's list is BOARD."""
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "register.answers"), "w") as f:
        f.write("%d\n" % PLAYER_ID)
    with open(os.path.join(root, "places.answers"), "w") as f:
        f.write("%d\n%d\n" % (RANK, RANK))
    with open(os.path.join(root, "catalogue.answers"), "w") as f:
        f.write(CATALOGUE_SAME + "\n")
    with open(os.path.join(root, BOARD_FILE), "w") as f:
        json.dump(BOARD, f)
    with open(os.path.join(root, "boards.answers"), "w") as f:
        f.write(BOARD_FILE + "\n")


# The rivals whose ghosts race along (the board's players above the
# player's place): each one's record on the server and a ghost of the
# mountain arriving inside a medal's band (its index, 1 bronze, 2 silver).
RIVALS = {21: 1, 22: 2}
LZF_RUN = 32                      # the longest literal run of an LZF block


def lzf_literals(data):
    """An LZF block of literal runs only, which any LZF decoder reads back
    as the bytes (checked with the reference decoder)."""
    block = bytearray()
    for start in range(0, len(data), LZF_RUN):
        chunk = data[start:start + LZF_RUN]
        block.append(len(chunk) - 1)
        block += chunk
    if lzf_reference.decompress(bytes(block), len(data)) != data:
        raise RuntimeError("the literal LZF block does not read back as its bytes")
    return bytes(block)


def rival_course(source):
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        return next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)


def rival_record(rival):
    """A rival's roster record as the server holds it."""
    return dict(PLAYER_77, name="Rival %d" % rival, id=rival)


def seed_rivals(root, source):
    """Each rival's roster record (the fetch answers player-ID.lzf) and
    ghost of MOUNTAIN (ghost-ID-WORLD-MOUNTAIN.lzf) on the server."""
    course = rival_course(source)
    world = MOUNTAIN // 10 - 1
    for rival, medal in sorted(RIVALS.items()):
        record = rival_record(rival)
        with open(os.path.join(root, "player-%d.lzf" % rival), "wb") as f:
            f.write(lzf_literals(json.dumps(record).encode("utf-8")))
        text = ghosts.text(course["path"], course["length"], ghosts.ghost_time(THRESHOLDS[MOUNTAIN], medal))
        with open(os.path.join(root, "ghost-%d-%d-%d.lzf" % (rival, world, MOUNTAIN)), "wb") as f:
            f.write(lzf_literals(text.encode("utf-8")))


def play(args, data, work, run, model, screen, plan, wav=None, second=False):
    """One run on a device: the first path (a fresh sandbox, the scenario
    of this check) or the second phase (the tour's, on its saved players)."""
    folder = os.path.join(work, "run-%d" % run)
    shutil.rmtree(folder, ignore_errors=True)
    server_root = os.path.join(folder, "server")
    seed_server(server_root)
    seed_rivals(server_root, args.source)
    server = GameServer(server_root)
    try:
        endpoints = server.endpoints_file(folder, ROLES)
        sandbox = os.path.join(folder, "sandbox")
        game_run.sandbox_documents(sandbox)
        env = {"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen, "VELTO_SERVICE_ENDPOINTS": endpoints}
        if second:
            import tour_check  # noqa: E402  (the second phase's players; it imports this check)
            tour_check.phase_b_players(sandbox)
            env["WHOLE_GAME_SHOT"] = ",".join("%s=%d" % p for p in sorted(SECOND_DELAYS.items()))
            scenario, frames = SECOND_SCENARIO, SECOND_FRAMES
        else:
            env.update({"WHOLE_GAME_SHOT": ",".join("%s=%d" % p for p in sorted(SHOT_DELAYS.items())),
                        "WHOLE_GAME_TAPS": ",".join([shop_taps(content_check.screen_layouts()["shop"])]),
                        "WHOLE_GAME_RIVALS": ",".join(str(r) for r in sorted(RIVALS)),
                        "CONTENT_RUN_MOUNTAIN": str(MOUNTAIN), "CONTENT_RUN_JUMPS": plan})
            scenario, frames = SCENARIO, FRAMES
        code, output = game_run.run_player(args, data, sandbox, frames, scenario=scenario,
                                           options=("-seed", "1") + (("-audiowav", wav) if wav else ()),
                                           env=env, timeout=600)
    finally:
        server.stop()
    with open(os.path.join(folder, "player.log"), "w") as f:
        f.write(output)
    return code, output, os.path.join(sandbox, "Documents")


def disabled_colour():
    """The menu button's disabled tint, from its script."""
    with open(os.path.join(SCRIPTS, "Screens", "MenuButton.cs"), encoding="utf-8") as f:
        found = re.search(r"DisabledColour = new Color\(([\d.]+)f, ([\d.]+)f, ([\d.]+)f, ([\d.]+)f\)", f.read())
    return tuple(float(v) for v in found.groups())


TINT_EDGE = 0.005                 # a logged tint's rounding


def tinted(entry, tint):
    """Whether the line is drawn in that tint (red, green, blue and, when given, alpha)."""
    colour = entry.get("colour", [1.0, 1.0, 1.0, 1.0])
    return all(abs(c - t) <= TINT_EDGE for c, t in zip(colour, tint))


def check_dimmed(path, widgets, design):
    """Each switched-off button drawn unlit: its disabled look, or the
    disabled tint where it has none (the shown log)."""
    shown, tint, failures = shown_log.Shown(path, design), disabled_colour(), []
    for widget in widgets:
        drawn = [entry for entry in shown.lines if shown_log.name(entry) == widget["name"]]
        if not drawn or not all(shown_log.unlit(entry, widget["name"], tint, TINT_EDGE) for entry in drawn):
            failures.append("%s: the switched-off %s is drawn as %s, not in %s" % (
                os.path.basename(path), widget["name"], [shown_log.describe(e) + " %s" % e.get("colour")
                                                         for e in drawn], tint))
    return failures


RIDER_MATERIAL = "rider"         # the skeletal figures' atlas, as the shown log names it
LOCKED_TINT = 0.7                 # a locked mountain's panel: its colour times this
MOUNTAIN_LOCK = (0.3, 0.3)        # a mountain's lock, in units from its button's centre (100 design pixels each)
OPEN_MOUNTAIN = 11                # the one mountain a new player may ride: selected
LOCK_POINTS = 16                  # a lock drawn at least this tall, in points (two design pixels each): legible


def check_mountains(path, layout, design, platform):
    """A new player's mountain row (the shown log): the first mountain
    selected (its highlight shows at its point), every other one locked
    (its panel drawn at the locked tint, its lock at its top right, at
    least LOCK_POINTS tall), all from the device's sprites; answers the
    layout less the buttons' panels, and the failures."""
    pieces = layout["mountainPieces"]
    shown = shown_log.Shown(path, design)
    failures = []
    # The row's buttons on the screen before it scrolls (the others lie beyond its right edge).
    buttons = [w for w in layout["widgets"] if "mountain" in w and w["rect"][0] < design[0]]
    for widget in buttons:
        x, y, w, h = widget["rect"]
        locked = widget["mountain"] != OPEN_MOUNTAIN
        at = (x + content_check.FILL_INSET, y + h / 2.0)
        entry = shown.top(*at)
        if locked:
            right = entry is not None and shown_log.name(entry) == widget["name"] and \
                tinted(entry, (LOCKED_TINT,) * 3)
        else:
            right = entry is not None and entry.get("sprite") == pieces["selected"]
        if not right or shown_log.platform(entry) != platform:
            failures.append("mountains: %s shows %s %s at %s, not %s" % (
                widget["name"], shown_log.describe(entry), entry and entry.get("colour"), at,
                "its panel at the locked tint" if locked else "the highlight"))
        lock_at = (x + w / 2.0 + MOUNTAIN_LOCK[0] * 100, y + h / 2.0 - MOUNTAIN_LOCK[1] * 100)
        if shown.shows(pieces["lock"], *lock_at) != locked:
            failures.append("mountains: %s's lock %s (%s at %s)" % (
                widget["name"], "is missing" if locked else "shows", shown.what(*lock_at), lock_at))
    small = [entry for entry in shown_log.of_sprite(shown.lines, pieces["lock"])
             if entry["rect"][3] / shown.sy / 2.0 < LOCK_POINTS]
    if small:
        failures.append("mountains: the locks are drawn %s device pixels tall, under %d points" % (
            sorted({entry["rect"][3] for entry in small}), LOCK_POINTS))
    names = {w["name"] for w in layout["widgets"] if "mountain" in w}
    return dict(layout, widgets=[w for w in layout["widgets"] if w["name"] not in names],
                labels=[label for label in layout["labels"] if label["widget"] not in names]), failures


def check_title_music(heard, output):
    """While the title shows (at its screenshot), the piece the mix
    matches best (clip_finder, against every piece) is the title's."""
    shot = next((int(frame) for name, frame in SHOT_FRAME.findall(output) if name.endswith("-Title.png")), None)
    if shot is None:
        return ["title music: the title's screenshot was not logged"]
    found, match, gain = clip_finder.music_at(heard, shot, seconds=MUSIC_SECONDS)
    if found != TITLE_MUSIC:
        return ["title music: on the title the music is %s (match %.2f, gain %.2f), not %s" % (
            found or "none", match, gain, TITLE_MUSIC)]
    return []


# The music each screen plays, as music kinds: the title's own (6), the
# main menu's intro piece (5, the menu, the start level, stops the music as
# it loads), the shop's (3, the third level), the world's ride (0) from the
# run's start to the finish, which stops it, so the results play none; any
# other level plays 4.
SCREEN_MUSIC = {"Title": 6, "Menu": 5, "Shop": 3}
OTHER_MUSIC, RIDE_MUSIC = 4, 0
# Frames from a level's load to its music: the scene loader starts a
# level's music as the load ends; the menu's intro starts its piece at the
# intro animation's ninth frame; the title's starts two seconds into its
# intro (its screenshot is later).
MUSIC_AFTER = {"Title": SHOT_DELAYS["Title"], "Menu": 60}
# The mix is matched against the pieces over a second: the race's effects
# cover much of a shorter excerpt.
MUSIC_SECONDS = 1.0
MUSIC_SETTLE, MUSIC_STEP = 15, 30   # frames from a level's load to its music, between windows
PLAY_LEVEL = "Race"               # the level a mountain is ridden in (names.json's Levels)
RUN_EVENT = re.compile(r"^ContentRun (started|finished) frame=(\d+)", re.M)


def check_screen_music(heard, output, listing, course):
    """Every screen on the path and the tour plays its music all the while
    it shows (from its load, or its music's start, to the next load), held
    every half second: clip_finder matches the expected piece in the mix
    (and, where none is expected, none of them); the race is
    silent until the run starts and plays the world's ride music, then
    each music zone's piece from the rider's entry (content_check's zone
    frames) to the finish, and the results after it are silent."""
    world = course["world"]
    music = [c for c in listing["clips"] if c["kind"] == "music"]
    piece = {c["value"]: c for c in music if "world" not in c}
    window = int(MUSIC_SECONDS * clip_finder.FRAME_RATE) + 1

    def hold(label, want, first, last):
        for frame in range(first, last - window, MUSIC_STEP):
            # The wanted piece alone first: matching every piece is dearer.
            name, match, gain = clip_finder.music_at(heard, frame, [want] if want else None, MUSIC_SECONDS)
            if name != want:
                name, match, gain = clip_finder.music_at(heard, frame, seconds=MUSIC_SECONDS)
            if name != want:
                return ["music: %s at frame %d plays %s (match %.2f, gain %.2f), not %s" % (
                    label, frame, name or "no music", match, gain, want or "no music")]
        return []

    loads = [(name, int(frame)) for name, frame in LEVEL_LINE.findall(output)]
    events = dict(RUN_EVENT.findall(output))
    failures = []
    end = int(len(heard.samples) / heard.per_frame())
    for (level, frame), (_, following) in zip(loads, loads[1:] + [("end", end)]):
        if level == PLAY_LEVEL:
            if "started" not in events or "finished" not in events:
                failures.append("music: the race logged no run start and finish")
                continue
            started, finished = int(events["started"]), int(events["finished"])
            failures += hold("the race before the start", None, frame + MUSIC_SETTLE, started)
            changes = content_check.zone_frames(output, course) + [(finished, None)]
            for (first, kind), (last, _) in zip(changes, changes[1:]):
                failures += hold("the run's music kind %d (from frame %d)" % (kind, first),
                                 content_check.world_piece(listing, world, kind)["name"],
                                 first + content_check.ZONE_SETTLE, last - content_check.ZONE_SETTLE)
            failures += hold("the results", None, finished + MUSIC_SETTLE, following)
            continue
        want = piece[SCREEN_MUSIC.get(level, OTHER_MUSIC)]["name"]
        failures += hold("the %s screen (loaded at frame %d)" % (level, frame), want,
                         frame + MUSIC_AFTER.get(level, MUSIC_SETTLE), following)
    return failures


RESULTS_SOUNDS = ("Effect28", "Effect29")   # the results' sound: a new best stored, or not


def check_mix_level(heard, output):
    """The tour's mix never clips and its ride sits at the music's level
    (mix_level), and the results after the finish play their sound (the
    matched filter finds one of theirs before the next level loads)."""
    events = dict(RUN_EVENT.findall(output))
    if "started" not in events or "finished" not in events:
        return ["mix level: the race logged no run start and finish"]
    started, finished = int(events["started"]), int(events["finished"])
    failures = mix_level.level_failures(heard, (started, finished))
    following = min([int(frame) for _, frame in LEVEL_LINE.findall(output) if int(frame) > finished] or
                    [int(len(heard.samples) / heard.per_frame())])
    if not any(clip_finder.find_clip(clip, heard, (finished, following)) is not None for clip in RESULTS_SOUNDS):
        failures.append("the results play neither %s between refreshes %d and %d" % (
            " nor ".join(RESULTS_SOUNDS), finished, following))
    return failures


def shots_taken(output):
    """(file, the completion text logged with it or None) of each screenshot."""
    taken = []
    for kind, value in SHOT_LINE.findall(output):
        if kind == "shot":
            taken.append([value, None])
        elif taken:
            taken[-1][1] = value
    return taken


# Best times seeded before the kill (mountain: the medal's index in the
# thresholds, or "slow" for none earned): a gold, a silver and a bronze, a
# time too slow for any medal, and the tutorial's (it has no medal times).
SEEDED = {11: 2, 12: 1, 13: 0, 14: "slow", 10: "tutorial"}
KILL_FRAMES = 1200
COMPLETION_LINE = re.compile(r"^WholeGame completion=(\d+)%$", re.M)


def seeded_times():
    times = {}
    for mountain, medal in SEEDED.items():
        if medal == "tutorial":
            times[mountain] = 30.0
        elif medal == "slow":
            times[mountain] = THRESHOLDS[mountain][0] + 5.0
        else:
            times[mountain] = THRESHOLDS[mountain][medal] - 0.25
    return times


def stored_player(sandbox):
    """The selected player's saved document in the preferences file and the
    save's member names."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        members = json.load(f)["SaveMembers"]
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    player = values["selectedPlayer"]["value"]
    return json.loads(values[str(player)]["value"]), members


def stored_times(sandbox):
    """The selected player's best times in the preferences file."""
    document, members = stored_player(sandbox)
    return {int(row[members["Mountain"]]): float(row[members["Time"]]) for row in document[members["BestTimes"]]}


def check_kill(args, data, work, sandbox):
    """Progress survives a kill: in a copy of the whole game's sandbox (its
    player created), the ProgressSeed probe stores best times on several
    mountains from the main menu and saves; the player is killed with
    SIGKILL at once and started again; the main menu's completion text is
    the rule's percentage of the best times the preferences file holds,
    and those include every seeded one."""
    folder = os.path.join(work, "kill")
    shutil.rmtree(folder, ignore_errors=True)
    copy = os.path.join(folder, "sandbox")
    shutil.copytree(sandbox, copy)
    scenario = os.path.join(folder, "to-menu.txt")
    with open(scenario, "w") as f:
        f.write("".join(line for line in open(SCENARIO) if line.startswith(("0 ", "300 "))))
    times = seeded_times()
    model, screen = content_check.DEVICES[0]
    env = {"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen, "PROGRESS_TIMES": ",".join("%d=%r" % pair for pair in sorted(times.items())),
           "WHOLE_GAME_SHOT": "Menu=%d" % SHOT_DELAYS["Menu"]}
    killed, lines = game_run.run_until_killed(args, data, copy, KILL_FRAMES,
                                              lambda line: line.startswith("ProgressSeed saved"),
                                              options=("-seed", "1", "-scenario", scenario), env=env)
    if not killed:
        return ["kill: the player was not killed after the progress was saved:\n" + "\n".join(lines[-30:])]
    env["PROGRESS_TIMES"] = ""
    code, output = game_run.run_player(args, data, copy, KILL_FRAMES, scenario=scenario, options=("-seed", "1"),
                                       env=env)
    with open(os.path.join(folder, "player.log"), "w") as f:
        f.write(output)
    failures = ["kill: managed exception: %s" % line for line in game_run.managed_exceptions(output)]
    if code != 0:
        failures.append("kill: the restarted game exited with %d" % code)
    stored = stored_times(copy)
    # A best time stays the better of the seeded one and the one held before.
    lost = {m: t for m, t in times.items() if m not in stored or stored[m] > t + 0.006}
    if lost:
        failures.append("kill: the preferences file lacks the seeded best times %s (it holds %s)" % (lost, stored))
    shown = COMPLETION_LINE.findall(output)
    want = percent(stored)
    if shown != [want]:
        failures.append("kill: the main menu showed completion %s, the preferences file's times give %s%%" % (
            shown, want))
    else:
        print("kill: after SIGKILL the main menu shows %s%% from %s" % (want, ", ".join(
            "%d: %s" % (m, SEEDED[m]) for m in sorted(SEEDED))))
    return failures


TYPED = re.compile(r"^\d+\s+text (\S+)", re.M)   # the scenario's typing: the name, then the subtitle
COUNTRY = 0                       # the flag the scenario picks: the picker's first, PlayerFlag's first member


def check_player(label, sandbox):
    """The player the creation made, in the preferences file's roster: the
    scenario's typed name and subtitle and the picked flag, selected."""
    with open(SCENARIO, encoding="utf-8") as f:
        name, subtitle = TYPED.findall(f.read())
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    roster = json.loads(values["roster"]["value"])
    selected = str(values.get("selectedPlayer", {}).get("value"))
    entry = roster.get(selected, {})
    got = (entry.get("name"), entry.get("text2"), entry.get("number"))
    if got != (name, subtitle, COUNTRY):
        return ["%s: the selected player %s is %s, not %s" % (label, selected, got, (name, subtitle, COUNTRY))]
    return []


COINS_LINE = re.compile(r"^WholeGame coins=(.*)$", re.M)
THOUSANDS = ","                   # the coin label's separator after the thousands of 4 to 6 digits


def check_coins(label, output, sandbox):
    """The shop's coins label (logged with its screenshot) shows the
    selected player's coins of the preferences file, as the label writes
    them."""
    document, members = stored_player(sandbox)
    digits = "%d" % int(document[members["Coins"]])
    expected = digits[:-3] + THOUSANDS + digits[-3:] if 4 <= len(digits) <= 6 else digits
    shown = COINS_LINE.findall(output)
    if shown != [expected]:
        return ["%s: the shop's coins label showed %s, the player has %s coins" % (label, shown, expected)]
    return []


# The taps on the shop (its widgets, a few frames apart after its load,
# within its screenshot's delay): the class shown first, its next item into
# the cart; the second class's tab, its next item into the cart, and back to
# the item the player wears.
SHOP = "Shop"
SHOP_TAPS = ["shop-next", "shop-add", "shop-class-1", "shop-next", "shop-add", "shop-previous"]
SHOP_TAP_FRAMES = 3               # frames between two taps, from the shop's load
SHOP_CLASSES = (0, 1)             # the tab the shop opens on and the one tapped
ROW_SPACING = 50                  # design pixels from one cart row to the next, down
TOO_EXPENSIVE = (0.98, 0.61, 0.62)   # the total's colour when the coins do not reach it
TAP_LINE = re.compile(r"^WholeGame tap=(\S+) hit=(\S+)$", re.M)
CART_ROW_LINE = re.compile(r"^WholeGame cart-row=(\S+) name=(.*) price=(\S*)$", re.M)
SHOP_TOTAL_LINE = re.compile(r"^WholeGame shop-total=(\S*) colour=(\S+)$", re.M)
SHOP_ITEM_LINE = re.compile(r"^WholeGame shop-item=(\S*) value=(\S*)$", re.M)
CART_SCROLL_LINE = re.compile(r"^WholeGame cart-scroll=(\S+) content=(\S+) visible=(\S+)$", re.M)
VISIBLE_ROWS = 5                  # the cart scrolls once it holds more items than this


def shop_taps(layout):
    """The taps' setting for the probe: each widget's centre, in turn."""
    places = {w["name"]: w["rect"] for w in layout["widgets"]}
    return ",".join("%s@%d=%g:%g" % (SHOP, SHOP_TAP_FRAMES * (i + 1), places[name][0] + places[name][2] / 2.0,
                                      places[name][1] + places[name][3] / 2.0) for i, name in enumerate(SHOP_TAPS))


def item_list(pairs):
    """A roster entry's object; its item sets (one key, many times) as lists."""
    keys = [key for key, _ in pairs]
    if keys and all(key == "item" for key in keys):
        return [value for _, value in pairs]
    return dict(pairs)


def shop_expected(products_path, sandbox):
    """What the shop shows after its taps, from the products text and the
    preferences file: per class the products in their order; the player
    wears and owns the roster's items; each class opens on the worn item,
    and next shows the following product."""
    with open(products_path, encoding="utf-8") as f:
        products = json.load(f)
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    entry = json.loads(values["roster"]["value"], object_pairs_hook=item_list)[str(values["selectedPlayer"]["value"])]
    document, members = stored_player(sandbox)
    coins = int(document[members["Coins"]])
    by_class = {}
    for product in products:
        by_class.setdefault(int(product["class"]), []).append(product)
    worn, owned = set(entry["worn"]), set(entry["owned"])
    cart, shown = [], None
    for item_class in SHOP_CLASSES:
        items = by_class[item_class]
        at = next(i for i, p in enumerate(items) if int(p["item"]) in worn)
        cart.append(items[(at + 1) % len(items)])
        shown = items[at]           # the last class's worn item, after previous
    total = sum(int(p["value"]) for p in cart if int(p["item"]) not in owned)
    owned_shown = int(shown["item"]) in owned
    # Add equips an owned item unless the class shows it (the cart's pick
    # is what the class shows now); an item not owned it adds unless the
    # cart holds it. Buy wants a cart the coins reach.
    off = [] if owned_shown else ["shop-add"]
    if not cart or coins < total:
        off.append("shop-buy")
    return {"cart": cart, "total": total, "coins": coins, "shown": shown, "owned": owned_shown, "off": off,
            "colour": (1.0, 1.0, 1.0) if coins >= total else TOO_EXPENSIVE}


def check_shop(label, output, documents, layout, design, expected):
    """The shop after its taps: each tap hit its widget; the cart's rows
    carry the prices of the picked products and stand one under the other
    from the rows root, in the cart panel, with nothing under the last; the
    total is their sum in white or, short of coins, in the too-expensive
    colour; the item info shows the shown product's key and value."""
    failures = []
    cart_list = next(s for s in layout["scripts"] if s["class"] == "CartList")["fields"]
    hits = [hit for level, hit in TAP_LINE.findall(output) if level == SHOP]
    if hits != SHOP_TAPS:
        failures.append("%s: the shop's taps hit %s, not %s" % (label, hits, SHOP_TAPS))
    rows = CART_ROW_LINE.findall(output)
    prices = [p["value"] for p in expected["cart"]]
    if [price for _, _, price in rows] != prices:
        failures.append("%s: the cart's rows show prices %s, the products give %s" % (label, rows, prices))
    # A row's name is its key up to and with the cart's mark; the item info
    # shows what follows the separator.
    names = [shown_texts.cart_name(p["key"]) for p in expected["cart"]]
    if [name for _, name, _ in rows] != names:
        failures.append("%s: the cart's rows show names %s, the products give %s" % (label, rows, names))
    colour = ",".join("%.2f" % c for c in expected["colour"])
    if SHOP_TOTAL_LINE.findall(output) != [(str(expected["total"]), colour)]:
        failures.append("%s: the cart's total showed %s, not %d in %s (%d coins)" % (
            label, SHOP_TOTAL_LINE.findall(output), expected["total"], colour, expected["coins"]))
    # The scroll panel: off for a cart it shows whole; its content the rows'
    # length in design pixels (from the first row's top to the last one's
    # bottom, at most a row apiece) and one row more.
    n = len(expected["cart"])
    scroll = [(on, float(content), float(visible)) for on, content, visible in CART_SCROLL_LINE.findall(output)]
    cart_panel = next(w["rect"] for w in layout["widgets"] if w["name"] == cart_list["rowPrefab"]["row"]["list"])
    if len(scroll) != 1 or scroll[0][0] != str(n > VISIBLE_ROWS) or not (
            ROW_SPACING * n < scroll[0][1] <= ROW_SPACING * (n + 1)) or scroll[0][2] != cart_panel[3]:
        failures.append("%s: the cart's scroll area was %s, not %s with content in (%d, %d] of %d visible" % (
            label, scroll, n > VISIBLE_ROWS, ROW_SPACING * n, ROW_SPACING * (n + 1), cart_panel[3]))
    key = expected["shown"]["key"]
    item = [(shown_texts.item_name(key), expected["shown"]["value"])]
    if SHOP_ITEM_LINE.findall(output) != item:
        failures.append("%s: the item info showed %s, not %s" % (label, SHOP_ITEM_LINE.findall(output), item))
    shot = next((s for s, _ in shots_taken(output) if s.endswith("-%s.png" % SHOP)), None)
    if shot is None or not os.path.exists(os.path.join(documents, shot)):
        return failures + ["%s: no screenshot of the shop" % label]
    width, height, channels, pixels = read_png(os.path.join(documents, shot))
    sx, sy = width / float(design[0]), height / float(design[1])
    root_x, root_y = layout["lists"][cart_list["rowPrefab"]["row"]["list"]]["origin"]
    row_width, row_height = cart_list["rowPrefab"]["row"]["size"]
    white = next(l["colour"] for l in layout["labels"] if l["widget"] == "shop-header")

    def texels(x, y, half=1):
        # The name and the price, the row's two texts: centred on its left
        # (half 0) and right (half 1) halves.
        left, top = x - row_width / 2.0 + half * row_width / 2.0, y - row_height / 2.0
        return sum(1 for row in range(int(top * sy), int((top + row_height) * sy))
                   for column in range(int(left * sx), int((left + row_width / 2.0) * sx))
                   if all(abs(p - q) <= content_check.TOLERANCE for p, q in zip(
                       pixels[row][column * channels:column * channels + 3], white)))
    for i in range(len(prices) + 1):
        shown = texels(root_x, root_y + i * ROW_SPACING)
        if i < len(prices) and shown < content_check.LABEL_TEXELS * sx * sy:
            failures.append("%s: the cart's row %d shows %d texels of its price at %d, %d" % (
                label, i, shown, root_x + row_width / 4.0, root_y + i * ROW_SPACING))
        elif i == len(prices) and shown:
            failures.append("%s: %d texels of a price show under the cart's last row" % (label, shown))
        named = texels(root_x, root_y + i * ROW_SPACING, half=0)
        if i < len(prices) and named < content_check.LABEL_TEXELS * sx * sy:
            failures.append("%s: the cart's row %d shows %d texels of its name at %d, %d" % (
                label, i, named, root_x - row_width / 4.0, root_y + i * ROW_SPACING))
    return failures


# The screens that open with a group of panels hidden: the leaderboard's
# details popup (until a row is tapped).
HIDDEN_AT_OPENING = {"Leaderboard": "leaderboard-popup"}
ROW_LINE = re.compile(r"^WholeGame row=(.*)$", re.M)
POPUP_LINE = re.compile(r"^WholeGame popup=(\S+) frame=\d+$", re.M)
POPUP_TEXTS = re.compile(r"^WholeGame popup-texts=(.*)$", re.M)
BOARD_START, BOARD_X = -50.0, 30.0      # the leaderboard's first row below its root, and every row's x
ROSTER_SHIFT = -30.0                    # the roster's rows left of the list's own object (at the origin)
TEXT_COLOUR = (255, 255, 255)           # the rows' texts (their label's colour)


def literal(folder, name):
    """A string constant of a scripts folder's Literals.cs."""
    with open(os.path.join(SCRIPTS, folder, "Literals.cs"), encoding="utf-8") as f:
        return re.search(r'const string %s = "([^"]*)";' % name, f.read()).group(1)


def without_group(layout, group):
    """The layout less a group's panels and their labels; and those panels."""
    hidden = [w for w in layout["widgets"] if w.get("group") == group]
    names = {w["name"] for w in hidden}
    return dict(layout, widgets=[w for w in layout["widgets"] if w["name"] not in names],
                labels=[label for label in layout["labels"] if label["widget"] not in names]), hidden


def check_hidden(path, widgets, design):
    """No hidden panel shows at its point (the shown log)."""
    shown = shown_log.Shown(path, design)
    failures = []
    for widget in widgets:
        x, y, w, h = widget["rect"]
        entry = shown.top(x + content_check.FILL_INSET, y + h / 2.0)
        if entry is not None and shown_log.name(entry) == widget["name"]:
            failures.append("%s: the hidden %s shows: %s" % (os.path.basename(path), widget["name"],
                                                              shown_log.describe(entry)))
    return failures


def board_rows(best, player, name, known):
    """The leaderboard's online rows from BOARD around the player's best
    time and rank RANK (rank, name, time texts, in list order): the entries
    above ranked up to the rank, those below densely on from it, the
    player's row before the first entry no faster than the best; a server
    player the roster knows (known: id to its name text; the rivals, whose
    records run preparation fetched) shows its name, the others none."""
    suffix, empty = literal("Screens", "RankSuffix"), literal("Screens", "NoTimeText")
    t = f32(best)
    times = {e["id"]: f32(round(f32(e["time"]) * 100) / 100) for e in BOARD["above"] + BOARD["below"]}
    records = [(e["id"], RANK - len(BOARD["above"]) + n) for n, e in enumerate(BOARD["above"])]
    rank, previous = RANK, None
    for e in BOARD["below"]:
        if times[e["id"]] != t and times[e["id"]] != previous:
            rank += 1
        records.append((e["id"], rank))
        previous = times[e["id"]]
    rows, shown, last = [], False, 0
    texts = (lambda seconds: time_text(seconds) if seconds != 0 else empty)
    for i, r in records:
        if t != 0 and times[i] >= t and not shown:
            shown = True
            rows.append(["%d%s" % (RANK, suffix), name, texts(t)])
        if i != player:
            last = r
            rows.append(["%d%s" % (r, suffix), known.get(i, ""), texts(times[i])])
    if not shown:
        rows.append(["%d%s" % (last + 1, suffix), name, texts(t)])
    return rows


def logged_rows(output, root):
    """The rows logged under one list's root: (name, x, y, texts)."""
    rows = []
    for line in ROW_LINE.findall(output):
        parts = line.split("|")
        if parts[0] == root:
            rows.append((parts[1], float(parts[2]), float(parts[3]), parts[4:]))
    return rows


def check_row_pixels(path, layout, design, place, texts, colour=TEXT_COLOUR, tint=None):
    """A row's texts side by side over the row's size at its design place:
    each cell with a text draws that text there (the shown log) and shows
    ink of its colour, an empty one draws none; a switched-off row's texts
    (tint: the disabled one, see-through over the row's look) are drawn
    in that tint."""
    row = next(v["row"] for v in layout["script"]["fields"].values() if isinstance(v, dict) and "row" in v)
    (cx, cy), (w, h) = place, row["size"]
    width, height, channels, pixels = read_png(path)
    sx, sy = width / float(design[0]), height / float(design[1])
    lines = shown_log.of_shot(path) or []
    failures = []
    for i, text in enumerate(texts):
        left, right = cx - w / 2.0 + w * i / len(texts), cx - w / 2.0 + w * (i + 1) / len(texts)
        drawn = [entry for entry in lines if entry.get("text") and left * sx <= entry["rect"][0] +
                 entry["rect"][2] / 2.0 <= right * sx and abs(entry["rect"][1] + entry["rect"][3] / 2.0 - cy * sy) <
                 h * sy / 2.0]
        if [entry["text"] for entry in drawn] != ([text] if text else []):
            failures.append("%s: the row cell at %d-%d, %d draws the texts %s, not %r" % (
                os.path.basename(path), left, right, cy, [entry["text"] for entry in drawn], text))
        if tint is not None:
            failures += ["%s: the row text %r is drawn in %s, not %s" % (
                os.path.basename(path), entry["text"], entry.get("colour"), tint)
                for entry in drawn if not tinted(entry, tint)]
            continue
        shown = sum(1 for y in range(int((cy - h / 2.0) * sy), int((cy + h / 2.0) * sy))
                    for x in range(int(left * sx), int(right * sx))
                    if all(abs(a - b) <= content_check.TOLERANCE
                           for a, b in zip(pixels[y][x * channels:x * channels + 3], colour)))
        if text and shown < content_check.LABEL_TEXELS * sx * sy / 4:
            failures.append("%s: the row text %r at %d-%d, %d shows %d texels of %s" % (
                os.path.basename(path), text, left, right, cy, shown, colour))
    return failures


FLAG_DESIGN = (48, 32)             # a flag sprite in design pixels
DEFAULT_FLAG = 251                # the sprite a flag shows until it is told another (a new player's)


def flag_member(number):
    """PlayerFlag's member name of a number, from the enumeration's source."""
    with open(os.path.join(SCRIPTS, "Enums", "PlayerFlag.cs"), encoding="utf-8") as f:
        return re.search(r"(\w+) = %d," % number, f.read()).group(1)


@functools.lru_cache(maxsize=None)
def flag_atlas(source, platform):
    """The flags collection's atlas for the platform ("1x", "2x"): its
    sprites' rectangles by name and its PNG, read once for every flag
    checked (the resources list is megabytes of JSON)."""
    atlas_name = "flags-" + platform
    with open(os.path.join(source, "resources.json"), encoding="utf-8") as f:
        atlas = next(o["spriteAtlas"] for o in json.load(f)["objects"]
                     if o.get("spriteAtlas") and o["fields"].get("displayName") == atlas_name)
    return ({s["name"]: s["rect"] for s in atlas["sprites"]},
            read_png(os.path.join(source, "Art", atlas_name + ".png")))


def flag_texels(source, name, platform):
    """A flag's texels (rows of RGB tuples) as the flags collection's atlas
    for the platform ("1x", "2x") holds them."""
    rects, (width, height, channels, rows) = flag_atlas(source, platform)
    x, y, w, h = rects[name]
    return [[tuple(rows[y + j][(x + i) * channels:(x + i) * channels + 3]) for i in range(w)] for j in range(h)]


def check_flag(path, design, centre, source, name, what):
    """The flag centred at a design place shows its own texels: down its
    middle column, at a sixth, a half and five sixths of its height, the
    screenshot's pixel is one of the atlas's texels within a texel of that
    place (the art's edges fall between pixels). The screenshot's scale
    picks the atlas: a texel a pixel."""
    width, height, channels, rows = read_png(path)
    texels = flag_texels(source, name, "2x" if width >= design[0] else "1x")
    failures = []
    for n in range(3):
        tx, ty = len(texels[0]) // 2, len(texels) * (2 * n + 1) // 6
        px = int(centre[0] * width / design[0])
        py = int((centre[1] + ((2 * n + 1) / 6.0 - 0.5) * FLAG_DESIGN[1]) * height / design[1])
        got = tuple(rows[py][px * channels:px * channels + 3])
        near = [texels[j][i] for j in range(max(0, ty - 1), min(len(texels), ty + 2))
                for i in range(max(0, tx - 1), min(len(texels[0]), tx + 2))]
        if not any(all(abs(g - c) <= content_check.TOLERANCE for g, c in zip(got, colour)) for colour in near):
            failures.append("%s: %s at %d, %d is %s, none of the flag's texels there (%s)" % (
                os.path.basename(path), what, px, py, got, texels[ty][tx]))
    return failures


def check_lists(label, output, documents, layouts, design, sandbox, source):
    """The leaderboard's and the roster's rows: their texts as Python
    computes them (the board's ranks and times around the player's best,
    the roster's names), each at the row place the lists' rules give (the
    leaderboard's rows from 50 below the root, rowSpacing apart, at x 30;
    the roster's 100 apart from the root at 30 left of the list's object),
    a unit of the list space a design pixel from the layout's origin, and
    the texts showing there in the screenshot."""
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    roster = json.loads(values["roster"]["value"])
    selected = str(values["selectedPlayer"]["value"])
    separator = literal("Screens", "NameSeparator")
    me = roster[selected]
    best = stored_times(sandbox)[MOUNTAIN]
    shots = {shot[:-4].split("-", 2)[2]: shot for shot, _ in shots_taken(output)}
    failures = []
    board, roster_layout = layouts["leaderboard"], layouts["roster"]
    spacing = board["script"]["fields"]["rowSpacing"]
    lists = (
        (board, "leaderboard", "leaderboard-rows", literal("Screens", "RowPrefix"), board_rows(
            best, int(selected), me["name"] + separator + me["text2"],
            {rival: rival_record(rival)["name"] + separator + rival_record(rival)["text2"] for rival in RIVALS}),
         lambda k: (BOARD_X, BOARD_START - k * spacing), lambda k: None),
        (roster_layout, "roster", "roster-list", literal("Menus", "RowPrefix"),
         [[entry["name"] + literal("Menus", "NameSeparator") + entry["text2"]] for entry in roster.values()],
         lambda k: (ROSTER_SHIFT, -100.0 * k),
         # The current player's row is switched off: its text and its marker at the disabled tint.
         lambda k: disabled_colour() if list(roster)[k] == selected else None))
    for layout, screen, window, prefix, want, rule, tint in lists:
        got = logged_rows(output, screen + "-list-root")
        # Rows are named by the prefix and their index.
        names = ["%s%d" % (prefix, k) for k in range(len(got))]
        if [texts for _, _, _, texts in got] != want or [name for name, _, _, _ in got] != names:
            failures.append("%s: %s's rows are %s, not %s named %s" % (
                label, layout["level"], [(n, t) for n, _, _, t in got], want, names))
            continue
        ox, oy = layout["lists"][window]["origin"]
        _, wy, _, wh = next(w["rect"] for w in layout["widgets"] if w["name"] == window)
        path = os.path.join(documents, shots.get(layout["level"], "none"))
        for k, (_, x, y, texts) in enumerate(got):
            if (abs(x - rule(k)[0]) > 1e-3 or abs(y - rule(k)[1]) > 1e-3):
                failures.append("%s: %s's row %d stands at %s, not %s" % (label, layout["level"], k, (x, y), rule(k)))
                continue
            place = (ox + x, oy - y)
            row = next(v["row"] for v in layout["script"]["fields"].values() if isinstance(v, dict) and "row" in v)
            if place[1] + row["size"][1] / 2.0 <= wy + wh and os.path.exists(path):
                failures += ["%s: %s" % (label, f) for f in check_row_pixels(path, layout, design, place, texts,
                                                                             tint=tint(k))]
                # A row's flag: its player's, the default one for players the roster does not know.
                if "flag" in row:
                    numbers = {me["name"] + separator + me["text2"]: me["number"]}
                    numbers.update({rival_record(r)["name"] + separator + rival_record(r)["text2"]:
                                    rival_record(r)["number"] for r in RIVALS})
                    failures += ["%s: %s" % (label, f) for f in check_flag(
                        path, design, (place[0] + row["flag"]["x"], place[1]), source,
                        flag_member(numbers.get(texts[1], DEFAULT_FLAG)), "row %d's flag" % k)]
                if screen == "leaderboard":
                    failures += ["%s: %s" % (label, f) for f in check_row_pieces(
                        path, design, place, row, [texts for _, _, _, texts in got], k,
                        me["name"] + separator + me["text2"], board_look(source))]
                else:
                    failures += ["%s: %s" % (label, f) for f in check_roster_pieces(
                        path, design, place, row, k, list(roster)[k] == selected, board_look(source))]
                    failures += ["%s: %s" % (label, f) for f in check_roster_number(
                        path, design, place, row, k, list(roster.values())[k]["number"])]
    return failures


def near_colour(path, design, point, colours):
    """Whether a texel about a design point shows one of the colours (a
    thin piece, a rider's board at a small scale, may miss the point)."""
    width, height, channels, rows = read_png(path)
    px, py = int(point[0] * width / design[0]), int(point[1] * height / design[1])
    around = [tuple(rows[py + dy][(px + dx) * channels:(px + dx) * channels + 3])
              for dy in (-1, 0, 1) for dx in (-2, -1, 0, 1, 2)]
    return any(all(abs(g - c) <= content_check.TOLERANCE for g, c in zip(texel, colour))
               for colour in colours for texel in around)


def texel_at(path, design, point):
    width, height, channels, rows = read_png(path)
    px, py = int(point[0] * width / design[0]), int(point[1] * height / design[1])
    return tuple(rows[py][px * channels:px * channels + 3])


def screen_rows(layout):
    """The rows a layout's script copies."""
    return [v["row"] for v in layout["script"]["fields"].values() if isinstance(v, dict) and "row" in v]


def check_roster_pieces(path, design, place, row, k, current, board):
    """Roster row k at its design place: its marker in the current
    player's look (switched off with the row: at the disabled tint) or the
    others' (the shown log), and its rider's board in one of the board's
    colours."""
    offset, colours, _ = board
    want = "marker-current" if current else "marker-other"
    cx, cy = place
    failures = []
    entry = shown_log.Shown(path, design).top(cx - row["size"][0] / 2.0 + content_check.FILL_INSET, cy)
    if entry is None or entry.get("sprite") != want or not tinted(entry, disabled_colour() if current else
                                                                  (1.0, 1.0, 1.0, 1.0)):
        failures.append("%s: roster row %d shows %s %s, not its marker %s%s" % (
            os.path.basename(path), k, shown_log.describe(entry), entry and entry.get("colour"), want,
            " switched off" if current else ""))
    figure = row["figure"]
    scale = SCREEN_PIXELS / RIDER_TEXELS * figure["scale"]
    board_at = (cx + figure["x"] + BOARD_SAMPLE * scale, cy - offset * scale)
    if not near_colour(path, design, board_at, sorted(colours)):
        failures.append("%s: roster row %d's rider shows %s about its board (%d, %d), no board colour" % (
            os.path.basename(path), k, texel_at(path, design, board_at), board_at[0], board_at[1]))
    return failures


def check_roster_number(path, design, place, row, k, number):
    """Roster row k's number display: the numbers' sprite of its player's
    number (the preferences file's) shows at its place (the shown log)."""
    at = (place[0] + row["number"]["x"], place[1])
    entry = shown_log.Shown(path, design).top(*at)
    if entry is None or entry.get("sprite") != str(number) or shown_log.collection(entry) != make_content.NUMBERS:
        return ["%s: roster row %d's number shows %s, not %s's %d" % (
            os.path.basename(path), k, shown_log.describe(entry), make_content.NUMBERS, number)]
    return []


BLACK = (0, 0, 0)                 # a row's rider until its player's data comes (tinted black)
LOADING = "leaderboard-row-loading"   # a leaderboard row's loading indicator's sprite
ROW_MEDAL = "leaderboard-row-medal"   # its medal icon's sprites: this, a dash and the medal's name
RIVAL_REACH = 4                   # the rows ranked up to this far above the player's start ticked


def check_row_pieces(path, design, place, row, rows, k, own, board):
    """Leaderboard row k (of the rows' texts: rank, name, time) at its
    design place: its background in its state's look (the player's own;
    ticked for the rows ranked less than RIVAL_REACH above the player's,
    which start as rivals; normal), the loading indicator showing on a row
    whose player the roster does not know (no name) and the background
    elsewhere, no medal (no medal ghost online), and its rider's board in
    one of the board's colours once the player is known, black before."""
    offset, colours, _ = board
    suffix = literal("Screens", "RankSuffix")
    rank = (lambda texts: int(texts[0][:-len(suffix)]))
    mine = next(rank(texts) for texts in rows if texts[1] == own)
    texts = rows[k]
    state = ("row_own" if texts[1] == own else
             "row_ticked" if mine - RIVAL_REACH <= rank(texts) < mine else "row_normal")
    cx, cy = place
    failures = []
    shown = shown_log.Shown(path, design)
    at = (cx - row["size"][0] / 2.0 + content_check.FILL_INSET, cy)
    if not shown.shows(state, *at):
        failures.append("%s: row %d (%s) shows %s, not its %s look" % (
            os.path.basename(path), k, texts, shown.what(*at), state))
    loading = row["loading"]
    at = (cx + loading["x"] + loading["size"][0] / 4.0, cy)
    if shown.shows(LOADING, *at) != (not texts[1]):
        failures.append("%s: row %d's loading indicator place shows %s, %s" % (
            os.path.basename(path), k, shown.what(*at), "not the indicator" if not texts[1] else "not its look"))
    medal = shown.top(cx + row["medal"]["x"], cy)
    if medal is not None and medal.get("sprite", "").startswith(ROW_MEDAL):
        failures.append("%s: row %d of a player shows a medal (%s)" % (os.path.basename(path), k,
                                                                       shown_log.describe(medal)))
    figure = row["figure"]
    scale = SCREEN_PIXELS / RIDER_TEXELS * figure["scale"]
    board_at = (cx + figure["x"] + BOARD_SAMPLE * scale, cy - offset * scale)
    wanted = sorted(colours) if texts[1] else [BLACK]
    if not near_colour(path, design, board_at, wanted):
        failures.append("%s: row %d's rider shows %s about its board (%d, %d), none of %s" % (
            os.path.basename(path), k, texel_at(path, design, board_at), board_at[0], board_at[1], wanted))
    return failures


def current_player(sandbox):
    """The selected player's roster record in the preferences file."""
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    return json.loads(values["roster"]["value"])[str(values["selectedPlayer"]["value"])]


MEDAL_ROW_LINE = re.compile(r"^WholeGame medal-row=(.*)$", re.M)
MEDALS_SHOT = re.compile(r"^WholeGame medals=(\S+) frame=\d+$", re.M)
GHOST_NAMES = {-1: "GoldGhostName", -2: "SilverGhostName", -3: "BronzeGhostName"}
GHOST_MEDALS = {-1: 3, -2: 2, -3: 1}


def medal_rows(best, own):
    """The local list's rows (id, rank, name, time texts) in list order:
    the medal ghosts -1, -2, -3 at the mountain's gold, silver and bronze
    thresholds, and the player (id 0 here) at the best time, placed above
    each ghost whose threshold the time reaches (no time: last)."""
    suffix, empty = literal("Screens", "RankSuffix"), literal("Screens", "NoTimeText")
    t = f32(best)
    times = {-1: f32(THRESHOLDS[MOUNTAIN][2]), -2: f32(THRESHOLDS[MOUNTAIN][1]), -3: f32(THRESHOLDS[MOUNTAIN][0]), 0: t}
    ghosts = [-1, -2, -3]
    place = next((n for n, g in enumerate(ghosts) if t != 0 and t <= times[g]), len(ghosts))
    order = ghosts[:place] + [0] + ghosts[place:]
    names = {g: literal("Screens", GHOST_NAMES[g]) for g in ghosts}
    names[0] = own
    return [(i, "%d%s" % (n + 1, suffix), names[i], time_text(times[i]) if times[i] != 0 else empty)
            for n, i in enumerate(order)]


def check_medal_list(label, output, documents, layouts, design, sandbox, source):
    """The medal tab's local list: its rows' texts as Python ranks the
    player's best among the medal thresholds, at the list's row places, the
    texts showing there; the ghosts' rows in the ticked look with their
    medal's icon and no flag, switched off (each piece at the disabled
    tint over what lies behind it: the background over the list's panel),
    the player's in its own look with its flag, no medal and its rider
    dressed; no row loading."""
    shot = MEDALS_SHOT.findall(output)
    if len(shot) != 1:
        return ["%s: the medal list's screenshot was logged %d times" % (label, len(shot))]
    me = current_player(sandbox)
    own = me["name"] + literal("Screens", "NameSeparator") + me["text2"]
    want = medal_rows(stored_times(sandbox)[MOUNTAIN], own)
    layout = layouts["leaderboard"]
    row = screen_rows(layout)[0]
    got = [line.split("|") for line in MEDAL_ROW_LINE.findall(output)]
    if [g[4:] for g in got] != [list(w[1:]) for w in want]:
        return ["%s: the medal list's rows are %s, not %s" % (label, [g[4:] for g in got], [w[1:] for w in want])]
    path = os.path.join(documents, shot[0])
    ox, oy = layout["lists"]["leaderboard-rows"]["origin"]
    offset, colours, _ = board_look(source)
    spacing = layout["script"]["fields"]["rowSpacing"]
    shown = shown_log.Shown(path, design)
    failures = []
    for k, ((ident, *texts), line) in enumerate(zip(want, got)):
        x, y = float(line[2]), float(line[3])
        if abs(x - BOARD_X) > 1e-3 or abs(y - (BOARD_START - k * spacing)) > 1e-3:
            failures.append("%s: the medal list's row %d stands at %s" % (label, k, (x, y)))
            continue
        cx, cy = ox + x, oy - y
        # A ghost's row is switched off: each piece at the disabled tint.
        tint = (1.0, 1.0, 1.0, 1.0) if ident == 0 else disabled_colour()
        failures += ["%s: %s" % (label, f) for f in check_row_pixels(
            path, layout, design, (cx, cy), texts, tint=None if ident == 0 else tint)]
        loading = (cx + row["loading"]["x"] + row["loading"]["size"][0] / 4.0, cy)
        checks = [("background", (cx - row["size"][0] / 2.0 + content_check.FILL_INSET, cy),
                   "row_own" if ident == 0 else "row_ticked")]
        if ident:
            checks.append(("medal", (cx + row["medal"]["x"], cy),
                           "%s-%s" % (ROW_MEDAL, screen_scripts.MEDALS[GHOST_MEDALS[ident] - 1].lower())))
        for what, point, sprite in checks:
            entry = shown.top(*point)
            if entry is None or entry.get("sprite") != sprite or not tinted(entry, tint):
                failures.append("%s: the medal list's row %d %s shows %s %s, not %s in %s" % (
                    label, k, what, shown_log.describe(entry), entry and entry.get("colour"), sprite, tint))
        if shown.shows(LOADING, *loading):
            failures.append("%s: the medal list's row %d shows its loading indicator" % (label, k))
        if ident == 0:
            failures += ["%s: %s" % (label, f) for f in check_flag(path, design, (cx + row["flag"]["x"], cy), source,
                                                                   flag_member(me["number"]),
                                                                   "the medal list's own row's flag")]
            scale = SCREEN_PIXELS / RIDER_TEXELS * row["figure"]["scale"]
            board_at = (cx + row["figure"]["x"] + BOARD_SAMPLE * scale, cy - offset * scale)
            if not near_colour(path, design, board_at, sorted(colours)):
                failures.append("%s: the medal list's own rider shows no board colour about %s" % (label, board_at))
    return failures


def check_lineup(label, output, documents, layout, design, board):
    """The rivals' line-up on the leaderboard's screenshot: the first figure
    is the player's, showing a board colour under its root at the
    figures' scale; the next ones show the chosen rivals (their records
    fetched by run preparation), each with a board colour; the rest stay
    hidden and their places show the line-up's panel."""
    offset, colours, _ = board
    script = next(s for s in layout["scripts"] if s["class"] == "RivalLineup")
    lineup = script["fields"]["figures"]["lineup"]
    scale = SCREEN_PIXELS / RIDER_TEXELS * lineup["scale"]
    shot = next((s for s, _ in shots_taken(output) if s.endswith("-Leaderboard.png")), None)
    if shot is None:
        return []
    width, height, channels, rows = read_png(os.path.join(documents, shot))
    lines = shown_log.of_shot(os.path.join(documents, shot)) or []
    failures = []
    for n, (x, y) in enumerate(lineup["places"]):
        px, py = int((x + BOARD_SAMPLE * scale) * width / design[0]), int((y - offset * scale) * height / design[1])
        got = tuple(rows[py][px * channels:px * channels + 3])
        # The board is a thin bar at this scale: any texel about the point will do.
        around = [tuple(rows[py + dy][(px + dx) * channels:(px + dx) * channels + 3])
                  for dy in (-1, 0, 1) for dx in (-2, -1, 0, 1, 2)]
        near = [all(abs(g - c) <= content_check.TOLERANCE for g, c in zip(texel, colour))
                for colour in colours for texel in around]
        if n <= len(RIVALS) and not any(near):
            failures.append("%s: the line-up figure %d (%s) shows %s at its board (%d, %d), no board colour" % (
                label, n + 1, "the player's" if n == 0 else "a rival's", got, px, py))
        if n > len(RIVALS):
            # The panel is drawn art: a hidden figure is one the shown log has no rider at.
            riders = [shown_log.describe(entry) for entry in lines if entry["material"] == RIDER_MATERIAL and
                      shown_log.visible(entry) and shown_log.contains(entry, (px, py))]
            if riders:
                failures.append("%s: the hidden line-up figure %d shows at (%d, %d): %s" % (
                    label, n + 1, px, py, riders))
    return failures


def check_popup(label, output, documents, layouts, design, platform, sandbox, source):
    """The player's own row pressed: the popup's panels and labels show
    with the player's name, second text, flag label and rank (the screen's
    buttons at the disabled tint while it shows)."""
    shot = POPUP_LINE.findall(output)
    if len(shot) != 1:
        return ["%s: the popup's screenshot was logged %d times" % (label, len(shot))]
    me = current_player(sandbox)
    flag = flag_member(me["number"]).replace("_", " ")
    want = "|".join([me["name"], me["text2"], flag, literal("Screens", "PopupRankPrefix") + str(RANK)])
    failures = []
    if POPUP_TEXTS.findall(output) != [want]:
        failures.append("%s: the popup shows %s, not %s" % (label, POPUP_TEXTS.findall(output), want))
    layout = layouts["leaderboard"]
    off = [w for w in layout["widgets"] if w.get("group") == "leaderboard-buttons"]
    names = {w["name"] for w in off}
    path = os.path.join(documents, shot[0])
    shown = dict(layout, widgets=[w for w in layout["widgets"] if w["name"] not in names],
                 labels=[l for l in layout["labels"] if l["widget"] not in names])
    failures += ["%s: %s" % (label, f) for f in content_check.check_screenshot(path, shown, design, platform)]
    failures += ["%s: %s" % (label, f) for f in check_dimmed(path, off, design)]
    x, y, w, h = next(w["rect"] for w in layout["widgets"] if w["name"] == "leaderboard-popup-country")
    failures += ["%s: %s" % (label, f) for f in check_flag(path, design, (x + w / 2.0, y + h / 2.0), source,
                                                           flag_member(me["number"]), "the popup's flag")]
    # The popup's rider: dressed as the player in the popup, hidden with it before.
    offset, colours, _ = board_look(source)
    script = next(s for s in layout["scripts"] if s["class"] == "PlayerDetailsPopup")
    figure = script["fields"]["figure"]["group-figure"]
    scale = SCREEN_PIXELS / RIDER_TEXELS * figure["scale"]
    board_at = (figure["place"][0] + BOARD_SAMPLE * scale, figure["place"][1] - offset * scale)
    if not near_colour(path, design, board_at, sorted(colours)):
        failures.append("%s: the popup's rider shows %s about its board (%d, %d), no board colour" % (
            label, texel_at(path, design, board_at), board_at[0], board_at[1]))
    opening = next((s for s, _ in shots_taken(output) if s.endswith("-Leaderboard.png")), None)
    if opening and near_colour(os.path.join(documents, opening), design, board_at, sorted(colours)):
        failures.append("%s: the popup's rider shows before the popup" % label)
    return failures


FIGURE_KINDS = ("figure", "figure-look", "figure-skeleton")
BOARD_SLOT = "slot-16-1"          # the rider's board: a bar under the feet that no colour class tints
BOARD_SAMPLE = -70                # texels left of the board's middle, clear of the feet over it
RIDER_TEXELS = 100.0              # the rider's texels a unit (its collection: 640 texels over 6.4 units)
SCREEN_PIXELS = 100.0             # the screens' design pixels a unit


def figure_places(layout):
    """The rider's places (design pixels) a screen's script fields name."""
    places = set()
    for script in [layout.get("script")] + layout.get("scripts", []):
        for value in (script or {}).get("fields", {}).values():
            if not isinstance(value, dict):
                continue            # a plain value
            (kind, what), = value.items()
            if kind in FIGURE_KINDS:
                places.add((what[0], what[1], what[2]))
    return sorted(places)


def board_look(source):
    """From the rider's skeleton document: the board bone's offset under
    the root (texels) and the colours of every picture its slot may show."""
    with open(os.path.join(source, "Skeletons", "rider.skeleton"), encoding="utf-8") as f:
        document = json.load(f)
    slot = next(s for s in document["slots"] if s["name"] == BOARD_SLOT)
    bone = next(b for b in document["bones"] if b["name"] == slot["bone"])
    colours = {tuple(int(a["color"][i:i + 2], 16) for i in (0, 2, 4))
               for a in document["skins"]["default"][BOARD_SLOT].values()}
    turning = {name for name, animation in document["animations"].items()
               if "rotate" in animation["bones"].get("root", {})}
    return bone.get("y", 0.0), colours, turning


def check_figures(path, layout, design, board):
    """Each rider the screen's script names stands at its place: its board
    shows one of the board's pictures' colours under the root (a rider
    whose animation turns it around the root is not looked at, nor one
    placed outside the opening view, where a camera glides to it)."""
    offset, colours, turning = board
    scale = SCREEN_PIXELS / RIDER_TEXELS
    width, height, channels, rows = read_png(path)
    failures = []
    for x, y, animation in figure_places(layout):
        if animation in turning:
            continue
        dx, dy = x + BOARD_SAMPLE * scale, y - offset * scale
        px, py = int(dx * width / design[0]), int(dy * height / design[1])
        if not (0 <= px < width and 0 <= py < height):
            continue
        got = tuple(rows[py][px * channels:px * channels + 3])
        if not any(all(abs(g - c) <= content_check.TOLERANCE for g, c in zip(got, colour)) for colour in colours):
            failures.append("%s: the rider at %d, %d (%s) shows %s at its board (%d, %d), no board colour of %s" % (
                os.path.basename(path), x, y, animation, got, px, py, sorted(colours)))
    return failures


MEDAL_LINE = re.compile(r"^WholeGame medal=(\S+) (\d+) (shown|hidden)$", re.M)
RUN_ICON, BEST_ICON = "results-run-medal", "results-best-medal"


def medal_layout(layout, output, path, design):
    """The results' medal icons against Python's medal rule over the run's
    logged time (its float32 bits): the run's icon shows that medal, and so
    does the best time's (this is the mountain's first run: its best is the
    run's time, just set). Answers the
    layout to hold the screenshot to (the run's icon showing its medal's
    sprites, the hidden ones left out) and the failures, among them a
    hidden icon that still shows."""
    time = content_check.TIME_LINE.search(output)
    if not time:
        return layout, ["results: no run time was logged"]
    seconds = struct.unpack("<f", struct.pack("<i", int(time.group(1))))[0]
    medal = medal_for(MOUNTAIN, seconds)
    want = {icon: (medal, "shown" if medal else "hidden") for icon in (RUN_ICON, BEST_ICON)}
    # The icons as the results' screenshot caught them (the race's own, before the time, shows them unset).
    got = {name: (int(value), shown) for name, value, shown in MEDAL_LINE.findall(output[time.end():])}
    failures = []
    if got != want:
        failures.append("results: the medal icons show %s; the run's %.4f s earns medal %d, its new best too: %s" % (
            sorted(got.items()), seconds, medal, sorted(want.items())))
    shown = shown_log.Shown(path, design)
    widgets = []
    for widget in layout["widgets"]:
        if widget["name"] not in want:
            widgets.append(widget)
        elif want[widget["name"]][1] == "shown":
            look = "%s-%s" % (widget["name"], screen_scripts.MEDALS[want[widget["name"]][0] - 1].lower())
            widgets.append(dict(widget, sprites=[look, look + "-shine"]))
        else:
            x, y, _, h = widget["rect"]
            entry = shown.top(x + content_check.FILL_INSET, y + h / 2.0)
            if entry is not None and shown_log.name(entry) == widget["name"]:
                failures.append("results: the hidden %s shows: %s" % (widget["name"], shown_log.describe(entry)))
    return dict(layout, widgets=widgets), failures


PROGRESS_LINE = re.compile(r"^WholeGame progress=([0-9a-f]{8}) (\d+) (\S+)$", re.M)
AWARD_LINE = re.compile(r"^MedalAward: place (\d+)$", re.M)
OWN_TINT = (0.4, 0.8, 0.25)       # the player's head square's tint on the bar
PROGRESS_BAR, PROGRESS_HEAD = "ProgressBar", "ProgressHead"   # the bar's and a runner's head's sprites
AWARD_BONE = 150.0                # the award bone's height over the rider's root (texels)
RACE = "Race"


def race_place(output):
    """The run's final place against the ghosts that rode along: one more
    than the ghosts (the rivals' and the mountain's three medal ghosts,
    each arriving at its band's time) that arrived before the run's
    logged time."""
    time = content_check.TIME_LINE.search(output)
    if not time:
        return None
    seconds = struct.unpack("<f", struct.pack("<i", int(time.group(1))))[0]
    arrivals = [ghosts.ghost_time(THRESHOLDS[MOUNTAIN], medal) for medal in list(RIVALS.values()) + [1, 2, 3]]
    return 1 + sum(1 for arrival in arrivals if arrival < seconds)


def pixel(rows, channels, width, height, design, x, y):
    px, py = int(x * width / design[0]), int(y * height / design[1])
    return (px, py), tuple(rows[py][px * channels:px * channels + 3])


def near(got, want):
    return all(abs(g - w) <= content_check.TOLERANCE for g, w in zip(got, want))


def check_progress(level, path, output, design, course, results):
    """The race HUD's progress bar in the race's and the results'
    screenshots: the bar's fill at its marker point, a marker per runner
    (the player, the rivals and three medal ghosts), and the player's head
    (its square in the player's tint) at the fraction of the course the
    player had ridden: the logged x on the race (before the start), the
    finish on the results (the markers stop there). On the results the
    place text and the badge show the place Python gives the run against
    the ghosts' arrival times: the badge's place picture at the award's
    centre over the results' rider."""
    lines = PROGRESS_LINE.findall(output)
    index = 0 if level == RACE else 1
    if len(lines) != 2:
        return ["progress: the bar was logged %d times, not on the race and the results: %s" % (len(lines), lines)]
    bits, count, place_text = lines[index]
    player_x = struct.unpack(">f", bytes.fromhex(bits))[0]
    runners = 1 + len(RIVALS) + 3
    failures = []
    if int(count) != runners or not place_text.endswith("/%d" % runners):
        failures.append("progress: %s shows %s markers and the place %s, not %d runners" % (
            level, count, place_text, runners))
    width, height, channels, rows = read_png(path)
    shown = shown_log.Shown(path, design)
    centre_x = design[0] / 2.0 + make_content.PROGRESS_PLACE[0] * make_content.PIXELS_PER_UNIT
    centre_y = design[1] / 2.0 - make_content.PROGRESS_PLACE[1] * make_content.PIXELS_PER_UNIT
    bar_width = make_content.PROGRESS_BAR[0]
    at = (centre_x - bar_width / 2.0 + content_check.FILL_INSET, centre_y)
    if not shown.shows(PROGRESS_BAR, *at):
        failures.append("progress: %s's bar place %s shows %s" % (level, at, shown.what(*at)))
    finish = next(item["x"] for item in course["items"] if item["kind"] == "finish")
    fraction = min(player_x, finish) / finish if level == RACE else 1.0
    # The markers start half a unit in from the bar's left end and run its width less a unit.
    unit = make_content.PIXELS_PER_UNIT
    head_x = centre_x - bar_width / 2.0 + unit / 2.0 + (bar_width - unit) * fraction
    head = shown.top(head_x, centre_y)
    if head is None or head.get("sprite") != PROGRESS_HEAD or not tinted(head, OWN_TINT):
        failures.append("progress: %s's player head (x %.3f of %.1f) shows %s %s at %s, not its head in %s" % (
            level, player_x, finish, shown_log.describe(head), head and head.get("colour"), (head_x, centre_y),
            OWN_TINT))
    if level == RACE:
        return failures
    place = race_place(output)
    awarded = AWARD_LINE.findall(output)
    if place is None or awarded != [str(place)] or place_text != "%d/%d" % (place, runners):
        failures.append("progress: the run's place is %s against the ghosts; the badge logged %s, the bar %s" % (
            place, awarded, place_text))
        return failures
    award = next(value["figure-award"] for value in results["script"]["fields"].values()
                 if isinstance(value, dict) and "figure-award" in value)
    scale = SCREEN_PIXELS / RIDER_TEXELS
    want = tuple(int(rider_tint(str(place))[i:i + 2], 16) for i in (0, 2, 4))
    at, got = pixel(rows, channels, width, height, design, award[0], award[1] - AWARD_BONE * scale)
    if not near(got, want):
        failures.append("progress: the results' badge shows %s at %s, not place %d's %s" % (got, at, place, want))
    return failures


def check_pause(path, design):
    """The race's pause button at its design size and place from the
    view's top left corner, in design pixels on every screen's density
    (its hit area is on its object, so it keeps that size too)."""
    shown = shown_log.Shown(path, design)
    size = dict((name, size) for name, size, _ in race_hud.LOOKS)["pause"]
    margin = race_hud.PAUSE_MARGIN
    rect = (margin - size[0] / 2.0, margin - size[1] / 2.0, size[0], size[1])
    found = shown_log.of_sprite(shown.lines, "pause")
    if len(found) != 1 or not shown.at_rect(found[0], rect):
        return ["pause: the race shows the pause button as %s, not at the design rectangle %s (%s device pixels)" % (
            [shown_log.describe(entry) for entry in found], rect,
            [round(v, 1) for v in (rect[0] * shown.sx, rect[1] * shown.sy, rect[2] * shown.sx, rect[3] * shown.sy)])]
    return []


WORLD_LINE = re.compile(r"^WholeGame world=(\d+) (\d+) name=(.*) second=(.*)$", re.M)


def check_carousel(path, layout, output, design, name, subtitle, source):
    """After one NEXT the carousel shows its second card (the card shows
    where the first card opened: a screen's slide) with the picked
    player's name and subtitle, each cut to its panel."""
    cards = layout["script"]["fields"]["worlds"]["cards"]
    fields = layout["script"]["fields"]
    name = shown_names.label_text(source, layout, fields["nameText"]["text"], name)
    subtitle = shown_names.label_text(source, layout, fields["secondText"]["text"], subtitle)
    got = [(int(index), int(world), shown, second) for index, world, shown, second in WORLD_LINE.findall(output)]
    if got != [(1, cards[1][1], name, subtitle)]:
        return ["carousel: it shows %s, not the second card's world %d with %s %s" % (got, cards[1][1], name, subtitle)]
    card = next(w for w in layout["widgets"] if w["name"] == cards[got[0][0]][0])
    x, y, _, h = card["rect"]
    x -= CAROUSEL_STEP * got[0][0]
    entry = shown_log.Shown(path, design).top(x + content_check.FILL_INSET, y + h / 2.0)
    if entry is None or shown_log.name(entry) != card["name"]:
        return ["carousel: at the current card %s's place shows %s" % (card["name"], shown_log.describe(entry))]
    return []


def check_rivals(output):
    """Run preparation chose the rivals, fetched their roster entries (no
    player the server does not know) and parsed a ghost of each, all
    before the race loaded; the race holds both, and the mountain's three
    medal ghosts ride too."""
    race = re.search(r"^WholeGame level=Race ", output, re.M)
    before = output[:race.start()] if race else output
    world = MOUNTAIN // 10 - 1
    failures = []
    if "GhostService: ghost players %d" % len(RIVALS) not in before:
        failures.append("rivals: the %d rivals were not chosen before the race" % len(RIVALS))
    asked = re.findall(r"^GhostService: downloading world, mountain, player (\d+) (\d+) (\d+)$", before, re.M)
    if sorted(asked) != sorted((str(world), str(MOUNTAIN), str(r)) for r in RIVALS):
        failures.append("rivals: run preparation downloaded %s, not the ghosts of %s" % (asked, sorted(RIVALS)))
    parsed = before.count("GhostService: ghost parsed for mountain %d" % MOUNTAIN)
    if parsed != len(RIVALS):
        failures.append("rivals: %d ghosts were parsed before the race, not %d" % (parsed, len(RIVALS)))
    # The race's ghosts (its start logs them before the probe notes the load).
    held = re.findall(r"^GhostRace: player ghosts held: (\d+)$", output, re.M)
    if held != [str(len(RIVALS))] or "GhostRace: no medal ghost" in output:
        failures.append("rivals: the race held %s player ghosts, not %d, or lacked a medal ghost" % (held, len(RIVALS)))
    unknown = re.findall(r"^PlayerRoster: the server knows no player (%s)$" % "|".join(map(str, RIVALS)), output, re.M)
    if unknown or "GhostService: no ghost for player" in output:
        failures.append("rivals: the server's rival %s went missing" % (unknown or "ghost"))
    return failures


REST_STEPS = 50                   # a second: the rider lands and stops by then after the finish
REST_SPAN, REST_DISTANCE = 3, 0.1    # steps, metres: all but stopped (35 m/s would cover 2.1)


def check_upload(server_root, output):
    """The race recorded the run and, as a new best, uploaded it: the
    server's kept ghost of the player reads back (the reference LZF
    decoder) as the ghost format's array, a sample every step from 0, the
    form's time the logged run time and the samples on to where the rider
    came to rest after the finish: the last step at the run's time or
    within REST_STEPS after it, its place near that of REST_SPAN steps before
    (a rider on wheels, in the air at the line, rolls on a little)."""
    time = content_check.TIME_LINE.search(output)
    path = os.path.join(server_root, "ghost-%d-%d-%d.lzf" % (PLAYER_ID, MOUNTAIN // 10 - 1, MOUNTAIN))
    if not time or not os.path.exists(path):
        return ["upload: no run time was logged or no ghost of the run was uploaded"]
    seconds = struct.unpack("<f", struct.pack("<i", int(time.group(1))))[0]
    with open(path, "rb") as f:
        samples = json.loads(lzf_reference.decompress(f.read(), 1 << 26).decode("utf-8"))
    with open(path + ".time", encoding="ascii") as f:
        sent = float(f.read())
    steps = [sample["s"] for sample in samples]
    run_step = seconds / ghosts.STEP_SECONDS
    if steps != list(range(len(steps))) or not run_step - 1 <= steps[-1] <= run_step + REST_STEPS or \
            abs(sent - seconds) > 1e-4:
        return ["upload: the uploaded ghost has steps %s..%s (%d), time %s, for the run's %.4f s" % (
            steps[:1], steps[-1:], len(steps), sent, seconds)]
    places, x = [], None
    for sample in samples:     # the format leaves out what the sample before said
        x = sample.get("x", x)
        places.append(x)
    if len(places) > REST_SPAN and abs(places[-1] - places[-1 - REST_SPAN]) > REST_DISTANCE:
        return ["upload: the ghost's last samples still move: x %.2f to %.2f over its last %d steps" % (
            places[-1 - REST_SPAN], places[-1], REST_SPAN)]
    return []


def check_run(label, code, output, documents, layouts, design, platform, board, source, shop=None, course=None,
              second=False):
    """A run's levels, exceptions and screenshots; on the first path also
    the rivals, the upload and the rank; on the second phase only the
    screens the first path has not shown are held to their layouts."""
    expected = SECOND if second else EXPECTED
    failures = []
    if code != 0:
        failures.append("%s: the game exited with %d:\n%s" % (label, code, output[-3000:]))
    failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
    # A behaviour whose script the script manager does not list loads without it.
    failures += ["%s: %s" % (label, line) for line in sorted(set(MISSING_SCRIPT.findall(output)))]
    loaded = [name for name, _ in LEVEL_LINE.findall(output)]
    if loaded != expected:
        failures.append("%s: the levels loaded %s, not %s" % (label, loaded, expected))
    by_level = {layout["level"]: layout for layout in layouts.values() if not layout.get("overlay")}
    by_level[RESULTS] = layouts["results"]
    shots, checked = {}, set()
    for shot, completion in shots_taken(output):
        level = shot[:-len(".png")].split("-", 2)[2]
        path = os.path.join(documents, shot)
        if course is not None and level in (RACE, RESULTS) and os.path.exists(path):
            failures += ["%s: %s" % (label, f) for f in check_progress(level, path, output, design, course,
                                                                         layouts["results"])]
            if level == RACE:
                failures += ["%s: %s" % (label, f) for f in check_pause(path, design)]
        if level not in by_level or (second and level not in SECOND_CHECKED):
            continue
        layout = by_level[level]
        # The groups a screen hides until its first tap (they may lie over
        # its opening panels) are not held to its opening screenshot.
        for group in layout.get("hidden", []):
            layout, _ = without_group(layout, group)
        # So are the panels hidden themselves, and the picker's, closed with it.
        shut = set(layout.get("hidden", [])) | {w["name"] for w in layout["widgets"] if w.get("picker")}
        layout = dict(layout, widgets=[w for w in layout["widgets"] if w["name"] not in shut],
                      labels=[label for label in layout["labels"] if label["widget"] not in shut])
        # Panels that open beyond the screen (a strip's later cards) are not in its screenshot.
        off = {w["name"] for w in layout["widgets"] if w["rect"][0] >= design[0]}
        layout = dict(layout, widgets=[w for w in layout["widgets"] if w["name"] not in off],
                      labels=[label for label in layout["labels"] if label["widget"] not in off])
        dimmed = []
        if level == COMPLETION[0] and not completion:
            # Without a player the menu hides its completion text and
            # switches two buttons off: they show at the disabled tint's
            # opacity over the background.
            dimmed = [w for w in layout["widgets"] if w["name"] in OFF_WITHOUT_PLAYER]
            hidden = {COMPLETION[1]} | set(OFF_WITHOUT_PLAYER)
            layout = dict(layout, labels=[label for label in layout["labels"] if label["widget"] not in hidden],
                          widgets=[w for w in layout["widgets"] if w not in dimmed])
            failures += ["%s: %s" % (label, f) for f in check_dimmed(path, dimmed, design)]
        elif level in HIDDEN_AT_OPENING and os.path.exists(path):
            layout, hidden = without_group(layout, HIDDEN_AT_OPENING[level])
            failures += ["%s: %s" % (label, f) for f in check_hidden(path, hidden, design)]
        elif level in OFF_AT_OPENING and os.path.exists(path):
            off = OFF_AT_OPENING[level]
            if level == SHOP and shop is not None:
                # After the taps: the buttons their state switches off, the
                # total in its colour, the owned mark only over an owned item.
                off = shop["off"] + ([] if shop["owned"] else ["shop-owned"])
                tint = [round(255 * c) for c in shop["colour"]]
                layout = dict(layout, labels=[dict(l, colour=tint) if l["widget"] == "shop-total" else l
                                              for l in layout["labels"]])
            dimmed = [w for w in layout["widgets"] if w["name"] in off and w.get("button")]
            layout = dict(layout, labels=[label for label in layout["labels"] if label["widget"] not in off],
                          widgets=[w for w in layout["widgets"] if w["name"] not in off])
            failures += ["%s: %s" % (label, f) for f in check_dimmed(path, dimmed, design)]
        if not os.path.exists(path):
            failures.append("%s: the probe's screenshot %s was not written" % (label, shot))
            continue
        if level == RESULTS:
            layout, found = medal_layout(layout, output, path, design)
            failures += ["%s: %s" % (label, f) for f in found]
        # A mountain's picture shows the ridden mountain's sprite, not its panel's.
        pictures = {script["group"] for script in layout.get("scripts", []) if script["class"] == "MountainSprites"}
        if pictures:
            layout = dict(layout, widgets=[dict(w, sprites=["mountain_%d" % MOUNTAIN]) if w.get("group") in pictures
                                           else w for w in layout["widgets"]])
        if "mountainPieces" in layout:
            layout, found = check_mountains(path, layout, design, platform)
            failures += ["%s: %s" % (label, f) for f in found]
        if layout.get("script", {}).get("class") == "WorldCarousel":
            failures += ["%s: %s" % (label, f) for f in check_carousel(path, by_level[level], output, design,
                                                                         *carousel_player(second, documents),
                                                                         source)]
            # The strip has slid a card on: its current card is held above.
            layout, _ = without_group(layout, layout["script"]["fields"]["strip"]["group"])
        failures += ["%s: %s" % (label, f) for f in content_check.check_screenshot(path, layout, design, platform)]
        checked.add(shot)
        # The menu hides its character while no player exists.
        if not (level == COMPLETION[0] and not completion):
            failures += ["%s: %s" % (label, f) for f in check_figures(path, layout, design, board)]
        # The loopback server's replies arrive at the same refresh every
        # run (the player paces web requests headless), so every screenshot,
        # the race's and the results' too, is compared byte for byte.
        with open(path, "rb") as f:
            shots[shot] = f.read()
    wanted = set(SECOND_CHECKED) if second else set(expected + [RESULTS])
    missing = sorted(set(level for level in wanted if level in by_level) - {s[:-4].split("-", 2)[2] for s in checked})
    if missing:
        failures.append("%s: no screenshot of %s" % (label, missing))
    if second:
        return failures, shots
    failures += ["%s: %s" % (label, f) for f in check_rivals(output)]
    server_root = os.path.join(os.path.dirname(os.path.dirname(documents)), "server")
    failures += ["%s: %s" % (label, f) for f in check_upload(server_root, output)]
    ranks = re.findall(r"^WholeGame rank=(.+)$", output, re.M)
    if ranks != ["%s %d" % (RESULT_TEXTS["Rank"], RANK)]:
        failures.append("%s: the results showed the rank %s, the score server gave %d" % (label, ranks, RANK))
    return failures, shots


def carousel_player(second, documents):
    """The name and subtitle the carousel shows: the typed player's on the
    first path, the picked roster row's player's on the second phase."""
    if not second:
        with open(SCENARIO, encoding="utf-8") as f:
            return TYPED.findall(f.read())
    with open(game_run.preferences_path(os.path.dirname(documents)), encoding="utf-8") as f:
        values = json.load(f)["values"]
    selected = values["selectedPlayer"]["value"]
    roster = json.loads(values["roster"]["value"])
    # The game keeps its roster by id; the preferences the tour writes hold it as a list of records.
    player = roster[str(selected)] if isinstance(roster, dict) else next(
        p for p in roster if int(p[saved_players.service_literals()["IdField"]]) == int(selected))
    return player["name"], player["text2"]


EVERY_SECOND = re.compile(r"^ContentRun at |^WholeGame level=|^SceneLoader: loaded ")


def steady_lines(output):
    """The log less its clocked lines and the camera mapping's (as the
    content check compares rides), less the bot's place every second and
    the level loads' lines (the probe notes a load in its next update,
    and the loader's line comes once the load has closed, each before or
    after the new level's first lines; the levels' order is checked on
    its own). The frame numbers stay: the loopback server's replies
    arrive at the same refresh every run."""
    lines = [line for line in output.splitlines()
             if line.strip() and not line.startswith("(Filename:") and not content_check.CLOCKED.search(line)
             and not content_check.VIEW_LINE.match(line) and not EVERY_SECOND.match(line)]
    # A worker's job reports its end before or after other objects' lines
    # of its frame: those lines count as a set.
    done = sorted(line for line in lines if JOB_DONE.match(line))
    return [line for line in lines if not JOB_DONE.match(line)] + done


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True, help="the game's Data folder")
    parser.add_argument("--source", required=True, help="the game's builder source folder")
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--probes", required=True, help="the folder of GameProbes.dll")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "whole-game")
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(args.source, "lists", "markers.json"), encoding="utf-8") as f:
        listing = json.load(f)
    with open(os.path.join(args.source, "lists", "sounds.json"), encoding="utf-8") as f:
        sounds = json.load(f)
    layouts = content_check.screen_layouts()
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    plan = content_check.jump_plan(course)
    board = board_look(args.source)
    failures = check_levels(args)
    data = probe_variant(args, work)
    runs = {}
    for run, (model, screen) in enumerate(content_check.DEVICES + content_check.DEVICES[:1]):
        label = "%s %s" % (model, screen)
        wav = os.path.join(work, "mix-%d.wav" % run) if run == 0 else None
        code, output, documents = play(args, data, work, run, model, screen, plan, wav)
        if wav:
            heard = clip_finder.Mix(wav, os.path.join(args.source, "Audio"))
            failures += ["%s: %s" % (label, f) for f in check_title_music(heard, output)]
            failures += ["%s: %s" % (label, f) for f in check_screen_music(heard, output, sounds, course)]
            failures += ["%s: %s" % (label, f) for f in check_mix_level(heard, output)]
        failures += check_player(label, os.path.dirname(documents))
        failures += check_coins(label, output, os.path.dirname(documents))
        failures += check_lists(label, output, documents, layouts, listing["design"], os.path.dirname(documents),
                                args.source)
        failures += check_popup(label, output, documents, layouts, listing["design"], MODELS[model],
                                os.path.dirname(documents), args.source)
        failures += check_lineup(label, output, documents, layouts["leaderboard"], listing["design"], board)
        failures += check_medal_list(label, output, documents, layouts, listing["design"], os.path.dirname(documents),
                                     args.source)
        # The leaderboard: a row for each of the board's players and the player's own.
        rows = [int(n) for n in ROWS_LINE.findall(output)]
        if rows != [len(BOARD["above"]) + len(BOARD["below"]) + 1]:
            failures.append("%s: the leaderboard built %s rows from the board %s" % (label, rows, BOARD))
        shop = shop_expected(os.path.join(args.source, "Catalogue", "Products.json"), os.path.dirname(documents))
        failures += check_shop(label, output, documents, layouts["shop"], listing["design"], shop)
        run_failures, shots = check_run(label, code, output, documents, layouts, listing["design"],
                                        MODELS[model], board, args.source, shop, course)
        failures += run_failures
        steady = steady_lines(output)
        if model in runs and runs[model] != (steady, shots):
            failures.append("%s: a second run logged or showed otherwise" % label)
        runs[model] = (steady, shots)
    for run, (model, screen) in enumerate(content_check.DEVICES, start=len(content_check.DEVICES) + 1):
        label = "%s %s, second phase" % (model, screen)
        code, output, documents = play(args, data, work, run, model, screen, plan, second=True)
        run_failures, _ = check_run(label, code, output, documents, layouts, listing["design"],
                                    MODELS[model], board, args.source, second=True)
        failures += run_failures
    failures += check_kill(args, data, work, os.path.join(work, "run-0", "sandbox"))
    for failure in failures:
        print(failure)
    print("whole game: %s" % ("%d failures" % len(failures) if failures else
                              "every scripted level in BuildSettings; %s by taps on two devices, twice alike, "
                              "then %s by the tour's second phase, each screen's panels in place" % (
                                  " > ".join(EXPECTED), ", ".join(SECOND_CHECKED))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
