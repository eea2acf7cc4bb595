#!/usr/bin/env python3
"""Checks the collider scene's last frame against the terrain's shading
worked out here from the heights the probe script wrote, nothing of the
engine's.

    edited_top_view_reference.py TOP.png WIDTH HEIGHT HALF_HEIGHT

The probe makes a 65 by 65 terrain of 64 x 10 x 64 at (300, 0, 0), raises
a 9 by 9 block of samples at (28, 28) to 0.6 and looks straight down on it
from (332, 50, 32), orthographic with the given half height, up along +z,
through a material whose grey is 0.2 + 0.8 max(0, n . l) of the vertex
normals (the Sobel normals of the heights) interpolated over the sample
cells' triangles (split from (x, z) to (x + 1, z + 1)). Every pixel of the
frame must be within 3 of that grey. Exit status 0 when it holds.
"""

import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "scenes"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
import first_frame_check  # noqa: E402  (libpng's own reader)
import make_terrains  # noqa: E402  (the terrain's normals and the lit frame's light)

MAX_SAMPLE = 32766
ORIGIN = (300.0, 0.0)
SCALE = (1.0, 10.0, 1.0)
EYE = (332.0, 32.0)


def edited_heights():
    """World heights, x-major, as the stored samples give them."""
    samples = numpy.zeros((65, 65), dtype=numpy.int64)
    samples[28:37, 28:37] = round(0.6 * MAX_SAMPLE)
    return samples * SCALE[1] / MAX_SAMPLE


def expected_grey(width, height, half_height):
    world = edited_heights()
    normals = make_terrains.sobel_normals(world, SCALE)
    per_pixel = 2.0 * half_height / height
    px, pz = numpy.meshgrid(EYE[0] + (numpy.arange(width) + 0.5 - width / 2) * per_pixel,
                            EYE[1] + (numpy.arange(height) + 0.5 - height / 2) * per_pixel)
    fx, fz = (px - ORIGIN[0]) / SCALE[0], (pz - ORIGIN[1]) / SCALE[2]
    ix = numpy.clip(numpy.floor(fx).astype(int), 0, world.shape[0] - 2)
    iz = numpy.clip(numpy.floor(fz).astype(int), 0, world.shape[1] - 2)
    a, b = (fx - ix)[..., None], (fz - iz)[..., None]
    n00, n11 = normals[ix, iz], normals[ix + 1, iz + 1]
    n10, n01 = normals[ix + 1, iz], normals[ix, iz + 1]
    # Below the diagonal: corners (0,0), (1,0), (1,1); above: (0,0), (0,1), (1,1).
    n = numpy.where(a > b, n00 * (1 - a) + n10 * (a - b) + n11 * b, n00 * (1 - b) + n01 * (b - a) + n11 * a)
    n /= numpy.linalg.norm(n, axis=-1, keepdims=True)
    grey = make_terrains.FRAME_AMBIENT + make_terrains.FRAME_DIFFUSE * numpy.maximum(0.0, n @ make_terrains.FRAME_LIGHT)
    return numpy.round(grey * 255).astype(int)[::-1]  # rows from the top, as the PNG's


def main():
    path, width, height, half_height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    pixels = first_frame_check.read_png_pixels(path)
    if pixels.shape[:2] != (height, width):
        print("the frame is %dx%d, the probe's screen %dx%d" % (pixels.shape[1], pixels.shape[0], width, height))
        return 1
    expected = expected_grey(width, height, half_height)
    off = numpy.abs(pixels[:, :, :3].astype(int) - expected[..., None]).max(axis=2)
    wrong = numpy.argwhere(off > 3)
    print("top view %dx%d: largest difference %d, %d pixels over 3, grey %d to %d" % (
        width, height, off.max(), len(wrong), expected.min(), expected.max()))
    for y, x in wrong[:5]:
        print("  pixel %d, %d (from the top) is %r, the reference's %d" % (x, y, pixels[y, x, :3].tolist(),
                                                                         expected[y, x]))
    return 1 if len(wrong) else 0


if __name__ == "__main__":
    sys.exit(main())
