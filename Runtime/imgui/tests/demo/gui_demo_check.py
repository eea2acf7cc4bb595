#!/usr/bin/env python3
"""The demo scene's GUI (Classes/tests/fixtures/demo/Demo/GUIDemo.cs), checked from outside.

    gui_demo_check.py DATABUILD PLAYER ASSETS GLYPH_REFERENCE WORK

Builds ASSETS (the demo scene, unchanged) and runs the player headless on
both devices with a scenario: ten taps on the demo's button, a tap on its text field, a typed
letter and return. The rectangles and texts come from the GUIDemo entry of
the scene's source, the styles from the built-in skin's source, the text
field's place from the layout oracle (oracles/gui_layout.py) and text
widths from the glyph reference program. Checked:
- every tap counts once, after its release, and the field's text becomes
  the source's text with the letter added;
- in the last frame's screenshot the box and the button show their cells
  in the skin's colours, and the label's, the button's and the field's
  texts cover pixels inside their content rectangles as wide as the
  frame count ("Frame N" of the last frame), the tap count and the typed
  text lay out.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Runtime", "text", "tests", "oracles"))
sys.path.insert(0, os.path.join(HERE, "..", "oracles"))
sys.path.insert(0, os.path.join(HERE, "..", "scene"))
from first_frame_check import read_png  # noqa: E402
from script_scene import build_data, run_player  # noqa: E402
import gui_layout as L  # noqa: E402
import text_layout  # noqa: E402
from gui_scene_check import builtin_skin, slice_colours, pixel, near, content_rect  # noqa: E402

FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
FONT_SIZE = 16
SCALE = 2
TAPS = 10
TYPED = "s"
FRAMES = 70
# Ink may start and end a little inside a text's advances.
INK_SLACK = 3


def demo_fields(assets):
    """The GUIDemo behaviour's fields in the scene's source."""
    with open(os.path.join(assets, "sharedassets0.json")) as source:
        script = next(o["id"] for o in json.load(source)["objects"]
                      if o["class"] == "MonoScript" and o["fields"]["m_ClassName"] == "GUIDemo")
    with open(os.path.join(assets, "mainData.json")) as source:
        fields = next(o["fields"] for o in json.load(source)["objects"]
                      if o["class"] == "MonoBehaviour" and o["fields"]["m_Script"]["id"] == script)
    rect = {k: (v["x"], v["y"], v["width"], v["height"]) for k, v in fields.items() if k.endswith("Rect")}
    return rect, fields["areaTitle"], fields["text"]


def field_rect(skin, measure, area, title, text):
    """The text field in the automatic area: a label then the field."""
    label, field = L.Style.from_skin(skin["m_label"]), L.Style.from_skin(skin["m_textField"])
    group = L.Group(L.NONE)
    group.reset_origin = True
    group.min_width = group.max_width = area[2]
    group.min_height = group.max_height = area[3]
    group.rect = [area[0], area[1], 0.0, 0.0]
    for style, content in ((label, title), (field, text)):
        w, h = measure.calc_size(style, content)
        entry = group.add(L.Entry(w, w, h, h, style))
    L.layout_independent(group)
    return tuple(int(v) for v in (area[0] + entry.rect[0], area[1] + entry.rect[1], entry.rect[2], entry.rect[3]))


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def points(xy):
    return "%.4f %.4f" % (xy[0] / SCALE, xy[1] / SCALE)


def scenario(button, field):
    """Scenario lines count the display's refreshes, two to a loop step; the
    quit comes after the frame limit ends the run."""
    lines, at = ["0 activate"], 4
    for _ in range(TAPS):
        lines += ["%d touch-begin 1 %s" % (at, points(centre(button))),
                  "%d touch-end 1 %s" % (at + 2, points(centre(button)))]
        at += 4
    lines += ["%d tap 1 %s" % (at + 2, points(centre(field))), "%d text %s" % (at + 8, TYPED),
              "%d return" % (at + 12), "%d quit" % (2 * FRAMES + 40)]
    return lines


def check_cells(rows, channels, name, rect, colours, border, left_corners=True):
    """The middle colour just inside each corner (the right ones only where
    the text starts at the left), the edge colour on the left and right
    edges' middles."""
    edge, middle = colours
    x0, y0, w, h = rect
    x1, y1 = x0 + w, y0 + h
    inner = border + 2
    probes = [((x1 - inner - 1, y0 + inner), middle), ((x1 - inner - 1, y1 - inner - 1), middle),
              ((x0 + 1, y0 + h // 2), edge), ((x1 - 2, y0 + h // 2), edge)]
    if left_corners:
        probes += [((x0 + inner, y0 + inner), middle), ((x0 + inner, y1 - inner - 1), middle)]
    return ["%s at %s is %s, expected %s" % (name, xy, pixel(rows, channels, *xy), colour)
            for xy, colour in probes if not near(pixel(rows, channels, *xy), colour)]


def check_text(rows, channels, name, rect, style, ground, text, measure):
    """The pixels inside RECT's background border that are not GROUND lie
    in its content rectangle, as wide as TEXT lays out in the style."""
    x0, y0, w, h = (int(v) for v in content_rect(rect, style))
    inset = (style["m_Border"]["m_Left"] if style["m_Normal"]["m_Background"] else 0) + 1
    covered = [(x, y) for y in range(int(rect[1]) + inset, int(rect[1] + rect[3]) - inset)
               for x in range(int(rect[0]) + inset, int(rect[0] + rect[2]) - inset)
               if not near(pixel(rows, channels, x, y), ground)]
    if len(covered) < 20:
        return ["the %s's text covers %d pixels" % (name, len(covered))]
    failures = []
    stray = [p for p in covered if not (x0 - 1 <= p[0] <= x0 + w and y0 - 1 <= p[1] <= y0 + h)]
    if stray:
        failures.append("%d pixels of the %s's text outside its content %s, first %s" % (
            len(stray), name, (x0, y0, w, h), stray[:3]))
    xs = [p[0] for p in covered]
    inked = max(xs) + 1 - min(xs)
    wide = measure.text_rect(L.Style.from_skin(style), text)[0]
    if not wide - 2 * INK_SLACK <= inked <= wide + 1:
        failures.append("the %s's text is %d pixels wide; %r lays out %.1f wide" % (name, inked, text, wide))
    return failures


def check_run(player, data, work, option, scenario_path, rects, text, field, skin, pngs, measure):
    label = option or "default"
    shot, output = run_player(player, data, work, option, "demo", FRAMES, ["-scenario", scenario_path])
    if shot is None:
        return ["%s: %s" % (label, output)]
    with open(os.path.join(work, "demo%s.log" % option), "w") as log:
        log.write(output)
    failures = []
    taps = [(int(f), int(n)) for f, n in re.findall(r"GUIDemo: frame (\d+) taps (\d+)", output)]
    if [n for _, n in taps] != list(range(1, TAPS + 1)):
        failures.append("the button counted %s for %d taps" % (taps, TAPS))
    texts = re.findall(r"GUIDemo: frame \d+ text '([^']*)'", output)
    if texts != [text + TYPED]:
        failures.append("the field's text went %s, expected %r" % (texts, text + TYPED))
    width, height, channels, rows = read_png(shot)
    box, button, label_style, field_style = skin["m_box"], skin["m_button"], skin["m_label"], skin["m_textField"]

    def colours(style, state="m_Normal"):
        border = style["m_Border"]["m_Left"]
        return slice_colours(pngs[style[state]["m_Background"]["id"]], border), border

    box_colours, box_border = colours(box)
    failures += check_cells(rows, channels, "the box", rects["boxRect"], box_colours, box_border)
    button_colours, button_border = colours(button)
    failures += check_cells(rows, channels, "the button", rects["buttonRect"], button_colours, button_border)
    # The field keeps the keyboard focus after the keyboard is done.
    field_colours, field_border = colours(field_style, "m_Focused")
    failures += check_cells(rows, channels, "the text field", field, field_colours, field_border, False)
    # Frame counts start at 0.
    failures += check_text(rows, channels, "label", rects["labelRect"], label_style, box_colours[1],
                           "Frame %d" % (FRAMES - 1), measure)
    failures += check_text(rows, channels, "button", rects["buttonRect"], button, button_colours[1],
                           "Taps: %d" % TAPS, measure)
    failures += check_text(rows, channels, "text field", field, field_style, field_colours[1], text + TYPED, measure)
    if failures:
        failures = ["%s: %s" % (label, f) for f in failures] + ["%s output:\n%s" % (label, output[-3000:])]
    return failures


def main():
    databuild, player, assets, reference, work = sys.argv[1:6]
    data, refusal = build_data(databuild, assets, work, lambda sources: None)
    if data is None:
        print(refusal)
        return 1
    rects, title, text = demo_fields(assets)
    skin, pngs = builtin_skin(assets)
    measure = L.Measure(text_layout.Glyphs(reference, FONT, FONT_SIZE))
    field = field_rect(skin, measure, rects["areaRect"], title, text)
    lines = scenario(rects["buttonRect"], field)
    path = os.path.join(work, "scenario.txt")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    failures = []
    for option in ("", "-gles2"):
        failures += check_run(player, data, work, option, path, rects, text, field, skin, pngs, measure)
    for failure in failures:
        print(failure)
    print("GUI demo: %s" % ("%d failures" % len(failures) if failures else
                            "the taps counted, the text typed, the frame count and cells drawn as worked out here"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
