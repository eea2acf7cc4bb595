#!/usr/bin/env python3
"""The sound manager heard through the mix, and the scene loader's flow.

The fixture's clips come from the game's sound generator (the effects
synthesized, the music rendered from the game's scores). The probe plays
through the manager at listed frames; the player writes the mix to a
float32 WAV, which is measured here by clip_finder's matched filter
against the clips as written (which also tells a piece's playing
position): volumes, the sound switch (also cutting a playing
effect), world music kept or restarted, the pitch, music switched off and
on, a piece that plays once (sought to its last seconds, it ends; a
screen's piece asked after it loops again), repeated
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

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clip_finder  # noqa: E402
import game_run  # noqa: E402

LINE = re.compile(r"Flow (\w+) frame=(\d+) ?(.*)")
REFRESH = 735          # mix samples a refresh at 60 Hz
BLOCK = 1024
PATH = ["Menu", "Ordinary", "Race", "Ordinary", "Menu", "Race", "Race", "Shop"]
LEVEL_MUSIC = {"Menu": None, "Race": None, "Shop": "Shop", "Ordinary": "Screens"}
PLAY = "Race"
CUT_MATCH = 0.4            # the cut effect plays its first fifth: its match is its share of the clip's energy
FINALE_LEFT = 5.0          # seconds of the once-only piece the probe's seek leaves
POSITION_TOLERANCE = 0.1   # seconds: a piece's playing position as the matched filter finds it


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
    data = game_run.build_data(args, "scene-flow", work,
                               edit=lambda source: game_run.add_sounds(source, made=args.sounds))
    with open(os.path.join(work, "source", "Audio", "sounds.json"), encoding="utf-8") as f:
        listing = json.load(f)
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

    heard_mix = clip_finder.Mix(wav, os.path.join(work, "source", "Audio"))
    rate = heard_mix.rate
    if rate != 44100:
        failures.append("the mix runs at %d Hz" % rate)

    # The first effect's start ties the script's frames to mix samples; each
    # change is heard from a block after its refresh, so timings allow two blocks.
    first = clip_finder.find_all("Effect05", heard_mix, (0, len(heard_mix.samples) / float(REFRESH)))
    if not first:
        failures.append("the first effect is not in the mix")
        print("\n".join(failures))
        return 1
    anchor = int(round(first[0] * REFRESH)) - 30 * REFRESH

    def at(frame):
        return anchor + frame * REFRESH

    def start_of(name, frame, match=clip_finder.MATCH):
        """The mix sample the clip starts at, played at the frame, or None."""
        found = clip_finder.find_clip(name, heard_mix, ((at(frame) - 2 * BLOCK) / float(REFRESH),
                                                        (at(frame) + 4 * BLOCK) / float(REFRESH)), match)
        return None if found is None else int(round(found * REFRESH))

    def gain(name, start, offset=0):
        """The clip's volume in the mix from its start: the mix projected on
        the clip's samples from offset on (a cut clip leaves its rest out)."""
        part = heard_mix.template(name)[offset:]
        mixed = heard_mix.samples[start + offset:start + offset + len(part)]
        return float(numpy.dot(mixed, part[:len(mixed)]) / max(numpy.dot(part, part), 1e-12))

    starts = {"full": start_of("Effect06", 90), "half": start_of("Effect06", 60), "off": start_of("Effect07", 120),
              "forced": start_of("Effect08", 150), "cut": start_of("Land", 180, CUT_MATCH)}
    if starts["forced"] is not None and starts["cut"] is not None:
        # A cut clip matches over its first part only, which may place it off: the cut one
        # starts where the forced one's offset from its frame puts it.
        starts["cut"] = starts["forced"] + at(180) - at(150)
    if None in (starts["full"], starts["half"], starts["forced"], starts["cut"]):
        failures.append("effects missing from the mix: %s" % sorted(k for k, v in starts.items()
                                                                     if v is None and k != "off"))
    else:
        full, half = gain("Effect06", starts["full"]), gain("Effect06", starts["half"])
        if full <= 0.5 or abs(half / full - 0.5) > 0.01:
            failures.append("volume 0.5 gives %.4f of the clip at 1.0 (%.4f)" % (half / max(full, 1e-9), full))
        if abs(gain("Effect08", starts["forced"]) - full) > 0.02 * full:
            failures.append("the forced effect has %.4f, not %.4f" % (gain("Effect08", starts["forced"]), full))
        cut = gain("Land", starts["cut"], at(183) + 2 * BLOCK - starts["cut"])
        if cut > 0.01 * full:
            failures.append("switching sound off left the effect playing (%.4f)" % cut)
    if starts["off"] is not None:
        failures.append("an effect played with sound off, at mix sample %d" % starts["off"])
    # Asked for twice three refreshes apart, the effect plays once (a second
    # copy would add to the first's volume); asked for again 15 refreshes
    # on, it plays again.
    again = [int(round(f * REFRESH)) for f in clip_finder.find_all(
        "Effect18", heard_mix, ((at(205) - 2 * BLOCK) / float(REFRESH), (at(222) + 2 * BLOCK) / float(REFRESH)))]
    twice = gain("Effect18", again[0]) if again else 0.0
    if len(again) != 2 or starts["full"] is None or abs(twice - gain("Effect06", starts["full"])) > 0.05 or \
            abs(again[1] - again[0] - 15 * REFRESH) > 2 * BLOCK:
        failures.append("an effect asked for at refreshes 205, 208 and 220 starts at mix samples %s, the first "
                        "at volume %.3f: not once for the first two and again at the third" % (again, twice))

    def heard(frame):
        """The piece playing from a block after the refresh, or None."""
        return clip_finder.music_at(heard_mix, (at(frame) + BLOCK) / float(REFRESH))

    finale = next(c for c in listing["clips"] if c["name"] == "Valley_Finale")
    music_checks = [   # (what, refresh, piece, pitch, its position in seconds)
        ("the same world music asked twice keeps playing", 330, "Valley_Zone", 1.0, 1.5),
        ("pitch 0.5 halves its speed", 390, "Valley_Zone", 0.5, 2.0 + 0.25),
        ("asked again after slowing down, it restarts at pitch 1", 450, "Valley_Zone", 1.0, 0.5),
        ("music switched on is heard at the elapsed position", 630, "Valley_Ride", 1.0, 2.5),
        ("the piece that plays once plays on from the seek", 800, "Valley_Finale", 1.0,
         finale["length"] - FINALE_LEFT + (800 - 670) / 60.0),
    ]
    for label, frame, piece, pitch, expected in music_checks:
        match, position = clip_finder.music_position(heard_mix, (at(frame + 2) + BLOCK) / float(REFRESH), piece,
                                                     pitch)
        if position is None or abs(position - expected) > POSITION_TOLERANCE:
            failures.append("%s: %s at pitch %g found at %s s (match %.2f), expected %.2f s" % (
                label, piece, pitch, "none" if position is None else "%.2f" % position, match, expected))
    for label, frame in (("music switched off is heard", 540), ("the piece that plays once repeats", 1020)):
        name, match, _ = heard(frame)
        if name is not None:
            failures.append("%s: %s (match %.2f)" % (label, name, match))
    # The finale plays once; a screen's piece asked after it loops again.
    for step, loop in (("660", "False"), ("1060", "True")):
        found = next((f for kind, _, f in events if kind == "sound" and f.get("step") == step), {}).get("loop")
        if found != loop:
            failures.append("the music source's loop after step %s is %s, not %s" % (step, found, loop))
    pitch = next((f for kind, _, f in events if kind == "sound" and f.get("step") == "420"), {}).get("pitch")
    if pitch != "0.5":
        failures.append("GetMusicPitch after the restart answers %s, not 0.5" % pitch)

    def onsets_between(name, start, end):
        """The clip's starts (mix samples) from refresh start to end, by clip_finder's matched filter."""
        first, last = (at(start) - BLOCK) / float(REFRESH), at(end) / float(REFRESH)
        return [int(round(f * REFRESH)) for f in clip_finder.find_all(name, heard_mix, (first, last))
                if first <= f < last]

    repeated = onsets_between("Effect27", 700, 1000)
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
        found, match, _ = heard(frame)
        if found != want:
            failures.append("%s plays %s (match %.2f), not %s" % (level, found or "no music", match,
                                                                  want or "no music"))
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
