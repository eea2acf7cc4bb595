"""The game's art: SVG sources under game/art/, rasterized by Debian's
librsvg (`rsvg-convert`) into the texels the sprite collections pack.

game/art/manifest.json names every sprite:
  "sprites":    {NAME: {"source": "menus/buttons.svg", "symbol": ID,
                        "size": [w, h], "slice": [left, top, right, bottom],
                        "atlas": COLLECTION}}
      `source` is an SVG file of `<symbol id=.. viewBox=..>` elements (one
      sprite or a family of them) and local `<defs>`, a UTF-8 file inside
      game/art (a relative path without ".."); `symbol` defaults to
      NAME; `size` is in design pixels (a 960 x 640 screen); `slice` is a
      panel's nine-slice borders in design pixels (absent: not sliced);
      `atlas` the collection it is packed into (absent: a picture the
      checks draw to hold what ships against, as each world's hills in
      its own colours are).
  "procedural": {NAME: {"generator": "terrain.py", "atlas": COLLECTION}}
      texels a numpy generator paints (noise, fills, pixel digits): named,
      not drawn here.

A collection's sprite is a manifest sprite, or is made from some: a
painter says which (`made_from`), and the content generator lists each
shipped sprite's makings in lists/art-sources.json, which the art check
holds to the manifest.

A sprite is drawn by composing one document: the shared definitions of
game/art/defs.svg (the palette's classes, gradients, outlines, shadows),
the source's own definitions and symbols, and one `<use>` of the sprite's
symbol stretched over its size. The composed text and the rasterizer's
version key a cache of renders, so an unchanged source is not drawn again
and the same sources always give the same texels."""

import hashlib
import json
import math
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import png
import source_text

HERE = os.path.dirname(os.path.abspath(__file__))
ART_DIR = os.path.normpath(os.path.join(HERE, "..", "art"))
MANIFEST, DEFS = "manifest.json", "defs.svg"
RASTERIZER = "rsvg-convert"
SVG_NS = "http://www.w3.org/2000/svg"
ROOT_OPEN = re.compile(r"<svg\b[^>]*>", re.S)
ROOT_CLOSE = "</svg>"
ATLAS_SIDE = 2048            # the longest side of a texture every device loads: no sprite is drawn larger
MAX_SOURCE_BYTES = 4 << 20   # an SVG source or the manifest (the largest today 32 KB)


def read_text(path):
    try:
        return source_text.read_text(path, MAX_SOURCE_BYTES)
    except ValueError as error:
        raise ValueError("art: %s" % error) from None


def inner(path):
    """The children of an SVG file's root element, as text; the file must
    be well-formed XML with an <svg> root."""
    text = read_text(path)
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise ValueError("art: %s is not well-formed: %s" % (path, error)) from None
    if root.tag != "{%s}svg" % SVG_NS:
        raise ValueError("art: %s: the root is %s, not an SVG <svg>" % (path, root.tag))
    opening = ROOT_OPEN.search(text)
    return text[opening.end():text.rindex(ROOT_CLOSE)], {e.get("id") for e in root.iter() if e.get("id")}


def made_from(paint, *names):
    """`paint`, marked as making its texels from the manifest's sprites or
    procedural entries `names` (a panel and its icon, a flat fill)."""
    paint.made_from = names
    return paint


def texel_size(length):
    if not math.isfinite(length) or abs(length - round(length)) > 1e-6 or round(length) < 1:
        raise ValueError("art: %s texels is not a whole, positive number" % length)
    return int(round(length))


class Art:
    """The manifest and its renders. `cache_dir` keeps the rasterizer's
    output between builds (beside the generated sources, so emptying them
    keeps it)."""

    def __init__(self, cache_dir, art_dir=ART_DIR):
        self.art_dir, self.cache_dir = art_dir, cache_dir
        path = os.path.join(art_dir, MANIFEST)
        try:
            manifest = json.loads(read_text(path))
        except json.JSONDecodeError as error:
            raise ValueError("art: %s:%d: not JSON: %s" % (path, error.lineno, error.msg)) from None
        if not isinstance(manifest, dict):
            raise ValueError("art: %s is not a JSON object" % path)
        self.sprites = manifest.get("sprites", {})
        self.procedural = manifest.get("procedural", {})
        if not isinstance(self.sprites, dict) or not isinstance(self.procedural, dict):
            raise ValueError("art: %s: \"sprites\" and \"procedural\" must be objects" % path)
        both = set(self.sprites) & set(self.procedural)
        if both:
            raise ValueError("art: %s both drawn and painted" % sorted(both))
        for name, entry in self.sprites.items():
            self.check_entry(name, entry)
        self.defs, _ = inner(os.path.join(art_dir, DEFS))
        self.sources = {}
        self.version = None
        self.drawn = 0      # renders the rasterizer made (not found in the cache)

    def check_entry(self, name, entry):
        """A sprite's entry as the drawing needs it, refused naming the
        sprite: its source a file inside the art folder, its size two
        positive numbers, its borders four."""
        def numbers(value, count):
            return (isinstance(value, list) and len(value) == count and
                    all(isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v) for v in value))
        if not isinstance(entry, dict):
            raise ValueError("art: sprite %s in %s is not an object" % (name, MANIFEST))
        source = entry.get("source")
        if not isinstance(source, str) or not inside(self.art_dir, source):
            raise ValueError("art: sprite %s: \"source\" must be a relative path without \"..\" inside %s, "
                             "not %r" % (name, self.art_dir, source))
        if not isinstance(entry.get("symbol", name), str):
            raise ValueError("art: sprite %s: \"symbol\" must be a string" % name)
        if not numbers(entry.get("size"), 2) or min(entry["size"]) <= 0:
            raise ValueError("art: sprite %s: \"size\" must be two positive numbers, not %r" % (
                name, entry.get("size")))
        if "slice" in entry and (not numbers(entry["slice"], 4) or min(entry["slice"]) < 0):
            raise ValueError("art: sprite %s: \"slice\" must be four numbers of 0 or more, not %r" % (
                name, entry["slice"]))

    def entry(self, name):
        if name not in self.sprites:
            raise KeyError("art: no sprite %r in %s" % (name, MANIFEST))
        return self.sprites[name]

    def size(self, name):
        """The sprite's size in design pixels."""
        return tuple(self.entry(name)["size"])

    def borders(self, name):
        """The sprite's nine-slice borders in design pixels, or None."""
        borders = self.entry(name).get("slice")
        return None if borders is None else tuple(borders)

    def source(self, name):
        path = self.entry(name)["source"]
        if path not in self.sources:
            self.sources[path] = inner(os.path.join(self.art_dir, path))
        return self.sources[path]

    def document(self, name, width, height, colour=None):
        """The composed SVG text drawing sprite `name` over width x height
        texels; `colour` (r, g, b) is its `currentColor`, a piece's accent."""
        entry = self.entry(name)
        symbol = entry.get("symbol", name)
        text, ids = self.source(name)
        if symbol not in ids:
            raise ValueError("art: %s has no symbol %r (sprite %s)" % (entry["source"], symbol, name))
        w, h = entry["size"]
        return ('<svg xmlns="%s" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %s %s" preserveAspectRatio="none">\n%s\n%s\n'
                '<use xlink:href="#%s" x="0" y="0" width="%s" height="%s"%s/>\n</svg>\n'
                % (SVG_NS, width, height, w, h, self.defs, text, symbol, w, h,
                   "" if colour is None else ' color="#%02x%02x%02x"' % tuple(colour)))

    def rasterizer_version(self):
        if self.version is None:
            self.version = subprocess.run([RASTERIZER, "--version"], check=True, capture_output=True,
                                          text=True).stdout.strip()
        return self.version

    def draw(self, name, width, height, colour=None):
        """Sprite `name` as (height, width, 4) RGBA texels (straight alpha)."""
        fits(name, width, height)       # before the rasterizer spends its time and memory on it
        document = self.document(name, width, height, colour)
        key = hashlib.sha256((self.rasterizer_version() + "\n" + document).encode("utf-8")).hexdigest()
        cached = os.path.join(self.cache_dir, key + ".png")
        if not os.path.exists(cached):
            os.makedirs(self.cache_dir, exist_ok=True)
            with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=self.cache_dir, delete=False,
                                             encoding="utf-8") as svg:
                svg.write(document)
            try:
                drawn = subprocess.run([RASTERIZER, "--format", "png", "-o", cached + ".part", svg.name],
                                       capture_output=True, text=True)
                if drawn.returncode != 0:
                    raise ValueError("art: %s would not draw sprite %s: %s" % (RASTERIZER, name,
                                                                              drawn.stderr.strip()))
                os.replace(cached + ".part", cached)
                self.drawn += 1
            finally:
                os.unlink(svg.name)
        texels = png.read(cached)
        if texels.shape[:2] != (height, width):
            raise ValueError("art: sprite %s drew %s texels, not %d x %d" % (name, texels.shape[1::-1],
                                                                             width, height))
        return texels

    def painter(self, name, density=1, size=None, colour=None):
        """paint(scale) -> texels of sprite `name` at `density` texels a
        design pixel at the platform's scale; `size` (design pixels)
        stretches it to another size than the manifest's; `colour` is its
        accent."""
        w, h = self.size(name) if size is None else size

        def paint(scale):
            return self.draw(name, texel_size(w * scale * density), texel_size(h * scale * density), colour)
        return made_from(paint, name)

    def sliced_painter(self, name, size, density=1, colour=None):
        """paint(scale) -> texels of panel `name` over `size` design pixels:
        drawn once at its manifest size, its corners and edges kept and its
        middle stretched through its nine-slice borders, so one small source
        serves every size at every scale."""
        borders = self.borders(name)
        if borders is None:
            raise ValueError("art: sprite %s has no nine-slice borders" % name)
        drawn = self.painter(name, density, colour=colour)

        def paint(scale):
            t = scale * density
            width, height = texel_size(size[0] * t), texel_size(size[1] * t)
            fits(name, width, height)
            return stretch_sliced(drawn(scale), [texel_size(b * t) for b in borders], width, height)
        return made_from(paint, name)


def fits(name, width, height):
    if not (1 <= width <= ATLAS_SIDE and 1 <= height <= ATLAS_SIDE):
        raise ValueError("art: sprite %s at %d x %d texels: no atlas holds a side over %d" % (
            name, width, height, ATLAS_SIDE))


def inside(folder, relative):
    """Whether a manifest's relative path names a file in folder: no
    absolute path, no "..", no NUL, and no link out of it."""
    if not relative or "\0" in relative or os.path.isabs(relative) or ".." in relative.split("/"):
        return False
    root = os.path.realpath(folder)
    return os.path.commonpath([root, os.path.realpath(os.path.join(folder, relative))]) == root


def slice_axis(source, low, high, target):
    """Source indices along one axis for `target` texels: the `low` and
    `high` borders kept and the middle stretched by the nearest texel; a
    target shorter than both borders shrinks them alike (no middle)."""
    if low + high >= source:
        raise ValueError("art: nine-slice borders %d + %d leave no middle of %d texels" % (low, high, source))
    if low + high > target:
        near = target * low // (low + high)
        return ([i * low // near for i in range(near)] +
                [source - high + j * high // (target - near) for j in range(target - near)])
    middle = target - low - high
    return (list(range(low)) +
            [low + int((i + 0.5) * (source - low - high) / middle) for i in range(middle)] +
            list(range(source - high, source)))


def stretch_sliced(texels, borders, width, height):
    """(height, width, 4) texels of a nine-slice source stretched through
    its borders (left, top, right, bottom, in texels of the source)."""
    left, top, right, bottom = borders
    rows = slice_axis(texels.shape[0], top, bottom, height)
    columns = slice_axis(texels.shape[1], left, right, width)
    return texels[rows][:, columns]
