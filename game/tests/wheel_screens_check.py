#!/usr/bin/env python3
"""The title, the menu's panel 3 and the prize wheel by taps alone, on the
bare shipped Data folder (the player with no -datafolder, no probes,
-seed 1, the standard device), held to the layouts, the places Python
put in lists/markers.json, the shown logs (what each screenshot's frame
drew), the log and the preferences file:

- scenarios/wheel.txt: Menu -> MORE (panel 3 shows its five buttons)
  -> NEWS and SUPPORT (the links panel's two fixed pages, in that
  order, not the endpoint table's) -> CLOSE (the panel gone) -> MORE -> PRIZE -> Wheel (all eight segment colours show, the
  pointer and its lamp) -> SPIN, which hides with its label (and SPIN
  again, which only a spin-again stop answers); the wheel stops on a
  segment, and the
  logged segment is one whose colour shows under the pointer (within the
  turn the wheel may still make once it counts as stopped); its
  prize is announced and the prize icon shows that kind's look; a tap on
  the icon brings the overlay: the backdrop halves what lies behind it and
  the badge of that kind shows; once it has gone the effect starts (logged,
  with that kind) and the icon counts it down (clipped from the top);
  BACK -> Menu. The load lines name Wheel and then Menu.
  The mix (clip_finder's matched filter): the pegs tick on the pointer's
  tip while the wheel runs down, and the prize's sound plays once. Run
  twice: the same screenshots and mix, byte for byte.
- scenarios/tutorial.txt: Menu -> MORE -> TUTORIAL -> Race on the
  tutorial course (mountain 10); OFF under the first hint, the jump's,
  which stopped the race before that tap: no other hint shows and the run
  finishes (its final time shown).
- scenarios/prize-unlit.txt, for a player of progress 2: PRIZE shows
  unlit (drawn at the disabled tint) and a
  tap on it still loads the wheel.
- the title with the preferences a player of progress 1, then 2, leaves
  (written by saved_players.py in the game's own save format): the
  ENDING SEEN banner at 1 and ALL GOLD at 2 (the other hidden), the four
  figures standing where the layout puts them, and the bursts' confetti
  at y 0 a little after the fall ends.

    wheel_screens_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import filecmp
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import clip_finder  # noqa: E402
from achievements_check import link_pages  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from play_check import run_shipped, shipped_arguments  # noqa: E402  (the bare player on the standard device)

SCENARIOS = os.path.join(HERE, "scenarios")
SCREENS = os.path.join(ROOT, "game", "content", "screens")
TOLERANCE = 6                  # per channel: the rasteriser's rounding of flat colours
TUTORIAL = 10
STOPPED = re.compile(r"PrizeWheel: stopped on (\S+)")
STARTED = re.compile(r"PrizeHandler: effect started: (\S+)")
LOADED = re.compile(r"SceneLoader: loaded (\S+)")
OPENED = re.compile(r"OpenURL: kept, not opened: (\S+)")
PAGES = {"web.news": "https://pages.example.invalid/news", "web.support": "https://pages.example.invalid/support"}
TITLE_FRAMES = 80              # the title's screenshot: its figures stand, the bursts' confetti flies
# The pointer's tick sounds, and the sound of each prize kind won that has one.
TICK_SOUNDS = (5, 6, 7, 8, 9)
SPIN_AGAIN = 9
PRIZE_SOUNDS = {1: 10, 2: 12, 4: 13, 5: 14, 10: 11}
TICKS_AT_LEAST = 8             # the pegs passing the tip while the wheel runs down
REFRESH_RATE = 60.0            # the virtual clock's refreshes a second
POINTER_SAMPLE = 20            # design pixels under the pointer flap's tip, on the line from its pivot to the centre
BACKDROP, BACKDROP_OBJECT = "wheel-backdrop", "wheel-overlay-backdrop"   # the prize overlay's backdrop
FIGURE_ABOVE = 20              # design pixels above a standing figure's root, inside its body


def layout(name):
    with open(os.path.join(SCREENS, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def enum_members(name):
    with open(os.path.join(ROOT, "game", "scripts", "Enums", name + ".cs"), encoding="utf-8") as f:
        return {member: int(value) for member, value in re.findall(r"(\w+)\s*=\s*(-?\d+)", f.read())}


def run(args, name, scenario, frames, sandbox, extra=(), env=None):
    """The bare player (no -datafolder) on the standard device, -seed 1, in
    a folder of its own (the scenario's screenshots land there); answers
    (exit code, log, folder)."""
    folder = os.path.join(args.work, name)
    os.makedirs(folder, exist_ok=True)
    code, output = run_shipped(args, scenario, frames, sandbox, folder=folder, options=extra, env=env)
    return code, output, folder


def last_frame(path):
    with open(path, encoding="utf-8") as f:
        return max(int(line.split()[0]) for line in f if line.strip() and not line.startswith("#"))


class Shot:
    """A screenshot read once with its shown log, addressed in design pixels."""

    def __init__(self, path, design):
        self.name = os.path.basename(path)
        self.width, self.height, self.channels, self.rows = read_png(path)
        self.sx, self.sy = self.width / float(design[0]), self.height / float(design[1])
        self.shown = shown_log.Shown(path, design)

    def at(self, x, y):
        px, py = int(x * self.sx), int(y * self.sy)
        return tuple(self.rows[py][px * self.channels:px * self.channels + 3])

    def count(self, colour):
        """The pixels of this colour (within the tolerance)."""
        found = 0
        for row in self.rows:
            for px in range(self.width):
                got = row[px * self.channels:px * self.channels + 3]
                if all(abs(g - c) <= TOLERANCE for g, c in zip(got, colour)):
                    found += 1
        return found


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


def expect_marker(shot, marker, failures, what=None):
    """The marker's sprite is what shows at its point (the shown log)."""
    if not shot.shown.shows(marker["sprite"], *marker["position"]):
        failures.append("%s: %s at %s shows %s, not its sprite" % (
            shot.name, what or marker["sprite"], marker["position"], shot.shown.what(*marker["position"])))


def drawn(shot, name):
    """The lines of the objects of that name the shot's frame drew."""
    return shown_log.drawn(shot.shown.lines, name)


def segments_under_pointer(shot, wheel):
    """The segments (1 to 8) whose colours show at the sample's radius below
    the pointer's pivot, within STOP_DRIFT degrees of the pivot's line: the
    wheel counts as stopped below 1 degree a second, and its drag (the
    layout's) lets it turn on by up to that speed over the drag."""
    cx, cy = wheel["centre"]
    px, py = wheel["pointer"]["pivot"]
    radius = (cy - py) - wheel["pointer"]["length"] - POINTER_SAMPLE
    drift = 1.0 / wheel["drag"]
    found = []
    steps = 16
    for k in range(-steps, steps + 1):
        angle = math.radians(90.0 + drift * k / steps)
        colour = shot.at(cx + radius * math.cos(angle), cy - radius * math.sin(angle))
        for i, c in enumerate(wheel["colours"]):
            if near(colour, c) and i + 1 not in found:
                found.append(i + 1)
    return sorted(found)


def wheel_run(args, markers, design, sounds, name):
    """The wheel's tour once: its failures and its folder."""
    scenario = os.path.join(SCENARIOS, "wheel.txt")
    # An endpoint table with web pages of the check's own, which NEWS and SUPPORT must not open.
    endpoints = os.path.join(args.work, name + "-endpoints.json")
    with open(endpoints, "w", encoding="utf-8") as f:
        json.dump(PAGES, f)
    code, output, folder = run(args, name, scenario, last_frame(scenario) + 2, os.path.join(args.work, name + "-box"),
                               ("-audiowav", "mix.wav"), {"VELTO_SERVICE_ENDPOINTS": endpoints})
    failures = ["%s: the player exited %d" % (name, code)] if code else []
    failures += ["%s: a script threw: %s" % (name, line) for line in output.splitlines() if "Exception" in line]
    loads = LOADED.findall(output)
    if loads[-2:] != ["Wheel", "Menu"] or "Menu" not in loads[:-2]:
        failures.append("%s: the loads were %s, not Menu ... Wheel, Menu" % (name, loads))
    shots = {}
    for shot in ("menu-more", "menu-closed", "wheel-ready", "wheel-stopped", "wheel-overlay", "wheel-after", "wheel-countdown",
                 "menu-back"):
        path = os.path.join(folder, shot + ".png")
        if not os.path.exists(path):
            failures.append("%s: no screenshot %s" % (name, shot))
            return failures, folder
        shots[shot] = Shot(path, design)
    by_sprite = {(m["level"], m["sprite"]): m for m in markers if "platform" not in m}
    menu = layout("menu")
    panel = [w["name"] for w in menu["widgets"] if w.get("group") == "menu-more"]
    for widget in panel:
        expect_marker(shots["menu-more"], by_sprite[("Menu", widget)], failures)
        # CLOSE hid the panel: none of its buttons is drawn.
        if drawn(shots["menu-closed"], widget):
            failures.append("menu-closed: %s still shows after CLOSE" % widget)
    opened = OPENED.findall(output)
    if opened != link_pages():
        failures.append("NEWS and SUPPORT opened %s, not the links panel's %s" % (opened, link_pages()))
    wheel = layout("wheel")["wheel"]
    kinds = {value: member for member, value in enum_members("PrizeKind").items()}
    for i, colour in enumerate(wheel["colours"]):
        if shots["wheel-ready"].count(colour) < 100:
            failures.append("wheel-ready: segment %d's colour %s hardly shows" % (i + 1, colour))
    for piece in ("wheel-pointer", "wheel-lamp"):
        marker = by_sprite[("Wheel", piece)]
        if piece == "wheel-lamp":
            # The lamp blinks: it shows in one of the two screenshots a blink apart at least.
            if not any(s.shown.shows(piece, *marker["position"]) for s in shots.values()
                       if s.name.startswith("wheel")):
                failures.append("the pointer's lamp shows in no screenshot of the wheel")
        else:
            expect_marker(shots["wheel-ready"], marker, failures)
    # SPIN hides with its label once spun (the prize was no spin-again).
    spin = next(w for w in layout("wheel")["widgets"] if w["name"] == "wheel-spin")
    expect_marker(shots["wheel-ready"], by_sprite[("Wheel", "wheel-spin")], failures)
    left = drawn(shots["wheel-stopped"], spin["name"]) + drawn(shots["wheel-stopped"], spin["name"] + "-label")
    if left:
        failures.append("wheel-stopped: SPIN or its label still shows after the spin: %s" % ", ".join(
            shown_log.describe(entry) for entry in left))
    stopped = [int(name.rsplit("-", 1)[1]) for name in STOPPED.findall(output)]
    started = STARTED.findall(output)
    # A spin-again segment arms the wheel for the second SPIN; any other stop is the prize.
    again = [s for s in stopped[:-1] if wheel["kinds"][s - 1] == SPIN_AGAIN]
    if not stopped or len(again) != len(stopped) - 1 or len(stopped) > 2:
        failures.append("the wheel stopped on segments %s: not a prize, after at most one spin-again" % stopped)
        return failures, folder
    segment = stopped[-1]
    kind = wheel["kinds"][segment - 1]
    # Under the pointer: the segments whose colours show on the line from the
    # flap's pivot (where its trigger sits) to the centre, past the tip, and
    # within the arc the wheel may still turn once it counts as stopped.
    for shot in ("wheel-stopped", "wheel-after"):
        under = segments_under_pointer(shots[shot], wheel)
        if segment not in under:
            failures.append("%s: the log's segment %d (%s) is not under the pointer, which shows segments %s" % (
                shot, segment, tuple(wheel["colours"][segment - 1]), under))
    if "PrizeWheel: prize announced" not in output:
        failures.append("the wheel announced no prize")
    looks = dict(wheel["icon"]["looks"])
    member = kinds[kind]
    if member not in looks:
        failures.append("the wheel stopped on kind %d (%s), which has no icon to tap" % (kind, member))
        return failures, folder
    icon_marker = by_sprite[("Wheel", "prize_" + member.lower())]
    expect_marker(shots["wheel-stopped"], icon_marker, failures, "the prize icon")
    # The countdown clips the icon from the top down: a while after the
    # effect started, its top rows are gone and its bottom rows still show.
    x, y, w, h = wheel["icon"]["rect"]
    column = [shots["wheel-countdown"].shown.shows(icon_marker["sprite"], x + w / 2.0, y + h * k / 10.0 + 2)
              for k in range(10)]
    if column[:2] != [False, False] or column[-2:] != [True, True]:
        failures.append("wheel-countdown: the prize icon's column shows its look at tenths %s: not counting down" % (
            [k for k, shown in enumerate(column) if shown],))
    badge = by_sprite[("Wheel", "prize-badge-%d" % kind)]
    expect_marker(shots["wheel-overlay"], badge, failures, "the overlay's badge")
    # The backdrop (a fade over the screen) darkens what lies behind it (the
    # same corner once the overlay has gone) by its tint as the log gives it.
    behind, corner = shots["wheel-after"].at(20, 20), shots["wheel-overlay"].at(20, 20)
    fade = shots["wheel-overlay"].shown.top(20, 20)
    tint = fade.get("colour", [1.0, 1.0, 1.0, 1.0]) if fade else [1.0, 1.0, 1.0, 1.0]
    blended = [b * (1.0 - tint[3]) + 255.0 * t * tint[3] for b, t in zip(behind, tint[:3])]
    if not shots["wheel-overlay"].shown.shows(BACKDROP, 20, 20) or tint[3] < 0.3 or not near(corner, blended):
        failures.append("wheel-overlay: at (20, 20) shows %s, %s: not %s under the backdrop's tint %s" % (
            shots["wheel-overlay"].shown.what(20, 20), corner, behind, tint))
    if drawn(shots["wheel-after"], BACKDROP_OBJECT):
        failures.append("wheel-after: the overlay's backdrop is still drawn")
    if started != [member]:
        failures.append("the effects started were %s, not the prize %s" % (started, member))
    failures += check_mix(os.path.join(folder, "mix.wav"), scenario, kind, sounds)
    return failures, folder


def scenario_frame(path, comment):
    """The frame of the scenario's line that ends with `# comment`."""
    with open(path, encoding="utf-8") as f:
        return next(int(line.split()[0]) for line in f if line.rstrip().endswith("# " + comment))


# The pegs' ticks play at half volume, often over each other and the prize
# wheel's music: each matches 0.39 and up; where none plays, 0.25 at most.
TICK_MATCH = 0.35


def check_mix(path, scenario, kind, sounds):
    """The mix, against the clips as written (sounds, their folder, by
    clip_finder's matched filter): between SPIN and the prize icon's tap
    the pegs tick (the pointer's five tick sounds, TICKS_AT_LEAST starts at
    least, a start heard as two of the alike ticks counted once), and the
    prize won plays its sound (PRIZE_SOUNDS) in that time, once."""
    if not os.path.exists(path):
        return ["no mix was written"]
    heard = clip_finder.Mix(path, sounds)
    name = {clip["value"]: n for n, clip in heard.listing.items() if clip["kind"] == "effect"}
    spin, tapped = scenario_frame(scenario, "wheel: spin"), scenario_frame(scenario, "wheel: the prize icon")
    starts = sorted(f for effect in TICK_SOUNDS
                    for f in clip_finder.find_all(name[effect], heard, (spin, tapped), TICK_MATCH))
    ticks = len([f for i, f in enumerate(starts) if i == 0 or f - starts[i - 1] > 1.0])
    failures = []
    if ticks < TICKS_AT_LEAST:
        failures.append("the mix: %d peg ticks between SPIN and the icon's tap, not %d or more" % (
            ticks, TICKS_AT_LEAST))
    if kind in PRIZE_SOUNDS:
        played = len(clip_finder.find_all(name[PRIZE_SOUNDS[kind]], heard, (spin, tapped)))
        if played != 1:
            failures.append("the mix: the prize %d's sound (effect %d) sounds %d times, not once" % (
                kind, PRIZE_SOUNDS[kind], played))
    return failures


HINT_LINES = re.compile(r"^HintPanel: hint (\w+) at frame (\d+)$", re.M)


def tutorial_run(args):
    scenario = os.path.join(SCENARIOS, "tutorial.txt")
    code, output, _ = run(args, "tutorial", scenario, last_frame(scenario) + 2, os.path.join(args.work, "tutorial-box"))
    failures = ["tutorial: the player exited %d" % code] if code else []
    failures += ["tutorial: a script threw: %s" % line for line in output.splitlines() if "Exception" in line]
    loads = LOADED.findall(output)
    if "Race" not in loads:
        failures.append("tutorial: TUTORIAL loaded no race (loads %s)" % loads)
    if "TutorialCourse" not in output:
        failures.append("tutorial: the race built no tutorial course")
    hints = HINT_LINES.findall(output)
    dismissed = [int(line.split()[0]) for line in open(scenario, encoding="utf-8") if "hint's OFF" in line]
    if hints != [("Jump", hints[0][1] if hints else "")] or "HintPanel: hints dismissed" not in output or \
            not dismissed or int(hints[0][1]) >= dismissed[0]:
        failures.append("tutorial: the hints went %s (dismissed: %s), not the jump's alone before OFF at %s" % (
            hints, "HintPanel: hints dismissed" in output, dismissed))
    if "FinalTimeLabel: shows " not in output:
        failures.append("tutorial: the run did not finish after the hints were dismissed")
    return failures


def unlit_run(args, markers, design):
    """PRIZE for a player of progress 2: unlit a second after MORE (drawn
    at the disabled tint), and still a way to the wheel."""
    sandbox = os.path.join(args.work, "unlit-box")
    saved_players.write(sandbox, [{"id": -5, "name": "Kestrel", "progress": 2}], -5)
    scenario = os.path.join(SCENARIOS, "prize-unlit.txt")
    code, output, folder = run(args, "unlit", scenario, last_frame(scenario) + 2, sandbox)
    failures = ["unlit: the player exited %d" % code] if code else []
    failures += ["unlit: a script threw: %s" % line for line in output.splitlines() if "Exception" in line]
    loads = LOADED.findall(output)
    if loads[-1:] != ["Wheel"]:
        failures.append("unlit: PRIZE at progress 2 did not load the wheel (loads %s)" % loads)
    path = os.path.join(folder, "menu-more-unlit.png")
    if not os.path.exists(path):
        return failures + ["unlit: no screenshot of the menu"]
    marker = next(m for m in markers if m["level"] == "Menu" and m["sprite"] == "menu-prize")
    with open(os.path.join(ROOT, "game", "scripts", "Screens", "MenuButton.cs"), encoding="utf-8") as f:
        unlit = tuple(float(v) for v in re.search(r"DisabledColour = new Color\(([0-9.]+)f, ([0-9.]+)f, ([0-9.]+)f, "
                                                  r"([0-9.]+)f\)", f.read()).groups())
    entry = Shot(path, design).shown.top(*marker["position"])
    if not shown_log.unlit(entry, "menu-prize", unlit):
        failures.append("unlit: PRIZE at progress 2 shows %s %s at its place, not unlit %s" % (
            shown_log.describe(entry), entry and entry.get("colour"), unlit))
    return failures


def title_runs(args, markers, design):
    """The title at progress 1 and 2, from preferences written here."""
    failures = []
    title = layout("title")
    by_sprite = {m["sprite"]: m for m in markers if m["level"] == "Title"}
    pieces = {w["name"] for w in title["widgets"]} | {label["widget"] + "-label" for label in title["labels"]}
    figures = [value["figure"] for value in title["script"]["fields"]["animations"]["list"]]
    bursts = title["script"]["fields"]["bursts"]["bursts"]
    for progress, shown, hidden in ((1, "title-variant-a", "title-variant-b"),
                                    (2, "title-variant-b", "title-variant-a")):
        sandbox = os.path.join(args.work, "title-%d-box" % progress)
        saved_players.write(sandbox, [{"id": -5, "name": "Kestrel", "progress": progress}], -5)
        name = "title-%d" % progress
        code, output, folder = run(args, name, None, TITLE_FRAMES, sandbox,
                                   ("-screenshot", os.path.join(args.work, name + ".png")))
        if code:
            failures.append("%s: the player exited %d" % (name, code))
        failures += ["%s: a script threw: %s" % (name, line) for line in output.splitlines() if "Exception" in line]
        path = os.path.join(args.work, name + ".png")
        if not os.path.exists(path):
            failures.append("%s: no screenshot" % name)
            continue
        shot = Shot(path, design)
        expect_marker(shot, by_sprite[shown], failures)
        if drawn(shot, hidden):
            failures.append("%s: %s shows at progress %d" % (name, hidden, progress))
        background = title["background"]
        for x, y, _ in figures:
            # The rider stands on its root: its body is drawn over the design pixels just above.
            body = [entry for entry in shot.shown.lines if shown_log.name(entry) not in pieces and
                    shown_log.contains(entry, shot.shown.device(x, y - FIGURE_ABOVE))]
            if not body:
                failures.append("%s: no figure stands at (%d, %d)" % (name, x, y))
        for x, y in bursts:
            area = [shot.at(x + dx, y + dy) for dx in range(-60, 61, 6) for dy in range(-80, 41, 6)]
            if all(near(c, background) for c in area):
                failures.append("%s: no confetti around the burst at (%d, %d)" % (name, x, y))
    return failures


def main():
    args = shipped_arguments(__doc__.splitlines()[0], extra=(
        ("--source", {"required": True, "help": "the builder source folder (its lists/markers.json)"}),))
    with open(os.path.join(args.source, "lists", "markers.json"), encoding="utf-8") as f:
        listing = json.load(f)
    markers, design = listing["markers"], listing["design"]
    failures = []
    sounds = os.path.join(args.source, "Audio")      # the clips the mix is matched against
    first, first_folder = wheel_run(args, markers, design, sounds, "wheel-1")
    failures += first
    second, second_folder = wheel_run(args, markers, design, sounds, "wheel-2")
    failures += [f for f in second if f not in first]
    for shot in sorted(n for n in os.listdir(first_folder) if n.endswith((".png", ".wav"))):
        other = os.path.join(second_folder, shot)
        if not os.path.exists(other) or not filecmp.cmp(os.path.join(first_folder, shot), other, shallow=False):
            failures.append("the second run's %s differs from the first's" % shot)
    failures += tutorial_run(args)
    failures += unlit_run(args, markers, design)
    failures += title_runs(args, markers, design)
    if failures:
        print("\n".join(failures) + "\n(the logs: %s)" % args.work)
        return 1
    print("the title's banners, panel 3 and the wheel held by taps")
    return 0


if __name__ == "__main__":
    sys.exit(main())
