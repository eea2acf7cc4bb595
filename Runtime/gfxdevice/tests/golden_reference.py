#!/usr/bin/env python3
"""The pixels of a golden scene file (fixtures/golden/*.scene), computed apart
from the engine: the immediate shapes built from their description, seen by
a camera looking along world z (eye space is world space with z flipped),
lit per vertex by the fixed-function equations of ff_reference.py, fogged
linearly over clip-space depth, culled and rasterised at pixel centres with
colours interpolated across each triangle. Faces that wind clockwise on the
screen face the camera, as in the engine.

    golden_reference.py SCENE

Prints "counts DRAWS TRIANGLES VERTICES", then "X Y R G B A" (bytes, as an
RGBA8 target stores them) for every pixel whose centre is not within a
hair of a triangle's edge, where rasterisation rules decide."""

import itertools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ff_reference import clamp, dot, light_colour, normalize, to_byte  # noqa: E402

# The edge band, in pixels, where coverage is left to the rasteriser.
EDGE_BAND = 0.02

CUBE_FACES = [
    [(1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)],
    [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)],
    [(-1, 1, -1), (-1, -1, -1), (-1, -1, 1), (-1, 1, 1)],
    [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)],
    [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)],
    [(1, 1, -1), (-1, 1, -1), (-1, 1, 1), (1, 1, 1)],
]


def dodecahedron_corners():
    """The twenty unit directions, signed pairs written out."""
    listed = [(0.607, 0, 0.795), (0.188, 0.577, 0.795), (0.188, -0.577, 0.795), (-0.491, 0.357, 0.795),
              (-0.491, -0.357, 0.795), (0.982, 0, 0.188), (0.795, 0.577, -0.188), (0.795, -0.577, -0.188),
              (0.304, 0.934, 0.188), (0.304, -0.934, 0.188), (-0.304, 0.934, -0.188), (-0.304, -0.934, -0.188),
              (-0.795, 0.577, 0.188), (-0.795, -0.577, 0.188), (-0.982, 0, -0.188), (0.491, 0.357, -0.795),
              (0.491, -0.357, -0.795), (-0.188, 0.577, -0.795), (-0.188, -0.577, -0.795), (-0.607, 0, -0.795)]
    return listed


def dodecahedron_faces(corners):
    """The twelve pentagons: the planes through three corners with every
    other corner behind them and five on them, each ordered counter-clockwise
    seen from outside and starting at its lowest-numbered corner, where the
    shape's fan starts."""
    faces = {}
    for a, b, c in itertools.combinations(range(20), 3):
        edge1 = [corners[b][i] - corners[a][i] for i in range(3)]
        edge2 = [corners[c][i] - corners[a][i] for i in range(3)]
        n = [edge1[1] * edge2[2] - edge1[2] * edge2[1], edge1[2] * edge2[0] - edge1[0] * edge2[2],
             edge1[0] * edge2[1] - edge1[1] * edge2[0]]
        if dot(n, n) < 1e-6:
            continue
        n = normalize(n)
        if dot(n, corners[a]) < 0:
            n = [-x for x in n]
        d = dot(n, corners[a])
        heights = [dot(n, corner) - d for corner in corners]
        on = [i for i in range(20) if abs(heights[i]) < 0.01]
        if max(heights) < 0.01 and len(on) == 5:
            faces[tuple(on)] = n
    ordered = []
    for on, n in faces.items():
        u = normalize([corners[on[0]][i] - n[i] * dot(corners[on[0]], n) for i in range(3)])
        v = [n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]]
        around = sorted(on, key=lambda i: math.atan2(dot(corners[i], v), dot(corners[i], u)))
        first = around.index(min(around))
        ordered.append(around[first:] + around[:first])
    return ordered


def rotation(degrees, axis):
    """Rotation by the angle about the axis (right-handed), as rows."""
    x, y, z = normalize(axis)
    a = math.radians(degrees)
    c, s, t = math.cos(a), math.sin(a), 1 - math.cos(a)
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def apply(rows, v):
    return [dot(row, v) for row in rows]


def to_eye(v):
    """The camera's view: world z flipped."""
    return [v[0], v[1], -v[2]]


def shape_triangles(kind, size, centre):
    """(position, normal) triples in object space, in drawing order."""
    triangles = []
    if kind == 0:
        for face in CUBE_FACES:
            normal = [float(sum(c[i] for c in face) // 4) for i in range(3)]
            p = [[centre[i] + c[i] * size for i in range(3)] for c in face]
            # Quads as the device splits them: (1, 2, 0) and (2, 3, 0).
            triangles.append([(p[1], normal), (p[2], normal), (p[0], normal)])
            triangles.append([(p[2], normal), (p[3], normal), (p[0], normal)])
    else:
        corners = dodecahedron_corners()
        scale = 1.258408 * size
        for face in dodecahedron_faces(corners):
            normal = normalize([sum(corners[i][axis] for i in face) for axis in range(3)])
            p = [[centre[axis] + corners[i][axis] * scale for axis in range(3)] for i in face]
            for t in (1, 2, 3):
                triangles.append([(p[0], normal), (p[t], normal), (p[t + 1], normal)])
    return triangles


def vertex_colour(scene, position, normal, colour):
    material = dict(scene)
    ambient, emission = scene["ambient"], scene["emission"]
    if scene["colormaterial"] == 2:
        material["diffuse"] = colour
        ambient = colour
    elif scene["colormaterial"] == 1:
        emission = colour
    result = [emission[i] + ambient[i] * scene["lightmodel"][i] for i in range(3)]
    for light in scene["lights"]:
        added = light_colour(material, light, position, normal)
        result = [result[i] + added[i] for i in range(3)]
    return result + [material["diffuse"][3]]


def ortho(left, right, bottom, top, near, far):
    return [[2 / (right - left), 0, 0, -(right + left) / (right - left)],
            [0, 2 / (top - bottom), 0, -(top + bottom) / (top - bottom)],
            [0, 0, -2 / (far - near), -(far + near) / (far - near)],
            [0, 0, 0, 1]]


def read_scene(path):
    scene = {"lights": [], "items": [], "colormaterial": 0, "specularon": False, "fog": None}
    with open(path) as text:
        for line in text:
            words = line.split("#")[0].split()
            if not words:
                continue
            key, values = words[0], words[1:]
            if key == "target":
                scene["width"], scene["height"] = int(values[0]), int(values[1])
            elif key in ("clear", "lightmodel"):
                scene[key] = [float(x) for x in values]
            elif key == "ortho":
                scene["projection"] = ortho(*[float(x) for x in values])
            elif key == "material":
                m = [float(x) for x in values]
                scene["ambient"], scene["diffuse"], scene["specular"], scene["emission"] = (
                    m[0:4], m[4:8], m[8:12], m[12:16])
                # The device's exponent: the engine's 0..1 times 128.
                scene["shininess"] = clamp(m[16]) * 128.0
            elif key == "colormaterial":
                scene[key] = int(values[0])
            elif key == "specular":
                scene["specularon"] = values[0] == "1"
            elif key == "light":
                n = [float(x) for x in values[1:]]
                if values[0] == "directional":
                    # In eye space, as the direction towards the light.
                    towards = [-x for x in to_eye(n[4:7])]
                    scene["lights"].append((1, n[0:4], towards + [0.0], [0, 0, 1], [-1, 1, 0, 0]))
                else:
                    scene["lights"].append((2, n[0:4], to_eye(n[4:7]) + [1.0], [0, 0, 1],
                                            [-1, 1, n[8], n[7] * n[7]]))
            elif key == "fog":
                n = [float(x) for x in values[1:]]
                scene["fog"] = (n[0:4], n[4], n[5])
            elif key == "shape":
                n = [float(x) for x in values]
                scene["items"].append(("shape", int(n[0]), n[1], n[2:5], n[5:9], n[9:12], n[12], n[13:16]))
            elif key == "quad":
                n = [float(x) for x in values]
                scene["items"].append(("quad", n[0], n[1:4], [n[4:8], n[8:12], n[12:16], n[16:20]]))
            else:
                sys.exit("unknown line: " + line)
    return scene


def item_vertices(item):
    """The item's triangles as (eye position, eye normal, colour) triples."""
    if item[0] == "shape":
        _, kind, size, centre, colour, translation, degrees, axis = item
        rows = rotation(degrees, axis)
        triangles = []
        for triangle in shape_triangles(kind, size, centre):
            triangles.append([(to_eye([apply(rows, p)[i] + translation[i] for i in range(3)]),
                               to_eye(apply(rows, n)), colour) for p, n in triangle])
        return triangles
    _, half, at, colours = item
    # Clockwise as the camera sees it, its normal facing the camera.
    signs = [(-1, -1), (-1, 1), (1, 1), (1, -1)]
    corners = [(to_eye([at[0] + sx * half, at[1] + sy * half, at[2]]), to_eye([0.0, 0.0, -1.0]), colours[i])
               for i, (sx, sy) in enumerate(signs)]
    return [[corners[1], corners[2], corners[0]], [corners[2], corners[3], corners[0]]]


def shade_item(scene, item):
    """Per triangle, its window corners and what is interpolated at each:
    the lit colour, the fog factor and the fog's premultiplied colour."""
    shaded = []
    for triangle in item_vertices(item):
        corners = []
        for position, normal, colour in triangle:
            clip = apply(scene["projection"], position + [1.0])
            x = (clip[0] / clip[3] + 1) * 0.5 * scene["width"]
            y = (clip[1] / clip[3] + 1) * 0.5 * scene["height"]
            lit = vertex_colour(scene, position, normalize(normal), colour)
            fog_colour, start, end = scene["fog"]
            factor = clamp((end - clip[2]) / (end - start))
            premultiplied = [fog_colour[i] * (1.0 - factor) for i in range(3)] + [0.0]
            corners.append(((x, y), lit, factor, premultiplied))
        shaded.append(corners)
    return shaded


def main():
    scene = read_scene(sys.argv[1])
    triangles = []
    draws = vertices = 0
    for item in scene["items"]:
        shaded = shade_item(scene, item)
        draws += 1
        vertices += 24 if item[0] == "shape" and item[1] == 0 else (4 if item[0] == "quad" else 3 * len(shaded))
        triangles += shaded
    print("counts %d %d %d" % (draws, len(triangles), vertices))
    front = []
    for corners in triangles:
        (x0, y0), (x1, y1), (x2, y2) = [c[0] for c in corners]
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if area < 0:  # clockwise faces the camera; the rest are culled
            front.append((corners, area))
    for py in range(scene["height"]):
        for px in range(scene["width"]):
            cx, cy = px + 0.5, py + 0.5
            colour = [to_byte(c) for c in scene["clear"]]
            certain = True
            # Painter's order: the last triangle covering the centre wins.
            for corners, area in front:
                p = [c[0] for c in corners]
                weights, distances = [], []
                for i in range(3):
                    (ax, ay), (bx, by) = p[(i + 1) % 3], p[(i + 2) % 3]
                    edge = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
                    weights.append(edge / area)
                    # Positive inside, whichever way the triangle winds.
                    distances.append(edge * math.copysign(1.0, area) / math.hypot(bx - ax, by - ay))
                if min(distances) < -EDGE_BAND:
                    continue
                if min(distances) < EDGE_BAND:
                    certain = False
                    continue
                lit = [sum(weights[k] * corners[k][1][i] for k in range(3)) for i in range(4)]
                factor = sum(weights[k] * corners[k][2] for k in range(3))
                fog = [sum(weights[k] * corners[k][3][i] for k in range(3)) for i in range(4)]
                colour = [to_byte(lit[i] * (factor if i < 3 else 1.0) + fog[i]) for i in range(4)]
                certain = True
            if certain:
                print("%d %d %d %d %d %d" % (px, py, colour[0], colour[1], colour[2], colour[3]))


if __name__ == "__main__":
    main()
