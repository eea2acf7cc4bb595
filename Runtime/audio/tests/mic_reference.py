#!/usr/bin/python3
"""The audio-mic scene: 2 s recorded from the default microphone.

    mic_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-mic): a script lists the devices, reads the
default device's frequency range, tries a recording of length 0, records
2 s at 44100 Hz without loop, prints the position, DSP time and
IsRecording each frame, and the clip's samples once the recording ended.

The stand-in microphone delivers 0.25 sin(2 pi 440 n / rate), n counted
from the record start on the DSP clock. Checked from outside:

- the devices are "Stand-in Microphone" (with VELTO_STANDIN_MICROPHONES=3:
  the same name, then " 1" and " 2"), its range 8000-48000 Hz;
- length 0 answers null with the error text;
- the clip is "Microphone", 88200 samples, mono, 44100 Hz;
- each frame's position is the samples mixed since the start (DSP time
  since the start x 44100), until the recording ends at the clip's end;
- the samples are the sine as 16-bit values (rint of x 32767), exactly.
"""

import os
import re
import shutil
import subprocess
import sys

import numpy as np

RATE = 44100


def play(player, built, work, name, extra_env):
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox-" + name), **extra_env)
    result = subprocess.run([player, "-headless", "-datafolder", built, "-frames", "200"],
                            capture_output=True, text=True, env=env)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    printed = {}
    for m in re.finditer(r"script (\d+) (\w+) (\S+)", log):
        printed.setdefault(m.group(2), {})[int(m.group(1))] = m.group(3)
    # Device names hold spaces: the whole rest of the line.
    for m in re.finditer(r"script (\d+) devices (.*)", log):
        printed["devices"] = {int(m.group(1)): m.group(2).rstrip()}
    return printed, log


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, _generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    built = os.path.join(work, "Data")
    subprocess.run([databuild, scene, built], check=True, capture_output=True)
    printed, log = play(player, built, work, "one", {})
    ok = True

    def check(good, what):
        nonlocal ok
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good

    first = lambda what: next(iter(printed.get(what, {}).values()), None)
    check(first("devices") == "Stand-in Microphone", "the devices list %s" % first("devices"))
    check(first("caps") == "8000-48000", "the default device's range is %s Hz" % first("caps"))
    check(first("zeroLength") == "null" and "Length of the recording must be greater than zero (0)" in log,
          "a recording of length 0 answers null with the error")
    check(first("clip") == "Microphone,88200,1,44100", "the clip is %s" % first("clip"))

    start = int(round(float(first("startDsp")) * RATE))
    rows = sorted((f, v.split(",")) for f, v in printed.get("position", {}).items())
    recording = [(f, int(p), int(round(float(d) * RATE)) - start) for f, (p, d, r) in rows if r == "1"]
    exact = all(position == mixed for _, position, mixed in recording)
    ended = [f for f, (p, d, r) in rows if r == "0"]
    after = [int(round(float(d) * RATE)) - start for f, (p, d, r) in rows if r == "0"]
    check(len(recording) > 30 and exact, "the position each frame is the samples mixed since the start "
          "(%d frames, last %d)" % (len(recording), recording[-1][1] if recording else -1))
    check(bool(ended) and after[0] >= 2 * RATE and recording[-1][2] < 2 * RATE,
          "the recording ends once 2 s are mixed (frame %s)" % (ended[0] if ended else "none"))

    samples = []
    for key in sorted((k for k in printed if k.startswith("samples")), key=lambda k: int(k[7:])):
        samples.extend(int(v) for v in first(key).split(","))
    n = np.arange(2 * RATE)
    expected = np.rint(0.25 * np.sin(2 * np.pi * 440 * n / RATE) * 32767).astype(np.int64)
    got = np.array(samples, dtype=np.int64)
    check(len(got) == len(expected) and np.array_equal(got, expected),
          "the clip holds the 440 Hz sine as 16-bit samples exactly (%d samples)" % len(got))

    printed, _ = play(player, built, work, "three", {"VELTO_STANDIN_MICROPHONES": "3"})
    names = first("devices")
    check(names == "Stand-in Microphone|Stand-in Microphone 1|Stand-in Microphone 2",
          "three drivers of one name list as %s" % names)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
