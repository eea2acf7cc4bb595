#!/usr/bin/env python3
"""Writes the 2D physics test scenes as data builder sources.

The scenes are kept in the repo; this script is how they were made and how
they are made again after a change:

    python3 make_scenes.py      # from this folder
"""
import json
import math
import random


def managers(assemblies, fixed_step=0.02):
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {"productName": "Physics2DReference"}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager", "fields": {"User Layer 8": "Terrain", "User Layer 9": "Character"}},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": assemblies}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": fixed_step, "Maximum Allowed Timestep": 0.1,
                                                     "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Reference.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
        {"id": 14, "class": "Physics2DSettings", "fields": {"m_Gravity": {"x": 0, "y": -9.81}}},
    ]


class Scene:
    def __init__(self, first_id=100):
        self.objects = []
        self.next_id = first_id

    def take(self):
        self.next_id += 1
        return self.next_id - 1

    def add(self, cls, fields):
        object_id = self.take()
        self.objects.append({"id": object_id, "class": cls, "fields": fields})
        return object_id

    def game_object(self, name, position, degrees, components, layer=0, scale=(1, 1), turn=None):
        """components: (class ID, class name, fields) in order after the Transform; turn, when
        given, is the rotation's (z, w) instead of degrees."""
        game_object = self.take()
        transform = self.take()
        ids = [self.take() for _ in components]
        half = math.radians(degrees) / 2
        self.objects.append({"id": game_object, "class": "GameObject", "fields": {
            "m_Name": name, "m_Layer": layer, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}] +
                           [{"first": c[0], "second": {"id": i}} for c, i in zip(components, ids)]}})
        self.objects.append({"id": transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": game_object},
            "m_LocalPosition": {"x": position[0], "y": position[1], "z": position[2] if len(position) > 2 else 0},
            "m_LocalRotation": {"x": 0, "y": 0, "z": turn[0] if turn else round(math.sin(half), 8),
                                "w": turn[1] if turn else round(math.cos(half), 8)},
            "m_LocalScale": {"x": scale[0], "y": scale[1], "z": 1}}})
        for (class_id, cls, fields), object_id in zip(components, ids):
            merged = {"m_GameObject": {"id": game_object}}
            merged.update(fields)
            self.objects.append({"id": object_id, "class": cls, "fields": merged})
        return game_object


def body(mass=1.0, **extra):
    fields = {"m_Mass": mass}
    fields.update(extra)
    return (50, "Rigidbody2D", fields)


def box(w, h, material=None):
    fields = {"m_Enabled": True, "m_Size": {"x": w, "y": h}}
    if material:
        fields["m_Material"] = {"id": material}
    return (61, "BoxCollider2D", fields)


def circle(r, material=None):
    fields = {"m_Enabled": True, "m_Radius": r}
    if material:
        fields["m_Material"] = {"id": material}
    return (58, "CircleCollider2D", fields)


def edge(points):
    return (68, "EdgeCollider2D", {"m_Enabled": True, "m_Points": [{"x": x, "y": y} for x, y in points]})


def polygon(paths):
    return (60, "PolygonCollider2D", {"m_Enabled": True,
                                      "m_Poly": {"m_Paths": [[{"x": x, "y": y} for x, y in p] for p in paths]}})


def write(name, objects):
    with open(name, "w") as out:
        out.write('{\n  "objects": [\n')
        out.write(",\n".join("    " + json.dumps(o) for o in objects))
        out.write("\n  ]\n}\n")


def write_shared_scripts(name, scripts):
    """A shared assets file of script assets (ids from 2) and its preload list."""
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2 + i} for i in range(len(scripts))]}}]
    for i, (cls, namespace, assembly) in enumerate(scripts):
        objects.append({"id": 2 + i, "class": "MonoScript", "fields": {
            "m_Name": cls, "m_ClassName": cls, "m_Namespace": namespace, "m_AssemblyName": assembly}})
    with open(name, "w") as out:
        out.write('{\n  "file": "sharedassets0.assets",\n  "objects": [\n')
        out.write(",\n".join("    " + json.dumps(o) for o in objects))
        out.write("\n  ]\n}\n")


def reference_scene():
    """30 boxes and 5 bouncing balls over a 20-point slope and a concave rock."""
    random.seed(2024)
    scene = Scene()
    bouncy = scene.add("PhysicsMaterial2D", {"m_Name": "Bouncy", "friction": 0.4, "bounciness": 0.5})
    slope = [(-24.0 + 2.5 * i, 4.0 - 0.35 * i + (0.6 if i % 5 == 2 else 0.0)) for i in range(20)]
    scene.game_object("Slope", (0, 0), 0, [edge(slope)], layer=8)
    # A dart: one reflex corner, so its two triangles are the only convex pieces
    # any tessellation can give; the balls land in its notch.
    scene.game_object("Rock", (14, 0.5), 0, [polygon([[(-3, 3), (0, -0.5), (3, 3), (0, 1)]])], layer=8)
    for i in range(30):
        w = round(random.uniform(0.4, 1.4), 2)
        h = round(random.uniform(0.4, 1.4), 2)
        x = round(-20 + (i % 10) * 3.6 + random.uniform(-0.4, 0.4), 2)
        y = round(7 + (i // 10) * 2.2 + random.uniform(0, 0.5), 2)
        # Turns whose rotations are unit length as written (3-4-5 and 7-24-25
        # triangles): the reference program's angle then needs no rounding of its own.
        turn = random.choice([(0, 1), (0.6, 0.8), (-0.6, 0.8), (0.28, 0.96), (-0.28, 0.96), (0.8, 0.6)])
        scene.game_object("Box%02d" % i, (x, y), 0, [body(round(random.uniform(0.5, 4.0), 2)), box(w, h)], turn=turn)
    for i in range(5):
        scene.game_object("Ball%d" % i, (round(12.6 + i * 0.7, 2), round(9 + i * 1.3, 2)), 0,
                          [body(round(0.5 + 0.3 * i, 2)), circle(0.3 + 0.05 * i, bouncy)])
    # Scripts live in the shared assets, as the player loads them after the managers.
    write_shared_scripts("reference/sharedassets0.json", [("PosePrinter", "Physics2DReference",
                                                          "Physics2DReferenceScripts.dll")])
    script = {"file": "sharedassets0.assets", "id": 2}
    printer = scene.take()
    printer_transform = scene.take()
    printer_script = scene.take()
    scene.objects.append({"id": printer, "class": "GameObject", "fields": {
        "m_Name": "Printer", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": printer_transform}},
                        {"first": 114, "second": {"id": printer_script}}]}})
    scene.objects.append({"id": printer_transform, "class": "Transform", "fields": {"m_GameObject": {"id": printer}}})
    scene.objects.append({"id": printer_script, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": printer}, "m_Enabled": True, "m_Script": script}})
    write("reference/mainData.json",
          managers(["VeltoEngine.dll", "VeltoEditor.dll", "Physics2DReferenceScripts.dll"]) + scene.objects)


def query_scene():
    """Boxes, circles, a convex polygon and edge lines at depths 0 to 2 (one box
    on the Ignore Raycast layer) for the query oracle, and a stack of three
    boxes at depths 0, 1, 2 for the depth orders."""
    scene = Scene()
    for name, position, size, turn, layer in [
            ("BoxA", (0, 0, 0), (2, 1), (0, 1), 0),
            ("BoxB", (6, 3, 1), (1.5, 1.5), (0.6, 0.8), 0),
            ("BoxC", (-6, -3, 2), (3, 0.8), (0.28, 0.96), 0),
            ("Hidden", (0, 5, 0), (2, 2), (0, 1), 2)]:
        scene.game_object(name, position, 0, [box(*size)], layer=layer, turn=turn)
    scene.game_object("CircleA", (-5, 4, 0), 0, [circle(1.2)])
    scene.game_object("CircleB", (5, -4, 1), 0, [circle(0.8)])
    scene.game_object("Pentagon", (9, -1, 0), 0, [polygon([[(0, 1.5), (1.4, 0.5), (0.9, -1.2), (-0.9, -1.2),
                                                              (-1.4, 0.5)]])])
    scene.game_object("Floor", (0, 0, 0), 0, [edge([(-12, -7), (12, -6)])])
    scene.game_object("Ridge", (0, 0, 1), 0, [edge([(-10, 7), (-2, 6), (3, 7.5), (11, 6.5)])])
    # Concentric, so that rays meet them one after the other, never at once.
    for z in range(3):
        scene.game_object("Stack%d" % z, (-9, 0, z), 0, [box(1 + 0.3 * z, 1 + 0.3 * z)])
    write_shared_scripts("queries/sharedassets0.json", [("QueryProbe", "Physics2DQueries",
                                                        "Physics2DQueryScripts.dll")])
    probe = scene.take()
    probe_transform = scene.take()
    probe_script = scene.take()
    scene.objects.append({"id": probe, "class": "GameObject", "fields": {
        "m_Name": "Probe", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": probe_transform}},
                        {"first": 114, "second": {"id": probe_script}}]}})
    scene.objects.append({"id": probe_transform, "class": "Transform", "fields": {"m_GameObject": {"id": probe}}})
    scene.objects.append({"id": probe_script, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": probe}, "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": 2}}})
    write("queries/mainData.json",
          managers(["VeltoEngine.dll", "VeltoEditor.dll", "Physics2DQueryScripts.dll"]) + scene.objects)


if __name__ == "__main__":
    import os
    os.makedirs("reference", exist_ok=True)
    os.makedirs("queries", exist_ok=True)
    reference_scene()
    query_scene()
