#!/usr/bin/env python3
"""Holds the meshes the data builder writes against their sources, read from
outside the engine: the serialized files by tools/read-serialized-files, each
Mesh object by stored_mesh.py.

    mesh_sources_check.py DATABUILD TOOLS_DIR STORED_MESH_DIR WORK SOURCE.json...

Copies the sources into WORK/sources, runs the builder into WORK/Data and,
per Mesh object of a source:
- a mesh given as arrays stores exactly those values (compressed: within
  one quantisation step), its submeshes in order over one index buffer, and
  bounds around its vertices;
- a built-in mesh has the size its name promises, triangles wound outwards
  ((b - a) x (c - a) away from the inside), a closed surface where the shape
  is closed, the volume of the shape it stands for, unit normals on the side
  of their triangles, unit tangents across them, texture coordinates in 0..1;
  a light volume encloses the unit sphere (or the spot light's cone).
Standard library only.
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys

from tool_modules import load_module

MESH_CLASS_ID = 43


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


# Half sizes, the point inside used for the winding, whether the surface is
# closed, and the volume (with its tolerance) of each built-in mesh.
R = 0.5
SHAPES = {
    "New-Sphere.fbx": ((R, R, R), (0, 0, 0), True, (4 / 3 * math.pi * R ** 3, 0.03)),
    "New-Capsule.fbx": ((R, 1, R), (0, 0, 0), True, (math.pi * R * R + 4 / 3 * math.pi * R ** 3, 0.03)),
    "New-Cylinder.fbx": ((R, 1, R), (0, 0, 0), True, (math.pi * R * R * 2, 0.02)),
    "Cube.fbx": ((R, R, R), (0, 0, 0), True, (1.0, 1e-5)),
    "New-Plane.fbx": ((5, 0, 5), None, False, None),
    "Quad.fbx": ((R, R, 0), None, False, None),
    "icosahedron.fbx": (None, (0, 0, 0), True, None),
    "icosphere.fbx": (None, (0, 0, 0), True, None),
    "pyramid.fbx": (None, (0, 0, 0.5), True, (4 / 3, 1e-5)),
}
# The side an open shape faces.
FACING = {"New-Plane.fbx": (0, 1, 0), "Quad.fbx": (0, 0, -1)}


def triangles_of(mesh):
    indices = struct.unpack("<%dH" % (len(mesh["indexBuffer"]) // 2), mesh["indexBuffer"])
    out = []
    for first_byte, count, topology, _, _, *_ in mesh["submeshes"]:
        if topology != 0:
            raise ValueError("a submesh of topology %d" % topology)
        start = first_byte // 2
        out.extend(tuple(indices[start + t:start + t + 3]) for t in range(0, count, 3))
    return out


def check_bounds(name, mesh, positions, failures, slack=1e-5):
    low = [min(p[k] for p in positions) for k in range(3)]
    high = [max(p[k] for p in positions) for k in range(3)]
    centre, extent = mesh["bounds"][:3], mesh["bounds"][3:]
    for k in range(3):
        if abs(centre[k] - (low[k] + high[k]) / 2) > slack or abs(extent[k] - (high[k] - low[k]) / 2) > slack:
            failures.append("%s: stored bounds %r, vertices span %r to %r" % (name, mesh["bounds"], low, high))
            return low, high
    return low, high


def check_builtin(name, shape, mesh, stored, failures, quantised):
    """quantised: the mesh was stored compressed; its directions are then
    good to about one 8-bit step, its positions to a 20-bit one."""
    position_slack, direction_slack = (1e-4, 0.02) if quantised else (1e-5, 1e-5)
    positions = stored.channel_values(mesh, 0)
    triangles = triangles_of(mesh)
    low, high = check_bounds(name, mesh, positions, failures, position_slack)
    half, inside, closed, volume = SHAPES[shape]
    if half is not None and any(abs(high[k] - half[k]) > position_slack or abs(low[k] + half[k]) > position_slack
                                for k in range(3)):
        failures.append("%s: spans %r to %r, not +-%r" % (name, low, high, half))
    faces = []
    for a, b, c in triangles:
        face = cross(sub(positions[b], positions[a]), sub(positions[c], positions[a]))
        if length(face) < 1e-9:
            failures.append("%s: triangle %r is degenerate" % (name, (a, b, c)))
            return
        centroid = tuple((positions[a][k] + positions[b][k] + positions[c][k]) / 3 for k in range(3))
        outward = FACING[shape] if inside is None else sub(centroid, inside)
        if dot(face, outward) <= 0:
            failures.append("%s: triangle %r faces inwards" % (name, (a, b, c)))
            return
        faces.append(face)
    if closed:
        # Every edge of the welded surface once in each direction.
        def key(i):
            return tuple(round(x, 4) for x in positions[i])
        edges = {}
        for a, b, c in triangles:
            for e in ((a, b), (b, c), (c, a)):
                directed = (key(e[0]), key(e[1]))
                edges[directed] = edges.get(directed, 0) + 1
        if any(count != 1 or edges.get((e[1], e[0])) != 1 for e, count in edges.items()):
            failures.append("%s: the surface is not closed" % name)
        enclosed = sum(dot(positions[a], cross(positions[b], positions[c])) for a, b, c in triangles) / 6
        if volume is not None and abs(enclosed - volume[0]) > max(volume[1], 10 * position_slack) * volume[0]:
            failures.append("%s: volume %g, the shape's is %g" % (name, enclosed, volume[0]))
    if shape in ("icosahedron.fbx", "icosphere.fbx"):
        nearest = min(dot(face, positions[t[0]]) / length(face) for face, t in zip(faces, triangles))
        radii = [length(p) for p in positions]
        if nearest < 1.0 or max(radii) - min(radii) > 1e-4 or nearest > 1.01:
            failures.append("%s: faces come %g near the centre (radii %g to %g)" % (name, nearest, min(radii),
                                                                                   max(radii)))
    if shape == "pyramid.fbx" and sorted(tuple(p) for p in positions) != sorted(
            [(0.0, 0.0, 0.0), (-1.0, -1.0, 1.0), (1.0, -1.0, 1.0), (1.0, 1.0, 1.0), (-1.0, 1.0, 1.0)]):
        failures.append("%s: not the spot light's pyramid: %r" % (name, positions))
    if shape in ("icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"):
        return

    normals = stored.channel_values(mesh, 1)
    uvs = stored.channel_values(mesh, 3)
    tangents = stored.channel_values(mesh, 5)
    if normals is None or uvs is None or tangents is None:
        failures.append("%s: a primitive without normals, uv or tangents" % name)
        return
    for v, (n, uv, t) in enumerate(zip(normals, uvs, tangents)):
        if abs(length(n) - 1) > direction_slack or abs(length(t[:3]) - 1) > direction_slack or \
                abs(dot(n, t[:3])) > 10 * direction_slack or abs(t[3]) != 1 or \
                not all(-position_slack <= x <= 1 + position_slack for x in uv):
            failures.append("%s: vertex %d: normal %r, tangent %r, uv %r" % (name, v, n, t, uv))
            return
    for face, triangle in zip(faces, triangles):
        for corner in triangle:
            if dot(normals[corner], face) <= -direction_slack * length(face):
                failures.append("%s: the normal of vertex %d turns from its triangle %r" % (name, corner, triangle))
                return


def check_arrays(name, entry, fields, mesh, stored, failures):
    source = entry["mesh"]
    compressed = fields.get("m_MeshCompression", 0) != 0
    if compressed:
        decoded = stored.decode_compressed(mesh["compressed"], len(source["vertices"]))
        values = {0: decoded["position"], 1: decoded["normal"], 3: decoded["uv0"]}
        stored_indices = decoded["indices"]
        steps = {0: mesh["compressed"]["vertices"], 1: mesh["compressed"]["normals"], 3: mesh["compressed"]["uv"]}
        if mesh["vertexCount"] != 0:
            failures.append("%s: compressed, yet its raw vertices are stored too" % name)
    else:
        values = {c: stored.channel_values(mesh, c) for c in (0, 1, 2, 3, 4)}
        stored_indices = list(struct.unpack("<%dH" % (len(mesh["indexBuffer"]) // 2), mesh["indexBuffer"]))
        steps = {}
    for channel, key in ((0, "vertices"), (1, "normals"), (2, "colors32"), (3, "uv"), (4, "uv2")):
        if key not in source or channel not in values:
            continue
        for v, given in enumerate(source[key]):
            if channel == 2:
                want = [sum(b << (8 * k) for k, b in enumerate(given))]
            else:
                want = [f32(x) for x in given]
            got = values[channel][v]
            if channel in steps:
                vector = steps[channel]
                bound = vector["range"] / (2 ** vector["bits"] - 1) * (1 + 1e-4) + 1e-6
                # Directions keep x and y; z comes from them.
                components = 2 if channel == 1 else len(want)
                bad = any(abs(got[k] - want[k]) > bound for k in range(components))
            else:
                bad = list(got) != want
            if bad:
                failures.append("%s: %s of vertex %d stored as %r, source %r" % (name, key, v, got, given))
                return
    index_lists = source.get("submeshes", [])
    if stored_indices != [i for lst in index_lists for i in lst]:
        failures.append("%s: indices %r, source %r" % (name, stored_indices, index_lists))
    first = 0
    for s, (lst, submesh) in enumerate(zip(index_lists, mesh["submeshes"])):
        if submesh[0] != first * 2 or submesh[1] != len(lst) or submesh[2] != 0:
            failures.append("%s: submesh %d stored as %r" % (name, s, submesh[:3]))
        first += len(lst)
    if len(mesh["submeshes"]) != len(index_lists):
        failures.append("%s: %d submeshes, source %d" % (name, len(mesh["submeshes"]), len(index_lists)))
    check_bounds(name, mesh, [tuple(f32(x) for x in p) for p in source["vertices"]], failures)


def main(argv):
    databuild, tools, stored_dir, work = argv[1:5]
    sources = argv[5:]
    reader = load_module("read_serialized_files", os.path.join(tools, "read-serialized-files"))
    stored = load_module("stored_mesh", os.path.join(stored_dir, "stored_mesh.py"))
    source_folder = os.path.join(work, "sources")
    data_folder = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(source_folder)
    for source in sources:
        shutil.copy(source, source_folder)
        # Shader texts and skin textures the built-in resources name, beside their source.
        for folder in ("Shaders", "GameSkin"):
            beside = os.path.join(os.path.dirname(source), folder)
            if os.path.isdir(beside):
                shutil.copytree(beside, os.path.join(source_folder, folder), dirs_exist_ok=True)
        # Without scripts there is no scripting runtime to lay out script objects (the GUI skin).
        copied = os.path.join(source_folder, os.path.basename(source))
        with open(copied) as text:
            content = json.load(text)
        content["objects"] = [o for o in content["objects"] if o["class"] not in ("MonoScript", "MonoBehaviour")]
        with open(copied, "w") as text:
            json.dump(content, text)
    run = subprocess.run([databuild, source_folder, data_folder], capture_output=True, text=True)
    if run.returncode != 0:
        print("databuild failed:", run.stdout, run.stderr)
        return 1

    failures, checked = [], 0
    for source in sources:
        text = json.load(open(source))
        file_name = text.get("file", os.path.splitext(os.path.basename(source))[0])
        path = os.path.join(data_folder, file_name)
        listing = reader.read_file(path)
        blob = open(path, "rb").read()
        objects = {o["pathID"]: o for o in listing["objects"]}
        for entry in text["objects"]:
            if entry["class"] != "Mesh" or "mesh" not in entry:
                continue
            fields = entry.get("fields", {})
            name = "%s object %d (%s)" % (file_name, entry["id"], fields.get("m_Name", ""))
            found = objects.get(entry["id"])
            if found is None or found["classID"] != MESH_CLASS_ID:
                failures.append("%s: not written as a Mesh" % name)
                continue
            try:
                mesh = stored.read_mesh(blob[found["start"]:found["start"] + found["size"]])
            except ValueError as error:
                failures.append("%s: %s" % (name, error))
                continue
            if mesh["name"] != fields.get("m_Name", "") or mesh["compression"] != fields.get("m_MeshCompression", 0):
                failures.append("%s: stored as %r with compression %d" % (name, mesh["name"], mesh["compression"]))
            if "builtin" in entry["mesh"]:
                quantised = mesh["compression"] != 0
                check_builtin(name, entry["mesh"]["builtin"], decoded_mesh(stored, mesh) if quantised else mesh,
                              stored, failures, quantised)
            else:
                check_arrays(name, entry, fields, mesh, stored, failures)
            checked += 1
    for failure in failures:
        print(failure)
    print("mesh sources: %d meshes, %s" % (checked, "%d failures" % len(failures) if failures else "all agree"))
    return 1 if failures or checked == 0 else 0


def decoded_mesh(stored, mesh):
    """A compressed mesh as if stored raw: the decoded channels in one float stream."""
    count = mesh["compressed"]["vertices"]["items"] // 3
    decoded = stored.decode_compressed(mesh["compressed"], count)
    layout = [("position", 0, 3), ("normal", 1, 3), ("uv0", 3, 2), ("tangent", 5, 4)]
    stride = sum(width for _, _, width in layout) * 4
    channels = [(0, 0, 0, 0)] * 6
    offset = 0
    for key, channel, width in layout:
        channels[channel] = (0, offset, 0, width)
        offset += width * 4
    data = bytearray()
    for v in range(count):
        for key, _, width in layout:
            data += struct.pack("<%df" % width, *decoded[key][v][:width])
    index_bytes = struct.pack("<%dH" % len(decoded["indices"]), *decoded["indices"])
    return dict(mesh, vertexCount=count, channels=channels, streams=[(0x2B, 0, stride, 0, 0)] * 4,
                vertexBytes=bytes(data), indexBuffer=index_bytes)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
