#!/usr/bin/env python3
"""The music generator's score reader on made-up scores:
- every wrong number, note, part or file is refused as it is read, by the
  reader's own ScoreError naming the score and the line (a number out of
  MIDI's 7 bits, a tempo of 0 or NaN, a negative beat, a binary file...),
  and a piece past the length bounds is refused there too, quickly: read
  only, never rendered;
- 15 pitched parts and the drums, written as MIDI, parsed by a small
  reader here: every data byte under 128, only channel events this
  writer means, each pitched part a channel of its own that is not the
  drums' channel 10;
- a loop's tail is folded into its head in turns when it is longer than
  the loop (against a reshaped sum), and a loop shorter than the tail
  renders through FluidSynth and oggenc to its bars' length (soxi)."""

import os
import struct
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import make_music  # noqa: E402

NAME = "made-up.score"
BASE = ["tempo 120",           # 1
        "steps 4",             # 2
        "beats 4",             # 3
        "part lead 0 100",     # 4
        "drums 90",            # 5
        "section A",           # 6
        "lead: c5 e5 g5 c6",   # 7
        "drums: k h s h",      # 8
        "form A"]              # 9
READ_SECONDS = 1.0             # a refusal at read takes no render's time
FIFTEEN = ["part p%d %d 100" % (k, k) for k in range(15)]


def score(changes=None, *, extra=(), raw=None):
    """The text of BASE with lines replaced ({line: text}) and extra lines
    appended, or the raw bytes given."""
    if raw is not None:
        return raw
    lines = [(changes or {}).get(number, line) for number, line in enumerate(BASE, 1)]
    return ("\n".join(lines + list(extra)) + "\n").encode("utf-8")


# (what, the score's bytes, the line named (None: the file alone), words the error holds)
REFUSED = [
    ("tempo 0", score({1: "tempo 0"}), 1, "tempo"),
    ("tempo NaN", score({1: "tempo nan"}), 1, "tempo"),
    ("tempo infinite", score({1: "tempo inf"}), 1, "tempo"),
    ("tempo 1e308", score({1: "tempo 1e308"}), 1, "tempo"),
    ("tempo negative", score({1: "tempo -120"}), 1, "tempo"),
    ("tempo a word", score({1: "tempo fast"}), 1, "not a number"),
    ("tempo missing", score({1: "tempo"}), 1, "tempo"),
    ("steps 0", score({2: "steps 0"}), 2, "steps"),
    ("beats 0", score({3: "beats 0"}), 3, "beats"),
    ("beats -4", score({3: "beats -4"}), 3, "beats"),
    ("beats 100000", score({3: "beats 100000"}), 3, "beats"),
    ("steps 100000", score({2: "steps 100000"}), 2, "steps"),
    ("steps over four a beat", score({2: "steps 32", 7: "lead: " + " ".join(["c5"] * 32),
                                      8: "drums: " + " ".join(["k"] * 32)}), 2, "a beat"),
    ("steps that do not split a bar", score({2: "steps 7", 3: "beats 2"}), 2, "evenly"),
    ("a bar of 100,000 steps", score({7: "lead: " + " ".join(["c5"] * 100000)}), 7, "100000 steps"),
    ("a form of 100,000 bars", score({9: "form" + " A" * 100000}), 9, "over the 60 s"),
    ("a form of 62 s", score({9: "form" + " A" * 31}), 9, "over the 60 s"),
    ("a score over a megabyte", score(extra=["# " + "x" * (1 << 20)]), None, "bytes"),
    ("note c99", score({7: "lead: c99 e5 g5 c6"}), 7, "c99"),
    ("note 132 (octave 10)", score({7: "lead: c10 e5 g5 c6"}), 7, "132"),
    ("a note under MIDI 0", score({7: "lead: c" + "b" * 13 + "0 e5 g5 c6"}), 7, "-1"),
    ("an octave in other digits", score({7: "lead: c\u00b2 e5 g5 c6"}), 7, "octave"),
    ("program 999", score({4: "part lead 999 100"}), 4, "program"),
    ("program 128", score({4: "part lead 128 100"}), 4, "program"),
    ("program -1", score({4: "part lead -1 100"}), 4, "program"),
    ("velocity -5", score({4: "part lead 0 -5"}), 4, "velocity"),
    ("velocity a word", score({4: "part lead 0 loud"}), 4, "not a number"),
    ("drums' velocity 200", score({5: "drums 200"}), 5, "velocity"),
    ("drums' velocity missing", score({5: "drums"}), 5, "drums VELOCITY"),
    ("a part's fifth word not chords", score({4: "part lead 0 100 chord"}), 4, "chords"),
    ("a part declared twice", score(extra=["part lead 1 100"]), 10, "twice"),
    ("a pitched part named drums", score({5: "part drums 0 100", 8: "drums: c5 c5 c5 c5"}), 5, "drum"),
    ("a 16th pitched part", score({4: "# parts below", 7: "# bars below"}, extra=FIFTEEN + ["part p15 15 100"]),
     25, "p15"),
    ("a section without its name", score({6: "section"}), 6, "section NAME"),
    ("a form of no bars", score({7: "# no bars", 8: "# none"}), 9, "no bars"),
    ("a piece of rests", score({7: "lead: . . . .", 8: "drums: . . . ."}), None, "no notes"),
    ("a binary file", score(raw=b"tempo 120\nsteps \x00\xff\xfe\x89PNG\r\n"), 2, "UTF-8"),
    ("a Latin-1 comment", score({3: "# caf\u00e9"}).replace("\u00e9".encode("utf-8"), b"\xe9"), 3, "UTF-8"),
]


def refusals(work):
    failures = []
    path = os.path.join(work, NAME)
    for what, text, line, words in REFUSED:
        with open(path, "wb") as f:
            f.write(text)
        where = NAME + (":%d:" % line if line else ":")
        began = time.monotonic()
        try:
            make_music.Score(path)
            failures.append("%s: read, not refused" % what)
            continue
        except make_music.ScoreError as error:
            message = str(error)
        except Exception as error:        # noqa: BLE001 -- any other is the fault looked for
            failures.append("%s: %s (%s), not the reader's ScoreError" % (what, type(error).__name__, error))
            continue
        took = time.monotonic() - began
        if where not in message or words not in message:
            failures.append("%s: '%s' does not name %s with '%s'" % (what, message[:200], where, words))
        if len(message) > 300:
            failures.append("%s: a message of %d characters" % (what, len(message)))
        if took > READ_SECONDS:
            failures.append("%s: refused after %.1f s, over %.1f" % (what, took, READ_SECONDS))
    # A folder named as a score.
    try:
        make_music.Score(work)
        failures.append("a folder: read, not refused")
    except make_music.ScoreError as error:
        if os.path.basename(work) + ": cannot be read" not in str(error):
            failures.append("a folder: '%s' does not name it" % error)
    except Exception as error:            # noqa: BLE001
        failures.append("a folder: %s, not the reader's ScoreError" % type(error).__name__)
    return failures


def midi_events(data):
    """(status, data bytes) of a format-0 standard MIDI file's track: a
    reader of its own, knowing note on and off, program change and meta."""
    if data[:4] != b"MThd" or data[14:18] != b"MTrk":
        raise ValueError("not a format-0 MIDI file")
    track, at, out, status = data[22:22 + struct.unpack(">I", data[18:22])[0]], 0, [], None
    while at < len(track):
        while track[at] & 0x80:                  # the delta time's bytes
            at += 1
        at += 1
        if track[at] == 0xFF:
            length = track[at + 2]
            out.append((0xFF, track[at + 1:at + 3 + length]))
            at += 3 + length
            continue
        if track[at] & 0x80:
            status, at = track[at], at + 1
        size = {0x80: 2, 0x90: 2, 0xC0: 1}.get(status & 0xF0)
        if size is None:
            raise ValueError("a status byte 0x%02x this writer does not write" % status)
        out.append((status, track[at:at + size]))
        at += size
    return out


def channels(work):
    """The MIDI of 15 pitched parts and the drums."""
    path = os.path.join(work, NAME)
    bars = ["p%d: c5 e5 g5 c6" % k for k in range(15)]
    with open(path, "wb") as f:
        f.write(score({4: "# parts below", 7: "# bars below"}, extra=FIFTEEN + bars))
    try:
        events = midi_events(make_music.midi_bytes(make_music.Score(path), make_music.TAIL_SECONDS))
    except (ValueError, IndexError) as error:
        return ["15 parts: %s" % error]
    failures = []
    over = [(status, list(body)) for status, body in events if status != 0xFF and max(body) > 0x7F]
    if over:
        failures.append("15 parts: data bytes over 127: %s" % over[:3])
    programs = sorted(status & 0x0F for status, _ in events if status & 0xF0 == 0xC0)
    if programs != [c for c in range(16) if c != make_music.DRUM_CHANNEL]:
        failures.append("15 parts: programs set on channels %s, not each but the drums' once" % programs)
    drums = set(make_music.DRUMS.values())
    strays = {body[0] for status, body in events
              if status & 0xF0 == 0x90 and status & 0x0F == make_music.DRUM_CHANNEL and body[0] not in drums}
    if strays:
        failures.append("15 parts: notes %s of a pitched part on the drums' channel" % sorted(strays))
    return failures


def folding(work):
    failures = []
    rng = np.random.default_rng(7)
    for length, tail in ((1000, 2500), (1000, 3000), (3000, 2500), (1000, 0)):
        frames = rng.standard_normal((length + tail, 2))
        padded = np.concatenate((frames, np.zeros((-len(frames) % length, 2))))
        want = padded.reshape(-1, length, 2).sum(axis=0)
        got = make_music.folded(frames, length) if hasattr(make_music, "folded") else None
        if got is None or got.shape != want.shape or not np.allclose(got, want):
            failures.append("a loop of %d frames, a tail of %d: folded wrong" % (length, tail))
    # A looping bar of two seconds, shorter than the render's tail.
    path, ogg = os.path.join(work, "short.score"), os.path.join(work, "short.ogg")
    with open(path, "w", encoding="utf-8") as f:
        f.write("tempo 120\nsteps 4\npart lead 0 100\nsection A\nlead: c5 e5 g5 c6\nform A\n")
    try:
        make_music.make_piece(path, ogg)
    except Exception as error:            # noqa: BLE001
        return failures + ["a 2-s loop: %s: %s" % (type(error).__name__, error)]
    frames = subprocess.run(["soxi", "-s", ogg], check=True, capture_output=True, text=True).stdout.strip()
    if frames != str(2 * make_music.RATE):
        failures.append("a 2-s loop: %s frames, not %d" % (frames, 2 * make_music.RATE))
    return failures


def main():
    with tempfile.TemporaryDirectory() as work:
        failures = refusals(work) + channels(work) + folding(work)
    for failure in failures:
        print("FAIL " + failure)
    print("music scores: %d refusals, 15 parts' channels, a short loop's fold: %s" % (
        len(REFUSED) + 1, "%d failures" % len(failures) if failures else "all held"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
