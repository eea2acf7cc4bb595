"""Scenes baked from their geometry rather than from walkable boxes: data
builder sources of static colliders, each with the bake description over
it and a plain JSON of the obstacles for the checks outside the engine.

room     a 32 x 20 m floor (a box collider) with five boxes, two of them
         turned, and three upright capsules standing on it.
hills    a 48 x 48 m terrain of gentle hills (a height map of a known
         function) with three boxes and two capsules standing in it.

The maze, the field and the doorway are also baked from their boxes and
holes by the geometry bake (NAME_geometry), at cells fine enough that
erosion by the agent's radius keeps their 2 m corridors and doors open.
"""

import json
import math
import os
import struct

AGENT = {"radius": 0.5, "height": 2.0, "climb": 0.4, "slope": 45.0}
FLOOR = {"centre": [16.0, -0.1, 10.0], "size": [32.0, 0.2, 20.0], "turn": 0.0}
BOXES = [
    {"centre": [6.0, 1.0, 5.0], "size": [3.0, 2.0, 2.0], "turn": 0.0},
    {"centre": [12.0, 1.0, 14.0], "size": [2.0, 2.0, 5.0], "turn": 30.0},
    {"centre": [19.0, 0.75, 7.0], "size": [4.0, 1.5, 1.0], "turn": 0.0},
    {"centre": [25.0, 1.0, 13.0], "size": [2.5, 2.0, 2.5], "turn": 45.0},
    {"centre": [16.0, 1.5, 10.5], "size": [1.0, 3.0, 3.0], "turn": 0.0},
]
CAPSULES = [{"centre": [9.0, 1.5, 9.0], "radius": 0.6, "height": 3.0},
            {"centre": [22.0, 1.5, 16.0], "radius": 0.8, "height": 3.0},
            {"centre": [28.0, 1.5, 5.0], "radius": 0.5, "height": 3.0}]


def room_description():
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 16.0, "tiles": [2, 2], "cell": 0.25, "cell_height": 0.1,
            "edge_error": 0.1, "agent": AGENT}


# cell, edge error: the finer the cell the closer the check's tolerance.
REBAKED = {"maze": (0.25, 0.1), "field": (0.5, 0.25), "doorway": (0.25, 0.1)}
GRID_ONLY = ("jitter", "cell_sizes", "cell_shifts")


def rebaked(name, description):
    """The grid bake's description for the geometry bake at its finer cell."""
    cell, edge_error = REBAKED[name]
    copy = {k: v for k, v in description.items() if k not in GRID_ONLY}
    copy.update(cell=cell, edge_error=edge_error, agent=dict(description["agent"], slope=45.0))
    return copy


class Objects:
    def __init__(self):
        self.objects = []

    def add(self, kind, fields):
        ident = len(self.objects) + 1
        self.objects.append({"id": ident, "class": kind, "fields": fields})
        return ident

    def static(self, name, position, turn, collider, fields):
        game_object = self.add("GameObject", {"m_Name": name})
        transform = self.add("Transform", {"m_GameObject": {"id": game_object},
                                           "m_LocalPosition": dict(zip("xyz", position)),
                                           "m_LocalRotation": {"euler": [0, turn, 0]}})
        shape = self.add(collider, dict(fields, m_GameObject={"id": game_object}))
        self.objects[game_object - 1]["fields"]["m_Component"] = [
            {"first": 4, "second": {"id": transform}}, {"first": 0, "second": {"id": shape}}]


def room_source():
    objects = Objects()
    for k, box in enumerate([FLOOR] + BOXES):
        objects.static("Box %d" % k, box["centre"], box["turn"], "BoxCollider",
                       {"m_Size": dict(zip("xyz", box["size"]))})
    for k, capsule in enumerate(CAPSULES):
        objects.static("Capsule %d" % k, capsule["centre"], 0.0, "CapsuleCollider",
                       {"m_Radius": capsule["radius"], "m_Height": capsule["height"], "m_Direction": 1})
    return {"objects": objects.objects}


HILLS_SIZE, HILLS_SAMPLES, HILLS_RISE = 48.0, 65, 4.0
HILL_BOXES = [
    {"centre": [12.0, 0.0, 30.0], "size": [4.0, 8.0, 2.0], "turn": 20.0},
    {"centre": [30.0, 0.0, 14.0], "size": [2.0, 8.0, 6.0], "turn": 0.0},
    {"centre": [36.0, 0.0, 36.0], "size": [3.0, 8.0, 3.0], "turn": 45.0},
]
HILL_CAPSULES = [{"centre": [20.0, 0.0, 20.0], "radius": 1.0, "height": 8.0},
                 {"centre": [8.0, 0.0, 10.0], "radius": 0.7, "height": 8.0}]


def hill_height(x, z):
    return 1.5 + 1.2 * math.sin(x / 7.0) * math.cos(z / 9.0)


def hills_source(out):
    step = HILLS_SIZE / (HILLS_SAMPLES - 1)
    samples = [int(round(hill_height(i * step, j * step) / HILLS_RISE * 32766))
               for j in range(HILLS_SAMPLES) for i in range(HILLS_SAMPLES)]
    with open(os.path.join(out, "hills.r16"), "wb") as handle:
        handle.write(struct.pack("<%dH" % len(samples), *samples))
    objects = Objects()
    data = objects.add("TerrainData", {"m_Name": "Hills"})
    objects.objects[data - 1]["terrain"] = {"heights": "hills.r16",
                                            "size": {"x": HILLS_SIZE, "y": HILLS_RISE, "z": HILLS_SIZE}}
    objects.static("Ground", [0.0, 0.0, 0.0], 0.0, "TerrainCollider", {"m_TerrainData": {"id": data}})
    # The obstacles stand from below the lowest ground to above the highest.
    for k, box in enumerate(HILL_BOXES):
        objects.static("Box %d" % k, box["centre"], box["turn"], "BoxCollider",
                       {"m_Size": dict(zip("xyz", box["size"]))})
    for k, capsule in enumerate(HILL_CAPSULES):
        objects.static("Capsule %d" % k, capsule["centre"], 0.0, "CapsuleCollider",
                       {"m_Radius": capsule["radius"], "m_Height": capsule["height"], "m_Direction": 1})
    return {"file": "hills", "objects": objects.objects}


def hills_description():
    return {"origin": [0.0, 0.0, 0.0], "tile_size": 16.0, "tiles": [3, 3], "cell": 0.5, "cell_height": 0.1,
            "agent": AGENT}


def outlines(boxes, capsules, floor):
    """Each obstacle's outline seen from above (x, z corners, or a circle)."""
    shapes = []
    for box in boxes:
        c, s = math.cos(math.radians(box["turn"])), math.sin(math.radians(box["turn"]))
        hx, hz = box["size"][0] / 2, box["size"][2] / 2
        # A turn about y by t degrees takes local (x, z) to (x c + z s, -x s + z c).
        shapes.append({"polygon": [[box["centre"][0] + x * c + z * s, box["centre"][2] - x * s + z * c]
                                   for x, z in ((-hx, -hz), (-hx, hz), (hx, hz), (hx, -hz))]})
    for capsule in capsules:
        shapes.append({"circle": [capsule["centre"][0], capsule["centre"][2], capsule["radius"]]})
    return {"floor": floor, "agent": AGENT, "obstacles": shapes}


def write(out):
    with open(os.path.join(out, "room.bake.json"), "w") as handle:
        json.dump(room_description(), handle, indent=1)
    with open(os.path.join(out, "room.scene.json"), "w") as handle:
        json.dump(room_source(), handle, indent=1)
    with open(os.path.join(out, "room.obstacles.json"), "w") as handle:
        json.dump(outlines(BOXES, CAPSULES, [[0.0, 0.0], [32.0, 20.0]]), handle, indent=1)
    with open(os.path.join(out, "hills.bake.json"), "w") as handle:
        json.dump(hills_description(), handle, indent=1)
    with open(os.path.join(out, "hills.scene.json"), "w") as handle:
        json.dump(hills_source(out), handle, indent=1)
    with open(os.path.join(out, "hills.obstacles.json"), "w") as handle:
        json.dump(outlines(HILL_BOXES, HILL_CAPSULES, [[0.0, 0.0], [HILLS_SIZE, HILLS_SIZE]]), handle, indent=1)
