#!/usr/bin/env python3
"""The main menu and the player creation screen against rules kept here:
the menu without a player (buttons 1 and 2 off, the figure out of sight,
the label hidden, the extra hidden, the pieces moved off and sliding home
on a sine-out from the frame the music passes 2 s, the intro's trigger
after frame 8, the overlay fading in 0.6 s, the passing animators gone),
play asking for player creation; creation over a catalogue written here
(the class limits, default country 251, the pages' visibility table, the
camera's targets, item stepping with wrap, the combined class, colour tabs,
random dress within the offered items, the country, an empty subtitle
refused, the record stored and registered in the catalogue's class order);
the menu with that player but no selection; completion percentages from
the medal thresholds; a menu started after 2 s of music; the pieces'
squares in screenshots half a second into the slide and at its end, where
the layout and the virtual time place them.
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
import lzf_reference  # noqa: E402
from game_server_client import play_against_server  # noqa: E402
from world_check import THRESHOLDS  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

LAYOUT = {
    "button1": (100, 50), "button2": (100, -50), "block3": (300, -200), "button3": (400, 0),
    "playerBlock": (10, 10), "button4": (600, 150), "button5": (700, 150), "playerExtra": (-200, 100),
    "anchorA": (-300, -100), "anchorB": (-350, 20), "character": (50, 60),
}
SIDE, RISE, DROP = 900, 350, 217
# The catalogue in its own order (not the classes' value order): class, item count.
CATALOGUE = [(1, 16), (0, 12), (2, 3), (3, 3), (4, 5), (5, 5), (6, 5), (12, 6), (13, 10), (19, 2)]
LIMITS = [(1, 15), (0, 10), (6, 4), (5, 4), (4, 4), (12, 5), (13, 9)]
PREVIEWS = [(10.0 + 100 * i, -40.0 + 5 * i) for i in range(3)]


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(v):
    return "%08x" % struct.unpack("<I", struct.pack("<f", v))[0]


def pairs(items):
    """A JSON object as a dict, or as the list of its values when every key is "item"."""
    if items and all(key == "item" for key, _ in items):
        return [value for _, value in items]
    return dict(items)


def products():
    """(class, item, key, price) rows, items numbered from 1 across the catalogue."""
    rows, item = [], 1
    for cls, count in CATALOGUE:
        for i in range(count):
            rows.append((cls, item, "c%d_%d" % (cls, i), 100 * i))
            item += 1
    return rows


def item_of(cls, index):
    return [row[1] for row in products() if row[0] == cls][index]


def limit(cls):
    return dict(LIMITS).get(cls, 9999)


def offered(cls):
    return min(limit(cls), dict(CATALOGUE)[cls])


def equipped(text):
    return [tuple(int(v) for v in pair.split(":")) for pair in text.split(",") if pair]


def places(text):
    found = {}
    for part in text.split(";"):
        if "=" in part:
            name, value = part.split("=")
            found[name] = tuple(fb(v) for v in value.split(","))
    return found


def arranged(player):
    """Where the pieces stand after the arrangement, before the slide."""
    at = {name: (float(x), float(y)) for name, (x, y) in LAYOUT.items()}
    ax, ay = at["anchorB" if player else "anchorA"]
    at["playerBlock"] = (ax + SIDE, ay) if player else (ax, ay - RISE)
    for name in ("button4", "button5"):
        at[name] = (at[name][0], at[name][1] + DROP)
    at["block3"] = (at["block3"][0], at["block3"][1] - RISE)
    for name in ("button1", "button2"):
        at[name] = (at[name][0] - SIDE, at[name][1])
    if player:
        at["playerExtra"] = (at["playerExtra"][0] + SIDE, at["playerExtra"][1])
    else:
        at["character"] = (0.0, 999999.0)
    return at


def homes(player):
    at = {name: (float(x), float(y)) for name, (x, y) in LAYOUT.items()}
    ax, ay = at["anchorB" if player else "anchorA"]
    at["playerBlock"] = (ax, ay)
    if not player:
        at["character"] = (0.0, 999999.0)
    return at


def sine_out(t):
    return math.sin(min(max(t, 0.0), 1.0) * math.pi / 2)


def check_slide(label, frames, player):
    """Every piece still until the frame the music passes 2 s, then on a
    1 s sine-out (within a frame either way), home exactly at the end."""
    failures = []
    start, finish = arranged(player), homes(player)
    rows = [f for f in frames if f[0] == label]
    begun = next((i for i, f in enumerate(rows) if f[5] == "True"), None)
    if begun is None:
        return ["%s: the slide never started" % label]
    if not fb(rows[begun][2]) > 2.0 or (begun > 0 and fb(rows[begun - 1][2]) > 2.0):
        failures.append("%s: the slide started at music time %s" % (label, fb(rows[begun][2])))
    elapsed, mid_checked = 0.0, False
    for i, row in enumerate(rows):
        at = places(row[11])
        if i > begun:
            elapsed += fb(row[3])
        for name in ("button1", "button2", "block3", "button4", "button5", "playerBlock") + (("playerExtra",) if player else ()):
            (sx, sy), (hx, hy) = start[name], finish[name]
            x, y = at[name][:2]
            if i < begun:
                if (x, y) != (f32(sx), f32(sy)):
                    failures.append("%s frame %d: %s at %s before the slide, expected %s" % (label, i, name, (x, y), (sx, sy)))
            elif elapsed >= 1.0 + 2 * fb(row[3]):
                if (x, y) != (hx, hy):
                    failures.append("%s frame %d: %s at %s after the slide, expected %s" % (label, i, name, (x, y), (hx, hy)))
            else:
                dt = fb(row[3])
                lo, hi = sine_out(elapsed - dt), sine_out(elapsed + dt)
                for got, s, h in ((x, sx, hx), (y, sy, hy)):
                    a, b = s + (h - s) * lo, s + (h - s) * hi
                    if not min(a, b) - 1e-3 <= got <= max(a, b) + 1e-3:
                        failures.append("%s frame %d: %s at %s, expected between %s and %s (%.4f s in)" %
                                        (label, i, name, got, a, b, elapsed))
                mid_checked = mid_checked or 0.4 < elapsed < 0.6
    if not mid_checked:
        failures.append("%s: no frame mid-slide" % label)
    return failures[:10]


# The colours of the pieces' 40-unit squares, as the probe gives them.
PIECE_COLOURS = {
    "button1": (255, 0, 0), "button2": (0, 255, 0), "block3": (0, 0, 255), "button3": (255, 255, 0),
    "playerBlock": (0, 255, 255), "button4": (255, 128, 0), "button5": (128, 0, 255), "playerExtra": (0, 128, 255),
    "character": (128, 255, 0),
}


def check_pixels(answers, frames, documents):
    """In the screenshots half a second into the slide and at its end, each
    piece's square centred where the sine-out of the virtual time places
    it (within the frame either way the rows allow, and a pixel), whole
    and of its size."""
    failures = []
    try:
        size, cx, cy, width, height, side = answers["menu-view"].split(",")
        size, cx, cy, side = fb(size), fb(cx), fb(cy), fb(side)
        width, height = int(width), int(height)
        shots = dict(shot.split(":") for shot in answers["menu-shots"].split(","))
    except (KeyError, ValueError):
        return ["menu screenshots: %r %r" % (answers.get("menu-view"), answers.get("menu-shots"))]
    scale = height / (2 * size)
    rows = [f for f in frames if f[0] == "player"]
    begun = next((i for i, f in enumerate(rows) if f[5] == "True"), None)
    start, finish = arranged(True), homes(True)
    worst = 0.0
    for name in ("menu-mid.png", "menu-end.png"):
        path = os.path.join(documents, name)
        if name not in shots or not os.path.exists(path) or begun is None:
            failures.append("no screenshot %s" % name)
            continue
        at = int(shots[name])
        elapsed = sum(fb(f[3]) for f in rows[begun + 1:at + 1])
        dt = fb(rows[at][3])
        ends = (1.0, 1.0) if elapsed >= 1.0 + 2 * dt else (sine_out(elapsed - dt), sine_out(elapsed + dt))
        if name == "menu-mid.png" and not 0.3 < elapsed < 0.7:
            failures.append("the mid-slide screenshot came %.3f s into the slide" % elapsed)
        shot_width, shot_height, channels, pixels = read_png(path)
        # One pass over the shot: the pixels of each piece's colour (the background is black).
        of = {piece: [] for piece in PIECE_COLOURS}
        for py in range(shot_height):
            line = pixels[py]
            for px in range(shot_width):
                pixel = line[px * channels:px * channels + 3]
                if max(pixel) < 64:
                    continue
                for piece, colour in PIECE_COLOURS.items():
                    if max(abs(a - b) for a, b in zip(pixel, colour)) <= 8:
                        of[piece].append((px, py))
                        break
        for piece, colour in PIECE_COLOURS.items():
            (sx, sy), (hx, hy) = start[piece], finish[piece]
            found = of[piece]
            if not found:
                failures.append("%s: no pixel of %s" % (name, piece))
                continue
            xs, ys = [p[0] for p in found], [p[1] for p in found]
            box = (max(xs) + 1 - min(xs), max(ys) + 1 - min(ys))
            centre = ((min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2)
            want = [(width / 2 + (sx + (hx - sx) * k - cx) * scale, height / 2 - (sy + (hy - sy) * k - cy) * scale)
                    for k in ends]
            for axis in (0, 1):
                lo, hi = min(w[axis] for w in want), max(w[axis] for w in want)
                off = max(lo - centre[axis], centre[axis] - hi, 0.0)
                worst = max(worst, off)
                if off > 1.0:
                    failures.append("%s: %s centred at %s, expected %.1f..%.1f on axis %d (%.3f s in)" %
                                    (name, piece, centre, lo, hi, axis, elapsed))
            if any(abs(b - side * scale) > 2 for b in box) or len(found) != box[0] * box[1]:
                failures.append("%s: %s covers %d pixels in a %s box, expected a whole square of %.1f px" %
                                (name, piece, len(found), box, side * scale))
    print("menu pixels: %d pieces in 2 screenshots, centres within %.2f px of the slide" % (len(PIECE_COLOURS), worst))
    return failures


def check_intro(frames):
    """The intro's trigger after frame 8 of the 30 fps intro clip (within a
    frame), the overlay's alpha after 0.6 s, the colour following it, the
    intro and the passing animators gone once played, animator A kept."""
    failures = []
    rows = [f for f in frames if f[0] == "empty"]
    start = next((i for i, f in enumerate(rows) if f[4] == "True"), None)
    if start is None:
        return ["the intro never started"]
    clip = 30 * sum(fb(f[3]) for f in rows[:start + 1])
    if not 8.0 <= clip <= 10.5:
        failures.append("the intro started %s clip frames in" % clip)
    after, previous = 0.0, 1.0
    for f in rows[start + 1:]:
        after += fb(f[3])
        alpha, colour = fb(f[6]), fb(f[7])
        # The sprite keeps its colour through a change below float noise.
        if min(abs(colour - alpha), abs(colour - previous)) > 1e-6:
            failures.append("the overlay's colour alpha %s, its field %s" % (colour, alpha))
        if after > 0.6 + 2 * fb(f[3]) and (alpha != 0.0 or colour > 1e-6):
            failures.append("the overlay alpha %s %.3f s into the fade" % (alpha, after))
            break
        previous = alpha
    last = rows[-1]
    if (last[8], last[9], last[10]) != ("False", "False", "True"):
        failures.append("alive at the end: intro %s, animator B %s, animator A %s" % (last[8], last[9], last[10]))
    if rows[start][2] != bits(0.0) and fb(rows[start][2]) > 0.1:
        failures.append("the music was at %s when the intro started" % fb(rows[start][2]))
    return failures


def completion_cases():
    mountains = sorted(THRESHOLDS)
    cases = {}
    for medal, name in ((1, "bronze"), (2, "silver"), (3, "gold")):
        cases[name] = {m: f32(THRESHOLDS[m][medal - 1]) for m in mountains}
    mixed = {}
    for k, m in enumerate(mountains):
        mixed[m] = [0.0, f32(THRESHOLDS[m][0] + 0.01), f32(THRESHOLDS[m][2]), f32(THRESHOLDS[m][1])][k % 4]
    cases["mixed"] = mixed
    # The tutorial (10) has no medal times: its best time earns nothing.
    cases["tutorial"] = dict(mixed)
    cases["tutorial"][10] = f32(25.0)
    cases["none"] = {}
    return cases


def stored(t):
    """A best time as the profile gives it back: rounded to hundredths in float32."""
    return f32(f32(round(f32(t * f32(100.0)))) / f32(100.0))


def medal(m, t):
    t = stored(t)
    if t == 0:
        return 0
    for value in (3, 2, 1):
        if f32(THRESHOLDS[m][value - 1]) >= t:
            return value
    return 0


def percent(times):
    total = f32(0.0)
    for m in sorted(THRESHOLDS):
        t = times.get(m, 0.0)
        if t != 0:
            total = f32(total + f32(f32(1.96) * medal(m, t)))
    return "%d" % round(total)


PALETTES = {
    18: """1.000000 0.830882 0.661765 0.904412 0.525850 0.199503 0.988235 0.721569 0.423529 0.862745 0.552941 0.250980
           0.807843 0.458824 0.215686 0.737255 0.345098 0.117647 0.650980 0.301961 0.141177 0.533333 0.352941 0.278431
           0.382353 0.195329 0.118080 0.654412 0.644196 0.639976 0.426471 0.426471 0.426471 0.183823 0.181910 0.181120""",
    17: """0.854902 0.345098 0.196078 0.674510 0.219608 0.125490 0.525490 0.066667 0.031373 0.540171 0.658498 0.757353
           0.386029 0.424544 0.500000 0.292872 0.289414 0.389706 0.541176 0.309804 0.164706 0.756863 0.423529 0.137255
           0.505882 0.360784 0.125490 0.637543 0.641809 0.647059 0.191068 0.203853 0.455882 0.262745 0.125490 0.101961
           0.625000 0.363052 0.617774 0.727941 0.171280 0.251900 0.101961 0.262745 0.142989""",
    8: """0.968628 0.776471 0.584314 0.921569 0.694118 0.498039 0.988235 0.721569 0.423529 0.862745 0.552941 0.250980
          0.807843 0.458824 0.215686 0.737255 0.345098 0.117647 0.650980 0.301961 0.141177 0.533333 0.352941 0.278431
          0.458824 0.278431 0.203922 0.970588 0.839031 0.727941 0.852941 0.545675 0.156791 0.933824 0.565030 0.480644""",
    10: """1.000000 0.385504 0.205882 0.674510 0.219608 0.125490 0.525490 0.066667 0.031373 0.448529 0.219124 0.042874
           0.985294 0.783405 0.507137 0.948529 0.655948 0.083694 0.213802 0.448529 0.052768 0.756863 0.423529 0.137255
           0.192042 0.301897 0.705882 0.788235 0.839216 0.901961 0.406791 0.453893 0.485294 0.262745 0.125490 0.101961
           0.742647 0.087370 0.155157 0.830882 0.568177 0.812765 0.319252 0.137165 0.433823""",
}
SHOWCASE_CLASSES = [4, 5, 6, 0, 1, 3, 2, 12, 13, 19]


def check_showcase(answers):
    """The object hidden, zoom 18 at rest and 50 at speed, the first
    re-dress on the fixed step where the float32 sum of 0.02 passes 0.5, the
    worn items each of its class, the player not saved; the palettes as
    listed, alpha 1."""
    failures = []
    parts = answers.get("showcase", "").split("|")
    if len(parts) != 6:
        return ["showcase: %r" % answers.get("showcase")]
    hidden, zoom, changed, sums, worn, unsaved = parts
    total, steps = f32(0.0), 0
    while True:
        steps += 1
        total = f32(total + f32(0.02))
        if total > f32(0.5):
            break
    want_sums = []
    acc = f32(0.0)
    for _ in range(steps - 1):
        acc = f32(acc + f32(0.02))
        want_sums.append(bits(acc))
    want_sums.append(bits(0.0))
    if (hidden, zoom, unsaved) != ("False", "%s,%s" % (bits(18.0), bits(50.0)), "True"):
        failures.append("showcase start: hidden %s, zoom %s, player unchanged in the preferences %s" % (hidden, zoom, unsaved))
    got_sums = sums.split(",")
    if got_sums[-len(want_sums):] != want_sums or changed != str(len(got_sums)):
        failures.append("showcase: re-dressed after %s steps with sums %s, expected the %dth step" % (changed, got_sums, steps))
    by_item = {row[1]: row[0] for row in products()}
    classes = [by_item.get(int(item)) for item in worn.split(",")]
    if classes != SHOWCASE_CLASSES:
        failures.append("showcase worn items of classes %s" % classes)
    for cls, text in PALETTES.items():
        values = [float(v) for v in text.split()]
        want = ",".join("%s:%s:%s:%s" % (bits(values[i]), bits(values[i + 1]), bits(values[i + 2]), bits(1.0))
                        for i in range(0, len(values), 3))
        if answers.get("palette%d" % cls) != want:
            failures.append("palette %d: %r" % (cls, answers.get("palette%d" % cls)))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "menu-screens")
    data = game_run.build_data(args, "menu-screens", work,
                               edit=lambda source: game_run.add_sounds(source, made=args.sounds))
    documents = game_run.sandbox_documents(os.path.join(work, "sandbox"))
    with open(os.path.join(documents, "menu-layout.txt"), "w") as f:
        for name, (x, y) in LAYOUT.items():
            f.write("%s %d %d\n" % (name, x, y))
    with open(os.path.join(documents, "creation-products.txt"), "w") as f:
        for row in products():
            f.write("%d %d %s %d\n" % row)
    cases = completion_cases()
    with open(os.path.join(documents, "completion-times.txt"), "w") as f:
        for name, times in cases.items():
            f.write(" ".join([name] + ["%d:%s" % (m, bits(t)) for m, t in sorted(times.items())]) + "\n")
    server = os.path.join(work, "server")
    os.makedirs(server, exist_ok=True)
    with open(os.path.join(server, "register.answers"), "w") as f:
        f.write("42\n")
    code, output, requests, root = play_against_server(args, data, work, {"players.register": "players/register"}, 1500)
    failures = []
    if code != 0 or "MenuScreensProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = game_run.read_answers(os.path.join(documents, "menu-screens.txt"))
    frames_path = os.path.join(documents, "menu-frames.txt")
    frames = [line.split(" ") for line in open(frames_path)] if os.path.exists(frames_path) else []

    # The menu without a player.
    state, _, at = answers.get("menu-empty", "").partition("|")
    if state.split(",")[:6] != ["False", "False", "True", "False", "False", "True"]:
        failures.append("menu without a player: %r" % state)
    got = places(at)
    for name, (x, y) in arranged(False).items():
        if got.get(name, (None, None))[:2] != (f32(x), f32(y)):
            failures.append("menu without a player: %s at %s, expected %s" % (name, got.get(name), (x, y)))
    failures += check_slide("empty", frames, False)
    failures += check_intro(frames)
    if answers.get("menu-figure") != "menu-enter,False,menu-idle,True":
        failures.append("the figure plays %r after its entrance" % answers.get("menu-figure"))
    if answers.get("menu-panels") != "True,True,True":
        failures.append("the panels: %r" % answers.get("menu-panels"))
    asked = [line.rsplit(" ", 1)[-1] for line in output.splitlines() if "no loader in the scene" in line]
    if asked != ["Creation", "Menu", "Mountains", "Shop"]:
        failures.append("levels asked %s, expected player creation, the menu after creating, mountains, shop" % asked)

    # Player creation.
    rows = products()
    start = "%s|9999|251|International|6|4" % ",".join("%d:%d" % p for p in LIMITS)
    if answers.get("creation-start") != start:
        failures.append("creation start %r, expected %r" % (answers.get("creation-start"), start))
    classes = [cls for cls, _ in CATALOGUE]

    def target(page, dx, dy):
        x, y = PREVIEWS[page]
        return "%s,%s,%s" % (bits(f32(x) + dx), bits(f32(y) + dy), bits(-10.0))

    # The pages' visibility in the probe's order (previous, tabs 1 and 2, item page, country, flag, random,
    # create, profile, next, items, colour panels B and A): the chosen flag shows on every page.
    shown0, cls0, label0, eq0, cam0 = (answers.get("page0", "") + "||||").split("|")[:5]
    if (shown0, cls0, label0, cam0) != ("0101011001100", "0", "Helmet", target(0, -20, 100)):
        failures.append("page 0: %r" % answers.get("page0"))
    if equipped(eq0) != [(c, 0) for c in classes]:
        failures.append("the defaults on the start touch: %s, expected every class's first in catalogue order" % eq0)
    want_steps = "%d:%s|0:%s" % (offered(0) - 1, ",".join("%d:%d" % (c, offered(0) - 1 if c == 0 else 0) for c in classes),
                                 ",".join("%d:0" % c for c in classes))
    if answers.get("steps") != want_steps:
        failures.append("stepping class 0: %r, expected %r" % (answers.get("steps"), want_steps))
    suit = ",".join("%d:%d" % (c, 2 if c in (4, 5, 6) else 0) for c in classes)
    if answers.get("suit") != "9|Outfit|2|%s|%d" % (suit, offered(6)):
        failures.append("the combined class: %r" % answers.get("suit"))
    if answers.get("colour-tab") != "2|FalseTrueFalse|Skin tone":
        failures.append("the colour tab: %r" % answers.get("colour-tab"))
    r0 = dict(equipped(answers.get("random0", "")))
    if not (r0.get(4) == r0.get(5) == r0.get(6) and r0.get(4, 99) < offered(4)) or \
            any(r0.get(c, 99) >= offered(c) for c in (0, 1, 2, 3)) or any(r0.get(c) != 0 for c in (12, 13, 19)):
        failures.append("random dress on page 0: %s" % r0)
    shown1, cls1, label1, cam1 = (answers.get("page1", "") + "|||").split("|")[:4]
    if (shown1, cls1, label1, cam1) != ("1011011001100", "12", "Badge", target(1, -20, 100)):
        failures.append("page 1: %r" % answers.get("page1"))
    if answers.get("coat-tab") != "False,False,True":
        failures.append("the coat colour tab: %r" % answers.get("coat-tab"))
    r1 = dict(equipped(answers.get("random1", "")))
    if any(r1.get(c, 99) >= offered(c) for c in (12, 13, 19)) or any(r1.get(c) != r0.get(c) for c in (0, 1, 2, 3, 4, 5, 6)):
        failures.append("random dress on page 1: %s after %s" % (r1, r0))
    # The profile page's rider between the fields and whole above the screen's bottom.
    if answers.get("page2") != "1000110110000|%s|True|2" % target(2, -20, 200):
        failures.append("page 2: %r" % answers.get("page2"))
    flags = dict((name, int(value)) for name, value in re.findall(
        r"(\w+) = (\d+),", open(os.path.join(HERE, "..", "scripts", "Enums", "PlayerFlag.cs")).read()))
    if answers.get("country") != "1|True,False,False|%d|Chile" % flags["Chile"]:
        failures.append("the country: %r" % answers.get("country"))
    parts = answers.get("create", "").split("|")
    if len(parts) != 6 or parts[:4] != ["True:0", "False", "42", "42"]:
        failures.append("creating: %r" % answers.get("create"))
    else:
        colours = {int(c): tuple(fb(v) for v in rest) for c, *rest in (p.split(":") for p in parts[4].split(","))}
        worn = equipped(parts[5])
        if [c for c, _ in worn] != classes:
            failures.append("the loadout's classes %s, expected the catalogue's order %s" % (worn, classes))
        want_items = [item_of(c, i) for c, i in worn]
        try:
            prefs = json.load(open(os.path.join(work, "sandbox", "Library", "Preferences", "velto.player.prefs.json")))
            # Item lists are objects of repeated "item" keys: keep every pair.
            roster = json.loads(prefs["values"]["roster"]["value"], object_pairs_hook=pairs)
            record = roster["42"]
            if (record["name"], record["text2"], record["number"]) != ("Mira", "Peak", flags["Chile"]):
                failures.append("the stored record: %s" % record)
            if record["worn"] != want_items or record["owned"] != want_items:
                failures.append("the stored items %s / %s, expected %s" % (record["worn"], record["owned"], want_items))
            for cls in (8, 10, 17, 18):
                stored = record["colour%d" % cls]
                if any(abs(stored[k] - v) > 1e-6 for k, v in zip("rgb", colours[cls])):
                    failures.append("colour %d stored %s, picked %s" % (cls, stored, colours[cls]))
            if colours[8] == (1.0, 1.0, 1.0) or colours[17] == (1.0, 1.0, 1.0):
                failures.append("the random dress picked no colours: %s" % colours)
        except (OSError, KeyError, ValueError) as error:
            failures.append("the preferences file: %r" % error)
        registers = [r for r in requests if "players/register" in r.get("path", "")]
        sent = os.path.join(root, "registered-1.lzf")
        if len(registers) != 1 or not os.path.exists(sent):
            failures.append("the server saw %d registrations" % len(registers))
        else:
            record = json.loads(lzf_reference.decompress(open(sent, "rb").read(), 1 << 20).decode("utf-8"),
                                object_pairs_hook=pairs)
            if record.get("name") != "Mira" or record.get("worn") != want_items:
                failures.append("the server registered %s" % record)

    # The menu with that player, none selected.
    state, selected, at = (answers.get("menu-player", "") + "||").split("|")[:3]
    if state != "True,True,True,True,True,False,0%" or selected != "42":
        failures.append("menu with a player: %r, selected %r" % (state, selected))
    got = places(at)
    for name, (x, y) in arranged(True).items():
        if got.get(name, (None, None))[:2] != (f32(x), f32(y)):
            failures.append("menu with a player: %s at %s, expected %s" % (name, got.get(name), (x, y)))
    failures += check_slide("player", frames, True)
    failures += check_pixels(answers, frames, documents)

    if answers.get("menu-unknown") != "42,False,42" or "the roster has no selected player 12345" not in output:
        failures.append("a stored selection the roster lacks: %r" % answers.get("menu-unknown"))
    want = ",".join("%s:%s" % (name, percent(times)) for name, times in cases.items())
    if answers.get("completion") != want:
        failures.append("completion %r, expected %r" % (answers.get("completion"), want))
    if answers.get("menu-late") != "True,False":
        failures.append("a menu after 2 s of music: slide, intro %r" % answers.get("menu-late"))
    failures += check_showcase(answers)
    for failure in failures:
        print(failure)
    print("menu screens: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
