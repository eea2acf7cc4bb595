#!/usr/bin/env python3
"""The sim scene in the player against the Python model.

    sim_check.py DATABUILD PLAYER WORK [--jobworkers N ...]

Writes and builds the sim scene, runs the player headless (once per worker
count given; the runs' probe output must be byte-identical), and replays
the probe's frame deltas and mover positions through particle_model.py.
On every printed frame the counts, the particle order, the seeds and the
start colours must be equal; positions, velocities, sizes, rotations and
lifetimes agree within 1e-5 relative."""

import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from make_scenes import SCENES  # noqa: E402
from particle_curves import SeedCounter  # noqa: E402
from particle_float import f, from_bits  # noqa: E402
from particle_model import Mesh, System  # noqa: E402

RECORD = struct.Struct("<3f3f3f3ffff4BIff2f")
TOLERANCE = 1e-5


def build(databuild, work, scene="sim"):
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    SCENES[scene]().write(sources)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise SystemExit("the data builder refused the scene:\n" + run.stdout + run.stderr)
    return sources, data


def run_player(player, data, work, workers, frames, extra=()):
    # The probe's lines and an exit screenshot are read: no other frame is drawn.
    command = [player, "-datafolder", data, "-headless", "-skipunread", "-frames", str(frames)] + list(extra)
    if workers is not None:
        command += ["-jobworkers", str(workers)]
    run = subprocess.run(command, capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    lines = [line for line in (run.stdout + run.stderr).splitlines() if line.startswith("PP ")]
    if run.returncode != 0 or "PP done" not in lines:
        raise SystemExit("the player exited %d without finishing the probe\n%s" %
                         (run.returncode, (run.stdout + run.stderr)[-3000:]))
    return lines


def parse_probe(lines):
    frames, dumps, current = {}, {}, None
    for line in lines:
        words = line.split()
        if words[1] == "frame":
            k = int(words[2])
            mover = tuple(from_bits(int(w, 16)) for w in words[6:9]) if len(words) > 5 else None
            frames[k] = (from_bits(int(words[4], 16)), mover)
        elif words[1] in ("system", "simulated"):
            current = []
            dumps[(words[1], int(words[2]), int(words[3]))] = (int(words[4]), current)
        elif words[1] == "p":
            current.append(RECORD.unpack(bytes.fromhex(words[2])))
        elif words[1] == "counts":
            dumps[("counts", int(words[2]))] = [int(w) for w in words[3:]]
    return frames, dumps


def load_scene(sources):
    with open(os.path.join(sources, "mainData.json")) as source:
        main = json.load(source)["objects"]
    with open(os.path.join(sources, "sharedassets0.json")) as source:
        shared = json.load(source)["objects"]
    meshes = {entry["id"]: Mesh(entry["mesh"]) for entry in shared if entry["class"] == "Mesh"}
    by_id = {entry["id"]: entry for entry in main}
    systems, probe = [], None
    for entry in main:
        if entry["class"] == "ParticleSystem":
            owner = by_id[entry["fields"]["m_GameObject"]["id"]]
            transform = by_id[owner["fields"]["m_Component"][0]["second"]["id"]]
            position = tuple(f(transform["fields"]["m_LocalPosition"][k]) for k in "xyz")
            systems.append((entry["id"], System(owner["fields"]["m_Name"], entry["fields"], position, meshes)))
        elif entry["class"] == "MonoBehaviour" and "systems" in entry["fields"]:
            probe = entry["fields"]
    return systems, probe, main


def close(a, b, scale):
    return abs(a - b) <= TOLERANCE * max(abs(a), abs(b), scale)


def compare(label, model, record, failures):
    """One particle: exact seeds and colours, the rest within the tolerance."""
    (px, py, pz, vx, vy, vz, ax, ay, az, rx, ry, rz, rotation, rot_speed, size, cr, cg, cb, ca, seed, life,
     start_life, acc0, acc1) = record
    if seed != model.seed or [cr, cg, cb, ca] != model.color:
        failures.append("%s: seed %d colour %s, the model %d %s" % (label, seed, [cr, cg, cb, ca], model.seed,
                                                                     model.color))
        return
    for name, got, want in (("position", (px, py, pz), model.position), ("velocity", (vx, vy, vz), model.velocity),
                            ("animated velocity", (ax, ay, az), model.animated), ("axis", (rx, ry, rz), model.axis)):
        scale = max(max(abs(v) for v in got), max(abs(v) for v in want), 1e-3)
        if not all(close(g, w, scale) for g, w in zip(got, want)):
            failures.append("%s: %s %s, the model %s" % (label, name, got, want))
    for name, got, want in (("rotation", rotation, model.rotation), ("rotational speed", rot_speed, model.rot_speed),
                            ("size", size, model.size), ("lifetime", life, model.lifetime),
                            ("start lifetime", start_life, model.start_lifetime), ("accumulator", acc0, model.acc[0]),
                            ("accumulator", acc1, model.acc[1])):
        if not close(got, want, 1e-3 if name != "lifetime" else 1e-3):
            failures.append("%s: %s %r, the model %r" % (label, name, got, want))


def check_dump(label, system, dump, failures):
    count, records = dump
    if count != len(system.particles) or len(records) != count:
        failures.append("%s: %d particles, the model %d" % (label, count, len(system.particles)))
        return
    for i, (model, record) in enumerate(zip(system.particles, records)):
        before = len(failures)
        compare("%s particle %d" % (label, i), model, record, failures)
        if len(failures) - before and len(failures) > 40:
            return


def replay(sources, lines, after_render=None):
    """Steps the model through the probe's frames and compares its dumps;
    after_render(frame, systems, counter) runs where the frame is drawn."""
    frames, dumps = parse_probe(lines)
    systems, probe, _ = load_scene(sources)
    by_component = dict(systems)
    order = [by_component[entry["id"]] for entry in probe["systems"]]
    simulated = by_component[probe["simulated"]["id"]] if "simulated" in probe else None
    mover = [s for s in order if not s.settings.local]
    counter = SeedCounter()
    fixed_step = f(0.02)
    failures = []
    for _, system in systems:
        system.awake(counter, fixed_step)
    printed = 0
    for k in sorted(frames):
        dt, mover_position = frames[k]
        # The first two frames take the fixed step; then whole refreshes of 1/60 s.
        refreshes = round(dt * 60.0)
        if (dt != f(0.02) if k <= 2 else (refreshes < 1 or abs(dt - refreshes / 60.0) > 1e-6)):
            failures.append("frame %d: a delta time of %r off the virtual clock" % (k, dt))
        if mover_position is not None:
            for system in mover:
                system.position = mover_position
        if dt >= 0.0001:
            listed = [s for s in order if s.listed]
            for system in listed:
                system.update0(dt)
            for system in listed:
                system.update1(dt)
        first, every, last = probe["firstFrame"], probe["everyFrames"], probe["lastFrame"]
        if ("counts", k) in dumps and dumps[("counts", k)] != [len(s.particles) for s in order]:
            failures.append("frame %d: counts %s, the model %s" % (k, dumps[("counts", k)],
                                                                  [len(s.particles) for s in order]))
        if k in probe.get("extraFrames", []) or (first <= k <= last and (k - first) % every == 0):
            for index, system in enumerate(order):
                system.uses_axis = True
                check_dump("frame %d %s" % (k, system.name), system, dumps[("system", k, index)], failures)
                printed += 1
        if simulated is not None and k == probe["simulateFrame"]:
            simulated.simulate(f(probe["simulateTime"]), True, counter, fixed_step)
            check_dump("frame %d %s after Simulate" % (k, simulated.name), simulated,
                       dumps[("simulated", k, order.index(simulated))], failures)
        for system in order:
            if system.listed and not system.particles and system.playing and system.stop_emitting:
                system.playing = False
                system.listed = False
        if after_render is not None:
            after_render(k, order, counter)
        if len(failures) > 40:
            break
    return failures, printed, {s.name: len(s.particles) for s in order}


def main():
    databuild, player, work = sys.argv[1:4]
    workers = [int(w) for w in sys.argv[5::2]] if len(sys.argv) > 4 else [None]
    sources, data = build(databuild, work)
    runs = [run_player(player, data, work, w, 302) for w in workers]
    for w, lines in zip(workers[1:], runs[1:]):
        if lines != runs[0]:
            print("the probe output with -jobworkers %s differs from the one with %s" % (w, workers[0]))
            return 1
    failures, printed, counts = replay(sources, runs[0])
    if failures:
        print("\n".join(failures[:40]))
        return 1
    print("%d system dumps equal the model's (final counts %s); %d probe lines alike across worker counts %s" %
          (printed, counts, len(runs[0]), workers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
