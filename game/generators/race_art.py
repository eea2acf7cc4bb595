"""The race's art as its sources colour it: the flat fills of a symbol of
game/art/race/ and the stops of a world's sky, read from the SVG text.
The scenery checks class a screenshot's pixels by these colours (the
background's pictures and the sky between its top and its horizon), so
they read what the art was drawn with, not a second copy of it."""

import os
import xml.etree.ElementTree as ElementTree

from art import ART_DIR, SVG_NS

RACE_DIR = os.path.join(ART_DIR, "race")
BACKDROP, SCENERY = "backdrop.svg", "scenery.svg"


def hex_rgb(text):
    text = text.strip().lstrip("#")
    if len(text) != 6:
        raise ValueError("race art: %r is not a #rrggbb colour" % text)
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def root(source):
    return ElementTree.parse(os.path.join(RACE_DIR, source)).getroot()


def element(source, ident):
    found = next((e for e in root(source).iter() if e.get("id") == ident), None)
    if found is None:
        raise KeyError("race art: %s has no element %r" % (source, ident))
    return found


def symbol_fills(source, symbol):
    """The flat colours symbol `symbol` of `source` fills with (its own
    shapes' and its uses'), sorted."""
    fills = {hex_rgb(e.get("fill")) for e in element(source, symbol).iter()
             if (e.get("fill") or "").startswith("#")}
    return sorted(fills)


def sky_stops(world):
    """The world's sky overhead and at the horizon: its gradient's stops."""
    stops = element(BACKDROP, world.lower() + "-sky-face").findall("{%s}stop" % SVG_NS)
    return hex_rgb(stops[0].get("stop-color")), hex_rgb(stops[-1].get("stop-color"))


HILL_PARTS = ("body", "shade", "snow")   # a hill layer's shapes, in the order its symbols draw them
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"


def hill_palette(world, layer):
    """The colours world `world`'s symbol of hill layer `layer` fills the
    layer's body, shade and snow with: the game draws the layer's shared
    picture in them."""
    symbol = element(BACKDROP, "%s-%s" % (world.lower(), layer))
    fills = {use.get(XLINK_HREF, "").lstrip("#"): use.get("fill") for use in symbol.iter("{%s}use" % SVG_NS)}
    missing = [part for part in HILL_PARTS if not (fills.get("%s-%s" % (layer, part)) or "").startswith("#")]
    if missing:
        raise ValueError("race art: %s-%s fills no %s" % (world.lower(), layer, ", ".join(missing)))
    return [hex_rgb(fills["%s-%s" % (layer, part)]) for part in HILL_PARTS]


def view_box(source, symbol):
    """Symbol `symbol`'s viewBox in `source`: (x, y, width, height) in its units."""
    numbers = [float(v) for v in element(source, symbol).get("viewBox", "").replace(",", " ").split()]
    if len(numbers) != 4:
        raise ValueError("race art: %s in %s has no viewBox of four numbers" % (symbol, source))
    return tuple(numbers)
