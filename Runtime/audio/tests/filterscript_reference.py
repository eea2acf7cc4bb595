#!/usr/bin/python3
"""The audio-filterscript scene: filter and zone properties set from C#.

    filterscript_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-filterscript): a 2D source plays stereo noise
through a low-pass (5000 Hz, Q 1); a 2D source loops a click every half
second at the listener, inside a reverb zone; the listener carries a
script and two disabled filters. At frame 100 the script sets the
low-pass cut-off to 500 Hz and the zone's room to -10000 (no wet signal).

Checked from outside, over runs of the scene with parts switched off:

- the noise run is the cookbook biquad (the kit's and sox's) at 5000 Hz
  up to a block boundary and at 500 Hz from there on, with the filter's
  state carried over, within 1e-5; the boundary is the first block mixed
  after frame 100;
- under preset 1 the zone ignores room: the wet signal (run less the run
  without zone) goes on as before; under preset 27 (the zone's fields)
  room -10000 silences it from the change on;
- the properties read back: the echo's delay in whole milliseconds, the
  chorus feedback 0 whatever is set, the cut-off and room as set, and a
  null filter reference raises NullReferenceException.
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys
import wave

import numpy as np

from mix_reference import read_float_wav

RATE = 44100
BLOCK = 1024
REFRESH = 735
FRAMES = 200


def write_wav(path, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(frames.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.astype("<i2").tobytes())


def run(databuild, player, scene, work, name, noise, clicks, zone_preset):
    source = os.path.join(work, name, "scene")
    shutil.copytree(scene, source)
    audio = os.path.join(source, "Audio")
    os.makedirs(audio, exist_ok=True)
    rng = np.random.default_rng(5)
    write_wav(os.path.join(audio, "noise.wav"), rng.integers(-1638, 1639, size=(RATE * 4, 2)))
    click = np.zeros((RATE // 2, 1), dtype=np.int64)
    click[0, 0] = 16384
    write_wav(os.path.join(audio, "clicks.wav"), click)
    path = os.path.join(source, "mainData.json")
    with open(path) as f:
        data = json.load(f)
    for entry in data["objects"]:
        if entry["id"] == 110:
            entry["fields"]["m_IsActive"] = noise
        if entry["id"] == 120:
            entry["fields"]["m_IsActive"] = clicks
        if entry["id"] == 130:
            entry["fields"]["m_IsActive"] = zone_preset is not None
        if entry["id"] == 132 and zone_preset is not None:
            entry["fields"]["m_ReverbPreset"] = zone_preset
    with open(path, "w") as f:
        json.dump(data, f)
    built = os.path.join(work, name, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    wav = os.path.join(work, name + ".wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", str(FRAMES),
                             "-audiowav", wav],
                            capture_output=True, text=True, env=env)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    printed = {}
    for m in re.finditer(r"script (\d+) (\w+) (\S+)", log):
        printed[m.group(2)] = m.group(3)
        if m.group(2) == "clock":
            printed["clock%s" % m.group(1)] = m.group(3)
    noise_frames = read_wav_int(os.path.join(audio, "noise.wav")) / 32768.0
    return read_float_wav(wav).astype(np.float64), printed, noise_frames


def read_wav_int(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
        return data.reshape(-1, w.getnchannels())


def coefficients(cutoff, q):
    w0 = 2 * math.pi * cutoff / RATE
    alpha = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    a0 = 1 + alpha
    return ((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0)


def biquad(x, coeffs, state=None):
    """Direct form I over one channel; the state (x1, x2, y1, y2) at each sample is kept for a restart."""
    b0, b1, b2, a1, a2 = coeffs
    x1, x2, y1, y2 = state if state is not None else (0.0, 0.0, 0.0, 0.0)
    y = np.empty(len(x))
    states = []
    for n, v in enumerate(x):
        states.append((x1, x2, y1, y2))
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[n] = out
    return y, states


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, _generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    ok = True

    heard, printed, noise = run(databuild, player, scene, work, "lowpass", True, False, None)
    x = np.zeros_like(heard)
    count = min(len(noise), len(heard))
    x[:count] = noise[:count]
    old = coefficients(5000, 1)
    new = coefficients(500, 1)
    before = [biquad(x[:, ch], old) for ch in range(2)]
    # The sources start with the script; frame 100 comes that many refreshes of mixing later.
    refreshes = int(round((float(printed["clock100"]) - float(printed["clock1"])) * 60))
    predicted = int(math.ceil(refreshes * REFRESH / BLOCK))
    deviation = np.nonzero(np.any(np.abs(heard - np.stack([before[0][0], before[1][0]], axis=1)) > 1e-6, axis=1))[0]
    first = int(deviation[0]) // BLOCK if len(deviation) else -1
    best = None
    for block in sorted({first, predicted}):
        start = block * BLOCK
        expected = np.empty_like(heard)
        for ch in range(2):
            expected[:start, ch] = before[ch][0][:start]
            expected[start:, ch] = biquad(x[start:, ch], new, before[ch][1][start])[0]
        error = float(np.max(np.abs(heard - expected)))
        if best is None or error < best[1]:
            best = (block, error)
    block, error = best
    good = error <= 1e-5 and predicted - 1 <= block <= predicted + 1
    print("%s: the low-pass runs at 5000 Hz and from block %d (frame 100 ends in block %d) at 500 Hz, "
          "max error %.3g" % ("PASS" if good else "FAIL", block, predicted, error))
    ok = ok and good
    unchanged = float(np.max(np.abs(heard - np.stack([before[0][0], before[1][0]], axis=1))))
    print("filterscript: without the change the error would be %.3g" % unchanged)

    checks = [
        ("the cut-off reads back 500 and Q 1", printed.get("cutoff") == "500" and printed.get("resonance") == "1"),
        ("the echo's delay reads back in whole milliseconds (20.7 -> 20)", printed.get("echoDelay") == "20"),
        ("the chorus feedback reads 0 after being set", printed.get("chorusFeedback") == "0" and
         printed.get("chorusDepth") == "0.25"),
        ("a null filter raises NullReferenceException", printed.get("nullReference") == "1"),
    ]

    dry, _, _ = run(databuild, player, scene, work, "dry", False, True, None)
    generic, generic_printed, _ = run(databuild, player, scene, work, "preset1", False, True, 1)
    user, user_printed, _ = run(databuild, player, scene, work, "user", False, True, 27)
    count = min(len(dry), len(generic), len(user))
    refreshes = int(round((float(generic_printed["clock100"]) - float(generic_printed["clock1"])) * 60))
    change = int(math.ceil(refreshes * REFRESH / BLOCK)) * BLOCK
    energy = lambda wet, a, b: float(np.sum(wet[a:b] ** 2))
    half = RATE // 2
    # Whole click periods before the change and well after it (tails of the last click before it die out first).
    a0, a1 = change - 2 * half, change
    b0, b1 = change + 2 * half, min(count, change + 4 * half)
    for name, run_heard, run_printed, expect_heard in (("preset 1", generic, generic_printed, True),
                                                       ("preset 27", user, user_printed, False)):
        wet = run_heard[:count] - dry[:count]
        e_before, e_after = energy(wet, a0, a1), energy(wet, b0, b1)
        ratio = e_after / e_before if e_before > 0 else float("nan")
        good = e_before > 1e-4 and b1 - b0 == a1 - a0 and (abs(ratio - 1) <= 0.05 if expect_heard else ratio <= 1e-6)
        print("%s: under %s the zone %s room -10000: wet energy %.4g before, %.4g after (ratio %.3g)"
              % ("PASS" if good else "FAIL", name, "ignores" if expect_heard else "hears", e_before, e_after, ratio))
        ok = ok and good
        checks.append(("under %s the room reads back -10000" % name, run_printed.get("room") == "-10000"))
    for what, good in checks:
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
