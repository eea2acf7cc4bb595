"""A small PNG writer over the standard library's zlib: 8-bit RGB or RGBA
images from numpy arrays, filter 0 on every row, no ancillary chunks (no
time stamp, no gamma), so one image always gives the same bytes; and a
reader through libpng."""

import ctypes
import ctypes.util
import functools
import struct
import zlib

import numpy

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# zlib's default effort: the build's art and atlases are read back by the data
# builder, not shipped as files, and level 9 took six times as long for about
# a tenth fewer bytes.
DEFLATE_LEVEL = 6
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
    return (SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows.tobytes(), DEFLATE_LEVEL)) +
            _chunk(b"IEND", b""))


def write(path, pixels):
    with open(path, "wb") as out:
        out.write(encode(pixels))



class _Image(ctypes.Structure):
    """libpng's simplified reading interface (png.h's png_image)."""
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


PNG_IMAGE_VERSION, PNG_FORMAT_RGBA = 1, 3


@functools.cache
def _library():
    # Loaded once: find_library runs ldconfig, and the art reads thousands of PNGs.
    return ctypes.CDLL(ctypes.util.find_library("png16") or "libpng16.so.16")


def read(path):
    """Any PNG as a (height, width, 4) RGBA array of bytes, rows top down,
    decoded by Debian's libpng (the art pipeline reads the rasterizer's
    output with it, and the checks read the shipped atlases' sources)."""
    library = _library()
    with open(path, "rb") as f:
        data = f.read()
    image = _Image(version=PNG_IMAGE_VERSION)
    if not library.png_image_begin_read_from_memory(ctypes.byref(image), data, ctypes.c_size_t(len(data))):
        raise ValueError("png: %s: %s" % (path, image.message.decode(errors="replace")))
    image.format = PNG_FORMAT_RGBA
    pixels = numpy.zeros((image.height, image.width, 4), dtype=numpy.uint8)
    if not library.png_image_finish_read(ctypes.byref(image), None, pixels.ctypes.data_as(ctypes.c_void_p),
                                         ctypes.c_int(image.width * 4), None):
        raise ValueError("png: %s: %s" % (path, image.message.decode(errors="replace")))
    return pixels
