#!/usr/bin/env python3
"""Player creation and the mountains by taps on the bare shipped Data
folder: no probes, `-seed 1`, the standard device,
`scenarios/creation.txt` (the title's start, the menu's play, the
creation's pages by their tabs, swatches, item arrows, texts and flag,
done, back on the menu; its play, a locked mountain's tap, ride), twice
on fresh sandboxes. Held from outside the game:

- the levels loaded (the scene loader's lines) go title, menu, creation,
  menu, mountains, run preparation (and on to the race); the look is
  reset to the catalogue's defaults once, at the start tap (a later tap
  that reaches a covered start area resets it again);
- the new player in the preferences file: the typed name and subtitle,
  the picked flag (PlayerFlag's member at the picker's place), worn items
  that equal Python's walk of the item taps over the catalogue text and
  the screen's class limits, and the colours of the tapped swatches,
  which are the look showcase's palette entries at those places;
- the screenshots: each page's texts inside the widgets they label
  (the typed subtitle, longer than its field, shows its end within it),
  readable and apart (text_layout), and so the open country picker's
  (its veil hides the page behind it); each page shows the panels it opens with at their
  layout places (the shown log; the typing panel while a text is
  typed), the start area gone after the start tap, the country picker
  gone after its back button (no flag at its first flag's place), the
  selected class tab's on mark and another tab's off mark, the
  tapped swatch's colour sprite in exactly its palette colour (white art
  tinted), its frame ring lit and its neighbours' rings unlit; under each
  flag of the open picker its country's name, as wide as the glyph table
  lays out its wrapped lines (the labels over the plain background);
- the mountains, before and after the locked mountain's tap: the first
  mountain selected, every other one locked (tinted, its lock shown);
  a swipe on the row 200 points left, held still before it ends, moves
  every button that far left (400 design pixels: the row scrolls by the
  finger) and leaves the first mountain selected (the others are locked:
  the info panel names the same mountain);
- run preparation shows the selected mountain's picture (the sprite of
  its name), not the locked one's that was tapped;
- the second run writes the same screenshots, byte for byte.

    creation_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import content_check  # noqa: E402
import game_run  # noqa: E402
import shown_log  # noqa: E402
import shown_texts  # noqa: E402
import text_layout  # noqa: E402
import tint_pixels  # noqa: E402
from bootstrap_check import MODELS  # noqa: E402  (the sprite platform of each device model)
from first_frame_check import read_png  # noqa: E402
from whole_game_check import check_mountains, item_list  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
GAME = os.path.join(ROOT, "game")
SCENARIO = os.path.join(HERE, "scenarios", "creation.txt")
LAYOUT = os.path.join(GAME, "content", "screens", "creation.json")
PRODUCTS = os.path.join("Catalogue", "Products.json")      # under the generated source folder
SHOWCASE = os.path.join(GAME, "scripts", "Screens", "RandomLookShowcase.cs")
CREATION = os.path.join(GAME, "scripts", "Screens", "PlayerCreationScreen.cs")
FLAGS = os.path.join(GAME, "scripts", "Enums", "PlayerFlag.cs")
DEVICE = {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"}   # the standard device
DESIGN = (960, 640)
FRAMES = 1950
EXPECTED_LEVELS = ["Menu", "Creation", "Menu", "Mountains", "Preparation"]   # the title is the bootstrap's own
MOUNTAIN_SHOTS = ["mountains.png", "mountains-locked.png"]
SWIPED = "mountains-swiped.png"   # after the swipe on the row
SWIPE = re.compile(r"^\d+\s+touch-begin 1 (\d+) \d+.*$\n(?:^\d+\s+touch-move.*$\n)*^\d+\s+touch-end 1 (\d+) \d+", re.M)
DESIGN_POINTS = 2                 # design pixels a key-window point
TITLE_LABEL = "mountains-title-label"   # the info panel's mountain name
MOUNTAINS_LAYOUT = os.path.join(GAME, "content", "screens", "mountains.json")
PREPARATION_LAYOUT = os.path.join(GAME, "content", "screens", "preparation.json")
RIDDEN = 11                       # the mountain RIDE rides: the selected one, not the locked one tapped
PICTURE = "preparation-picture"   # run preparation's picture of the mountain
LEVEL_LINE = re.compile(r"^SceneLoader: loaded (\S+)$", re.M)
DEFAULTS_LINE = "SkinLoadout: default items set"
TYPED = re.compile(r"^\d+\s+text (\S+)", re.M)
SWATCH_TAP = re.compile(r"^\d+\s+tap 1 (\d+) (\d+)\s+# creation: class (\d+)'s swatch (\d+)$", re.M)
NEXT_ITEM = re.compile(r"^\d+\s+tap 1 \d+ \d+\s+# creation: the next item$", re.M)
FLAG_TAP = re.compile(r"^\d+\s+tap 1 \d+ \d+\s+# creation: the picker's flag (\d+)$", re.M)
COMBINED = (4, 5, 6)              # the outfit tab's classes, stepped together
RING_LIT, RING_UNLIT = "creation-swatch-frame", "creation-swatch-unselected"   # a swatch's rings' sprites
PICKER = "creation-countries"     # the country picker's object, its flags' parent
RING = 16                         # design pixels from a swatch's centre to its ring
PICKER_COLUMNS = 5                # the country picker's flags a row
# The shots and the panels each shows (the others are hidden on that page).
PAGES = {
    "creation-colours-a.png": ["creation-header", "creation-name", "creation-subtitle", "creation-flag",
                               "creation-random", "creation-next", "creation-tab-9", "creation-tab-0",
                               "creation-tab-1", "creation-tab-2", "creation-tab-3", "creation-tab-8"],
    "creation-items.png": ["creation-header", "creation-name", "creation-subtitle", "creation-flag", "creation-random",
                           "creation-next", "creation-tab-9", "creation-tab-0", "creation-tab-1", "creation-tab-2",
                           "creation-tab-3", "creation-tab-8", "creation-item-previous", "creation-item-next"],
    "creation-colours-b.png": ["creation-header", "creation-name", "creation-subtitle", "creation-flag",
                               "creation-previous", "creation-random", "creation-next", "creation-tab-12",
                               "creation-tab-13", "creation-tab-19", "creation-tab-17"],
    "creation-profile.png": ["creation-header", "creation-name", "creation-subtitle", "creation-flag",
                             "creation-previous", "creation-country", "creation-create", "creation-typing"],
    "creation-picker-closed.png": ["creation-header", "creation-name", "creation-subtitle", "creation-flag",
                                   "creation-previous", "creation-country", "creation-create", "creation-typing"],
}
# Where a swatch shows: the first swatch's centre of each class's picker
# (the layout's colour panels) and the grid's columns and cell, in design pixels.
SWATCH_COLUMNS, SWATCH_CELL = 4, 36 + 33
SHOTS_OF_CLASS = {8: "creation-colours-a.png", 10: "creation-colours-a.png", 17: "creation-colours-b.png",
                  18: "creation-colours-b.png"}


def near(got, want):
    """A flat colour as the screenshot shows it: within the rasteriser's and the atlas format's rounding."""
    return all(abs(g - w) <= content_check.TOLERANCE for g, w in zip(got, want))


def palettes():
    """The look showcase's palettes by class, from its source text."""
    with open(SHOWCASE, encoding="utf-8") as f:
        source = f.read()
    found = {}
    for item_class, body in re.findall(r"palette(\d+) = new\[\]\s*\{(.*?)\};", source, re.S):
        found[int(item_class)] = [tuple(float(v) for v in colour) for colour in
                                  re.findall(r"new Color\(([\d.]+)f, ([\d.]+)f, ([\d.]+)f, [\d.]+f\)", body)]
    return found


def class_limits():
    """The creation screen's offered items a class, from its source text."""
    with open(CREATION, encoding="utf-8") as f:
        source = f.read()
    return {int(c): int(n) for c, n in re.findall(r"\{ VornSkinItemClass\.Class(\d+), (\d+) \}", source)}


def flag_value(place):
    """The value of PlayerFlag's member at a place of its declaration order."""
    with open(FLAGS, encoding="utf-8") as f:
        return [int(v) for v in re.findall(r"^\s*\w+ = (\d+),", f.read(), re.M)][place]


def expected_worn(source, nexts):
    """Python's walk: every class's first product (the defaults the start
    tap sets), then the outfit tab's classes stepped together `nexts`
    times from the place of class 4's default among its offered items."""
    with open(os.path.join(source, PRODUCTS), encoding="utf-8") as f:
        products = json.load(f)
    by_class = {}
    for product in products:
        by_class.setdefault(int(product["class"]), []).append(int(product["item"]))
    limits = class_limits()
    worn = {item_class: items[0] for item_class, items in by_class.items()}
    offered = {c: by_class[c][:limits.get(c, len(by_class[c]))] for c in COMBINED}
    index = offered[COMBINED[0]].index(worn[COMBINED[0]])
    for _ in range(nexts):
        index = index + 1 if index + 1 < len(offered[COMBINED[-1]]) else 0
    for item_class in COMBINED:
        worn[item_class] = offered[item_class][index]
    return sorted(worn.values())


def saved_player(sandbox):
    """The selected player's roster entry in the preferences file, or None and why not."""
    with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
        values = json.load(f)["values"]
    if "roster" not in values:
        return None, "no player was created: the preferences hold no roster"
    roster = json.loads(values["roster"]["value"], object_pairs_hook=item_list)
    entry = roster.get(str(values.get("selectedPlayer", {}).get("value")))
    return entry, None if entry is not None else "no selected player in the roster: %s" % sorted(roster)


def check_player(sandbox, scenario, source):
    """The created player in the preferences file against the taps."""
    entry, missing = saved_player(sandbox)
    if missing:
        return [missing]
    failures = []
    name, subtitle = TYPED.findall(scenario)
    flag = flag_value(int(FLAG_TAP.search(scenario).group(1)))
    if (entry.get("name"), entry.get("text2"), entry.get("number")) != (name, subtitle, flag):
        failures.append("the player is %s, not %s" % (
            (entry.get("name"), entry.get("text2"), entry.get("number")), (name, subtitle, flag)))
    worn = entry.get("worn")
    worn = sorted(worn if isinstance(worn, list) else [worn])
    want = expected_worn(source, len(NEXT_ITEM.findall(scenario)))
    if worn != want:
        failures.append("the player wears %s, the taps over the catalogue give %s" % (worn, want))
    colours = palettes()
    for _, _, item_class, place in SWATCH_TAP.findall(scenario):
        got = entry.get("colour%s" % item_class, {})
        got = tuple(got.get(c) for c in "rgb")
        want = colours[int(item_class)][int(place)]
        if not all(g is not None and abs(g - w) < 1e-6 for g, w in zip(got, want)):
            failures.append("class %s's colour is %s, not swatch %s's %s" % (item_class, got, place, want))
    return failures


def swatch_places(layout):
    """Each class's first swatch centre, from the layout's colour panels."""
    fields = layout["script"]["fields"]
    return {c: (x, y) for panel in ("colourPanelA", "colourPanelB") for c, x, y in fields[panel]["colour-panel"]}


# The colour pages' shots: the classes tapped by then, and the page's own
# class that shows on the previews (the slots of 8 and 18 lie under those
# of 17 and the dressed classes on every bone, so they never show).
PREVIEW_SHOTS = {"creation-colours-a.png": ((8, 10), (10,)),
                 "creation-colours-b.png": ((8, 10, 17, 18), (17,))}
PREVIEWS_BOX = (200, 150, 390, 265)   # the first pages' two previews, in the standard device's pixels
WHITE_FRAMES = 1500               # the white run goes on past done, so its player is saved
WHITE = (1.0, 1.0, 1.0)           # the colour of a class no swatch tinted: the art's own
PICKER_FIRST = (56, 20)           # the country picker's first flag, in design pixels (the layout's picker place)
PICKER_PITCH = (108, 92)          # from a flag to the next, right and down: 48 x 32 flags, 60 apart
FLAG_HALF_HEIGHT = 16
LABEL_BOX = (108, 50)             # a flag's label: its column's width, two lines of its font, under the flag
LABEL_SHORT, LABEL_LONG = 3.0, 2.0   # device pixels a label's ink may fall short of or pass its layout


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_country_labels(documents, layout, source):
    """Under each flag of the open picker its country's name, as wide as the
    glyph table lays out its lines (wrapped at the layout's width): the
    labels over the picker's veil (the others sit over the page's panels,
    whose texts are in the way)."""
    path = os.path.join(documents, "creation-picker.png")
    if not os.path.exists(path):
        return ["creation-picker.png was not written"]
    image = read_png(path)
    what = layout["countryLabels"]
    table = shown_texts.font_table(source, what["font"])
    with open(FLAGS, encoding="utf-8") as f:
        names = [member.replace("_", " ") for member in re.findall(r"^\s*(\w+) = \d+,", f.read(), re.M)]
    shown = set(PAGES["creation-picker-closed.png"]) | {w["name"] for w in layout["widgets"] if w.get("picker")}
    panels = [w["rect"] for w in layout["widgets"] if w["name"] in shown]
    failures, held = [], 0
    for i, name in enumerate(names):
        x = PICKER_FIRST[0] + PICKER_PITCH[0] * (i % PICKER_COLUMNS)
        y = PICKER_FIRST[1] + PICKER_PITCH[1] * (i // PICKER_COLUMNS)
        box = (x - LABEL_BOX[0] / 2.0, y + FLAG_HALF_HEIGHT, LABEL_BOX[0], LABEL_BOX[1])
        if any(overlaps(box, rect) for rect in panels):
            continue
        lines = shown_texts.wrapped(table, name, what["width"], what.get("spacing", 0))
        want = max(shown_texts.ink_width(table, line, what.get("spacing", 0)) for line in lines) * image[0] / float(
            DESIGN[0])
        # Under the labels lies the picker's veil over the screen's art, not a flat colour.
        got = shown_texts.measured_width(image, box, what["colour"], DESIGN,
                                         shown_texts.behind_text(image, box, DESIGN))
        if not want - LABEL_SHORT <= got <= want + LABEL_LONG:
            failures.append("creation-picker.png: flag %d's label is %d pixels wide, %r (%s) is %.1f" % (
                i, got, name, " / ".join(lines), want))
        held += 1
    if held < len(names) // 2:
        failures.append("creation-picker.png: only %d of %d flags' labels lie on the plain background" % (
            held, len(names)))
    return failures


PLATFORM = MODELS[DEVICE["VELTO_DEVICE_MODEL"]]   # the device's sprites


# The tab selected on each shot's page, and one that is not: the class tab
# a page opens on or the colour tab tapped.
TAB_MARKS = {"creation-items.png": ("creation-tab-9", "creation-tab-0"),
             "creation-colours-a.png": ("creation-tab-8", "creation-tab-9"),
             "creation-colours-b.png": ("creation-tab-17", "creation-tab-12")}
MARK_X, MARK_INSET = 10, 6        # a tab's mark: right of its centre, up from its bottom edge (design pixels)


def check_tab_marks(documents, layout):
    """The selected tab shows its on mark, another its off mark."""
    sprites = {sprite["name"]: sprite for sprite in layout["sprites"]}
    marks = layout["selectMarks"]
    rects = {w["name"]: w["rect"] for w in layout["widgets"]}
    failures = []
    for shot, (on, off) in sorted(TAB_MARKS.items()):
        path = os.path.join(documents, shot)
        if not os.path.exists(path):
            continue
        shown = shown_log.Shown(path, DESIGN)
        for tab, role in ((on, "on"), (off, "off")):
            x, y, w, h = rects[tab]
            mark = sprites[marks[role]]
            at = (x + w / 2.0 + MARK_X, y + h - MARK_INSET - mark["size"][1] / 2.0)
            if not shown.shows(mark["name"], *at):
                failures.append("%s: %s shows %s at its mark, not its %s mark" % (shot, tab, shown.what(*at), role))
    return failures


def check_shots(documents, layout, scenario, source):
    """Each page's panels at their places, the start area gone, and each
    tapped swatch in its palette colour with its ring lit."""
    failures = []
    for shot, shown in sorted(PAGES.items()):
        path = os.path.join(documents, shot)
        if not os.path.exists(path):
            failures.append("%s was not written" % shot)
            continue
        page = dict(layout, widgets=[w for w in layout["widgets"] if w["name"] in shown],
                    labels=[label for label in layout["labels"] if label["widget"] in shown])
        failures += ["%s: %s" % (shot, f) for f in content_check.check_screenshot(path, page, DESIGN, PLATFORM)]
        failures += ["%s: %s" % (shot, f) for f in text_layout.check(
            shown_log.of_shot(path) or [], [layout], text_layout.Glyphs(os.path.join(source, "Fonts")), 1,
            text_layout.Faces())]
        start = next(w for w in layout["widgets"] if w["name"] == "creation-start")
        x, y = start["rect"][0] + content_check.FILL_INSET, start["rect"][1] + start["rect"][3] / 2.0
        at = shown_log.Shown(path, DESIGN).device(x, y)
        if any(shown_log.contains(entry, at) for entry in shown_log.of_shot(path) or []
               if shown_log.name(entry) == start["name"]):
            failures.append("%s: the start area still shows at its place" % shot)
    failures += check_tab_marks(documents, layout)
    failures += check_country_labels(documents, layout, source)
    picker = os.path.join(documents, "creation-picker.png")
    if os.path.exists(picker):
        failures += ["creation-picker.png: %s" % f for f in text_layout.check(
            shown_log.of_shot(picker) or [], [layout], text_layout.Glyphs(os.path.join(source, "Fonts")), 1,
            text_layout.Faces())]
    closed = os.path.join(documents, "creation-picker-closed.png")
    if os.path.exists(closed):
        entry = shown_log.Shown(closed, DESIGN).top(*PICKER_FIRST)
        if entry is not None and PICKER + "/" in entry["path"]:
            failures.append("creation-picker-closed.png: the picker's first flag still shows after its back: %s" %
                            shown_log.describe(entry))
    colours = palettes()
    firsts = swatch_places(layout)
    for _, _, item_class, place in SWATCH_TAP.findall(scenario):
        item_class, place = int(item_class), int(place)
        path = os.path.join(documents, SHOTS_OF_CLASS[item_class])
        if not os.path.exists(path):
            continue
        width, height, channels, rows = read_png(path)
        shown = shown_log.Shown(path, DESIGN)

        def place_of(dx, dy, column, row):
            return (firsts[item_class][0] + SWATCH_CELL * column + dx, firsts[item_class][1] + SWATCH_CELL * row + dy)

        def pixel(dx, dy, column, row):
            x, y = place_of(dx, dy, column, row)
            px, py = int(x * width / DESIGN[0]), int(y * height / DESIGN[1])
            return tuple(rows[py][px * channels:px * channels + 3])

        column, row = place % SWATCH_COLUMNS, place // SWATCH_COLUMNS
        # The swatch's colour is the palette's tint of white art: read from the pixels.
        want = tuple(int(round(c * 255)) for c in colours[item_class][place])
        got = pixel(0, 0, column, row)
        if any(abs(g - w) > 1 for g, w in zip(got, want)):
            failures.append("class %d's swatch %d shows %s, not its colour %s" % (item_class, place, got, want))
        other = (column + 1) % SWATCH_COLUMNS
        for at, ring, what in ((column, RING_LIT, "lit"), (other, RING_UNLIT, "unlit")):
            point = place_of(-RING, 0, at, row)
            if not shown.shows(ring, *point):
                failures.append("class %d's swatch %d's ring shows %s, not %s" % (
                    item_class, row * SWATCH_COLUMNS + at, shown.what(*point), what))
    return failures


def run(args, work, run_number):
    """One run on a fresh sandbox; answers (failures, its documents folder)."""
    sandbox = os.path.join(work, "sandbox-%d" % run_number)
    failures, output, documents = game_run.run_scenario(args, sandbox, FRAMES, SCENARIO, env=DEVICE,
                                                        options=("-seed", "1"))
    loaded = LEVEL_LINE.findall(output)
    if loaded not in (EXPECTED_LEVELS, EXPECTED_LEVELS + ["Race"]):
        failures.append("the levels loaded %s, not %s" % (loaded, EXPECTED_LEVELS))
    if output.count(DEFAULTS_LINE) != 1:
        failures.append("the look was reset to its defaults %d times, not once" % output.count(DEFAULTS_LINE))
    with open(SCENARIO, encoding="utf-8") as f:
        scenario = f.read()
    with open(LAYOUT, encoding="utf-8") as f:
        layout = json.load(f)
    layout["screen"] = "creation"
    failures += check_player(sandbox, scenario, args.source)
    failures += check_shots(documents, layout, scenario, args.source)
    with open(MOUNTAINS_LAYOUT, encoding="utf-8") as f:
        mountains = json.load(f)
    for shot in MOUNTAIN_SHOTS:
        path = os.path.join(documents, shot)
        if not os.path.exists(path):
            failures.append("%s was not written" % shot)
            continue
        _, found = check_mountains(path, mountains, DESIGN, PLATFORM)
        failures += ["%s: %s" % (shot, f) for f in found]
    failures += check_swipe(documents, scenario)
    failures += check_picture(os.path.join(documents, "preparation.png"))
    if run_number == 1:
        failures += check_previews(args, work, documents, scenario)
    return failures, sandbox


def check_previews(args, work, documents, scenario):
    """The same taps without the swatches' (the previews stay white) give
    the white shot of each colour page; there, every whole pixel of the
    previews that changed is a tapped swatch's palette colour times the
    white shot's pixel, none is left unexplained, and the page's own
    class shows on some."""
    plain = os.path.join(work, "without-swatches.txt")
    with open(plain, "w", encoding="utf-8") as f:
        f.write(SWATCH_TAP.sub("# (a swatch's tap, left out)", scenario))
    failures, _, white = game_run.run_scenario(args, os.path.join(work, "sandbox-white"), WHITE_FRAMES, plain,
                                               env=DEVICE, options=("-seed", "1"))
    failures = ["without the swatches: %s" % f for f in failures]
    failures += ["without the swatches: %s" % f for f in check_untinted(os.path.join(work, "sandbox-white"))]
    colours = palettes()
    tapped = {int(c): colours[int(c)][int(place)] for _, _, c, place in SWATCH_TAP.findall(scenario)}
    for shot, (classes, own) in sorted(PREVIEW_SHOTS.items()):
        a, b = os.path.join(white, shot), os.path.join(documents, shot)
        if not (os.path.exists(a) and os.path.exists(b)):
            failures.append("%s: no white or coloured shot to hold the previews to" % shot)
            continue
        explained, unexplained, changed = tint_pixels.compare(a, b, [tapped[c] for c in classes], PREVIEWS_BOX)
        shown = dict(zip(classes, explained))
        if unexplained:
            failures.append("%s: %d whole pixels of the previews are no tapped swatch's colour times the white "
                            "shape, such as %s" % (shot, len(unexplained), unexplained[:3]))
        if any(shown[c] == 0 for c in own):
            failures.append("%s: the previews show the swatches' colours on %s pixels (%d changed), none of "
                            "a class of %s" % (shot, shown, changed, own))
    return failures


def check_untinted(sandbox):
    """Both colour pages opened and left without a swatch: the previews
    kept the art's own colours, and so does the saved player."""
    entry, missing = saved_player(sandbox)
    if missing:
        return [missing]
    failures = []
    for item_class in sorted(set(SHOTS_OF_CLASS)):
        got = entry.get("colour%d" % item_class, {})
        got = tuple(got.get(c) for c in "rgb")
        if got != WHITE:
            failures.append("class %d's colour is saved as %s, the untinted preview shows %s" % (
                item_class, got, WHITE))
    return failures


def check_swipe(documents, scenario):
    """The scenario's swipe moved every drawn mountain button by the
    finger's travel (the row's content follows it one to one, its range
    larger than the swipe), the first mountain still selected."""
    before, after = (os.path.join(documents, shot) for shot in ("mountains-locked.png", SWIPED))
    if not (os.path.exists(before) and os.path.exists(after)):
        return ["%s was not written" % SWIPED]
    start, end = (int(v) for v in SWIPE.search(scenario).groups())
    with open(MOUNTAINS_LAYOUT, encoding="utf-8") as f:
        layout = json.load(f)
    shown = shown_log.Shown(after, DESIGN)
    travel = (end - start) * DESIGN_POINTS * shown.sx
    places = [{shown_log.name(e): e["rect"][0] for e in shown_log.of_shot(path) or [] if "sprite" in e}
              for path in (before, after)]
    buttons = sorted(w["name"] for w in layout["widgets"] if "mountain" in w and w["name"] in places[0] and
                     w["name"] in places[1])
    moved = {name: places[1][name] - places[0][name] for name in buttons}
    failures = []
    if not buttons or any(abs(d - travel) > shown_log.EDGE for d in moved.values()):
        failures.append("%s: the swipe of %g device pixels moved the mountain buttons by %s" % (
            SWIPED, travel, moved or "nothing (none drawn in both shots)"))
    # The selection stays (every other mountain is locked): the info panel names the same mountain.
    titles = [[e["text"] for e in shown_log.drawn(shown_log.of_shot(path) or [], TITLE_LABEL)] for path in (before, after)]
    if not titles[0] or titles[0] != titles[1]:
        failures.append("%s: the info panel's title went from %s to %s" % (SWIPED, titles[0], titles[1]))
    return failures


def check_picture(path):
    """Run preparation's picture shows the ridden mountain's sprite."""
    if not os.path.exists(path):
        return ["preparation.png was not written"]
    with open(PREPARATION_LAYOUT, encoding="utf-8") as f:
        layout = json.load(f)
    x, y, w, h = next(widget["rect"] for widget in layout["widgets"] if widget["name"] == PICTURE)
    shown = shown_log.Shown(path, DESIGN)
    if not shown.shows("mountain_%d" % RIDDEN, x + w / 2.0, y + h / 2.0):
        return ["preparation.png: the mountain's picture shows %s, not mountain %d's sprite" % (
            shown.what(x + w / 2.0, y + h / 2.0), RIDDEN)]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "creation")
    os.makedirs(work, exist_ok=True)
    shots = sorted(PAGES) + ["creation-menu.png"] + MOUNTAIN_SHOTS + [SWIPED, "preparation.png"]
    failures = game_run.run_twice(run, args, work, shots)
    if failures:
        print("\n".join(failures))
        return 1
    print("creation: the taps made the player Python's walk gives and went on to ride; "
          "%d screenshots held and repeated" % len(shots))
    return 0


if __name__ == "__main__":
    sys.exit(main())
