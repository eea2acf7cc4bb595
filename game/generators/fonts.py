"""Bitmap fonts baked from DejaVu Sans by the FreeType reference drawer
(glyph-reference, over libfreetype alone): printable ASCII, Latin-1's
letters and signs and Latin Extended-A (the names players type: "Zoë José",
"Łukasz Dvořák") at a pixel size, and a box for code 0 (what codes the font
lacks show), packed into one atlas, and the glyph table the data builder's
"bitmapFont" entry reads (line height, base, texture size, each glyph's
rectangle, offsets and advance).

Every glyph carries a dark ink outline baked around it, so white text stays
legible over any art and each font is still one texture and one draw: the
alpha is the outline's coverage under the glyph's, the colour white inside
the glyph and ink outside it (the sprite shader multiplies the texel's
colour by the text's, so white text shows white on an ink rim)."""

import json
import subprocess

import numpy

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FAMILY = "dejavu"         # the atlases' name prefix
CODE_RANGES = ((0x20, 0x7E), (0xA0, 0x17F), (0x2026, 0x2026))   # each range's first and last code; the last the ellipsis
HINTED = "1"
PLAIN_STYLE = "0"
PADDING = 1
INK = (0x1C, 0x22, 0x33)  # the art's outline colour (game/art/README.md)
# The rim's width in texels: a device pixel on the standard device, from
# RIM_SIZE pixels up; none below (at its half size a rim eats such thin
# strokes: the picker's 11-pixel names lost a third of their ink).
OUTLINE, RIM_SIZE = 2, 28
MISSING_CODE = 0


def codes():
    """Every code the fonts draw a glyph of, in order."""
    return [code for first, last in CODE_RANGES for code in range(first, last + 1)]


def glyphs(program, size):
    """code -> (width, rows, left, top, advance, coverage rows x width); a
    code the font file lacks is left out (it draws the box)."""
    return drawn_glyphs(program, size, "".join(chr(code) for code in codes()))


def drawn_glyphs(program, size, text):
    """The glyphs of the text's codes as the FreeType drawer draws them at
    `size` pixels, as glyphs() answers them."""
    out = subprocess.run([program, "glyphs", FONT_FILE, str(size), HINTED, PLAIN_STYLE, text], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.split()
        if parts[1] == "none":
            continue
        code, width, rows, left, top, advance = (int(v) for v in parts[:6])
        raw = bytes.fromhex(parts[6]) if len(parts) > 6 else b""
        coverage = numpy.frombuffer(raw, dtype=numpy.uint8).reshape(rows, width) if width and rows else None
        found[code] = (width, rows, left, top, advance, coverage)
    return found


def missing_glyph(size):
    """Code 0, drawn for codes the font lacks: a hollow box half the size wide."""
    width, rows = max(size // 2, 3), max(int(size * 0.7), 3)
    box = numpy.full((rows, width), 255, dtype=numpy.uint8)
    box[1:-1, 1:-1] = 0
    return width, rows, 1, rows, width + 2, box


def outlined(coverage, width):
    """(colour, alpha) of a glyph's coverage under an ink rim `width`
    texels wide, the glyph grown by the width on every side: the rim is
    the coverage spread over a disc of that radius (soft beyond it), the
    glyph laid over it."""
    if not width:
        return numpy.full(coverage.shape + (3,), 255, dtype=numpy.uint8), coverage.copy()
    rows, cols = coverage.shape
    glyph = numpy.zeros((rows + 2 * width, cols + 2 * width))
    glyph[width:width + rows, width:width + cols] = coverage / 255.0
    rim = numpy.zeros_like(glyph)
    for dy in range(-width, width + 1):
        for dx in range(-width, width + 1):
            weight = min(max(width + 1.0 - (dx * dx + dy * dy) ** 0.5, 0.0), 1.0)
            if weight > 0:
                shifted = numpy.roll(numpy.roll(glyph, dy, axis=0), dx, axis=1)
                rim = numpy.maximum(rim, shifted * weight)
    alpha = glyph + (1.0 - glyph) * rim
    # Straight (not premultiplied) colour: the glyph's share of what covers the texel.
    share = numpy.divide(glyph, alpha, out=numpy.zeros_like(glyph), where=alpha > 0)
    colour = numpy.stack([ink + (255 - ink) * share for ink in INK], axis=-1)
    return (numpy.rint(colour).astype(numpy.uint8), numpy.rint(alpha * 255).astype(numpy.uint8))


def metrics(program, size):
    out = subprocess.run([program, "metrics", FONT_FILE, str(size), HINTED, "A"], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


def caps_drop(table):
    """Texels a middle-anchored line's capitals sit below its anchor: the
    text mesh centres the line's box and sets the baseline at its bottom,
    so the capitals' middle lies their half-height above the box's bottom
    edge, not at its middle."""
    capital = next(g for g in table["glyphs"] if g["code"] == ord("H"))
    above_base = table["base"] - (capital["yoffset"] + capital["h"] / 2.0)
    return table["lineHeight"] / 2.0 - above_base


def bake(program, size, pack):
    """(RGBA texels, glyph table) of the font at `size` pixels; `pack`
    places the glyphs' sizes in an atlas ((width, height), positions)."""
    shapes = glyphs(program, size)
    shapes[MISSING_CODE] = missing_glyph(size)
    measure = metrics(program, size)
    rim = OUTLINE if size >= RIM_SIZE else 0
    order = sorted(shapes)
    drawn = {code: outlined(shapes[code][5], rim) for code in order if shapes[code][5] is not None}
    sizes = [(drawn[c][1].shape[1], drawn[c][1].shape[0]) if c in drawn else (1, 1) for c in order]
    (width, height), placed = pack(sizes, PADDING)
    # Around each glyph the colour its edge has (ink past a rim, else
    # white): the filtering blends it in, and a dark colour under no rim
    # greyed the small fonts' letters.
    texels = numpy.zeros((height, width, 4), dtype=numpy.uint8)
    texels[:, :, :3] = INK if rim else 255
    base = int(round(measure["ascent"]))
    table = []
    for code, (x, y) in zip(order, placed):
        w, rows, left, top, advance, coverage = shapes[code]
        if code in drawn:
            colour, alpha = drawn[code]
            h, w = alpha.shape
            texels[y:y + h, x:x + w, :3] = colour
            texels[y:y + h, x:x + w, 3] = alpha
            table.append({"code": code, "x": x, "y": y, "w": w, "h": h, "xoffset": left - rim,
                          "yoffset": base - top - rim, "advance": advance})
        else:
            table.append({"code": code, "x": x, "y": y, "w": w, "h": rows, "xoffset": left, "yoffset": base - top,
                          "advance": advance})
    return texels, {"lineHeight": int(round(measure["lineSpacing"])), "base": base, "width": width,
                    "height": height, "glyphs": table, "outline": rim}
