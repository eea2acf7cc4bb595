#!/usr/bin/env python3
"""The ghost race in the race scene, from the race probe's logs: the
recording holds keys 0..N-1 with no gap, one per fixed step, each value the
logged float32 rounded half-even to two decimals (Python's round on the
widened value); a resume without the resume prize changes nothing, with it
the keys from the checkpoint's step on are removed and the resumed run's
values written again; followers show their ghost's sample of each step
(and stay at the last one), a missing medal ghost is left out, the own
ghost is not shown; a second run serves the first run's recording as a
player ghost, and its own recording is the same, bit for bit. The medal
followers are dressed by their skin applier on a rig whose class-17 slots
show a square: a screenshot centred on each shows the medal's class-17
colour, and the two runs' screenshots are the same.
"""

import json
import os
import shutil
import socket
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

CHECKPOINT, IGNORED, RESUME, STOP, END = 60, 90, 120, 180, 230
ANIMATIONS = ["ride-start", "ride", "air", "push-off"]
# The flag-bearers' class-17 colours by medal (bronze, silver, gold).
CLASS17 = {1: (0.98, 0.49, 0.16), 2: (0.46, 0.63, 0.70), 3: (0.93, 0.83, 0.20)}
TERMINAL = "push-off"


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def round2(text):
    return bits(round(from_bits(text) * 100) / 100)


def made_up(offset, length):
    """The probe's made-up ghost: key -> (x, y, angle, timeScale, animation), float32 bits."""
    ghost = {}
    for k in range(length):
        f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]  # noqa: E731
        x = f32(f32(offset) + f32(f32(k) * f32(0.5)))
        ghost[k] = (bits(x), bits(f32(1.0 + f32((k % 7) * 0.25))), bits(float(k % 90)),
                    bits(f32(1.0 + f32((k % 3) * 0.5))), ANIMATIONS[(k // 20) % 3])
    return ghost


def read_recorded(path):
    rows = {}
    for line in open(path, encoding="ascii"):
        key, x, y, angle, scale, animation, dict_key = line.split()
        rows[int(from_bits(key))] = (x, y, angle, scale, animation, dict_key)
    return rows


def check_run(work, ghost77, failures, label):
    log = [line.split() for line in open(os.path.join(work, "race-log.txt"), encoding="ascii")]
    recorded = read_recorded(os.path.join(work, "race-recorded.txt"))
    events = {words[0]: words[1:] for words in log if words[0] not in ("set", "follow")}
    if events.get("ready") != ["3"]:
        failures.append("%s: followers at the start %s, expected the player ghost and two medal ghosts" %
                        (label, events.get("ready")))
    if events.get("resume-ignored") != [str(IGNORED), str(IGNORED)]:
        failures.append("%s: a resume without the prize gave %s" % (label, events.get("resume-ignored")))
    if events.get("resumed") != [str(CHECKPOINT), str(CHECKPOINT)]:
        failures.append("%s: the resume with the prize gave step and count %s" % (label, events.get("resumed")))
    if events.get("upload-finished") != ["False", "True"]:
        failures.append("%s: upload result %s" % (label, events.get("upload-finished")))
    if events.get("ids") != ["41", "1234"]:
        failures.append("%s: profile ids after the submits %s" % (label, events.get("ids")))
    final = events.get("final-time", [])
    if final[:2] != [bits(12.5), "3"] or final[3:] != ["True"]:
        failures.append("%s: final time, followers and stop %s" % (label, final))
    # The last value set for each key is what the recorder saw.
    last_set = {}
    for words in log:
        if words[0] == "set":
            last_set[int(from_bits(words[1]))] = words[2:]
    if sorted(recorded) != list(range(STOP)):
        failures.append("%s: recorded keys %s..%s (%d), expected 0..%d" %
                        (label, min(recorded, default=None), max(recorded, default=None), len(recorded), STOP - 1))
    wrong = 0
    for key, row in recorded.items():
        x, y, angle, scale, animation = last_set.get(key, ["0"] * 5)
        want = (round2(x), round2(y), round2(angle), round2(scale), animation, bits(float(key)))
        if row != want:
            wrong += 1
            if wrong <= 3:
                failures.append("%s: key %d recorded %s, expected %s" % (label, key, row, want))
    # Followers: simulate the shown steps (0..RESUME-1, then CHECKPOINT on).
    ghosts = {"77": ghost77, "-3": made_up(40.0, 120), "-2": made_up(80.0, 200)}
    states = {}
    for owner, ghost in ghosts.items():
        shown, animation, locked, passes = None, None, False, {}
        for stage, steps in ((0, range(0, RESUME)), (1, range(CHECKPOINT, END + 2))):
            for k in steps:
                if k in ghost:
                    shown = ghost[k]
                    if not locked and animation != shown[4]:
                        animation = shown[4]
                        locked = shown[4] == TERMINAL
                passes[(stage, k)] = (shown, animation)
        states[owner] = passes
    stage, checked, mismatched = 0, 0, 0
    for words in log:
        if words[0] == "resumed":
            stage = 1
        if words[0] != "follow":
            continue
        owner, key = words[1], int(from_bits(words[2]))
        if owner not in states:
            failures.append("%s: a follower of %s shows" % (label, owner))
            continue
        shown, animation = states[owner][(stage, key)]
        x, y, angle, scale, got_animation = words[3:8]
        checked += 1
        ok = (x, y, scale) == shown[:2] + (shown[3],) and got_animation == animation
        ok = ok and abs(((from_bits(angle) - from_bits(shown[2])) + 180) % 360 - 180) < 1e-3
        if not ok:
            mismatched += 1
            if mismatched <= 3:
                failures.append("%s: follower %s at step %d shows %s, expected %s / %s" %
                                (label, owner, key, words[3:8], shown, animation))
    print("%s: %d samples recorded, %d follower positions checked, %d wrong" % (label, len(recorded), checked,
                                                                                 mismatched))
    return recorded


def check_medal_shots(documents, failures, label):
    """The middle of each medal follower's screenshot (the camera over it)
    shows its class-17 slots' square in the medal's flag-bearer colour for
    world 0, mountain 11's world. Returns the screenshots' bytes."""
    shots = {}
    for line in open(os.path.join(documents, "race-log.txt"), encoding="ascii"):
        words = line.split()
        if words[0] == "shot":
            shots[int(words[2])] = words[1]
    if sorted(shots) != [-3, -2]:
        failures.append("%s: medal follower screenshots of %s, expected the bronze and silver ghosts" %
                        (label, sorted(shots)))
        return None
    kept = {}
    for player, name in shots.items():
        path = os.path.join(documents, name)
        if not os.path.exists(path):
            failures.append("%s: no %s" % (label, name))
            continue
        width, height, channels, rows = read_png(path)
        pixel = tuple(rows[height // 2][(width // 2) * channels:(width // 2) * channels + 3])
        want = tuple(round(255 * c) for c in CLASS17[player + 4])
        if any(abs(a - b) > 3 for a, b in zip(pixel, want)):
            failures.append("%s: medal ghost %d shows %s, its class-17 colour is %s" % (label, player, pixel, want))
        with open(path, "rb") as f:
            kept[player] = f.read()
    if len(kept) == 2 and not failures:
        print("%s: the bronze and silver followers show their class-17 colours" % label)
    return kept


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "race-probe")
    def drawn(source):
        # The followers' rig asset needs a text to stand on; its sprites the kit's shader.
        game_run.set_resources(source, [({"class": "TextAsset", "fields": {"m_Name": "RaceRig", "m_Script": "{}"}},
                                         "RaceRig")])
        game_run.add_sprite_shaders(source)
    data = game_run.build_data(args, "race-probe", work, drawn)
    failures = []
    runs, shots = {}, {}
    # The ghost uploads go to a socket that takes connections and never
    # answers, so no upload result arrives during the run but the probe's own.
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(16)
    endpoints = os.path.join(work, "endpoints.json")
    with open(endpoints, "w", encoding="utf-8") as out:
        url = "http://127.0.0.1:%d/ghosts" % silent.getsockname()[1]
        json.dump({"ghosts.upload": url, "ghosts.upload.local": url}, out)
    for label in ("made-up", "replayed"):
        sandbox = os.path.join(work, "sandbox-" + label)
        shutil.rmtree(sandbox, ignore_errors=True)
        documents = game_run.sandbox_documents(sandbox)
        ghost77 = made_up(0.0, 150)
        if label == "replayed":
            first = runs["made-up"]
            with open(os.path.join(documents, "race-ghost.txt"), "w", encoding="ascii") as out:
                for key in sorted(first):
                    out.write(" ".join([bits(float(key))] + list(first[key][:5])) + "\n")
            ghost77 = {key: first[key][:5] for key in first}
        code, output = game_run.run_player(args, data, sandbox, 500, options=("-seed", "7"),
                                           env={"VELTO_SERVICE_ENDPOINTS": endpoints})
        if code != 0 or "RaceProbe done" not in output:
            failures.append("%s: the probe did not finish (exit %d):\n%s" % (label, code, output[-3000:]))
            continue
        failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
        if output.count("no medal ghost for this mountain, medal Gold") != 1:
            failures.append("%s: the missing medal ghost was not logged once" % label)
        if output.count("not taking the id") != 2 or output.count("the ghost upload failed") != 1:
            failures.append("%s: refused ids or the failed upload not logged" % label)
        runs[label] = check_run(documents, ghost77, failures, label)
        shots[label] = check_medal_shots(documents, failures, label)
    if len(runs) == 2 and runs["made-up"] != runs["replayed"]:
        failures.append("the second run recorded another ghost than the first")
    if len(shots) == 2 and shots["made-up"] != shots["replayed"]:
        failures.append("the medal followers' screenshots differ between the runs")
    for failure in failures:
        print(failure)
    print("race: %s" % ("%d failures" % len(failures) if failures else "recorded, rewound and raced as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
