#!/usr/bin/env python3
"""The loudest moment the game can make, worked out from the clips as the
generator wrote them (read by clip_finder: the WAVs by the wave module,
the Oggs decoded by oggdec) and the events that can sound at once, not
from a run: every moment stays under PEAK_LIMIT.

A moment is a screen's music, the rider's loops (in a race) and the
groups of clips that can ring together there. A group is what one event
starts in one refresh (a landing: the board's knock, the thump and the
rider's own clip). The mixer starts every voice on the first sample of a
block (the game's blocks are BLOCK frames), so any two clips start a
whole number of blocks apart: at a sample of the mix each clip reads a
frame at the same phase within a block. A moment's loudest sample is
then at most, over the phases and each side, the sum of each part's
loudest frame at that phase (any block of it may be the one playing),
which holds for every timing of its events and is the sum of the parts'
peaks only where their crests share a phase. The music and the rider's
loops change pitch, so they count at their peaks. A group an event can start
again while it still rings (a bump's take-off every 0.1 s) adds its
frames from starts at least that far apart. A mono clip reaches each side
at the mixer's centred pan gain; each clip plays at the largest volume a
caller of the sound manager or the rider's sound player gives it (read
from the scripts).

    mix_headroom.py --clips AUDIO_DIR --scripts SCRIPTS_DIR"""

import argparse
import os
import re
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import clip_finder  # noqa: E402
from mix_level import PEAK_LIMIT  # noqa: E402


def dsp_block():
    """The game's mixer block, where voices start: its audio manager's buffer size as the content writes it."""
    with open(os.path.join(HERE, "..", "generators", "make_content.py"), encoding="utf-8") as f:
        return int(re.search(r'"m_DSPBufferSize": (\d+)', f.read()).group(1))


BLOCK = dsp_block()
RESTART = 0.1 - 1 / 120.0   # the sound manager's: an effect does not start again sooner (less its slack)
# The mixer's pan law: a mono voice at the centre reaches each side at cos(pi/4).
CENTRED_MONO_GAIN = float(np.cos(np.pi / 4))

# The groups: each a list of alternatives (the louder one counts), each a
# list of clips started together; a name from names.json's RiderSounds is
# the rider's clip. (group, seconds between two starts) stacks it.
GROUPS = {
    "landing": [["BoardKnock", "Land", "RiderLanded"]],
    "leaving": [["TakeOff", "BoardKnock", "RiderAirborne"]],
    "boost": [["Boost", "RiderExtra"], ["BoardKnock", "RiderSoft"]],     # used, or refused
    "blast": [["Effect15"]],
    "crash": [["RiderSoft", "Effect39", "Effect40", "Land"]],
    "checkpoint": [["Effect32", "Effect04", "RiderSingle"]],
    "item": [["Pickup", "RiderItem"], ["PickupBonus", "RiderBonusItem"]],
    "step": [["Step1"], ["Step2"], ["Step3"], ["Step4"]],
    "spin": [["SpinLeft", "RiderTurnUp"], ["SpinRight", "RiderTurnDown"]],
    "flip": [["Flip"]],
    "countdown": [["Effect03"]],
    "finish": [["Effect30", "Effect31", "FinishFanfare"]],
    "button": [["Effect00"], ["Effect01"], ["Effect02"]],
    "results": [["Effect28"], ["Effect29"]],
    "letters": [["Effect38"]],
    "peg": [["Effect05"], ["Effect06"], ["Effect07"], ["Effect08"], ["Effect09"]],
    "prize": [["Effect10"], ["Effect11"], ["Effect12"], ["Effect13"], ["Effect14"]],
    "glitter": [["PickupBonus"]],
    "purchase": [["Effect36"], ["Effect37"]],
}
LOOPS = ("RiderLoopA", "RiderLoopB", "RiderLoopC", "RiderAmbient")

# Each moment: whether music plays, whether the rider's loops do, and its
# groups with the interval at which one may start again over itself (None:
# once). On the ground the rider lands at a checkpoint with a coin on it,
# boosting into a mine, a step due; in the air it leaves a bump, spins,
# flips and takes an item; a crash follows a blast still ringing; at the
# finish line the music has stopped.
MOMENTS = {
    "the ride on the ground": (True, True, [("landing", RESTART), ("boost", None), ("blast", None),
                                            ("checkpoint", None), ("item", None), ("step", None)]),
    "the ride in the air": (True, True, [("leaving", RESTART), ("boost", None), ("spin", None), ("flip", None),
                                         ("item", None)]),
    "a crash": (True, True, [("crash", None), ("blast", None), ("landing", RESTART), ("boost", None),
                             ("item", None)]),
    "the start": (True, True, [("countdown", None), ("button", None)]),
    "the finish": (False, True, [("finish", None), ("landing", RESTART), ("boost", None), ("item", None)]),
    "the results": (True, False, [("results", None), ("button", None)]),
    "the title": (True, False, [("letters", 0.2), ("button", None)]),
    "the prize wheel": (True, False, [("peg", RESTART), ("prize", None), ("glitter", RESTART), ("button", None)]),
    "the shop": (True, False, [("purchase", None), ("button", None)]),
}

ONE_SHOT = re.compile(r"PlayOneShot\(\s*(?:SoundId\.(\w+)|\(SoundId\)(\d+))\s*,\s*([\d.]+)f")
REPEATED = re.compile(r"PlayRepeated\(\s*SoundId\.(\w+)\s*,\s*([\d.]+)f")
RANDOM = re.compile(r"PlayRandom\(\s*(\w+)\s*,\s*([\d.]+)f")
RIDER_CLIP = re.compile(r"PlayClip\(\s*(\w+)\s*,\s*([\d.]+)f")


def volumes(scripts, listing):
    """Each clip's largest volume in the scripts' calls (1 where none gives one)."""
    by_value = {c["value"]: name for name, c in listing.items() if c["kind"] == "effect" and c["value"] is not None}
    field_name = {c["field"]: name for name, c in listing.items() if c["kind"] == "rider"}
    found = {}
    for folder, _, files in os.walk(scripts):
        for file in files:
            if not file.endswith(".cs"):
                continue
            with open(os.path.join(folder, file), encoding="utf-8") as f:
                text = f.read()
            calls = [(name or by_value.get(int(value)), volume) for name, value, volume in ONE_SHOT.findall(text)]
            calls += REPEATED.findall(text)
            calls += [(field_name.get(field), volume) for field, volume in RIDER_CLIP.findall(text)]
            for name, volume in calls:
                if name:
                    found[name] = max(found.get(name, 0.0), float(volume))
            # The random pools (the steps, the wheel's pegs) play their members at the pool's volume.
            for pool, volume in RANDOM.findall(text):
                members = re.search(r"\b%s\b\s*=\s*\{([^}]*)\}" % pool, text) or \
                    re.search(r"\b%s\b[^;]*?new SoundId\[\]\s*\{([^}]*)\}" % pool, text)
                for member in re.findall(r"SoundId\.(\w+)|\(SoundId\)(\d+)", members.group(1) if members else ""):
                    name = member[0] or by_value.get(int(member[1]))
                    found[name] = max(found.get(name, 0.0), float(volume))
    return found


class Clips:
    def __init__(self, clips_dir, scripts):
        with open(clip_finder.listing_path(clips_dir), encoding="utf-8") as f:
            import json
            self.listing = {c["name"]: c for c in json.load(f)["clips"]}
        self.clips_dir = clips_dir
        self.volume = volumes(scripts, self.listing)
        self.read = {}

    def stereo(self, name):
        """The clip's frames as the two sides hear them, at its volume."""
        if name not in self.read:
            _, frames = clip_finder.read_clip(os.path.join(self.clips_dir, self.listing[name]["file"]))
            if frames.shape[1] == 1:
                frames = np.repeat(frames, 2, axis=1) * CENTRED_MONO_GAIN
            self.read[name] = frames * self.volume.get(name, 1.0)
        return self.read[name]

    def peak(self, name):
        return float(np.abs(self.stereo(name)).max())


def together(clips, names):
    """The sum of the clips started on one sample."""
    parts = [clips.stereo(n) for n in names]
    out = np.zeros((max(len(p) for p in parts), 2))
    for part in parts:
        out[:len(part)] += part
    return out


def phases(samples):
    """Each side's loudest frame at each phase of a block: (2, BLOCK)."""
    blocks = -(-len(samples) // BLOCK)
    padded = np.zeros((blocks * BLOCK, 2))
    padded[:len(samples)] = np.abs(samples)
    return padded.reshape(blocks, BLOCK, 2).max(axis=0).T


def restarted_phases(samples, interval):
    """As phases, for a group started again and again, each start at least
    interval seconds after the last: at each phase the most its ringing
    starts can add, over starts whole blocks back with the gap between them."""
    blocks = -(-len(samples) // BLOCK)
    padded = np.zeros((blocks * BLOCK, 2))
    padded[:len(samples)] = np.abs(samples)
    at = padded.reshape(blocks, BLOCK, 2)          # a start k blocks back: its frames at each phase
    # Two starts interval apart fall at least this many whole blocks apart.
    gap = max(1, int(interval * clip_finder.MIX_RATE) // BLOCK)
    best = np.zeros((blocks + 1, BLOCK, 2))          # best[k]: from the starts k blocks back or less
    for k in range(blocks):
        best[k + 1] = np.maximum(best[k], at[k] + best[max(0, k + 1 - gap)])
    return best[blocks].T


def group_phases(clips, group, interval):
    """(the group's phases, its louder alternative's clips): the louder
    alternative at each phase."""
    found = [((phases if interval is None else lambda s: restarted_phases(s, interval))(together(clips, names)),
              names) for names in GROUPS[group]]
    return np.max([f for f, _ in found], axis=0), max(found, key=lambda f: f[0].max())[1]


def moments(clips):
    """{moment: (its bound, [(part, its peak)])}: the bound the phase sum
    of its parts."""
    music = max((n for n, c in clips.listing.items() if c["kind"] == "music"), key=clips.peak)
    # The music slows down and speeds up (the pause, slow time) and the
    # loops follow the rider's speed, and a loop's length is no whole
    # number of blocks: their every frame comes round to every phase.
    loops = sum(clips.peak(n) for n in LOOPS)
    out = {}
    for moment, (with_music, with_loops, groups) in MOMENTS.items():
        parts = [("music (%s)" % music, np.full((2, BLOCK), clips.peak(music)))] if with_music else []
        parts += [("loops", np.full((2, BLOCK), loops))] if with_loops else []
        for group, interval in groups:
            found, names = group_phases(clips, group, interval)
            parts.append(("%s (%s)" % (group, "+".join(names)), found))
        bound = float(np.sum([p for _, p in parts], axis=0).max())
        out[moment] = (bound, [(name, float(p.max())) for name, p in parts])
    return out


def failures(clips):
    found = []
    for moment, (peak, parts) in moments(clips).items():
        print("%s: at most %.3f (its parts' peaks: %s, %.3f added)" % (
            moment, peak, " + ".join("%s %.3f" % part for part in parts), sum(p for _, p in parts)))
        if peak > PEAK_LIMIT:
            found.append("%s can peak at %.3f, over %.2f" % (moment, peak, PEAK_LIMIT))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clips", required=True, help="the Data folder's audio clips and their listing")
    parser.add_argument("--scripts", required=True, help="the game's scripts (the volumes they play clips at)")
    args = parser.parse_args()
    found = failures(Clips(args.clips, args.scripts))
    print("\n".join(found) if found else "every moment stays under %.2f" % PEAK_LIMIT)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
