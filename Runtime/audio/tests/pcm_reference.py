#!/usr/bin/python3
"""The audio-pcm scene: clips a script's reader delegate fills.

    pcm_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

A one-second 440 Hz sine (amplitude 0.5) made by a C# delegate as a sample
clip (read whole at creation, on the main thread) and as a stream (read as
it plays, on the audio system's stream thread), played one after the
other by a 2D source at pan 0. The WAV must hold, from each onset, the
sine x cos(pi/4) on both channels within 1e-6, for the whole second, and
silence between. A float clip's GetData after SetData reads back what was
written.
"""

import math
import os
import re
import shutil
import subprocess
import sys

import numpy as np

from mix_reference import read_float_wav


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, _generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    built = os.path.join(work, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    wav = os.path.join(work, "mix.wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "320", "-audiowav",
                             wav],
                            capture_output=True, text=True, env=env)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    heard = read_float_wav(wav).astype(np.float64)
    sine = 0.5 * np.sin(2 * np.pi * 440 * np.arange(44100) / 44100).astype(np.float32).astype(np.float64)
    expected = np.stack([sine, sine], axis=1) * math.cos(math.pi / 4)
    ok = True
    nonzero = np.nonzero(np.any(heard != 0, axis=1))[0]
    onsets = []
    if len(nonzero):
        onsets.append(int(nonzero[0]) - 1)
        after = nonzero[nonzero > onsets[0] + 44100 + 10]
        if len(after):
            onsets.append(int(after[0]) - 1)
    for name, onset in zip(("sample clip", "stream clip"), onsets):
        part = heard[onset:onset + 44100]
        error = float(np.max(np.abs(part - expected))) if len(part) == 44100 else 1.0
        tail = heard[onset + 44100:onset + 44100 + 4096]
        good = error <= 1e-6 and not np.any(tail)
        print("%s: the %s plays the delegate's sine from sample %d (max error %.3g), then silence"
              % ("PASS" if good else "FAIL", name, onset, error))
        ok = ok and good
    if len(onsets) != 2:
        print("FAIL: two onsets expected, found %d" % len(onsets))
        ok = False
    checks = [
        ("the sample clip was read whole at creation, on the main thread",
         re.search(r"pcm sample calls [1-9]\d* offmain 0 samples 44100", log) is not None),
        ("the stream was read on another thread", "pcm stream calls 1 offmain 1" in log),
        ("GetData after SetData reads the written floats", "pcm getdata 0.5 -0.25 1 -1" in log),
    ]
    for what, good in checks:
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
