"""Finds the game's clips in the player's mix by matched filtering: the
mix (its float32 WAV, -audiowav) is cross-correlated against each clip as
the generator wrote it (the WAV itself, an Ogg decoded by oggdec), and a
clip is found where the correlation, normalized by both signals' energy
over the clip's length, peaks above a threshold. A clip played at any
volume correlates alike; another clip or the music under it lowers the
peak but does not move it.

    mix = clip_finder.Mix(wav, clips_dir)      # clips_dir holds the clips
    clip_finder.find_clip("Boost", mix, (100, 160))   # first frame or None
    clip_finder.find_all("TakeOff", mix, (0, 900))    # every frame
    clip_finder.best_match("Boost", mix, (100, 160))  # its highest match there
    clip_finder.clip_gain("Boost", mix, (100, 160))   # the volume it played at
    clip_finder.loop_gain("RiderLoopA", mix, 420)     # a loop's volume from a frame on
    clip_finder.music_at(mix, 420)             # (piece, match, gain)
    clip_finder.music_position(mix, 420, "Title")   # (match, seconds into it)

Frames are the player's refreshes (60 a second); a window is the first
and last frame a clip may start in."""

import json
import os
import struct
import subprocess
import tempfile
import wave

import numpy as np

FRAME_RATE = 60
# The normalized correlation a found clip reaches: the designed effects over
# the music match 0.49 and up where they play (a landing under a coin's
# chime the least); where none plays, short clips reach 0.42 by chance.
MATCH = 0.45
MUSIC_MATCH = 0.5         # a piece's, over MUSIC_SECONDS of the mix
MUSIC_CLEAR_MATCH, MUSIC_MARGIN = 0.2, 1.4   # or this, and this times the next best piece's
MUSIC_SECONDS = 0.5       # the mix excerpt a piece is matched over
MUSIC_DECIMATION = 8      # music is matched at an eighth of the rate: its energy lies low
MIX_RATE = 44100          # the player's mix and the clips
SILENCE = 1e-4            # an excerpt's RMS under which nothing plays


def read_float_wav(path):
    """(rate, mono samples as float64) of the player's float32 WAV, by its RIFF header."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s is not a RIFF WAVE file" % path)
    offset, rate, channels, bits, fmt, samples = 12, None, None, None, None, None
    while offset + 8 <= len(data):
        chunk, size = data[offset:offset + 4], struct.unpack("<I", data[offset + 4:offset + 8])[0]
        body = data[offset + 8:offset + 8 + size]
        if chunk == b"fmt ":
            fmt, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
        elif chunk == b"data":
            samples = body
        offset += 8 + size + (size & 1)
    if fmt != 3 or bits != 32 or samples is None:
        raise ValueError("%s is not float32 PCM (format %s, %s bits)" % (path, fmt, bits))
    frames = np.frombuffer(samples[:len(samples) // (4 * channels) * 4 * channels], dtype="<f4")
    return rate, frames.reshape(-1, channels).astype(np.float64)


def read_clip(path):
    """(rate, frames x channels) of a clip file: a 16-bit WAV by the wave
    module, an Ogg decoded by oggdec to one first."""
    if path.endswith(".ogg"):
        with tempfile.TemporaryDirectory() as work:
            decoded = os.path.join(work, "clip.wav")
            subprocess.run(["oggdec", "-Q", "-b", "16", "-o", decoded, path], check=True)
            return read_clip(decoded)
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("%s: %d-byte samples, not 16-bit" % (path, w.getsampwidth()))
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
        return w.getframerate(), frames.reshape(-1, w.getnchannels())


def listing_path(clips_dir):
    """The clips' listing: clips_dir/sounds.json (a fixture's, the
    generator's own) or the content build's lists/sounds.json beside it."""
    for path in (os.path.join(clips_dir, "sounds.json"), os.path.join(clips_dir, "..", "lists", "sounds.json")):
        if os.path.exists(path):
            return path
    raise FileNotFoundError("no sounds.json for the clips in %s" % clips_dir)


class Mix:
    """The player's mix and the clips that may sound in it."""

    def __init__(self, wav, clips_dir):
        self.rate, self.stereo = read_float_wav(wav)
        self.samples = self.stereo.mean(axis=1)
        self.clips_dir = clips_dir
        with open(listing_path(clips_dir), encoding="utf-8") as f:
            self.listing = {clip["name"]: clip for clip in json.load(f)["clips"]}
        self.templates, self.music = {}, {}

    def per_frame(self):
        return self.rate / float(FRAME_RATE)

    def template(self, name):
        """The clip's mono samples at the mix's rate."""
        if name not in self.templates:
            if name not in self.listing:
                raise KeyError("no clip %s in the listing" % name)
            rate, frames = read_clip(os.path.join(self.clips_dir, self.listing[name]["file"]))
            mono = frames.mean(axis=1)
            if rate != self.rate:
                mono = np.interp(np.arange(int(len(mono) * self.rate / rate)) * rate / float(self.rate),
                                 np.arange(len(mono)), mono)
            self.templates[name] = mono
        return self.templates[name]


def correlation(signal, template):
    """The template's normalized cross-correlation with the signal at each
    lag where it fits whole: 1 where the signal is the template scaled."""
    n = len(template)
    if len(signal) < n or n == 0:
        return np.zeros(0)
    size = 1 << int(np.ceil(np.log2(len(signal) + n)))
    raw = np.fft.irfft(np.fft.rfft(signal, size) * np.conj(np.fft.rfft(template, size)), size)[:len(signal) - n + 1]
    energy = np.concatenate(([0.0], np.cumsum(signal ** 2)))
    local = np.sqrt(np.maximum(energy[n:] - energy[:-n], 0.0))
    norm = np.sqrt(np.sum(template ** 2)) * np.maximum(local, SILENCE * np.sqrt(n))
    return raw / norm


def most_alike(clips, rate_divisor=4, gap_seconds=0.5):
    """(match, found, played) of every ordered pair of clips (a dict of name
    to mono samples), highest first: the match the filter gives the clip
    `found` where only `played` sounds, in silence. All the clips are laid
    out gap_seconds of silence apart and each is matched once against the
    whole, at the rate over rate_divisor (which holds the clips' sound at
    a sixteenth of the work), where its window meets no other clip; a clip
    longer than another and both gaps is not matched there (its match
    over a short clip is small: its energy lies mostly elsewhere)."""
    reduced = {}
    for name, samples in clips.items():
        usable = len(samples) // rate_divisor * rate_divisor
        reduced[name] = samples[:usable].reshape(-1, rate_divisor).mean(axis=1)
    gap = int(gap_seconds * MIX_RATE / rate_divisor)
    pieces, places, at = [np.zeros(gap)], {}, gap
    for name, samples in reduced.items():
        places[name] = (at, at + len(samples))
        pieces += [samples, np.zeros(gap)]
        at += len(samples) + gap
    signal = np.concatenate(pieces)
    size = 1 << int(np.ceil(np.log2(len(signal) + max(len(samples) for samples in reduced.values()))))
    spectrum = np.fft.rfft(signal, size)
    energy = np.concatenate(([0.0], np.cumsum(signal ** 2)))
    pairs = []
    for found, template in reduced.items():
        n = len(template)
        raw = np.fft.irfft(spectrum * np.conj(np.fft.rfft(template, size)), size)[:len(signal) - n + 1]
        local = np.sqrt(np.maximum(energy[n:] - energy[:-n], 0.0))
        scores = raw / (np.sqrt(np.sum(template ** 2)) * np.maximum(local, SILENCE * np.sqrt(n)))
        for played, (first, last) in places.items():
            if played != found and last + gap - n + 1 > first - gap:
                pairs.append((float(scores[first - gap:last + gap - n + 1].max()), found, played))
    return sorted(pairs, reverse=True)


def peaks(scores, threshold, spacing):
    """Lags where scores peak above threshold, at least spacing apart (the higher wins)."""
    found = []
    for lag in np.flatnonzero(scores >= threshold):
        if found and lag - found[-1] < spacing:
            if scores[lag] > scores[found[-1]]:
                found[-1] = lag
            continue
        found.append(lag)
    return found


def find_all(name, mix, window, threshold=MATCH, spacing=None):
    """Every frame in window (first, last) where the clip starts in the mix:
    starts at least spacing frames apart (a clip's length when None; a
    shorter spacing finds a clip started again over itself)."""
    template = mix.template(name)
    per = mix.per_frame()
    start = max(0, int(window[0] * per))
    stop = min(len(mix.samples), int((window[1] + 1) * per) + len(template))
    scores = correlation(mix.samples[start:stop], template)
    apart = len(template) if spacing is None else max(1, int(spacing * per))
    return [(start + lag) / per for lag in peaks(scores, threshold, apart)]


def best_match(name, mix, window):
    """The highest match of the clip starting anywhere in window (first, last)."""
    template = mix.template(name)
    per = mix.per_frame()
    start = max(0, int(window[0] * per))
    stop = min(len(mix.samples), int((window[1] + 1) * per) + len(template))
    scores = correlation(mix.samples[start:stop], template)
    return float(scores.max()) if len(scores) else 0.0


def find_clip(name, mix, window, threshold=MATCH):
    """The first frame in window (first, last) where the clip starts, or None."""
    found = find_all(name, mix, window, threshold)
    return found[0] if found else None


def clip_gain(name, mix, window, threshold=MATCH):
    """The volume the clip was played at, where it starts first in window
    (first, last): the mix projected onto the clip there; 0 where it is not found."""
    frame = find_clip(name, mix, window, threshold)
    if frame is None:
        return 0.0
    template = mix.template(name)
    start = int(round(frame * mix.per_frame()))
    segment = mix.samples[start:start + len(template)]
    return float(np.dot(segment, template[:len(segment)]) / np.dot(template, template))


def loop_gain(name, mix, frame):
    """The volume a looping clip plays at from `frame` on: the largest
    projection of the mix onto the clip over one loop's length of lags.
    Music or other clips under a quiet loop lower its normalized
    correlation but hardly move the projection, which stays near 0 where
    the loop does not play at its own pitch."""
    template = mix.template(name)
    n = len(template)
    start = int(round(frame * mix.per_frame()))
    segment = mix.samples[start:start + 2 * n]
    if len(segment) < 2 * n:
        return 0.0
    size = 1 << int(np.ceil(np.log2(3 * n)))
    raw = np.fft.irfft(np.fft.rfft(segment, size) * np.conj(np.fft.rfft(template, size)), size)[:n]
    return float(raw.max() / np.dot(template, template))


def decimated(samples):
    usable = len(samples) // MUSIC_DECIMATION * MUSIC_DECIMATION
    return samples[:usable].reshape(-1, MUSIC_DECIMATION).mean(axis=1)


def piece_match(mix, name, excerpt, pitch=1.0):
    """(best normalized correlation, gain, position in the piece in
    seconds) of the excerpt anywhere in the piece, as played at pitch; the
    piece's spectrum is kept for the next excerpt."""
    if (name, pitch) not in mix.music:
        piece = decimated(mix.template(name))
        if pitch != 1.0:        # played at a pitch, the piece is heard faster or slower
            piece = np.interp(np.arange(int(len(piece) / pitch)) * pitch, np.arange(len(piece)), piece)
        if mix.listing[name].get("loop", True):
            piece = np.concatenate((piece, piece[:len(excerpt)]))
        size = 1 << int(np.ceil(np.log2(len(piece) + len(excerpt))))
        mix.music[(name, pitch)] = (piece, np.concatenate(([0.0], np.cumsum(piece ** 2))), size,
                                    np.fft.rfft(piece, size))
    piece, energy, size, spectrum = mix.music[(name, pitch)]
    n = len(excerpt)
    if len(piece) < n:
        return 0.0, 0.0, 0.0
    raw = np.fft.irfft(spectrum * np.conj(np.fft.rfft(excerpt, size)), size)[:len(piece) - n + 1]
    local = np.maximum(energy[n:] - energy[:-n], SILENCE ** 2 * n)
    scores = raw / (np.sqrt(np.sum(excerpt ** 2)) * np.sqrt(local))
    lag = int(np.argmax(scores))
    return float(scores[lag]), float(raw[lag] / local[lag]), lag * MUSIC_DECIMATION * pitch / float(mix.rate)


def excerpt_at(mix, frame, seconds=MUSIC_SECONDS):
    start = int(frame * mix.per_frame())
    excerpt = decimated(mix.samples[start:start + int(seconds * mix.rate)])
    silent = len(excerpt) == 0 or np.sqrt(np.mean(excerpt ** 2)) < SILENCE
    return None if silent else excerpt


def music_at(mix, frame, names=None, seconds=MUSIC_SECONDS):
    """(the piece playing at frame or None, its match, its gain): the
    mix's excerpt of seconds from frame is matched against every piece (or
    names), anywhere in it and across a looping piece's seam. A longer
    excerpt holds more music against the effects over it."""
    excerpt = excerpt_at(mix, frame, seconds)
    if excerpt is None:
        return None, 0.0, 0.0
    ranked = sorted(((piece_match(mix, name, excerpt)[:2], name)
                     for name in names or [n for n, c in mix.listing.items() if c["kind"] == "music"]), reverse=True)
    (match, gain), name = ranked[0]
    runner_up = ranked[1][0][0] if len(ranked) > 1 else None
    # An effect over the music lowers every piece's match alike: the piece
    # is still found where it matches clearly better than every other.
    clear = runner_up is not None and match >= MUSIC_CLEAR_MATCH and match >= MUSIC_MARGIN * runner_up
    return (name if match >= MUSIC_MATCH or clear else None), match, gain


def music_position(mix, frame, name, pitch=1.0):
    """(match, the playing position in seconds) of the named piece, heard
    at pitch, in the mix from frame: (0, None) where it is not found."""
    excerpt = excerpt_at(mix, frame)
    if excerpt is None:
        return 0.0, None
    match, _, position = piece_match(mix, name, excerpt, pitch)
    return (match, position) if match >= MUSIC_MATCH else (match, None)
