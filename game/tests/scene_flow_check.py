#!/usr/bin/env python3
"""The sound manager heard through the mix, and the scene loader's flow.

The fixture's clips come from the game's sound generator (each effect its
own sine, each piece of music a chirp whose frequency tells the playing
position). The probe plays through the manager at listed frames; the
player writes the mix to a float32 WAV, which is measured here with a
single-frequency DFT: volumes, the sound switch (also cutting a playing
effect), world music kept or restarted (read from the chirp's frequency),
the pitch, music switched off and on, a piece that plays once (a screen's
piece asked after it loops again), repeated
effects and a load that cuts a repeat short. Then the scene path: one
Loading pair per load, LevelLoaded in order, the time scale, the loader's
z, each level's music, the refused second load, and the profile saved by
exactly the loads that leave the play level (in memory and in the
preferences file). Last, on the same fixture with the chain probe on the
loader's object: a load asked for as soon as the loaded level is in, before
the load's last steps, is taken and starts after that load has sent its
end; a third asked at once is refused.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import wav_tones  # noqa: E402

LINE = re.compile(r"Flow (\w+) frame=(\d+) ?(.*)")
REFRESH = 735          # mix samples a refresh at 60 Hz
BLOCK = 1024
PATH = ["Menu", "Ordinary", "Race", "Ordinary", "Menu", "Race", "Race", "Shop"]
LEVEL_MUSIC = {"Menu": None, "Race": None, "Shop": "Menu", "Ordinary": "Shop"}
PLAY = "Race"


def fields_of(text):
    return dict(part.split("=", 1) for part in text.split() if "=" in part)


CHAIN = re.compile(r"Chain (\w+) frame=(\d+) ?(.*)")


def chain_failures(args):
    """A load asked for by the level just loaded, in the frame it is in."""
    work = os.path.join(args.work, "scene-chain")
    data = game_run.build_data(args, "scene-flow", work, edit=lambda source: game_run.swap_probe(source, "ChainLoadProbe"))
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 400)
    if code != 0 or "Chain done" not in output:
        return ["the chained load never reached the race (exit %d):\n%s" % (code, output[-3000:])]
    events = [(m.group(1), fields_of(m.group(3))) for m in map(CHAIN.search, output.splitlines()) if m]
    failures = []
    said = {kind: f.get("started") for kind, f in events if kind in ("asked", "third")}
    if said != {"asked": "True", "third": "False"}:
        failures.append("once the loaded level is in, the next load and a third answered %s, not taken and "
                        "refused" % said)
    # Each load sends its end before the next one's start: no two sequences overlap.
    order = [(kind, f.get("value") or f.get("level")) for kind, f in events if kind in ("loading", "loaded")]
    want = [("loading", "True"), ("loading", "False"), ("loaded", "Ordinary"),
            ("loading", "True"), ("loading", "False"), ("loaded", PLAY)]
    if order != want:
        failures.append("the chained loads signalled %s, not %s" % (order, want))
    lines = [line.split("SceneLoader: loaded ", 1)[1].strip() for line in output.splitlines()
             if "SceneLoader: loaded " in line]
    if lines != ["Ordinary", PLAY]:
        failures.append("the loader logged the loads %s, not one line a level" % lines)
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "scene-flow")
    data = game_run.build_data(args, "scene-flow", work, edit=game_run.add_sounds)
    with open(os.path.join(work, "source", "Audio", "sounds.json"), encoding="utf-8") as f:
        listing = json.load(f)
    effects = {c["name"]: c["frequency"] for c in listing["clips"] if c["kind"] == "effect"}
    music = listing["music"]
    wav = os.path.join(work, "mix.wav")
    sandbox = os.path.join(work, "sandbox")
    code, output = game_run.run_player(args, data, sandbox, 2500, options=("-audiowav", wav))
    failures = []
    if code != 0 or "Flow done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    events = []
    for line in output.splitlines():
        match = LINE.search(line)
        if match:
            events.append((match.group(1), int(match.group(2)), fields_of(match.group(3))))
    if failures and not events:
        print("\n".join(failures))
        return 1
    clips = next((f for kind, _, f in events if kind == "clips"), {})
    in_effects = sum(1 for c in listing["clips"] if c["folder"] == "Effects")   # the sound ids' and the rider's
    if clips.get("effects") != str(in_effects) or clips.get("music") != str(len(listing["clips"]) - in_effects):
        failures.append("the audio folders hold %s, not the generated clips" % clips)

    rate, mix = wav_tones.read_float_wav(wav)
    if rate != 44100:
        failures.append("the mix runs at %d Hz" % rate)

    # The first effect's onset ties the script's frames to mix samples; each
    # change is heard from a block after its refresh, so timings allow two blocks.
    first = wav_tones.onsets(mix, rate, effects["Effect05"], 0.05)
    if not first:
        failures.append("the first effect is not in the mix")
        print("\n".join(failures))
        return 1
    anchor = first[0] - 30 * REFRESH

    def at(frame):
        return anchor + frame * REFRESH

    def tone(name, frame, offset=2 * BLOCK, length=4096):
        return wav_tones.amplitude(mix, rate, effects[name], at(frame) + offset, length)

    full = tone("Effect06", 90)
    half = tone("Effect06", 60)
    if full <= 0.05 or abs(half / full - 0.5) > 0.01:
        failures.append("volume 0.5 gives %.4f of the tone at 1.0 (%.4f)" % (half / max(full, 1e-9), full))
    if tone("Effect07", 120) > 0.01 * full:
        failures.append("an effect played with sound off: %.4f" % tone("Effect07", 120))
    if abs(tone("Effect08", 150) - full) > 0.02 * full:
        failures.append("the forced effect has %.4f, not %.4f" % (tone("Effect08", 150), full))
    before_cut = max(wav_tones.amplitude(mix, rate, effects["Effect09"], at(180) + step, 512)
                     for step in range(-BLOCK, 3 * REFRESH + BLOCK, 128))
    if before_cut < 0.5 * full:
        failures.append("the effect before the cut is missing")
    cut = tone("Effect09", 183, offset=2 * BLOCK, length=2048)
    if cut > 0.01 * full:
        failures.append("switching sound off left the effect playing (%.4f)" % cut)

    def music_frequency(kind, position, pitch=1.0):
        return pitch * (music["base"] + music["kindStep"] * kind + music["sweep"] * position)

    def heard(frame, low=1500.0, high=7000.0):
        return wav_tones.dominant(mix, rate, at(frame) + BLOCK, 4096, low, high)

    music_checks = [
        ("the same world music asked twice keeps playing", 330, music_frequency(2, 1.5)),
        ("pitch 0.5 halves the chirp", 390, music_frequency(2, 2.0 + 0.25, 0.5)),
        ("asked again after slowing down, it restarts at pitch 1", 450, music_frequency(2, 0.5)),
        ("music switched on is heard at the elapsed position", 630, music_frequency(0, 2.5)),
        ("the piece that plays once plays", 990, music_frequency(1, 5.5)),
    ]
    for label, frame, expected in music_checks:
        found, level = heard(frame + 2)
        if abs(found - expected) > 12.0 or level < 0.05:
            failures.append("%s: %.1f Hz at %.3f, expected %.1f Hz" % (label, found, level, expected))
    for label, frame in (("music switched off is heard", 540), ("the piece that plays once repeats", 1050)):
        found, level = heard(frame)
        if level > 0.01:
            failures.append("%s: %.1f Hz at %.3f" % (label, found, level))
    # The finale plays once; a screen's piece asked after it loops again.
    for step, loop in (("660", "False"), ("1060", "True")):
        found = next((f for kind, _, f in events if kind == "sound" and f.get("step") == step), {}).get("loop")
        if found != loop:
            failures.append("the music source's loop after step %s is %s, not %s" % (step, found, loop))
    pitch = next((f for kind, _, f in events if kind == "sound" and f.get("step") == "420"), {}).get("pitch")
    if pitch != "0.5":
        failures.append("GetMusicPitch after the restart answers %s, not 0.5" % pitch)

    def onsets_between(name, start, end):
        return [s for s in wav_tones.onsets(mix, rate, effects[name], 0.05) if at(start) - BLOCK <= s < at(end)]

    repeated = onsets_between("Effect10", 700, 1000)
    expected = [at(700 + 30 * i) for i in range(3)]
    if len(repeated) != 3 or any(abs(a - b) > 2 * BLOCK for a, b in zip(repeated, expected)):
        failures.append("the repeated effect starts at %s, expected about %s" % (repeated, expected))
    loaded = [(frame, f) for kind, frame, f in events if kind == "loaded"]
    cut_short = onsets_between("Effect11", 1098, 1300)
    if not loaded or not (1098 + 30 < loaded[0][0] < 1098 + 60):
        failures.append("the first load did not end between the second and third repeat: %s" % loaded[:1])
    elif len(cut_short) != 2:
        failures.append("a load during the repeat leaves %d effects, not 2" % len(cut_short))
    if loaded and loaded[0][1].get("hosts") != "0":
        failures.append("the repeat's host outlived the load: %s" % loaded[0][1])

    # The controls after the path: the switch's forced click at its start and
    # at its toggle, the button's click only once sound is on again.
    ui = [(frame, f) for kind, frame, f in events if kind == "ui"]
    if len(ui) != 4:
        failures.append("the controls steps: %s" % ui)
    else:
        switch_clicks = onsets_between("Effect02", ui[0][0], ui[3][0] + 30)
        button_clicks = onsets_between("Effect00", ui[0][0], ui[3][0] + 30)
        if len(switch_clicks) != 2 or abs(switch_clicks[0] - at(ui[0][0] + 1)) > 3 * BLOCK:
            failures.append("the sound switch clicked at %s (opened at %d)" % (switch_clicks, at(ui[0][0])))
        if len(button_clicks) != 1 or abs(button_clicks[0] - at(ui[3][0])) > 3 * BLOCK:
            failures.append("the menu button clicked at %s, once expected near %d" % (button_clicks, at(ui[3][0])))
        if ui[1][1].get("soundOn") != "False" or ui[2][1].get("soundOn") != "True":
            failures.append("the switch left the sound switch at %s, %s" % (ui[1][1], ui[2][1]))

    # The scene path.
    loading = [(frame, f["value"]) for kind, frame, f in events if kind == "loading"]
    values = [value for _, value in loading]
    if values != ["True", "False"] * len(PATH):
        failures.append("Loading sent %s" % values)
    names = [f["level"] for _, f in loaded]
    if names != PATH:
        failures.append("LevelLoaded sent %s, not %s" % (names, PATH))
    settled = [(frame, f) for kind, frame, f in events if kind == "settled"]
    expected_counters = ["-", "-", "-", "1,2,3", "1,2,3", "1,2,3", "1,2,3,4,5,6", "1,2,3,4,5,6,7"]
    for index, (frame, f) in enumerate(settled):
        level = f["level"]
        if f["loaded"] != level or f["timeScale"] != "1":
            failures.append("after loading %s: loaded %s at time scale %s" % (level, f["loaded"], f["timeScale"]))
        if f["z"] != ("-40" if level == PLAY else "-10"):
            failures.append("the loader is at z %s in %s" % (f["z"], level))
        want = LEVEL_MUSIC[level]
        if f["music"] != (want or "none"):
            failures.append("%s plays music %s, not %s" % (level, f["music"], want))
        found, amount = heard(frame)
        if want is None and amount > 0.01:
            failures.append("%s is not silent: %.1f Hz at %.3f" % (level, found, amount))
        if want is not None:
            kind = {"Menu": 3, "Shop": 4}[want]
            low = music_frequency(kind, 0.0)
            if not (low <= found <= low + music["sweep"] * music["seconds"]) or amount < 0.05:
                failures.append("%s: %.1f Hz, not music %d" % (level, found, kind))
        if index < len(expected_counters) and sorted(f["counters"].split(",")) != sorted(expected_counters[index].split(",")):
            failures.append("after loading %s (load %d) the stored profile has counters %s, expected %s"
                            % (level, index, f["counters"], expected_counters[index]))
    if len(settled) != len(PATH):
        failures.append("%d loads settled, not %d" % (len(settled), len(PATH)))
    load_lines = [f for kind, _, f in events if kind == "load"]
    if [f.get("timeScale") for f in load_lines] != ["1"] * len(load_lines) or len(load_lines) != len(PATH) - 1:
        failures.append("the time scale right after LoadLevel: %s" % [f.get("timeScale") for f in load_lines])
    second = next((f for kind, _, f in events if kind == "second"), {})
    if second.get("started") != "False" or "refused the load of Shop" not in output:
        failures.append("a load asked for during a load was not refused: %s" % second)
    prefs = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    try:
        with open(prefs, encoding="utf-8") as f:
            stored = json.loads(json.load(f)["values"]["7"]["value"])
        kinds = sorted(int(entry["kind"]) for entry in stored["deaths"])
        if kinds != list(range(1, 8)):
            failures.append("the preferences file holds counters %s, not 1..7" % kinds)
    except (OSError, KeyError, ValueError) as error:
        failures.append("the preferences file: %s" % error)

    failures += chain_failures(args)
    if failures:
        print("\n".join(failures))
        return 1
    print("scene flow: %d sound checks and %d loads hold" % (len(music_checks) + 12, len(PATH)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
