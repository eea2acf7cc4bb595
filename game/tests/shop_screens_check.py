#!/usr/bin/env python3
"""The shop's texts and looks by taps on the bare shipped Data folder: no
probes, `-seed 1`, the standard device, `scenarios/shop.txt` (a player
made with the fewest taps, the menu's SHOP held and let go, the shop's
NEXT held and let go, six classes' next items into the cart, BACK), twice
on fresh sandboxes. Held from outside the game:

- the levels loaded (the scene loader's lines) go menu, creation, menu,
  shop;
- what the player reads is a name, not a key: the item info's text, each
  shown cart row's name and the menu's player name are as wide on the
  screen as Python lays out the expected text with the baked font's glyph
  table (the catalogue's product key cut as the cart and the info cut it,
  the typed name), and the cart's prices are the products' values;
- the pressed look: a held menu button (the menu's SHOP on a screen built
  at a unit a design pixel, the shop's NEXT) draws its panel at 0.7 of its
  colour, shrunk about its centre (the shown log), and its label at 0.7 of
  its colour;
- the scroll marks: hidden while the cart shows all its rows (an empty
  cart, and after BACK), shown with six;
- the menu's and the shop's panels (from the device's sprites) and labels
  where the layouts put them;
- the second run writes the same screenshots, byte for byte.

    shop_screens_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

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
from creation_check import DEVICE, DESIGN, PLATFORM  # noqa: E402  (the standard device, its sprites)
from first_frame_check import read_png  # noqa: E402
from play_check import shipped_arguments  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
SCREENS = os.path.join(ROOT, "game", "content", "screens")
SCENARIO = os.path.join(HERE, "scenarios", "shop.txt")
FRAMES = 2110
EXPECTED_LEVELS = ["Menu", "Creation", "Menu", "Shop"]   # the title is the bootstrap's own
LEVEL_LINE = re.compile(r"^SceneLoader: loaded (\S+)$", re.M)
TYPED_NAME = re.compile(r"^\d+\s+text (\S+)", re.M)
SHOTS = ["menu-player.png", "menu-pressed.png", "shop.png", "shop-pressed.png", "shop-cart.png",
         "shop-cleared.png"]
PRESSED = {"menu-pressed.png": ("menu", "menu-shop"), "shop-pressed.png": ("shop", "shop-next")}
PRESSED_TINT = 0.7                # a held menu button's colour (one without looks of its own)
PRESSED_LOOK = "-pressed"         # a held button's own look: its sprite's name and this
SHRINK = 0.1                      # taken off each scale component while held
CART_CLASSES = range(6)           # the classes whose next item the taps put into the cart
VISIBLE_ROWS = 5                  # the cart shows five rows; a sixth scrolls
SCROLL_MARKS = ["shop-scroll-up", "shop-scroll-bar", "shop-scroll-down"]
WIDTH_SLACK = 2.0                 # device pixels a text's measured ink may differ from its layout
# The shop's buttons switched off as it opens: buy (the cart is empty) and
# add (the class shows the item the player wears).
OFF_AT_OPENING = ("shop-buy", "shop-add")


def layout(name):
    with open(os.path.join(SCREENS, name + ".json"), encoding="utf-8") as f:
        found = json.load(f)
    found["screen"] = name
    return found


def check_text(label, path, rect, table, text):
    """The one text the shown log has in the rect (in design pixels) is the
    layout's, as wide as its glyph table lays it out with its outline (a
    wrong text, a key or a stray separator shows, or is wider or
    narrower)."""
    shown = shown_log.Shown(path, DESIGN)
    x, y, w, h = rect
    inside = [e for e in shown.lines if "text" in e and shown_log.visible(e) and
              x * shown.sx <= shown_log.centre(e)[0] <= (x + w) * shown.sx and
              y * shown.sy <= shown_log.centre(e)[1] <= (y + h) * shown.sy]
    if [e["text"] for e in inside] != [text]:
        return ["%s: the texts %s show, not %r" % (label, [e["text"] for e in inside], text)]
    want = (shown_texts.ink_width(table, text) + 2 * table.get("outline", 0)) * shown.sx
    got = inside[0]["rect"][2]
    if abs(got - want) > WIDTH_SLACK:
        return ["%s: %r is %.1f pixels wide, where its glyphs are %.1f" % (label, text, got, want)]
    return []


def pixel(image, x, y):
    width, height, channels, rows = image
    px, py = int(x * width / DESIGN[0]), int(y * height / DESIGN[1])
    return tuple(rows[py][px * channels:px * channels + 3])


def near(a, b):
    return all(abs(p - q) <= content_check.TOLERANCE for p, q in zip(a, b))


def check_pressed(shot, path, screen, widget_name):
    """The held button (the shown log): its panel drawn in its pressed look
    (or at 0.7 of its colour), shrunk about its centre inside its rest
    edge; its label's texels at 0.7 of the label's colour."""
    widget = next(w for w in screen["widgets"] if w["name"] == widget_name)
    x, y, w, h = widget["rect"]
    failures = []
    image = read_png(path)
    shown = shown_log.Shown(path, DESIGN)
    held = [entry for entry in shown.lines if shown_log.name(entry) == widget_name]
    shrunk = (x + w * SHRINK / 2.0, y + h * SHRINK / 2.0, w * (1 - SHRINK), h * (1 - SHRINK))
    if len(held) != 1 or not shown.at_rect(held[0], shrunk):
        failures.append("%s: %s is drawn as %s, not shrunk to %s" % (
            shot, widget_name, [shown_log.describe(e) for e in held], [v * shown.sx for v in shrunk]))
    elif held[0].get("sprite") != widget_name + PRESSED_LOOK and \
            any(abs(c - PRESSED_TINT) > 0.005 for c in held[0].get("colour", [1.0])[:3]):
        failures.append("%s: %s's panel is drawn as %s in %s, not its pressed look nor at its pressed %s" % (
            shot, widget_name, held[0].get("sprite"), held[0].get("colour"), PRESSED_TINT))
    colour = next(l["colour"] for l in screen["labels"] if l["widget"] == widget_name)
    pressed_colour = tuple(round(c * PRESSED_TINT) for c in colour)
    width, height, channels, rows = image
    sx, sy = width / float(DESIGN[0]), height / float(DESIGN[1])
    shown = sum(1 for row in range(int(y * sy), int((y + h) * sy)) for column in range(int(x * sx), int((x + w) * sx))
                if near(rows[row][column * channels:column * channels + 3], pressed_colour))
    if shown < content_check.LABEL_TEXELS * sx * sy:
        failures.append("%s: %s's label shows %d texels of its pressed colour %s" % (
            shot, widget_name, shown, pressed_colour))
    return failures


def check_marks(shot, path, shop, shown):
    """The scroll marks' panels shown or hidden (what shows at their centres)."""
    failures = []
    seen = shown_log.Shown(path, DESIGN)
    for widget in shop["widgets"]:
        if widget["name"] not in SCROLL_MARKS:
            continue
        x, y, w, h = widget["rect"]
        entry = seen.top(x + w / 2.0, y + h / 2.0)
        if (entry is not None and shown_log.name(entry) == widget["name"]) != shown:
            failures.append("%s: at the scroll mark %s shows %s, %s" % (
                shot, widget["name"], shown_log.describe(entry), "not the mark" if shown else "where it is hidden"))
    return failures


def products_by_class(source):
    with open(os.path.join(source, shown_texts.PRODUCTS), encoding="utf-8") as f:
        products = json.load(f)
    by_class = {}
    for product in products:
        by_class.setdefault(int(product["class"]), []).append(product)
    return by_class


def check_shop(documents, source, shop):
    """The shop's shots: the item info and the cart rows as names, the
    marks, and the panels where the layout puts them."""
    failures = []
    by_class = products_by_class(source)
    rects = {w["name"]: w["rect"] for w in shop["widgets"]}
    labels = {l["widget"]: l for l in shop["labels"]}
    info = labels["shop-info-name"]
    table = shown_texts.font_table(source, info["font"])
    row = next(s for s in shop["scripts"] if s["class"] == "CartList")["fields"]["rowPrefab"]["row"]
    origin = shop["lists"][row["list"]]["origin"]
    row_height = row["size"][1]
    # The row's two texts (name, price) in the row's font, each centred at
    # its place from the row's centre with its room.
    row_table = shown_texts.font_table(source, row["font"])
    room = row["textWidth"]
    spacing = 50                  # design pixels from a cart row to the next, down
    images = {}
    for shot in ("shop.png", "shop-cart.png", "shop-cleared.png"):
        path = os.path.join(documents, shot)
        if not os.path.exists(path):
            failures.append("%s was not written" % shot)
            continue
        images[shot] = read_png(path)
    if "shop.png" in images:
        opening = dict(shop, widgets=[w for w in shop["widgets"] if w["name"] not in OFF_AT_OPENING],
                       labels=[l for l in shop["labels"] if l["widget"] not in OFF_AT_OPENING])
        failures += ["shop.png: %s" % f for f in content_check.check_screenshot(
            os.path.join(documents, "shop.png"), opening, DESIGN, PLATFORM)]
        failures += check_text("shop.png: the item info", os.path.join(documents, "shop.png"), rects["shop-info-name"],
                               table, shown_texts.item_name(by_class[0][0]["key"]))
        failures += check_marks("shop.png", os.path.join(documents, "shop.png"), shop, False)
    if "shop-cart.png" in images:
        cart = os.path.join(documents, "shop-cart.png")
        last = by_class[max(CART_CLASSES)][1]
        failures += check_text("shop-cart.png: the item info", cart, rects["shop-info-name"], table,
                               shown_texts.item_name(last["key"]))
        failures += check_text("shop-cart.png: the item's price", cart, rects["shop-info-price"], table,
                               last["value"])
        for i, item_class in enumerate(list(CART_CLASSES)[:VISIBLE_ROWS]):
            product = by_class[item_class][1]
            top = origin[1] + i * spacing - row_height / 2.0
            for what, x, text in (("name", row["textX"][0], shown_texts.cart_name(product["key"])),
                                  ("price", row["textX"][1], product["value"])):
                failures += check_text("shop-cart.png: cart row %d's %s" % (i, what), cart,
                                       (origin[0] + x - room / 2.0, top, room, row_height), row_table, text)
        failures += check_marks("shop-cart.png", os.path.join(documents, "shop-cart.png"), shop, True)
    if "shop-cleared.png" in images:
        failures += check_marks("shop-cleared.png", os.path.join(documents, "shop-cleared.png"), shop, False)
    return failures


def run(args, work, run_number):
    """One run on a fresh sandbox; answers (failures, its sandbox)."""
    sandbox = os.path.join(work, "sandbox-%d" % run_number)
    failures, output, documents = game_run.run_scenario(args, sandbox, FRAMES, SCENARIO, env=DEVICE,
                                                        options=("-seed", "1"))
    loaded = LEVEL_LINE.findall(output)
    if loaded != EXPECTED_LEVELS:
        failures.append("the levels loaded %s, not %s" % (loaded, EXPECTED_LEVELS))
    menu, shop = layout("menu"), layout("shop")
    player_shot = os.path.join(documents, "menu-player.png")
    if os.path.exists(player_shot):
        failures += ["menu-player.png: %s" % f for f in content_check.check_screenshot(
            player_shot, menu, DESIGN, PLATFORM)]
        name = next(l for l in menu["labels"] if l["widget"] == "menu-name")
        rect = next(w["rect"] for w in menu["widgets"] if w["name"] == "menu-name")
        with open(SCENARIO, encoding="utf-8") as f:
            typed = TYPED_NAME.search(f.read()).group(1)
        failures += check_text("menu-player.png: the player's name", player_shot, rect,
                               shown_texts.font_table(args.source, name["font"]), typed)
    else:
        failures.append("menu-player.png was not written")
    for shot, (screen_name, widget) in sorted(PRESSED.items()):
        path = os.path.join(documents, shot)
        if not os.path.exists(path):
            failures.append("%s was not written" % shot)
            continue
        failures += check_pressed(shot, path, menu if screen_name == "menu" else shop, widget)
    failures += check_shop(documents, args.source, shop)
    return failures, sandbox


def main():
    args = shipped_arguments(__doc__.splitlines()[0], extra=(
        ("--source", {"required": True, "help": "the builder source folder (the catalogue, the fonts' glyphs)"}),))
    failures = game_run.run_twice(run, args, args.work, SHOTS)
    if failures:
        print("\n".join(failures))
        return 1
    print("shop screens: names, not keys, in the item info, the cart and the menu; the pressed look; "
          "the scroll marks; %d screenshots held and repeated" % len(SHOTS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
