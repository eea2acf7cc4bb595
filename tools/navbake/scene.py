"""The static geometry of a data builder scene source, as world triangles.

A collider is static when its game object is active, the collider enabled
and not a trigger, and no Rigidbody sits on its game object or a parent.
Box, sphere and capsule colliders become closed triangle shells of their
shape; a MeshCollider its mesh's triangles ("mesh" arrays, or the built-in
cube); a TerrainCollider its TerrainData's heightmap file (two triangles a
cell of samples, at its game object's position); with render meshes asked
for, a MeshRenderer's MeshFilter mesh too.
"""

import json
import math
import os

import numpy as np

from navbake.errors import BakeError

SPHERE_RINGS, SPHERE_SEGMENTS = 8, 16


def quaternion_of(value, field):
    if value is None:
        return np.array([0.0, 0.0, 0.0, 1.0])
    if isinstance(value, dict) and "euler" in value:
        x, y, z = (math.radians(float(v)) for v in value["euler"])

        def axis(k, angle):
            q = [0.0, 0.0, 0.0, math.cos(angle / 2)]
            q[k] = math.sin(angle / 2)
            return np.array(q)
        # Applied Z, then X, then Y.
        return multiply(axis(1, y), multiply(axis(0, x), axis(2, z)))
    try:
        return np.array([float(value[k]) for k in "xyzw"])
    except (KeyError, TypeError, ValueError):
        raise BakeError(field, "%s is not a rotation" % json.dumps(value)) from None


def multiply(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return np.array([aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                     aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz])


def rotation_matrix(q):
    x, y, z, w = q / max(np.linalg.norm(q), 1e-12)
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def vector(value, default, field):
    if value is None:
        return np.array(default, dtype=float)
    try:
        return np.array([float(value[k]) for k in "xyz"])
    except (KeyError, TypeError, ValueError):
        raise BakeError(field, "%s is not {\"x\", \"y\", \"z\"}" % json.dumps(value)) from None


def box_triangles(centre, size):
    h = np.asarray(size, dtype=float) / 2
    corners = np.array([[sx, sy, sz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]) * h + centre
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return np.array([[corners[a], corners[b], corners[c]] for f in faces for a, b, c in ((f[0], f[1], f[2]),
                                                                                        (f[0], f[2], f[3]))])


def capsule_triangles(centre, radius, half_line, axis):
    """A capsule (half_line 0: a sphere) along axis, as rings of a sphere
    split at its equator."""
    rings = []
    for i in range(SPHERE_RINGS + 1):
        polar = math.pi * i / SPHERE_RINGS
        offset = half_line if i <= SPHERE_RINGS // 2 else -half_line
        ring = []
        for j in range(SPHERE_SEGMENTS):
            around = 2 * math.pi * j / SPHERE_SEGMENTS
            p = [radius * math.sin(polar) * math.cos(around), radius * math.cos(polar) + offset,
                 radius * math.sin(polar) * math.sin(around)]
            p = [p[0], p[1], p[2]] if axis == 1 else ([p[1], p[0], p[2]] if axis == 0 else [p[0], p[2], p[1]])
            ring.append(np.array(p) + centre)
        rings.append(ring)
        if i == SPHERE_RINGS // 2 and half_line > 0:
            rings.append([p - 2 * half_line * np.eye(3)[axis] for p in ring])
    triangles = []
    for a, b in zip(rings, rings[1:]):
        for j in range(SPHERE_SEGMENTS):
            k = (j + 1) % SPHERE_SEGMENTS
            triangles += [[a[j], b[j], b[k]], [a[j], b[k], a[k]]]
    return np.array(triangles)


class Scene:
    """The objects of one source file by id."""

    def __init__(self, path):
        self.path = path
        try:
            with open(path, "rb") as source:
                document = json.loads(source.read().decode("utf-8"))
        except OSError as error:
            raise BakeError("scene", "%s cannot be read: %s" % (path, error.strerror or error)) from None
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            raise BakeError("scene", "%s is not JSON: %s" % (path, error)) from None
        objects = document.get("objects") if isinstance(document, dict) else None
        if not isinstance(objects, list):
            raise BakeError("scene", "%s has no \"objects\" list" % path)
        self.objects = {o.get("id"): o for o in objects if isinstance(o, dict)}
        self.document_file = document.get("file") if isinstance(document.get("file"), str) else None

    def fields(self, ident):
        return self.objects.get(ident, {}).get("fields", {}) or {}

    def referenced(self, reference):
        if isinstance(reference, dict) and "file" not in reference:
            return reference.get("id")
        return None

    def components(self, game_object):
        for entry in self.fields(game_object).get("m_Component", []):
            ident = self.referenced(entry.get("second") if isinstance(entry, dict) else None)
            if ident in self.objects:
                yield ident, self.objects[ident].get("class")

    def owner(self, component):
        return self.referenced(self.fields(component).get("m_GameObject"))

    def transform_of(self, game_object):
        for ident, kind in self.components(game_object):
            if kind == "Transform":
                return ident
        return None

    def world(self, transform):
        """The transform's local-to-world 4 x 4 matrix."""
        matrix = np.eye(4)
        seen = set()
        while transform is not None and transform not in seen:
            seen.add(transform)
            f = self.fields(transform)
            field = "objects[id %s]" % transform
            local = np.eye(4)
            local[:3, :3] = rotation_matrix(quaternion_of(f.get("m_LocalRotation"), field + ".m_LocalRotation")) * \
                vector(f.get("m_LocalScale"), [1, 1, 1], field + ".m_LocalScale")
            local[:3, 3] = vector(f.get("m_LocalPosition"), [0, 0, 0], field + ".m_LocalPosition")
            matrix = local @ matrix
            transform = self.referenced(f.get("m_Father"))
        return matrix

    def parents(self, game_object):
        transform = self.transform_of(game_object)
        seen = set()
        while transform is not None and transform not in seen:
            seen.add(transform)
            yield self.owner(transform)
            transform = self.referenced(self.fields(transform).get("m_Father"))

    def is_static(self, component):
        game_object = self.owner(component)
        f = self.fields(component)
        if game_object is None or f.get("m_Enabled", True) in (False, 0) or f.get("m_IsTrigger", False):
            return False
        for holder in self.parents(game_object):
            if self.fields(holder).get("m_IsActive", 1) in (False, 0):
                return False
            if any(kind == "Rigidbody" for _, kind in self.components(holder)):
                return False
        return True

    def mesh_triangles(self, reference, field):
        ident = self.referenced(reference)
        mesh = self.objects.get(ident, {}).get("mesh")
        if not isinstance(mesh, dict):
            raise BakeError(field, "names no Mesh of this file with a \"mesh\" entry")
        if mesh.get("builtin") == "Cube.fbx":
            return box_triangles(np.zeros(3), [1, 1, 1])
        if "vertices" not in mesh:
            raise BakeError(field, "a built-in mesh other than Cube.fbx has no triangles the bake knows")
        vertices = np.array(mesh["vertices"], dtype=float).reshape(-1, 3)
        indices = np.array([i for sub in mesh.get("submeshes", []) for i in sub], dtype=int)
        if len(indices) % 3 or (len(indices) and (indices.min() < 0 or indices.max() >= len(vertices))):
            raise BakeError(field, "its submeshes are not triangles of its vertices")
        return vertices[indices].reshape(-1, 3, 3)

    def data_file(self):
        """The name of the Data folder's file this source makes."""
        name = self.document_file or os.path.splitext(os.path.basename(self.path))[0]
        return name

    def terrain(self, ident):
        """A TerrainCollider's heightmap as triangles (relative to its game
        object, whose position alone a terrain takes) and its TerrainData's id."""
        field = "%s: TerrainCollider %s.m_TerrainData" % (os.path.basename(self.path), ident)
        data = self.referenced(self.fields(ident).get("m_TerrainData"))
        entry = self.objects.get(data, {}).get("terrain")
        if not isinstance(entry, dict) or "heights" not in entry:
            raise BakeError(field, "names no TerrainData of this file with a \"terrain\" heights file")
        size = vector(entry.get("size"), [0, 0, 0], field + ".size")
        path = os.path.join(os.path.dirname(self.path), str(entry["heights"]))
        if not os.path.isfile(path) or os.path.getsize(path) > 2 * 4097 * 4097:
            raise BakeError(field, "its heights %s are not a heightmap file" % entry["heights"])
        samples = np.fromfile(path, dtype="<u2")
        n = int(round(math.sqrt(len(samples))))
        if n * n != len(samples) or n < 2:
            raise BakeError(field, "its heights %s are not n x n samples" % entry["heights"])
        heights = samples.reshape(n, n).astype(float) / 32766.0 * size[1]
        xs = np.linspace(0.0, size[0], n)
        zs = np.linspace(0.0, size[2], n)
        gx, gz = np.meshgrid(xs, zs)  # [row z][column x]
        points = np.stack([gx, heights, gz], axis=-1)
        a, b, c, d = points[:-1, :-1], points[:-1, 1:], points[1:, 1:], points[1:, :-1]
        triangles = np.concatenate([np.stack([a, d, c], axis=-2).reshape(-1, 3, 3),
                                    np.stack([a, c, b], axis=-2).reshape(-1, 3, 3)])
        return triangles, data

    def shape_triangles(self, ident, kind):
        f = self.fields(ident)
        field = "%s: %s %s" % (os.path.basename(self.path), kind, ident)
        centre = vector(f.get("m_Center"), [0, 0, 0], field + ".m_Center")
        if kind == "BoxCollider":
            return box_triangles(centre, vector(f.get("m_Size"), [1, 1, 1], field + ".m_Size"))
        if kind == "SphereCollider":
            return capsule_triangles(centre, float(f.get("m_Radius", 0.5)), 0.0, 1)
        if kind == "CapsuleCollider":
            radius, height = float(f.get("m_Radius", 0.5)), float(f.get("m_Height", 2.0))
            return capsule_triangles(centre, radius, max(height / 2 - radius, 0.0), int(f.get("m_Direction", 1)))
        if kind == "MeshCollider":
            return self.mesh_triangles(f.get("m_Mesh"), field + ".m_Mesh")
        return None


def static_geometry(path, render_meshes=False):
    """Every static collider in world space: the convex shells (boxes,
    spheres, capsules) one (n, 3, 3) array each, the triangles of the
    meshes and terrains (colliders, and renderers when asked for) as one
    array, and the terrains as NavMesh "m_Heightmaps" entries."""
    scene = Scene(path)
    solids, surfaces, terrains = [], [], []
    for ident in sorted(k for k in scene.objects if isinstance(k, int)):
        kind = scene.objects[ident].get("class")
        local = None
        if kind == "TerrainCollider" and scene.is_static(ident):
            local, data = scene.terrain(ident)
            position = scene.world(scene.transform_of(scene.owner(ident)))[:3, 3]
            surfaces.append(local + position)
            terrains.append({"position": dict(zip("xyz", (float(v) for v in position))),
                             "terrainData": {"file": scene.data_file(), "id": data}})
            continue
        if kind in ("BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider") and scene.is_static(ident):
            local = scene.shape_triangles(ident, kind)
        elif kind == "MeshFilter" and render_meshes and scene.is_static(ident):
            local = scene.mesh_triangles(scene.fields(ident).get("m_Mesh"), "MeshFilter %s.m_Mesh" % ident)
        if local is None or len(local) == 0:
            continue
        matrix = scene.world(scene.transform_of(scene.owner(ident)))
        points = (local.reshape(-1, 3) @ matrix[:3, :3].T + matrix[:3, 3]).reshape(-1, 3, 3)
        (surfaces if kind in ("MeshCollider", "MeshFilter") else solids).append(points)
    return solids, (np.concatenate(surfaces) if surfaces else np.zeros((0, 3, 3))), terrains
