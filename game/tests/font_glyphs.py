"""The baked fonts against FreeType itself: every glyph a name with
accents uses ("Zoë José", "Łukasz Dvořák" ...) is in each font's glyph
table (not the box its missing codes draw), and its atlas texels hold what
the FreeType reference program draws for the font file at the atlas' size,
under the table's ink rim: the alpha covers FreeType's coverage, the colour
is white where the glyph is solid, and texels of the rim alone are dark."""

import glob
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "generators"))
import fonts  # noqa: E402  (the FreeType drawer's glyphs, as the build reads them)
import png  # noqa: E402

NAMES = ["Zoë José", "Łukasz Dvořák", "Ærøskøbing Straße", "Ňuñez Çelik Şahin", "Åsa Øberg…"]
MISSING_CODE = 0
ROUNDING = 2          # the atlas' bytes against FreeType's, after the straight colour's rounding
SOLID = 250           # FreeType coverage at which the texel is the glyph's own white
DARK = 96             # a rim texel's colour channels at most this


def reference(program, size, text):
    """code -> (left, top, coverage rows) as FreeType draws them."""
    return {code: (left, top, coverage.tolist() if coverage is not None else [])
            for code, (_, _, left, top, _, coverage) in fonts.drawn_glyphs(program, size, text).items()}


def check_glyph(where, glyph, base, rim, atlas, drawn):
    left, top, rows = drawn
    # The glyph's place in its rectangle: the rim's width on each side.
    dx, dy = left - glyph["xoffset"], (base - top) - glyph["yoffset"]
    if not rows:
        return []
    if dx < rim or dy < rim or dx + len(rows[0]) > glyph["w"] or dy + len(rows) > glyph["h"]:
        return ["%s: FreeType's %dx%d glyph does not sit inside its %dx%d rectangle with a rim" % (
            where, len(rows[0]), len(rows), glyph["w"], glyph["h"])]
    failures, covered, rims = [], True, 0
    for r, row in enumerate(rows):
        for c, coverage in enumerate(row):
            texel = atlas[glyph["y"] + dy + r][glyph["x"] + dx + c]
            covered = covered and texel[3] + ROUNDING >= coverage
            if coverage >= SOLID and min(texel[:3]) < 255 - 8 * ROUNDING:
                failures.append("%s: the solid texel (%d, %d) is %s, not white" % (where, c, r, list(texel[:3])))
                break
    for r in range(glyph["h"]):
        for c in range(glyph["w"]):
            texel = atlas[glyph["y"] + r][glyph["x"] + c]
            rims += texel[3] >= 200 and max(texel[:3]) <= DARK
    if not covered:
        failures.append("%s: the atlas' alpha falls below FreeType's coverage" % where)
    if rim and not rims:
        failures.append("%s: no dark rim around the glyph" % where)
    return failures[:2]


def check(source, program):
    """Failures of every font atlas under `source`/Fonts for the names' glyphs."""
    tables = sorted(glob.glob(os.path.join(source, "Fonts", "*px.glyphs")))
    if not tables:
        return ["fonts: no glyph table under %s" % source]
    codes = sorted({ord(c) for name in NAMES for c in name if c != " "})
    failures = []
    for path in tables:
        size = int(os.path.basename(path).rsplit("-", 1)[1][:-len("px.glyphs")])
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        glyphs = {g["code"]: g for g in table["glyphs"] if g["code"] != MISSING_CODE}
        atlas = png.read(path[:-len(".glyphs")] + ".png").tolist()
        drawn = reference(program, size, "".join(chr(c) for c in codes))
        for code in codes:
            where = "fonts: %s's %r" % (os.path.basename(path), chr(code))
            if code not in glyphs:
                failures.append(where + " draws the missing-glyph box")
            elif code not in drawn:
                failures.append(where + " is not in the font file")
            else:
                failures += check_glyph(where, glyphs[code], table["base"], table.get("outline", 0), atlas,
                                        drawn[code])
    return failures
