#!/usr/bin/env python3
"""Writes the splat blend cases: layer textures (every mip given), tiling,
alpha-map weights and the base map bytes the fixed-point blend gives, by
the base map's rules computed here (numpy float32 for the set-up, integers
in the loops), with each channel saturating at 255.

Usage: make_splats.py OUTPUT_FILE
"""

import json
import math
import sys

import numpy as np

f32 = np.float32


def pattern(width, height, seed):
    """RGBA bytes, row-major: a checker with hashed colours per cell."""
    out = []
    for y in range(height):
        for x in range(width):
            cell = ((x * 4) // max(width, 1) + (y * 4) // max(height, 1) + seed) % 2
            r = (37 * x + 11 * y + 50 * seed) % 256
            g = 255 - (17 * x + 29 * y + 30 * seed) % 256 if cell else (13 * seed + 5 * x) % 256
            b = (x * y + 91 * seed) % 256
            out.append([r, g, b, (x + y + seed) % 256])
    return out


def mip_count(width, height):
    count = 1
    while width > 1 or height > 1:
        width, height = max(1, width // 2), max(1, height // 2)
        count += 1
    return count


def layer(width, height, seed, tile, offset, mips=False):
    levels = mip_count(width, height) if mips else 1
    chain = [pattern(max(1, width >> m), max(1, height >> m), seed + 7 * m) for m in range(levels)]
    return {"width": width, "height": height, "mipmaps": mips, "mips": chain,
            "tileSize": [float(f32(tile[0])), float(f32(tile[1]))],
            "tileOffset": [float(f32(offset[0])), float(f32(offset[1]))]}


def fixed(value):
    value = float(value)
    if value != value:
        return 0
    return int(max(min(value, 2147483647.0), -2147483648.0))


def blend(case):
    size_x, size_z = f32(case["terrain"][0]), f32(case["terrain"][1])
    resolution, alpha = case["resolution"], case["alphamap"]
    layers, weights = case["layers"], case["weights"]
    n = len(layers)
    if n == 0:
        return [255] * (4 * resolution * resolution)
    samplers = []
    for spec_layer in layers:
        tiles_x = f32(size_x / f32(spec_layer["tileSize"][0]))
        tiles_z = f32(size_z / f32(spec_layer["tileSize"][1]))
        w, h = spec_layer["width"], spec_layer["height"]
        bx = max(1, fixed(f32(f32(resolution) / tiles_x)))
        bz = max(1, fixed(f32(f32(resolution) / tiles_z)))
        ratio = (w * h) // (bx * bz)
        mip = 0 if ratio <= 0 else int(f32(0.5) * f32(math.log2(ratio)))
        mip = min(max(mip, 0), len(spec_layer["mips"]) - 1)
        mw, mh = max(1, w >> mip), max(1, h >> mip)
        mask_x, mask_y = (mw << 16) - 1, (mh << 16) - 1
        step_x = fixed(f32(f32(f32(tiles_x * f32(mw)) / f32(resolution)) * f32(65536)))
        step_y = fixed(f32(f32(f32(tiles_z * f32(mh)) / f32(resolution)) * f32(65536)))
        off_x = fixed(f32(f32(f32(tiles_x * f32(f32(spec_layer["tileOffset"][0]) / size_x)) * f32(mw)) * f32(65536)))
        start_y = fixed(f32(f32(f32(tiles_z * f32(f32(spec_layer["tileOffset"][1]) / size_z)) * f32(mh)) * f32(65536)))
        half = int(step_y / 2)
        samplers.append({"texels": spec_layer["mips"][mip], "stride": mw, "mask_x": mask_x, "mask_y": mask_y,
                         "step_x": step_x, "step_y": step_y, "off_x": off_x,
                         "pos_y": (start_y + half) & mask_y, "mip": mip})
    d = (alpha << 16) // resolution
    out = []
    ay = 0
    for _ in range(resolution):
        walks = []
        for s in samplers:
            walks.append([(s["off_x"] + int(s["step_x"] / 2)) & s["mask_x"], (s["pos_y"] >> 16) * s["stride"]])
        ax = 0
        for _ in range(resolution):
            base = ((ay >> 16) * alpha + (ax >> 16)) * n
            r = g = b = 0
            for l, s in enumerate(samplers):
                weight = weights[base + l]
                t = s["texels"][walks[l][1] + (walks[l][0] >> 16)]
                walks[l][0] = (walks[l][0] + s["step_x"]) & s["mask_x"]
                r += (t[0] * weight) >> 8
                g += (t[1] * weight) >> 8
                b += (t[2] * weight) >> 8
            out.extend([min(r, 255), min(g, 255), min(b, 255), 0])
            ax += d
        for s in samplers:
            s["pos_y"] = (s["pos_y"] + s["step_y"]) & s["mask_y"]
        ay += d
    return out


def weights_for(n, alpha, rule):
    out = []
    for y in range(alpha):
        for x in range(alpha):
            for l in range(n):
                out.append(rule(x, y, l))
    return out


def main():
    cases = []
    cases.append({"name": "no layers", "terrain": [64.0, 48.0], "resolution": 32, "alphamap": 16, "layers": [],
                  "weights": []})
    cases.append({"name": "one layer, fresh weights", "terrain": [64.0, 48.0], "resolution": 32, "alphamap": 16,
                  "layers": [layer(16, 16, 1, (64.0, 48.0), (0.0, 0.0))], "fresh": True,
                  "weights": weights_for(1, 16, lambda x, y, l: 255)})
    cases.append({"name": "two layers, gradients and tile offsets", "terrain": [64.0, 48.0], "resolution": 64,
                  "alphamap": 32,
                  "layers": [layer(32, 32, 2, (10.0, 7.0), (1.5, -2.25)), layer(8, 8, 3, (5.0, 5.0), (3.0, 0.0))],
                  "weights": weights_for(2, 32, lambda x, y, l: (x * 255 // 31) if l == 0 else 255 - x * 255 // 31)})
    cases.append({"name": "four layers whose weights saturate", "terrain": [100.0, 100.0], "resolution": 48,
                  "alphamap": 16,
                  "layers": [layer(16, 16, 4 + k, (20.0 + 5 * k, 30.0), (0.5 * k, 1.0)) for k in range(4)],
                  "weights": weights_for(4, 16, lambda x, y, l: 200 if (x + l) % 3 else (y * 16) % 256)})
    cases.append({"name": "five layers, one read from a mip", "terrain": [64.0, 64.0], "resolution": 64,
                  "alphamap": 16,
                  "layers": [layer(256, 256, 9, (64.0, 64.0), (0.0, 0.0), mips=True)] +
                            [layer(16, 8, 10 + k, (12.0, 9.0), (k * 1.0, 2.0)) for k in range(4)],
                  "weights": weights_for(5, 16, lambda x, y, l: ((x * 16 + y + 40 * l) % 256) // 3)})
    for case in cases:
        case["expected"] = blend(case)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        json.dump({"cases": cases}, out)


if __name__ == "__main__":
    main()
