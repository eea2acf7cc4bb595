#!/usr/bin/python3
"""The audio-script scene: sources driven from C# as the game drives them.

    script_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-script): a 2D source "Player" (volume 0.8)
whose clip is a constant level of 0.25 (a 16-bit WAV written here); a muted
2D tone "Music"; a 0.5 s constant clip "Blip". Its driver script, at set
frames: plays Music at pitch 2 without loop (frame 10); plays a one-shot of
the level at 0.5 on Player (30); sets Player's volume to 1 (90); sets
AudioListener.volume to 0.5 (150); plays Music again looping (200); stops
it (250); plays Blip with the two-argument PlayClipAtPosition (300). It
prints, each frame, Music's isPlaying and time and whether the temporary
"One-shot sound" object exists.

Checked from outside: the WAV is the level x the pan law x the volumes,
exactly (within 1e-6) well inside each interval: 0.4 while the source is at
0.8 (0.8 x 0.5), 0.5 after volume 1, half of that after the listener's
volume; isPlaying ends once the half-second of tone at pitch 2 is over,
and stays on while looping; time runs twice as fast as the clock; the
temporary object lives for the Blip's length and then is gone. And the
whole WAV against the mixer's rules (mix_reference.py's voices and block
schedule: a frame's changes are heard from the first block mixed after its
refresh, a play starts on that block's first sample; the temporary
object's voice stops with it, from the block after the frame its clip's
length has passed on the script clock), within 2e-5.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import wave

import numpy as np

from mix_reference import F32, REFRESH, Voice, pan_gains, read_float_wav, step_for

BLOCK = 1024
RATE = 44100
LEVEL = 8192 / 32768.0
MONO = math.cos(math.pi / 4)


def write_constant_wav(path, value, seconds):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(int(value).to_bytes(2, "little", signed=True) * int(44100 * seconds))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    audio = os.path.join(source, "Audio")
    subprocess.run([sys.executable, generator, audio], check=True, capture_output=True)
    write_constant_wav(os.path.join(audio, "level.wav"), 8192, 12.0)
    write_constant_wav(os.path.join(audio, "blip.wav"), 3277, 0.5)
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
    heard = read_float_wav(wav).astype(np.float64)
    printed = {}
    for m in re.finditer(r"script (\d+) (\w+) (\S+)", log):
        printed.setdefault(m.group(2), {})[int(m.group(1))] = m.group(3)
    ok = True

    # The refresh of each frame on the script clock; the mix starts a number of
    # refreshes later, found from the one-shot's first sample (the first sound).
    clock = {f: int(round(float(v) * 60)) for f, v in printed.get("clock", {}).items()}
    nonzero = np.nonzero(np.any(heard != 0, axis=1))[0]
    first_sound = int(nonzero[0]) if len(nonzero) else 0
    offset = first_sound // REFRESH - clock.get(30, 0)
    print("the mix starts %d refreshes after the script clock's zero (first sound at sample %d)" % (-offset, first_sound))

    # The whole mix by the mixer's rules. The one-shot and the Blip are the only
    # voices heard (Music is muted); gains change at the blocks after their frames.
    level = np.full((RATE * 12, 1), LEVEL, dtype=F32)
    blip_data = np.full((RATE // 2, 1), F32(3277 / 32768.0), dtype=F32)

    def simulate(offset, total):
        refreshes = {f: r + offset for f, r in clock.items()}
        mix = np.zeros((total, 2), dtype=F32)
        oneshot, oneshot_left, blip, blip_left = None, 0, None, 0
        # The temporary object goes at the frame whose clock has passed the
        # Blip's length (0.5 s, 30 refreshes), and its voice with it: from
        # the next block, even where the clip had a few samples left.
        blip_gone = min((f for f in clock if f > 300 and clock[f] >= clock.get(300, 0) + 30), default=None)
        volume, listener = F32(0.8), F32(1.0)
        seen = set()
        blocks = -(-total // BLOCK)
        mixed, refresh = 0, 0
        while mixed < blocks:
            refresh += 1
            for frame in sorted(f for f, r in refreshes.items() if r < refresh and f not in seen):
                seen.add(frame)
                if frame == 30:
                    oneshot, oneshot_left = Voice(level), level.shape[0]
                elif frame == 90:
                    volume = F32(1.0)
                elif frame == 150:
                    listener = F32(0.5)
                elif frame == 300:
                    blip, blip_left = Voice(blip_data), RATE // 2
                elif frame == blip_gone:
                    blip_left = 0
            target = min(-(-refresh * REFRESH // BLOCK), blocks)
            while mixed < target:
                begin = mixed * BLOCK
                count = min(BLOCK, total - begin)
                out = np.zeros((count, 2), dtype=F32)
                if oneshot is not None and oneshot_left > 0:
                    n = min(count, oneshot_left)
                    out[:n] += oneshot.render(n, step_for(RATE), pan_gains(1, 0.0, volume * F32(0.5) * listener))
                    oneshot_left -= n
                if blip is not None and blip_left > 0:
                    n = min(count, blip_left)
                    out[:n] += blip.render(n, step_for(RATE), pan_gains(1, 0.0, F32(1.0) * listener))
                    blip_left -= n
                mix[begin:begin + count] = out
                mixed += 1
        return mix

    total = heard.shape[0]
    best = None
    for candidate in range(-8, 9):
        error = float(np.max(np.abs(simulate(candidate, min(total, 4 * RATE)).astype(np.float64) -
                                    heard[:min(total, 4 * RATE)])))
        if best is None or error < best[0]:
            best = (error, candidate)
    reference = simulate(best[1], total).astype(np.float64)
    error = float(np.max(np.abs(reference - heard)))
    good = error <= 2e-5 and first_sound > 0
    if not good:
        wrong = np.nonzero(np.any(np.abs(reference - heard) > 2e-5, axis=1))[0]
        print("the first sample off is %d (block %d): heard %s, the rules %s; %d samples off, the last %d" % (
            wrong[0], wrong[0] // BLOCK, heard[wrong[0]], reference[wrong[0]], len(wrong), wrong[-1]))
        for name, data in (("heard", heard), ("rules", reference)):
            changes = np.nonzero(np.abs(np.diff(data[:, 0])) > 1e-4)[0] + 1
            print(name, "changes at", [(int(c), round(float(data[c, 0]), 5)) for c in changes[:12]])
    print("%s: the whole mix (%d samples) is the mixer's rules over the script's frames, audio %+d refreshes "
          "from the script clock (max error %.3g)" % ("PASS" if good else "FAIL", total, best[1], error))
    ok = ok and good

    def level_between(first, last, expected, what):
        nonlocal ok
        # Whole refreshes well inside the interval: a change lands within two blocks of its frame.
        begin = (clock.get(first, 0) + offset + 4) * REFRESH
        end = (clock.get(last, 0) + offset - 1) * REFRESH
        part = heard[begin:end]
        error = float(np.max(np.abs(part - expected * LEVEL * MONO))) if len(part) else 1.0
        good = len(part) > 1000 and error <= 1e-6
        print("%s: %s: the mix is %.4g x the level from frame %d to %d (max error %.3g)"
              % ("PASS" if good else "FAIL", what, expected, first, last, error))
        ok = ok and good

    silent = first_sound >= (clock.get(30, 0) + offset) * REFRESH
    print("%s: silent before the one-shot (playOnAwake off, Music muted)" % ("PASS" if silent else "FAIL"))
    ok = ok and silent
    level_between(30, 90, 0.8 * 0.5, "the one-shot at 0.5 on a source at 0.8")
    level_between(90, 150, 1.0 * 0.5, "the one-shot after volume = 1")
    level_between(150, 298, 0.5 * 0.5, "after AudioListener.volume = 0.5")

    playing = printed.get("isPlaying", {})
    times = printed.get("time", {})
    shot = printed.get("oneshot", {})
    checks = [
        ("playOnAwake reads back off", printed.get("playOnAwake", {}).get(1) == "0" or
         "0" in printed.get("playOnAwake", {}).values()),
        ("Music plays for half a second of tone at pitch 2",
         all(playing.get(f) == "1" for f in clock if clock[10] < clock[f] < clock[10] + 28)),
        ("and then ends", all(playing.get(f) == "0" for f in clock if clock[10] + 33 < clock[f] and f < 200)),
        ("Music loops after loop = true and Play", all(playing.get(f) == "1" for f in range(202, 250))),
        ("Music stops at Stop", all(playing.get(f) == "0" for f in range(251, 400))),
        ("time runs at twice the clock at pitch 2",
         abs(float(times.get(20, "nan")) - float(times.get(14, "nan")) - 2 * (clock[20] - clock[14]) / 60.0) <= 0.05),
        ("the settings read back", printed.get("volume", {}).get(160) == "1" and
         printed.get("pitch", {}).get(160) == "2" and printed.get("loop", {}).get(160) == "0" and
         printed.get("listenerVolume", {}).get(160) == "0.5" and printed.get("blipLength", {}).get(160) == "0.5"),
        ("the temporary object lives for the clip's length",
         all(shot.get(f) == "1" for f in clock if clock[300] <= clock[f] < clock[300] + 29)),
        ("and is gone after it", all(shot.get(f) == "0" for f in clock if clock[f] > clock[300] + 31) and
         all(shot.get(f) == "0" for f in range(1, 300))),
    ]
    for what, good in checks:
        print("%s: %s" % ("PASS" if good else "FAIL", what))
        ok = ok and good
    start = clock.get(300, 0) + offset
    blip = heard[(start + 3) * REFRESH:(start + 26) * REFRESH] - 0.25 * LEVEL * MONO
    heard_blip = bool(np.allclose(blip, 0.5 * (3277 / 32768.0) * MONO, atol=1e-6))
    print("%s: the temporary object's clip is heard at the listener's volume" % ("PASS" if heard_blip else "FAIL"))
    ok = ok and heard_blip
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
