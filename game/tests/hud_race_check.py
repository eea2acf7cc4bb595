#!/usr/bin/env python3
"""The race HUD by taps alone on the bare shipped Data folder (the player
with no -datafolder, -seed 1, the standard device, -audiowav), for a
stored player (saved_players.py, the game's own save format), through
scenarios/hud.txt: the title, MORE, TUTORIAL, the race on the tutorial
course. Held to the shown logs (what each screenshot's frame drew), the
generators' course list, the log, the mix and the preferences:

- the tutorial's hints: each hint zone of the course list (jump, boost,
  spin, info, in course order) stops the race with its panel before the
  scenario's tap for it (the log gives the frame each shows at); the
  picture of its kind and the OK and OFF buttons show (the jump's and the
  info's screenshots); OK resumes the first three, the info hint shows
  the player's names ("Riding as" and both, by HintPanel's texts) and
  OFF dismisses it; no hint tap reaches the touch zones under its buttons
  (the results count no boost, flip or crash, and no jump below).

- running: the pause button's icon at the view's top left,
  the boost meter's fill; no pause panel.
- a tap on the pause button (in the band above the touch zones) pauses:
  the panel and the play icon show, the log says so, and no jump follows;
  the music is silent for the pause (every sample 0) and sounds before it.
- a second tap resumes: the panel goes, the pause icon is back.
- the start sign under the pause (scenarios/hud-countdown.txt, a race
  paused while its sign counts): the sign shows before the pause, not
  under the pause panel, and again once resumed.
- the finish: the final time shows, the results' clock panel and status
  row show, the live time's panel is gone with the live time, and the one
  time format holds: the final time's text is the
  text of the best the preferences now keep for the tutorial (read as the
  profile reads it back, rounded to hundredths), by Python's format.

    hud_race_check.py --player PLAYER --data DATA --source SOURCE --work WORK
"""

import json
import os
import re
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
import clip_finder  # noqa: E402
import saved_players  # noqa: E402
import shown_log  # noqa: E402
from first_frame_check import read_png_pixels  # noqa: E402
from lzma_check import time_text  # noqa: E402  (the one time format)
from play_check import run_shipped, shipped_arguments, stored_best_times  # noqa: E402

SCENARIO = os.path.join(HERE, "scenarios", "hud.txt")
COUNTDOWN_SCENARIO = os.path.join(HERE, "scenarios", "hud-countdown.txt")
COUNTS = ("Count3", "Count2", "Count1", "CountGo")   # the start sign's sprites
TOLERANCE = 6                  # per channel: the rasteriser's rounding of flat colours
TUTORIAL = 10
PLAYER = -5
REFRESH_RATE = 60.0            # the virtual clock's refreshes a second
CLICK_FRAMES = 20              # the button's click may still sound this long after the pause's tap
MUSIC_LEVEL = 0.05             # the music's peak before the pause
CORNER = (0, 0, 50, 50)        # the view's top left, in the standard device's pixels: the pause button's place
FINAL_TIME_PIECE = "final-time"   # the final time's text
FINAL_TIME = re.compile(r"FinalTimeLabel: shows (\S+)")
PAUSE_LINES = re.compile(r"PauseButton: (paused|resumed)")
LOADED = re.compile(r"SceneLoader: loaded (\S+)")
JUMPS = re.compile(r"AchievementService: jumps (\d+)")
# Each screenshot: the pieces whose sprites must show (drawn over at least
# that many pixels at the standard device's half a design pixel) and
# those that must not; the final time is a text, found by its colour.
HINT_SHOWN = {"hint-resume": 600, "hint-dismiss": 600}
SHOTS = {
    "hint-jump.png": (dict(HINT_SHOWN, **{"hint-Jump": 2000}), ("pause-panel", "hint-Info")),
    "hint-info.png": (dict(HINT_SHOWN, **{"hint-Info": 2000}), ("pause-panel", "hint-Jump")),
    "running.png": ({"pause": 200, "boost-fill": 60}, ("pause-panel", "play", "hint-resume")),
    "paused.png": ({"pause-panel": 4000, "play": 200}, ("pause",)),
    "resumed.png": ({"pause": 200, "boost-fill": 60}, ("pause-panel", "play")),
    "results.png": ({"final-time": 40, "results-clock": 1000, "results-status": 1000, "results-share": 600},
                    ("hint-resume", "TimerPanel")),
}
HINT_LINE = re.compile(r"^HintPanel: (?:hint (\w+) at frame (\d+)|(resumed)|(hints dismissed)|info (.*))$", re.M)
RESULTS_LINE = re.compile(r"^RunResults: shows (CRASHES \d+, BOOSTS \d+, FLIPS \d+)$", re.M)
HINT_PANEL = os.path.join(ROOT, "game", "scripts", "Hud", "HintPanel.cs")


def frame_of(line, scenario):
    """The frame of the scenario's line whose comment holds `line`."""
    with open(scenario, encoding="utf-8") as f:
        return [int(row.split()[0]) for row in f if line in row and not row.startswith("#")]


def final_time_colour():
    """The final time's text colour."""
    with open(os.path.join(ROOT, "game", "generators", "race_hud.py"), encoding="utf-8") as f:
        return tuple(int(v) for v in re.search(r"FINAL_TIME_COLOUR = \((\d+), (\d+), (\d+)\)", f.read()).groups())


def count(path, colour, box=None):
    """The pixels of `colour` in the screenshot, or in its `box` (x0, y0, x1, y1) of pixels."""
    pixels = read_png_pixels(path)
    x0, y0, x1, y1 = box or (0, 0, pixels.shape[1], pixels.shape[0])
    near = numpy.abs(pixels[y0:y1, x0:x1, :3].astype(numpy.int16) - numpy.array(colour, dtype=numpy.int16))
    return int(numpy.count_nonzero((near <= TOLERANCE).all(axis=2)))


def shot_failures(folder, shots=None):
    """Each screenshot's pieces shown and absent (SHOTS unless given), by its shown log."""
    failures = []
    for shot, (shown, absent) in sorted((SHOTS if shots is None else shots).items()):
        path = os.path.join(folder, shot)
        if not os.path.exists(path):
            failures.append("no screenshot %s" % shot)
            continue
        lines = shown_log.of_shot(path) or []
        width, height = shown_log.png_size(path)
        for piece, least in sorted(shown.items()):
            if piece == FINAL_TIME_PIECE:
                got = count(path, final_time_colour())
                if got < least:
                    failures.append("%s: the final time's colour shows %d pixels, not %d or more" % (shot, got, least))
                continue
            got = sum(shown_log.area(entry, width, height) for entry in shown_log.of_sprite(lines, piece))
            if got < least:
                failures.append("%s: %s is drawn over %d pixels, not %d or more" % (shot, piece, got, least))
        # The pause button is held at the view's top left, in the band above the touch zones.
        x0, y0, x1, y1 = CORNER
        for piece in ("pause", "play"):
            for entry in shown_log.of_sprite(lines, piece) if piece in shown else ():
                x, y, w, h = entry["rect"]
                if x < x0 or y < y0 or x + w > x1 or y + h > y1:
                    failures.append("%s: the %s icon is drawn at %s, outside the view's top left corner %s" % (
                        shot, piece, entry["rect"], CORNER))
        for piece in absent:
            found = shown_log.of_sprite(lines, piece)
            if found:
                failures.append("%s: %s is drawn: %s" % (shot, piece, shown_log.describe(found[0])))
    return failures


def info_text(player):
    """The info hint's label for the player, by HintPanel's three texts."""
    with open(HINT_PANEL, encoding="utf-8") as f:
        source = f.read()
    before, between, after = (re.search(r'const string %s = "([^"]*)";' % name, source).group(1)
                              for name in ("LabelBefore", "LabelBetween", "LabelAfter"))
    return before + player["name"] + between + player["subtitle"] + after


def hint_failures(output, source, player):
    """The course list's hints shown in order, each before its tap; OK
    resumes the first three, the info hint names the player and OFF
    dismisses it."""
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == TUTORIAL)
    kinds = [i["name"][len("Hint"):] for i in sorted(course["items"], key=lambda i: i["x"]) if i["kind"] == "hint"]
    if len(kinds) != 4:
        return ["the course list places the hints %s, not jump, boost, spin and info" % kinds]
    want = []
    for kind in kinds[:-1]:
        want += [("hint", kind), ("resumed",)]
    want += [("hint", kinds[-1]), ("info", info_text(player)), ("dismissed",)]
    got, failures = [], []
    for match in HINT_LINE.finditer(output):
        kind, frame, resumed, dismissed, info = match.groups()
        if kind:
            got.append(("hint", kind))
            tap = frame_of("the %s hint's" % kind.lower(), SCENARIO)
            if len(tap) != 1 or tap[0] <= int(frame):
                failures.append("the %s hint showed at frame %s, not before its tap %s (retime scenarios/hud.txt)" % (
                    kind, frame, tap))
        else:
            got.append(("resumed",) if resumed else ("dismissed",) if dismissed else ("info", info))
    if got != want:
        failures.append("the hints went %s, not %s" % (got, want))
    shown = RESULTS_LINE.findall(output)
    if shown != ["CRASHES 0, BOOSTS 0, FLIPS 0"]:
        failures.append("the results show %s: a hint tap reached the touch zones" % shown)
    return failures


def mix_failures(path):
    """The music sounds before the pause and not a sample sounds while paused."""
    pause, resume = frame_of("the pause button", SCENARIO)
    rate, samples = clip_finder.read_float_wav(path)

    def window(first, last):
        return samples[int(first / REFRESH_RATE * rate):int(last / REFRESH_RATE * rate)]

    failures = []
    before = window(pause - 60, pause - 5)
    if not len(before) or abs(before).max() < MUSIC_LEVEL:
        failures.append("the mix: no music before the pause (peak %.4f)" % (abs(before).max() if len(before) else 0))
    held = window(pause + CLICK_FRAMES, resume - 2)
    loud = abs(held).max() if len(held) else 1.0
    if loud != 0.0:
        failures.append("the mix: the pause is not silent (peak %.6f between frames %d and %d)" % (
            loud, pause + CLICK_FRAMES, resume - 2))
    return failures


# The start sign's screenshots: the pieces shown and absent, as SHOTS, and
# whether a count of the sign shows.
COUNTDOWN_SHOTS = {
    "countdown.png": ({"pause": 200}, ("pause-panel",)),
    "countdown-paused.png": ({"pause-panel": 4000, "play": 200}, COUNTS),
    "countdown-resumed.png": ({"pause": 200}, ("pause-panel",)),
}
COUNTING = ("countdown.png", "countdown-resumed.png")


def countdown_failures(args):
    """The race paused while its start sign counts: the sign hides under the pause panel, and shows again after."""
    folder = os.path.join(args.work, "countdown")
    os.makedirs(folder, exist_ok=True)
    sandbox = os.path.join(folder, "sandbox")
    saved_players.write(sandbox, [{"id": PLAYER, "name": "Kestrel", "subtitle": "Peak", "progress": 0}], PLAYER)
    with open(COUNTDOWN_SCENARIO, encoding="utf-8") as f:
        frames = max(int(line.split()[0]) for line in f if line.strip() and not line.startswith("#")) + 2
    code, output = run_shipped(args, COUNTDOWN_SCENARIO, frames, sandbox, folder=folder)
    failures = ["the start sign's run: the player exited %d" % code] if code else []
    if PAUSE_LINES.findall(output) != ["paused", "resumed"]:
        failures.append("the start sign's run: the pause taps logged %s, not a pause and a resume" %
                        PAUSE_LINES.findall(output))
    failures += shot_failures(folder, COUNTDOWN_SHOTS)
    for shot in COUNTING:
        path = os.path.join(folder, shot)
        if os.path.exists(path) and not any(shown_log.of_sprite(shown_log.of_shot(path) or [], count)
                                            for count in COUNTS):
            failures.append("%s: the start sign shows no count" % shot)
    return failures


def main():
    args = shipped_arguments(__doc__, [("--source", {"required": True})])
    sandbox = os.path.join(args.work, "sandbox")
    player = {"id": PLAYER, "name": "Kestrel", "subtitle": "Peak", "progress": 0}
    saved_players.write(sandbox, [player], PLAYER)
    with open(SCENARIO, encoding="utf-8") as f:
        frames = max(int(line.split()[0]) for line in f if line.strip() and not line.startswith("#")) + 2
    mix = os.path.join(args.work, "mix.wav")
    code, output = run_shipped(args, SCENARIO, frames, sandbox, options=["-audiowav", mix])
    failures = ["the player exited %d" % code] if code else []
    failures += ["a script threw: %s" % line for line in output.splitlines() if "Exception" in line]
    failures += ["a sprite was missing: %s" % line for line in output.splitlines() if "sprite not found" in line]
    if "Race" not in LOADED.findall(output):
        failures.append("TUTORIAL loaded no race (loads %s)" % LOADED.findall(output))
    if PAUSE_LINES.findall(output) != ["paused", "resumed"]:
        failures.append("the pause taps logged %s, not a pause and a resume" % PAUSE_LINES.findall(output))
    if JUMPS.findall(output) != ["0"]:
        failures.append("the run counted jumps %s: a pause or hint tap reached the jump zone" % JUMPS.findall(output))
    failures += hint_failures(output, args.source, player)
    failures += shot_failures(args.work)
    failures += mix_failures(mix)
    failures += countdown_failures(args)
    shown = FINAL_TIME.findall(output)
    times, _ = stored_best_times(sandbox)
    best = times.get(PLAYER, {}).get(TUTORIAL)
    if len(shown) != 1 or best is None:
        failures.append("the finish: final times shown %s, best stored %s" % (shown, best))
    elif shown[0] != time_text(round(best, 2)):
        failures.append("the finish showed %s, the stored best %r reads %s" % (shown[0], best, time_text(round(best, 2))))
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("race HUD: the four hints, pause, resume, the fill, the final time %s and the results' pieces shown; "
              "the pause silent" % shown[0])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
