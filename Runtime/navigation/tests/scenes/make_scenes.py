#!/usr/bin/env python3
"""Writes the navigation test scenes' descriptions and bakes them.

    make_scenes.py OUT_DIR

maze     3 x 3 tiles of 16 m cut into 2 m cells: a perfect maze (one route
         between any two cells) of 2 m corridors over ground that ramps up
         3 m, and a room on layer 3 in the far corner that only a one-way
         jump reaches; also written as the data builder source of its
         NavMesh asset (maze.source.json).
field    8 x 8 tiles of 64 cells each, corners jittered off the grid so that
         no two routes tie, with seeded holes, swamp patches on
         layer 3 and a two-way link across a tile border.
layered  2 x 2 tiles stored in reverse slot order, one without a bounds tree.
halves   two tiles whose cells differ in size, so border portals cover
         parts of edges.
quarters two tiles whose border cells are shifted by a quarter of the
         wider one, so a narrow edge covers the middle half of a wide one.
terrain  2 x 2 tiles of flat ground at 10 m with the height-mesh bit, laid
         over the terrain tests' hills, whose heights complete it.
room     (geometry_scenes.py) and hills baked from their colliders' geometry;
         the maze, field and doorway also baked by the geometry bake.
doorway  two rooms joined by a door and an island behind a jump, for the
         player scene of the same name.
linked   the doorway with 300 more links between the same two points of
         one tile, so their ends are more than the tile's ground vertices;
         their end is off the ground, where connecting leaves it.

The doorway and the field are also written as data builder sources of their
NavMesh assets, and player_scenes.py makes the player's scene folders over
them (doorway/, crowd/, carving/, room/) with their plain descriptions
(doorway.json, crowd.json, carving.json, room.json).
"""

import json
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import geometry_scenes  # noqa: E402  (beside this script)
import player_scenes  # noqa: E402

BAKER = os.path.join(HERE, "..", "..", "..", "..", "tools", "navmesh-bake")
AGENT = {"radius": 0.5, "height": 2.0, "climb": 0.4}


def maze():
    cells = 12  # maze cells per side; nav cells are 2 m, 24 per side
    room = {(10, 10), (10, 11), (11, 10), (11, 11)}
    rng = random.Random(92)
    open_cells = set()
    visited = {(0, 0)}
    stack = [(0, 0)]
    open_cells.add((0, 0))
    while stack:
        x, z = stack[-1]
        options = [(x + dx, z + dz) for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))
                   if 0 <= x + dx < cells and 0 <= z + dz < cells and (x + dx, z + dz) not in visited
                   and (x + dx, z + dz) not in room]
        if not options:
            stack.pop()
            continue
        nx, nz = rng.choice(options)
        visited.add((nx, nz))
        open_cells.add((2 * nx, 2 * nz))
        open_cells.add((x + nx, z + nz))  # the passage between them, in nav cells
        stack.append((nx, nz))
    walkable = {(2 * x, 2 * z) for x, z in visited} | {c for c in open_cells}
    for x in range(20, 24):
        for z in range(20, 24):
            walkable.add((x, z))
    holes = [{"min": [2 * i, 2 * j], "max": [2 * i + 2, 2 * j + 2]}
             for j in range(24) for i in range(24) if (i, j) not in walkable]
    return {
        "origin": [0.0, 0.0, 0.0], "tile_size": 16.0, "tiles": [3, 3], "cell": 2.0, "agent": AGENT,
        "boxes": [
            {"min": [0, 0], "max": [16, 48], "y": 0.0},
            {"min": [16, 0], "max": [24, 48], "slope": {"axis": "x", "from": 0.0, "to": 3.0}},
            {"min": [24, 0], "max": [48, 48], "y": 3.0},
            {"min": [40, 40], "max": [48, 48], "y": 3.0, "layer": 3},
        ],
        "holes": holes,
        "links": [{"start": [37.0, 3.0, 45.0], "end": [41.0, 3.0, 45.0], "radius": 0.6, "kind": 1}],
    }


def field():
    rng = random.Random(4096)
    holes = []
    for j in range(64):
        for i in range(64):
            if rng.random() < 0.12:
                holes.append({"min": [2 * i, 2 * j], "max": [2 * i + 2, 2 * j + 2]})
    boxes = [{"min": [0, 0], "max": [128, 128], "y": 0.0}]
    for _ in range(6):
        x, z = 2 * rng.randrange(0, 58), 2 * rng.randrange(0, 58)
        boxes.append({"min": [x, z], "max": [x + 12, z + 12], "y": 0.0, "layer": 3})
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 16.0, "tiles": [8, 8], "cell": 2.0, "agent": AGENT,
            "boxes": boxes, "holes": holes, "jitter": 0.2,
            "links": [{"start": [5.0, 0.0, 5.0], "end": [21.0, 0.0, 5.0], "radius": 1.0, "bidirectional": True,
                       "cost": 2.0}]}


def layered():
    return {"origin": [-16.0, 0.5, -16.0], "tile_size": 16.0, "tiles": [2, 2], "cell": 4.0, "agent": AGENT,
            "jitter": 0.15,
            "boxes": [{"min": [-16, -16], "max": [16, 16], "y": 0.0},
                      {"min": [0, -16], "max": [16, 0], "slope": {"axis": "z", "from": 0.0, "to": 2.0}}],
            "holes": [{"min": [-4, -4], "max": [4, 4]}],
            "reverse": True, "no_tree": [[1, 0]]}


def halves():
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 8.0, "tiles": [2, 1], "cell": 4.0,
            "cell_sizes": {"1,0": 2.0}, "agent": AGENT, "jitter": 0.1,
            "boxes": [{"min": [0, 0], "max": [16, 8], "y": 0.0}], "holes": [{"min": [8, 6], "max": [10, 8]}]}


def quarters():
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 8.0, "tiles": [2, 1], "cell": 4.0,
            "cell_sizes": {"1,0": 2.0}, "cell_shifts": {"1,0": [0.0, 1.0]}, "agent": AGENT,
            "boxes": [{"min": [0, 0], "max": [16, 8], "y": 0.0}]}


def terrain():
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 16.0, "tiles": [2, 2], "cell": 4.0, "agent": AGENT,
            "height_mesh": True, "boxes": [{"min": [0, 0], "max": [32, 32], "y": 10.0}]}


def doorway():
    return player_scenes.doorway_bake(AGENT)


def linked():
    description = player_scenes.doorway_bake(AGENT)
    crowded = {"start": [4.0, 0.0, 18.5], "end": [12.0, 0.0, 30.5], "radius": 0.5}
    description["links"] = description["links"] + [dict(crowded, bidirectional=k % 2 == 1) for k in range(300)]
    return description


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with_source = ("maze", "field", "doorway")
    for name, make in (("maze", maze), ("field", field), ("layered", layered), ("halves", halves),
                       ("quarters", quarters), ("terrain", terrain), ("doorway", doorway),
                       ("linked", linked)):
        description = os.path.join(out, name + ".bake.json")
        with open(description, "w") as handle:
            json.dump(make(), handle, indent=1)
        extra = ["--source", os.path.join(out, name + ".source.json"), "--name", name] if name in with_source else []
        subprocess.run([sys.executable, BAKER, "--grid", description, "--tiles", os.path.join(out, name + ".navtiles"),
                        "--polygons", os.path.join(out, name + ".polygons.json")] + extra, check=True)
        if name in geometry_scenes.REBAKED:
            rebaked = os.path.join(out, name + "_geometry")
            with open(rebaked + ".bake.json", "w") as handle:
                json.dump(geometry_scenes.rebaked(name, make()), handle, indent=1)
            subprocess.run([sys.executable, BAKER, rebaked + ".bake.json", "--tiles", rebaked + ".navtiles",
                            "--polygons", rebaked + ".polygons.json"], check=True)
    geometry_scenes.write(out)
    for name in ("room", "hills"):
        subprocess.run([sys.executable, BAKER, os.path.join(out, name + ".bake.json"),
                        "--scene", os.path.join(out, name + ".scene.json"),
                        "--tiles", os.path.join(out, name + ".navtiles"),
                        "--polygons", os.path.join(out, name + ".polygons.json"),
                        "--source", os.path.join(out, name + ".source.json"), "--name", name], check=True)
    player_scenes.doorway(os.path.join(out, "doorway"), os.path.join(out, "doorway.source.json"),
                          os.path.join(out, "doorway.json"))
    player_scenes.crowd(os.path.join(out, "crowd"), os.path.join(out, "field.source.json"),
                        os.path.join(out, "field.polygons.json"), os.path.join(out, "crowd.json"))
    player_scenes.carving(os.path.join(out, "carving"), os.path.join(out, "doorway.source.json"),
                          os.path.join(out, "carving.json"))
    player_scenes.room_walk(os.path.join(out, "room"), os.path.join(out, "room.source.json"),
                            os.path.join(out, "room.json"), os.path.join(out, "room.obstacles.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
