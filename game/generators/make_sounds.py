#!/usr/bin/env python3
"""Writes the game's clips for the sound manager: an effect per SoundId,
the finish line's fanfare and the rider's own clips (the character's
sounds, names.json's RiderSounds), each designed in effect_designs.py and
synthesized at 44,100 Hz, and Ogg Vorbis music rendered from the game's
scores (game/sound/music, make_music.py): a piece per world for the world
kinds (0 to 2, `<World>_<Kind>`, score `<world>-<kind>.score`) and one for
each other kind alone (`<kind>.score`), named as the manager looks them up.
Usage: make_sounds.py SCRIPTS_DIR OUT_DIR [RENDER_CACHE_DIR].

The enumerations are read from the scripts' sources, so a new member
without a design (or a missing score) is an error. Each clip's noise comes
from numpy's generator seeded by the clip's name: the same designs write
the same bytes. Short clips are 16-bit WAV; from LONG_SECONDS on they are
Ogg Vorbis at a fixed quality and serial number, which keeps the Data
folder small. OUT_DIR/sounds.json lists every clip: name, folder, file,
kind, length in seconds and channels; the music's score and loop."""

import json
import os
import re
import subprocess
import sys
import tempfile
import zlib

import numpy as np

import effect_designs
import make_music
import sound_design

WORLD_KINDS = (0, 1, 2)            # the kinds each world has music of its own for
SEPARATOR = "_"
# The finish line's own clip, not the sound manager's.
FANFARE = "FinishFanfare"
LONG_SECONDS = 0.5                 # clips this long and longer are Ogg Vorbis
EFFECT_OGG_QUALITY = "4"           # effects are short and sharp: more bits than the music's

MEMBER = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.M)


def enum_members(scripts, name):
    with open(os.path.join(scripts, "Enums", name + ".cs"), encoding="utf-8") as source:
        return [(member, int(value)) for member, value in MEMBER.findall(source.read())]


def synthesize(name, design):
    """The design's maker run on a generator seeded by the clip's name; its level."""
    maker, level = design[:2]
    return maker(np.random.default_rng(zlib.crc32(name.encode()))), level


def effect_frames(name, design):
    """A one-shot's frames x channels, finished at its peak (and drive, when the design gives one)."""
    samples, peak = synthesize(name, design)
    samples = sound_design.finished(samples, peak, *design[2:])
    return samples if samples.ndim == 2 else samples[:, None]


def loop_frames(name, design):
    samples, rms = synthesize(name, design)
    return sound_design.leveled_loop(samples, rms, *design[2:])[:, None]


def write_clip(out_dir, stem, frames):
    """Writes the frames as stem.wav or, when long, stem.ogg; answers the file's name."""
    if len(frames) < LONG_SECONDS * make_music.RATE:
        make_music.write_wav16(os.path.join(out_dir, stem + ".wav"), frames)
        return stem + ".wav"
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "clip.wav")
        make_music.write_wav16(wav, frames)
        subprocess.run(["oggenc", "-Q", "--serial", make_music.OGG_SERIAL, "-q", EFFECT_OGG_QUALITY,
                        "-o", os.path.join(out_dir, stem + ".ogg"), wav], check=True)
    return stem + ".ogg"


def clip_entry(out_dir, stem, frames, **fields):
    return dict({"folder": "Effects", "file": write_clip(out_dir, stem, frames),
                 "length": len(frames) / float(make_music.RATE), "channels": frames.shape[1]}, **fields)


def rider_fields(scripts):
    with open(os.path.join(scripts, "..", "names.json"), encoding="utf-8") as source:
        return json.load(source)["RiderSounds"]


def effect_clips(scripts, out_dir):
    """The listing's entries of the effects, the fanfare and the rider's clips, written into out_dir."""
    listing = []
    members = enum_members(scripts, "SoundId")
    missing = [name for name, _ in members if name not in effect_designs.EFFECTS]
    missing += [field for field in rider_fields(scripts)
                if field not in effect_designs.RIDER and field not in effect_designs.RIDER_LOOPS]
    if missing:
        raise ValueError("no sound is designed for %s" % ", ".join(missing))
    for name, value in members:
        listing.append(clip_entry(out_dir, "effect-%s" % name.lower(), effect_frames(name, effect_designs.EFFECTS[name]),
                                  name=name, kind="effect", value=value))
    listing.append(clip_entry(out_dir, "effect-%s" % FANFARE.lower(),
                              effect_frames(FANFARE, effect_designs.EFFECTS[FANFARE]),
                              name=FANFARE, kind="effect", value=None))
    for field, name in rider_fields(scripts).items():
        if field in effect_designs.RIDER_LOOPS:
            frames = loop_frames(name, effect_designs.RIDER_LOOPS[field])
        else:
            frames = effect_frames(name, effect_designs.RIDER[field])
        listing.append(clip_entry(out_dir, "rider-%s" % name.lower(), frames, name=name, kind="rider", field=field,
                                  loop=field in effect_designs.RIDER_LOOPS))
    return listing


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
    listing = effect_clips(scripts, out_dir)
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
    document = {"rate": make_music.RATE,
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
