#!/usr/bin/env python3
"""The main menu's settings panel and touch marker on the shipped Data
folder, by taps (game/tests/scenarios/settings.txt), no probes, -seed 1,
the standard device; held to outside oracles:
- the mix (-audiowav), by clip_finder's matched filter against the clips
  as written: a menu button's click (effect 0) sounds after each tap
  while sound is on and not while it is off, the switches' forced click
  (effect 2) sounds at every switch tap; the menu's piece is gone while
  MUSIC is off and back after it is on;
- a screenshot while a touch is held on the menu shows the touch marker
  at the touch's design point (the shown log); the settings panel's
  screenshot shows its panels and labels, the switches' on icons and not
  their off ones;
- in the race a held touch draws no marker (the whole-game scenario's
  taps to the ride, then a touch held on the jump zone);
- the choice outlives the game: music off, the game killed at once (the
  switch's store logged), the preferences file holds the music switch's
  key at 0, and the next start's title plays no music, where a fresh
  start's title does.
Each run is made twice; the screenshots must be the same bytes.
"""

import argparse
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import clip_finder  # noqa: E402
import content_check  # noqa: E402  (the screenshot check)
import game_run  # noqa: E402
import shown_log  # noqa: E402
import play_check  # noqa: E402  (the whole-game scenario up to the ride)

SCENARIO = os.path.join(HERE, "scenarios", "settings.txt")
MENU = os.path.join(ROOT, "game", "content", "screens", "menu.json")
SOUND_LITERALS = os.path.join(ROOT, "game", "scripts", "Sound", "Literals.cs")
DEVICE = {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"}
REFRESH_RATE = 60
CLICK, SWITCH = "Effect00", "Effect02"        # a menu button's click, the switches' forced click
# A tap may play the click and the switch's click at once, over the menu's
# music: each matches the mix at about a half; a clip not played, under 0.1.
EFFECT_MATCH = 0.3
EFFECT_WINDOW = 12                            # refreshes after a tap in which its effect must (not) sound
MUSIC_LEVEL, MUSIC_GONE = 0.5, 0.05            # the piece's gain in the mix: playing, and gone
MENU_MUSIC, TITLE_MUSIC = "Menu", "Title"   # the menu plays music kind 5, the title kind 6
EVENT = re.compile(r"^(\d+)\s+(tap|touch-begin|screenshot)\s+(.*?)\s*#\s*(.+)$", re.M)
KILL_FRAMES = 1500                            # the kill run: past the music switch's first tap
TITLE_FRAMES = 420                            # the restart: the title and its music, nothing tapped
MARKER = "touch-marker"                       # the touch marker's sprite (generators/persistent.py)
STANDARD_PLATFORM = "1x"                      # the standard device's sprites
RACE_TOUCH = (400, 160)                       # key-window points: the race's jump zone
RACE_TOUCH_AFTER = 400                        # refreshes from the ride's tap to the held touch: the race runs


def events():
    """The scenario's taps and screenshots: (refresh, kind, arguments, what the comment says)."""
    with open(SCENARIO, encoding="utf-8") as f:
        return [(int(m.group(1)), m.group(2), m.group(3).split(), m.group(4)) for m in EVENT.finditer(f.read())]


def literal(name):
    with open(SOUND_LITERALS, encoding="utf-8") as f:
        return re.search(r'const string %s = "([^"]+)"' % name, f.read()).group(1)


def play(args, sandbox, frames, scenario=None, wav=None):
    options = ["-seed", "1"] + (["-audiowav", wav] if wav else [])
    code, output = game_run.run_player(args, args.data, sandbox, frames, scenario=scenario, env=DEVICE,
                                       options=options, timeout=600)
    with open(os.path.join(os.path.dirname(sandbox), os.path.basename(sandbox) + ".log"), "w") as f:
        f.write(output)
    failures = ["exit %d" % code] if code != 0 else []
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    return failures, output


def check_effects(heard):
    """Each tap's effects: the click after a button tap while sound is on,
    never while it is off; the forced click after every switch tap."""
    failures = []
    for refresh, kind, _, what in events():
        if kind != "tap" or "[" not in what:
            continue
        wants = dict(part.split("=") for part in what[what.index("[") + 1:what.index("]")].split(","))
        for clip, want in sorted(wants.items()):
            found = clip_finder.find_clip(clip, heard, (refresh, refresh + EFFECT_WINDOW), EFFECT_MATCH)
            if want == "on" and found is None:
                failures.append("refresh %d (%s): %s is not heard" % (refresh, what, clip))
            if want == "off" and found is not None:
                failures.append("refresh %d (%s): %s sounds at refresh %.1f" % (refresh, what, clip, found))
    return failures


def music_level(heard, start, name):
    """The named piece's gain in the mix from a refresh on (0 when it is not found)."""
    found, _, gain = clip_finder.music_at(heard, start, [name])
    return gain if found else 0.0


def check_music(finder):
    """The menu's music between the music switch's taps: gone while off, back when on."""
    taps = [refresh for refresh, kind, _, what in events() if kind == "tap" and what.startswith("music")]
    if len(taps) != 2:
        return ["the scenario has %d music switch taps, not an off and an on" % len(taps)]
    failures = []
    # Listened to clear of the switches' clicks: a click in the excerpt hides the music from the match.
    for start, heard in ((taps[0] - 30, True), (taps[0] + 30, False), (taps[1] - 40, False),
                         (taps[1] + 30, True)):
        level = music_level(finder, start, MENU_MUSIC)
        if heard and level < MUSIC_LEVEL or not heard and level > MUSIC_GONE:
            failures.append("the menu music at refresh %d is %.4f, %s" % (
                start, level, "not heard" if heard else "heard while the switch is off"))
    return failures


def check_marker(path, point):
    """The touch marker is what shows at the touch's design point."""
    shown = shown_log.Shown(path, (960, 640))
    if not shown.shows(MARKER, *point):
        return ["%s: at the touch %s shows %s, not the touch marker" % (
            os.path.basename(path), point, shown.what(*point))]
    return []


def check_panel(path):
    """The settings panel open: its pieces and labels, the on icons and not the off ones."""
    with open(MENU, encoding="utf-8") as f:
        layout = json.load(f)
    hidden = {"menu-sound-off", "menu-music-off"}
    shown = {w["name"] for w in layout["widgets"] if w.get("group") == "menu-settings"} - hidden
    panel = dict(layout, widgets=[dict(w, group=None) for w in layout["widgets"] if w["name"] in shown],
                 labels=[l for l in layout["labels"] if l["widget"] in shown])
    panel.pop("background")
    failures = content_check.check_screenshot(path, dict(panel, script={"fields": {}}, scripts=[]), (960, 640),
                                              STANDARD_PLATFORM)
    shown = shown_log.Shown(path, (960, 640))
    for name in hidden:
        x, y, w, h = next(w["rect"] for w in layout["widgets"] if w["name"] == name)
        entry = shown.top(x + content_check.FILL_INSET, y + h / 2)
        if entry is not None and shown_log.name(entry) == name:
            failures.append("%s: the off icon %s shows while its switch is on" % (os.path.basename(path), name))
    return failures


def mix_run(args, work, run):
    folder = os.path.join(work, "mix-%d" % run)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sandbox = os.path.join(folder, "sandbox")
    game_run.sandbox_documents(sandbox)
    wav = os.path.join(folder, "mix.wav")
    last = max(refresh for refresh, _, _, _ in events())
    scenario = os.path.join(folder, "settings.txt")
    with open(SCENARIO, encoding="utf-8") as f:
        # The screenshots land in the run's folder.
        text = re.sub(r"screenshot (\S+)", lambda m: "screenshot " + os.path.join(folder, m.group(1)), f.read())
    with open(scenario, "w", encoding="utf-8") as f:
        f.write(text)
    failures, output = play(args, sandbox, last + 60, scenario, wav)
    if not os.path.exists(wav):
        return failures + ["no mix was written"], {}
    heard = clip_finder.Mix(wav, os.path.join(args.source, "Audio"))
    failures += check_effects(heard)
    failures += check_music(heard)
    title = music_level(heard, 230, TITLE_MUSIC)
    if title < MUSIC_LEVEL:
        failures.append("a fresh start's title music is %.4f, not heard" % title)
    shots = {}
    for refresh, kind, arguments, what in events():
        if kind != "screenshot":
            continue
        path = os.path.join(folder, arguments[0])
        if not os.path.exists(path):
            failures.append("no screenshot %s" % arguments[0])
            continue
        with open(path, "rb") as f:
            shots[arguments[0]] = f.read()
        if what.startswith("touch held"):
            touch = next(a for r, k, a, _ in events() if k == "touch-begin")
            failures += check_marker(path, (2 * float(touch[1]), 2 * float(touch[2])))
        elif what.startswith("settings open"):
            failures += check_panel(path)
    return failures, shots


def race_run(args, work):
    """A touch held in the race: its frame draws no touch marker."""
    folder = os.path.join(work, "race")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    scenario, _ = play_check.scenario(folder)
    with open(scenario, encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if not line.startswith("every")]
    ride = int(re.search(r"^(\d+)\s+tap .*# mountains: ride$", "\n".join(lines), re.M).group(1))
    at = ride + RACE_TOUCH_AFTER
    shot = os.path.join(folder, "race-touch.png")
    lines += ["%d touch-begin 1 %d %d" % (at, RACE_TOUCH[0], RACE_TOUCH[1]), "%d screenshot %s" % (at + 10, shot),
              "%d touch-end 1 %d %d" % (at + 20, RACE_TOUCH[0], RACE_TOUCH[1])]
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    sandbox = os.path.join(folder, "sandbox")
    game_run.sandbox_documents(sandbox)
    failures, output = play(args, sandbox, at + 30, scenario)
    if "SceneLoader: loaded Race" not in output:
        failures.append("the race did not load")
    if not os.path.exists(shot):
        return failures + ["no race screenshot"]
    marked = [entry for entry in shown_log.Shown(shot, (960, 640)).lines if entry.get("sprite") == MARKER]
    if marked:
        failures.append("a touch held in the race draws the touch marker: %s" % shown_log.describe(marked[0]))
    return ["race: " + f for f in failures]


def kill_run(args, work):
    """Music off, killed as the switch's choice is stored; the next start's title is silent."""
    folder = os.path.join(work, "kill")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sandbox = os.path.join(folder, "sandbox")
    game_run.sandbox_documents(sandbox)
    key = literal("MusicOnKey")
    taps = [(r, k, a, w) for r, k, a, w in events() if r <= [r for r, k, _, w in events()
                                                               if k == "tap" and w.startswith("music")][0]]
    scenario = os.path.join(folder, "kill.txt")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("0 activate\n" + "".join("%d %s %s\n" % (r, k, " ".join(a)) for r, k, a, _ in taps
                                         if k == "tap"))
    stored = "SoundManager: stored %s 0" % key
    environment = dict(DEVICE)
    killed, lines = game_run.run_until_killed(args, args.data, sandbox, KILL_FRAMES, lambda line: stored in line,
                                              options=("-seed", "1", "-scenario", scenario), env=environment)
    failures = [] if killed else ["the kill run ended before it logged %r" % stored]
    try:
        with open(game_run.preferences_path(sandbox), encoding="utf-8") as f:
            values = json.load(f)["values"]
    except (OSError, ValueError, KeyError) as error:
        values = {}
        failures.append("the preferences file does not read after the kill: %s" % error)
    if str(values.get(key, {}).get("value")) != "0":
        failures.append("after the kill the preferences hold %s = %r, not 0" % (key, values.get(key)))
    wav = os.path.join(folder, "title.wav")
    more, _ = play(args, sandbox, TITLE_FRAMES, wav=wav)
    failures += ["restart: " + f for f in more]
    if os.path.exists(wav):
        level = music_level(clip_finder.Mix(wav, os.path.join(args.source, "Audio")), 230, TITLE_MUSIC)
        if level > MUSIC_GONE:
            failures.append("after music off and a kill, the restarted title's music sounds at %.4f" % level)
    else:
        failures.append("restart: no mix was written")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True, help="the generators' output (lists/sounds.json)")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    failures, runs = [], []
    for run in range(2):
        found, shots = mix_run(args, args.work, run)
        failures += ["run %d: %s" % (run, f) for f in found]
        runs.append(shots)
    if runs[0] != runs[1]:
        failures.append("the two runs' screenshots differ: %s" % sorted(
            name for name in set(runs[0]) | set(runs[1]) if runs[0].get(name) != runs[1].get(name)))
    failures += kill_run(args, args.work)
    failures += race_run(args, args.work)
    for failure in failures:
        print(failure)
    print("settings: %s" % ("%d failures" % len(failures) if failures else "the switches hold, heard and kept"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
