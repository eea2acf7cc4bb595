#!/usr/bin/python3
"""The audio-scheduled scene: delays and schedules on the DSP clock across a pause.

    scheduled_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-scheduled): a looping ramp "Bed" panned hard
left, alone on the left channel; on the right three constant clips and a
quiet looping "Ignorer" that ignores the listener's pause. Its script,
at set frames: Play(44100) on "Second" and Play(22050) on "Half" (frame
20); PlayScheduled(dspTime + 2) on "Scheduled" (60); AudioListener.pause,
then Play on Ignorer and Second (200). It prints dspTime each frame. The scenario sends the application
to the background for 3 s from the refresh of frame 90.

Checked from outside, exactly (sample for sample):

- Half starts 22050 and Second 44100 samples after the DSP clock the
  script read (before the pause the DSP time is the WAV's position), and
  the deprecation warning is logged;
- the pause stops the bed for as many samples as the DSP clock ran
  during it (its ramp then goes on from where it was), dspTime stands
  still through it, and Scheduled starts on the sample the schedule
  names plus that pause;
- after AudioListener.pause everything is silent but the Ignorer played
  while paused; Second, played with it, is not heard.
"""

import os
import re
import shutil
import subprocess
import sys
import wave

import numpy as np

from mix_reference import read_float_wav

RATE = 44100
PERIOD = 30000
LEVELS = {"quiet": 655, "second": 3277, "half": 6554, "scheduled": 9830}
SECONDS = {"quiet": 1.0, "second": 0.25, "half": 0.25, "scheduled": 0.5}


def write_mono(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(np.asarray(samples, dtype="<i2").tobytes())


def first_from(mask, start):
    hits = np.nonzero(mask[start:])[0]
    return start + int(hits[0]) if len(hits) else -1


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, _generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    audio = os.path.join(source, "Audio")
    os.makedirs(audio, exist_ok=True)
    write_mono(os.path.join(audio, "ramp.wav"), np.arange(RATE * 10) % PERIOD + 1)
    for name, level in LEVELS.items():
        write_mono(os.path.join(audio, name + ".wav"), np.full(int(RATE * SECONDS[name]), level))
    built = os.path.join(work, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    scenario = os.path.join(work, "pause.scenario")
    with open(scenario, "w") as f:
        f.write("0 activate\n180 resign\n180 background\n360 foreground\n360 activate\n")
    wav = os.path.join(work, "mix.wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-scenario", scenario,
                             "-frames", "640", "-audiowav", wav], capture_output=True, text=True, env=env)
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    heard = read_float_wav(wav).astype(np.float64)
    printed = {}
    for m in re.finditer(r"script (\d+) (\w+) (\S+)", log):
        printed.setdefault(m.group(2), {})[int(m.group(1))] = float(m.group(3))
    left, right = heard[:, 0], heard[:, 1]
    ok = True

    def check(good, what):
        nonlocal ok
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good

    quiet = LEVELS["quiet"] / 32768.0
    tolerance = 1e-6
    # The Ignorer plays only from the listener's pause on.
    base = 0.0
    play_at = int(round(printed["playAt"][20] * RATE))
    above_quiet = right > base + tolerance
    half_onset = first_from(above_quiet, 0)
    half_end = half_onset + int(RATE * SECONDS["half"])
    second_onset = first_from(above_quiet, half_end)
    check(half_onset == play_at + 22050, "Play(22050) starts half a second after the clock read at the call "
          "(sample %d, clock %d)" % (half_onset, play_at))
    check(second_onset == play_at + 44100, "Play(44100) starts a second after it (sample %d)" % second_onset)
    check(abs(right[half_onset] - (base + LEVELS["half"] / 32768.0)) <= tolerance and
          abs(right[second_onset] - (base + LEVELS["second"] / 32768.0)) <= tolerance,
          "the delayed clips are heard at their levels")
    check(log.count("Delayed playback via the optional argument of Play is deprecated") == 2,
          "each Play with a delay logs the deprecation warning")

    # The bed's ramp: silent during the pause, then on from the sample it stopped at.
    ramp = np.rint(left * 32768.0).astype(np.int64)
    bed_start = first_from(ramp != 0, 0)
    silent = np.nonzero(ramp[bed_start:] == 0)[0] + bed_start
    gap_start = int(silent[0]) if len(silent) else -1
    gap_end = first_from(ramp != 0, gap_start) if gap_start >= 0 else -1
    gap = gap_end - gap_start
    continues = gap_start > 0 and gap_end > 0 and ramp[gap_end] == ramp[gap_start - 1] % PERIOD + 1
    check(continues and 2.9 * RATE <= gap <= 3.1 * RATE,
          "the application's pause stops the bed for %d samples (%.4f s), and it goes on where it was"
          % (gap, gap / float(RATE)))
    # Frames stop while in the background; across that gap the clock jumps 3 s and dspTime a frame's worth.
    times, clock = printed["dspTime"], printed["clock"]
    frames = sorted(times)
    jumps = [(f, g) for f, g in zip(frames, frames[1:]) if clock[g] - clock[f] > 2.0]
    if jumps:
        f, g = jumps[0]
        check(len(jumps) == 1 and (times[g] - times[f]) * RATE <= 2048.5 and (clock[g] - clock[f]) > 2.9,
              "dspTime stands still through the pause: %.4f s of clock, %.0f samples of DSP time from frame %d "
              "to %d" % (clock[g] - clock[f], (times[g] - times[f]) * RATE, f, g))
    else:
        check(False, "the scenario's pause is seen between two frames")
    scheduled_at = int(round(printed["scheduledAt"][60] * RATE))
    above_quiet_right = right > base + tolerance
    onset = first_from(above_quiet_right, second_onset + int(RATE * SECONDS["second"]))
    check(onset == scheduled_at + gap, "PlayScheduled(dspTime + 2) starts on sample %d: the schedule %d plus "
          "the pause's %d (without the pause: %d)" % (onset, scheduled_at, gap, scheduled_at))
    check(abs(right[onset] - (base + LEVELS["scheduled"] / 32768.0)) <= tolerance, "at its level")

    pause_at = int(round(printed["listenerPause"][200] * RATE)) + gap
    check(pause_at + RATE < len(heard), "the run goes on a second after the listener's pause")
    tail = heard[pause_at + 4096:]
    only_ignorer = len(tail) > 4096 and np.all(np.abs(tail[:, 0]) <= 1e-9) and np.allclose(tail[:, 1], quiet, atol=tolerance)
    heard_before = bool(np.any(heard[pause_at - 8192:pause_at, 0] != 0))
    check(only_ignorer and heard_before,
          "after AudioListener.pause only the source that ignores it plays, played while paused (%d samples)" % len(tail))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
