"""The texts of a screenshot against its screen, from the shot's shown log
(what its frame drew, in device pixels):

- a text under a widget's sprite lies inside that sprite's rectangle, and
  a button's or tab's label at least MARGIN device pixels in from each of
  its edges;
- a text's capitals are at least MIN_CAP device pixels tall on a screen
  of the standard density: its rectangle's height over the texels its
  characters' glyph quads span in the font's glyph table is the drawn
  scale, and the capital H's quad less its baked rim is the font's
  capitals in texels;
- no two texts overlap, but the pairs a layout file declares in its
  `overlaps` (two widget names, or a widget's name and "*": any text).

`check(lines, layouts, glyphs, density)` answers a failure line for each
fault; `layouts` are the screen layouts (content/screens/*.json) whose
widgets the texts may sit on."""

import json
import os

MARGIN = 4.0          # device pixels from a label to its button's edges
MIN_CAP = 7.0         # device pixels of a capital at the standard density
EDGE = 0.5            # device pixels a rectangle may stray (the logged rectangles' rounding)
OVERLAP = 1.0         # device pixels two texts' rectangles may share (their rims touch)


class Glyphs:
    """The baked fonts' glyph tables (the generated source's Fonts/<font>.glyphs), read once each."""

    def __init__(self, folder):
        self.folder, self.tables = folder, {}

    def span(self, font, text):
        """(the texels the text's glyph quads span top to bottom, the font's capitals in texels), or None."""
        if font not in self.tables:
            path = os.path.join(self.folder, font + ".glyphs")
            if not os.path.exists(path):
                self.tables[font] = None
            else:
                with open(path, encoding="utf-8") as f:
                    table = json.load(f)
                self.tables[font] = ({g["code"]: g for g in table["glyphs"]}, table.get("outline", 0))
        if self.tables[font] is None:
            return None
        table, rim = self.tables[font]
        quads = [table.get(ord(c), table.get(0)) for c in text if not c.isspace()]
        quads = [g for g in quads if g and g["h"]]
        if not quads or ord("H") not in table:
            return None
        top = min(g["yoffset"] for g in quads)
        return max(g["yoffset"] + g["h"] for g in quads) - top, table[ord("H")]["h"] - 2 * rim


def widget_flags(layouts):
    """{widget name: whether it is pressed (a button or a tab)} and the declared overlaps."""
    pressed, overlaps = {}, set()
    for layout in layouts:
        for widget in layout.get("widgets", []):
            pressed[widget["name"]] = bool(widget.get("button") or widget.get("select"))
        for a, b in layout.get("overlaps", []):
            overlaps.add((a, b))
            overlaps.add((b, a))
    return pressed, overlaps


def widget_of(path):
    """The widget a text's object belongs to: the nearest part of its path named as a widget's label's owner."""
    parts = path.split("/")
    return parts[-2] if len(parts) > 1 else ""


def inside(inner, outer, margin):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return (x >= ox + margin - EDGE and y >= oy + margin - EDGE and x + w <= ox + ow - margin + EDGE
            and y + h <= oy + oh - margin + EDGE)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) - max(ax, bx) > OVERLAP and min(ay + ah, by + bh) - max(ay, by) > OVERLAP


def check(lines, layouts, glyphs, density):
    pressed, overlaps = widget_flags(layouts)
    sprites = {entry["path"]: entry for entry in lines if "sprite" in entry and entry["colour"][3] > 0.0}
    texts = [entry for entry in lines if entry.get("text") and entry.get("colour", [1, 1, 1, 1])[3] > 0.0]
    failures = []
    for entry in texts:
        path, rect, text = entry["path"], entry["rect"], entry["text"]
        holder = sprites.get(path.rpartition("/")[0])
        widget = widget_of(path)
        if holder is not None:
            margin = MARGIN if pressed.get(widget) else 0.0
            if not inside(rect, holder["rect"], margin):
                failures.append("%r (%s) at %s is not %s inside its %s at %s" % (
                    text, path.rsplit("/", 1)[-1], rect, "%g px" % margin if margin else "wholly", widget,
                    holder["rect"]))
        span = glyphs.span(entry["material"], text.split("\n")[0]) if "\n" not in text else None
        if span and density == 1:
            texels, capitals = span
            cap = rect[3] / float(texels) * capitals
            if cap < MIN_CAP - 1e-6:
                failures.append("%r (%s): capitals %.1f px tall, under %g" % (text, path.rsplit("/", 1)[-1], cap,
                                                                              MIN_CAP))
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            wa, wb = widget_of(a["path"]), widget_of(b["path"])
            if (wa, wb) in overlaps or (wa, "*") in overlaps or (wb, "*") in overlaps:
                continue
            if overlap(a["rect"], b["rect"]):
                failures.append("%r at %s overlaps %r at %s" % (a["text"], a["rect"], b["text"], b["rect"]))
    return failures
