#!/usr/bin/env python3
"""The tour: the whole game by taps alone on the shipped Data folder, no
probes, -seed 1, the standard device, against the loopback game server and
the loopback analytics server.

- Phase A (scenarios/tour-a.txt) starts from a fresh sandbox; phase B
  (scenarios/tour-b.txt) from preferences written here in the game's own
  format: two players, the selected one of progress 1 with gold on every
  mountain. A short third start on phase B's sandbox shows the title.
- Each phase's load lines (the scene loader's: the bootstrap loads the
  title itself) are the levels its taps lead to, in order; the analytics
  server's screen views, each run of repeats kept once, are the level the
  client started in (the title), then those loads, then the quit view.
  Over both phases every level of the build but the bootstrap is viewed.
- Each screen's screenshot shows its panels where its layout puts them,
  from the device's sprites (the shown log), and its labels.
- The event hits are the tour's: each race's "play started" and "mountain
  finished" on its mountain, and "medal won" with the medal Python finds
  for the first run's stored time; phase B's shop (NEXT, ADD, BUY,
  DONE on its player's coins) reports each shown item not owned and the
  item put on, with the labels and prices of the products text; no
  exception hits.
- Phase A signs in to Game Center (the stand-in's store in the sandbox)
  before its races: the store holds the achievements the rules give for
  the events seen from outside (the first mountain finished, a medal, the
  logged flips and air times) and none that they rule out (gold,
  completion, the next worlds, deaths, the jumps' and flips' counts, the
  air times, the places); the preferences flag exactly the store's.
  Phase B never signs in: nothing is submitted.
- Phase B's tutorial ends the game: the preferences hold progress 2 after
  it; phase B picks the other player in the roster for the worlds, then
  the first one again, so the third start's title shows variant B, not
  variant A (phase B's own title showed A).
- Phase B's other player's name and second text have letters beyond
  ASCII: the roster's row and the world carousel draw them from their
  fonts' glyphs (no missing-glyph box), cut with an ellipsis to their
  panels' room, not spilled.
- Each phase twice gives the same loads, hits and screenshots, byte for
  byte. Each phase's processor time is printed.
- Each screenshot's share of one colour and its labels' contrasts are
  printed, and held to screen_looks' bounds where they hold.
- Phase B's roster rows show each player's number, which is the player's
  country (PlayerFlag's value: the other player's 24 is Norway), as its
  country's flag: the number's sprite drawn at a flag's size, not digits.
- Phase B's wheel stops on a prize of a kind the prize icon shows for,
  and the icon's tap brings the overlay (its backdrop and badge drawn).
- Each screenshot's texts, from its shown log (text_layout): inside the
  sprite of the widget they label (a button's on its face, 4 pt from its
  sides), capitals at least 7 pt tall, no two overlapping; and so on two
  more screens, once each phase: the high-resolution phone (2x) and the
  wider 568 x 320 one, whose taps land 44 points further right (the
  design's 480 x 320 points centred), the same levels loaded.
"""

import json
import os
import re
import resource
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import content_check  # noqa: E402  (the screenshot check)
import game_run  # noqa: E402
import play_check  # noqa: E402  (the shipped player's arguments and device)
import saved_players  # noqa: E402
import screen_looks  # noqa: E402
import shown_log  # noqa: E402
import shown_names as shown_names_check  # noqa: E402
import text_layout  # noqa: E402
from achievements_check import store as achievements_store  # noqa: E402
from analytics_check import Server  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from settings_check import STANDARD_PLATFORM  # noqa: E402
from whole_game_check import ROLES, seed_server  # noqa: E402
from world_check import THRESHOLDS, medal_for  # noqa: E402

SCENARIOS = os.path.join(HERE, "scenarios")
SCREENS = os.path.join(ROOT, "game", "content", "screens")
ACHIEVEMENTS = os.path.join(ROOT, "game", "scripts", "Enums", "Achievement.cs")
DESIGN = (960, 640)
LOADED = re.compile(r"^SceneLoader: loaded (\S+)", re.M)
BOOT, TITLE, QUIT_VIEW = "Boot", "Title", "Vorn quit"
PLAYER, OTHER = 41, 42
OTHER_COUNTRY = 24                # the other player's number: PlayerFlag's Norway
FLAG = (48, 32)                   # a flag in design pixels (the flags collection's)
FLAGS_SOURCE = os.path.join(ROOT, "game", "scripts", "Enums", "PlayerFlag.cs")
# Phase B's other player: a name of Latin-1 and Latin Extended-A letters,
# its second text too long for its roster row and its carousel panel.
OTHER_NAME, OTHER_SUBTITLE = "Łukasz Dvořák", "Zoë José Ærøskøbing"
ROSTER_ROW_STEP = 100       # design pixels from one roster row's centre to the next's
TUTORIAL = 10
# The results' pieces the run fills in: the medal icons show the medals
# won, the best time shows once there is one.
RESULTS_SHOWN = ("results-run-medal", "results-best-medal", "0:00.00")
# Each phase: its scenario, its refreshes, the levels its taps load, and
# the layout each screenshot is checked against with the widgets and label
# texts the game fills in (None: looked at and compared between the runs,
# not checked against a layout: a screen whose lists, popups or open panels
# cover its panels, or a menu without a player, whose buttons are dimmed).
PHASES = {
    "a": {"scenario": "tour-a.txt", "frames": 11870, "mountain": 11, "signed_in": True,
          "loads": ["Menu", "Creation", "Menu", "Shop", "Menu", "Mountains", "Preparation", "Race", "Leaderboard",
                    "Preparation", "Race", "Menu"],
          "races": 2,
          "shots": {"title.png": ("title",), "menu.png": None, "creation.png": None, "creation-colours.png": None,
                    "creation-picker.png": None,
                    "menu-player.png": ("menu",), "players.png": None, "gamecenter.png": None, "shop.png": None, "menu-again.png": ("menu",),
                    "mountains.png": None, "race.png": None, "results.png": ("results",) + RESULTS_SHOWN,
                    "leaderboard.png": None, "leaderboard-popup.png": None,
                    "results-again.png": ("results",) + RESULTS_SHOWN, "menu-last.png": ("menu",)}},
    "b": {"scenario": "tour-b.txt", "frames": 8100, "mountain": TUTORIAL,
          "loads": ["Menu", "Race", "Ending", "Credits", "Menu", "Roster", "Worlds", "Mountains", "Menu", "Wheel",
                    "Menu", "Wheel", "Menu", "Roster", "Worlds", "Menu", "Shop", "Menu"],
          "races": 1, "bought": True,
          "shots": {"title.png": None, "menu.png": ("menu",), "ending.png": ("ending",), "credits.png": ("credits",),
                    "menu-again.png": None, "roster.png": None, "worlds.png": None, "worlds-next.png": None,
                    "mountains.png": None, "menu-last.png": None, "wheel.png": None, "wheel-stopped.png": None,
                    "wheel-overlay.png": None, "menu-end.png": ("menu",), "menu-selected.png": ("menu",),
                    "menu-bought.png": ("menu",)}},
}
# The further screens the texts are held on: (name, device, the points a
# tap moves right to hit the same widget, the device pixels a point).
SCREENS_MORE = (("2x", {"VELTO_DEVICE_MODEL": "iPhone8,1", "VELTO_SCREEN": "480x320@2"}, 0, 2),
                ("568x320", {"VELTO_DEVICE_MODEL": "iPod5,1", "VELTO_SCREEN": "568x320@1"}, 44, 1))
TAP = re.compile(r"\b(tap \d+ )(\d+)")
TITLE_FRAMES = 300
WHEEL_STOP = re.compile(r"^PrizeWheel: stopped on segment-(\d+)$", re.M)
ICON_KINDS = (1, 2, 3, 4, 5, 8)   # the prizes the HUD's prize icon shows for: its tap opens the overlay
OVERLAY_PIECES = ("wheel-overlay-backdrop", "wheel-overlay-badge")
FLIP_LINE = re.compile(r"^VornController: flip (-?\d+)$", re.M)
AIR_LINE = re.compile(r"^VornController: air (\S+)$", re.M)
FIRST_FLIP, LONG_AIR, MANY_FLIPS = 14, 15, 16


def all_layouts():
    """Every screen's layout: the widgets a text may sit on and the overlaps they declare."""
    found = []
    for name in sorted(os.listdir(SCREENS)):
        with open(os.path.join(SCREENS, name), encoding="utf-8") as f:
            found.append(json.load(f))
    return found


def layout(name, filled=()):
    """A screen's layout without the widgets and label texts in `filled`."""
    with open(os.path.join(SCREENS, name + ".json"), encoding="utf-8") as f:
        found = json.load(f)
    found["widgets"] = [w for w in found["widgets"] if w["name"] not in filled]
    found["labels"] = [label for label in found.get("labels", [])
                       if label["widget"] not in filled and label["text"] not in filled]
    return found


def phase_b_players(sandbox):
    """Two players; the selected one of progress 1, a second under gold on every mountain."""
    gold = {mountain: round(times[2] - 1.0, 2) for mountain, times in THRESHOLDS.items()}
    saved_players.write(sandbox, [{"id": PLAYER, "name": "Kestrel", "subtitle": "Peak", "progress": 1,
                                   "times": gold, "coins": 500},
                                  {"id": OTHER, "name": OTHER_NAME, "subtitle": OTHER_SUBTITLE, "progress": 0,
                                   "emblem": OTHER_COUNTRY}],
                        PLAYER)


def shown_names(folder, source):
    """Phase B's other player's names where the roster (its second row) and
    the world carousel show them: each drawn from its font's glyphs, cut
    with an ellipsis to its room (shown_names.py)."""
    roster, carousel = layout("roster"), layout("carousel")
    row = roster["script"]["fields"]["rowPrefab"]["row"]
    centre = roster["lists"][row["list"]]["origin"][1] + ROSTER_ROW_STEP
    font = {label["widget"]: label["font"] for label in roster["labels"] + carousel["labels"]}
    panels = {w["name"]: w["rect"] for w in carousel["widgets"]}
    shown = [("roster.png", [0, centre - row["size"][1] / 2.0, DESIGN[0], row["size"][1]], font[row["label"]],
              OTHER_NAME + " " + OTHER_SUBTITLE, row["textWidth"])]
    shown += [("worlds.png", panels[widget], font[widget], text, shown_names_check.label_room(panels[widget]))
              for widget, text in (("carousel-name", OTHER_NAME), ("carousel-second", OTHER_SUBTITLE))]
    failures = []
    for shot, rect, font_name, text, width in shown:
        path = os.path.join(folder, shot)
        if os.path.exists(path):
            failures += shown_names_check.check(path, DESIGN, rect, shown_names_check.Font(source, font_name),
                                                text, width)[0]
    return failures


def roster_numbers(folder):
    """roster.png's rows (the selected player's first): each number's
    sprite is the player's number, a country's, drawn at a flag's size."""
    with open(FLAGS_SOURCE, encoding="utf-8") as f:
        countries = {int(v) for v in re.findall(r"^\s*\w+ = (\d+),", f.read(), re.M)}
    path = os.path.join(folder, "roster.png")
    shown = shown_log.Shown(path, DESIGN)
    numbers = [e for e in shown.lines if shown_log.collection(e) == "numbers" and shown_log.visible(e)]
    want = [str(n) for n in (1, OTHER_COUNTRY)]
    size = [FLAG[0] * shown.sx, FLAG[1] * shown.sy]
    if [e.get("sprite") for e in numbers] != want or any(e["rect"][2:] != size for e in numbers) or \
            not all(int(n) in countries for n in want):
        return ["roster.png: the rows show the numbers %s, not the flags of countries %s at %s device pixels" % (
            [shown_log.describe(e) for e in numbers], want, size)]
    return []


def build_levels(source):
    """The build's levels by name, the bootstrap first."""
    with open(os.path.join(source, "mainData.json"), encoding="utf-8") as f:
        settings = next(o for o in json.load(f)["objects"] if o["class"] == "BuildSettings")
    return [os.path.splitext(os.path.basename(path))[0] for path in settings["fields"]["levels"]]


def save_members():
    """The save document's member names (names.json)."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        return json.load(f)["SaveMembers"]


def stored_documents(sandbox):
    """Each stored player's save document by id."""
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    return {int(key): json.loads(entry["value"]) for key, entry in values.items() if re.fullmatch(r"-?\d+", key)}


def run(args, sandbox, folder, scenario, frames, device=None):
    """The shipped player on a scenario (None: none) against both loopback
    servers, on the standard device or `device` (its environment); answers
    its exit code, its log and the analytics hits."""
    server_root = os.path.join(folder, "server")
    seed_server(server_root)
    server = GameServer(server_root)
    analytics = Server(os.path.join(folder, "analytics"))
    try:
        endpoints = server.endpoints_file(folder, ROLES)
        with open(endpoints, encoding="utf-8") as f:
            table = json.load(f)
        table["analytics.collect"] = analytics.url("tour")
        with open(endpoints, "w", encoding="utf-8") as f:
            json.dump(table, f)
        code, output = play_check.run_shipped(args, scenario, frames, sandbox, timeout=900, folder=folder,
                                              env=dict(device or {}, VELTO_SERVICE_ENDPOINTS=endpoints))
        analytics.settle()
        hits = analytics.hits("tour")
    finally:
        server.stop()
        analytics.stop()
    return code, output, hits


def collapsed(names):
    return [name for i, name in enumerate(names) if i == 0 or names[i - 1] != name]


def hit_fields(hit):
    """What a hit says, without its times and cache busters."""
    return (hit["hit type"], hit["screen name"], hit["event category"], hit["event action"], hit["event label"],
            hit["event value"], hit["exception description"])


def shop_events(source):
    """Phase B's shop: it opens on the first class showing the player's
    default, NEXT shows the class's next product, ADD puts it in the cart,
    BUY reports every shown item not owned (the player owns nothing: each
    class's default and the new one, in the catalogue's order of classes)
    and DONE the item newly put on. Labels: the class member's name, the
    separator, the product's key; values: the product's price."""
    with open(os.path.join(source, "Catalogue", "Products.json"), encoding="utf-8") as f:
        products = json.load(f)
    with open(os.path.join(ROOT, "game", "scripts", "Services", "Literals.cs"), encoding="utf-8") as f:
        separator = re.search(r'const string ProductSeparator = "([^"]*)";', f.read()).group(1)
    by_class = {}
    for product in products:
        by_class.setdefault(int(product["class"]), []).append(product)
    first = next(iter(by_class))
    bought = by_class[first][1]
    shown = [bought if item_class == first else items[0] for item_class, items in by_class.items()]
    def event(action, product):
        return ("Skins", action, "Class%02d%s%s" % (int(product["class"]), separator, product["key"]),
                str(product["value"]))
    return [event("item not owned chosen", p) for p in shown] + [event("item chosen", bought)]


def expected_events(phase, sandbox, source):
    """The tour's race events: each race's start and finish on its mountain;
    on phase A's first finish the medal Python finds for the stored time;
    phase B's shop's (shop_events)."""
    mountain = phase["mountain"]
    label = "Mountain%d" % mountain if mountain != TUTORIAL else str(mountain)
    race = [("Play", "play started", label, str(mountain)), ("Play", "mountain finished", label, str(mountain))]
    events = race * phase["races"]
    if mountain != TUTORIAL:
        members = save_members()
        documents = stored_documents(sandbox)
        times = [float(row[members["Time"]]) for document in documents.values()
                 for row in document[members["BestTimes"]] if int(row[members["Mountain"]]) == mountain]
        medal = medal_for(mountain, min(times)) if times else 0
        if medal:
            events.insert(2, ("Play", "medal won", label, str(medal)))
    return events + (shop_events(source) if phase.get("bought") else [])


def achievement_members():
    """The achievements' member names by number (the preference flags' keys)."""
    with open(ACHIEVEMENTS, encoding="utf-8") as f:
        return {int(n): name for name, n in re.findall(r"^\s*(\w+) = (\d+),?$", f.read(), re.M)}


def expected_achievements(phase, output, hits, sandbox):
    """The achievements the rules give for what the tour shows from outside
    (the event hits, the logged jumps, flips and air times, the stored
    deaths, the mountain unlocked next, the score server's places), as
    (held, not held): phase A signs in to Game Center before its first
    race, phase B never does, so nothing it does is submitted. The rules
    over measures no outside record holds (the rider's boosts and score,
    the coins' counts, the worn items' values, the completion's deaths
    rule) are left to the listed ones."""
    if not phase.get("signed_in"):
        return set(), set(range(1, 32))
    events = [(h["event action"], h["event label"], h["event value"]) for h in hits
              if h["hit type"] == "event" and h["event category"] == "Play"]
    medals = [int(value) for action, _, value in events if action == "medal won"]
    held = {1} if any(a == "mountain finished" and v == "11" for a, _, v in events) else set()
    held |= {2} if medals else set()
    held |= {3} if 3 in medals else set()
    jumps = [int(n) for n in re.findall(r"^AchievementService: jumps (\d+)$", output, re.M)]
    deaths = [d for document in stored_documents(sandbox).values() for d in document[save_members()["Counters"]]]
    absent = set() if held & {1} else {1}
    absent |= {2, 3} - held
    # No completion (progress stays 0), the next mountain is the twelfth, no
    # kind of death past 20, every run jumped and none 40 times, places of 18.
    if all(document[save_members()["Progress"]] == 0 for document in stored_documents(sandbox).values()):
        absent |= {4, 5}
    if phase["mountain"] + 1 not in (21, 31, 41):
        absent |= {6, 7, 8}
    if len(deaths) <= 20:
        absent |= {9, 10, 17}
    if jumps and all(0 < n <= 40 for n in jumps):
        absent |= {11, 27}
    absent |= {28, 29, 30, 31}
    # The rider's flips: a first flip forwards (count 1), more than 20 in
    # one race (its lines from its load to the next); an air time over 4 s.
    races = [race.partition("SceneLoader: loaded ")[0] for race in output.split("SceneLoader: loaded Race")[1:]]
    flips = [[int(n) for n in FLIP_LINE.findall(race)] for race in races]
    airs = [float(s) for s in AIR_LINE.findall(output)]
    for number, earned in ((FIRST_FLIP, any(1 in race for race in flips)),
                           (MANY_FLIPS, any(len(race) > 20 for race in flips)),
                           (LONG_AIR, any(s > 4.0 for s in airs))):
        (held if earned else absent).add(number)
    return held, absent


def check_achievements(phase, output, hits, sandbox):
    """The Game Center stand-in's store against the rules; its confirmed
    achievements are the preference flags. Answers (failures, the held
    numbers no rule here decides)."""
    with open(os.path.join(sandbox, "Library", "GameCenter", "GameCenter.json"), encoding="utf-8") as f:
        stored = {int(a["identifier"]) for a in json.load(f).get("achievements", []) if a["percentComplete"] == 100}
    held, absent = expected_achievements(phase, output, hits, sandbox)
    failures = []
    if held - stored:
        failures.append("Game Center lacks the achievements %s" % sorted(held - stored))
    if stored & absent:
        failures.append("Game Center holds the achievements %s, which the tour's events do not earn" %
                        sorted(stored & absent))
    members = achievement_members()
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    flags = {n for n, name in members.items() if name in values}
    if flags != stored:
        failures.append("the preferences flag %s, Game Center holds %s" % (sorted(flags), sorted(stored)))
    return failures, sorted(stored - held)


def play(args, name, phase, folder, device=None, shift=0):
    """A phase's scenario played in `folder` (emptied first) on the standard
    device or `device`, its taps `shift` points right: answers its exit
    code, log, analytics hits, sandbox and the player's processor seconds;
    its screenshots land in `folder`."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sandbox = os.path.join(folder, "sandbox")
    game_run.sandbox_documents(sandbox)
    if name == "b":
        phase_b_players(sandbox)
    # The Game Center stand-in's store: its player and the 31 achievements' descriptions.
    store_folder = os.path.join(sandbox, "Library", "GameCenter")
    os.makedirs(store_folder)
    with open(os.path.join(store_folder, "GameCenter.json"), "w", encoding="utf-8") as f:
        json.dump(achievements_store("Kit"), f)
    with open(os.path.join(SCENARIOS, phase["scenario"]), encoding="utf-8") as f:
        text = re.sub(r"screenshot (\S+)", lambda m: "screenshot " + os.path.join(folder, m.group(1)), f.read())
    text = TAP.sub(lambda m: m.group(1) + str(int(m.group(2)) + shift), text)
    scenario = os.path.join(folder, phase["scenario"])
    with open(scenario, "w", encoding="utf-8") as f:
        f.write(text)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    code, output, hits = run(args, sandbox, folder, scenario, phase["frames"], device)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return code, output, hits, sandbox, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def tour(args, name, phase, copy):
    folder = os.path.join(args.work, "%s-%d" % (name, copy))
    code, output, hits, sandbox, seconds = play(args, name, phase, folder)
    failures = ["exit %d" % code] if code else []
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    loads = LOADED.findall(output)
    if loads != phase["loads"]:
        failures.append("the levels loaded %s, not %s" % (loads, phase["loads"]))
    views = collapsed([hit["screen name"] for hit in hits if hit["hit type"] == "screenview"])
    want_views = collapsed([TITLE] + phase["loads"]) + [QUIT_VIEW]
    if views != want_views:
        failures.append("the analytics screen views %s, not %s" % (views, want_views))
    events = [(h["event category"], h["event action"], h["event label"], h["event value"]) for h in hits
              if h["hit type"] == "event" and h["event category"] in ("Play", "Skins")]
    want_events = expected_events(phase, sandbox, args.source)
    if events != want_events:
        failures.append("the race events %s, not %s" % (events, want_events))
    failures += ["an exception hit: %s" % h["exception description"] for h in hits if h["hit type"] == "exception"]
    found, undecided = check_achievements(phase, output, hits, sandbox)
    failures += found
    if undecided:
        print("phase %s, run %d: Game Center also holds %s (rules over measures the tour does not record)" % (
            name.upper(), copy, ", ".join(achievement_members()[n] for n in undecided)))
    shots = {}
    for shot, screen in sorted(phase["shots"].items()):
        path = os.path.join(folder, shot)
        if not os.path.exists(path):
            failures.append("no screenshot %s" % shot)
            continue
        with open(path, "rb") as f:
            shots[shot] = f.read()
        if screen is not None:
            failures += ["%s: %s" % (shot, f) for f in content_check.check_screenshot(
                path, layout(screen[0], screen[1:]), DESIGN, STANDARD_PLATFORM)]
        if copy == 0:
            failures += ["%s: %s" % (shot, f) for f in looks(name, shot, path)]
            failures += texts_laid_out(args, path, 1)
    if name == "b":
        failures += shown_names(folder, args.source)
        failures += roster_numbers(folder)
        failures += wheel_prize(output, folder)
    return failures, (loads, [hit_fields(h) for h in hits], shots), sandbox, views, seconds


def texts_laid_out(args, path, density):
    """A screenshot's texts against every screen's layout (text_layout)."""
    return ["%s: %s" % (os.path.basename(path), f) for f in text_layout.check(
        shown_log.of_shot(path) or [], all_layouts(), text_layout.Glyphs(os.path.join(args.source, "Fonts")), density,
        text_layout.Faces())]


def other_screens(args, name, phase):
    """The phase once on each further screen: the levels its taps load and
    every screenshot's texts (text_layout)."""
    failures = []
    for screen, device, shift, density in SCREENS_MORE:
        folder = os.path.join(args.work, "%s-%s" % (name, screen))
        code, output, _, _, seconds = play(args, name, phase, folder, device, shift)
        found = ["exit %d" % code] if code else []
        loads = LOADED.findall(output)
        if loads != phase["loads"]:
            found.append("the levels loaded %s, not %s" % (loads, phase["loads"]))
        for shot in sorted(phase["shots"]):
            path = os.path.join(folder, shot)
            found += texts_laid_out(args, path, density) if os.path.exists(path) else ["no screenshot %s" % shot]
        failures += ["phase %s, %s: %s" % (name.upper(), screen, f) for f in found]
        print("phase %s on %s: %.1f s of processor time" % (name.upper(), screen, seconds))
    return failures


def wheel_prize(output, folder):
    """Phase B's wheel stops on a prize the HUD's prize icon shows for (its
    tap is the tour's next step), and the icon's tap brings the overlay."""
    stopped = WHEEL_STOP.findall(output)
    if not stopped:
        return ["the wheel never stopped"]
    # A spin-again stop arms SPIN once more: the last stop is the prize.
    kind = layout("wheel")["wheel"]["kinds"][int(stopped[-1]) - 1]
    if kind not in ICON_KINDS:
        return ["the wheel stopped on segment %s, a prize of kind %d, which no prize icon shows: the icon's tap "
                "acts on nothing" % (stopped[-1], kind)]
    shown = {shown_log.name(entry) for entry in shown_log.of_shot(os.path.join(folder, "wheel-overlay.png")) or []
             if shown_log.visible(entry)}
    missing = [piece for piece in OVERLAY_PIECES if piece not in shown]
    return ["wheel-overlay.png: the prize icon's tap brought no overlay (%s not drawn)" % ", ".join(missing)] \
        if missing else []


def looks(name, shot, path):
    """A screenshot's colours and label contrasts, printed; the failures
    where screen_looks' checks hold for it."""
    stem = os.path.splitext(shot)[0]
    screen = screen_looks.SHOT_SCREENS[stem]
    found = screen_looks.figures(path, None if screen is None else layout(screen))
    print("phase %s, %s" % (name.upper(), screen_looks.report(shot, found)))
    return screen_looks.check((name, stem), found)


def variant_shown(path, widget):
    """The title's variant banner is what shows at its point."""
    x, y, _, h = widget["rect"]
    entry = shown_log.Shown(path, DESIGN).top(x + content_check.FILL_INSET, y + h / 2.0)
    return entry is not None and shown_log.name(entry) == widget["name"]


def ending_checks(args, sandbox, phase_b_title):
    """Progress 2 after phase B's ending; the title's variant B on a third
    start where phase B's showed variant A."""
    failures = []
    progress = stored_documents(sandbox).get(PLAYER, {}).get(save_members()["Progress"])
    if progress != 2:
        failures.append("after the ending the player's progress is %s, not 2" % progress)
    folder = os.path.join(args.work, "third")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    title = os.path.join(folder, "title.png")
    scenario = os.path.join(folder, "third.txt")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("0 activate\n%d screenshot %s\n" % (TITLE_FRAMES - 10, title))
    code, output, _ = run(args, sandbox, folder, scenario, TITLE_FRAMES)
    if code:
        failures.append("the third start exited %d" % code)
    widgets = {w["name"]: w for w in layout("title")["widgets"]}
    for path, shown, hidden in ((phase_b_title, "title-variant-a", "title-variant-b"),
                                (title, "title-variant-b", "title-variant-a")):
        if not os.path.exists(path):
            failures.append("no screenshot %s" % path)
            continue
        if not variant_shown(path, widgets[shown]) or variant_shown(path, widgets[hidden]):
            failures.append("%s: the title does not show %s alone" % (os.path.basename(path), shown))
    return failures


def main():
    args = play_check.shipped_arguments(__doc__.splitlines()[0],
                                        [("--source", {"required": True, "help": "the generators' output"})])
    failures, viewed = [], set()
    for name, phase in sorted(PHASES.items()):
        runs = []
        for copy in range(2):
            found, seen, sandbox, views, seconds = tour(args, name, phase, copy)
            failures += ["phase %s, run %d: %s" % (name.upper(), copy, f) for f in found]
            runs.append(seen)
            viewed.update(views)
            print("phase %s, run %d: %d loads, %.1f s of processor time" % (name.upper(), copy, len(seen[0]),
                                                                          seconds))
        failures += other_screens(args, name, phase)
        if runs[0] != runs[1]:
            differing = [what for what, a, b in zip(("loads", "hits", "screenshots"), runs[0], runs[1]) if a != b]
            failures.append("phase %s: the two runs differ in their %s" % (name.upper(), ", ".join(differing)))
        if name == "b":
            failures += ["phase B's end: " + f for f in ending_checks(
                args, sandbox, os.path.join(args.work, "b-1", "title.png"))]
    missing = [level for level in build_levels(args.source) if level != BOOT and level not in viewed]
    if missing:
        failures.append("the tour viewed no %s" % ", ".join(missing))
    for failure in failures:
        print(failure)
    print("tour: %s" % ("%d failures" % len(failures) if failures else "every screen reached by taps, twice alike"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
