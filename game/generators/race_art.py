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
