"""Reads the player's float32 WAV mix (clip_finder's reader) and measures
tones in it: a single-frequency DFT (the Goertzel sum)
over numpy arrays, so the checkers need no audio library."""

import numpy as np

import clip_finder


def read_float_wav(path):
    """(rate, mono samples as float64): the channels are averaged."""
    rate, frames = clip_finder.read_float_wav(path)
    return rate, frames.mean(axis=1)


def amplitude(samples, rate, frequency, start, length):
    """The amplitude of one sine at frequency in samples[start:start+length]."""
    window = samples[max(0, start):max(0, start + length)]
    if len(window) == 0:
        return 0.0
    n = np.arange(len(window))
    total = np.sum(window * np.exp(-2j * np.pi * frequency * n / rate))
    return 2.0 * abs(total) / len(window)


def dominant(samples, rate, start, length, low, high):
    """The strongest frequency between low and high Hz in the window (zero-padded FFT)."""
    window = samples[start:start + length] * np.hanning(length)
    size = 1 << 17
    spectrum = np.abs(np.fft.rfft(window, size))
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    band = (freqs >= low) & (freqs <= high)
    return float(freqs[band][np.argmax(spectrum[band])]), float(np.max(spectrum[band]) * 2 / np.sum(np.hanning(length)))


def onsets(samples, rate, frequency, threshold, hop=256, length=1024):
    """Sample positions where the tone's amplitude first rises above threshold after being below it."""
    found, above = [], False
    for start in range(0, len(samples) - length, hop):
        level = amplitude(samples, rate, frequency, start, length)
        if level >= threshold and not above:
            found.append(start)
        above = level >= threshold
    return found


def held_onsets(samples, rate, frequency, others, threshold, hold, hop=256, length=1024):
    """Sample positions where the tone starts to lead the mix, above threshold
    and stronger than each of the other tones, for at least hold seconds. A
    neighbouring tone's leakage and a sweep passing through the frequency
    rise above a plain threshold too, but neither leads for a clip's length."""
    found, start_of_run, run, needed = [], None, 0, max(1, int(hold * rate / hop))
    for start in range(0, len(samples) - length, hop):
        level = amplitude(samples, rate, frequency, start, length)
        leads = level >= threshold and all(level > amplitude(samples, rate, f, start, length) for f in others)
        if leads:
            start_of_run = start if run == 0 else start_of_run
            run += 1
            if run == needed:
                found.append(start_of_run)
        else:
            run = 0
    return found
