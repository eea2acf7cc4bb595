"""What a screenshot showed, read from the player's shown log: the checks
find a screen's pieces by the objects the frame drew and where, not by the
colours of their art.

The player (`-shownlog`, which `game_run.run_player` always passes) writes
beside each screenshot NAME.png a NAME.shown.jsonl, one JSON line per
renderer its frame drew: the screenshot's file name (`shot`), the draw
`order`, the `camera`'s name and the object's `path`, its `material` (a
sprite collection's or a font's variant, "menu-2x"), the sprite kit's
`sprite` name or the text mesh's `text`, and its `rect` (x, y, width,
height in device pixels from the screen's top left). While the
video-sharing stand-in shows a screen of its own, a last line covers the
whole screen: its path "Reelcast", its text that screen's ("the sharing
screen")."""

import json
import os

EDGE = 1.0     # device pixels a logged rectangle may differ from its layout's


def beside(shot):
    return os.path.splitext(shot)[0] + ".shown.jsonl"


def of_shot(shot):
    """The lines of the screenshot at `shot` in draw order; None without a log."""
    path = beside(shot)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def name(entry):
    """The object's own name: the last part of its path."""
    return entry["path"].rsplit("/", 1)[-1]


def collection(entry):
    """The collection (or font) its material is a variant of ("menu")."""
    return entry["material"].rpartition("-")[0]


def platform(entry):
    """The platform variant its material names ("1x", "2x")."""
    return entry["material"].rpartition("-")[2]


def visible(entry):
    """Drawn in a tint that leaves it seen (a fade at alpha 0 draws nothing)."""
    return entry.get("colour", [1.0, 1.0, 1.0, 1.0])[3] > 0.0


def contains(entry, point):
    x, y, w, h = entry["rect"]
    return x <= point[0] <= x + w and y <= point[1] <= y + h


def top_at(lines, point):
    """The last-drawn sprite whose rectangle holds the device point: what
    shows there. None where no sprite is drawn. Texts, riders and
    particles are not rectangles of art: what lies under their bounds
    shows through them."""
    found = None
    for entry in lines:
        if "sprite" in entry and visible(entry) and contains(entry, point):
            found = entry
    return found


def drawn(lines, object_name):
    """The seen lines of objects of that name."""
    return [entry for entry in lines if name(entry) == object_name and visible(entry)]


def of_sprite(lines, sprite):
    """The seen lines that draw that sprite."""
    return [entry for entry in lines if entry.get("sprite") == sprite and visible(entry)]


def looks(lines, width, height):
    """{look: the device pixels drawn of it on a screen of that size}: a
    look is a sprite's name, an object's name, its material's name or the
    collection it is a variant of (a particle system's, a rider's, the
    ground's), whichever the piece goes by."""
    found = {}
    for entry in lines:
        if not visible(entry):
            continue
        for look in {entry.get("sprite"), name(entry), collection(entry), entry["material"]} - {None, ""}:
            found[look] = found.get(look, 0.0) + area(entry, width, height)
    return found


def area(entry, width, height):
    """The device pixels of its rectangle on a screen of that size."""
    x, y, w, h = entry["rect"]
    return max(0.0, min(x + w, width) - max(x, 0.0)) * max(0.0, min(y + h, height) - max(y, 0.0))


def centre(entry):
    x, y, w, h = entry["rect"]
    return x + w / 2.0, y + h / 2.0


def rect_near(entry, rect, edge=EDGE):
    return all(abs(a - b) <= edge for a, b in zip(entry["rect"], rect))


def describe(entry):
    """A line for a failure's message."""
    return "nothing" if entry is None else "%s (%s, %s, at %s)" % (
        entry["path"], entry["material"], entry.get("sprite", entry.get("text")), entry["rect"])


def png_size(path):
    """A PNG's width and height, from its header."""
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class Shown:
    """A screenshot's shown log, addressed in design pixels."""

    def __init__(self, path, design):
        self.name = os.path.basename(path)
        self.lines = of_shot(path) or []
        self.logged = os.path.exists(beside(path))
        width, height = png_size(path)
        self.sx, self.sy = width / float(design[0]), height / float(design[1])

    def device(self, x, y):
        return x * self.sx, y * self.sy

    def top(self, x, y):
        """What shows at the design point (see top_at)."""
        return top_at(self.lines, self.device(x, y))

    def shows(self, sprite, x, y):
        """Whether that sprite is what shows at the design point."""
        entry = self.top(x, y)
        return entry is not None and entry.get("sprite") == sprite

    def sprites(self):
        """The names of every drawn sprite."""
        return {entry["sprite"] for entry in self.lines if "sprite" in entry}

    def at_rect(self, entry, rect, edge=EDGE):
        """Whether the line lies at the design rectangle."""
        x, y, w, h = rect
        return rect_near(entry, (x * self.sx, y * self.sy, w * self.sx, h * self.sy), edge)

    def what(self, x, y):
        return describe(self.top(x, y))


DISABLED_LOOK = "-disabled"   # a button's disabled look: its sprite's name and this (the screens' art)


def unlit(entry, sprite, tint, edge=0.005):
    """Whether the line draws button `sprite` unlit: its disabled look at
    any tint, or its own sprite in the disabled tint (a button without
    looks)."""
    if entry is None:
        return False
    if entry.get("sprite") == sprite + DISABLED_LOOK:
        return True
    colour = entry.get("colour", [1.0, 1.0, 1.0, 1.0])
    return entry.get("sprite") == sprite and all(abs(c - t) <= edge for c, t in zip(colour, tint))
