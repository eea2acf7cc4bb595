#!/usr/bin/env python3
"""Automatic GUI layout, checked from outside the engine.

    layout_scene_check.py DATABUILD PLAYER ASSETS GLYPH_REFERENCE WORK

Builds the demo's sources with one camera carrying GUILayoutScene.cs,
whose OnGUI lays out, with the built-in skin: a boxed column of fixed
height (a word-wrapped label, a button, a toggle, a flexible space and a
box), a row of buttons with Width, MinWidth (a style with a different
margin on each side), ExpandWidth(false) and Height options, a space and a
label, a layout window holding a label and a row of two buttons, and an
area with a label and a button. The same calls are laid out here by
oracles/gui_layout.py, from the skin's source and the glyph reference
program's text extents. Checked on both devices and at two screen sizes
(the default and one set by VELTO_SCREEN, narrower than the row wants):
- every rectangle the script logs (GetLastRect after each control and
  group, the window's returned rectangle) equals the one worked out here;
- the buttons' and boxes' nine-slice cells at those rectangles in the
  screenshot: the middle colour of their background's PNG just inside each
  corner, its border colour on the edges;
- the controls' results: the button unpressed, the toggle still on;
- a second script (TextEditorCases.cs) runs every row of the text editor's
  case table (fixtures/text-editor-cases.json, written from the editing
  rules by oracles/text_editor_model.py) on a TextEditor: the text, cursor,
  select index and copy buffer after each row equal the table's; clicks at
  the x positions the text layout oracle gives for characters 0, 3 and the
  end of a line select those indices, and a double click there the word;
  random operation sequences keep the indices inside the text and change
  it only by the editing operations;
- a third script (GUIInputScene.cs), driven by a scenario: a tap on a text
  field opens the keyboard; typing, a backspace and return reach the field
  on repaints only, GUI.changed only on the frame the keyboard is done; the
  password's typing arrives cut to its maximum length when done; tapping a
  second field moves the keyboard to it; the hot control is given back
  after a field's tap; a slider's thumb dragged by two values' pixels gains
  2; a press held in a scrollbar's trough pages by 0.9 of the thumb, again
  after 250 ms and then every 30 ms, until the thumb reaches the press; the
  scroll view's thumb dragged moves the content by the worked-out amount,
  ScrollTo of the last line stops at the content's end, and nothing of the
  content shows outside the view;
- a fourth (GUITextureScene.cs): the quarters of a 64 x 32 texture where
  each scale mode, a given aspect and texture coordinates put them;
- a fifth (EngineTypeProbes.cs): the gizmo, gradient and LOD group
  wrappers' edge cases;
- a sixth (StackTraceProbe.cs) lets an exception wrapped in another escape
  Update after printing the runtime's raw traces: the trace the engine
  logs equals oracles/stack_trace.py's reading of them, and the logged
  file and line are the script's throw; a raw trace of every kind of line
  rewritten with and without stripping equals the oracle's rewriting;
- a seventh (LayoutFuzz.cs) lays out seeded random trees of groups,
  controls, spaces and size options each frame: every rectangle finite;
- an eighth (AuthorizationDialogProbe.cs) runs the user authorization
  dialog's start-up and one GUI message by hand: its window rectangle at
  each screen size, its icon found among the built-in resources, the
  refusal on a screen too small, the skin kept;
- a ninth (SkinProbe.cs) prints every field of the built-in skin's styles
  and of a test skin of the scene's data (a text colour of its own for
  every state of every style), equal to their reading from the skins'
  sources here; FindStyle ignores
  letter case; CalcSize and CalcHeight of a table of texts equal the text
  extents worked out here plus the style's padding;
- a tenth (AuthorizationDialogTaps.cs), in a run of its own, asks for
  modes that a scenario line has taken back, one after another: the
  scenario taps the dialog's Deny, the gap beside it, Always Allow and
  Allow where this check lays them out, and the modes granted after each
  request follow the answers, a request for granted modes is done at once,
  and no other behaviour's OnGUI runs while one is pending.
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
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402
import gui_layout as L  # noqa: E402
import text_editor_model  # noqa: E402
import stack_trace  # noqa: E402
import text_layout  # noqa: E402
from gui_scene_check import builtin_skin, slice_colours, pixel, near  # noqa: E402

FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
FONT_SIZE = 16
# The script's constants.
LOG_FRAME = 6
FRAMES = 10
WINDOW = (30, 520, 220, 60)
AREA = (300, 520, 200, 140)
ODD_MARGIN = (2, 9, 5, 1)
SCREENS = [None, "160x284@2"]
SCROLL_LABELS = 30


def scene(skin, measure):
    """The script's calls laid out: {name: rect}, with window-local and
    area-local rectangles as the script's GetLastRect gives them."""
    s = {name[2:]: L.Style.from_skin(fields) for name, fields in skin.items()
         if name.startswith("m_") and isinstance(fields, dict) and "m_Margin" in fields}

    def control(style, text, options=None):
        if style.height_depends_on_width:
            return L.WordWrap(measure, style, text, options)
        w, h = measure.calc_size(style, text)
        return L.Entry(w, w, h, h, style, options)

    named = {}
    root = L.Group()
    column = root.add(L.Group(s["box"], [(L.FIXED_HEIGHT, 400)]))
    named["label"] = column.add(control(s["label"], "Layout panel"))
    named["button"] = column.add(control(s["button"], "Press"))
    named["textfield"] = column.add(control(s["textField"], "Velto"))
    # The password field is measured with the password itself in the layout
    # event (the mask is shown on repaints and presses only).
    named["password"] = column.add(control(s["textField"], "secret"))
    named["textarea"] = column.add(control(s["textArea"], "Two words"))
    named["slider"] = column.add(control(s["horizontalSlider"], "----"))
    named["toggle"] = column.add(control(s["toggle"], "Flag"))
    named["flexible"] = column.add(L.Entry(0, 0, 0, 0, L.SPACE, [(L.STRETCH_HEIGHT, 10000)]))
    named["box"] = column.add(control(s["box"], "Bottom"))
    named["column"] = column
    row = root.add(L.Group(L.NONE, vertical=False))
    named["width"] = row.add(control(s["button"], "W", [(L.FIXED_WIDTH, 80)]))
    named["minwidth"] = row.add(control(s["button"].copy(margin=ODD_MARGIN), "Min", [(L.MIN_WIDTH, 120)]))
    named["noexpand"] = row.add(control(s["button"], "Fixed", [(L.STRETCH_WIDTH, 0)]))
    named["height"] = row.add(control(s["button"], "Tall", [(L.FIXED_HEIGHT, 40)]))
    named["space"] = row.add(L.Entry(10, 10, 0, 0, L.SPACE, [(L.FIXED_WIDTH, 10)]))
    named["end"] = row.add(control(s["label"], "end"))
    named["row"] = row
    scroll = root.add(L.ScrollGroup(s["scrollView"], s["horizontalScrollbar"], s["verticalScrollbar"],
                                    [(L.FIXED_WIDTH, 200), (L.FIXED_HEIGHT, 150)]))
    for i in range(SCROLL_LABELS):
        named["scroll%d" % i] = scroll.add(control(s["label"], "Line %d" % i))
    named["scrollview"] = scroll

    window = L.Group(s["window"], [(L.FIXED_WIDTH, WINDOW[2]), (L.FIXED_HEIGHT, WINDOW[3])])
    window.reset_origin = True
    window.rect = list(WINDOW)
    named["windowlabel"] = window.add(control(s["label"], "In the window"))
    inner = window.add(L.Group(L.NONE, vertical=False))
    named["windowone"] = inner.add(control(s["button"], "One"))
    named["windowtwo"] = inner.add(control(s["button"], "Two"))
    named["windowrow"] = inner

    area = L.Group(s["box"])
    area.reset_origin = True
    area.min_width = area.max_width = AREA[2]
    area.min_height = area.max_height = AREA[3]
    area.rect = [AREA[0], AREA[1], 0.0, 0.0]
    named["arealabel"] = area.add(control(s["label"], "Area"))
    named["areabutton"] = area.add(control(s["button"], "Inside"))
    return root, window, area, named, s

def expected_rects(skin, measure, width, height):
    root, window, area, named, styles = scene(skin, measure)
    L.layout_root(root, width, height)
    L.layout_independent(area)
    L.layout_independent(window, WINDOW)
    rects = {name: tuple(entry.rect) for name, entry in named.items()}
    rects["windowrect"] = tuple(window.rect)
    return rects, {"window": window, "area": area}, styles


def logged(output, kind):
    return {m.group(1): m.group(2) for m in re.finditer(r"GUILayoutScene: %s (\S+) (.*)" % kind, output)}


def check_rects(label, output, rects):
    failures = []
    got = {name: tuple(float(v) for v in text.split()) for name, text in logged(output, "rect").items()}
    for name, rect in sorted(rects.items()):
        if name not in got:
            failures.append("%s: no rect logged for %s" % (label, name))
        elif any(abs(a - b) > 0.01 for a, b in zip(got[name], rect)):
            failures.append("%s: %s at %s, worked out %s" % (label, name, got[name], rect))
    values = logged(output, "value")
    if values.get("button") != "False" or values.get("toggle") != "True" or values.get("textfield") != "Velto" or \
            values.get("password") != "secret" or values.get("slider") != "0.25":
        failures.append("%s: the controls returned %s" % (label, values))
    return failures


def check_cells(label, rows, channels, width, height, name, rect, colours, border, corners="all"):
    """Just inside the corners the middle colour (the right ones only where
    left-aligned text starts at the left, the top ones only where controls
    fill the bottom), on each edge's middle the border colour."""
    edge, middle = colours
    x0, y0, w, h = (int(v) for v in rect)
    x1, y1 = x0 + w, y0 + h
    inner = border + 2
    inside = {"tl": (x0 + inner, y0 + inner), "tr": (x1 - inner - 1, y0 + inner),
              "bl": (x0 + inner, y1 - inner - 1), "br": (x1 - inner - 1, y1 - inner - 1)}
    keep = {"all": inside, "right": ("tr", "br"), "top": ("tl", "tr")}[corners]
    probes = [(inside[k], middle) for k in keep] + [((x0 + 1, y0 + h // 2), edge), ((x1 - 2, y0 + h // 2), edge)]
    failures = []
    for (x, y), colour in probes:
        if not (0 <= x < width and 0 <= y < height):
            continue
        got = pixel(rows, channels, x, y)
        if not near(got, colour):
            failures.append("%s: %s at (%d, %d) is %s, expected %s" % (label, name, x, y, got, colour))
    return failures


def check_pixels(label, shot, rects, skin, pngs):
    width, height, channels, rows = read_png(shot)

    def colours(style_name, state="m_Normal"):
        style = skin["m_" + style_name]
        return slice_colours(pngs[style[state]["m_Background"]["id"]], style["m_Border"]["m_Left"]), \
            style["m_Border"]["m_Left"]

    failures = []
    checks = [("column", "box", None, "top"), ("button", "button", None), ("toggle", "toggle", "m_OnNormal"),
              ("box", "box", None), ("textfield", "textField", None, "right"),
              ("password", "textField", None, "right"), ("textarea", "textArea", None, "right"), ("width", "button", None), ("minwidth", "button", None),
              ("noexpand", "button", None), ("height", "button", None), ("windowrect", "window", None)]
    for check in checks:
        name, style_name, state = check[:3]
        corners = check[3] if len(check) > 3 else "all"
        pair, border = colours(style_name, state or "m_Normal")
        found = check_cells(label, rows, channels, width, height, name, rects[name], pair, border, corners)
        if found and style_name == "window":
            # A focused window draws its "on" state.
            pair, border = colours(style_name, "m_OnNormal")
            found = check_cells(label, rows, channels, width, height, name, rects[name], pair, border, corners)
        failures += found
    # The area's box, and its button inside it, at the area's corner.
    pair, border = colours("box")
    failures += check_cells(label, rows, channels, width, height, "area", AREA, pair, border)
    x, y, w, h = rects["areabutton"]
    pair, border = colours("button")
    failures += check_cells(label, rows, channels, width, height, "areabutton", (AREA[0] + x, AREA[1] + y, w, h),
                            pair, border)
    return failures


CASES = os.path.join(HERE, "..", "fixtures", "text-editor-cases.json")
CLICK_TEXT = "hello world"


def escape(s):
    return s.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r")


def write_cases(path, rows, glyphs):
    """The table's rows for the script, then the clicks: x positions of
    characters 0, 3 and the end, from the text layout oracle."""
    laid = text_layout.lay_out(text_layout.units_of(CLICK_TEXT), glyphs, tab=16, rich=False, pc=True)
    clicks = [(k, laid["cursor"][k][0]) for k in (0, 3, len(CLICK_TEXT))]
    with open(path, "w") as out:
        for i, row in enumerate(rows):
            out.write("\t".join([str(i), escape(row["text"]), str(row["cursor"]), str(row["select"]), row["op"] or "",
                                 escape(row.get("key") or ""), escape(row["buffer"]),
                                 "1" if row["password"] else "0"]) + "\n")
        for k, x in clicks:
            out.write("\t".join(["click", CLICK_TEXT, "%.3f" % x, "8"]) + "\n")
    return clicks


def check_editor(label, output, rows, clicks):
    failures = []
    got = {int(m.group(1)): (m.group(2), m.group(3), m.group(4)) for m in
           re.finditer(r"TextEditorCase: (\d+) ([^\t\n]*)\t([^\t\n]*)\t([^\n]*)", output)}
    for i, row in enumerate(rows):
        e = row["expect"]
        want = (escape(e["text"]), "%d %d True" % (e["cursor"], e["select"]), escape(e["buffer"]))
        if got.get(i) is None:
            failures.append("%s: no result for text editor row %d" % (label, i))
        elif got[i][0] != want[0] or got[i][1].rsplit(" ", 1)[0] != want[1].rsplit(" ", 1)[0] or got[i][2] != want[2]:
            failures.append("%s: text editor row %d (%r %d %d %s) gave %s, the table %s" % (
                label, i, row["text"], row["cursor"], row["select"], row["op"] or row.get("key"), got[i], want))
        elif row.get("key") and not got[i][1].endswith("True"):
            failures.append("%s: key %r was not handled" % (label, row["key"]))
        if len(failures) > 20:
            break
    fuzz = re.search(r"TextEditorFuzz: (\d+) operations, (\d+) violations", output)
    if not fuzz or fuzz.group(2) != "0" or int(fuzz.group(1)) < 1000:
        failures.append("%s: random operation sequences: %s" % (label, re.findall(r"TextEditorFuzz: .*", output)))
    clicked = re.findall(r"TextEditorClick: (\S+) (\d+) (\d+) (\d+)", output)
    for (k, x), found in zip(clicks, clicked):
        model = text_editor_model.Editor(CLICK_TEXT, k, k)
        model.op("SelectCurrentWord")
        if (int(found[1]), int(found[2]), int(found[3])) != (k, model.s, model.c):
            failures.append("%s: a click at x %.3f gave index %s and the word %s-%s; expected %d, %d-%d" % (
                label, x, found[1], found[2], found[3], k, model.s, model.c))
    if len(clicked) != len(clicks):
        failures.append("%s: %d clicks logged" % (label, len(clicked)))
    return failures


# The input script's constants (GUI pixels) and the scenario that drives it
# (points, at scale 2).
# The second field lies clear of the line the keyboard shows above itself.
FIELD_A, PASSWORD, FIELD_B = (40, 700, 300, 40), (40, 760, 300, 40), (520, 620, 200, 40)
SLIDER, SCROLLBAR, VIEW = (40, 880, 300, 30), (40, 930, 300, 24), (400, 700, 200, 200)
LINES, LINE_HEIGHT = 30, 24
SCALE = 2
INPUT_FRAMES = 230
SLIDER_START, SLIDER_RANGE = 2.0, (0.0, 10.0)
SCROLLBAR_SIZE, SCROLLBAR_RANGE, SCROLLBAR_PRESS = 10.0, (0.0, 100.0), 200
SCROLL_DRAG = 40


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def points(xy):
    return "%.4f %.4f" % (xy[0] / SCALE, xy[1] / SCALE)


def slider_geometry(skin):
    """The slider's thumb at its start value, the pixels per value, from the
    handler's rules and the skin's styles."""
    trough, thumb = skin["m_horizontalSlider"], skin["m_horizontalSliderThumb"]
    pad = trough["m_Padding"]
    ts = thumb["m_FixedWidth"] or thumb["m_Padding"]["m_Left"] + thumb["m_Padding"]["m_Right"]
    ppv = (SLIDER[2] - pad["m_Left"] - pad["m_Right"] - ts) / (SLIDER_RANGE[1] - SLIDER_RANGE[0])
    x = (SLIDER_START - SLIDER_RANGE[0]) * ppv + SLIDER[0] + pad["m_Left"]
    return (x + ts / 2, SLIDER[1] + SLIDER[3] / 2), ppv


def scrollbar_pages(skin):
    """The values a press held in the trough pages through, from 0 until the
    thumb reaches the press."""
    left, right = skin["m_horizontalScrollbarLeftButton"], skin["m_horizontalScrollbarRightButton"]
    thumb = skin["m_horizontalScrollbarThumb"]
    trough_x = SCROLLBAR[0] + left["m_FixedWidth"]
    trough_w = SCROLLBAR[2] - left["m_FixedWidth"] - right["m_FixedWidth"]
    pad = skin["m_horizontalScrollbar"]["m_Padding"]
    ts = thumb["m_FixedWidth"] or thumb["m_Padding"]["m_Left"] + thumb["m_Padding"]["m_Right"]
    ppv = (trough_w - pad["m_Left"] - pad["m_Right"] - ts) / (SCROLLBAR_RANGE[1] - SCROLLBAR_RANGE[0])
    press = trough_x + SCROLLBAR_PRESS
    step = SCROLLBAR_SIZE * 0.8999999761581421
    values, v = [], 0.0
    while True:
        x = v * ppv + trough_x + pad["m_Left"]
        if x <= press < x + SCROLLBAR_SIZE * ppv + ts:
            break
        v = min(v + step, SCROLLBAR_RANGE[1] - SCROLLBAR_SIZE)
        values.append(v)
    return (press, SCROLLBAR[1] + SCROLLBAR[3] / 2), values


def view_geometry(skin):
    """The scroll view's vertical bar: the thumb's centre at scroll 0 and the
    scroll per pixel of thumb drag; the content's height and the visible height."""
    bar = skin["m_verticalScrollbar"]
    up, down = skin["m_verticalScrollbarUpButton"], skin["m_verticalScrollbarDownButton"]
    content_h = LINES * LINE_HEIGHT
    screen_w = VIEW[2] - bar["m_FixedWidth"] - bar["m_Margin"]["m_Left"]
    x = VIEW[0] + screen_w + bar["m_Margin"]["m_Left"]
    trough_y, trough_h = VIEW[1] + up["m_FixedHeight"], VIEW[3] - up["m_FixedHeight"] - down["m_FixedHeight"]
    ppv = trough_h / content_h
    thumb_h = VIEW[3] * ppv
    return (x + bar["m_FixedWidth"] / 2, trough_y + thumb_h / 2), 1 / ppv, content_h, screen_w


def input_scenario(skin):
    thumb, _ = slider_geometry(skin)
    press, _ = scrollbar_pages(skin)
    view_thumb, _, _, _ = view_geometry(skin)
    _, ppv = slider_geometry(skin)
    return ["0 activate",
            "4 tap 1 %s" % points(centre(FIELD_A)),
            "10 text \"h\u00e9llo\"",
            "16 backspace",
            "22 return",
            "28 tap 1 %s" % points(centre(PASSWORD)),
            "34 text cdefghijkl",
            "40 return",
            "46 tap 1 %s" % points(centre(FIELD_A)),
            "52 tap 1 %s" % points(centre(FIELD_B)),
            "58 text 123456789",
            "64 return",
            "70 touch-begin 1 %s" % points(thumb),
            "74 touch-move 1 %s" % points((thumb[0] + 2 * ppv, thumb[1])),
            "78 touch-end 1 %s" % points((thumb[0] + 2 * ppv, thumb[1])),
            "84 touch-begin 1 %s" % points(press),
            "140 touch-end 1 %s" % points(press),
            "150 touch-begin 1 %s" % points(view_thumb),
            "154 touch-move 1 %s" % points((view_thumb[0], view_thumb[1] + SCROLL_DRAG)),
            "158 touch-end 1 %s" % points((view_thumb[0], view_thumb[1] + SCROLL_DRAG)),
            "%d quit" % (INPUT_FRAMES + 40)]


INPUT_LINE = re.compile(r"GUIInput: frame (\d+) event (\d+) in '([^']*)' a '([^']*)' changed (\S+) password '([^']*)' "
                        r"b '([^']*)' keyboard (\S+) hot (-?\d+) slider (\S+) scrollbar (\S+) scroll (\S+) time (\S+)")


def check_input(label, output, skin, shot):
    """Typing through the keyboard, the password's and the length limit's
    cuts, the keyboard moving to a second field, the hot control given back,
    the slider drag, the held trough's pages and timing, the scroll view's
    drag and ScrollTo, and what the view shows."""
    failures = []
    events = [m.groups() for m in INPUT_LINE.finditer(output)]
    if not events:
        return ["%s: the input script logged nothing" % label]
    repaints = [e for e in events if e[1] == "7"]
    seen_a = []
    for e in repaints:
        if not seen_a or seen_a[-1] != e[3]:
            seen_a.append(e[3])
    if seen_a != ["", "h\u00e9llo", "h\u00e9ll"]:
        failures.append("%s: field A showed %s on repaints" % (label, seen_a))
    stale = [e for e in events if e[1] != "7" and e[2] != e[3]]
    if stale:
        failures.append("%s: a non-repaint event changed field A: %s" % (label, stale[:2]))
    changed = sorted({e[0] for e in events if e[4] == "True"})
    if len(changed) != 1:
        failures.append("%s: field A's GUI.changed frames %s, expected the one the keyboard was done" % (label, changed))
    if not any(e[7] == "True" for e in events):
        failures.append("%s: the keyboard never showed" % label)
    passwords = []
    for e in repaints:
        if not passwords or passwords[-1] != e[5]:
            passwords.append(e[5])
    if passwords != ["pw", "pwcdefgh"]:
        failures.append("%s: the password went %s, expected pw then the typing cut to 8" % (label, passwords))
    if repaints[-1][6] != "12345" or repaints[-1][3] != "h\u00e9ll":
        failures.append("%s: after the second field's typing A %r and B %r" % (label, repaints[-1][3], repaints[-1][6]))
    # The hot control comes back to 0 after each tap on a field.
    frames = {}
    for e in repaints:
        frames[int(e[0])] = e
    if any(int(e[8]) != 0 for f, e in frames.items() if f > max(frames) - 5):
        failures.append("%s: the hot control at the end is %s" % (label, [frames[f][8] for f in sorted(frames)[-5:]]))
    first_tap = [int(e[0]) for e in events if e[7] == "True"][0]
    if any(int(e[8]) != 0 for f, e in frames.items() if first_tap + 3 < f < first_tap + 8):
        failures.append("%s: a text field kept the hot control after its tap's release" % label)
    _, ppv = slider_geometry(skin)
    slider = float(repaints[-1][9])
    if abs(slider - (SLIDER_START + 2)) > 1e-3:
        failures.append("%s: the slider dragged by two values' pixels ended at %s" % (label, slider))
    _, pages = scrollbar_pages(skin)
    steps, last = [], "0"
    ordered = sorted(events, key=lambda e: (int(e[0])))
    for e in ordered:
        if e[10] != last:
            steps.append((float(e[10]), float(e[12])))
            last = e[10]
    values = [v for v, _ in steps]
    if len(values) != len(pages) or any(abs(a - b) > 1e-3 for a, b in zip(values, pages)):
        failures.append("%s: the held trough paged through %s, expected %s" % (label, values, pages))
    else:
        times = [t for _, t in steps]
        gaps = [b - a for a, b in zip(times, times[1:])]
        if gaps and (gaps[0] < 0.25 - 1e-4 or gaps[0] > 0.25 + 0.034):
            failures.append("%s: the second page came %.4f s after the first" % (label, gaps[0]))
        if any(g < 0.03 - 1e-4 or g > 0.03 + 0.034 for g in gaps[1:]):
            failures.append("%s: the later pages came %s s apart" % (label, gaps[1:]))
    _, per_pixel, content_h, _ = view_geometry(skin)
    scrolls = [float(e[11]) for e in repaints]
    dragged = [v for v in scrolls if v != 0]
    if not dragged or abs(dragged[0] - SCROLL_DRAG * per_pixel) > 0.01:
        failures.append("%s: the scroll view's thumb dragged %d px gave %s, expected %.3f" % (
            label, SCROLL_DRAG, dragged[:1], SCROLL_DRAG * per_pixel))
    # The last line shown whole at the view's bottom.
    last_bottom = (LINES - 1) * LINE_HEIGHT + LINE_HEIGHT - 4
    if abs(scrolls[-1] - (last_bottom - VIEW[3])) > 0.01:
        failures.append("%s: ScrollTo of the last line left the view at %s, expected %s" % (
            label, scrolls[-1], last_bottom - VIEW[3]))
    width, height, channels, rows = read_png(shot)
    box = skin["m_box"]
    _, middle = slice_colours(PNGS[box["m_Normal"]["m_Background"]["id"]], box["m_Border"]["m_Left"])
    top = scrolls[-1]
    # A point in the middle of the first whole line the view shows.
    y = VIEW[1] + 4
    while (y - VIEW[1] + top) % LINE_HEIGHT < 9.5 or (y - VIEW[1] + top) % LINE_HEIGHT > 10.5:
        y += 1
    probes = [((VIEW[0] + 10, y), middle),
              ((VIEW[0] + 10, VIEW[1] - 4), (0, 0, 0)), ((VIEW[0] + 10, VIEW[1] + VIEW[3] + 4), (0, 0, 0))]
    for (x, y), colour in probes:
        got = pixel(rows, channels, x, y)
        if not near(got, colour):
            failures.append("%s: the scroll view at (%d, %d) is %s, expected %s" % (label, x, y, got, colour))
    return failures


PNGS = {}
ENGINE_TYPES = ["EngineTypes: gizmo color 1,1,1,1 identity True",
                "EngineTypes: gradient 1,1,1,1 1,1,1,1 1,1,1,1 1,1,1,1 1,1,1,1",
                "EngineTypes: keys 2 1,1,1,1@0 1,1,1,1@1",
                "EngineTypes: after nine 2 1,1,1,1",
                "EngineTypes: ramp 1,0,0,1 1,0,0,1 0,0,1,1 0,0,1,1",
                "EngineTypes: lods 2 2"]


def line_of(path, marker):
    with open(path) as source:
        for number, line in enumerate(source, 1):
            if marker in line:
                return number
    return -1


def raw_trace(project):
    """A runtime trace with every kind of line the rewriting treats."""
    return "\n".join([
        "  at Game.Player.Update () [0x00001] in %sAssets/Player.cs:12 " % project,
        "  at System.Collections.Generic.List`1[T].get_Item (System.Int32 index) [0x00009] in <abc>:0 ",
        "  at System.Linq.Enumerable.First (IEnumerable`1 source) [0x00010] in <abc>:0 ",
        "  at Kit.Tool..ctor (System.Int32 a) [0x00000] in /opt/kit/Tool.cs:3 ",
        "  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr) [0x00000] in "
        "<filename unknown>:0 ",
        "  at (wrapper delegate-invoke) Game.Callback.invoke_void () [0x00000]",
        "  --- End of inner exception stack trace ---",
        "  at Game.NoSymbols.Run () <0x40123 + 0x00010> in <filename unknown>:0 ",
        "  at Game.Paths.Load () [0x00002] in C:\\Game\\Load.cs:7 ",
        "",
        "  at VeltoEngine.SetupCoroutine.InvokeMember (System.Object behaviour) [0x00000] in <abc>:0 ",
        "  at Game.After.Strip () [0x00000] in %sAssets/After.cs:1 " % project])


def check_stack_trace(label, output, work):
    """The escaped exception's trace as the engine logs it equals the rules'
    reading of the raw traces the script printed (the inner exception's
    frames, a rethrow line, the outer one's), and the logged file and line
    are the script's throw."""
    t = stack_trace.texts()
    inner = [m.group(1) for m in re.finditer(r"StackRaw inner: ([^\n]*)", output)]
    outer = [m.group(1) for m in re.finditer(r"StackRaw outer: ([^\n]*)", output)]
    logged = [m.group(1) for m in re.finditer(r"StackLogged: ([^\n]*)", output)]
    if not inner or not outer or not logged:
        return ["%s: the stack probe printed %d, %d and %d lines" % (label, len(inner), len(outer), len(logged))]
    chain = [("ArgumentException", "wrapped probe", "\n".join(outer)),
             ("InvalidOperationException", "stack probe inside", "\n".join(inner))]
    message, trace = stack_trace.exception_stack(chain, t)
    # The engine's project folder is its data folder.
    project = os.path.join(os.path.abspath(work), "Data") + "/"
    folder = re.search(r"StackFolder: ([^\n]*)", output)
    if not folder or folder.group(1) != project:
        return ["%s: the project folder is %s, expected %s" % (label, folder and folder.group(1), project)]
    expected = stack_trace.postprocess(trace, True, project, t).split("\n")
    got = logged[:-1]
    failures = []
    if logged[-1] != "end " + message:
        failures.append("%s: the exception was logged as %r, the rules give %r" % (label, logged[-1], message))
    # The logged trace ends with the engine's own (empty) calling stack.
    while got and got[-1] == "":
        got.pop()
    while expected and expected[-1] == "":
        expected.pop()
    if got != expected:
        failures.append("%s: the logged trace\n  %s\nthe rules give\n  %s" % (label, "\n  ".join(got),
                                                                             "\n  ".join(expected)))
    for strip in (True, False):
        found = re.search(r"StackRewritten %s: ([^\n]*)" % strip, output)
        want = stack_trace.postprocess(raw_trace(project), strip, project, t).replace("\n", "|")
        if not found or found.group(1) != want:
            failures.append("%s: the raw trace rewritten (strip %s) is\n  %s\nthe rules give\n  %s" % (
                label, strip, found and found.group(1), want))
    script = os.path.join(work, "sources", "GUILayoutCheck", "StackTraceProbe.cs")
    script = os.path.abspath(script)
    relative = script[len(project):] if script.startswith(project) else script
    line = line_of(script, "// INNER")
    if not got or not got[0].endswith("(at %s:%d)" % (relative, line)):
        failures.append("%s: the first frame %r does not name %s:%d" % (label, got[:1], relative, line))
    if "(Filename: %s Line: %d)" % (relative, line) not in output:
        failures.append("%s: the exception's place was not logged as %s:%d" % (label, relative, line))
    return failures


def check_layout_fuzz(label, output):
    """Random layouts: rectangles handed back, none of them not finite, and no
    layout error on the way."""
    counts = re.findall(r"LayoutFuzz: (\d+) frames (\d+) rects (\d+) not finite", output)
    if not counts or int(counts[-1][1]) < 1000 or counts[-1][2] != "0":
        return ["%s: random layouts gave %s" % (label, counts[-1:])]
    if "GUILayout:" in output:
        return ["%s: a layout error: %s" % (label, re.findall(r".*GUILayout:.*", output)[:3])]
    return []


def check_engine_types(label, output):
    """Gizmos read white and the identity whatever was set; a new gradient is
    opaque white at every time with two white keys; nine keys are refused
    and the old ones kept; evaluation clamps the time; LOD heights that grow
    are refused, the group unchanged."""
    failures = ["%s: expected %r" % (label, line) for line in ENGINE_TYPES if line not in output]
    if "SetLODs:" not in output:
        failures.append("%s: the LOD ordering error was not logged" % label)
    return failures
QUARTERS = {(False, False): (255, 0, 0), (True, False): (0, 255, 0), (False, True): (0, 0, 255),
            (True, True): (255, 255, 0)}
# (rectangle, scale mode, image aspect (0: the texture's), source rect or None)
TEXTURES = [((40, 1000, 128, 64), 0, 0, None), ((200, 1000, 64, 64), 1, 0, None), ((300, 1000, 64, 64), 2, 0, None),
            ((400, 1000, 128, 32), 2, 1, None), ((560, 1000, 64, 64), None, 0, (0.5, 0.5, 0.5, 0.5))]
TEXTURE_SIZE = (64, 32)


def texture_rects(position, mode, aspect):
    """Screen and source rectangles of each scale mode (source y up)."""
    x, y, w, h = position
    aspect = aspect or TEXTURE_SIZE[0] / TEXTURE_SIZE[1]
    dest = w / h
    if mode == 0:
        return position, (0, 0, 1, 1)
    if mode == 1:
        if dest > aspect:
            s = aspect / dest
            return position, (0, (1 - s) * 0.5, 1, s)
        s = dest / aspect
        return position, (0.5 - s * 0.5, 0, s, 1)
    if dest > aspect:
        s = aspect / dest
        return (x + w * (1 - s) * 0.5, y, s * w, h), (0, 0, 1, 1)
    s = dest / aspect
    return (x, y + h * (1 - s) * 0.5, w, s * h), (0, 0, 1, 1)


def check_textures(label, output, shot):
    """Each drawing's quarters where its screen and source rectangles put
    them (probes two pixels inside each colour's area), the background just
    outside the fitted rectangles, and one warning for the null texture."""
    failures = []
    width, height, channels, rows = read_png(shot)
    for position, mode, aspect, source in TEXTURES:
        if source is None:
            screen, source = texture_rects(position, mode, aspect)
        else:
            screen = position
        sx, sy, sw, sh = screen
        # Sample a grid of the screen rectangle and the texel each point shows.
        for fx in (0.1, 0.3, 0.45, 0.55, 0.7, 0.9):
            for fy in (0.1, 0.3, 0.45, 0.55, 0.7, 0.9):
                u = source[0] + fx * source[2]
                v = source[1] + (1 - fy) * source[3]
                px, py = int(sx + fx * sw), int(sy + fy * sh)
                # Keep more than a pixel away from the colour edges.
                edge_x = sx + (0.5 - source[0]) / source[2] * sw
                edge_y = sy + (1 - (0.5 - source[1]) / source[3]) * sh
                if abs(px - edge_x) < 2 or abs(py - edge_y) < 2:
                    continue
                want = QUARTERS[(u >= 0.5, v >= 0.5)]
                got = pixel(rows, channels, px, py)
                if not near(got, want):
                    failures.append("%s: texture in %s (mode %s) at (%d, %d) is %s, expected %s" % (
                        label, position, mode, px, py, got, want))
        if screen != position:
            for px, py in ((sx - 2, sy + sh / 2), (sx + sw + 1, sy + sh / 2), (sx + sw / 2, sy - 2),
                           (sx + sw / 2, sy + sh + 1)):
                if position[0] <= px < position[0] + position[2] and position[1] <= py < position[1] + position[3]:
                    got = pixel(rows, channels, int(px), int(py))
                    if not near(got, (0, 0, 0)):
                        failures.append("%s: outside the fitted %s at (%d, %d) is %s" % (label, screen, px, py, got))
    if output.count("DrawTexture: texture is null.") != 1:
        failures.append("%s: the null texture warned %d times" % (label, output.count("DrawTexture: texture is null.")))
    return failures



AUTH_TOO_SMALL = "Screen is too small to display the user authorization dialog; the request is denied."


SKIN_TEXTS = ["", "A", "Hello", "Hello world", "Wide WWW text", "two\nlines", "\u00e9 \u00fc"]
SKIN_MEASURED = ["label", "button", "box"]
SKIN_WIDTHS = [60, 200]
SKIN_LOOKUPS = {"BUTTON": "button", "Button": "button", "buttonMID": "buttonmid", "TextField": "textField",
                "nonesuch": None}


# The built-in resources' names by ID.
NAMES = {}


def style_line(fields, names):
    """SkinProbe.cs's line for a style, from the skin's source."""
    def f(v):
        return "%.4f" % v

    def offset(o):
        return "%d %d %d %d" % (o["m_Left"], o["m_Right"], o["m_Top"], o["m_Bottom"])

    def state(s):
        c = s["m_TextColor"]
        background = names[s["m_Background"]["id"]] if s["m_Background"] else "null"
        return " ".join([background] + [f(c[k]) for k in "rgba"])

    parts = ["SkinProbe: style '%s'" % fields["m_Name"]]
    parts += [state(fields[k]) for k in ("m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover",
                                         "m_OnActive", "m_OnFocused")]
    parts += [offset(fields[k]) for k in ("m_Border", "m_Margin", "m_Padding", "m_Overflow")]
    font = names[fields["m_Font"]["id"]] if fields["m_Font"] else "null"
    parts.append("%s %d %d %d %s %s %d %d" % (font, fields["m_FontSize"], fields["m_FontStyle"], fields["m_Alignment"],
                                              fields["m_WordWrap"], fields["m_RichText"], fields["m_TextClipping"],
                                              fields["m_ImagePosition"]))
    parts.append("%s %s %s %s %s %s" % (f(fields["m_ContentOffset"]["x"]), f(fields["m_ContentOffset"]["y"]),
                                        f(fields["m_FixedWidth"]), f(fields["m_FixedHeight"]),
                                        fields["m_StretchWidth"], fields["m_StretchHeight"]))
    return " | ".join(parts)


TEST_SKIN_ID = 975
BUILTIN_FILE = "library/velto default resources"
STATE_KEYS = ("m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused")


def test_skin(skin):
    """The built-in skin's styles with a text colour of its own for every
    state of every style (sixteenths, exact in float) and custom styles
    renamed, its references pointed at the built-in resources file."""
    import copy
    fields = copy.deepcopy({k: v for k, v in skin.items() if k not in ("m_Script", "m_Name")})

    def pointed(value):
        if isinstance(value, dict):
            if set(value) == {"id"}:
                return {"file": BUILTIN_FILE, "id": value["id"]}
            return {k: pointed(v) for k, v in value.items()}
        if isinstance(value, list):
            return [pointed(v) for v in value]
        return value

    fields = pointed(fields)
    styles = [v for v in fields.values() if isinstance(v, dict) and "m_Normal" in v] + fields["m_CustomStyles"]
    for i, style in enumerate(styles):
        for j, key in enumerate(STATE_KEYS):
            style[key]["m_TextColor"] = {"r": (i % 16) / 16, "g": j / 16, "b": (i // 16) / 16 + 0.5, "a": 1}
    # The skin names its 20 styles by their fields when it loads; custom
    # styles keep the names they are given.
    for custom in fields["m_CustomStyles"]:
        custom["m_Name"] = "test " + custom["m_Name"]
    fields["m_Name"] = "TestSkin"
    fields["m_Enabled"] = True
    fields["m_Script"] = {"file": "sharedassets0.assets", "id": TEST_SKIN_SCRIPT_ID}
    return {"id": TEST_SKIN_ID, "class": "MonoBehaviour", "fields": fields}


# The scene's own script asset of the engine's skin class, for the test skin.
TEST_SKIN_SCRIPT = {"id": 976, "class": "MonoScript", "fields": {
    "m_Name": "GUISkin", "m_ClassName": "GUISkin", "m_Namespace": "VeltoEngine", "m_AssemblyName": "VeltoEngine.dll"}}
TEST_SKIN_SCRIPT_ID = TEST_SKIN_SCRIPT["id"]


def check_skin(label, output, skin, names, measure):
    """The skin's styles as a script reads them against its source, FindStyle
    in any letter case, and the measures of texts against the text extents
    worked out here plus the style's padding."""
    failures = []
    styles = [v for k, v in skin.items() if isinstance(v, dict) and "m_Normal" in v] + skin["m_CustomStyles"]
    if len(styles) != 20 + len(skin["m_CustomStyles"]):
        failures.append("%s: the skin's source has %d styles" % (label, len(styles)))
    expected = [style_line(fields, names) for fields in styles]
    got = re.findall(r"SkinProbe: style .*", output)
    if got != expected:
        wrong = [(g, e) for g, e in zip(got, expected) if g != e]
        failures.append("%s: %d styles printed, %d expected; first difference %s" % (label, len(got), len(expected),
                                                                                      wrong[:1]))
    tested = test_skin(skin)["fields"]
    test_styles = [v for v in tested.values() if isinstance(v, dict) and "m_Normal" in v] + tested["m_CustomStyles"]
    expected_test = [style_line(fields, names).replace("SkinProbe: style", "SkinProbe: test style", 1)
                     for fields in test_styles]
    got_test = re.findall(r"SkinProbe: test style .*", output)
    if got_test != expected_test:
        wrong = [(g, e) for g, e in zip(got_test, expected_test) if g != e]
        failures.append("%s: the test skin: %d styles printed, %d expected; first difference %s" %
                        (label, len(got_test), len(expected_test), wrong[:1]))
    font = "SkinProbe: font %s" % names[skin["m_Font"]["id"]]
    if font not in output:
        failures.append("%s: no '%s'" % (label, font))
    for lookup, name in SKIN_LOOKUPS.items():
        line = "SkinProbe: find '%s' %s" % (lookup, "'%s'" % name if name else "null")
        if line not in output:
            failures.append("%s: no '%s'" % (label, line))
    start = re.search(r"SkinProbe: start missing '([^']*)' button '([^']*)' unknown '([^']*)'", output)
    if not start or start.group(2) != "button" or start.group(1) == "button":
        failures.append("%s: styles asked for outside the GUI's events: %s" % (label, start.group(0) if start else None))
    for name in ("nonesuch", "unknownstyle"):
        if "Unable to find style '%s' in skin 'GameSkin' " % name not in output:
            failures.append("%s: no warning for the style %r asked for outside the GUI's events" % (label, name))
    if ("SkinProbe: before any event no event, skin GameSkin, missing ''" not in output or
            "Unable to find style 'beforeanyevent' in skin 'GameSkin' outside any GUI event" not in output):
        failures.append("%s: a style asked for before any GUI event: %s" %
                        (label, re.findall(r"SkinProbe: before any event.*", output)))
    if "NullReferenceException" in output:
        failures.append("%s: a null reference was thrown" % label)
    by_name = {s["m_Name"]: L.Style.from_skin(s) for s in styles}
    for style_name in SKIN_MEASURED:
        style = by_name[style_name]
        for t, text in enumerate(SKIN_TEXTS):
            found = re.search(r"SkinProbe: measure %s %d size (\S+) (\S+) heights (\S+) (\S+)" % (style_name, t),
                              output)
            want = list(measure.calc_size(style, text)) + [measure.calc_height(style, text, w) for w in SKIN_WIDTHS]
            got_values = [float(v) for v in found.groups()] if found else None
            if got_values is None or any(abs(a - b) > 0.01 for a, b in zip(got_values, want)):
                failures.append("%s: %s measures %r as %s, expected %s" % (label, style_name, text, got_values, want))
    return failures


def check_authorization_dialog(label, output):
    """The dialog's start-up rectangle and its refusal of a screen too
    small, and the skin around its GUI message."""
    failures = []
    start = re.search(r"AuthDialog: start (\d+) (\d+) rect (\S+) (\S+) (\S+) (\S+) icon (\S+)", output)
    if not start:
        return ["%s: the authorization dialog logged no start-up" % label]
    width, height = int(start.group(1)), int(start.group(2))
    expected = (width // 2 - 192, height // 2 - 77, 385, 155)
    got = tuple(float(v) for v in start.group(3, 4, 5, 6))
    if got != expected:
        failures.append("%s: authorization dialog rect %s, expected %s" % (label, got, expected))
    if start.group(7) != "True":
        failures.append("%s: the authorization dialog found no icon among the built-in resources" % label)
    refused = output.count(AUTH_TOO_SMALL)
    if refused != (1 if width < 385 or height < 155 else 0):
        failures.append("%s: the too-small refusal was logged %d times at %dx%d" % (label, refused, width, height))
    guis = re.findall(r"AuthDialog: gui (\S+) skin kept (\S+) rect (\S+) (\S+) (\S+) (\S+) mode (\S+)", output)
    kinds = set(g[0] for g in guis)
    if not {"Layout", "Repaint"} <= kinds:
        failures.append("%s: the authorization dialog's GUI ran for %s" % (label, sorted(kinds)))
    for g in guis:
        if g[1] != "True" or tuple(float(v) for v in g[2:6]) != expected or g[6] != "0":
            failures.append("%s: authorization dialog GUI %s" % (label, " ".join(g)))
    return failures



# The dialog's texts are its own (the button captions and the message for
# each mode); its styles and calls are written here from the dialog's rules.
DIALOG_SOURCE = os.path.join(ROOT, "scriptapi", "VeltoEngine", "UserAuthorizationDialog.cs")
DIALOG_SIZE = (385, 155)
# The built-in icon's size, from its PNG (set by main).
ICON_SIZE = [0, 0]
# AuthorizationDialogTaps.cs: the modes it asks for in turn, from this frame.
AUTH_REQUESTS = [3, 2, 1, 3]
AUTH_FIRST_FRAME = 6
AUTH_FRAMES = 60
# The taps, in order: the dialog's Deny, the gap between Deny and Always
# Allow (answers nothing), Always Allow, Allow; at these refreshes (two to a
# loop step).
AUTH_TAPS = ["deny", "gap", "always", "allow"]
AUTH_TAP_REFRESHES = [20, 36, 52, 68]


def dialog_texts():
    with open(DIALOG_SOURCE) as source:
        text = source.read()
    return {m.group(1): m.group(2).replace("\\n", "\n").replace('\\"', '"')
            for m in re.finditer(r'const string (\w+) = "((?:[^"\\]|\\.)*)";', text)}


def dialog_buttons(measure, texts, mode, screen):
    """The dialog's buttons on the screen: its window function's groups,
    spaces and controls laid out in the styles its skin sets (everything
    else a new style's defaults), in the root of a plain window, which its
    rectangle's size is forced on, at the window's corner."""
    def style(name, margin, padding):
        return L.Style(name, margin=margin, padding=padding, stretch=(True, False))

    box = style("box", (4, 4, 4, 4), (6, 6, 4, 4))
    button = style("button", (4, 4, 4, 4), (8, 8, 4, 4))
    label = style("label", (4, 4, 4, 4), (6, 6, 4, 4))
    window = style("window", (0, 0, 0, 0), (8, 8, 20, 5))

    def control(s, text):
        w, h = measure.calc_size(s, text)
        return L.Entry(w, w, h, h, s)

    def flexible(vertical):
        return L.Entry(0, 0, 0, 0, L.SPACE, [(L.STRETCH_HEIGHT if vertical else L.STRETCH_WIDTH, 10000)])

    message = {3: texts["BothText"], 1: texts["CameraText"], 2: texts["MicrophoneText"]}[mode]
    root = L.Group(window, [(L.FIXED_WIDTH, DIALOG_SIZE[0]), (L.FIXED_HEIGHT, DIALOG_SIZE[1])])
    root.add(flexible(True))
    area = root.add(L.Group(box, vertical=False))
    area.add(flexible(False))
    icon = area.add(L.Group(L.NONE))
    icon.add(flexible(True))
    # The icon's label: the image's size inside the style's padding.
    w, h = ICON_SIZE[0] + label.padding.horizontal, ICON_SIZE[1] + label.padding.vertical
    icon.add(L.Entry(w, w, h, h, label))
    icon.add(flexible(True))
    area.add(flexible(False))
    column = area.add(L.Group(L.NONE))
    column.add(flexible(True))
    column.add(control(label, message))
    column.add(flexible(True))
    area.add(flexible(False))
    row = root.add(L.Group(L.NONE, vertical=False))
    named = {"deny": row.add(control(button, texts["DenyCaption"]))}
    row.add(flexible(False))
    named["always"] = row.add(control(button, texts["AlwaysAllowCaption"]))
    row.add(L.Entry(5, 5, 0, 0, L.SPACE, [(L.FIXED_WIDTH, 5)]))
    named["allow"] = row.add(control(button, texts["AllowCaption"]))
    root.add(flexible(True))
    L.layout_independent(root)
    x0, y0 = screen[0] // 2 - 192, screen[1] // 2 - 77
    rects = {name: (x0 + e.rect[0], y0 + e.rect[1], e.rect[2], e.rect[3]) for name, e in named.items()}
    deny, always = rects["deny"], rects["always"]
    rects["gap"] = (deny[0] + deny[2], deny[1], always[0] - deny[0] - deny[2], deny[3])
    return rects


def authorization_model():
    """What the manager's rules make of the requests and taps, both modes
    taken back first: per request (mode, pending, the tap that answers it,
    the modes granted after it)."""
    granted, taps, model = 0, list(AUTH_TAPS), []
    for mode in AUTH_REQUESTS:
        if granted & mode == mode:
            model.append((mode, False, None, granted))
            continue
        tap = taps.pop(0)
        while tap == "gap":
            tap = taps.pop(0)
        if tap != "deny":
            granted |= mode
        model.append((mode, True, tap, granted))
    return model


def authorization_scenario(measure, texts, screen):
    """Each tap lands at the centre of its target in the dialog the request
    it answers shows."""
    lines = ["0 activate", "2 service authorization revoke webcam microphone"]
    pending = [m for m in authorization_model() if m[1]]
    answering = iter(pending)
    current = next(answering)
    for tap, at in zip(AUTH_TAPS, AUTH_TAP_REFRESHES):
        rects = dialog_buttons(measure, texts, current[0], screen)
        lines.append("%d touch-begin 1 %s" % (at, points(centre(rects[tap]))))
        lines.append("%d touch-end 1 %s" % (at + 2, points(centre(rects[tap]))))
        if tap != "gap":
            current = next(answering, None)
    return lines + ["%d quit" % (2 * AUTH_FRAMES + 40)]


def check_authorization_taps(player, data, work, measure, texts, screen):
    """The dialog's buttons tapped where the layout puts them answer the
    request as their captions say: the modes granted after each, the gap
    between two buttons answering nothing, a request for granted modes done
    at once; and while a request is pending no other behaviour's OnGUI
    runs."""
    gap = dialog_buttons(measure, texts, 3, screen)["gap"]
    if gap[2] < 3:
        return ["authorization: the gap between Deny and Always Allow is %s wide" % gap[2]]
    scenario = os.path.join(work, "authorization-scenario.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(authorization_scenario(measure, texts, screen)) + "\n")
    shot, output = run_player(player, data, work, "", "authorization", AUTH_FRAMES, ["-scenario", scenario],
                              {"VELTO_GUI_AUTHORIZATION": "1"})
    if shot is None:
        return ["authorization: %s" % output]
    with open(os.path.join(work, "authorization.log"), "w") as log:
        log.write(output)
    failures = []
    size = re.search(r"AuthorizationTaps: screen (\d+) (\d+)", output)
    if not size or (int(size.group(1)), int(size.group(2))) != tuple(screen):
        failures.append("authorization: the screen %s, the check laid out %s" % (size and size.groups(), screen))
    asked = [(int(f), int(m), int(g), d == "True") for f, m, g, d in
             re.findall(r"AuthorizationTaps: frame (\d+) asked (\d+) granted (\d+) done (\S+)", output)]
    ended = [(int(f), int(m), int(g)) for f, m, g in
             re.findall(r"AuthorizationTaps: frame (\d+) ended (\d+) granted (\d+)", output)]
    model = authorization_model()
    if [a[1] for a in asked] != AUTH_REQUESTS or [e[1] for e in ended] != AUTH_REQUESTS:
        failures.append("authorization: asked %s and ended %s, expected %s each" % (asked, ended, AUTH_REQUESTS))
    else:
        before = 0
        for (mode, pending, tap, granted), a, e in zip(model, asked, ended):
            if a[2] != before or a[3] == pending or e[2] != granted:
                failures.append("authorization: mode %d answered by %s: asked with %d granted (done %s), ended with "
                                "%d granted; expected %d, done %s, then %d" % (
                                    mode, tap, a[2], a[3], e[2], before, not pending, granted))
            before = granted
        own = {int(f) for f in re.findall(r"AuthorizationTaps: frame (\d+) own GUI", output)}
        dialog_frames = [(a[0], e[0]) for (_, pending, _, _), a, e in zip(model, asked, ended) if pending]
        # The frame of a request's Update may have run OnGUI before it asked,
        # and the frame that logs its end may have run OnGUI after the reply.
        during = sorted(f for f in own if any(lo < f < hi for lo, hi in dialog_frames))
        if during:
            failures.append("authorization: other OnGUIs ran while a request was pending, frames %s" % during)
        if not any(f < asked[0][0] for f in own) or not any(f > ended[-1][0] for f in own):
            failures.append("authorization: no OnGUI of its own before the first request or after the last: %s" %
                            sorted(own))
    if failures:
        failures.append("authorization output:\n%s" % output[-3000:])
    return failures

def add_scene(sources, script):
    def add_camera(data):
        quiet_demo(data)
        data["objects"] += [
            {"id": 960, "class": "GameObject", "fields": {
                "m_Name": "Layout Camera", "m_IsActive": True, "m_Tag": 5,
                "m_Component": [{"first": 4, "second": {"id": 961}}, {"first": 20, "second": {"id": 962}},
                                {"first": 114, "second": {"id": 963}}, {"first": 114, "second": {"id": 964}},
                                {"first": 114, "second": {"id": 965}}, {"first": 114, "second": {"id": 966}},
                                {"first": 114, "second": {"id": 967}},
                                {"first": 114, "second": {"id": 968}},
                                {"first": 114, "second": {"id": 969}},
                                {"first": 114, "second": {"id": 970}},
                                {"first": 114, "second": {"id": 971}},
                                {"first": 114, "second": {"id": 972}}]}},
            {"id": 961, "class": "Transform", "fields": {"m_GameObject": {"id": 960},
                                                          "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"id": 962, "class": "Camera", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True, "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
                "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
                "m_CullingMask": {"m_Bits": 0}}},
            {"id": 963, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 963}}},
            {"id": 964, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 964}}},
            {"id": 965, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 965}}},
            {"id": 966, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 966}}},
            {"id": 967, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 967}}},
            {"id": 968, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 968}}},
            {"id": 969, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 969}}},
            {"id": 970, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 970}}},
            {"id": 971, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 971},
                "testSkin": {"file": "sharedassets0.assets", "id": TEST_SKIN_ID}}},
            {"id": 972, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 960}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 972}}}]

    edit_json(os.path.join(sources, "mainData.json"), add_camera)
    add_script(sources, 963, "GUILayoutScene", "GUILayoutCheck", script)
    add_script(sources, 964, "TextEditorCases", "GUILayoutCheck", os.path.join(HERE, "TextEditorCases.cs"))
    add_script(sources, 965, "GUIInputScene", "GUILayoutCheck", os.path.join(HERE, "GUIInputScene.cs"))
    add_script(sources, 966, "GUITextureScene", "GUILayoutCheck", os.path.join(HERE, "GUITextureScene.cs"))
    add_script(sources, 967, "EngineTypeProbes", "GUILayoutCheck", os.path.join(HERE, "EngineTypeProbes.cs"))
    add_script(sources, 968, "StackTraceProbe", "GUILayoutCheck", os.path.join(HERE, "StackTraceProbe.cs"))
    add_script(sources, 969, "LayoutFuzz", "GUILayoutCheck", os.path.join(HERE, "LayoutFuzz.cs"))
    add_script(sources, 970, "AuthorizationDialogProbe", "GUILayoutCheck",
               os.path.join(HERE, "AuthorizationDialogProbe.cs"))
    add_script(sources, 971, "SkinProbe", "GUILayoutCheck", os.path.join(HERE, "SkinProbe.cs"))
    add_script(sources, 972, "AuthorizationDialogTaps", "GUILayoutCheck",
               os.path.join(HERE, "AuthorizationDialogTaps.cs"))
    skin, _ = builtin_skin(os.path.join(sources))
    edit_json(os.path.join(sources, "sharedassets0.json"),
              lambda assets: assets["objects"].extend([TEST_SKIN_SCRIPT, test_skin(skin)]))


def main():
    databuild, player, assets, reference, work = sys.argv[1:6]
    script = os.path.join(HERE, "GUILayoutScene.cs")
    data, refusal = build_data(databuild, assets, work, lambda sources: add_scene(sources, script))
    if data is None:
        print(refusal)
        return 1
    skin, pngs = builtin_skin(assets)
    PNGS.update(pngs)
    with open(os.path.join(assets, "BuiltinResources.json")) as source:
        icon = next(o for o in json.load(source)["objects"] if o.get("fields", {}).get("m_Name") == "WarningSign.psd")
    ICON_SIZE[:] = read_png(os.path.join(assets, icon["image"]["png"]))[:2]
    with open(os.path.join(assets, "BuiltinResources.json")) as source:
        NAMES.update({o["id"]: o.get("fields", {}).get("m_Name") for o in json.load(source)["objects"]})
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(input_scenario(skin)) + "\n")
    glyphs = text_layout.Glyphs(reference, FONT, FONT_SIZE)
    measure = L.Measure(glyphs)
    with open(CASES) as table:
        rows = json.load(table)["rows"]
    cases = os.path.join(work, "text-editor-cases.txt")
    clicks = write_cases(cases, rows, glyphs)
    os.environ["VELTO_TEXT_EDITOR_CASES"] = cases
    raw = os.path.join(work, "raw-trace.txt")
    with open(raw, "w") as out:
        out.write(raw_trace(os.path.join(os.path.abspath(work), "Data") + "/"))
    os.environ["VELTO_STACK_TRACE_RAW"] = raw
    failures = []
    default_screen = None
    for screen in SCREENS:
        if screen:
            os.environ["VELTO_SCREEN"] = screen
        for option in ("", "-gles2"):
            label = "%s%s" % (screen or "default", option)
            driven = not screen and not option
            extra = ["-scenario", scenario] if driven else []
            # The driven run ends by the demo's own quit, not at a frame
            # limit: its last frame is not known beforehand, so all are drawn.
            shot, output = run_player(player, data, work, option, "layout%s" % (screen or ""),
                                      INPUT_FRAMES if driven else FRAMES, extra, every_frame=driven)
            if shot is None:
                failures.append("%s: %s" % (label, output))
                continue
            with open(os.path.join(work, "layout-%s.log" % label), "w") as log:
                log.write(output)
            size = re.search(r"GUILayoutScene: screen (\d+) (\d+)", output)
            if not size:
                failures.append("%s: no screen size logged\n%s" % (label, output[-2000:]))
                continue
            if not screen and not option:
                default_screen = (int(size.group(1)), int(size.group(2)))
            rects, _, _ = expected_rects(skin, measure, int(size.group(1)), int(size.group(2)))
            failures += check_rects(label, output, rects)
            failures += check_pixels(label, shot, rects, skin, pngs)
            if driven:
                failures += check_editor(label, output, rows, clicks)
                failures += check_input(label, output, skin, shot)
                failures += check_engine_types(label, output)
                failures += check_stack_trace(label, output, work)
                failures += check_layout_fuzz(label, output)
                failures += check_skin(label, output, skin, NAMES, measure)
            if not screen:
                failures += check_textures(label, output, shot)
            failures += check_authorization_dialog(label, output)
    os.environ.pop("VELTO_SCREEN", None)
    if default_screen:
        failures += check_authorization_taps(player, data, work, measure, dialog_texts(), default_screen)
    for failure in failures:
        print(failure)
    print("GUI layout: %s" % ("%d failures" % len(failures) if failures else
                              "rectangles and cells as worked out here at both screen sizes on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
