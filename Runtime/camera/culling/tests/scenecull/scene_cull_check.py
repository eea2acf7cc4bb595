#!/usr/bin/env python3
"""What each camera of the scene-cull scene sees, computed on its own from the
builder's source and the motion script, in double precision, and held
against the output of the scene-cull tool.

    scene_cull_check.py SCENE_CULL SOURCE MOTION DATA

Runs `SCENE_CULL SOURCE MOTION DATA`, computes the expected lines and prints
the first differences; exits 1 when they differ, or when some object comes
closer than the margins below to a decision's edge (a frustum plane, a
layer's cull sphere, a LOD switch distance), where float rounding in the
engine could turn the answer either way.

The rules: a box is outside when its centre and extents put it wholly behind
one of the camera's six planes (left, right, bottom, top from the
world-to-clip rows; near and far along the view direction). A camera's
layer cull distances are spheres around it when spherical (0: no limit);
otherwise each is a plane distance with no normal, which culls only when
the camera's offset along its view plus the distance (or the far plane) is
negative. A LOD group draws level i while 2 tan(fov/2) times its distance
stays below size / height of level i (an orthographic camera uses twice its
size in place of the distance product); past the last level it draws none,
a disabled group draws none of its renderers. "became-visible" is counted
in the cull of the first camera that sees a scene renderer in a frame
after a frame in which none did; "became-invisible" at the start of the
second frame after the last one that saw it.
"""

import json
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "projection", "tests",
                                "fixtures"))
from camera_reference import rotation_matrix  # noqa: E402

PLANE_MARGIN = 0.01
SPHERE_MARGIN = 0.01
LOD_MARGIN = 1e-3


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def yaw_quaternion(degrees):
    half = math.radians(degrees) / 2
    return [0.0, math.sin(half), 0.0, math.cos(half)]


def vec(value):
    return [value["x"], value["y"], value["z"]]


def quat(value):
    return [value["x"], value["y"], value["z"], value["w"]]


class Source:
    """The objects of the scene file, by ID, with the transforms resolved."""

    def __init__(self, folder):
        with open(os.path.join(folder, "scene.json")) as f:
            self.objects = {o["id"]: o for o in json.load(f)["objects"]}
        self.meshes = {}
        for oid, o in self.objects.items():
            if o["class"] == "Mesh":
                vs = o["mesh"]["vertices"]
                lo = [min(v[i] for v in vs) for i in range(3)]
                hi = [max(v[i] for v in vs) for i in range(3)]
                self.meshes[oid] = ([(lo[i] + hi[i]) / 2 for i in range(3)], [(hi[i] - lo[i]) / 2 for i in range(3)])

    def fields(self, oid):
        return self.objects[oid].get("fields", {})

    def game_object(self, component_id):
        return self.objects[self.fields(component_id)["m_GameObject"]["id"]]

    def transform_of(self, component_id):
        for pair in self.game_object(component_id)["fields"]["m_Component"]:
            if pair["first"] == 4:
                return self.fields(pair["second"]["id"])
        raise ValueError("no transform")

    def of_class(self, name):
        return sorted(oid for oid, o in self.objects.items() if o["class"] == name)

    def active(self, component_id):
        return self.game_object(component_id)["fields"].get("m_IsActive", True)

    def layer(self, component_id):
        return self.game_object(component_id)["fields"].get("m_Layer", 0)

    def matrix(self, component_id):
        """Local-to-world rotation and scale (3x3) and translation of a root object."""
        t = self.transform_of(component_id)
        r = rotation_matrix(quat(t.get("m_LocalRotation", {"x": 0, "y": 0, "z": 0, "w": 1})))
        s = vec(t.get("m_LocalScale", {"x": 1, "y": 1, "z": 1}))
        m = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
        return m, vec(t.get("m_LocalPosition", {"x": 0, "y": 0, "z": 0}))

    def world_box(self, renderer_id):
        center, extent = self.meshes[self.fields(renderer_id)["m_Mesh"]["id"]]
        m, p = self.matrix(renderer_id)
        c = [dot(m[i], center) + p[i] for i in range(3)]
        e = [sum(abs(m[i][j]) * extent[j] for j in range(3)) for i in range(3)]
        return c, e


def camera_state(source, scripted, window, frame):
    f = source.fields(scripted["id"])
    position = [scripted["position"][i] + scripted["velocity"][i] * frame for i in range(3)]
    r = rotation_matrix(yaw_quaternion(scripted["yaw"] + scripted["yawPerFrame"] * frame))
    forward = [r[0][2], r[1][2], r[2][2]]
    right = [r[0][0], r[1][0], r[2][0]]
    up = [r[0][1], r[1][1], r[2][1]]
    rect = f.get("m_NormalizedViewPortRect", {"x": 0, "y": 0, "width": 1, "height": 1})
    x0, y0 = max(rect["x"], 0.0), max(rect["y"], 0.0)
    x1, y1 = min(rect["x"] + rect["width"], 1.0), min(rect["y"] + rect["height"], 1.0)
    aspect = (x1 - x0) * window[0] / ((y1 - y0) * window[1])
    near, far = f.get("near clip plane", 0.3), f.get("far clip plane", 1000.0)
    ortho = f.get("orthographic", False)
    # Camera space: x right, y up, z backwards.
    axes = [right, up, [-v for v in forward]]
    w2c = [axes[k] + [-dot(axes[k], position)] for k in range(3)] + [[0.0, 0.0, 0.0, 1.0]]
    if ortho:
        s = f.get("orthographic size", 5.0)
        proj = [[1 / (s * aspect), 0, 0, 0], [0, 1 / s, 0, 0], [0, 0, -2 / (far - near), -(far + near) / (far - near)],
                [0, 0, 0, 1]]
    else:
        cot = 1 / math.tan(math.radians(f.get("field of view", 60.0)) / 2)
        proj = [[cot / aspect, 0, 0, 0], [0, cot, 0, 0], [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)],
                [0, 0, -1, 0]]
    clip = [[sum(proj[i][k] * w2c[k][j] for k in range(4)) for j in range(4)] for i in range(4)]
    planes = []
    for row, sign in ((0, 1), (0, -1), (1, 1), (1, -1)):
        eq = [clip[3][j] + sign * clip[row][j] for j in range(4)]
        length = math.sqrt(dot(eq, eq))
        planes.append(([v / length for v in eq[:3]], eq[3] / length))
    along = dot(forward, position)
    planes.append((forward, -along - near))
    planes.append(([-v for v in forward], along + far))
    distances = [0.0] * 32
    for layer, d in scripted["layerCullDistances"].items():
        distances[int(layer)] = d
    return {"position": position, "planes": planes, "base": along, "far": far, "ortho": ortho,
            "size": f.get("orthographic size", 5.0), "fov": f.get("field of view", 60.0),
            "mask": f.get("m_CullingMask", {"m_Bits": 0xFFFFFFFF})["m_Bits"], "distances": distances,
            "spherical": scripted["spherical"]}


class Checker:
    def __init__(self):
        self.faults = []

    def close(self, what):
        self.faults.append(what)


def box_visible(cam, center, extent, checker, what):
    values = [dot(n, center) + dot([abs(v) for v in n], extent) + d for n, d in cam["planes"]]
    inside = all(v >= 0 for v in values)
    if inside and min(values) < PLANE_MARGIN:
        checker.close("%s is %.4f inside a plane" % (what, min(values)))
    if not inside and max(-v for v in values) < PLANE_MARGIN:
        checker.close("%s is %.4f outside a plane" % (what, max(-v for v in values)))
    return inside


def layer_allows(cam, layer, center, checker, what):
    if not (cam["mask"] >> layer) & 1:
        return False
    d = cam["distances"][layer]
    if cam["spherical"]:
        if d == 0:
            return True
        distance = math.sqrt(sum(v * v for v in sub(cam["position"], center)))
        if abs(distance - d) < SPHERE_MARGIN:
            checker.close("%s is %.4f from its layer's cull sphere" % (what, distance - d))
        return distance <= d
    # A plane without a normal: only its distance decides.
    return cam["base"] + (d if d != 0 else cam["far"]) >= 0


def lod_mask(source, group_id, cam, checker, what):
    f = source.fields(group_id)
    if not f.get("m_Enabled", True):
        return 0
    m, p = source.matrix(group_id)
    local = vec(f.get("m_LocalReferencePoint", {"x": 0, "y": 0, "z": 0}))
    point = [dot(m[i], local) + p[i] for i in range(3)]
    t = source.transform_of(group_id)
    scale = max(abs(v) for v in vec(t.get("m_LocalScale", {"x": 1, "y": 1, "z": 1})))
    size = scale * f.get("m_Size", 1.0)
    switches = [size / lod["screenRelativeHeight"] for lod in f["m_LODs"]]
    if cam["ortho"]:
        v = 2 * cam["size"]
    else:
        v = 2 * math.tan(math.radians(cam["fov"]) / 2) * math.sqrt(sum(x * x for x in sub(cam["position"], point)))
    for i, r in enumerate(switches):
        if abs(v - r) < LOD_MARGIN * r:
            checker.close("%s is %.5f from the switch of level %d" % (what, v - r, i))
    for i, r in enumerate(switches):
        if v < r:
            return 1 << i
    return 0


def expected_lines(source, motion, checker):
    window = motion["window"]
    cameras = sorted(motion["cameras"], key=lambda c: source.fields(c["id"]).get("m_Depth", 0.0))
    groups = source.of_class("LODGroup")
    membership = {}
    for g in groups:
        for level, lod in enumerate(source.fields(g)["m_LODs"]):
            for entry in lod["renderers"]:
                rid = entry["renderer"]["id"]
                group, bits = membership.get(rid, (g, 0))
                if group == g:
                    membership[rid] = (g, bits | (1 << level))
    renderers = [r for r in source.of_class("MeshBoxRenderer")
                 if source.active(r) and source.fields(r).get("m_Enabled", True)]
    boxes = {r: source.world_box(r) for r in renderers}
    visibility = {r: 0 for r in renderers}
    totals = {c["id"]: 0 for c in cameras}
    lines = []
    for frame in range(motion["frames"]):
        invisible = 0
        for r in renderers:
            if visibility[r] == 2:
                invisible += 1
            visibility[r] = (visibility[r] & 1) << 1
        lines.append("frame %d became-invisible %d" % (frame, invisible))
        draws = [(i, d) for i, d in enumerate(motion["draws"]) if d["from"] <= frame < d["to"]]
        for scripted in cameras:
            cam = camera_state(source, scripted, window, frame)
            masks = {g: lod_mask(source, g, cam, checker, "group %d, camera %d, frame %d" % (g, scripted["id"], frame))
                     for g in groups}
            seen = []
            for r in renderers:
                what = "renderer %d, camera %d, frame %d" % (r, scripted["id"], frame)
                center, extent = boxes[r]
                if not box_visible(cam, center, extent, checker, what):
                    continue
                if r in membership:
                    group, bits = membership[r]
                    if masks[group] & bits == 0:
                        continue
                if layer_allows(cam, source.layer(r), center, checker, what):
                    seen.append(r)
            drawn = []
            for i, d in draws:
                if d.get("camera", 0) not in (0, scripted["id"]):
                    continue
                what = "draw %d, camera %d, frame %d" % (i, scripted["id"], frame)
                mc, me = source.meshes[d["mesh"]]
                center = [mc[k] + d["position"][k] for k in range(3)]
                if box_visible(cam, center, me, checker, what) and layer_allows(cam, d["layer"], center, checker, what):
                    drawn.append(i)
            became = 0
            for r in seen:
                visibility[r] |= 1
            for r in renderers:
                if visibility[r] == 1:
                    visibility[r] |= 4
                    became += 1
            totals[scripted["id"]] += became
            lines.append("frame %d camera %d visible%s%s lod%s became-visible %d" % (
                frame, scripted["id"], "".join(" %d" % r for r in sorted(seen)),
                "".join(" d%d" % i for i in drawn), "".join(" %d:%d" % (g, masks[g]) for g in groups), became))
    for scripted in motion["cameras"]:
        lines.append("camera %d became-visible %d" % (scripted["id"], totals[scripted["id"]]))
    return lines


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, folder, motion_path, data = sys.argv[1:]
    source = Source(folder)
    with open(motion_path) as f:
        motion = json.load(f)
    checker = Checker()
    expected = expected_lines(source, motion, checker)
    if checker.faults:
        print("the scene comes too close to an edge of a decision:\n  " + "\n  ".join(checker.faults[:20]))
        return 1
    run = subprocess.run([tool, folder, motion_path, data], capture_output=True, text=True, timeout=240)
    actual = [line for line in run.stdout.splitlines() if line.startswith(("frame ", "camera "))]
    if run.returncode != 0:
        print("scene-cull exited %d:\n%s%s" % (run.returncode, run.stdout[-4000:], run.stderr[-4000:]))
        return 1
    differences = [(i, e, a) for i, (e, a) in enumerate(zip(expected, actual)) if e != a]
    if len(expected) != len(actual):
        print("scene-cull printed %d lines, the oracle %d" % (len(actual), len(expected)))
    for i, e, a in differences[:10]:
        print("line %d:\n  expected %s\n  printed  %s" % (i + 1, e, a))
    if differences or len(expected) != len(actual):
        return 1
    seen = sum(1 for line in expected if " visible " in line or line.endswith(" visible"))
    print("scene-cull: %d lines as computed, %d camera culls" % (len(expected), seen))
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
