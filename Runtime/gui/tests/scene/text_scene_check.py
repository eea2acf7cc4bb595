#!/usr/bin/env python3
"""The screen-space elements, checked from outside the engine.

    text_scene_check.py DATABUILD PLAYER ASSETS SCRIPT GLYPH_REFERENCE WORK

Builds the demo's sources with one camera carrying a GUILayer and
SCRIPT (TextScene.cs), which makes GUITextures and a GUIText in the
built-in font. The player runs headless on each device with -screenshot;
the PNG is decoded with zlib alone. Checked:
- each GUITexture's rect, from its position, scale and inset as worked out
  here, against the rect the script prints (within 1e-3), and its nine-slice
  cells in the screenshot: border red, middle green, plain ones blue or
  yellow (within 1/255, one pixel kept clear of every cell edge);
- the GUITexts, pixel-correct, at anchors 0, 4 and 8 with alignments 0 to
  2, in colours, in the built-in font (its snowman from DejaVu Sans, the
  last-resort system font) and in a font with no data named "Verdana"
  (DejaVu Sans through the catalogue): each printed rect where the layout
  worked out in oracles/text_layout.py and the anchor put it, each block's
  pixels the reference glyphs at the layout's pens times the text colour
  (within 2/255), nothing else in the block; the rect of a text that is
  not pixel-correct from the font's pixel scale;
- the TextMesh: its ink centred on its anchor's WorldToScreenPoint;
- GUILayer.HitTest at every grid point: the element of greatest z among the
  rects here that hold the point, layer 2 never;
- the texture rebuild callback ran, and the text generator generated once;
  200 generators left to the collector are finalized (their native blocks
  freed on the finalizer thread) and a new one still generates;
- with VELTO_SYSTEM_VERSION=4.1 (no system font catalogue) the same, but
  the snowman's box stays clear and "Verdana" draws nothing: no family of
  the catalogue is found.
"""

import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Runtime", "text", "tests", "player"))
sys.path.insert(0, os.path.join(ROOT, "Runtime", "text", "tests", "oracles"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402
import text_fixtures  # noqa: E402
import text_layout  # noqa: E402

FONTS = "/usr/share/fonts/truetype"
LIBERATION = os.path.join(FONTS, "liberation2/LiberationSans-Regular.ttf")
DEJAVU = os.path.join(FONTS, "dejavu/DejaVuSans.ttf")
VERDANA_FONT_ID = 970
# The pixel-correct texts the script makes: name, text, position, anchor,
# alignment, colour bytes, font (None: the built-in Arial).
TEXTS = [
    ("label", "Ag\u2603", (0.1, 0.3), 0, 0, (255, 255, 255), None),
    ("anchor0", "Upper left\nsecond line", (0.05, 0.95), 0, 0, (255, 128, 64), None),
    ("anchor4", "Middle\ncentred line", (0.5, 0.5), 4, 1, (64, 255, 128), None),
    ("anchor8", "Lower right\nend", (0.95, 0.05), 8, 2, (255, 255, 255), None),
    ("verdana", "Ag", (0.1, 0.15), 0, 0, (255, 255, 255), "Verdana"),
]
# A text that is not pixel-correct, made in the scene itself: its rect only.
UNSNAPPED = ("unsnapped", "soft", (0.6, 0.9))
# name: position, scale, inset, z, layer, colour (border, middle), border
TEXTURES = {
    "sliced": ((0.25, 0.7), (0, 0), (-40, -30, 80, 60), 1, 0, ((255, 0, 0), (0, 255, 0)), 8),
    "plain": ((0.75, 0.7), (0.2, 0.2), (0, 0, 0, 0), 1, 0, ((0, 0, 255), (0, 0, 255)), 0),
    "above": ((0.25, 0.7), (0, 0), (-10, -10, 20, 20), 5, 0, ((255, 255, 0), (255, 255, 0)), 0),
    "ignored": ((0.75, 0.3), (0, 0), (-20, -20, 40, 40), 9, 2, ((0, 0, 255), (0, 0, 255)), 0),
}


def texture_rect(name, width, height):
    (px, py), (sx, sy), (ix, iy, iw, ih) = TEXTURES[name][:3]
    x = ix + width * (px - sx / 2)
    right = width * (px + sx / 2) + ix + iw
    y = iy + height * (py - sy / 2)
    top = height * (py + sy / 2) + iy + ih
    return (x, y, right - x, top - y)


def add_scene(sources, script, dejavu_metrics):
    def add_camera(data):
        quiet_demo(data)
        data["objects"] += text_fixtures.font(VERDANA_FONT_ID, "Verdana", None, 0, ["Verdana"],
                                              metrics=dejavu_metrics)
        name, text, (x, y) = UNSNAPPED
        data["objects"] += [
            {"id": 980, "class": "GameObject", "fields": {
                "m_Name": name, "m_IsActive": True,
                "m_Component": [{"first": 4, "second": {"id": 981}}, {"first": 132, "second": {"id": 982}}]}},
            {"id": 981, "class": "Transform", "fields": {"m_GameObject": {"id": 980},
                                                          "m_LocalPosition": {"x": x, "y": y, "z": 0}}},
            {"id": 982, "class": "GUIText", "fields": {"m_GameObject": {"id": 980}, "m_Enabled": True,
                                                        "m_Text": text, "m_PixelCorrect": False}},
        ]
        data["objects"] += [
            {"id": 960, "class": "GameObject", "fields": {
                "m_Name": "Text Camera", "m_IsActive": True, "m_Tag": 5,
                "m_Component": [{"first": 4, "second": {"id": 961}}, {"first": 20, "second": {"id": 962}},
                                {"first": 92, "second": {"id": 964}}, {"first": 114, "second": {"id": 963}}]}},
            {"id": 961, "class": "Transform", "fields": {"m_GameObject": {"id": 960},
                                                          "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"id": 962, "class": "Camera", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True, "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
                "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
                "m_CullingMask": {"m_Bits": 5}}},
            {"id": 964, "class": "GUILayer", "fields": {"m_GameObject": {"id": 960}, "m_Enabled": True}},
            {"id": 963, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 960},
                "verdana": {"id": VERDANA_FONT_ID}}},
        ]

    edit_json(os.path.join(sources, "mainData.json"), add_camera)
    add_script(sources, 960, "TextScene", "TextSceneCheck", script)


def pixel(rows, channels, height, x, y):
    """The pixel at engine coordinates (x, y up) of the PNG (rows top first)."""
    row = rows[height - 1 - y]
    return list(row[x * channels:x * channels + 3])


def check_textures(label, rows, channels, width, height, printed):
    failures = []
    for name, texture in TEXTURES.items():
        expected = texture_rect(name, width, height)
        got = printed.get(name)
        if got is None or any(abs(a - b) > 1e-3 for a, b in zip(got, expected)):
            failures.append("%s: %s's rect is %s, expected %s" % (label, name, got, expected))
        if name in ("above", "ignored"):
            continue
        x0, y0 = round(expected[0]), round(expected[1])
        x1, y1 = round(expected[0] + expected[2]), round(expected[1] + expected[3])
        border = texture[6]
        columns = [x0, x0 + border, x1 - border, x1]
        lines = [y0, y0 + border, y1 - border, y1]
        hole = texture_rect("above", width, height) if name == "sliced" else None
        for y in range(y0, y1):
            for x in range(x0, x1):
                if any(abs(x + 0.5 - c) < 1.5 for c in columns) or any(abs(y + 0.5 - r) < 1.5 for r in lines):
                    continue
                if hole and hole[0] - 1 <= x < hole[0] + hole[2] + 1 and hole[1] - 1 <= y < hole[1] + hole[3] + 1:
                    continue
                middle = columns[1] <= x < columns[2] and lines[1] <= y < lines[2]
                colour = texture[5][1] if middle else texture[5][0]
                got = pixel(rows, channels, height, x, y)
                if any(abs(g - e) > 1 for g, e in zip(got, colour)) and len(failures) < 10:
                    failures.append("%s: %s pixel (%d, %d) is %s, expected %s" % (label, name, x, y, got, colour))
    return failures


class TextGlyphs(text_layout.Glyphs):
    """The font's glyphs, and for a character it lacks the fallback font's,
    as the system fonts give them (none under an older system)."""

    def __init__(self, reference, font, fallback):
        super().__init__(reference, font, 16)
        self.fallback = text_layout.Glyphs(reference, fallback, 16) if fallback else None
        self.bitmaps = {}

    def glyph(self, code, size, style):
        found = super().glyph(code, size, style)
        if found[4] == 0 and found[0] == 0 and self.fallback is not None:
            return self.fallback.glyph(code, size, style)
        return found

    def bitmap(self, code):
        """The coverage bytes of the character as drawn (size 16, style 0)."""
        if code not in self.bitmaps:
            source = self.font
            if super().glyph(code, 16, 0)[0] == 0 and self.fallback is not None:
                source = self.fallback.font
            run = subprocess.run([self.reference, "glyphs", source, "16", "0", "0", chr(code)],
                                 capture_output=True, text=True, check=True)
            fields = run.stdout.split()
            self.bitmaps[code] = bytes.fromhex(fields[6]) if len(fields) > 6 else b""
        return self.bitmaps[code]


def text_glyphs(reference, font, system_fonts):
    if font == "Verdana":
        # The catalogue gives "Verdana" as DejaVu Sans; without one, no face.
        return TextGlyphs(reference, DEJAVU if system_fonts else LIBERATION, None), not system_fonts
    return TextGlyphs(reference, LIBERATION, DEJAVU if system_fonts else None), False


def check_texts(label, rows, channels, width, height, printed, reference, system_fonts):
    """Every pixel-correct text: its printed rect where the layout and the
    anchor put it, and its coverage the reference glyphs at the layout's
    pens times the text colour (2/255), nothing else inside its block."""
    failures = []
    for name, text, (x, y), anchor, alignment, colour, font in TEXTS:
        glyphs, draws_nothing = text_glyphs(reference, font, system_fonts)
        laid = text_layout.lay_out(text_layout.units_of(text), glyphs, alignment=alignment, rich=True, pc=True,
                                   tab=4)
        w, h = laid["rect"][2], laid["rect"][3]
        column, row = anchor % 3, anchor // 3
        ox = (0, math.floor(-w / 2 + 0.5), -w)[column]
        oy = (0, math.floor(h / 2 + 0.5), h)[row]
        shift = (0, math.floor(w / 2 + 0.5), w)[alignment]
        px, py = math.floor(x * width + 0.5), math.floor(y * height + 0.5)
        rect = (px + ox, py + oy - h, w, h)
        got = printed.get(name)
        if draws_nothing:
            rect = None
        elif got is None or any(abs(a - b) > 1e-3 for a, b in zip(got, rect)):
            failures.append("%s: %s's rect is %s, expected %s" % (label, name, got, rect))
            continue
        expected = {}
        units = text_layout.units_of(text)
        for k, (x0, y0, x1, y1) in laid["quads"].items():
            if draws_nothing:
                continue
            data = glyphs.bitmap(units[k])
            gw, grows = int(x1 - x0), int(y1 - y0)
            for r in range(grows):
                for c in range(gw):
                    value = data[r * gw + c] if r * gw + c < len(data) else 0
                    sx, sy = px + ox + shift + int(x0) + c, py + oy - int(y0) - 1 - r
                    # Neighbouring boxes overlap: each glyph blends over the last.
                    a = value / 255.0
                    under = expected.get((sx, sy), (0, 0, 0))
                    expected[(sx, sy)] = [channel * a + u * (1 - a) for channel, u in zip(colour, under)]
        # The block, where the text would be, and a margin around it.
        if draws_nothing:
            box = (px - 4, py - 30, px + 60, py + 4)
        else:
            box = (rect[0] - 3, rect[1] - 3, rect[0] + rect[2] + 3, rect[1] + rect[3] + 3)
        worst, where = 0, None
        for sy in range(int(box[1]), int(box[3])):
            for sx in range(int(box[0]), int(box[2])):
                if not (0 <= sx < width and 0 <= sy < height):
                    continue
                want = expected.get((sx, sy), (0, 0, 0))
                have = pixel(rows, channels, height, sx, sy)
                error = max(abs(g - e) for g, e in zip(have, want))
                if error > worst:
                    worst, where = error, (sx, sy, have, want)
        if worst > 2:
            failures.append("%s: %s's pixels differ from the reference glyphs by %.1f/255 (at %s)" %
                            (label, name, worst, where))
    # The text that is not pixel-correct: its rect from the font's pixel scale.
    name, text, (x, y) = UNSNAPPED
    laid = text_layout.lay_out(text_layout.units_of(text), TextGlyphs(reference, LIBERATION, None), rich=True,
                               tab=4)
    sx, sy = 0.1 * 0.05, 0.1 * -0.05
    w, h = laid["rect"][2], laid["rect"][3]
    rect = [x * width, y * height, w * sx * width, h * sy * height]
    if rect[3] < 0:
        rect[1] += rect[3]
        rect[3] = -rect[3]
    got = printed.get(name)
    if got is None or any(abs(a - b) > 1e-2 for a, b in zip(got, rect)):
        failures.append("%s: %s's rect is %s, expected %s" % (label, name, got, rect))
    return failures


def check_mesh(label, rows, channels, width, height, output):
    """The TextMesh "HH", anchored at its middle: its ink centred on the
    anchor's WorldToScreenPoint within 2 pixels."""
    found = re.search(r"TextScene: mesh anchor ([-0-9.E]+) ([-0-9.E]+)", output)
    if not found:
        return ["%s: no TextMesh anchor printed" % label]
    sx, sy = float(found.group(1)), float(found.group(2))
    box = (max(0, int(sx) - 60), max(0, int(sy) - 40), min(width, int(sx) + 61), min(height, int(sy) + 41))
    ink = [(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2])
           if min(pixel(rows, channels, height, x, y)) > 60]
    if len(ink) < 50:
        return ["%s: the TextMesh drew %d pixels near its anchor (%.1f, %.1f)" % (label, len(ink), sx, sy)]
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    if min(xs) == box[0] or max(xs) == box[2] - 1 or min(ys) == box[1] or max(ys) == box[3] - 1:
        return ["%s: the TextMesh's ink reaches past the box around its anchor" % label]
    cx, cy = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
    if abs(cx - sx) > 2 or abs(cy - sy) > 2:
        return ["%s: the TextMesh's ink is centred at (%.1f, %.1f), its anchor at (%.1f, %.1f)" %
                (label, cx, cy, sx, sy)]
    return []


TEXT_NAMES = {t[0] for t in TEXTS} | {UNSNAPPED[0]}


def check_hits(label, output, width, height):
    hits = {(int(x), int(y)): name for x, y, name in re.findall(r"TextScene: hit (\d+) (\d+) (\S+)", output)}
    failures = []
    if "TextScene: grid done" not in output:
        return ["%s: the script did not test the grid" % label]
    for y in range(5, height, 10):
        for x in range(5, width, 10):
            best, best_z = None, float("-inf")
            for name, texture in TEXTURES.items():
                if texture[4] == 2:
                    continue
                r = texture_rect(name, width, height)
                if r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3] and texture[3] > best_z:
                    best, best_z = name, texture[3]
            got = hits.get((x, y))
            if got in TEXT_NAMES:
                continue  # the texts' own rects are checked through their pixels
            if got != best and len(failures) < 10:
                failures.append("%s: HitTest(%d, %d) gave %s, expected %s" % (label, x, y, got, best))
    if not any(name == "above" for name in hits.values()) or "ignored" in hits.values():
        failures.append("%s: the hits miss the upper element or reach layer 2" % label)
    return failures


def check(player, data, work, option, reference, system_version=None):
    label = option or "default"
    saved = os.environ.get("VELTO_SYSTEM_VERSION")
    if system_version:
        label = "system " + system_version
        os.environ["VELTO_SYSTEM_VERSION"] = system_version
    try:
        shot, output = run_player(player, data, work, option, "textscene" + (system_version or ""), 6)
    finally:
        if saved is None:
            os.environ.pop("VELTO_SYSTEM_VERSION", None)
        else:
            os.environ["VELTO_SYSTEM_VERSION"] = saved
    if shot is None:
        return ["%s: %s" % (label, output)]
    failures = []
    font = re.search(r"TextScene: font (\S+) dynamic (\S+) names ([^\n]+)", output)
    if not font or font.group(2) != "True" or font.group(3) != "Liberation Sans,Arial":
        failures.append("%s: the built-in font is %s" % (label, font.group(0) if font else "missing"))
    rebuilds = re.search(r"TextScene: rebuilds (\d+)", output)
    if not rebuilds or int(rebuilds.group(1)) < 1:
        failures.append("%s: the rebuild callback did not run (%s)" % (label, rebuilds and rebuilds.group(0)))
    generator = re.search(r"TextScene: generator (\S+) (\S+) vertices (\d+) (\d+)", output)
    if not generator or generator.group(1) != "True" or generator.group(2) != "False" or \
            generator.group(3) != generator.group(4) or int(generator.group(3)) == 0:
        failures.append("%s: the generator gave %s" % (label, generator and generator.group(0)))
    finalized = re.search(r"TextScene: finalized, then populated (\S+) vertices (\d+)", output)
    if not finalized or finalized.group(1) != "True" or int(finalized.group(2)) == 0:
        failures.append("%s: after the finalizers ran: %s" % (label, finalized and finalized.group(0)))
    width, height, channels, rows = read_png(shot)
    printed = {name: tuple(float(v) for v in rect.split())
               for name, rect in re.findall(r"TextScene: rect (\S+) ([-0-9.E ]+)", output)}
    failures += check_textures(label, rows, channels, width, height, printed)
    failures += check_texts(label, rows, channels, width, height, printed, reference, system_version is None)
    failures += check_hits(label, output, width, height)
    failures += check_mesh(label, rows, channels, width, height, output)
    if failures:
        failures.append("%s output:\n%s" % (label, output[-1500:]))
    return failures


def main():
    databuild, player, assets, script, reference, work = sys.argv[1:7]
    dejavu = text_layout.Glyphs(reference, DEJAVU, 16)
    data, refusal = build_data(databuild, assets, work,
                               lambda sources: add_scene(sources, script, (dejavu.ascent, dejavu.line_spacing)))
    if data is None:
        print(refusal)
        return 1
    failures = []
    for option in ("", "-gles2"):
        failures += check(player, data, work, option, reference)
    # An older system has no catalogue: the fallback families are not found.
    failures += check(player, data, work, "", reference, "4.1")
    for failure in failures:
        print(failure)
    print("Text scene: %s" % ("%d failures" % len(failures) if failures else
                              "textures, text and hits as worked out here on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
