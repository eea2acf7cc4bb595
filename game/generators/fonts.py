"""Bitmap fonts baked from DejaVu Sans by the FreeType reference drawer
(glyph-reference, over libfreetype alone): the printable ASCII glyphs at a
pixel size and a box for code 0 (what codes the font lacks show), packed into one white atlas whose alpha is the coverage, and
the glyph table the data builder's "bitmapFont" entry reads (line height,
base, texture size, each glyph's rectangle, offsets and advance)."""

import json
import subprocess

import numpy

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FAMILY = "dejavu"         # the atlases' name prefix
FIRST_CODE, LAST_CODE = 32, 126
HINTED = "1"
PLAIN_STYLE = "0"
PADDING = 1


def glyphs(program, size):
    """code -> (width, rows, left, top, advance, coverage rows x width)."""
    text = "".join(chr(code) for code in range(FIRST_CODE, LAST_CODE + 1))
    out = subprocess.run([program, "glyphs", FONT_FILE, str(size), HINTED, PLAIN_STYLE, text], check=True,
                         capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        parts = line.split()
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


def metrics(program, size):
    out = subprocess.run([program, "metrics", FONT_FILE, str(size), HINTED, "A"], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


def bake(program, size, pack):
    """(RGBA texels, glyph table) of the font at `size` pixels; `pack`
    places the glyphs' sizes in an atlas ((width, height), positions)."""
    shapes = glyphs(program, size)
    shapes[0] = missing_glyph(size)
    measure = metrics(program, size)
    codes = sorted(shapes)
    sizes = [(max(shapes[c][0], 1), max(shapes[c][1], 1)) for c in codes]
    (width, height), placed = pack(sizes, PADDING)
    texels = numpy.zeros((height, width, 4), dtype=numpy.uint8)
    texels[:, :, :3] = 255
    base = int(round(measure["ascent"]))
    table = []
    for code, (x, y) in zip(codes, placed):
        w, rows, left, top, advance, coverage = shapes[code]
        if coverage is not None:
            texels[y:y + rows, x:x + w, 3] = coverage
        table.append({"code": code, "x": x, "y": y, "w": w, "h": rows, "xoffset": left, "yoffset": base - top,
                      "advance": advance})
    return texels, {"lineHeight": int(round(measure["lineSpacing"])), "base": base, "width": width,
                    "height": height, "glyphs": table}
