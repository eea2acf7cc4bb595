#!/usr/bin/env python3
"""The world scene in the player over the 3D physics module's box colliders.

    world_check.py DATABUILD PLAYER WORK

Builds the scene and runs the player headless. Every "OnParticleCollision"
must reach both game objects of each pair (the collider's from the system,
the system's from the collider), for both systems. Every collision event
must be the exact hit of a particle's straight path over the boxes: leaving
the system along its direction it meets the floor's top face, bounces fully
and meets the wall's left face; the intersection is that face point lifted
1e-5 along the face normal, the normal is the face's and the velocity the
one before the bounce."""

import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from make_scenes import SCENES, WORLD_BOXES, WORLD_DIRECTION, WORLD_SPEED, WORLD_SYSTEMS  # noqa: E402

SURFACE_OFFSET = 1e-5
TOLERANCE = 1e-4


def expected_hits(start):
    """{collider: (intersection, normal, velocity)} in double."""
    (fx, fy, fz), (sx, sy, sz) = WORLD_BOXES["Floor"]
    (wx, wy, wz), (tx, ty, tz) = WORLD_BOXES["Wall"]
    top, left = fy + sy / 2.0, wx - tx / 2.0
    d = WORLD_DIRECTION
    v = tuple(WORLD_SPEED * c for c in d)
    s = (top - start[1]) / d[1]
    floor = (start[0] + d[0] * s, top, start[2] + d[2] * s)
    reflected = (d[0], -d[1], d[2])
    s = (left - floor[0]) / reflected[0]
    wall = (left, floor[1] + reflected[1] * s, floor[2] + reflected[2] * s)
    return {"Floor": ((floor[0], floor[1] + SURFACE_OFFSET, floor[2]), (0.0, 1.0, 0.0), v),
            "Wall": ((wall[0] - SURFACE_OFFSET, wall[1], wall[2]), (-1.0, 0.0, 0.0),
                     tuple(WORLD_SPEED * c for c in reflected))}


def floats(words):
    return [struct.unpack("<f", struct.pack("<I", int(word, 16)))[0] for word in words]


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    SCENES["world"]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    # Only the probe's lines are read: no frame is drawn.
    run = subprocess.run([player, "-datafolder", data, "-headless", "-skipunread", "-frames", "120"],
                         capture_output=True, text=True, timeout=300,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    output = run.stdout + run.stderr
    failures = [] if run.returncode == 0 else ["the player exited %d" % run.returncode]
    messages, events = {}, []
    for line in output.splitlines():
        words = line.split()
        if line.startswith("PW message "):
            messages[(words[2], words[3])] = messages.get((words[2], words[3]), 0) + 1
        elif line.startswith("PW event "):
            events.append((words[2], words[3], words[4], floats(words[5:14])))
    for system in WORLD_SYSTEMS:
        for collider in WORLD_BOXES:
            to_collider, to_system = messages.get((collider, system), 0), messages.get((system, collider), 0)
            if to_collider == 0 or to_collider != to_system:
                failures.append("%s and %s: %d messages to the collider, %d to the system" %
                                (system, collider, to_collider, to_system))
    checked = {}
    for system, receiver, collider, values in events:
        if receiver != collider or system not in WORLD_SYSTEMS or collider not in WORLD_BOXES:
            failures.append("an event of %s received by %s names %s" % (system, receiver, collider))
            continue
        want = expected_hits(WORLD_SYSTEMS[system][0])[collider]
        got = (values[0:3], values[3:6], values[6:9])
        for label, g, w in zip(("intersection", "normal", "velocity"), got, want):
            if any(abs(a - b) > TOLERANCE for a, b in zip(g, w)):
                failures.append("%s on %s: %s %s, the exact hit gives %s" % (system, collider, label, g, w))
        checked[system] = checked.get(system, 0) + 1
    if any(checked.get(system, 0) == 0 for system in WORLD_SYSTEMS):
        failures.append("events checked per system: %s" % checked)
    if failures:
        print("\n".join(failures[:20]))
        print(output[-2000:])
        return 1
    print("messages %s; events checked %s" % (sorted(messages.items()), checked))
    return 0


if __name__ == "__main__":
    sys.exit(main())
