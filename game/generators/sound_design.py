"""The building blocks of the game's effects, in numpy at the music's rate:
tones with pitch glides and partials, shaped noise (a band, or a band whose
centre moves), envelopes that start and end at silence, formant voices,
stereo panning and loops that repeat without a seam. make_sounds.py
composes the effects from them.

Every noise is drawn from a numpy generator the caller seeds, so the same
design gives the same samples."""

import numpy as np

import make_music

RATE = make_music.RATE
EDGE_SECONDS = 0.002       # every clip fades in and out over this: no click at its ends


def frames(seconds):
    return int(round(seconds * RATE))


def times(seconds):
    return np.arange(frames(seconds)) / float(RATE)


def glide(start, end, seconds, curve=1.0):
    """A frequency (Hz each sample) moving from start to end, on a log scale."""
    ramp = np.linspace(0.0, 1.0, frames(seconds)) ** curve
    return start * (end / float(start)) ** ramp


def sine(frequency, seconds=None):
    """A sine of a fixed frequency or of one that moves (an array, Hz each sample)."""
    if np.isscalar(frequency):
        frequency = np.full(frames(seconds), float(frequency))
    return np.sin(2 * np.pi * np.cumsum(frequency) / RATE)


def partials(frequency, seconds, weights, decays=None):
    """A sum of harmonics (or any ratios: weights is ((ratio, weight), ...)),
    each fading by its own time constant when decays are given."""
    n = frames(seconds) if np.isscalar(frequency) else len(frequency)
    t = np.arange(n) / float(RATE)
    base = np.full(n, float(frequency)) if np.isscalar(frequency) else frequency
    out = np.zeros(n)
    for number, (ratio, weight) in enumerate(weights):
        wave = weight * sine(base * ratio)
        if decays is not None:
            wave *= np.exp(-t / decays[number])
        out += wave
    return out


def envelope(n, attack=0.005, decay=None, hold=0.0, release=0.01):
    """Rises over attack (a raised cosine), holds, then falls by the decay's
    time constant (or stays), and reaches silence over the last release."""
    t = np.arange(n) / float(RATE)
    shape = np.ones(n)
    rise = max(1, frames(attack))
    shape[:rise] = 0.5 - 0.5 * np.cos(np.pi * np.arange(rise) / rise)
    if decay is not None:
        late = t > attack + hold
        shape[late] *= np.exp(-(t[late] - attack - hold) / decay)
    fall = min(n, max(1, frames(release)))
    shape[n - fall:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(fall) / fall)
    return shape


def note(frequency, seconds, weights=((1, 1.0),), attack=0.004, decay=0.2, release=0.02):
    """A struck or plucked note: partials under an envelope."""
    wave = partials(frequency, seconds, weights)
    return wave * envelope(len(wave), attack, decay, release=release)


def bell(frequency, seconds, brightness=1.0):
    """A bell's inharmonic partials, the high ones fading first."""
    weights = ((1.0, 1.0), (2.0, 0.5 * brightness), (2.76, 0.35 * brightness), (5.4, 0.2 * brightness))
    wave = partials(frequency, seconds, weights, decays=(seconds / 2.5, seconds / 4, seconds / 6, seconds / 10))
    return wave * envelope(len(wave), 0.002, None, release=0.03)


def noise(rng, seconds):
    return rng.standard_normal(frames(seconds))


def band(signal, low, high, soft=0.25):
    """The signal between low and high Hz (smooth edges, by the FFT)."""
    spectrum = np.fft.rfft(signal)
    f = np.fft.rfftfreq(len(signal), 1.0 / RATE) + 1e-9
    octaves = np.log2(f)
    gain = 1.0 / (1.0 + np.exp((np.log2(low) - octaves) / soft)) / (1.0 + np.exp((octaves - np.log2(high)) / soft))
    return np.fft.irfft(spectrum * gain, len(signal))


FRAME, HOP = 1024, 256


def swept_noise(rng, centres, width=0.5):
    """Noise whose band (width octaves about each sample's centre frequency)
    follows centres: short-time spectra of noise shaped about the centre
    there, added back under Hann windows."""
    n = len(centres)
    out = np.zeros(n + FRAME)
    window = np.hanning(FRAME)
    f = np.fft.rfftfreq(FRAME, 1.0 / RATE) + 1e-9
    for start in range(0, n, HOP):
        centre = centres[min(n - 1, start + FRAME // 2)]
        gain = np.exp(-0.5 * (np.log2(f / centre) / width) ** 2)
        spectrum = (rng.standard_normal(len(f)) + 1j * rng.standard_normal(len(f))) * gain
        out[start:start + FRAME] += np.fft.irfft(spectrum, FRAME) * window
    return out[:n]


def voice(pitch, formants, seconds, breath=0.0, rng=None):
    """A sung syllable: harmonics of pitch (Hz, fixed or each sample) weighted
    by formant peaks ((centre Hz, width Hz) or, to move, two arrays)."""
    n = frames(seconds) if np.isscalar(pitch) else len(pitch)
    base = np.full(n, float(pitch)) if np.isscalar(pitch) else pitch
    out = np.zeros(n)
    for k in range(1, int(5000 / base.min()) + 1):
        harmonic = k * base
        weight = sum(np.exp(-0.5 * ((harmonic - np.asarray(centre)) / width) ** 2) for centre, width in formants)
        out += weight / k ** 0.5 * sine(harmonic)
    if breath and rng is not None:
        out += breath * band(rng.standard_normal(n), 1500, 6000) * np.abs(out).max()
    return out


def pan(mono, position):
    """Stereo frames of a mono signal at position (-1 left, 1 right; fixed or
    each sample), at constant power."""
    angle = (np.asarray(position, dtype=float) + 1.0) * np.pi / 4
    return np.stack((mono * np.cos(angle), mono * np.sin(angle)), axis=1) * np.sqrt(2.0)


def place(length, *parts):
    """Parts (start seconds, signal) added into a clip of length seconds."""
    out = None
    for start, part in parts:
        if out is None:
            out = np.zeros((frames(length),) + part.shape[1:])
        at = frames(start)
        take = min(len(part), len(out) - at)
        out[at:at + take] += part[:take]
    return out


def finished(signal, peak_dbfs, drive=0.0):
    """The clip as shipped: faded in and out over the edges, its peak at
    peak_dbfs; with drive, rounded into a soft saturation first (tanh), which
    keeps a noisy clip's body as loud under a lower peak."""
    signal = np.array(signal, dtype=float)
    if drive:
        signal = np.tanh(drive * signal / np.abs(signal).max())
    edge = frames(EDGE_SECONDS)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(edge) / edge)
    shape = ramp if signal.ndim == 1 else ramp[:, None]
    signal[:edge] *= shape
    signal[len(signal) - edge:] *= shape[::-1]
    return signal * (10 ** (peak_dbfs / 20.0) / np.abs(signal).max())


def periodic_noise(rng, seconds, low, high, tilt=0.0):
    """Noise that repeats after seconds without a seam: random spectrum lines
    (whole cycles of the length) between low and high Hz, each octave up
    tilt dB quieter."""
    n = frames(seconds)
    f = np.fft.rfftfreq(n, 1.0 / RATE) + 1e-9
    gain = ((f >= low) & (f <= high)) * 10 ** (-tilt * np.log2(f / low) / 20.0)
    spectrum = (rng.standard_normal(len(f)) + 1j * rng.standard_normal(len(f))) * gain
    return np.fft.irfft(spectrum, n)


def periodic_swell(seconds, cycles, depth):
    """A gain that swells cycles whole times over seconds, between 1 - depth and 1."""
    t = np.arange(frames(seconds)) / float(frames(seconds))
    return 1.0 - depth * (0.5 + 0.5 * np.cos(2 * np.pi * cycles * t))


def leveled_loop(signal, rms_dbfs, drive=0.0):
    """A loop scaled to its RMS: it has no ends to fade, its seam is whole;
    with drive, rounded into a soft saturation first (tanh, sample by
    sample, so the seam stays whole), which lowers its noise's crests."""
    signal = np.array(signal, dtype=float)
    if drive:
        signal = np.tanh(drive * signal / np.abs(signal).max())
    return signal * (10 ** (rms_dbfs / 20.0) / np.sqrt(np.mean(signal ** 2)))
