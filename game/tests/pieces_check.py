#!/usr/bin/env python3
"""The small screen pieces against rules kept here: a touch button
presses only when a touch begins and ends on it without an end of touch
between; the finish lift raises its groups 350 units a finish; the status
panel hides its children and grandchildren (not deeper), shows the
working, success and offline texts and hears the upload result once; the
skin class tabs announce the start class and keep one class lit (two tabs
of one class both); the product label drops the key up to its first
separator and writes negative values with their sign.
"""

import json
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

EXPECTED = {
    "touch": "|pressed|",
    "lift": "1,702,700",
    "status": "False,False,True,False|Uploading...,True|Run online,True|Run online|Offline",
    "product": "red_big/plain//starts|blue,-5",
    # Items 1 (owned, worn, 0), 2 (300) and 3 (500) of one class, 600 coins.
    "shop": "1:False:Red|total:300:300:True:1|total:500:3:Gold(Helmet)|1,3|False:0.98;0.61;0.62|True:1.00;1.00;1.00|"
            "0:1;3:3:False|total:0",
    # Six items in a cart that shows five make it scrollable; five do not.
    "cart-scroll": "True:6|False:5",
    # A bronze on 11 only: 11 and 12 open. Level 10 has no button, so 11 is
    # chosen and centred at once ((0 + 390) / 1000); 13 refuses; 12 slides
    # to (200 + 390) / 1000 and takes the figure 130 above it.
    "mountains": "11:False:True,12:False:False,13:True:False,14:True:False|11|0.390|11:True|12:False:True:0.590:200,180",
    # Frames 10 x 6 with 50 between: rows of 3, 3 and 1 going down; a tap
    # selects even a selected swatch and announces it; an empty picker
    # neither selects nor randomizes.
    "swatches": ",".join("%d:%d" % (60 * (i % 3), -56 * (i // 3)) for i in range(7)) +
                "|picked:0.40,picked:0.40|1|2|8|0,0,",
}


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def check_title(answer):
    """Frames counted from the intro's first Update: the wait adds the fixed
    step until it passes 1 s; the fall takes 0.2 a frame from 1.5 until at
    or below 0; the finale follows once 2 s of fixed steps of rising have
    passed. The group starts 25 to the right and slides home."""
    parts = answer.split("|")
    if len(parts) != 6:
        return ["title: %r" % answer]
    away, phases, finale, home, fallen, fixed = parts
    step = fb(fixed)
    timer, frame = f32(0.0), 0
    while True:
        frame += 1
        timer = f32(timer + step)
        if timer > 1.0:
            break
    fall_start = frame
    y = f32(1.5)
    while y > 0.0:
        frame += 1
        y = f32(y - f32(2 * f32(0.1)))
    frame += 1
    rise_start = frame
    timer = f32(0.0)
    while not timer > 2.0:
        frame += 1
        timer = f32(timer + step)
    want_finale = frame
    failures = []
    # The probe counts from 0 in the frame of the intro's first Update, and
    # sees an Update's phase in the next frame's count.
    want_phases = "%d:1,%d:2" % (fall_start - 1, rise_start - 1)
    if phases != want_phases or int(finale) != want_finale:
        failures.append("title phases %s and finale %s, expected %s and %d" % (phases, finale, want_phases, want_finale))
    if fb(away) != f32(29.0) or [fb(v) for v in home.split(",")] != [4.0, 5.0]:
        failures.append("title group from x %s to %s, expected from 29 home to 4,5" % (fb(away), home))
    if fb(fallen) > 0.0:
        failures.append("the falling object stopped at %s" % fb(fallen))
    return failures


def check_countries(answer):
    """Every flag member in value order, five a row from (10, 20), cells of
    4 units and 100 between; labels with "_" shown as blanks."""
    source = open(os.path.join(HERE, "..", "scripts", "Enums", "PlayerFlag.cs"), encoding="utf-8").read()
    members = sorted((int(value), name) for name, value in re.findall(r"(\w+) = (\d+),", source))
    names = [name for _, name in members]
    def cell(i):
        x, y = 10 + (4 + 100) * (i % 5), 20 - (4 + 100) * (i // 5)
        return "%d:%g:%g:%s:%s" % (i, x, y, names[i].replace("_", " "), names[i])
    want = "%d|%s|country:%s|closed" % (len(names), ",".join(cell(i) for i in (0, 4, 5, len(names) - 1)), names[5])
    return [] if answer == want else ["countries: %r, expected %r" % (answer, want)]


def check_samples(answers):
    """The recycled list (items 40 wide, 130 visible): a pool of
    ceil(130 / 40) + 1 items, never more than the visible rows plus 2 shown,
    the shown entries contiguous and covering the scrolled window at every
    scroll value, each item at its entry's place; a reset leaves 3 entries,
    more adds 10 to 99 and doubles the step. The random fill's numbers and
    colours within their ranges. The layout cycler's keyframes in turn, back
    to the start on the sixth tap, a tap during a step ignored. A first
    pop-in remembers the snapped place and comes home from (-5, 0), small
    and tilted by 10."""
    failures = []
    parts = answers.get("recycled", "").split("|")
    if len(parts) != 5:
        return ["recycled: %r" % answers.get("recycled")]
    count, pool, _, width, windows = parts
    width, visible = fb(width), 130.0
    if (count, int(pool), width) != ("100", math.ceil(visible / 40) + 1, 40.0):
        failures.append("recycled start: %s entries, pool %s, width %s" % (count, pool, width))
    for window in windows.split(","):
        first, shown, value, length, consistent = window.split(":")
        first, shown, value, length = int(first), int(shown), fb(value), fb(length)
        start = value * (length - visible)
        if length != 1000 * width or consistent != "True" or shown > math.ceil(visible / width) + 2:
            failures.append("recycled window %s" % window)
        elif not (first * width <= start + 1e-3 and (first + shown) * width >= min(start + visible, length) - 1e-3):
            failures.append("recycled: entries %d to %d do not cover %.2f to %.2f" % (first, first + shown, start, start + visible))
    reset, _, grown = answers.get("recycled-grow", "").partition("|")
    if not reset.startswith("3:0:3:") or reset.split(":")[5:] != ["True", "Entries", " 3"]:
        failures.append("recycled reset: %r" % reset)
    g = grown.split(":")
    if len(g) < 4 or not 13 <= int(g[0]) <= 102 or g[1] != "200" or g[3] != " %s" % g[0]:
        failures.append("recycled growth: %r" % grown)
    fill = answers.get("fill", "").split(",")
    if len(fill) != 9 or not (100 <= int(fill[0]) and int(fill[1]) <= 511 and 20 <= int(fill[2]) and int(fill[3]) <= 390) \
            or fill[4:6] != ["True", "True"] or not (192 <= int(fill[6]) and int(fill[7]) <= 254) or fb(fill[8]) != 1.0:
        failures.append("fill: %r" % answers.get("fill"))
    frames = {1: (-0.8, -0.7, 0.8, 0.7), 2: (-0.9, -0.9, 0.9, 0.9), 3: (-1, -0.9, 0.6, 0.7), 4: (-1, -1, 1, 1),
              5: (0, 0, 0, 0), 0: (-0.5, -0.25, 0.5, 0.25)}
    steps = answers.get("cycler", "").split(",")
    got = [tuple(fb(v) for v in step.split("=")[-1].split(":")) for step in steps]
    indexes = [step.split("=")[0] for step in steps[1:]]
    if indexes != ["1", "2", "3", "4", "5", "0"] or any(
            max(abs(a - b) for a, b in zip(g, frames[k])) > 1e-5 for g, k in zip(got, [0, 1, 2, 3, 4, 5, 0])):
        failures.append("cycler: %r" % answers.get("cycler"))
    pop = [[fb(v) if v not in ("True", "False") else v for v in part.split(":")] for part in answers.get("pop", "").split("|")]
    want = [[1.5, -0.25, 2.0, 0.0], [-5.0, 0.0, 10.0, "True"], [1.5, -0.25, 2.0, 0.0]]
    if len(pop) != 3 or any(len(a) != len(b) or any(x != y if isinstance(y, str) else abs(x - y) > 1e-4 for x, y in zip(a, b))
                            for a, b in zip(pop, want)):
        failures.append("pop-in: %r" % answers.get("pop"))
    return failures


def hud_literal(name):
    source = open(os.path.join(HERE, "..", "scripts", "Hud", "Literals.cs"), encoding="utf-8").read()
    found = re.search(r"\b%s =\s*(\"[^\"]*\"|\{[^}]*\})" % name, source)
    return re.findall(r'"([^"]*)"', found.group(1)) if found else []


def check_hud_pieces(answers):
    """The ending's buttons load the credits and the menu once each, the
    direct-play button level 10 and then the race; the flash starts opaque
    at a death, only falls (a flip during it does not restart it), and its
    renderer is off once 0.6 s have passed; the death overlay and its two
    animations show at a death and hide at the restart, again after it; the
    direction arrow mirrors by the spin's sign at the last touch, ignores
    0 and hides when its clip ends; the mountain pictures by the literals'
    table, the current and the next; the two texts."""
    failures = []
    want = "%s,Menu|10:Race" % hud_literal("CreditsScene")[0]
    if answers.get("scene-buttons") != want:
        failures.append("scene buttons: %r, expected %r" % (answers.get("scene-buttons"), want))
    rows = answers.get("flash", "").split(",")
    if not rows or rows[0] != "True:3f800000":
        failures.append("flash start: %r" % rows[:1])
    last, off_at = 1.0, None
    for row in rows[1:]:
        part = row.split(":")
        if part[0] == "again":
            if fb(part[1]) >= 1.0:
                failures.append("the flash restarted")
            continue
        t, alpha, shown = fb(part[0]), fb(part[1]), part[3]
        if alpha > last:
            failures.append("the flash's alpha rose to %s at %.3f s" % (alpha, t))
        last = alpha
        if shown == "False" and off_at is None:
            off_at = t
        if shown == "True" and t > 0.6 + 0.05:
            failures.append("the flash still shown at %.3f s" % t)
    if off_at is None or off_at < 0.6:
        failures.append("the flash went off at %s" % off_at)
    shown, hidden = "True:True:True:True", "False:False:False:False"
    if answers.get("death-overlay") != ",".join([hidden, shown, hidden, shown]):
        failures.append("death overlay: %r" % answers.get("death-overlay"))
    want = "bf800000:41400000:c0e00000:True:%s|bf800000|3f800000|False" % hud_literal("DirectionClip")[0]
    if answers.get("direction") != want:
        failures.append("direction: %r, expected %r" % (answers.get("direction"), want))
    pictures = hud_literal("MountainPictures")
    order = [11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44]
    by = dict(zip(order, pictures))
    want = ",".join("%d=%s" % (m, by.get(m, "")) for m in (11, 15, 21, 44, 10)) + "|%s;%s;" % (by[21], by[22])
    if answers.get("pictures") != want:
        failures.append("pictures: %r, expected %r" % (answers.get("pictures"), want))
    want = "%s|%s" % (hud_literal("SecondLabelText")[0], hud_literal("FirstLabelText")[0])
    if answers.get("two-text") != want:
        failures.append("two texts: %r" % answers.get("two-text"))
    return failures


# The shop's catalogue, written for the probe: class, item, key (the cart's
# name up to its mark, the item's after the separator), price.
SHOP = [(0, 1, "Red(Cap)_Red", 0), (0, 2, "Blue(Cap)_Blue", 300), (0, 3, "Gold(Helmet)_Gold", 500)]


def check_shop_saved(sandbox):
    """After buying the third item with exactly its price: no coins left in
    the saved state, and the stored roster record owns items 1 and 3 and
    wears 3."""
    path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    try:
        values = json.load(open(path, encoding="utf-8"))["values"]
        state = json.loads(values["1"]["value"])
        record = json.loads(values["roster"]["value"], object_pairs_hook=lambda pairs: pairs)
        record = dict(dict(record)["1"])
        owned = [v for _, v in record["owned"]]
        worn = [v for _, v in record["worn"]]
    except (OSError, KeyError, ValueError, TypeError) as error:
        return ["the shop's preferences: %r" % error]
    price = SHOP[2][3]
    if state.get("coins") != 500 - price or owned != [SHOP[0][1], SHOP[2][1]] or worn != [SHOP[2][1]]:
        return ["the shop saved coins %s, owned %s, worn %s" % (state.get("coins"), owned, worn)]
    return []


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "screen-pieces")
    data = game_run.build_data(args, "screen-pieces", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    with open(os.path.join(documents, "shop-products.txt"), "w") as f:
        for row in SHOP:
            f.write("%d %d %s %d\n" % row)
    code, output = game_run.run_player(args, data, sandbox, 900)
    failures = []
    if code != 0 or "PiecesProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = game_run.read_answers(os.path.join(documents, "pieces-results.txt"))
    for name, value in EXPECTED.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    # The start class is announced by the group and again through its tabs' buttons.
    start, _, chosen = answers.get("tabs", "").partition("|")
    heard, _, lit = start.rpartition(":")
    if "class:2" not in heard.split(",") or lit != "False,True,True":
        failures.append("tabs at start: %r" % start)
    if chosen != "class:1:True,False,False":
        failures.append("tabs after choosing class 1: %r" % chosen)
    failures += check_title(answers.get("title", ""))
    failures += check_countries(answers.get("countries", ""))
    failures += check_samples(answers)
    failures += check_hud_pieces(answers)
    failures += check_shop_saved(sandbox)
    if answers.get("mountains-leave") != "Preparation,Menu":
        failures.append("mountain selection's play and back asked for %r" % answers.get("mountains-leave"))
    for failure in failures:
        print(failure)
    print("screen pieces: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
