"""How the tour's screenshots look, measured from their pixels alone:

- drawn, not boxed: the share of a screen that is one colour (the most
  common one and those within the rasterizer's rounding of it) is at most
  MOST_ONE_COLOUR;
- legible: every label of a screen, found where its layout puts it (its
  widget's rectangle) in its layout's colour, has a WCAG 2 contrast ratio
  of at least LEAST_CONTRAST against the pixels around its letters;
- centred: the middle of a label's letters (the rows its letters fill,
  past a stray accent or descender) lies within OFF_CENTRE design pixels
  of its panel's middle, up or down.

The figures of every screen are printed; every screen is held to its
share of one colour, and the labels of LEGIBLE (those that pass today) to
their contrast and their centring: the rest wait for their art
(tools/screens prints every screen's figures at 1x and 2x)."""

import os
import re
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import png  # noqa: E402  (libpng's reader)
from content_check import TOLERANCE, hidden_at_start  # noqa: E402

DESIGN = (960, 640)
MOST_ONE_COLOUR = 0.60
LEAST_CONTRAST = 4.5
# Around a label's letters: the pixels further than FRINGE from them (the
# anti-aliased edge blends text and ground) and no further than AROUND, in
# pixels of the standard (1x) screen.
FRINGE, AROUND = 1, 3
# The least contrasting tenth of the pixels around the letters is what a
# reader must tell them from.
AROUND_QUANTILE = 0.10
# A label's letters' middle may lie this many design pixels from its
# panel's (its face's shadow lifts it a little; a label set on the text's
# line box rather than its capitals sits a fifth of its font size low).
OFF_CENTRE = 4.0
# The rows a label's letters fill: those holding at least this share of
# its fullest row's letter pixels (an accent or a descender fills few).
FILLED_ROW = 0.2

# Each tour screenshot's screen layout (the tour's shot names without ".png").
SHOT_SCREENS = {"title": "title", "menu": "menu", "menu-player": "menu", "menu-again": "menu", "players": "menu",
                "gamecenter": "menu",
                "menu-last": "menu", "menu-end": "menu", "menu-selected": "menu", "menu-bought": "menu",
                "creation": "creation", "creation-colours": "creation", "creation-picker": "creation", "shop": "shop",
                "mountains": "mountains",
                "race": None,
                "results": "results", "results-again": "results", "leaderboard": "leaderboard",
                "leaderboard-popup": "leaderboard", "ending": "ending", "credits": "credits",
                "roster": "roster", "worlds": "carousel", "worlds-next": "carousel", "wheel": "wheel",
                "wheel-stopped": "wheel", "wheel-overlay": "wheel"}

# The labels (by widget) held to LEAST_CONTRAST and OFF_CENTRE, by (tour
# phase, shot): every label that shows. Add a screen's labels as it joins
# the tour.
LEGIBLE = {
    ("a", "creation"): ("creation-country", "creation-create", "creation-header", "creation-name", "creation-next",
        "creation-previous", "creation-random", "creation-start", "creation-subtitle"),
    ("a", "creation-colours"): ("creation-header", "creation-name", "creation-next", "creation-random",
        "creation-subtitle"),
    ("a", "leaderboard"): ("leaderboard-header", "leaderboard-medals", "leaderboard-menu", "leaderboard-online",
        "leaderboard-race", "leaderboard-rivals"),
    ("a", "leaderboard-popup"): ("leaderboard-header", "leaderboard-medals", "leaderboard-online",
        "leaderboard-popup-close", "leaderboard-popup-flag", "leaderboard-popup-name", "leaderboard-popup-other",
        "leaderboard-popup-rank", "leaderboard-popup-second", "leaderboard-rivals"),
    ("a", "menu"): ("menu-music", "menu-play", "menu-sound"),
    ("a", "menu-again"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("a", "menu-last"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("a", "menu-player"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("a", "mountains"): ("mountain-11", "mountain-12", "mountain-13", "mountain-14", "mountain-15", "mountain-21",
        "mountain-22", "mountain-23", "mountain-24", "mountains-back", "mountains-best", "mountains-bronze",
        "mountains-gold", "mountains-header", "mountains-play", "mountains-silver", "mountains-title"),
    ("a", "results"): ("results-best", "results-boosts", "results-clock", "results-coins", "results-continue",
        "results-crashes", "results-flips", "results-later", "results-menu", "results-next", "results-rank",
        "results-retry", "results-scores", "results-share", "results-status", "results-time"),
    ("a", "results-again"): ("results-best", "results-boosts", "results-clock", "results-coins",
        "results-continue", "results-crashes", "results-flips", "results-later", "results-menu", "results-next",
        "results-rank", "results-retry", "results-scores", "results-share", "results-status", "results-time"),
    ("a", "shop"): ("shop-back", "shop-coins", "shop-done", "shop-header", "shop-info-name", "shop-info-price",
        "shop-next", "shop-previous", "shop-total"),
    ("b", "credits"): ("credits-art", "credits-back", "credits-engine", "credits-font", "credits-font-licence",
        "credits-music", "credits-names", "credits-sound-font", "credits-sound-font-package", "credits-sounds",
        "credits-team", "credits-textures"),
    ("b", "ending"): ("ending-banner", "ending-credits", "ending-menu"),
    ("b", "menu"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "menu-again"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "menu-bought"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "menu-end"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "menu-last"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "menu-selected"): ("menu-music", "menu-play", "menu-player", "menu-players", "menu-shop", "menu-sound"),
    ("b", "mountains"): ("mountain-11", "mountain-12", "mountain-13", "mountain-14", "mountain-15", "mountain-21",
        "mountain-22", "mountain-23", "mountain-24", "mountains-back", "mountains-best", "mountains-bronze",
        "mountains-gold", "mountains-header", "mountains-play", "mountains-silver", "mountains-title"),
    ("b", "roster"): ("roster-back", "roster-close", "roster-fill", "roster-header"),
    ("b", "wheel"): ("wheel-back", "wheel-spin"),
    # Under the prize overlay the backdrop dims the wheel's screen, its BACK too, by design.
    ("b", "wheel-overlay"): (),
    ("b", "wheel-stopped"): ("wheel-back",),
    ("b", "worlds"): ("carousel-back", "carousel-card1", "carousel-header", "carousel-name", "carousel-next",
        "carousel-previous", "carousel-ride", "carousel-second"),
    ("b", "worlds-next"): ("carousel-back", "carousel-card1", "carousel-header", "carousel-name", "carousel-next",
        "carousel-previous", "carousel-ride", "carousel-second"),
}


def linear(channel):
    """sRGB channel bytes as linear light (WCAG 2's relative luminance)."""
    c = numpy.asarray(channel, dtype=numpy.float64) / 255.0
    return numpy.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def luminance(rgb):
    rgb = numpy.asarray(rgb, dtype=numpy.float64)
    return 0.2126 * linear(rgb[..., 0]) + 0.7152 * linear(rgb[..., 1]) + 0.0722 * linear(rgb[..., 2])


def contrast(a, b):
    """WCAG 2's contrast ratio of two relative luminances (1 to 21)."""
    lighter, darker = numpy.maximum(a, b), numpy.minimum(a, b)
    return (lighter + 0.05) / (darker + 0.05)


def near_mask(rgb, colour):
    return numpy.all(numpy.abs(rgb.astype(numpy.int16) - numpy.asarray(colour, dtype=numpy.int16)) <= TOLERANCE,
                     axis=-1)


def one_colour(rgb):
    """(the most common colour, the share of pixels within TOLERANCE of it)."""
    flat = rgb.reshape(-1, 3)
    packed = (flat[:, 0].astype(numpy.uint32) << 16) | (flat[:, 1].astype(numpy.uint32) << 8) | flat[:, 2]
    values, counts = numpy.unique(packed, return_counts=True)
    top = int(values[numpy.argmax(counts)])
    colour = ((top >> 16) & 255, (top >> 8) & 255, top & 255)
    return colour, float(near_mask(flat, colour).mean())


def dilated(mask, steps):
    """`mask` grown by `steps` pixels (a square's reach)."""
    grown = mask.copy()
    for _ in range(steps):
        step = grown.copy()
        step[1:, :] |= grown[:-1, :]
        step[:-1, :] |= grown[1:, :]
        step[:, 1:] |= grown[:, :-1]
        step[:, :-1] |= grown[:, 1:]
        step[1:, 1:] |= grown[:-1, :-1]
        step[:-1, :-1] |= grown[1:, 1:]
        step[1:, :-1] |= grown[:-1, 1:]
        step[:-1, 1:] |= grown[1:, :-1]
        grown = step
    return grown


def label_contrast(rgb, box, colour, scale):
    """The contrast of a label's letters (the pixels of its colour inside
    `box`, x0, y0, x1, y1 in screen pixels) against the pixels around
    them; None when no letter shows."""
    x0, y0, x1, y1 = box
    letters = numpy.zeros(rgb.shape[:2], dtype=bool)
    letters[y0:y1, x0:x1] = near_mask(rgb[y0:y1, x0:x1], colour)
    if not letters.any():
        return None
    fringe = dilated(letters, FRINGE * scale)
    around = dilated(fringe, (AROUND - FRINGE) * scale) & ~fringe
    if not around.any():
        return None
    text = luminance(rgb[letters].mean(axis=0))
    ratios = contrast(text, luminance(rgb[around]))
    return float(numpy.quantile(ratios, AROUND_QUANTILE))


def letters_middle(rgb, box, colour):
    """The middle row (in screen pixels, from the top) of the rows a
    label's letters fill inside `box`, or None when no letter shows."""
    x0, y0, x1, y1 = box
    rows = near_mask(rgb[y0:y1, x0:x1], colour).sum(axis=1)
    if not rows.any():
        return None
    filled = numpy.nonzero(rows >= FILLED_ROW * rows.max())[0]
    return y0 + (filled[0] + filled[-1] + 1) / 2.0


def line_band(label, y, h):
    """(top, bottom) in design pixels of where a label's letters can lie in
    its panel (y, h): its font's size (the number its name ends in) about the
    panel's middle, give or take OFF_CENTRE, inside the panel."""
    size = int(re.search(r"(\d+)$", label["font"]).group(1))
    reach = 0.7 * size + OFF_CENTRE
    middle = y + h / 2.0
    return max(y, middle - reach), min(y + h, middle + reach)


def figures(path, layout):
    """A screenshot's figures: (its most common colour, that colour's share,
    {widget: the contrast of its label, None where none shows}, {widget:
    design pixels its letters' middle lies below its panel's, None where
    none shows}) for the labels of `layout` (a screen layout's document,
    or None: a screen of no layout) it shows at start."""
    rgb = png.read(path)[:, :, :3]
    height, width = rgb.shape[:2]
    sx, sy = width / float(DESIGN[0]), height / float(DESIGN[1])
    scale = max(1, int(round(sx * 2)))     # 1 on the standard screen, 2 on the high-resolution one
    colour, share = one_colour(rgb)
    if layout is None:
        return colour, share, {}, {}
    hidden = hidden_at_start(layout)
    places = {w["name"]: w["rect"] for w in layout["widgets"] if w["name"] not in hidden}
    labels, drops = {}, {}
    for label in layout.get("labels", []):
        if label["widget"] not in places:
            continue
        x, y, w, h = places[label["widget"]]
        # The letters lie in their line about the panel's middle: a panel's
        # rect may reach past its drawn art onto whatever lies below it.
        top, bottom = line_band(label, y, h)
        box = (max(0, int(x * sx)), max(0, int(top * sy)), min(width, int((x + w) * sx)), min(height, int(bottom * sy)))
        labels[label["widget"]] = label_contrast(rgb, box, label["colour"], scale)
        middle = letters_middle(rgb, box, label["colour"])
        drops[label["widget"]] = None if middle is None else middle / sy - (y + h / 2.0)
    return colour, share, labels, drops


def report(name, found):
    """One line of a screen's figures."""
    colour, share, labels, drops = found
    shown = ", ".join("%s %s" % (widget, "not shown" if ratio is None else "%.2f" % ratio)
                      for widget, ratio in sorted(labels.items()))
    low = ", ".join("%s %+.1f" % (widget, drop) for widget, drop in sorted(drops.items()) if drop is not None)
    return "%s: %.0f %% one colour %s; label contrasts: %s; letters below their panel's middle: %s" % (
        name, share * 100, colour, shown or "no labels", low or "none shown")


def check(key, found):
    """The failures of a screen (`key`: (phase, shot name)) where the checks
    hold for it."""
    colour, share, labels, drops = found
    failures = []
    if share > MOST_ONE_COLOUR:
        failures.append("%.0f %% of the screen is one colour %s (at most %.0f %%)" % (
            share * 100, colour, MOST_ONE_COLOUR * 100))
    for widget in sorted(LEGIBLE.get(key, ())):
        ratio = labels.get(widget)
        if ratio is None or ratio < LEAST_CONTRAST:
            failures.append("the label of %s %s" % (widget, "does not show" if ratio is None else
                                                     "has a contrast of %.2f:1 (at least %.1f:1)" % (
                                                         ratio, LEAST_CONTRAST)))
        drop = drops.get(widget)
        if drop is not None and abs(drop) > OFF_CENTRE:
            failures.append("the label of %s sits %.1f design pixels %s its panel's middle (at most %.0f)" % (
                widget, abs(drop), "below" if drop > 0 else "above", OFF_CENTRE))
    return failures
