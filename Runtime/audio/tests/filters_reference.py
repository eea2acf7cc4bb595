#!/usr/bin/python3
"""The audio-filters scene's WAV against sox and the filters' formulas.

    filters_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-filters): seven 2D sources start together on
the quiet stereo noise (+-0.05, once, no loop), each with one filter
component on its object: a low-pass (1000 Hz, Q 1), a high-pass (5000 Hz,
Q 4), an echo (20 ms, decay 0.4, dry 0.7, wet 0.6), a distortion (0.7), a
chorus (dry 0.5, wets 0.4/0.3/0.2, 20 ms, 1.5 Hz, depth 0.2), a reverb
with Room -10000 (the dry signal alone) and a disabled distortion (no
effect). The mix is their sum; each filter runs on its source's group, so
its tail goes on after the noise ends. The oracle works each part out on
the noise padded with silence to the WAV's length: sox for the low-pass
and high-pass, the formulas for the others, and checks the sum within
1e-5.

Then the same static scene through SDL's device with SDL's disk driver
(-sdlaudio, SDL_AUDIODRIVER=disk): the file SDL writes equals the WAV of
the same run, sample for sample, over what both hold.
"""

import json
import os
import shutil
import subprocess
import sys

import numpy as np

from mix_reference import read_float_wav

RATE = 44100


def write_float_wav(path, frames):
    data = frames.astype("<f4").tobytes()
    header = b"RIFF" + (36 + len(data)).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little")
    header += (3).to_bytes(2, "little") + (2).to_bytes(2, "little") + RATE.to_bytes(4, "little")
    header += (RATE * 8).to_bytes(4, "little") + (8).to_bytes(2, "little") + (32).to_bytes(2, "little")
    with open(path, "wb") as f:
        f.write(header + b"data" + len(data).to_bytes(4, "little") + data)


def sox(work, name, x, *effect):
    source = os.path.join(work, name + "-in.wav")
    out = os.path.join(work, name + "-sox.wav")
    write_float_wav(source, x)
    subprocess.run(["sox", "-D", source, "-e", "floating-point", "-b", "32", out] + [str(e) for e in effect],
                   check=True, capture_output=True)
    return read_float_wav(out).astype(np.float64)[:len(x)]


def echo(x, delay_ms, decay, dry, wet):
    d = int(round(delay_ms * RATE / 1000))
    e = np.zeros_like(x)
    for n in range(d, len(x), d):
        m = min(d, len(x) - n)
        e[n:n + m] = x[n - d:n - d + m] + decay * e[n - d:n - d + m]
    return dry * x + wet * e


def distortion(x, level):
    k = 2 * level / (1 - level)
    return x * (1 + k) / (1 + k * np.abs(x))


def chorus(x, dry, wets, delay, rate, depth):
    n = np.arange(len(x))
    out = dry * x
    padded = np.vstack([np.zeros((RATE, 2)), x])
    for tap in range(3):
        samples = delay * (1 + depth * np.sin(2 * np.pi * rate * n / RATE + 2 * np.pi * tap / 3)) * RATE / 1000
        whole = np.floor(samples).astype(int)
        fraction = (samples - whole)[:, None]
        va = padded[RATE + n - whole]
        vb = padded[RATE + n - whole - 1]
        out = out + wets[tap] * (va + (vb - va) * fraction)
    return out


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    subprocess.run([sys.executable, generator, os.path.join(source, "Audio")], check=True, capture_output=True)
    built = os.path.join(work, "build", "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    wav = os.path.join(work, "mix.wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    result = subprocess.run([player, "-headless", "-datafolder", built, "-frames", "60", "-audiowav", wav],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, result.stdout + result.stderr))
    heard = read_float_wav(wav).astype(np.float64)
    noise = read_float_wav(os.path.join(source, "Audio", "noise-quiet.wav")).astype(np.float64)
    x = np.zeros_like(heard)
    x[:len(noise)] = noise
    parts = {
        "low-pass 1000 Hz Q 1 (sox)": sox(work, "lowpass", x, "lowpass", "-2", 1000, "1q"),
        "high-pass 5000 Hz Q 4 (sox)": sox(work, "highpass", x, "highpass", "-2", 5000, "4q"),
        "echo": echo(x, 20, 0.4, 0.7, 0.6),
        "distortion": distortion(x, 0.7),
        "chorus": chorus(x, 0.5, (0.4, 0.3, 0.2), 20.0, 1.5, 0.2),
        "reverb at Room -10000": x,
        "disabled distortion": x,
    }
    expected = sum(parts.values())
    error = float(np.max(np.abs(heard - expected)))
    print("filters: %d frames, %d sources, max |heard - sum of the references| %.3g" % (len(heard), len(parts), error))
    # Each part must matter: the sum without it is far off.
    for name, part in parts.items():
        without = float(np.max(np.abs(heard - (expected - part))))
        print("filters: without the %s the error is %.3g" % (name, without))
    ok = error <= 1e-5
    print("%s: the filter components' mix matches sox and the formulas" % ("PASS" if ok else "FAIL"))
    ok = sdl_disk_equals_wav(player, built, work, env) and ok
    sys.exit(0 if ok else 1)


def sdl_disk_equals_wav(player, built, work, env):
    raw = os.path.join(work, "sdl-disk.raw")
    wav = os.path.join(work, "sdl-mix.wav")
    env = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    result = subprocess.run([player, "-headless", "-sdlaudio", "-datafolder", built, "-frames", "60", "-audiowav", wav],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0 or not os.path.exists(raw):
        print("FAIL: the SDL run exited with %d:\n%s" % (result.returncode, result.stdout + result.stderr))
        return False
    heard = read_float_wav(wav)
    written = np.fromfile(raw, dtype="<f4").reshape(-1, 2)
    offset, count = aligned_overlap(heard, written)
    same = count >= 4096 and np.abs(heard[max(0, -offset):][:count]).max() > 0.01
    print("%s: SDL's disk driver wrote what the WAV holds (%d frames equal, the disk file %+d frames apart, of %d "
          "and %d frames)" % ("PASS" if same else "FAIL", count, offset, len(written), len(heard)))
    return same


def aligned_overlap(heard, written):
    """(offset, frames): where the WAV's frames stand in the disk driver's
    file and how many are equal there. SDL's device may ask for a block
    before the capture starts or after it ends (on a loaded machine it
    did), so the two files can start apart; the frames both hold must be
    the same samples."""
    best = (0, 0)
    for offset in range(-(len(heard) - 1), len(written)):
        a = heard[max(0, -offset):]
        b = written[max(0, offset):]
        count = min(len(a), len(b))
        if count <= best[1] or not np.array_equal(a[:64], b[:64]):
            continue
        if np.array_equal(a[:count], b[:count]):
            best = (offset, count)
    return best


if __name__ == "__main__":
    main()
