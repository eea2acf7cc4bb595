#!/usr/bin/env python3
"""Writes the particle test scenes as data-builder sources.

    make_scenes.py SCENE FOLDER

SCENE is one of the names in SCENES. The Python model of the simulation
reads the same sources back (scene_sources.py writes them)."""

import sys

from scene_sources import Scene, constant, NAMESPACE  # noqa: F401


def quiet_system(**main):
    """A looping system that waits for a script: no shape, a steady rate, long lives."""
    fields = {"lengthInSec": 5.0, "randomSeed": 11, "looping": True, "playOnAwake": False,
              "InitialModule": {"startLifetime": constant(10.0), "startSpeed": constant(0.0),
                                "startSize": constant(1.0)},
              "ShapeModule": {"enabled": False},
              "EmissionModule": {"enabled": True, "m_Type": 0, "rate": constant(600.0), "m_BurstCount": 0}}
    fields.update(main)
    return fields


def api_scene():
    """root > A > A1 and root > B (no system) > B1, a spare system, and the
    reporting script holding all five."""
    scene = Scene("ParticleApi")
    root = scene.game_object("Root")
    child_a = scene.game_object("A", parent=root)
    grandchild_a1 = scene.game_object("A1", parent=child_a)
    child_b = scene.game_object("B", parent=root)
    grandchild_b1 = scene.game_object("B1", parent=child_b)
    spare = scene.game_object("Spare", position=(4.0, 0.0, 0.0))
    systems = {}
    for name, owner in (("root", root), ("childA", child_a), ("grandchildA1", grandchild_a1),
                        ("grandchildB1", grandchild_b1), ("spare", spare)):
        systems[name] = scene.particle_system(owner, quiet_system())
    reporter = scene.game_object("Reporter")
    scene.script(reporter, "ParticleApiReport", {name: {"id": entry["id"]} for name, entry in systems.items()})
    return scene


SCENES = {"api": api_scene}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SCENES:
        sys.stderr.write("usage: make_scenes.py {%s} FOLDER\n" % ",".join(sorted(SCENES)))
        return 2
    SCENES[sys.argv[1]]().write(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
