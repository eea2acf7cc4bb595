#!/usr/bin/env python3
"""Writes deterministic clips for the sound manager: a WAV (mono, 16-bit,
22,050 Hz) per SoundId, and Ogg Vorbis music (oggenc with a fixed serial
number): a piece per world for the world kinds (0 to 2, `<World>_<Kind>`)
and one for each other kind alone, named as the manager looks them up.
Usage: make_sounds.py SCRIPTS_DIR OUT_DIR.

Each effect is its own sine tone (effect_frequency), so a filter tuned to
it finds it in a mix; each piece of music is a linear chirp whose frequency
tells the playing position, starting in a band of its own (music_start:
the first world and the pieces alone on the even slots, base + kind step x
kind, the other worlds on the odd ones), so no two pieces ever sound
alike. The enumerations are read from the scripts' sources, so a new member
gets its clip. The rider's own clips (the character's sounds, names.json's
RiderSounds) are tones of a band of their own. OUT_DIR/sounds.json lists
every clip: name, folder, file, kind and frequency parameters."""

import json
import math
import os
import re
import struct
import subprocess
import sys

EFFECT_RATE = 22050
EFFECT_SECONDS = 0.2
EFFECT_BASE, EFFECT_STEP = 300.0, 60.0
MUSIC_RATE = 22050
MUSIC_SECONDS = 6.0
MUSIC_BASE, MUSIC_KIND_STEP, MUSIC_SWEEP = 3000.0, 500.0, 30.0
MUSIC_SLOT = MUSIC_KIND_STEP / 2   # a band a piece: its sweep stays under it
WORLD_KINDS = (0, 1, 2)            # the kinds each world has music of its own for
OGG_SERIAL, OGG_QUALITY = "1", "4"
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


def effect_frequency(value):
    return EFFECT_BASE + EFFECT_STEP * value


def music_start(kind, world=0):
    """The chirp's frequency at the start, in Hz: the first world's pieces
    and the pieces alone at base + kind step x kind, world w > 0 on the
    odd slots between and above them."""
    if world == 0:
        return MUSIC_BASE + MUSIC_KIND_STEP * kind
    odd = 3 * (world - 1) + WORLD_KINDS.index(kind)
    return MUSIC_BASE + MUSIC_SLOT * (2 * odd + 1)


def music_frequency(kind, seconds, world=0):
    """The chirp's frequency at a playing position, in Hz."""
    return music_start(kind, world) + MUSIC_SWEEP * seconds


def write_wav(path, rate, samples):
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE")
        out.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        out.write(b"data" + struct.pack("<I", len(frames)) + frames)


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


def chirp(start):
    count = int(MUSIC_RATE * MUSIC_SECONDS)
    out = []
    for i in range(count):
        t = i / MUSIC_RATE
        out.append(AMPLITUDE * math.sin(2 * math.pi * (start * t + 0.5 * MUSIC_SWEEP * t * t)))
    return out


def write_ogg(path, rate, samples):
    """Ogg Vorbis through oggenc, the same bytes for the same samples."""
    wav = path[:-len(".ogg")] + ".wav"
    write_wav(wav, rate, samples)
    subprocess.run(["oggenc", "-Q", "--serial", OGG_SERIAL, "-q", OGG_QUALITY, "-o", path, wav], check=True)
    os.remove(wav)


def write_clips(scripts, out_dir):
    """Writes every clip into out_dir; answers the listing (also written as
    out_dir/sounds.json)."""
    os.makedirs(out_dir, exist_ok=True)
    listing = []
    for name, value in enum_members(scripts, "SoundId"):
        file = "effect-%s.wav" % name.lower()
        write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(effect_frequency(value)))
        listing.append({"name": name, "folder": "Effects", "file": file, "kind": "effect", "value": value,
                        "frequency": effect_frequency(value)})
    file = "effect-%s.wav" % FANFARE.lower()
    write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(effect_frequency(FANFARE_SLOT), FANFARE_SECONDS))
    listing.append({"name": FANFARE, "folder": "Effects", "file": file, "kind": "effect", "value": None,
                    "frequency": effect_frequency(FANFARE_SLOT)})
    for field, name, frequency, seconds, amplitude in rider_clips(scripts):
        file = "rider-%s.wav" % name.lower()
        write_wav(os.path.join(out_dir, file), EFFECT_RATE, tone(frequency, seconds, amplitude))
        listing.append({"name": name, "folder": "Effects", "file": file, "kind": "rider", "field": field,
                        "seconds": seconds, "amplitude": amplitude, "frequency": frequency})
    kinds = enum_members(scripts, "MusicKind")
    for world, world_value in enum_members(scripts, "World"):
        for name, value in kinds:
            if value not in WORLD_KINDS:
                continue
            file = "music-%s-%s.ogg" % (world.lower(), name.lower())
            start = music_start(value, world_value)
            write_ogg(os.path.join(out_dir, file), MUSIC_RATE, chirp(start))
            listing.append({"name": world + SEPARATOR + name, "folder": "Music", "file": file,
                            "kind": "music", "value": value, "world": world_value, "frequency": start})
    for name, value in kinds:
        if value in WORLD_KINDS:
            continue
        file = "music-%s.ogg" % name.lower()
        start = music_start(value)
        write_ogg(os.path.join(out_dir, file), MUSIC_RATE, chirp(start))
        listing.append({"name": name, "folder": "Music", "file": file, "kind": "music", "value": value,
                        "frequency": start})
    document = {"effect": {"rate": EFFECT_RATE, "seconds": EFFECT_SECONDS},
                "music": {"rate": MUSIC_RATE, "seconds": MUSIC_SECONDS, "base": MUSIC_BASE,
                          "kindStep": MUSIC_KIND_STEP, "sweep": MUSIC_SWEEP},
                "clips": listing}
    with open(os.path.join(out_dir, "sounds.json"), "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
    return document


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_clips(*sys.argv[1:])


if __name__ == "__main__":
    main()
