#!/usr/bin/env python3
"""The audio kit against outside oracles.

    kit_oracles.py KIT_RENDER OGG_FLOAT_DUMP GEN_TEST_SOUNDS WORK_DIR CASE

Each case renders through the kit (kit_render) and compares with what sox,
oggdec, mpg123, openmpt123, Python's wave module or the formulas give.
"""

import os
import struct
import subprocess
import sys
import wave

import numpy as np

RATE = 44100


def run(*command):
    return subprocess.run([str(c) for c in command], check=True, capture_output=True, text=True).stdout


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    position = 12
    channels = 2
    while position < len(data):
        name, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if name == b"fmt ":
            channels = struct.unpack("<H", body[2:4])[0]
        if name == b"data":
            return np.frombuffer(body, dtype="<f4").reshape(-1, channels).astype(np.float64)
        position += 8 + size + (size & 1)
    raise ValueError(path + ": no data")


class Oracles:
    def __init__(self, kit, ogg_dump, generator, work):
        self.kit, self.ogg_dump, self.work = kit, ogg_dump, work
        self.sounds = os.path.join(work, "sounds")
        if not os.path.exists(os.path.join(self.sounds, "chirp.mp3")):
            run(sys.executable, generator, self.sounds)
        self.noise = os.path.join(self.sounds, "noise-quiet.wav")
        self.failures = []

    def check(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + (": " + detail if detail else ""))
        if not ok:
            self.failures.append(what)

    def effect(self, name, effect_type, *parameters):
        out = os.path.join(self.work, name + ".wav")
        run(self.kit, "effect", effect_type, self.noise, out, *parameters)
        return read_float_wav(out)

    # --- filters -------------------------------------------------------------

    def filters(self):
        x = read_float_wav(self.noise)
        for name, kind, cutoff, q in (("lowpass", 3, 1000, 1), ("highpass", 5, 5000, 4)):
            ours = self.effect(name, kind, "0=%g" % cutoff, "1=%g" % q)
            sox_out = os.path.join(self.work, name + "-sox.wav")
            run("sox", "-D", self.noise, "-e", "floating-point", "-b", "32", sox_out, name, "-2", cutoff, "%gq" % q)
            theirs = read_float_wav(sox_out)
            error = np.max(np.abs(ours - theirs[:len(ours)]))
            self.check(f"{name} {cutoff} Hz Q {q} equals sox", error <= 1e-6, f"max error {error:.2e}")

        # The low-pass's attenuation from the spectra against the biquad's own response.
        ours = self.effect("lowpass", 3, "0=1000", "1=1")
        spectrum_in = np.fft.rfft(x[:, 0])
        spectrum_out = np.fft.rfft(ours[:, 0])
        frequencies = np.fft.rfftfreq(len(x), 1.0 / RATE)
        w0 = 2 * np.pi * 1000 / RATE
        alpha = np.sin(w0) / 2.0
        b = np.array([(1 - np.cos(w0)) / 2, 1 - np.cos(w0), (1 - np.cos(w0)) / 2])
        a = np.array([1 + alpha, -2 * np.cos(w0), 1 - alpha])
        for f in (250, 1000, 2000, 10000):
            band = (frequencies > f - 25) & (frequencies < f + 25)
            measured = 10 * np.log10(np.sum(np.abs(spectrum_out[band]) ** 2) / np.sum(np.abs(spectrum_in[band]) ** 2))
            z = np.exp(-1j * 2 * np.pi * f / RATE)
            response = (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
            expected = 20 * np.log10(abs(response))
            self.check(f"low-pass attenuation at {f} Hz", abs(measured - expected) <= 0.5,
                       f"{measured:.2f} dB, formula {expected:.2f} dB")

        # Echo: y = dry x + wet e, e[n] = x[n - D] + decay e[n - D].
        delay_ms, decay, dry, wet = 20.0, 0.4, 0.7, 0.6
        ours = self.effect("echo", 6, "0=%g" % delay_ms, "1=%g" % decay, "3=%g" % dry, "4=%g" % wet)
        d = int(round(delay_ms * RATE / 1000))
        e = np.zeros_like(x)
        for n in range(d, len(x)):
            e[n] = x[n - d] + decay * e[n - d]
        expected = dry * x + wet * e
        error = np.max(np.abs(ours - expected))
        self.check("echo matches its formula", error <= 1e-5, f"max error {error:.2e}")

        level = 0.7
        ours = self.effect("distortion", 8, "0=%g" % level)
        k = 2 * level / (1 - level)
        expected = x * (1 + k) / (1 + k * np.abs(x))
        error = np.max(np.abs(ours - expected))
        self.check("distortion matches its formula", error <= 1e-5, f"max error {error:.2e}")

        dry, wets, delay, rate, depth = 0.5, (0.4, 0.3, 0.2), 20.0, 1.5, 0.2
        ours = self.effect("chorus", 12, "0=%g" % dry, "1=%g" % wets[0], "2=%g" % wets[1], "3=%g" % wets[2],
                           "4=%g" % delay, "5=%g" % rate, "6=%g" % depth)
        n = np.arange(len(x))
        expected = dry * x
        padded = np.vstack([np.zeros((RATE, 2)), x])
        for tap in range(3):
            samples = delay * (1 + depth * np.sin(2 * np.pi * rate * n / RATE + 2 * np.pi * tap / 3)) * RATE / 1000
            whole = np.floor(samples).astype(int)
            fraction = (samples - whole)[:, None]
            va = padded[RATE + n - whole]
            vb = padded[RATE + n - whole - 1]
            expected = expected + wets[tap] * (va + (vb - va) * fraction)
        error = np.max(np.abs(ours - expected))
        self.check("chorus matches its formula", error <= 1e-5, f"max error {error:.2e}")

        ours = self.effect("reverb-silent", 17, "1=-10000")
        self.check("reverb with Room -10000 leaves the signal bit-exact", np.array_equal(ours, x[:len(ours)]))
        ours = self.effect("bypassed", 8, "0=0.9", "bypass")
        self.check("a bypassed unit leaves the signal bit-exact", np.array_equal(ours, x[:len(ours)]))

    # --- decoding ------------------------------------------------------------

    def kit_floats(self, mode, name):
        out = os.path.join(self.work, name + "." + mode + ".f32")
        channels = int(run(self.kit, mode, os.path.join(self.sounds, name), out).split()[0])
        return np.fromfile(out, dtype="<f4").reshape(-1, channels)

    def heap_peak(self, mode, name):
        """The most heap the kit held at once while it made the sound, beside the sound's own data."""
        out = os.path.join(self.work, name + "." + mode + ".peak.f32")
        return int(run(self.kit, mode, os.path.join(self.sounds, name), out).split()[2])

    def decoding(self):
        # Ogg Vorbis: a decompressed sample is oggdec's 16-bit decode; a stream is ov_read_float's.
        raw = os.path.join(self.work, "chirp-oggdec.raw")
        run("oggdec", "-Q", "-R", "-b", "16", "-o", raw, os.path.join(self.sounds, "chirp.ogg"))
        oggdec = np.fromfile(raw, dtype="<i2").reshape(-1, 2) / 32768.0
        ours = self.kit_floats("sample", "chirp.ogg")
        self.check("Ogg sample equals oggdec -b 16", ours.shape == oggdec.shape and np.array_equal(ours, oggdec),
                   f"{ours.shape} against {oggdec.shape}")
        # Decoded on its first play (kit_render fails when it held frames before): the same frames.
        ours = self.kit_floats("firstplay", "chirp.ogg")
        self.check("Ogg sample decoded on its first play equals oggdec -b 16",
                   ours.shape == oggdec.shape and np.array_equal(ours, oggdec), f"{ours.shape} against {oggdec.shape}")
        dump = os.path.join(self.work, "chirp-ovfloat.f32")
        run(self.ogg_dump, os.path.join(self.sounds, "chirp.ogg"), dump)
        library = np.fromfile(dump, dtype="<f4").reshape(-1, 2)
        ours = self.kit_floats("stream", "chirp.ogg")
        self.check("Ogg stream equals ov_read_float", ours.shape == library.shape and np.array_equal(ours, library),
                   f"{ours.shape} against {library.shape}")

        # MP3: the stream is mpg123's float decode; the sample its 16-bit one.
        f32 = os.path.join(self.work, "chirp-mpg123-f32.wav")
        run("mpg123", "-q", "-e", "f32", "-w", f32, os.path.join(self.sounds, "chirp.mp3"))
        library = read_float_wav(f32).astype(np.float32)
        ours = self.kit_floats("stream", "chirp.mp3")
        self.check("MP3 stream equals mpg123 -e f32", ours.shape == library.shape and np.array_equal(ours, library),
                   f"{ours.shape} against {library.shape}")
        s16 = os.path.join(self.work, "chirp-mpg123-s16.wav")
        run("mpg123", "-q", "-w", s16, os.path.join(self.sounds, "chirp.mp3"))
        with wave.open(s16) as w:
            library = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, w.getnchannels()) / 32768.0
        ours = self.kit_floats("sample", "chirp.mp3")
        differing = int(np.sum(ours != library)) if ours.shape == library.shape else -1
        self.check("MP3 sample equals mpg123 -w", differing == 0, f"{differing} samples differ")
        ours = self.kit_floats("firstplay", "chirp.mp3")
        differing = int(np.sum(ours != library)) if ours.shape == library.shape else -1
        self.check("MP3 sample decoded on its first play equals mpg123 -w", differing == 0,
                   f"{differing} samples differ")

        # MOD: openmpt123's float render, stored as 16-bit.
        mod = os.path.join(self.work, "song.mod")
        with open(os.path.join(self.sounds, "song.mod"), "rb") as src, open(mod, "wb") as dst:
            dst.write(src.read())
        run("openmpt123", "--quiet", "--force", "--render", "--samplerate", "44100", "--float", mod)
        rendered = read_float_wav(mod + ".wav")
        library = np.clip(np.rint(rendered.astype(np.float32) * 32768.0), -32768, 32767) / 32768.0
        ours = self.kit_floats("sample", "song.mod")
        differing = int(np.sum(ours != library)) if ours.shape == library.shape else -1
        self.check("MOD sample equals openmpt123 --render --float", differing == 0,
                   f"{differing} samples differ, {ours.shape} against {library.shape}")
        # The song renders into the sample as it is read: beside the library's
        # own state, no copy of the song in floats is ever held.
        held = self.heap_peak("sample", "song.mod")
        self.check("MOD sample is made without a float copy of the song", held < ours.size * 4,
                   f"{held} bytes held beside the sample; the song in floats takes {ours.size * 4}")

        # PCM WAVs against Python's wave module, the AIFF against a small reader of its own.
        for name, bits in (("tone-8bit.wav", 8), ("tone440.wav", 16), ("tone-24bit.wav", 24), ("tone-32bit.wav", 32)):
            with wave.open(os.path.join(self.sounds, name)) as w:
                frames = w.readframes(w.getnframes())
            if bits == 8:
                expected = (np.frombuffer(frames, dtype=np.uint8).astype(np.float64) - 128) / 128
            elif bits == 24:
                raw = np.frombuffer(frames, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
                value = raw[:, 0] | raw[:, 1] << 8 | raw[:, 2] << 16
                expected = np.where(value >= 1 << 23, value - (1 << 24), value) / float(1 << 23)
            else:
                expected = np.frombuffer(frames, dtype="<i%d" % (bits // 8)) / float(1 << (bits - 1))
            ours = self.kit_floats("sample", name).reshape(-1)
            self.check(f"{name} equals the wave module", np.array_equal(ours, expected.astype(np.float32)))
        with open(os.path.join(self.sounds, "tone-float.wav"), "rb") as f:
            expected = np.frombuffer(f.read()[44:], dtype="<f4")
        self.check("tone-float.wav equals its bytes", np.array_equal(self.kit_floats("sample", "tone-float.wav").reshape(-1), expected))
        with open(os.path.join(self.sounds, "tone.aiff"), "rb") as f:
            data = f.read()
        ssnd = data.index(b"SSND")
        size = struct.unpack(">I", data[ssnd + 4:ssnd + 8])[0]
        expected = np.frombuffer(data[ssnd + 16:ssnd + 8 + size], dtype=">i2") / 32768.0
        self.check("tone.aiff equals a reader of its own", np.array_equal(self.kit_floats("sample", "tone.aiff").reshape(-1), expected.astype(np.float32)))

    # --- reverb --------------------------------------------------------------

    PRESETS = {  # room, roomHF, decay, HF ratio, reflections, reflections delay, reverb, reverb delay, diffusion, density
        1: (-1000, -100, 1.49, 0.83, -2602, 0.007, 200, 0.011, 100, 100),
        6: (-1000, -300, 2.31, 0.64, -711, 0.012, 83, 0.017, 100, 100),
        10: (-1000, -698, 7.24, 0.33, -1166, 0.02, 16, 0.03, 100, 100),
        0: (-10000, -10000, 1.0, 1.0, -2602, 0.007, 200, 0.011, 0, 0),
        # Preset 1 with silent reflections: the late part alone.
        "late": (-1000, -100, 1.49, 0.83, -10000, 0.007, 200, 0.011, 100, 100),
    }

    def impulse(self, preset, distance=0.0, name=None):
        out = os.path.join(self.work, (name or "reverb-%s" % preset) + ".wav")
        run(self.kit, "reverb", out, *self.PRESETS[preset], distance)
        return read_float_wav(out)[:, 0]

    @staticmethod
    def rt60(response):
        energy = np.cumsum((response ** 2)[::-1])[::-1]
        decay = 10 * np.log10(energy / energy[0] + 1e-30)
        start = np.argmax(decay <= -5)
        end = np.argmax(decay <= -35)
        t = np.arange(start, end) / RATE
        slope = np.polyfit(t, decay[start:end], 1)[0]
        return -60.0 / slope

    @staticmethod
    def band(signal, centre):
        """About a third of an octave around the centre, with a gain smooth in log
        frequency: a brick-wall band would smear its ringing over the whole
        response, and a wide one measures the slowest decay inside it."""
        spectrum = np.fft.rfft(signal)
        frequencies = np.maximum(np.fft.rfftfreq(len(signal), 1.0 / RATE), 1.0)
        octaves = np.log2(frequencies / centre)
        spectrum *= np.exp(-0.5 * (octaves / (1.0 / 6.0)) ** 2)
        return np.fft.irfft(spectrum, len(signal))

    def reverb(self):
        for preset in (1, 6, 10):
            values = self.PRESETS[preset]
            wet = self.impulse(preset)
            wet[0] = 0.0  # the dry impulse
            measured = self.rt60(wet)
            decay = values[2]
            self.check(f"preset {preset} RT60", abs(measured - decay) <= 0.15 * decay,
                       f"{measured:.2f} s against {decay} s")
            low = self.rt60(self.band(wet, 500))
            high = self.rt60(self.band(wet, 5000))
            ratio = high / low
            self.check(f"preset {preset} HF decay ratio", abs(ratio - values[3]) <= 0.2 * values[3],
                       f"{ratio:.2f} against {values[3]}")
            first = int(np.argmax(np.abs(wet) > 1e-7))
            self.check(f"preset {preset} reflections start at their delay",
                       abs(first / RATE - values[5]) <= 0.002, f"{first / RATE * 1000:.1f} ms")
        late = self.impulse("late")
        late[0] = 0.0
        onset = int(np.argmax(np.abs(late) > 1e-7)) / RATE
        self.check("the late reverb starts at ReflectionsDelay + ReverbDelay", abs(onset - 0.018) <= 0.002,
                   f"{onset * 1000:.1f} ms")
        silent = self.impulse(0)
        self.check("preset 0 adds nothing", silent[0] == 1.0 and not np.any(silent[1:]))
        full = self.impulse(1, 0.0, "zone-inside")
        half = self.impulse(1, 15.0, "zone-halfway")
        full[0] = half[0] = 0.0
        share = np.sum(half ** 2) / np.sum(full ** 2)
        self.check("halfway between min and max a zone gets half the send", abs(share - 0.25) <= 0.25 * 0.05,
                   f"energy share {share:.4f} (amplitude half: 0.25)")


def main():
    if len(sys.argv) != 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    kit, ogg_dump, generator, work, case = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    oracles = Oracles(kit, ogg_dump, generator, work)
    getattr(oracles, case)()
    return 1 if oracles.failures else 0


if __name__ == "__main__":
    sys.exit(main())
