#!/usr/bin/env python3
"""The planes, sub and wind scenes in the player against the Python model.

    modules_check.py DATABUILD PLAYER WORK SCENE [--jobworkers N ...]

Builds the scene, runs the player headless once per worker count (the
probe output of the runs must be byte-identical), and steps the model's
systems through the probe's frames in the player's order: Update0 and
Update1 of every listed system, then Update2, which plays the sub-emitter
commands back. On every printed frame the counts, the particle order, the
seeds and the colours must be equal and the floats agree within 1e-5
relative; the planes and sub scenes compare the counts on every frame."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from particle_curves import SeedCounter  # noqa: E402
from particle_float import add, cos, div, dot, f, from_bits, magnitude, mul, vscale  # noqa: E402
from particle_model import PI, System, forward_axis, rotate  # noqa: E402
from sim_check import build, check_dump, run_player  # noqa: E402

MIN_FRAME_DELTA = f(0.0001)


def vector(fields, name, keys="xyz"):
    return tuple(f(fields[name][k]) for k in keys)


class World:
    """The scene's systems, transforms and wind zones as the model reads them."""

    def __init__(self, sources):
        with open(os.path.join(sources, "mainData.json")) as source:
            self.entries = json.load(source)["objects"]
        self.by_id = {entry["id"]: entry for entry in self.entries}
        self.systems = {}
        self.destroyed = set()
        self.level_time = 0.0
        self.fixed_step = f(0.02)
        self.zones = []
        for entry in self.entries:
            if entry["class"] == "ParticleSystem":
                owner = self.by_id[entry["fields"]["m_GameObject"]["id"]]
                system = System(owner["fields"]["m_Name"], entry["fields"], self.position(owner), {})
                system.world = self
                self.systems[entry["id"]] = system
            elif entry["class"] == "WindZone":
                self.zones.append(entry)
            elif entry["class"] == "MonoBehaviour" and "systems" in entry["fields"]:
                self.probe = entry["fields"]
            elif entry["class"] == "MonoBehaviour" and "target" in entry["fields"]:
                self.remover = entry["fields"]

    def transform_of(self, owner):
        return self.by_id[owner["fields"]["m_Component"][0]["second"]["id"]]

    def position(self, owner):
        return vector(self.transform_of(owner)["fields"], "m_LocalPosition")

    def resolve_systems(self, references):
        return [self.systems[r] for r in references if r is not None and r in self.systems]

    def collision_planes(self, references):
        planes = []
        for r in references:
            if r is None or r in self.destroyed:
                continue
            fields = self.by_id[r]["fields"]
            normal = rotate(vector(fields, "m_LocalRotation", "xyzw"), (0.0, 1.0, 0.0))
            distance = -dot(normal, vector(fields, "m_LocalPosition"))
            inverse = div(1.0, magnitude(normal))
            planes.append((vscale(normal, inverse), mul(distance, inverse)))
        return planes

    def wind_snapshot(self):
        snapshot = []
        for zone in self.zones:
            fields = zone["fields"]
            transform = self.transform_of(self.by_id[fields["m_GameObject"]["id"]])["fields"]
            theta = mul(mul(self.level_time, PI), f(fields["m_WindPulseFrequency"]))
            pulse = mul(add(add(cos(mul(theta, f(0.05))), cos(theta)), cos(mul(theta, f(0.375)))), f(0.333))
            strength = mul(f(fields["m_WindMain"]), add(mul(f(fields["m_WindPulseMagnitude"]), pulse), 1.0))
            snapshot.append({"position": vector(transform, "m_LocalPosition"),
                             "direction": forward_axis(vector(transform, "m_LocalRotation", "xyzw")),
                             "mode": fields["m_Mode"], "radius": f(fields["m_Radius"]), "strength": strength})
        return snapshot

    def add_to_manager(self, system):
        system.listed = True


def parse(lines):
    frames, dumps, counts = {}, {}, {}
    current = None
    for line in lines:
        words = line.split()
        if words[1] == "frame":
            level = from_bits(int(words[words.index("level") + 1], 16)) if "level" in words else None
            frames[int(words[2])] = (from_bits(int(words[4], 16)), level)
        elif words[1] == "system":
            current = []
            dumps[(int(words[2]), int(words[3]))] = (int(words[4]), current)
        elif words[1] == "p":
            import sim_check
            current.append(sim_check.RECORD.unpack(bytes.fromhex(words[2])))
        elif words[1] == "counts":
            counts[int(words[2])] = [int(w) for w in words[3:]]
    return frames, dumps, counts


def replay(sources, lines):
    frames, dumps, counts = parse(lines)
    world = World(sources)
    order = [world.systems[entry["id"]] for entry in world.probe["systems"]]
    every = list(world.systems.values())
    counter = SeedCounter()
    failures = []
    for system in every:
        system.awake(counter, world.fixed_step)
    remover = getattr(world, "remover", None)
    printed = 0
    for k in sorted(frames):
        dt, level = frames[k]
        if level is not None:
            world.level_time = level
        if remover is not None and k == remover["frame"]:
            owner = world.by_id[remover["target"]["id"]]
            world.destroyed.add(world.transform_of(owner)["id"])
        if dt >= MIN_FRAME_DELTA:
            stepped = [s for s in every if s.listed]
            for system in stepped:
                system.update0(dt)
            for system in stepped:
                system.update1(dt)
            for system in stepped:
                system.update2()
        if k in counts and counts[k] != [len(s.particles) for s in order]:
            failures.append("frame %d: counts %s, the model %s" % (k, counts[k], [len(s.particles) for s in order]))
        for index, system in enumerate(order):
            if (k, index) in dumps:
                # Reading particles switches the axis array on; an empty system is not read.
                if system.particles:
                    system.uses_axis = True
                check_dump("frame %d %s" % (k, system.name), system, dumps[(k, index)], failures)
                printed += 1
        for system in every:
            if system.listed and not system.particles and system.playing and system.stop_emitting:
                system.playing = False
                system.listed = False
        if len(failures) > 40:
            break
    return failures, printed, {s.name: len(s.particles) for s in order}


def main():
    databuild, player, work, scene = sys.argv[1:5]
    workers = [int(w) for w in sys.argv[6::2]] if len(sys.argv) > 5 else [None]
    sources, data = build(databuild, work, scene)
    with open(os.path.join(sources, "mainData.json")) as source:
        probe = [e for e in json.load(source)["objects"] if e["class"] == "MonoBehaviour" and "systems" in e["fields"]]
    frames = probe[0]["fields"]["lastFrame"] + 2
    runs = [run_player(player, data, work, w, frames) for w in workers]
    for w, lines in zip(workers[1:], runs[1:]):
        if lines != runs[0]:
            print("the probe output with -jobworkers %s differs from the one with %s" % (w, workers[0]))
            return 1
    failures, printed, final = replay(sources, runs[0])
    if failures:
        print("\n".join(failures[:40]))
        return 1
    print("%s: %d system dumps equal the model's (final counts %s); %d probe lines alike across worker counts %s" %
          (scene, printed, final, len(runs[0]), workers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
