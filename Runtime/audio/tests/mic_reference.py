#!/usr/bin/python3
"""The audio-mic scene: 2 s recorded from the default microphone.

    mic_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-mic): a script lists the devices, reads the
default device's frequency range, tries a recording of length 0, records
2 s at 44100 Hz without loop, prints the position, DSP time and
IsRecording each frame, and the clip's samples once the recording ended.

The run that checks the recording starts without the microphone's
authorization (allow.scenario revokes it): the script asks, and the user
taps Allow. The stand-in for the authorization dialog is the scenario's
`service authorization allow` line, which answers as the dialog's button
does. A second run taps Deny (deny.scenario): the device list is empty and
Start gives no clip.

The stand-in microphone delivers 0.25 sin(2 pi 440 n / rate), n counted
from the record start on the DSP clock. Checked from outside:

- the devices are "Stand-in Microphone" (with VELTO_STANDIN_MICROPHONES=3:
  the same name, then " 1" and " 2"), its range 8000-48000 Hz;
- length 0 answers null with the error text;
- the clip is "Microphone", 88200 samples, mono, 44100 Hz;
- each frame's position is the samples mixed since the start (DSP time
  since the start x 44100), until the recording ends at the clip's end;
- the samples are the sine as 16-bit values (rint of x 32767), exactly;
- with VELTO_MICROPHONE=sdl and SDL's disk driver reading a file of seeded
  16-bit noise, the devices are SDL's and the clip holds the file's first
  2 s exactly.
"""

import os
import re
import shutil
import subprocess
import sys

import numpy as np

RATE = 44100


def play(player, built, work, name, extra_env, scenario=None):
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox-" + name), **extra_env)
    # Only the log and the mix are read: no frame is drawn.
    command = [player, "-headless", "-skipunread", "-datafolder", built, "-frames", "240"]
    if scenario is not None:
        command += ["-scenario", scenario]
    result = subprocess.run(command, capture_output=True, text=True, env=env)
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
    printed, log = play(player, built, work, "one", {}, os.path.join(scene, "allow.scenario"))
    ok = True

    def check(good, what):
        nonlocal ok
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good

    first = lambda what: next(iter(printed.get(what, {}).values()), None)
    check(first("authorized") == "0" and first("answered") == "1",
          "the microphone was off, the script asked and Allow granted it (%s, %s)" % (
              first("authorized"), first("answered")))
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

    printed, log = play(player, built, work, "deny", {}, os.path.join(scene, "deny.scenario"))
    check(first("authorized") == "0" and first("answered") == "0" and first("devices") == "" and
          first("clip") == "null" and "Length of the recording" not in log,
          "Deny: no devices and no clip (answered %s, devices %r, clip %s)" % (
              first("answered"), first("devices"), first("clip")))

    printed, _ = play(player, built, work, "three", {"VELTO_STANDIN_MICROPHONES": "3"})
    names = first("devices")
    check(names == "Stand-in Microphone|Stand-in Microphone 1|Stand-in Microphone 2",
          "three drivers of one name list as %s" % names)

    # The real microphone through SDL, whose disk driver reads a file of
    # 16-bit mono samples as its input (without a delay between buffers).
    raw = os.path.join(work, "microphone-in.raw")
    noise = np.random.default_rng(11).integers(-20000, 20000, size=3 * RATE, dtype=np.int16)
    noise.astype("<i2").tofile(raw)
    printed, log = play(player, built, work, "sdl", {
        "VELTO_MICROPHONE": "sdl", "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILEIN": raw,
        "SDL_DISKAUDIODELAY": "0"}, os.path.join(scene, "allow.scenario"))
    check(first("devices") not in (None, "") and "Stand-in" not in first("devices"),
          "with VELTO_MICROPHONE=sdl the devices are SDL's (%s)" % first("devices"))
    check(first("clip") == "Microphone,88200,1,44100", "the SDL clip is %s" % first("clip"))
    samples = []
    for key in sorted((k for k in printed if k.startswith("samples")), key=lambda k: int(k[7:])):
        samples.extend(int(v) for v in first(key).split(","))
    got = np.array(samples, dtype=np.int64)
    check(len(got) == 2 * RATE and np.array_equal(got, noise[:2 * RATE].astype(np.int64)),
          "the SDL clip holds the input file's first 2 s exactly (%d samples)" % len(got))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
