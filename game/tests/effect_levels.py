#!/usr/bin/env python3
"""Each event's sound over the music, from the clips as the generator wrote
them (read as mix_headroom reads them: each side of the mix, a mono clip at
the centred pan gain, at the largest volume the scripts play it at).

An event's sound is one alternative of mix_headroom's groups: the clips one
event starts together (a landing: the board's knock, the thump and the
rider's own clip), started once. Its level is its highest sample on either
side, in dB over the music's RMS (the loudest piece's, both channels): the
player hears an event 6 to 12 dB over the music; under that the music
covers it, over it the event jumps out and eats the mix's headroom. The
board's pushes, the bonus coin's glitter and a refused boost's knock (the
meter's blink says it) are details under the music.

    effect_levels.py --clips AUDIO_DIR --scripts SCRIPTS_DIR"""

import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mix_headroom  # noqa: E402

OVER_MUSIC_DB = (6.0, 12.0)
# Heard under the music by design: whole groups, or one alternative's clips.
DETAILS = ("step", "glitter", ("BoardKnock", "RiderSoft"))


def detail(group, names):
    return group in DETAILS or tuple(names) in DETAILS


def dbfs(value):
    return 20 * np.log10(max(value, 1e-12))


def music_rms(clips):
    """(the loudest piece, its RMS over both channels)."""
    pieces = [n for n, c in clips.listing.items() if c["kind"] == "music"]
    rms = {n: float(np.sqrt(np.mean(mix_headroom.clip_finder.read_clip(
        os.path.join(clips.clips_dir, clips.listing[n]["file"]))[1] ** 2))) for n in pieces}
    loudest = max(rms, key=rms.get)
    return loudest, rms[loudest]


def event_levels(clips, music):
    """[(group, its clips, dB over music)] for every alternative of every group."""
    return [(group, names, dbfs(float(np.abs(mix_headroom.together(clips, names)).max())) - dbfs(music))
            for group, alternatives in mix_headroom.GROUPS.items() for names in alternatives]


def failures(levels):
    low, high = OVER_MUSIC_DB
    return ["%s (%s) is %+.1f dB over the music, not %+.0f to %+.0f" % (group, "+".join(names), over, low, high)
            for group, names, over in levels if not detail(group, names) and not low <= over <= high]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clips", required=True, help="the Data folder's audio clips and their listing")
    parser.add_argument("--scripts", required=True, help="the game's scripts (the volumes they play clips at)")
    args = parser.parse_args()
    clips = mix_headroom.Clips(args.clips, args.scripts)
    piece, music = music_rms(clips)
    print("the music: %s at %.1f dBFS RMS" % (piece, dbfs(music)))
    levels = event_levels(clips, music)
    for group, names, over in levels:
        print("%-10s %-40s %+5.1f dB%s" % (group, "+".join(names), over, " (a detail)" if detail(group, names) else ""))
    found = failures(levels)
    print("\n".join(found) if found else "every event sounds %+.0f to %+.0f dB over the music" % OVER_MUSIC_DB)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
