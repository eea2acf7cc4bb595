#!/usr/bin/env python3
"""Writes the terrain test scenes' heights and, beside them, what the
oracles expect: patch errors and height ranges by the heightmap's rules,
and height, normal and slope answers at seeded points, all computed here
with numpy from the same samples and nothing of the engine.

Usage: make_terrains.py OUTPUT_FOLDER
"""

import json
import math
import os
import struct
import sys

import numpy as np

MAX_VALUE = 32766
FAULTS = ("samples short", "errors short", "ranges short", "not square", "nine levels", "details short")
PATCH = 16


def hashed(ix, iz, seed):
    """A value in 0..1 for an integer lattice point (a 32-bit mix)."""
    h = (ix * 374761393 + iz * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, z, cell, seed):
    fx, fz = x / cell, z / cell
    ix, iz = math.floor(fx), math.floor(fz)
    tx, tz = fx - ix, fz - iz
    sx, sz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)
    a = hashed(ix, iz, seed) * (1 - sx) + hashed(ix + 1, iz, seed) * sx
    b = hashed(ix, iz + 1, seed) * (1 - sx) + hashed(ix + 1, iz + 1, seed) * sx
    return a * (1 - sz) + b * sz


def make_heights(size, seed, origin=(0, 0)):
    """Sample values (x major) from sines plus hashed value noise; origin
    shifts the pattern so neighbouring terrains continue each other."""
    values = np.zeros((size, size), dtype=np.int64)
    for x in range(size):
        for z in range(size):
            gx, gz = x + origin[0], z + origin[1]
            h = 0.45 + 0.18 * math.sin(gx * 0.037) * math.cos(gz * 0.029)
            h += 0.08 * math.sin(gx * 0.11 + gz * 0.07)
            h += 0.12 * value_noise(gx, gz, 9.0, seed) + 0.05 * value_noise(gx, gz, 3.0, seed + 1)
            values[x, z] = int(min(max(h, 0.0), 1.0) * MAX_VALUE)
    return values


def levels_for(size):
    levels = 0
    while PATCH * (1 << levels) + 1 < size:
        levels += 1
    assert PATCH * (1 << levels) + 1 == size
    return levels


def patch_index(levels, x, z, level):
    return sum(4 ** (levels - i) for i in range(level)) + x + z * (1 << (levels - level))


def patch_errors_and_ranges(world, levels, scale_y):
    """Each patch's largest difference between its coarse bilinear surface
    and the real samples, and its coarse samples' lowest and highest height
    over scale.y."""
    count = (4 ** (levels + 1) - 1) // 3
    errors = [0.0] * count
    ranges = [0.0] * (2 * count)
    for level in range(levels + 1):
        step = 1 << level
        side = 1 << (levels - level)
        span = PATCH * step
        f = np.arange(span + 1) / step
        i0 = np.floor(f).astype(int)
        i1 = np.minimum(i0 + 1, PATCH)
        t = f - i0
        for z in range(side):
            for x in range(side):
                x0, z0 = x * span, z * span
                grid = world[x0:x0 + span + 1:step, z0:z0 + span + 1:step]
                real = world[x0:x0 + span + 1, z0:z0 + span + 1]
                along_x = grid[i0, :] * (1 - t)[:, None] + grid[i1, :] * t[:, None]
                coarse = along_x[:, i0] * (1 - t)[None, :] + along_x[:, i1] * t[None, :]
                index = patch_index(levels, x, z, level)
                errors[index] = 0.0 if level == 0 else float(np.max(np.abs(coarse - real)))
                ranges[2 * index] = float(grid.min()) / scale_y
                ranges[2 * index + 1] = float(grid.max()) / scale_y
    return errors, ranges


def sobel_normals(world, scale):
    padded = np.pad(world, 1, mode="edge")
    h = lambda dx, dz: padded[1 + dx:padded.shape[0] - 1 + dx, 1 + dz:padded.shape[1] - 1 + dz]
    dx = (h(1, 1) + h(1, -1) + 2 * h(1, 0) - h(-1, -1) - h(-1, 1) - 2 * h(-1, 0)) / scale[0]
    dz = (h(1, 1) + h(-1, 1) + 2 * h(0, 1) - h(-1, -1) - h(1, -1) - 2 * h(0, -1)) / scale[2]
    n = np.stack([-dx, np.full_like(dx, 8.0), -dz], axis=-1)
    return n / np.linalg.norm(n, axis=-1, keepdims=True)


def clamped(array, x, z):
    return array[min(max(x, 0), array.shape[0] - 1), min(max(z, 0), array.shape[1] - 1)]


def queries(world, normals, rng, count):
    """Height on the triangles split from (x, z) to (x + 1, z + 1), the
    corners' normals blended bilinearly, and the slope in degrees."""
    w, h = world.shape
    out = []
    for _ in range(count):
        nx, nz = float(np.float32(rng.random())), float(np.float32(rng.random()))
        fx, fz = nx * (w - 1), nz * (h - 1)
        ix, iz = int(fx), int(fz)
        tx, tz = fx - ix, fz - iz
        h00, h11 = clamped(world, ix, iz), clamped(world, ix + 1, iz + 1)
        if tx > tz:
            h10 = clamped(world, ix + 1, iz)
            height = h00 + tx * (h10 - h00) + tz * (h11 - h10)
        else:
            h01 = clamped(world, ix, iz + 1)
            height = h00 + tz * (h01 - h00) + tx * (h11 - h01)
        near = clamped(normals, ix, iz) * (1 - tx) + clamped(normals, ix + 1, iz) * tx
        far = clamped(normals, ix, iz + 1) * (1 - tx) + clamped(normals, ix + 1, iz + 1) * tx
        n = near * (1 - tz) + far * tz
        n = n / np.linalg.norm(n)
        out.append({"nx": nx, "nz": nz, "height": float(height), "normal": [float(v) for v in n],
                    "steepness": math.degrees(math.acos(min(max(n[1], -1.0), 1.0)))})
    return out


# The lit frame's shader, as the frame test's shader states it: grey =
# AMBIENT + DIFFUSE * max(0, dot(normalize(n), LIGHT)), n the vertex normals
# interpolated over the triangle.
FRAME_LIGHT = np.array([0.3, 0.8, 0.5]) / np.linalg.norm([0.3, 0.8, 0.5])
FRAME_AMBIENT, FRAME_DIFFUSE = 0.2, 0.8


def top_down_pixels(world, normals, scale, pixels, units_per_pixel):
    """What an orthographic camera looking straight down on the terrain from
    above its middle sees at each pixel centre, rows from the bottom (-z):
    the centre's world x and z, and its triangle's (split from (x, z) to
    (x + 1, z + 1)) corner normals blended by the centre's barycentric
    weights, normalized."""
    w, h = world.shape
    centre = np.array([(w - 1) * scale[0] / 2, (h - 1) * scale[2] / 2])
    offsets = (np.arange(pixels) + 0.5 - pixels / 2) * units_per_pixel
    px, pz = np.meshgrid(centre[0] + offsets, centre[1] + offsets)  # [row (z), column (x)]
    fx, fz = px / scale[0], pz / scale[2]
    ix = np.clip(np.floor(fx).astype(int), 0, w - 2)
    iz = np.clip(np.floor(fz).astype(int), 0, h - 2)
    tx, tz = fx - ix, fz - iz
    n00, n11 = normals[ix, iz], normals[ix + 1, iz + 1]
    n10, n01 = normals[ix + 1, iz], normals[ix, iz + 1]
    lower = (tx > tz)[..., None]
    # Below the diagonal: corners (0,0), (1,0), (1,1); above: (0,0), (0,1), (1,1).
    a, b = tx[..., None], tz[..., None]
    n = np.where(lower, n00 * (1 - a) + n10 * (a - b) + n11 * b, n00 * (1 - b) + n01 * (b - a) + n11 * a)
    return px, pz, n / np.linalg.norm(n, axis=-1, keepdims=True)


def top_down_frame(world, normals, scale, pixels, units_per_pixel):
    """The grey of each pixel seen straight down."""
    _, _, n = top_down_pixels(world, normals, scale, pixels, units_per_pixel)
    grey = FRAME_AMBIENT + FRAME_DIFFUSE * np.maximum(0.0, n @ FRAME_LIGHT)
    return {"pixels": pixels, "unitsPerPixel": units_per_pixel, "light": FRAME_LIGHT.tolist(),
            "ambient": FRAME_AMBIENT, "diffuse": FRAME_DIFFUSE,
            "grey": np.round(grey * 255).astype(int).reshape(-1).tolist()}


# The splat frame: five layers (so the add pass draws the fifth), the first
# a two-by-two checker sampled nearest with its tiling, the others one
# colour each; weights from smooth bumps, bytes summing to about 255; the
# terrain shaders' formula: blend * (ambient + main * max(0, n . main
# direction) + extra * max(0, n . extra direction)), ambient grey.
SPLAT_ALPHAMAP = 32
SPLAT_CHECKER = [[200, 40, 40], [40, 200, 60], [60, 90, 230], [230, 230, 40]]  # rows from v 0
SPLAT_COLOURS = [[30, 90, 220], [240, 220, 60], [120, 120, 120], [250, 130, 20]]
SPLAT_TILE, SPLAT_OFFSET = (20.0, 16.0), (3.0, 5.0)
SPLAT_EXTRA_LIGHT = np.array([-0.5, 0.7, -0.2]) / np.linalg.norm([-0.5, 0.7, -0.2])
SPLAT_EXTRA_COLOUR = np.array([0.3, 0.2, 0.1])
# Pixels whose checker coordinate lies this near a texel edge (in texels)
# may take either side's texel; they are not compared.
SPLAT_EDGE_MARGIN = 0.08


def splat_weights(size, layers):
    """Bytes [row (v)][column (u)][layer]."""
    y, x = np.mgrid[0:size, 0:size].astype(np.float64)
    centres = [(4, 6), (26, 8), (14, 16), (6, 27), (27, 25)][:layers]
    raw = np.stack([np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * 7.0 ** 2)) + 0.05 for cx, cy in centres], -1)
    return np.round(raw / raw.sum(-1, keepdims=True) * 255).astype(int)


def bilinear(texels, s, t):
    """Linear filtering with clamped edges at texel coordinates (s, t), texel
    centres at whole numbers plus a half."""
    size = texels.shape[0]
    s, t = s - 0.5, t - 0.5
    i0, j0 = np.floor(s).astype(int), np.floor(t).astype(int)
    fs, ft = (s - i0)[..., None], (t - j0)[..., None]
    at = lambda i, j: texels[np.clip(j, 0, size - 1), np.clip(i, 0, size - 1)]
    return ((at(i0, j0) * (1 - fs) + at(i0 + 1, j0) * fs) * (1 - ft) +
            (at(i0, j0 + 1) * (1 - fs) + at(i0 + 1, j0 + 1) * fs) * ft)


def splat_frame(world, normals, scale, pixels, units_per_pixel):
    px, pz, n = top_down_pixels(world, normals, scale, pixels, units_per_pixel)
    size_x, size_z = (world.shape[0] - 1) * scale[0], (world.shape[1] - 1) * scale[2]
    weights = splat_weights(SPLAT_ALPHAMAP, 5)
    w = bilinear(weights.astype(np.float64), px / size_x * SPLAT_ALPHAMAP, pz / size_z * SPLAT_ALPHAMAP) / 255
    # The checker: texture coordinate = terrain coordinate * size / tile + offset / tile.
    cu, cv = (px + SPLAT_OFFSET[0]) / SPLAT_TILE[0] * 2, (pz + SPLAT_OFFSET[1]) / SPLAT_TILE[1] * 2
    column, row = np.floor(cu).astype(int) % 2, np.floor(cv).astype(int) % 2
    checker = np.array(SPLAT_CHECKER, dtype=np.float64)[row * 2 + column]
    edge = np.minimum(np.abs(cu - np.round(cu)), np.abs(cv - np.round(cv))) < SPLAT_EDGE_MARGIN
    albedo = w[..., :1] * checker + sum(w[..., l + 1:l + 2] * np.array(SPLAT_COLOURS[l], dtype=np.float64)
                                        for l in range(4))
    light = (FRAME_AMBIENT + FRAME_DIFFUSE * np.maximum(0.0, n @ FRAME_LIGHT))[..., None] + \
        np.maximum(0.0, n @ SPLAT_EXTRA_LIGHT)[..., None] * SPLAT_EXTRA_COLOUR
    colour = np.clip(albedo * light, 0, 255)
    return {"pixels": pixels, "unitsPerPixel": units_per_pixel, "alphamap": SPLAT_ALPHAMAP,
            "weights": weights.reshape(-1).tolist(), "checker": SPLAT_CHECKER, "colours": SPLAT_COLOURS,
            "tileSize": list(SPLAT_TILE), "tileOffset": list(SPLAT_OFFSET),
            "light": FRAME_LIGHT.tolist(), "ambient": FRAME_AMBIENT, "diffuse": FRAME_DIFFUSE,
            "extraLight": SPLAT_EXTRA_LIGHT.tolist(), "extraColour": SPLAT_EXTRA_COLOUR.tolist(),
            "expected": np.round(colour).astype(int).reshape(-1).tolist(),
            "compared": (~edge).astype(int).reshape(-1).tolist()}


def terrain_record(name, values, levels, scale, fault=None):
    """The asset's stored form, written field by field from its layout:
    two splat layers, two detail layers, two trees of one kind. A fault
    spoils one heightmap or detail field the way a damaged or hand-made
    file might."""
    out = bytearray()

    def align():
        while len(out) % 4:
            out.append(0)

    def i32(v):
        out.extend(struct.pack("<i", v))

    def f32(*vs):
        out.extend(struct.pack("<%df" % len(vs), *vs))

    def pptr():
        i32(0)
        i32(0)

    encoded = name.encode()
    i32(len(encoded))
    out.extend(encoded)
    align()
    # Splats: two prototypes, one alpha map, resolutions.
    i32(2)
    for tile in ((15.0, 15.0, 0.0, 0.0), (4.0, 8.0, 1.5, 2.5)):
        pptr()
        pptr()
        f32(*tile)
    i32(1)
    pptr()
    i32(64)
    i32(128)
    # Details: one patch of 8 x 8 samples holding layer 1, two prototypes,
    # counts, rotations, waving grass.
    i32(1)
    f32(1.0, 2.0, 3.0, 0.5, 0.25, 0.125)
    i32(1)
    out.append(1)
    align()
    counts = bytes([7, 8, 9] + [0] * 61)
    if fault == "details short":
        counts = counts[:3]
    i32(len(counts))
    out.extend(counts)
    align()
    i32(2)
    for k in range(2):
        pptr()
        pptr()
        f32(1.0 + k, 2.0 + k, 1.5, 2.5, 10.0 + k, 1.0, 0.1, 0.9, 0.2, 1.0, 0.8, 0.7, 0.1, 1.0, 1.0)
        i32(k)
        i32(0)
    i32(1)
    i32(8)
    i32(1)
    f32(0.0, 90.0, 0.0)
    f32(0.7, 0.6, 0.5, 0.0)
    f32(0.5, 0.5, 0.5)
    i32(2)
    for k in range(2):
        f32(0.25 + 0.5 * k, 0.0, 0.75 - 0.5 * k, 1.0 + k, 1.5)
        out.extend(bytes([255, 200, 100, 255]))
        out.extend(bytes([10, 20, 30, 40]))
        i32(0)
    i32(1)
    pptr()
    f32(1.0)
    i32(0)
    # Heightmap.
    flat = values.reshape(-1)
    if fault == "samples short":
        flat = flat[:-1]
    i32(len(flat))
    out.extend(struct.pack("<%dh" % len(flat), *[int(v) for v in flat]))
    align()
    world = values * (scale[1] / MAX_VALUE)
    errors, ranges = patch_errors_and_ranges(world, levels, scale[1])
    if fault == "errors short":
        errors = errors[:-1]
    if fault == "ranges short":
        ranges = ranges[:-2]
    i32(len(errors))
    f32(*errors)
    i32(len(ranges))
    f32(*ranges)
    pptr()
    i32(values.shape[0])
    i32(values.shape[1] // 2 + 1 if fault == "not square" else values.shape[1])
    i32(9 if fault == "nine levels" else levels)
    f32(*scale)
    return bytes(out)


def write_scene(folder, name, values, scale, seed, points):
    levels = levels_for(values.shape[0])
    world = values.astype(np.float64) * (scale[1] / MAX_VALUE)
    errors, ranges = patch_errors_and_ranges(world, levels, scale[1])
    for level in range(1, levels + 1):
        for z in range(1 << (levels - level)):
            for x in range(1 << (levels - level)):
                assert errors[patch_index(levels, x, z, level)] > 0.0, "a coarse patch without error"
    rng = np.random.default_rng(seed)
    normals = sobel_normals(world, scale)
    scene = {"name": name, "width": int(values.shape[0]), "height": int(values.shape[1]), "levels": levels,
             "scale": list(scale), "heights": values.tolist(), "errors": errors, "ranges": ranges,
             "queries": queries(world, normals, rng, points)}
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(scene, out)
    return levels


# The meadow: three detail layers over gentle heights, 4 x 4 patches of 8
# samples, counts a sample from the seed. A grass layer drawn from the
# texture as billboards, a vertex-lit mesh (two crossed quads, a normal
# each) and a waving mesh (one leaning quad whose top carries the wave's
# weight in its alpha), all three sampling one plain texture. Seen through a
# tilted orthographic camera under an ambient grey and one directional light,
# the waving bent at its still phase and tinted; the frame's oracle
# (meadow_frame_reference.py) follows the shaders' stated formulas.
MEADOW_QUAD = {"vertices": [[-0.5, 0, 0], [-0.5, 1, 0], [0.5, 1, 0], [0.5, 0, 0]], "uvs": [[0, 0], [0, 1], [1, 1], [1, 0]],
               "triangles": [0, 1, 2, 2, 3, 0]}


def meadow_details(rng):
    resolution = 32
    fern = {"vertices": MEADOW_QUAD["vertices"] + [[0, 0, -0.5], [0, 1, -0.5], [0, 1, 0.5], [0, 0, 0.5]],
            "normals": [[0, 0, -1]] * 4 + [[1, 0, 0]] * 4, "uvs": MEADOW_QUAD["uvs"] * 2,
            "colors": [[180, 140, 110, 255], [255, 255, 255, 255], [255, 255, 255, 255], [180, 140, 110, 255]] * 2,
            "triangles": [0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4]}
    tuft = {"vertices": [[-0.5, 0, -0.2], [-0.5, 0.8, -0.2], [0.5, 0.8, 0.2], [0.5, 0, 0.2]],
            "normals": [[0, 0.3, -1]] * 4, "uvs": MEADOW_QUAD["uvs"],
            "colors": [[200, 230, 160, 0], [255, 255, 255, 255], [255, 255, 255, 255], [200, 230, 160, 0]],
            "triangles": MEADOW_QUAD["triangles"]}
    prototypes = [
        {"renderMode": 0, "mesh": None, "minWidth": 0.6, "maxWidth": 1.0, "minHeight": 0.8, "maxHeight": 1.4,
         "noiseSpread": 0.3, "healthy": [0.3, 0.9, 0.2, 1.0], "dry": [0.8, 0.7, 0.2, 1.0]},
        {"renderMode": 1, "mesh": fern, "minWidth": 0.8, "maxWidth": 1.2, "minHeight": 0.9, "maxHeight": 1.3,
         "noiseSpread": 0.2, "healthy": [0.5, 0.6, 1.0, 1.0], "dry": [1.0, 0.5, 0.4, 1.0]},
        {"renderMode": 2, "mesh": tuft, "minWidth": 1.0, "maxWidth": 1.5, "minHeight": 0.7, "maxHeight": 1.1,
         "noiseSpread": 0.5, "healthy": [0.9, 0.9, 0.3, 1.0], "dry": [0.6, 0.3, 0.8, 1.0]},
    ]
    counts = [rng.choice([0, 0, 0, 1, 1, 2], resolution * resolution),
              (rng.random(resolution * resolution) < 0.06).astype(int),
              (rng.random(resolution * resolution) < 0.08).astype(int)]
    pitch = math.radians(40.0)
    forward = np.array([0.0, -math.sin(pitch), math.cos(pitch)])
    return {"resolution": resolution, "perPatch": 8, "texture": [230, 240, 200, 255], "prototypes": prototypes,
            "counts": [c.tolist() for c in counts], "wavingAmount": 0.3, "wavingTint": [0.7, 0.6, 0.5, 0.6],
            "distance": 200.0, "ambient": 0.35, "light": (np.array([0.3, 0.8, -0.5]) / np.linalg.norm([0.3, 0.8, -0.5])).tolist(),
            "lightIntensity": 0.6,
            "camera": {"position": (np.array([16.0, 2.0, 16.0]) - 30.0 * forward).tolist(), "pitch": 40.0,
                       "orthographicSize": 6.0, "pixels": 160, "near": 0.3, "far": 100.0}}


def write_meadow(folder):
    values = make_heights(33, 41) // 4 + MAX_VALUE // 3
    write_scene(folder, "meadow", values, (1.0, 4.0, 1.0), 3, 0)
    path = os.path.join(folder, "meadow.json")
    with open(path, encoding="utf-8") as source:
        scene = json.load(source)
    scene["details"] = meadow_details(np.random.default_rng(43))
    with open(path, "w", encoding="utf-8") as out:
        json.dump(scene, out)


def forest_scene(seed):
    """The forest: three tree kinds (bark and leaves submeshes; one whose
    shader has no billboard shader; one prefab without materials), 5,000
    trees from a seeded placement, a directional and a spherical wind zone,
    and cameras in the near range, over the cross-fade and far outside."""
    rng = np.random.default_rng(seed)
    prototypes = [
        {"name": "pine", "center": [0.0, 4.0, 0.0], "extent": [1.5, 4.0, 1.5], "submeshes": 2, "materials": 2,
         "billboardShader": True, "bendFactor": 0.8},
        {"name": "oak", "center": [0.25, 3.0, -0.25], "extent": [2.5, 3.0, 2.0], "submeshes": 3, "materials": 2,
         "billboardShader": False, "bendFactor": 0.5},
        {"name": "stump", "center": [0.0, 0.5, 0.0], "extent": [0.5, 0.5, 0.5], "submeshes": 1, "materials": 0,
         "billboardShader": True, "bendFactor": 1.0},
    ]
    count = 5000
    position = np.stack([rng.uniform(0.0, 1.0, count), rng.uniform(0.0, 0.25, count),
                         rng.uniform(0.0, 1.0, count)], axis=1)
    trees = [{"position": [float(v) for v in position[i]],
              "widthScale": float(rng.uniform(0.7, 1.4)), "heightScale": float(rng.uniform(0.7, 1.6)),
              "color": [int(v) for v in rng.integers(128, 256, 4)],
              "lightmapColor": [int(v) for v in rng.integers(160, 256, 4)],
              "index": int(rng.choice(3, p=[0.5, 0.4, 0.1]))} for i in range(count)]
    zones = [{"mode": 0, "position": [0.0, 10.0, 0.0], "euler": [0.0, 35.0, 0.0], "radius": 20.0,
              "windMain": 1.25, "windTurbulence": 0.75, "windPulseMagnitude": 0.5, "windPulseFrequency": 0.2},
             {"mode": 1, "position": [160.0, 8.0, 190.0], "euler": [0.0, 0.0, 0.0], "radius": 70.0,
              "windMain": 2.5, "windTurbulence": 1.5, "windPulseMagnitude": 0.3, "windPulseFrequency": 0.05}]
    # Eye and Euler angles (degrees); the terrain spans x 10..410 and z -20..380.
    cameras = [{"name": "near", "position": [200.0, 14.0, 170.0], "euler": [10.0, 20.0, 0.0]},
               {"name": "cross-fade", "position": [30.0, 30.0, -60.0], "euler": [25.0, 40.0, 0.0]},
               {"name": "far", "position": [-420.0, 120.0, 180.0], "euler": [12.0, 90.0, 0.0]},
               {"name": "overhead", "position": [150.0, 300.0, 100.0], "euler": [89.0, 0.0, 0.0]}]
    return {"terrain": {"position": [10.0, 0.0, -20.0], "resolution": 65, "size": [400.0, 40.0, 400.0],
                        "billboardDistance": 50.0, "treeDistance": 700.0, "crossFadeLength": 12.0},
            "prototypes": prototypes, "trees": trees, "windZones": zones, "cameras": cameras}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    hills = make_heights(257, 11)
    write_scene(folder, "hills", hills, (0.5, 30.0, 0.5), 5, 1000)
    hills_world = hills.astype(np.float64) * (30.0 / MAX_VALUE)
    with open(os.path.join(folder, "hills-frame.json"), "w", encoding="utf-8") as out:
        json.dump(top_down_frame(hills_world, sobel_normals(hills_world, (0.5, 30.0, 0.5)), (0.5, 30.0, 0.5),
                                 128, 0.75), out)
    with open(os.path.join(folder, "splat-frame.json"), "w", encoding="utf-8") as out:
        json.dump(splat_frame(hills_world, sobel_normals(hills_world, (0.5, 30.0, 0.5)), (0.5, 30.0, 0.5),
                              128, 0.75), out)
    # Two terrains side by side along x: the right one's first row is the left one's last.
    seam_scale = (1.0, 10.0, 1.0)
    seam_left, seam_right = make_heights(65, 31), make_heights(65, 31, origin=(64, 0))
    write_scene(folder, "seam-left", seam_left, seam_scale, 9, 0)
    write_scene(folder, "seam-right", seam_right, seam_scale, 13, 0)
    # The pair's normals as one grid, so the shared row reads both sides.
    joined = np.concatenate([seam_left, seam_right[1:]]).astype(np.float64) * (seam_scale[1] / MAX_VALUE)
    with open(os.path.join(folder, "seam-normals.json"), "w", encoding="utf-8") as out:
        json.dump({"width": int(joined.shape[0]), "height": int(joined.shape[1]),
                   "normals": sobel_normals(joined, seam_scale).reshape(-1).tolist()}, out)
    small = make_heights(65, 23)
    levels = write_scene(folder, "small", small, (2.0, 12.0, 3.0), 7, 200)
    with open(os.path.join(folder, "small.terrain"), "wb") as out:
        out.write(terrain_record("small", small, levels, (2.0, 12.0, 3.0)))
    for fault in FAULTS:
        with open(os.path.join(folder, "small-%s.terrain" % fault.replace(" ", "-")), "wb") as out:
            out.write(terrain_record("small", small, levels, (2.0, 12.0, 3.0), fault))
    write_meadow(folder)
    with open(os.path.join(folder, "forest.json"), "w", encoding="utf-8") as out:
        json.dump(forest_scene(41), out)


if __name__ == "__main__":
    main()
