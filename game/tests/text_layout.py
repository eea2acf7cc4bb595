"""The texts of a screenshot against its screen, from the shot's shown log
(what its frame drew, in device pixels):

- a text under a layout widget's sprite lies inside that sprite's
  rectangle, and a button's or tab's label on its face (the rectangle
  less the rim and drop shadow its widget-kit art draws: the first rect
  of the art's symbol, to its stroke's inner edge; Faces), at least
  MARGIN points in from each of the face's four sides;
- a text's capitals are at least MIN_CAP points tall: its rectangle's
  height over the texels its characters' glyph quads span in the font's
  glyph table is the drawn scale, and the capital H's quad less its
  baked rim is the font's capitals in texels;
- no two texts overlap, but the pairs a layout file declares in its
  `overlaps` (two widget names, or a widget's name and "*": any text).

A point is a device pixel of the standard density (`density` device
pixels), two design pixels. A text a later-drawn sprite covers wholly
(the country picker's veil over the page behind it) is hidden: it is not
held to these rules.

`check(lines, layouts, glyphs, density, faces)` answers a failure line
for each fault; `layouts` are the screen layouts (content/screens/*.json)
whose widgets the texts may sit on."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import screen_art  # noqa: E402  (which kit sprite a widget is drawn from)

MARGIN = 4.0          # points from a label to its button's face
MIN_CAP = 7.0         # points of a capital
EDGE = 0.5            # device pixels a rectangle may stray (the logged rectangles' rounding)
OVERLAP = 1.0         # device pixels two texts' rectangles may share (their rims touch)
DESIGN_POINTS = 2.0   # design pixels a point
ART = os.path.join(ROOT, "game", "art")
SYMBOL = re.compile(r'<symbol id="([^"]+)" viewBox="0 0 ([\d.]+) ([\d.]+)">\s*(?:<clipPath.*?</clipPath>\s*)?<rect ([^>]*)>',
                    re.S)


class Faces:
    """Each widget-kit sprite's face inset (left, top, right, bottom) in
    design pixels, read from the art: its symbol's first rect, to its
    stroke's inner edge, scaled from the symbol's view box to the
    manifest's size (nine-sliced art keeps its borders at that scale)."""

    def __init__(self, art=ART):
        with open(os.path.join(art, "manifest.json"), encoding="utf-8") as f:
            manifest = json.load(f)
        manifest = manifest.get("sprites", manifest)
        self.insets, sources = {}, {}
        for name, entry in manifest.items():
            if isinstance(entry, dict) and "source" in entry and "size" in entry:
                sources.setdefault(entry["source"], []).append(name)
        for source, names in sources.items():
            with open(os.path.join(art, source), encoding="utf-8") as f:
                symbols = {m.group(1): m.groups()[1:] for m in SYMBOL.finditer(f.read())}
            for name in names:
                symbol = symbols.get(manifest[name].get("symbol", name))
                if symbol is None:
                    continue
                box_w, box_h, attributes = float(symbol[0]), float(symbol[1]), dict(
                    re.findall(r'([\w-]+)="([^"]*)"', symbol[2]))
                x, y = float(attributes.get("x", 0)), float(attributes.get("y", 0))
                w, h = float(attributes.get("width", box_w)), float(attributes.get("height", box_h))
                half = float(attributes.get("stroke-width", 0)) / 2.0
                sx, sy = manifest[name]["size"][0] / box_w, manifest[name]["size"][1] / box_h
                self.insets[name] = ((x + half) * sx, (y + half) * sy, (box_w - x - w + half) * sx,
                                     (box_h - y - h + half) * sy)

    def of(self, widget):
        """The face inset of a layout widget's art, none for art not read."""
        sprite = widget.get("art") or screen_art.sprite_for(screen_art.widget_kind(widget), widget["rect"][2:])
        return self.insets.get(sprite, (0.0, 0.0, 0.0, 0.0))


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
    """{widget name: the widget when it is pressed (a button or a tab), else
    None} and the declared overlaps."""
    pressed, overlaps = {}, set()
    for layout in layouts:
        for widget in layout.get("widgets", []):
            pressed[widget["name"]] = widget if widget.get("button") or widget.get("select") else None
        for a, b in layout.get("overlaps", []):
            overlaps.add((a, b))
            overlaps.add((b, a))
    return pressed, overlaps


def widget_of(path):
    """The widget a text's object belongs to: the nearest part of its path named as a widget's label's owner."""
    parts = path.split("/")
    return parts[-2] if len(parts) > 1 else ""


def inside(inner, outer, margins):
    """Inner within outer, `margins` (left, top, right, bottom) in from its edges."""
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    left, top, right, bottom = margins
    return (x >= ox + left - EDGE and y >= oy + top - EDGE and x + w <= ox + ow - right + EDGE
            and y + h <= oy + oh - bottom + EDGE)


def hidden(entry, lines):
    """A later-drawn seen sprite covers the text's rectangle wholly."""
    return any("sprite" in other and other["colour"][3] > 0.0 and other["order"] > entry["order"]
               and inside(entry["rect"], other["rect"], (0.0, 0.0, 0.0, 0.0)) for other in lines)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) - max(ax, bx) > OVERLAP and min(ay + ah, by + bh) - max(ay, by) > OVERLAP


def check(lines, layouts, glyphs, density, faces):
    pressed, overlaps = widget_flags(layouts)
    sprites = {entry["path"]: entry for entry in lines if "sprite" in entry and entry["colour"][3] > 0.0}
    texts = [entry for entry in lines if entry.get("text") and entry.get("colour", [1, 1, 1, 1])[3] > 0.0
             and not hidden(entry, lines)]
    design = density / DESIGN_POINTS      # device pixels a design pixel
    failures = []
    for entry in texts:
        path, rect, text = entry["path"], entry["rect"], entry["text"]
        holder = sprites.get(path.rpartition("/")[0])
        widget = widget_of(path)
        if holder is not None and widget in pressed:
            button = pressed[widget]
            margins = (0.0,) * 4 if button is None else tuple(
                MARGIN * density + inset * design for inset in faces.of(button))
            if not inside(rect, holder["rect"], margins):
                where = "on the face, %g pt from its four sides," % MARGIN if button else "wholly"
                failures.append("%r (%s) at %s is not %s inside its %s at %s" % (
                    text, path.rsplit("/", 1)[-1], rect, where, widget, holder["rect"]))
        span = glyphs.span(entry["material"], text.split("\n")[0]) if "\n" not in text else None
        if span:
            texels, capitals = span
            cap = rect[3] / float(texels) * capitals / density
            if cap < MIN_CAP - 1e-6:
                failures.append("%r (%s): capitals %.1f pt tall, under %g" % (text, path.rsplit("/", 1)[-1], cap,
                                                                              MIN_CAP))
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            wa, wb = widget_of(a["path"]), widget_of(b["path"])
            if (wa, wb) in overlaps or (wa, "*") in overlaps or (wb, "*") in overlaps:
                continue
            if overlap(a["rect"], b["rect"]):
                failures.append("%r at %s overlaps %r at %s" % (a["text"], a["rect"], b["text"], b["rect"]))
    return failures
