"""Names with accents as a screen shows them: the screenshot's text, found
in a panel by normalised correlation, against the text laid out in Python
from the baked font's glyph table and atlas (font_glyphs.py holds those to
FreeType): the name as the game shows it, cut with an ellipsis to its
width, must match better than the same text with its accented letters as
the missing-glyph box; where it is cut, the screen after the start must
show the ellipsis, not the text's next letters (a text spilled past its
panel, or stopped at the mesh's characters, shows them)."""

import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "generators"))
import png  # noqa: E402
from make_content import TEXT_MARGIN  # noqa: E402  (a label's margin on each side of its panel)
import shown_texts  # noqa: E402  (the glyph table's ink widths)

ELLIPSIS = "\u2026"
MISSING_CODE = 0
LETTERS_SEEN = 0.4    # the correlation at which the letters after a cut show (a spilled text's are near 0.7)


class Font:
    """A baked font's glyph table and atlas, from the generators' output."""

    def __init__(self, source, name):
        path = os.path.join(source, "Fonts", "dejavu-%dpx" % int(name.rsplit("-", 1)[1]))
        self.glyphs = shown_texts.font_table(source, name)
        atlas = png.read(path + ".png").astype(float) / 255.0
        # The glyph's own white share of each texel (its rim is ink, not text).
        ink = numpy.array([0x1C, 0x22, 0x33]) / 255.0
        white = numpy.clip((atlas[:, :, :3].mean(axis=2) - ink.mean()) / (1.0 - ink.mean()), 0.0, 1.0)
        self.coverage = white * atlas[:, :, 3]
        self.top = min(g["yoffset"] for g in self.glyphs.values() if g["w"])
        self.bottom = max(g["yoffset"] + g["h"] for g in self.glyphs.values() if g["w"])

    def glyph(self, c):
        return self.glyphs.get(ord(c), self.glyphs[MISSING_CODE])

    def width(self, text):
        """The laid-out width in texels: the advances' sum."""
        return sum(self.glyph(c)["advance"] for c in text)

    def fitted(self, text, width):
        """The text cut as the game cuts it: the longest start that, with the
        ellipsis, is at most `width` texels (trailing spaces dropped)."""
        if self.width(text) <= width:
            return text
        for n in range(len(text) - 1, -1, -1):
            start = text[:n].rstrip()
            if self.width(start + ELLIPSIS) <= width:
                return start + ELLIPSIS
        return ELLIPSIS

    def image(self, text, boxed=False):
        """The text's white coverage, one texel a design pixel, from its first
        ink to its last, over the font's whole line (so texts of one font
        line up); with `boxed`, each letter beyond ASCII drawn as the box."""
        pieces, pen = [], 0
        for c in text:
            g = self.glyphs[MISSING_CODE] if boxed and 0x7F <= ord(c) < 0x2000 else self.glyph(c)
            if g["w"]:
                pieces.append((pen + g["xoffset"], g["yoffset"], g))
            pen += g["advance"]
        left = min(p[0] for p in pieces)
        right = max(p[0] + p[2]["w"] for p in pieces)
        canvas = numpy.zeros((self.bottom - self.top, right - left))
        for x, y, g in pieces:
            cell = canvas[y - self.top:y - self.top + g["h"], x - left:x - left + g["w"]]
            numpy.maximum(cell, self.coverage[g["y"]:g["y"] + g["h"], g["x"]:g["x"] + g["w"]], out=cell)
        return canvas


def label_room(rect):
    """The design pixels a label's text may take on its panel."""
    return rect[2] - 2 * TEXT_MARGIN


def label_text(source, layout, widget, text):
    """What the label on `widget` of the layout shows of `text`: cut to its room."""
    font = next(label["font"] for label in layout["labels"] if label["widget"] == widget)
    rect = next(w["rect"] for w in layout["widgets"] if w["name"] == widget)
    return Font(source, font).fitted(text, label_room(rect))


def scaled(image, factor):
    """The image at `factor` (1 or 1/2 a texel a pixel) by box averaging."""
    if factor == 1:
        return image
    step = int(round(1 / factor))
    h, w = (image.shape[0] + step - 1) // step * step, (image.shape[1] + step - 1) // step * step
    padded = numpy.zeros((h, w))
    padded[:image.shape[0], :image.shape[1]] = image
    return padded.reshape(h // step, step, w // step, step).mean(axis=(1, 3))


def correlation(windows, template):
    """The normalised correlation of each window (rows of pixels) with the template."""
    t = template.reshape(-1) - template.mean()
    t = t / (numpy.sqrt((t * t).sum()) or 1.0)
    windows = windows - windows.mean(axis=1, keepdims=True)
    norms = numpy.sqrt((windows * windows).sum(axis=1))
    return windows @ t / numpy.where(norms > 0, norms, 1.0)


def best_match(region, template):
    """(the highest normalised correlation of the template over the region,
    its top, its left)."""
    th, tw = template.shape
    best = (-1.0, 0, 0)
    for y in range(region.shape[0] - th + 1):
        band = numpy.lib.stride_tricks.sliding_window_view(region[y:y + th], tw, axis=1)  # (th, X, tw)
        scores = correlation(band.transpose(1, 0, 2).reshape(band.shape[1], -1), template)
        x = int(scores.argmax())
        if scores[x] > best[0]:
            best = (float(scores[x]), y, x)
    return best


def tail_score(region, place, start, candidate):
    """The correlation of the screen after the text's start (found at
    `place`) with what `candidate` draws there."""
    _, y, x = place
    th, tw = candidate.shape
    if y + th > region.shape[0] or x + tw > region.shape[1] or tw <= start.shape[1]:
        return -1.0
    window = region[y:y + th, x + start.shape[1]:x + tw]
    return float(correlation(window.reshape(1, -1), candidate[:, start.shape[1]:])[0])


def check(path, design, rect, font, text, width, least=0.5):
    """Failures of the text shown in the rows of `rect` (design pixels) of
    the screenshot, searched across the whole width (a spilled text reaches
    past its panel): the name cut to `width` design pixels must match best,
    and at least `least`."""
    shot = png.read(path).astype(float)
    factor = shot.shape[1] / float(design[0])
    _, y, _, h = rect
    region = shot[int(y * factor):int((y + h) * factor), :, :3].mean(axis=2)
    shown = font.fitted(text, width)
    scores = {"as shown": best_match(region, scaled(font.image(shown), factor))[0],
              "with boxes": best_match(region, scaled(font.image(shown, boxed=True), factor))[0]}
    name = os.path.basename(path)
    failures = []
    if scores["as shown"] < least:
        failures.append("%s: %r matches the screen at %.2f, under %.2f" % (name, shown, scores["as shown"], least))
    if scores["with boxes"] >= scores["as shown"]:
        failures.append("%s: %r matches with boxes (%.2f) as well as as shown (%.2f)" % (
            name, shown, scores["with boxes"], scores["as shown"]))
    if shown != text:
        # Where the ellipsis stands: it, not the text's next letters (spilled,
        # or stopped at the mesh's characters).
        start = scaled(font.image(shown[:-len(ELLIPSIS)]), factor)
        place = best_match(region, start)
        scores["ellipsis"] = tail_score(region, place, start, scaled(font.image(shown), factor))
        scores["not cut"] = tail_score(region, place, start, scaled(font.image(text[:len(shown) + 1]), factor))
        if scores["not cut"] >= max(scores["ellipsis"], LETTERS_SEEN):
            failures.append("%s: after %r the screen shows %r (%.2f) as well as the ellipsis (%.2f)" % (
                name, shown[:-len(ELLIPSIS)], text[len(shown) - 1:len(shown) + 1], scores["not cut"],
                scores["ellipsis"]))
    return failures, scores


def layout_labels_fit(source, layouts):
    """A failure for every layout label whose text's ink (by its font's
    glyph table) is wider than its room on its panel."""
    failures, fonts = [], {}
    for name, layout in sorted(layouts.items()):
        rects = {w["name"]: w["rect"] for w in layout["widgets"]}
        for label in layout.get("labels", []):
            table = fonts.setdefault(label["font"], shown_texts.font_table(source, label["font"]))
            ink = shown_texts.ink_width(table, label["text"])
            if ink > label_room(rects[label["widget"]]):
                failures.append("labels: %s's %r in %s takes %d design pixels of its panel's %d" % (
                    name, label["text"], label["font"], ink, label_room(rects[label["widget"]])))
    return failures
