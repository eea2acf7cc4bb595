#!/usr/bin/env python3
"""Draws the builder's meadow (meadow.json) again with numpy, through the
same tilted orthographic camera, and compares the frame the detail renderer
drew (FRAME.json, written by the frame test: the read-back pixels, rows from
the bottom) pixel by pixel.

Every object comes from detail_meshes_reference.py's build of its patch,
made from the builder's counts, prototypes and heights alone. The detail
shaders' formulas, as their comments state them, the wave's phase at 0
(the test runs no clock):
- billboards: each quad opened at its root by the tangent's corner along the
  camera's right and up, colour = texel x vertex colour;
- billboards and waving meshes: each vertex q moved by its alpha a times
  the waving amount x 6 times sin(0.35 (q.x + q.z)) along (0.1, 0, 0.05),
  its colour tinted towards the waving tint by tint.a x a x (0.5 + 0.5 sin);
- vertex-lit and waving meshes: colour = texel x vertex colour x (ambient +
  light x max(0, n . towards the light)), n the quad's normal.
Colours are interpolated over each triangle, the nearest quad wins. Pixels
within 0.7 pixels of a quad's outline that could be in front, or where two
quads lie within 0.01 of each other in depth, are not compared.

Usage: meadow_frame_reference.py MEADOW.json FRAME.json"""

import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
EDGE, DEPTH_TIE, TOLERANCE = 0.7, 0.01, 3
BACKGROUND = np.array([255.0, 0.0, 255.0])
# The textured quad every textured prototype makes.
QUAD = {"vertices": [[-0.5, 0, 0], [-0.5, 1, 0], [0.5, 1, 0], [0.5, 0, 0]],
        "colors": [[160, 160, 160, 0], [255, 255, 255, 255], [255, 255, 255, 255], [160, 160, 160, 0]],
        "uvs": [[0, 0], [0, 1], [1, 1], [1, 0]], "triangles": [0, 1, 2, 2, 3, 0]}


sys.dont_write_bytecode = True  # the sources stay as they are
sys.path.insert(0, HERE)
import detail_meshes_reference as meshes  # noqa: E402


def database(scene):
    """The inputs detail_meshes_reference builds from: patches and prototypes."""
    details = scene["details"]
    res, s = details["resolution"], details["perPatch"]
    p = res // s
    patches = []
    for py in range(p):
        for px in range(p):
            layers, counts = [], []
            for layer, painted in enumerate(details["counts"]):
                block = [painted[(py * s + y) * res + px * s + x] for y in range(s) for x in range(s)]
                if sum(block):
                    layers.append(layer)
                    counts += block
            patches.append({"layers": layers, "counts": counts})
    prototypes = []
    for proto in details["prototypes"]:
        geometry = proto["mesh"] or QUAD
        entry = dict(proto)
        entry.update({k: geometry[k] for k in ("vertices", "colors", "uvs", "triangles")})
        entry["normals"] = geometry.get("normals", [])
        prototypes.append(entry)
    width, height = scene["width"], scene["height"]
    scale = scene["scale"]
    return {"samples": [width, height], "heights": [v for row in scene["heights"] for v in row], "scale": scale,
            "size": [(width - 1) * scale[0], scale[1], (height - 1) * scale[2]], "patchCount": p,
            "patchSamples": s, "patches": patches, "prototypes": prototypes}


def camera_frame(camera):
    pitch = math.radians(camera["pitch"])
    c, s = math.cos(pitch), math.sin(pitch)
    rotation = np.array([[1, 0, 0], [0, c, -s], [0, s, c]])
    return np.array(camera["position"]), rotation


def billboard_axes(rotation):
    """The renderer's rule: the world up with its camera-space depth dropped, and the view direction crossed with it."""
    up = rotation.T @ np.array([0.0, 1.0, 0.0])
    up[2] = 0.0
    up = rotation @ up
    up /= np.linalg.norm(up)
    back = rotation @ np.array([0.0, 0.0, -1.0])
    right = np.cross(back, up)
    return right / np.linalg.norm(right), up


def quads(scene):
    """(corners world [4][3], colours [4][3] 0..1, kind, normal) of every object's quads."""
    details = scene["details"]
    data = database(scene)
    heightmap = meshes.Heightmap(data)
    _, rotation = camera_frame(details["camera"])
    right, up = billboard_axes(rotation)
    texel = np.array(details["texture"][:3]) / 255.0
    light = np.array(details["light"])
    out = []
    for py in range(data["patchCount"]):
        for px in range(data["patchCount"]):
            for kind in range(3):
                built = meshes.build(data, heightmap, px, py, kind, 1.0)
                if built is None:
                    continue
                vertices = np.array(built["vertices"])
                if kind == 0:
                    t = np.array(built["tangents"])
                    vertices = vertices + t[:, :1] * right + t[:, 1:2] * up
                # The wave at the still phase (the clock stands in the test):
                # each vertex moves by its alpha's weight and is tinted by it.
                alpha = np.array(built["colors"])[:, 3:4] / 255.0
                if kind != 1:
                    wave = np.sin(0.35 * (vertices[:, 0:1] + vertices[:, 2:3]))
                    weight = alpha * details["wavingAmount"] * 6.0
                    vertices = vertices + weight * wave * np.array([0.1, 0.0, 0.05])
                    tint = np.array(details["wavingTint"])
                    mix = tint[3] * alpha * (0.5 + 0.5 * wave)
                    tinted = 1.0 + (tint[:3] - 1.0) * mix
                else:
                    tinted = np.ones((len(vertices), 3))
                colours = np.array(built["colors"])[:, :3] / 255.0 * tinted * texel
                indices = built["indices"]
                for q in range(0, len(indices), 6):
                    a, b, c, c2, d, a2 = indices[q:q + 6]
                    assert c2 == c and a2 == a, "quads of two triangles"
                    corner = [a, b, c, d]
                    shade = 1.0
                    if kind != 0:
                        n = np.array(built["normals"][a])
                        n /= np.linalg.norm(n)
                        shade = details["ambient"] + details["lightIntensity"] * max(0.0, float(n @ light))
                    out.append((vertices[corner], colours[corner] * shade, kind))
    return out


def draw(scene):
    details = scene["details"]
    camera = details["camera"]
    size = camera["pixels"]
    position, rotation = camera_frame(camera)
    units = 2.0 * camera["orthographicSize"] / size
    best = np.full((size, size), np.inf)
    second = np.full((size, size), np.inf)
    near = np.full((size, size), np.inf)
    colour = np.tile(BACKGROUND, (size, size, 1))
    ys, xs = np.mgrid[0:size, 0:size] + 0.5
    counted = [0, 0, 0]
    for corners, colours, kind in quads(scene):
        local = (corners - position) @ rotation  # camera x, y, depth
        sx = local[:, 0] / units + size / 2
        sy = local[:, 1] / units + size / 2
        depth = local[:, 2]
        x0, x1 = int(max(0, math.floor(sx.min() - 1))), int(min(size, math.ceil(sx.max() + 1)))
        y0, y1 = int(max(0, math.floor(sy.min() - 1))), int(min(size, math.ceil(sy.max() + 1)))
        if x0 >= x1 or y0 >= y1:
            continue
        counted[kind] += 1
        px, py = xs[y0:y1, x0:x1], ys[y0:y1, x0:x1]
        # Signed distance to the outline (positive inside; either winding).
        area = sum(sx[i] * sy[(i + 1) % 4] - sx[(i + 1) % 4] * sy[i] for i in range(4))
        if abs(area) < 1e-9:
            continue
        sign = 1.0 if area > 0 else -1.0
        inside = np.full(px.shape, np.inf)
        for i in range(4):
            ex, ey = sx[(i + 1) % 4] - sx[i], sy[(i + 1) % 4] - sy[i]
            length = math.hypot(ex, ey)
            if length < 1e-9:
                continue
            inside = np.minimum(inside, sign * (ex * (py - sy[i]) - ey * (px - sx[i])) / length)
        # Interpolation over triangle (a, b, c), or (c, d, a) past the diagonal.
        pz = np.zeros(px.shape)
        pc = np.zeros(px.shape + (3,))
        assigned = np.zeros(px.shape, dtype=bool)
        for tri in ((0, 1, 2), (2, 3, 0)):
            i, j, k = tri
            det = (sy[j] - sy[k]) * (sx[i] - sx[k]) + (sx[k] - sx[j]) * (sy[i] - sy[k])
            if abs(det) < 1e-12:
                continue
            w0 = ((sy[j] - sy[k]) * (px - sx[k]) + (sx[k] - sx[j]) * (py - sy[k])) / det
            w1 = ((sy[k] - sy[i]) * (px - sx[k]) + (sx[i] - sx[k]) * (py - sy[k])) / det
            w2 = 1.0 - w0 - w1
            mine = ((w0 >= -1e-6) & (w1 >= -1e-6) & (w2 >= -1e-6)) if tri[0] == 0 else ~assigned
            assigned |= mine
            pz = np.where(mine, w0 * depth[i] + w1 * depth[j] + w2 * depth[k], pz)
            pc = np.where(mine[..., None], w0[..., None] * colours[i] + w1[..., None] * colours[j] +
                          w2[..., None] * colours[k], pc)
        solid = inside > EDGE
        edge = np.abs(inside) <= EDGE
        b, s2, n = best[y0:y1, x0:x1], second[y0:y1, x0:x1], near[y0:y1, x0:x1]
        n[:] = np.where(edge, np.minimum(n, pz), n)
        nearer = solid & (pz < b)
        s2[:] = np.where(nearer, b, np.where(solid, np.minimum(s2, pz), s2))
        colour[y0:y1, x0:x1] = np.where(nearer[..., None], pc * 255.0, colour[y0:y1, x0:x1])
        b[:] = np.where(nearer, pz, b)
    uncertain = (near < best + DEPTH_TIE) | (second < best + DEPTH_TIE)
    return colour, ~uncertain, counted


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        scene = json.load(source)
    with open(sys.argv[2], encoding="utf-8") as source:
        frame = json.load(source)
    expected, compared, counted = draw(scene)
    size = expected.shape[0]
    got = np.array(frame["pixels"], dtype=float).reshape(size, size, -1)[..., :3]
    off = np.abs(got - np.round(expected)).max(-1)
    wrong = compared & (off > TOLERANCE)
    covered = compared & (np.abs(expected - BACKGROUND).max(-1) > 0)
    for y, x in list(zip(*np.nonzero(wrong)))[:10]:
        print("pixel %d, %d is %s, numpy's %s" % (x, y, got[y, x].astype(int).tolist(),
                                                 np.round(expected[y, x]).astype(int).tolist()))
    print("meadow frame: quads in view %s (billboards, vertex-lit, waving); %d pixels compared, %d covered, "
          "%d wrong, largest difference %d" % (counted, compared.sum(), covered.sum(), wrong.sum(),
                                               off[compared].max()))
    enough = compared.sum() > size * size // 3 and covered.sum() > size * size // 6 and min(counted) > 0
    return 0 if enough and not wrong.any() else 1


if __name__ == "__main__":
    sys.exit(main())
