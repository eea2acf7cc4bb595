#!/usr/bin/env python3
"""Writes the scene-cull scene (scene/scene.json) and its motion script
(motion.json): renderers of three meshes (two stored raw, one compressed)
spread over the ground on layers 0, 8, 9 and 31, LOD groups, one disabled
renderer and one inactive object, three cameras and queued meshes. Objects
that come too close to a decision's edge in some frame (see
scene_cull_check.py) are placed again until none does.

    make_scene.py
"""

import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import scene_cull_check  # noqa: E402


def box_vertices(sx, sy, sz, offset=(0, 0, 0)):
    return [[offset[0] + x * sx, offset[1] + y * sy, offset[2] + z * sz]
            for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]


BOX_TRIANGLES = [0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3]


def quaternion(yaw):
    half = math.radians(yaw) / 2
    return {"x": 0, "y": round(math.sin(half), 9), "z": 0, "w": round(math.cos(half), 9)}


class Maker:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.objects = [{"id": 1, "class": "SceneSettings"}]
        self.next_id = 100
        self.transforms = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def game_object(self, name, layer, components, position, yaw=0.0, scale=(1, 1, 1), active=True):
        go, tr = self.new_id(), self.new_id()
        ids = [(cls_id, self.new_id()) for cls_id, _ in components]
        self.objects.append({"id": go, "class": "GameObject", "fields": {
            "m_Name": name, "m_Layer": layer, "m_IsActive": active,
            "m_Component": [{"first": 4, "second": {"id": tr}}] + [{"first": c, "second": {"id": i}} for c, i in ids]}})
        self.objects.append({"id": tr, "class": "Transform", "fields": {
            "m_GameObject": {"id": go}, "m_LocalPosition": dict(zip("xyz", position)),
            "m_LocalRotation": quaternion(yaw), "m_LocalScale": dict(zip("xyz", scale))}})
        for (cls_id, oid), (_, (cls, fields)) in zip(ids, components):
            self.objects.append({"id": oid, "class": cls, "fields": dict(fields, m_GameObject={"id": go})})
        self.transforms[go] = tr
        return [oid for _, oid in ids]

    def place(self, oid, position, yaw=None, scale=None):
        obj = {o["id"]: o for o in self.objects}
        go = obj[oid]["fields"]["m_GameObject"]["id"]
        t = obj[self.transforms[go]]["fields"]
        t["m_LocalPosition"] = dict(zip("xyz", position))
        if yaw is not None:
            t["m_LocalRotation"] = quaternion(yaw)
        if scale is not None:
            t["m_LocalScale"] = dict(zip("xyz", scale))


def spot(rng):
    return [round(rng.uniform(-32, 32), 2), round(rng.uniform(-3, 5), 2), round(rng.uniform(-12, 52), 2)]


def make():
    m = Maker(7)
    rng = m.rng
    m.objects += [
        {"id": 10, "class": "Mesh", "fields": {"m_Name": "Crate"},
         "mesh": {"vertices": box_vertices(1, 2, 1), "submeshes": [BOX_TRIANGLES]}},
        {"id": 11, "class": "Mesh", "fields": {"m_Name": "Rock", "m_MeshCompression": 3},
         "mesh": {"vertices": [[-0.7, 0.1, -0.4], [1.3, 0.2, -0.2], [0.2, 1.6, 0.1], [0.1, 0.3, 0.9], [0.4, -0.2, -0.6]],
                  "submeshes": [[0, 1, 2, 0, 2, 3, 1, 3, 2, 0, 3, 1, 0, 4, 1]]}},
        {"id": 12, "class": "Mesh", "fields": {"m_Name": "Plank"},
         "mesh": {"vertices": box_vertices(4, 0.2, 0.5, (1.5, 0, 0)), "submeshes": [BOX_TRIANGLES]}},
    ]
    layers = [0, 0, 0, 8, 8, 9, 9, 31]
    plain = []
    for i in range(48):
        scale = rng.choice([(1, 1, 1), (1.5, 1.5, 1.5), (2, 0.5, 1), (0.7, 1.2, 0.7)])
        (rid,) = m.game_object("Thing%d" % i, rng.choice(layers),
                               [(227, ("MeshBoxRenderer", {"m_Enabled": True, "m_Mesh": {"id": rng.choice([10, 11, 12])}}))],
                               spot(rng), rng.uniform(0, 360), scale)
        plain.append(rid)
    # Never in the scene: a disabled renderer and one on an inactive object.
    m.game_object("Disabled", 0, [(227, ("MeshBoxRenderer", {"m_Enabled": False, "m_Mesh": {"id": 10}}))], [0, 0, 20])
    m.game_object("Inactive", 0, [(227, ("MeshBoxRenderer", {"m_Enabled": True, "m_Mesh": {"id": 10}}))], [1, 0, 20],
                  active=False)
    groups = []
    for g, (enabled, size, shared) in enumerate([(True, 3.0, False), (True, 4.0, True), (False, 3.0, False)]):
        # Beside the cameras' paths, so that the near levels are drawn too.
        centre = [[2, 0, 15], [8, 0, 0], [-6, 0, 18]][g]
        levels = []
        for level in range(3):
            (rid,) = m.game_object("Group%dLevel%d" % (g, level), 0,
                                   [(227, ("MeshBoxRenderer", {"m_Enabled": True, "m_Mesh": {"id": 10 + level}}))],
                                   centre)
            levels.append([rid])
        if shared:
            levels[2].append(levels[0][0])
        (gid,) = m.game_object("Group%d" % g, 0, [(205, ("LODGroup", {
            "m_LocalReferencePoint": {"x": 0, "y": 0.5, "z": 0}, "m_Size": size, "m_Enabled": enabled,
            "m_LODs": [{"screenRelativeHeight": h, "renderers": [{"renderer": {"id": r}} for r in rs]}
                       for h, rs in zip([0.6, 0.3, 0.1], levels)]}))], centre)
        groups.append((gid, [r for rs in levels for r in rs]))
    cameras = []
    for depth, (fields, scripted) in enumerate([
        ({"field of view": 60.0, "near clip plane": 0.3, "far clip plane": 70.0, "m_CullingMask": {"m_Bits": 0xFFFFFFFF}},
         {"position": [-25, 1, -25], "velocity": [0.5, 0, 0.3], "yaw": 10.0, "yawPerFrame": 0.5,
          "layerCullDistances": {"8": 20.0, "9": 12.0}, "spherical": True}),
        ({"field of view": 45.0, "near clip plane": 0.5, "far clip plane": 50.0,
          "m_CullingMask": {"m_Bits": 0xFFFFFFFF & ~(1 << 9)}},
         {"position": [0, 2, 10], "velocity": [0, 0, 0], "yaw": 0.0, "yawPerFrame": 3.6,
          "layerCullDistances": {"0": 30.0, "31": 18.0}, "spherical": True}),
        ({"orthographic": True, "orthographic size": 12.0, "near clip plane": 0.3, "far clip plane": 80.0,
          "m_NormalizedViewPortRect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1},
          "m_CullingMask": {"m_Bits": (1 << 0) | (1 << 8) | (1 << 31)}},
         {"position": [0, 0, -40], "velocity": [0, 0, 0.6], "yaw": 0.0, "yawPerFrame": 0.2,
          "layerCullDistances": {"0": 5.0}, "spherical": False}),
    ]):
        (cid,) = m.game_object("Camera%d" % depth, 0, [(20, ("Camera", dict(fields, m_Enabled=1, m_Depth=float(depth))))],
                               scripted["position"])
        cameras.append(dict(scripted, id=cid))
    motion = {"frames": 100, "window": [320, 240], "cameras": cameras, "draws": [
        {"mesh": 10, "position": [0, 0, 20], "layer": 0, "from": 0, "to": 100},
        {"mesh": 11, "position": [10, 1, 5], "layer": 8, "from": 20, "to": 60},
        {"mesh": 12, "position": [-5, 0, 0], "layer": 9, "camera": cameras[0]["id"], "from": 0, "to": 100},
        {"mesh": 10, "position": [3, 0, 30], "layer": 0, "camera": cameras[2]["id"], "from": 50, "to": 100},
    ]}
    return m, plain, groups, motion


def main():
    m, plain, groups, motion = make()
    rng = random.Random(11)
    folder = os.path.join(HERE, "scene")
    os.makedirs(folder, exist_ok=True)
    scene_path = os.path.join(folder, "scene.json")
    for attempt in range(500):
        with open(scene_path, "w") as f:
            json.dump({"file": "scene", "objects": m.objects}, f, indent=1)
            f.write("\n")
        checker = scene_cull_check.Checker()
        scene_cull_check.expected_lines(scene_cull_check.Source(folder), motion, checker)
        if not checker.faults:
            break
        moved = set()
        for fault in checker.faults:
            kind, oid = re.match(r"(\w+) (\d+)", fault).groups()
            oid = int(oid)
            if (kind, oid) in moved:
                continue
            moved.add((kind, oid))
            if kind == "renderer" and oid in plain:
                m.place(oid, spot(rng), rng.uniform(0, 360))
            elif kind in ("renderer", "group"):
                for gid, members in groups:
                    if oid == gid or oid in members:
                        centre = spot(rng)
                        for r in [gid] + members:
                            m.place(r, centre)
            elif kind == "draw":
                motion["draws"][oid]["position"] = spot(rng)
    else:
        sys.exit("no placement keeps clear of the edges")
    with open(os.path.join(HERE, "motion.json"), "w") as f:
        json.dump(motion, f, indent=1)
        f.write("\n")
    print("placed after %d attempts" % (attempt + 1))


if __name__ == "__main__":
    main()
