#!/usr/bin/python3
"""The audio-mix scene's WAV against a mix Python works out on its own.

    mix_reference.py check MIX.wav PLAYER.log SOUNDS_DIR CHIRP.f32 BLOCK
    mix_reference.py run DATABUILD PLAYER OGG_FLOAT_DUMP GENERATOR SCENE WORK

"run" builds the scene with the test sounds, plays it headless for 600
frames with the mix written to a WAV, at DSP buffers of 1024 (twice: the
two WAVs must be the same bytes), 256 and 4096, and checks each WAV; then
once more with pause.scenario, the application resigning at refresh 120
and becoming active at 300: the WAV must be exactly silent from the first
block mixed after the resign to the block after the activate, and every
voice must go on from the sample where it stopped (the reference holds
them while paused).

The scene (tests/scenes/audio-mix): a listener at the origin facing +z; a
2D tone (volume 0.8, pitch 1.5, pan -0.5, looping); 3D noise flying along
x at 30 m/s from (-30, 0, 5) with the logarithmic rolloff (minimum 1) and
Doppler; a 3D tone at (3, 0, 4) on a linear custom rolloff curve to a
maximum of 10, pan level 0.5, spread 0.25; and the stereo Ogg chirp
streamed and looping at volume 0.5. The mover prints, every frame, the
frame, the real time since start-up, the time step and the position the
audio update reads (MOVER lines); the oracle takes positions from there
and works out everything audible itself:

* the blocks: on the virtual clock a refresh is 735 samples; at refresh n
  after the audio start the mixer has mixed ceil(n x 735 / BLOCK) blocks,
  and a block carries the settings of the last frame before its refresh;
* the 3D update of each frame: velocity = (position - last) x (1 / step)
  in float32, distance, gain = min / distance (log) or the curve at
  distance / maximum, pan = pan level x (x / distance) x (1 - spread),
  Doppler 340 / (340 - v . u) clamped to 0.1..10, u from source to
  listener; a 3D voice is silent and holds still until its first update;
* each voice's resampling: a 32.32 position advanced by
  llround(frequency x Doppler / 44100 x 2^32), linear interpolation in
  float32, looping over the sound (a stream over its decode repeated);
* the pan laws: mono by (cos, sin) of (pan + 1) pi / 4, stereo by
  min(1, 1 -+ pan).

One figure is not known beforehand: the refresh of the audio start
relative to the script clock. The oracle tries each of a few and keeps the
one that matches; a wrong one moves the flyby's every change by a block
and cannot match.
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

RATE = 44100
REFRESH = 735
FIXED = 1 << 32
F32 = np.float32


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    position = 12
    while position < len(data):
        name = data[position:position + 4]
        size = int.from_bytes(data[position + 4:position + 8], "little")
        if name == b"data":
            return np.frombuffer(data[position + 8:position + 8 + size], dtype="<f4").reshape(-1, 2)
        position += 8 + size + (size & 1)
    raise ValueError(path + ": no data chunk")


def read_pcm16(path):
    with wave.open(path, "rb") as w:
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, w.getnchannels())
    return (raw.astype(F32) * F32(1.0 / 32768.0)).astype(F32)


class Voice:
    """A looping voice over `data` (frames x channels, float32)."""

    def __init__(self, data):
        self.data = data
        self.position = 0  # 32.32 fixed point
        self.started = False

    def render(self, count, step, gains):
        length = self.data.shape[0]
        positions = (self.position + step * np.arange(count, dtype=np.int64)) % (length << 32)
        index = positions >> 32
        fraction = ((positions & 0xFFFFFFFF).astype(np.float64) * (1.0 / FIXED)).astype(F32)
        nxt = (index + 1) % length
        a = self.data[index]
        b = self.data[nxt]
        frame = (a + (b - a) * fraction[:, None]).astype(F32)
        if frame.shape[1] == 1:
            left = right = frame[:, 0]
        else:
            left, right = frame[:, 0], frame[:, 1]
        self.position = int((self.position + step * count) % (length << 32))
        return np.stack([left * gains[0], right * gains[1]], axis=1).astype(F32)


def pan_gains(channels, pan, gain):
    pan, gain = F32(pan), F32(gain)
    if channels == 1:
        angle = (float(pan) + 1.0) * math.pi / 4.0
        return F32(math.cos(angle)) * gain, F32(math.sin(angle)) * gain
    return gain * min(F32(1), F32(1) - pan), gain * min(F32(1), F32(1) + pan)


def step_for(frequency, doppler=1.0):
    return int(round(float(F32(frequency)) * doppler / RATE * FIXED))


def frames_from_log(path):
    frames = []
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"mover (\d+) (\S+) (\S+) (\S+) (\S+) (\S+)", line)
        if m:
            frames.append((int(m.group(1)), float(m.group(2)), F32(float(m.group(3))),
                           np.array([float(m.group(i)) for i in (4, 5, 6)], dtype=F32)))
    return frames


def flyby_settings(frames, paused):
    """Each frame's gain, pan and Doppler for the flyby, as the 3D update works them out.

    A frame while the application is paused leaves the paused channel alone:
    no update, and the last position stays the one before the pause."""
    last = np.array([-30, 0, 5], dtype=F32)
    out = []
    for _, time, delta, position in frames:
        if paused(int(round(time * 60))) and out:
            out.append(out[-1])
            continue
        inverse = F32(1) / delta
        velocity = ((position - last) * inverse).astype(F32)
        last = position
        d = position.astype(np.float64)
        distance = math.sqrt(float(np.dot(d, d)))
        gain = F32(min(F32(1), max(F32(0), F32(1) / max(F32(distance), F32(0.00001)))))
        pan = max(-1.0, min(1.0, d[0] / distance))
        u = -d / distance
        doppler = 340.0 / (340.0 - float(np.dot(velocity.astype(np.float64), u)))
        doppler = min(10.0, max(0.1, doppler))
        out.append((gain, F32(pan), doppler))
    return out


def curved_settings():
    d = np.array([3, 0, 4], dtype=np.float64)
    distance = math.sqrt(float(np.dot(d, d)))
    t = F32(F32(distance) / F32(10))
    gain = F32(1) - t  # the linear curve from (0, 1) to (1, 0)
    pan = 0.5 * 0.0 + 0.5 * (d[0] / distance) * (1.0 - 90.0 / 360.0)
    return gain, F32(pan)


def pause_lines(path):
    """The refreshes (on the script clock) at which the application paused and resumed."""
    events = []
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"pause ([01]) (\S+)", line)
        if m:
            events.append((int(round(float(m.group(2)) * 60)), m.group(1) == "1"))
    return events


def paused_at(events, offset=0):
    """Whether the application is paused at a refresh: the scenario's events come before the mix in theirs."""
    def paused(refresh):
        state = False
        for at, value in events:
            if at + offset <= refresh:
                state = value
        return state
    return paused


def simulate(frames, block, offset, tone, noise, chirp, total, pauses=()):
    """The mix with the frames' refreshes moved by `offset` from the script clock's.

    While paused every voice holds its place and the blocks are silent."""
    refreshes = [int(round(f[1] * 60)) + offset for f in frames]
    paused = paused_at(pauses, offset)
    flyby = flyby_settings(frames, paused_at(pauses))
    curved_gain, curved_pan = curved_settings()
    voices = {"tone": Voice(tone), "flyby": Voice(noise), "curved": Voice(tone), "chirp": Voice(chirp)}
    mix = np.zeros((total, 2), dtype=F32)
    blocks = (total + block - 1) // block
    frame = -1
    mixed = 0
    refresh = 0
    while mixed < blocks:
        refresh += 1
        while frame + 1 < len(frames) and refreshes[frame + 1] < refresh:
            frame += 1
        target = -(-refresh * REFRESH // block)
        while mixed < min(target, blocks):
            begin = mixed * block
            count = min(block, total - begin)
            out = np.zeros((count, 2), dtype=F32)
            if paused(refresh):
                mix[begin:begin + count] = out
                mixed += 1
                continue
            out += voices["tone"].render(count, step_for(RATE * F32(1.5)), pan_gains(1, -0.5, F32(0.8)))
            if frame >= 0:
                gain, pan, doppler = flyby[frame]
                out += voices["flyby"].render(count, step_for(RATE, doppler), pan_gains(1, pan, F32(1) * gain))
                out += voices["curved"].render(count, step_for(RATE), pan_gains(1, curved_pan, F32(0.6) * curved_gain))
            out += voices["chirp"].render(count, step_for(RATE), pan_gains(2, 0.0, F32(0.5)))
            mix[begin:begin + count] = out
            mixed += 1
    return mix


def check(wav, log, sounds, chirp_path, block):
    heard = read_float_wav(wav)
    frames = frames_from_log(log)
    if len(frames) < 10:
        print("FAIL: the mover printed %d frames" % len(frames))
        return False
    tone = read_pcm16(os.path.join(sounds, "tone440.wav"))
    noise = read_pcm16(os.path.join(sounds, "noise.wav"))
    chirp = np.fromfile(chirp_path, dtype="<f4").reshape(-1, 2)
    # What the run mixed while its frames ran; the last blocks may follow the last frame.
    total = heard.shape[0]
    pauses = pause_lines(log)
    # The offset from the first three seconds, the whole mix with it.
    best = None
    prefix = min(total, 3 * RATE)
    for offset in range(-8, 9):
        mix = simulate(frames, block, offset, tone, noise, chirp, prefix, pauses)
        error = float(np.max(np.abs(mix.astype(np.float64) - heard[:prefix])))
        if best is None or error < best[0]:
            best = (error, offset)
    offset = best[1]
    mix = simulate(frames, block, offset, tone, noise, chirp, total, pauses)
    error = float(np.max(np.abs(mix.astype(np.float64) - heard)))
    rms = float(np.sqrt(np.mean(heard.astype(np.float64) ** 2)))
    print("mix: %d frames (%.3f s) in blocks of %d, %d script frames, audio start %+d refreshes from the script clock"
          % (total, total / RATE, block, len(frames), offset))
    print("mix: max |heard - reference| %.3g, rms of the mix %.4f" % (error, rms))
    ok = error < 1e-5 and rms > 0.05
    print("%s: the mix at a DSP buffer of %d matches the reference" % ("PASS" if ok else "FAIL", block))
    if len(pauses) == 2:
        # Silent from the first block mixed at the resign's refresh to the last before the activate's.
        (resign, _), (activate, _) = pauses
        first = -(-(resign + offset - 1) * REFRESH // block)
        last = -(-(activate + offset - 1) * REFRESH // block)
        silent = heard[first * block:last * block]
        exact = bool(np.all(silent == 0)) and np.any(heard[(first - 1) * block:first * block] != 0) and \
            np.any(heard[last * block:(last + 1) * block] != 0)
        print("%s: silent exactly from block %d to block %d (refreshes %d to %d), sound on both sides"
              % ("PASS" if exact else "FAIL", first, last - 1, resign, activate))
        ok = ok and exact
    return ok


def run_scene(databuild, player, ogg_dump, generator, scene, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    sounds = os.path.join(work, "sounds")
    subprocess.run([sys.executable, generator, sounds], check=True, capture_output=True)
    chirp = os.path.join(work, "chirp.f32")
    subprocess.run([ogg_dump, os.path.join(sounds, "chirp.ogg"), chirp], check=True)
    ok = True
    wavs = []
    for block, runs in ((1024, 2), (256, 1), (4096, 1)):
        source = os.path.join(work, "scene-%d" % block)
        shutil.copytree(scene, source)
        shutil.copytree(sounds, os.path.join(source, "Audio"))
        main_data = os.path.join(source, "mainData.json")
        with open(main_data) as f:
            data = json.load(f)
        for entry in data["objects"]:
            if entry["class"] == "AudioManager":
                entry["fields"]["m_DSPBufferSize"] = block
        with open(main_data, "w") as f:
            json.dump(data, f)
        built = os.path.join(work, "build-%d" % block, "Data")
        subprocess.run([databuild, source, built], check=True, capture_output=True)
        for run in range(runs):
            wav = os.path.join(work, "mix-%d-%d.wav" % (block, run))
            log = os.path.join(work, "player-%d-%d.log" % (block, run))
            env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
            # Only the log and the mix are read: no frame is drawn.
            result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "600",
                                     "-audiowav", wav],
                                    capture_output=True, text=True, env=env)
            with open(log, "w") as f:
                f.write(result.stdout + result.stderr)
            if result.returncode != 0:
                print("FAIL: the player exited with %d (%s)" % (result.returncode, log))
                return False
            if block == 1024:
                wavs.append(wav)
            if run == 0:
                ok = check(wav, log, sounds, chirp, block) and ok
    # The application resigns at refresh 120 and becomes active at 300 (pause.scenario).
    built = os.path.join(work, "build-1024", "Data")
    wav = os.path.join(work, "mix-paused.wav")
    log = os.path.join(work, "player-paused.log")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "600", "-scenario",
                             os.path.join(scene, "pause.scenario"), "-audiowav", wav],
                            capture_output=True, text=True, env=env)
    with open(log, "w") as f:
        f.write(result.stdout + result.stderr)
    if result.returncode != 0 or len(pause_lines(log)) != 2:
        print("FAIL: the paused run exited with %d or did not pause and resume once (%s)" % (result.returncode, log))
        return False
    ok = check(wav, log, sounds, chirp, 1024) and ok
    same = open(wavs[0], "rb").read() == open(wavs[1], "rb").read()
    print("%s: two runs wrote the same WAV bytes (%d bytes)" % ("PASS" if same else "FAIL", os.path.getsize(wavs[0])))
    return ok and same


def main():
    if len(sys.argv) == 7 and sys.argv[1] == "check":
        ok = check(*sys.argv[2:6], int(sys.argv[6]))
    elif len(sys.argv) == 8 and sys.argv[1] == "run":
        ok = run_scene(*sys.argv[2:])
    else:
        sys.exit(__doc__)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
