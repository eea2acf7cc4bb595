#!/usr/bin/env python3
"""Writes deterministic clips for the sound manager: a WAV (mono, 16-bit,
22,050 Hz) per SoundId, and Ogg Vorbis music rendered from the game's
scores (game/sound/music, make_music.py): a piece per world for the world
kinds (0 to 2, `<World>_<Kind>`, score `<world>-<kind>.score`) and one for
each other kind alone (`<kind>.score`), named as the manager looks them up.
Usage: make_sounds.py SCRIPTS_DIR OUT_DIR [RENDER_CACHE_DIR].

Each effect is its own sine tone (effect_frequency). The enumerations are
read from the scripts' sources, so a new member gets its clip (and a
missing score is an error). The rider's own clips (the character's sounds,
names.json's RiderSounds) are tones of a band of their own.
OUT_DIR/sounds.json lists every clip: name, folder, file, kind, length in
seconds; the tones' frequency, the music's score and loop."""

import json
import math
import os
import re
import struct
import sys

import make_music

EFFECT_RATE = 22050
EFFECT_SECONDS = 0.2
EFFECT_BASE, EFFECT_STEP = 300.0, 60.0
WORLD_KINDS = (0, 1, 2)            # the kinds each world has music of its own for
AMPLITUDE = 0.5
SEPARATOR = "_"
# The finish line's own clip, not the sound manager's: a longer tone
# halfway between the last two effects' slots, so it is told from them.
FANFARE, FANFARE_SLOT, FANFARE_SECONDS = "FinishFanfare", 39.5, 0.6

MEMBER = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.M)
# The rider's own clips (names.json's RiderSounds, in its order): tones in
# a band above the music's, the loops a second long (a whole number of
# periods, so they loop without a click) and quiet, since three of them
# and the ambient play under the music and the effects all run long.
RIDER_BASE, RIDER_STEP = 7600.0, 150.0
RIDER_LOOPS = ("loopA", "loopB", "loopC", "ambientSource")
RIDER_LOOP_SECONDS, RIDER_LOOP_AMPLITUDE, RIDER_AMPLITUDE = 1.0, 0.05, 0.3
RIDER_SECONDS = 0.1                # the one-shots: short, the Data folder's audio room is small


def enum_members(scripts, name):
    with open(os.path.join(scripts, "Enums", name + ".cs"), encoding="utf-8") as source:
        return [(member, int(value)) for member, value in MEMBER.findall(source.read())]


def write_wav(path, rate, samples):
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE")
        out.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        out.write(b"data" + struct.pack("<I", len(frames)) + frames)


def effect_frequency(value):
    return EFFECT_BASE + EFFECT_STEP * value


def tone(frequency, seconds=EFFECT_SECONDS, amplitude=AMPLITUDE):
    count = int(EFFECT_RATE * seconds)
    return [amplitude * math.sin(2 * math.pi * frequency * i / EFFECT_RATE) for i in range(count)]


def rider_clips(scripts):
    """(field, clip name, frequency, seconds, amplitude) of each of the rider's clips."""
    with open(os.path.join(scripts, "..", "names.json"), encoding="utf-8") as source:
        fields = json.load(source)["RiderSounds"]
    return [(field, name, RIDER_BASE + RIDER_STEP * number) +
            ((RIDER_LOOP_SECONDS, RIDER_LOOP_AMPLITUDE) if field in RIDER_LOOPS else (RIDER_SECONDS, RIDER_AMPLITUDE))
            for number, (field, name) in enumerate(fields.items())]


def scores_dir(scripts):
    return os.path.join(scripts, "..", "sound", "music")


def write_piece(scripts, out_dir, cache, score_name, file):
    """Renders the score into out_dir/file; answers its listing fields."""
    score = make_music.make_piece(os.path.join(scores_dir(scripts), score_name + ".score"),
                                  os.path.join(out_dir, file), cache)
    return {"score": score_name, "seconds": score.seconds(), "loop": score.loop,
            "length": score.clip_frames() / float(make_music.RATE)}


def write_clips(scripts, out_dir, cache=None):
    """Writes every clip into out_dir; answers the listing (also written as
    out_dir/sounds.json). Music renders are kept in cache, when given."""
    os.makedirs(out_dir, exist_ok=True)
    listing = []
    for name, value in enum_members(scripts, "SoundId"):
        file = "effect-%s.wav" % name.lower()
        write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(effect_frequency(value)))
        listing.append({"name": name, "folder": "Effects", "file": file, "kind": "effect", "value": value,
                        "frequency": effect_frequency(value), "length": EFFECT_SECONDS})
    file = "effect-%s.wav" % FANFARE.lower()
    write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(effect_frequency(FANFARE_SLOT), FANFARE_SECONDS))
    listing.append({"name": FANFARE, "folder": "Effects", "file": file, "kind": "effect", "value": None,
                    "frequency": effect_frequency(FANFARE_SLOT), "length": FANFARE_SECONDS})
    for field, name, frequency, seconds, amplitude in rider_clips(scripts):
        file = "rider-%s.wav" % name.lower()
        write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(frequency, seconds, amplitude))
        listing.append({"name": name, "folder": "Effects", "file": file, "kind": "rider", "field": field,
                        "seconds": seconds, "length": seconds, "amplitude": amplitude, "frequency": frequency})
    kinds = enum_members(scripts, "MusicKind")
    for world, world_value in enum_members(scripts, "World"):
        for name, value in kinds:
            if value not in WORLD_KINDS:
                continue
            score = "%s-%s" % (world.lower(), name.lower())
            file = "music-%s.ogg" % score
            listing.append(dict({"name": world + SEPARATOR + name, "folder": "Music", "file": file,
                                 "kind": "music", "value": value, "world": world_value},
                                **write_piece(scripts, out_dir, cache, score, file)))
    for name, value in kinds:
        if value in WORLD_KINDS:
            continue
        file = "music-%s.ogg" % name.lower()
        listing.append(dict({"name": name, "folder": "Music", "file": file, "kind": "music", "value": value},
                            **write_piece(scripts, out_dir, cache, name.lower(), file)))
    if cache:
        make_music.prune_cache(cache, [os.path.join(scores_dir(scripts), c["score"] + ".score")
                                       for c in listing if c["kind"] == "music"])
    document = {"effect": {"rate": EFFECT_RATE, "seconds": EFFECT_SECONDS},
                "music": {"rate": make_music.RATE},
                "clips": listing}
    with open(os.path.join(out_dir, "sounds.json"), "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
    return document


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    write_clips(*sys.argv[1:])


if __name__ == "__main__":
    main()
