#!/usr/bin/env python3
"""The legacy scene in the player against the legacy model.

    legacy_check.py DATABUILD PLAYER WORK [--jobworkers N ...]

Builds the scene, runs the player headless; the probe prints every frame's
delta time and the emitters' particles every 30 frames up to 300, then
loads the level again and prints a second run. A one-shot burst destroys
its game object once its particles are gone, before the next frame. The model replays each run
from freshly seeded generators with the probe's frame times (the frame's
particle step comes after the probe's LateUpdate and skips frames under
0.0001 s; a reloaded level gets one step before its first frame): counts and order must be equal and every float agree within
1e-5 relative (absolute near zero). With several worker counts given the
probe output of every run must be byte-identical."""

import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from make_scenes import SCENES  # noqa: E402
from particle_float import f  # noqa: E402
from legacy_model import Animator, Ellipsoid, Generators, InterpolatedMesh, SystematicMesh, script_record  # noqa: E402

MIN_FRAME_DELTA = f(0.0001)


def load_emitters(sources):
    with open(os.path.join(sources, "mainData.json")) as source:
        entries = json.load(source)["objects"]
    by_id = {entry["id"]: entry for entry in entries}
    with open(os.path.join(sources, "sharedassets0.json")) as source:
        shared = {entry["id"]: entry for entry in json.load(source)["objects"]}
    probe = next(e["fields"] for e in entries if e["class"] == "MonoBehaviour")
    emitters = []
    for reference in probe["emitters"]:
        entry = by_id[reference["id"]]
        owner = by_id[entry["fields"]["m_GameObject"]["id"]]
        components = [by_id[c["second"]["id"]] for c in owner["fields"]["m_Component"]]
        transform = components[0]["fields"]
        animator = next((Animator(c["fields"]) for c in components if c["class"] == "ParticleAnimator"), None)
        position = tuple(f(transform["m_LocalPosition"][k]) for k in "xyz")
        rotation = tuple(f(transform["m_LocalRotation"][k]) for k in "xyzw")
        if entry["class"] == "MeshParticleEmitter" and entry["fields"]["m_Systematic"]:
            mesh = shared[entry["fields"]["m_Mesh"]["id"]]["mesh"]
            emitters.append(SystematicMesh(entry["fields"], position, rotation, animator, mesh["vertices"],
                                           mesh["normals"]))
        elif entry["class"] == "MeshParticleEmitter":
            mesh_id = entry["fields"]["m_Mesh"]["id"]
            mesh = shared[mesh_id]["mesh"]
            # The probe makes its strip mesh a strip before the first step.
            strip = probe.get("strip", {}).get("id") == mesh_id
            indices = probe["stripIndices"] if strip else mesh["submeshes"][0]
            emitters.append(InterpolatedMesh(entry["fields"], position, rotation, animator, mesh["vertices"],
                                             mesh["normals"], indices, strip))
        else:
            emitters.append(Ellipsoid(entry["fields"], position, rotation, animator))
    return emitters


def parse(output):
    """{run: (frame dts, {(frame, index): [records]})}"""
    runs, current = {}, None
    for line in output.splitlines():
        words = line.split()
        if not words or words[0] != "LP":
            continue
        if words[1] == "frame":
            run = runs.setdefault(int(words[2]), ([], {}))
            run[0].append(struct.unpack("<f", struct.pack("<I", int(words[5], 16)))[0])
        elif words[1] == "gone":
            runs.setdefault(int(words[2]), ([], {}))[1][(int(words[3]), int(words[4]))] = "gone"
        elif words[1] == "particles":
            current = runs.setdefault(int(words[2]), ([], {}))[1].setdefault((int(words[3]), int(words[4])), [])
        elif words[1] == "p":
            data = bytes.fromhex(words[2])
            current.append(list(struct.unpack("<15f", data)))
    return runs


def close(a, b):
    return a == b or abs(a - b) <= 1e-5 * max(abs(a), abs(b), 1.0)


def check_run(run, dts, printed, sources):
    emitters = load_emitters(sources)
    generators = Generators()
    failures = []
    # A level loaded by a script is stepped once more before its first frame
    # (with that frame's time), the generators already reseeded.
    if run > 0 and dts[0] >= MIN_FRAME_DELTA:
        for emitter in emitters:
            emitter.step(f(dts[0]), generators)
    for frame, dt in enumerate(dts, start=1):
        # A destruction asked for in a step happens before the next frame's probe.
        for emitter in emitters:
            emitter.gone = emitter.gone or emitter.destroy_pending
        for index, emitter in enumerate(emitters):
            got = printed.get((frame, index))
            if got is None:
                continue
            if (got == "gone") != emitter.gone:
                failures.append("run %d frame %d emitter %d: %s, the model's %s" %
                                (run, frame, index, "gone" if got == "gone" else "there",
                                 "gone" if emitter.gone else "there"))
                continue
            if got == "gone":
                continue
            want = [script_record(p) for p in emitter.particles]
            if len(got) != len(want):
                failures.append("run %d frame %d emitter %d: %d particles, the model has %d" %
                                (run, frame, index, len(got), len(want)))
                continue
            for i, (g, w) in enumerate(zip(got, want)):
                if not all(close(a, b) for a, b in zip(g, w)):
                    failures.append("run %d frame %d emitter %d particle %d:\n  player %s\n  model  %s" %
                                    (run, frame, index, i, g, w))
                    break
        # The frame's particle step follows the probe.
        if dt >= MIN_FRAME_DELTA:
            for emitter in emitters:
                emitter.step(f(dt), generators)
    return failures


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    SCENES["legacy"]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    workers = [int(w) for w in sys.argv[5::2]] if len(sys.argv) > 4 else [None]
    outputs, failures = [], []
    for count in workers:
        # Only the probe's lines are read: no frame is drawn.
        command = [player, "-datafolder", data, "-headless", "-skipunread", "-frames", "640"]
        if count is not None:
            command += ["-jobworkers", str(count)]
        run = subprocess.run(command, capture_output=True, text=True, timeout=300,
                             env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
        outputs.append(run.stdout + run.stderr)
        if run.returncode != 0:
            failures.append("the player exited %d with -jobworkers %s" % (run.returncode, count))
    # The legacy step runs on the main thread whatever the workers do: the
    # probe's lines must not change with their number.
    probe_lines = [[line for line in output.splitlines() if line.startswith("LP ")] for output in outputs]
    for count, lines in zip(workers[1:], probe_lines[1:]):
        if lines != probe_lines[0]:
            failures.append("the probe output with -jobworkers %s differs from the one with %s" % (count, workers[0]))
    output = outputs[0]
    runs = parse(output)
    emitter_count = len(load_emitters(sources))
    if sorted(runs) != [0, 1] or any(len(printed) != 10 * emitter_count for _, printed in runs.values()):
        failures.append("expected two runs of ten printed frames of %d emitters, got %s" %
                        (emitter_count, {r: sorted(p) for r, (_, p) in runs.items()}))
    compared = 0
    for number, (dts, printed) in sorted(runs.items()):
        failures += check_run(number, dts, printed, sources)
        compared += sum(len(records) for records in printed.values() if records != "gone")
        if not any(records == "gone" for records in printed.values()):
            failures.append("run %d: the one-shot effect was never destroyed" % number)
    if failures:
        print("\n".join(failures[:20]))
        print(output[-2000:])
        return 1
    print("%d legacy particles over two runs equal the model's; the probe lines alike across worker counts %s" %
          (compared, workers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
