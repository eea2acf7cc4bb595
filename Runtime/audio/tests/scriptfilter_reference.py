#!/usr/bin/python3
"""The audio-scriptfilter scene: scripts as audio filters, heard in the WAV.

    scriptfilter_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-scriptfilter): a looping 2D tone at pan 0;
a source without clip that plays its object's script filter (a constant
0.1 on both channels) until that script destroys itself at frame 100; and
on the listener a script filter that halves every block but throws on
blocks 20 to 22. The scene is played twice, headless, into WAVs: as it
is, and with the listener's filter script disabled. Then:

- the filtered mix is exactly half the unfiltered one, block for block,
  except the three blocks that threw, which pass unfiltered and whose
  exceptions are logged once each;
- the filter saw stereo blocks of the DSP length, off the main thread;
- the generator is heard (0.1 over the tone) until its script is
  destroyed, and then the source is silent: the end of the mix is the
  tone alone, L = cos(pi/4) x s and R = sin(pi/4) x s.

The tone streams from the built file's ".resS" companion ("stream": 2):
the companion holds the WAV's bytes and the serialized file does not.
"""

import json
import math
import os
import shutil
import subprocess
import sys

import numpy as np

from mix_reference import read_float_wav, read_pcm16

BLOCK = 1024
THROWN = (20, 21, 22)


def play(player, built, wav, env):
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "200", "-audiowav",
                             wav],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, result.stdout + result.stderr))
    return read_float_wav(wav).astype(np.float64), result.stdout + result.stderr


def build(databuild, source, built, disable_filter):
    if disable_filter:
        path = os.path.join(source, "mainData.json")
        with open(path) as f:
            scene = json.load(f)
        for entry in scene["objects"]:
            if entry["id"] == 103:
                entry["fields"]["m_Enabled"] = False
        with open(path, "w") as f:
            json.dump(scene, f)
    subprocess.run([databuild, source, built], check=True, capture_output=True)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    runs = {}
    for name, disable in (("filtered", False), ("unfiltered", True)):
        source = os.path.join(work, name, "scene")
        shutil.copytree(scene, source)
        subprocess.run([sys.executable, generator, os.path.join(source, "Audio")], check=True, capture_output=True)
        built = os.path.join(work, name, "Data")
        build(databuild, source, built, disable)
        runs[name] = play(player, built, os.path.join(work, name + ".wav"), env)
    filtered, log = runs["filtered"]
    unfiltered, unfiltered_log = runs["unfiltered"]
    ok = True

    count = min(len(filtered), len(unfiltered)) // BLOCK * BLOCK
    expected = 0.5 * unfiltered[:count]
    for block in THROWN:
        expected[block * BLOCK:(block + 1) * BLOCK] = unfiltered[block * BLOCK:(block + 1) * BLOCK]
    exact = count >= 100 * BLOCK and np.array_equal(filtered[:count], expected)
    bad = np.nonzero(np.any(filtered[:count] != expected, axis=1))[0]
    print("%s: the filtered mix is half the unfiltered one over %d blocks, the blocks that threw unfiltered%s"
          % ("PASS" if exact else "FAIL", count // BLOCK, "" if exact else " (first difference at frame %d)" % bad[0]))
    ok = ok and exact

    thrown = log.count("refused")
    print("%s: %d exceptions logged, one for each block that threw" % ("PASS" if thrown == len(THROWN) else "FAIL", thrown))
    ok = ok and thrown == len(THROWN)
    seen = "filter block %d 2 main 0" % (2 * BLOCK) in log
    print("%s: the filter saw %d floats of 2 channels off the main thread" % ("PASS" if seen else "FAIL", 2 * BLOCK))
    ok = ok and seen and "filter block" not in unfiltered_log

    tone = read_pcm16(os.path.join(work, "unfiltered", "scene", "Audio", "tone440.wav")).astype(np.float64)[:, 0]
    n = np.arange(len(unfiltered)) % len(tone)
    heard_tone = np.stack([math.cos(math.pi / 4) * tone[n], math.sin(math.pi / 4) * tone[n]], axis=1)
    rest = unfiltered - heard_tone
    early = rest[10 * BLOCK:60 * BLOCK]
    late = rest[-20 * BLOCK:]
    generated = float(np.max(np.abs(early - 0.1)))
    silent = float(np.max(np.abs(late)))
    print("%s: the clip-less source plays its script filter (|mix - tone - 0.1| <= %.3g early) and stops once the "
          "script is destroyed (|mix - tone| <= %.3g at the end)"
          % ("PASS" if generated <= 1e-6 and silent <= 1e-6 else "FAIL", generated, silent))
    ok = ok and generated <= 1e-6 and silent <= 1e-6
    data = os.path.join(work, "filtered", "Data")
    with open(os.path.join(work, "filtered", "scene", "Audio", "tone440.wav"), "rb") as f:
        wav_bytes = f.read()
    companion = os.path.join(data, "sharedassets0.assets.resS")
    in_companion = os.path.exists(companion) and wav_bytes in open(companion, "rb").read()
    in_file = wav_bytes[64:4096] in open(os.path.join(data, "sharedassets0.assets"), "rb").read()
    print("%s: the streamed clip's bytes are in the companion file, not in the serialized file"
          % ("PASS" if in_companion and not in_file else "FAIL"))
    ok = ok and in_companion and not in_file
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
