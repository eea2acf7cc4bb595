#!/usr/bin/env python3
"""The immediate-mode GUI's window, label, button and toggle, checked from
outside the engine.

    gui_scene_check.py DATABUILD PLAYER ASSETS SCRIPT WORK

Builds the demo's sources with one camera carrying SCRIPT
(GUIScene.cs), whose OnGUI draws a window holding a label, a button and a
toggle with styles of flat nine-slice textures (Internal-GUITextureClip
and its text form). The player runs headless
on each device with a scenario of touches and -screenshot; the PNG is
decoded with zlib alone. Checked, against the rects worked out here from
the script's constants:
- a tap on the button gives one click, a press on it released outside
  gives none, and a tap on the toggle turns it on;
- in the last frame the window, the button and the toggle show their
  states' colours: middle cells inside, border cells along the edges, and
  what lies behind just outside; the toggle shows its "on" colours;
- the label's text covers pixels inside its rect only, and nothing is
  drawn around the window: a label with the button's background that
  reaches past the window's right edge shows its cells up to that edge and
  nothing beyond;
- a second script, drawing nothing: key events from a table of
  descriptions as the description rules give them, state objects kept by
  control ID (an unknown ID answers null), an exception from its OnGUI
  logged once and ExitGUI not at all, 50 wrappers of the GUI state's own
  event record collected with the frames going on, focus moved by control
  name and ID, and the events popped in Update those the feeder makes from
  the scenario's touches;
- two behaviours at GUI depths -1 and 1 with unstyled buttons at one rect
  off the window: a tap there clicks the front one only, the back one never
  sees a press unused, and repaints run back to front;
- a window under GUI.matrix scaled by 2, dragged by the scenario: it ends
  moved by the drag divided by the scale, its cells twice as wide; a label
  drawn with GUI.color (1, 0.5, 0.5) shows its colours times that;
- a modal window open for a few frames: a tap on the button meanwhile
  reaches the modal window's function only (as an ignored event, being
  outside it), not the window's controls nor the depth scripts;
- a label and a button with no style of their own (GUIDefaults.cs) draw
  with the built-in skin, as its source in Assets/BuiltinResources.json
  says: the button's cells in the colours of the PNG its normal state
  names (decoded here), sliced by its border; both texts in their styles'
  text colours, inside the rects their paddings leave, the label's at the
  top left and the button's centred; and nothing logs that a resource
  could not be loaded.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from script_scene import add_script, build_data, edit_json, quiet_demo, run_player  # noqa: E402

# The script's constants (GUI pixels, y down).
WINDOW = (40, 30, 240, 190)
LABEL = (16, 48, 120, 24)
BUTTON = (16, 80, 140, 40)
TOGGLE = (16, 132, 140, 40)
# A label with the button's background reaching past the window's right edge.
CLIPPED = (200, 100, 100, 40)
BORDER = 4
# The unstyled button of the two depth scripts (depths -1 and 1), off the window.
DEPTH_BUTTON = (400, 700, 120, 40)
DEPTHS = (-1, 1)
# The transform script: a window under a GUI matrix scaled by 2, dragged by
# the scenario; a label drawn with GUI.color (1, 0.5, 0.5).
GUI_SCALE = 2
DRAG_START = (200, 150, 60, 40)
DRAG_BY = (60, 60)
DRAG_COLOURS = ((255, 0, 255), (128, 0, 128))
TINTED = (40, 600, 80, 40)
TINT = (1, 0.5, 0.5)
TINTED_COLOURS = ((200, 200, 200), (100, 200, 60))
# The window's title is drawn with its style in the band its top padding
# leaves, and the line of text below it.
TITLE_BAND = 22 + 24
# (edge, middle) colour bytes per style state.
WINDOW_COLOURS = ((0, 0, 255), (0, 0, 128))
BUTTON_COLOURS = {"normal": ((255, 0, 0), (128, 0, 0)), "hover": ((255, 128, 0), (128, 64, 0)),
                  "active": ((255, 255, 0), (128, 128, 0))}
TOGGLE_COLOURS = {False: ((0, 255, 0), (0, 128, 0)), True: ((0, 255, 255), (0, 128, 128))}
BACKGROUND = (0, 0, 0)
FRAMES = 38
# Scenario touches are in points; the GUI works in pixels.
SCALE = 2
TOLERANCE = 2


def in_window(rect):
    """A control's rect on the screen: the window's contents start at its corner."""
    return (WINDOW[0] + rect[0], WINDOW[1] + rect[1], rect[2], rect[3])


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def scenario_lines():
    """A tap on the button, a press on it released outside, a tap on the
    toggle, then a press on the button held to the end; refreshes lie apart
    so that each touch falls in a frame of its own."""
    def points(xy):
        return "%g %g" % (xy[0] / SCALE, xy[1] / SCALE)
    button, toggle = centre(in_window(BUTTON)), centre(in_window(TOGGLE))
    drag_from, drag_to = drag_points()
    return ["0 activate",
            "4 tap 1 %s" % points(button),
            "12 touch-begin 1 %s" % points(button),
            "18 touch-move 1 %s" % points(OUTSIDE),
            "24 touch-end 1 %s" % points(OUTSIDE),
            "30 tap 1 %s" % points(toggle),
            "34 tap 1 %s" % points(centre(DEPTH_BUTTON)),
            "38 touch-begin 1 %s" % points(drag_from),
            "42 touch-move 1 %s" % points(drag_to),
            "46 touch-end 1 %s" % points(drag_to),
            "56 tap 1 %s" % points(button),
            "64 touch-begin 1 %s" % points(button),
            "200 quit"]


OUTSIDE = (WINDOW[0] + WINDOW[2] + 30, WINDOW[1] + 10)


def scaled(rect, scale):
    return tuple(v * scale for v in rect)


def drag_points():
    """Screen pixels where the drag of the scaled window starts and ends."""
    start = centre(scaled(DRAG_START, GUI_SCALE))
    return start, (start[0] + DRAG_BY[0], start[1] + DRAG_BY[1])


def dragged_rect():
    """The scaled window after the drag, on the screen: it moves by the drag
    divided by the GUI scale, in GUI units."""
    x, y, w, h = DRAG_START
    return scaled((x + DRAG_BY[0] / GUI_SCALE, y + DRAG_BY[1] / GUI_SCALE, w, h), GUI_SCALE)


def check_log(label, output):
    """The presses as the scenario makes them and the controls' answers."""
    failures = []
    # The window takes the presses first, in its own coordinates; the
    # behaviour's body around it then sees them used.
    downs = [(int(f), float(x), float(y)) for f, x, y in
             re.findall(r"GUIScene: frame (\d+) window event 0 at (\S+) (\S+)", output)]
    # The tap off the window (on the depth scripts' buttons) never reaches it.
    expected = [centre(BUTTON), centre(BUTTON), centre(TOGGLE), centre(BUTTON)]
    got = [(x, y) for _, x, y in downs]
    if len(got) != len(expected) or any(abs(a - c) > 0.5 or abs(b - d) > 0.5
                                        for (a, b), (c, d) in zip(got, expected)):
        failures.append("%s: presses at %s, expected %s" % (label, got, expected))
    clicks = re.findall(r"GUIScene: frame (\d+) button clicks (\d+)", output)
    if [c for _, c in clicks] != ["1"]:
        failures.append("%s: button clicks %s, expected one" % (label, clicks))
    elif downs and not int(clicks[0][0]) > downs[0][0]:
        failures.append("%s: the click came at frame %s, before the release" % (label, clicks[0][0]))
    toggles = [v for _, v in re.findall(r"GUIScene: frame (\d+) toggle (\S+)", output)]
    if toggles != ["on"]:
        failures.append("%s: the toggle went %s, expected on once" % (label, toggles))
    # Each frame: a layout pass before any other event of that frame.
    frames = {}
    for frame, kind in re.findall(r"GUIScene: frame (\d+) event (\d+)", output):
        frames.setdefault(int(frame), []).append(int(kind))
    for frame, kinds in sorted(frames.items()):
        if kinds[0] != 8 or kinds[-1] not in (7, 11):
            failures.append("%s: frame %d saw events %s" % (label, frame, kinds))
    return failures


# Key descriptions and the event each makes (type, key code, character,
# modifiers), from the rules for key descriptions: modifier marks, then one
# of the 49 key names, one character, or a KeyCode member's name.
SHIFT, CONTROL, ALT, COMMAND, FUNCTION = 1, 2, 4, 8, 64
KEYS = {
    "^a": (4, 97, 0, CONTROL), "#left": (4, 276, 0, SHIFT | FUNCTION), "a": (4, 97, 97, 0), "": (4, 0, 0, 0),
    "[enter]": (4, 0, 0, 0), "enter": (4, 271, 10, 0), "return": (4, 13, 10, 0), "space": (4, 32, 32, 0),
    "&%f5": (4, 286, 0, ALT | COMMAND | FUNCTION), "[3]": (4, 259, ord("3"), 0), "#A": (4, 97, 0, SHIFT),
    "Escape": (4, 27, 0, 0), "#$": (4, 36, 0, SHIFT), "^^": (4, 0, 0, CONTROL),
    "backspace": (4, 8, 0, FUNCTION), "F3": (4, 284, 0, FUNCTION), "keypad5": (4, 261, 0, 0),
    "page up": (4, 280, 0, FUNCTION), "[=]": (4, 272, ord("="), 0), "equals": (4, 272, ord("="), 0),
    "tab": (4, 9, 0, 0), "delete": (4, 127, 0, FUNCTION),
}
# Descriptions that name nothing: an error naming the rest of the string.
UNKNOWN_KEYS = ["[enter]", ""]
FAR = 3.402823e38


def queued_events():
    """The GUI events the touches of the scenario queue, in order, as the
    touch-to-mouse feeder makes them: a move before a press when the finger
    lands elsewhere, a drag while held, and after each release a second one
    far off the screen."""
    button, toggle = centre(in_window(BUTTON)), centre(in_window(TOGGLE))
    events, last = [], (0.0, 0.0)
    drag_from, drag_to = drag_points()
    for kind, at in [("tap", button), ("begin", button), ("move", OUTSIDE), ("end", OUTSIDE), ("tap", toggle),
                     ("tap", centre(DEPTH_BUTTON)), ("begin", drag_from), ("move", drag_to), ("end", drag_to),
                     ("tap", button), ("begin", button)]:
        if kind in ("tap", "begin"):
            if at != last:
                events.append((2, at))
            events.append((0, at))
        elif kind == "move":
            events.append((3, at))
        if kind in ("tap", "end"):
            events += [(1, at), (1, (FAR, FAR))]
        last = at
    return events


def check_pass(label, output):
    """The second script: key descriptions, state objects, the OnGUI pass's
    exception and exit, wrappers of the state's record collected, focus by
    name, and the queued events popped in Update."""
    failures = []
    for description, expected in KEYS.items():
        found = re.search(r"GUIPass: key '%s' (-?\d+) (-?\d+) (-?\d+) (-?\d+)" % re.escape(description), output)
        got = tuple(int(v) for v in found.groups()) if found else None
        if got != expected:
            failures.append("%s: KeyboardEvent(%r) gave %s, expected %s" % (label, description, got, expected))
    for description in UNKNOWN_KEYS:
        rest = description.lstrip("#^&%").lower()
        if "Unable to find key name that matches '%s'" % rest not in output:
            failures.append("%s: no error for the key description %r" % (label, description))
    if "GUIPass: query null" not in output or "GUIPass: state objects True True True" not in output:
        failures.append("%s: the state objects: %s" % (label, re.findall(r"GUIPass: (?:query|state objects).*", output)))
    thrown = output.count("InvalidOperationException: GUIPass thrown on purpose")
    if thrown != 1:
        failures.append("%s: the exception thrown from OnGUI is logged %d times, expected once" % (label, thrown))
    if output.count("GUIPass: frame 4 exiting") != 1 or "ExitGUIException" in output:
        failures.append("%s: leaving through ExitGUI was not quiet" % label)
    after = [int(n) for n in re.findall(r"GUIPass: frame \d+ repaints after collect (\d+)", output)]
    if "GUIPass: frame 2 collected, type 7" not in output or not after or after[-1] < FRAMES - 4:
        failures.append("%s: after collecting wrappers of the state's record: %s" % (label, after[-3:]))
    unbalanced = output.count("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                              "balanced)")
    if unbalanced != 1 or "GUIPass: frame 6 origin 0 0" not in output:
        failures.append("%s: a group left open: reported %d times, the next pass at %s" %
                        (label, unbalanced, re.findall(r"GUIPass: frame 6 origin .*", output)))
    if "GUIPass: frame 7 finalized records" not in output:
        failures.append("%s: the styles, offsets and contents were not collected" % label)
    rebuilt = re.search(r"GUIPass: frame 8 label drawn, rebuild collections (\d+), text kept (\S+)", output)
    if not rebuilt or int(rebuilt.group(1)) < 1 or rebuilt.group(2) != "True":
        failures.append("%s: a collection from the font's rebuild while a label draws: %s" %
                        (label, rebuilt.group(0) if rebuilt else "no log"))
    focus = re.findall(r"GUIPass: focus (.*)", output)
    if focus != ["none '' 0", "second 'second' True", "third 'third'", "missing '' 0"]:
        failures.append("%s: focus by name gave %s" % (label, focus))
    popped = [(int(t), (float(x), float(y))) for t, x, y in
              re.findall(r"GUIPass: frame \d+ popped (\d+) at (\S+) (\S+)", output)]
    expected = queued_events()
    if len(popped) != len(expected) or any(a[0] != b[0] or abs(a[1][0] - b[1][0]) > max(0.5, b[1][0] * 1e-6) or
                                           abs(a[1][1] - b[1][1]) > max(0.5, b[1][1] * 1e-6)
                                           for a, b in zip(popped, expected)):
        failures.append("%s: popped %s, expected %s" % (label, popped, expected))
    return failures


def check_modal(label, output):
    """The modal window is open over the frame of the tap at refresh 56:
    its function sees that press, outside it and so ignored, and nothing
    behind it does (the window's controls and both depth scripts), so the
    button's clicks stay one."""
    open_frames = [int(f) for f in re.findall(r"GUIModal: frame (\d+) open", output)]
    modal_downs = [int(f) for f in re.findall(r"GUIModal: frame (\d+) modal event 11 raw 0", output)]
    if len(modal_downs) != 1 or modal_downs[0] not in open_frames:
        return ["%s: the modal window, open at frames %s, saw presses at %s" % (label, open_frames, modal_downs)]
    frame = modal_downs[0]
    behind = re.findall(r"(GUIScene: frame %d window event 0|GUIDepth -?\d+: frame %d event 0)" % (frame, frame),
                        output)
    return ["%s: behind the modal window %s" % (label, behind)] if behind else []


def check_depths(label, output):
    """Two behaviours' buttons at one rect: the front one (lower depth)
    sees every press first and takes the tap on its button; the event
    stops there, so the back one sees that press used, as it sees those the
    window takes; repaints go back to front."""
    failures = []
    front, back = DEPTHS
    clicks = {d: re.findall(r"GUIDepth %d: frame (\d+) click" % d, output) for d in DEPTHS}
    if len(clicks[front]) != 1 or clicks[back]:
        failures.append("%s: clicks by depth %s, expected one for depth %d" % (label, clicks, front))
    seen = re.findall(r"GUIDepth (-?\d+): frame (\d+) event (\d+)", output)
    frames = {}
    for depth, frame, kind in seen:
        frames.setdefault(int(frame), []).append((int(depth), int(kind)))
    downs = [f for f, events in frames.items() if (front, 0) in events]
    # The tap while the modal window is open reaches neither.
    presses = sum(1 for line in scenario_lines() if " tap " in line or " touch-begin " in line) - 1
    if len(downs) != presses or any((back, 0) in events for events in frames.values()):
        failures.append("%s: the front behaviour saw presses at frames %s; the back one saw %s" %
                        (label, downs, [f for f, e in frames.items() if (back, 0) in e]))
    for frame, events in frames.items():
        repaints = [d for d, kind in events if kind == 7]
        if repaints and repaints != [back, front]:
            failures.append("%s: frame %d repainted in the order %s" % (label, frame, repaints))
            break
    return failures


def pixel(rows, channels, x, y):
    """The pixel at GUI coordinates (x right, y down) of the PNG (rows top first)."""
    row = rows[y]
    return tuple(row[x * channels:x * channels + 3])


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def check_transform(label, rows, channels, output):
    """The dragged window where the drag over the GUI scale puts it, its
    cells scaled by 2; the tinted label's colours times GUI.color."""
    failures = []
    moved = re.findall(r"GUITransform: frame \d+ window at (\S+) (\S+)", output)
    expected = dragged_rect()
    if not moved or tuple(float(v) * GUI_SCALE for v in moved[-1]) != expected[:2]:
        failures.append("%s: the dragged window ends at %s, expected %s" % (label, moved[-1:], expected[:2]))
    failures += check_cells(label, rows, channels, "dragged window", tuple(int(v) for v in expected),
                            DRAG_COLOURS, BACKGROUND, BORDER * GUI_SCALE)
    tinted = tuple(tuple(round(c * t) for c, t in zip(colour, TINT)) for colour in TINTED_COLOURS)
    failures += check_cells(label, rows, channels, "tinted label", TINTED, tinted, BACKGROUND)
    return failures


def check_cells(label, rows, channels, name, rect, colours, behind, border=BORDER):
    """Middle cells inside, border cells along the edges, what lies behind
    just outside: points kept two pixels from every cell edge, and away
    from the centred text."""
    edge, middle = colours
    x0, y0, w, h = rect
    x1, y1 = x0 + w, y0 + h
    inner = border + 2
    probes = [((x0 + inner, y0 + inner), middle), ((x1 - inner - 1, y0 + inner), middle),
              ((x0 + inner, y1 - inner - 1), middle), ((x1 - inner - 1, y1 - inner - 1), middle),
              ((x0 + 1, y0 + h // 2), edge), ((x1 - 2, y0 + h // 2), edge),
              ((x0 + 8, y0 + 1), edge), ((x1 - 9, y1 - 2), edge),
              ((x0 - 3, y0 + h // 2), behind), ((x1 + 2, y0 + h // 2), behind),
              ((x0 + 8, y0 - 3), behind), ((x1 - 9, y1 + 2), behind)]
    failures = []
    for (x, y), colour in probes:
        got = pixel(rows, channels, x, y)
        if not near(got, colour):
            failures.append("%s: %s at (%d, %d) is %s, expected %s" % (label, name, x, y, got, colour))
    return failures


def check_clipped(label, rows, channels):
    """The clipped label: its cells inside the window, nothing past it."""
    x0, y0 = in_window(CLIPPED)[:2]
    right = WINDOW[0] + WINDOW[2]
    edge, middle = BUTTON_COLOURS["normal"]
    probes = [((x0 + 1, y0 + 20), edge), ((x0 + 20, y0 + 1), edge), ((right - 1, y0 + 1), edge),
              ((x0 + BORDER + 2, y0 + 20), middle), ((right - 1, y0 + 20), middle),
              ((right, y0 + 20), BACKGROUND), ((right + 20, y0 + 20), BACKGROUND)]
    failures = []
    for (x, y), colour in probes:
        got = pixel(rows, channels, x, y)
        if not near(got, colour):
            failures.append("%s: the clipped label at (%d, %d) is %s, expected %s" % (label, x, y, got, colour))
    return failures


def inside(rect, x, y):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def check_ink(label, rows, channels, width, height):
    """Nothing outside the window; inside its middle, only the controls,
    the title band and the label's text differ from the window's middle,
    and the label's text is there."""
    failures = []
    window_middle = WINDOW_COLOURS[1]
    title = (WINDOW[0], WINDOW[1], WINDOW[2], TITLE_BAND)
    controls = [in_window(r) for r in (BUTTON, TOGGLE, CLIPPED)]
    label_rect = in_window(LABEL)
    stray, outside, label_ink = [], [], 0
    for y in range(height):
        for x in range(width):
            if not inside(WINDOW, x, y):
                if y < WINDOW[1] + WINDOW[3] + 40 and x < WINDOW[0] + WINDOW[2] + 40:
                    if pixel(rows, channels, x, y) != BACKGROUND:
                        outside.append((x, y))
                continue
            if not inside((WINDOW[0] + BORDER, WINDOW[1] + BORDER, WINDOW[2] - 2 * BORDER, WINDOW[3] - 2 * BORDER),
                          x, y):
                continue
            if any(inside(r, x, y) for r in controls) or inside(title, x, y):
                continue
            if near(pixel(rows, channels, x, y), window_middle):
                continue
            if inside(label_rect, x, y):
                label_ink += 1
            else:
                stray.append((x, y))
    if outside:
        failures.append("%s: %d pixels drawn around the window, first %s" % (label, len(outside), outside[:4]))
    if stray:
        failures.append("%s: %d pixels of ink outside the label, first %s" % (label, len(stray), stray[:4]))
    if label_ink < 20:
        failures.append("%s: the label's text covers %d pixels" % (label, label_ink))
    return failures


# GUIDefaults.cs's rects: a label and a button drawn with the built-in skin.
DEFAULT_LABEL = (40, 300, 200, 30)
DEFAULT_BUTTON = (40, 350, 160, 40)
SKIN_ID = 11000


def builtin_skin(assets):
    """The built-in skin's fields and its textures' PNG paths by ID, from its source."""
    with open(os.path.join(assets, "BuiltinResources.json")) as source:
        objects = json.load(source)["objects"]
    skin = next(o for o in objects if o["id"] == SKIN_ID)["fields"]
    pngs = {o["id"]: os.path.join(assets, o["image"]["png"]) for o in objects
            if o["class"] == "Texture2D" and "png" in o.get("image", {})}
    return skin, pngs


def slice_colours(path, border):
    """(edge, middle) of a nine-slice texture: a corner pixel and the centre."""
    width, height, channels, rows = read_png(path)
    return pixel(rows, channels, 0, 0), pixel(rows, channels, border + (width - 2 * border) // 2, height // 2)


def content_rect(rect, style):
    padding = style["m_Padding"]
    return (rect[0] + padding["m_Left"], rect[1] + padding["m_Top"],
            rect[2] - padding["m_Left"] - padding["m_Right"], rect[3] - padding["m_Top"] - padding["m_Bottom"])


def text_byte(style):
    colour = style["m_Normal"]["m_TextColor"]
    return tuple(round(colour[c] * 255) for c in "rgb")


def ink(rows, channels, rect, ground):
    """The pixels of RECT that differ from GROUND, and how many of them."""
    x0, y0, w, h = rect
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if not near(pixel(rows, channels, x, y), ground)]


def check_text(label, rows, channels, name, rect, style, ground, centred):
    """The text's pixels lie in the content rect, some in the style's text
    colour, placed as the alignment says."""
    failures = []
    content = content_rect(rect, style)
    covered = ink(rows, channels, rect, ground)
    if len(covered) < 20:
        return ["%s: the %s's text covers %d pixels" % (label, name, len(covered))]
    stray = [p for p in covered if not inside(content, *p)]
    if stray:
        failures.append("%s: %d pixels of the %s's text outside %s, first %s" % (label, len(stray), name, content,
                                                                                  stray[:4]))
    colour = text_byte(style)
    if not any(near(pixel(rows, channels, x, y), colour) for x, y in covered):
        failures.append("%s: none of the %s's text is in its colour %s" % (label, name, colour))
    xs, ys = [p[0] for p in covered], [p[1] for p in covered]
    if centred:
        ink_centre = ((min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2)
        if abs(ink_centre[0] - centre(content)[0]) > 2 or abs(ink_centre[1] - centre(content)[1]) > 4:
            failures.append("%s: the %s's text is centred at %s, its content rect at %s" % (label, name, ink_centre,
                                                                                            centre(content)))
    elif min(xs) - content[0] > 3 or min(ys) - content[1] > 8:
        failures.append("%s: the %s's text starts at (%d, %d), its content rect at %s" % (label, name, min(xs), min(ys),
                                                                                          content[:2]))
    return failures


def check_defaults(label, rows, channels, output, assets):
    """The default-styled label and button against the built-in skin's source."""
    failures = []
    if "could not be loaded" in output:
        failures.append("%s: %s" % (label, re.findall(r".*could not be loaded.*", output)[:3]))
    if "GUIDefaults: skin GameSkin label label button button" not in output:
        failures.append("%s: the default skin: %s" % (label, re.findall(r"GUIDefaults: skin.*", output)))
        return failures
    skin, pngs = builtin_skin(assets)
    button, label_style = skin["m_button"], skin["m_label"]
    border = button["m_Border"]["m_Left"]
    colours = slice_colours(pngs[button["m_Normal"]["m_Background"]["id"]], border)
    failures += check_cells(label, rows, channels, "default button", DEFAULT_BUTTON, colours, BACKGROUND, border)
    inner = (DEFAULT_BUTTON[0] + border, DEFAULT_BUTTON[1] + border, DEFAULT_BUTTON[2] - 2 * border,
             DEFAULT_BUTTON[3] - 2 * border)
    failures += check_text(label, rows, channels, "default button", inner, dict(button, m_Padding={
        k: button["m_Padding"][k] - border for k in ("m_Left", "m_Right", "m_Top", "m_Bottom")}), colours[1], True)
    if label_style["m_Normal"]["m_Background"] is not None:
        failures.append("%s: the skin's label has a background; the check expects none" % label)
    failures += check_text(label, rows, channels, "default label", DEFAULT_LABEL, label_style, BACKGROUND, False)
    return failures


def check(player, data, work, option, scenario, assets):
    label = option or "default"
    shot, output = run_player(player, data, work, option, "guiscene", FRAMES, ["-scenario", scenario])
    if shot is None:
        return ["%s: %s" % (label, output)]
    with open(os.path.join(work, "guiscene%s.log" % option), "w") as log:
        log.write(output)
    failures = check_log(label, output) + check_pass(label, output) + check_depths(label, output)
    failures += check_modal(label, output)
    width, height, channels, rows = read_png(shot)
    failures += check_cells(label, rows, channels, "window", WINDOW, WINDOW_COLOURS, BACKGROUND)
    # The last press is held on the button; the toggle is on, the mouse off it.
    failures += check_cells(label, rows, channels, "button", in_window(BUTTON), BUTTON_COLOURS["active"],
                            WINDOW_COLOURS[1])
    failures += check_cells(label, rows, channels, "toggle", in_window(TOGGLE), TOGGLE_COLOURS[True],
                            WINDOW_COLOURS[1])
    failures += check_clipped(label, rows, channels)
    failures += check_transform(label, rows, channels, output)
    failures += check_ink(label, rows, channels, width, height)
    failures += check_defaults(label, rows, channels, output, assets)
    if failures:
        failures.append("%s output:\n%s" % (label, output[-3000:]))
    return failures


def add_scene(sources, script):
    def add_camera(data):
        quiet_demo(data)
        data["objects"] += [
            {"id": 990, "class": "GameObject", "fields": {
                "m_Name": "GUI Camera", "m_IsActive": True, "m_Tag": 5,
                "m_Component": [{"first": 4, "second": {"id": 991}}, {"first": 20, "second": {"id": 992}},
                                {"first": 114, "second": {"id": 993}}, {"first": 114, "second": {"id": 994}},
                                {"first": 114, "second": {"id": 995}}, {"first": 114, "second": {"id": 996}},
                                {"first": 114, "second": {"id": 997}}, {"first": 114, "second": {"id": 998}},
                                {"first": 114, "second": {"id": 999}}, {"first": 114, "second": {"id": 989}},
                                {"first": 114, "second": {"id": 988}}]}},
            {"id": 991, "class": "Transform", "fields": {"m_GameObject": {"id": 990},
                                                          "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
            {"id": 992, "class": "Camera", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True, "m_ClearFlags": 2,
                "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
                "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
                "m_CullingMask": {"m_Bits": 0}}},
            {"id": 993, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 990}}},
            {"id": 994, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 994}}},
        ] + [{"id": 995 + i, "class": "MonoBehaviour", "fields": {
                 "m_GameObject": {"id": 990}, "m_Enabled": True,
                 "m_Script": {"file": "sharedassets0.assets", "id": 995}, "depth": depth}}
             for i, depth in enumerate(DEPTHS)] + [
            {"id": 997, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 997}}},
            {"id": 998, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 998}}},
            {"id": 999, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 999}}},
            {"id": 989, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 989}}},
            {"id": 988, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": 990}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": 988}}}]

    edit_json(os.path.join(sources, "mainData.json"), add_camera)
    add_script(sources, 990, "GUIScene", "GUISceneCheck", script)
    add_script(sources, 994, "GUIPass", "GUISceneCheck", os.path.join(os.path.dirname(script), "GUIPass.cs"))
    add_script(sources, 995, "GUIDepth", "GUISceneCheck", os.path.join(os.path.dirname(script), "GUIDepth.cs"))
    add_script(sources, 997, "GUITransform", "GUISceneCheck",
               os.path.join(os.path.dirname(script), "GUITransform.cs"))
    add_script(sources, 998, "GUIModal", "GUISceneCheck", os.path.join(os.path.dirname(script), "GUIModal.cs"))
    add_script(sources, 999, "GUIDefaults", "GUISceneCheck",
               os.path.join(os.path.dirname(script), "GUIDefaults.cs"))
    add_script(sources, 989, "GUIFocus", "GUISceneCheck", os.path.join(os.path.dirname(script), "GUIFocus.cs"))
    add_script(sources, 988, "GUIControls", "GUISceneCheck", os.path.join(os.path.dirname(script), "GUIControls.cs"))


# The focus run: GUIFocus.cs alone (the other behaviours switched off) names
# five controls; these take keyboard focus, in order. A passive control and
# one requested while the GUI is disabled lie between them and are skipped.
FOCUSABLE = ["one", "two", "three"]
# Key strokes: "tab", "shift tab", and "f", which focuses "three" by name.
FOCUS_KEYS = ["tab", "tab", "tab", "tab", "shift tab", "shift tab", "f", "tab", "shift tab", "shift tab"]


def focus_scenario():
    lines, at = ["0 activate"], 4
    for stroke in FOCUS_KEYS:
        keys = ['"left shift"', "tab"] if stroke == "shift tab" else [stroke]
        for key in keys:
            lines.append("%d key-down %s" % (at, key))
            at += 1
        for key in reversed(keys):
            lines.append("%d key-up %s" % (at, key))
            at += 1
        at += 1
    return lines + ["%d quit" % (at + 40)]


def expected_focus():
    """The focused names the Tab rules give, starting from none: forward takes
    the control after the focused one, or the first when there is none after
    it (or nothing is focused); backward the one before it, or the last."""
    focused, names = None, [""]
    for stroke in FOCUS_KEYS:
        if stroke == "f":
            focused = FOCUSABLE.index("three")
        elif stroke == "tab":
            focused = focused + 1 if focused is not None and focused + 1 < len(FOCUSABLE) else 0
        else:
            focused = focused - 1 if focused is not None and focused > 0 else len(FOCUSABLE) - 1
        if FOCUSABLE[focused] != names[-1]:
            names.append(FOCUSABLE[focused])
    return names


def check_focus(player, data, work):
    scenario = os.path.join(work, "focus-scenario.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(focus_scenario()) + "\n")
    os.environ["VELTO_GUI_FOCUS"] = "1"
    try:
        shot, output = run_player(player, data, work, "", "guifocus", FRAMES, ["-scenario", scenario])
    finally:
        del os.environ["VELTO_GUI_FOCUS"]
    if shot is None:
        return ["focus: %s" % output]
    with open(os.path.join(work, "guifocus.log"), "w") as log:
        log.write(output)
    got = re.findall(r"GUIFocus: frame \d+ focused '([^']*)'", output)
    if got != expected_focus():
        return ["focus: Tab and shift Tab gave %s, expected %s\n%s" % (got, expected_focus(), output[-3000:])]
    return []


# The controls run: GUIControls.cs alone, with the built-in skin.
TOOLBAR = (40, 400, 300, 40)
GRID = (40, 460, 200, 100)
REPEAT = (40, 600, 140, 40)
TOOLBAR_COUNT, GRID_COUNT, GRID_COLUMNS = 3, 4, 2
# Scenario refreshes the repeat button is held (two to a frame).
REPEAT_HELD = 10


def margins(style):
    m = style["m_Margin"]
    return m["m_Left"], m["m_Right"], m["m_Top"], m["m_Bottom"]


def grid_rects(position, count, columns, style, first, mid, last):
    """The cells of a button grid: the element size from the position less
    the gaps between neighbours' margins, then the cells laid out row by row
    with x and the width rounded."""
    rows = count // columns + (1 if count % columns else 0)
    if columns < 2:
        horizontal = 0
    elif columns == 2:
        horizontal = max(margins(first)[1], margins(last)[0])
    else:
        horizontal = (max(margins(first)[1], margins(mid)[0]) + max(margins(mid)[1], margins(last)[0]) +
                      max(margins(mid)[0], margins(mid)[1]) * (columns - 3))
    vertical = max(margins(style)[2], margins(style)[3]) * (rows - 1)
    width = style["m_FixedWidth"] or (position[2] - horizontal) / columns
    height = style["m_FixedHeight"] or (position[3] - vertical) / rows
    rects, x, y, column = [], position[0], position[1], 0
    current = first if count > 1 else style
    for i in range(count):
        left = mround(x)
        rects.append((left, y, mround(x + width) - left, height))
        following = last if i == count - 2 else mid
        x += width + max(margins(current)[1], margins(following)[0])
        current = following
        column += 1
        if column == columns:
            column, x = 0, position[0]
            y += height + max(margins(style)[2], margins(style)[3])
    return rects


def mround(v):
    """Rounding half to even, as the runtime's rounding does."""
    return float(round(v))


def nearest_cell(rects, point):
    for i, r in enumerate(rects):
        if r[0] <= point[0] < r[0] + r[2] and r[1] <= point[1] < r[1] + r[3]:
            return i
    best, found = 10000000.0, -1
    for i, r in enumerate(rects):
        nx = min(max(point[0], r[0]), r[0] + r[2])
        ny = min(max(point[1], r[1]), r[1] + r[3])
        distance = (nx - point[0]) ** 2 + (ny - point[1]) ** 2
        if distance < best:
            best, found = distance, i
    return found


def control_styles(skin):
    button = skin["m_button"]
    custom = {c["m_Name"].lower(): c for c in skin["m_CustomStyles"]}
    first, mid, last = (custom.get("button" + suffix, button) for suffix in ("left", "mid", "right"))
    return (button, first, mid, last), (button, button, button, button)


def control_presses(skin):
    """(press point, release point, which control) in GUI pixels: taps on
    toolbar cells 2, 0 and 1, a press on cell 0 released right of the
    toolbar, taps on grid cells 3 and 1, a press on cell 0 released right of
    the grid, and the repeat button held."""
    toolbar_styles, grid_styles = control_styles(skin)
    bar = grid_rects(TOOLBAR, TOOLBAR_COUNT, TOOLBAR_COUNT, *toolbar_styles)
    grid = grid_rects(GRID, GRID_COUNT, GRID_COLUMNS, *grid_styles)
    presses = [(centre(bar[i]), centre(bar[i]), "toolbar") for i in (2, 0, 1)]
    presses.append((centre(bar[0]), (TOOLBAR[0] + TOOLBAR[2] + 40, TOOLBAR[1] + 20), "toolbar"))
    presses += [(centre(grid[i]), centre(grid[i]), "grid") for i in (3, 1)]
    presses.append((centre(grid[0]), (GRID[0] + GRID[2] + 60, GRID[1] + 75), "grid"))
    presses.append((centre(REPEAT), centre(REPEAT), "repeat"))
    return presses, bar, grid


def controls_scenario(skin):
    def points(xy):
        return "%g %g" % (xy[0] / SCALE, xy[1] / SCALE)
    lines, at = ["0 activate"], 4
    for press, release, kind in control_presses(skin)[0]:
        held = REPEAT_HELD if kind == "repeat" else 2 if release == press else 4
        lines.append("%d touch-begin 1 %s" % (at, points(press)))
        if release != press:
            lines.append("%d touch-move 1 %s" % (at + 2, points(release)))
        lines.append("%d touch-end 1 %s" % (at + held, points(release)))
        at += held + 4
    return lines + ["%d quit" % (at + 40)]


def check_controls(player, data, work, skin, pngs, option):
    """The selections the cell rules give for each press and release, the
    repeat button true on every repaint while held and on its release, and
    the cells' colours in the screenshot: the selected cell in its style's
    on state, the others normal."""
    scenario = os.path.join(work, "controls-scenario.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(controls_scenario(skin)) + "\n")
    os.environ["VELTO_GUI_CONTROLS"] = "1"
    try:
        shot, output = run_player(player, data, work, option, "guicontrols", FRAMES, ["-scenario", scenario])
    finally:
        del os.environ["VELTO_GUI_CONTROLS"]
    label = "controls%s" % option
    if shot is None:
        return ["%s: %s" % (label, output)]
    with open(os.path.join(work, "guicontrols%s.log" % option), "w") as log:
        log.write(output)
    failures = []
    presses, bar, grid = control_presses(skin)
    expected = {"toolbar": [], "grid": []}
    for _, release, kind in presses:
        if kind in expected:
            expected[kind].append(nearest_cell(bar if kind == "toolbar" else grid, release))
    for kind in ("toolbar", "grid"):
        got = [int(v) for v in re.findall(r"GUIControls: frame \d+ %s (\d+)" % kind, output)]
        if got != expected[kind]:
            failures.append(label + ": the %s selected %s, expected %s" % (kind, got, expected[kind]))
    events = [(int(f), int(t), float(x), float(y)) for f, t, x, y in
              re.findall(r"GUIControls: frame (\d+) event (\d) at (\S+) (\S+)", output)]
    on_repeat = [e for e in events if inside(REPEAT, e[2], e[3])]
    downs = [e[0] for e in on_repeat if e[1] == 0]
    ups = [e[0] for e in on_repeat if e[1] == 1]
    repeats = [(int(f), int(t)) for f, t in re.findall(r"GUIControls: frame (\d+) repeat (\d+)", output)]
    if len(downs) != 1 or len(ups) != 1:
        failures.append(label + ": the repeat button saw presses %s and releases %s" % (downs, ups))
    else:
        want = [(f, 7) for f in range(downs[0], ups[0])] + [(ups[0], 1)]
        if repeats != want or ups[0] - downs[0] < REPEAT_HELD // 2 - 1:
            failures.append(label + ": the repeat button reported %s, expected %s" % (repeats, want))
    width, height, channels, rows = read_png(shot)
    toolbar_styles, grid_styles = control_styles(skin)
    for kind, rects, styles, selected in (("toolbar", bar, toolbar_styles[1:], expected["toolbar"][-1]),
                                          ("grid", grid, grid_styles[1:], expected["grid"][-1])):
        for i, rect in enumerate(rects):
            style = styles[0] if i == 0 else styles[2] if i == len(rects) - 1 else styles[1]
            state = style["m_OnNormal" if i == selected else "m_Normal"]
            _, middle = slice_colours(pngs[state["m_Background"]["id"]], 4)
            at = (int(rect[0]) + 4 + 2, int(rect[1] + rect[3] / 2))
            got = pixel(rows, channels, *at)
            if not near(got, middle):
                failures.append(label + ": %s cell %d at %s is %s, expected %s (%s)" %
                                (kind, i, at, got, middle, "selected" if i == selected else "normal"))
    if failures:
        failures.append("%s output:\n%s" % (label, output[-3000:]))
    return failures


def main():
    databuild, player, assets, script, work = sys.argv[1:6]
    data, refusal = build_data(databuild, assets, work, lambda sources: add_scene(sources, script))
    if data is None:
        print(refusal)
        return 1
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        out.write("\n".join(scenario_lines()) + "\n")
    failures = []
    for option in ("", "-gles2"):
        failures += check(player, data, work, option, scenario, assets)
    failures += check_focus(player, data, work)
    skin, pngs = builtin_skin(assets)
    for option in ("", "-gles2"):
        failures += check_controls(player, data, work, skin, pngs, option)
    for failure in failures:
        print(failure)
    print("GUI scene: %s" % ("%d failures" % len(failures) if failures else
                             "taps, states, cells and clipping as worked out here on both devices"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
