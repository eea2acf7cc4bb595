#!/usr/bin/env python3
"""The game's music as shipped (the content build's Audio/ Oggs, listed in
lists/sounds.json), decoded by oggdec and measured by numpy here:
- every piece is 44,100 Hz stereo, 30 to 60 s, as long as its listing
  says, and a looping piece as long as its bars (cut on the last bar line);
  its channels are not out of phase (played on one speaker it keeps its
  level: their correlation at least 0.2);
- music, not tones: at least 24 note onsets a minute (spectral flux) and,
  every second it sounds (the once-only piece's fade left out), energy
  in at least three octave bands;
- mastered: every piece at the generator's RMS level, within LEVEL_DB, and
  its decoded peaks at most CREST_DB over it (the renders' drum hits
  stand 15-17 dB over; the codec lifts the mastered crests 2-4 dB);
- a looping piece's seam: the step from its last sample to its first is
  no larger than 0.05 and neither side of it is silent (no click, no gap);
- rendered by the real synthesizer: two scores' MIDI files rendered by
  fluidsynth itself match the shipped pieces (sixth-octave log-spectrogram
  correlation of at least 0.98 past the folded head: the codec's loss
  only), and the
  generator run again writes one of them byte for byte."""

import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import clip_finder  # noqa: E402
import make_music  # noqa: E402

SCORES = os.path.join(HERE, "..", "sound", "music")
RATE = 44100
LENGTH_RANGE = (30.0, 60.0)
ONSETS_A_MINUTE = 24
BANDS_EACH_SECOND = 3
OCTAVES = [62.5 * 2 ** k for k in range(9)]     # band edges 62.5 Hz .. 16 kHz
BAND_SHARE = 0.01                               # a band holds energy at 1% of the second's power
IN_PHASE = 0.2                                  # the channels' correlation at least
FADED = 10 ** (-24 / 20.0)                      # a second this far under the piece's RMS is its fade
SEAM_STEP = 0.05
LEVEL_DB, CREST_DB = 0.5, 11.0
SEAM_SECONDS, SEAM_SILENCE = 0.05, 10 ** (-50 / 20.0)
RENDERED = ("title", "volcano-ride")            # the scores rendered here by fluidsynth
SPECTRUM_MATCH = 0.98
SPECTRUM_BANDS = (50.0, 11000.0, 6)            # Hz, Hz, bands an octave: the codec drops the top octave
SPECTRUM_FLOOR = 1e-8                           # of the loudest band: -80 dB
FFT, HOP = 2048, 1024


def stft_power(mono):
    frames = 1 + (len(mono) - FFT) // HOP
    index = np.arange(FFT)[None, :] + HOP * np.arange(frames)[:, None]
    return np.abs(np.fft.rfft(mono[index] * np.hanning(FFT), axis=1)) ** 2


def onsets(mono):
    """Note onsets' times in seconds: peaks of the spectral flux (the rise
    of the log spectrum, summed) over a moving median threshold."""
    spectrum = np.log1p(1000.0 * np.sqrt(stft_power(mono)))
    flux = np.concatenate(([0.0], np.maximum(np.diff(spectrum, axis=0), 0.0).sum(axis=1)))
    half = int(0.5 * RATE / HOP)
    found, last = [], -10
    for t in range(1, len(flux) - 1):
        local = flux[max(0, t - half):t + half + 1]
        if flux[t] >= flux[t - 1] and flux[t] > flux[t + 1] and flux[t] > 1.5 * np.median(local) + 0.1 * flux.max() \
                and t - last >= 3:
            found.append(t * HOP / float(RATE))
            last = t
    return found


def band_counts(mono):
    """Octave bands holding energy, each whole second that sounds."""
    counts, level = [], np.sqrt(np.mean(mono ** 2))
    for second in range(len(mono) // RATE):
        if np.sqrt(np.mean(mono[second * RATE:(second + 1) * RATE] ** 2)) < FADED * level:
            continue
        power = np.abs(np.fft.rfft(mono[second * RATE:(second + 1) * RATE])) ** 2
        freqs = np.fft.rfftfreq(RATE, 1.0 / RATE)
        total = power.sum()
        bands = [power[(freqs >= low) & (freqs < high)].sum() for low, high in zip(OCTAVES, OCTAVES[1:])]
        counts.append(sum(1 for b in bands if total > 0 and b >= BAND_SHARE * total))
    return counts


def check_piece(clip, frames):
    name, failures = clip["name"], []
    seconds = len(frames) / float(RATE)
    mono = frames.mean(axis=1)
    if not LENGTH_RANGE[0] <= seconds <= LENGTH_RANGE[1]:
        failures.append("%s: %.1f s long, not %g-%g s" % ((name, seconds) + LENGTH_RANGE))
    if abs(seconds - clip["length"]) > 1.0 / RATE:
        failures.append("%s: %.4f s long, listed %.4f s" % (name, seconds, clip["length"]))
    if clip["loop"] and abs(seconds - clip["seconds"]) > 1.0 / RATE:
        failures.append("%s: loops over %.4f s, its bars take %.4f s" % (name, seconds, clip["seconds"]))
    phase = float(np.corrcoef(frames[:, 0], frames[:, 1])[0, 1])
    if phase < IN_PHASE:
        failures.append("%s: the channels correlate at %.2f, out of phase on one speaker" % (name, phase))
    heard = onsets(mono)
    rate = len(heard) * 60.0 / seconds
    if rate < ONSETS_A_MINUTE:
        failures.append("%s: %.0f note onsets a minute, under %d" % (name, rate, ONSETS_A_MINUTE))
    counts = band_counts(mono)
    thin = [s for s, c in enumerate(counts) if c < BANDS_EACH_SECOND]
    if thin:
        failures.append("%s: under %d octave bands in seconds %s" % (name, BANDS_EACH_SECOND, thin[:10]))
    rms = float(np.sqrt(np.mean(frames ** 2)))
    level, crest = 20 * np.log10(rms), 20 * np.log10(float(np.abs(frames).max()) / rms)
    if abs(level - make_music.LEVEL_DBFS) > LEVEL_DB:
        failures.append("%s: %.1f dBFS RMS, not %.1f" % (name, level, make_music.LEVEL_DBFS))
    if crest > CREST_DB:
        failures.append("%s: its peaks stand %.1f dB over its RMS, over %.0f" % (name, crest, CREST_DB))
    line = "%s: %.1f s, %.0f onsets a minute, %d-%d octave bands a second, channels at %.2f, %.1f dBFS RMS, " \
        "crest %.1f dB" % (name, seconds, rate, min(counts), max(counts), phase, level, crest)
    if clip["loop"]:
        step = float(np.abs(frames[0] - frames[-1]).max())
        edge = int(SEAM_SECONDS * RATE)
        ends = [float(np.sqrt(np.mean(part ** 2))) for part in (frames[-edge:], frames[:edge])]
        if step > SEAM_STEP:
            failures.append("%s: the loop's seam steps by %.3f" % (name, step))
        if min(ends) < SEAM_SILENCE:
            failures.append("%s: a gap at the loop's seam (RMS %.5f before, %.5f after)" % ((name,) + tuple(ends)))
        line += ", seam step %.4f" % step
    print(line)
    return failures


def log_spectrogram(mono):
    """Log power in sixth-octave bands, each STFT frame: the codec's noise
    in the quiet bins between a note's partials is averaged out."""
    power = stft_power(mono)
    low, high, per = SPECTRUM_BANDS
    edges = low * 2 ** (np.arange(0, np.log2(high / low) * per + 1) / per)
    band = np.digitize(np.fft.rfftfreq(FFT, 1.0 / RATE), edges)
    bands = np.stack([power[:, band == k].sum(axis=1) for k in range(1, len(edges))], axis=1)
    return np.log10(bands + SPECTRUM_FLOOR * bands.max())


def check_render(work, listing, shipped):
    """The scores rendered by fluidsynth here against the shipped pieces."""
    failures = []
    for score in RENDERED:
        clip = next(c for c in listing if c.get("score") == score)
        midi, wav = os.path.join(work, score + ".mid"), os.path.join(work, score + ".wav")
        make_music.write_midi(os.path.join(SCORES, score + ".score"), midi)
        subprocess.run(["fluidsynth", "-n", "-i", "-q", "-F", wav, "-T", "wav", "-r", str(RATE)] +
                       list(make_music.SYNTH_SETTINGS) + [make_music.SOUND_FONT, midi],
                       check=True, stdout=subprocess.DEVNULL)
        rate, rendered = clip_finder.read_clip(wav)
        ours = shipped[clip["name"]]
        head = int(make_music.TAIL_SECONDS * RATE) if clip["loop"] else 0     # the tail folded into the head
        start, stop = head + RATE // 2, len(ours) - RATE // 2
        a = log_spectrogram(rendered[start:stop].mean(axis=1)).ravel()
        b = log_spectrogram(ours[start:stop].mean(axis=1)).ravel()
        match = float(np.corrcoef(a, b)[0, 1])
        print("render: %s's fluidsynth render against the shipped piece: log-spectrogram correlation %.4f "
              "(%.1f-%.1f s)" % (score, match, start / float(RATE), stop / float(RATE)))
        if rate != RATE or match < SPECTRUM_MATCH:
            failures.append("render: %s matches fluidsynth's render at %.4f (%d Hz), under %.2f" % (
                score, match, rate, SPECTRUM_MATCH))
    again = os.path.join(work, "again.ogg")
    first = next(c for c in listing if c.get("score") == RENDERED[0])
    make_music.make_piece(os.path.join(SCORES, RENDERED[0] + ".score"), again)
    with open(again, "rb") as f, open(first["path"], "rb") as g:
        if f.read() != g.read():
            failures.append("render: %s rendered again differs from the shipped piece" % RENDERED[0])
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, help="the content build (Audio/, lists/sounds.json)")
    args, _ = parser.parse_known_args()
    with open(os.path.join(args.source, "lists", "sounds.json"), encoding="utf-8") as f:
        listing = [c for c in json.load(f)["clips"] if c["kind"] == "music"]
    failures, shipped = [], {}
    for clip in listing:
        clip["path"] = os.path.join(args.source, "Audio", clip["file"])
        rate, frames = clip_finder.read_clip(clip["path"])
        if rate != RATE or frames.shape[1] != 2:
            failures.append("%s: %d Hz, %d channels, not %d Hz stereo" % (clip["name"], rate, frames.shape[1], RATE))
        shipped[clip["name"]] = frames
        failures += check_piece(clip, frames)
    with tempfile.TemporaryDirectory() as work:
        failures += check_render(work, listing, shipped)
    for failure in failures:
        print("FAIL " + failure)
    print("%d pieces checked, %d failures" % (len(listing), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
