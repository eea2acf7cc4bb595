#!/usr/bin/env python3
"""Turns the game's scores (game/sound/music/*.score) into music: a score is
read into notes, written as a standard MIDI file by the small writer here,
rendered offline by FluidSynth through Debian's General MIDI sound font
(fixed rate, gain, reverb and chorus), leveled, looped and encoded by oggenc
with a fixed quality and serial number. A render is kept in a cache folder
under the hash of its score and of this file, so an unchanged score is not
rendered again. Usage: make_music.py SCORE OUT.ogg [CACHE_DIR].

The score format, one statement a line ('# ' starts a comment):
  tempo 132                   beats a minute
  steps 8                     steps a bar (a 4/4 bar of eighths)
  beats 4                     beats a bar
  once                        plays once (the finale); otherwise it loops
  part NAME PROGRAM VELOCITY  a pitched part on its own channel (GM program)
  drums VELOCITY              the drum part (channel 10)
  section NAME                the part lines below belong to it
  NAME: bar | bar | ...       a part's bars, a token a step:
      c5 e#4 bb3   a note starts (name, sharp or flat, octave)
      Am F7 Cmaj7  a chord starts (chord parts: part NAME ... chords)
      -            the last note holds      .  rest
      khsoct       drums: kick hat snare open-hat crash tom, together
  form A A B A                the sections in playing order
Every number is read within bounds (notes, programs and velocities MIDI's
0-127, at most 15 pitched parts, a piece of at most MAX_SECONDS...) and a
score past them is refused as it is read, naming its file and line.
A loop's render runs on past its end by the tail; the tail is added into
its head, so the looping clip carries the reverb and the held notes over
the seam as a played repeat does."""

import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile

import numpy as np

import source_text

RATE = 44100
TICKS = 480                       # MIDI ticks a beat
SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
# FluidSynth's settings: fixed, so the same MIDI renders the same samples.
# A deep chorus puts the channels out of phase (their correlation -0.44 at
# level 1.2): a light one keeps the pieces whole on one speaker.
SYNTH_SETTINGS = ("-g", "0.6", "-R", "1", "-C", "1",
                  "-o", "synth.reverb.room-size=0.5", "-o", "synth.reverb.damp=0.4",
                  "-o", "synth.reverb.width=0.8", "-o", "synth.reverb.level=0.35",
                  "-o", "synth.chorus.nr=3", "-o", "synth.chorus.level=0.3",
                  "-o", "synth.chorus.speed=0.3", "-o", "synth.chorus.depth=6",
                  "-o", "synth.cpu-cores=1", "-o", "synth.polyphony=96")
TAIL_SECONDS = 2.5                # the render past the score's end: reverb and releases
# Every note sounds this late: a loop's cut then falls just before its bar
# line's attacks, in the last bar's release, so its seam is smooth.
LEAD_IN_SECONDS = 0.01
LEVEL_DBFS = -23.8                # every piece's RMS, so no screen's music is louder than another's
# Its peaks stand CREST_DB over it (the codec's ringing lifts them 2-3 dB
# more in the decoded Ogg): every effect that can ring at once over
# the music (a landing, a boost, a blast, a checkpoint and a coin) keeps
# room under full scale. The renders' drum hits stand 15-17 dB over their
# RMS; a limiter alone that brings them to 8 dB dips the music around every
# hit and pumps. So the crests are first rounded by a soft knee from
# KNEE_DB under the ceiling (sample by sample: a loop's seam stays whole),
# then the limiter catches what the knee lets over. Its gain is set a block
# at a time and comes back over the release.
CREST_DB, KNEE_DB, KNEE_OVER_DB = 7.0, 3.0, 1.5
LIMIT_BLOCK, LIMIT_RELEASE = 128, 0.03
LEVEL_TOLERANCE_DB, LEVEL_PASSES = 0.1, 8
OGG_SERIAL, OGG_QUALITY = "1", "1"
FADE_SECONDS = 1.0                # the once-only piece fades out over its tail's end
DRUMS = {"k": 36, "s": 38, "h": 42, "o": 46, "c": 49, "t": 45}
DRUM_CHANNEL = 9
PITCHED_CHANNELS = [channel for channel in range(16) if channel != DRUM_CHANNEL]
DATA_BYTE = 127                   # a MIDI note, program or velocity: a data byte's 7 bits
# The reader's bounds: a score past them is refused as it is read, before a
# render that would run for hours or fill the disk. The game's pieces play
# 96-168 beats a minute, 8 steps and 4 beats a bar, for 29-47 s. A piece of
# MAX_SECONDS at the densest (every step of 15 parts a chord, the drums all
# six) renders in 6 s and 200 MB (shape's float64 frames), twice as long as
# the game's longest; at 90 s it took 8 s of a busy machine, and steps
# shorter than sixteenths would multiply its notes.
TEMPO_RANGE = (20.0, 240.0)       # beats a minute
BEATS_RANGE, STEPS_RANGE, STEPS_A_BEAT = (1, 16), (1, 64), 4
MAX_SECONDS = 60.0
MAX_SCORE_BYTES = 1 << 20
NOTE_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
          "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9),
          "add9": (0, 4, 7, 14)}
CHORD_ROOT_OCTAVE = 4             # chords voiced from the root in this octave (middle C's)


COMMENT = re.compile(r"(^|\s)#(\s.*)?$")   # '#' alone or before a space: a sharp's '#' is a note's


class ScoreError(ValueError):
    pass


def note_number(token, where):
    """MIDI note of 'c5', 'f#3', 'bb4' (c4 is 60)."""
    name, rest = token[0].lower(), token[1:]
    if name not in NOTE_STEPS:
        raise ScoreError("%s: '%s' is not a note" % (where, token))
    shift = 0
    while rest[:1] in ("#", "b") and not rest[:1].isdigit():
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if not re.fullmatch("[0-9]+", rest):
        raise ScoreError("%s: '%s' has no octave" % (where, token))
    note = 12 * (int(rest) + 1) + NOTE_STEPS[name] + shift
    if not 0 <= note <= DATA_BYTE:
        raise ScoreError("%s: '%s' is MIDI note %d, outside 0-%d" % (where, token, note, DATA_BYTE))
    return note


def chord_notes(token, where):
    """MIDI notes of a chord symbol: root (A-G, # or b) and quality."""
    root = token[0].upper()
    if root not in "ABCDEFG":
        raise ScoreError("%s: '%s' is not a chord" % (where, token))
    rest, shift = token[1:], 0
    if rest[:1] in ("#", "b"):
        shift, rest = (1 if rest[0] == "#" else -1), rest[1:]
    if rest not in CHORDS:
        raise ScoreError("%s: '%s' is not a chord quality this reader knows" % (where, token))
    base = 12 * (CHORD_ROOT_OCTAVE + 1) + NOTE_STEPS[root.lower()] + shift
    if base > 12 * (CHORD_ROOT_OCTAVE + 1) + 7:      # keep the voicing around middle C
        base -= 12
    return [base + step for step in CHORDS[rest]]


def number(word, where, what, bounds, kind=int):
    """A score's word read as a number of kind within bounds (inclusive)."""
    try:
        value = kind(word)
    except ValueError:
        raise ScoreError("%s: %s '%s' is not a number" % (where, what, word)) from None
    if not bounds[0] <= value <= bounds[1]:             # NaN is in no bounds
        raise ScoreError("%s: %s %s is outside %s-%s" % (where, what, word, bounds[0], bounds[1]))
    return value


def score_lines(path):
    """(where, line) of a score file: one of over MAX_SCORE_BYTES, a folder
    or other bytes than UTF-8 text are refused naming the file."""
    name = os.path.basename(path)
    try:
        text = source_text.read_text(path, MAX_SCORE_BYTES, name)
    except ValueError as error:
        raise ScoreError(str(error)) from None
    return [("%s:%d" % (name, number), line) for number, line in enumerate(text.split("\n"), 1)]


class Score:
    def __init__(self, path):
        self.path, self.tempo, self.steps, self.beats, self.loop = path, 120.0, 8, 4, True
        self.parts, self.sections, self.form = {}, {}, []
        self.read()

    def read(self):
        section, said = None, {}     # the line that set the steps and the form, for their errors below
        for where, line in score_lines(self.path):
            line = COMMENT.sub("", line).strip()
            if not line:
                continue
            words = line.split()
            if ":" in words[0]:
                name, _, body = line.partition(":")
                if section is None:
                    raise ScoreError("%s: bars before any section" % where)
                if name.strip() not in self.parts:
                    raise ScoreError("%s: part '%s' was not declared" % (where, name.strip()))
                bars = [bar.split() for bar in body.split("|") if bar.strip()]
                self.sections[section].setdefault(name.strip(), []).extend((bar, where) for bar in bars)
            elif words[0] in ("tempo", "steps", "beats"):
                if len(words) != 2:
                    raise ScoreError("%s: %s NUMBER" % (where, words[0]))
                if words[0] == "tempo":
                    self.tempo = number(words[1], where, "tempo", TEMPO_RANGE, float)
                elif words[0] == "steps":
                    self.steps = number(words[1], where, "steps a bar", STEPS_RANGE)
                else:
                    self.beats = number(words[1], where, "beats a bar", BEATS_RANGE)
                said[words[0]] = where
            elif words[0] == "once":
                self.loop = False
            elif words[0] == "part":
                if len(words) not in (4, 5) or words[4:] not in ([], ["chords"]):
                    raise ScoreError("%s: part NAME PROGRAM VELOCITY [chords]" % where)
                self.declare(words[1], where, number(words[2], where, "program", (0, DATA_BYTE)),
                             number(words[3], where, "velocity", (1, DATA_BYTE)), words[4:] == ["chords"])
            elif words[0] == "drums":
                if len(words) != 2:
                    raise ScoreError("%s: drums VELOCITY" % where)
                self.declare("drums", where, None, number(words[1], where, "velocity", (1, DATA_BYTE)), False)
            elif words[0] == "section":
                if len(words) != 2:
                    raise ScoreError("%s: section NAME" % where)
                section = words[1]
                self.sections[section] = {}
            elif words[0] == "form":
                self.form = words[1:]
                said["form"] = where
            else:
                raise ScoreError("%s: unknown statement '%s'" % (where, words[0]))
        self.check(said)

    def check(self, said):
        """The piece as a whole, once read: its bars, its length within the
        bounds and its notes; `said` has the lines of the steps and the form."""
        if self.steps > STEPS_A_BEAT * self.beats:
            raise ScoreError("%s: %d steps a bar of %d beats: over %d a beat" % (
                said.get("steps", self.path), self.steps, self.beats, STEPS_A_BEAT))
        if TICKS * self.beats % self.steps:
            raise ScoreError("%s: %d steps do not split a bar of %d beats (%d ticks) evenly" % (
                said.get("steps", self.path), self.steps, self.beats, TICKS * self.beats))
        if not self.form:
            raise ScoreError("%s: no form" % self.path)
        for name in self.form:
            if name not in self.sections:
                raise ScoreError("%s: the form names section '%s', which is not written" % (self.path, name))
        for name, section in self.sections.items():
            lengths = set(len(bars) for bars in section.values())
            if len(lengths) > 1:
                raise ScoreError("%s: section %s's parts differ in bars (%s)" % (self.path, name, sorted(lengths)))
            for bars in section.values():
                for bar, where in bars:
                    if len(bar) != self.steps:
                        shown = " ".join(bar[:self.steps + 2]) + (" ..." if len(bar) > self.steps + 2 else "")
                        raise ScoreError("%s: a bar of %d steps, not %d: %s" % (where, len(bar), self.steps, shown))
        if self.bars() == 0:
            raise ScoreError("%s: the form plays no bars" % said["form"])
        if self.seconds() > MAX_SECONDS:
            raise ScoreError("%s: %d bars of %d beats at %g beats a minute play %.0f s, over the %g s a piece "
                             "may last" % (said["form"], self.bars(), self.beats, self.tempo, self.seconds(),
                                           MAX_SECONDS))
        if not self.notes():       # every note and drum read now, not at the render
            raise ScoreError("%s: the piece plays no notes" % self.path)

    def declare(self, name, where, program, velocity, chords):
        """A part: a pitched one takes the next channel not the drums'."""
        if name in self.parts:
            raise ScoreError("%s: part '%s' is declared twice" % (where, name))
        if name == "drums" and program is not None:
            raise ScoreError("%s: 'drums' is the drum part's name, not a pitched part's" % where)
        if program is None:
            channel = DRUM_CHANNEL
        else:
            taken = [part["channel"] for part in self.parts.values()]
            free = [channel for channel in PITCHED_CHANNELS if channel not in taken]
            if not free:
                raise ScoreError("%s: part '%s' is one over the %d pitched parts MIDI has channels for" % (
                    where, name, len(PITCHED_CHANNELS)))
            channel = free[0]
        self.parts[name] = {"program": program, "velocity": velocity, "chords": chords, "channel": channel}

    def bars(self):
        return sum(len(next(iter(self.sections[name].values()), [])) for name in self.form)

    def seconds(self):
        return self.bars() * self.beats * 60.0 / self.tempo

    def clip_frames(self):
        """The clip's frames: a loop's bars, the once-only piece's and its tail."""
        return int(round(self.seconds() * RATE)) + (0 if self.loop else int(TAIL_SECONDS * RATE))

    def notes(self):
        """(start tick, end tick, channel, note, velocity) of every note."""
        step_ticks = TICKS * self.beats // self.steps
        bar_ticks = step_ticks * self.steps
        out, bar_start = [], 0
        for name in self.form:
            section = self.sections[name]
            length = len(next(iter(section.values()), []))
            for part_name, bars in section.items():
                part = self.parts[part_name]
                tokens = [(token, where) for bar, where in bars for token in bar]
                sounding = []          # notes started and held: (start, channel, note, velocity)
                for index, (token, where) in enumerate(tokens + [(".", None)]):
                    tick = bar_start + index * step_ticks
                    if token == "-":
                        continue
                    out.extend((s, tick, c, n, v) for s, c, n, v in sounding)
                    sounding = []
                    if token == "." or where is None:
                        continue
                    accent = 8 if index % (self.steps // self.beats or 1) == 0 else 0
                    velocity = min(127, part["velocity"] + accent)
                    if part_name == "drums":
                        for mark in token:
                            if mark not in DRUMS:
                                raise ScoreError("%s: '%s' is not a drum" % (where, mark))
                            out.append((tick, tick + step_ticks, DRUM_CHANNEL, DRUMS[mark], velocity))
                        continue
                    notes = chord_notes(token, where) if part["chords"] else [note_number(token, where)]
                    sounding = [(tick, part["channel"], n, velocity) for n in notes]
            bar_start += length * bar_ticks
        return out


def variable(value):
    """A MIDI variable-length quantity."""
    if value < 0:
        raise ValueError("a MIDI delta time of %d: events out of order" % value)
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_bytes(score, tail_seconds):
    """A format-0 standard MIDI file of the score; its end of track lies tail_seconds past the last bar."""
    events = [(0, 0, bytes([0xFF, 0x51, 3]) + struct.pack(">I", int(round(60e6 / score.tempo)))[1:])]
    for name, part in score.parts.items():
        if part["program"] is not None:
            events.append((0, 1, bytes([0xC0 | part["channel"], part["program"]])))
    for start, end, channel, note, velocity in score.notes():
        events.append((start, 3, bytes([0x90 | channel, note, velocity])))
        events.append((end, 2, bytes([0x80 | channel, note, 0])))   # offs before ons at one tick
    lead = int(round(LEAD_IN_SECONDS * score.tempo / 60.0 * TICKS))
    events = [(tick + lead if order >= 2 else tick, order, body) for tick, order, body in events]
    end = score.bars() * score.beats * TICKS + int(round(tail_seconds * score.tempo / 60.0 * TICKS))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    track, last = bytearray(), 0
    for tick, _, body in events:
        track += variable(tick - last) + body
        last = tick
    track += variable(end - last) + bytes([0xFF, 0x2F, 0])
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def render_midi(midi_path, wav_path):
    """FluidSynth's offline render of a MIDI file: float32 stereo WAV at RATE."""
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-F", wav_path, "-T", "wav", "-O", "float", "-r", str(RATE)]
                   + list(SYNTH_SETTINGS) + [SOUND_FONT, midi_path], check=True,
                   stdout=subprocess.DEVNULL)


def read_wav(path):
    """(rate, frames x channels float64) of a PCM or float WAV: RIFF read by struct."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s is not a RIFF WAVE file" % path)
    offset, fmt, channels, rate, bits, body = 12, None, None, None, None, None
    while offset + 8 <= len(data):
        chunk, size = data[offset:offset + 4], struct.unpack("<I", data[offset + 4:offset + 8])[0]
        if chunk == b"fmt ":
            fmt, channels, rate = struct.unpack("<HHI", data[offset + 8:offset + 16])
            bits = struct.unpack("<H", data[offset + 22:offset + 24])[0]
            if fmt == 0xFFFE:                      # extensible: the sub-format's first word
                fmt = struct.unpack("<H", data[offset + 32:offset + 34])[0]
        elif chunk == b"data":
            body = data[offset + 8:offset + 8 + size]
        offset += 8 + size + (size & 1)
    kinds = {(3, 32): "<f4", (1, 16): "<i2"}
    if body is None or (fmt, bits) not in kinds:
        raise ValueError("%s: WAV format %s, %s bits is not read here" % (path, fmt, bits))
    frames = np.frombuffer(body[:len(body) // (bits // 8 * channels) * (bits // 8 * channels)], dtype=kinds[(fmt, bits)])
    frames = frames.astype(np.float64).reshape(-1, channels)
    return rate, frames / 32768.0 if bits == 16 else frames


def write_wav16(path, frames):
    """16-bit stereo WAV of frames (values within -1..1)."""
    pcm = np.clip(np.round(frames * 32767.0), -32767, 32767).astype("<i2")
    channels = frames.shape[1]
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 36 + pcm.nbytes) + b"WAVE")
        out.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, RATE, RATE * 2 * channels, 2 * channels, 16))
        out.write(b"data" + struct.pack("<I", pcm.nbytes) + pcm.tobytes())


def shape(score, frames):
    """The render made into the clip: a loop's tail folded into its head and
    cut on the last bar line; the once-only piece faded at its tail's end;
    both leveled to the music's RMS with their peaks limited."""
    length = int(round(score.seconds() * RATE))
    frames = frames[:length + int(TAIL_SECONDS * RATE)]     # the synthesizer renders on past its end
    if len(frames) < score.clip_frames():
        raise ValueError("the render of %s ends at %d frames, short of %d" % (score.path, len(frames),
                                                                          score.clip_frames()))
    if score.loop:
        frames = folded(frames, length)
    else:
        fade = min(len(frames), int(FADE_SECONDS * RATE))
        frames = frames.copy()
        frames[len(frames) - fade:] *= np.cos(np.linspace(0, np.pi / 2, fade))[:, None] ** 2
    # The knee and the limiter take some of the level: leveled and shaped
    # again until it holds or the passes end.
    ceiling = 10 ** ((LEVEL_DBFS + CREST_DB) / 20.0)
    for _ in range(LEVEL_PASSES):
        frames = frames * (10 ** (LEVEL_DBFS / 20.0) / np.sqrt(np.mean(frames ** 2)))
        frames = limited(rounded(frames, ceiling * 10 ** (-KNEE_DB / 20.0), ceiling * 10 ** (KNEE_OVER_DB / 20.0)),
                         ceiling, score.loop)
        if LEVEL_DBFS - 20 * np.log10(np.sqrt(np.mean(frames ** 2))) < LEVEL_TOLERANCE_DB:
            break
    return frames


def folded(frames, length):
    """A loop's render cut to its first length frames, what it plays past
    them added back into its head: a tail longer than the loop is added in
    turns, as the repeats would play it over."""
    head = frames[:length].copy()
    for start in range(length, len(frames), length):
        tail = frames[start:start + length]
        head[:len(tail)] += tail
    return head


def rounded(frames, knee, limit):
    """The frames with every sample over knee bent smoothly towards limit
    (tanh: its slope 1 at the knee, so the bend adds no corner)."""
    magnitude = np.abs(frames)
    over = magnitude > knee
    out = frames.copy()
    out[over] = np.sign(frames[over]) * (knee + (limit - knee) * np.tanh((magnitude[over] - knee) / (limit - knee)))
    return out


def limited(frames, ceiling, loop):
    """The frames under ceiling: a gain that dips before each louder block
    and comes back over LIMIT_RELEASE, set at block boundaries (each no
    more than its two blocks allow) and ramped between them, so no sample
    passes the ceiling and the gain never steps. The blocks split the
    frames evenly and a loop's gain wraps around, so its seam stays whole."""
    blocks = max(1, len(frames) // LIMIT_BLOCK)
    edges = np.linspace(0, len(frames), blocks + 1).astype(int)
    need = np.maximum(np.maximum.reduceat(np.abs(frames).max(axis=1), edges[:-1]) / ceiling, 1.0)
    hold = max(1, int(LIMIT_RELEASE * RATE / LIMIT_BLOCK))
    # The block boundaries' need: the blocks on both sides, held on for the release.
    ring = np.concatenate((need[-hold - 1:] if loop else np.ones(hold + 1), need, need[:1] if loop else np.ones(1)))
    both = np.maximum(ring[:-1], ring[1:])
    gain = 1.0 / np.lib.stride_tricks.sliding_window_view(both, hold + 1).max(axis=1)
    return frames * np.interp(np.arange(len(frames)), edges, gain)[:, None]


def cache_key(score_path):
    digest = hashlib.sha256()
    for path in (score_path, os.path.abspath(__file__)):
        with open(path, "rb") as f:
            digest.update(f.read())
    digest.update(repr((SYNTH_SETTINGS, RATE, OGG_QUALITY, OGG_SERIAL)).encode())
    return digest.hexdigest()[:24]


def prune_cache(cache_dir, score_paths):
    """Removes the cache's renders of scores (or generators) no longer current."""
    keep = set(cache_key(path) + ".ogg" for path in score_paths)
    for name in os.listdir(cache_dir) if os.path.isdir(cache_dir) else []:
        if name.endswith(".ogg") and name not in keep:
            os.remove(os.path.join(cache_dir, name))


def write_midi(score_path, midi_path):
    score = Score(score_path)
    with open(midi_path, "wb") as out:
        out.write(midi_bytes(score, TAIL_SECONDS))
    return score


def make_piece(score_path, ogg_path, cache_dir=None):
    """Writes ogg_path from the score; answers the clip's length in seconds.
    A cached render of the same score and generator is copied instead."""
    score = Score(score_path)
    cached = os.path.join(cache_dir, cache_key(score_path) + ".ogg") if cache_dir else None
    if cached and os.path.exists(cached):
        with open(cached, "rb") as f, open(ogg_path, "wb") as out:
            out.write(f.read())
        return score
    with tempfile.TemporaryDirectory() as work:
        midi, raw, wav = (os.path.join(work, name) for name in ("piece.mid", "render.wav", "piece.wav"))
        with open(midi, "wb") as out:
            out.write(midi_bytes(score, TAIL_SECONDS))
        render_midi(midi, raw)
        write_wav16(wav, shape(score, read_wav(raw)[1]))
        subprocess.run(["oggenc", "-Q", "--serial", OGG_SERIAL, "-q", OGG_QUALITY, "-o", ogg_path, wav], check=True)
    if cached:
        os.makedirs(cache_dir, exist_ok=True)
        partial = cached + ".%d" % os.getpid()
        with open(ogg_path, "rb") as f, open(partial, "wb") as out:
            out.write(f.read())
        os.replace(partial, cached)
    return score


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    try:
        make_piece(*sys.argv[1:])
    except ScoreError as error:
        # The reader's message names the score's file and line: a traceback adds nothing.
        sys.exit("make_music: %s" % error)


if __name__ == "__main__":
    main()
