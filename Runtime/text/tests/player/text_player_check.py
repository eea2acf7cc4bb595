#!/usr/bin/env python3
"""Fonts and the text generator from a script in the player, checked from
outside the engine.

    text_player_check.py DATABUILD PLAYER ASSETS SCRIPT GLYPH_REFERENCE WORK

Builds the demo's sources with dynamic fonts over DejaVu Sans and
DejaVu Sans Bold at rendering modes 0 to 3 and a camera carrying SCRIPT
(TextProbe.cs). The player runs headless on each device. Checked:
- glyphs: for each font, the script requests "AgÅ@W|" at sizes 8, 16 and
  33 in styles 0 to 3 and prints each character's record; it draws the
  font's texture texel for texel and captures the screen. Each glyph is cut
  out of that capture by its uv rectangle (turned ones turned back) and
  must equal, byte for byte, with its width, rows, left, top and advance,
  what the reference program draws with FreeType alone (synthetic bold and
  italic on the regular face, synthetic italic only on the bold file);
- the text generator: a table of cases (breaks at spaces and at the
  extents' width, alignments by anchor, pivots, newlines, markup, size
  and style overrides, overflow and the fit modes' size search for 200 x
  50) laid out by the rules worked out in oracles/text_layout.py over the
  reference program's advances; every glyph's vertices, every cursor
  position and advance, the lines and the extents equal the oracle's
  within 1e-4.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "oracles"))
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, run_player  # noqa: E402
import text_fixtures  # noqa: E402
import text_layout  # noqa: E402

FONT_ROOT = "/usr/share/fonts"
REGULAR, BOLD = "truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"
FONTS = [(REGULAR, mode) for mode in range(4)] + [(BOLD, mode) for mode in range(4)]
CHARACTERS = "Ag\u00c5@W|"
SIZES = (8, 16, 33)
FIRST_FONT_ID = 1000

# name, text, fontSize, fontStyle, richText, wrapMode, anchor, extents, pivot
CASES = [
    ("one word", "Hello", 0, 0, False, 0, 0, (200, 50), (0, 1)),
    ("wrap at a space", "Hello wide world", 0, 0, False, 0, 0, (70, 100), (0, 1)),
    ("over-long word", "Extraordinarily", 0, 0, False, 0, 0, (40, 200), (0, 1)),
    ("centre anchor", "short\nlonger line", 0, 0, False, 0, 4, (200, 100), (0.5, 0.5)),
    ("lower right", "anchored\ntext", 0, 0, False, 0, 8, (150, 100), (0, 0)),
    ("upper centre wrapped", "centre these words", 0, 0, False, 0, 1, (60, 120), (0, 1)),
    ("middle right", "right\nside", 0, 0, False, 0, 5, (120, 80), (1, 0.5)),
    ("anchor moves up", "two\nlines", 0, 0, False, 0, 7, (100, 10), (0, 1)),
    ("markup", "plain <b>bold</b> <i>it</i> <size=24>big</size>", 0, 0, True, 0, 0, (300, 80), (0, 1)),
    ("colours of both cases", "<color=#ff0000ff>red</color> <color=#00FF00>green</color>", 0, 0, True, 0, 0,
     (300, 50), (0, 1)),
    ("bad nesting", "<b><i>x</b></i>", 0, 0, True, 0, 0, (200, 50), (0, 1)),
    ("size and style overrides", "Override", 24, 3, False, 0, 0, (300, 50), (0, 1)),
    ("overflow", "no wrapping at all here\nsecond", 0, 0, False, 1, 4, (20, 5), (0.5, 0.5)),
    ("height cut short", "one two three four five six", 0, 0, False, 0, 0, (60, 40), (0, 1)),
    ("shrink", "Shrink this text to fit", 30, 0, False, 2, 0, (200, 50), (0, 1)),
    ("grow", "Grow", 12, 0, False, 3, 0, (200, 50), (0, 1)),
    ("best fit shrinking", "Best fit for a longer text", 40, 0, False, 4, 4, (200, 50), (0.5, 0.5)),
    ("best fit growing", "Best", 10, 0, False, 4, 0, (200, 50), (0, 1)),
    ("shrink with markup", "small <size=40>large</size>", 28, 0, True, 2, 0, (150, 50), (0, 1)),
]


def case_lines():
    lines = []
    for name, text, size, style, rich, mode, anchor, (w, h), (px, py) in CASES:
        fields = [name, text.replace("\n", "\\n"), size, style, 1 if rich else 0, mode, anchor, w, h, px, py]
        lines.append("|".join(str(f) for f in fields))
    return "\n".join(lines)


def add_scene(sources, script):
    objects = []
    refs = []
    for index, (file, mode) in enumerate(FONTS):
        first = FIRST_FONT_ID + 3 * index
        objects += text_fixtures.font(first, "Probe Font %d" % index, file, mode, ["DejaVu Sans"])
        refs.append({"id": first})
    objects += text_fixtures.camera(960, 960, {"fonts": refs, "generatorFont": refs[0], "cases": case_lines()})
    edit_json(os.path.join(sources, "mainData.json"), lambda data: text_fixtures.add_objects(data, objects))
    add_script(sources, 960, "TextProbe", "TextProbeCheck", script)


def reference_glyphs(reference, file, size, mode, style):
    run = subprocess.run([reference, "glyphs", os.path.join(FONT_ROOT, file), str(size), str(mode), str(style),
                          CHARACTERS], capture_output=True, text=True, check=True)
    glyphs = {}
    for line in run.stdout.splitlines():
        fields = line.split()
        if fields[1] == "none":
            glyphs[int(fields[0])] = None
            continue
        w, rows, left, top, advance = (int(v) for v in fields[1:6])
        glyphs[int(fields[0])] = (w, rows, left, top, advance, bytes.fromhex(fields[6]) if len(fields) > 6 else b"")
    return glyphs


def cut(capture, record, ascent):
    """(width, rows, left, top, advance, bytes) of the glyph a record names,
    out of the captured texture (texel (x, y) at screen pixel (x, y))."""
    width, height, channels, rows = capture["png"]
    tw, th = capture["texture"]
    (ux, uy, uw, uh), (vx, vy, _, _), advance, flipped = record
    x = int(round(ux * tw))
    y = int(round((uy + uh) * th))
    stored_w, stored_rows = int(round(uw * tw)), int(round(-uh * th))
    gw, grows = (stored_rows, stored_w) if flipped else (stored_w, stored_rows)
    data = bytearray()
    for r in range(grows):
        for c in range(gw):
            sr, sc = (gw - 1 - c, grows - 1 - r) if flipped else (r, c)
            py, px = y + sr, x + sc
            row = rows[height - 1 - py]
            data.append(row[px * channels])
    return gw, grows, int(round(vx)), int(round(vy + ascent)), int(round(advance)), bytes(data)


def check_glyphs(label, output, sandbox, reference, ascents):
    failures, compared = [], 0
    textures = {int(i): (int(w), int(h)) for i, _, w, h in
                re.findall(r"TextProbe: texture (\d+) (.+?) (\d+) (\d+)\n", output)}
    records = {}
    pattern = r"TextProbe: glyph (\d+) (\d+) (\d+) (\d+) (\S+) " + " ".join([r"(\S+)"] * 10)
    for m in re.finditer(pattern, output):
        index, size, style, code = (int(v) for v in m.group(1, 2, 3, 4))
        values = [float(v) for v in m.groups()[5:14]]
        records[(index, size, style, code)] = (m.group(5) == "True", (values[0:4], values[4:8], values[8],
                                                                        m.group(15) == "True"))
    for index, (file, mode) in enumerate(FONTS):
        path = os.path.join(sandbox, "Documents", "glyphs-%d.png" % index)
        if index not in textures or not os.path.exists(path):
            failures.append("%s: font %d printed no texture or left no capture" % (label, index))
            continue
        capture = {"png": read_png(path), "texture": textures[index]}
        for size in SIZES:
            for style in range(4):
                expected = reference_glyphs(reference, file, size, mode, style)
                for code in (ord(c) for c in CHARACTERS):
                    found, record = records.get((index, size, style, code), (False, None))
                    want = expected[code]
                    where = "%s: %s mode %d size %d style %d U+%04X" % (label, file, mode, size, style, code)
                    if not found or want is None:
                        failures.append("%s: in the texture %s, in the reference %s" % (where, found, want))
                        continue
                    got = cut(capture, (tuple(record[0]), tuple(record[1]), record[2], record[3]), ascents[file])
                    if got != want:
                        names = ("width", "rows", "left", "top", "advance", "bytes")
                        differs = [n for n, g, w in zip(names, got, want) if g != w]
                        failures.append("%s: %s differ (%s against %s)" %
                                        (where, ", ".join(differs), got[:5], want[:5]))
                    compared += 1
    return failures, compared


def check_generator(label, output, glyphs):
    failures = []
    printed = {}
    for line in re.findall(r"TextProbe: case ([^\n]*)", output):
        name, made, extents, verts, chars, lines = line.split("|")
        printed[name] = (made == "True", [float(v) for v in extents.split()], [float(v) for v in verts.split()],
                         [float(v) for v in chars.split()], [int(v) for v in lines.split()])
    for name, text, size, style, rich, mode, anchor, extents, pivot in CASES:
        case = {"text": text, "fontSize": size, "fontStyle": style, "rich": rich, "wrapMode": mode,
                "anchor": anchor, "extents": extents, "pivot": pivot}
        expected = text_layout.generate(case, glyphs)
        got = printed.get(name)
        where = "%s: %s" % (label, name)
        if got is None:
            failures.append("%s: not printed" % where)
            continue
        made, got_extents, verts, chars, lines = got
        if expected is None:
            if made:
                failures.append("%s: generated, the oracle finds no size" % where)
            continue
        if not made:
            failures.append("%s: not generated, the oracle chose size %d" % (where, expected["size"]))
            continue
        faults = []
        if any(abs(g - e) > 1e-4 for g, e in zip(got_extents, expected["extents"])):
            faults.append("extents %s, expected %s" % (got_extents, expected["extents"]))
        if len(verts) != 8 * expected["laid"]:
            faults.append("%d vertices, expected %d" % (len(verts) // 2, 4 * expected["laid"]))
        for k, (x0, y0, x1, y1) in expected["quads"].items():
            corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
            for corner, (ex, ey) in enumerate(corners):
                at = 8 * k + 2 * corner
                if at + 1 >= len(verts) or abs(verts[at] - ex) > 1e-4 or abs(verts[at + 1] - ey) > 1e-4:
                    faults.append("character %d corner %d at %s, expected (%s, %s)" %
                                  (k, corner, verts[at:at + 2], ex, ey))
                    break
        if len(chars) != 3 * len(expected["characters"]):
            faults.append("%d characters, expected %d" % (len(chars) // 3, len(expected["characters"])))
        else:
            for k, (ex, ey, ea) in enumerate(expected["characters"]):
                if k in expected["markup"] or k >= expected["laid"]:
                    continue
                gx, gy, ga = chars[3 * k:3 * k + 3]
                if abs(gx - ex) > 1e-4 or abs(gy - ey) > 1e-4 or abs(ga - ea) > 1e-4:
                    faults.append("cursor %d is (%s, %s, %s), expected (%s, %s, %s)" % (k, gx, gy, ga, ex, ey, ea))
                    break
        expected_lines = [v for pair in expected["lines"] for v in pair]
        if lines != expected_lines:
            faults.append("lines %s, expected %s" % (lines, expected_lines))
        failures += ["%s (size %d): %s" % (where, expected["size"], f) for f in faults[:4]]
    return failures


def main():
    databuild, player, assets, script, reference, work = sys.argv[1:7]
    data, refusal = build_data(databuild, assets, work, lambda sources: add_scene(sources, script))
    if data is None:
        print(refusal)
        return 1
    ascents = {file: text_layout.Glyphs(reference, os.path.join(FONT_ROOT, file), 16).ascent
               for file in (REGULAR, BOLD)}
    glyphs = text_layout.Glyphs(reference, os.path.join(FONT_ROOT, REGULAR), 16)
    failures, compared = [], 0
    for option in ("", "-gles2"):
        label = option or "default"
        shot, output = run_player(player, data, work, option, "textprobe", len(FONTS) + 4)
        if shot is None or "TextProbe: done" not in output:
            failures.append("%s: %s" % (label, output[-3000:]))
            continue
        glyph_failures, count = check_glyphs(label, output, os.path.join(work, "sandbox"), reference, ascents)
        failures += glyph_failures
        compared += count
        failures += check_generator(label, output, glyphs)
    for failure in failures[:40]:
        print(failure)
    print("Text in the player: %s" % ("%d failures" % len(failures) if failures else
                                      "%d glyphs byte-equal and %d generator cases as the oracle's on both devices" %
                                      (compared, len(CASES))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
