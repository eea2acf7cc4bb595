#!/usr/bin/python3
"""The audio-reverb scene: reverb zones around the listener, on an impulse.

    reverb_reference.py DATABUILD PLAYER GENERATOR SCENE WORK

The scene (tests/scenes/audio-reverb): a 2D source plays one impulse (0.5,
then silence) at the listener; zone "Room" (preset 1) is centred on the
listener (weight 1); zone "Hall" (preset 27, its own fields) is 10 m away
with minimum 5 and maximum 15, so halfway (weight 0.5). The scene is
played with neither zone, each alone, both, and Hall moved onto the
listener. The zones' part is each run less the run without zones. Then:

- without zones the mix is the impulse through the mono pan law alone;
- each zone is heard, and the two zones differ (other presets);
- together each zone takes its weight over the sum of the weights: the
  mix is (Room alone + Hall alone) / 1.5 within 1e-5;
- halfway between minimum and maximum the zone gets half the send: a
  quarter of the energy it has at weight 1, within 5%.
"""

import json
import math
import os
import shutil
import subprocess
import sys
import wave

import numpy as np

from mix_reference import read_float_wav


def write_impulse(path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = bytearray(2 * 44100 * 3)
        frames[0:2] = (16384).to_bytes(2, "little", signed=True)
        w.writeframes(bytes(frames))


def run(databuild, player, scene, work, name, room, hall, hall_x=10):
    source = os.path.join(work, name, "scene")
    shutil.copytree(scene, source)
    os.makedirs(os.path.join(source, "Audio"), exist_ok=True)
    write_impulse(os.path.join(source, "Audio", "impulse.wav"))
    path = os.path.join(source, "mainData.json")
    with open(path) as f:
        data = json.load(f)
    for entry in data["objects"]:
        if entry["id"] == 122:
            entry["fields"]["m_Enabled"] = room
        if entry["id"] == 132:
            entry["fields"]["m_Enabled"] = hall
        if entry["id"] == 131:
            entry["fields"]["m_LocalPosition"]["x"] = hall_x
    with open(path, "w") as f:
        json.dump(data, f)
    built = os.path.join(work, name, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    wav = os.path.join(work, name + ".wav")
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    # Only the log and the mix are read: no frame is drawn.
    result = subprocess.run([player, "-headless", "-skipunread", "-datafolder", built, "-frames", "150", "-audiowav",
                             wav],
                            capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, result.stdout + result.stderr))
    return read_float_wav(wav).astype(np.float64)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, _generator, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    dry = run(databuild, player, scene, work, "dry", False, False)
    room = run(databuild, player, scene, work, "room", True, False)
    hall = run(databuild, player, scene, work, "hall", False, True)
    both = run(databuild, player, scene, work, "both", True, True)
    hall_full = run(databuild, player, scene, work, "hall-full", False, True, hall_x=0)
    count = min(len(x) for x in (dry, room, hall, both, hall_full))
    dry, room, hall, both, hall_full = (x[:count] for x in (dry, room, hall, both, hall_full))
    ok = True

    onsets = np.nonzero(np.any(dry != 0, axis=1))[0]
    impulse_only = len(onsets) == 1 and np.allclose(dry[onsets[0]], 0.5 * math.cos(math.pi / 4), atol=1e-7)
    print("%s: without zones the mix is the impulse alone (%d nonzero frames)"
          % ("PASS" if impulse_only else "FAIL", len(onsets)))
    ok = ok and impulse_only

    wet_room, wet_hall, wet_both, wet_full = room - dry, hall - dry, both - dry, hall_full - dry
    energy = lambda x: float(np.sum(x * x))
    heard = energy(wet_room) > 1e-4 and energy(wet_hall) > 1e-5
    differ = float(np.max(np.abs(wet_room - 2 * wet_hall))) > 1e-3
    print("%s: each zone is heard (energy %.4g and %.4g) and the presets differ"
          % ("PASS" if heard and differ else "FAIL", energy(wet_room), energy(wet_hall)))
    ok = ok and heard and differ

    blend = float(np.max(np.abs(wet_both - (wet_room + wet_hall) / 1.5)))
    print("%s: both zones at weights 1 and 0.5 share the send as weight / 1.5 (max error %.3g)"
          % ("PASS" if blend <= 1e-5 else "FAIL", blend))
    ok = ok and blend <= 1e-5

    ratio = energy(wet_hall) / energy(wet_full)
    print("%s: halfway between minimum and maximum the zone has %.4f of its energy at weight 1 (0.25 expected)"
          % ("PASS" if abs(ratio - 0.25) <= 0.25 * 0.05 else "FAIL", ratio))
    ok = ok and abs(ratio - 0.25) <= 0.25 * 0.05
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
