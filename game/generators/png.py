"""A small PNG writer over the standard library's zlib: 8-bit RGB or RGBA
images from numpy arrays, filter 0 on every row, no ancillary chunks (no
time stamp, no gamma), so one image always gives the same bytes."""

import struct
import zlib

import numpy

SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOR_TYPES = {3: 2, 4: 6}  # channels -> PNG colour type (RGB, RGBA)


def _chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload +
            struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def encode(pixels):
    """PNG bytes of an (height, width, 3 or 4) array of bytes, rows top down."""
    image = numpy.asarray(pixels)
    if image.ndim != 3 or image.shape[2] not in COLOR_TYPES or image.dtype != numpy.uint8:
        raise ValueError("png: want a (height, width, 3 or 4) uint8 array, got %s %s" % (image.shape, image.dtype))
    height, width, channels = image.shape
    if width == 0 or height == 0:
        raise ValueError("png: an image needs at least one pixel")
    rows = numpy.zeros((height, 1 + width * channels), dtype=numpy.uint8)
    rows[:, 1:] = image.reshape(height, width * channels)
    header = struct.pack(">IIBBBBB", width, height, 8, COLOR_TYPES[channels], 0, 0, 0)
    return (SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows.tobytes(), 9)) +
            _chunk(b"IEND", b""))


def write(path, pixels):
    with open(path, "wb") as out:
        out.write(encode(pixels))
