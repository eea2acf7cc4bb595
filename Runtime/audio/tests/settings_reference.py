#!/usr/bin/python3
"""The audio-settings scene: the mix read back by scripts, and settings that reload the kit.

    settings_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-settings): a looping stereo chirp. Its
script reads AudioListener.GetOutputData(1024) of both channels and
GetSpectrumData(512) of the right one with every window at frame 50, calls
AudioSettings.SetDSPBufferSize(10, 4) at frame 100 and sets
outputSampleRate = 22050 at frame 150, printing what it reads.

Checked from outside:

- the output data are the last 1024 samples of a block in the WAV,
  exactly, both channels at the same place;
- each window's spectrum is numpy's FFT of the windowed last 1024 mixed
  samples of the right channel (|X| / 512, the first 512 bins) within 1e-5;
- the 10-sample buffer request gives 64 samples, and the chirp plays on
  through that reload;
- after the rate change the WAV ends and mix-22050.wav continues at
  22050 Hz with the chirp playing on.
"""

import os
import re
import shutil
import subprocess
import sys

import numpy as np

from mix_reference import read_float_wav

N = 512


def window(kind, count):
    x = np.arange(count) / (count - 1)
    c = lambda k: np.cos(2 * np.pi * k * x)
    return [np.ones(count), 1 - np.abs(2 * x - 1), 0.54 - 0.46 * c(1), 0.5 - 0.5 * c(1),
            0.42 - 0.5 * c(1) + 0.08 * c(2), 0.35875 - 0.48829 * c(1) + 0.14128 * c(2) - 0.01168 * c(3)][kind]


def wav_rate(path):
    with open(path, "rb") as f:
        header = f.read(28)
    return int.from_bytes(header[24:28], "little")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    subprocess.run([sys.executable, generator, os.path.join(source, "Audio")], check=True, capture_output=True)
    built = os.path.join(work, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    wav = os.path.join(work, "mix.wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "400", "-audiowav",
                             wav],
                            capture_output=True, text=True, env=env)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    printed = {}
    for m in re.finditer(r"script (\d+) (\w+) (\S+)", log):
        printed[(int(m.group(1)), m.group(2))] = m.group(3)
    values = lambda key: np.array([float(v) for v in printed[key].split(",")], dtype=np.float32)
    heard = read_float_wav(wav)
    ok = True

    def check(good, what):
        nonlocal ok
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good

    out0, out1 = values((50, "output0")), values((50, "output1"))
    block = 1024
    ends = [end for end in range(block, len(heard) + 1, block)
            if np.array_equal(heard[end - 1024:end, 0], out0) and np.array_equal(heard[end - 1024:end, 1], out1)]
    check(len(ends) == 1 and np.any(out0 != 0), "GetOutputData is the last 1024 samples of a mixed block, both "
          "channels, exactly (block ending at sample %s)" % (ends[0] if ends else "none"))
    if ends:
        # The spectrum may read a block mixed after the output data: the nearest that matches.
        for kind in range(6):
            spectrum = values((50, "spectrum%d" % kind))
            best = None
            for end in range(ends[0], min(len(heard), ends[0] + 4 * block) + 1, block):
                x = heard[end - 2 * N:end, 1].astype(np.float64) * window(kind, 2 * N)
                expected = np.abs(np.fft.fft(x))[:N] / N
                error = float(np.max(np.abs(spectrum - expected)))
                if best is None or error < best[1]:
                    best = (end, error)
            check(best[1] <= 1e-5 and len(spectrum) == N, "window %d: the spectrum is numpy's over the block ending "
                  "at %d within %.3g" % (kind, best[0], best[1]))
    silent = np.all(heard == 0, axis=1)
    start = int(np.argmax(~silent))
    longest, run = 0, 0
    for quiet in silent[start:]:
        run = run + 1 if quiet else 0
        longest = max(longest, run)
    check(longest <= 2048, "the chirp plays on through the buffer-size reload (longest silence %d frames)" % longest)
    check(printed.get((100, "dspBuffer"), "").startswith("64x"),
          "SetDSPBufferSize(10, 4) gives %s (was %s)" % (printed.get((100, "dspBuffer")), printed.get((1, "dspBuffer"))))
    second = os.path.join(work, "mix-22050.wav")
    check(printed.get((150, "rate")) == "22050" and printed.get((150, "playing")) == "1",
          "outputSampleRate reads 22050 after the reload and the chirp still plays")
    if os.path.exists(second):
        after = read_float_wav(second)
        rate = wav_rate(second)
        tail = after[-22050:]
        check(rate == 22050 and len(after) > 2 * 22050 and float(np.max(np.abs(tail))) > 0.05,
              "the second WAV runs at %d Hz, %d frames, the chirp playing on to its end (peak %.3g)"
              % (rate, len(after), float(np.max(np.abs(tail))) if len(tail) else 0.0))
        check(wav_rate(wav) == 44100, "the first WAV stays at 44100 Hz, %d frames" % len(heard))
    else:
        check(False, "the second WAV %s is written" % second)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
